// Data/Functor/Bind/Trans.hpp — lifting a Bind computation into a monad
// transformer without a unit: the class `BindTrans` (`liftB`), whose
// superclass is the platform's `MonadTrans` (`lift`).
//
// `liftB<T>(m)` turns a computation m of any Bind b (a map, a non-empty
// list, a function, ...) into one of the transformer T over b. It uses only
// b's fmap, and for `ContT` its bind, never a `pure`: the state is paired
// with each result unchanged, the output is `mempty`, the environment is
// ignored.
//
//   namespace T = Data::Functor::Bind::Trans;
//   auto m = platform::ordmap::fromList<int, int>({{1, 10}});
//   auto lifted = T::liftB<platform::StateTT<char>>(m);      // a StateT over Map<int, _>
//   platform::runStateT(lifted, 'q');                          // fromList [(1,(10,'q'))]
//
// Instances: IdentityT, ReaderT, StateT (lazy and strict), WriterT (lazy,
// strict, continuation-passing) and RWST (lazy, strict, continuation-
// passing) over a monoid output, and ContT.
//
// Thread-safety: pure; the lifted computations keep a copy of m.
#pragma once

#include <Data/Functor/Bind/Class/Trans.hpp>

#include <platform/trans/MonadTrans.hpp>

namespace Data::Functor::Bind::Trans {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;

template <class T, class = void>
struct BindTrans;

/// The class: the platform's MonadTrans and liftB (probed over a non-empty list, which has no unit).
template <class T>
concept IsBindTrans = platform::IsMonadTrans<T> && requires(const platform::NonEmpty<platform::detail::ProbeA>& m) {
  { BindTrans<T>::liftB(m) } -> std::same_as<Ap<typename T::template on<platform::NonEmptyF>, platform::detail::ProbeA>>;
};

template <class T, class X>
  requires Class::IsBind<TyCon<X>>
auto liftB(const X& m) {
  return BindTrans<T>::liftB(m);
}

template <>
struct BindTrans<platform::IdentityTT> {
  template <class X>
  static auto liftB(const X& m) {
    return platform::IdentityT<TyCon<X>, ArgOf<X>>{m};
  }
};
template <class R>
struct BindTrans<platform::ReaderTT<R>> {
  template <class X>
  static auto liftB(const X& m) {
    return platform::ReaderT<R, TyCon<X>, ArgOf<X>>([m](const R&) { return m; });
  }
};
template <class S, class V>
struct BindTrans<platform::StateTT<S, V>> {
  template <class X>
  static auto liftB(const X& m) {
    using A = ArgOf<X>;
    return platform::StateT<S, TyCon<X>, A, V>([m](S s) {
      return platform::Functor<TyCon<X>>::fmap([s](const A& a) { return std::pair<A, S>(a, s); }, m);
    });
  }
};
template <class W, class V>
  requires platform::IsMonoid<W>
struct BindTrans<platform::WriterTT<W, V>> {
  template <class X>
  static auto liftB(const X& m) {
    using A = ArgOf<X>;
    return platform::WriterT<W, TyCon<X>, A, V>{
        platform::Functor<TyCon<X>>::fmap([](const A& a) { return std::pair<A, W>(a, platform::Monoid<W>::mempty()); }, m)};
  }
};
/// Each result paired with the output so far `mappend` mempty, evaluated before the pair is returned.
template <class W>
  requires platform::IsMonoid<W>
struct BindTrans<platform::CpsWriterTT<W>> {
  template <class X>
  static auto liftB(const X& m) {
    using A = ArgOf<X>;
    using B = TyCon<X>;
    auto written = platform::Functor<B>::fmap([](const A& a) { return std::pair<A, W>(a, platform::Monoid<W>::mempty()); }, m);
    return platform::mkWriterT<W, B, A>([written](W w) {
      return platform::Functor<B>::fmap(
          [w](const std::pair<A, W>& p) { return std::pair<A, W>(p.first, platform::Monoid<W>::mappend(w, p.second)); },
          written);
    });
  }
};
template <class R, class W, class S, class V>
  requires platform::IsMonoid<W>
struct BindTrans<platform::RWSTT<R, W, S, V>> {
  template <class X>
  static auto liftB(const X& m) {
    using A = ArgOf<X>;
    return platform::RWST<R, W, S, TyCon<X>, A, V>([m](const R&, S s) {
      return platform::Functor<TyCon<X>>::fmap(
          [s](const A& a) { return std::tuple<A, S, W>(a, s, platform::Monoid<W>::mempty()); }, m);
    });
  }
};
template <class R, class W, class S>
  requires platform::IsMonoid<W>
struct BindTrans<platform::CpsRWSTT<R, W, S>> {
  template <class X>
  static auto liftB(const X& m) {
    using A = ArgOf<X>;
    using B = TyCon<X>;
    return platform::mkRWST<R, W, S, B, A>([m](const R&, S s, W w) {
      auto triples = platform::Functor<B>::fmap(
          [s](const A& a) { return std::tuple<A, S, W>(a, s, platform::Monoid<W>::mempty()); }, m);
      return platform::Functor<B>::fmap(
          [w](const std::tuple<A, S, W>& t) {
            return std::tuple<A, S, W>(std::get<0>(t), std::get<1>(t), platform::Monoid<W>::mappend(w, std::get<2>(t)));
          },
          triples);
    });
  }
};
/// Given the final continuation c: m >>- c, by b's own bind.
template <class Rt>
struct BindTrans<platform::ContTT<Rt>> {
  template <class X>
  static auto liftB(const X& m) {
    using A = ArgOf<X>;
    using C = platform::ContT<Rt, TyCon<X>, A>;
    return C([m](const typename C::Cont& c) { return Class::Bind<TyCon<X>>::bind(m, c); });
  }
};

}  // namespace Data::Functor::Bind::Trans
