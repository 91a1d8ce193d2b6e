// platform/ForeignPtr.hpp — an address into a block of bytes together with
// the owner that keeps the block alive.
//
// `length` is the number of bytes readable from `address`; holders that read
// through the pointer check their reads against it.
//
//   platform::ForeignPtr p = platform::ForeignPtr::copyOf(bytes.data(), bytes.size());
//   p.address[0];   // the block lives as long as some copy of p (or of p.owner)
//
// Thread-safety: the owner is shared with atomic counting; the bytes are
// treated as immutable.
#pragma once

#include <platform_foreign/export.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

struct ForeignPtr {
  std::shared_ptr<const void> owner;
  const std::uint8_t* address = nullptr;
  std::uint64_t length = 0;

  /// A pointer to a fresh block holding a copy of `n` bytes at `data`.
  PLATFORM_FOREIGN_API static ForeignPtr copyOf(const std::uint8_t* data, std::size_t n);
};

}  // namespace platform
