/*
 * Reads a file fully into memory and only then decodes it, so the offset in a decoding error
 * counts from the start of the file.
 */
#include <platform/File.hpp>
#include <platform/Handle.hpp>
#include <platform/Utf8.hpp>

#include "Utf8Decode.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {


std::u32string readFile(std::u32string_view path) {
  const std::string name = toUtf8(path);
  Handle h = Handle::open(name, IOMode::Read);
  std::string bytes;
  char buf[1 << 16];
  for (;;) {
    // Cleared so that an errno left by an earlier call is not blamed for a failed read.
    errno = 0;
    const std::size_t got = std::fread(buf, 1, sizeof buf, h.stream());
    bytes.append(buf, got);
    // A short count means the end or an error; a file of exactly 65536 bytes takes a second read
    // of 0.
    if (got < sizeof buf) {
      if (std::ferror(h.stream())) {
        const int e = errno;
        throw IOError(std::nullopt, IOErrorType::OtherError, "hGetContents", e ? std::strerror(e) : "read error", e,
                      name);
      }
      break;
    }
  }
  return decodeUtf8OrThrow(bytes, "hGetContents", name);
}

std::u32string decodeUtf8OrThrow(std::string_view bytes, const std::string& location, const std::string& name) {
  std::u32string text;
  const detail::Utf8Prefix r = detail::decodeUtf8Prefix(bytes, true, text);
  if (!r.ok)
    throw IOError(std::nullopt, IOErrorType::InvalidArgument, location,
                  "invalid byte sequence at offset " + std::to_string(r.used), std::nullopt, name);
  return text;
}

}  // namespace platform
