// Control/Comonad/ComonadApply.hpp — position-wise application of comonads.
//
// A trait `ComonadApply<W>` over the class framework's tag, with `Comonad<W>`
// as its superclass (concept `IsComonadApply<W>`). Methods, with the word
// names of docs/names.md: `zipApply` (`<@>`), `zipRight` (`@>`), `zipLeft`
// (`<@`). `ComonadApplyDefaults<W>` gives zipRight and zipLeft from zipApply,
// and zipApply as the platform's `<*>` — that default exists only when W has
// an Applicative instance; without one an instance must give zipApply.
//
//   // the instances of Identity and NonEmpty: Control/Comonad/Instances.hpp
//   using NE = platform::NonEmpty<int>;
//   Control::Comonad::liftW2(std::plus<>{}, platform::Identity<int>{1}, platform::Identity<int>{2});  // Identity 3
//   Control::Comonad::zipRight(NE{1, {2}}, NE{7, {8, 9}});                // [7, 8, 9, 7, 8, 9]
//
// Combinators: liftW2, liftW3 (their partial forms liftW2(f, a) and
// liftW3(f, a, b) build fmap f a, resp. fmap f a <@> b, once and share it
// among all their applications), zipApplyFlipped (`<@@>`).
// Thread-safety: all operations are pure.
#pragma once

#include <Control/Comonad/Comonad.hpp>

namespace Control::Comonad {

template <class W, class = void>
struct ComonadApply;

template <class W>
concept IsComonadApply = IsComonad<W> && requires(const Ap<W, platform::detail::ProbeA>& x,
                                                  const Ap<W, platform::detail::ProbeFn>& ff) {
  { ComonadApply<W>::zipApply(ff, x) } -> std::same_as<Ap<W, platform::detail::ProbeB>>;
  { ComonadApply<W>::zipRight(x, ff) } -> std::same_as<Ap<W, platform::detail::ProbeFn>>;
  { ComonadApply<W>::zipLeft(x, ff) } -> std::same_as<Ap<W, platform::detail::ProbeA>>;
};

template <class W>
struct ComonadApplyDefaults {
  /// `<@>` as the platform's `<*>`: only for a W with an Applicative.
  template <class FF, class X>
    requires platform::IsApplicative<W>
  static auto zipApply(const FF& ff, const X& x) {
    return platform::Applicative<W>::apply(ff, x);
  }
  /// a @> b = fmap (\_ y -> y) a <@> b
  template <class X, class Y>
  static auto zipRight(const X& a, const Y& b) {
    using B = ArgOf<Y>;
    auto keep = platform::Functor<W>::fmap([](const auto&) { return [](const B& y) { return y; }; }, a);
    return ComonadApply<W>::zipApply(keep, b);
  }
  /// a <@ b = fmap const a <@> b
  template <class X, class Y>
  static auto zipLeft(const X& a, const Y& b) {
    using A = ArgOf<X>;
    using B = ArgOf<Y>;
    auto konst = platform::Functor<W>::fmap([](const A& x) { return [x](const B&) { return x; }; }, a);
    return ComonadApply<W>::zipApply(konst, b);
  }
};

/// `<@>`.
template <class FF, class X>
  requires IsComonadApply<TyCon<X>>
auto zipApply(const FF& ff, const X& x) {
  return ComonadApply<TyCon<X>>::zipApply(ff, x);
}
/// `@>`.
template <class X, class Y>
  requires IsComonadApply<TyCon<X>>
auto zipRight(const X& a, const Y& b) {
  return ComonadApply<TyCon<X>>::zipRight(a, b);
}
/// `<@`.
template <class X, class Y>
  requires IsComonadApply<TyCon<X>>
auto zipLeft(const X& a, const Y& b) {
  return ComonadApply<TyCon<X>>::zipLeft(a, b);
}
/// `<@@>`: a <@@> f = fmap (\x g -> g x) a <@> f.
template <class X, class FF>
  requires IsComonadApply<TyCon<X>>
auto zipApplyFlipped(const X& a, const FF& f) {
  using A = ArgOf<X>;
  using G = ArgOf<FF>;
  auto withArg = platform::fmap([](const A& x) { return [x](const G& g) { return g(x); }; }, a);
  return ComonadApply<TyCon<X>>::zipApply(withArg, f);
}

/// liftW2 f a: the function of b; fmap f a is built once.
template <class Fn, class X>
  requires IsComonadApply<TyCon<X>>
auto liftW2(Fn f, const X& a) {
  using A = ArgOf<X>;
  auto fa = platform::fmap([f = std::move(f)](const A& x) { return [f, x](const auto& y) { return f(x, y); }; }, a);
  return [fa = std::move(fa)](const auto& b) { return zipApply(fa, b); };
}
template <class Fn, class X, class Y>
  requires IsComonadApply<TyCon<X>>
auto liftW2(Fn f, const X& a, const Y& b) {
  return liftW2(std::move(f), a)(b);
}
/// liftW3 f a b: the function of c; fmap f a <@> b is built once.
template <class Fn, class X, class Y>
  requires IsComonadApply<TyCon<X>>
auto liftW3(Fn f, const X& a, const Y& b) {
  using A = ArgOf<X>;
  using B = ArgOf<Y>;
  auto fa = platform::fmap(
      [f = std::move(f)](const A& x) {
        return [f, x](const B& y) { return [f, x, y](const auto& z) { return f(x, y, z); }; };
      },
      a);
  auto fab = zipApply(fa, b);
  return [fab = std::move(fab)](const auto& c) { return zipApply(fab, c); };
}
template <class Fn, class X, class Y, class Z>
  requires IsComonadApply<TyCon<X>>
auto liftW3(Fn f, const X& a, const Y& b, const Z& c) {
  return liftW3(std::move(f), a, b)(c);
}

/// kfix w = u where u = w <@> duplicate u: one shared self-referential
/// context, for a comonad of one position (see the knots in Comonad.hpp).
/// The functions in w take the context as lazy cells (std::function values).
template <class X>
  requires IsComonadApply<TyCon<X>> && OnePosition<TyCon<X>>::value
auto kfix(const X& w) {
  using W = TyCon<X>;
  using A = std::decay_t<typename ArgOf<X>::result_type>;
  return platform::Functor<W>::fmap([](const platform::Lazy<A>& c) { return c.force(); },
                                    detail::knot<W, A>(extract(w)));
}

}  // namespace Control::Comonad
