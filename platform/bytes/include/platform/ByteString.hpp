// platform/ByteString.hpp — strict byte strings: immutable slices of pinned
// memory.
//
// A `ByteString` is {owner, address, length}: the owner keeps a block of
// pinned (never moving) memory alive, and the string is `length` bytes from
// `address`. Slicing (`take`, `drop`, `splitAt`, `slice`) is O(1) and shares
// the block; `fromForeignPtr` views memory already held by a `ForeignPtr`
// without a copy; `create` fills a fresh block once, in place, before the
// string is handed out. Counts are signed 64-bit; a count outside the string
// is clamped as for lists (take 10 of 3 bytes gives the 3 bytes).
//
//   auto s = platform::ByteString::pack("hello");
//   auto t = s.drop(1).take(3);          // "ell", same memory as s
//   t.data() == s.data() + 1;            // true
//   platform::show(t);                   // "\"ell\""
//
// Printing gives a string literal of the bytes taken as characters 0-255.
//
// Thread-safety: values are immutable; copies may be used on any thread.
#pragma once

#include <platform/detail/AppendMonoid.hpp>
#include <platform/Foreign.hpp>
#include <platform/Show.hpp>
#include <platform_bytes/export.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class ByteString {
 public:
  /// The empty string.
  ByteString() noexcept = default;
  ByteString(const ByteString&) = default;
  ByteString& operator=(const ByteString&) = default;
  /// Moving leaves the source the empty string.
  ByteString(ByteString&& o) noexcept
      : owner_(std::move(o.owner_)), p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)) {}
  ByteString& operator=(ByteString&& o) noexcept {
    owner_ = std::move(o.owner_);
    p_ = std::exchange(o.p_, nullptr);
    n_ = std::exchange(o.n_, 0);
    return *this;
  }
  /// `length` bytes at `fp.get() + offset`, sharing `fp`'s owner. When the
  /// pointer knows its block size the slice is checked against it.
  PLATFORM_BYTES_API static ByteString fromForeignPtr(const ForeignPtr<const std::uint8_t>& fp,
                                                      std::int64_t offset, std::int64_t length);
  static ByteString fromForeignPtr(const ForeignPtr<std::uint8_t>& fp, std::int64_t offset,
                                   std::int64_t length) {
    return fromForeignPtr(
        ForeignPtr<const std::uint8_t>(fp.get(), fp.owner(), fp.blockBytes()), offset, length);
  }
  /// A fresh block of `n` bytes, filled once by `fill(std::uint8_t*)`,
  /// which writes all `n` of them. The block and its count are one
  /// allocation. A negative `n` throws platform::Error, one above
  /// detail::kMaxLength std::bad_alloc.
  template <class F>
  static ByteString create(std::int64_t n, F&& fill) {
    ByteString r = uninitialised(n);
    fill(const_cast<std::uint8_t*>(r.p_));
    r.keepFirst(n);
    return r;
  }
  /// A fresh block of `n` bytes; `fill` returns how many of them it wrote
  /// (from 0 to n), and the string is that many bytes over the same block.
  template <class F>
  static ByteString createUpTo(std::int64_t n, F&& fill) {
    ByteString r = uninitialised(n);
    r.keepFirst(checkedUsed(fill(const_cast<std::uint8_t*>(r.p_)), n));
    return r;
  }
  /// A copy of `n` bytes at `p`.
  PLATFORM_BYTES_API static ByteString copy(const std::uint8_t* p, std::int64_t n);
  /// The bytes of `s` (each char taken as its byte), copied.
  PLATFORM_BYTES_API static ByteString pack(std::string_view s);
  PLATFORM_BYTES_API static ByteString pack(const std::vector<std::uint8_t>& bytes);
  /// `n` copies of `s` (empty for n <= 0); a total past 2^63 - 1 bytes
  /// throws platform::Error "replicate: size overflow".
  PLATFORM_BYTES_API static ByteString replicate(std::int64_t n, const ByteString& s);

  const std::uint8_t* data() const noexcept { return p_; }
  std::int64_t length() const noexcept { return n_; }
  bool null() const noexcept { return n_ == 0; }
  /// The block's owner; null for the empty string.
  const std::shared_ptr<const void>& owner() const noexcept { return owner_; }
  /// The string as a foreign pointer to its first byte (its owner shared).
  ForeignPtr<const std::uint8_t> toForeignPtr() const {
    return ForeignPtr<const std::uint8_t>(p_, owner_, static_cast<std::uint64_t>(n_));
  }
  /// Byte i, unchecked: 0 <= i < length().
  std::uint8_t unsafeIndex(std::int64_t i) const noexcept { return p_[i]; }
  /// Byte i; throws platform::Error outside the string.
  PLATFORM_BYTES_API std::uint8_t index(std::int64_t i) const;
  std::string_view view() const noexcept {
    return {reinterpret_cast<const char*>(p_), static_cast<std::size_t>(n_)};
  }

  /// Nothing for the empty string, else the first byte and the rest.
  std::optional<std::pair<std::uint8_t, ByteString>> uncons() const {
    if (n_ == 0) return std::nullopt;
    return std::pair<std::uint8_t, ByteString>(p_[0], unsafeSlice(1, n_ - 1));
  }
  ByteString take(std::int64_t k) const { return k <= 0 ? ByteString() : k >= n_ ? *this : unsafeSlice(0, k); }
  ByteString drop(std::int64_t k) const { return k <= 0 ? *this : k >= n_ ? ByteString() : unsafeSlice(k, n_ - k); }
  std::pair<ByteString, ByteString> splitAt(std::int64_t k) const { return {take(k), drop(k)}; }
  /// `len` bytes from `off`, unchecked: the caller keeps them inside.
  ByteString unsafeSlice(std::int64_t off, std::int64_t len) const {
    ByteString r;
    if (len > 0) {
      r.owner_ = owner_;
      r.p_ = p_ + off;
      r.n_ = len;
    }
    return r;
  }
  std::vector<std::uint8_t> unpack() const { return {p_, p_ + n_}; }

  /// A copy of both strings, one after the other.
  PLATFORM_BYTES_API friend ByteString append(const ByteString& a, const ByteString& b);
  PLATFORM_BYTES_API static ByteString concat(const std::vector<ByteString>& xs);

  friend bool operator==(const ByteString& a, const ByteString& b) noexcept {
    return a.n_ == b.n_ && (a.p_ == b.p_ || a.n_ == 0 || std::memcmp(a.p_, b.p_, a.n_) == 0);
  }
  PLATFORM_BYTES_API friend std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) noexcept;

 private:
  PLATFORM_BYTES_API static std::int64_t checkedUsed(std::int64_t used, std::int64_t n);
  // A block of `n` writable bytes (at least one allocated) and its owner,
  // not yet written; `create` fills it and then keeps its first bytes.
  PLATFORM_BYTES_API static ByteString uninitialised(std::int64_t n);
  void keepFirst(std::int64_t k) noexcept {
    n_ = k;
    if (k == 0) {
      owner_.reset();
      p_ = nullptr;
    }
  }
  std::shared_ptr<const void> owner_;
  const std::uint8_t* p_ = nullptr;
  std::int64_t n_ = 0;
};

