// platform/combinators/Product.hpp — the product of two functors (namespace
// platform::functor, beside the monoid wrapper platform::Product): `Pair`
// holds an F-value and a G-value of the same element type.
//
//   using namespace platform;
//   auto p = functor::Pair(std::vector<int>{1, 2}, std::optional<int>(3));   // Product<ListF, MaybeF, int>
//   fmap([](int x) { return x * 10; }, p);                                   // Pair {10, 20} (30)
//   toList(p);                                                               // {1, 2, 3}
//
// Every class works on the two components apart (the first F's, then the
// second G's): bind applies the continuation once for each component; a
// traversal runs the first component's effects first. Over two consumers
// it is a consumer, component by component.
// Thread-safety: values are immutable.
#pragma once

#include <platform/detail/Wrapper.hpp>

namespace platform {
namespace functor {

// Keeps an F-structure and a G-structure side by side and gives the pair the classes that its
// halves support. An instance runs F's operation on first and G's on second, then packs the two
// results into a new Product. The halves meet only where a result has to be joined: folds thread
// one accumulator through both, traversals combine two effects, and comparisons merge two
// verdicts. Since both halves use the caller's function, it is passed on as an lvalue or copied,
// not forwarded.
template <class F, class G, class A>
struct Product {
  Ap<F, A> first;
  Ap<G, A> second;
  friend bool operator==(const Product&, const Product&) = default;
};
// The pair with its element type left open, the form on which the class templates are specialised.
// TyConOf leads back to it from a full Product.
template <class F, class G>
struct ProductF {
  template <class A>
  using ap = Product<F, G, A>;
};
/// The constructor, with F and G found from the two values.
template <class X, class Y>
  requires std::is_same_v<ArgOf<X>, ArgOf<Y>>
Product<TyCon<X>, TyCon<Y>, ArgOf<X>> Pair(X x, Y y) {
  // The constraint compares element types exactly, so Pair of a std::vector<int> and a
  // std::optional<long> does not compile.
  return {std::move(x), std::move(y)};
}

}  // namespace functor

template <class F, class G, class A>
struct TyConOf<functor::Product<F, G, A>> {
  using type = functor::ProductF<F, G>;
  using arg = A;
};

template <class F, class G>
struct Functor<functor::ProductF<F, G>, std::enable_if_t<IsFunctor<F> && IsFunctor<G>>>
    : FunctorDefaults<functor::ProductF<F, G>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const functor::Product<F, G, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // f is used twice, so forwarding it to the first call could leave a moved-from function for
    // the second. Braced initialisation evaluates left to right: F's mapping comes before G's.
    return functor::Product<F, G, B>{Functor<F>::fmap(f, x.first), Functor<G>::fmap(f, x.second)};
  }
};
template <class F, class G>
struct Applicative<functor::ProductF<F, G>, std::enable_if_t<IsApplicative<F> && IsApplicative<G>>>
    : ApplicativeDefaults<functor::ProductF<F, G>> {
  template <class A>
  static functor::Product<F, G, A> pure(A a) {
    // a goes to both halves as an lvalue; moving it into the first would leave the second without
    // its value.
    return {Applicative<F>::pure(a), Applicative<G>::pure(a)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const functor::Product<F, G, A>& x, const functor::Product<F, G, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    // Halves combine only with their counterparts: under plus, Pair {1, 2} (3) and Pair {10} (20)
    // give Pair {11, 12} (23).
    return functor::Product<F, G, B>{Applicative<F>::liftA2(f, x.first, y.first),
                                     Applicative<G>::liftA2(f, x.second, y.second)};
  }
};
template <class F, class G>
struct Monad<functor::ProductF<F, G>, std::enable_if_t<IsMonad<F> && IsMonad<G>>>
    : MonadDefaults<functor::ProductF<F, G>> {
  // The continuation returns a whole Product, but each half keeps only its own component of it.
  // With m = Pair {1, 2} (3) and k(a) = Pair {a, a * 10} (a + 1), the first half gives {1, 10, 2,
  // 20} and the second (4).
  template <class A, class K>
  static auto bind(const functor::Product<F, G, A>& m, K&& k) {
    using B = ArgOf<std::invoke_result_t<K&, const A&>>;
    // A copy that both lambdas capture in turn, so neither refers to the caller's k. The captured
    // copy is const inside them, so k must be callable as const.
    auto kd = std::decay_t<K>(k);
    return functor::Product<F, G, B>{Monad<F>::bind(m.first, [kd](const A& a) { return kd(a).first; }),
                                     Monad<G>::bind(m.second, [kd](const A& a) { return kd(a).second; })};
  }
  // Runs two independent loops from the same seed, one following the first component of each step
  // and one the second. They may take different numbers of steps, and each discards the other
  // component that step computes.
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    auto s = std::decay_t<StepFn>(step);
    // seed is passed as an lvalue here because the second loop starts from it too; only that last
    // use moves it.
    auto l = Monad<F>::loop([s](const A& a) { return s(a).first; }, seed);
    auto r = Monad<G>::loop([s](const A& a) { return s(a).second; }, std::move(seed));
    // The result's element type is read from l, so r must have the same one.
    return functor::Product<F, G, ArgOf<decltype(l)>>{std::move(l), std::move(r)};
  }
};
template <class F, class G>
struct Alternative<functor::ProductF<F, G>, std::enable_if_t<IsAlternative<F> && IsAlternative<G>>> {
  template <class A>
  static functor::Product<F, G, A> empty() {
    // Both halves must be empty for the pair to be neutral in alt, which chooses in each half
    // separately.
    return {Alternative<F>::template empty<A>(), Alternative<G>::template empty<A>()};
  }
  template <class A>
  static functor::Product<F, G, A> alt(const functor::Product<F, G, A>& a, const functor::Product<F, G, A>& b) {
    // The choice is made per half, so the result can mix the operands: if a.second is an empty
    // optional and b.second holds 5, the second half is 5 whatever happens in the first.
    return {Alternative<F>::alt(a.first, b.first), Alternative<G>::alt(a.second, b.second)};
  }
};
template <class F, class G>
struct MonadPlus<functor::ProductF<F, G>, std::enable_if_t<IsMonadPlus<F> && IsMonadPlus<G>>>
    : MonadPlusDefaults<functor::ProductF<F, G>> {};
