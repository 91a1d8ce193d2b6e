/*
 * Runs divise and divised over consumers that log what they receive as text such as "x1;", so one
 * string comparison shows which half got which value and in which order. Counting serves as the
 * splitting function and tallies its applications in a counter shared by its copies, which lets a
 * test state how often a split ran. The same checks are then carried through transformers,
 * products, compositions and the generic view. Last comes a hand-written consumer type, tied to
 * the platform by its own specializations, which reveals the replacement operation a wrapper
 * picks.
 */
#include "ConsumerLog.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace DiviseTest {

using namespace Data::Functor::Contravariant::Divise;
using namespace varnis_test;
using platform::Either;
using platform::Left;
using platform::Right;

TEST(Divise, DivisedFeedsFirstComponentsToTheFirstConsumer) {
  auto both = divised(logOf<int>("x"), logOf<char>("y"));
  EXPECT_EQ(both(P(1, 'q')), "x1;y'q';");
  // Op's <> keeps x's result on the left.
  auto split = divise<int>([](int a) { return std::pair(a, a + 1); }, logOf<int>("first"), logOf<int>("second"));
  // The split turns 4 into (4, 5), so the first consumer logs 4 and the second logs 5.
  EXPECT_EQ(split(4), "first4;second5;");
}

TEST(Divise, OpFailsWhenItsSplitFails) {
  // The return type must be spelled out: a lambda that only throws would be deduced as void, not
  // as a pair.
  auto bad = divise<int>([](int) -> std::pair<int, int> { throw std::runtime_error("split"); }, logOf<int>("x"),
                         logOf<int>("y"));
  EXPECT_THROW(bad(1), std::runtime_error);
}

TEST(Divise, ConstJoinsTheHeldValuesWithoutSplitting) {
  // Throwing here turns any application of the split into a test failure.
  auto never = [](int) -> std::pair<int, int> { throw std::runtime_error("never applied"); };
  platform::Const<Str, int> x{"ab"}, y{"cd"};
  EXPECT_EQ(divise<int>(never, x, y).getConst, "abcd");
  platform::Constant<Str, int> u{"ef"}, v{"gh"};
  EXPECT_EQ(divise<int>(never, u, v).getConstant, "efgh");
}

TEST(Divise, FanoutsApplyTheSplitOnceAndShareTheSecondComponent) {
  Counting k;
  // Counting maps 2 to (20, 'c') and 3 to (30, 'd'); the string beside the input is repeated in
  // both halves of the result.
  auto lazy = lazyFanout(k, std::pair<int, Str>(2, "s"));
  auto strict = strictFanout(k, std::pair<int, Str>(3, "t"));
  EXPECT_EQ(lazy, std::pair(std::pair(20, Str("s")), std::pair('c', Str("s"))));
  EXPECT_EQ(strict, std::pair(std::pair(30, Str("t")), std::pair('d', Str("t"))));
  // One application for each of the two fanouts; splitting again for the second half would make it
  // 4.
  EXPECT_EQ(*k.calls, 2);
}

// ---- every split applies k once per input (per element for lists) ------------------------------

TEST(Divise, EverySplitAppliesKOncePerInput) {
  // The lambda is generic so that one divise call can be instantiated for differing consumer
  // types, while int stays fixed as the input type.
  auto rows = everySharedInstance<Counting>([](const auto& k, const auto& x, const auto& y) { return divise<int>(k, x, y); });
  // ExceptT and ErrorT split but do not choose.
  rows.push_back(row("ExceptT", 1, [](Counting k) {
    // The input has to be a Right, because a Left goes to both halves without k being applied and
    // the count would stay 0.
    divise<int>(k, platform::ExceptT<Str, LogF, int>{logOf<Either<Str, int>>("x")},
                platform::ExceptT<Str, LogF, char>{logOf<Either<Str, char>>("y")})
        .run(Either<Str, int>(Right(1)));
  }));
  rows.push_back(row("ErrorT", 1, [](Counting k) {
    divise<int>(k, platform::ErrorT<Str, LogF, int>{logOf<Either<Str, int>>("x")},
                platform::ErrorT<Str, LogF, char>{logOf<Either<Str, char>>("y")})
        .run(Either<Str, int>(Right(1)));
  }));
  // run() yields the number of times k was applied, and the name tells which instance failed.
  for (const auto& r : rows) EXPECT_EQ(r.run(), r.expected) << r.name;
}

