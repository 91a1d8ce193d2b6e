// Data/Bifunctor/detail/Composite.hpp — what the composing wrappers (Biff,
// Tannen, Product, Sum) share: the one-argument tag of a two-argument
// constructor with its first argument fixed and the Foldable defaults of the
// wrappers that define foldr, foldMap and null themselves; their generic
// metadata is the conventions' own (Data/Bifunctor/GenericMeta.hpp).
//
// Thread-safety: all functions are pure.
#pragma once

#include <Data/Bifunctor/Conventions.hpp>
#include <Data/Bifunctor/GenericMeta.hpp>

#include <platform/Foldable.hpp>
#include <platform/GenericRep.hpp>
#include <platform/Wrappers.hpp>

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

namespace Data::Bifunctor::detail {

/// p a as a one-argument constructor: the platform's tag of p a x (PairF<A>
/// for pairs, EitherF<A> for Either).
template <class P, class A>
using Partial = platform::TyCon<platform::Ap2<P, A, platform::detail::ProbeB>>;

/// The Foldable defaults of an instance that defines foldr, foldMap and null
/// itself: fold, elem, foldl, foldr' and foldl1 reach the components through
/// the instance's foldMap; foldl', foldMap', toList, length, sum, product,
/// foldr1, maximum and minimum through its foldr (the platform's defaults of
/// the rest already take those roads).
template <class F>
struct FoldRoads : platform::FoldableDefaults<F> {
  using Self = platform::Foldable<F>;
  template <class X, class T>
  static bool elem(const X& x, const T& t) {
    using A = platform::ArgOf<T>;
    return Self::foldMap([&x](const A& a) { return x == a ? std::optional<platform::Unit>(platform::unit) : std::nullopt; },
                         t)
        .has_value();
  }
  /// foldMap into reversed composition.
  template <class Fn, class B, class T>
  static B foldl(Fn&& f, B z, const T& t) {
    using A = platform::ArgOf<T>;
    using E = platform::detail::Endo<B>;
    platform::Dual<E> e = Self::foldMap(
        [&f](const A& a) { return platform::Dual<E>{E::of([&f, a](B b) { return B(f(std::move(b), a)); })}; }, t);
    return e.getDual.appEndo(std::move(z));
  }
  template <class Fn, class B, class T>
  static B foldr_(Fn&& f, B z, const T& t) {
    using A = platform::ArgOf<T>;
    std::vector<A> xs = Self::foldl(
        [](std::vector<A> acc, const A& a) {
          acc.push_back(a);
          return acc;
        },
        std::vector<A>{}, t);
    for (std::size_t i = xs.size(); i-- > 0;) z = f(xs[i], std::move(z));
    return z;
  }
  template <class Fn, class B, class T>
  static B foldl_(Fn&& f, B z, const T& t) {
    for (const auto& a : Self::toList(t)) z = f(std::move(z), a);
    return z;
  }
  template <class Fn, class T>
  static platform::ArgOf<T> foldl1(Fn&& f, const T& t) {
    using A = platform::ArgOf<T>;
    std::optional<A> acc = Self::foldl(
        [&f](std::optional<A> m, const A& a) { return std::optional<A>(m ? A(f(std::move(*m), a)) : a); },
        std::optional<A>{}, t);
    if (!acc) platform::detail::raiseEmpty(platform::kFoldl1Empty);
    return std::move(*acc);
  }
};

}  // namespace Data::Bifunctor::detail
