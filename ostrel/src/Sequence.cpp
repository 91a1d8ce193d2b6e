/*
 * Explicitly instantiates the `FrontEnd` template for platform sequences of `char32_t`.
 */
#include <Text/Regex/ZOVI/Sequence.hpp>

#include "FrontEndImpl.hpp"

namespace Text::Regex::ZOVI::detail {
template struct FrontEnd<platform::Seq<char32_t>>;
}  // namespace Text::Regex::ZOVI::detail