// ---- what each half receives -------------------------------------------------------------------------

TEST(Divise, TransformerInputsReachBothHalves) {
  Counting k;
  using O = std::optional<int>;
  using Oc = std::optional<char>;
  auto maybe = divise<int>(k, platform::MaybeT<LogF, int>{logOf<O>("x")}, platform::MaybeT<LogF, char>{logOf<Oc>("y")});
  EXPECT_EQ(maybe.runMaybeT(O()), "xNothing;yNothing;");
  // Checked before the next call, which does apply k: an absent input is passed on to both halves
  // without a split.
  EXPECT_EQ(*k.calls, 0);
  EXPECT_EQ(maybe.runMaybeT(O(2)), "xJust 20;yJust 'c';");

  auto list = divise<int>(k, platform::ListT<LogF, int>{logOf<std::vector<int>>("x")},
                          platform::ListT<LogF, char>{logOf<std::vector<char>>("y")});
  // k runs per element, giving (10, 'b'), (20, 'c') and (0, 'a'); the results are then separated
  // into two lists that keep the input order.
  EXPECT_EQ(list.runListT({1, 2, 0}), "x[10,20,0];y['b','c','a'];");
  // With no elements both consumers still run, each on an empty list.
  EXPECT_EQ(list.runListT({}), "x[];y[];");
}

TEST(Divise, ALeftReachesBothHalvesAsTheSameValue) {
  using E = std::shared_ptr<const int>;
  // Both lambdas capture this pointer by value, so they append to one vector, which also outlives
  // the copies made of the consumers.
  auto seen = std::make_shared<std::vector<const int*>>();
  auto x = platform::ExceptT<E, LogF, int>{platform::op<Str>([seen](const Either<E, int>& e) {
    // A Right is recorded as null, so it could not be mistaken for the address of the error.
    seen->push_back(e.isLeft() ? e.left().get() : nullptr);
    return Str("x");
  })};
  auto y = platform::ExceptT<E, LogF, char>{platform::op<Str>([seen](const Either<E, char>& e) {
    seen->push_back(e.isLeft() ? e.left().get() : nullptr);
    return Str("y");
  })};
  Counting k;
  E err = std::make_shared<const int>(7);
  divise<int>(k, x, y).run(Either<E, int>(Left(err)));
  ASSERT_EQ(seen->size(), 2u);
  // Comparing addresses rather than the value 7 shows that both halves hold the very same object,
  // not an equal copy.
  EXPECT_EQ((*seen)[0], err.get());
  EXPECT_EQ((*seen)[1], err.get());
  EXPECT_EQ(*k.calls, 0);
}

TEST(Divise, StateAndRwsConsumersSeeOneState) {
  Counting k;
  using Sp = std::pair<int, int>;
  using Spc = std::pair<char, int>;
  auto x = platform::StateT<int, LogF, int>([](int s) { return logOf<Sp>("x@" + text(s)); });
  auto y = platform::StateT<int, LogF, char>([](int s) { return logOf<Spc>("y@" + text(s)); });
  // The starting state 8 goes to both functions and shows up in their labels. In the pair (1, 9)
  // only the 1 is split, into 10 and 'b', while the state 9 is repeated.
  EXPECT_EQ(divise<int>(k, x, y).run(8)(Sp(1, 9)), "x@8(10,9);y@8('b',9);");

  using T = std::tuple<int, int, Str>;
  using Tc = std::tuple<char, int, Str>;
  auto u = platform::RWST<Str, Str, int, LogF, int>(
      [](const Str& e, int s) { return logOf<T>("u" + e + text(s)); });
  auto v = platform::RWST<Str, Str, int, LogF, char>(
      [](const Str& e, int s) { return logOf<Tc>("v" + e + text(s)); });
  // Environment "E" and state 4 form both labels; of the tuple only the 2 is split, and state 5
  // and output "w" reach both sides.
  EXPECT_EQ(divise<int>(k, u, v).run("E", 4)(T(2, 5, "w")), "uE4(20,5,\"w\");vE4('c',5,\"w\");");

  using Wp = std::pair<int, Str>;
  auto wx = platform::WriterT<Str, LogF, int, platform::StrictVariant>{logOf<Wp>("x")};
  auto wy = platform::WriterT<Str, LogF, char, platform::StrictVariant>{logOf<std::pair<char, Str>>("y")};
  EXPECT_EQ(divise<int>(k, wx, wy).runWriterT(Wp(1, "o")), "x(10,\"o\");y('b',\"o\");");
}

