/*
 * Raises the errors of the distance functions and holds the size tests that run before memory is
 * asked for. The tests take 128-bit counts, so a product of two lengths reaches them without
 * having wrapped.
 */
#include "Errors.hpp"

#include <Data/Array/Base.hpp>
#include <platform/Error.hpp>

#include <unistd.h>

namespace Text::EditDistance::detail {
namespace {

// Written by hand because std::to_string has no overload for 128-bit integers; digits come lowest
// first, so each goes in at the front.
std::string decimal(unsigned __int128 v) {
  if (v == 0) return "0";
  std::string out;
  while (v != 0) {
    out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  }
  return out;
}

}  // namespace

void checkScale(int width, unsigned __int128 count) {
  if (count <= static_cast<unsigned __int128>(maxCount(width))) return;
  // Up to INT64_MAX the count survives the narrowing cast, so the array library can report it
  // itself.
  if (count <= static_cast<unsigned __int128>(INT64_MAX)) {
    if (width == 4) Data::Array::Base::safe_scale_overflow_4(static_cast<std::int64_t>(count));
    Data::Array::Base::safe_scale_overflow_8(static_cast<std::int64_t>(count));
  }
  // A cell count beyond the machine integers: the same error, with the exact
  // count and the array library's call site.
  try {
    // Called only to obtain the library's call site; its text would show INT64_MAX, so the message
    // is rebuilt with the true count.
    Data::Array::Base::safe_scale_overflow_8(INT64_MAX);
  } catch (const platform::Error& e) {
    std::string text = "Data.Array.Base.safe_scale: Overflow; scale: " + std::to_string(width) + ", n: " + decimal(count);
    if (e.callSite()) throw platform::Error(std::move(text), *e.callSite());
    throw platform::Error(std::move(text));
  }
}

void negativeExponent() { throw platform::Error("Negative exponent"); }

void arithmeticOverflow() { throw platform::Error("arithmetic overflow"); }

void wrongLengths(std::string_view function, std::int64_t len1, std::int64_t len2,
                  std::size_t size1, std::size_t size2) {
  throw platform::Error(std::string(function) + ": the lengths " + std::to_string(len1) + " and " +
                        std::to_string(len2) + " are not those of the strings (" +
                        std::to_string(size1) + " and " + std::to_string(size2) + ")");
}

void checkAllocatable(unsigned __int128 bytes, std::string_view function) {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // When sysconf gives no usable answer, 2^40 bytes are assumed. The limit is half the figure, so
  // 2^39 bytes in that case.
  unsigned __int128 physical = pages > 0 && pageSize > 0
                                   ? static_cast<unsigned __int128>(pages) * static_cast<unsigned>(pageSize)
                                   : (static_cast<unsigned __int128>(1) << 40);
  if (bytes <= physical / 2) return;
  throw platform::Error(std::string(function) + ": " + decimal(bytes) +
                        " bytes are more than this machine can allocate");
}

}  // namespace Text::EditDistance::detail
