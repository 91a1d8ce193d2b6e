// Data/Text/Short/detail/Utf8.hpp — the inline UTF-8 steps of the short-text
// operations: a decoder bounded by the text's size and the encoder.
#pragma once

#include <cstdint>

namespace Data::Text::Short::Internal::detail {

/// The encoded length of a code point, from its value.
constexpr std::int64_t cpWidth(std::uint32_t c) noexcept { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

/// The code point whose lead byte is at `ofs` (< n), as the decoding routine
/// gives it, except that bytes at or past `n` read as 0: on well-formed UTF-8
/// the same value; on other bytes nothing outside [0, n) is read.
inline std::uint32_t decodeAt(const std::uint8_t* p, std::int64_t n, std::int64_t ofs) noexcept {
  const std::uint32_t b0 = p[ofs];
  if (b0 < 0x80) return b0;
  auto at = [&](std::int64_t k) -> std::uint32_t { return ofs + k < n ? p[ofs + k] & 0x3Fu : 0u; };
  if ((b0 & 0xF0) == 0xE0) return ((b0 & 0x0F) << 12) | (at(1) << 6) | at(2);
  if ((b0 & 0xF0) == 0xF0) return ((b0 & 0x07) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
  return ((b0 & 0x1F) << 6) | at(1);
}

/// The code point that ends just before `ofs` (> 0), reading no byte below
/// offset 0 (the decoding routine read backwards).
inline std::uint32_t decodeBefore(const std::uint8_t* p, std::int64_t ofs) noexcept {
  const std::uint32_t z = p[ofs - 1];
  if (z < 0x80 || ofs < 2) return z;
  const std::uint32_t y = p[ofs - 2];
  const std::uint32_t low = ((y & 0x3F) << 6) | (z & 0x3F);
  if ((y & 0x40) || ofs < 3) return low;
  const std::uint32_t x = p[ofs - 3];
  if ((x & 0x40) || ofs < 4) return ((x & 0x0F) << 12) | low;
  const std::uint32_t w = p[ofs - 4];
  return ((w & 0x07) << 18) | ((x & 0x3F) << 12) | low;
}

/// Writes the UTF-8 form of `c` at `p`; returns the bytes written.
inline std::int64_t encodeAt(std::uint8_t* p, std::uint32_t c) noexcept {
  if (c < 0x80) {
    p[0] = static_cast<std::uint8_t>(c);
    return 1;
  }
  if (c < 0x800) {
    p[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    p[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    p[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    p[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    p[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return 3;
  }
  p[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
  p[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
  p[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
  p[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  return 4;
}

/// A character as it may be stored: a surrogate (U+D800 to U+DFFF) or a
/// value above U+10FFFF becomes U+FFFD.
constexpr std::uint32_t storable(char32_t c) noexcept {
  const auto v = static_cast<std::uint32_t>(c);
  return ((v & 0xFFF800u) == 0xD800u || v > 0x10FFFFu) ? 0xFFFDu : v;
}

}  // namespace Data::Text::Short::Internal::detail
