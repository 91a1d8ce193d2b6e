// platform/Text.hpp — strict Unicode texts: UTF-8 in an array, with an
// offset and a length.
//
// A `Text` is {array, offset, length}: `length` bytes (UTF-8 code units) of
// the short-byte-string `array` from byte `offset`, always well-formed UTF-8.
// All three are exposed. Slicing shares the array; counts that cross the
// interface (`take`, `drop`, `length`) are in characters. Every empty text
// uses the one shared empty array. `pack` writes a surrogate (U+D800 to
// U+DFFF), or a `char32_t` above U+10FFFF, as U+FFFD.
//
// Decoding byte strings: `decodeUtf8` checks and throws platform::Error at
// the first malformed byte; `decodeUtf8Lenient` replaces each malformed
// sequence by one U+FFFD, where a malformed sequence is the longest prefix of
// a well-formed sequence that the input holds at that place, or else a
// single byte (so "\xE2\x82A" gives U+FFFD 'A', and "\xFF\xFE" two U+FFFD);
// `decodeLatin1` takes each byte as the character of its code.
//
//   auto t = platform::Text::pack(U"naïve");
//   t.length();                  // 5 characters
//   t.codeUnits();               // 6 bytes
//   t.drop(2).unpack();          // U"ïve", same array as t
//   platform::show(t);           // "\"na\\239ve\""
//
// Thread-safety: values are immutable; copies may be used on any thread.
#pragma once

#include <platform/detail/AppendMonoid.hpp>
#include <platform/ByteString.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Show.hpp>
#include <platform_text/export.hpp>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Text {
 public:
  /// The empty text.
  Text() = default;
  Text(const Text&) = default;
  Text& operator=(const Text&) = default;
  /// Moving leaves the source the empty text.
  Text(Text&& o) noexcept
      : arr_(std::move(o.arr_)), off_(std::exchange(o.off_, 0)), len_(std::exchange(o.len_, 0)) {}
  Text& operator=(Text&& o) noexcept {
    arr_ = std::move(o.arr_);
    off_ = std::exchange(o.off_, 0);
    len_ = std::exchange(o.len_, 0);
    return *this;
  }
  /// `len` bytes of `array` from `off`, unchecked: the caller guarantees a
  /// slice of well-formed UTF-8 that starts and ends on character boundaries.
  /// On other bytes the characters read are unspecified but every walk stays
  /// inside the slice (a sequence cut by the end reads as one U+FFFD).
  static Text fromArray(ShortByteString array, std::int64_t off, std::int64_t len) {
    Text t;
    if (len > 0) {
      t.arr_ = std::move(array);
      t.off_ = off;
      t.len_ = len;
    }
    return t;
  }
  /// The characters as UTF-8, surrogates and values above U+10FFFF as U+FFFD.
  PLATFORM_TEXT_API static Text pack(std::u32string_view s);
  /// A text of `n` copies of `t` (empty for n <= 0); more than 2^63 - 1
  /// bytes throws platform::Error "replicate: size overflow".
  PLATFORM_TEXT_API static Text replicate(std::int64_t n, const Text& t);
  PLATFORM_TEXT_API static Text singleton(char32_t c);

  const ShortByteString& array() const noexcept { return arr_; }
  std::int64_t offset() const noexcept { return off_; }
  /// The length in bytes (UTF-8 code units).
  std::int64_t codeUnits() const noexcept { return len_; }
  const std::uint8_t* data() const noexcept { return arr_.data() + off_; }
  std::string_view utf8() const noexcept {
    return {reinterpret_cast<const char*>(data()), static_cast<std::size_t>(len_)};
  }
  bool null() const noexcept { return len_ == 0; }
  /// The number of characters (walks the bytes).
  PLATFORM_TEXT_API std::int64_t length() const noexcept;
  /// All characters, decoded.
  PLATFORM_TEXT_API std::u32string unpack() const;
  /// Nothing for the empty text, else the first character and the rest
  /// (one character decoded).
  PLATFORM_TEXT_API std::optional<std::pair<char32_t, Text>> uncons() const;
  /// The first k characters / all but the first k (clamped as for lists).
  PLATFORM_TEXT_API Text take(std::int64_t k) const;
  PLATFORM_TEXT_API Text drop(std::int64_t k) const;
  std::pair<Text, Text> splitAt(std::int64_t k) const { return {take(k), drop(k)}; }
  /// The byte offset, from offset(), where character k begins (codeUnits()
  /// when the text has at most k characters).
  PLATFORM_TEXT_API std::int64_t charOffset(std::int64_t k) const noexcept;

  PLATFORM_TEXT_API friend Text append(const Text& a, const Text& b);
  PLATFORM_TEXT_API static Text concat(const std::vector<Text>& xs);

  friend bool operator==(const Text& a, const Text& b) noexcept { return a.utf8() == b.utf8(); }
  /// The order of the characters (that of the UTF-8 bytes).
  friend std::strong_ordering operator<=>(const Text& a, const Text& b) noexcept {
    return compareBytes(a.data(), a.len_, b.data(), b.len_);
  }

 private:
  ShortByteString arr_;
  std::int64_t off_ = 0;
  std::int64_t len_ = 0;
};

/// The UTF-8 bytes of `t`, copied into a strict byte string.
PLATFORM_TEXT_API ByteString encodeUtf8(const Text& t);
/// Checked decoding: throws platform::Error naming the offset of the first
/// malformed byte ("decodeUtf8: invalid UTF-8 byte 0xC3 at offset 4").
PLATFORM_TEXT_API Text decodeUtf8(const ByteString& s);
/// The text, or nothing when the bytes are not well-formed UTF-8.
PLATFORM_TEXT_API std::optional<Text> decodeUtf8Maybe(const ByteString& s);
/// Lenient decoding: each malformed sequence becomes one U+FFFD (see above).
PLATFORM_TEXT_API Text decodeUtf8Lenient(const ByteString& s);
PLATFORM_TEXT_API Text decodeLatin1(const ByteString& s);
/// The offset of the first malformed byte of `n` bytes at `p`, or -1 when
/// they are well-formed UTF-8 (no overlong forms, surrogates or values
/// above U+10FFFF).
PLATFORM_TEXT_API std::int64_t firstInvalidUtf8(const std::uint8_t* p, std::int64_t n) noexcept;

/// Decodes the well-formed character at `p`; sets `width` to its bytes.
inline char32_t decodeUtf8Char(const std::uint8_t* p, int& width) noexcept {
  const std::uint8_t b = p[0];
  if (b < 0x80) return width = 1, b;
  if (b < 0xE0) return width = 2, (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
  if (b < 0xF0) return width = 3, (char32_t(b & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  return width = 4, (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) | (char32_t(p[2] & 0x3F) << 6) |
                        (p[3] & 0x3F);
}

template <>
struct Show<Text> {
  static void showsPrec(std::string& o, int, const Text& t) { showStringLiteral(o, t.unpack()); }
};

}  // namespace platform

PLATFORM_APPEND_MONOID(platform::Text);
