/*
 * Copies bytes into a shared block of at least one byte; when n is zero, data is not read.
 */
#include <platform/ForeignPtr.hpp>

#include <cstring>

namespace platform {

ForeignPtr ForeignPtr::copyOf(const std::uint8_t* data, std::size_t n) {
  std::shared_ptr<std::uint8_t[]> block(new std::uint8_t[n > 0 ? n : 1]);
  if (n > 0) std::memcpy(block.get(), data, n);
  return ForeignPtr{block, block.get(), n};
}

}  // namespace platform
