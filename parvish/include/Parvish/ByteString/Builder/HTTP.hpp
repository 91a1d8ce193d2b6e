// Parvish/ByteString/Builder/HTTP.hpp — HTTP/1.1 chunked transfer coding of a
// builder's output, written in place: the payload is never moved or copied.
//
//   using namespace Parvish::ByteString::Builder;
//   platform::Builder body = append(HTTP::chunkedTransferEncoding(inner),
//                                   HTTP::chunkedTransferTerminator());
//
// Each buffer's worth of inner output becomes one chunk: a size field of
// upper-case hexadecimal digits as wide as the free room needs (written
// right-aligned with leading zeros once the payload is known), CR LF, the
// payload, CR LF. A chunk needs at least 23 free bytes; a buffer-full request
// of the inner builder is passed on with 22 bytes added. A byte string the
// inner builder inserts passes through as a chunk of its own after a size
// field without leading zeros; an empty insertion (a flush) closes the open
// chunk and produces no zero-size chunk. Size fields are at most 8 digits: a
// chunk uses less than 4 GiB of a larger buffer, and an inserted string of
// 4 GiB or more goes out as several chunks.
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <platform/Builder.hpp>
#include <parvish/export.hpp>

namespace Parvish::ByteString::Builder::HTTP {

/// The inner builder's output as chunks.
PARVISH_API platform::Builder chunkedTransferEncoding(const platform::Builder& inner);
/// The closing zero-size chunk: "0\r\n\r\n".
PARVISH_API platform::Builder chunkedTransferTerminator();

}  // namespace Parvish::ByteString::Builder::HTTP
