// Data/Distributive/Generic.hpp — distribute and collect for a type with one
// constructor, from its one-parameter generic view (`Generic1`), and the
// Distributive instances of the representation blocks themselves.
//
// `GDistributive<R>` has one operation, `gcollect<F>(h, x)`, over a
// representation tag R: U1F, Par1F, ProdF (`:*:`), Rec1F<G> (G
// distributive) and Comp1F<G, R1> (`:.:`, G distributive). Sums, constant
// fields and the empty representation have no instance, so a type whose
// view holds one does not compile with these functions. The metadata
// wrappers exist at the type level only and cost nothing here.
//
//   struct P { int a; int b; };                    // with Generic1<PF>: Prod<Par1, Par1>
//   genericDistribute(std::vector<P2<int>>{{1, 2}, {3, 4}});    // P2{{1, 3}, {2, 4}}
//
// A type's own Distributive instance can be
//   template <> struct Distributive<PF> : DistributeFromCollect<PF> {
//     template <class F, class H, class X> static auto collect(H&& h, const X& x) {
//       return Generic::genericCollect<F, PF>(h, x); } };
// Products map h over the caller's structure once and read both halves from
// that one result. Thread-safety: all operations are pure.
#pragma once

#include <Data/Distributive.hpp>

#include <platform/GenericClasses.hpp>

namespace Data::Distributive {

// ---- Distributive of the representation blocks ----------------------------------------------------

template <>
struct Distributive<platform::generic::Par1F> : detail::WrapperFamily<platform::generic::Par1F> {};

/// U1 without looking at the arguments.
template <>
struct Distributive<platform::generic::U1F> {
  template <class F, class X>
  static platform::generic::U1 distribute(const X&) {
    return {};
  }
  template <class F, class H, class X>
  static platform::generic::U1 collect(H&&, const X&) {
    return {};
  }
  template <class M, class X>
  static platform::generic::U1 distributeM(const X&) {
    return {};
  }
  template <class M, class H, class X>
  static platform::generic::U1 collectM(H&&, const X&) {
    return {};
  }
};

template <class G>
struct Distributive<platform::generic::Rec1F<G>, std::enable_if_t<IsDistributive<G>>>
    : detail::WrappedPayload<platform::generic::Rec1F<G>, G> {};

template <class A, class B>
struct Distributive<platform::generic::ProdF<A, B>, std::enable_if_t<IsDistributive<A> && IsDistributive<B>>>
    : detail::Paired<platform::generic::ProdF<A, B>, A, B> {};

template <class A, class B>
struct Distributive<platform::generic::Comp1F<A, B>, std::enable_if_t<IsDistributive<A> && IsDistributive<B>>>
    : detail::ComposedInstance<platform::generic::Comp1F<A, B>, platform::generic::Comp1, A, B> {};

}  // namespace Data::Distributive

