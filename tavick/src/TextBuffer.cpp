/*
 * Extends text buffers in place while a value is the newest of its block and has room, and copies
 * into a larger block otherwise. A wrapped text has generation 0 and is copied before the first
 * write. An owned block begins with an 8-byte counter that must equal a value's generation before
 * that value may be extended in place.
 */
#include <Data/Tavick/Text/Buffer.hpp>

#include <cstring>

#include "Grow.hpp"

namespace Data::Tavick::Text::Buffer {

Buffer buffer(const platform::Text& t) {
  return Buffer(t.array(), t.offset(), t.codeUnits(), t.codeUnits(), 0);
}

platform::Text unbuffer(const Buffer& b) { return platform::Text::fromArray(b._arr(), b._off(), b._len()); }

platform::Text unbufferAt(std::int64_t s, const Buffer& b) {
  assert(s >= 0 && s <= b._len());
  return platform::Text::fromArray(b._arr(), b._off() + s, b._len() - s);
}

platform::Text substring(std::int64_t s, std::int64_t l, const Buffer& b) {
  assert(s >= 0 && s <= b._len() && l >= 0 && l <= b._len() - s);
  return platform::Text::fromArray(b._arr(), b._off() + s, l);
}

Buffer append(const Buffer& b, const platform::ShortByteString& arr, std::int64_t off, std::int64_t len) {
  const std::int64_t newlen = detail::checkedNewLength(b._len(), len, kBufferTooLarge);
  const std::uint8_t* base = b._arr().data();
  const std::uint8_t* src = arr.data() + off;
  // The claim must come last: it raises the counter, so claiming before the capacity test would
  // use up the generation without a write. Generation 0 is tested first because a wrapped array
  // has no counter at its start.
  if (b._gen() != 0 && newlen <= b._cap() && detail::claimNewest(base, b._gen())) {
    if (len > 0) std::memcpy(b._arr().unsafeMutableData() + b._off() + b._len(), src, len);
    return Buffer(b._arr(), b._off(), newlen, b._cap(), b._gen() + 1);
  }
  // Doubling leaves room for later appends: 2 + 2 code units give capacity 8 and a block of 16
  // bytes.
  const std::int64_t newcap = 2 * newlen;
  platform::ShortByteString fresh = platform::ShortByteString::create(newcap + 8, [&](std::uint8_t* p) {
    detail::startCounter(p);
    if (b._len() > 0) std::memcpy(p + 8, base + b._off(), b._len());
    if (len > 0) std::memcpy(p + 8 + b._len(), src, len);
  });
  return Buffer(std::move(fresh), 8, newlen, newcap, 1);
}

Buffer pappend(const Buffer& b, const platform::Text& t) {
  if (b._cap() == 0) return buffer(t);
  return append(b, t.array(), t.offset(), t.codeUnits());
}

Buffer append(const Buffer& a, const Buffer& b) {
  if (a._cap() == 0) return b;
  if (b._cap() == 0) return a;
  return append(a, b._arr(), b._off(), b._len());
}

Buffer concat(const std::vector<Buffer>& xs) {
  if (xs.empty()) return {};
  Buffer acc = xs.front();
  for (std::size_t i = 1; i < xs.size(); ++i) acc = append(acc, xs[i]);
  return acc;
}

Buffer sconcat(const Buffer& head, const std::vector<Buffer>& tail) {
  return detail::sconcatOf(head, tail, [](const Buffer& a, const Buffer& b) { return append(a, b); });
}

}  // namespace Data::Tavick::Text::Buffer
