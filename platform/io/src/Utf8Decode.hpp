// Strict UTF-8 decoding for the input/output layer, usable on input that
// arrives in pieces. (The text library has a checked decoder too; the
// input/output layer keeps its own few lines rather than depend on the
// byte-string and text libraries.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::detail {

struct Utf8Prefix {
  std::size_t used = 0;  // bytes decoded (up to a bad byte, or a character cut by the end)
  bool ok = true;        // false: the byte at `used` starts no well-formed sequence
};

/// Appends the characters of `bytes` to `out`. With `final` false a
/// sequence cut by the end of `bytes` is left undecoded (more may follow);
/// with `final` true it is an error. Encoded surrogates and overlong forms
/// are errors.
inline Utf8Prefix decodeUtf8Prefix(std::string_view bytes, bool final, std::u32string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  out.reserve(out.size() + n);
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out += b;
      ++i;
      continue;
    }
    const int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (len == 0) return {i, false};
    char32_t c = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    const std::size_t have = n - i < static_cast<std::size_t>(len) ? n - i : static_cast<std::size_t>(len);
    for (std::size_t k = 1; k < have; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return {i, false};
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (have < static_cast<std::size_t>(len)) return {i, !final};
    if (len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) return {i, false};
    if (len == 4 && (c < 0x10000 || c > 0x10FFFF)) return {i, false};
    out += c;
    i += static_cast<std::size_t>(len);
  }
  return {i, true};
}

}  // namespace platform::detail
