// Tannen: a functor around a two-argument functor, with its arrows and transformations.
// The header alone gives the comonad transformation over the platform's
// comonads (pairs below): no other include is needed for it.
#include <Data/Bifunctor/Tannen.hpp>

#include "CompositeRecording.hpp"

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tannen_test {

namespace T = Data::Bifunctor::Tannen;
namespace BF = Data::Bifunctor::Functor;
using platform::Either;
using platform::FunctionA;
using platform::Left;
using platform::ListF;
using platform::MaybeF;
using platform::PairF2;
using platform::Right;
using composite_recording::take;

// These aliases name the outer functor first: a ListPair is one Tannen value around a list of
// pairs.
template <class A, class B>
using ListPair = T::Tannen<ListF, PairF2, A, B>;
template <class A, class B>
using ListEither = T::Tannen<ListF, platform::EitherF2, A, B>;
template <class A, class B>
using MaybePair = T::Tannen<MaybeF, PairF2, A, B>;
using Fn = std::function<int(int)>;
// An optional function: it is either absent or callable after dereferencing runTannen.
template <class A, class B>
using MaybeArrow = T::Tannen<MaybeF, FunctionA, A, B>;
template <class A, class B>
using ListArrow = T::Tannen<ListF, FunctionA, A, B>;

// Returns Fn instead of the bare lambda, so that different functions have one type and fit in one
// list. n is captured by value and outlives the call.
Fn add(int n) {
  return [n](int x) { return x + n; };
}
Fn times(int n) {
  return [n](int x) { return x * n; };
}

using TP = T::TannenF2<ListF, PairF2>;
static_assert(platform::IsBifunctor<TP> && platform::IsBifoldable<TP> && platform::IsBitraversable<TP>);
// Folding without an empty value needs at least one element, hence NonEmptyF as the outer functor
// here; a list could be empty.
static_assert(platform::IsBifoldable1<T::TannenF2<platform::NonEmptyF, PairF2>> && Data::Biapplicative::IsBiapplicative<TP>);
static_assert(platform::IsEq2<TP> && platform::IsOrd2<TP> && platform::IsShow2<TP> && platform::IsRead2<TP>);
using T1 = T::TannenF<ListF, PairF2, int>;
static_assert(platform::IsTraversable<T1> && platform::IsOrd1<T1> && platform::IsShow1<T1> && platform::IsRead1<T1>);
static_assert(platform::generic::IsGeneric1<T1> && Data::Bifunctor::Swap::IsSwap<TP>);
static_assert(platform::IsArrowChoice<T::TannenF2<MaybeF, FunctionA>> && platform::IsArrowLoop<T::TannenF2<MaybeF, FunctionA>>);
// Zero and plus come from the inner arrow, so it has to be one that has them, such as functions
// returning lists.
static_assert(platform::IsArrowPlus<T::TannenF2<MaybeF, platform::KleisliA<ListF>>>);
static_assert(BF::IsBifunctorMonad<T::TannenT<MaybeF>> && BF::IsBifunctorComonad<T::TannenT<platform::PairF<int>>>);
// A monad over pairs would need a first component to return with, and a plain int has no default
// monoid to supply one. The comonad only drops or copies that component, so it asks nothing of
// int.
static_assert(!BF::IsBifunctorMonad<T::TannenT<platform::PairF<int>>>);

TEST(Tannen, MappingGoesThroughTheOuterFunctor) {
  // The outermost braces are the Tannen, the next the list, the innermost the pairs.
  const ListPair<int, int> x{{{1, 2}, {3, 4}}};
  EXPECT_EQ(platform::fmap([](int b) { return b + 1; }, x), (ListPair<int, int>{{{1, 3}, {3, 5}}}));
  EXPECT_EQ(platform::first([](int a) { return a + 1; }, x), (ListPair<int, int>{{{2, 2}, {4, 4}}}));
  EXPECT_EQ(platform::bimap([](int a) { return -a; }, [](int b) { return b * 10; }, ListPair<int, int>{{{1, 2}}}),
            (ListPair<int, int>{{{-1, 20}}}));
  auto single = [](int v) { return std::vector<int>{v}; };
  EXPECT_EQ(platform::bifoldMap(single, single, x), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Data::Bifunctor::Swap::swap(MaybePair<int, char32_t>{std::pair(1, U'x')}),
            (MaybePair<char32_t, int>{std::pair(U'x', 1)}));
  // With no pair inside there is nothing to swap; only the argument types change places.
  EXPECT_EQ(Data::Bifunctor::Swap::swap(MaybePair<int, char32_t>{}), (MaybePair<char32_t, int>{}));
}

TEST(Tannen, NonEmptyFoldsVisitEachPairInOrder) {
  using NE = platform::NonEmpty<int>;
  // The first inner braces are the head pair, the second the list of remaining pairs.
  const T::Tannen<platform::NonEmptyF, PairF2, int, int> x{{{1, 2}, {{3, 4}}}};
  // Each number becomes a one-element NonEmpty, so the joined result shows the order both within a
  // pair and between pairs.
  auto one = [](int v) { return NE{v, {}}; };
  EXPECT_EQ(platform::bifoldMap1(one, one, x).toVector(), (std::vector<int>{1, 2, 3, 4}));
}

TEST(Tannen, FoldsSeeTheSecondArgumentPositions) {
  using E = Either<int, char32_t>;
  // Three entries but a length of 2: the Left fills the first argument and is passed over.
  const ListEither<int, char32_t> x{{E(Left(1)), E(Right(U'x')), E(Right(U'y'))}};
  EXPECT_EQ(platform::length(x), 2);
  EXPECT_EQ(platform::toList(x), (std::vector<char32_t>{U'x', U'y'}));
  // Two ways to have no second argument: a list holding just a Left, and an empty list. Both must
  // give the same answers and the same error texts.
  const ListEither<int, char32_t> none[] = {ListEither<int, char32_t>{{E(Left(1))}}, ListEither<int, char32_t>{}};
  for (const auto& n : none) {
    EXPECT_TRUE(platform::null(n));
    EXPECT_EQ(platform::length(n), 0);
    EXPECT_EQ(suite_test::errorText([&] { platform::maximum(n); }), "maximum: empty structure");
    EXPECT_EQ(suite_test::errorText([&] { platform::minimum(n); }), "minimum: empty structure");
  }
}

TEST(Tannen, TraversalCopiesTheFirstArgumentPositions) {
  using E = Either<char32_t, int>;
  const ListEither<char32_t, int> x{{E(Left(U'a')), E(Right(1))}};
  // The function gives 1 and 11 for the Right, so there are two whole lists, each with its own
  // copy of the Left.
  const std::vector<ListEither<char32_t, int>> two{ListEither<char32_t, int>{{E(Left(U'a')), E(Right(1))}},
                                                   ListEither<char32_t, int>{{E(Left(U'a')), E(Right(11))}}};
  EXPECT_EQ(platform::traverse([](int v) { return std::vector<int>{v, v + 10}; }, x), two);
}

TEST(Tannen, BiapplicativeLeftElementsOutermost) {
  using BA = Data::Biapplicative::Biapplicative<T::TannenF2<ListF, PairF2>>;
  EXPECT_EQ(BA::bipure(1, U'c'), (ListPair<int, char32_t>{{{1, U'c'}}}));
  // Two pairs of functions meet two pairs of values, giving 4 results, not 16, since both
  // components advance together. add(1) and times(2) go over both value pairs first, giving
  // (11,200) and (21,400), before add(2) and times(3) have their turn.
  const ListPair<Fn, Fn> fs{{{add(1), times(2)}, {add(2), times(3)}}};
  EXPECT_EQ(Data::Biapplicative::biapply(fs, ListPair<int, int>{{{10, 100}, {20, 200}}}),
            (ListPair<int, int>{{{11, 200}, {21, 400}, {12, 300}, {22, 600}}}));
}

TEST(Tannen, TextFormsAndComparisons) {
  const MaybePair<int, int> x{std::pair(1, 2)};
  // Inside the record braces the field stands on its own, so Just (1,2) gets no brackets around
  // it.
  composite_recording::expectRecordTexts(x, "Tannen {runTannen = Just (1,2)}");
  composite_recording::expectRecordTexts(ListEither<int, char32_t>{{Either<int, char32_t>(Right(U'x'))}},
                               "Tannen {runTannen = [Right 'x']}");
  // The first list is a prefix of the second, so equality has to look at the lengths and not just
  // at the shared elements.
  EXPECT_FALSE((platform::eq2(ListPair<int, int>{{{1, 2}}}, ListPair<int, int>{{{1, 2}, {3, 4}}})));
  EXPECT_EQ(platform::compare2(x, MaybePair<int, int>{}), platform::Ordering::GT);
  EXPECT_TRUE((MaybePair<int, int>{} < x));
}

TEST(Tannen, GenericViews) {
  using G = platform::generic::Generic<ListPair<int, int>>;
  using Meta = composite_recording::DataMetaOf<typename G::Shape>::type;
  EXPECT_EQ(Meta::info().name, "Tannen");
  EXPECT_EQ(Meta::info().module, "Data.Bifunctor.Tannen");
  EXPECT_TRUE(Meta::info().isNewtype);
  using W = Data::Bifunctor::Conventions::Wrapper;
  using Con = Data::Bifunctor::Conventions::ConstructorMeta<W::Tannen, 0>;
  EXPECT_TRUE(Con::info().isRecord);
  EXPECT_EQ(Data::Bifunctor::Conventions::SelectorMeta<W::Tannen>::info().name, "runTannen");
  const ListPair<int, int> x{{{1, 2}, {3, 4}}};
  using G1 = platform::generic::Generic1<T::TannenF<ListF, PairF2, int>>;
  // In the generic form unComp1 is the outer list and unRec1 the pair in each entry. The size is
  // asserted first because the next check indexes the second entry.
  auto r = G1::from1(x);
  ASSERT_EQ(r.unComp1.size(), 2u);
  EXPECT_EQ(r.unComp1[1].unRec1, std::pair(3, 4));
  EXPECT_EQ(G1::to1(r), x);
}

TEST(Tannen, ArrowsOverOptionalFunctions) {
  // Dereferences without checking, so it is for values that hold a function; the absent ones below
  // are tested through runTannen itself.
  auto run = [](const auto& t, auto v) { return (*t.runTannen)(v); };
  const MaybeArrow<int, int> inc{add(1)}, dbl{times(2)}, nothing{};
  // The right operand runs first: 5 doubles to 10, then becomes 11. The other order would give 12.
  EXPECT_EQ(run(platform::compose(inc, dbl), 5), 11);
  // One absent operand, on either side, makes the whole composition absent.
  EXPECT_FALSE(platform::compose(inc, nothing).runTannen);
  EXPECT_FALSE(platform::compose(nothing, dbl).runTannen);
  EXPECT_EQ(run(platform::first<char32_t>(inc), std::pair(1, U'x')), std::pair(2, U'x'));
  EXPECT_EQ(run(platform::fanout(inc, dbl), 5), std::pair(6, 10));
  using E = Either<int, char32_t>;
  // Only a Left is passed to the function; a Right comes through unchanged.
  EXPECT_EQ(run(platform::left<char32_t>(inc), E(Left(1))), E(Left(2)));
  EXPECT_EQ(run(platform::left<char32_t>(inc), E(Right(U'c'))), E(Right(U'c')));
  const MaybeArrow<int, int> neg{Fn([](int v) { return -v; })};
  using E2 = Either<int, int>;
  // A Left goes to inc and a Right to neg, so 1 gives 2 and 3 gives -3.
  EXPECT_EQ(run(platform::fanin(inc, neg), E2(Left(1))), 2);
  EXPECT_EQ(run(platform::fanin(inc, neg), E2(Right(3))), -3);
  using L = platform::Lazy<int>;
  using LoopFn = std::function<std::pair<int, L>(std::pair<int, L>)>;
  // The second component is the value fed back into the function, which is why it is Lazy. Here it
  // is handed on without being evaluated; forcing it would ask for a value defined only by itself.
  const MaybeArrow<std::pair<int, L>, std::pair<int, L>> g{
      LoopFn([](std::pair<int, L> p) { return std::pair(p.first + 1, p.second); })};
  EXPECT_EQ(run(platform::loop(g), 1), 2);
}

TEST(Tannen, CompositionOfListsLeftOperandOutermost) {
  const ListArrow<int, int> gs{{add(1), times(10)}}, hs{{add(100), times(2)}};
  // Functions cannot be compared for equality, so each composition is applied to 1, an input for
  // which the four results all differ.
  std::vector<int> at1;
  for (const Fn& f : platform::compose(gs, hs).runTannen) at1.push_back(f(1));
  EXPECT_EQ(at1, (std::vector<int>{102, 3, 1010, 20}));  // g1 . h1, g1 . h2, g2 . h1, g2 . h2
  // The identity must be a list of exactly one function, or composing with it would change the
  // number of results.
  EXPECT_EQ((platform::id<T::TannenF2<ListF, FunctionA>, int>().runTannen.size()), 1u);
}

TEST(Tannen, ZeroAndPlusAreApplicativeNeverAlternative) {
  using K = platform::Kleisli<ListF, int, int>;
  using MK = T::Tannen<MaybeF, platform::KleisliA<ListF>, int, int>;
  // The zero arrow is a present function that returns an empty list, not an absent one.
  MK zero = platform::zeroArrow<T::TannenF2<MaybeF, platform::KleisliA<ListF>>, int, int>();
  ASSERT_TRUE(zero.runTannen);
  EXPECT_TRUE((*zero.runTannen)(1).empty());
  const MK k{K{[](int v) { return std::vector<int>{v, v}; }}};
  // Plus combines the two optionals applicatively, so an absent operand makes the result absent;
  // an alternative would have returned k. With both present the lists are joined, and k gives two
  // 3s each time.
  EXPECT_FALSE(platform::plusA(MK{}, k).runTannen);
  EXPECT_EQ((*platform::plusA(k, k).runTannen)(3), (std::vector<int>{3, 3, 3, 3}));
}

// ---- which methods of F and P each arrow method reaches ----------------------------------------------

/// Functions whose identity and zero arrow count how often they are built.
struct Counting {
  // The same function type as FunctionA uses, which lets the specialisations below hand their work
  // to it.
  template <class A, class B>
  using ap2 = std::function<B(A)>;
};
// Reset by the test that reads it; the specialisations below add to it.
inline int built = 0;

}  // namespace tannen_test

