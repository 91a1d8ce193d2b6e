// platform/LazyByteString.hpp — lazy byte strings: non-empty strict chunks
// produced on demand, chunk boundaries kept.
//
// Nothing is computed before it is inspected: `defer` suspends a computation
// of the rest, and operations that need only a prefix (`uncons`, `take`,
// `compareLength`) run the sequence only as far as that prefix, so they end
// on an endless source too. Counts are signed 64-bit, clamped as for lists.
//
//   using platform::LazyByteString;
//   auto l = LazyByteString::fromChunks({ByteString::pack("a"), ByteString::pack("bc")});
//   l.uncons()->first;                      // 'a'
//   l.compareLength(2);                     // Ordering::GT
//   LazyByteString::packChunks(32, bytes);  // chunks of at most 32 bytes
//
// Thread-safety: values are immutable; forcing is thread-safe.
#pragma once

#include <platform/detail/AppendMonoid.hpp>
#include <platform/ByteString.hpp>
#include <platform/detail/Chunks.hpp>
#include <platform/Values.hpp>
#include <platform_bytes/export.hpp>

namespace platform {

class LazyByteString : public detail::Chunks<ByteString, LazyByteString> {
 public:
  using Chunks::Chunks;
  static LazyByteString fromStrict(const ByteString& s) { return chunk(s, LazyByteString()); }
  /// `bytes` in chunks of `chunkSize` bytes (the last may be shorter); a
  /// chunk size below 1 throws platform::Error.
  PLATFORM_BYTES_API static LazyByteString packChunks(std::int64_t chunkSize,
                                                      const std::vector<std::uint8_t>& bytes);
  /// The bytes as one strict string (the single chunk itself when there is one).
  PLATFORM_BYTES_API ByteString toStrict() const;
  /// Every byte (runs the whole sequence).
  PLATFORM_BYTES_API std::vector<std::uint8_t> unpack() const;
  /// The number of bytes (runs the whole sequence).
  PLATFORM_BYTES_API std::int64_t length() const;
  /// length() compared with n, running only the chunks needed to decide.
  PLATFORM_BYTES_API Ordering compareLength(std::int64_t n) const;

  PLATFORM_BYTES_API std::optional<std::pair<std::uint8_t, LazyByteString>> uncons() const;
  /// The first k bytes; runs only the chunks that hold them.
  PLATFORM_BYTES_API LazyByteString take(std::int64_t k) const;
  /// All but the first k bytes; runs the chunks that hold those k.
  PLATFORM_BYTES_API LazyByteString drop(std::int64_t k) const;
  std::pair<LazyByteString, LazyByteString> splitAt(std::int64_t k) const { return {take(k), drop(k)}; }

  /// The bytes of `a` then those of `b`, chunks kept; `b` is not inspected.
  PLATFORM_BYTES_API friend LazyByteString append(const LazyByteString& a, const LazyByteString& b);
  PLATFORM_BYTES_API static LazyByteString concat(const std::vector<LazyByteString>& xs);

  /// Equal bytes, whatever the chunking.
  PLATFORM_BYTES_API friend bool operator==(const LazyByteString& a, const LazyByteString& b);
  PLATFORM_BYTES_API friend std::strong_ordering operator<=>(const LazyByteString& a,
                                                             const LazyByteString& b);
};

template <>
struct Show<LazyByteString> {
  static void showsPrec(std::string& o, int p, const LazyByteString& s) {
    Show<ByteString>::showsPrec(o, p, s.toStrict());
  }
};

}  // namespace platform

PLATFORM_APPEND_MONOID(platform::LazyByteString);
