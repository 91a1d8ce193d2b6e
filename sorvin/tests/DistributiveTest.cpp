// Distributive functors: the instance table, the defaults, sharing of h.
#include <Data/Distributive.hpp>
#include <Data/Distributive/Combinators.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace DistributiveTest {

namespace D = Data::Distributive;
using platform::Complex;
using platform::Identity;
using Fn = std::function<int(int)>;
using Ints = std::vector<int>;

/// An instance that gives neither distribute nor collect is not an instance.
struct NeitherF {
  template <class A>
  using ap = platform::Identity<A>;
};
}  // namespace DistributiveTest

// An explicit specialization has to sit in a namespace enclosing its template, so the test
// namespace is closed around these two. Borrowing the functor of IdentityF fits because NeitherF
// values are plain Identity values.
template <>
struct platform::Functor<DistributiveTest::NeitherF> : platform::Functor<platform::IdentityF> {};
// Supplies the defaults base alone, with no distribute or collect of its own. It must come before
// the first use of IsDistributive with NeitherF, since specializing after an implicit
// instantiation is ill-formed.
template <>
struct Data::Distributive::Distributive<DistributiveTest::NeitherF>
    : Data::Distributive::DistributiveMonadDefaults<DistributiveTest::NeitherF> {};

namespace DistributiveTest {

// A complete specialization exists for NeitherF, so this pins that the check looks at the
// operations and not just at the existence of an instance.
static_assert(!D::IsDistributive<NeitherF>);
static_assert(D::IsDistributive<platform::IdentityF> && D::IsDistributive<platform::FunctionF<int>> &&
              D::IsDistributive<platform::ProxyF> && D::IsDistributive<platform::ComplexF> &&
              D::IsDistributive<platform::TaggedF<char>> && D::IsDistributive<platform::NewtypeF<platform::Sum>> &&
              D::IsDistributive<platform::NewtypeF<platform::Dual>> &&
              D::IsDistributive<platform::NewtypeF<platform::Min>> &&
              D::IsDistributive<platform::NewtypeF<platform::Last>>);
// Optionals and lists vary in shape from value to value, so no single outer shape could be built
// without looking inside. Down shows that being a NewtypeF tag is not enough by itself.
static_assert(!D::IsDistributive<platform::NewtypeF<platform::Down>> && !D::IsDistributive<platform::MaybeF> &&
              !D::IsDistributive<platform::ListF>);
// These instances are enabled only when their payloads are distributive, so each line also
// exercises the condition on IdentityF or FunctionF.
static_assert(D::IsDistributive<platform::ReaderTF<int, platform::IdentityF>> &&
              D::IsDistributive<platform::ComposeF<platform::FunctionF<int>, platform::FunctionF<int>>> &&
              D::IsDistributive<platform::functor::ProductF<platform::IdentityF, platform::FunctionF<int>>> &&
              D::IsDistributive<platform::BackwardsF<platform::IdentityF>> &&
              D::IsDistributive<platform::ReverseF<platform::FunctionF<int>>> &&
              D::IsDistributive<platform::IdentityTF<platform::FunctionF<int>>> &&
              D::IsDistributive<platform::WrappedMonadF<platform::IdentityF>>);

const Fn k1 = [](int e) { return e + 1; };
const Fn k2 = [](int e) { return e * 10; };

TEST(Distributive, Functions) {
  auto d = D::distribute(std::vector<Fn>{k1, k2});
  // At 3, k1 gives 4 and k2 gives 30, in the order of the input list. The parentheses keep the
  // comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(d(3), (Ints{4, 30}));
  auto c = D::collect([](int a) { return Fn([a](int e) { return a * e; }); }, Ints{2, 5});
  EXPECT_EQ(c(3), (Ints{6, 15}));
  // The combiner sees the distributed list at each argument: at 2 the list is {3, 20}, so the
  // result is 23.
  auto sum = D::cotraverse([](const Ints& xs) { return xs[0] + xs[1]; }, std::vector<Fn>{k1, k2});
  EXPECT_EQ(sum(2), 3 + 20);
  // Through the list monad: the same as distribute.
  auto m = D::distributeM(std::vector<Fn>{k1, k2});
  EXPECT_EQ(m(3), (Ints{4, 30}));
  // Subtraction is not symmetric, so a mix-up of element and argument would show: at 1 the results
  // are 7 - 1 and 9 - 1.
  auto cm = D::collectM([](int a) { return Fn([a](int e) { return a - e; }); }, Ints{7, 9});
  EXPECT_EQ(cm(1), (Ints{6, 8}));
  EXPECT_EQ(cm(2), (Ints{5, 7}));
  // At 1 the functions give {2, 10}, which the combiner adds to 12.
  auto total = D::comapM([](const Ints& xs) { return xs[0] + xs[1]; }, std::vector<Fn>{k1, k2});
  EXPECT_EQ(total(1), 2 + 10);
}

TEST(Distributive, WrappersThroughOptional) {
  EXPECT_EQ(D::distribute(std::optional(Identity<int>{4})), (Identity<std::optional<int>>{4}));
  // With no Identity inside to inspect, the outer Identity still appears, because its shape comes
  // from the type; only the payload is empty.
  EXPECT_EQ(D::distribute(std::optional<Identity<int>>()), (Identity<std::optional<int>>{std::nullopt}));
}

TEST(Distributive, WrapperFamilyTable) {
  // The wrapper's monoid plays no part: 1 and 2 are gathered into a list and not added to 3.
  EXPECT_EQ(D::distribute(std::vector{platform::Sum<int>{1}, platform::Sum<int>{2}}), (platform::Sum<Ints>{{1, 2}}));
  EXPECT_EQ(D::distribute(std::vector{platform::Dual<int>{3}}), (platform::Dual<Ints>{{3}}));
  // Likewise no maximum is taken, and the input order 3, 1 is kept.
  EXPECT_EQ(D::distribute(std::vector{platform::Max<int>{3}, platform::Max<int>{1}}),
            (platform::Max<Ints>{{3, 1}}));
  EXPECT_EQ(D::distribute(std::vector{platform::Tagged<char, int>{5}}), (platform::Tagged<char, Ints>{{5}}));
  EXPECT_EQ(D::collect([](int a) { return platform::First<int>{a * 2}; }, Ints{1, 2}),
            (platform::First<Ints>{{2, 4}}));
}

TEST(Distributive, ComplexEvaluatesBothComponents) {
  EXPECT_EQ(D::distribute(std::optional(Complex<int>{1, 2})),
            (Complex<std::optional<int>>{std::optional(1), std::optional(2)}));
  // An empty optional still yields a full Complex, with both components empty.
  EXPECT_EQ(D::distribute(std::optional<Complex<int>>()), (Complex<std::optional<int>>{}));
  // Works as a transposition: the first components 1 and 3 form one list, the second components 2
  // and 4 the other.
  EXPECT_EQ(D::distributeM(std::vector{Complex<int>{1, 2}, Complex<int>{3, 4}}),
            (Complex<Ints>{{1, 3}, {2, 4}}));
}

TEST(Distributive, ProxyLooksAtNothing) {
  int calls = 0;
  auto p = D::collect(
      [&calls](int) {
        ++calls;
        return platform::Proxy<int>{};
      },
      Ints{1, 2, 3});
  // The result type is worked out from what h would return and from the list, although h does not
  // run.
  static_assert(std::is_same_v<decltype(p), platform::Proxy<Ints>>);
  EXPECT_EQ(calls, 0);
  static_assert(std::is_same_v<decltype(D::distribute(std::optional<platform::Proxy<int>>())),
                               platform::Proxy<std::optional<int>>>);
}

TEST(Distributive, ProductsRunHOncePerElement) {
  using P = platform::functor::Product<platform::IdentityF, platform::FunctionF<int>, int>;
  // Captured by reference, so that copies of h made inside collect still count in this one
  // variable.
  int calls = 0;
  auto h = [&calls](int a) {
    ++calls;
    return P{Identity<int>{a}, Fn([a](int e) { return a + e; })};
  };
  auto r = D::collect(h, Ints{1, 2, 3});
  // Checked before either half is read, which shows that h is mapped when collect runs and not on
  // demand.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(r.first.runIdentity, (Ints{1, 2, 3}));
  EXPECT_EQ(r.second(10), (Ints{11, 12, 13}));
  // Running the function half at 10 must reuse the stored results; calling h again there would
  // raise the count to 6.
  EXPECT_EQ(calls, 3);
  calls = 0;
  auto z = D::collect(
      [&calls](int a) {
        ++calls;
        return Complex<int>{a, -a};
      },
      Ints{4, 5});
  // Two elements with two components each still cost two calls, not four.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(z, (Complex<Ints>{{4, 5}, {-4, -5}}));
}

TEST(Distributive, ComposeOfFunctions) {
  using C = platform::Compose<platform::FunctionF<int>, platform::FunctionF<int>, int>;
  // The formula treats the two arguments differently, so swapping the layers would be noticed: for
  // k = 2, arguments 10 then 3 give 23, while 3 then 10 would give 16.
  auto c = [](int k) { return C{std::function<Fn(int)>([k](int e1) { return Fn([k, e1](int e2) { return k * e1 + e2; }); })}; };
  auto d = D::distribute(std::vector{c(1), c(2)});
  EXPECT_EQ(d.getCompose(10)(3), (Ints{13, 23}));
}

TEST(Distributive, ReaderTAndWrappedPayloads) {
  using R = platform::ReaderT<int, platform::IdentityF, int>;
  auto r = [](int k) { return R([k](int e) { return Identity<int>{k + e}; }); };
  auto d = D::distribute(std::vector{r(1), r(2)});
  // One environment reaches every reader in the list: 1 + 100 and 2 + 100, gathered inside a
  // single Identity.
  EXPECT_EQ(d.run(100).runIdentity, (Ints{101, 102}));

  using B = platform::Backwards<platform::FunctionF<int>, int>;
  auto b = D::distribute(std::vector{B{k1}, B{k2}});
  EXPECT_EQ(b.forwards(1), (Ints{2, 10}));
  using Rv = platform::Reverse<platform::FunctionF<int>, int>;
  EXPECT_EQ(D::distribute(std::vector{Rv{k1}}).getReverse(5), (Ints{6}));
  using It = platform::IdentityT<platform::FunctionF<int>, int>;
  EXPECT_EQ(D::collect([](int a) { return It{Fn([a](int e) { return a * e; })}; }, Ints{1, 2}).runIdentityT(4),
            (Ints{4, 8}));
  using W = platform::WrappedMonad<platform::IdentityF, int>;
  // The braces nest as WrappedMonad, then Identity, then the list, so two wrapped numbers become
  // one wrapped list.
  EXPECT_EQ(D::distribute(std::vector{W{{1}}, W{{2}}}), (platform::WrappedMonad<platform::IdentityF, Ints>{{{1, 2}}}));
}

TEST(Distributive, ClassRecord) {
  EXPECT_EQ(platform::data::showTypeRep(D::distributiveClassRep()), "Distributive");
  // The shown name leaves out the module, so the module is checked separately.
  EXPECT_EQ(D::distributiveClassRep().tyCon()->module, "Data.Distributive");
  EXPECT_EQ(D::distributiveClassKind(), "(Type -> Type) -> Constraint");
}

}  // namespace DistributiveTest
