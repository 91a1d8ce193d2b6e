// Short texts: conversions, slicing, searching, splitting and the building
// transformations. Every walk decodes with the bounded decoder and keeps its
// offsets inside [0, size], so texts of the unchecked constructors are read
// safely too.
#include <Data/Text/Short/Internal.hpp>
#include <Data/Text/Short/Package.hpp>

#include <platform/Package.hpp>

#include <cstdio>
#include <cstring>
#include <limits>

namespace Data::Text::Short::Internal {

const std::string& packageId() {
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

namespace {

// Builds the call site passed to raise. The end column is the start plus five, the length of the
// word "error".
platform::CallSite site(int line, int column) {
  return platform::CallSite{"error", packageId(), "Data.Text.Short.Internal", "src/Data/Text/Short/Internal",
                            line, column, line, column + 5};
}

// Allocates n bytes and lets fill write them. The size must be exact beforehand, so callers count
// first and write second; the result is not validated here, so fill must produce well-formed UTF-8
// if its input was well formed.
template <class F>
ShortText make(std::int64_t n, F&& fill) {
  return fromShortByteStringUnsafe(platform::ShortByteString::create(n, std::forward<F>(fill)));
}

ShortText copyBytes(const std::uint8_t* p, std::int64_t n) {
  return make(n, [&](std::uint8_t* d) { std::memcpy(d, p, static_cast<std::size_t>(n)); });
}

// The bytes and size of a text, with the walk steps over them.
struct View {
  // Borrowed from the text given to the constructor, which must outlive the View.
  const std::uint8_t* p;
  std::int64_t n;
  explicit View(const ShortText& t) noexcept : p(t.bytes().data()), n(t.bytes().length()) {}
  std::uint32_t at(std::int64_t i) const noexcept { return detail::decodeAt(p, n, i); }
  // The offset after the character c that starts at i, at most n.
  std::int64_t after(std::int64_t i, std::uint32_t c) const noexcept {
    // The width comes from the decoded value, not from the lead byte, and is at least 1, so a walk
    // always advances. If a text ends in a lone E2, the value is 0x2000 and the width 3, and the
    // offset is cut back to n.
    const std::int64_t j = i + detail::cpWidth(c);
    return j < n ? j : n;
  }
  // The offset before the character c that ends at j, at least 0.
  static std::int64_t before(std::int64_t j, std::uint32_t c) noexcept {
    const std::int64_t w = detail::cpWidth(c);
    return j > w ? j - w : 0;
  }
};

}  // namespace

// ---- predicates and measures -------------------------------------------------------------------

bool isValidUtf8(const ShortText& t) noexcept {
  // Any nonzero result counts as invalid, whether positive for a bad byte or negative for a
  // sequence cut off by the end.
  return hs_quenby_is_valid_utf8(t.bytes().data(), static_cast<std::size_t>(t.bytes().length())) == 0;
}
bool isAscii(const ShortText& t) noexcept {
  return hs_quenby_is_ascii(t.bytes().data(), static_cast<std::size_t>(t.bytes().length())) != 0;
}
std::int64_t length(const ShortText& t) noexcept {
  return static_cast<std::int64_t>(hs_quenby_length(t.bytes().data(), static_cast<std::size_t>(t.bytes().length())));
}

// ---- conversions out ----------------------------------------------------------------------------------

platform::ByteString toByteString(const ShortText& t) { return t.bytes().toByteString(); }

platform::Text toText(const ShortText& t) { return platform::Text::fromArray(t.bytes(), 0, t.bytes().length()); }

std::u32string toString(const ShortText& t) {
  const View v(t);
  std::u32string out;
  // Each step consumes at least one byte, so the byte count is an upper bound for the number of
  // characters.
  out.reserve(static_cast<std::size_t>(v.n));
  for (std::int64_t i = 0; i < v.n;) {
    const std::uint32_t c = v.at(i);
    out += static_cast<char32_t>(c);
    i = v.after(i, c);
  }
  return out;
}

namespace {
// One step of the builder: copies the bytes from `from` onwards into the current buffer, then
// hands the rest of the buffer to k. The closure holds the text by value, so the bytes outlive the
// caller's reference while the step waits for a buffer.
platform::BuildStep copyStep(ShortText t, std::int64_t from, platform::BuildStep k) {
  return platform::makeStep([t = std::move(t), from, k = std::move(k)](
                                platform::BufferRange r, const platform::detail::StepNode*) -> platform::BuildSignal {
    const std::uint8_t* p = t.bytes().data();
    const std::int64_t left = t.bytes().length() - from;
    const std::int64_t room = r.room();
    if (room < left) {
      if (room > 0) std::memcpy(r.cur, p + from, static_cast<std::size_t>(room));
      // Fills the buffer to its end and resumes at the next unwritten byte. With 10 bytes left and
      // room for 4, four are copied and the next step starts at from + 4. Asking for one more byte
      // is enough, since the copy can be cut anywhere, even inside a character.
      return platform::BuildSignal::bufferFull(1, r.end, copyStep(t, from + room, k));
    }
    if (left > 0) std::memcpy(r.cur, p + from, static_cast<std::size_t>(left));
    return k(platform::BufferRange{r.cur + left, r.end});
  });
}
}  // namespace

platform::Builder toBuilder(const ShortText& t) {
  return platform::Builder::fromTransformer([t](platform::BuildStep k) { return copyStep(t, 0, std::move(k)); });
}

// ---- conversions in -------------------------------------------------------------------------------------

std::optional<ShortText> fromShortByteString(const platform::ShortByteString& b) {
  ShortText t = fromShortByteStringUnsafe(b);
  if (!isValidUtf8(t)) return std::nullopt;
  return t;
}

std::optional<ShortText> fromByteString(const platform::ByteString& b) {
  ShortText t = fromByteStringUnsafe(b);
  if (!isValidUtf8(t)) return std::nullopt;
  return t;
}

ShortText fromByteStringUnsafe(const platform::ByteString& b) {
  return fromShortByteStringUnsafe(platform::ShortByteString::fromByteString(b));
}

ShortText fromText(const platform::Text& t) {
  // A text that covers its whole array hands over that array; one that is a window into a larger
  // array has just its own range copied.
  if (t.offset() == 0 && t.codeUnits() == t.array().length()) return fromShortByteStringUnsafe(t.array());
  return copyBytes(t.data(), t.codeUnits());
}

ShortText fromString(std::u32string_view s) {
  if (s.empty()) return ShortText();
  if (s.size() == 1) return singleton(s.front());
  std::int64_t n = 0;
  // Both passes must apply storable, or the counted size and the bytes written would differ. For
  // 'a' followed by U+D800 the count is 1 + 3 = 4, because the surrogate is written as U+FFFD.
  for (char32_t c : s) n += detail::cpWidth(detail::storable(c));
  return make(n, [&](std::uint8_t* d) {
    for (char32_t c : s) d += detail::encodeAt(d, detail::storable(c));
  });
}

ShortText singleton_(std::uint32_t w) {
  // Only values above U+10FFFF are replaced here. A surrogate passed directly would be encoded as
  // three bytes that are not valid UTF-8; singleton avoids this by applying storable first.
  if (w > 0x10FFFF) w = 0xFFFD;
  return make(detail::cpWidth(w), [w](std::uint8_t* d) { detail::encodeAt(d, w); });
}

ShortText singleton(char32_t c) { return singleton_(detail::storable(c)); }

ShortText cons(char32_t c, const ShortText& t) {
  if (null(t)) return singleton(c);
  const std::uint32_t v = detail::storable(c);
  const std::int64_t w = detail::cpWidth(v), n = t.bytes().length();
  return make(n + w, [&](std::uint8_t* d) {
    detail::encodeAt(d, v);
    std::memcpy(d + w, t.bytes().data(), static_cast<std::size_t>(n));
  });
}

ShortText snoc(const ShortText& t, char32_t c) {
  if (null(t)) return singleton(c);
  const std::uint32_t v = detail::storable(c);
  const std::int64_t w = detail::cpWidth(v), n = t.bytes().length();
  return make(n + w, [&](std::uint8_t* d) {
    std::memcpy(d, t.bytes().data(), static_cast<std::size_t>(n));
    detail::encodeAt(d + n, v);
  });
}

// The literal ends at its first NUL, so it cannot contain U+0000. A byte at or above 0x80 raises
// with its value and offset: "ab" followed by C3 reports 0xC3 at offset 2.
ShortText fromLitAsciiAddr(const char* literal) {
  const auto n = static_cast<std::int64_t>(std::strlen(literal));
  if (n < 0) platform::raise("fromLitAsciiAddr#", site(1603, 19));
  if (n == 0) return ShortText();
  const auto* p = reinterpret_cast<const std::uint8_t*>(literal);
  const auto ascii = static_cast<std::int64_t>(hs_quenby_ascii_length(p, static_cast<std::size_t>(n)));
  if (ascii < n) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(p[ascii]));
    platform::raise("fromLitAsciiAddr#: non-ASCII byte " + std::string(hex) + " at offset " + std::to_string(ascii));
  }
  return copyBytes(p, n);
}

