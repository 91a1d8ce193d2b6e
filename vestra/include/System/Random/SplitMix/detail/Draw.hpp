// System/Random/SplitMix/detail/Draw.hpp — what both generators share: the
// rejection loop of the bounded draws, and the methods of the platform's
// random-number class.
#pragma once

#include <cstdint>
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

/// The platform's `RandomGen` methods of a generator G: its own
/// `nextWord64` and `nextWord32` (found with G's namespace).
template <class G>
struct RandomGenOf {
  static constexpr std::pair<std::uint64_t, G> genWord64(const G& g) noexcept { return nextWord64(g); }
  static constexpr std::pair<std::uint32_t, G> genWord32(const G& g) noexcept { return nextWord32(g); }
};

}  // namespace System::Random::SplitMix::detail
