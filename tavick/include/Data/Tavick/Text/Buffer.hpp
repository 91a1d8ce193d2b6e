// Data/Tavick/Text/Buffer.hpp — the append-only text store of an incremental
// parser.
//
// A `Buffer` holds the input text seen so far as UTF-8 code units in a text
// array (platform::Text's `ShortByteString`); every offset and length here
// counts code units (bytes). Chunks are appended with `pappend` (or `<>`,
// or the growth step `append` over any array slice); the parser decodes one
// character at an offset (`iter`), asks for a character's width (`iter_`)
// and cuts texts out of the buffer without copying.
//
// As for the byte buffer (Data/Tavick/ByteString/Buffer.hpp), values are
// immutable, appending to the newest value writes into spare capacity in
// place, appending to an older value copies, and a generation counter in the
// array's first 8 bytes tells the two apart. Wrapping a text keeps the
// text's own offset; an owned array's data starts at byte 8.
//
//   using namespace Data::Tavick::Text::Buffer;
//   Buffer b = pappend(buffer(platform::Text::pack(U"ab")), platform::Text::pack(U"\u00E9"));
//   iter(b, 2);              // {U'\u00E9', 2}
//   unbuffer(b).unpack();    // U"ab\u00E9"
//
// Unchecked operations: `iter`, `iter_`, `unbufferAt`, `dropCodeUnits` and
// `substring` trust their offsets (preconditions at each, asserted in debug
// builds); `append` trusts that its slice is well-formed UTF-8 on character
// boundaries, as every text's slice is. An append whose grown size
// 2 × newlen + 8 would overflow throws platform::Error with kBufferTooLarge.
//
// Thread-safety: as for the byte buffer: no locks; the counter test and
// raise is one atomic compare-and-exchange.
#pragma once

#include <platform/Semigroup.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Show.hpp>
#include <platform/Text.hpp>
#include <tavick/export.hpp>

#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

namespace Data::Tavick::Text::Buffer {

/// The text of the error raised when a grown buffer's size overflows.
inline constexpr const char* kBufferTooLarge =
    "Data.Tavick.Text.Buffer.append: buffer size overflows a signed 64-bit count";

/// A decoded character and its width in code units.
struct Iter {
  char32_t c;
  std::int64_t d;
  friend bool operator==(const Iter&, const Iter&) = default;
};

class Buffer {
 public:
  /// `mempty`: the shared empty array, offset, length, capacity and
  /// generation 0.
  Buffer() = default;
  /// The constructor `Buf`. For a generation above 0 the array must be an
  /// owned one (its first 8 bytes the counter, `cap` units from `off`).
  Buffer(platform::ShortByteString arr, std::int64_t off, std::int64_t len, std::int64_t cap,
         std::int64_t gen) noexcept
      : arr_(std::move(arr)), off_(off), len_(len), cap_(cap), gen_(gen) {}

  const platform::ShortByteString& _arr() const noexcept { return arr_; }
  std::int64_t _off() const noexcept { return off_; }
  std::int64_t _len() const noexcept { return len_; }
  std::int64_t _cap() const noexcept { return cap_; }
  std::int64_t _gen() const noexcept { return gen_; }