TEST(Divise, ProductsDividePartByPart) {
  auto both = divised(platform::functor::Pair(logOf<int>("a"), logOf<int>("b")),
                      platform::functor::Pair(logOf<char>("c"), logOf<char>("d")));
  // The first parts a and c are combined with each other, and so are b and d; nothing crosses
  // between first and second.
  EXPECT_EQ(both.first(P(1, 'z')), "a1;c'z';");
  EXPECT_EQ(both.second(P(2, 'y')), "b2;d'y';");
  using R = platform::generic::ProdF<platform::generic::Rec1F<LogF>, platform::generic::Rec1F<LogF>>;
  platform::generic::Prod<platform::generic::Rec1<LogF, int>, platform::generic::Rec1<LogF, int>> x{{logOf<int>("l")},
                                                                                                    {logOf<int>("r")}};
  platform::generic::Prod<platform::generic::Rec1<LogF, char>, platform::generic::Rec1<LogF, char>> y{{logOf<char>("L")},
                                                                                                      {logOf<char>("R")}};
  // The input is already a pair, so the identity serves as the split.
  auto g = Divise<R>::divise<P>([](const P& p) { return p; }, x, y);
  EXPECT_EQ(g.left.unRec1(P(3, 'w')), "l3;L'w';");
  EXPECT_EQ(g.right.unRec1(P(4, 'v')), "r4;R'v';");
}

TEST(Divise, ComposedConsumersCombineTheOuterLayersByApply) {
  using Cx = platform::Compose<platform::MaybeF, LogF, int>;
  using Cy = platform::Compose<platform::MaybeF, LogF, char>;
  auto both = divised(Cx{logOf<int>("x")}, Cy{logOf<char>("y")});
  ASSERT_TRUE(both.getCompose.has_value());
  EXPECT_EQ((*both.getCompose)(P(1, 'q')), "x1;y'q';");
  // One missing outer layer leaves no consumer at all, even though the other side has one.
  EXPECT_FALSE(divised(Cx{std::nullopt}, Cy{logOf<char>("y")}).getCompose.has_value());
  using G = platform::generic::Comp1F<platform::ListF, LogF>;
  platform::generic::Comp1<platform::ListF, LogF, int> xs{{logOf<int>("a"), logOf<int>("b")}};
  platform::generic::Comp1<platform::ListF, LogF, char> ys{{logOf<char>("c")}};
  auto g = Divise<G>::divise<P>([](const P& p) { return p; }, xs, ys);
  ASSERT_EQ(g.unComp1.size(), 2u);  // the list's liftF2: every pair of layers
  // Two layers times one gives two results; index 1 joins "b" with the single "c".
  EXPECT_EQ(g.unComp1[1](P(2, 'z')), "b2;c'z';");
}

TEST(Divise, GenericFormsGoThroughTheView) {
  Checked<int> small{platform::predicate([](int a) { return a < 10; }), logOf<int>("n")};
  Checked<char> letter{platform::predicate([](char c) { return c >= 'a'; }), logOf<char>("c")};
  Counting k;
  // Both members of the result split their own input: accepts requires both predicates to hold,
  // and shows joins both logs.
  auto split = gdivise<CheckedF, int>(k, small, letter);
  EXPECT_TRUE(split.accepts(0));   // (0, 'a')
  EXPECT_FALSE(split.accepts(1));  // (10, 'b')
  EXPECT_EQ(split.shows(2), "n20;c'c';");
  // Two calls of accepts and one of shows, each splitting once.
  EXPECT_EQ(*k.calls, 3);
  auto both = gdivised<CheckedF>(small, letter);
  EXPECT_TRUE(both.accepts(P(3, 'z')));
  EXPECT_EQ(both.shows(P(3, 'z')), "n3;c'z';");
}

