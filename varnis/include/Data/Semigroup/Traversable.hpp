// Data/Semigroup/Traversable.hpp — the Traversable1 class with
// `foldMap1Default` (a non-empty fold through the traversal) and the
// generic traversals `gtraverse1`, `gsequence1`.
//
//   namespace T = Data::Semigroup::Traversable;
//   T::foldMap1Default([](int x) { return std::vector<int>{x}; }, platform::NonEmpty<int>{1, {2, 3}});  // 1 2 3
//   T::gtraverse1(g, value);   // fmap to1 (traverse1 g (from1 value)) in the representation
//
// `foldMap1Default(k, t)` runs `traverse1` with the Apply of `Const` over
// k's semigroup, so the images are joined with `<>` in the traversal's
// order and nesting; for NonEmpty (k x1 <> (k x2 <> (... <> k xn))) that is
// its foldMap1, which hands the images to the semigroup's `sconcat` (one
// pass for lists and strings) or, for values that associate exactly, adds
// them as they come.
// `gtraverse1` and `gsequence1` go through the one-parameter view
// (platform::generic::Generic1) and the Traversable1 of its representation;
// representations with `U1` or `K1` blocks have none.
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Semigroup/Traversable/Class.hpp>

namespace Data::Semigroup::Traversable {

using Class::IsTraversable1;
using Class::sequence1;
using Class::traverse1;
using Class::Traversable1;

/// The images of k joined with `<>` in the order and nesting of traverse1.
/// A NonEmpty's nesting, k x1 <> (k x2 <> (... <> k xn)), is its foldMap1
/// (platform::RightFold): images that associate exactly (integer sums,
/// minima) are combined as they come, any other goes to the semigroup's
/// `sconcat`: one pass for lists and strings, where a chain of `<>` would
/// copy the growing right side at every step.
template <class K, class X>
  requires platform::IsSemigroup<std::decay_t<std::invoke_result_t<K&, const platform::ArgOf<X>&>>>
auto foldMap1Default(K&& k, const X& x) {
  using M = std::decay_t<std::invoke_result_t<K&, const platform::ArgOf<X>&>>;
  if constexpr (std::is_same_v<platform::TyCon<X>, platform::NonEmptyF>) {
    return platform::Foldable1<platform::NonEmptyF>::foldMap1(k, x);
  } else {
    using C = platform::Const<M, platform::Unit>;
    auto r = Traversable1<platform::TyCon<X>>::template traverse1<platform::ConstF<M>>(
        [&k](const platform::ArgOf<X>& a) { return C{k(a)}; }, x);
    return r.getConst;
  }
}

/// fmap to1 (traverse1 g (from1 x)), through the representation's Traversable1.
template <class G, class X>
auto gtraverse1(G&& g, const X& x) {
  using Gen = platform::generic::Generic1<platform::TyCon<X>>;
  using Rep = typename Gen::Rep1F;
  using E = Class::detail::EffectOf<G, platform::ArgOf<X>>;
  return platform::Functor<E>::fmap([](const auto& r) { return Gen::to1(r); },
                                    Traversable1<Rep>::template traverse1<E>(std::forward<G>(g), Gen::from1(x)));
}
/// fmap to1 (sequence1 (from1 x)).
template <class X>
auto gsequence1(const X& x) {
  using Gen = platform::generic::Generic1<platform::TyCon<X>>;
  using Rep = typename Gen::Rep1F;
  using E = platform::TyCon<platform::ArgOf<X>>;
  return platform::Functor<E>::fmap([](const auto& r) { return Gen::to1(r); },
                                    Traversable1<Rep>::template sequence1<E>(Gen::from1(x)));
}

}  // namespace Data::Semigroup::Traversable
