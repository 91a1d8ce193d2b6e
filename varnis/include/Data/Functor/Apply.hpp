// Data/Functor/Apply.hpp — the Apply class with every instance of varnis,
// and the operations derived from it: `apFlipped` (the served language's
// `<..>`), `liftF3`, and the generic `gliftF2`, `gliftF3`.
//
//   namespace A = Data::Functor::Apply;
//   A::apFlipped(std::vector<int>{1, 2}, fs);          // f 1, g 1, f 2, g 2: the values' structure first
//   A::ap(fs, std::vector<int>{1, 2});                 // f 1, f 2, g 1, g 2
//   A::liftF3([](int a, int b, int c) { return a + b + c; }, x, y, z);
//
// `apFlipped(a, fs)` is liftF2 of "apply the second to the first" over a and
// fs, in that order, so a's effects and structure come first: it differs
// from `ap(fs, a)` wherever the order of effects or results matters.
// `liftF3` always goes through `<.>` (fmap, then two applications), never
// through liftF2. `gliftF2` and `gliftF3` combine values of a type F through
// its one-parameter view (platform::generic::Generic1<F>) and the Apply of
// its representation.
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Class/Combinators.hpp>
#include <Data/Functor/Bind/Class/Containers.hpp>
#include <Data/Functor/Bind/Class/Generic.hpp>
#include <Data/Functor/Bind/Class/HashMap.hpp>
#include <Data/Functor/Bind/Class/Q.hpp>
#include <Data/Functor/Bind/Class/Trans.hpp>
#include <Data/Functor/Bind/Class/Wrapped.hpp>

namespace Data::Functor::Apply {

using Bind::Class::ap;
using Bind::Class::apLeft;
using Bind::Class::apRight;
using Bind::Class::IsApply;
using Bind::Class::liftF2;
using Bind::Class::returning;

namespace detail {
/// f curried in three steps, each a plain assignable object sharing f.
template <class Fn, class X, class Y>
struct Partial2 {
  std::shared_ptr<const Fn> f;
  X x;
  Y y;
  template <class Z>
  auto operator()(const Z& z) const {
    return (*f)(x, y, z);
  }
};
template <class Fn, class X>
struct Partial1 {
  std::shared_ptr<const Fn> f;
  X x;
  template <class Y>
  Partial2<Fn, X, Y> operator()(const Y& y) const {
    return {f, x, y};
  }
};
template <class Fn>
struct Curry3 {
  std::shared_ptr<const Fn> f;
  template <class X>
  Partial1<Fn, X> operator()(const X& x) const {
    return {f, x};
  }
};
template <class Fn>
Curry3<Fn> curry3(Fn f) {
  return {std::make_shared<const Fn>(std::move(f))};
}
struct FlipApply {
  template <class X, class G>
  auto operator()(const X& x, const G& g) const {
    return g(x);
  }
};
}  // namespace detail

/// `<..>`: liftF2 (\a f -> f a) a fs; a's effects first.
template <class X, class FF>
  requires IsApply<platform::TyCon<X>>
auto apFlipped(const X& a, const FF& fs) {
  return Bind::Class::Apply<platform::TyCon<X>>::liftF2(detail::FlipApply{}, a, fs);
}
/// (fmap f a <.> b) <.> c.
template <class Fn, class X, class Y, class Z>
  requires IsApply<platform::TyCon<X>>
auto liftF3(Fn f, const X& a, const Y& b, const Z& c) {
  using F = platform::TyCon<X>;
  auto curried = platform::Functor<F>::fmap(detail::curry3(std::move(f)), a);
  return Bind::Class::Apply<F>::ap(Bind::Class::Apply<F>::ap(curried, b), c);
}

/// to1 (liftF2 f (from1 a) (from1 b)), through F's Generic1, then its representation's Apply.
template <class Fn, class X, class Y>
auto gliftF2(Fn&& f, const X& a, const Y& b) {
  using G = platform::generic::Generic1<platform::TyCon<X>>;
  using Rep = typename G::Rep1F;
  static_assert(IsApply<Rep>, "gliftF2: the representation has no Apply instance");
  return G::to1(Bind::Class::Apply<Rep>::liftF2(std::forward<Fn>(f), G::from1(a), G::from1(b)));
}
/// to1 ((fmap f (from1 a) <.> from1 b) <.> from1 c) in the representation.
template <class Fn, class X, class Y, class Z>
auto gliftF3(Fn f, const X& a, const Y& b, const Z& c) {
  using G = platform::generic::Generic1<platform::TyCon<X>>;
  using Rep = typename G::Rep1F;
  static_assert(IsApply<Rep>, "gliftF3: the representation has no Apply instance");
  auto curried = platform::Functor<Rep>::fmap(detail::curry3(std::move(f)), G::from1(a));
  return G::to1(Bind::Class::Apply<Rep>::ap(Bind::Class::Apply<Rep>::ap(curried, G::from1(b)), G::from1(c)));
}

}  // namespace Data::Functor::Apply
