/*
 * Compiles the FrontEnd template's members for platform::Text here, by explicit instantiation.
 */
#include <Text/Regex/ZOVI/Text.hpp>

#include "FrontEndImpl.hpp"

namespace Text::Regex::ZOVI::detail {
template struct FrontEnd<platform::Text>;
}  // namespace Text::Regex::ZOVI::detail
