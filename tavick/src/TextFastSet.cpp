/*
 * Builds a hash table of characters as a flat array of (key, home) pairs, where home is the key's
 * low bits under a mask. Characters are sorted, stripped of duplicates and placed in order of
 * home, each in the first free slot from its home on. The constructor checks the shape of a table
 * whether it was built here or handed in by a caller.
 */
#include <Data/Tavick/Text/FastSet.hpp>

#include <algorithm>
#include <vector>

#include "CharClass.hpp"

namespace Data::Tavick::Text::FastSet {

FastSet::FastSet(Table table, std::int64_t mask) : table_(std::move(table)), mask_(mask) {
  const std::int64_t n = table_.count();
  // Unsigned: mask + 1 overflows a signed count for the largest mask.
  const auto um = static_cast<std::uint64_t>(mask_);
  const bool maskOk = mask_ >= 0 && (um & (um + 1)) == 0;
  if (!maskOk || table_.lower() != 0 || n % 2 != 0 || mask_ >= n / 2 || n / 2 < 2)
    platform::raise(kBadTable);
  // The last two slots must be empty; fromList meets this by ending with at least two.
  for (std::int64_t s = n / 2 - 2; s < n / 2; ++s)
    if (table_.unsafeAt(2 * s) != 0 || table_.unsafeAt(2 * s + 1) != kEmptyHome) platform::raise(kBadTable);
  slots_ = reinterpret_cast<const std::int64_t*>(table_.bytes().data());
}

FastSet fromList(std::u32string_view s) {
  std::u32string keys(s);
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  const std::int64_t l = static_cast<std::int64_t>(keys.size());
  // Four characters give x = 5, y = 4 and mask 7; three give x = 3 and mask 3.
  const std::int64_t x = (5 * l) / 4;
  std::int64_t mask = 0;
  if (x != 0) {
    std::int64_t y = x - 1;
    y |= y >> 1;
    y |= y >> 2;
    y |= y >> 4;
    y |= y >> 8;
    y |= y >> 16;
    mask = y;  // the power of two y + 1, less one
  }
  std::vector<Entry> entries;
  entries.reserve(keys.size());
  for (char32_t c : keys) {
    const std::int64_t home = static_cast<std::int64_t>(c) & mask;
    entries.push_back({c, home, home});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.initialIndex < b.initialIndex; });
  // Entries that share a home spill to the right. For "aib" under mask 3 the homes are a 1, i 1, b
  // 2, so they land in slots 1, 2 and 3.
  for (std::size_t i = 1; i < entries.size(); ++i)
    entries[i].index = entries[i].initialIndex > entries[i - 1].index ? entries[i].initialIndex
                                                                      : entries[i - 1].index + 1;
  std::vector<std::int64_t> slots;
  auto empty = [&slots](std::int64_t count) {
    for (std::int64_t k = 0; k < count; ++k) {
      slots.push_back(0);
      slots.push_back(kEmptyHome);
    }
  };
  std::int64_t m = mask, k = 0;
  for (const Entry& e : entries) {
    empty(e.index - k);
    slots.push_back(static_cast<std::int64_t>(e.key));
    slots.push_back(e.initialIndex);
    // After the loop m is the mask plus the gaps minus the entries, so the m + 1 empty slots that
    // follow bring the table to at least mask + 1 slots. For "aib" m goes 3, 3, 2, 1, which adds
    // two.
    m += (e.index - k) - 1;
    k = e.index + 1;
  }
  empty(std::max<std::int64_t>(1, m) + 1);
  const auto top = static_cast<std::int64_t>(slots.size()) - 1;
  return FastSet(Data::Array::Base::listArray<Table>({0, top}, slots), mask);
}

FastSet set(const platform::Text& t) { return fromList(t.unpack()); }

FastSet charClass(std::u32string_view s) {
  return fromList(detail::expandCharClass(s, kCodePoints, kRangeTooLong));
}

}  // namespace Data::Tavick::Text::FastSet
