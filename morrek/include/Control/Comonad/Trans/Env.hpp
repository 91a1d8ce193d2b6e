// Control/Comonad/Trans/Env.hpp — the environment comonad transformer: a
// value of a comonad (or functor) W carried together with an environment
// that every operation passes along unchanged, or combines.
//
// `EnvT<E, W, A>` is a value struct with two public fields, in this order:
// `environment` (an E) and `underlying` (a W<A>); build it field by field,
// `EnvT<E, W, A>{e, wa}`. `Env<E, A>` is the plain form over
// platform::Identity. The tag of `EnvT<E, W, ·>` is `EnvTF<E, W>`; the
// transformer's tag (for `lower`, `cohoist`) is `EnvTT<E>`.
//
//   namespace Env = Control::Comonad::Trans::Env;
//   auto x = Env::env(1, 3);                      // environment 1, value 3
//   Env::ask(x);                                  // 1
//   Control::Comonad::extract(x);                 // 3
//   Env::runEnv(x);                               // (1, 3)
//   Control::Comonad::extend([](const Env::Env<int, int>& v) { return Env::ask(v); }, x);  // env 1 1
//
// Instances (constrained specialisations over the tags):
//   Functor (W Functor), Foldable (W Foldable; every method reaches W only
//   through its foldMap), Traversable (W Traversable), Applicative (E a
//   monoid, W applicative: environments combined with mappend, the left
//   operand's first; only W's fmap and <*> are called), Comonad (W comonad:
//   W's extend is called only with the re-wrapping function), ComonadApply
//   (E a semigroup, W a ComonadApply: environments combined with <>, the
//   left operand's first), ComonadTrans and ComonadHoist of `EnvTT<E>`.
// The reflective record is in <Control/Comonad/Trans/Env/Data.hpp>; the
// ComonadEnv, ComonadStore and ComonadTraced instances are in the class
// headers (<Control/Comonad/Env/Class.hpp> and its siblings).
//
// Thread-safety: values are immutable; all operations are pure.
#pragma once

#include <Control/Comonad/ComonadApply.hpp>
#include <Control/Comonad/Instances.hpp>
#include <Control/Comonad/Hoist/Class.hpp>
#include <Control/Comonad/Trans/Class.hpp>

#include <platform/Foldable.hpp>

#include <type_traits>
#include <utility>

namespace Control::Comonad::Trans::Env {

template <class E, class W, class A>
struct EnvT {
  E environment;
  platform::Ap<W, A> underlying;
  friend bool operator==(const EnvT&, const EnvT&) = default;
};

template <class E, class W>
struct EnvTF {
  template <class A>
  using ap = EnvT<E, W, A>;
};
template <class E>
struct EnvTT {
  template <class W>
  using on = EnvTF<E, W>;
};

/// The plain environment comonad.
template <class E, class A>
using Env = EnvT<E, platform::IdentityF, A>;

/// A plain value from an environment and a value.
template <class E, class A>
Env<std::decay_t<E>, std::decay_t<A>> env(E&& e, A&& a) {
  return {std::forward<E>(e), platform::Identity<std::decay_t<A>>{std::forward<A>(a)}};
}
/// (environment, value) of a plain value.
template <class E, class A>
std::pair<E, A> runEnv(const Env<E, A>& x) {
  return {x.environment, x.underlying.runIdentity};
}
/// (environment, underlying value).
template <class E, class W, class A>
std::pair<E, platform::Ap<W, A>> runEnvT(const EnvT<E, W, A>& x) {
  return {x.environment, x.underlying};
}
template <class E, class W, class A>
const platform::Ap<W, A>& lowerEnvT(const EnvT<E, W, A>& x) {
  return x.underlying;
}
template <class E, class W, class A>
const E& ask(const EnvT<E, W, A>& x) {
  return x.environment;
}
/// f applied to the environment.
template <class Fn, class E, class W, class A>
auto asks(Fn&& f, const EnvT<E, W, A>& x) {
  return f(x.environment);
}
/// The same underlying value under the environment f gives of the old one.
template <class Fn, class E, class W, class A>
auto local(Fn&& f, const EnvT<E, W, A>& x) {
  using E2 = std::decay_t<std::invoke_result_t<Fn&, const E&>>;
  return EnvT<E2, W, A>{f(x.environment), x.underlying};
}

}  // namespace Control::Comonad::Trans::Env

