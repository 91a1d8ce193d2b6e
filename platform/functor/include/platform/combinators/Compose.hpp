// platform/combinators/Compose.hpp — the composition of two functors: an
// F-structure of G-structures, seen as one structure of their elements.
//
//   using namespace platform;
//   Compose<ListF, MaybeF, int> c{{std::optional<int>(1), std::nullopt}};
//   fmap([](int x) { return x + 1; }, c).getCompose;      // {2, nullopt}
//   toList(c);                                            // {1}
//
// Applicative: F's liftA2 over G's (the left operand stays on the left in
// both layers); Alternative: F's choice, the inner G-values never combined.
// The folds walk F in its order and each inner G-structure whole where it
// stands. Over a functor F and a consumer G it is a consumer: contramap
// maps the inner consumers; divide and choose (an applicative F) combine
// them with F's liftA2; conquer and lose are F's pure of G's.
// Thread-safety: as the payload's values.
#pragma once

#include <platform/detail/Wrapper.hpp>

namespace platform {

// Nests one functor's structures inside another's and gives the pair the class instances that its
// two layers support together. Each operation hands the outer constructor's version a lambda that
// runs the inner constructor's version on one inner structure, then puts the result back in the
// wrapper. The conditions on F and G select which instances exist, and they often differ between
// the layers. No state is shared: operations read their operands through const references and
// build new values.
template <class F, class G, class A>
struct Compose {
  Ap<F, Ap<G, A>> getCompose;
  friend bool operator==(const Compose&, const Compose&) = default;
};
// Fixes both layers and leaves the element type open, so the class instances below can be
// specialised on it.
template <class F, class G>
struct ComposeF {
  template <class A>
  using ap = Compose<F, G, A>;
};
template <class F, class G, class A>
struct TyConOf<Compose<F, G, A>> {
  using type = ComposeF<F, G>;
  using arg = A;
};

template <class F, class G>
struct Functor<ComposeF<F, G>, std::enable_if_t<IsFunctor<F> && IsFunctor<G>>> : FunctorDefaults<ComposeF<F, G>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Compose<F, G, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // The closure owns a decayed copy of f, so it does not depend on the caller's callable staying
    // alive.
    return Compose<F, G, B>{
        Functor<F>::fmap([f = std::decay_t<Fn>(f)](const Ap<G, A>& g) { return Functor<G>::fmap(f, g); }, x.getCompose)};
  }
};
template <class F, class G>
struct Applicative<ComposeF<F, G>, std::enable_if_t<IsApplicative<F> && IsApplicative<G>>>
    : ApplicativeDefaults<ComposeF<F, G>> {
  template <class A>
  static Compose<F, G, A> pure(A a) {
    // The value is wrapped from the inside out: with a list of optionals, 3 becomes optional(3)
    // and then {optional(3)}.
    return {Applicative<F>::pure(Applicative<G>::pure(std::move(a)))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Compose<F, G, A>& x, const Compose<F, G, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    // The outer liftA2 pairs whole inner structures, and the inner one pairs their elements. For
    // lists of optionals, {1, nullopt} and {10} under addition give {11, nullopt}.
    return Compose<F, G, B>{Applicative<F>::liftA2(
        [f = std::decay_t<Fn>(f)](const Ap<G, A>& ga, const Ap<G, C>& gc) { return Applicative<G>::liftA2(f, ga, gc); },
        x.getCompose, y.getCompose)};
  }
};
// G need not be an Alternative, since only the outer layer chooses.
template <class F, class G>
struct Alternative<ComposeF<F, G>, std::enable_if_t<IsAlternative<F> && IsApplicative<G>>> {
  template <class A>
  static Compose<F, G, A> empty() {
    // The outer structure itself is empty: for a list of optionals this is {}, not {nullopt}.
    return {Alternative<F>::template empty<Ap<G, A>>()};
  }
  template <class A>
  static Compose<F, G, A> alt(const Compose<F, G, A>& a, const Compose<F, G, A>& b) {
    // With optional outside and list inside, a present but empty list on the left still wins over
    // {1} on the right, because only the outer layer is examined.
    return {Alternative<F>::alt(a.getCompose, b.getCompose)};
  }
};
template <class F, class G>
struct Foldable<ComposeF<F, G>, std::enable_if_t<IsFoldable<F> && IsFoldable<G>>> : FoldableDefaults<ComposeF<F, G>> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Compose<F, G, A>& x) {
    // The accumulator leaving one inner fold enters the next, from the right: {{1, 2}, {3}} gives
    // f(1, f(2, f(3, z))). Here f is held by reference, so the lambda is valid only during this
    // call.
    return Foldable<F>::foldr([&f](const Ap<G, A>& g, B acc) { return Foldable<G>::foldr(f, std::move(acc), g); },
                              std::move(z), x.getCompose);
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const Compose<F, G, A>& x) {
    // The same threading from the left: {{1, 2}, {3}} gives f(f(f(z, 1), 2), 3).
    return Foldable<F>::foldl([&f](B acc, const Ap<G, A>& g) { return Foldable<G>::foldl(f, std::move(acc), g); },
                              std::move(z), x.getCompose);
  }
};
template <class F, class G>
struct Traversable<ComposeF<F, G>, std::enable_if_t<IsTraversable<F> && IsTraversable<G>>>
    : TraversableDefaults<ComposeF<F, G>> {
  template <class H, class Fn, class A>
  static auto traverse(Fn&& f, const Compose<F, G, A>& x) {
    using B = ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // Each inner traversal yields an H of a G-structure, and the outer traversal gathers these
    // into one H around the whole nested value.
    auto outer = Traversable<F>::template traverse<H>(
        [f = std::decay_t<Fn>(f)](const Ap<G, A>& g) { return Traversable<G>::template traverse<H>(f, g); }, x.getCompose);
    // This last map only restores the wrapper inside H; it adds no effects of its own.
    return Functor<H>::fmap([](const Ap<F, Ap<G, B>>& y) { return Compose<F, G, B>{y}; }, outer);
  }
};
// Both layers must be Foldable1: a non-empty outer structure of possibly empty inner ones could
// still hold no element.
template <class F, class G>
struct Foldable1<ComposeF<F, G>, std::enable_if_t<IsFoldable1<F> && IsFoldable1<G>>>
    : Foldable1Defaults<ComposeF<F, G>> {};

