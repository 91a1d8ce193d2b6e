// Data/Tavick/Text/FastSet.hpp — immutable sets of characters for a text
// parser's character classes.
//
// An open-addressing hash table with linear probing in one unboxed array of
// 64-bit integers (a crandel `UArray`), two per slot: the member's code
// point and its home slot; an empty slot holds 0 and 2^63 - 1. The home of
// a character is its code point AND `mask`, where mask + 1 is the smallest
// power of two not below (5 × members) div 4. Members lie in order of home
// slot, so a lookup stops at the first slot whose home is beyond its own;
// the table ends with empty slots, whose home is the largest value, so every
// probe stays inside it.
//
//   using namespace Data::Tavick::Text::FastSet;
//   FastSet s = charClass(U"a-z\U0001F600");
//   member(U'q', s);          // true
//   member(U'\U0001F600', s); // true
//   member(U'A', s);          // false
//
// `FastSet(table, mask)` builds a set from a given table and refuses
// (platform::Error with kBadTable) one whose lower bound is not 0, whose
// element count is odd, that has fewer than mask + 1 slots, whose mask is
// not 2^k - 1, or that does not end with two empty slots: `member` reads
// the table without bounds checks.
//
// Thread-safety: sets are immutable; copies may be used on any thread.
#pragma once

#include <Data/Array/Base.hpp>
#include <platform/Text.hpp>
#include <tavick/export.hpp>

#include <cstdint>
#include <limits>
#include <string_view>

namespace Data::Tavick::Text::FastSet {

inline constexpr const char* kBadTable =
    "Data.Tavick.Text.FastSet: the table must start at 0, have an even count, at least mask + 1 slots "
    "with mask = 2^k - 1, and end with two empty slots";

/// The number of code points, U+0000 to U+10FFFF: no range of a character
/// class can name more distinct characters.
inline constexpr std::int64_t kCodePoints = 0x110000;
/// The error of `charClass` for a range of more than kCodePoints code values
/// (one that runs past U+10FFFF towards the largest char32_t).
inline constexpr const char* kRangeTooLong =
    "Data.Tavick.Text.FastSet.charClass: a range holds more than 1114112 characters";

/// The home of an empty slot.
inline constexpr std::int64_t kEmptyHome = std::numeric_limits<std::int64_t>::max();

/// A member while the table is built: the character, its home slot and the
/// slot it is given.
struct Entry {
  char32_t key;
  std::int64_t initialIndex;
  std::int64_t index;
  friend bool operator==(const Entry&, const Entry&) = default;
};
/// The empty entry.
inline constexpr Entry emptyEntry{U'\0', kEmptyHome, 0};

using Table = Data::Array::Base::UArray<std::int64_t, std::int64_t>;

class FastSet {
 public:
  /// A set over a given table and mask; refuses a table `member` could
  /// read past (see above).
  TAVICK_API FastSet(Table table, std::int64_t mask);

  /// The slots, two elements each, from 0.
  const Table& table() const noexcept { return table_; }
  std::int64_t mask() const noexcept { return mask_; }
  /// The slot elements themselves.
  const std::int64_t* slots() const noexcept { return slots_; }

 private:
  Table table_;
  const std::int64_t* slots_;
  std::int64_t mask_;
};

/// The set of the characters (order and repetitions do not matter).
TAVICK_API FastSet fromList(std::u32string_view s);
/// The set of a text's characters.
TAVICK_API FastSet set(const platform::Text& t);
/// Ranges "x-y" expanded (empty when x > y), full code points kept; a range
/// of more than kCodePoints values throws platform::Error with kRangeTooLong.
TAVICK_API FastSet charClass(std::u32string_view s);

inline bool member(char32_t c, const FastSet& s) noexcept {
  const std::int64_t h = static_cast<std::int64_t>(c) & s.mask();
  for (const std::int64_t* p = s.slots() + 2 * h;; p += 2) {
    if (p[1] > h) return false;
    if (p[0] == static_cast<std::int64_t>(c)) return true;
  }
}

}  // namespace Data::Tavick::Text::FastSet
