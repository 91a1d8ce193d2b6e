// The core pattern of a tree already rewritten (Pattern::starTrans), for
// the compiler's steps that look at the rewritten tree before converting it.
#pragma once

#include <Text/Regex/ZOVI/CorePattern.hpp>

#include <tuple>

namespace Text::Regex::ZOVI::detail {

/// patternToQ of a parse whose tree `rewritten` is starTrans of its own,
/// `last` its last group index; walks on the caller's stack.
std::tuple<CorePattern::Q, CorePattern::TagTable, CorePattern::GroupTable> rewrittenToQ(
    const Common::CompOption& options, const Pattern::Pattern& rewritten, Common::GroupIndex last);

}  // namespace Text::Regex::ZOVI::detail
