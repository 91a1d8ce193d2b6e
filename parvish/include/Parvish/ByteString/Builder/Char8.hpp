// Parvish/ByteString/Builder/Char8.hpp — characters as one byte each: the low
// 8 bits of the code point (no character is refused or replaced).
//
//   using namespace Parvish::ByteString::Builder;
//   toByteString(Char8::fromString(U"A\u00E9\u20AC"));   // 41 E9 AC
//   Char8::writeChar(U'x').bound();                      // 1
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <Parvish/ByteString/Builder/Compat/Write.hpp>
#include <platform/LazyText.hpp>
#include <platform/Show.hpp>
#include <platform/Text.hpp>
#include <platform/Utf8.hpp>

#include <string_view>

namespace Parvish::ByteString::Builder::Char8 {

/// Bound 1; writes c & 0xFF.
inline constexpr Compat::Write::PrimWriteFn<char32_t, platform::prim::lowByteChar, true> writeChar{};
PARVISH_API platform::Builder fromChar(char32_t c);
PARVISH_API platform::Builder fromString(std::u32string_view s);
PARVISH_API platform::Builder fromText(const platform::Text& t);
PARVISH_API platform::Builder fromLazyText(const platform::LazyText& t);
template <class T>
platform::Builder fromShow(const T& v) {
  return fromString(platform::fromUtf8(platform::show(v)));
}

}  // namespace Parvish::ByteString::Builder::Char8
