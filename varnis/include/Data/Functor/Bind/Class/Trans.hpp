// Data/Functor/Bind/Class/Trans.hpp — Apply and Bind for the platform's
// monad transformers, over an underlying functor that needs only Apply or
// Bind (no unit): `IdentityT`, `ReaderT`, `WriterT` (lazy, strict and
// continuation-passing), `StateT`, `RWST` (lazy, strict and
// continuation-passing), `ContT`, `ExceptT`, `ErrorT`, `MaybeT`, `ListT`.
//
// What each needs of the inner m and how its `ap` runs:
//   IdentityT, ReaderT          Apply m for ap (m's `<.>`, both given the same environment),
//                               Bind m for bind
//   WriterT (lazy, strict)      Apply m and Semigroup w: m's `<.>` over the two (value, output)
//                               pairs, the left output first; Bind m for bind
//   CPS WriterT, StateT, RWST   Bind m (RWST also Semigroup w): `ap` is bind-then-map
//                               (apDefault over the instance's own bind): mf runs first,
//                               mx from the state (and output so far) mf left
//   ContT                       nothing: one instance for every r and m
//   ExceptT, ErrorT, MaybeT     Monad m: bind-then-map; a failing mf stops, mx never runs
//   ListT                       Apply m for ap (every function on every value, function-major),
//                               Monad m for bind
// `.>`, `<.` and liftF2 are always the class defaults over the
// transformer's own fmap and this `ap`, never the inner m's own operations.
//
//   namespace C = Data::Functor::Bind::Class;
//   using St = platform::StateT<int, platform::IdentityF, int>;
//   St mf(...), mx(...);
//   platform::runStateT(C::ap(mf, mx), 3);     // mf from 3, then mx from the state mf left
//
// The suite is strict, so the lazy and strict variants of WriterT, StateT
// and RWST behave alike here: a pair or triple is always built before it is
// taken apart.
//
// Thread-safety: computations are immutable values; running one is as
// thread-safe as its inner monad.
#pragma once

#include <Data/Functor/Bind/Class.hpp>

#include <platform/trans/ContT.hpp>
#include <platform/trans/ErrorT.hpp>
#include <platform/trans/ExceptT.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/ListT.hpp>
#include <platform/trans/MaybeT.hpp>
#include <platform/trans/RWSCPS.hpp>
#include <platform/trans/RWST.hpp>
#include <platform/trans/ReaderT.hpp>
#include <platform/trans/StateT.hpp>
#include <platform/trans/WriterCPS.hpp>
#include <platform/trans/WriterT.hpp>

#include <memory>
#include <tuple>

namespace Data::Functor::Bind::Class {

namespace detail {
/// `<.>` as apDefault over the instance's own bind and the transformer's own fmap.
template <class T>
struct ApplyFromBind : ApplyDefaults<T> {
  template <class FF, class X>
  static auto ap(const FF& mf, const X& mx) {
    return Bind<T>::bind(mf, [mx](const auto& g) { return platform::Functor<T>::fmap(g, mx); });
  }
};
}  // namespace detail

// ---- IdentityT and ReaderT: nothing added to m ---------------------------------------------------

template <class M>
  requires IsApply<M>
struct Apply<platform::IdentityTF<M>> : ApplyDefaults<platform::IdentityTF<M>> {
  template <class FF, class A>
  static auto ap(const platform::IdentityT<M, FF>& mf, const platform::IdentityT<M, A>& mx) {
    return platform::IdentityT<M, detail::Res<FF, A>>{Apply<M>::ap(mf.runIdentityT, mx.runIdentityT)};
  }
};
template <class M>
  requires IsBind<M>
struct Bind<platform::IdentityTF<M>> : BindDefaults<platform::IdentityTF<M>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::IdentityT<M, A>& m, K&& k) {
    using B = ArgOf<R>;
    return R{Bind<M>::bind(m.runIdentityT, [k = std::decay_t<K>(k)](const A& a) { return Ap<M, B>(k(a).runIdentityT); })};
  }
};

template <class E, class M>
  requires IsApply<M>
struct Apply<platform::ReaderTF<E, M>> : ApplyDefaults<platform::ReaderTF<E, M>> {
  template <class FF, class A>
  static auto ap(const platform::ReaderT<E, M, FF>& mf, const platform::ReaderT<E, M, A>& mx) {
    return platform::ReaderT<E, M, detail::Res<FF, A>>([mf, mx](const E& e) { return Apply<M>::ap(mf.run(e), mx.run(e)); });
  }
};
template <class E, class M>
  requires IsBind<M>
struct Bind<platform::ReaderTF<E, M>> : BindDefaults<platform::ReaderTF<E, M>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::ReaderT<E, M, A>& m, K&& k) {
    return R([m, k = std::decay_t<K>(k)](const E& e) {
      return Bind<M>::bind(m.run(e), [k, e](const A& a) { return k(a).run(e); });
    });
  }
};

