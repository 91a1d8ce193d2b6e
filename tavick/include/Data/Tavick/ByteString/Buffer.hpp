// Data/Tavick/ByteString/Buffer.hpp — the append-only byte store of an
// incremental parser.
//
// A `Buffer` holds the input bytes seen so far. Each new chunk is appended
// with `pappend` (or `<>`); the parser reads bytes at offsets and cuts byte
// strings out of the buffer, all sharing the buffer's storage.
//
// Buffer values are immutable, yet appending to the newest value of a buffer
// writes the new bytes into spare capacity of the same storage: a generation
// counter in the first 8 bytes of the storage tells the newest value from
// older ones. Appending to an older value copies, so every value a caller
// holds keeps seeing exactly its bytes. A copy makes the capacity twice the
// new length, so a long run of appends copies rarely.
//
//   using namespace Data::Tavick::ByteString::Buffer;
//   auto ab = platform::ByteString::pack("ab");
//   Buffer b1 = pappend(buffer(ab), platform::ByteString::pack("cd"));   // copies: cap 8, gen 1
//   Buffer b2 = pappend(b1, platform::ByteString::pack("ef"));           // in place: gen 2
//   Buffer b3 = pappend(b1, platform::ByteString::pack("XY"));           // b1 is not the newest: copies
//   unbuffer(b2).view();   // "abcdef"
//   unbuffer(b3).view();   // "abcdXY"
//
// Two kinds of buffer exist. A wrapped buffer (generation 0, from `buffer`
// and `mempty`) views a byte string's own memory and is never written. An
// owned buffer (generation 1 or more) views a block made by the copying path
// of append: bytes 0 to 7 hold the counter (a native-order signed 64-bit
// word), the data starts at byte 8 (`_off()` is 8).
//
// Unchecked operations: `unsafeIndex`, `substring` and `unsafeDrop` trust
// their offsets (the preconditions are stated at each one and asserted in
// debug builds). An append whose grown size 2 × newlen + 8 would not fit a
// signed 64-bit count throws platform::Error with kBufferTooLarge, before
// anything is computed or allocated.
//
// Thread-safety: any thread may call every operation, without locks. The
// counter test and raise of an in-place append is one atomic
// compare-and-exchange, so of two appends racing on one newest value exactly
// one writes in place and the other copies; reads never conflict with
// appends, which write only past the live bytes of every existing value.
#pragma once

#include <platform/ByteString.hpp>
#include <platform/Foreign.hpp>
#include <platform/Semigroup.hpp>
#include <platform/Show.hpp>
#include <tavick/export.hpp>

#include <cassert>
#include <cstdint>
#include <vector>

namespace Data::Tavick::ByteString::Buffer {

/// The text of the error raised when a grown buffer's size overflows.
inline constexpr const char* kBufferTooLarge =
    "Data.Tavick.ByteString.Buffer.append: buffer size overflows a signed 64-bit count";

class Buffer {
 public:
  /// `mempty`: no storage, offset, length, capacity and generation all 0.
  Buffer() noexcept = default;
  /// The constructor `Buf` with its five fields. For a generation above 0
  /// the storage must be an owned block: its first 8 bytes hold the
  /// counter, and `cap` bytes from `off` belong to it.
  Buffer(platform::ForeignPtr<const std::uint8_t> fp, std::int64_t off, std::int64_t len, std::int64_t cap,
         std::int64_t gen) noexcept
      : fp_(std::move(fp)), off_(off), len_(len), cap_(cap), gen_(gen) {}

  const platform::ForeignPtr<const std::uint8_t>& _fp() const noexcept { return fp_; }
  std::int64_t _off() const noexcept { return off_; }
  std::int64_t _len() const noexcept { return len_; }
  std::int64_t _cap() const noexcept { return cap_; }
  std::int64_t _gen() const noexcept { return gen_; }

