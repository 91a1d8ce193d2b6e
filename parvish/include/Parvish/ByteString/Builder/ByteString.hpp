// Parvish/ByteString/Builder/ByteString.hpp — existing byte strings in builder
// output: copied into the buffer, inserted as chunks of their own (never
// copied), or chosen by length: up to 8160 bytes copied, longer inserted.
//
//   using namespace Parvish::ByteString::Builder;
//   auto b = append(ByteString::fromByteString(small), ByteString::insertByteString(big));
//   ByteString::writeByteString(s).bound();   // s.length()
//
// A builder that copies from a byte string keeps it alive until its last
// byte is copied. An empty insertion still signals (runners emit what was
// written so far: a flush).
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <Parvish/ByteString/Builder/Internal/Write.hpp>
#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>

#include <cstring>

namespace Parvish::ByteString::Builder::ByteString {

/// Byte strings up to this length are copied by `fromByteString`.
inline constexpr std::int64_t copyThreshold = 8160;

namespace detail {
struct BytesPoke {
  platform::ByteString s;
  std::uint8_t* operator()(std::uint8_t* p) const {
    if (s.length() > 0) std::memcpy(p, s.data(), static_cast<std::size_t>(s.length()));
    return p + s.length();
  }
};
}  // namespace detail

/// Bound = the length; the poke copies the bytes.
inline Internal::Write::Write<detail::BytesPoke> writeByteString(platform::ByteString s) {
  const std::int64_t n = s.length();
  return {n, Internal::Write::Poke(detail::BytesPoke{std::move(s)})};
}
/// Copies up to 8160 bytes, inserts longer strings.
PARVISH_API platform::Builder fromByteString(platform::ByteString s);
/// Inserts when the length exceeds `threshold`, copies otherwise.
PARVISH_API platform::Builder fromByteStringWith(std::int64_t threshold, platform::ByteString s);
PARVISH_API platform::Builder copyByteString(platform::ByteString s);
PARVISH_API platform::Builder insertByteString(platform::ByteString s);
/// Each chunk by the rule of the strict form.
PARVISH_API platform::Builder fromLazyByteString(platform::LazyByteString s);
PARVISH_API platform::Builder fromLazyByteStringWith(std::int64_t threshold, platform::LazyByteString s);
PARVISH_API platform::Builder copyLazyByteString(platform::LazyByteString s);
PARVISH_API platform::Builder insertLazyByteString(platform::LazyByteString s);

}  // namespace Parvish::ByteString::Builder::ByteString
