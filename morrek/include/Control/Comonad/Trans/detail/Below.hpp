// Control/Comonad/Trans/detail/Below.hpp — the comonad underneath the
// transformers that hold it in a field (IdentityT, EnvT): the lifted class
// operations of these two read it there, without building anything.
#pragma once

#include <Control/Comonad/Trans/Env.hpp>

#include <platform/trans/IdentityT.hpp>

namespace Control::Comonad::Trans::detail {

template <class W, class A>
const platform::Ap<W, A>& below(const platform::IdentityT<W, A>& x) {
  return x.runIdentityT;
}
template <class E, class W, class A>
const platform::Ap<W, A>& below(const Env::EnvT<E, W, A>& x) {
  return x.underlying;
}

}  // namespace Control::Comonad::Trans::detail
