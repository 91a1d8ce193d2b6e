// platform/GenericConsumers.hpp — the generic representations as consumers:
// Contravariant, Divisible and Decidable for U1 (accepts anything), V1 (no
// value at all), Rec1 (the wrapped consumer's own), Prod (`:*:`, part by
// part) and Comp1 (`:.:`, the inner consumers under an applicative outer
// layer), so that a consumer type with a generic view combines through it.
//
//   using namespace platform;
//   using R = generic::ProdF<generic::Rec1F<PredicateF>, generic::Rec1F<PredicateF>>;
//   auto both = Divisible<R>::divide<std::pair<int, int>>(split, x, y);   // each part divides its own
//
// The representations carry no type of their own in `TyCon`, so the class
// members are called through the tag, as above.
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Contravariant.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/detail/Wrapper.hpp>

#include <exception>

namespace platform {

template <>
struct Contravariant<generic::U1F> : ContravariantDefaults<generic::U1F> {
  template <class A, class Fn>
  static generic::U1 contramap(Fn&&, const generic::U1&) {
    return {};
  }
};
template <>
struct Divisible<generic::U1F> {
  template <class A, class Fn>
  static generic::U1 divide(Fn&&, const generic::U1&, const generic::U1&) {
    return {};
  }
  template <class A>
  static generic::U1 conquer() {
    return {};
  }
};
template <>
struct Decidable<generic::U1F> {
  template <class A, class Fn>
  static generic::U1 choose(Fn&&, const generic::U1&, const generic::U1&) {
    return {};
  }
  template <class A, class Fn>
  static generic::U1 lose(Fn&&) {
    return {};
  }
};
/// generic::V1 has no value, so none of these is ever called with one.
template <>
struct Contravariant<generic::V1F> : ContravariantDefaults<generic::V1F> {
  template <class A, class Fn>
  [[noreturn]] static generic::V1 contramap(Fn&&, const generic::V1& v) {
    absurdV1(v);
  }

 private:
  [[noreturn]] static void absurdV1(const generic::V1&) { std::terminate(); }
};

template <class F>
struct detail::WrapperOf<generic::Rec1F<F>> {
  using inner = F;
  template <class A>
  static generic::Rec1<F, A> wrap(Ap<F, A> x) {
    return {std::move(x)};
  }
  template <class A>
  static const Ap<F, A>& unwrap(const generic::Rec1<F, A>& x) {
    return x.unRec1;
  }
  static constexpr unsigned shared = kWrapContravariant;
};

template <class X, class Y>
struct Contravariant<generic::ProdF<X, Y>, std::enable_if_t<IsContravariant<X> && IsContravariant<Y>>>
    : ContravariantDefaults<generic::ProdF<X, Y>> {
  template <class A, class Fn, class L, class R>
  static Ap<generic::ProdF<X, Y>, A> contramap(Fn&& f, const generic::Prod<L, R>& p) {
    return {Contravariant<X>::template contramap<A>(f, p.left), Contravariant<Y>::template contramap<A>(f, p.right)};
  }
};
template <class X, class Y>
struct Divisible<generic::ProdF<X, Y>, std::enable_if_t<IsDivisible<X> && IsDivisible<Y>>> {
  template <class A, class Fn, class L1, class R1, class L2, class R2>
  static Ap<generic::ProdF<X, Y>, A> divide(Fn&& split, const generic::Prod<L1, R1>& p, const generic::Prod<L2, R2>& q) {
    return {Divisible<X>::template divide<A>(split, p.left, q.left), Divisible<Y>::template divide<A>(split, p.right, q.right)};
  }
  template <class A>
  static Ap<generic::ProdF<X, Y>, A> conquer() {
    return {Divisible<X>::template conquer<A>(), Divisible<Y>::template conquer<A>()};
  }
};
template <class X, class Y>
struct Decidable<generic::ProdF<X, Y>, std::enable_if_t<IsDecidable<X> && IsDecidable<Y>>> {
  template <class A, class Fn, class L1, class R1, class L2, class R2>
  static Ap<generic::ProdF<X, Y>, A> choose(Fn&& pick, const generic::Prod<L1, R1>& p, const generic::Prod<L2, R2>& q) {
    return {Decidable<X>::template choose<A>(pick, p.left, q.left), Decidable<Y>::template choose<A>(pick, p.right, q.right)};
  }
  template <class A, class Fn>
  static Ap<generic::ProdF<X, Y>, A> lose(Fn&& f) {
    return {Decidable<X>::template lose<A>(f), Decidable<Y>::template lose<A>(f)};
  }
};

template <class F, class G>
struct Contravariant<generic::Comp1F<F, G>, std::enable_if_t<IsFunctor<F> && IsContravariant<G>>>
    : ContravariantDefaults<generic::Comp1F<F, G>> {
  template <class A, class Fn, class B>
  static generic::Comp1<F, G, A> contramap(Fn&& f, const generic::Comp1<F, G, B>& x) {
    return {Functor<F>::fmap(
        [f = std::decay_t<Fn>(f)](const Ap<G, B>& g) { return Contravariant<G>::template contramap<A>(f, g); }, x.unComp1)};
  }
};
template <class F, class G>
struct Divisible<generic::Comp1F<F, G>, std::enable_if_t<IsApplicative<F> && IsDivisible<G>>> {
  template <class A, class Fn, class B, class C>
  static generic::Comp1<F, G, A> divide(Fn&& split, const generic::Comp1<F, G, B>& x, const generic::Comp1<F, G, C>& y) {
    return {Applicative<F>::liftA2(
        [split = std::decay_t<Fn>(split)](const Ap<G, B>& gb, const Ap<G, C>& gc) {
          return Divisible<G>::template divide<A>(split, gb, gc);
        },
        x.unComp1, y.unComp1)};
  }
  template <class A>
  static generic::Comp1<F, G, A> conquer() {
    return {Applicative<F>::pure(Divisible<G>::template conquer<A>())};
  }
};

}  // namespace platform
