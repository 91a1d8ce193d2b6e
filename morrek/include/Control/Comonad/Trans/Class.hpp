// Control/Comonad/Trans/Class.hpp — the class of comonad transformers that
// give back the comonad underneath: `lower` maps T<W><A> to W<A>.
//
// A trait `ComonadTrans<T>` over a transformer tag T (a tag whose member
// `on<W>` is the transformed comonad's tag, as the platform's transformer
// tags are). The instance for the platform's IdentityT returns the wrapped
// value; the underlying comonad's instance is not consulted.
//
//   platform::IdentityT<platform::IdentityF, int> x{{5}};
//   Control::Comonad::Trans::Class::lower<platform::IdentityTT>(x);   // Identity 5
//
// `comonadTransClassRep()` is the class's type representation.
// Thread-safety: pure functions of immutable values.
#pragma once

#include <morrek/export.hpp>

#include <platform/Data.hpp>
#include <platform/trans/IdentityT.hpp>

namespace Control::Comonad::Trans::Class {

template <class T, class = void>
struct ComonadTrans;

template <class T>
concept IsComonadTrans = requires(const platform::Ap<typename T::template on<platform::IdentityF>, int>& x) {
  { ComonadTrans<T>::lower(x) } -> std::same_as<platform::Identity<int>>;
};

template <>
struct ComonadTrans<platform::IdentityTT> {
  template <class W, class A>
  static platform::Ap<W, A> lower(const platform::IdentityT<W, A>& x) {
    return x.runIdentityT;
  }
};

/// `lower`: the value of the comonad underneath the transformer T.
template <class T, class X>
  requires IsComonadTrans<T>
auto lower(const X& x) {
  return ComonadTrans<T>::lower(x);
}

/// The type representation of the class (name "ComonadTrans", module
/// "Control.Comonad.Trans.Class", package "morrek").
MORREK_API platform::data::TypeRep comonadTransClassRep();

}  // namespace Control::Comonad::Trans::Class