// A specialisation of a platform template cannot be declared inside tannen_test, so that namespace
// is closed here and reopened afterwards. It must also come before the first use of the template
// with Counting.
template <>
struct platform::Category<tannen_test::Counting> {
  template <class A>
  static std::function<A(A)> id() {
    ++tannen_test::built;
    return Category<FunctionA>::id<A>();
  }
  // Not counted: only building an identity or a zero arrow matters to the test.
  template <class A, class B, class D>
  static std::function<D(A)> compose(const std::function<D(B)>& g, const std::function<B(A)>& f) {
    return Category<FunctionA>::compose(g, f);
  }
};
template <>
struct platform::Arrow<tannen_test::Counting> : platform::Arrow<platform::FunctionA> {};
template <>
struct platform::ArrowZero<tannen_test::Counting> {
  template <class A, class B>
  static std::function<B(A)> zeroArrow() {
    ++tannen_test::built;
    // Ignores its argument and returns a value-initialised B, which is 0 for int. The test counts
    // the building and never calls the function.
    return [](A) { return B{}; };
  }
};

namespace tannen_test {

TEST(Tannen, ArrowMethodsReachPureLiftA2AndFmap) {
  using R = composite_recording::Rec1<1>;
  using C = T::TannenF2<R, Counting>;
  // Both the counter and the log are shared, so each is cleared before anything is measured.
  built = 0;
  take();
  auto i1 = platform::Category<C>::id<int>();
  auto i2 = platform::Category<C>::id<int>();
  auto z1 = platform::ArrowZero<C>::zeroArrow<int, int>();
  auto z2 = platform::ArrowZero<C>::zeroArrow<int, int>();
  // Four requests but two builds: the second request of each kind is served by what the first one
  // made, and pure is logged once for each build.
  EXPECT_EQ(built, 2);  // one identity and one zero arrow, each shared
  EXPECT_EQ(take(), (std::vector<std::string>{"1.pure", "1.pure"}));
  using TR = T::Tannen<R, Counting, int, int>;
  const TR a{composite_recording::rec1<1>(std::vector<Fn>{add(1)})}, b{composite_recording::rec1<1>(std::vector<Fn>{times(2)})};
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> reached;
  };
  // Combining two arrows costs one liftA2, changing a single one costs one fmap, and lifting a
  // plain function costs one pure. The exact lists rule out a fanout built from several smaller
  // steps, for example.
  const Case cases[] = {
      {".", [&] { platform::Category<C>::compose(a, b); }, {"1.liftA2"}},
      {"***", [&] { platform::Arrow<C>::split(a, b); }, {"1.liftA2"}},
      {"&&&", [&] { platform::Arrow<C>::fanout(a, b); }, {"1.liftA2"}},
      {"first", [&] { platform::Arrow<C>::first<int>(a); }, {"1.fmap"}},
      {"second", [&] { platform::Arrow<C>::second<int>(a); }, {"1.fmap"}},
      {"arr", [&] { platform::Arrow<C>::arr(add(3)); }, {"1.pure"}},
  };
  for (const Case& c : cases) {
    c.call();
    EXPECT_EQ(take(), c.reached) << c.what;
  }
  (void)i1, (void)i2, (void)z1, (void)z2;
}