ShortText fromLitMUtf8Addr(const std::uint8_t* literal) {
  const std::int64_t len = hs_quenby_mutf8_strlen(literal);
  if (len == 0) return ShortText();
  // The sign of len tells the two cases apart: a positive length means the bytes can be copied as
  // they stand, a negative one means they must be translated and -len is the size after
  // translation.
  if (len > 0) return copyBytes(literal, len);
  return make(-len, [literal](std::uint8_t* d) { hs_quenby_mutf8_trans(literal, d); });
}

platform::ShortByteString encodeStringShort(const platform::TextEncoding& enc, std::u32string_view s) {
  return platform::ShortByteString::pack(enc.encode(s));
}

std::u32string decodeStringShort_(const platform::TextEncoding& enc, const platform::ShortByteString& b) {
  return enc.decode(b.data(), b.length());
}

ShortText ShortText::concat(const std::vector<ShortText>& xs) {
  // Remembers the last non-empty text seen. If it turns out to be the only one, it is returned
  // directly and no joined array is built.
  const ShortText* only = nullptr;
  std::size_t nonEmpty = 0;
  for (const ShortText& x : xs)
    if (!null(x)) ++nonEmpty, only = &x;
  if (nonEmpty == 0) return ShortText();
  if (nonEmpty == 1) return *only;
  std::vector<platform::ShortByteString> bs;
  bs.reserve(xs.size());
  for (const ShortText& x : xs) bs.push_back(x.bytes());
  return fromShortByteStringUnsafe(platform::ShortByteString::concat(bs));
}

