// Pieces of the pattern tree that the parser shares with it.
#pragma once

#include <Text/Regex/ZOVI/Pattern.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Text::Regex::ZOVI::Pattern::detail {

/// Sizes saturate at the largest int64 instead of wrapping.
inline std::int64_t addSat(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r;
  return __builtin_add_overflow(a, b, &r) ? std::numeric_limits<std::int64_t>::max() : r;
}
inline std::int64_t mulSat(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r;
  return __builtin_mul_overflow(a, b, &r) ? std::numeric_limits<std::int64_t>::max() : r;
}

/// The ordered set of the characters of cs (any order, repeats allowed),
/// built in one balanced pass.
platform::Set<char32_t> charSet(std::vector<char32_t> cs);

/// The members of the class of this name (`decodeCharacterClass`),
/// ascending and distinct; empty for a name that is no class. The strings
/// are constants shared by every caller.
const std::u32string& classMembers(const std::u32string& name);

/// The members of `decodePatternSet(s)`, ascending, without building the set.
std::vector<char32_t> decodedMembers(const PatternSet& s);

}  // namespace Text::Regex::ZOVI::Pattern::detail
