// Data/Functor/Composition.hpp — the class of wrappers that stand for a
// composite of two functors: `decompose` unwraps O<F, G, X> to F<G<X>>,
// `compose` wraps it again, whichever wrapper O is.
//
// The class is a trait over the wrapper's own three-argument template
// (`Composition<platform::Compose>`); its one instance is the platform's
// functor composite, for which both operations only move the held value.
//
//   using C = platform::Compose<platform::MaybeF, platform::ListF, int>;
//   C c = Data::Functor::Composition::compose<platform::Compose, platform::MaybeF, platform::ListF>(
//       std::optional<std::vector<int>>({1, 2}));
//   Data::Functor::Composition::decompose(c);                  // optional([1, 2])
//
// Thread-safety: pure functions of immutable values.
#pragma once

#include <platform/combinators/Compose.hpp>

#include <utility>

namespace Data::Functor::Composition {

template <template <class, class, class> class O>
struct Composition;

template <template <class, class, class> class O>
concept IsComposition = requires(const O<platform::MaybeF, platform::ListF, int>& c,
                                 const std::optional<std::vector<int>>& v) {
  { Composition<O>::decompose(c) } -> std::same_as<std::optional<std::vector<int>>>;
  { Composition<O>::template compose<platform::MaybeF, platform::ListF>(v) }
      -> std::same_as<O<platform::MaybeF, platform::ListF, int>>;
};

template <>
struct Composition<platform::Compose> {
  template <class F, class G, class X>
  static platform::Ap<F, platform::Ap<G, X>> decompose(const platform::Compose<F, G, X>& c) {
    return c.getCompose;
  }
  template <class F, class G, class V>
  static auto compose(V v) {
    using X = platform::ArgOf<platform::ArgOf<V>>;
    return platform::Compose<F, G, X>{std::move(v)};
  }
};

template <template <class, class, class> class O, class F, class G, class X>
  requires IsComposition<O>
platform::Ap<F, platform::Ap<G, X>> decompose(const O<F, G, X>& c) {
  return Composition<O>::decompose(c);
}
template <template <class, class, class> class O, class F, class G, class V>
  requires IsComposition<O>
auto compose(V v) {
  return Composition<O>::template compose<F, G>(std::move(v));
}

}  // namespace Data::Functor::Composition
