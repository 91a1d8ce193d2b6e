/*
 * Checks the printed forms of the library's common types, the reading of option records, and
 * stepping through WhichTest and DoPa values. Printing runs from one table of got and want
 * strings, and the reading tests feed printed text back to the parser, so printer and parser must
 * change together. Errors are compared by their full message.
 */
#include <Text/Regex/ZOVI/Common.hpp>

#include <gtest/gtest.h>

#include <climits>

namespace text_forms_test {

namespace {

using namespace Text::Regex::ZOVI::Common;
using platform::show;

// Prints v at precedence p. At 11, the place of a function argument, a constructor with arguments
// gains parentheses: SetVal 5 becomes (SetVal 5), while SetPre, which has none, stays bare.
template <class T>
std::string showAt(int p, const T& v) {
  std::string o;
  platform::showsPrec(o, p, v);
  return o;
}
// Gives the message of a platform::Error thrown by f, or a fixed text when f returns. An exception
// of another type passes through and fails the running test.
std::string errorText(auto&& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.text();
  }
  return "no error";
}

TEST(TextForms, PrintExactly) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {show(WhichTest::Test_EdgeWord), "Test_EdgeWord"},
      {show(TagTask::LeaveOrbitTask), "LeaveOrbitTask"},
      {show(OP::Orbit), "Orbit"},
      {show(PreUpdate(TagTask::TagTask)), "PreUpdate TagTask"},
      {showAt(11, PostUpdate(TagTask::LeaveOrbitTask)), "(PostUpdate LeaveOrbitTask)"},
      {show(SetVal(5)), "SetVal 5"},
      {show(SetVal(-1)), "SetVal (-1)"},
      {showAt(11, SetVal(5)), "(SetVal 5)"},
      {showAt(11, SetPre), "SetPre"},
      {show(std::pair{SetVal(3), SetPre}), "(SetVal 3,SetPre)"},
      {show(DoPa{5}), "#5"},
      {showAt(11, DoPa{-2}), "#(-2)"},
      {show(std::vector{DoPa{1}, DoPa{2}}), "[#1,#2]"},
      {show(Instructions{{{0, SetPost}, {3, SetVal(2)}}, std::nullopt}),
       "Instructions {newPos = [(0,SetPost),(3,SetVal 2)], newOrbits = <function>}"},
      {show(Instructions{{{0, SetVal(-1)}}, OrbitChanges{{1, AlterModify(true, false)}}}),
       "Instructions {newPos = [(0,SetVal (-1))], newOrbits = <function>}"},
      {showAt(11, Instructions{}), "(Instructions {newPos = [], newOrbits = <function>})"},
      {show(winEmpty(Instructions{})), "WinEmpty (Instructions {newPos = [], newOrbits = <function>})"},
      {show(WinTest(WhichTest::Test_BOL, std::nullopt, std::nullopt)), "WinTest Test_BOL Nothing Nothing"},
      {show(WinTest(WhichTest::Test_EOL, winEmpty(Instructions{}), std::nullopt)),
       "WinTest Test_EOL (Just (WinEmpty (Instructions {newPos = [], newOrbits = <function>}))) Nothing"},
      {show(defaultCompOpt),
       "CompOption {caseSensitive = True, multiline = True, rightAssoc = True, newSyntax = True, lastStarGreedy = False}"},
      {show(defaultExecOpt), "ExecOption {captureGroups = True}"},
      {showAt(11, defaultExecOpt), "(ExecOption {captureGroups = True})"},
      {show(Orbits{true, 4, 2, platform::seq::fromList<std::int64_t>({1, 3})}),
       "Orbits {inOrbit = True, basePos = 4, ordinal = Just 2, getOrbits = fromList [1,3]}"},
      {show(Orbits{false, -1, std::nullopt, {}}),
       "Orbits {inOrbit = False, basePos = -1, ordinal = Nothing, getOrbits = fromList []}"},
      {show(GroupInfo{1, 0, 2, 3, 4}), "GroupInfo {thisIndex = 1, parentIndex = 0, startTag = 2, stopTag = 3, flagTag = 4}"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(TextForms, OptionRecordsReadBackAndRejectMalformedText) {
  for (const CompOption& o : {defaultCompOpt, blankCompOpt}) {
    // readsPrec gives a list of possible parses, so a size of 1 means the text was read in exactly
    // one way.
    auto r = platform::readsPrec<CompOption>(0, platform::detail::fromUtf8Text(show(o)));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].first, o);
  }
  auto e = platform::readsPrec<ExecOption>(11, platform::detail::fromUtf8Text(showAt(11, defaultExecOpt)));
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].first, defaultExecOpt);
  EXPECT_EQ(platform::read<ExecOption>(U"(((ExecOption{captureGroups=False})))"), ExecOption{false});
  // A record without parentheses is refused at 12, because it binds less tightly than that.
  EXPECT_TRUE(platform::readsPrec<ExecOption>(12, U"ExecOption {captureGroups = True}").empty());
  // Both readers get each text, so neither may accept a trailing comma, fields out of order,
  // missing fields or a misspelt field name.
  for (const char32_t* bad : {
           U"ExecOption {captureGroups = True,}",
           U"CompOption {multiline = True, caseSensitive = True, rightAssoc = True, newSyntax = True, lastStarGreedy = False}",
           U"CompOption {caseSensitive = True}",
           U"ExecOption {captureGroup = True}",
       })
    EXPECT_TRUE(platform::readsPrec<CompOption>(0, bad).empty() && platform::readsPrec<ExecOption>(0, bad).empty());
}

