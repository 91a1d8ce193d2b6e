#include <platform/Unicode.hpp>

#include <gtest/gtest.h>

namespace {

using G = platform::GeneralCategory;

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
       }) {
    EXPECT_EQ(platform::isAlpha(c.c), c.alpha) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::isAlphaNum(c.c), c.alnum) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::isUpper(c.c), c.upper) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::isSpace(c.c), c.space) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(platform::generalCategory(c.c), c.cat) << std::hex << static_cast<std::uint32_t>(c.c);
  }
}

TEST(Unicode, SimpleCaseMapping) {
  EXPECT_EQ(platform::toUpper(U'ß'), U'ß');  // no one-to-one upper case
  EXPECT_EQ(platform::toUpper(U'é'), U'É');
  EXPECT_EQ(platform::toLower(U'\u01C5'), U'\u01C6');
  EXPECT_EQ(platform::toTitle(U'\u01C6'), U'\u01C5');
}

}  // namespace
