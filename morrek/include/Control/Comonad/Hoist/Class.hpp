// Control/Comonad/Hoist/Class.hpp — the class of comonad transformers whose
// comonad underneath can be exchanged: `cohoist(l, x)` turns T<W><A> into
// T<V><A> with a transformation l from W<X> to V<X> for every X.
//
// A trait `ComonadHoist<T>` over a transformer tag (as in Trans/Class.hpp);
// l is a generic callable (it must work at every element type). The
// instance for the platform's IdentityT applies l to the wrapped value and
// wraps the result again; neither comonad's instance is consulted.
//
//   auto toOne = [](const auto& ne) { return platform::Identity<std::decay_t<decltype(ne.head)>>{ne.head}; };
//   Control::Comonad::Hoist::Class::cohoist<platform::IdentityTT>(toOne, identityTOfNonEmpty);
//
// `comonadHoistClassRep()` is the class's type representation.
// Thread-safety: pure functions of immutable values.
#pragma once

#include <morrek/export.hpp>

#include <platform/Data.hpp>
#include <platform/trans/IdentityT.hpp>

#include <type_traits>

namespace Control::Comonad::Hoist::Class {

template <class T, class = void>
struct ComonadHoist;

namespace detail {
struct ProbeHoist {
  template <class X>
  platform::Identity<X> operator()(const platform::Identity<X>& x) const {
    return x;
  }
};
}  // namespace detail

template <class T>
concept IsComonadHoist = requires(const platform::Ap<typename T::template on<platform::IdentityF>, int>& x,
                                  detail::ProbeHoist l) {
  { ComonadHoist<T>::cohoist(l, x) } -> std::same_as<platform::Ap<typename T::template on<platform::IdentityF>, int>>;
};

template <>
struct ComonadHoist<platform::IdentityTT> {
  template <class L, class W, class A>
  static auto cohoist(L&& l, const platform::IdentityT<W, A>& x) {
    auto v = l(x.runIdentityT);
    return platform::IdentityT<platform::TyCon<decltype(v)>, A>{std::move(v)};
  }
};

/// `cohoist`: the transformer T over the comonad l maps into.
template <class T, class L, class X>
  requires IsComonadHoist<T>
auto cohoist(L&& l, const X& x) {
  return ComonadHoist<T>::cohoist(std::forward<L>(l), x);
}

/// The type representation of the class (name "ComonadHoist", module
/// "Control.Comonad.Hoist.Class", package "morrek").
MORREK_API platform::data::TypeRep comonadHoistClassRep();

}  // namespace Control::Comonad::Hoist::Class
