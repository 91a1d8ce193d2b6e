// Character lists written as strings.
#pragma once

#include <Data/List/Split/Internals.hpp>

#include <string>
#include <vector>

namespace wenlow_test {

// Copies characters between strings and lists: `v` turns U"ab" into {U'a', U'b'}, and `strs` turns
// each list back into a string, keeping empty ones.
inline std::vector<char32_t> v(std::u32string_view s) { return {s.begin(), s.end()}; }
inline std::vector<std::u32string> strs(const std::vector<std::vector<char32_t>>& ps) {
  std::vector<std::u32string> out;
  for (const auto& p : ps) out.emplace_back(p.begin(), p.end());
  return out;
}
using Strs = std::vector<std::u32string>;

}  // namespace wenlow_test