TEST(Enumeration, WhichTestRangesAndErrors) {
  using W = WhichTest;
  // The tags run from 0 to 7, so 8 and -1 are the nearest values outside on either side.
  EXPECT_EQ(errorText([] { toEnumWhichTest(8); }), "toEnum{WhichTest}: tag (8) is outside of enumeration's range (0,7)");
  EXPECT_EQ(errorText([] { toEnumWhichTest(-1); }), "toEnum{WhichTest}: tag (-1) is outside of enumeration's range (0,7)");
  EXPECT_EQ(errorText([] { succ(W::Test_NotEdgeWord); }), "succ{WhichTest}: tried to take `succ' of last tag in enumeration");
  EXPECT_EQ(errorText([] { pred(W::Test_BOL); }), "pred{WhichTest}: tried to take `pred' of first tag in enumeration");
  EXPECT_EQ(succ(W::Test_BOL), W::Test_EOL);
  EXPECT_EQ(toEnumWhichTest(7), W::Test_NotEdgeWord);
  EXPECT_EQ(enumFrom(W::Test_EdgeWord), (std::vector{W::Test_EdgeWord, W::Test_NotEdgeWord}));
  EXPECT_TRUE(enumFromTo(W::Test_EOW, W::Test_BOB).empty());
  // With no limit given, the first two values set the direction: tags 3 then 1 descend and stop
  // before -1, while 0 then 2 ascend through 4 and 6.
  EXPECT_EQ(enumFromThen(W::Test_EOB, W::Test_EOL), (std::vector{W::Test_EOB, W::Test_EOL}));
  EXPECT_EQ(enumFromThen(W::Test_BOL, W::Test_BOB), (std::vector{W::Test_BOL, W::Test_BOB, W::Test_BOW, W::Test_EdgeWord}));
  // Steps of -2 from tag 7 give 5, 3 and 1. The limit 0 is not hit exactly; the next value, -1,
  // lies past it.
  EXPECT_EQ(enumFromThenTo(W::Test_NotEdgeWord, W::Test_EOW, W::Test_BOL),
            (std::vector{W::Test_NotEdgeWord, W::Test_EOW, W::Test_EOB, W::Test_EOL}));
  EXPECT_LT(W::Test_BOL, W::Test_NotEdgeWord);
  // A set of tests read from text may hold an integer out of range: only examining it fails.
  auto s = platform::read<EnumSet<WhichTest>>(U"EnumSet {unEnumSet = fromList [1,8]}");
  auto members = Data::IntSet::EnumSet2::toList(s);
  EXPECT_EQ(members[0].get(), W::Test_EOL);
  EXPECT_THROW((void)members[1].get(), platform::Error);
}

TEST(Enumeration, DoPaWrapsAndRangesStopAtTheirEnds) {
  // DoPa wraps round at the ends of the 64-bit range, where WhichTest raises an error.
  EXPECT_EQ(succ(DoPa{INT64_MAX}), DoPa{INT64_MIN});
  EXPECT_EQ(pred(DoPa{INT64_MIN}), DoPa{INT64_MAX});
  // The range must stop on reaching the largest integer: one more step would wrap to INT64_MIN,
  // which is again below the limit.
  EXPECT_EQ(enumFromTo(DoPa{INT64_MAX - 1}, DoPa{INT64_MAX}), (std::vector{DoPa{INT64_MAX - 1}, DoPa{INT64_MAX}}));
  EXPECT_EQ(enumFromThenTo(DoPa{1}, DoPa{3}, DoPa{6}), (std::vector{DoPa{1}, DoPa{3}, DoPa{5}}));
  EXPECT_EQ(enumFromThenTo(DoPa{INT64_MIN}, DoPa{INT64_MAX}, DoPa{INT64_MAX}), (std::vector{DoPa{INT64_MIN}}));
  EXPECT_EQ(enumFromThenTo(DoPa{INT64_MAX - 2}, DoPa{INT64_MAX}, DoPa{INT64_MAX}),
            (std::vector{DoPa{INT64_MAX - 2}, DoPa{INT64_MAX}}));
  // A zero step would repeat 1 without ever passing 2, so it raises. With the limit below the
  // start, as in the last check, the result is empty and no error is raised.
  EXPECT_EQ(errorText([] { enumFromThenTo(DoPa{1}, DoPa{1}, DoPa{2}); }),
            "enumFromThenTo{DoPa}: a step of zero gives an endless list");
  EXPECT_TRUE(enumFromThenTo(DoPa{2}, DoPa{2}, DoPa{1}).empty());
}

}  // namespace

}  // namespace text_forms_test
