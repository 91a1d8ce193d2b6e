// The lexeme cache of one reading: alternatives tried at one position ask
// for the same lexeme again, and each is scanned once.
#pragma once

#include <platform/Read.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <unordered_map>
#include <vector>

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

  // The readings asked for at a parenthesis (readsPrec): marked the first
  // time, their parses kept from the second.
  struct MemoKey {
    const void* reader;
    int prec;
    std::size_t pos;
    friend bool operator==(const MemoKey&, const MemoKey&) = default;
  };
  struct MemoHash {
    std::size_t operator()(const MemoKey& k) const noexcept {
      std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.reader) * 0x9E3779B97F4A7C15ull;
      h ^= (static_cast<std::uint64_t>(k.pos) << 8) ^ static_cast<std::uint64_t>(static_cast<unsigned>(k.prec));
      return static_cast<std::size_t>(h * 0xBF58476D1CE4E5B9ull ^ (h >> 29));
    }
  };
  /// Parses kept for a reading, and how to free them (null: marked only).
  struct Kept {
    void* parses = nullptr;
    void (*drop)(void*) noexcept = nullptr;
    Kept() noexcept = default;
    Kept(void* p, void (*d)(void*) noexcept) noexcept : parses(p), drop(d) {}
    Kept(Kept&& o) noexcept : parses(std::exchange(o.parses, nullptr)), drop(o.drop) {}
    Kept& operator=(Kept&& o) noexcept {
      std::swap(parses, o.parses);
      std::swap(drop, o.drop);
      return *this;
    }
    ~Kept() {
      if (parses) drop(parses);
    }
  };
  std::unordered_map<MemoKey, Kept, MemoHash> memo;
};

}  // namespace platform::detail
