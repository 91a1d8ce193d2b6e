// Control/Comonad/Env/Class.hpp — the class of comonads that carry an
// environment, asked the same way however they are stacked: `ask` reads it.
//
// A trait `ComonadEnv<W>` over the class framework's tag, with the comonad
// class as its superclass (concept `IsComonadEnv<W>`); an instance names its
// environment type `Environment` and gives `ask`. Instances: `EnvT<E, W>`
// over any comonad (the transformer's own ask), pairs (the first component),
// `Arg` (the key), and, lifting the environment of the comonad underneath,
// `StoreT`, `TracedT` (over a monoid) and the platform's `IdentityT`.
//
//   namespace EC = Control::Comonad::Env::Class;
//   EC::ask(std::pair(1, 'x'));                                          // 1
//   EC::asks([](int e) { return e * 2; }, Control::Comonad::Trans::Env::env(4, 'y'));  // 8
//   // through a store over an environment (the store's functions are not run):
//   EC::ask(Control::Comonad::Trans::Store::StoreT<int, Control::Comonad::Trans::Env::EnvTF<char, platform::IdentityF>, int>{
//       {'e', platform::Identity<std::function<int(int)>>{f}}, 0});          // 'e'
//
// Lifting through `StoreT` and `TracedT` asks the comonad of their stored
// functions: ask does not look at the elements, so no stored function runs.
// `comonadEnvClassRep()` is the class's type representation.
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

namespace Control::Comonad::Env::Class {

template <class W, class = void>
struct ComonadEnv;

template <class W>
concept IsComonadEnv = IsComonad<W> && requires(const platform::Ap<W, platform::detail::ProbeA>& x) {
  typename ComonadEnv<W>::Environment;
  { ComonadEnv<W>::ask(x) } -> std::convertible_to<typename ComonadEnv<W>::Environment>;
};

template <class X>
  requires IsComonadEnv<platform::TyCon<X>>
typename ComonadEnv<platform::TyCon<X>>::Environment ask(const X& x) {
  return ComonadEnv<platform::TyCon<X>>::ask(x);
}
/// f applied to the environment.
template <class Fn, class X>
  requires IsComonadEnv<platform::TyCon<X>>
auto asks(Fn&& f, const X& x) {
  return f(ComonadEnv<platform::TyCon<X>>::ask(x));
}

/// The type representation of the class (name "ComonadEnv", module
/// "Control.Comonad.Env.Class", morrek's package).
MORREK_API platform::data::TypeRep comonadEnvClassRep();

// ---- instances ---------------------------------------------------------------------------------

template <class E, class W>
struct ComonadEnv<Trans::Env::EnvTF<E, W>, std::enable_if_t<IsComonad<W>>> {
  using Environment = E;
  template <class A>
  static const E& ask(const Trans::Env::EnvT<E, W, A>& x) {
    return Trans::Env::ask(x);
  }
};
template <class E>
struct ComonadEnv<platform::PairF<E>> {
  using Environment = E;
  template <class A>
  static const E& ask(const std::pair<E, A>& x) {
    return x.first;
  }
};
template <class K>
struct ComonadEnv<platform::ArgF<K>> {
  using Environment = K;
  template <class A>
  static const K& ask(const platform::Arg<K, A>& x) {
    return x.value;
  }
};
template <class S, class W>
struct ComonadEnv<Trans::Store::StoreTF<S, W>, std::enable_if_t<IsComonadEnv<W>>> {
  using Environment = typename ComonadEnv<W>::Environment;
  template <class A>
  static Environment ask(const Trans::Store::StoreT<S, W, A>& x) {
    return ComonadEnv<W>::ask(x.functions);
  }
};
template <class M, class W>
struct ComonadEnv<Trans::Traced::TracedTF<M, W>, std::enable_if_t<IsComonadEnv<W> && platform::IsMonoid<M>>> {
  using Environment = typename ComonadEnv<W>::Environment;
  template <class A>
  static Environment ask(const Trans::Traced::TracedT<M, W, A>& x) {
    return ComonadEnv<W>::ask(x.runTracedT);
  }
};
template <class W>
struct ComonadEnv<platform::IdentityTF<W>, std::enable_if_t<IsComonadEnv<W>>> {
  using Environment = typename ComonadEnv<W>::Environment;
  template <class A>
  static Environment ask(const platform::IdentityT<W, A>& x) {
    return ComonadEnv<W>::ask(Trans::detail::below(x));
  }
};

}  // namespace Control::Comonad::Env::Class
