// Running the compiler's tree walks where deep recursion is safe.
//
// The walks of the compiler (the conversion to the core pattern and the NFA
// construction over it) recurse once per level of nesting (a sequence of n
// parts nests n deep: Pattern::nestingDepth), and repetition rewrites make
// trees tens of thousands of levels deep. `onLargeStack` runs such a walk
// on a thread of its own whose stack is large enough for the deepest tree
// the parser accepts, and hands back what it threw. Patterns of ordinary
// depth are walked on the caller's stack: a thread costs more than the
// whole compilation of a typical pattern.
#pragma once

#include <cstdint>
#include <functional>

namespace Text::Regex::ZOVI::detail {

/// Trees nesting up to this deep are walked on the caller's stack: 1 to
/// 2 MiB of it with the frames of an instrumented build, far less optimised
/// (the tests build such patterns on a thread of 2 MiB). Typical patterns
/// nest 10 to 60 deep; a bounded repetition nests with its count.
inline constexpr std::int64_t kShallowTree = 256;

/// Runs `body` to its end on a thread with a large stack, or directly when
/// the caller already runs on one; rethrows any exception `body` throws.
/// Blocks the caller meanwhile.
void onLargeStack(const std::function<void()>& body);

/// onLargeStack for trees nesting deeper than kShallowTree, else a direct
/// call.
inline void forTreeOfDepth(std::int64_t depth, const std::function<void()>& body) {
  if (depth <= kShallowTree)
    body();
  else
    onLargeStack(body);
}

}  // namespace Text::Regex::ZOVI::detail
