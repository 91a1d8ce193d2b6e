// platform/TextEncoding.hpp — named text encodings: characters to bytes and
// back in UTF-8, Latin-1, UTF-16 and UTF-32 (both byte orders each).
//
// A `TextEncoding` is a small value naming one encoding. `encode` turns code
// points into bytes, `decode` bytes into code points; both are strict and
// throw `platform::Error` on input the encoding cannot handle, with the
// encoding's name and the place: "UTF-8: cannot encode character U+D800",
// "ISO-8859-1: cannot encode character U+0100", "UTF-16LE: invalid byte
// sequence". A surrogate code point (U+D800 to U+DFFF) or a value above
// U+10FFFF encodes in no encoding; Latin-1 encodes U+0000 to U+00FF and
// decodes every byte. UTF-8 and Latin-1 use the platform's own coders; the
// UTF-16 and UTF-32 forms run on ICU converters (one opened and closed per
// call, also when the call fails). No byte-order mark is written or expected.
//
//   const platform::TextEncoding& e = platform::utf16le();
//   std::string b = e.encode(U"a\U0001F600");      // 61 00 3D D8 00 DE
//   e.decode(reinterpret_cast<const std::uint8_t*>(b.data()), b.size());  // U"a\U0001F600"
//   platform::mkTextEncoding("UTF-32BE").name();    // "UTF-32BE"
//
// Thread-safety: encodings are immutable; every call keeps its own state.
#pragma once

#include <platform_encoding/export.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class PLATFORM_ENCODING_API TextEncoding {
 public:
  enum class Kind : std::uint8_t { Utf8, Latin1, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
  explicit TextEncoding(Kind k) noexcept : kind_(k) {}
  Kind kind() const noexcept { return kind_; }
  /// "UTF-8", "ISO-8859-1", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE".
  std::string_view name() const noexcept;
  /// The bytes of `s`; throws on a character the encoding cannot write.
  std::string encode(std::u32string_view s) const;
  /// The characters of the `n` bytes at `p`; throws on a malformed sequence
  /// and on a negative `n` ("UTF-8: negative byte count -1").
  std::u32string decode(const std::uint8_t* p, std::int64_t n) const;
  friend bool operator==(const TextEncoding&, const TextEncoding&) = default;

 private:
  Kind kind_;
};

PLATFORM_ENCODING_API const TextEncoding& utf8();
PLATFORM_ENCODING_API const TextEncoding& latin1();
PLATFORM_ENCODING_API const TextEncoding& utf16le();
PLATFORM_ENCODING_API const TextEncoding& utf16be();
PLATFORM_ENCODING_API const TextEncoding& utf32le();
PLATFORM_ENCODING_API const TextEncoding& utf32be();
/// The encoding of this name (the names above, in any letter case, and
/// "UTF8", "LATIN1", "ISO8859-1", "UTF16LE", ... without the hyphen);
/// throws `platform::Error` "mkTextEncoding: unknown encoding: <name>".
PLATFORM_ENCODING_API TextEncoding mkTextEncoding(std::string_view name);

}  // namespace platform
