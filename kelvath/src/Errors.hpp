// Errors and size limits shared by the distances of this library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Text::EditDistance::detail {

/// The largest element count whose size in bytes fits a machine integer at
/// `width` bytes an element (2^61 - 1 for 4 bytes, 2^60 - 1 for 8 bytes).
constexpr std::int64_t maxCount(int width) { return INT64_MAX / width; }

/// Throws the array library's overflow error for `count` elements of `width`
/// bytes when the count is too large; does nothing otherwise.
void checkScale(int width, unsigned __int128 count);

/// Throws "Negative exponent".
[[noreturn]] void negativeExponent();
/// Throws the arithmetic overflow error.
[[noreturn]] void arithmeticOverflow();

/// Throws the error of a `...WithLengths` entry point given lengths that are
/// not those of its strings.
[[noreturn]] void wrongLengths(std::string_view function, std::int64_t len1, std::int64_t len2,
                               std::size_t size1, std::size_t size2);

/// Throws a clear error when `bytes` cannot be allocated on this machine at
/// all (more than its physical memory), before anything is allocated.
void checkAllocatable(unsigned __int128 bytes, std::string_view function);

}  // namespace Text::EditDistance::detail