 private:
  platform::ForeignPtr<const std::uint8_t> fp_;
  std::int64_t off_ = 0, len_ = 0, cap_ = 0, gen_ = 0;
};

/// Wraps a byte string without copying: offset 0, length and capacity its
/// length, generation 0.
TAVICK_API Buffer buffer(const platform::ByteString& s);
/// The live bytes as a byte string sharing the storage.
TAVICK_API platform::ByteString unbuffer(const Buffer& b);
/// Appends a chunk: a buffer of capacity 0 is dropped for `buffer(s)`;
/// otherwise the growth step runs (in place on the newest value while the
/// capacity lasts, else into a fresh block of twice the new length).
TAVICK_API Buffer pappend(const Buffer& b, const platform::ByteString& s);
/// The number of live bytes.
inline std::int64_t length(const Buffer& b) noexcept { return b._len(); }
/// Byte i of the live bytes, unchecked: 0 <= i < length(b).
inline std::uint8_t unsafeIndex(const Buffer& b, std::int64_t i) noexcept {
  assert(i >= 0 && i < b._len());
  return b._fp().get()[b._off() + i];
}
/// The l bytes from s into the live bytes, sharing the storage, unchecked:
/// 0 <= s <= length(b) and 0 <= l <= length(b) - s.
TAVICK_API platform::ByteString substring(std::int64_t s, std::int64_t l, const Buffer& b);
/// The live bytes after the first s, sharing the storage, unchecked:
/// 0 <= s <= length(b).
TAVICK_API platform::ByteString unsafeDrop(std::int64_t s, const Buffer& b);

/// The buffer monoid's `<>`: b when a has capacity 0, a when b has
/// capacity 0, else b's live bytes appended to a.
TAVICK_API Buffer append(const Buffer& a, const Buffer& b);
/// `mconcat`: mempty for no buffers, else a strict left fold of `append`
/// from the first.
TAVICK_API Buffer concat(const std::vector<Buffer>& xs);
/// `sconcat`: the bytes of head <> (x1 <> (... <> xn)), nested to the
/// right, in time linear in the bytes (the nesting itself would copy the
/// growing result at every step). The fields are those the nesting gives
/// whenever no two of the values lie over one owned array.
TAVICK_API Buffer sconcat(const Buffer& head, const std::vector<Buffer>& tail);

}  // namespace Data::Tavick::ByteString::Buffer

template <>
struct platform::Show<Data::Tavick::ByteString::Buffer::Buffer> {
  /// The live bytes as a string literal, exactly as their byte string shows.
  static void showsPrec(std::string& o, int, const Data::Tavick::ByteString::Buffer::Buffer& b) {
    platform::showBytesLiteral(o, b._fp().get() + b._off(), b._len());
  }
};

/// `sconcat` nests to the right; `stimes` is the default repetition.
template <>
struct platform::Semigroup<Data::Tavick::ByteString::Buffer::Buffer>
    : platform::SemigroupDefaults<Data::Tavick::ByteString::Buffer::Buffer> {
  static Data::Tavick::ByteString::Buffer::Buffer combine(const Data::Tavick::ByteString::Buffer::Buffer& a,
                                                          const Data::Tavick::ByteString::Buffer::Buffer& b) {
    return Data::Tavick::ByteString::Buffer::append(a, b);
  }
  static Data::Tavick::ByteString::Buffer::Buffer sconcat(
      const platform::NonEmpty<Data::Tavick::ByteString::Buffer::Buffer>& xs) {
    return Data::Tavick::ByteString::Buffer::sconcat(xs.head, {xs.tail.begin(), xs.tail.end()});
  }
};
template <>
struct platform::Monoid<Data::Tavick::ByteString::Buffer::Buffer>
    : platform::MonoidDefaults<Data::Tavick::ByteString::Buffer::Buffer> {
  static Data::Tavick::ByteString::Buffer::Buffer mempty() { return {}; }
  static Data::Tavick::ByteString::Buffer::Buffer mconcat(
      const std::vector<Data::Tavick::ByteString::Buffer::Buffer>& xs) {
    return Data::Tavick::ByteString::Buffer::concat(xs);
  }
};
