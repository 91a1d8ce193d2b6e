/*
 * Compiles the shared front-end operations for lazy byte strings as input.
 */
#include <Text/Regex/ZOVI/ByteString/Lazy.hpp>

#include "FrontEndImpl.hpp"

namespace Text::Regex::ZOVI::detail {
template struct FrontEnd<platform::LazyByteString>;
}  // namespace Text::Regex::ZOVI::detail
