// Sum: a choice between two two-argument functors.
#include <Data/Bifunctor/Sum.hpp>

#include "CompositeRecording.hpp"

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sum_test {

namespace S = Data::Bifunctor::Sum;
namespace BF = Data::Bifunctor::Functor;
using platform::Either;
using platform::EitherF2;
using platform::Left;
using platform::PairF2;
using platform::Right;
using composite_recording::parsed;
using composite_recording::take;

using PE = S::Sum<PairF2, EitherF2, int, int>;
using E = Either<int, int>;

using SP = S::SumF2<PairF2, EitherF2>;
// Checked while compiling, so an instance that goes missing stops the build before any test runs.
// SP leaves both arguments open, as the two-argument classes need.
static_assert(platform::IsBifunctor<SP> && platform::IsBifoldable<SP> && platform::IsBitraversable<SP>);
static_assert(platform::IsEq2<SP> && platform::IsOrd2<SP> && platform::IsShow2<SP> && platform::IsRead2<SP>);
using S1 = S::SumF<PairF2, EitherF2, int>;
// Fixing the first argument at int leaves only the second position, which is what the one-argument
// classes work on.
static_assert(platform::IsTraversable<S1> && platform::IsOrd1<S1> && platform::IsShow1<S1> && platform::IsRead1<S1>);
static_assert(platform::generic::IsGeneric1<S1> && Data::Bifunctor::Swap::IsSwap<SP>);
// SumT<PairF2> fixes the left functor and varies the right one. A right-hand value can always be
// wrapped in R2, which gives the monad; an L2 holds nothing of the right-hand functor to extract,
// so there is no comonad.
static_assert(BF::IsBifunctorMonad<S::SumT<PairF2>> && !BF::IsBifunctorComonad<S::SumT<PairF2>>);

TEST(Sum, TextFormsAndReaders) {
  const PE l = PE::L2({1, 2}), r = PE::R2(E(Left(1)));
  EXPECT_EQ(composite_recording::shownAt(0, l), "L2 (1,2)");
  // Precedence 11 is that of a constructor's argument, so the whole application gains brackets. In
  // the R2 text the inner Left 1 is bracketed in its own right, while a pair already carries its
  // own.
  EXPECT_EQ(composite_recording::shownAt(11, l), "(L2 (1,2))");
  EXPECT_EQ(composite_recording::shownAt(11, r), "(R2 (Left 1))");
  EXPECT_EQ(composite_recording::shownLifted(0, l), "L2 (1,2)");
  EXPECT_EQ(composite_recording::shownLifted(11, r), "(R2 (Left 1))");
  struct Case {
    std::string text;
    int d;
    std::vector<PE> read;
  };
  // An empty list means that no parse is accepted. An unbracketed form reads at 10 but not at 11;
  // "R2 Left 1" fails because the argument needs its own brackets, and a bare "L2" lacks its
  // field.
  const Case cases[] = {
      {"L2 (1,2)", 0, {l}},      {"(L2 (1,2))", 0, {l}},     {"(L2 (1,2))", 11, {l}},
      {"L2 (1,2)", 11, {}},      {"(R2 (Left 1))", 11, {r}}, {"R2 (Left 1)", 10, {r}},
      {"R2 Left 1", 0, {}},      {"M2 (1,2)", 0, {}},        {"L2", 0, {}},
  };
  // The whole list of parses is compared, so a text that read twice would fail as well as one that
  // did not read.
  for (const Case& c : cases)
    for (bool lifted : {false, true})
      EXPECT_EQ(parsed<PE>(c.text, c.d, lifted), c.read) << c.text << " " << c.d << " " << lifted;
}

TEST(Sum, ConstructorsDecideFirst) {
  // The numbers in l are larger than the one in r, so l < r can only come from L2 ranking before
  // R2. Between l2 and l the constructors agree and the pairs decide: (1,1) comes before (5,5).
  const PE l = PE::L2({5, 5}), l2 = PE::L2({1, 1}), r = PE::R2(E(Left(0)));
  EXPECT_FALSE(l == r);
  EXPECT_EQ(platform::compare(l, r), platform::Ordering::LT);
  EXPECT_EQ(platform::compare(r, l), platform::Ordering::GT);
  EXPECT_TRUE(l < r);
  EXPECT_FALSE(r < l);
  EXPECT_TRUE(l2 <= l);
  EXPECT_TRUE(r > l && r >= r);
  EXPECT_EQ(platform::compare2(l2, l), platform::Ordering::LT);
  EXPECT_FALSE(platform::eq2(l, r));
  EXPECT_EQ(platform::compare1(r, l), platform::Ordering::GT);
}

TEST(Sum, MappingKeepsTheConstructor) {
  using PP = S::Sum<PairF2, PairF2, int, char32_t>;
  using Swapped = S::Sum<PairF2, PairF2, char32_t, int>;
  // Both sides are PairF2 here, so a swap that also exchanged the constructors would still
  // compile; only the compared values reveal it.
  EXPECT_EQ(Data::Bifunctor::Swap::swap(PP::L2({1, U'c'})), Swapped::L2({U'c', 1}));
  EXPECT_EQ(Data::Bifunctor::Swap::swap(PP::R2({1, U'c'})), Swapped::R2({U'c', 1}));
  const PE l = PE::L2({1, 2}), r = PE::R2(E(Right(3)));
  auto inc = [](int v) { return v + 1; };
  EXPECT_EQ(platform::bimap(inc, inc, l), PE::L2({2, 3}));
  // Only the second argument is mapped, here the 3 inside Right; replace likewise leaves the 1 of
  // the pair alone.
  EXPECT_EQ(platform::fmap(inc, r), PE::R2(E(Right(4))));
  EXPECT_EQ(platform::replace(9, l), PE::L2({1, 9}));
  auto single = [](int v) { return std::vector<int>{v}; };
  EXPECT_EQ(platform::bifoldMap(single, single, l), (std::vector<int>{1, 2}));
  // The function gives two results for the 2, so the list holds two whole sums, each with the
  // untouched 1 copied in.
  EXPECT_EQ(platform::traverse([](int v) { return std::vector<int>{v, -v}; }, l),
            (std::vector<PE>{PE::L2({1, 2}), PE::L2({1, -2})}));
  // A Right meets only the second function: 3 * 2 is 6.
  EXPECT_EQ(platform::bitraverse([](int v) { return std::optional<int>(v); }, [](int v) { return std::optional<int>(v * 2); }, r),
            std::optional<PE>(PE::R2(E(Right(6)))));
}

TEST(Sum, FoldsSeeTheOneInnerStructure) {
  using EP = S::Sum<EitherF2, PairF2, int, int>;
  // Left(5) fills the first argument, so there is no element to fold although an int is present.
  // With both arguments int, a fold that took the 5 would still compile.
  const EP l = EP::L2(E(Left(5)));
  EXPECT_EQ(platform::length(l), 0);
  EXPECT_TRUE(platform::null(l));
  EXPECT_EQ(suite_test::errorText([&] { platform::maximum(l); }), "maximum: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::foldl1(std::plus<>{}, l); }), "foldl1: empty structure");
  const EP r = EP::R2({1, 7});
  EXPECT_EQ(platform::toList(r), (std::vector<int>{7}));
  EXPECT_TRUE(platform::elem(7, r));
}

TEST(Sum, TransformationsLeaveAnL2Itself) {
  using T = S::SumT<PairF2>;
  const PE l = PE::L2({1, 2}), r = PE::R2(E(Right(3)));
  // Generic, because the transformation has to work for whatever argument types the right-hand
  // functor is used at.
  auto swapE = [](const auto& e) { return Data::Bifunctor::Swap::swap(e); };
  auto mapped = BF::bifmap<T>(swapE)(l);
  ASSERT_TRUE(mapped.isL2());
  EXPECT_EQ(mapped.sharedL2(), l.sharedL2());  // the field itself, not a copy
  EXPECT_EQ(BF::bifmap<T>(swapE)(r), PE::R2(E(Left(3))));
  int calls = 0;
  // The count shows whether the continuation ran: it stays 0 after binding an L2 and becomes 1
  // after the R2.
  auto k = [&calls](const E& e) {
    ++calls;
    return PE::R2(e);
  };
  auto bound = BF::bibind<T>(k)(l);
  EXPECT_TRUE(bound.identical(l));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(BF::bibind<T>(k)(r), r);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(BF::bireturn<T>()(E(Left(4))), PE::R2(E(Left(4))));
  using Nested = S::Sum<PairF2, S::SumF2<PairF2, EitherF2>, int, int>;
  const PE inner = PE::L2({7, 8});
  auto joined = BF::bijoin<T>()(Nested::R2(inner));
  EXPECT_TRUE(joined.identical(inner));  // bijoin (R2 (L2 x)) is L2 x
  const Nested outerL = Nested::L2({1, 1});
  // The nested and the joined sums have different types, so their L2 fields are compared instead
  // of the whole values.
  EXPECT_EQ(BF::bijoin<T>()(outerL).sharedL2(), outerL.sharedL2());
}

TEST(Sum, GenericViews) {
  using G = platform::generic::Generic<PE>;
  using Meta = composite_recording::DataMetaOf<typename G::Shape>::type;
  EXPECT_EQ(Meta::info().name, "Sum");
  EXPECT_EQ(Meta::info().module, "Data.Bifunctor.Sum");
  EXPECT_FALSE(Meta::info().isNewtype);
  using W = Data::Bifunctor::Conventions::Wrapper;
  using R2Meta = Data::Bifunctor::Conventions::ConstructorMeta<W::Sum, 1>;
  // Constructor indices start at 0, so 1 names the second constructor.
  EXPECT_EQ(R2Meta::info().name, "R2");
  const PE l = PE::L2({1, 2}), r = PE::R2(E(Left(1)));
  EXPECT_TRUE(G::from(l).isL1());
  EXPECT_TRUE(G::from(r).isR1());
  EXPECT_EQ(G::to(G::from(r)), r);
  using G1 = platform::generic::Generic1<S::SumF<PairF2, EitherF2, int>>;
  EXPECT_EQ(G1::to1(G1::from1(l)), l);
}

/// foldMap, foldr, null and <$ are the component's own; the other defaults
/// reach it through them.
TEST(Sum, DefaultsReachTheComponentByTheirRoads) {
  using R = S::Sum<composite_recording::RecF2<1>, composite_recording::RecF2<2>, int, int>;
  // An R2 holds the component numbered 2, so an entry starting with "1." would mean the wrong side
  // was reached.
  const R x = R::R2({0, {1, 2}});
  // Empties the shared log, so that the first row sees only its own calls.
  take();
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> reached;
  };
  auto plus = [](int a, int b) { return a + b; };
  const Case cases[] = {
      {"length", [&] { platform::length(x); }, {"2.foldr"}},
      {"maximum", [&] { platform::maximum(x); }, {"2.foldr"}},
      {"elem", [&] { platform::elem(1, x); }, {"2.foldMap"}},
      {"foldl", [&] { platform::foldl(plus, 0, x); }, {"2.foldMap"}},
      {"null", [&] { platform::null(x); }, {"2.null"}},
      {"<$", [&] { platform::replace(0, x); }, {"2.<$"}},
      {"second", [&] { platform::second([](int v) { return v; }, x); }, {"2.second"}},
      {"bifoldl", [&] { platform::bifoldl(plus, plus, 0, x); }, {"2.bifoldMap"}},
  };
  for (const Case& c : cases) {
    c.call();
    // Taking the log also clears it for the next row. The match is exact: an extra call fails just
    // as a missing one does.
    EXPECT_EQ(take(), c.reached) << c.what;
  }
}

}  // namespace sum_test
