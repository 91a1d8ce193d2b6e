// Data/Bifunctor/Functor.hpp — maps between two-argument functors: classes of
// type constructors t that turn a two-argument constructor p into t p.
//
// A two-argument constructor is the platform's tag with `ap2<A, B>`; a
// transformer of such constructors is a tag of tags with `template <class P>
// using apT = ...` giving the tag of t p. A natural transformation from p to
// q is a generic callable taking any p a b to the q a b (one `operator()`
// template serves every a and b).
//
//   BifunctorFunctor<T>::bifmap(nt)        natural transformation  t p -> t q
//   BifunctorMonad<T>::bireturn()          p -> t p;  bibind(nt) t p -> t q;  bijoin()  t (t p) -> t p
//   BifunctorComonad<T>::biextract()       t p -> p;  biextend(nt) t p -> t q;  biduplicate()  t p -> t (t p)
//
// An instance of BifunctorMonad inherits `BifunctorMonadDefaults<T>` and
// gives `bireturn` and one of `bibind`, `bijoin` (each default goes through
// the other, so an instance with neither does not compile when used); a
// comonad likewise gives `biextract` and one of `biextend`, `biduplicate`.
// Every result is a callable: the work happens when it is applied, and the
// record's operations are looked up only then.
//
//   auto lifted = biliftM<T>(swapNT);     // t p -> t q, through bibind and bireturn
//   auto value = lifted(x);
//
// Thread-safety: all functions are pure; the returned callables hold copies
// of the transformations given.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace Data::Bifunctor::Functor {

template <class T, class = void>
struct BifunctorFunctor;
template <class T, class = void>
struct BifunctorMonad;
template <class T, class = void>
struct BifunctorComonad;

/// t applied to a two-argument constructor p.
template <class T, class P>
using ApT = typename T::template apT<P>;

namespace detail {
/// The identity natural transformation.
struct IdNT {
  template <class X>
  X operator()(const X& x) const {
    return x;
  }
};
/// Reached only through the defaults' own probe overloads: an instance that
/// declares a method of that name hides them.
struct DefaultProbe {};
struct DefaultMark {};
template <class T>
concept ownsBibind = !requires {
  { BifunctorMonad<T>::bibind(DefaultProbe{}) } -> std::same_as<DefaultMark>;
};
template <class T>
concept ownsBijoin = !requires {
  { BifunctorMonad<T>::bijoin(DefaultProbe{}) } -> std::same_as<DefaultMark>;
};
template <class T>
concept ownsBiextend = !requires {
  { BifunctorComonad<T>::biextend(DefaultProbe{}) } -> std::same_as<DefaultMark>;
};
template <class T>
concept ownsBiduplicate = !requires {
  { BifunctorComonad<T>::biduplicate(DefaultProbe{}) } -> std::same_as<DefaultMark>;
};
}  // namespace detail

template <class T>
concept IsBifunctorFunctor = requires { BifunctorFunctor<T>::bifmap(detail::IdNT{}); };
template <class T>
concept IsBifunctorMonad = IsBifunctorFunctor<T> && requires {
  BifunctorMonad<T>::bireturn();
  BifunctorMonad<T>::bibind(detail::IdNT{});
  BifunctorMonad<T>::bijoin();
};
template <class T>
concept IsBifunctorComonad = IsBifunctorFunctor<T> && requires {
  BifunctorComonad<T>::biextract();
  BifunctorComonad<T>::biextend(detail::IdNT{});
  BifunctorComonad<T>::biduplicate();
};

/// `bibind f` is `bijoin` after `bifmap f`; `bijoin` is `bibind` of the identity.
template <class T>
struct BifunctorMonadDefaults {
  template <class F>
  static auto bibind(F f) {
    static_assert(detail::ownsBijoin<T>, "a BifunctorMonad instance gives bibind or bijoin");
    return [f = std::move(f)](const auto& x) {
      return BifunctorMonad<T>::bijoin()(BifunctorFunctor<T>::bifmap(f)(x));
    };
  }
  static auto bijoin() {
    static_assert(detail::ownsBibind<T>, "a BifunctorMonad instance gives bibind or bijoin");
    return [](const auto& x) { return BifunctorMonad<T>::bibind(detail::IdNT{})(x); };
  }
  // Found only while the instance does not declare a method of the same name.
  static detail::DefaultMark bibind(detail::DefaultProbe) { return {}; }
  static detail::DefaultMark bijoin(detail::DefaultProbe) { return {}; }
};

/// `biextend f` is `bifmap f` after `biduplicate`; `biduplicate` is `biextend` of the identity.
template <class T>
struct BifunctorComonadDefaults {
  template <class F>
  static auto biextend(F f) {
    static_assert(detail::ownsBiduplicate<T>, "a BifunctorComonad instance gives biextend or biduplicate");
    return [f = std::move(f)](const auto& x) {
      return BifunctorFunctor<T>::bifmap(f)(BifunctorComonad<T>::biduplicate()(x));
    };
  }
  static auto biduplicate() {
    static_assert(detail::ownsBiextend<T>, "a BifunctorComonad instance gives biextend or biduplicate");
    return [](const auto& x) { return BifunctorComonad<T>::biextend(detail::IdNT{})(x); };
  }
  // Found only while the instance does not declare a method of the same name.
  static detail::DefaultMark biextend(detail::DefaultProbe) { return {}; }
  static detail::DefaultMark biduplicate(detail::DefaultProbe) { return {}; }
};

// ---- free functions ---------------------------------------------------------------------------

template <class T, class F>
auto bifmap(F f) {
  return BifunctorFunctor<T>::bifmap(std::move(f));
}
template <class T>
auto bireturn() {
  return BifunctorMonad<T>::bireturn();
}
template <class T, class F>
auto bibind(F f) {
  return BifunctorMonad<T>::bibind(std::move(f));
}
template <class T>
auto bijoin() {
  return BifunctorMonad<T>::bijoin();
}
template <class T>
auto biextract() {
  return BifunctorComonad<T>::biextract();
}
template <class T, class F>
auto biextend(F f) {
  return BifunctorComonad<T>::biextend(std::move(f));
}
template <class T>
auto biduplicate() {
  return BifunctorComonad<T>::biduplicate();
}

/// `bibind` of the transformation that applies f, then `bireturn`.
template <class T, class F>
auto biliftM(F f) {
  return [f = std::move(f)](const auto& x) {
    auto step = [&f](const auto& p) { return BifunctorMonad<T>::bireturn()(f(p)); };
    return BifunctorMonad<T>::bibind(step)(x);
  };
}
/// `biextend` of the transformation that applies `biextract`, then f.
template <class T, class F>
auto biliftW(F f) {
  return [f = std::move(f)](const auto& x) {
    auto step = [&f](const auto& w) { return f(BifunctorComonad<T>::biextract()(w)); };
    return BifunctorComonad<T>::biextend(step)(x);
  };
}

}  // namespace Data::Bifunctor::Functor
