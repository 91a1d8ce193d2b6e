// The scalar value texts store for a code point: surrogates and values past
// U+10FFFF become U+FFFD. Shared by the text and the text-builder sources.
#pragma once

namespace platform::detail {

constexpr char32_t scalar(char32_t c) noexcept { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? 0xFFFD : c; }

}  // namespace platform::detail