TEST(Tannen, FoldableDefaultsReachTheOuterFoldMapOnly) {
  using TR = T::Tannen<composite_recording::Rec1<1>, composite_recording::RecF2<2>, int, int>;
  // Two inner records, with second-argument lists of two elements and one, hence a length of 3.
  const TR x{composite_recording::rec1<1>(std::vector<composite_recording::Rec<2, int, int>>{{7, {1, 2}}, {8, {3}}})};
  take();
  EXPECT_EQ(platform::length(x), 3);
  // One outer fold, then one bifoldMap for each inner record; neither the inner length nor its
  // foldr is used.
  EXPECT_EQ(take(), (std::vector<std::string>{"1.foldMap", "2.bifoldMap", "2.bifoldMap"}));
  EXPECT_TRUE(platform::elem(3, x));
  EXPECT_EQ(take(), (std::vector<std::string>{"1.foldMap", "2.bifoldMap", "2.bifoldMap"}));
  // Mapping the first argument takes one outer fmap and the inner component's own first, once for
  // each record, instead of going through bimap.
  platform::first([](int v) { return v; }, x);
  EXPECT_EQ(take(), (std::vector<std::string>{"1.fmap", "2.first", "2.first"}));
}

// ---- Tannen F as a transformation ----------------------------------------------------------------------

