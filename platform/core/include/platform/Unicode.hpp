// platform/Unicode.hpp — character classification and simple case mapping
// with the served language's category sets, on ICU's character data.
//
//   isAlpha       every letter (Lu, Ll, Lt, Lm, Lo)
//   isAlphaNum    letters and every number (Nd, Nl, No)
//   isUpper       upper- and title-case letters (Lu, Lt)
//   isLower       lower-case letters (Ll)
//   isSpace       the Latin-1 white space and every space separator (Zs)
//   generalCategory  the category in the served language's constructor order
//   toUpper / toLower / toTitle  simple (one-to-one) case mapping
//
//   platform::isUpper(U'Ǆ');   // true: title case counts as upper case
//
// Thread-safety: pure functions.
#pragma once

#include <platform_core/export.hpp>

#include <cstdint>

namespace platform {

/// General categories in the served language's order.
enum class GeneralCategory : std::uint8_t {
  UppercaseLetter,
  LowercaseLetter,
  TitlecaseLetter,
  ModifierLetter,
  OtherLetter,
  NonSpacingMark,
  SpacingCombiningMark,
  EnclosingMark,
  DecimalNumber,
  LetterNumber,
  OtherNumber,
  ConnectorPunctuation,
  DashPunctuation,
  OpenPunctuation,
  ClosePunctuation,
  InitialQuote,
  FinalQuote,
  OtherPunctuation,
  MathSymbol,
  CurrencySymbol,
  ModifierSymbol,
  OtherSymbol,
  Space,
  LineSeparator,
  ParagraphSeparator,
  Control,
  Format,
  Surrogate,
  PrivateUse,
  NotAssigned,
};

PLATFORM_CORE_API GeneralCategory generalCategory(char32_t c) noexcept;
PLATFORM_CORE_API bool isAlpha(char32_t c) noexcept;
PLATFORM_CORE_API bool isAlphaNum(char32_t c) noexcept;
PLATFORM_CORE_API bool isUpper(char32_t c) noexcept;
PLATFORM_CORE_API bool isLower(char32_t c) noexcept;
PLATFORM_CORE_API bool isSpace(char32_t c) noexcept;
PLATFORM_CORE_API bool isPrint(char32_t c) noexcept;
PLATFORM_CORE_API bool isPunctuation(char32_t c) noexcept;
PLATFORM_CORE_API bool isSymbol(char32_t c) noexcept;
PLATFORM_CORE_API bool isMark(char32_t c) noexcept;
PLATFORM_CORE_API bool isNumber(char32_t c) noexcept;
PLATFORM_CORE_API bool isSeparator(char32_t c) noexcept;
PLATFORM_CORE_API char32_t toUpper(char32_t c) noexcept;
PLATFORM_CORE_API char32_t toLower(char32_t c) noexcept;
PLATFORM_CORE_API char32_t toTitle(char32_t c) noexcept;

/// ASCII-only digit tests, as the served language defines them.
constexpr bool isDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }
constexpr bool isOctDigit(char32_t c) noexcept { return c >= U'0' && c <= U'7'; }
constexpr bool isHexDigit(char32_t c) noexcept {
  return isDigit(c) || (c >= U'a' && c <= U'f') || (c >= U'A' && c <= U'F');
}
constexpr bool isAscii(char32_t c) noexcept { return c < 0x80; }

}  // namespace platform
