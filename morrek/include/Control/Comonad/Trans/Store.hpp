// Control/Comonad/Trans/Store.hpp — the store comonad transformer: a comonad
// W of functions from positions, with a current position. The focus is the
// function in focus applied to the position; `seek` and `seeks` move the
// position without touching the functions.
//
// `StoreT<S, W, A>` is a value struct with two public fields, in this order:
// `functions` (a W<std::function<A(S)>>) and `position` (an S); build it
// field by field, `StoreT<S, W, A>{wf, s}`. `Store<S, A>` is the plain form
// over platform::Identity, made by `store(f, s)`. The tag of
// `StoreT<S, W, ·>` is `StoreTF<S, W>`; the transformer's tag is `StoreTT<S>`.
//
//   namespace St = Control::Comonad::Trans::Store;
//   auto x = St::store([](int i) { return i * i; }, 3);
//   Control::Comonad::extract(x);                    // 9
//   St::peek(5, x);                                  // 25
//   St::pos(St::seek(4, x));                         // 4
//   auto d = Control::Comonad::duplicate(x);         // the store of stores; at s, the store at s
//
// Instances: Functor (W Functor), Applicative (W applicative, S a monoid:
// positions combined with mappend, the left operand's first), Comonad (W
// comonad), ComonadApply (W a ComonadApply, S a semigroup: positions
// combined with <>), ComonadTrans and ComonadHoist of `StoreTT<S>`.
//
// The stored functions are std::function values; a function made by fmap or
// extend keeps the one it was made from (copies share nothing mutable).
// Thread-safety: values are immutable; all operations are pure when the
// stored functions are.
#pragma once

#include <Control/Comonad/ComonadApply.hpp>
#include <Control/Comonad/Instances.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>
#include <Control/Comonad/Trans/detail/Functions.hpp>

#include <platform/Arrow.hpp>

#include <functional>
#include <type_traits>
#include <utility>

namespace Control::Comonad::Trans::Store {

template <class S, class W, class A>
struct StoreT {
  platform::Ap<W, std::function<A(S)>> functions;
  S position;
};

template <class S, class W>
struct StoreTF {
  template <class A>
  using ap = StoreT<S, W, A>;
};
template <class S>
struct StoreTT {
  template <class W>
  using on = StoreTF<S, W>;
};

/// The plain store.
template <class S, class A>
using Store = StoreT<S, platform::IdentityF, A>;

/// The plain store of f at s.
template <class Fn, class S>
auto store(Fn f, S s) {
  using A = std::decay_t<std::invoke_result_t<Fn&, const S&>>;
  return Store<S, A>{platform::Identity<std::function<A(S)>>{std::move(f)}, std::move(s)};
}
/// (stored function, position) of a plain store.
template <class S, class A>
std::pair<std::function<A(S)>, S> runStore(const Store<S, A>& x) {
  return {x.functions.runIdentity, x.position};
}
template <class S, class W, class A>
std::pair<platform::Ap<W, std::function<A(S)>>, S> runStoreT(const StoreT<S, W, A>& x) {
  return {x.functions, x.position};
}
template <class S, class W, class A>
const S& pos(const StoreT<S, W, A>& x) {
  return x.position;
}
/// The same functions at the position s.
template <class S, class W, class A>
StoreT<S, W, A> seek(std::type_identity_t<S> s, const StoreT<S, W, A>& x) {
  return {x.functions, std::move(s)};
}
/// The same functions at the position f gives of the current one.
template <class Fn, class S, class W, class A>
StoreT<S, W, A> seeks(Fn&& f, const StoreT<S, W, A>& x) {
  return {x.functions, f(x.position)};
}
/// The value at position s: W's extract of the functions, applied to s.
template <class S, class W, class A>
requires IsComonad<W> A peek(const std::type_identity_t<S>& s, const StoreT<S, W, A>& x) {
  return detail::focus<W>(x.functions)(s);
}
/// The value at the position f gives of the current one.
template <class Fn, class S, class W, class A>
requires IsComonad<W> A peeks(Fn&& f, const StoreT<S, W, A>& x) { return detail::focus<W>(x.functions)(f(x.position)); }
/// The functor g's positions, each replaced by the value there:
/// fmap over g's result of the function in focus.
template <class G, class S, class W, class A>
requires IsComonad<W>
auto experiment(G&& g, const StoreT<S, W, A>& x) {
  auto here = g(x.position);
  using F = platform::TyCon<decltype(here)>;
  return platform::Functor<F>::fmap(Comonad<W>::extract(x.functions), here);
}

/// The type constructor "StoreT" and the promoted constructor "'StoreT" of module
/// "Control.Comonad.Trans.Store" in morrek's package.
MORREK_API const platform::data::TyConRecord& storeTTyCon();
MORREK_API const platform::data::TyConRecord& storeTPromotedTyCon();

}  // namespace Control::Comonad::Trans::Store

template <class S, class W, class A>
struct platform::TyConOf<Control::Comonad::Trans::Store::StoreT<S, W, A>> {
  using type = Control::Comonad::Trans::Store::StoreTF<S, W>;
  using arg = A;
};

/// fmap composes g after every stored function; <$ stores constant functions.
template <class S, class W>
struct platform::Functor<Control::Comonad::Trans::Store::StoreTF<S, W>, std::enable_if_t<platform::IsFunctor<W>>>
    : platform::FunctorDefaults<Control::Comonad::Trans::Store::StoreTF<S, W>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Control::Comonad::Trans::Store::StoreT<S, W, A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return Control::Comonad::Trans::Store::StoreT<S, W, B>{
        Control::Comonad::Trans::detail::mapStored<W>(std::forward<Fn>(f), x.functions), x.position};
  }
  template <class B, class A>
  static auto replace(const B& b, const Control::Comonad::Trans::Store::StoreT<S, W, A>& x) {
    return Control::Comonad::Trans::Store::StoreT<S, W, B>{
        Control::Comonad::Trans::detail::constStored<W>(b, x.functions), x.position};
  }
};

