#include <Text/Regex/ZOVI/ByteString.hpp>

#include "FrontEndImpl.hpp"

namespace Text::Regex::ZOVI::detail {
template struct FrontEnd<platform::ByteString>;
}  // namespace Text::Regex::ZOVI::detail
