// Control/Comonad/Trans/Traced.hpp — the traced comonad transformer: a
// comonad W of functions from traces, the traces forming a monoid M. The
// focus is the function in focus applied to mempty; `extend` shifts every
// trace by mappend, so a computation reads the values a relative trace away.
//
// `TracedT<M, W, A>` is a thin wrapper of its functor of functions, the one
// public field `runTracedT` (a W<std::function<A(M)>>). `Traced<M, A>` is
// the plain form over platform::Identity, made by `traced<M>(f)`. The tag of
// `TracedT<M, W, ·>` is `TracedTF<M, W>`; the transformer's is `TracedTT<M>`.
//
//   namespace Tr = Control::Comonad::Trans::Traced;
//   using L = std::vector<int>;
//   auto x = Tr::traced<L>([](const L& t) { return t.size(); });
//   Control::Comonad::extract(x);                                 // 0 (f mempty)
//   Tr::trace(L{1, 2}, x);                                        // 2
//   Tr::trace(L{3}, Tr::trace(L{1, 2}, Control::Comonad::duplicate(x)));  // f [1, 2, 3]: 3
//
// Instances: Functor (W Functor), Applicative (W applicative; no monoid
// needed), Comonad (W comonad, M monoid: the outer trace is the left operand
// of mappend), ComonadApply (W a ComonadApply, M monoid), ComonadTrans (M
// monoid) and ComonadHoist of `TracedTT<M>`, sorvin's Distributive (W
// distributive), and the platform's FunctorWithIndex (W indexed by I: the
// index is the pair (trace, I), the trace first).
//
// Thread-safety: values are immutable; all operations are pure when the
// stored functions are.
#pragma once

#include <Control/Comonad/ComonadApply.hpp>
#include <Control/Comonad/Instances.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Control/Comonad/Trans/detail/Functions.hpp>

#include <Data/Distributive.hpp>

#include <platform/WithIndex.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Control::Comonad::Trans::Traced {

template <class M, class W, class A>
struct TracedT {
  platform::Ap<W, std::function<A(M)>> runTracedT;
};

template <class M, class W>
struct TracedTF {
  template <class A>
  using ap = TracedT<M, W, A>;
};
template <class M>
struct TracedTT {
  template <class W>
  using on = TracedTF<M, W>;
};

/// The plain traced comonad.
template <class M, class A>
using Traced = TracedT<M, platform::IdentityF, A>;

template <class M, class W, class A>
const platform::Ap<W, std::function<A(M)>>& runTracedT(const TracedT<M, W, A>& x) {
  return x.runTracedT;
}
/// The plain traced value of f.
template <class M, class Fn>
auto traced(Fn f) {
  using A = std::decay_t<std::invoke_result_t<Fn&, const M&>>;
  return Traced<M, A>{platform::Identity<std::function<A(M)>>{std::move(f)}};
}
template <class M, class A>
const std::function<A(M)>& runTraced(const Traced<M, A>& x) {
  return x.runTracedT.runIdentity;
}
/// The value at trace m: W's extract of the functions, applied to m (no
/// monoid operation is used).
template <class M, class W, class A>
requires IsComonad<W> A trace(const std::type_identity_t<M>& m, const TracedT<M, W, A>& x) {
  return detail::focus<W>(x.runTracedT)(m);
}
/// Each stored function f as m -> (f m, g m).
template <class G, class M, class W, class A>
requires platform::IsFunctor<W>
auto listens(G&& g, const TracedT<M, W, A>& x) {
  using B = std::decay_t<std::invoke_result_t<G&, const M&>>;
  using P = std::pair<A, B>;
  auto r = platform::Functor<W>::fmap(
      [g = std::decay_t<G>(g)](const std::function<A(M)>& f) {
        return std::function<P(M)>([g, k = detail::Kept(f)](const M& m) { return P((*k)(m), g(m)); });
      },
      x.runTracedT);
  return TracedT<M, W, P>{std::move(r)};
}
/// Each stored function f as m -> (f m, m).
template <class M, class W, class A>
requires platform::IsFunctor<W>
auto listen(const TracedT<M, W, A>& x) {
  return listens([](const M& m) { return m; }, x);
}
/// Each stored function f as m -> f (g m).
template <class G, class M, class W, class A>
requires platform::IsFunctor<W> TracedT<M, W, A> censor(G&& g, const TracedT<M, W, A>& x) {
  auto r = platform::Functor<W>::fmap(
      [g = std::decay_t<G>(g)](const std::function<A(M)>& f) {
        return std::function<A(M)>([g, k = detail::Kept(f)](const M& m) { return (*k)(g(m)); });
      },
      x.runTracedT);
  return {std::move(r)};
}