ShortText append(const ShortText& a, const ShortText& b) {
  if (null(a)) return b;
  if (null(b)) return a;
  return fromShortByteStringUnsafe(append(a.bytes(), b.bytes()));  // the byte strings' append, by ADL
}

// ---- slicing, searching, splitting ---------------------------------------------------------------------

ShortText slice(const ShortText& t, std::int64_t o, std::int64_t l) {
  if (o < 0) platform::raise("invalid offset", site(1251, 18));
  if (l < 0) platform::raise("invalid length", site(1252, 18));
  // The bytes available from o on, negative when o lies past the end. A length that is too long is
  // cut to this: on 5 bytes, offset 3 and length 10 give the last 2 bytes. Only negative arguments
  // raise. Offsets count bytes, so the caller must pass character boundaries to keep the result
  // well formed.
  const std::int64_t r = t.bytes().length() - o;
  if (l > r) {
    if (r < 0) return ShortText();
    l = r;
  }
  if (l == 0) return ShortText();
  return copyBytes(t.bytes().data() + o, l);
}

namespace detail {

// Together with from, this accepts any offset: at or below 0 it gives the empty text, at or past
// the end the whole text. The negative arguments that slice would raise on therefore never reach
// it.
ShortText before(const ShortText& t, std::int64_t o) {
  if (o <= 0) return ShortText();
  if (o >= t.bytes().length()) return t;
  return slice(t, 0, o);
}

ShortText from(const ShortText& t, std::int64_t o) {
  if (o <= 0) return t;
  if (o >= t.bytes().length()) return ShortText();
  return slice(t, o, t.bytes().length() - o);
}

// The byte offset after the first n characters, or the size when there are fewer. For "héllo" and
// n = 2 it is 3, since é takes two bytes.
std::int64_t splitAtOffset(std::int64_t n, const ShortText& t) noexcept {
  if (n <= 0) return 0;
  return static_cast<std::int64_t>(hs_quenby_index_ofs(t.bytes().data(), static_cast<std::size_t>(t.bytes().length()),
                                                       static_cast<std::size_t>(n)));
}

std::int64_t splitAtEndOffset(std::int64_t n, const ShortText& t) noexcept {
  const std::int64_t size = t.bytes().length();
  if (n <= 0) return size;
  // The reverse index counts from 0 at the last character, so the n-th character from the end has
  // index n - 1. Its start is the cut.
  const auto o = static_cast<std::int64_t>(
      hs_quenby_index_ofs_rev(t.bytes().data(), static_cast<std::size_t>(size), static_cast<std::size_t>(n - 1)));
  return o >= size ? 0 : o;  // fewer than n characters: all of them
}

std::int64_t spanOffset(CharPred p, const ShortText& t) {
  const View v(t);
  for (std::int64_t i = 0; i < v.n;) {
    const std::uint32_t c = v.at(i);
    if (!p(static_cast<char32_t>(c))) return i;
    i = v.after(i, c);
  }
  return v.n;
}

// Walks backwards while p accepts and returns the offset where the accepted tail begins: the size
// if the last character is refused, 0 if none is.
std::int64_t spanEndOffset(CharPred p, const ShortText& t) {
  const View v(t);
  std::int64_t j = v.n;
  while (j > 0) {
    const std::uint32_t c = detail::decodeBefore(v.p, j);
    if (!p(static_cast<char32_t>(c))) return j;
    j = View::before(j, c);
  }
  return 0;
}

}  // namespace detail

