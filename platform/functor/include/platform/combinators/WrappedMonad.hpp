// platform/combinators/WrappedMonad.hpp — a monad seen as an applicative:
// mapping by `liftM` (bind, then pure) and application by `ap` (bind the
// functions, then the values), the monad's own order.
//
//   using namespace platform;
//   WrappedMonad<ListF, int> m{{1, 2}};
//   fmap([](int x) { return x * 2; }, m).unwrapMonad;       // {2, 4}
//   platform::join(WrappedMonad<ListF, WrappedMonad<ListF, int>>{...});
//
// Alternative comes from the monad's MonadPlus (mzero, mplus).
// The wrapper has its payload's layout. Thread-safety: as the monad's values.
#pragma once

#include <platform/detail/Wrapper.hpp>

namespace platform {

template <class M, class A>
struct WrappedMonad {
  Ap<M, A> unwrapMonad;
  friend bool operator==(const WrappedMonad&, const WrappedMonad&) = default;
};
template <class M>
struct WrappedMonadF {
  template <class A>
  using ap = WrappedMonad<M, A>;
};
template <class M, class A>
struct TyConOf<WrappedMonad<M, A>> {
  using type = WrappedMonadF<M>;
  using arg = A;
};

template <class M>
struct Functor<WrappedMonadF<M>, std::enable_if_t<IsMonad<M>>> : FunctorDefaults<WrappedMonadF<M>> {
  /// `liftM`: bind, then pure of the image.
  template <class Fn, class A>
  static auto fmap(Fn&& f, const WrappedMonad<M, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return WrappedMonad<M, B>{Monad<M>::bind(
        x.unwrapMonad, [f = std::decay_t<Fn>(f)](const A& a) { return Applicative<M>::pure(B(f(a))); })};
  }
};
template <class M>
struct Applicative<WrappedMonadF<M>, std::enable_if_t<IsMonad<M>>> : ApplicativeDefaults<WrappedMonadF<M>> {
  template <class A>
  static WrappedMonad<M, A> pure(A a) {
    return {Applicative<M>::pure(std::move(a))};
  }
  /// `ap`-style: the left action, then the right, then f of both results.
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const WrappedMonad<M, A>& x, const WrappedMonad<M, C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return WrappedMonad<M, B>{Monad<M>::bind(x.unwrapMonad, [f = std::decay_t<Fn>(f), y](const A& a) {
      return Monad<M>::bind(y.unwrapMonad, [f, a](const C& c) { return Applicative<M>::pure(B(f(a, c))); });
    })};
  }
};
template <class M>
struct Monad<WrappedMonadF<M>, std::enable_if_t<IsMonad<M>>> : MonadDefaults<WrappedMonadF<M>> {
  template <class A, class K>
  static auto bind(const WrappedMonad<M, A>& m, K&& k) {
    auto r = Monad<M>::bind(m.unwrapMonad, [k = std::decay_t<K>(k)](const A& a) { return k(a).unwrapMonad; });
    return WrappedMonad<M, ArgOf<decltype(r)>>{std::move(r)};
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    auto r = Monad<M>::loop([s = std::decay_t<StepFn>(step)](const A& a) { return s(a).unwrapMonad; }, std::move(seed));
    return WrappedMonad<M, ArgOf<decltype(r)>>{std::move(r)};
  }
};
template <class M>
struct Alternative<WrappedMonadF<M>, std::enable_if_t<IsMonadPlus<M>>> {
  template <class A>
  static WrappedMonad<M, A> empty() {
    return {MonadPlus<M>::template mzero<A>()};
  }
  template <class A>
  static WrappedMonad<M, A> alt(const WrappedMonad<M, A>& a, const WrappedMonad<M, A>& b) {
    return {MonadPlus<M>::mplus(a.unwrapMonad, b.unwrapMonad)};
  }
};

}  // namespace platform
