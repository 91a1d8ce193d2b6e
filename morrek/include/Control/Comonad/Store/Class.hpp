// Control/Comonad/Store/Class.hpp — the class of comonads that have a
// position: `pos` reads it, `peek` reads the value at another position,
// `seek` moves there, `experiment` reads the values at the positions a
// functor holds.
//
// A trait `ComonadStore<W>` over the class framework's tag, with the comonad
// class as its superclass (concept `IsComonadStore<W>`); an instance names
// its position type `Position`, gives `pos` and `peek`, and may take `peeks`,
// `seek`, `seeks` and `experiment` from `ComonadStoreDefaults<W>`:
//   peeks f x = peek (f (pos x)) x        seek s x = peek s (duplicate x)
//   seeks f x = peeks f (duplicate x)     (duplicate computed once)
//   experiment f x = fmap (\s -> peek s x) (f (pos x))
// Instances: `StoreT<S, W>` over any comonad (the transformer's own
// functions), and, lifting the store of the comonad underneath, `EnvT`,
// `TracedT` (over a monoid) and the platform's `IdentityT`, with the
// defaults for the rest.
//
//   namespace SC = Control::Comonad::Store::Class;
//   auto x = Control::Comonad::Trans::Env::EnvT<char, Control::Comonad::Trans::Store::StoreTF<int, platform::IdentityF>, int>{
//       'e', Control::Comonad::Trans::Store::store([](int i) { return i * 10; }, 1)};
//   SC::pos(x);                      // 1
//   SC::peek(4, x);                  // 40
//   SC::pos(SC::seek(3, x));         // 3; the environment stays 'e'
//   SC::lowerPos<Control::Comonad::Trans::Env::EnvTT<char>>(x);   // 1
//
// Lifting through `TracedT` asks the comonad of its stored functions and
// applies the one found to mempty: only the function read runs.
// `comonadStoreClassRep()` is the class's type representation.
// Thread-safety: pure functions of immutable values.
#pragma once

#include <Control/Comonad/Instances.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Control/Comonad/Trans/detail/Below.hpp>

#include <morrek/export.hpp>

#include <platform/Data.hpp>

#include <concepts>
#include <type_traits>

