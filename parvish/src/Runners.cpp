/*
 * Runs a builder and delivers its bytes as a lazy byte string, as one strict byte string, or
 * through calls to an action. The strict form runs the lazy one, sums the chunk lengths and copies
 * the chunks into a single allocation. The action form drives a platform BufferWriter itself,
 * handing over buffers and inserted chunks in output order before it asks the writer for more.
 */
#include <Parvish/ByteString/Builder.hpp>

#include <cstdlib>
#include <cstring>
#include <new>
#include <variant>

namespace Parvish::ByteString::Builder {

namespace {
// A fresh output buffer. Only the bytes a step wrote are ever handed out, so
// the buffer is not cleared first.
platform::ForeignPtr<std::uint8_t> newBuffer(std::int64_t size) {
  if (size < 0) return platform::mallocForeignPtrBytes<std::uint8_t>(size);  // the allocator's error
  // malloc may return null for size 0, which would be taken for a failure, so one byte is
  // requested instead.
  void* p = std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1);
  if (!p) throw std::bad_alloc();
  return platform::ForeignPtr<std::uint8_t>(static_cast<std::uint8_t*>(p), std::shared_ptr<const void>(p, std::free),
                                            static_cast<std::uint64_t>(size));
}
}  // namespace

platform::LazyByteString toLazyByteStringWith(std::int64_t bufferSize, std::int64_t, std::int64_t firstSize,
                                              const platform::Builder& b, platform::LazyByteString tail) {
  // The platform runner follows this allocation and trimming policy exactly.
  return platform::runLazyWith(firstSize, bufferSize, b, std::move(tail));
}

void copyChunks(const platform::LazyByteString& chunks, std::uint8_t* dest) {
  platform::LazyByteString cur = chunks;
  while (auto u = cur.unconsChunk()) {
    std::memcpy(dest, u->first.data(), static_cast<std::size_t>(u->first.length()));
    dest += u->first.length();
    cur = std::move(u->second);
  }
}

platform::ByteString toByteString(const platform::Builder& b) {
  const platform::LazyByteString l = platform::runLazy(b);
  std::int64_t total = 0;
  platform::LazyByteString cur = l;
  while (auto u = cur.unconsChunk()) {
    total += u->first.length();
    cur = std::move(u->second);
  }
  return platform::ByteString::create(total, [&](std::uint8_t* p) { copyChunks(l, p); });
}

void toByteStringIOWith(std::int64_t bufferSize, const std::function<void(const platform::ByteString&)>& action,
                        const platform::Builder& b) {
  std::int64_t size = bufferSize;
  auto buf = newBuffer(size);
  platform::BufferWriter writer = platform::bufferWriter(b);
  for (;;) {
    platform::BufferWriterResult res = writer(buf.get(), size);
    const std::int64_t w = res.written;
    if (std::holds_alternative<platform::NextDone>(res.next)) {
      // The last call is made even when w is 0, so the action can receive an empty byte string
      // here.
      action(platform::ByteString::fromForeignPtr(buf, 0, w));
      return;
    }
    if (auto* more = std::get_if<platform::NextMore>(&res.next)) {
      action(platform::ByteString::fromForeignPtr(buf, 0, w));
      // The action may keep the byte string that shares buf, so writing goes on in a new buffer.
      // With a bufferSize of 4096, a minSize of 10000 gives 10000 bytes and a minSize of 5 gives
      // 4096.
      size = std::max(bufferSize, more->minSize);
      buf = newBuffer(size);
      writer = std::move(more->writer);
      continue;
    }
    auto& chunk = std::get<platform::NextChunk>(res.next);
    // With nothing written, no byte string refers to buf, so the next writer call reuses it at its
    // current size.
    if (w > 0) {
      action(platform::ByteString::fromForeignPtr(buf, 0, w));
      if (!chunk.chunk.null()) action(chunk.chunk);
      size = bufferSize;
      buf = newBuffer(size);
    } else if (!chunk.chunk.null()) {
      action(chunk.chunk);
    }
    platform::BufferWriter next = std::move(chunk.writer);
    writer = std::move(next);
  }
}

void toByteStringIO(const std::function<void(const platform::ByteString&)>& action, const platform::Builder& b) {
  toByteStringIOWith(defaultBufferSize, action, b);
}

}  // namespace Parvish::ByteString::Builder