template <class F, class G>
struct Foldable<functor::ProductF<F, G>, std::enable_if_t<IsFoldable<F> && IsFoldable<G>>>
    : FoldableDefaults<functor::ProductF<F, G>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const functor::Product<F, G, A>& x) {
    // The inner call folds second, and its result seeds the fold of first. Pair {1, 2} (3) becomes
    // f(1, f(2, f(3, z))); with minus and z = 0 that is 2.
    return Foldable<F>::foldr(f, Foldable<G>::foldr(f, std::move(z), x.second), x.first);
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const functor::Product<F, G, A>& x) {
    // The nesting is the reverse of foldr's, since a left fold consumes first before second:
    // f(f(f(z, 1), 2), 3), which is -6 with minus and z = 0.
    return Foldable<G>::foldl(f, Foldable<F>::foldl(f, std::move(z), x.first), x.second);
  }
};
template <class F, class G>
struct Traversable<functor::ProductF<F, G>, std::enable_if_t<IsTraversable<F> && IsTraversable<G>>>
    : TraversableDefaults<functor::ProductF<F, G>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const functor::Product<F, G, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // Each half is traversed into an H-value, and H's liftA2 joins them with first as the left
    // operand. With optional as H, a single empty result in either half empties the whole.
    return Applicative<H>::liftA2(
        [](const Ap<F, B>& l, const Ap<G, B>& r) { return functor::Product<F, G, B>{l, r}; },
        Traversable<F>::template traverse<H>(f, x.first), Traversable<G>::template traverse<H>(f, x.second));
  }
};
// One half that is never empty is enough for the pair to have an element, hence the "or". Both
// still need Foldable, because a fold passes through both.
template <class F, class G>
struct Foldable1<functor::ProductF<F, G>, std::enable_if_t<IsFoldable<F> && IsFoldable<G> &&
                                                           (IsFoldable1<F> || IsFoldable1<G>)>>
    : Foldable1Defaults<functor::ProductF<F, G>> {};

