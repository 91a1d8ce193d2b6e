/*
 * Builds, slices and decodes strict UTF-8 texts. Constructors first add up the exact byte count,
 * then fill an array of that size, so both passes must agree on every character. Slicing only
 * moves offset and length over the shared array, finding character boundaries from lead bytes.
 * Decoders of byte strings all rest on sequenceAt, which tells a well-formed sequence from a
 * broken one and says how far the broken one was good.
 */
#include <platform/Builder.hpp>
#include <platform/Text.hpp>

#include "Scalar.hpp"

#include <cstdio>

namespace platform {

namespace {
int utf8Width(char32_t c) noexcept { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }
using detail::scalar;
// Writes the UTF-8 of a scalar value, by the builders' encoder.
std::uint8_t* put(std::uint8_t* d, char32_t c) noexcept { return prim::utf8Char.store(c, d); }
// The bytes of the character whose lead byte is `b`, read from that byte
// alone (exact on well-formed UTF-8).
int leadWidth(std::uint8_t b) noexcept { return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; }
// The character at p[0..n), n >= 1, and its width. Only bytes that no check
// has seen (an array handed to fromArray) can hold a lead byte whose
// sequence runs past the end; that rest reads as one U+FFFD.
char32_t charAt(const std::uint8_t* p, std::int64_t n, int& w) noexcept {
  // With only the byte 0xE2 left, the lead asks for 3 bytes and n is 1, so the width becomes 1.
  // This keeps decodeUtf8Char from reading past the slice and makes the caller land exactly on its
  // end.
  if (leadWidth(p[0]) > n) return w = static_cast<int>(n), U'\uFFFD';
  return decodeUtf8Char(p, w);
}
Text wholeArray(ShortByteString a) {
  // The length must be taken before the array is moved from.
  const std::int64_t n = a.length();
  return Text::fromArray(std::move(a), 0, n);
}
}  // namespace

Text Text::pack(std::u32string_view s) {
  std::int64_t n = 0;
  // Measures the replaced character, not the given one: a surrogate counts 3 bytes, as U+FFFD
  // does.
  for (char32_t c : s) n += utf8Width(scalar(c));
  return wholeArray(ShortByteString::create(n, [&](std::uint8_t* d) {
    for (char32_t c : s) d = put(d, scalar(c));
  }));
}

Text Text::singleton(char32_t c) { return pack(std::u32string_view(&c, 1)); }

Text Text::replicate(std::int64_t n, const Text& t) {
  if (n <= 0 || t.null()) return {};
  return wholeArray(ShortByteString::create(detail::replicatedLength(n, t.len_),
                                            [&](std::uint8_t* d) { detail::fillRepeated(d, t.data(), t.len_, n); }));
}

std::int64_t Text::length() const noexcept {
  std::int64_t n = 0;
  const std::uint8_t* p = data();
  // Counts the bytes that are not continuation bytes (10xxxxxx), one for each character: "naïve"
  // has 6 bytes, one of them a continuation, so 5.
  for (std::int64_t i = 0; i < len_; ++i) n += (p[i] & 0xC0) != 0x80;
  return n;
}

std::u32string Text::unpack() const {
  std::u32string out;
  // A character takes at least one byte, so the byte length is enough room for all characters.
  out.reserve(static_cast<std::size_t>(len_));
  const std::uint8_t* p = data();
  for (std::int64_t i = 0; i < len_;) {
    int w;
    out += charAt(p + i, len_ - i, w);
    i += w;
  }
  return out;
}

std::optional<std::pair<char32_t, Text>> Text::uncons() const {
  if (len_ == 0) return std::nullopt;
  int w;
  const char32_t c = charAt(data(), len_, w);
  return std::pair<char32_t, Text>(c, fromArray(arr_, off_ + w, len_ - w));
}

std::int64_t Text::charOffset(std::int64_t k) const noexcept {
  const std::uint8_t* p = data();
  std::int64_t i = 0;
  // Hops from lead byte to lead byte: for "naïve" and k = 3 the steps are 1, 1 and 2, giving
  // offset 4. A sequence cut by the end can step past len_, so the result is clamped.
  for (; k > 0 && i < len_; --k) i += leadWidth(p[i]);
  return i < len_ ? i : len_;
}

Text Text::take(std::int64_t k) const {
  if (k <= 0) return {};
  return fromArray(arr_, off_, charOffset(k));
}
Text Text::drop(std::int64_t k) const {
  if (k <= 0) return *this;
  const std::int64_t i = charOffset(k);
  return fromArray(arr_, off_ + i, len_ - i);
}

Text append(const Text& a, const Text& b) {
  // With one side empty the other is returned as it is, sharing its array instead of copying.
  if (a.null()) return b;
  if (b.null()) return a;
  return Text::concat({a, b});
}

Text Text::concat(const std::vector<Text>& xs) {
  std::int64_t total = 0;
  for (const auto& x : xs) total = detail::addLengths(total, x.len_);
  return wholeArray(ShortByteString::create(total, [&](std::uint8_t* d) {
    for (const auto& x : xs) {
      if (x.len_ > 0) std::memcpy(d, x.data(), static_cast<std::size_t>(x.len_));
      d += x.len_;
    }
  }));
}

// ---- encodings -------------------------------------------------------------------

namespace {
// The length of the well-formed sequence at p[0..n), or 0 when the bytes
// there do not start one; `part` receives the length of the longest prefix
// of a well-formed sequence found there (0 when the lead byte is invalid).
int sequenceAt(const std::uint8_t* p, std::int64_t n, int& part) noexcept {
  const std::uint8_t b = p[0];
  part = 1;
  if (b < 0x80) return 1;
  int len;
  std::uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms and are refused. The narrowed second byte does
  // the rest: after 0xE0 and 0xF0 it rules out overlong forms, after 0xED surrogates, and after
  // 0xF4 values above U+10FFFF.
  if (b >= 0xC2 && b <= 0xDF) len = 2;
  else if (b >= 0xE0 && b <= 0xEF) len = 3, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
  else if (b >= 0xF0 && b <= 0xF4) len = 4, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
  else return part = 0, 0;
  for (int k = 1; k < len; ++k) {
    if (k >= n) return 0;
    const std::uint8_t c = p[k];
    if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80) return 0;
    part = k + 1;
  }
  return len;
}
}  // namespace

