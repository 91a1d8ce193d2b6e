/*
 * Exercises the platform's functor, applicative, monad, alternative, traversable and semigroup
 * operations, partly at compile time through static_asserts on the instance concepts and partly in
 * gtest cases that compare results with literal values. A small deferred type is registered as an
 * instance before the tests, outside their namespace, because a specialization of a platform
 * template has to stand in a scope that encloses it. The law checker is one template, run for each
 * instance over its own table of sample values. Loops and traversals of a million steps run
 * through onSmallStack, so a stack frame per step would exhaust it. The tests share two constant
 * functions and no mutable state.
 */
#include <platform/Foldable.hpp>
#include <platform/These.hpp>
#include <platform/Wrappers.hpp>

#include <gtest/gtest.h>

#include <suite_test/ErrorText.hpp>

#include <pthread.h>

#include <compare>
#include <concepts>
#include <functional>
#include <limits>
#include <string>
#include <suite_test/SmallStack.hpp>

namespace classes_test {
// A deferred computation whose instance gives only `pure` and `apply`: the class's own
// `liftA2` builds its result from them, and that result runs after the call returned.
template <class A>
struct Later {
  // Holds the computation itself, not its result: nothing is cached, so each call evaluates the
  // whole chain again.
  std::function<A()> run;
};
// Stands for the type constructor without its argument; ap turns an element type back into a
// Later, the reverse of the TyConOf specialization below.
struct LaterF {
  template <class A>
  using ap = Later<A>;
};
}  // namespace classes_test

// Takes a value's type apart, for instance Later<int> into LaterF and int, so a call that receives
// just the value can find the instance. It must be declared before any use that would instantiate
// TyConOf for a Later.
template <class A>
struct platform::TyConOf<classes_test::Later<A>> {
  using type = classes_test::LaterF;
  using arg = A;
};
template <>
struct platform::Functor<classes_test::LaterF> : platform::FunctorDefaults<classes_test::LaterF> {
  // B is decayed so that a function returning a reference still gives a Later that holds its
  // result by value.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const classes_test::Later<A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // Both f and x are captured by value because the returned computation may outlive the
    // arguments; a reference would dangle. The lambda is not mutable, so f must be callable
    // through a const object. Nothing runs until run is called.
    return classes_test::Later<B>{[f = std::decay_t<Fn>(f), x] { return f(x.run()); }};
  }
};
template <>
struct platform::Applicative<classes_test::LaterF> : platform::ApplicativeDefaults<classes_test::LaterF> {
  template <class A>
  static classes_test::Later<A> pure(A a) {
    // Returns a fresh copy of a on each run. A must be copyable, since std::function accepts
    // copyable callables only.
    return {[a] { return a; }};
  }
  template <class FF, class A>
  static auto apply(const classes_test::Later<FF>& ff, const classes_test::Later<A>& x) {
    using B = std::decay_t<std::invoke_result_t<const FF&, const A&>>;
    // Copies both computations and runs them when the result is run: the function first, then its
    // argument, because C++17 sequences the called expression before the arguments.
    return classes_test::Later<B>{[ff, x] { return ff.run()(x.run()); }};
  }
};

