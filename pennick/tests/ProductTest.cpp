// Product: two two-argument functors side by side, with its arrows and transformations.
#include <Data/Bifunctor/Product.hpp>

#include "CompositeRecording.hpp"

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace product_test {

namespace PR = Data::Bifunctor::Product;
namespace BF = Data::Bifunctor::Functor;
using platform::Either;
using platform::EitherF2;
using platform::FunctionA;
using platform::Left;
using platform::PairF2;
using platform::Right;
using composite_recording::parsed;
using composite_recording::take;

using EP = PR::Product<EitherF2, PairF2, int, char32_t>;
using E = Either<int, char32_t>;
using Fn = std::function<int(int)>;
// Used near the end of the file to map the second component's values, where the single value 3
// becomes 6.
inline int twice(int v) { return v * 2; }

using PP2 = PR::ProductF2<PairF2, EitherF2>;
// These assertions are checked while the file compiles, so a lost instance stops the build before
// any test runs.
static_assert(platform::IsBifunctor<PP2> && platform::IsBifoldable<PP2> && platform::IsBitraversable<PP2>);
// A fold without an empty value needs at least one element. A pair holds two and an Either holds
// exactly one, so this product can never be empty over both arguments.
static_assert(platform::IsBifoldable1<PP2> && Data::Biapplicative::IsBiapplicative<PR::ProductF2<PairF2, PairF2>>);
static_assert(platform::IsEq2<PP2> && platform::IsOrd2<PP2> && platform::IsShow2<PP2> && platform::IsRead2<PP2>);
using P1 = PR::ProductF<PairF2, EitherF2, int>;
// With the first argument fixed to int, the product has one open argument left, so the
// one-argument classes apply to it.
static_assert(platform::IsTraversable<P1> && platform::IsOrd1<P1> && platform::IsShow1<P1> && platform::IsRead1<P1>);
static_assert(platform::generic::IsGeneric1<P1> && Data::Bifunctor::Swap::IsSwap<PP2>);
static_assert(platform::IsArrowChoice<PR::ProductF2<FunctionA, FunctionA>> &&
              platform::IsArrowLoop<PR::ProductF2<FunctionA, FunctionA>>);
static_assert(platform::IsArrowPlus<PR::ProductF2<platform::KleisliA<platform::ListF>, platform::KleisliA<platform::ListF>>>);
// The second component can be taken out by dropping the first, which is what extraction does
// below. Going the other way would need a first component that nothing supplies, so the monad side
// must stay absent.
static_assert(BF::IsBifunctorComonad<PR::ProductT<PairF2>> && !BF::IsBifunctorMonad<PR::ProductT<PairF2>>);

TEST(Product, TextFormsAndReaders) {
  const EP x = PR::Pair(E(Left(1)), std::pair(2, U'c'));
  const std::string text = "Pair (Left 1) (2,'c')";
  // Constructor application binds at precedence 10, so the text is bare at 0 and gains parentheses
  // at 11. The lifted printer must agree at both levels.
  EXPECT_EQ(composite_recording::shownAt(0, x), text);
  EXPECT_EQ(composite_recording::shownAt(11, x), "(" + text + ")");
  EXPECT_EQ(composite_recording::shownLifted(0, x), text);
  EXPECT_EQ(composite_recording::shownLifted(11, x), "(" + text + ")");
  const std::vector<EP> one{x}, none;
  struct Case {
    std::string text;
    int d;
    bool accepted;
  };
  // Bare text is accepted up to precedence 10 and refused at 11, where parentheses are required;
  // doubled parentheses are still accepted. The last three rows have no field, one field and a
  // third field too many, and each must give no parse at all rather than a partial one.
  const Case cases[] = {
      {text, 0, true},         {text, 10, true},          {"(" + text + ")", 0, true},
      {"(" + text + ")", 11, true}, {"((" + text + "))", 11, true}, {text, 11, false},
      {"Pair", 0, false},      {"Pair (Left 1)", 0, false}, {"Pair (Left 1) (2,'c') (3,'d')", 0, false},
  };
  // Each row runs through the plain and the lifted reader, so the two cannot drift apart. A
  // refused text must produce an empty list of parses, not an error.
  for (const Case& c : cases)
    for (bool lifted : {false, true})
      EXPECT_EQ(parsed<EP>(c.text, c.d, lifted), c.accepted ? one : none) << c.text << " " << c.d << " " << lifted;
}

TEST(Product, ComparisonsDecideOnTheFirstField) {
  using PP = PR::Product<PairF2, PairF2, int, int>;
  struct Case {
    PP x, y;
    platform::Ordering order;
  };
  // In the first row (1,0) against (2,0) settles LT although the second components, (9,9) against
  // (0,0), point the other way; the last row is the mirror image. The two middle rows have equal
  // first components, so the second ones decide.
  const Case cases[] = {
      {{{1, 0}, {9, 9}}, {{2, 0}, {0, 0}}, platform::Ordering::LT},
      {{{1, 0}, {0, 0}}, {{1, 0}, {0, 1}}, platform::Ordering::LT},
      {{{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}, platform::Ordering::EQ},
      {{{3, 0}, {0, 0}}, {{2, 0}, {9, 9}}, platform::Ordering::GT},
  };
  for (const Case& c : cases) {
    // The class comparison, the lifted comparison and the operators are each held to the same
    // expected order, so an operator that disagrees with compare fails on its own line.
    EXPECT_EQ(platform::compare(c.x, c.y), c.order);
    EXPECT_EQ(platform::compare2(c.x, c.y), c.order);
    EXPECT_EQ(c.x == c.y, c.order == platform::Ordering::EQ);
    EXPECT_EQ(c.x < c.y, c.order == platform::Ordering::LT);
    EXPECT_EQ(c.x <= c.y, c.order != platform::Ordering::GT);
    EXPECT_EQ(c.x > c.y, c.order == platform::Ordering::GT);
    EXPECT_EQ(c.x >= c.y, c.order != platform::Ordering::LT);
    EXPECT_EQ(platform::eq2(c.x, c.y), c.order == platform::Ordering::EQ);
  }
}

TEST(Product, FoldsVisitTheFirstComponentFirst) {
  using LL = PR::Product<PairF2, EitherF2, int, int>;
  // A one-argument fold sees only values of the last argument type. The 0 in the pair is skipped,
  // which leaves 1 from the pair and 2 from the Right.
  const LL x{{0, 1}, Either<int, int>(Right(2))};
  EXPECT_EQ(platform::toList(x), (std::vector<int>{1, 2}));
  // The Left holds nothing of the last type, but the pair still holds 1, so one filled component
  // is enough to make the product non-empty.
  const LL empty{{0, 1}, Either<int, int>(Left(3))};
  EXPECT_FALSE(platform::null(empty));
  using EE = PR::Product<EitherF2, EitherF2, int, int>;
  const EE none{Either<int, int>(Left(1)), Either<int, int>(Left(2))};
  EXPECT_TRUE(platform::null(none));
  EXPECT_EQ(platform::length(none), 0);
  // Folds without a starting value cannot answer for an empty product. The message has to name the
  // fold that was called, not the one it may be built on.
  EXPECT_EQ(suite_test::errorText([&] { platform::foldr1(std::plus<>{}, none); }), "foldr1: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::foldl1(std::plus<>{}, none); }), "foldl1: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::maximum(none); }), "maximum: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::minimum(none); }), "minimum: empty structure");
  using PP = PR::Product<PairF2, PairF2, int, int>;
  const PP y{{0, 5}, {0, 7}};
  // The digits record the visiting order. From the left, 0 becomes 5 and then 57; from the right,
  // 0 becomes 7 and then 75. The difference in the next fold is 5 - 7 = -2, which also shows that
  // 5 comes first.
  EXPECT_EQ(platform::foldl([](int acc, int v) { return acc * 10 + v; }, 0, y), 57);
  EXPECT_EQ(platform::foldr_([](int v, int acc) { return acc * 10 + v; }, 0, y), 75);
  EXPECT_EQ(platform::foldl1([](int a, int b) { return a - b; }, y), -2);
  EXPECT_TRUE(platform::elem(7, y));
  auto single = [](int v) { return std::vector<int>{v}; };
  EXPECT_EQ(platform::bifoldMap(single, single, y), (std::vector<int>{0, 5, 0, 7}));
  // Both argument types are visited here, so the sequence is 0, 5, 0, 7. Taken from the right the
  // accumulator goes 7, 70, 705, 7050.
  EXPECT_EQ(platform::bifoldr([](int a, int acc) { return acc * 10 + a; }, [](int b, int acc) { return acc * 10 + b; }, 0, y),
            7050);
}

TEST(Product, NonEmptyFoldsVisitTheFirstComponentFirst) {
  using NE = platform::NonEmpty<int>;
  using PP = PR::Product<PairF2, PairF2, int, int>;
  // Wraps one value as a head with an empty tail, so the order in the joined result is exactly the
  // order of the visits.
  auto one = [](int v) { return NE{v, {}}; };
  EXPECT_EQ(platform::bifoldMap1(one, one, PP{{1, 2}, {3, 4}}).toVector(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(Product, TraversalsRunTheFirstComponentsEffectsFirst) {
  using PP = PR::Product<PairF2, PairF2, int, int>;
  const PP x{{0, 1}, {0, 2}};
  // Two choices for 1 and two for 2 give four products. The second component's choice changes
  // fastest, which is what running the first component's effect first means for lists.
  const std::vector<PP> four{{{0, 1}, {0, 2}}, {{0, 1}, {0, 20}}, {{0, 10}, {0, 2}}, {{0, 10}, {0, 20}}};
  EXPECT_EQ(platform::traverse([](int v) { return std::vector<int>{v, v * 10}; }, x), four);
  EXPECT_EQ(platform::bitraverse([](int a) { return std::optional<int>(a + 1); },
                                 [](int b) { return std::optional<int>(b); }, x),
            (std::optional<PP>(PP{{1, 1}, {1, 2}})));
  // The 0 in the first component maps to nullopt, and a single missing result must make the whole
  // traversal missing.
  EXPECT_EQ(platform::bitraverse([](int a) { return a ? std::optional<int>(a) : std::nullopt; },
                                 [](int b) { return std::optional<int>(b); }, x),
            std::nullopt);
}

TEST(Product, MappingSwapAndBiapplicative) {
  const EP x = PR::Pair(E(Left(1)), std::pair(2, U'c'));
  using Swapped = PR::Product<EitherF2, PairF2, char32_t, int>;
  // Swapping exchanges the arguments inside each component and leaves the components in place:
  // Left 1 becomes Right 1 and (2,'c') becomes ('c',2), with the Either still first.
  EXPECT_EQ(Data::Bifunctor::Swap::swap(x), (Swapped{Either<char32_t, int>(Right(1)), {U'c', 2}}));
  // The function reaches the first argument in both components, so 1 becomes 2 inside the Left and
  // 2 becomes 3 inside the pair.
  EXPECT_EQ(platform::first([](int a) { return a + 1; }, x), PR::Pair(E(Left(2)), std::pair(3, U'c')));
  using PP = PR::Product<PairF2, PairF2, int, int>;
  using BA = Data::Biapplicative::Biapplicative<PR::ProductF2<PairF2, PairF2>>;
  EXPECT_EQ(BA::bipure(1, 2), (PP{{1, 2}, {1, 2}}));
  // Components combine position by position: 1 + 10 and 5 - 1 give (11,4), then 2 + 20 and 6 - 2
  // give (22,4).
  EXPECT_EQ(Data::Biapplicative::biliftA2(std::plus<>{}, std::minus<>{}, PP{{1, 5}, {2, 6}}, PP{{10, 1}, {20, 2}}),
            (PP{{11, 4}, {22, 4}}));
}

TEST(Product, TransformationsKeepTheFirstComponent) {
  using PP = PR::Product<PairF2, PairF2, int, int>;
  using T = PR::ProductT<PairF2>;
  const PP w{{1, 2}, {3, 4}};
  auto toRight = [](const std::pair<int, int>& p) { return Either<int, int>(Right(p.second)); };
  using PE = PR::Product<PairF2, EitherF2, int, int>;
  // The transformation sees only the second component. It turns (3,4) into Right 4, while (1,2)
  // passes through untouched.
  EXPECT_EQ(BF::bifmap<T>(toRight)(w), (PE{{1, 2}, Either<int, int>(Right(4))}));
  EXPECT_EQ(BF::biextract<T>()(w), std::pair(3, 4));
  // Reads from both components, so extending with it shows that the function gets the whole
  // product and not just the second part: it yields (1,4) here.
  auto whole = [](const PP& v) { return std::pair(v.first.first, v.second.second); };
  auto extended = BF::biextend<T>(whole)(w);
  EXPECT_EQ(extended, (PP{{1, 2}, {1, 4}}));
  // Extracting after extending must give back what the function returned for the original product.
  EXPECT_EQ(BF::biextract<T>()(extended), whole(w));
  using Dup = PR::Product<PairF2, PR::ProductF2<PairF2, PairF2>, int, int>;
  // Duplicating keeps the first component outside and puts the complete product, first component
  // included, in the second place.
  EXPECT_EQ(BF::biduplicate<T>()(w), (Dup{{1, 2}, w}));
}

TEST(Product, ArrowsRunSideBySide) {
  using PF = PR::Product<FunctionA, FunctionA, int, int>;
  // Feeds the same input to both arrows and pairs the results, so one comparison checks both
  // sides.
  auto both = [](const auto& a, auto v) { return std::pair(a.first(v), a.second(v)); };
  const PF inc_dbl{[](int v) { return v + 1; }, [](int v) { return v * 2; }};
  const PF ten_dec{[](int v) { return v * 10; }, [](int v) { return v - 1; }};
  // The right-hand arrow runs first. For 3 the first side gives 3 * 10 + 1 = 31 and the second (3
  // - 1) * 2 = 4; the opposite order would give 40 and 5.
  EXPECT_EQ(both(platform::compose(inc_dbl, ten_dec), 3), std::pair(31, 4));
  EXPECT_EQ(both((platform::id<PR::ProductF2<FunctionA, FunctionA>, int>()), 7), std::pair(7, 7));
  EXPECT_EQ(both(platform::arr<PR::ProductF2<FunctionA, FunctionA>>(Fn([](int v) { return v + 1; })), 1), std::pair(2, 2));
  const PF inc_neg{[](int v) { return v + 1; }, [](int v) { return -v; }};
  const PF dbl_tri{[](int v) { return v * 2; }, [](int v) { return v * 3; }};
  EXPECT_EQ(both(platform::first<char32_t>(inc_neg), std::pair(1, U'x')), std::pair(std::pair(2, U'x'), std::pair(-1, U'x')));
  // Fanout pairs the two products' results within each side: the first side gives 5 + 1 and 5 * 2,
  // the second -5 and 5 * 3.
  EXPECT_EQ(both(platform::fanout(inc_neg, dbl_tri), 5), std::pair(std::pair(6, 10), std::pair(-5, 15)));
  using EC = Either<int, char32_t>;
  EXPECT_EQ(both(platform::left<char32_t>(inc_neg), EC(Left(1))), std::pair(EC(Left(2)), EC(Left(-1))));
  // A Right goes round the arrow, so both sides must return it unchanged.
  EXPECT_EQ(both(platform::left<char32_t>(inc_neg), EC(Right(U'c'))), std::pair(EC(Right(U'c')), EC(Right(U'c'))));
  using EI = Either<int, int>;
  // A Left goes to the first product, giving 1 + 1 and -1; a Right goes to the second, giving 3 *
  // 2 and 3 * 3.
  EXPECT_EQ(both(platform::fanin(inc_neg, dbl_tri), EI(Left(1))), std::pair(2, -1));
  EXPECT_EQ(both(platform::fanin(inc_neg, dbl_tri), EI(Right(3))), std::pair(6, 9));
  using L = platform::Lazy<int>;
  using LoopFn = std::function<std::pair<int, L>(std::pair<int, L>)>;
  // The lazy second half is the loop's own feedback. It is passed on without being forced, because
  // its value is defined only by the loop's result.
  const LoopFn g = [](std::pair<int, L> p) { return std::pair(p.first + 1, p.second); };
  const PR::Product<FunctionA, FunctionA, std::pair<int, L>, std::pair<int, L>> looped{g, g};
  EXPECT_EQ(both(platform::loop(looped), 1), std::pair(2, 2));
}

TEST(Product, KleisliZeroAndPlus) {
  using KA = platform::KleisliA<platform::ListF>;
  using K = platform::Kleisli<platform::ListF, int, int>;
  using PK = PR::Product<KA, KA, int, int>;
  const PK zero = platform::zeroArrow<PR::ProductF2<KA, KA>, int, int>();
  EXPECT_TRUE(zero.first(1).empty());
  EXPECT_TRUE(zero.second(1).empty());
  // The multiplier is captured by value because the arrow outlives this call. Each arrow returns
  // one result, so the lists below show which arrows ran and in what order.
  auto k = [](int n) { return K{[n](int v) { return std::vector<int>{v * n}; }}; };
  const PK plus = platform::plusA(PK{k(1), k(2)}, PK{k(3), k(4)});
  // Alternatives join within a side: the first side collects 1 * 1 and 1 * 3, the second 1 * 2 and
  // 1 * 4, with the left operand's results first.
  EXPECT_EQ(plus.first(1), (std::vector<int>{1, 3}));
  EXPECT_EQ(plus.second(1), (std::vector<int>{2, 4}));
}

TEST(Product, GenericViews) {
  using G = platform::generic::Generic<EP>;
  using Meta = composite_recording::DataMetaOf<typename G::Shape>::type;
  EXPECT_EQ(Meta::info().name, "Product");
  EXPECT_FALSE(Meta::info().isNewtype);
  using W = Data::Bifunctor::Conventions::Wrapper;
  using Con = Data::Bifunctor::Conventions::ConstructorMeta<W::Product, 0>;
  EXPECT_EQ(Con::info().name, "Pair");
  EXPECT_FALSE(Con::info().isRecord);
  // The fields are positional, so the metadata must report no name rather than an empty one.
  EXPECT_FALSE(Data::Bifunctor::Conventions::SelectorMeta<W::Product>::info().name.has_value());
  const EP x = PR::Pair(E(Left(1)), std::pair(2, U'c'));
  EXPECT_EQ(G::to(G::from(x)), x);
  using G1 = platform::generic::Generic1<PR::ProductF<EitherF2, PairF2, int>>;
  // The one-argument view exposes the second component on its right side, still as a pair that
  // carries both argument types.
  EXPECT_EQ(G1::from1(x).right.unRec1, std::pair(2, U'c'));
  EXPECT_EQ(G1::to1(G1::from1(x)), x);
}

/// The defaults reach the components through foldr, foldMap and null alone,
/// by the road each default takes.
TEST(Product, DefaultsReachTheComponentsByTheirRoads) {
  using R = PR::Product<composite_recording::RecF2<1>, composite_recording::RecF2<2>, int, int>;
  // The first component holds 1 and 2 and the second holds 3 in the last argument. Both are
  // non-empty, which decides how far the null row below gets.
  const R x{{0, {1, 2}}, {0, {3}}};
  // Empties the record of calls, so that the first row is judged only on what it causes itself.
  take();
  // A right fold must finish the second component before it can hand the result to the first,
  // hence 2 before 1. The monoidal fold asks for the components in reading order.
  const std::vector<std::string> byFoldr{"2.foldr", "1.foldr"}, byFoldMap{"1.foldMap", "2.foldMap"};
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> reached;
  };
  auto plus = [](int a, int b) { return a + b; };
  // Each row pins the primitive a default is built on, not just its result. The strict left fold
  // goes by foldr while the strict right fold goes by foldMap. The null row stops after the first
  // component because that one is not empty, and the fold row also logs the mapping that prepares
  // its input.
  const Case cases[] = {
      {"length", [&] { platform::length(x); }, byFoldr},
      {"toList", [&] { platform::toList(x); }, byFoldr},
      {"sum", [&] { platform::sum(x); }, byFoldr},
      {"product", [&] { platform::product(x); }, byFoldr},
      {"maximum", [&] { platform::maximum(x); }, byFoldr},
      {"minimum", [&] { platform::minimum(x); }, byFoldr},
      {"foldr1", [&] { platform::foldr1(plus, x); }, byFoldr},
      {"foldl'", [&] { platform::foldl_(plus, 0, x); }, byFoldr},
      {"foldMap'", [&] { platform::foldMap_([](int v) { return std::vector<int>{v}; }, x); }, byFoldr},
      {"elem", [&] { platform::elem(3, x); }, byFoldMap},
      {"foldl", [&] { platform::foldl(plus, 0, x); }, byFoldMap},
      {"foldr'", [&] { platform::foldr_(plus, 0, x); }, byFoldMap},
      {"foldl1", [&] { platform::foldl1(plus, x); }, byFoldMap},
      {"fold", [&] { platform::fold(platform::fmap([](int v) { return std::vector<int>{v}; }, x)); },
       {"1.fmap", "2.fmap", "1.foldMap", "2.foldMap"}},
      {"null", [&] { platform::null(x); }, {"1.null"}},
      {"<$", [&] { platform::replace(0, x); }, {"1.<$", "2.<$"}},
      {"first", [&] { platform::first([](int v) { return v; }, x); }, {"1.first", "2.first"}},
      {"bifoldr", [&] { platform::bifoldr(plus, plus, 0, x); }, {"1.bifoldMap", "2.bifoldMap"}},
      {"traverse", [&] { platform::traverse([](int v) { return std::optional<int>(v); }, x); }, {"1.traverse", "2.traverse"}},
      {"bitraverse",
       [&] {
         auto some = [](int v) { return std::optional<int>(v); };
         platform::bitraverse(some, some, x);
       },
       {"1.bitraverse", "2.bitraverse"}},
      {"biliftA2", [&] { Data::Biapplicative::biliftA2(plus, plus, x, x); }, {"1.bimap", "2.bimap", "1.<<*>>", "2.<<*>>"}},
  };
  for (const Case& c : cases) {
    c.call();
    // Reading the record also clears it, so no row sees calls left over from the one before.
    EXPECT_EQ(take(), c.reached) << c.what;
  }
  // bifmap hands the Q value to the transformation and calls nothing of P
  auto viaSecond = [](const composite_recording::Rec<2, int, int>& q) { return platform::Bifunctor<composite_recording::RecF2<2>>::second(twice, q); };
  auto moved = BF::bifmap<PR::ProductT<composite_recording::RecF2<1>>>(viaSecond)(x);
  EXPECT_EQ(take(), (std::vector<std::string>{"2.second"}));
  // The first component comes through unchanged, and the second holds 3 doubled.
  EXPECT_EQ(moved.first, x.first);
  EXPECT_EQ(moved.second.bs, (std::vector<int>{6}));
  // With nothing of the last type in the first component, null cannot stop early and has to ask
  // the second as well.
  const R firstEmpty{{0, {}}, {0, {3}}};
  take();
  EXPECT_FALSE(platform::null(firstEmpty));
  EXPECT_EQ(take(), (std::vector<std::string>{"1.null", "2.null"}));
}

}  // namespace product_test
