// The range expansion of character classes, shared by both fast sets.
#pragma once

#include <platform/Error.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Data::Tavick::detail {

/// "x-y" becomes every character from x to y (none when x > y); any other
/// character stands for itself. Scans from the left, so "a-c-e" is a, b, c,
/// '-', e. A range of more than `rangeLimit` characters raises `tooLong`
/// when it is given; otherwise it gives its first `rangeLimit` characters: a
/// caller that keeps only part of each code point (the byte set keeps the
/// low 8 bits) passes the number of distinct parts, so that a range from
/// U+0000 to 0xFFFFFFFF costs 256 characters and not 2^32.
inline std::u32string expandCharClass(std::u32string_view s, std::uint64_t rangeLimit = ~std::uint64_t{0},
                                      const char* tooLong = nullptr) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s.size() - i >= 3 && s[i + 1] == U'-') {
      const char32_t lo = s[i], hi = s[i + 2];
      if (lo <= hi) {
        const std::uint64_t size = std::uint64_t{hi} - lo + 1;
        if (size > rangeLimit && tooLong) platform::raise(tooLong);
        const std::uint64_t take = size < rangeLimit ? size : rangeLimit;
        for (std::uint64_t k = 0; k < take; ++k) out.push_back(static_cast<char32_t>(lo + k));
      }
      i += 3;
    } else {
      out.push_back(s[i++]);
    }
  }
  return out;
}

}  // namespace Data::Tavick::detail
