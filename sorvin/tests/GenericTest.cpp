// Generic distribution from one-parameter views, and the representation blocks' instances.
#include <Data/Distributive/Generic.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace GenericTest {

namespace D = Data::Distributive;
namespace DG = Data::Distributive::Generic;
namespace G = platform::generic;
using Ints = std::vector<int>;
using Fn = std::function<int(int)>;

/// One constructor with two fields of the parameter.
template <class A>
struct P {
  // Field order matters: the generic view below puts x on the left and y on the right.
  A x;
  A y;
  friend bool operator==(const P&, const P&) = default;
};
// A template cannot be passed where a type is expected, so this tag stands for P, and ap puts the
// parameter back.
struct PF {
  template <class A>
  using ap = P<A>;
};
/// One constructor without fields.
template <class A>
struct Unit {
  // Any two Unit values of one type are equal, so the tests rely on the result type and the call
  // count as well.
  friend bool operator==(const Unit&, const Unit&) = default;
};
struct UnitF {
  template <class A>
  using ap = Unit<A>;
};
/// One field: a function from int to the parameter.
template <class A>
struct Env {
  // A std::function has no equality with another one, so Env is checked by running it.
  std::function<A(int)> run;
};
struct EnvF {
  template <class A>
  using ap = Env<A>;
};
}  // namespace GenericTest

template <>
struct platform::generic::Generic1<GenericTest::PF> {
  using Rep1F = ProdF<Par1F, Par1F>;
  template <class A>
  using Rep1 = Prod<Par1<A>, Par1<A>>;
  template <class A>
  static Rep1<A> from1(const GenericTest::P<A>& p) {
    return {{p.x}, {p.y}};
  }
  // Called with the already collected parameter: for a list of P<int>, A is std::vector<int>, and
  // each Par1 holds a whole list. It must undo from1 field for field, or x and y would trade
  // places.
  template <class A>
  static GenericTest::P<A> to1(const Rep1<A>& r) {
    return {r.left.unPar1, r.right.unPar1};
  }
};
template <>
struct platform::generic::Generic1<GenericTest::UnitF> {
  using Rep1F = U1F;
  template <class A>
  using Rep1 = U1;
  template <class A>
  static U1 from1(const GenericTest::Unit<A>&) {
    return {};
  }
  // A does not occur in U1 and cannot be deduced, so the caller has to name it.
  template <class A>
  static GenericTest::Unit<A> to1(const U1&) {
    return {};
  }
};
template <>
struct platform::generic::Generic1<GenericTest::EnvF> {
  using Rep1F = Rec1F<platform::FunctionF<int>>;
  template <class A>
  using Rep1 = Rec1<platform::FunctionF<int>, A>;
  template <class A>
  static Rep1<A> from1(const GenericTest::Env<A>& e) {
    // Holding the function in Rec1 hands the distribution over to the FunctionF<int> instance.
    return {e.run};
  }
  template <class A>
  static GenericTest::Env<A> to1(const Rep1<A>& r) {
    return {r.unRec1};
  }
};

