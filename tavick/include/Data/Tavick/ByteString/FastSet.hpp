// Data/Tavick/ByteString/FastSet.hpp — immutable sets of byte values for a
// byte parser's character classes.
//
// A set given by fewer than 8 bytes is `Sorted`: those bytes sorted
// ascending (duplicates kept), searched by halving. A larger one is a
// `Table`: 32 bytes, byte value c a member when byte c >> 3 has the bit
// 1 << (c & 7). The limit counts the bytes given, duplicates included.
// Either way the answers are worked out once, when the set is made, into 256
// bits beside the representation, so a test is one load and one shift (a
// `Sorted` set answers as its search by halving would).
//
//   using namespace Data::Tavick::ByteString::FastSet;
//   FastSet hex = charClass(U"0-9a-fA-F");    // a Table
//   memberChar(U'b', hex);                      // true
//   platform::show(set(platform::ByteString::pack("cab")));   // "FastSet Sorted \"abc\""
//
// Characters count by their low 8 bits only: `memberChar` and `charClass`
// reduce a code point to code point & 0xFF, so U+0161 answers as 'a' (0x61).
//
// Equality and ordering compare representations, not members: every
// `Sorted` is below every `Table`, and the same constructor compares its
// byte strings. `Table` refuses a byte string that is not 32 bytes long
// (throws platform::Error with kTableSize), since membership reads it
// unchecked; a `Sorted` string that is not sorted gives wrong answers but
// never reads outside itself.
//
// Thread-safety: sets are immutable; copies may be used on any thread.
#pragma once

#include <platform/ByteString.hpp>
#include <platform/Show.hpp>
#include <tavick/export.hpp>

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Data::Tavick::ByteString::FastSet {

inline constexpr const char* kTableSize = "Data.Tavick.ByteString.FastSet.Table: the table must be 32 bytes";

/// The position of a byte value in a `Table`: the table byte and the bit.
struct I {
  std::int64_t byte;
  std::uint8_t bit;
  friend bool operator==(const I&, const I&) = default;
};

class FastSet {
 public:
  enum class Con : std::uint8_t { Sorted, Table };

  /// The constructors: `Sorted` keeps its string as given; `Table` needs 32 bytes.
  static FastSet Sorted(platform::ByteString s) noexcept { return FastSet(Con::Sorted, std::move(s)); }
  TAVICK_API static FastSet Table(platform::ByteString s);

  Con con() const noexcept { return con_; }
  /// Whether byte value w is a member: one load and a shift, whichever the
  /// representation (both keep the 256 bits of their members beside them).
  bool has(std::uint8_t w) const noexcept { return (bits_[w >> 6] >> (w & 63)) & 1; }
  const platform::ByteString& fromSet() const noexcept { return s_; }

  friend bool operator==(const FastSet& a, const FastSet& b) noexcept { return a.con_ == b.con_ && a.s_ == b.s_; }
  friend std::strong_ordering operator<=>(const FastSet& a, const FastSet& b) noexcept {
    if (a.con_ != b.con_) return a.con_ <=> b.con_;
    return a.s_ <=> b.s_;
  }

 private:
  TAVICK_API FastSet(Con c, platform::ByteString s) noexcept;
  platform::ByteString s_;
  std::uint64_t bits_[4] = {0, 0, 0, 0};
  Con con_;
};

inline FastSet Sorted(platform::ByteString s) noexcept { return FastSet::Sorted(std::move(s)); }
inline FastSet Table(platform::ByteString s) { return FastSet::Table(std::move(s)); }
inline const platform::ByteString& fromSet(const FastSet& s) noexcept { return s.fromSet(); }

/// Fewer than 8 bytes: `Sorted` of them sorted; else the `Table` of them.
TAVICK_API FastSet set(const platform::ByteString& s);
TAVICK_API FastSet fromList(const std::vector<std::uint8_t>& bytes);
/// Ranges "x-y" expanded over full code points (empty when x > y), every
/// character reduced to its low 8 bits, then `set`.
TAVICK_API FastSet charClass(std::u32string_view s);

/// For a `Sorted` set the answer is that of the search by halving over its
/// bytes (which, for an unsorted string, may miss a byte it holds); for a
/// `Table`, bit w & 7 of byte w >> 3.
inline bool memberWord8(std::uint8_t w, const FastSet& s) noexcept { return s.has(w); }
/// Membership of the character's low 8 bits.
inline bool memberChar(char32_t c, const FastSet& s) noexcept {
  return memberWord8(static_cast<std::uint8_t>(c & 0xFF), s);
}

}  // namespace Data::Tavick::ByteString::FastSet

template <>
struct platform::Show<Data::Tavick::ByteString::FastSet::FastSet> {
  /// "FastSet Sorted \"...\"" or "FastSet Table"; the precedence is ignored.
  TAVICK_API static void showsPrec(std::string& o, int p, const Data::Tavick::ByteString::FastSet::FastSet& s);
};
