// platform/ShortByteString.hpp — short byte strings: one compact allocation
// per string, for many small values.
//
// A `ShortByteString` is one heap block: a small header (reference count and
// byte length) followed by the bytes. The first byte lies on an 8-byte
// boundary and the storage is allocated in whole 8-byte words: the length
// plus 3 bytes of padding, rounded up, with every byte past the end zero. So
// a word-wide read of the word that holds the last byte stays inside the
// block, and so does a read of the 3 bytes after the last one (a UTF-8
// decoder that trusts a lead byte at the end). Every empty value is one
// shared block, whose storage is one zero word. Append and concatenation
// copy. A length that no block can hold throws std::bad_alloc.
//
//   auto s = platform::ShortByteString::pack("key");
//   auto t = append(s, platform::ShortByteString::pack("s"));   // "keys"
//   platform::ByteString b = t.toByteString();                  // a pinned copy
//
// Thread-safety: values are immutable; the count is atomic. `unsafeMutableData`
// is for the code that made a block and writes bytes no value shows yet.
#pragma once

#include <platform/detail/AppendMonoid.hpp>
#include <platform/ByteString.hpp>
#include <platform_bytes/export.hpp>

#include <atomic>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace detail {
struct ShortBlock {
  std::atomic<std::int64_t> refs;
  std::int64_t length;
  std::uint8_t* bytes() noexcept { return reinterpret_cast<std::uint8_t*>(this + 1); }
};
static_assert(sizeof(ShortBlock) == 16);
/// The zero bytes after the last byte of a non-empty string.
inline constexpr std::int64_t kShortPadding = 3;
/// The storage of a non-empty string of `n` bytes: n + kShortPadding
/// rounded up to whole words.
constexpr std::int64_t shortStorageBytes(std::int64_t n) noexcept { return (n + kShortPadding + 7) / 8 * 8; }
PLATFORM_BYTES_API ShortBlock* shortEmptyBlock() noexcept;
PLATFORM_BYTES_API void shortFree(ShortBlock* b) noexcept;
}  // namespace detail

class ShortByteString {
 public:
  /// The shared empty value.
  ShortByteString() noexcept : b_(detail::shortEmptyBlock()) { retain(); }
  ShortByteString(const ShortByteString& o) noexcept : b_(o.b_) { retain(); }
  /// Leaves `o` the empty value.
  ShortByteString(ShortByteString&& o) noexcept : b_(o.b_) {
    o.b_ = detail::shortEmptyBlock();
    o.retain();
  }
  ShortByteString& operator=(ShortByteString o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~ShortByteString() {
    if (b_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) detail::shortFree(b_);
  }

  /// A fresh string of `n` bytes, filled once by `fill(std::uint8_t*)`;
  /// 0 gives the shared empty value, a negative `n` throws platform::Error,
  /// one too long for any block std::bad_alloc.
  template <class F>
  static ShortByteString create(std::int64_t n, F&& fill) {
    ShortByteString s(allocate(n));
    if (n > 0) fill(s.b_->bytes());
    return s;
  }
  PLATFORM_BYTES_API static ShortByteString pack(std::string_view bytes);
  PLATFORM_BYTES_API static ShortByteString pack(const std::vector<std::uint8_t>& bytes);
  /// `n` copies of `s` (empty for n <= 0); a total past 2^63 - 1 bytes
  /// throws platform::Error "replicate: size overflow".
  PLATFORM_BYTES_API static ShortByteString replicate(std::int64_t n, const ShortByteString& s);
  /// A copy of a strict byte string's bytes.
  PLATFORM_BYTES_API static ShortByteString fromByteString(const ByteString& s);
  /// A copy into a fresh pinned strict byte string.
  PLATFORM_BYTES_API ByteString toByteString() const;

  const std::uint8_t* data() const noexcept { return b_->bytes(); }
  std::int64_t length() const noexcept { return b_->length; }
  bool null() const noexcept { return b_->length == 0; }
  std::uint8_t unsafeIndex(std::int64_t i) const noexcept { return data()[i]; }
  std::string_view view() const noexcept {
    return {reinterpret_cast<const char*>(data()), static_cast<std::size_t>(length())};
  }
  std::vector<std::uint8_t> unpack() const { return {data(), data() + length()}; }
  /// Writable storage, for the maker of a block before any reader sees the
  /// bytes it writes (the storage is detail::shortStorageBytes(length())).
  std::uint8_t* unsafeMutableData() const noexcept { return b_->bytes(); }
  /// True when both are the same block.
  friend bool sameArray(const ShortByteString& a, const ShortByteString& b) noexcept { return a.b_ == b.b_; }

  PLATFORM_BYTES_API friend ShortByteString append(const ShortByteString& a, const ShortByteString& b);
  PLATFORM_BYTES_API static ShortByteString concat(const std::vector<ShortByteString>& xs);

  friend bool operator==(const ShortByteString& a, const ShortByteString& b) noexcept {
    return a.length() == b.length() && (a.b_ == b.b_ || a.length() == 0 ||
                                        std::memcmp(a.data(), b.data(), a.length()) == 0);
  }
  friend std::strong_ordering operator<=>(const ShortByteString& a, const ShortByteString& b) noexcept {
    return compareBytes(a.data(), a.length(), b.data(), b.length());
  }

 private:
  explicit ShortByteString(detail::ShortBlock* b) noexcept : b_(b) {}
  PLATFORM_BYTES_API static detail::ShortBlock* allocate(std::int64_t n);
  void retain() const noexcept { b_->refs.fetch_add(1, std::memory_order_relaxed); }
  detail::ShortBlock* b_;
};

template <>
struct Show<ShortByteString> {
  static void showsPrec(std::string& o, int, const ShortByteString& s) {
    showBytesLiteral(o, s.data(), s.length());
  }
};

}  // namespace platform

PLATFORM_APPEND_MONOID(platform::ShortByteString);
