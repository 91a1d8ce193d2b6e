// Data/Semigroup/Bifoldable.hpp — folds of non-empty two-argument
// structures for their effects: `bitraverse1_`, `bifor1_`,
// `bisequenceA1_`, and the monoidal fold through the Bifoldable
// (`bifoldMapDefault1`).
//
//   namespace SB = Data::Semigroup::Bifoldable;
//   SB::bitraverse1_(printKey, printValue, std::pair(k, v));   // both, in order; IO Unit
//
// Each action's result is replaced by `Unit` (the functor's `replace`)
// before the actions are joined by `apRight` through `bifoldMap1` with
// `Act`, this header's own type (a separate type from the `Act` of
// Data/Semigroup/Foldable.hpp, with the same semigroup).
//
// Thread-safety: all functions are pure.
#pragma once

#include <Data/Semigroup/Foldable.hpp>
#include <platform/Foldable1.hpp>

namespace Data::Semigroup::Bifoldable {

/// An action of an Apply (`getAct`).
template <class X>
struct Act {
  X getAct;
};

}  // namespace Data::Semigroup::Bifoldable

template <class X>
  requires Data::Functor::Bind::Class::IsApply<platform::TyCon<X>>
struct platform::Semigroup<Data::Semigroup::Bifoldable::Act<X>>
    : Data::Semigroup::Foldable::detail::ActSemigroup<Data::Semigroup::Bifoldable::Act<X>> {};

namespace Data::Semigroup::Bifoldable {

/// (Unit <$ k1 x) .> ... for every part, in bifoldMap1's order.
template <class K1, class K2, class T>
  requires platform::IsBifoldable1<platform::TyCon2<T>>
auto bitraverse1_(K1&& k1, K2&& k2, const T& t) {
  using A = typename platform::TyCon2Of<T>::first;
  using B = typename platform::TyCon2Of<T>::second;
  using F = platform::TyCon<std::decay_t<std::invoke_result_t<K1&, const A&>>>;
  using X = platform::Ap<F, platform::Unit>;
  auto unit = [](const auto& action) { return Act<X>{platform::Functor<F>::replace(platform::Unit{}, action)}; };
  return platform::Bifoldable1<platform::TyCon2<T>>::bifoldMap1([&](const A& a) { return unit(k1(a)); },
                                                               [&](const B& b) { return unit(k2(b)); }, t)
      .getAct;
}
template <class T, class K1, class K2>
auto bifor1_(const T& t, K1&& k1, K2&& k2) {
  return bitraverse1_(std::forward<K1>(k1), std::forward<K2>(k2), t);
}
template <class T>
auto bisequenceA1_(const T& t) {
  auto id = [](const auto& x) { return x; };
  return bitraverse1_(id, id, t);
}
/// The Bifoldable's bifoldMap into the images' monoid.
template <class K1, class K2, class T>
  requires platform::IsBifoldable1<platform::TyCon2<T>>
auto bifoldMapDefault1(K1&& k1, K2&& k2, const T& t) {
  return platform::Bifoldable<platform::TyCon2<T>>::bifoldMap(std::forward<K1>(k1), std::forward<K2>(k2), t);
}

}  // namespace Data::Semigroup::Bifoldable