namespace {
// Both halves come from the same offset, so joined together they give t again.
std::pair<ShortText, ShortText> cutAt(const ShortText& t, std::int64_t o) {
  return {detail::before(t, o), detail::from(t, o)};
}
}  // namespace

std::pair<ShortText, ShortText> splitAt(std::int64_t n, const ShortText& t) {
  return cutAt(t, detail::splitAtOffset(n, t));
}
std::pair<ShortText, ShortText> splitAtEnd(std::int64_t n, const ShortText& t) {
  return cutAt(t, detail::splitAtEndOffset(n, t));
}
std::pair<ShortText, ShortText> span(CharPred p, const ShortText& t) { return cutAt(t, detail::spanOffset(p, t)); }
std::pair<ShortText, ShortText> spanEnd(CharPred p, const ShortText& t) {
  return cutAt(t, detail::spanEndOffset(p, t));
}

namespace {
bool bytesAt(const ShortText& small, const ShortText& big, std::int64_t at) noexcept {
  const std::int64_t m = small.bytes().length();
  // The same array means the same length, and then both callers pass at = 0, so the comparison can
  // be skipped.
  if (m == 0 || sameArray(small.bytes(), big.bytes())) return true;
  return std::memcmp(small.bytes().data(), big.bytes().data() + at, static_cast<std::size_t>(m)) == 0;
}
}  // namespace

bool isPrefixOf(const ShortText& p, const ShortText& t) noexcept {
  if (p.bytes().length() > t.bytes().length()) return false;
  return bytesAt(p, t, 0);
}

