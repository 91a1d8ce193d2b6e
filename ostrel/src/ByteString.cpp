/*
 * Compiles the matching operations for strict byte strings and defines the error that carries a
 * pattern's refusal.
 */
#include <Text/Regex/ZOVI/ByteString.hpp>

#include "FrontEndImpl.hpp"

namespace Text::Regex::ZOVI::detail {
template struct FrontEnd<platform::ByteString>;
}  // namespace Text::Regex::ZOVI::detail

namespace Text::Regex::ZOVI {
// Building what_ from reason_ after the move relies on reason_ being declared first.
MakeRegexError::MakeRegexError(std::string reason)
    : platform::Error("makeRegexOpts failed"), reason_(std::move(reason)), what_("makeRegexOpts failed: " + reason_) {}
MakeRegexError::MakeRegexError(std::string text, std::string reason)
    : platform::Error(text), reason_(std::move(reason)), what_(std::move(text)) {}
MakeRegexError::~MakeRegexError() = default;
}  // namespace Text::Regex::ZOVI