namespace Control::Comonad::Store::Class {

template <class W, class = void>
struct ComonadStore;

namespace detail {
template <class S>
struct ProbeMove {
  S operator()(const S& s) const { return s; }
};
}  // namespace detail

template <class W>
concept IsComonadStore = IsComonad<W> && requires(const platform::Ap<W, platform::detail::ProbeA>& x) {
  typename ComonadStore<W>::Position;
  { ComonadStore<W>::pos(x) } -> std::convertible_to<typename ComonadStore<W>::Position>;
  { ComonadStore<W>::peek(ComonadStore<W>::pos(x), x) } -> std::same_as<platform::detail::ProbeA>;
  {
    ComonadStore<W>::peeks(detail::ProbeMove<typename ComonadStore<W>::Position>{}, x)
  } -> std::same_as<platform::detail::ProbeA>;
  { ComonadStore<W>::seek(ComonadStore<W>::pos(x), x) } -> std::same_as<platform::Ap<W, platform::detail::ProbeA>>;
  {
    ComonadStore<W>::seeks(detail::ProbeMove<typename ComonadStore<W>::Position>{}, x)
  } -> std::same_as<platform::Ap<W, platform::detail::ProbeA>>;
};

/// peeks, seek, seeks and experiment from the instance's pos and peek and
/// the comonad's duplicate.
template <class W>
struct ComonadStoreDefaults {
  using Self = ComonadStore<W>;
  template <class Fn, class X>
  static auto peeks(Fn&& f, const X& x) {
    return Self::peek(f(Self::pos(x)), x);
  }
  template <class S, class X>
  static X seek(const S& s, const X& x) {
    return Self::peek(s, Comonad<W>::duplicate(x));
  }
  template <class Fn, class X>
  static X seeks(Fn&& f, const X& x) {
    return Self::peeks(std::forward<Fn>(f), Comonad<W>::duplicate(x));
  }
  template <class G, class X>
  static auto experiment(G&& g, const X& x) {
    auto here = g(Self::pos(x));
    using F = platform::TyCon<decltype(here)>;
    return platform::Functor<F>::fmap([x](const auto& s) { return Self::peek(s, x); }, here);
  }
};

template <class X>
  requires IsComonadStore<platform::TyCon<X>>
typename ComonadStore<platform::TyCon<X>>::Position pos(const X& x) {
  return ComonadStore<platform::TyCon<X>>::pos(x);
}
template <class X>
  requires IsComonadStore<platform::TyCon<X>>
platform::ArgOf<X> peek(const typename ComonadStore<platform::TyCon<X>>::Position& s, const X& x) {
  return ComonadStore<platform::TyCon<X>>::peek(s, x);
}
template <class Fn, class X>
  requires IsComonadStore<platform::TyCon<X>>
platform::ArgOf<X> peeks(Fn&& f, const X& x) {
  return ComonadStore<platform::TyCon<X>>::peeks(std::forward<Fn>(f), x);
}
template <class X>
  requires IsComonadStore<platform::TyCon<X>>
X seek(const typename ComonadStore<platform::TyCon<X>>::Position& s, const X& x) {
  return ComonadStore<platform::TyCon<X>>::seek(s, x);
}
template <class Fn, class X>
  requires IsComonadStore<platform::TyCon<X>>
X seeks(Fn&& f, const X& x) {
  return ComonadStore<platform::TyCon<X>>::seeks(std::forward<Fn>(f), x);
}
/// g's positions, each replaced by the value there; the functor is g's result's.
template <class G, class X>
  requires IsComonadStore<platform::TyCon<X>>
auto experiment(G&& g, const X& x) {
  return ComonadStore<platform::TyCon<X>>::experiment(std::forward<G>(g), x);
}
/// pos of the comonad under the transformer T.
template <class T, class X>
auto lowerPos(const X& x) {
  return pos(Trans::Class::lower<T>(x));
}
/// peek s of the comonad under the transformer T.
template <class T, class S, class X>
auto lowerPeek(const S& s, const X& x) {
  return peek(s, Trans::Class::lower<T>(x));
}

/// The type representation of the class (name "ComonadStore", module
/// "Control.Comonad.Store.Class", morrek's package).
MORREK_API platform::data::TypeRep comonadStoreClassRep();

// ---- instances ---------------------------------------------------------------------------------

/// The transformer's own operations.
template <class S, class W>
struct ComonadStore<Trans::Store::StoreTF<S, W>, std::enable_if_t<IsComonad<W>>> {
  using Position = S;
  template <class A>
  static const S& pos(const Trans::Store::StoreT<S, W, A>& x) {
    return x.position;
  }
  template <class A>
  static A peek(const S& s, const Trans::Store::StoreT<S, W, A>& x) {
    return Trans::Store::peek(s, x);
  }
  template <class Fn, class A>
  static A peeks(Fn&& f, const Trans::Store::StoreT<S, W, A>& x) {
    return Trans::Store::peeks(std::forward<Fn>(f), x);
  }
  template <class A>
  static Trans::Store::StoreT<S, W, A> seek(const S& s, const Trans::Store::StoreT<S, W, A>& x) {
    return Trans::Store::seek(s, x);
  }
  template <class Fn, class A>
  static Trans::Store::StoreT<S, W, A> seeks(Fn&& f, const Trans::Store::StoreT<S, W, A>& x) {
    return Trans::Store::seeks(std::forward<Fn>(f), x);
  }
  template <class G, class A>
  static auto experiment(G&& g, const Trans::Store::StoreT<S, W, A>& x) {
    return Trans::Store::experiment(std::forward<G>(g), x);
  }
};

namespace detail {
/// The store of the comonad W held in a field of the transformer T's
/// values (IdentityT, EnvT); the defaults for the rest.
template <class T, class W>
struct StoreBelow : ComonadStoreDefaults<T> {
  using Position = typename ComonadStore<W>::Position;
  template <class X>
  static Position pos(const X& x) {
    return ComonadStore<W>::pos(Trans::detail::below(x));
  }
  template <class X>
  static platform::ArgOf<X> peek(const Position& s, const X& x) {
    return ComonadStore<W>::peek(s, Trans::detail::below(x));
  }
  template <class G, class X>
  static auto experiment(G&& g, const X& x) {
    return ComonadStore<W>::experiment(std::forward<G>(g), Trans::detail::below(x));
  }
};
}  // namespace detail

template <class W>
struct ComonadStore<platform::IdentityTF<W>, std::enable_if_t<IsComonadStore<W>>>
    : detail::StoreBelow<platform::IdentityTF<W>, W> {};
template <class E, class W>
struct ComonadStore<Trans::Env::EnvTF<E, W>, std::enable_if_t<IsComonadStore<W>>>
    : detail::StoreBelow<Trans::Env::EnvTF<E, W>, W> {};

/// The store of the stored functions, the function read applied to mempty;
/// the defaults for the rest.
template <class M, class W>
struct ComonadStore<Trans::Traced::TracedTF<M, W>, std::enable_if_t<IsComonadStore<W> && platform::IsMonoid<M>>>
    : ComonadStoreDefaults<Trans::Traced::TracedTF<M, W>> {
  using Position = typename ComonadStore<W>::Position;
  template <class A>
  static Position pos(const Trans::Traced::TracedT<M, W, A>& x) {
    return ComonadStore<W>::pos(x.runTracedT);
  }
  template <class A>
  static A peek(const Position& s, const Trans::Traced::TracedT<M, W, A>& x) {
    return ComonadStore<W>::peek(s, x.runTracedT)(platform::Monoid<M>::mempty());
  }
  template <class G, class A>
  static auto experiment(G&& g, const Trans::Traced::TracedT<M, W, A>& x) {
    auto found = ComonadStore<W>::experiment(std::forward<G>(g), x.runTracedT);
    return platform::Functor<platform::TyCon<decltype(found)>>::fmap(
        [](const std::function<A(M)>& h) { return h(platform::Monoid<M>::mempty()); }, found);
  }
};

}  // namespace Control::Comonad::Store::Class
