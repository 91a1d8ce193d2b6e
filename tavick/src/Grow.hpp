// The growth step shared by the byte and the text buffer: the counter of an
// owned block and the size of a grown block.
#pragma once

#include <platform/Error.hpp>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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

/// `sconcat` of head and tail: the bytes of head <> (x1 <> (... <> xn)),
/// with the fields the right-nested `<>` gives the result when no two values
/// share an owned array (its last step depends only on its first operand and
/// the total length). `<>` passes over a buffer of capacity 0, so only the
/// others count: none gives the last value, one gives that value; otherwise
/// the first of them is extended by one buffer holding the rest, joined from
/// the left (in place while the capacity lasts), so each byte is copied a
/// bounded number of times where the nesting would copy the growing result
/// at every step.
template <class Buf, class Append>
Buf sconcatOf(const Buf& head, const std::vector<Buf>& tail, Append append) {
  std::vector<const Buf*> held;
  if (head._cap() != 0) held.push_back(&head);
  for (const Buf& x : tail)
    if (x._cap() != 0) held.push_back(&x);
  if (held.empty()) return tail.empty() ? head : tail.back();
  if (held.size() == 1) return *held.front();
  Buf rest = *held[1];
  for (std::size_t i = 2; i < held.size(); ++i) rest = append(rest, *held[i]);
  return append(*held[0], rest);
}

}  // namespace Data::Tavick::detail
