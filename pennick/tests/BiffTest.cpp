// Biff: a functor on each argument of a two-argument functor.
#include <Data/Bifunctor/Biff.hpp>

#include "CompositeRecording.hpp"

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace biff_test {

namespace B = Data::Bifunctor::Biff;
using platform::Either;
using platform::Left;
using platform::ListF;
using platform::MaybeF;
using platform::Right;
using composite_recording::take;

// The inner braces of a value fill the pair, so {{1, {2, 3}}} holds an optional 1 on the first
// side and the list [2, 3] on the second.
template <class A, class C>
using PairBiff = B::Biff<platform::PairF2, MaybeF, ListF, A, C>;
// Just one side exists at a time: a Left holds an optional A, a Right holds a list of C. A Left
// therefore has no value of the second argument at all.
template <class A, class C>
using EitherBiff = B::Biff<platform::EitherF2, MaybeF, ListF, A, C>;

using BP = B::BiffF2<platform::PairF2, MaybeF, ListF>;
using BN = B::BiffF2<platform::PairF2, platform::NonEmptyF, platform::NonEmptyF>;
static_assert(platform::IsBifunctor<BP> && platform::IsBifoldable<BP> && platform::IsBitraversable<BP>);
// bifoldMap1 needs at least one element, so it is asserted for BN, whose two sides are non-empty
// lists. A BP value such as {nullopt, {}} has none.
static_assert(platform::IsBifoldable1<BN> && Data::Biapplicative::IsBiapplicative<BP>);
static_assert(platform::IsEq2<BP> && platform::IsOrd2<BP> && platform::IsShow2<BP> && platform::IsRead2<BP>);
using B1 = B::BiffF<platform::PairF2, MaybeF, ListF, int>;
static_assert(platform::IsTraversable<B1> && platform::IsOrd1<B1> && platform::IsShow1<B1> && platform::IsRead1<B1>);
static_assert(platform::generic::IsGeneric1<B1> && platform::generic::IsGeneric<PairBiff<int, int>>);

TEST(Biff, MappingReachesEachSideThroughItsFunctor) {
  const PairBiff<int, int> x{{1, {2, 3}}};
  auto shownInt = [](int v) { return std::to_string(v); };
  // The two functions may return different types: 1 becomes 2 inside the optional, while 2 and 3
  // become "2" and "3", so the second argument type changes from int to std::string.
  EXPECT_EQ(platform::bimap([](int a) { return a + 1; }, shownInt, x),
            (PairBiff<int, std::string>{{2, {"2", "3"}}}));
  EXPECT_EQ(platform::first([](int a) { return a + 1; }, PairBiff<int, int>{{1, {2}}}), (PairBiff<int, int>{{2, {2}}}));
  // fmap works on the second side alone, so an empty first side neither stops it nor changes: 1
  // and 2 still become 10 and 20.
  EXPECT_EQ(platform::fmap([](int b) { return b * 10; }, PairBiff<int, int>{{std::nullopt, {1, 2}}}),
            (PairBiff<int, int>{{std::nullopt, {10, 20}}}));
  // The shape of the list is kept and each element is overwritten: two characters become two
  // fives, and U'a' stays.
  EXPECT_EQ(platform::replace(5, PairBiff<char32_t, char32_t>{{U'a', {U'x', U'y'}}}),
            (PairBiff<char32_t, int>{{U'a', {5, 5}}}));
}

TEST(Biff, FoldsSeeTheSecondSideOnlyUnlessBoth) {
  const PairBiff<char32_t, char32_t> x{{U'a', {U'x', U'y'}}};
  // The one-argument folds see just the second argument, so U'a' is missing here though it appears
  // in the bifoldMap result below.
  EXPECT_EQ(platform::toList(x), (std::vector<char32_t>{U'x', U'y'}));
  auto single = [](char32_t c) { return std::vector<char32_t>{c}; };
  EXPECT_EQ(platform::bifoldMap(single, single, x), (std::vector<char32_t>{U'a', U'x', U'y'}));

  const EitherBiff<int, int> right{Right(std::vector<int>{1, 2, 3})};
  EXPECT_EQ(platform::length(right), 3);
  EXPECT_EQ(platform::sum(right), 6);
  // Two different ways to hold no second argument: a Left, whose 1 belongs to the first argument,
  // and a Right with an empty list.
  const EitherBiff<int, int> noneAtAll[] = {EitherBiff<int, int>{Left(std::optional<int>(1))},
                                            EitherBiff<int, int>{Right(std::vector<int>{})}};
  for (const auto& e : noneAtAll) {
    EXPECT_TRUE(platform::null(e));
    EXPECT_EQ(platform::length(e), 0);
    // The message names the fold that was called, so a default that reached the error through
    // another fold would show the wrong name here.
    EXPECT_EQ(suite_test::errorText([&] { platform::maximum(e); }), "maximum: empty structure");
    EXPECT_EQ(suite_test::errorText([&] { platform::foldr1(std::plus<>{}, e); }), "foldr1: empty structure");
  }
}

TEST(Biff, NonEmptyFoldsVisitBothSidesInOrder) {
  using NE = platform::NonEmpty<int>;
  // Elements are numbered in visiting order, the head of each non-empty list before its tail and
  // the first side before the second.
  const B::Biff<platform::PairF2, platform::NonEmptyF, platform::NonEmptyF, int, int> x{{NE{1, {2}}, NE{3, {4}}}};
  auto one = [](int v) { return NE{v, {}}; };
  EXPECT_EQ(platform::bifoldMap1(one, one, x).toVector(), (std::vector<int>{1, 2, 3, 4}));
  // bifold1 takes no functions, so bimap first turns each int into a one-element list, 1 into [1],
  // and the fold then joins them to the same result.
  EXPECT_EQ(platform::bifold1(platform::bimap(one, one, x)).toVector(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(Biff, TraversalsCopyOrTraverseTheFirstSide) {
  const PairBiff<char32_t, int> x{{U'a', {1, 2}}};
  // The earlier element varies slowest: 1 is paired with 2 and -2 before -1 is tried. U'a' is
  // copied into each of the four results.
  const std::vector<PairBiff<char32_t, int>> four{
      {{U'a', {1, 2}}}, {{U'a', {1, -2}}}, {{U'a', {-1, 2}}}, {{U'a', {-1, -2}}}};
  EXPECT_EQ(platform::traverse([](int y) { return std::vector<int>{y, -y}; }, x), four);
  const std::vector<PairBiff<int, int>> two{{{1, {5}}}, {{2, {5}}}};
  // Both sides add choices here. The first gives 1 or 2, the second just 5, so there are 2 * 1 = 2
  // results.
  EXPECT_EQ(platform::bitraverse([](int v) { return std::vector<int>{v, v + 1}; },
                                 [](int v) { return std::vector<int>{v}; }, PairBiff<int, int>{{1, {5}}}),
            two);
}

TEST(Biff, BiapplicativeCombinesInsideEachPosition) {
  using BA = Data::Biapplicative::Biapplicative<B::BiffF2<platform::PairF2, MaybeF, ListF>>;
  // Each value goes through the pure of its own side: 1 becomes a filled optional, U'c' a
  // one-element list.
  EXPECT_EQ(BA::bipure(1, U'c'), (PairBiff<int, char32_t>{{1, {U'c'}}}));
  using Fn = std::function<int(int)>;
  const PairBiff<Fn, Fn> fs{{Fn([](int v) { return v + 1; }), {Fn([](int v) { return v * 2; }), Fn([](int v) { return v * 3; })}}};
  // The list side applies each function to all values before the next function: 1*2, 2*2, 1*3,
  // 2*3. The optional side applies its single function, 10 + 1.
  EXPECT_EQ(Data::Biapplicative::biapply(fs, PairBiff<int, int>{{10, {1, 2}}}), (PairBiff<int, int>{{11, {2, 4, 3, 6}}}));
  // The sides are combined independently, so a missing first value empties the first side and
  // leaves the list results as they were.
  EXPECT_EQ(Data::Biapplicative::biapply(fs, PairBiff<int, int>{{std::nullopt, {1, 2}}}),
            (PairBiff<int, int>{{std::nullopt, {2, 4, 3, 6}}}));
}

TEST(Biff, SwapWhereBothFunctorsAreOne) {
  using M = B::Biff<platform::PairF2, MaybeF, MaybeF, int, int>;
  // Swapping moves each content to the other position, which keeps the type valid because both
  // positions use the same functor.
  EXPECT_EQ(Data::Bifunctor::Swap::swap(M{{1, std::nullopt}}), (M{{std::nullopt, 1}}));
  // With an optional on one side and a list on the other, the exchanged contents would not fit the
  // type, so the instance must be absent.
  static_assert(!Data::Bifunctor::Swap::IsSwap<B::BiffF2<platform::PairF2, MaybeF, ListF>>);
}

TEST(Biff, TextFormsAndReaders) {
  composite_recording::expectRecordTexts(PairBiff<int, int>{{1, {2}}}, "Biff {runBiff = (Just 1,[2])}");
  // A negative number inside a constructor application is written in parentheses, which the
  // readers must accept as well.
  composite_recording::expectRecordTexts(EitherBiff<int, int>{Left(std::optional<int>(-1))}, "Biff {runBiff = Left (Just (-1))}");
}

TEST(Biff, ComparisonsAreTheFieldsOwn) {
  const EitherBiff<int, int> l1{Left(std::optional<int>(1))}, l0{Left(std::optional<int>())},
      r{Right(std::vector<int>{})};
  EXPECT_FALSE(platform::eq2(l1, l0));
  // A Left orders before a Right whatever they hold, so even an empty list on the right compares
  // greater.
  EXPECT_EQ(platform::compare2(l1, r), platform::Ordering::LT);
  EXPECT_TRUE(l1 < r);
  // Both are Left, so the optionals decide: a filled one is greater than an empty one.
  EXPECT_EQ(platform::compare1(l1, l0), platform::Ordering::GT);
}

TEST(Biff, GenericViews) {
  using G = platform::generic::Generic<PairBiff<int, int>>;
  using Meta = composite_recording::DataMetaOf<typename G::Shape>::type;
  EXPECT_EQ(Meta::info().name, "Biff");
  EXPECT_TRUE(Meta::info().isNewtype);
  auto con = Data::Bifunctor::Conventions::ConstructorMeta<Data::Bifunctor::Conventions::Wrapper::Biff, 0>::info();
  EXPECT_EQ(con.name, "Biff");
  EXPECT_TRUE(con.isRecord);
  EXPECT_EQ(Data::Bifunctor::Conventions::SelectorMeta<Data::Bifunctor::Conventions::Wrapper::Biff>::info().name, "runBiff");
  const PairBiff<int, int> x{{1, {2, 3}}};
  EXPECT_EQ(G::to(G::from(x)), x);
  using G1 = platform::generic::Generic1<B::BiffF<platform::PairF2, MaybeF, ListF, int>>;
  auto r = G1::from1(x);
  // The one-argument view opens the pair and wraps the list in unRec1, because the list is where
  // the last argument occurs.
  EXPECT_EQ(r.unComp1.second.unRec1, (std::vector<int>{2, 3}));
  EXPECT_EQ(G1::to1(r), x);
}

/// Every default reaches P, F and G through the defined methods alone.
TEST(Biff, DefaultsReachTheComponentsThroughTheDefinedMethods) {
  using R = B::Biff<composite_recording::RecF2<0>, composite_recording::Rec1<1>, composite_recording::Rec1<2>, int, int>;
  // Each side holds exactly one recording component. The second list has a single entry, so its
  // component's method is noted once per call; two entries would note it twice.
  const R x{{composite_recording::rec1<1>(std::vector<int>{7}), {composite_recording::rec1<2>(std::vector<int>{1, 2})}}};
  // Drops whatever is already in the log, so the first case is compared with its own notes alone.
  take();
  struct Case {
    const char* what;
    std::function<void()> call;
    // The exact notes in call order. The prefix tells the component: 0 for the outer two-argument
    // functor, 1 for the first side, 2 for the second.
    std::vector<std::string> reached;
  };
  // The results are discarded; what counts is the route. Rec has its own bifoldr, length and "<$",
  // yet the lists expect bifoldMap, foldMap and fmap, so a shortcut to the component's own method
  // fails the test. The one-argument folds also expect no "1." note, since they leave the first
  // side's contents alone.
  const Case cases[] = {
      {"first", [&] { platform::first([](int a) { return a; }, x); }, {"0.first", "1.fmap"}},
      {"second", [&] { platform::second([](int a) { return a; }, x); }, {"0.second", "2.fmap"}},
      {"bimap", [&] { platform::bimap([](int a) { return a; }, [](int a) { return a; }, x); }, {"0.bimap", "1.fmap", "2.fmap"}},
      {"fmap", [&] { platform::fmap([](int a) { return a; }, x); }, {"0.second", "2.fmap"}},
      {"<$", [&] { platform::replace(0, x); }, {"0.second", "2.fmap"}},
      {"length", [&] { platform::length(x); }, {"0.bifoldMap", "2.foldMap"}},
      {"elem", [&] { platform::elem(2, x); }, {"0.bifoldMap", "2.foldMap"}},
      {"maximum", [&] { platform::maximum(x); }, {"0.bifoldMap", "2.foldMap"}},
      {"null", [&] { platform::null(x); }, {"0.bifoldMap", "2.foldMap"}},
      {"bifoldr", [&] { platform::bifoldr(std::plus<>{}, std::plus<>{}, 0, x); }, {"0.bifoldMap", "1.foldMap", "2.foldMap"}},
      {"traverse", [&] { platform::traverse([](int a) { return std::optional<int>(a); }, x); }, {"0.bitraverse", "2.traverse"}},
  };
  for (const Case& c : cases) {
    c.call();
    // take is called once per case, right after the call, so notes cannot leak into the next
    // comparison.
    EXPECT_EQ(take(), c.reached) << c.what;
  }
}

}  // namespace biff_test
