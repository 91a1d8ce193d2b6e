/*
 * Checks consumers built from a choosing function and two consumers: a Left result goes to the
 * first, a Right one to the second. Choosing turns odd inputs into Left of ten times the value and
 * even ones into Right of a letter, so the logged text shows which side ran and what it received.
 * Its counter, shared by its copies, shows how often the choice was made. MaybeT and ListT run
 * both inner consumers on one input. Compile-time checks at the end separate choosing from
 * splitting.
 */
#include "ConsumerLog.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace DecideTest {

using namespace Data::Functor::Contravariant::Decide;
using namespace varnis_test;
using Data::Functor::Contravariant::Divise::WrapDivisible;
using platform::Either;
using platform::Left;
using platform::Right;
using E = Either<int, char>;

template <class A>
Log<A> refuses() {
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void.
  return platform::op<Str, A>([](const A&) -> Str { throw std::runtime_error("the other side ran"); });
}

TEST(Decide, DecidedHandsLeftsToTheFirstAndRightsToTheSecond) {
  auto both = decided(logOf<int>("x"), logOf<char>("y"));
  EXPECT_EQ(both(E(Left(3))), "x3;");
  EXPECT_EQ(both(E(Right('q'))), "y'q';");
  // The side k does not pick is never run; a failing k fails the consumer.
  EXPECT_EQ(decide<int>(Choosing{}, logOf<int>("odd"), refuses<char>())(3), "odd30;");
  // 2 is even and becomes 'a' + 2 = 'c'. Had the first consumer run, its exception would have
  // ended the test.
  EXPECT_EQ(decide<int>(Choosing{}, refuses<int>(), logOf<char>("even"))(2), "even'c';");
  // Building the consumer does not call k, which is why this line can stand outside EXPECT_THROW.
  auto bad = decide<int>([](int) -> E { throw std::runtime_error("k"); }, logOf<int>("x"), logOf<char>("y"));
  EXPECT_THROW(bad(1), std::runtime_error);
}

TEST(Decide, ProxyNeverAppliesK) {
  auto k = [](int) -> E { throw std::runtime_error("never applied"); };
  EXPECT_EQ(decide<int>(k, platform::Proxy<int>{}, platform::Proxy<char>{}), platform::Proxy<int>{});
}

TEST(Decide, EveryChoiceAppliesKOncePerInput) {
  // The lambda is generic because the rows pass consumers of different types. It captures nothing:
  // RowRun copies builders as bytes and rejects at compile time one that is not trivially
  // copyable, so capturing a string here, say, would not build.
  for (const auto& r : everySharedInstance<Choosing>(
           [](const auto& k, const auto& x, const auto& y) { return decide<int>(k, x, y); }))
    EXPECT_EQ(r.run(), r.expected) << r.name;
}

TEST(Decide, MaybeTAndListTFeedBothInnerConsumers) {
  Choosing k;
  using O = std::optional<int>;
  auto maybe = decide<int>(k, platform::MaybeT<LogF, int>{logOf<O>("x")},
                           platform::MaybeT<LogF, char>{logOf<std::optional<char>>("y")});
  EXPECT_EQ(maybe.runMaybeT(O()), "xNothing;yNothing;");
  // Must stay ahead of the next run, which raises the count. An empty optional gives k nothing to
  // choose from, yet both consumers are told Nothing.
  EXPECT_EQ(*k.calls, 0);
  // 1 becomes Left 10, so the first consumer gets Just 10 and the second, having no value on its
  // side, gets Nothing.
  EXPECT_EQ(maybe.runMaybeT(O(1)), "xJust 10;yNothing;");
  EXPECT_EQ(maybe.runMaybeT(O(2)), "xNothing;yJust 'c';");

  // Left b1, Right c1, Left b2: the lefts in order to the first consumer, the right to the second.
  auto list = decide<int>(k, platform::ListT<LogF, int>{logOf<std::vector<int>>("x")},
                          platform::ListT<LogF, char>{logOf<std::vector<char>>("y")});
  EXPECT_EQ(list.runListT({1, 2, 3}), "x[10,30];y['c'];");
  EXPECT_EQ(list.runListT({}), "x[];y[];");
}

