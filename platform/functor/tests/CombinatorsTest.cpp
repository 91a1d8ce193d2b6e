/*
 * Checks the combinators that wrap or join other functors, through compile-time instance checks
 * and comparisons of values. Effect order is made visible by a writer applicative: record logs an
 * element and returns ten times it, recorded reads back the log, and value reads the result, so
 * the order of effects and the order of results are asserted separately. Later tests cover
 * zipping, traversal in an applicative that is no monad, composition, products and sums, and
 * finally equality, order and text of the lifted types. The tests share these helpers but no
 * mutable state.
 */
#include <platform/Foldable1.hpp>
#include <platform/combinators/Alt.hpp>
#include <platform/combinators/Backwards.hpp>
#include <platform/combinators/Compose.hpp>
#include <platform/combinators/Constant.hpp>
#include <platform/combinators/Lift.hpp>
#include <platform/combinators/Product.hpp>
#include <platform/combinators/Reverse.hpp>
#include <platform/combinators/Sum.hpp>
#include <platform/combinators/WrappedArrow.hpp>
#include <platform/combinators/WrappedMonad.hpp>
#include <platform/combinators/ZipList.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/WriterT.hpp>

#include <gtest/gtest.h>

#include <suite_test/SmallStack.hpp>

#include <functional>
#include <string>
#include <vector>