template <class E, class W, class A>
struct platform::TyConOf<Control::Comonad::Trans::Env::EnvT<E, W, A>> {
  using type = Control::Comonad::Trans::Env::EnvTF<E, W>;
  using arg = A;
};

// ---- Functor, Foldable, Traversable, Applicative -----------------------------------------------

namespace Control::Comonad::Trans::Env::detail {
/// Whether a structure has an element: the monoid of `null` through foldMap.
struct Seen {
  bool any = false;
};
}  // namespace Control::Comonad::Trans::Env::detail

template <>
struct platform::Semigroup<Control::Comonad::Trans::Env::detail::Seen>
    : platform::SemigroupDefaults<Control::Comonad::Trans::Env::detail::Seen> {
  using S = Control::Comonad::Trans::Env::detail::Seen;
  static S combine(const S& a, const S& b) { return {a.any || b.any}; }
};
template <>
struct platform::Monoid<Control::Comonad::Trans::Env::detail::Seen>
    : platform::MonoidDefaults<Control::Comonad::Trans::Env::detail::Seen> {
  static Control::Comonad::Trans::Env::detail::Seen mempty() { return {}; }
};

/// fmap and <$ map the underlying value with W's fmap (never W's own <$).
template <class E, class W>
struct platform::Functor<Control::Comonad::Trans::Env::EnvTF<E, W>, std::enable_if_t<platform::IsFunctor<W>>>
    : platform::FunctorDefaults<Control::Comonad::Trans::Env::EnvTF<E, W>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    auto r = Functor<W>::fmap(std::forward<Fn>(f), x.underlying);
    return Control::Comonad::Trans::Env::EnvT<E, W, ArgOf<decltype(r)>>{x.environment, std::move(r)};
  }
  template <class B, class A>
  static auto replace(const B& b, const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    return Control::Comonad::Trans::Env::EnvT<E, W, B>{x.environment,
                                                       Functor<W>::fmap([b](const A&) { return b; }, x.underlying)};
  }
};

/// foldMap is W's; the sixteen other methods are the class defaults through
/// it (none calls W's own length, null, elem, ...). `null` is false from the
/// first element on; `maximum` and `minimum` keep the earlier of equal ones.
/// The environment takes no part.
template <class E, class W>
struct platform::Foldable<Control::Comonad::Trans::Env::EnvTF<E, W>, std::enable_if_t<platform::IsFoldable<W>>>
    : platform::FoldableDefaults<Control::Comonad::Trans::Env::EnvTF<E, W>> {
  template <class Fn, class A>
  static auto foldMap(Fn&& f, const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    return Foldable<W>::foldMap(std::forward<Fn>(f), x.underlying);
  }
  template <class A>
  static bool null(const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    using Seen = Control::Comonad::Trans::Env::detail::Seen;
    return !Foldable<W>::foldMap([](const A&) { return Seen{true}; }, x.underlying).any;
  }
};

template <class E, class W>
struct platform::Traversable<Control::Comonad::Trans::Env::EnvTF<E, W>, std::enable_if_t<platform::IsTraversable<W>>>
    : platform::TraversableDefaults<Control::Comonad::Trans::Env::EnvTF<E, W>> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    auto inner = Traversable<W>::template traverse<G>(std::forward<Fn>(f), x.underlying);
    using WB = ArgOf<decltype(inner)>;
    using B = ArgOf<WB>;
    return Functor<G>::fmap(
        [e = x.environment](const WB& v) {
          return Control::Comonad::Trans::Env::EnvT<E, W, B>{e, v};
        },
        inner);
  }
};

