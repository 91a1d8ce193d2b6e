// platform/combinators/Alt.hpp — the monoid of an Alternative functor's
// choice: `combine` is `alt`, `mempty` is `empty`.
//
//   using namespace platform;
//   mconcat(std::vector<Alt<MaybeF, int>>{{std::nullopt}, {1}, {2}}).getAlt;   // optional(1)
//
// Every class of the functor (Functor, Applicative, Monad, Alternative, the
// folds and the consumer classes) is the payload's own, each operation the
// payload's same-named one (its own `then` and `keepLeft` included). The wrapper has
// its payload's layout; wrapping evaluates nothing.
// Thread-safety: as the payload's values.
#pragma once

#include <platform/detail/Wrapper.hpp>

namespace platform {

template <class F, class A>
struct Alt {
  Ap<F, A> getAlt;
  friend bool operator==(const Alt&, const Alt&) = default;
};
template <class F>
struct AltF {
  template <class A>
  using ap = Alt<F, A>;
};
template <class F, class A>
struct TyConOf<Alt<F, A>> {
  using type = AltF<F>;
  using arg = A;
};
template <class F>
struct detail::WrapperOf<AltF<F>> {
  using inner = F;
  template <class A>
  static Alt<F, A> wrap(Ap<F, A> x) {
    return {std::move(x)};
  }
  template <class A>
  static const Ap<F, A>& unwrap(const Alt<F, A>& x) {
    return x.getAlt;
  }
  static constexpr unsigned shared = kWrapFunctor | kWrapFolds | kWrapAlternative | kWrapContravariant | kWrapLifted;
};

template <class F, class A>
struct Semigroup<Alt<F, A>, std::enable_if_t<IsAlternative<F>>> : SemigroupDefaults<Alt<F, A>> {
  static Alt<F, A> combine(const Alt<F, A>& a, const Alt<F, A>& b) { return {Alternative<F>::alt(a.getAlt, b.getAlt)}; }
};
template <class F, class A>
struct Monoid<Alt<F, A>, std::enable_if_t<IsAlternative<F>>> : MonoidDefaults<Alt<F, A>> {
  static Alt<F, A> mempty() { return {Alternative<F>::template empty<A>()}; }
};
template <class F>
struct Applicative<AltF<F>, std::enable_if_t<IsApplicative<F>>> : ApplicativeDefaults<AltF<F>> {
  template <class A>
  static Alt<F, A> pure(A a) {
    return {Applicative<F>::pure(std::move(a))};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Alt<F, A>& x, const Alt<F, C>& y) {
    auto r = Applicative<F>::liftA2(std::forward<Fn>(f), x.getAlt, y.getAlt);
    return Alt<F, ArgOf<decltype(r)>>{std::move(r)};
  }
  /// The payload's own application and sequencing, unchanged.
  template <class FF, class A>
  static auto apply(const Alt<F, FF>& ff, const Alt<F, A>& x) {
    auto r = Applicative<F>::apply(ff.getAlt, x.getAlt);
    return Alt<F, ArgOf<decltype(r)>>{std::move(r)};
  }
  template <class A, class C>
  static Alt<F, C> then(const Alt<F, A>& x, const Alt<F, C>& y) {
    return {Applicative<F>::then(x.getAlt, y.getAlt)};
  }
  template <class A, class C>
  static Alt<F, A> keepLeft(const Alt<F, A>& x, const Alt<F, C>& y) {
    return {Applicative<F>::keepLeft(x.getAlt, y.getAlt)};
  }
};
template <class F>
struct Monad<AltF<F>, std::enable_if_t<IsMonad<F>>> : MonadDefaults<AltF<F>> {
  template <class A, class K>
  static auto bind(const Alt<F, A>& m, K&& k) {
    auto r = Monad<F>::bind(m.getAlt, [k = std::decay_t<K>(k)](const A& a) { return k(a).getAlt; });
    return Alt<F, ArgOf<decltype(r)>>{std::move(r)};
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    auto r = Monad<F>::loop([s = std::decay_t<StepFn>(step)](const A& a) { return s(a).getAlt; }, std::move(seed));
    return Alt<F, ArgOf<decltype(r)>>{std::move(r)};
  }
};

}  // namespace platform