// ---- WriterT (lazy and strict): the outputs combined, the left one first --------------------------

namespace detail {
/// Given mx's (x, w2): (g x, w1 <> w2), with mf's (g, w1) kept.
template <class FF, class W>
struct WriterCombine {
  std::pair<FF, W> left;
  template <class A>
  auto operator()(const std::pair<A, W>& right) const {
    return std::pair<detail::Res<FF, A>, W>(left.first(right.first), platform::Semigroup<W>::combine(left.second, right.second));
  }
};
}  // namespace detail

template <class W, class M, class V>
  requires IsApply<M> && platform::IsSemigroup<W>
struct Apply<platform::WriterTF<W, M, V>> : ApplyDefaults<platform::WriterTF<W, M, V>> {
  template <class FF, class A>
  static auto ap(const platform::WriterT<W, M, FF, V>& mf, const platform::WriterT<W, M, A, V>& mx) {
    auto combine = platform::Functor<M>::fmap(
        [](const std::pair<FF, W>& p) { return detail::WriterCombine<FF, W>{p}; }, mf.runWriterT);
    return platform::WriterT<W, M, detail::Res<FF, A>, V>{Apply<M>::ap(combine, mx.runWriterT)};
  }
};
template <class W, class M, class V>
  requires IsBind<M> && platform::IsSemigroup<W>
struct Bind<platform::WriterTF<W, M, V>> : BindDefaults<platform::WriterTF<W, M, V>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::WriterT<W, M, A, V>& m, K&& k) {
    using B = ArgOf<R>;
    return R{Bind<M>::bind(m.runWriterT, [k = std::decay_t<K>(k)](const std::pair<A, W>& p) {
      return platform::Functor<M>::fmap(
          [w1 = p.second](const std::pair<B, W>& q) {
            return std::pair<B, W>(q.first, platform::Semigroup<W>::combine(w1, q.second));
          },
          k(p.first).runWriterT);
    })};
  }
};

// ---- continuation-passing WriterT: the output so far passed on, no <> here -------------------------

template <class W, class M>
  requires IsBind<M>
struct Bind<platform::CpsWriterTF<W, M>> : BindDefaults<platform::CpsWriterTF<W, M>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::CpsWriterT<W, M, A>& m, K&& k) {
    return R([m, k = std::decay_t<K>(k)](W w0) {
      return Bind<M>::bind(m.run(std::move(w0)), [k](const std::pair<A, W>& p) { return k(p.first).run(p.second); });
    });
  }
};
template <class W, class M>
  requires IsBind<M>
struct Apply<platform::CpsWriterTF<W, M>> : detail::ApplyFromBind<platform::CpsWriterTF<W, M>> {};

// ---- StateT (lazy and strict): each computation from the state the last one left ------------------

template <class S, class M, class V>
  requires IsBind<M>
struct Bind<platform::StateTF<S, M, V>> : BindDefaults<platform::StateTF<S, M, V>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::StateT<S, M, A, V>& m, K&& k) {
    return R([m, k = std::decay_t<K>(k)](S s0) {
      return Bind<M>::bind(m.run(std::move(s0)), [k](const std::pair<A, S>& p) { return k(p.first).run(p.second); });
    });
  }
};
template <class S, class M, class V>
  requires IsBind<M>
struct Apply<platform::StateTF<S, M, V>> : detail::ApplyFromBind<platform::StateTF<S, M, V>> {};

// ---- RWST (lazy and strict, and continuation-passing) -----------------------------------------------

template <class E, class W, class S, class M, class V>
  requires IsBind<M> && platform::IsSemigroup<W>
struct Bind<platform::RWSTF<E, W, S, M, V>> : BindDefaults<platform::RWSTF<E, W, S, M, V>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::RWST<E, W, S, M, A, V>& m, K&& k) {
    using B = ArgOf<R>;
    return R([m, k = std::decay_t<K>(k)](const E& e, S s0) {
      return Bind<M>::bind(m.run(e, std::move(s0)), [k, e](const std::tuple<A, S, W>& t) {
        return platform::Functor<M>::fmap(
            [w1 = std::get<2>(t)](const std::tuple<B, S, W>& u) {
              return std::tuple<B, S, W>(std::get<0>(u), std::get<1>(u), platform::Semigroup<W>::combine(w1, std::get<2>(u)));
            },
            k(std::get<0>(t)).run(e, std::get<1>(t)));
      });
    });
  }
};
template <class E, class W, class S, class M, class V>
  requires IsBind<M> && platform::IsSemigroup<W>
struct Apply<platform::RWSTF<E, W, S, M, V>> : detail::ApplyFromBind<platform::RWSTF<E, W, S, M, V>> {};

template <class E, class W, class S, class M>
  requires IsBind<M>