/// pure has the environment mempty; <*>, liftA2, *> and <* combine the
/// environments with mappend (left operand's first) and the underlying
/// values with W's fmap and <*> only.
template <class E, class W>
struct platform::Applicative<Control::Comonad::Trans::Env::EnvTF<E, W>,
                             std::enable_if_t<platform::IsMonoid<E> && platform::IsApplicative<W>>>
    : platform::ApplicativeDefaults<Control::Comonad::Trans::Env::EnvTF<E, W>> {
  template <class A>
  using T = Control::Comonad::Trans::Env::EnvT<E, W, A>;

  template <class A>
  static T<A> pure(A a) {
    return {Monoid<E>::mempty(), Applicative<W>::pure(std::move(a))};
  }
  template <class FF, class A>
  static auto apply(const T<FF>& ff, const T<A>& x) {
    auto r = Applicative<W>::apply(ff.underlying, x.underlying);
    return T<ArgOf<decltype(r)>>{Monoid<E>::mappend(ff.environment, x.environment), std::move(r)};
  }
  /// (fmap f x) <*> y.
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const T<A>& x, const T<C>& y) {
    auto curried = Functor<W>::fmap(
        [f = std::decay_t<Fn>(f)](const A& a) { return [f, a](const C& c) { return f(a, c); }; }, x.underlying);
    auto r = Applicative<W>::apply(curried, y.underlying);
    return T<ArgOf<decltype(r)>>{Monoid<E>::mappend(x.environment, y.environment), std::move(r)};
  }
};

// ---- Comonad, ComonadApply, ComonadTrans, ComonadHoist ---------------------------------------------

/// duplicate refocuses every position of the underlying value under the same
/// environment; extend f is fmap f after duplicate (W's extend never sees f).
template <class E, class W>
struct Control::Comonad::Comonad<Control::Comonad::Trans::Env::EnvTF<E, W>,
                                 std::enable_if_t<Control::Comonad::IsComonad<W>>>
    : Control::Comonad::ComonadDefaults<Control::Comonad::Trans::Env::EnvTF<E, W>> {
  template <class A>
  using T = Control::Comonad::Trans::Env::EnvT<E, W, A>;

  template <class A>
  static A extract(const T<A>& x) {
    return Comonad<W>::extract(x.underlying);
  }
  template <class A>
  static T<T<A>> duplicate(const T<A>& x) {
    return {x.environment, Comonad<W>::extend(
                               [e = x.environment](const Ap<W, A>& v) {
                                 return T<A>{e, v};
                               },
                               x.underlying)};
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const T<A>& x) {
    auto r = platform::Functor<W>::fmap(std::forward<Fn>(f), duplicate(x).underlying);
    return T<ArgOf<decltype(r)>>{x.environment, std::move(r)};
  }
};

/// <@> combines the environments with <> (left operand's first) and zips the
/// underlying values with W's <@>; @> and <@ are the class defaults over
/// this instance's fmap and <@> (W's own @> and <@ are not called).
template <class E, class W>
struct Control::Comonad::ComonadApply<Control::Comonad::Trans::Env::EnvTF<E, W>,
                                      std::enable_if_t<platform::IsSemigroup<E> && Control::Comonad::IsComonadApply<W>>>
    : Control::Comonad::ComonadApplyDefaults<Control::Comonad::Trans::Env::EnvTF<E, W>> {
  template <class FF, class A>
  static auto zipApply(const Control::Comonad::Trans::Env::EnvT<E, W, FF>& ff,
                       const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    auto r = ComonadApply<W>::zipApply(ff.underlying, x.underlying);
    return Control::Comonad::Trans::Env::EnvT<E, W, ArgOf<decltype(r)>>{
        platform::Semigroup<E>::combine(ff.environment, x.environment), std::move(r)};
  }
};

template <class E>
struct Control::Comonad::Trans::Class::ComonadTrans<Control::Comonad::Trans::Env::EnvTT<E>> {
  template <class W, class A>
  static platform::Ap<W, A> lower(const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    return x.underlying;
  }
};

template <class E>
struct Control::Comonad::Hoist::Class::ComonadHoist<Control::Comonad::Trans::Env::EnvTT<E>> {
  template <class L, class W, class A>
  static auto cohoist(L&& l, const Control::Comonad::Trans::Env::EnvT<E, W, A>& x) {
    auto v = l(x.underlying);
    return Control::Comonad::Trans::Env::EnvT<E, platform::TyCon<decltype(v)>, A>{x.environment, std::move(v)};
  }
};
