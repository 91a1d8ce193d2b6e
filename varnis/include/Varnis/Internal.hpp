// Varnis/Internal.hpp — what the instances of varnis share: the payload of
// a one-field wrapper of a functor's value, and the one out-of-line
// function, reached only through a value of the empty type `V1`, and the
// conversions between the continuation-passing WriterT and RWST and their
// run functions (`mkWriterT`, `unWriterT`, `mkRWST`, `unRWST`).
//
// `Payload<W>` gives, for a wrapper tag W whose value is one F-value
// (platform::AltF<F>, platform::IdentityTF<F>, platform::BackwardsF<F>,
// platform::ReverseF<F>, platform::generic::Rec1F<F>),
// the inner tag `inner`, `unwrap` and `wrap<A>`. The instances of such
// wrappers are those of their payload, unwrapped and wrapped again:
//
//   using P = Varnis::Internal::Payload<platform::AltF<platform::ListF>>;
//   P::wrap<int>(std::vector<int>{1});        // Alt {getAlt = [1]}
//
// Thread-safety: pure.
#pragma once

#include <platform/GenericClasses.hpp>
#include <platform/combinators/Alt.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/RWSCPS.hpp>
#include <platform/trans/WriterCPS.hpp>
#include <varnis/export.hpp>

#include <string>

namespace Varnis::Internal {

/// The platform's own wrappers (Alt, IdentityT, Backwards, Reverse) as the platform describes them.
template <class W>
struct Payload : platform::detail::WrapperOf<W> {};
template <class F>
struct Payload<platform::generic::Rec1F<F>> {
  using inner = F;
  template <class A>
  static platform::generic::Rec1<F, A> wrap(platform::Ap<F, A> x) {
    return {std::move(x)};
  }
  template <class A>
  static const platform::Ap<F, A>& unwrap(const platform::generic::Rec1<F, A>& x) {
    return x.unRec1;
  }
};

/// Wraps a payload value of W's inner functor.
template <class W, class X>
auto wrapPayload(X x) {
  return Payload<W>::template wrap<platform::ArgOf<X>>(std::move(x));
}

/// The continuation-passing WriterT and RWST and their run functions, both
/// ways; none does any work (the platform's own conversions).
using platform::mkRWST;
using platform::mkWriterT;
using platform::unRWST;
using platform::unWriterT;

/// Reached only with a value of `V1`, which has none: raises platform::Error.
[[noreturn]] VARNIS_API void absurdV1();
/// varnis's package identifier (docs/packages.md): "varnis-0.1.0.0-" and 16 hex digits.
VARNIS_API const std::string& packageId();
/// Raises the error of the IO action `zero`: platform::Error "zero", called
/// as "error" in Data.Functor.Plus.
[[noreturn]] VARNIS_API void raiseZero();

}  // namespace Varnis::Internal
