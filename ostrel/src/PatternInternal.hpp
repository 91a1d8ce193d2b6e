// Pieces of the pattern tree that the parser shares with it.
#pragma once

#include <Text/Regex/ZOVI/Pattern.hpp>

#include <vector>

namespace Text::Regex::ZOVI::Pattern::detail {

/// The ordered set of the characters of cs (any order, repeats allowed),
/// built in one balanced pass.
platform::Set<char32_t> charSet(std::vector<char32_t> cs);

}  // namespace Text::Regex::ZOVI::Pattern::detail
