// System/Random/SplitMix/detail/Draw.hpp — the rejection loop shared by the
// bounded draws of both generators.
#pragma once

#include <utility>

namespace System::Random::SplitMix::detail {

/// Draws with `step` until a candidate (the drawn word and `mask`) is at
/// most `range`: the candidate and the generator after the step that made it.
template <class W, class Gen, class Step>
constexpr std::pair<W, Gen> bitmaskLoop(W mask, W range, Gen g, Step step) noexcept {
  for (;;) {
    auto [w, next] = step(g);
    g = next;
    const W c = static_cast<W>(w & mask);
    if (c <= range) return {c, g};
  }
}

}  // namespace System::Random::SplitMix::detail
