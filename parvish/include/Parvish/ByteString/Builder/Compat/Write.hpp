// Parvish/ByteString/Builder/Compat/Write.hpp — the platform builder's fixed
// and bounded primitives as writes.
//
//   auto w = Compat::Write::writePrimFixed(platform::prim::byte, std::uint8_t{0x41});  // bound 1
//   auto u = Compat::Write::writePrimBounded(platform::prim::utf8Char, U'€');        // bound 4
//
// The value may be given as a `platform::Lazy`; it is forced in the poke. The
// primitive's size or bound is read once, when the write is built.
//
// Thread-safety: pure functions of immutable values.
#pragma once

#include <Parvish/ByteString/Builder/Internal/Write.hpp>

namespace Parvish::ByteString::Builder::Compat::Write {

namespace detail {
// The store function is usually empty and takes no room, so the poke of a
// value of up to 8 bytes fits inside the erased form's own storage (no
// allocation when a write is erased to `Write<>`).
template <class T, class F, class X>
struct FixedPoke {
  std::int64_t size;
  [[no_unique_address]] F store;
  X x;
  std::uint8_t* operator()(std::uint8_t* p) const {
    store(static_cast<T>(platform::force(x)), p);
    return p + size;
  }
};
template <class T, class F, class X>
struct BoundedPoke {
  [[no_unique_address]] F store;
  X x;
  std::uint8_t* operator()(std::uint8_t* p) const { return store(static_cast<T>(platform::force(x)), p); }
};
}  // namespace detail

/// Bound = the primitive's size; the poke stores x and advances by the size.
template <class T, class F, class X>
constexpr auto writePrimFixed(const platform::FixedPrim<T, F>& prim, X x) {
  using Pk = detail::FixedPoke<T, F, X>;
  return Internal::Write::Write<Pk>(prim.size, Internal::Write::Poke(Pk{prim.size, prim.store, std::move(x)}));
}
/// Bound = the primitive's bound; the poke is the primitive's store itself.
template <class T, class F, class X>
constexpr auto writePrimBounded(const platform::BoundedPrim<T, F>& prim, X x) {
  using Pk = detail::BoundedPoke<T, F, X>;
  return Internal::Write::Write<Pk>(prim.bound, Internal::Write::Poke(Pk{prim.store, std::move(x)}));
}

/// A write function over a primitive: called with a value or a
/// `platform::Lazy` of one (for `getBound_` and `writeLiftIO`).
template <class T, const auto& Prim, bool Fixed>
struct PrimWriteFn {
  using argument_type = T;
  constexpr auto operator()(T x) const {
    if constexpr (Fixed) return writePrimFixed(Prim, x);
    else return writePrimBounded(Prim, x);
  }
  auto operator()(const platform::Lazy<T>& x) const {
    if constexpr (Fixed) return writePrimFixed(Prim, x);
    else return writePrimBounded(Prim, x);
  }
};

}  // namespace Parvish::ByteString::Builder::Compat::Write