struct Bind<platform::CpsRWSTF<E, W, S, M>> : BindDefaults<platform::CpsRWSTF<E, W, S, M>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::CpsRWST<E, W, S, M, A>& m, K&& k) {
    return R([m, k = std::decay_t<K>(k)](const E& e, S s0, W w0) {
      return Bind<M>::bind(m.run(e, std::move(s0), std::move(w0)), [k, e](const std::tuple<A, S, W>& t) {
        return k(std::get<0>(t)).run(e, std::get<1>(t), std::get<2>(t));
      });
    });
  }
};
template <class E, class W, class S, class M>
  requires IsBind<M>
struct Apply<platform::CpsRWSTF<E, W, S, M>> : detail::ApplyFromBind<platform::CpsRWSTF<E, W, S, M>> {};

// ---- ContT: continuations only; one instance for every r and m -------------------------------------

template <class Rt, class M>
struct Apply<platform::ContTF<Rt, M>> : ApplyDefaults<platform::ContTF<Rt, M>> {
  /// mf runs first; mx runs once each time mf calls its continuation.
  template <class FF, class A>
  static auto ap(const platform::ContT<Rt, M, FF>& mf, const platform::ContT<Rt, M, A>& mx) {
    using B = detail::Res<FF, A>;
    using CB = typename platform::ContT<Rt, M, B>::Cont;
    using CF = typename platform::ContT<Rt, M, FF>::Cont;
    using CA = typename platform::ContT<Rt, M, A>::Cont;
    return platform::ContT<Rt, M, B>([mf, mx](const CB& c) {
      return mf.run(CF([mx, c](const FF& g) { return mx.run(CA([g, c](const A& x) { return c(g(x)); })); }));
    });
  }
};
template <class Rt, class M>
struct Bind<platform::ContTF<Rt, M>> : BindDefaults<platform::ContTF<Rt, M>> {
  /// k x runs once each time ma calls its continuation with x.
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::ContT<Rt, M, A>& m, K&& k) {
    using CA = typename platform::ContT<Rt, M, A>::Cont;
    return R([m, k = std::decay_t<K>(k)](const typename R::Cont& c) {
      return m.run(CA([k, c](const A& x) { return k(x).run(c); }));
    });
  }
};

// ---- ExceptT, ErrorT, MaybeT: the first failure stops everything --------------------------------------

template <class Kind, class E, class M>
  requires platform::IsMonad<M>
struct Bind<platform::detail::EitherTF<Kind, E, M>> : BindDefaults<platform::detail::EitherTF<Kind, E, M>> {
  /// A Left is returned as it is; k is not called.
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::detail::EitherT<Kind, E, M, A>& m, K&& k) {
    using B = ArgOf<R>;
    return R{platform::Monad<M>::bind(m.run, [k = std::decay_t<K>(k)](const platform::Either<E, A>& e) {
      if (e.isLeft()) return platform::Applicative<M>::pure(platform::Either<E, B>(platform::Left(e.left())));
      return Ap<M, platform::Either<E, B>>(k(e.right()).run);
    })};
  }
};
template <class Kind, class E, class M>
  requires platform::IsMonad<M>
struct Apply<platform::detail::EitherTF<Kind, E, M>> : detail::ApplyFromBind<platform::detail::EitherTF<Kind, E, M>> {};

template <class M>
  requires platform::IsMonad<M>
struct Bind<platform::MaybeTF<M>> : BindDefaults<platform::MaybeTF<M>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::MaybeT<M, A>& m, K&& k) {
    return platform::Monad<platform::MaybeTF<M>>::bind(m, std::forward<K>(k));
  }
};
template <class M>
  requires platform::IsMonad<M>
struct Apply<platform::MaybeTF<M>> : detail::ApplyFromBind<platform::MaybeTF<M>> {};

// ---- ListT: every function on every value, function-major ---------------------------------------------

namespace detail {
/// The list applicative's application of a list of functions, as a function on lists.
template <class FF>
struct ApplyList {
  std::vector<FF> fs;
  template <class A>
  auto operator()(const std::vector<A>& xs) const {
    return platform::Applicative<platform::ListF>::apply(fs, xs);
  }
};
}  // namespace detail

template <class M>
  requires IsApply<M>
struct Apply<platform::ListTF<M>> : ApplyDefaults<platform::ListTF<M>> {
  template <class FF, class A>
  static auto ap(const platform::ListT<M, FF>& mf, const platform::ListT<M, A>& mx) {
    auto lifted = platform::Functor<M>::fmap([](const std::vector<FF>& fs) { return detail::ApplyList<FF>{fs}; }, mf.runListT);
    return platform::ListT<M, detail::Res<FF, A>>{Apply<M>::ap(lifted, mx.runListT)};
  }
};
template <class M>
  requires IsApply<M> && platform::IsMonad<M>
struct Bind<platform::ListTF<M>> : BindDefaults<platform::ListTF<M>> {
  template <class A, class K, class R = detail::Res<K, A>>
  static R bind(const platform::ListT<M, A>& m, K&& k) {
    return platform::Monad<platform::ListTF<M>>::bind(m, std::forward<K>(k));
  }
};

}  // namespace Data::Functor::Bind::Class
