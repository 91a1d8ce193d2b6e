/*
 * Checks formatted output and error texts through `printfString`, with one call to
 * `defaultParseFormat` itself. Layout cases share a table and a single string argument; failures
 * are compared as the text of the error thrown.
 */
#include <platform/Printf.hpp>

#include <platform/Error.hpp>

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::printfString;

TEST(Printf, WidthPrecisionAndAdjustment) {
  const std::u32string ab = U"ab", xyz = U"xyz";
  struct Case {
    std::u32string format;
    std::u32string out;
  };
  const Case cases[] = {
      {U"%s", U"ab"},       {U"[%5s]", U"[   ab]"}, {U"[%-5s]", U"[ab   ]"}, {U"[%1s]", U"[ab]"},
      {U"[%.1s]", U"[a]"},  {U"[%4.1s]", U"[   a]"}, {U"[%-4.1s]", U"[a   ]"}, {U"[%.s]", U"[]"},
      {U"[%05s]", U"[000ab]"}, {U"%v%%", U"ab%"},
  };
  // "%4.1s" shows the order: the precision first cuts "ab" to "a", then the width adds three
  // spaces.
  for (const Case& c : cases) EXPECT_EQ(printfString(c.format, ab), c.out);
  EXPECT_EQ(printfString(U"%s-%c-%s", ab, U'\u00E9', xyz), U"ab-\u00E9-xyz");
}

TEST(Printf, Failures) {
  const std::u32string s = U"s";
  EXPECT_EQ(suite_test::errorText([&] { printfString(U"%", s); }), "printf: formatting string ended prematurely");
  // The flag and width are read, then nothing is left for the conversion character.
  EXPECT_EQ(suite_test::errorText([&] { printfString(U"%-5", s); }), "printf: formatting string ended prematurely");
  // An unused argument gives the same text as a cut-off directive.
  EXPECT_EQ(suite_test::errorText([&] { printfString(U"x", s); }), "printf: formatting string ended prematurely");
  EXPECT_EQ(suite_test::errorText([] { printfString(U"%s"); }), "printf: argument list ended prematurely");
  EXPECT_EQ(suite_test::errorText([&] { printfString(U"%d", s); }), "printf: bad formatting char 'd'");
  EXPECT_EQ(suite_test::errorText([] { platform::defaultParseFormat(U""); }), "printf: formatting string ended prematurely");
}

}  // namespace
