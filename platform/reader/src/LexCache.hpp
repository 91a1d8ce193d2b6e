// The lexeme cache of one reading: alternatives tried at one position ask
// for the same lexeme again, and each is scanned once.
#pragma once

#include <platform/Read.hpp>

#include <vector>
#include <cstddef>

namespace platform::detail {

struct LexCache {
  struct Slot {
    std::size_t pos = static_cast<std::size_t>(-1);
    bool ok = false;
    LexKind kind = LexKind::End;
    std::size_t begin = 0;  // the lexeme after white space
    std::size_t end = 0;
  };
  static constexpr std::size_t kMaxSlots = 1024;  // direct-mapped by position
  explicit LexCache(std::size_t textSize) : slots(textSize < kMaxSlots ? textSize + 1 : kMaxSlots) {}
  std::vector<Slot> slots;
  Slot& slot(std::size_t pos) noexcept { return slots[pos % slots.size()]; }
};

}  // namespace platform::detail