/// The type constructor "TracedT" and the promoted constructor "'TracedT" of module
/// "Control.Comonad.Trans.Traced" in morrek's package.
MORREK_API const platform::data::TyConRecord& tracedTTyCon();
MORREK_API const platform::data::TyConRecord& tracedTPromotedTyCon();

}  // namespace Control::Comonad::Trans::Traced

template <class M, class W, class A>
struct platform::TyConOf<Control::Comonad::Trans::Traced::TracedT<M, W, A>> {
  using type = Control::Comonad::Trans::Traced::TracedTF<M, W>;
  using arg = A;
};

template <class M, class W>
struct platform::Functor<Control::Comonad::Trans::Traced::TracedTF<M, W>, std::enable_if_t<platform::IsFunctor<W>>>
    : platform::FunctorDefaults<Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Control::Comonad::Trans::Traced::TracedT<M, W, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return Control::Comonad::Trans::Traced::TracedT<M, W, B>{
        Control::Comonad::Trans::detail::mapStored<W>(std::forward<Fn>(f), x.runTracedT)};
  }
  template <class B, class A>
  static auto replace(const B& b, const Control::Comonad::Trans::Traced::TracedT<M, W, A>& x) {
    return Control::Comonad::Trans::Traced::TracedT<M, W, B>{
        Control::Comonad::Trans::detail::constStored<W>(b, x.runTracedT)};
  }
};

/// pure stores a constant function; <*> applies the stored functions
/// trace-wise through W's fmap and <*>; liftA2 g x y is (fmap g x) <*> y.
template <class M, class W>
struct platform::Applicative<Control::Comonad::Trans::Traced::TracedTF<M, W>,
                             std::enable_if_t<platform::IsApplicative<W>>>
    : platform::ApplicativeDefaults<Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  template <class A>
  using T = Control::Comonad::Trans::Traced::TracedT<M, W, A>;

  template <class A>
  static T<A> pure(A a) {
    return {Applicative<W>::pure(std::function<A(M)>([a = std::move(a)](const M&) { return a; }))};
  }
  template <class FF, class A>
  static auto apply(const T<FF>& ff, const T<A>& x) {
    auto r = Control::Comonad::Trans::detail::zipStored<W>(
        [](const auto& fs, const auto& xs) { return Applicative<W>::apply(fs, xs); }, ff.runTracedT, x.runTracedT);
    using B = std::invoke_result_t<ArgOf<decltype(r)>, M>;
    return T<B>{std::move(r)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const T<A>& x, const T<C>& y) {
    auto curried = Functor<Control::Comonad::Trans::Traced::TracedTF<M, W>>::fmap(
        [f = std::decay_t<Fn>(f)](const A& a) { return [f, a](const C& c) { return f(a, c); }; }, x);
    return apply(curried, y);
  }
};

/// extract applies the function in focus to mempty. extend g runs W's extend
/// with the function k that, at a focus wf' and a trace t, gives g of wf'
/// with every stored function h shifted to t' -> h (t <> t') (the outer
/// trace t on the left; one copy of t per call of k, shared by the shifted
/// functions). duplicate is extend of the identity.
template <class M, class W>
struct Control::Comonad::Comonad<Control::Comonad::Trans::Traced::TracedTF<M, W>,
                                 std::enable_if_t<Control::Comonad::IsComonad<W> && platform::IsMonoid<M>>>
    : Control::Comonad::ComonadDefaults<Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  template <class A>
  using T = Control::Comonad::Trans::Traced::TracedT<M, W, A>;
  template <class A>
  using WF = Ap<W, std::function<A(M)>>;

  template <class A>
  static A extract(const T<A>& x) {
    return Control::Comonad::Trans::detail::focus<W>(x.runTracedT)(platform::Monoid<M>::mempty());
  }
  template <class Fn, class A>
  static auto extend(Fn&& g, const T<A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const T<A>&>>;
    using Control::Comonad::Trans::detail::Kept;
    auto atFocus = [g = std::decay_t<Fn>(g)](const WF<A>& v) {
      return std::function<B(M)>([g, here = Kept(v)](const M& t) {
        auto outer = std::make_shared<const M>(t);
        auto shifted = platform::Functor<W>::fmap(
            [outer](const std::function<A(M)>& h) {
              return std::function<A(M)>(
                  [outer, h = Kept(h)](const M& t2) { return (*h)(platform::Monoid<M>::mappend(*outer, t2)); });
            },
            *here);
        return g(T<A>{std::move(shifted)});
      });
    };
    return T<B>{Comonad<W>::extend(atFocus, x.runTracedT)};
  }
};