namespace GenericTest {

static_assert(DG::IsGDistributive<G::ProdF<G::Par1F, G::Rec1F<platform::FunctionF<int>>>>);
static_assert(DG::IsGDistributive<G::Comp1F<platform::FunctionF<int>, G::Par1F>>);
// GDistributive is only declared for these tags, so the concept turns false instead of failing to
// compile. In a sum, each element could sit in a different branch, leaving no common shape.
static_assert(!DG::IsGDistributive<G::SumF<G::U1F, G::Par1F>> && !DG::IsGDistributive<G::K1F<int>> &&
              !DG::IsGDistributive<G::V1F>);
static_assert(D::IsDistributive<G::Par1F> && D::IsDistributive<G::U1F> &&
              D::IsDistributive<G::ProdF<G::Par1F, G::Par1F>> &&
              D::IsDistributive<G::Rec1F<platform::FunctionF<int>>> &&
              D::IsDistributive<G::Comp1F<platform::FunctionF<int>, G::Par1F>>);

TEST(GenericDistribute, TwoFields) {
  EXPECT_EQ((DG::genericDistribute<platform::ListF, PF>(std::vector<P<int>>{{1, 2}, {3, 4}})), (P<Ints>{{1, 3}, {2, 4}}));
  // An empty list still gives a P, since the constructor is known from the type; both fields are
  // empty lists.
  EXPECT_EQ((DG::genericDistribute<platform::ListF, PF>(std::vector<P<int>>{})), (P<Ints>{{}, {}}));
}

TEST(GenericCollect, RunsHOncePerElement) {
  int calls = 0;
  // genericCollect copies h into its own lambda, so the counter is captured by reference to stay
  // shared.
  auto h = [&calls](int a) {
    ++calls;
    return P<int>{a, a * 100};
  };
  auto r = DG::genericCollect<platform::ListF, PF>(h, Ints{1, 2, 3});
  // The product maps h once and reads both fields from that structure; mapping per field would
  // give 6 calls.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(r, (P<Ints>{{1, 2, 3}, {100, 200, 300}}));
}

TEST(GenericCollect, NoFieldsLooksAtNothing) {
  int calls = 0;
  auto r = DG::genericCollect<platform::ListF, UnitF>(
      [&calls](int) {
        ++calls;
        return Unit<int>{};
      },
      Ints{1, 2});
  static_assert(std::is_same_v<decltype(r), Unit<Ints>>);
  // The U1 case ignores both arguments, so h only serves to determine the result type.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ((DG::genericDistribute<platform::ListF, UnitF>(std::vector<Unit<int>>{{}})), Unit<Ints>{});
}

TEST(GenericDistribute, FunctionField) {
  auto env = [](int k) { return Env<int>{Fn([k](int e) { return k * e; })}; };
  auto r = DG::genericDistribute<platform::ListF, EnvF>(std::vector{env(1), env(2), env(3)});
  // The three functions become one that answers with a list: 1 * 5, 2 * 5 and 3 * 5.
  EXPECT_EQ(r.run(5), (Ints{5, 10, 15}));
}

TEST(RepresentationBlocks, DistributeAndComposition) {
  using C = G::Comp1<platform::FunctionF<int>, G::Par1F, int>;
  auto c = [](int k) { return C{std::function<G::Par1<int>(int)>([k](int e) { return G::Par1<int>{k + e}; })}; };
  auto d = D::distribute(std::vector{c(1), c(2)});
  EXPECT_EQ(d.unComp1(10).unPar1, (Ints{11, 12}));
  // Takes the other route to the same kind of result: the outer function collects the unwrapped
  // values, then Par1's gcollect is mapped over its results. At 100 this gives 1 + 100 and 2 +
  // 100.
  auto g = DG::gcollect<G::Comp1F<platform::FunctionF<int>, G::Par1F>, platform::ListF>([&c](int k) { return c(k); },
                                                                                      Ints{1, 2});
  EXPECT_EQ(g.unComp1(100).unPar1, (Ints{101, 102}));
  using Pr = G::Prod<G::Par1<int>, G::Par1<int>>;
  EXPECT_EQ(D::distribute(std::vector{Pr{{1}, {2}}, Pr{{3}, {4}}}),
            (G::Prod<G::Par1<Ints>, G::Par1<Ints>>{{{1, 3}}, {{2, 4}}}));
  // U1 carries no parameter, so the instance is called directly with the list functor named.
  EXPECT_EQ(D::Distributive<G::U1F>::distribute<platform::ListF>(std::vector<G::U1>{{}, {}}), G::U1{});
}

TEST(RepresentationBlocks, ProductCollectRunsHOncePerElement) {
  using Pr = G::Prod<G::Par1<int>, G::Rec1<platform::FunctionF<int>, int>>;
  int calls = 0;
  auto h = [&calls](int a) {
    ++calls;
    return Pr{{a}, {Fn([a](int e) { return a * e; })}};
  };
  // Goes through the Distributive instance of ProdF, not through GDistributive, so sharing of h is
  // checked for that path too.
  auto r = D::collect(h, Ints{1, 2, 3});
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(r.left.unPar1, (Ints{1, 2, 3}));
  EXPECT_EQ(r.right.unRec1(2), (Ints{2, 4, 6}));
  // Running the right half at 2 reads stored functions and does not call h again.
  EXPECT_EQ(calls, 3);
}

TEST(GenericDistribute, ClassRecord) {
  EXPECT_EQ(DG::gdistributiveClassRep().tyCon()->module, "Data.Distributive.Generic");
  EXPECT_EQ(platform::data::showTypeRep(DG::gdistributiveClassRep()), "GDistributive");
}

}  // namespace GenericTest
