// platform/Foreign.hpp — raw memory shared with foreign code: the element
// layout class `Storable<T>` and owning pointers `ForeignPtr<T>`.
//
// `Storable<T>` is given for every trivially copyable T: `sizeOf()` bytes,
// elements one after another, read and written by `peekElemOff` /
// `pokeElemOff` (no alignment is assumed). `ForeignPtr<T>` is an address
// together with the owner that keeps the memory alive; copies share the owner.
//
//   auto fp = platform::mallocForeignPtrBytes<int>(4 * sizeof(int));
//   platform::Storable<int>::pokeElemOff(fp.get(), 3, 7);
//
// Thread-safety: ForeignPtr copies may be held on any thread; the memory
// itself is not synchronised.
#pragma once

#include <platform/Error.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class T, class = void>
struct Storable;

template <class T>
struct Storable<T, std::enable_if_t<std::is_trivially_copyable_v<T>>> {
  static constexpr std::int64_t sizeOf() noexcept { return sizeof(T); }
  static T peekElemOff(const T* p, std::int64_t k) noexcept {
    T v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(p) + k * sizeOf(), sizeof(T));
    return v;
  }
  static void pokeElemOff(T* p, std::int64_t k, const T& v) noexcept {
    std::memcpy(reinterpret_cast<unsigned char*>(p) + k * sizeOf(), &v, sizeof(T));
  }
};

template <class T>
class ForeignPtr {
 public:
  /// The block size of a pointer made without one.
  static constexpr std::uint64_t unknownBlockSize = ~std::uint64_t{0};

  ForeignPtr() = default;
  /// `p` with the owner that keeps its memory alive and, where known, the
  /// number of bytes readable from `p`.
  ForeignPtr(T* p, std::shared_ptr<const void> owner, std::uint64_t blockBytes = unknownBlockSize)
      : p_(p), owner_(std::move(owner)), bytes_(blockBytes) {}
  T* get() const noexcept { return p_; }
  const std::shared_ptr<const void>& owner() const noexcept { return owner_; }
  /// Bytes readable from `get()`, or `unknownBlockSize`.
  std::uint64_t blockBytes() const noexcept { return bytes_; }
  bool knowsBlockSize() const noexcept { return bytes_ != unknownBlockSize; }
  friend bool operator==(const ForeignPtr& a, const ForeignPtr& b) noexcept { return a.p_ == b.p_; }

 private:
  T* p_ = nullptr;
  std::shared_ptr<const void> owner_;
  std::uint64_t bytes_ = 0;
};

/// Pinned memory of `bytes` bytes (zero-filled) freed with its last owner;
/// a negative size is refused.
template <class T>
ForeignPtr<T> mallocForeignPtrBytes(std::int64_t bytes) {
  if (bytes < 0) raise("mallocForeignPtrBytes: size must be >= 0");
  void* p = std::calloc(1, bytes > 0 ? static_cast<std::size_t>(bytes) : 1);
  if (!p) throw std::bad_alloc();
  return ForeignPtr<T>(static_cast<T*>(p), std::shared_ptr<const void>(p, std::free),
                       static_cast<std::uint64_t>(bytes));
}

/// A pointer to a fresh block holding a copy of `n` bytes at `data`.
inline ForeignPtr<const std::uint8_t> copyForeignBytes(const std::uint8_t* data, std::size_t n) {
  std::shared_ptr<std::uint8_t[]> block(new std::uint8_t[n > 0 ? n : 1]);
  if (n > 0) std::memcpy(block.get(), data, n);
  const std::uint8_t* p = block.get();
  return ForeignPtr<const std::uint8_t>(p, std::move(block), n);
}

}  // namespace platform
