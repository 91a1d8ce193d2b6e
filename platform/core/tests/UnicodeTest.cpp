/*
 * Checks the platform's character classification, one-to-one case mapping and digit tests against
 * fixed expectations. The first two tests loop over tables in which each row holds a code point
 * and the answers wanted for it, and they run every function under test on every row. The rows
 * include a surrogate and a number beyond the Unicode range, so the functions must give a defined
 * answer for any such char32_t value too.
 */
#include <platform/Unicode.hpp>

#include <gtest/gtest.h>

namespace unicode_test {

namespace {

using G = platform::GeneralCategory;

// In these rows alpha holds for the letter categories, and alnum adds the three number categories
// but no marks. upper covers title case as well as upper case letters. space can't be derived from
// the category alone: tab and U+0085 are both Control, yet only tab counts as a space.
TEST(Unicode, CategorySets) {
  struct Case {
    char32_t c;
    bool alpha, alnum, upper, space;
    G cat;
  };
  for (const Case& c : {
           Case{U'a', true, true, false, false, G::LowercaseLetter},
           Case{U'Z', true, true, true, false, G::UppercaseLetter},
           Case{U'\u01C5', true, true, true, false, G::TitlecaseLetter},  // Dž
           Case{U'\u02B0', true, true, false, false, G::ModifierLetter},
           Case{U'\u05D0', true, true, false, false, G::OtherLetter},
           Case{U'7', false, true, false, false, G::DecimalNumber},
           Case{U'\u2163', false, true, false, false, G::LetterNumber},  // Roman four
           Case{U'\u00B2', false, true, false, false, G::OtherNumber},   // superscript two
           Case{U'_', false, false, false, false, G::ConnectorPunctuation},
           Case{U' ', false, false, false, true, G::Space},
           Case{U'\t', false, false, false, true, G::Control},
           Case{U'\u00A0', false, false, false, true, G::Space},
           Case{U'\u2003', false, false, false, true, G::Space},
           Case{U'\u2028', false, false, false, false, G::LineSeparator},
           Case{U'\u0085', false, false, false, false, G::Control},
           Case{U'+', false, false, false, false, G::MathSymbol},
           Case{U'\U0010FFFF', false, false, false, false, G::NotAssigned},
           Case{char32_t{0xD800}, false, false, false, false, G::Surrogate},
           Case{char32_t{0x110000}, false, false, false, false, G::NotAssigned},
           // Where ICU's own predicates answer otherwise: a combining mark
           // that ICU counts as alphabetic, a circled letter that ICU counts
           // as upper case and alphabetic, a digit of another script.
           Case{U'\u0345', false, false, false, false, G::NonSpacingMark},
           Case{U'\u24B6', false, false, false, false, G::OtherSymbol},
           Case{U'\u0663', false, true, false, false, G::DecimalNumber},
           Case{U'\u00C4', true, true, true, false, G::UppercaseLetter},
           Case{U'\u03A3', true, true, true, false, G::UppercaseLetter},
           Case{U'\u0301', false, false, false, false, G::NonSpacingMark},
           Case{U'\u200B', false, false, false, false, G::Format},
           Case{U'\u3000', false, false, false, true, G::Space},
           Case{U'\u000B', false, false, false, true, G::Control},
           Case{U'\u001C', false, false, false, false, G::Control},
           Case{U'\uE000', false, false, false, false, G::PrivateUse},
           Case{U'\u00AD', false, false, false, false, G::Format},
       }) {
    // The rows share these lines, so the code point is added to the message to show which one
    // failed. The cast is needed because C++20 deletes the stream operator for char32_t on a
    // narrow stream.
    EXPECT_EQ(platform::isAlpha(c.c), c.alpha) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::isAlphaNum(c.c), c.alnum) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::isUpper(c.c), c.upper) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::isSpace(c.c), c.space) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::generalCategory(c.c), c.cat) << std::hex << static_cast<std::uint32_t>(c.c);
  }
}

// Each mapping returns a single code point, so a character without a one-to-one counterpart comes
// back unchanged, as do the surrogate and 0x110000. Title case is a mapping of its own: U+01C6 has
// upper case U+01C4 but title case U+01C5.
TEST(Unicode, SimpleCaseMapping) {
  struct Case {
    char32_t c, upper, lower, title;
  };
  for (const Case& c : {
           Case{U'a', U'A', U'a', U'A'},
           Case{U'ß', U'ß', U'ß', U'ß'},  // no one-to-one upper case
           Case{U'é', U'É', U'é', U'É'},
           Case{U'\u01C5', U'\u01C4', U'\u01C6', U'\u01C5'},
           Case{U'\u01C6', U'\u01C4', U'\u01C6', U'\u01C5'},
           Case{U'\u0130', U'\u0130', U'i', U'\u0130'},  // dotted capital I lowers to plain i
           Case{U'\uFB00', U'\uFB00', U'\uFB00', U'\uFB00'},  // ligature ff: no simple mapping
           Case{U'\u03C2', U'\u03A3', U'\u03C2', U'\u03A3'},  // final sigma
           Case{U'7', U'7', U'7', U'7'},
           Case{char32_t{0xD800}, char32_t{0xD800}, char32_t{0xD800}, char32_t{0xD800}},
           Case{char32_t{0x110000}, char32_t{0x110000}, char32_t{0x110000}, char32_t{0x110000}},
       }) {
    EXPECT_EQ(platform::toUpper(c.c), c.upper) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::toLower(c.c), c.lower) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::toTitle(c.c), c.title) << std::hex << static_cast<std::uint32_t>(c.c);
  }
}

// U+0663 is a DecimalNumber and alphanumeric in the table above, yet isDigit must reject it. The 8
// and g cases sit just past the last octal and hexadecimal digits. For isPrint, an ordinary space
// is printable, but a line separator and a newline aren't.
TEST(Unicode, DigitTestsAreAscii) {
  EXPECT_TRUE(platform::isDigit(U'9'));
  EXPECT_FALSE(platform::isDigit(U'\u0663'));
  EXPECT_TRUE(platform::isOctDigit(U'7'));
  EXPECT_FALSE(platform::isOctDigit(U'8'));
  EXPECT_TRUE(platform::isHexDigit(U'F'));
  EXPECT_FALSE(platform::isHexDigit(U'g'));
  EXPECT_TRUE(platform::isPrint(U' '));
  EXPECT_FALSE(platform::isPrint(U'\u2028'));
  EXPECT_FALSE(platform::isPrint(U'\n'));
}

}  // namespace

}  // namespace unicode_test
