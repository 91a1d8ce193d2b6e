// Data/Tavick/Internal/Compat.hpp — a byte string as storage, offset and
// length, and back.
//
//   auto s = platform::ByteString::pack("hello");
//   auto n = withPS(s, [](const auto& fp, std::int64_t off, std::int64_t len) { return len - off; });   // 5
//   mkPS(s.toForeignPtr(), 1, 3).view();   // "ell", sharing s's memory
//
// Thread-safety: pure functions.
#pragma once

#include <platform/ByteString.hpp>
#include <platform/Foreign.hpp>

#include <cstdint>
#include <utility>

namespace Data::Tavick::Internal::Compat {

/// Calls `k(storage, 0, length)` with the byte string's storage as a
/// foreign pointer to its first byte, and returns what `k` returns.
template <class K>
decltype(auto) withPS(const platform::ByteString& s, K&& k) {
  return std::forward<K>(k)(s.toForeignPtr(), std::int64_t{0}, s.length());
}

/// The byte string of `len` bytes starting `off` bytes past `fp`'s
/// address, sharing its owner (checked against the block size when the
/// pointer knows it).
inline platform::ByteString mkPS(const platform::ForeignPtr<const std::uint8_t>& fp, std::int64_t off,
                                 std::int64_t len) {
  return platform::ByteString::fromForeignPtr(fp, off, len);
}

}  // namespace Data::Tavick::Internal::Compat
