// Parvish/ByteString/Builder/Html/Utf8.hpp — characters escaped for HTML and
// written as UTF-8.
//
// < > & " ' become "&lt;" "&gt;" "&amp;" "&quot;" "&#39;"; tab, line feed and
// carriage return pass; the other ASCII control characters and DEL are
// dropped; everything else is its UTF-8 encoding. Every character reserves 6
// bytes (the longest escape). The text forms walk the UTF-8 storage in
// batches: one room test per ⌊free/6⌋ input bytes.
//
//   using namespace Parvish::ByteString::Builder;
//   toByteString(Html::Utf8::fromHtmlEscapedString(U"a<b>"));   // "a&lt;b&gt;"
//   Html::Utf8::writeHtmlEscapedChar(U'x').bound();            // 6
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <Parvish/ByteString/Builder/Compat/Write.hpp>
#include <platform/LazyText.hpp>
#include <platform/Show.hpp>
#include <platform/Text.hpp>
#include <platform/Utf8.hpp>

#include <cstring>
#include <string_view>

namespace Parvish::ByteString::Builder::Html {

namespace detail {
/// Escapes an ASCII item c (below 0x80) at p; returns the end.
inline std::uint8_t* escapeAscii(std::uint32_t c, std::uint8_t* p) noexcept {
  if (c <= 0x3E) {
    switch (c) {
      case 0x3C: std::memcpy(p, "&lt;", 4); return p + 4;
      case 0x3E: std::memcpy(p, "&gt;", 4); return p + 4;
      case 0x26: std::memcpy(p, "&amp;", 5); return p + 5;
      case 0x22: std::memcpy(p, "&quot;", 6); return p + 6;
      case 0x27: std::memcpy(p, "&#39;", 5); return p + 5;
      case 0x09: case 0x0A: case 0x0D: *p = static_cast<std::uint8_t>(c); return p + 1;
      default:
        if (c < 0x20) return p;  // other control characters vanish
        *p = static_cast<std::uint8_t>(c);
        return p + 1;
    }
  }
  if (c == 0x7F) return p;
  *p = static_cast<std::uint8_t>(c);
  return p + 1;
}
struct CharEscapeStore {
  std::uint8_t* operator()(char32_t c, std::uint8_t* p) const noexcept {
    if (c < 0x80) return escapeAscii(c, p);
    return platform::prim::Utf8CharStore{}(c, p);
  }
};
struct ByteEscapeStore {
  std::uint8_t* operator()(std::uint8_t c, std::uint8_t* p) const noexcept {
    if (c < 0x80) return escapeAscii(c, p);
    *p = c;
    return p + 1;
  }
};
inline constexpr platform::BoundedPrim<char32_t, CharEscapeStore> charHtmlEscaped{6, {}};
}  // namespace detail

namespace Utf8 {
/// Bound 6 for every character.
inline constexpr Compat::Write::PrimWriteFn<char32_t, detail::charHtmlEscaped, false> writeHtmlEscapedChar{};
PARVISH_API platform::Builder fromHtmlEscapedChar(char32_t c);
PARVISH_API platform::Builder fromHtmlEscapedString(std::u32string_view s);
PARVISH_API platform::Builder fromHtmlEscapedText(const platform::Text& t);
PARVISH_API platform::Builder fromHtmlEscapedLazyText(const platform::LazyText& t);
/// The value's text form, escaped character by character.
template <class T>
platform::Builder fromHtmlEscapedShow(const T& v) {
  return fromHtmlEscapedString(platform::fromUtf8(platform::show(v)));
}
}  // namespace Utf8

}  // namespace Parvish::ByteString::Builder::Html
