#include <platform/File.hpp>
#include <platform/Handle.hpp>
#include <platform/Utf8.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Strict UTF-8 decoding: the characters, or the offset of the first byte
// that does not start a well-formed sequence. (The text library has a
// checked decoder too; the input/output layer keeps its own few lines
// rather than depend on the byte-string and text libraries.)
struct DecodeResult {
  std::u32string text;
  std::size_t badOffset = 0;
  bool ok = true;
};

DecodeResult decodeUtf8Strict(std::string_view bytes) {
  DecodeResult r;
  r.text.reserve(bytes.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      r.text += b;
      ++i;
      continue;
    }
    const int len = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    char32_t c = len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
    bool ok = len > 0 && i + static_cast<std::size_t>(len) <= n;
    for (int k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (ok && len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (ok && len == 4 && (c < 0x10000 || c > 0x10FFFF)) ok = false;
    if (!ok) {
      r.ok = false;
      r.badOffset = i;
      return r;
    }
    r.text += c;
    i += static_cast<std::size_t>(len);
  }
  return r;
}

}  // namespace

std::u32string readFile(std::u32string_view path) {
  const std::string name = toUtf8(path);
  if (path.find(U'\0') != std::u32string_view::npos)
    throw IOError(std::nullopt, IOErrorType::InvalidArgument, "openFile", "file name holds a NUL character",
                  std::nullopt, name);
  Handle h = Handle::open(name, IOMode::Read);
  std::string bytes;
  char buf[1 << 16];
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(buf, 1, sizeof buf, h.stream());
    bytes.append(buf, got);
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
  DecodeResult r = decodeUtf8Strict(bytes);
  if (!r.ok)
    throw IOError(std::nullopt, IOErrorType::InvalidArgument, location,
                  "invalid byte sequence at offset " + std::to_string(r.badOffset), std::nullopt, name);
  return std::move(r.text);
}

}  // namespace platform
