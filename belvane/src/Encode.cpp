// The percent-encoding forms: input conversion, the URI library's escaping
// or unescaping, output conversion.
#include <Network/URI/Encode.hpp>

#include <platform/Utf8.hpp>

#include <cstdint>

namespace Network::URI::Encode {

namespace {

/// Each byte as the character of its code.
std::u32string bytesAsChars(const platform::ByteString& s) {
  std::u32string out;
  out.reserve(static_cast<std::size_t>(s.length()));
  const std::uint8_t* p = s.data();
  for (std::int64_t i = 0; i < s.length(); ++i) out += static_cast<char32_t>(p[i]);
  return out;
}

/// Each character as one byte; the callers only pass characters below 0x100.
platform::ByteString charsAsBytes(const std::u32string& s) {
  return platform::ByteString::create(static_cast<std::int64_t>(s.size()), [&s](std::uint8_t* out) {
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<std::uint8_t>(s[i]);
  });
}

}  // namespace

std::u32string encodeWith(CharPredicate p, std::u32string_view s) { return escapeURIString(p, s); }
std::u32string encode(std::u32string_view s) { return escapeURIString(isAllowed, s); }
std::u32string decode(std::u32string_view s) { return unEscapeString(s); }

platform::Text encodeTextWith(CharPredicate p, const platform::Text& t) {
  return platform::Text::pack(escapeURIString(p, t.unpack()));
}
platform::Text encodeText(const platform::Text& t) { return encodeTextWith(isAllowed, t); }

platform::ByteString encodeTextToBSWith(CharPredicate p, const platform::Text& t) {
  // A kept character above U+00FF has no one-byte form: escape it.
  auto keep = [p](char32_t c) { return c <= 0xFF && p(c); };
  return charsAsBytes(escapeURIString(keep, t.unpack()));
}
platform::ByteString encodeTextToBS(const platform::Text& t) { return encodeTextToBSWith(isAllowed, t); }

platform::ByteString encodeByteStringWith(CharPredicate p, const platform::ByteString& s) {
  return charsAsBytes(escapeURIString(p, bytesAsChars(s)));
}
platform::ByteString encodeByteString(const platform::ByteString& s) {
  return charsAsBytes(escapeURIString(isAllowed, platform::decodeUtf8Lenient(s).unpack()));
}

platform::Text decodeText(const platform::Text& t) { return platform::Text::pack(unEscapeString(t.unpack())); }
platform::Text decodeBSToText(const platform::ByteString& s) {
  return platform::Text::pack(unEscapeString(bytesAsChars(s)));
}
platform::ByteString decodeByteString(const platform::ByteString& s) {
  const std::string utf8 = platform::toUtf8(unEscapeString(bytesAsChars(s)));
  return platform::ByteString::pack(utf8);
}

}  // namespace Network::URI::Encode
