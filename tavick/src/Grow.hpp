// The growth step shared by the byte and the text buffer: the counter of an
// owned block and the size of a grown block.
#pragma once

#include <platform/Error.hpp>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Data::Tavick::detail {

/// Takes the in-place path for the value of generation `gen` over an owned
/// block at `base`: raises the counter from gen to gen + 1 in one atomic
/// step, or reports that another value is newer.
inline bool claimNewest(const std::uint8_t* base, std::int64_t gen) noexcept {
  // The block was made writable by this library; the const view is the
  // buffer's public face only.
  auto* counter = reinterpret_cast<std::int64_t*>(const_cast<std::uint8_t*>(base));
  std::int64_t expected = gen;
  return std::atomic_ref<std::int64_t>(*counter).compare_exchange_strong(expected, gen + 1,
                                                                         std::memory_order_acq_rel);
}

/// Starts the counter of a fresh block at 1.
inline void startCounter(std::uint8_t* base) noexcept {
  const std::int64_t one = 1;
  std::memcpy(base, &one, sizeof one);
}

/// The new length len0 + len1, or the error when it or the grown block's
/// size 2 × newlen + 8 would not fit a signed 64-bit count.
inline std::int64_t checkedNewLength(std::int64_t len0, std::int64_t len1, const char* tooLarge) {
  constexpr std::int64_t limit = (std::numeric_limits<std::int64_t>::max() - 8) / 2;
  if (len0 > limit || len1 > limit - len0) platform::raise(tooLarge);
  return len0 + len1;
}

}  // namespace Data::Tavick::detail
