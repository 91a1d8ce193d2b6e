// Parvish/ByteString/Builder/Char/Utf8.hpp — characters as UTF-8.
//
// Every character reserves 4 bytes, whatever its encoded length, so the room
// test comes before the character is looked at: a one-byte character in a
// buffer with 1 to 3 free bytes still ends that buffer. Surrogate code points
// are encoded like any other; a value above U+10FFFF (no character) is
// written as U+FFFD.
//
//   using namespace Parvish::ByteString::Builder;
//   toByteString(Char::Utf8::fromString(U"a€"));    // 61 E2 82 AC
//   Char::Utf8::writeChar(U'a').bound();           // 4
//   toByteString(Char::Utf8::fromShow(42));        // "42"
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <Parvish/ByteString/Builder/Compat/Write.hpp>
#include <platform/LazyText.hpp>
#include <platform/Show.hpp>
#include <platform/Text.hpp>
#include <platform/Utf8.hpp>

#include <string_view>

namespace Parvish::ByteString::Builder::Char::Utf8 {

/// Bound 4; advances by the encoded length.
inline constexpr Compat::Write::PrimWriteFn<char32_t, platform::prim::utf8Char, false> writeChar{};
PARVISH_API platform::Builder fromChar(char32_t c);
/// Room tested for 4 bytes before each character.
PARVISH_API platform::Builder fromString(std::u32string_view s);
/// The characters of the text, room tested for 4 bytes before each.
PARVISH_API platform::Builder fromText(const platform::Text& t);
PARVISH_API platform::Builder fromLazyText(const platform::LazyText& t);
/// The value's text form (`platform::show`), as `fromString`.
template <class T>
platform::Builder fromShow(const T& v) {
  return fromString(platform::fromUtf8(platform::show(v)));
}

}  // namespace Parvish::ByteString::Builder::Char::Utf8
