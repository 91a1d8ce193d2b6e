// Data/Distributive.hpp — distributive functors: a functor G that any other
// functor F can be pulled through, F (G a) becoming G (F a).
//
// `Distributive<G>` (superclass: the platform's `Functor<G>`) has four
// operations, each taking the caller's functor or monad as its first
// template argument:
//   distribute<F>(x)        F (G a) -> G (F a)
//   collect<F>(h, x)        h : a -> G b;  F a -> G (F b)
//   distributeM<M>(x)       M (G a) -> G (M a)
//   collectM<M>(h, x)       h : a -> G b;  M a -> G (M b)
// The free functions find G and F from their arguments; `cotraverse` and
// `comapM` distribute and then map G over the result.
//
//   std::function<int(int)> k1 = ..., k2 = ...;
//   auto d = Data::Distributive::distribute(std::vector{k1, k2});   // e -> {k1(e), k2(e)}
//   Data::Distributive::distribute(std::optional(Complex<int>{1, 2}));  // {optional 1, optional 2}
//
// Giving an instance: derive from `DistributeFromCollect<G>` and give
// `collect`, or from `CollectFromDistribute<G>` and give `distribute`, or
// from `DistributiveMonadDefaults<G>` and give both. An instance that gives
// neither does not satisfy `IsDistributive` (or does not compile where the
// missing operation is called): the two defaults never call each other.
//
// This header holds the class and the instances of the wrappers (Identity,
// Tagged, Dual, Sum, Product, Min, Max, First, Last), Proxy, functions from a
// fixed argument and Complex; Data/Distributive/Combinators.hpp those of the
// transformers and functor combinators; Data/Distributive/Generic.hpp those
// of the generic representation blocks and the generic derivation.
//
// Strictness: the results are built at once; the caller's function is run
// by the caller's functor's fmap when it runs. The default `collect` maps h
// over the argument once and distributes that, so the product instances and
// Complex run h once per element, whatever number of components they read.
// Thread-safety: all operations are pure; functions handed in are copied
// into the closures that keep them.
#pragma once

#include <sorvin/export.hpp>

#include <platform/Arrow.hpp>
#include <platform/Classes.hpp>
#include <platform/Data.hpp>
#include <platform/Num.hpp>
#include <platform/Wrappers.hpp>
#include <platform/combinators/WrappedMonad.hpp>

#include <concepts>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Distributive {

template <class G, class = void>
struct Distributive;

template <class G>
concept IsDistributive =
    platform::IsFunctor<G> &&
    requires(const std::vector<platform::Ap<G, platform::detail::ProbeA>>& x,
             const std::vector<platform::detail::ProbeA>& xs,
             platform::Ap<G, platform::detail::ProbeB> (*h)(const platform::detail::ProbeA&)) {
      {
        Distributive<G>::template distribute<platform::ListF>(x)
      } -> std::same_as<platform::Ap<G, std::vector<platform::detail::ProbeA>>>;
      {
        Distributive<G>::template collect<platform::ListF>(h, xs)
      } -> std::same_as<platform::Ap<G, std::vector<platform::detail::ProbeB>>>;
      {
        Distributive<G>::template distributeM<platform::ListF>(x)
      } -> std::same_as<platform::Ap<G, std::vector<platform::detail::ProbeA>>>;
      {
        Distributive<G>::template collectM<platform::ListF>(h, xs)
      } -> std::same_as<platform::Ap<G, std::vector<platform::detail::ProbeB>>>;
    };

/// The class's type representation and its kind text, held by the library.
SORVIN_API platform::data::TypeRep distributiveClassRep();
SORVIN_API std::string_view distributiveClassKind();

namespace detail {
/// The one field of a single-field wrapper.
template <class W>
const auto& field(const W& w) {
  const auto& [v] = w;
  return v;
}
struct Unwrap {
  template <class W>
  auto operator()(const W& w) const {
    return field(w);
  }
};
struct Id {
  template <class A>
  A operator()(const A& a) const {
    return a;
  }
};
/// The element type of F a for a value of F a.
template <class X>
using Elem = platform::ArgOf<X>;
}  // namespace detail

// ---- the defaults ------------------------------------------------------------------------------

/// distributeM and collectM through the monad's WrappedMonad functor.
template <class G>
struct DistributiveMonadDefaults {
  template <class M, class X>
  static auto distributeM(const X& x) {
    // The wrapped monad's functor maps by liftM; wrapping and unwrapping cost nothing.
    return platform::Functor<G>::fmap(
        [](const auto& w) { return w.unwrapMonad; },
        Distributive<G>::template distribute<platform::WrappedMonadF<M>>(
            platform::WrappedMonad<M, detail::Elem<X>>{x}));
  }
  template <class M, class H, class X>
  static auto collectM(H&& h, const X& x) {
    auto mapped = platform::Monad<M>::bind(
        x, [h = std::decay_t<H>(h)](const auto& a) { return platform::Applicative<M>::pure(h(a)); });
    return Distributive<G>::template distributeM<M>(mapped);
  }
};

