// Parvish/ByteString/Builder/Html/Word.hpp — raw bytes escaped for HTML.
//
// The escapes of Html/Utf8.hpp over bytes: < > & " ' become character
// references, the ASCII control bytes other than tab, line feed and carriage
// return and the byte 0x7F are dropped, every other byte (0x80 and up too)
// is copied. Each byte reserves 6 bytes; the byte-string forms escape in
// batches of ⌊free/6⌋ input bytes per room test.
//
//   using namespace Parvish::ByteString::Builder;
//   toByteString(Html::Word::fromHtmlEscapedByteString(platform::ByteString::pack("x&y")));  // "x&amp;y"
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <Parvish/ByteString/Builder/Html/Utf8.hpp>
#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>

#include <vector>

namespace Parvish::ByteString::Builder::Html::Word {

/// The byte escape as a bounded primitive (bound 6).
inline constexpr platform::BoundedPrim<std::uint8_t, detail::ByteEscapeStore> wordHtmlEscaped{6, {}};
inline constexpr Compat::Write::PrimWriteFn<std::uint8_t, wordHtmlEscaped, false> writeHtmlEscapedWord{};
PARVISH_API platform::Builder fromHtmlEscapedWord(std::uint8_t w);
PARVISH_API platform::Builder fromHtmlEscapedWordList(std::vector<std::uint8_t> ws);
PARVISH_API platform::Builder fromHtmlEscapedByteString(const platform::ByteString& s);
PARVISH_API platform::Builder fromHtmlEscapedLazyByteString(const platform::LazyByteString& s);

}  // namespace Parvish::ByteString::Builder::Html::Word
