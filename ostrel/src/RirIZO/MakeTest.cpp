#include <Text/Regex/ZOVI/RirIZO/MakeTest.hpp>

#include <Text/Regex/ZOVI/Package.hpp>
#include <platform/Error.hpp>

namespace Text::Regex::ZOVI::RirIZO::MakeTest {

namespace {
// The records of the two branches of test_common that no matcher reaches,
// made once.
const platform::CallSite& lineTestSite(WhichTest t) {
  static const platform::CallSite bol{"undefined", ::Text::Regex::ZOVI::packageId(), "Text.Regex.ZOVI.RirIZO.MakeTest",
                                      "lib/Text/Regex/ZOVI/RirIZO/MakeTest", 41, 30, 41, 39};
  static const platform::CallSite eol{"undefined", ::Text::Regex::ZOVI::packageId(), "Text.Regex.ZOVI.RirIZO.MakeTest",
                                      "lib/Text/Regex/ZOVI/RirIZO/MakeTest", 42, 30, 42, 39};
  return t == WhichTest::Test_BOL ? bol : eol;
}
}  // namespace

void undefinedLineTest(WhichTest t) { platform::raise("Prelude.undefined", lineTestSite(t)); }

}  // namespace Text::Regex::ZOVI::RirIZO::MakeTest
