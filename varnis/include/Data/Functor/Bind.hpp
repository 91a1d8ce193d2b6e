// Data/Functor/Bind.hpp — the Bind class with every instance of varnis, and
// the operations derived from it: `bindFlipped` (`-<<`), `kleisliThen`
// (`->-`, left to right), `kleisliCompose` (`-<-`, right to left) and the
// generic `gbind`.
//
//   namespace B = Data::Functor::Bind;
//   auto half = [](int x) { return x % 2 ? std::optional<int>() : std::optional<int>(x / 2); };
//   B::kleisliThen(half, half)(8);           // Just 2: the first function runs first
//   B::kleisliCompose(half, half)(8);        // the same: f ->- g is g -<- f
//   B::bindFlipped(half, std::optional<int>(6));   // Just 3
//
// `gbind` binds a value of a type F through its one-parameter view
// (platform::generic::Generic1<F>) and the Bind of its representation.
//
// Thread-safety: all operations are pure; the composed functions keep
// copies of the functions they are made of.
#pragma once

#include <Data/Functor/Apply.hpp>
#include <Data/Functor/Bind/Trans.hpp>

namespace Data::Functor::Bind {

using Class::apDefault;
using Class::bind;
using Class::IsBind;
using Class::join;

/// `-<<`: bind with its arguments exchanged.
template <class K, class X>
  requires IsBind<platform::TyCon<X>>
auto bindFlipped(K&& k, const X& m) {
  return Class::Bind<platform::TyCon<X>>::bind(m, std::forward<K>(k));
}
/// `->-`: \x -> f x >>- g; f runs first.
template <class Fn, class Gn>
auto kleisliThen(Fn f, Gn g) {
  return [f = std::move(f), g = std::move(g)](const auto& x) {
    auto m = f(x);
    return Class::Bind<platform::TyCon<decltype(m)>>::bind(m, g);
  };
}
/// `-<-`: \x -> f x >>- g, for g -<- f; the second argument runs first.
template <class Gn, class Fn>
auto kleisliCompose(Gn g, Fn f) {
  return kleisliThen(std::move(f), std::move(g));
}

/// to1 (from1 m >>- (from1 . k)), through F's Generic1, then its representation's Bind.
template <class X, class K>
auto gbind(const X& m, K&& k) {
  using G = platform::generic::Generic1<platform::TyCon<X>>;
  using Rep = typename G::Rep1F;
  static_assert(IsBind<Rep>, "gbind: the representation has no Bind instance");
  return G::to1(Class::Bind<Rep>::bind(G::from1(m), [k = std::decay_t<K>(k)](const auto& a) { return G::from1(k(a)); }));
}

}  // namespace Data::Functor::Bind
