#include <Parvish/ByteString/Builder.hpp>

#include <cstring>
#include <variant>

namespace Parvish::ByteString::Builder {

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
  auto buf = platform::mallocForeignPtrBytes<std::uint8_t>(size);
  platform::BufferWriter writer = platform::bufferWriter(b);
  for (;;) {
    platform::BufferWriterResult res = writer(buf.get(), size);
    const std::int64_t w = res.written;
    if (std::holds_alternative<platform::NextDone>(res.next)) {
      action(platform::ByteString::fromForeignPtr(buf, 0, w));
      return;
    }
    if (auto* more = std::get_if<platform::NextMore>(&res.next)) {
      action(platform::ByteString::fromForeignPtr(buf, 0, w));
      size = std::max(bufferSize, more->minSize);
      buf = platform::mallocForeignPtrBytes<std::uint8_t>(size);
      writer = std::move(more->writer);
      continue;
    }
    auto& chunk = std::get<platform::NextChunk>(res.next);
    if (w > 0) {
      action(platform::ByteString::fromForeignPtr(buf, 0, w));
      if (!chunk.chunk.null()) action(chunk.chunk);
      size = bufferSize;
      buf = platform::mallocForeignPtrBytes<std::uint8_t>(size);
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
