// The range expansion of character classes, shared by both fast sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Data::Tavick::detail {

/// "x-y" becomes every character from x to y (none when x > y); any other
/// character stands for itself. Scans from the left, so "a-c-e" is a, b, c,
/// '-', e. A range gives at most `rangeLimit` characters, its first ones: a
/// caller that keeps only part of each code point (the byte set keeps the
/// low 8 bits) passes the number of distinct parts, so that a range from
/// U+0000 to 0xFFFFFFFF costs 256 characters and not 2^32.
inline std::u32string expandCharClass(std::u32string_view s, std::uint64_t rangeLimit = ~std::uint64_t{0}) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.size() - i >= 3 && s[i + 1] == U'-') {
      std::uint64_t emitted = 0;
      for (char32_t c = s[i]; c <= s[i + 2] && emitted < rangeLimit; ++c, ++emitted) {
        out.push_back(c);
        if (c == s[i + 2]) break;  // the top of the range may be the largest char32_t
      }
      i += 3;
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

}  // namespace Data::Tavick::detail