namespace combinators_test {

namespace {

using namespace platform;
using Ints = std::vector<int>;
using Fn = std::function<int(int)>;

/// The recording applicative: each element's effect writes the element.
using Rec = WriterTF<Ints, IdentityF>;
// Result and log differ on purpose of telling them apart: record(3) returns 30 and logs 3.
auto record = [](int x) { return writer::writer<IdentityF>(x * 10, Ints{x}); };
// The writer keeps a pair of result and log inside Identity; the log is the second half.
template <class A>
Ints recorded(const WriterT<Ints, IdentityF, A>& m) {
  return m.runWriterT.runIdentity.second;
}
// Reads the first half of the same pair, the result without its log.
template <class A>
A value(const WriterT<Ints, IdentityF, A>& m) {
  return m.runWriterT.runIdentity.first;
}

static_assert(IsApplicative<BackwardsF<ListF>> && IsTraversable<BackwardsF<ListF>> &&
              IsFoldable1<BackwardsF<NonEmptyF>> && IsAlternative<BackwardsF<MaybeF>>);
// A reversed list may be empty, so a fold that needs at least one element exists just for the
// reversed NonEmpty.
static_assert(IsTraversable<ReverseF<ListF>> && IsFoldable1<ReverseF<NonEmptyF>> && !IsFoldable1<ReverseF<ListF>>);
static_assert(IsApplicative<ComposeF<ListF, MaybeF>> && IsTraversable<ComposeF<ListF, MaybeF>> &&
              IsAlternative<ComposeF<MaybeF, ListF>> && IsFoldable1<ComposeF<NonEmptyF, NonEmptyF>>);
static_assert(IsAlternative<LiftF<ListF>> && IsTraversable<LiftF<ListF>> && IsFoldable1<LiftF<NonEmptyF>>);
static_assert(IsMonadPlus<functor::ProductF<MaybeF, ListF>> && IsTraversable<functor::ProductF<MaybeF, ListF>>);
// One non-empty component is enough for a product, since both are present. A sum holds one side at
// a time, so both must be non-empty: with ListF on the right it could be an empty list. Constant
// holds no elements at all.
static_assert(IsFoldable1<functor::ProductF<NonEmptyF, ListF>> && IsFoldable1<functor::SumF<NonEmptyF, IdentityF>> &&
              !IsFoldable1<functor::SumF<NonEmptyF, ListF>> && IsFoldable1<IdentityTF<NonEmptyF>> && !IsFoldable1<ConstantF<int>>);
// A sum can be traversed side by side, but it offers no Applicative.
static_assert(IsTraversable<functor::SumF<MaybeF, ListF>> && !IsApplicative<functor::SumF<MaybeF, ListF>>);
static_assert(IsApplicative<ConstantF<std::string>> && !IsApplicative<ConstantF<int>> && IsTraversable<ConstantF<int>>);
static_assert(IsMonad<WrappedMonadF<ListF>> && IsAlternative<WrappedMonadF<ListF>> && !IsFoldable<WrappedMonadF<ListF>>);
static_assert(IsApplicative<ZipListF> && IsAlternative<ZipListF> && IsTraversable<ZipListF> && !IsMonad<ZipListF>);
// The Kleisli arrow takes its choice from the list it returns; a plain function has no failing
// result to choose around.
static_assert(IsApplicative<WrappedArrowF<FunctionA, int>> && IsAlternative<WrappedArrowF<KleisliA<ListF>, int>> &&
              !IsAlternative<WrappedArrowF<FunctionA, int>>);
static_assert(IsMonad<AltF<ListF>> && IsMonoid<Alt<MaybeF, int>> && IsFoldable1<AltF<NonEmptyF>>);
// These wrappers must stay exactly as large as what they hold; an extra data member would break
// this.
static_assert(sizeof(Backwards<ListF, int>) == sizeof(Ints) && sizeof(Reverse<ListF, int>) == sizeof(Ints) &&
              sizeof(Compose<ListF, ListF, int>) == sizeof(Ints) && sizeof(Alt<ListF, int>) == sizeof(Ints));

TEST(Combinators, BackwardsAndReverseEffectOrders) {
  const Fn f = [](int x) { return x + 1; }, g = [](int x) { return x * 100; };
  // Here the right operand varies slowest: 1 gives f(1) = 2 and g(1) = 100, then 2 gives 3 and
  // 200. Reverse in the next line keeps the ordinary order, f over both values before g.
  EXPECT_EQ(platform::apply(Backwards<ListF, Fn>{{f, g}}, Backwards<ListF, int>{{1, 2}}).forwards, (Ints{2, 100, 3, 200}));
  EXPECT_EQ(platform::apply(Reverse<ListF, Fn>{{f, g}}, Reverse<ListF, int>{{1, 2}}).getReverse, (Ints{2, 3, 100, 200}));
  // Backwards runs the right operand's effects first, in every combination.
  using BW = Backwards<Rec, int>;
  // Effects with results 10 and 20 and logs {1} and {2}.
  BW one{record(1)}, two{record(2)};
  struct Case {
    const char* name;
    WriterT<Ints, IdentityF, int> got;
    int result;
  };
  const Case cases[] = {
      {"liftA2", liftA2([](int a, int b) { return a - b; }, one, two).forwards, -10},
      {"then", then(one, two).forwards, 20},
      {"keepLeft", keepLeft(one, two).forwards, 10},
  };
  // All rows share one expected log, the right effect before the left, while the results prove
  // that the operands themselves are not swapped: 10 - 20 is -10, not 10.
  for (const Case& c : cases) {
    EXPECT_EQ(recorded(c.got), (Ints{2, 1})) << c.name;
    EXPECT_EQ(value(c.got), c.result) << c.name;
  }
  // Traversals: Reverse runs the effects last element first and keeps the order of the elements.
  auto rev = platform::traverse(record, Reverse<ListF, int>{{1, 2, 3}});
  EXPECT_EQ(recorded(rev), (Ints{3, 2, 1}));
  // The effects ran from 3 down to 1, yet each result returns to the place of its element.
  EXPECT_EQ(value(rev).getReverse, (Ints{10, 20, 30}));
  // Backwards turns round the combining of its own effects, not its elements, so traversing it
  // visits them front to back.
  auto back = platform::traverse(record, Backwards<NonEmptyF, int>{{1, {2, 3}}});
  EXPECT_EQ(recorded(back), (Ints{1, 2, 3}));
  EXPECT_EQ(toList(Reverse<ListF, int>{{1, 2, 3}}), (Ints{3, 2, 1}));
  // The fold order of the reversed list is 3, 2, 1, and a right fold applies its function to the
  // last of these first. So 1 is pushed first and the original order reappears.
  EXPECT_EQ(foldr([](int x, Ints acc) { acc.push_back(x); return acc; }, Ints{}, Reverse<ListF, int>{{1, 2, 3}}),
            (Ints{1, 2, 3}));
  EXPECT_EQ(foldMap1([](int x) { return Ints{x}; }, Reverse<NonEmptyF, int>{{1, {2, 3}}}), (Ints{3, 2, 1}));
  // Choice keeps the order of its operands.
  EXPECT_EQ(alt(Backwards<ListF, int>{{1}}, Backwards<ListF, int>{{2}}).forwards, (Ints{1, 2}));
  // Choice concatenates the stored lists as they are; reversal shows up in folds and traversals.
  EXPECT_EQ(alt(Reverse<ListF, int>{{1}}, Reverse<ListF, int>{{2}}).getReverse, (Ints{1, 2}));
}

// Lift is either a Pure value or an Other holding the wrapped functor, and the tests follow which
// of the two comes out.
TEST(Combinators, LiftApplicativeAndChoice) {
  using L = Lift<ListF, int>;
  using LF = Lift<ListF, Fn>;
  const Fn succ = [](int x) { return x + 1; }, dbl = [](int x) { return x * 2; };
  struct Case {
    LF fs;
    L xs;
    L expected;
  };
  // Two Pure operands stay Pure; one Other is enough to make the result Other. In the third row
  // the single 5 is given to both functions, for 5 + 1 = 6 and 5 * 2 = 10.
  const Case cases[] = {
      {LF::Pure(succ), L::Pure(2), L::Pure(3)},
      {LF::Pure(succ), L::Other({1, 2}), L::Other({2, 3})},
      {LF::Other({succ, dbl}), L::Pure(5), L::Other({6, 10})},
      {LF::Other({succ}), L::Other({1, 2}), L::Other({2, 3})},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::apply(c.fs, c.xs), c.expected);
  EXPECT_EQ(alt(L::Pure(1), L::Other({9})), L::Pure(1));
  // A Pure wins even from the right, over a non-empty Other. Just when both are Other does the
  // list's own choice apply.
  EXPECT_EQ(alt(L::Other({9}), L::Pure(2)), L::Pure(2));
  EXPECT_EQ(alt(L::Other({1}), L::Other({2})), L::Other({1, 2}));
  // The neutral element is an Other around the empty list; a Pure would win every choice.
  EXPECT_EQ((empty<LiftF<ListF>, int>()), L::Other({}));
  EXPECT_EQ(toList(L::Pure(4)), (Ints{4}));
  auto t = platform::traverse(record, L::Other({1, 2}));
  EXPECT_EQ(recorded(t), (Ints{1, 2}));
  // The traversal keeps the constructor and the log order, and changes just the elements.
  EXPECT_EQ(value(t), L::Other({10, 20}));
}

TEST(Combinators, ZipListStopsAtTheShorterList) {
  auto plus = [](int a, int b) { return a + b; };
  ZipList<int> xs{{1, 2, 3}}, ys{{10, 20}};
  // The third element of xs has no partner, so the result ends after 1 + 10 and 2 + 20, whichever
  // operand is the shorter.
  EXPECT_EQ(liftA2(plus, xs, ys).getZipList, (Ints{11, 22}));
  EXPECT_EQ(liftA2(plus, ys, xs).getZipList, (Ints{11, 22}));
  // pure repeats its value without end, so the finite operand sets the length.
  EXPECT_EQ(liftA2(plus, pure<ZipListF>(100), xs), (ZipList<int>{{101, 102, 103}}));
  auto endless = liftA2(plus, pure<ZipListF>(1), pure<ZipListF>(2));
  // Two endless lists give an endless one: no stored prefix is needed, and forever becomes 1 + 2.
  EXPECT_EQ(endless.forever, std::optional<int>(3));
  // A prefix followed by an endless tail: 5 + 2 = 7 for the prefix and 1 + 2 = 3 for the tail.
  EXPECT_EQ(liftA2(plus, ZipList<int>{{5}, 1}, pure<ZipListF>(2)), (ZipList<int>{{7}, 3}));
  // The choice keeps all of ys and adds what xs has beyond that length, here the 3 at the third
  // place. The other way round ys has nothing beyond xs.
  EXPECT_EQ(alt(ys, xs), (ZipList<int>{{10, 20, 3}}));
  EXPECT_EQ(alt(xs, ys), xs);
  EXPECT_EQ(platform::length(xs), 3);
  // An endless list cannot be collected, so this must throw, not loop.
  EXPECT_THROW(toList(endless), Error);
  auto all = platform::traverse([](int x) { return x > 0 ? std::optional<int>(x) : std::nullopt; }, xs);
  EXPECT_EQ(all, std::optional<ZipList<int>>(xs));
}

// A list traversal in an applicative that is no monad: one liftA2 per
// element, effects in the applicative's order, linear however it combines.
TEST(Combinators, ListTraversalInAnyApplicative) {
  // Backwards over the recorder runs later effects first, so a traversal that assumed
  // left-to-right effects would show up in the log.
  auto backRecord = [](int x) { return Backwards<Rec, int>{record(x)}; };
  auto back = platform::traverse(backRecord, Ints{1, 2, 3});
  EXPECT_EQ(recorded(back.forwards), (Ints{3, 2, 1}));
  EXPECT_EQ(value(back.forwards), (Ints{10, 20, 30}));
  // With no elements there is no effect, and the result is an empty list inside the applicative.
  auto none = platform::traverse(backRecord, Ints{});
  EXPECT_EQ(recorded(none.forwards), Ints{});
  EXPECT_EQ(value(none.forwards), Ints{});
  // Each element becomes two lanes, and the traversal zips lane by lane, which amounts to a
  // transposition: {1, -1} and {2, -2} become {1, 2} and {-1, -2}.
  auto lanes = [](int x) { return ZipList<int>{{x, -x}}; };
  EXPECT_EQ(platform::traverse(lanes, Ints{1, 2}).getZipList, (std::vector<Ints>{{1, 2}, {-1, -2}}));
  suite_test::onSmallStack([&] {
    constexpr int n = 1000000;
    // Distinct values let the comparison below catch a misplaced element, not just a wrong length.
    Ints big(n);
    for (int i = 0; i < n; ++i) big[i] = i;
    auto zipped = platform::traverse(lanes, big).getZipList;
    ASSERT_EQ(zipped.size(), 2u);
    EXPECT_EQ(zipped[0], big);
    // The second lane holds the negated values, so its end is the negated last element, -999999.
    EXPECT_EQ(zipped[1].back(), -(n - 1));
    using W = std::pair<Sum<long long>, int>;
    // The pair's first half is summed as the effect and its second half is the result. Sum is long
    // long because the total is far beyond 32 bits.
    auto counted = platform::traverse([](int x) { return Backwards<PairF<Sum<long long>>, int>{W{{x}, x + 1}}; }, big);
    // The cast comes before the multiplication, which would overflow in int. For n = 1000000 the
    // sum of 0 through n - 1 is 499999500000.
    EXPECT_EQ(counted.forwards.first.getSum, static_cast<long long>(n) * (n - 1) / 2);
    EXPECT_EQ(counted.forwards.second.front(), 1);
    EXPECT_EQ(counted.forwards.second.back(), n);
  });
}

TEST(Combinators, ComposeProductSumAndTheWrappers) {
  Compose<ListF, MaybeF, int> c{{std::optional<int>(1), std::nullopt}};
  // One fmap passes through both layers; the absent entry stays in place, and the fold in the next
  // line skips it.
  EXPECT_EQ(fmap([](int x) { return x + 1; }, c).getCompose, (std::vector<std::optional<int>>{2, std::nullopt}));
  EXPECT_EQ(toList(c), (Ints{1}));
  Compose<ListF, ListF, Fn> fs{{{[](int x) { return x + 1; }}, {[](int x) { return x * 10; }}}};
  Compose<ListF, ListF, int> xs{{{1, 2}}};
  // The outer lists pair each function list with each value list, and the inner lists are applied
  // within such a pair: {1, 2} gives {2, 3} under the first and {10, 20} under the second.
  EXPECT_EQ(platform::apply(fs, xs).getCompose, (std::vector<Ints>{{2, 3}, {10, 20}}));
  // The outer Maybe makes the choice, so the first present value wins and the two inner lists are
  // not concatenated.
  EXPECT_EQ((alt(Compose<MaybeF, ListF, int>{Ints{1}}, Compose<MaybeF, ListF, int>{Ints{2}}).getCompose),
            std::optional<Ints>(Ints{1}));
  Compose<NonEmptyF, NonEmptyF, int> nn{{{1, {2}}, {{3, {}}}}};
  EXPECT_EQ(foldMap1([](int x) { return Ints{x}; }, nn), (Ints{1, 2, 3}));
  auto tc = platform::traverse(record, Compose<ListF, ListF, int>{{{1, 2}, {3}}});
  EXPECT_EQ(recorded(tc), (Ints{1, 2, 3}));

  auto p = functor::Pair(Ints{1, 2}, Ints{3});
  auto k = [](int x) { return functor::Pair(Ints{x}, Ints{x, x}); };
  // Each component binds on its own with its half of k's result: the first maps 1 and 2 to {1} and
  // {2}, the second maps 3 to {3, 3}.
  EXPECT_EQ(platform::bind(p, k), functor::Pair(Ints{1, 2}, Ints{3, 3}));
  EXPECT_EQ(toList(p), (Ints{1, 2, 3}));
  EXPECT_EQ(foldMap1([](int x) { return Ints{x}; }, functor::Pair(NonEmpty<int>{1, {2}}, Ints{3})), (Ints{1, 2, 3}));
  EXPECT_EQ(foldMap1([](int x) { return Ints{x}; }, Lift<NonEmptyF, int>::Pure(4)), (Ints{4}));
  auto tp = platform::traverse(record, functor::Pair(Ints{1}, std::optional<int>(2)));
  // The first component's effects run before the second's.
  EXPECT_EQ(recorded(tp), (Ints{1, 2}));
  EXPECT_EQ((empty<functor::ProductF<MaybeF, ListF>, int>()), functor::Pair(std::optional<int>(), Ints{}));

  using S = functor::Sum<ListF, MaybeF, int>;
  EXPECT_EQ(fmap([](int x) { return x + 1; }, S::InL({1, 2})), S::InL({2, 3}));
  EXPECT_EQ(toList(S::InR(std::optional<int>(5))), (Ints{5}));

  // No int is stored, so mapping changes the type and leaves the held text alone.
  EXPECT_EQ(fmap([](int x) { return x + 1; }, Constant<std::string, int>{"held"}).getConstant, "held");
  EXPECT_EQ(then(Constant<std::string, int>{"a"}, Constant<std::string, int>{"b"}).getConstant, "ab");
  EXPECT_TRUE(null(Constant<std::string, int>{"x"}));
  // The first function acts on the held value, 4 * 2 = 8; the second has no element to act on. In
  // the fold below, likewise, 4 + 1 = 5.
  EXPECT_EQ((bimap([](int c) { return c * 2; }, [](int a) { return a + 1; }, Constant<int, int>{4}).getConstant), 8);
  EXPECT_EQ((bifoldr([](int c, int z) { return c + z; }, [](int, int z) { return z; }, 1, Constant<int, int>{4})), 5);
  EXPECT_EQ((bitraverse([](int c) { return std::optional<int>(c); }, [](int a) { return std::optional<int>(a); },
                        Constant<int, int>{3})),
            (std::optional<Constant<int, int>>(Constant<int, int>{3})));

  WrappedMonad<ListF, WrappedMonad<ListF, int>> nested{{{{1}}, {{2, 3}}}};
  EXPECT_EQ(platform::join(nested).unwrapMonad, (Ints{1, 2, 3}));
  EXPECT_EQ(liftA2([](int a, int b) { return a * 10 + b; }, WrappedMonad<ListF, int>{{1, 2}},
                   WrappedMonad<ListF, int>{{3, 4}})
                .unwrapMonad,
            (Ints{13, 14, 23, 24}));

  EXPECT_EQ(mconcat(std::vector<Alt<MaybeF, int>>{{std::nullopt}, {1}, {2}}).getAlt, std::optional<int>(1));
  using WA = WrappedArrow<FunctionA, int, int>;
  // An arrow from a plain function; fmap changes its output and leaves its input as it is, so 5
  // becomes 10 and then 9.
  WA twice{std::function<int(int)>([](int x) { return x * 2; })};
  WA succ{std::function<int(int)>([](int x) { return x + 1; })};
  // Both arrows receive the same input: 5 * 2 = 10 and 5 + 1 = 6, combined as 10 * 100 + 6.
  EXPECT_EQ(liftA2([](int a, int b) { return a * 100 + b; }, twice, succ).unwrapArrow(5), 1006);
  EXPECT_EQ(fmap([](int x) { return x - 1; }, twice).unwrapArrow(5), 9);
  EXPECT_EQ((pure<WrappedArrowF<FunctionA, int>>(7)).unwrapArrow(0), 7);
  using KW = WrappedArrow<KleisliA<ListF>, int, int>;
  KW both{Kleisli<ListF, int, int>{[](int x) { return Ints{x, -x}; }}};
  // Both alternatives run on the same input and their lists are joined.
  EXPECT_EQ(alt(both, both).unwrapArrow(1), (Ints{1, -1, 1, -1}));

  EXPECT_EQ((mconcat(std::vector<Alt<MaybeF, int>>{{std::nullopt}, {1}, {2}}).getAlt), std::optional<int>(1));
  EXPECT_EQ(platform::bind(Alt<ListF, int>{{1, 2}}, [](int x) { return Alt<ListF, int>{{x, x}}; }).getAlt,
            (Ints{1, 1, 2, 2}));
}

TEST(Combinators, LiftedEqualityOrderAndText) {
  // Precedence 11 asks for parentheses around a constructor applied to an argument, so each row
  // starts with one. The text is appended to out, which starts empty here.
  auto text = [](const auto& x) {
    std::string out;
    showsPrec1(out, 11, x);
    return out;
  };
  using S = functor::Sum<ListF, MaybeF, int>;
  using L = Lift<ListF, int>;
  struct Case {
    std::string got, expected;
  };
  // Rows with negative numbers check that precedence is passed down: -2 under Just needs its own
  // parentheses, while an element in list brackets gets none.
  const Case cases[] = {
      {text(Backwards<MaybeF, int>{3}), "(Backwards (Just 3))"},
      {text(Reverse<ListF, int>{{1, 2}}), "(Reverse [1,2])"},
      {text(IdentityT<MaybeF, int>{std::nullopt}), "(IdentityT Nothing)"},
      {text(Compose<MaybeF, ListF, int>{Ints{1}}), "(Compose (Just [1]))"},
      {text(functor::Pair(Ints{1}, std::optional<int>(-2))), "(Pair [1] (Just (-2)))"},
      {text(S::InR(std::optional<int>(4))), "(InR (Just 4))"},
      {text(L::Pure(-1)), "(Pure (-1))"},
      {text(L::Other({5})), "(Other [5])"},
      {text(Constant<Ints, int>{{1}}), "(Constant [1])"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  EXPECT_TRUE(eq1(functor::Pair(Ints{1}, Ints{2}), functor::Pair(Ints{1}, Ints{2})));
  EXPECT_FALSE(eq1(S::InL({1}), S::InR(std::optional<int>(1))));
  // The side decides before the content: InL sorts first although 9 is greater than 1. Pure and
  // Other behave alike in the next line.
  EXPECT_EQ(compare1(S::InL({9}), S::InR(std::optional<int>(1))), Ordering::LT);
  EXPECT_EQ(compare1(L::Pure(9), L::Other({1})), Ordering::LT);
  // Equal up to the last inner element, where 2 is below 3, so the comparison has to reach through
  // both layers.
  EXPECT_EQ(compare1(Compose<ListF, ListF, int>{{{1, 2}}}, Compose<ListF, ListF, int>{{{1, 3}}}), Ordering::LT);
  EXPECT_TRUE(eq1(Backwards<ListF, int>{{1}}, Backwards<ListF, int>{{1}}));
}

}  // namespace

}  // namespace combinators_test
