// Data/Semigroupoid/Ob.hpp — the identity arrow at one object, for a
// semigroupoid that has it there.
//
//   auto same = Data::Semigroupoid::Ob::semiid<platform::FunctionA, int>();
//   same(7);                                              // 7
//
// `Ob<K, A>` is a trait over a two-argument tag K and an object type A with
// one member `semiid()`, the arrow K<A, A>; its superclass is
// `Semigroupoid<K>` (`IsOb<K, A>` checks both); no default. Instances:
// functions (every A: the identity function), Kleisli arrows over a Bind
// and Monad (`return`) and co-Kleisli arrows over an Extend and Comonad
// (`extract`).
// Thread-safety: arrows are immutable values.
#pragma once

#include <Data/Semigroupoid.hpp>

namespace Data::Semigroupoid::Ob {

template <class K, class A, class = void>
struct Ob;

template <class K, class A>
concept IsOb = IsSemigroupoid<K> && requires {
  { Ob<K, A>::semiid() } -> std::same_as<platform::Ap2<K, A, A>>;
};

template <class K, class A>
  requires IsOb<K, A>
platform::Ap2<K, A, A> semiid() {
  return Ob<K, A>::semiid();
}

template <class A>
struct Ob<platform::FunctionA, A> {
  static std::function<A(A)> semiid() { return platform::Category<platform::FunctionA>::template id<A>(); }
};

template <class M, class A>
struct Ob<platform::KleisliA<M>, A, std::enable_if_t<Functor::Bind::Class::IsBind<M> && platform::IsMonad<M>>> {
  static platform::Kleisli<M, A, A> semiid() {
    return {[](A a) { return platform::return_<M>(std::move(a)); }};
  }
};
template <class W, class A>
struct Ob<Control::Comonad::CokleisliA<W>, A,
          std::enable_if_t<Functor::Extend::IsExtend<W> && Control::Comonad::IsComonad<W>>> {
  static Control::Comonad::Cokleisli<W, A, A> semiid() {
    return {[](const platform::Ap<W, A>& w) { return Control::Comonad::Comonad<W>::extract(w); }};
  }
};

}  // namespace Data::Semigroupoid::Ob