namespace classes_test {

namespace {

using namespace platform;
using Fn = std::function<int(int)>;

// Has no instance of any class; used to check that the concepts answer false instead of failing to
// compile.
struct NoInstance {};
// Has the ap member a tag needs but no Functor or Foldable instance, so having the right shape
// must not be enough for the concepts.
struct NoTag {
  template <class A>
  using ap = std::vector<A>;
};
static_assert(IsMonadPlus<MaybeF> && IsMonadPlus<ListF> && IsMonadFail<ListF>);
// An empty Either would need a Left value that nobody supplies, hence a monad without an
// Alternative instance.
static_assert(IsMonad<EitherF<std::string>> && !IsAlternative<EitherF<std::string>>);
static_assert(IsMonad<NonEmptyF> && IsMonad<IdentityF>);
// Const holds no result that bind could hand to the next function, so it stops at Applicative, and
// gets that far only when its held type is a monoid.
static_assert(IsApplicative<ConstF<std::string>> && !IsMonad<ConstF<std::string>>);
static_assert(!IsApplicative<ConstF<int>>);  // int is no monoid
static_assert(!IsFunctor<NoTag> && !IsFoldable<NoTag> && !IsSemigroup<NoInstance>);
// Traversing a Const does not combine held values, so int is enough here although it fails the
// applicative check above.
static_assert(IsTraversable<ListF> && IsTraversable<MaybeF> && IsTraversable<ConstF<int>>);

using suite_test::onSmallStack;

// Typed as Fn instead of as two lambdas so that both have one type and fit in one vector. The pair
// does not commute: 3 gives 8 by inc then dbl, but 7 by dbl then inc, so a composition in the
// wrong order is noticed.
const Fn inc = [](int x) { return x + 1; };
const Fn dbl = [](int x) { return x * 2; };

// Functor and applicative laws for one instance, over a table of values.
template <class F, class X>
void checkLaws(const std::vector<X>& values) {
  auto id = [](int x) { return x; };
  for (const X& x : values) {
    EXPECT_EQ(fmap(id, x), x);                                                   // identity
    EXPECT_EQ(fmap([](int v) { return dbl(inc(v)); }, x), fmap(dbl, fmap(inc, x)));  // composition
    // Fn(id) gives the lambda the same function type as the other cases. The qualified name keeps
    // out std::apply, which argument-dependent lookup can add for arguments of std types.
    EXPECT_EQ(platform::apply(pure<F>(Fn(id)), x), x);                                     // applicative identity
    EXPECT_EQ(platform::apply(pure<F>(inc), pure<F>(3)), pure<F>(4));                     // homomorphism
    // Ties fmap to apply, since an instance may define the two separately, as LaterF does.
    EXPECT_EQ(fmap(inc, x), platform::apply(pure<F>(inc), x));
    // The discarded branch is not instantiated, so an F without bind still compiles and has just
    // the laws above checked.
    if constexpr (IsMonad<F>) {
      // With h these are two steps whose order matters: a held 3 becomes 3 * 10 - 1 = 29 under
      // both groupings, whereas h before k would give 20.
      auto k = [](int v) { return pure<F>(v * 10); };
      auto h = [](int v) { return pure<F>(v - 1); };
      EXPECT_EQ(platform::bind(pure<F>(7), k), k(7));                                       // left identity
      EXPECT_EQ(platform::bind(x, [](int v) { return pure<F>(v); }), x);                   // right identity
      EXPECT_EQ(platform::bind(bind(x, k), h), platform::bind(x, [&](int v) { return platform::bind(k(v), h); }));  // associativity
    }
  }
}

// Each table mixes the smallest value of its type with larger ones: absent or failing, empty, one
// element, several. NonEmpty has no empty value, so its smallest is a head with an empty tail.
TEST(Classes, LawsPerInstance) {
  checkLaws<MaybeF>(std::vector<std::optional<int>>{std::nullopt, 3});
  using E = Either<std::string, int>;
  checkLaws<EitherF<std::string>>(std::vector<E>{E(Left(std::string("no"))), E(Right(5))});
  checkLaws<ListF>(std::vector<std::vector<int>>{{}, {1}, {1, 2, 3}});
  checkLaws<NonEmptyF>(std::vector<NonEmpty<int>>{{1, {}}, {1, {2, 3}}});
  checkLaws<IdentityF>(std::vector<Identity<int>>{{0}, {9}});
}

TEST(Classes, ApplicativeShapes) {
  // Every combination, functions outermost, in order.
  EXPECT_EQ(platform::apply(std::vector<Fn>{inc, dbl}, std::vector<int>{10, 20}), (std::vector<int>{11, 21, 20, 40}));
  // The left operand varies slowest: 1 meets 3 and 4 for 13 and 14 before 2 gives 23 and 24.
  EXPECT_EQ(liftA2([](int a, int b) { return a * 10 + b; }, std::vector<int>{1, 2}, std::vector<int>{3, 4}),
            (std::vector<int>{13, 14, 23, 24}));
  // The first absence, the first Left, stops everything.
  int calls = 0;
  // Counts its calls so the test can see how far a traversal got. An odd number yields absence, an
  // even one its half.
  auto half = [&calls](int x) {
    ++calls;
    return x % 2 ? std::optional<int>() : std::optional<int>(x / 2);
  };
  EXPECT_EQ(traverse(half, std::vector<int>{2, 4}), (std::optional<std::vector<int>>{{1, 2}}));
  // The first traversal has already raised the counter, so it must restart before the next count
  // means anything.
  calls = 0;
  EXPECT_EQ(traverse(half, std::vector<int>{2, 3, 4, 6}), std::nullopt);
  // The 2 succeeds, the 3 is absent and ends the traversal; 4 and 6 are never passed to half.
  EXPECT_EQ(calls, 2);
  using E = Either<std::string, int>;
  auto check = [](int x) { return x > 0 ? E(Right(x)) : E(Left(std::to_string(x).insert(0, "bad "))); };
  auto got = traverse(check, std::vector<int>{1, -2, -3});
  ASSERT_TRUE(got.isLeft());
  // Both -2 and -3 would fail; the earlier one supplies the message.
  EXPECT_EQ(got.left(), "bad -2");
  EXPECT_EQ(liftA2(std::plus<>(), E(Left(std::string("a"))), E(Left(std::string("b")))).left(), "a");
  // Const accumulates its monoid and ignores the function.
  using C = Const<std::string, int>;
  // Neither operand contains a function or an int. Just the two texts are joined, left before
  // right.
  EXPECT_EQ(platform::apply(Const<std::string, Fn>{"ab"}, C{"cd"}).getConst, "abcd");
  EXPECT_EQ((pure<ConstF<std::string>>(1).getConst), "");
  EXPECT_EQ(replace('x', std::vector<int>{1, 2}), (std::vector<char>{'x', 'x'}));
  // The right list is repeated once per left element, so two elements give two copies.
  EXPECT_EQ(then(std::vector<int>{1, 2}, std::vector<char>{'a', 'b'}), (std::vector<char>{'a', 'b', 'a', 'b'}));
  // The discarded operand still takes part as an effect: its absence makes the whole result
  // absent.
  EXPECT_EQ(keepLeft(std::optional<int>(1), std::optional<char>()), std::nullopt);
  EXPECT_EQ(join(std::vector<std::vector<int>>{{1}, {}, {2, 3}}), (std::vector<int>{1, 2, 3}));
}

TEST(Classes, DefaultLiftA2KeepsItsFunctionForResultsThatRunLater) {
  // The combining function is a temporary holding a string; the combined computation runs
  // after the temporary is gone.
  Later<std::string> both = [] {
    // Forty characters exceed the usual small-string buffers, so the text lives on the heap and a
    // combined computation that kept a mere reference would read freed memory.
    const std::string sep = std::string(40, '-');
    return platform::liftA2([sep](const std::string& a, const std::string& b) { return a + sep + b; },
                            platform::pure<LaterF>(std::string("left")), platform::pure<LaterF>(std::string("right")));
  }();
  // The lambda and its sep are destroyed by now; the expected text appears only if the result owns
  // a copy of the function.
  EXPECT_EQ(both.run(), "left" + std::string(40, '-') + "right");
}

TEST(Classes, AlternativeAndFail) {
  // Comparing an optional with a plain 2 also checks presence, because an empty optional equals no
  // value.
  EXPECT_EQ(alt(std::optional<int>(), std::optional<int>(2)), 2);
  EXPECT_EQ(alt(std::optional<int>(1), std::optional<int>(2)), 1);
  // For lists the choice concatenates, while for optionals the first present value wins.
  EXPECT_EQ(mplus(std::vector<int>{1}, std::vector<int>{2}), (std::vector<int>{1, 2}));
  EXPECT_EQ((empty<ListF, int>()), std::vector<int>{});
  EXPECT_EQ((mzero<MaybeF, int>()), std::nullopt);
  // An absent optional has no room for the message, so it is dropped.
  EXPECT_EQ((fail<MaybeF, int>("no")), std::nullopt);
}

TEST(Classes, TraversalLaws) {
  // Offers two choices per element, so n elements give 2^n lists, with the first element's choice
  // varying slowest.
  auto twice = [](int x) { return std::vector<int>{x, -x}; };
  // Over identity a traversal is fmap; lists give every combination.
  EXPECT_EQ(traverse([](int x) { return Identity<int>{x + 1}; }, std::vector<int>{1, 2}).runIdentity,
            (std::vector<int>{2, 3}));
  EXPECT_EQ(traverse(twice, std::vector<int>{1, 2}),
            (std::vector<std::vector<int>>{{1, 2}, {1, -2}, {-1, 2}, {-1, -2}}));
  // No elements still means one way to choose, 2^0 = 1: a list holding one empty list, not an
  // empty list.
  EXPECT_EQ(traverse(twice, std::vector<int>{}), (std::vector<std::vector<int>>{{}}));
  EXPECT_EQ(traverse(twice, std::optional<int>(3)), (std::vector<std::optional<int>>{3, -3}));
  // The function is not called for an absent value, and the result is again a single choice.
  EXPECT_EQ(traverse(twice, std::optional<int>()), (std::vector<std::optional<int>>{std::nullopt}));
  EXPECT_EQ(sequenceA(std::vector<std::optional<int>>{1, 2}), (std::optional<std::vector<int>>{{1, 2}}));
  // The head is present, yet one absence in the tail is enough to lose the whole.
  EXPECT_EQ(sequenceA(NonEmpty<std::optional<int>>{1, {std::nullopt}}), std::nullopt);
  // Const traversal is foldMap.
  auto show1 = [](int x) { return Const<std::string, int>{std::to_string(x)}; };
  EXPECT_EQ(traverse(show1, std::vector<int>{1, 2, 3}).getConst, "123");
}

TEST(Classes, LoopRunsAMillionStepsOnASmallStack) {
  onSmallStack([] {
    // A Left step carries the next seed and a Right step ends the loop, so from 0 the step
    // function runs for 0 through n, one call more than n.
    constexpr int n = 1000000;
    using S = Step<int, int>;
    auto maybeStep = [](int i) { return std::optional<S>(i == n ? S(Right(i)) : S(Left(i + 1))); };
    EXPECT_EQ(loop(maybeStep, 0), n);
    using E = Either<std::string, S>;
    // Two layers of Either: the outer one is the effect, where Left aborts, and the inner one the
    // step, where Left continues. Right(Left(i + 1)) therefore goes on and Right(Right(-i))
    // finishes.
    auto eitherStep = [](int i) { return E(Right(i == n ? S(Right(-i)) : S(Left(i + 1)))); };
    EXPECT_EQ(loop(eitherStep, 0).right(), -n);
    // Never yields a finishing step; the outer Left at 500000 is its sole way out.
    auto failing = [](int i) { return i == 500000 ? E(Left(std::string("stop"))) : E(Right(S(Left(i + 1)))); };
    EXPECT_EQ(loop(failing, 0).left(), "stop");
    // A single continuation per step until n, where two results branch off and must come out in
    // list order.
    auto listStep = [](int i) { return i == n ? std::vector<S>{S(Right(i)), S(Right(-i))} : std::vector<S>{S(Left(i + 1))}; };
    EXPECT_EQ(loop(listStep, 0), (std::vector<int>{n, -n}));
    std::vector<int> big(n, 1);
    auto some = [](int x) { return std::optional<int>(x); };
    EXPECT_EQ(traverse(some, big)->size(), std::size_t(n));
  });
}

TEST(Classes, ListLoopKeepsTheOrderOfTheRecursion) {
  using S = Step<int, std::string>;
  // Each value below 3 branches into two continuations; results depth first.
  auto step = [](int i) {
    // From 3 upwards there is no further continuation, which bounds the branching.
    if (i >= 3) return std::vector<S>{S(Right(std::to_string(i)))};
    return std::vector<S>{S(Left(i + 1)), S(Right("r" + std::to_string(i))), S(Left(i + 2))};
  };
  // Seed 1 gives seed 2, then "r1", then seed 3. Seed 2 is fully expanded first, into "3", "r2",
  // "4"; then come "r1" and the "3" of the last seed. A breadth-first queue would put "r1" first.
  EXPECT_EQ(loop(step, 1), (std::vector<std::string>{"3", "r2", "4", "r1", "3"}));
}

// The comparison operators of the wrappers are constraints: a type without an
// order (or without ==) makes them absent, not ill-formed, so a check such as
// the monad check's probe of `loop` (Identity<Either<ProbeA, ProbeB>>) only
// finds them missing; the orders themselves are unchanged.
struct Unordered {};
// Has == but no <=>, so a wrapper around it must keep equality and lose ordering, which tells the
// two constraints apart.
struct EqualityOnly {
  int v;
  friend bool operator==(const EqualityOnly&, const EqualityOnly&) = default;
};
template <class T>
constexpr bool kOrdered = std::three_way_comparable<T>;
template <class T>
constexpr bool kEquatable = std::equality_comparable<T>;
static_assert(!kOrdered<Identity<Unordered>> && !kOrdered<Const<Unordered, int>> && !kOrdered<Either<Unordered, int>> &&
              !kOrdered<Either<int, EqualityOnly>> && !kOrdered<These<int, EqualityOnly>> &&
              !kOrdered<NonEmpty<EqualityOnly>> && !kOrdered<SharedVector<EqualityOnly>> &&
              !kOrdered<Down<EqualityOnly>> && !kOrdered<Arg<EqualityOnly, int>>);
// The missing order has to pass through two layers: the outer wrapper must test the inner
// wrapper's comparison, not just that it is a wrapper.
static_assert(!kOrdered<Identity<Either<Unordered, int>>> && !kOrdered<Identity<NonEmpty<EqualityOnly>>> &&
              !kOrdered<Const<Down<EqualityOnly>, int>> && !kOrdered<Identity<These<Unordered, int>>>);
// std::function compares with nullptr but not with another std::function, so it serves as an
// element without ==.
static_assert(!kEquatable<Either<Unordered, int>> && !kEquatable<Identity<Either<int, Unordered>>> &&
              !kEquatable<These<Unordered, int>> && !kEquatable<These<int, std::function<void()>>>);
static_assert(kEquatable<Identity<Either<EqualityOnly, int>>> && kEquatable<These<EqualityOnly, int>>);
// The second parameter of Const and Arg takes no part in the comparison, so Unordered is accepted
// there.
static_assert(kOrdered<Const<std::string, Unordered>> && kOrdered<Arg<int, Unordered>> && kOrdered<These<int, double>>);
// The weakest category among the compared parts decides: int is strong and double partial, which
// makes their Either partial.
static_assert(std::same_as<std::compare_three_way_result_t<Identity<Either<int, double>>>, std::partial_ordering> &&
              std::same_as<std::compare_three_way_result_t<Down<std::string>>, std::strong_ordering> &&
              std::same_as<std::compare_three_way_result_t<Const<double, Unordered>>, std::partial_ordering>);

TEST(Classes, WrappersCompareAsTheirElements) {
  using E = Either<int, std::string>;
  const Identity<E> l{Left(5)}, r{Right(std::string("a"))};
  // The side decides before the content, so a Left sorts below a Right.
  EXPECT_LT(l, r);
  EXPECT_EQ(Identity<int>{2} <=> Identity<int>{3}, std::strong_ordering::less);
  EXPECT_EQ((Const<std::string, Unordered>{"b"} <=> Const<std::string, Unordered>{"a"}), std::strong_ordering::greater);
  // Down reverses the order: 1 against 2 is greater.
  EXPECT_EQ(Down<int>{1} <=> Down<int>{2}, std::strong_ordering::greater);
  EXPECT_EQ((Arg<int, Unordered>{1, {}} <=> Arg<int, Unordered>{1, {}}), std::strong_ordering::equal);
  using T = These<int, std::string>;
  EXPECT_LT(T(This(1)), T(That(std::string("a"))));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN is unordered against every number, and the wrapper must pass that on, not choose a side.
  EXPECT_EQ(Identity<double>{nan} <=> Identity<double>{1.0}, std::partial_ordering::unordered);
  // 1, 2 is a proper prefix of 1, 2, 0, and a prefix sorts first.
  EXPECT_EQ((NonEmpty<int>{1, {2}} <=> NonEmpty<int>{1, {2, 0}}), std::strong_ordering::less);
}

TEST(Semigroups, RepetitionCounts) {
  using suite_test::errorText;
  // count, default repetition, idempotent-monoid repetition
  struct Case {
    std::int64_t n;
    std::string times, idem;
  };
  // Each column holds either the expected text or the expected error text. Zero copies fail for
  // plain repetition, which has no neutral element to return, but give the empty string for the
  // monoid version; -1 fails in both with different messages.
  for (const Case& c : {Case{0, kStimesPositive, ""}, Case{1, "ab", "ab"}, Case{5, "ababababab", "ab"},
                        Case{-1, kStimesPositive, kStimesNegative}}) {
    std::string got;
    std::string err = errorText([&] { got = stimes(c.n, std::string("ab")); });
    // The value in got counts only when nothing was thrown; otherwise the error text is compared.
    EXPECT_EQ(err == "<no error>" ? got : err, c.times) << c.n;
    // Concatenation is not idempotent, so for 5 the single "ab" shows that this version returns
    // its argument without repeating it.
    err = errorText([&] { got = stimesIdempotentMonoid(c.n, std::string("ab")); });
    EXPECT_EQ(err == "<no error>" ? got : err, c.idem) << c.n;
  }
  // Covers odd, even and power-of-two counts against the plain product 3 * n.
  for (std::int64_t n = 1; n < 40; ++n) EXPECT_EQ(stimes(n, Sum<std::int64_t>{3}).getSum, 3 * n);
  EXPECT_EQ(stimes(7, Min<int>{4}).getMin, 4);
}

TEST(Semigroups, Instances) {
  // EQ is neutral and otherwise the first operand wins, which is how lexicographic comparison
  // chains its parts.
  EXPECT_EQ(combine(Ordering::EQ, Ordering::GT), Ordering::GT);
  EXPECT_EQ(combine(Ordering::LT, Ordering::GT), Ordering::LT);
  EXPECT_EQ(mempty<Ordering>(), Ordering::EQ);
  EXPECT_EQ(mconcat(std::vector<std::u32string>{U"a", U"", U"bc"}), U"abc");
  EXPECT_EQ(sconcat(NonEmpty<std::vector<int>>{{1}, {{2}, {3}}}), (std::vector<int>{1, 2, 3}));
  // An absent operand is neutral; two present ones combine their contents, as the next line shows.
  EXPECT_EQ(combine(std::optional<std::string>(), std::optional<std::string>("x")), "x");
  EXPECT_EQ(combine(std::optional<std::string>("a"), std::optional<std::string>("b")), "ab");
  EXPECT_EQ(combine(Max<int>{2}, Max<int>{5}).getMax, 5);
  EXPECT_EQ(mempty<Product<int>>().getProduct, 1);
  EXPECT_EQ(combine(unit, unit), unit);
}

}  // namespace

}  // namespace classes_test