template <class F, class G>
struct Contravariant<ComposeF<F, G>, std::enable_if_t<IsFunctor<F> && IsContravariant<G>>>
    : ContravariantDefaults<ComposeF<F, G>> {
  // A comes first so that callers can name it explicitly; it is f's input type and cannot be
  // deduced from the arguments.
  template <class A, class Fn, class B>
  static Compose<F, G, A> contramap(Fn&& f, const Compose<F, G, B>& x) {
    return {Functor<F>::fmap(
        [f = std::decay_t<Fn>(f)](const Ap<G, B>& g) { return Contravariant<G>::template contramap<A>(f, g); },
        x.getCompose)};
  }
};
template <class F, class G>
struct Divisible<ComposeF<F, G>, std::enable_if_t<IsApplicative<F> && IsDivisible<G>>> {
  template <class A, class Fn, class B, class C>
  static Compose<F, G, A> divide(Fn&& split, const Compose<F, G, B>& x, const Compose<F, G, C>& y) {
    // The outer structures combine as in any liftA2, so lists of 2 and 3 consumers give 6 divided
    // consumers, each with its own use of the copied split.
    return {Applicative<F>::liftA2(
        [split = std::decay_t<Fn>(split)](const Ap<G, B>& gb, const Ap<G, C>& gc) {
          return Divisible<G>::template divide<A>(split, gb, gc);
        },
        x.getCompose, y.getCompose)};
  }
  template <class A>
  static Compose<F, G, A> conquer() {
    return {Applicative<F>::pure(Divisible<G>::template conquer<A>())};
  }
};
template <class F, class G>
struct Decidable<ComposeF<F, G>, std::enable_if_t<IsApplicative<F> && IsDecidable<G>>> {
  template <class A, class Fn, class B, class C>
  static Compose<F, G, A> choose(Fn&& pick, const Compose<F, G, B>& x, const Compose<F, G, C>& y) {
    // The outer effects of both operands are combined before any input exists; pick decides only
    // within each resulting inner consumer.
    return {Applicative<F>::liftA2(
        [pick = std::decay_t<Fn>(pick)](const Ap<G, B>& gb, const Ap<G, C>& gc) {
          return Decidable<G>::template choose<A>(pick, gb, gc);
        },
        x.getCompose, y.getCompose)};
  }
  template <class A, class Fn>
  static Compose<F, G, A> lose(Fn&& f) {
    // The inner consumer is built at once, so f can be forwarded directly instead of being copied
    // into a closure.
    return {Applicative<F>::pure(Decidable<G>::template lose<A>(std::forward<Fn>(f)))};
  }
};

// ---- the lifted classes: the outer layer's, with the inner layer's as its element operation ----

template <class F, class G>
struct Eq1<ComposeF<F, G>, std::enable_if_t<IsEq1<F> && IsEq1<G>>> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const Compose<F, G, A>& x, const Compose<F, G, B>& y) {
    // F decides how the outer shapes compare and calls the lambda for pairs of inner structures,
    // which G compares using eq. A and B may differ.
    return Eq1<F>::liftEq([&eq](const Ap<G, A>& a, const Ap<G, B>& b) { return Eq1<G>::liftEq(eq, a, b); }, x.getCompose,
                          y.getCompose);
  }
};
template <class F, class G>
struct Ord1<ComposeF<F, G>, std::enable_if_t<IsOrd1<F> && IsOrd1<G>>> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const Compose<F, G, A>& x, const Compose<F, G, B>& y) {
    return Ord1<F>::liftCompare([&cmp](const Ap<G, A>& a, const Ap<G, B>& b) { return Ord1<G>::liftCompare(cmp, a, b); },
                                x.getCompose, y.getCompose);
  }
};
/// "Compose x", x written by F's lifted writer over G's.
template <class F, class G>
struct Show1<ComposeF<F, G>, std::enable_if_t<IsShow1<F> && IsShow1<G>>> : Show1Defaults<ComposeF<F, G>> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const Compose<F, G, A>& x) {
    // Shows one inner structure at the precedence F supplies, with sp and sl still handling the
    // elements.
    auto spG = [&sp, &sl](std::string& o, int p, const Ap<G, A>& g) { Show1<G>::liftShowsPrec(sp, sl, o, p, g); };
    // Shows a run of inner structures, for an F that writes its contents through the list writer.
    // Both writers refer to sp and sl, so they must not outlive this call.
    auto slG = [&sp, &sl](std::string& o, const std::vector<Ap<G, A>>& gs) { Show1<G>::liftShowList(sp, sl, o, gs); };
    showsUnaryWith([&](std::string& o, int p, const Ap<F, Ap<G, A>>& f) { Show1<F>::liftShowsPrec(spG, slG, o, p, f); },
                   "Compose", out, d, x.getCompose);
  }
};

}  // namespace platform
