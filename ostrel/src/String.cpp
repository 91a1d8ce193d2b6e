/*
 * Explicitly instantiates the `FrontEnd` template for text held as `std::u32string_view`.
 */
#include <Text/Regex/ZOVI/String.hpp>

#include "FrontEndImpl.hpp"

namespace Text::Regex::ZOVI::detail {
template struct FrontEnd<std::u32string_view>;
}  // namespace Text::Regex::ZOVI::detail
