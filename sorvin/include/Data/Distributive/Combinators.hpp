// Data/Distributive/Combinators.hpp — Distributive instances of the
// platform's transformers and functor combinators: ReaderT, IdentityT,
// Compose, the functor Product, Backwards, Reverse and WrappedMonad, each
// over distributive payloads.
//
//   using R = platform::ReaderT<int, platform::IdentityF, int>;
//   Data::Distributive::distribute(std::vector<R>{r1, r2});   // a reader of the list of results
//
// The single-field wrappers (IdentityT, Backwards, Reverse, WrappedMonad)
// are their payload's collect, wrapped. Compose collects through the outer
// functor and distributes the inner one over each position. Product builds
// both halves at once from one mapped structure (h runs once per element).
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Distributive.hpp>

#include <platform/combinators/Backwards.hpp>
#include <platform/combinators/Compose.hpp>
#include <platform/combinators/Product.hpp>
#include <platform/combinators/Reverse.hpp>
#include <platform/combinators/WrappedMonad.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/ReaderT.hpp>

namespace Data::Distributive {


/// ReaderT e g: at each e, g's collect of (run the reader at e).
template <class E, class G>
struct Distributive<platform::ReaderTF<E, G>, std::enable_if_t<IsDistributive<G>>>
    : DistributiveMonadDefaults<platform::ReaderTF<E, G>> {
  template <class F, class X>
  static auto distribute(const X& x) {
    return collect<F>(detail::Id{}, x);
  }
  template <class F, class H, class X>
  static auto collect(H&& h, const X& x) {
    using B = detail::Elem<std::invoke_result_t<H&, const detail::Elem<X>&>>;
    return platform::ReaderT<E, G, platform::Ap<F, B>>([h = std::decay_t<H>(h), x](const E& e) {
      return Distributive<G>::template collect<F>([h, e](const auto& a) { return h(a).run(e); }, x);
    });
  }
};

template <class G>
struct Distributive<platform::IdentityTF<G>, std::enable_if_t<IsDistributive<G>>>
    : detail::WrappedPayload<platform::IdentityTF<G>, G> {};
template <class G>
struct Distributive<platform::BackwardsF<G>, std::enable_if_t<IsDistributive<G>>>
    : detail::WrappedPayload<platform::BackwardsF<G>, G> {};
template <class G>
struct Distributive<platform::ReverseF<G>, std::enable_if_t<IsDistributive<G>>>
    : detail::WrappedPayload<platform::ReverseF<G>, G> {};
template <class M>
struct Distributive<platform::WrappedMonadF<M>, std::enable_if_t<IsDistributive<M> && platform::IsMonad<M>>>
    : detail::WrappedPayload<platform::WrappedMonadF<M>, M> {};

template <class F1, class G1>
struct Distributive<platform::ComposeF<F1, G1>, std::enable_if_t<IsDistributive<F1> && IsDistributive<G1>>>
    : detail::ComposedInstance<platform::ComposeF<F1, G1>, platform::Compose, F1, G1> {};

template <class F1, class G1>
struct Distributive<platform::functor::ProductF<F1, G1>, std::enable_if_t<IsDistributive<F1> && IsDistributive<G1>>>
    : detail::Paired<platform::functor::ProductF<F1, G1>, F1, G1> {};

}  // namespace Data::Distributive