bool isSuffixOf(const ShortText& s, const ShortText& t) noexcept {
  if (s.bytes().length() > t.bytes().length()) return false;
  return bytesAt(s, t, t.bytes().length() - s.bytes().length());
}

std::optional<ShortText> stripPrefix(const ShortText& p, const ShortText& t) {
  if (!isPrefixOf(p, t)) return std::nullopt;
  const std::int64_t m = p.bytes().length(), n = t.bytes().length();
  if (m == 0) return t;
  if (m == n) return ShortText();
  return slice(t, m, n - m);
}

std::optional<ShortText> stripSuffix(const ShortText& s, const ShortText& t) {
  if (!isSuffixOf(s, t)) return std::nullopt;
  const std::int64_t m = s.bytes().length(), n = t.bytes().length();
  if (m == 0) return t;
  if (m == n) return ShortText();
  return slice(t, 0, n - m);
}

std::vector<ShortText> split(CharPred p, const ShortText& t) {
  const View v(t);
  std::vector<ShortText> out;
  // The start of the current piece, moved past each separator found. The piece after the last
  // separator is added at the end even when empty: "a,b," split at commas gives "a", "b" and "",
  // and two commas in a row give an empty piece between them.
  std::int64_t i = 0;
  for (std::int64_t j = 0; j < v.n;) {
    const std::uint32_t c = v.at(j);
    const std::int64_t next = v.after(j, c);
    if (p(static_cast<char32_t>(c))) {
      out.push_back(slice(t, i, j - i));
      i = next;
    }
    j = next;
  }
  // No separator was found, so the single piece is the text itself. An empty text also ends here
  // and gives one empty piece, never an empty vector.
  if (out.empty()) {
    out.push_back(t);
  } else {
    out.push_back(slice(t, i, v.n - i));
  }
  return out;
}

std::optional<char32_t> find(CharPred p, const ShortText& t) {
  const View v(t);
  for (std::int64_t i = 0; i < v.n;) {
    const std::uint32_t c = v.at(i);
    if (p(static_cast<char32_t>(c))) return static_cast<char32_t>(c);
    i = v.after(i, c);
  }
  return std::nullopt;
}

std::optional<std::int64_t> findIndex(CharPred p, const ShortText& t) {
  const View v(t);
  // Counts characters while i counts bytes: in "héllo" the first 'l' has index 2 although it
  // starts at byte 3.
  std::int64_t k = 0;
  for (std::int64_t i = 0; i < v.n; ++k) {
    const std::uint32_t c = v.at(i);
    if (p(static_cast<char32_t>(c))) return k;
    i = v.after(i, c);
  }
  return std::nullopt;
}

bool all(CharPred p, const ShortText& t) {
  const View v(t);
  for (std::int64_t i = 0; i < v.n;) {
    const std::uint32_t c = v.at(i);
    if (!p(static_cast<char32_t>(c))) return false;
    i = v.after(i, c);
  }
  return true;
}

ShortText dropAround(CharPred p, const ShortText& t) {
  const std::int64_t n = t.bytes().length();
  const std::int64_t i = detail::spanOffset(p, t);
  // p accepted every character. Past this check some character was refused, so on well-formed text
  // and with a p that answers consistently the backward walk stops behind it and j > i. For "  xy
  // " with p accepting spaces, i = 2 and j = 4.
  if (i >= n) return ShortText();
  const std::int64_t j = detail::spanEndOffset(p, t);
  if (j == 0 || j <= i)
    platform::raise("dropAround: the impossible happened",
                    platform::CallSite{"error", packageId(), "Data.Text.Short.Internal",
                                       "src/Data/Text/Short/Internal", 1238, 30, 1238, 35});
  if (i == 0 && j == n) return t;
  return slice(t, i, j - i);
}