/// distribute as collect of the identity; the instance gives collect.
template <class G>
struct DistributeFromCollect : DistributiveMonadDefaults<G> {
  template <class F, class X>
  static auto distribute(const X& x) {
    return Distributive<G>::template collect<F>(detail::Id{}, x);
  }
};
/// collect h as distribute after F's fmap of h, mapped once; the instance gives distribute.
template <class G>
struct CollectFromDistribute : DistributiveMonadDefaults<G> {
  template <class F, class H, class X>
  static auto collect(H&& h, const X& x) {
    return Distributive<G>::template distribute<F>(platform::Functor<F>::fmap(h, x));
  }
};

// ---- free functions ----------------------------------------------------------------------------

/// F (G a) -> G (F a).
template <class X>
  requires IsDistributive<platform::TyCon<detail::Elem<X>>>
auto distribute(const X& x) {
  return Distributive<platform::TyCon<detail::Elem<X>>>::template distribute<platform::TyCon<X>>(x);
}
/// h : a -> G b;  F a -> G (F b).
template <class H, class X>
  requires IsDistributive<platform::TyCon<std::invoke_result_t<H&, const detail::Elem<X>&>>>
auto collect(H&& h, const X& x) {
  using G = platform::TyCon<std::invoke_result_t<H&, const detail::Elem<X>&>>;
  return Distributive<G>::template collect<platform::TyCon<X>>(std::forward<H>(h), x);
}
/// M (G a) -> G (M a), through the monad M.
template <class X>
  requires IsDistributive<platform::TyCon<detail::Elem<X>>> && platform::IsMonad<platform::TyCon<X>>
auto distributeM(const X& x) {
  return Distributive<platform::TyCon<detail::Elem<X>>>::template distributeM<platform::TyCon<X>>(x);
}
template <class H, class X>
  requires IsDistributive<platform::TyCon<std::invoke_result_t<H&, const detail::Elem<X>&>>> &&
           platform::IsMonad<platform::TyCon<X>>
auto collectM(H&& h, const X& x) {
  using G = platform::TyCon<std::invoke_result_t<H&, const detail::Elem<X>&>>;
  return Distributive<G>::template collectM<platform::TyCon<X>>(std::forward<H>(h), x);
}
/// distribute, then G's fmap of h (h : F a -> b).
template <class H, class X>
  requires IsDistributive<platform::TyCon<detail::Elem<X>>>
auto cotraverse(H&& h, const X& x) {
  using G = platform::TyCon<detail::Elem<X>>;
  return platform::Functor<G>::fmap(h, Distributive<G>::template distribute<platform::TyCon<X>>(x));
}
/// distributeM, then G's fmap of h (h : M a -> b).
template <class H, class X>
  requires IsDistributive<platform::TyCon<detail::Elem<X>>> && platform::IsMonad<platform::TyCon<X>>
auto comapM(H&& h, const X& x) {
  using G = platform::TyCon<detail::Elem<X>>;
  return platform::Functor<G>::fmap(h, Distributive<G>::template distributeM<platform::TyCon<X>>(x));
}

// ---- instances: the wrapper family ----------------------------------------------------------------

namespace detail {
/// A single-field wrapper G whose field is its element: W (F's fmap of (unW after h)).
template <class G>
struct WrapperFamily : DistributeFromCollect<G> {
  template <class F, class H, class X>
  static auto collect(H&& h, const X& x) {
    auto inner = platform::Functor<F>::fmap([h = std::decay_t<H>(h)](const auto& a) { return field(h(a)); }, x);
    return platform::Ap<G, decltype(inner)>{std::move(inner)};
  }
};
/// A single-field wrapper G over a distributive payload Inner: W (Inner's collect of (unW after h)).
template <class G, class Inner>
struct WrappedPayload : DistributeFromCollect<G> {
  template <class F, class H, class X>
  static auto collect(H&& h, const X& x) {
    auto inner =
        Distributive<Inner>::template collect<F>([h = std::decay_t<H>(h)](const auto& a) { return field(h(a)); }, x);
    return platform::Ap<G, Elem<decltype(inner)>>{std::move(inner)};
  }
};
/// Wrappers of Wrappers.hpp / Semigroup.hpp that take part (Down and Solo do not).
template <template <class> class W>
inline constexpr bool distributiveNewtype = false;
template <>
inline constexpr bool distributiveNewtype<platform::Dual> = true;
template <>
inline constexpr bool distributiveNewtype<platform::Sum> = true;
template <>
inline constexpr bool distributiveNewtype<platform::Product> = true;
template <>
inline constexpr bool distributiveNewtype<platform::Min> = true;
template <>
inline constexpr bool distributiveNewtype<platform::Max> = true;
template <>
inline constexpr bool distributiveNewtype<platform::First> = true;
template <>
inline constexpr bool distributiveNewtype<platform::Last> = true;
}  // namespace detail