namespace detail {
/// The longest string a block can hold with its header: a longer one throws
/// std::bad_alloc before any allocation.
inline constexpr std::int64_t kMaxLength = PTRDIFF_MAX - 64;
/// The sum of two byte counts of a result; past 2^63 - 1 no block can hold
/// it, which throws std::bad_alloc.
inline std::int64_t addLengths(std::int64_t a, std::int64_t b) {
  std::int64_t r;
  if (__builtin_add_overflow(a, b, &r)) throw std::bad_alloc();
  return r;
}
/// n * len for n copies of len bytes (n, len > 0); past 2^63 - 1 it throws
/// platform::Error "replicate: size overflow".
PLATFORM_BYTES_API std::int64_t replicatedLength(std::int64_t n, std::int64_t len);
/// Writes `n` copies of the `len` bytes at `src` to `d` (n, len > 0).
PLATFORM_BYTES_API void fillRepeated(std::uint8_t* d, const std::uint8_t* src, std::int64_t len, std::int64_t n) noexcept;
}  // namespace detail

/// Byte-wise three-way comparison of two ranges, shorter-prefix first.
PLATFORM_BYTES_API std::strong_ordering compareBytes(const std::uint8_t* a, std::int64_t na,
                                                     const std::uint8_t* b, std::int64_t nb) noexcept;
/// Appends the string literal of `n` bytes, each taken as the character of its code.
PLATFORM_BYTES_API void showBytesLiteral(std::string& out, const std::uint8_t* p, std::int64_t n);

template <>
struct Show<ByteString> {
  static void showsPrec(std::string& o, int, const ByteString& s) { showBytesLiteral(o, s.data(), s.length()); }
};

}  // namespace platform

PLATFORM_APPEND_MONOID(platform::ByteString);
