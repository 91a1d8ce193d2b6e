/*
 * Makes builders from strict and lazy byte strings by moving each string into a platform
 * primitive. The threshold forms differ only in where the limit comes from: the plain ones pass
 * copyThreshold, the With ones pass the caller's number. The copy and insert forms take no
 * threshold, so there the caller has already made the choice.
 */
#include <Parvish/ByteString/Builder/ByteString.hpp>

namespace Parvish::ByteString::Builder::ByteString {

platform::Builder fromByteString(platform::ByteString s) { return platform::bytesThreshold(copyThreshold, std::move(s)); }
platform::Builder fromByteStringWith(std::int64_t threshold, platform::ByteString s) {
  return platform::bytesThreshold(threshold, std::move(s));
}
platform::Builder copyByteString(platform::ByteString s) { return platform::bytesCopy(std::move(s)); }
platform::Builder insertByteString(platform::ByteString s) { return platform::bytesInsert(std::move(s)); }
platform::Builder fromLazyByteString(platform::LazyByteString s) {
  return platform::lazyBytesThreshold(copyThreshold, std::move(s));
}
platform::Builder fromLazyByteStringWith(std::int64_t threshold, platform::LazyByteString s) {
  return platform::lazyBytesThreshold(threshold, std::move(s));
}
platform::Builder copyLazyByteString(platform::LazyByteString s) { return platform::lazyBytesCopy(std::move(s)); }
platform::Builder insertLazyByteString(platform::LazyByteString s) { return platform::lazyBytesInsert(std::move(s)); }

}  // namespace Parvish::ByteString::Builder::ByteString