std::optional<std::pair<char32_t, ShortText>> uncons(const ShortText& t) {
  const View v(t);
  if (v.n == 0) return std::nullopt;
  const std::uint32_t c = v.at(0);
  const std::int64_t l = v.after(0, c);
  // The character reached the end, possibly because its sequence was cut short, so nothing
  // remains.
  if (l >= v.n) return std::pair<char32_t, ShortText>(static_cast<char32_t>(c), ShortText());
  return std::pair<char32_t, ShortText>(static_cast<char32_t>(c), slice(t, l, v.n - l));
}

std::optional<std::pair<ShortText, char32_t>> unsnoc(const ShortText& t) {
  const View v(t);
  if (v.n == 0) return std::nullopt;
  const std::uint32_t c = detail::decodeBefore(v.p, v.n);
  const std::int64_t j = View::before(v.n, c);
  if (j == 0) return std::pair<ShortText, char32_t>(ShortText(), static_cast<char32_t>(c));
  return std::pair<ShortText, char32_t>(slice(t, 0, j), static_cast<char32_t>(c));
}

namespace {
std::optional<char32_t> codePoint(std::int64_t v) {
  // The unsigned comparison refuses two things at once: the -1 that the index routines return for
  // no such character, and values from U+110000 up that a malformed four-byte sequence can decode
  // to.
  if (static_cast<std::uint64_t>(v) < 0x110000) return static_cast<char32_t>(v);
  return std::nullopt;
}
}  // namespace

std::optional<char32_t> indexMaybe(const ShortText& t, std::int64_t i) {
  if (i < 0) return std::nullopt;
  return codePoint(hs_quenby_index_cp(t.bytes().data(), static_cast<std::size_t>(t.bytes().length()),
                                      static_cast<std::size_t>(i)));
}

// Index 0 is the last character; an index at or past the character count gives nullopt.
std::optional<char32_t> indexEndMaybe(const ShortText& t, std::int64_t i) {
  if (i < 0) return std::nullopt;
  return codePoint(hs_quenby_index_cp_rev(t.bytes().data(), static_cast<std::size_t>(t.bytes().length()),
                                          static_cast<std::size_t>(i)));
}

ShortText replicate(std::int64_t n, const ShortText& t) {
  const std::int64_t size = t.bytes().length();
  if (n <= 0 || size == 0) return ShortText();
  // Tested by division before n * size is formed, since the product itself could overflow. The
  // size is not zero here, as the empty text returned above.
  if (n > std::numeric_limits<std::int64_t>::max() / size) platform::raise("replicate: size overflow");
  return make(n * size, [&](std::uint8_t* d) {
    for (std::int64_t k = 0; k < n; ++k) std::memcpy(d + k * size, t.bytes().data(), static_cast<std::size_t>(size));
  });
}

ShortText intercalate(const ShortText& sep, const std::vector<ShortText>& ts) {
  if (ts.empty()) return ShortText();
  if (ts.size() == 1) return ts.front();
  if (null(sep)) return ShortText::concat(ts);
  std::vector<ShortText> all;
  // Each text after the first brings one separator with it, so 3 texts make 2 * 3 - 1 = 5 entries.
  all.reserve(2 * ts.size() - 1);
  all.push_back(ts.front());
  for (std::size_t k = 1; k < ts.size(); ++k) {
    all.push_back(sep);
    all.push_back(ts[k]);
  }
  return ShortText::concat(all);
}

// ---- folds and transformations ------------------------------------------------------------------------

namespace detail {
void raiseFoldl1Empty() { platform::raise("foldl1: empty ShortText", site(572, 18)); }
void raiseFoldl1_Empty() { platform::raise("foldl1: empty ShortText", site(600, 18)); }
void raiseFoldr1Empty() { platform::raise("foldr1: empty ShortText", site(647, 18)); }
}  // namespace detail

// The transformations copy each kept character's own bytes: on UTF-8 that
// is what re-encoding the decoded value writes, and on other bytes it keeps
// every write inside the sizes counted here.

