// Parvish/ByteString/Builder.hpp — running builders: into a lazy byte string
// with chosen buffer sizes, into one strict byte string, a single write into
// a strict byte string, or buffer by buffer into an output action.
//
//   using namespace Parvish::ByteString::Builder;
//   platform::Builder b = append(Char::Utf8::fromString(U"héllo"), Word::fromWord16be(7));
//   platform::ByteString s = toByteString(b);                  // one exact copy
//   platform::LazyByteString l = toLazyByteStringWith(4096, 0, 256, b, {});
//   toByteStringIO([](const platform::ByteString& part) { send(part); }, b);
//
// Buffers of `toLazyByteStringWith`: the first max(8, first) bytes, then
// max(8, size), or the minimum a buffer-full signal asks for when larger. A
// filled part of u bytes of a z-byte buffer becomes a fresh u-byte copy when
// 2u < z, otherwise the buffer itself; inserted chunks pass through uncopied.
// `toByteStringIOWith` hands each filled buffer to the action and never
// writes a buffer again once its bytes were handed out, so the action may
// keep what it receives.
//
// Thread-safety: runs are single-threaded; a lazy result runs the builder on
// the thread that inspects its next chunk. Errors of the builder or of the
// action propagate unchanged.
#pragma once

#include <Parvish/ByteString/Builder/Internal/Write.hpp>
#include <platform/Builder.hpp>
#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>
#include <parvish/export.hpp>

#include <cstdint>
#include <functional>

namespace Parvish::ByteString::Builder {

/// The buffer size of `toByteStringIO`: 32752 bytes.
inline constexpr std::int64_t defaultBufferSize = 32752;

/// The builder's output, chunk by chunk as the result is inspected, followed
/// by `tail`. `minLength` has no effect.
PARVISH_API platform::LazyByteString toLazyByteStringWith(std::int64_t bufferSize, std::int64_t minLength,
                                                          std::int64_t firstSize, const platform::Builder& b,
                                                          platform::LazyByteString tail);
/// The whole output in one strict byte string of exactly its length.
PARVISH_API platform::ByteString toByteString(const platform::Builder& b);
/// Copies the chunks to `dest`, one after another.
PARVISH_API void copyChunks(const platform::LazyByteString& chunks, std::uint8_t* dest);
/// Runs `b` into buffers of `bufferSize` bytes (or more where a write asks),
/// handing each filled part, and each inserted chunk, to `action` in output
/// order. A negative size fails with the allocator's error.
PARVISH_API void toByteStringIOWith(std::int64_t bufferSize,
                                    const std::function<void(const platform::ByteString&)>& action,
                                    const platform::Builder& b);
/// `toByteStringIOWith(defaultBufferSize, action, b)`.
PARVISH_API void toByteStringIO(const std::function<void(const platform::ByteString&)>& action,
                                const platform::Builder& b);

/// The bytes of one write, in a buffer of exactly its bound (not trimmed when
/// the poke writes less).
template <class F>
platform::ByteString writeToByteString(const Internal::Write::Write<F>& w) {
  return platform::ByteString::createUpTo(w.bound(), [&](std::uint8_t* p) {
    std::uint8_t* q = w.poke()(p);
    assert(q >= p && q - p <= w.bound() && "a poke wrote past its bound");
    return static_cast<std::int64_t>(q - p);
  });
}

}  // namespace Parvish::ByteString::Builder
