// Control/Comonad/Traced/Class.hpp — the class of comonads that read the
// value at a trace relative to the focus: `trace(m, x)`.
//
// A trait `ComonadTraced<W>` over the class framework's tag, with the
// comonad class as its superclass (concept `IsComonadTraced<W>`); an
// instance names its trace type `Trace` and gives `trace`. Instances:
// `TracedT<M, W>` over a comonad and a monoid (the transformer's own trace:
// no monoid operation is used), functions from a monoid (the function
// applied to the trace), and, lifting the trace of the comonad underneath,
// `EnvT`, `StoreT` and the platform's `IdentityT`.
//
//   namespace TC = Control::Comonad::Traced::Class;
//   std::function<std::size_t(std::string)> f = [](std::string s) { return s.size(); };
//   TC::trace(std::string("abc"), f);                         // 3
//   TC::traces([](std::size_t n) { return std::string(n + 1, 'x'); }, f);  // f "x": 1
//
// Lifting through `StoreT` asks the comonad of its stored functions and
// applies the one found to the position: only the function read runs.
// `comonadTracedClassRep()` is the class's type representation.
// Thread-safety: pure functions of immutable values.
#pragma once

#include <Control/Comonad/Instances.hpp>
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Store.hpp>
#include <Control/Comonad/Trans/Traced.hpp>
#include <Control/Comonad/Trans/detail/Below.hpp>

#include <morrek/export.hpp>

#include <platform/Data.hpp>

#include <concepts>
#include <type_traits>

namespace Control::Comonad::Traced::Class {

template <class W, class = void>
struct ComonadTraced;

template <class W>
concept IsComonadTraced = IsComonad<W> && requires(const platform::Ap<W, platform::detail::ProbeA>& x,
                                                   const typename ComonadTraced<W>::Trace& m) {
  { ComonadTraced<W>::trace(m, x) } -> std::same_as<platform::detail::ProbeA>;
};

template <class X>
  requires IsComonadTraced<platform::TyCon<X>>
platform::ArgOf<X> trace(const typename ComonadTraced<platform::TyCon<X>>::Trace& m, const X& x) {
  return ComonadTraced<platform::TyCon<X>>::trace(m, x);
}
/// The value at the trace f gives of the focus: trace (f (extract x)) x.
template <class Fn, class X>
  requires IsComonadTraced<platform::TyCon<X>>
platform::ArgOf<X> traces(Fn&& f, const X& x) {
  return ComonadTraced<platform::TyCon<X>>::trace(f(Comonad<platform::TyCon<X>>::extract(x)), x);
}

/// The type representation of the class (name "ComonadTraced", module
/// "Control.Comonad.Traced.Class", morrek's package).
MORREK_API platform::data::TypeRep comonadTracedClassRep();

// ---- instances ---------------------------------------------------------------------------------

template <class M, class W>
struct ComonadTraced<Trans::Traced::TracedTF<M, W>, std::enable_if_t<IsComonad<W> && platform::IsMonoid<M>>> {
  using Trace = M;
  template <class A>
  static A trace(const M& m, const Trans::Traced::TracedT<M, W, A>& x) {
    return Trans::Traced::trace(m, x);
  }
};
template <class M>
struct ComonadTraced<platform::FunctionF<M>, std::enable_if_t<platform::IsMonoid<M>>> {
  using Trace = M;
  template <class A>
  static A trace(const M& m, const std::function<A(M)>& x) {
    return x(m);
  }
};
namespace detail {
/// The trace of the comonad W held in a field of the transformer's values
/// (IdentityT, EnvT).
template <class W>
struct TracedBelow {
  using Trace = typename ComonadTraced<W>::Trace;
  template <class X>
  static platform::ArgOf<X> trace(const Trace& m, const X& x) {
    return ComonadTraced<W>::trace(m, Trans::detail::below(x));
  }
};
}  // namespace detail

template <class W>
struct ComonadTraced<platform::IdentityTF<W>, std::enable_if_t<IsComonadTraced<W>>> : detail::TracedBelow<W> {};
template <class E, class W>
struct ComonadTraced<Trans::Env::EnvTF<E, W>, std::enable_if_t<IsComonadTraced<W>>> : detail::TracedBelow<W> {};
/// The trace of the stored functions, the function read applied to the position.
template <class S, class W>
struct ComonadTraced<Trans::Store::StoreTF<S, W>, std::enable_if_t<IsComonadTraced<W>>> {
  using Trace = typename ComonadTraced<W>::Trace;
  template <class A>
  static A trace(const Trace& m, const Trans::Store::StoreT<S, W, A>& x) {
    return ComonadTraced<W>::trace(m, x.functions)(x.position);
  }
};

}  // namespace Control::Comonad::Traced::Class
