// Classification with the served language's sets, from ICU's general
// category; ICU's own predicates (u_isalpha and friends) use other sets.
#include <platform/Unicode.hpp>

#include <unicode/uchar.h>

namespace platform {

// The predicates below rest on this mapping and compare its results by enumerator order, so moving
// an enumerator of GeneralCategory changes their sets.
GeneralCategory generalCategory(char32_t c) noexcept {
  using G = GeneralCategory;
  // UChar32 is signed, so a large value would turn negative in the cast below; it is answered
  // before ICU sees it.
  if (c > 0x10FFFF) return G::NotAssigned;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_UPPERCASE_LETTER: return G::UppercaseLetter;
    case U_LOWERCASE_LETTER: return G::LowercaseLetter;
    case U_TITLECASE_LETTER: return G::TitlecaseLetter;
    case U_MODIFIER_LETTER: return G::ModifierLetter;
    case U_OTHER_LETTER: return G::OtherLetter;
    case U_NON_SPACING_MARK: return G::NonSpacingMark;
    case U_COMBINING_SPACING_MARK: return G::SpacingCombiningMark;
    case U_ENCLOSING_MARK: return G::EnclosingMark;
    case U_DECIMAL_DIGIT_NUMBER: return G::DecimalNumber;
    case U_LETTER_NUMBER: return G::LetterNumber;
    case U_OTHER_NUMBER: return G::OtherNumber;
    case U_CONNECTOR_PUNCTUATION: return G::ConnectorPunctuation;
    case U_DASH_PUNCTUATION: return G::DashPunctuation;
    case U_START_PUNCTUATION: return G::OpenPunctuation;
    case U_END_PUNCTUATION: return G::ClosePunctuation;
    case U_INITIAL_PUNCTUATION: return G::InitialQuote;
    case U_FINAL_PUNCTUATION: return G::FinalQuote;
    case U_OTHER_PUNCTUATION: return G::OtherPunctuation;
    case U_MATH_SYMBOL: return G::MathSymbol;
    case U_CURRENCY_SYMBOL: return G::CurrencySymbol;
    case U_MODIFIER_SYMBOL: return G::ModifierSymbol;
    case U_OTHER_SYMBOL: return G::OtherSymbol;
    case U_SPACE_SEPARATOR: return G::Space;
    case U_LINE_SEPARATOR: return G::LineSeparator;
    case U_PARAGRAPH_SEPARATOR: return G::ParagraphSeparator;
    case U_CONTROL_CHAR: return G::Control;
    case U_FORMAT_CHAR: return G::Format;
    case U_SURROGATE: return G::Surrogate;
    case U_PRIVATE_USE_CHAR: return G::PrivateUse;
    default: return G::NotAssigned;
  }
}

namespace {
using G = GeneralCategory;
// Both ends are included, and the range is that of the declaration order.
bool in(char32_t c, G lo, G hi) {
  G g = generalCategory(c);
  return g >= lo && g <= hi;
}
}  // namespace

bool isAlpha(char32_t c) noexcept { return in(c, G::UppercaseLetter, G::OtherLetter); }
bool isAlphaNum(char32_t c) noexcept {
  G g = generalCategory(c);
  // Two ranges, as the categories declared between OtherLetter and DecimalNumber do not count. The
  // first test has no lower end, so it holds only while the letters come first in the enumeration.
  return g <= G::OtherLetter || (g >= G::DecimalNumber && g <= G::OtherNumber);
}
// Titlecase letters count as upper case: U+01C5 passes, although it is not its own upper-case
// form.
bool isUpper(char32_t c) noexcept {
  G g = generalCategory(c);
  return g == G::UppercaseLetter || g == G::TitlecaseLetter;
}
bool isLower(char32_t c) noexcept { return generalCategory(c) == G::LowercaseLetter; }
bool isSpace(char32_t c) noexcept {
  // Below 0x100 the answer needs no ICU call: the space, tab to carriage return (9 to 13) and the
  // no-break space. The control characters among them have category Control, so the category test
  // below would miss them.
  if (c < 0x100) return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0xA0;
  // Line and paragraph separators have categories of their own, so U+2028 is no space here while
  // U+2003 is.
  return generalCategory(c) == G::Space;
}
// A single cut in the declaration order: a category placed at or after LineSeparator is not
// printable, and one added before it would become so.
bool isPrint(char32_t c) noexcept { return generalCategory(c) < G::LineSeparator; }
bool isPunctuation(char32_t c) noexcept {
  return in(c, G::ConnectorPunctuation, G::OtherPunctuation);
}
bool isSymbol(char32_t c) noexcept { return in(c, G::MathSymbol, G::OtherSymbol); }
bool isMark(char32_t c) noexcept { return in(c, G::NonSpacingMark, G::EnclosingMark); }
bool isNumber(char32_t c) noexcept { return in(c, G::DecimalNumber, G::OtherNumber); }
bool isSeparator(char32_t c) noexcept { return in(c, G::Space, G::ParagraphSeparator); }

// ICU's simple mapping gives one code point for one, so U+00DF stays as it is instead of becoming
// two letters. Values past U+10FFFF come back unchanged, here and in the two functions below.
char32_t toUpper(char32_t c) noexcept {
  return c > 0x10FFFF ? c : static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}
char32_t toLower(char32_t c) noexcept {
  return c > 0x10FFFF ? c : static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}
// Differs from toUpper for a few digraphs: U+01C6 gives U+01C5 here and U+01C4 there.
char32_t toTitle(char32_t c) noexcept {
  return c > 0x10FFFF ? c : static_cast<char32_t>(u_totitle(static_cast<UChar32>(c)));
}

}  // namespace platform
