/*
 * Implements lazy text on top of the chunk sequence: each operation peels off chunks with
 * unconsChunk and leaves the character work to Text. Cuts share the array of the chunk they fall
 * in, so no characters are copied. append defers its work until the result is inspected, whereas
 * take, length and the conversions force chunks at once.
 */
#include <platform/LazyText.hpp>

namespace platform {

Text LazyText::toStrict() const { return Text::concat(toChunks()); }

std::u32string LazyText::unpack() const {
  std::u32string out;
  for (const auto& c : toChunks()) out += c.unpack();
  return out;
}

std::int64_t LazyText::length() const {
  std::int64_t n = 0;
  for (const auto& c : toChunks()) n += c.length();
  return n;
}

std::optional<std::pair<char32_t, LazyText>> LazyText::uncons() const {
  auto u = unconsChunk();
  if (!u) return std::nullopt;
  // Chunks are never empty, so `v` always holds a character. The rest of a one-character chunk is
  // empty, and chunk() has to leave it out to keep that rule.
  auto v = u->first.uncons();
  return std::pair<char32_t, LazyText>(v->first, chunk(v->second, std::move(u->second)));
}

// take and drop decode only the characters they pass: a chunk is measured
// whole only when all of it is passed.
LazyText LazyText::take(std::int64_t k) const {
  std::vector<Text> kept;
  LazyText cur = *this;
  while (k > 0) {
    auto u = cur.unconsChunk();
    if (!u) break;
    const Text& c = u->first;
    // For chunks "ab" and "cde", take(3) gets offset 2 in the first, its full size, so the chunk
    // is kept whole and k drops to 1. The second gives offset 1 of 3 and is cut to "c". When k
    // reaches 0 exactly, the next chunk is not forced.
    const std::int64_t i = c.charOffset(k);
    if (i < c.codeUnits()) {  // more than k characters: cut at k
      kept.push_back(Text::fromArray(c.array(), c.offset(), i));
      break;
    }
    kept.push_back(c);
    k -= c.length();
    cur = std::move(u->second);
  }
  return fromChunks(kept);
}

LazyText LazyText::drop(std::int64_t k) const {
  LazyText cur = *this;
  while (k > 0) {
    auto u = cur.unconsChunk();
    if (!u) return {};
    const Text& c = u->first;
    const std::int64_t i = c.charOffset(k);
    if (i < c.codeUnits()) return chunk(Text::fromArray(c.array(), c.offset() + i, c.codeUnits() - i), std::move(u->second));
    k -= c.length();
    cur = std::move(u->second);
  }
  return cur;
}

LazyText append(const LazyText& a, const LazyText& b) {
  return LazyText::defer([a, b]() -> LazyText {
    auto u = a.unconsChunk();
    if (!u) return b;
    return LazyText::chunk(u->first, append(u->second, b));
  });
}

LazyText LazyText::concat(const std::vector<LazyText>& xs) {
  LazyText r;
  // Going from the back nests the appends to the right, so reaching a chunk does not pass through
  // a growing pile of deferred appends.
  for (auto i = xs.rbegin(); i != xs.rend(); ++i) r = append(*i, r);
  return r;
}

namespace {
// Compares the UTF-8 bytes across chunk boundaries (the order of the characters).
std::strong_ordering compareLazy(const LazyText& a, const LazyText& b) {
  LazyText x = a, y = b;
  std::string_view cx, cy;
  Text hx, hy;  // keep the chunks alive
  for (;;) {
    if (cx.empty()) {
      if (auto u = x.unconsChunk()) hx = u->first, x = u->second, cx = hx.utf8();
    }
    if (cy.empty()) {
      if (auto u = y.unconsChunk()) hy = u->first, y = u->second, cy = hy.utf8();
    }
    // Empty here means that side has run out: both out is equal, and a text that is a prefix of
    // the other is less.
    if (cx.empty() || cy.empty()) return !cx.empty() <=> !cy.empty();
    const std::size_t m = std::min(cx.size(), cy.size());
    auto c = compareBytes(reinterpret_cast<const std::uint8_t*>(cx.data()), static_cast<std::int64_t>(m),
                          reinterpret_cast<const std::uint8_t*>(cy.data()), static_cast<std::int64_t>(m));
    if (c != 0) return c;
    cx.remove_prefix(m);
    cy.remove_prefix(m);
  }
}
}  // namespace

bool operator==(const LazyText& a, const LazyText& b) { return compareLazy(a, b) == 0; }
std::strong_ordering operator<=>(const LazyText& a, const LazyText& b) { return compareLazy(a, b); }

}  // namespace platform