 private:
  platform::ShortByteString arr_;
  std::int64_t off_ = 0, len_ = 0, cap_ = 0, gen_ = 0;
};

/// Wraps a text without copying: its array, offset and length, capacity
/// equal to the length, generation 0.
TAVICK_API Buffer buffer(const platform::Text& t);
/// The live units as a text over the same array.
TAVICK_API platform::Text unbuffer(const Buffer& b);
/// The live units after the first s, unchecked: 0 <= s <= length(b), s on a
/// character boundary.
TAVICK_API platform::Text unbufferAt(std::int64_t s, const Buffer& b);
/// The same as `unbufferAt`.
inline platform::Text dropCodeUnits(std::int64_t s, const Buffer& b) { return unbufferAt(s, b); }
/// The l units from s, unchecked: 0 <= s <= length(b), 0 <= l <= length(b) - s,
/// both ends on character boundaries.
TAVICK_API platform::Text substring(std::int64_t s, std::int64_t l, const Buffer& b);
/// The number of live code units.
inline std::int64_t length(const Buffer& b) noexcept { return b._len(); }
/// A text's length in code units.
inline std::int64_t lengthCodeUnits(const platform::Text& t) noexcept { return t.codeUnits(); }

/// The width of the character whose lead byte is at live offset i: the
/// count of leading 1 bits of the lead byte, except that none counts as 1
/// (continuation bytes 0x80-0xBF give 1 as well). Unchecked: 0 <= i < length(b).
inline std::int64_t iter_(const Buffer& b, std::int64_t i) noexcept {
  assert(i >= 0 && i < b._len());
  const std::uint8_t b0 = b._arr().data()[b._off() + i];
  const int c = std::countl_one(b0);
  return c == 0 ? 1 : c;
}
/// The character whose lead byte is at live offset i, with its width;
/// nothing is validated. Unchecked: i is a character boundary inside the
/// live units.
inline Iter iter(const Buffer& b, std::int64_t i) noexcept {
  const std::int64_t d = iter_(b, i);
  const std::uint8_t* p = b._arr().data() + b._off() + i;
  const char32_t b0 = p[0];
  switch (d) {
    case 1:
      return {b0, 1};
    case 2:
      return {((b0 - 0xC0) << 6) + (p[1] - 0x80u), 2};
    case 3:
      return {((b0 - 0xE0) << 12) + ((p[1] - 0x80u) << 6) + (p[2] - 0x80u), 3};
    default:
      return {((b0 - 0xF0) << 18) + ((p[1] - 0x80u) << 12) + ((p[2] - 0x80u) << 6) + (p[3] - 0x80u), d};
  }
}

/// The growth step: the units of the slice (arr, off, len) appended to b,
/// in place on the newest value while the capacity lasts, else into a
/// fresh array of twice the new length plus the counter.
TAVICK_API Buffer append(const Buffer& b, const platform::ShortByteString& arr, std::int64_t off,
                         std::int64_t len);
/// Appends a text: a buffer of capacity 0 is dropped for `buffer(t)`,
/// otherwise `append` of the text's slice.
TAVICK_API Buffer pappend(const Buffer& b, const platform::Text& t);
/// The monoid's `<>`: b when a has capacity 0, a when b has capacity 0,
/// else b's live units appended to a.
TAVICK_API Buffer append(const Buffer& a, const Buffer& b);
/// `mconcat`: mempty for no buffers, else a strict left fold from the first.
TAVICK_API Buffer concat(const std::vector<Buffer>& xs);
/// `sconcat`: the bytes of head <> (x1 <> (... <> xn)), nested to the
/// right, in time linear in the bytes (the nesting itself would copy the
/// growing result at every step). The fields are those the nesting gives
/// whenever no two of the values lie over one owned array.
TAVICK_API Buffer sconcat(const Buffer& head, const std::vector<Buffer>& tail);

}  // namespace Data::Tavick::Text::Buffer

template <>
struct platform::Show<Data::Tavick::Text::Buffer::Buffer> {
  /// The live units shown as the text they hold.
  static void showsPrec(std::string& o, int p, const Data::Tavick::Text::Buffer::Buffer& b) {
    platform::showsPrec(o, p, Data::Tavick::Text::Buffer::unbuffer(b));
  }
};

template <>
struct platform::Semigroup<Data::Tavick::Text::Buffer::Buffer>
    : platform::SemigroupDefaults<Data::Tavick::Text::Buffer::Buffer> {
  static Data::Tavick::Text::Buffer::Buffer combine(const Data::Tavick::Text::Buffer::Buffer& a,
                                                    const Data::Tavick::Text::Buffer::Buffer& b) {
    return Data::Tavick::Text::Buffer::append(a, b);
  }
  static Data::Tavick::Text::Buffer::Buffer sconcat(
      const platform::NonEmpty<Data::Tavick::Text::Buffer::Buffer>& xs) {
    return Data::Tavick::Text::Buffer::sconcat(xs.head, {xs.tail.begin(), xs.tail.end()});
  }
};
template <>
struct platform::Monoid<Data::Tavick::Text::Buffer::Buffer>
    : platform::MonoidDefaults<Data::Tavick::Text::Buffer::Buffer> {
  static Data::Tavick::Text::Buffer::Buffer mempty() { return {}; }
  static Data::Tavick::Text::Buffer::Buffer mconcat(const std::vector<Data::Tavick::Text::Buffer::Buffer>& xs) {
    return Data::Tavick::Text::Buffer::concat(xs);
  }
};