namespace Data::Distributive::Generic {

template <class R, class = void>
struct GDistributive;

/// The class's type representation and its kind text, held by the library.
SORVIN_API platform::data::TypeRep gdistributiveClassRep();
SORVIN_API std::string_view gdistributiveClassKind();

template <class R>
concept IsGDistributive = requires(const std::vector<platform::detail::ProbeA>& xs,
                                   platform::Ap<R, platform::detail::ProbeB> (*h)(const platform::detail::ProbeA&)) {
  {
    GDistributive<R>::template gcollect<platform::ListF>(h, xs)
  } -> std::same_as<platform::Ap<R, std::vector<platform::detail::ProbeB>>>;
};

template <>
struct GDistributive<platform::generic::U1F> {
  template <class F, class H, class X>
  static platform::generic::U1 gcollect(H&&, const X&) {
    return {};
  }
};
template <>
struct GDistributive<platform::generic::Par1F> {
  template <class F, class H, class X>
  static auto gcollect(H&& h, const X& x) {
    auto inner = platform::Functor<F>::fmap([h = std::decay_t<H>(h)](const auto& a) { return h(a).unPar1; }, x);
    return platform::generic::Par1<decltype(inner)>{std::move(inner)};
  }
};
template <class G>
struct GDistributive<platform::generic::Rec1F<G>, std::enable_if_t<IsDistributive<G>>> {
  template <class F, class H, class X>
  static auto gcollect(H&& h, const X& x) {
    return Distributive<platform::generic::Rec1F<G>>::template collect<F>(std::forward<H>(h), x);
  }
};
/// h mapped over x once; both halves read that one structure.
template <class A, class B>
struct GDistributive<platform::generic::ProdF<A, B>,
                     std::enable_if_t<IsGDistributive<A> && IsGDistributive<B>>> {
  template <class F, class H, class X>
  static auto gcollect(H&& h, const X& x) {
    auto y = platform::Functor<F>::fmap(h, x);
    auto l = GDistributive<A>::template gcollect<F>([](const auto& p) { return p.left; }, y);
    auto r = GDistributive<B>::template gcollect<F>([](const auto& p) { return p.right; }, y);
    return platform::generic::Prod<decltype(l), decltype(r)>{std::move(l), std::move(r)};
  }
};
/// A's collect of (unwrap after h), then A's fmap of B's gcollect of the identity.
template <class A, class B>
struct GDistributive<platform::generic::Comp1F<A, B>, std::enable_if_t<IsDistributive<A> && IsGDistributive<B>>> {
  template <class F, class H, class X>
  static auto gcollect(H&& h, const X& x) {
    auto outer =
        Distributive<A>::template collect<F>([h = std::decay_t<H>(h)](const auto& a) { return h(a).unComp1; }, x);
    auto result = platform::Functor<A>::fmap(
        [](const auto& fb) { return GDistributive<B>::template gcollect<F>(Data::Distributive::detail::Id{}, fb); }, outer);
    using FC = platform::ArgOf<platform::ArgOf<decltype(result)>>;
    return platform::generic::Comp1<A, B, FC>{std::move(result)};
  }
};

/// `gcollect` through R's instance.
template <class R, class F, class H, class X>
  requires IsGDistributive<R>
auto gcollect(H&& h, const X& x) {
  return GDistributive<R>::template gcollect<F>(std::forward<H>(h), x);
}

namespace detail {
/// The parameter of a value of G (its first template argument): a view
/// without an occurrence of the parameter (no fields) cannot give it back.
template <class T>
struct ParamOf;
template <template <class...> class T, class A, class... R>
struct ParamOf<T<A, R...>> {
  using type = A;
};
template <class T>
using Param = typename ParamOf<std::remove_cvref_t<T>>::type;
}  // namespace detail

/// to1 of R's gcollect of (from1 after h), R being G's representation.
template <class F, class G, class H, class X>
  requires IsGDistributive<typename platform::generic::Generic1<G>::Rep1F>
auto genericCollect(H&& h, const X& x) {
  using Gen = platform::generic::Generic1<G>;
  using B = detail::Param<std::invoke_result_t<H&, const platform::ArgOf<X>&>>;
  auto rep = GDistributive<typename Gen::Rep1F>::template gcollect<F>(
      [h = std::decay_t<H>(h)](const auto& a) { return Gen::from1(h(a)); }, x);
  return Gen::template to1<platform::Ap<F, B>>(rep);
}
/// to1 of R's gcollect of the identity over F's fmap of from1.
template <class F, class G, class X>
  requires IsGDistributive<typename platform::generic::Generic1<G>::Rep1F>
auto genericDistribute(const X& x) {
  using Gen = platform::generic::Generic1<G>;
  using A = detail::Param<platform::ArgOf<X>>;
  auto reps = platform::Functor<F>::fmap([](const auto& g) { return Gen::from1(g); }, x);
  return Gen::template to1<platform::Ap<F, A>>(
      GDistributive<typename Gen::Rep1F>::template gcollect<F>(Data::Distributive::detail::Id{}, reps));
}

}  // namespace Data::Distributive::Generic