/// pure stores a constant function at mempty; <*> applies the stored
/// functions position-wise through W's fmap and <*> and combines the
/// positions with mappend (left operand's first); liftA2 g x y is
/// (fmap g x) <*> y, *> and <* follow from it.
template <class S, class W>
struct platform::Applicative<Control::Comonad::Trans::Store::StoreTF<S, W>,
                             std::enable_if_t<platform::IsApplicative<W> && platform::IsMonoid<S>>>
    : platform::ApplicativeDefaults<Control::Comonad::Trans::Store::StoreTF<S, W>> {
  template <class A>
  using T = Control::Comonad::Trans::Store::StoreT<S, W, A>;

  template <class A>
  static T<A> pure(A a) {
    return {Applicative<W>::pure(std::function<A(S)>([a = std::move(a)](const S&) { return a; })), Monoid<S>::mempty()};
  }
  template <class FF, class A>
  static auto apply(const T<FF>& ff, const T<A>& x) {
    auto r = Control::Comonad::Trans::detail::zipStored<W>(
        [](const auto& fs, const auto& xs) { return Applicative<W>::apply(fs, xs); }, ff.functions, x.functions);
    using B = std::invoke_result_t<ArgOf<decltype(r)>, S>;
    return T<B>{std::move(r), Monoid<S>::mappend(ff.position, x.position)};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const T<A>& x, const T<C>& y) {
    auto curried = Functor<Control::Comonad::Trans::Store::StoreTF<S, W>>::fmap(
        [f = std::decay_t<Fn>(f)](const A& a) { return [f, a](const C& c) { return f(a, c); }; }, x);
    return apply(curried, y);
  }
};

template <class S, class W>
struct Control::Comonad::Comonad<Control::Comonad::Trans::Store::StoreTF<S, W>,
                                 std::enable_if_t<Control::Comonad::IsComonad<W>>>
    : Control::Comonad::ComonadDefaults<Control::Comonad::Trans::Store::StoreTF<S, W>> {
  template <class A>
  using T = Control::Comonad::Trans::Store::StoreT<S, W, A>;
  template <class A>
  using WF = Ap<W, std::function<A(S)>>;

  template <class A>
  static A extract(const T<A>& x) {
    return Control::Comonad::Trans::detail::focus<W>(x.functions)(x.position);
  }
  /// At every focus wf' of W, the function pairing wf' with a position.
  template <class A>
  static T<T<A>> duplicate(const T<A>& x) {
    auto r = Comonad<W>::extend(
        [](const WF<A>& v) {
          return std::function<T<A>(S)>([k = Control::Comonad::Trans::detail::Kept(v)](S s) {
            return T<A>{*k, std::move(s)};
          });
        },
        x.functions);
    return {std::move(r), x.position};
  }
  /// At every focus wf' of W, the function s' -> g (StoreT wf' s').
  template <class Fn, class A>
  static auto extend(Fn&& g, const T<A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const T<A>&>>;
    auto r = Comonad<W>::extend(
        [g = std::decay_t<Fn>(g)](const WF<A>& v) {
          return std::function<B(S)>([g, k = Control::Comonad::Trans::detail::Kept(v)](S s) {
            return g(T<A>{*k, std::move(s)});
          });
        },
        x.functions);
    return T<B>{std::move(r), x.position};
  }
};

/// <@> zips the stored functions position-wise with W's <@> and combines the
/// positions with <> (left operand's first); @> and <@ are the defaults.
template <class S, class W>
struct Control::Comonad::ComonadApply<Control::Comonad::Trans::Store::StoreTF<S, W>,
                                      std::enable_if_t<Control::Comonad::IsComonadApply<W> && platform::IsSemigroup<S>>>
    : Control::Comonad::ComonadApplyDefaults<Control::Comonad::Trans::Store::StoreTF<S, W>> {
  template <class FF, class A>
  static auto zipApply(const Control::Comonad::Trans::Store::StoreT<S, W, FF>& ff,
                       const Control::Comonad::Trans::Store::StoreT<S, W, A>& x) {
    auto r = Control::Comonad::Trans::detail::zipStored<W>(
        [](const auto& fs, const auto& xs) { return ComonadApply<W>::zipApply(fs, xs); }, ff.functions, x.functions);
    using B = std::invoke_result_t<ArgOf<decltype(r)>, S>;
    return Control::Comonad::Trans::Store::StoreT<S, W, B>{std::move(r),
                                                           platform::Semigroup<S>::combine(ff.position, x.position)};
  }
};

/// lower: every stored function applied to the position.
template <class S>
struct Control::Comonad::Trans::Class::ComonadTrans<Control::Comonad::Trans::Store::StoreTT<S>> {
  template <class W, class A>
  static platform::Ap<W, A> lower(const Control::Comonad::Trans::Store::StoreT<S, W, A>& x) {
    return platform::Functor<W>::fmap([s = x.position](const std::function<A(S)>& h) { return h(s); }, x.functions);
  }
};

template <class S>
struct Control::Comonad::Hoist::Class::ComonadHoist<Control::Comonad::Trans::Store::StoreTT<S>> {
  template <class L, class W, class A>
  static auto cohoist(L&& l, const Control::Comonad::Trans::Store::StoreT<S, W, A>& x) {
    auto v = l(x.functions);
    return Control::Comonad::Trans::Store::StoreT<S, platform::TyCon<decltype(v)>, A>{std::move(v), x.position};
  }
};
