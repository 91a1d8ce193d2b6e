// Running the compiler's tree walks where deep recursion is safe.
//
// The walks of the compiler (the conversion to the core pattern and the NFA
// construction over it) recurse once per tree level, and repetition
// rewrites make trees tens of thousands of levels deep. `onLargeStack`
// runs such a walk on a thread of its own whose stack is large enough for
// the deepest tree the parser accepts, and hands back what it threw.
#pragma once

#include <cstdint>
#include <functional>

namespace Text::Regex::ZOVI::detail {

/// Trees up to this size are walked on the caller's stack.
inline constexpr std::int64_t kSmallTree = 256;

/// Runs `body` to its end on a thread with a large stack, or directly when
/// the caller already runs on one; rethrows any exception `body` throws.
/// Blocks the caller meanwhile.
void onLargeStack(const std::function<void()>& body);

/// onLargeStack for trees larger than kSmallTree, else a direct call.
inline void forTreeOfSize(std::int64_t size, const std::function<void()>& body) {
  if (size <= kSmallTree)
    body();
  else
    onLargeStack(body);
}

}  // namespace Text::Regex::ZOVI::detail