std::int64_t firstInvalidUtf8(const std::uint8_t* p, std::int64_t n) noexcept {
  for (std::int64_t i = 0; i < n;) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    int part;
    const int len = sequenceAt(p + i, n - i, part);
    // Points at the byte that breaks the sequence, not at its lead: for E2 82 41 the part is 2, so
    // the offset is 2. When the input ends inside a sequence the result equals n.
    if (len == 0) return i + part;
    i += len;
  }
  return -1;
}

std::optional<Text> decodeUtf8Maybe(const ByteString& s) {
  if (firstInvalidUtf8(s.data(), s.length()) >= 0) return std::nullopt;
  return wholeArray(ShortByteString::fromByteString(s));
}

Text decodeUtf8(const ByteString& s) {
  const std::int64_t bad = firstInvalidUtf8(s.data(), s.length());
  if (bad >= 0) {
    char msg[96];
    // An offset equal to the length means the input ended too early, and there is no byte to show:
    // "abc" followed by 0xC3 gives 4, the length.
    if (bad < s.length())
      std::snprintf(msg, sizeof msg, "decodeUtf8: invalid UTF-8 byte 0x%02X at offset %lld",
                    static_cast<unsigned>(s.data()[bad]), static_cast<long long>(bad));
    else
      std::snprintf(msg, sizeof msg, "decodeUtf8: UTF-8 sequence cut short at offset %lld",
                    static_cast<long long>(bad));
    raise(msg);
  }
  return wholeArray(ShortByteString::fromByteString(s));
}

Text decodeUtf8Lenient(const ByteString& s) {
  const std::uint8_t* p = s.data();
  const std::int64_t n = s.length();
  if (firstInvalidUtf8(p, n) < 0) return wholeArray(ShortByteString::fromByteString(s));
  std::u32string chars;
  for (std::int64_t i = 0; i < n;) {
    int part;
    const int len = sequenceAt(p + i, n - i, part);
    if (len == 0) {
      chars += U'\uFFFD';
      // An invalid lead byte has part 0, so one byte is skipped to keep the loop moving.
      i += part > 0 ? part : 1;
    } else {
      int w;
      chars += decodeUtf8Char(p + i, w);
      i += len;
    }
  }
  return Text::pack(chars);
}

Text decodeLatin1(const ByteString& s) {
  std::int64_t n = 0;
  // Codes from 0x80 to 0xFF need two bytes in UTF-8: 0xE9 becomes C3 A9.
  for (std::int64_t i = 0; i < s.length(); ++i) n += s.unsafeIndex(i) < 0x80 ? 1 : 2;
  return wholeArray(ShortByteString::create(n, [&](std::uint8_t* d) {
    for (std::int64_t i = 0; i < s.length(); ++i) d = put(d, s.unsafeIndex(i));
  }));
}

ByteString encodeUtf8(const Text& t) { return ByteString::copy(t.data(), t.codeUnits()); }

}  // namespace platform