TEST(Decide, TransformersKeepTheOtherComponentsOnTheChosenSide) {
  Choosing k;
  using Sp = std::pair<int, int>;
  auto st = decide<int>(k, platform::StateT<int, LogF, int>([](int s) { return logOf<Sp>("x@" + text(s)); }),
                        platform::StateT<int, LogF, char>([](int s) { return logOf<std::pair<char, int>>("y@" + text(s)); }));
  // The 7 given to run appears in the tag. In the pair, 1 becomes 10 while the state 9 is passed
  // on unchanged.
  EXPECT_EQ(st.run(7)(Sp(1, 9)), "x@7(10,9);");
  EXPECT_EQ(st.run(7)(Sp(2, 9)), "y@7('c',9);");
  using T = std::tuple<int, int, Str>;
  auto rw = decide<int>(k, platform::RWST<Str, Str, int, LogF, int>([](const Str& e, int) { return logOf<T>(e); }),
                        platform::RWST<Str, Str, int, LogF, char>(
                            [](const Str& e, int) { return logOf<std::tuple<char, int, Str>>(e + e); }));
  // 4 becomes the letter 'e'. The leading ee is the second consumer's tag, the environment
  // doubled; state 1 and log "w" pass through as they were.
  EXPECT_EQ(rw.run("e", 0)(T(4, 1, "w")), "ee('e',1,\"w\");");
  auto rd = decide<int>(k, platform::ReaderT<Str, LogF, int>([](const Str& e) { return logOf<int>(e); }),
                        platform::ReaderT<Str, LogF, char>([](const Str& e) { return logOf<char>(e + "!"); }));
  EXPECT_EQ(rd.run("r")(3), "r30;");
  EXPECT_EQ(rd.run("r")(4), "r!'e';");
}

TEST(Decide, GenericRepresentationsAndPlatformChoices) {
  using R = platform::generic::ProdF<platform::generic::Rec1F<LogF>, platform::generic::Rec1F<LogF>>;
  platform::generic::Prod<platform::generic::Rec1<LogF, int>, platform::generic::Rec1<LogF, int>> x{{logOf<int>("l")},
                                                                                                    {logOf<int>("r")}};
  platform::generic::Prod<platform::generic::Rec1<LogF, char>, platform::generic::Rec1<LogF, char>> y{{logOf<char>("L")},
                                                                                                      {logOf<char>("R")}};
  auto g = Decide<R>::decide<int>(Choosing{}, x, y);
  // Lowercase tags belong to x and uppercase ones to y, so a tag names both the side chosen and
  // the component read: 1 goes left to "l", and 2 goes right to "R" below.
  EXPECT_EQ(g.left.unRec1(1), "l10;");
  EXPECT_EQ(g.right.unRec1(2), "R'c';");
  using C = platform::generic::Comp1F<platform::MaybeF, LogF>;
  platform::generic::Comp1<platform::MaybeF, LogF, int> cx{logOf<int>("x")};
  platform::generic::Comp1<platform::MaybeF, LogF, char> cy{logOf<char>("y")};
  EXPECT_EQ((*Decide<C>::decide<int>(Choosing{}, cx, cy).unComp1)(5), "x50;");
  // Comparison orders every Left before every Right.
  auto c = decided(platform::defaultComparison<int>(), platform::defaultComparison<char>());
  EXPECT_EQ(c(E(Left(9)), E(Right('a'))), platform::Ordering::LT);
  EXPECT_EQ(c(E(Right('b')), E(Right('a'))), platform::Ordering::GT);
}

TEST(Decide, GenericFormsGoThroughTheView) {
  Checked<int> small{platform::predicate([](int a) { return a < 50; }), logOf<int>("n")};
  Checked<char> letter{platform::predicate([](char c) { return c == 'c'; }), logOf<char>("c")};
  auto chosen = gdecide<CheckedF, int>(Choosing{}, small, letter);
  EXPECT_TRUE(chosen.accepts(3));   // Left 30
  EXPECT_FALSE(chosen.accepts(4));  // Right 'e'
  // The first c is the log's tag, the quoted one is the letter that 2 became.
  EXPECT_EQ(chosen.shows(2), "c'c';");
  auto either = gdecided<CheckedF>(small, letter);
  EXPECT_EQ(either.shows(E(Left(7))), "n7;");
  EXPECT_TRUE(either.accepts(E(Right('c'))));
}

// Const, Constant, ExceptT and ErrorT split but do not choose; V1 chooses (with no value to choose).
static_assert(Data::Functor::Contravariant::Divise::IsDivise<platform::ConstF<Str>>);
static_assert(!IsDecide<platform::ConstF<Str>>);
static_assert(!IsDecide<platform::ConstantF<Str>>);
static_assert(!IsDecide<platform::ExceptTF<Str, LogF>>);
static_assert(!IsDecide<platform::ErrorTF<Str, LogF>>);
static_assert(IsDecide<platform::generic::V1F> && Data::Functor::Contravariant::Divise::IsDivise<platform::generic::V1F>);
// Decide needs no Divise: Op over a result without a semigroup chooses but does not split.
struct NoSemigroup {};
// Choosing returns the one result of the side that ran, whereas splitting runs both sides and has
// to append their results.
static_assert(IsDecide<platform::OpF<NoSemigroup>>);
static_assert(!Data::Functor::Contravariant::Divise::IsDivise<platform::OpF<NoSemigroup>>);

}  // namespace DecideTest