TEST(Tannen, TransformationInstances) {
  using Tl = T::TannenT<ListF>;
  using Tm = T::TannenT<MaybeF>;
  auto toRight = [](const auto& p) {
    using P = std::decay_t<decltype(p)>;
    // The result type is read from the pair itself, so the function works at whatever argument
    // types the transformation meets. decay_t strips the const reference, which has no member
    // types.
    return Either<typename P::first_type, typename P::second_type>(Right(p.second));
  };
  using E = Either<int, char32_t>;
  EXPECT_EQ(BF::bifmap<Tl>(toRight)(ListPair<int, char32_t>{{{1, U'x'}, {2, U'y'}}}),
            (ListEither<int, char32_t>{{E(Right(U'x')), E(Right(U'y'))}}));

  EXPECT_EQ(BF::bireturn<Tm>()(std::pair(1, U'x')), (MaybePair<int, char32_t>{std::pair(1, U'x')}));
  int calls = 0;
  auto k = [&calls](const std::pair<int, char32_t>& p) {
    ++calls;
    return MaybePair<char32_t, int>{std::pair(p.second, p.first)};
  };
  // An absent value gives k nothing to work on, so the result is absent and the count stays 0.
  EXPECT_EQ(BF::bibind<Tm>(k)(MaybePair<int, char32_t>{}), (MaybePair<char32_t, int>{}));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(BF::bibind<Tm>(k)(MaybePair<int, char32_t>{std::pair(1, U'x')}), (MaybePair<char32_t, int>{std::pair(U'x', 1)}));
  using Nested = T::Tannen<MaybeF, T::TannenF2<MaybeF, PairF2>, int, int>;
  // Two present layers collapse into one; in the next check the outer layer is present and the
  // inner absent, and the result is absent.
  EXPECT_EQ(BF::bijoin<Tm>()(Nested{MaybePair<int, int>{std::pair(1, 2)}}), (MaybePair<int, int>{std::pair(1, 2)}));
  EXPECT_EQ(BF::bijoin<Tm>()(Nested{MaybePair<int, int>{}}), (MaybePair<int, int>{}));
  // Returns two pairs for each one, so the order of joining shows: both results for (1,2) come
  // before those for (3,4).
  auto twice = [](const std::pair<int, int>& p) { return ListPair<int, int>{{p, {p.first * 10, p.second * 10}}}; };
  EXPECT_EQ(BF::bibind<Tl>(twice)(ListPair<int, int>{{{1, 2}, {3, 4}}}),
            (ListPair<int, int>{{{1, 2}, {10, 20}, {3, 4}, {30, 40}}}));
}

TEST(Tannen, ComonadTransformationOverTheEnvironmentPair) {
  using Env = platform::PairF<char32_t>;
  using Te = T::TannenT<Env>;
  using V = T::Tannen<Env, PairF2, int, int>;
  // The character is the environment that travels along with the pair; extracting gives the pair
  // and drops it.
  const V w{{U'e', {1, 2}}};
  EXPECT_EQ(BF::biextract<Te>()(w), std::pair(1, 2));
  using VV = T::Tannen<Env, T::TannenF2<Env, PairF2>, int, int>;
  // Duplicating keeps the environment outside and puts the whole of w, with its own copy, inside.
  EXPECT_EQ(BF::biduplicate<Te>()(w), (VV{{U'e', w}}));
  // Reads both the pair and the environment, so it shows that extend hands over the whole value
  // and not just the pair. It gives 2 and the code of 'e', 101, and extend then puts the 'e' back
  // around them.
  auto k = [](const V& v) { return std::pair(v.runTannen.second.second, static_cast<int>(v.runTannen.first)); };
  EXPECT_EQ(BF::biextend<Te>(k)(w), (V{{U'e', {2, static_cast<int>(U'e')}}}));
}

}  // namespace tannen_test
