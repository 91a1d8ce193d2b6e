// platform/Utf8.hpp — UTF-8 at the edges of the suite.
//
// Strings of the served language are `std::u32string` (one code point per
// element, surrogates included). These convert to and from UTF-8; decoding
// never fails: a malformed sequence becomes U+FFFD, and encoding writes a
// lone surrogate as its three-byte form so nothing is lost.
//
//   std::u32string s = platform::fromUtf8("naïve");
//   std::string back = platform::toUtf8(s);
//
// Thread-safety: pure functions.
#pragma once

#include <platform_core/export.hpp>

#include <string>
#include <string_view>

namespace platform {

using String = std::u32string;

PLATFORM_CORE_API std::string toUtf8(std::u32string_view s);
PLATFORM_CORE_API std::u32string fromUtf8(std::string_view s);
/// Appends the UTF-8 form of one code point.
PLATFORM_CORE_API void appendUtf8(std::string& out, char32_t c);

}  // namespace platform