namespace detail {
/// Outer's collect of (unwrap after h), then Outer's fmap of Inner's distribute: a
/// composition C of Outer and Inner with one field.
template <template <class, class, class> class C, class Outer, class Inner>
struct Composed {
  template <class F, class H, class X>
  static auto run(H&& h, const X& x) {
    auto outer =
        Distributive<Outer>::template collect<F>([h = std::decay_t<H>(h)](const auto& a) { return field(h(a)); }, x);
    auto result = platform::Functor<Outer>::fmap(
        [](const auto& fg) { return Distributive<Inner>::template distribute<F>(fg); }, outer);
    using FB = Elem<Elem<decltype(result)>>;
    return C<Outer, Inner, FB>{std::move(result)};
  }
};
/// The instance of a composition tag G over C: distribute unwraps, collect unwraps after h.
template <class G, template <class, class, class> class C, class Outer, class Inner>
struct ComposedInstance : DistributiveMonadDefaults<G> {
  template <class F, class X>
  static auto distribute(const X& x) {
    return Composed<C, Outer, Inner>::template run<F>(Id{}, x);
  }
  template <class F, class H, class X>
  static auto collect(H&& h, const X& x) {
    return Composed<C, Outer, Inner>::template run<F>(std::forward<H>(h), x);
  }
};
/// The two halves of a product P, each Distributive's collect of a projection.
template <class G, class Left, class Right>
struct Paired : CollectFromDistribute<G> {
  template <class F, class X>
  static auto distribute(const X& x) {
    auto l = Distributive<Left>::template collect<F>([](const auto& p) { return pick<0>(p); }, x);
    auto r = Distributive<Right>::template collect<F>([](const auto& p) { return pick<1>(p); }, x);
    return platform::Ap<G, Elem<decltype(l)>>{std::move(l), std::move(r)};
  }
  /// The first or second field of one element's pair (a copy).
  template <std::size_t I, class P>
  static auto pick(const P& p) {
    const auto& [a, b] = p;
    if constexpr (I == 0)
      return a;
    else
      return b;
  }
};
}  // namespace detail

template <>
struct Distributive<platform::IdentityF> : detail::WrapperFamily<platform::IdentityF> {};
template <class S>
struct Distributive<platform::TaggedF<S>> : detail::WrapperFamily<platform::TaggedF<S>> {};
template <template <class> class W>
struct Distributive<platform::NewtypeF<W>, std::enable_if_t<detail::distributiveNewtype<W>>>
    : detail::WrapperFamily<platform::NewtypeF<W>> {};

// ---- Proxy -------------------------------------------------------------------------------------

/// Every operation gives Proxy without looking at its arguments.
template <>
struct Distributive<platform::ProxyF> {
  template <class F, class X>
  static auto distribute(const X&) {
    return platform::Proxy<platform::Ap<F, detail::Elem<detail::Elem<X>>>>{};
  }
  template <class F, class H, class X>
  static auto collect(H&&, const X&) {
    return platform::Proxy<platform::Ap<F, detail::Elem<std::invoke_result_t<H&, const detail::Elem<X>&>>>>{};
  }
  template <class M, class X>
  static auto distributeM(const X& x) {
    return distribute<M>(x);
  }
  template <class M, class H, class X>
  static auto collectM(H&& h, const X& x) {
    return collect<M>(std::forward<H>(h), x);
  }
};

// ---- functions from a fixed argument --------------------------------------------------------------

template <class E>
struct Distributive<platform::FunctionF<E>> : DistributiveMonadDefaults<platform::FunctionF<E>> {
  /// The function taking e to F's fmap of (apply to e) over the argument.
  template <class F, class X>
  static auto distribute(const X& x) {
    using R = platform::Ap<F, detail::Elem<detail::Elem<X>>>;
    return std::function<R(E)>([x](const E& e) {
      return platform::Functor<F>::fmap([e](const auto& k) { return k(e); }, x);
    });
  }
  /// The function taking e to F's fmap of (given a, h a applied to e) over the argument.
  template <class F, class H, class X>
  static auto collect(H&& h, const X& x) {
    using R = platform::Ap<F, detail::Elem<std::invoke_result_t<H&, const detail::Elem<X>&>>>;
    return std::function<R(E)>([h = std::decay_t<H>(h), x](const E& e) {
      return platform::Functor<F>::fmap([h, e](const auto& a) { return h(a)(e); }, x);
    });
  }
  /// liftM h x is built once, when x is given, and shared by every application.
  template <class M, class H, class X>
  static auto collectM(H&& h, const X& x) {
    auto mapped = platform::Monad<M>::bind(
        x, [h = std::decay_t<H>(h)](const auto& a) { return platform::Applicative<M>::pure(h(a)); });
    return Distributive::template distributeM<M>(mapped);
  }
};

// ---- Complex ----------------------------------------------------------------------------------------

/// Both components computed before the number is built, the real one first.
template <>
struct Distributive<platform::ComplexF> : CollectFromDistribute<platform::ComplexF> {
  template <class F, class X>
  static auto distribute(const X& x) {
    auto re = platform::Functor<F>::fmap([](const auto& z) { return z.realPart; }, x);
    auto im = platform::Functor<F>::fmap([](const auto& z) { return z.imagPart; }, x);
    return platform::Complex<decltype(re)>{std::move(re), std::move(im)};
  }
};

}  // namespace Data::Distributive
