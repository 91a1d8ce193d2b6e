/*
 * Copies a string into a new array indexed from 1 to n, running the length and size checks before
 * anything is allocated.
 */
#include <Text/EditDistance/ArrayUtilities.hpp>

#include "Errors.hpp"

namespace Text::EditDistance::ArrayUtilities {

CharArray stringToArray(std::u32string_view s, std::int64_t n) {
  using A = Data::Array::Base::MArray<CharArray>;
  // Clamping keeps the cast to std::size_t below from turning a negative n into a huge limit; n =
  // -3 admits only an empty string.
  const std::int64_t k = n < 0 ? 0 : n;
  const std::int64_t bytes = Data::Array::Base::Unboxed<char32_t>::byteSize(k);  // the overflow test
  if (s.size() > static_cast<std::size_t>(k))
    throw platform::Error("Text.EditDistance.ArrayUtilities.stringToArray: the string has " +
                          std::to_string(s.size()) + " characters, more than the length " + std::to_string(n));
  ::Text::EditDistance::detail::checkAllocatable(static_cast<unsigned __int128>(bytes),
                                                 "Text.EditDistance.ArrayUtilities.stringToArray");
  CharArray arr = A::newArray_({1, n});
  // Offsets count from zero whatever the bounds, so s[0] lands at index 1; a shorter string leaves
  // the tail unwritten.
  for (std::size_t i = 0; i < s.size(); ++i) A::unsafeWrite(arr, static_cast<std::int64_t>(i), s[i]);
  return arr;
}

}  // namespace Text::EditDistance::ArrayUtilities