/// <@> zips the stored functions trace-wise with W's <@>; @> and <@ are the
/// defaults. The monoid serves the Comonad superclass only.
template <class M, class W>
struct Control::Comonad::ComonadApply<Control::Comonad::Trans::Traced::TracedTF<M, W>,
                                      std::enable_if_t<Control::Comonad::IsComonadApply<W> && platform::IsMonoid<M>>>
    : Control::Comonad::ComonadApplyDefaults<Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  template <class FF, class A>
  static auto zipApply(const Control::Comonad::Trans::Traced::TracedT<M, W, FF>& ff,
                       const Control::Comonad::Trans::Traced::TracedT<M, W, A>& x) {
    auto r = Control::Comonad::Trans::detail::zipStored<W>(
        [](const auto& fs, const auto& xs) { return ComonadApply<W>::zipApply(fs, xs); }, ff.runTracedT, x.runTracedT);
    using B = std::invoke_result_t<ArgOf<decltype(r)>, M>;
    return Control::Comonad::Trans::Traced::TracedT<M, W, B>{std::move(r)};
  }
};

/// lower: every stored function applied to mempty.
template <class M>
struct Control::Comonad::Trans::Class::ComonadTrans<Control::Comonad::Trans::Traced::TracedTT<M>,
                                                    std::enable_if_t<platform::IsMonoid<M>>> {
  template <class W, class A>
  static platform::Ap<W, A> lower(const Control::Comonad::Trans::Traced::TracedT<M, W, A>& x) {
    return platform::Functor<W>::fmap([](const std::function<A(M)>& h) { return h(platform::Monoid<M>::mempty()); },
                                      x.runTracedT);
  }
};

template <class M>
struct Control::Comonad::Hoist::Class::ComonadHoist<Control::Comonad::Trans::Traced::TracedTT<M>> {
  template <class L, class W, class A>
  static auto cohoist(L&& l, const Control::Comonad::Trans::Traced::TracedT<M, W, A>& x) {
    auto v = l(x.runTracedT);
    return Control::Comonad::Trans::Traced::TracedT<M, platform::TyCon<decltype(v)>, A>{std::move(v)};
  }
};

/// distribute collects the wrapped functors of functions through W, then
/// turns each collected F-value u into t -> fmap (apply to t) u.
template <class M, class W>
struct Data::Distributive::Distributive<Control::Comonad::Trans::Traced::TracedTF<M, W>,
                                        std::enable_if_t<Data::Distributive::IsDistributive<W>>>
    : Data::Distributive::CollectFromDistribute<Control::Comonad::Trans::Traced::TracedTF<M, W>> {
  template <class F, class X>
  static auto distribute(const X& z) {
    using A = platform::ArgOf<platform::ArgOf<X>>;
    using FA = platform::Ap<F, A>;
    auto collected = Distributive<W>::template collect<F>([](const auto& t) { return t.runTracedT; }, z);
    using U = platform::ArgOf<decltype(collected)>;
    auto r = platform::Functor<W>::fmap(
        [](const U& u) {
          return std::function<FA(M)>([k = Control::Comonad::Trans::detail::Kept(u)](const M& t) {
            return platform::Functor<F>::fmap([t](const std::function<A(M)>& h) { return h(t); }, *k);
          });
        },
        collected);
    return Control::Comonad::Trans::Traced::TracedT<M, W, FA>{std::move(r)};
  }
};

/// The index of a stored value is (trace, inner index), the trace first.
template <class M, class W>
struct platform::FunctorWithIndex<Control::Comonad::Trans::Traced::TracedTF<M, W>,
                                  std::enable_if_t<platform::IsFunctorWithIndex<W>>> {
  using Index = std::pair<M, IndexOf<W>>;
  template <class Fn, class A>
  static auto imap(Fn&& f, const Control::Comonad::Trans::Traced::TracedT<M, W, A>& x) {
    using I = IndexOf<W>;
    using B = std::decay_t<std::invoke_result_t<Fn&, const Index&, const A&>>;
    auto r = FunctorWithIndex<W>::imap(
        [g = std::decay_t<Fn>(f)](const I& i, const std::function<A(M)>& h) {
          return std::function<B(M)>(
              [g, i, k = Control::Comonad::Trans::detail::Kept(h)](const M& t) { return g(Index(t, i), (*k)(t)); });
        },
        x.runTracedT);
    return Control::Comonad::Trans::Traced::TracedT<M, W, B>{std::move(r)};
  }
};