ShortText filter(CharPred p, const ShortText& t) {
  const View v(t);
  // The end of the leading run that p accepts. If it reaches the end of the text, t is returned
  // and nothing is built.
  std::int64_t o1 = 0;
  for (;;) {
    if (o1 >= v.n) return t;  // every character accepted
    const std::uint32_t c = v.at(o1);
    if (!p(static_cast<char32_t>(c))) break;
    o1 = v.after(o1, c);
  }
  // The end of the refused run that starts at o1. If nothing accepted follows it, the answer is
  // just the prefix before o1. For "ab  c d" without its spaces, o1 is 2 and o2 is 4.
  std::int64_t o2 = o1;
  for (;;) {
    if (o2 >= v.n) return o1 == 0 ? ShortText() : slice(t, 0, o1);
    const std::uint32_t c = v.at(o2);
    if (p(static_cast<char32_t>(c))) break;
    o2 = v.after(o2, c);
  }
  std::string out;
  // An upper bound: the text less the refused run already measured. In the example that is 7 - 2 =
  // 5 bytes for the 4 of "abcd".
  out.reserve(static_cast<std::size_t>(v.n - (o2 - o1)));
  out.append(reinterpret_cast<const char*>(v.p), static_cast<std::size_t>(o1));
  // Starts at the accepted character found above, so p is asked about that one a second time and
  // must give the same answer to keep it.
  for (std::int64_t i = o2; i < v.n;) {
    const std::uint32_t c = v.at(i);
    const std::int64_t next = v.after(i, c);
    if (p(static_cast<char32_t>(c))) out.append(reinterpret_cast<const char*>(v.p + i), static_cast<std::size_t>(next - i));
    i = next;
  }
  return fromShortByteStringUnsafe(platform::ShortByteString::pack(out));
}

ShortText intersperse(char32_t c, const ShortText& t) {
  const View v(t);
  if (v.n == 0) return t;
  if (length(t) == 1) return t;
  const std::uint32_t s = detail::storable(c);
  const std::int64_t w = detail::cpWidth(s);
  // Counts the walk's own steps instead of using length, because the two can differ on malformed
  // bytes: C0 80 C0 80 has length 2 but takes 4 steps. The writing loop below takes the same
  // steps, so the size must be based on them.
  std::int64_t steps = 0;
  for (std::int64_t i = 0; i < v.n; ++steps) i = v.after(i, v.at(i));
  // Rearranged so that neither the product nor the sum below is formed before it is known to fit.
  if (steps - 1 > (std::numeric_limits<std::int64_t>::max() - v.n) / w) platform::raise("intersperse: size overflow");
  return make(v.n + (steps - 1) * w, [&](std::uint8_t* d) {
    // The first character is copied alone; every later one is preceded by the separator. "abc"
    // with '-' takes 3 + 2 * 1 = 5 bytes.
    std::int64_t i = v.after(0, v.at(0));
    std::memcpy(d, v.p, static_cast<std::size_t>(i));
    d += i;
    while (i < v.n) {
      const std::int64_t next = v.after(i, v.at(i));
      d += detail::encodeAt(d, s);
      std::memcpy(d, v.p + i, static_cast<std::size_t>(next - i));
      d += next - i;
      i = next;
    }
  });
}

ShortText reverse(const ShortText& t) {
  const View v(t);
  if (v.n == 0) return t;
  if (length(t) == 1) return t;
  // A character at [i, next) goes to the mirrored place that starts at n - next, with its bytes in
  // their own order. In "aé", a moves from offset 0 to 2 and é from 1 to 0. The source ranges
  // adjoin without overlapping, so each target byte is written once.
  return make(v.n, [&](std::uint8_t* d) {
    for (std::int64_t i = 0; i < v.n;) {
      const std::int64_t next = v.after(i, v.at(i));
      std::memcpy(d + (v.n - next), v.p + i, static_cast<std::size_t>(next - i));
      i = next;
    }
  });
}

}  // namespace Data::Text::Short::Internal
