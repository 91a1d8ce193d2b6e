/*
 * Explicitly instantiates FrontEnd over platform::LazyText, giving its members one home.
 */
#include <Text/Regex/ZOVI/Text/Lazy.hpp>

#include "FrontEndImpl.hpp"

namespace Text::Regex::ZOVI::detail {
template struct FrontEnd<platform::LazyText>;
}  // namespace Text::Regex::ZOVI::detail
