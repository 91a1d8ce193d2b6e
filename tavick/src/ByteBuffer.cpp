/*
 * Appends byte chunks to immutable buffer values and cuts byte strings out of them without
 * copying. Both append forms settle the capacity 0 cases themselves and pass the rest to grow,
 * which either extends the shared block or moves the bytes to a new one. The storage's owner
 * travels with each value and each cut byte string, so a block lives as long as its last user.
 */
#include <Data/Tavick/ByteString/Buffer.hpp>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "Grow.hpp"

namespace Data::Tavick::ByteString::Buffer {

namespace {

/// The growth step: (src, len1) appended to b.
Buffer grow(const Buffer& b, const std::uint8_t* src, std::int64_t len1) {
  const std::int64_t newlen = detail::checkedNewLength(b._len(), len1, kBufferTooLarge);
  const std::uint8_t* base = b._fp().get();
  // The order matters: a wrapped buffer has no counter to test, and a successful claim raises the
  // counter, so it comes last, once the bytes are known to fit.
  if (b._gen() != 0 && newlen <= b._cap() && detail::claimNewest(base, b._gen())) {
    if (len1 > 0) std::memcpy(const_cast<std::uint8_t*>(base) + b._off() + b._len(), src, len1);
    return Buffer(b._fp(), b._off(), newlen, b._cap(), b._gen() + 1);
  }
  // Joining 2 and 2 bytes gives newlen 4, capacity 8 and a 16-byte block.
  const std::int64_t newcap = 2 * newlen;
  const std::int64_t size = newcap + 8;
  auto* block = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
  if (!block) throw std::bad_alloc();
  std::shared_ptr<const void> owner(block, std::free);
  detail::startCounter(block);
  if (b._len() > 0) std::memcpy(block + 8, base + b._off(), b._len());
  if (len1 > 0) std::memcpy(block + 8 + b._len(), src, len1);
  return Buffer(platform::ForeignPtr<const std::uint8_t>(block, std::move(owner), static_cast<std::uint64_t>(size)),
                8, newlen, newcap, 1);
}

}  // namespace

Buffer buffer(const platform::ByteString& s) {
  return Buffer(s.toForeignPtr(), 0, s.length(), s.length(), 0);
}

platform::ByteString unbuffer(const Buffer& b) {
  return platform::ByteString::fromForeignPtr(b._fp(), b._off(), b._len());
}

Buffer pappend(const Buffer& b, const platform::ByteString& s) {
  if (b._cap() == 0) return buffer(s);
  // An empty s also goes through grow: a wrapped b is copied, and a newest owned b is superseded
  // by the next generation.
  return grow(b, s.data(), s.length());
}

platform::ByteString substring(std::int64_t s, std::int64_t l, const Buffer& b) {
  assert(s >= 0 && s <= b._len() && l >= 0 && l <= b._len() - s);
  return platform::ByteString::fromForeignPtr(b._fp(), b._off() + s, l);
}

platform::ByteString unsafeDrop(std::int64_t s, const Buffer& b) {
  assert(s >= 0 && s <= b._len());
  return platform::ByteString::fromForeignPtr(b._fp(), b._off() + s, b._len() - s);
}

Buffer append(const Buffer& a, const Buffer& b) {
  if (a._cap() == 0) return b;
  if (b._cap() == 0) return a;
  return grow(a, b._fp().get() + b._off(), b._len());
}

Buffer concat(const std::vector<Buffer>& xs) {
  if (xs.empty()) return {};
  Buffer acc = xs.front();
  // If the first buffer is the newest value with room to spare, this writes into its block, and
  // later appends to that buffer copy.
  for (std::size_t i = 1; i < xs.size(); ++i) acc = append(acc, xs[i]);
  return acc;
}

Buffer sconcat(const Buffer& head, const std::vector<Buffer>& tail) {
  return detail::sconcatOf(head, tail, [](const Buffer& a, const Buffer& b) { return append(a, b); });
}

}  // namespace Data::Tavick::ByteString::Buffer