template <class F, class G>
struct Contravariant<functor::ProductF<F, G>, std::enable_if_t<IsContravariant<F> && IsContravariant<G>>>
    : ContravariantDefaults<functor::ProductF<F, G>> {
  // A appears only in the return type, so callers have to name it. Each half then adapts its own
  // consumer of B with the same f.
  template <class A, class Fn, class B>
  static functor::Product<F, G, A> contramap(Fn&& f, const functor::Product<F, G, B>& x) {
    return {Contravariant<F>::template contramap<A>(f, x.first), Contravariant<G>::template contramap<A>(f, x.second)};
  }
};
template <class F, class G>
struct Divisible<functor::ProductF<F, G>, std::enable_if_t<IsDivisible<F> && IsDivisible<G>>> {
  // x and y are paired by component, x.first with y.first and x.second with y.second. Both halves
  // receive split and apply it on their own.
  template <class A, class Fn, class B, class C>
  static functor::Product<F, G, A> divide(Fn&& split, const functor::Product<F, G, B>& x,
                                          const functor::Product<F, G, C>& y) {
    return {Divisible<F>::template divide<A>(split, x.first, y.first),
            Divisible<G>::template divide<A>(split, x.second, y.second)};
  }
  template <class A>
  static functor::Product<F, G, A> conquer() {
    return {Divisible<F>::template conquer<A>(), Divisible<G>::template conquer<A>()};
  }
};
template <class F, class G>
struct Decidable<functor::ProductF<F, G>, std::enable_if_t<IsDecidable<F> && IsDecidable<G>>> {
  // Each half consults pick by itself, so the halves take the same branch for an input only if
  // pick answers consistently.
  template <class A, class Fn, class B, class C>
  static functor::Product<F, G, A> choose(Fn&& pick, const functor::Product<F, G, B>& x,
                                          const functor::Product<F, G, C>& y) {
    return {Decidable<F>::template choose<A>(pick, x.first, y.first),
            Decidable<G>::template choose<A>(pick, x.second, y.second)};
  }
  template <class A, class Fn>
  static functor::Product<F, G, A> lose(Fn&& f) {
    // No consumer is passed in; f alone lets each half build its own.
    return {Decidable<F>::template lose<A>(f), Decidable<G>::template lose<A>(f)};
  }
};

// ---- the lifted classes: the first components, then the second ones --------------------------

template <class F, class G>
struct Eq1<functor::ProductF<F, G>, std::enable_if_t<IsEq1<F> && IsEq1<G>>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const functor::Product<F, G, A>& x, const functor::Product<F, G, B>& y) {
    // Short-circuits: if the first components differ, the second ones are not compared.
    return Eq1<F>::liftEq(eq, x.first, y.first) && Eq1<G>::liftEq(eq, x.second, y.second);
  }
};
template <class F, class G>
struct Ord1<functor::ProductF<F, G>, std::enable_if_t<IsOrd1<F> && IsOrd1<G>>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const functor::Product<F, G, A>& x, const functor::Product<F, G, B>& y) {
    // Lexicographic order: Pair {1} (9) is LT against Pair {2} (0), since the second components
    // count only after an EQ here.
    Ordering o = Ord1<F>::liftCompare(cmp, x.first, y.first);
    return o == Ordering::EQ ? Ord1<G>::liftCompare(cmp, x.second, y.second) : o;
  }
};
/// "Pair x y".
template <class F, class G>
struct Show1<functor::ProductF<F, G>, std::enable_if_t<IsShow1<F> && IsShow1<G>>>
    : Show1Defaults<functor::ProductF<F, G>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const functor::Product<F, G, A>& x) {
    // The lambdas adapt F's and G's printers to the shape showsBinaryWith takes, each carrying the
    // same sp and sl for the elements.
    showsBinaryWith([&](std::string& o, int p, const Ap<F, A>& l) { Show1<F>::liftShowsPrec(sp, sl, o, p, l); },
                    [&](std::string& o, int p, const Ap<G, A>& r) { Show1<G>::liftShowsPrec(sp, sl, o, p, r); }, "Pair",
                    out, d, x.first, x.second);
  }
};

}  // namespace platform
