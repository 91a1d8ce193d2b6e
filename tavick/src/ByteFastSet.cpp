/*
 * Builds sets of bytes in one of two forms and records the members of each a second time as a
 * 256-bit map. Input shorter than 8 bytes is kept as a sorted string, longer input as a 32-byte
 * table with one bit per byte value. Lists and character classes are first reduced to a byte
 * string and then take the same path.
 */
#include <Data/Tavick/ByteString/FastSet.hpp>

#include <algorithm>

#include "CharClass.hpp"

namespace Data::Tavick::ByteString::FastSet {

namespace {
/// The search by halving of a `Sorted` set's bytes.
bool halving(const std::uint8_t* p, std::int64_t n, std::uint8_t w) noexcept {
  // An empty set starts with hi at -1, so the loop is skipped and p is not read.
  std::int64_t lo = 0, hi = n - 1;
  while (lo <= hi) {
    const std::int64_t mid = (lo + hi) / 2;
    if (p[mid] == w) return true;
    if (w > p[mid])
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return false;
}
}  // namespace

FastSet::FastSet(Con c, platform::ByteString s) noexcept : s_(std::move(s)), con_(c) {
  const std::uint8_t* p = s_.data();
  for (int w = 0; w < 256; ++w) {
    const bool in = c == Con::Table ? ((p[w >> 3] >> (w & 7)) & 1) != 0
                                    : halving(p, s_.length(), static_cast<std::uint8_t>(w));
    if (in) bits_[w >> 6] |= std::uint64_t{1} << (w & 63);
  }
}

FastSet FastSet::Table(platform::ByteString s) {
  // The constructor reads p[0] to p[31] without a check of its own, so the size must be settled
  // here.
  if (s.length() != 32) platform::raise(kTableSize);
  return FastSet(Con::Table, std::move(s));
}

FastSet set(const platform::ByteString& s) {
  const std::int64_t n = s.length();
  // The length counts duplicates, which the sorted form also keeps: "aaaaaaaa" becomes a table
  // though it has one member.
  if (n < 8) {
    return Sorted(platform::ByteString::create(n, [&](std::uint8_t* p) {
      if (n > 0) std::memcpy(p, s.data(), n);
      std::sort(p, p + n);
    }));
  }
  return FastSet::Table(platform::ByteString::create(32, [&](std::uint8_t* p) {
    std::memset(p, 0, 32);
    for (std::int64_t i = 0; i < n; ++i) {
      const std::uint8_t c = s.data()[i];
      // For '9' (0x39) this sets bit 1 of byte 7, the layout the constructor tests.
      p[c >> 3] |= static_cast<std::uint8_t>(1u << (c & 7));
    }
  }));
}

FastSet fromList(const std::vector<std::uint8_t>& bytes) { return set(platform::ByteString::pack(bytes)); }

FastSet charClass(std::u32string_view s) {
  // 256 consecutive code points already give every low byte, and a range
  // that long makes the set a table whatever else it holds.
  const std::u32string chars = detail::expandCharClass(s, 256);
  std::vector<std::uint8_t> bytes;
  bytes.reserve(chars.size());
  for (char32_t c : chars) bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
  return fromList(bytes);
}

}  // namespace Data::Tavick::ByteString::FastSet

void platform::Show<Data::Tavick::ByteString::FastSet::FastSet>::showsPrec(
    std::string& o, int, const Data::Tavick::ByteString::FastSet::FastSet& s) {
  using Data::Tavick::ByteString::FastSet::FastSet;
  if (s.con() == FastSet::Con::Table) {
    o += "FastSet Table";
  } else {
    o += "FastSet Sorted ";
    platform::showsPrec(o, 0, s.fromSet());
  }
}