TEST(Divise, PlatformInstancesAndTheWrappedDivisible) {
  auto byPair = divised(platform::defaultComparison<int>(), platform::defaultComparison<char>());
  EXPECT_EQ(byPair(P(1, 'b'), P(1, 'a')), platform::Ordering::GT);
  // The first components decide here (0 < 1), so 'b' against 'a' is not consulted; above, the tie
  // at 1 passed the decision on to them.
  EXPECT_EQ(byPair(P(0, 'b'), P(1, 'a')), platform::Ordering::LT);
  auto wrapped = divised(WrapDivisible(platform::predicate([](int a) { return a > 0; })),
                         WrapDivisible(platform::predicate([](char c) { return c == 'k'; })));
  EXPECT_TRUE(wrapped.unwrapDivisible(P(1, 'k')));
  EXPECT_FALSE(wrapped.unwrapDivisible(P(1, 'j')));
  EXPECT_EQ(divised(platform::Proxy<int>{}, platform::Proxy<char>{}), platform::Proxy<P>{});
}

}  // namespace DiviseTest

// A consumer whose own `>$` is marked, to show WrappedDivisible does not use it.
namespace DiviseTest {
// mark is false unless replaceContra of the specialization below built the value, so it records
// which path was taken.
template <class A>
struct Marked {
  std::function<Str(const A&)> fn;
  bool mark = false;
};
struct MarkedF {
  template <class A>
  using ap = Marked<A>;
};
}  // namespace DiviseTest
// Leads from a concrete Marked value back to its tag, the reverse of MarkedF::ap, so that generic
// code can find the specializations below.
template <class A>
struct platform::TyConOf<DiviseTest::Marked<A>> {
  using type = DiviseTest::MarkedF;
  using arg = A;
};
template <>
struct platform::Contravariant<DiviseTest::MarkedF> {
  template <class A, class Fn, class B>
  static DiviseTest::Marked<A> contramap(Fn&& f, const DiviseTest::Marked<B>& x) {
    // Leaves mark at its default of false. Function and consumer are captured by value, so the
    // result does not depend on the arguments staying alive.
    return {[f = std::decay_t<Fn>(f), x](const A& a) { return x.fn(f(a)); }};
  }
  template <class A, class B, class X>
  static DiviseTest::Marked<A> replaceContra(const B& b, const X& x) {
    return {[b, x](const A&) { return x.fn(b); }, true};
  }
};
template <>
struct platform::Divisible<DiviseTest::MarkedF> {
  template <class A, class Fn, class B, class C>
  static DiviseTest::Marked<A> divide(Fn&& k, const DiviseTest::Marked<B>& x, const DiviseTest::Marked<C>& y) {
    return {[k = std::decay_t<Fn>(k), x, y](const A& a) {
      auto [b, c] = k(a);
      // Stored first so that x runs before y; the operands of + have no fixed evaluation order.
      DiviseTest::Str first = x.fn(b);
      return first + y.fn(c);
    }};
  }
  template <class A>
  static DiviseTest::Marked<A> conquer() {
    return {[](const A&) { return DiviseTest::Str(); }};
  }
};

namespace DiviseTest {
TEST(Divise, WrappedDivisibleReplacesThroughContramap) {
  Marked<int> shown{[](int a) { return text(a); }};
  auto direct = platform::Contravariant<MarkedF>::replaceContra<Str>(5, shown);
  EXPECT_TRUE(direct.mark);
  // Str is the new input type: the result ignores its input and always feeds 5 to shown.
  auto wrapped = platform::replaceContra<Str>(5, WrapDivisible(shown));
  EXPECT_FALSE(wrapped.unwrapDivisible.mark);
  EXPECT_EQ(wrapped.unwrapDivisible.fn("anything"), "5");
  auto split = divise<int>([](int a) { return std::pair(a, a * 2); }, WrapDivisible(shown), WrapDivisible(shown));
  // 4 is split into (4, 8), and the two texts are joined without a separator.
  EXPECT_EQ(split.unwrapDivisible.fn(4), "48");
}
}  // namespace DiviseTest
