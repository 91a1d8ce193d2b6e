/*
 * Runs small parsers over short inputs and compares the value, the consumption outcome or the
 * exact rendered error text with what is wanted. Most tests are tables whose rows go through
 * `errorOf` or `outcome`: the first uses the public `parse`, the second calls `run` directly,
 * because only the raw reply says whether input was read. That flag matters throughout, since a
 * failure that has read input stops a choice while one that has not lets the next alternative run.
 * Later tests add an integer user state to observe backtracking and recursion, and long inputs to
 * check stack use.
 */
#include <platform/Parse.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <suite_test/SmallStack.hpp>

#include <functional>
#include <string>

namespace {

using namespace platform::parse;
using platform::Unit;
using PE = ParseError;
using MK = MessageKind;

// Checked at compile time, before any test runs: the parser tag must satisfy the classes for
// choice and for failure.
static_assert(platform::IsMonadPlus<ParserF<Unit>> && platform::IsMonadFail<ParserF<int>>);

/// One row of a table: a parser, an input and what is wanted of the run.
template <class A>
struct Row {
  // Printed when a row fails, since every row of a table shares one assertion.
  const char* what;
  Parser<A> p;
  std::u32string input;
  // An outcome word such as "empty-ok" in the outcome table, a rendered error text in the tables
  // checked with `errorOf`.
  const char* want;
};

template <class A, class B, class U>
Parser<B, U> seq(const Parser<A, U>& a, const Parser<B, U>& b) {
  // The value of `a` is dropped and that of `b` kept, but what `a` read and the error it left
  // still count.
  return platform::then(a, b);
}

/// The rendered error of a run, or "ok".
template <class A>
std::string errorOf(const Parser<A>& p, std::u32string_view input, std::u32string_view name = U"") {
  // Success collapses to "ok", so one string comparison covers both sides. Only parsers with the
  // default user state fit here; the tests with an int state call `runParser`.
  auto r = parse(p, name, input);
  return r.isLeft() ? platform::show(r.left()) : "ok";
}

/// "consumed-ok", "empty-ok", "consumed-error" or "empty-error".
template <class A, class U>
std::string outcome(const Parser<A, U>& p, std::u32string_view input, U u = U()) {
  // Bypasses `parse`, whose result no longer tells whether input was read. The run starts at the
  // default position with the user state `u`.
  Reply<A, U> r = p.run(State<U>{input, SourcePos(), u});
  return std::string(r.consumed ? "consumed-" : "empty-") + (r.ok ? "ok" : "error");
}

// The text read so far, as a parser value.
Parser<std::u32string> text(const Parser<std::vector<char32_t>>& p) {
  // Repetition yields a vector of characters; converting it lets these parsers share rows with
  // `string`, and lets results be compared with literals.
  return platform::fmap([](const std::vector<char32_t>& cs) { return std::u32string(cs.begin(), cs.end()); }, p);
}

// A tab moves to the next column of the form 8k + 1, so "1234567" ends at column 8 and a tab leads
// to 9, while "12345678" ends at 9 and a tab leads to 17. A newline starts the next line at column
// 1, and each code point takes one column whatever its encoded size.
TEST(SourcePosition, TabsAndNewlines) {
  struct Case {
    std::u32string input;
    std::int64_t line, column;
  } cases[] = {
      {U"", 1, 1},          {U"abc", 1, 4},           {U"\t", 1, 9},
      {U"a\t", 1, 9},       {U"1234567\t", 1, 9},     {U"12345678\t", 1, 17},
      {U"\t\t", 1, 17},     {U"a\nb", 2, 2},          {U"ab\n\n", 3, 1},
      {U"x\n\ty", 2, 10},   {U"\u00e9\U0001F600", 1, 3},
  };
  // Reads the whole input first, so the position returned is the one after the last character.
  auto endPos = seq(many(anyChar()), getPosition());
  for (const Case& c : cases) {
    auto r = parse(endPos, U"src", c.input);
    ASSERT_TRUE(r.isRight());
    EXPECT_EQ(r.right(), SourcePos(U"src", c.line, c.column)) << platform::show(r.right());
  }
  // The step is not a fixed eight columns: from column 3 the next stop is 9, six further on.
  EXPECT_EQ(updatePosChar(SourcePos(U"", 1, 3), U'\t'), SourcePos(U"", 1, 9));
  // A position prints with its name, alone without one.
  EXPECT_EQ(platform::show(SourcePos(U"in", 2, 7)), "\"in\" (line 2, column 7)");
  EXPECT_EQ(platform::show(SourcePos()), "(line 1, column 1)");
  // Order: name, then line, then column.
  EXPECT_LT(SourcePos(U"a", 9, 9), SourcePos(U"b", 1, 1));
  // The smaller column 1 against 9 does not matter here, because the lines already differ.
  EXPECT_LT(SourcePos(U"a", 1, 9), SourcePos(U"a", 2, 1));
  EXPECT_LT(SourcePos(U"a", 2, 1), SourcePos(U"a", 2, 2));
}

// The rows for `ab` on "xb" and "ax" show the boundary: a mismatch on the first character reads
// nothing, while one after a matching 'a' counts as consumed. That is why the choice of "ab" or
// "ac" fails on "ac" without trying its second branch, and succeeds once `try_` turns the first
// failure into an empty one.
TEST(Outcomes, FourKindsByPrimitive) {
  Parser<std::u32string> ab = string(U"ab");
  Row<std::u32string> cases[] = {
      {"string read", ab, U"abc", "consumed-ok"},
      {"string first mismatch", ab, U"xb", "empty-error"},
      {"string later mismatch", ab, U"ax", "consumed-error"},
      {"string at end", ab, U"a", "consumed-error"},
      {"empty string", string(U""), U"x", "empty-ok"},
      {"try turns consumed-error", try_(ab), U"ax", "empty-error"},
      {"try keeps consumed-ok", try_(ab), U"ab", "consumed-ok"},
      {"pure", platform::pure<ParserF<Unit>>(std::u32string(U"v")), U"x", "empty-ok"},
      {"fail", fail<std::u32string>("no"), U"x", "empty-error"},
      {"lookAhead success reads nothing", lookAhead(ab), U"ab", "empty-ok"},
      {"lookAhead failure stays consumed", lookAhead(ab), U"ax", "consumed-error"},
      {"choice after empty-error", platform::alt(string(U"x"), ab), U"ab", "consumed-ok"},
      {"choice stops at consumed-error", platform::alt(ab, string(U"ac")), U"ac", "consumed-error"},
      {"choice with try", platform::alt(try_(ab), string(U"ac")), U"ac", "consumed-ok"},
      {"many of none", text(many(char_(U'a'))), U"b", "empty-ok"},
      {"many1 of none", text(many1(char_(U'a'))), U"b", "empty-error"},
      {"sequence after consumption", seq(char_(U'a'), ab), U"ax", "consumed-error"},
      {"option", option(std::u32string(U"d"), ab), U"x", "empty-ok"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome(c.p, c.input), c.want) << c.what;
  // Kept outside the table, whose rows hold only parsers of strings.
  EXPECT_EQ(outcome(eof(), U""), "empty-ok");
  EXPECT_EQ(outcome(eof(), U"a"), "empty-error");
  // The character tried by the inner parser is not counted as read, so both results are empty,
  // whether the check fails or succeeds.
  EXPECT_EQ(outcome(notFollowedBy(char_(U'a')), U"ab"), "empty-error");
  EXPECT_EQ(outcome(notFollowedBy(char_(U'a')), U"b"), "empty-ok");
}

// Three rules apply in turn: an error with messages beats one without, then the later position
// wins, and at equal positions the messages of both are joined, the left ones first.
TEST(Errors, MergeRule) {
  SourcePos p1(U"s", 1, 1), p2(U"s", 1, 2);
  PE blank1(p1), blank2(p2);
  PE a(p1, {{MK::Expect, "a"}}), b(p1, {{MK::Expect, "b"}}), late(p2, {{MK::Message, "m"}});
  EXPECT_EQ(mergeError(blank2, a), a);  // a blank error gives way, even at a later position
  EXPECT_EQ(mergeError(a, blank2), a);
  // With both blank there are no messages to prefer, and the result is the one at column 2.
  EXPECT_EQ(mergeError(blank1, blank2), blank2);
  EXPECT_EQ(mergeError(late, a), late);
  EXPECT_EQ(mergeError(a, late), late);
  EXPECT_EQ(mergeError(a, b), PE(p1, {{MK::Expect, "a"}, {MK::Expect, "b"}}));
  // Both errors have messages, so positions decide. They compare by source name first, which puts
  // "t" after "s".
  EXPECT_EQ(mergeError(PE(SourcePos(U"t"), {{MK::Expect, "t"}}), a).errorPos().sourceName(), U"t");
  // The messages stay ordered by kind, each kind in the order it came.
  PE m(p1, {{MK::Message, "m1"}, {MK::SysUnExpect, "\"x\""}});
  // `m` was built with its message before its found item, yet the result starts with the found
  // item. Inserting by kind keeps "m1" ahead of "m2", because equal kinds keep their order of
  // arrival.
  EXPECT_EQ(mergeError(m, PE(p1, {{MK::Message, "m2"}, {MK::Expect, "e"}, {MK::UnExpect, "u"}})).errorMessages(),
            (std::vector<Message>{{MK::SysUnExpect, "\"x\""}, {MK::UnExpect, "u"}, {MK::Expect, "e"},
                                  {MK::Message, "m1"}, {MK::Message, "m2"}}));
  m.addErrorMessage({MK::SysUnExpect, "\"y\""});
  // The new item lands at index 1, behind the "x" of its own kind and ahead of "m1".
  EXPECT_EQ(m.errorMessages()[1], (Message{MK::SysUnExpect, "\"y\""}));
}

// A parser that succeeds keeps the error of what it could still have taken, and the next parser's
// failure at the same position joins it. On "12x" the digits stop at column 3, so "digit" is
// listed beside "]". On "abd" both alternatives fail at column 1, since `string` reports where its
// text began; their expectations join, and only the first found item, "d", is printed.
TEST(Errors, MergedThroughSequenceAndChoice) {
  Row<std::u32string> cases[] = {
      {"alternatives at one position", platform::alt(string(U"a"), string(U"b")), U"c",
       "(line 1, column 1):\nunexpected \"c\"\nexpecting \"a\" or \"b\""},
      {"the success of many carries what it would have taken",
       platform::keepLeft(text(many1(digit())), char_(U']')), U"12x",
       "(line 1, column 3):\nunexpected \"x\"\nexpecting digit or \"]\""},
      {"an empty success passes its error on", seq(option(U'-', char_(U'+')), text(many1(digit()))), U"x",
       "(line 1, column 1):\nunexpected \"x\"\nexpecting \"+\" or digit"},
      {"the later position wins", platform::alt(try_(string(U"abc")), string(U"x")), U"abd",
       "(line 1, column 1):\nunexpected \"d\"\nexpecting \"abc\" or \"x\""},
      {"after consumption only the new errors", seq(string(U"ab"), string(U"c")), U"abd",
       "(line 1, column 3):\nunexpected \"d\"\nexpecting \"c\""},
      {"end of input", seq(string(U"a"), string(U"b")), U"a",
       "(line 1, column 2):\nunexpected end of input\nexpecting \"b\""},
      {"choice of none", choice<std::u32string, Unit>({}), U"a", "(line 1, column 1):\nunknown parse error"},
      {"choice merges in order", choice<std::u32string, Unit>({string(U"x"), string(U"y"), string(U"z")}), U"a",
       "(line 1, column 1):\nunexpected \"a\"\nexpecting \"x\", \"y\" or \"z\""},
  };
  // The full text is compared, so wording, order and separators are all fixed by these rows.
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.p, c.input), c.want) << c.what;
  // The string mismatch after its first character is reported where the text began.
  EXPECT_EQ(errorOf(seq(char_(U'\n'), string(U"abc")), U"\nabx", U"f"),
            "\"f\" (line 2, column 1):\nunexpected \"x\"\nexpecting \"abc\"");
}

TEST(Backtracking, RestoresInputPositionAndState) {
  using P = Parser<std::string, int>;
  // Changes only the user state and reads nothing, so a counter that is too high reveals a state
  // that was not restored.
  auto bump = updateState<int>([](int n) { return n + 1; });
  // Reads two characters across a newline and bumps the counter, then fails.
  P attempt = seq(bump, seq(char_<int>(U'a'), seq(char_<int>(U'\n'), fail<std::string, int>("late"))));
  // Prints the counter, the position and the remaining input in one string. "0@1:1 a\nb" therefore
  // means that all three are as they were at the start.
  P report = platform::bind(getState<int>(), [](int n) {
    return platform::bind(getPosition<int>(), [n](const SourcePos& pos) {
      return platform::fmap(
          [n, pos](const std::vector<char32_t>& rest) {
            return std::to_string(n) + "@" + std::to_string(pos.sourceLine()) + ":" + std::to_string(pos.sourceColumn()) +
                   " " + platform::toUtf8(std::u32string(rest.begin(), rest.end()));
          },
          many(anyChar<int>()));
    });
  });
  // Starts each run with the counter at 0 and gives either the report or the rendered error as a
  // plain string.
  auto run = [](const P& p) {
    auto r = runParser(p, 0, U"", U"a\nb");
    return r.isRight() ? r.right() : platform::show(r.left());
  };
  EXPECT_EQ(run(platform::alt(try_(attempt), report)), "0@1:1 a\nb");
  // A look-ahead that fails after reading is not backtracked; one that succeeds reads nothing.
  auto peek = lookAhead(seq(bump, seq(char_<int>(U'a'), string<int>(U"\nx"))));
  // `peek` has read 'a' and a newline when 'b' does not match 'x', so the failure is consumed and
  // `report` is not tried. The column is 2, where "\nx" began.
  EXPECT_EQ(run(platform::alt(platform::replace(std::string(), peek), report)), "(line 1, column 2):\nunexpected \"b\"\nexpecting \"\\nx\"");
  // The look-ahead succeeds after its own bump, yet the counter printed is 0: success gives back
  // the user state as well as the input.
  EXPECT_EQ(run(seq(lookAhead(seq(bump, string<int>(U"a\n"))), report)), "0@1:1 a\nb");
  // Without the backtracking the failure after reading ends the parse.
  EXPECT_EQ(run(platform::alt(attempt, report)), "(line 2, column 1):\nlate");
  // The state itself is carried by a success.
  EXPECT_EQ(run(seq(bump, seq(bump, seq(putState(40), seq(bump, report))))), "41@1:1 a\nb");
}

// A label replaces the expectations of a result that read nothing, whether it failed or succeeded.
// In "1x" the number has already read a digit, so the leftover expectation stays "digit" instead
// of "number". Messages of other kinds survive the label.
TEST(Labels, ReplaceExpectationsOnlyWithoutConsumption) {
  auto number = label(text(many1(digit())), "number");
  auto optionalNumber = label(text(many(digit())), "number");
  Row<std::u32string> cases[] = {
      {"empty-error relabelled", number, U"x", "(line 1, column 1):\nunexpected \"x\"\nexpecting number"},
      {"consumed outcome kept", platform::keepLeft(number, eof()), U"1x",
       "(line 1, column 2):\nunexpected 'x'\nexpecting digit or end of input"},
      {"empty-ok with messages relabelled", platform::keepLeft(optionalNumber, char_(U';')), U"x",
       "(line 1, column 1):\nunexpected \"x\"\nexpecting number or \";\""},
      {"other messages stay, label first", label(platform::alt(fail<std::u32string>("bad"), string(U"a")), "thing"),
       U"x", "(line 1, column 1):\nunexpected \"x\"\nexpecting thing\nbad"},
      {"an empty label hides the expectations", label(string(U"a"), ""), U"x", "(line 1, column 1):\nunexpected \"x\""},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.p, c.input), c.want) << c.what;
  PE e(SourcePos(), {{MK::Expect, "a"}, {MK::Message, "m"}, {MK::Expect, "b"}});
  // Every old expectation goes and a single new one comes in, placed before the message because of
  // its kind.
  e.setExpect("L");
  EXPECT_EQ(e, PE(SourcePos(), {{MK::Expect, "L"}, {MK::Message, "m"}}));
}

// Found items are used only when there are no explicit ones, and then just the first is shown; an
// empty found item means end of input. Lists drop empty texts and repeats, so '1', '2', '1' prints
// as '1' or '2'. If nothing printable remains, the unknown-error line is used.
TEST(Rendering, EachLineForm) {
  SourcePos at(U"a+b", 1, 3);
  struct Case {
    const char* what;
    PE e;
    const char* want;
  } cases[] = {
      {"no messages", PE(at), "\"a+b\" (line 1, column 3):\nunknown parse error"},
      {"only empty texts", PE(at, {{MK::Expect, ""}}), "\"a+b\" (line 1, column 3):\nunknown parse error"},
      {"nameless source", PE(SourcePos(U"", 4, 2), {{MK::Message, "m"}}), "(line 4, column 2):\nm"},
      {"found item", PE(at, {{MK::SysUnExpect, "\"x\""}, {MK::SysUnExpect, "\"y\""}}),
       "\"a+b\" (line 1, column 3):\nunexpected \"x\""},
      {"found end of input", PE(at, {{MK::SysUnExpect, ""}}), "\"a+b\" (line 1, column 3):\nunexpected end of input"},
      {"explicit items replace the found one",
       PE(at, {{MK::SysUnExpect, "\"x\""}, {MK::UnExpect, "'1'"}, {MK::UnExpect, "'2'"}, {MK::UnExpect, "'1'"}}),
       "\"a+b\" (line 1, column 3):\nunexpected '1' or '2'"},
      {"expectations: order kept, empties and repeats dropped",
       PE(at, {{MK::Expect, "b"}, {MK::Expect, ""}, {MK::Expect, "a"}, {MK::Expect, "b"}, {MK::Expect, "c"}}),
       "\"a+b\" (line 1, column 3):\nexpecting b, a or c"},
      {"every form, grouped by kind",
       PE(at, {{MK::Message, "first"}, {MK::Expect, "digit"}, {MK::SysUnExpect, ""}, {MK::Message, "second"},
               {MK::Expect, "\"]\""}}),
       "\"a+b\" (line 1, column 3):\nunexpected end of input\nexpecting digit or \"]\"\nfirst\nsecond"},
      {"UTF-8 source name", PE(SourcePos(U"\u00e9", 1, 1), {{MK::Message, "m"}}), "\"\xC3\xA9\" (line 1, column 1):\nm"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::show(c.e), c.want) << c.what;
}

// A failed character test names the character it met, or the end of input. `satisfy`, `oneOf` and
// `noneOf` add no expectation, whereas `char_` and `digit` do. Characters outside ASCII are shown
// with a decimal escape: hexadecimal 663 is 1635.
TEST(Characters, FoundItemsAndLabels) {
  Row<char32_t> cases[] = {
      {"satisfy", satisfy([](char32_t c) { return c == U'q'; }), U"\t", "(line 1, column 1):\nunexpected \"\\t\""},
      {"char", char_(U'|'), U"x", "(line 1, column 1):\nunexpected \"x\"\nexpecting \"|\""},
      {"char at end", char_(U'"'), U"", "(line 1, column 1):\nunexpected end of input\nexpecting \"\\\"\""},
      {"digit is ASCII only", digit(), U"\u0663", "(line 1, column 1):\nunexpected \"\\1635\"\nexpecting digit"},
      {"oneOf", oneOf(U"ab"), U"c", "(line 1, column 1):\nunexpected \"c\""},
      {"noneOf", noneOf(U"ab"), U"b", "(line 1, column 1):\nunexpected \"b\""},
      {"anyChar at end", anyChar(), U"", "(line 1, column 1):\nunexpected end of input"},
      {"unexpected", unexpected<char32_t>("thing"), U"", "(line 1, column 1):\nunexpected thing"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.p, c.input), c.want) << c.what;
  // `oneOf` takes the 'b', then the repetition stops at the next 'a', which leaves "xyz" as the
  // value.
  auto r = parse(text(seq(oneOf(U"ab"), many(noneOf(U"ab")))), U"", U"bxyza");
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(r.right(), U"xyz");
}

TEST(LookAheadChecks, NotFollowedByAndEnd) {
  // The check after a read character fails where that character ended.
  auto brace = try_(seq(char_(U'{'), notFollowedBy(digit())));
  // '{' stands at column 1 and the digit at 2, so the position after the digit is 3. `try_`
  // changes the outcome to empty but leaves that error position in place.
  EXPECT_EQ(errorOf(brace, U"{1"), "(line 1, column 3):\nunexpected '1'");
  EXPECT_EQ(outcome(brace, U"{1"), "empty-error");
  EXPECT_EQ(errorOf(brace, U"{x"), "ok");
  // A remaining character: where it stands, as a character literal.
  EXPECT_EQ(errorOf(seq(char_(U'a'), eof()), U"a)"), "(line 1, column 2):\nunexpected ')'\nexpecting end of input");
  // The tab takes the position from column 1 to 9, which shows that the end check reports the real
  // position and not a character count.
  EXPECT_EQ(errorOf(seq(char_(U'\t'), eof()), U"\t)"), "(line 1, column 9):\nunexpected ')'\nexpecting end of input");
  EXPECT_EQ(errorOf(seq(char_(U'a'), eof()), U"a"), "ok");
  // A parser that succeeds without reading does not count as followed.
  EXPECT_EQ(outcome(notFollowedBy(string(U"")), U"a"), "empty-ok");
}

TEST(Repetition, ValuesSeparatorsAndCounts) {
  auto item = text(many1(digit()));
  // `sepBy` accepts no items at all, which is what lets "[]" through below.
  auto list = between(char_(U'['), char_(U']'), sepBy(item, char_(U',')));
  using L = std::vector<std::u32string>;
  auto r = parse(list, U"", U"[1,22,333]");
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(r.right(), (L{U"1", U"22", U"333"}));
  EXPECT_EQ(parse(list, U"", U"[]").right(), L{});
  // Once a comma is read an item must follow, so a trailing separator is an error at the bracket,
  // with only "digit" expected.
  EXPECT_EQ(errorOf(list, U"[1,]"), "(line 1, column 4):\nunexpected \"]\"\nexpecting digit");
  EXPECT_EQ(outcome(sepBy1(item, char_(U',')), U"1,x"), "consumed-error");
  // Exactly three items are taken, and the leftover 'd' is no error because nothing asks for the
  // end of input.
  EXPECT_EQ(parse(count(3, anyChar()), U"", U"abcd").right(), (std::vector<char32_t>{U'a', U'b', U'c'}));
  EXPECT_EQ(errorOf(count(3, anyChar()), U"ab"), "(line 1, column 3):\nunexpected end of input");
  // A count of zero does not run the parser, which would fail on this empty input.
  EXPECT_EQ(outcome(count(0, anyChar()), U""), "empty-ok");
  // The space the loop could still have taken is listed together with the end of input.
  EXPECT_EQ(errorOf(seq(skipMany(char_(U' ')), eof()), U"   x"),
            "(line 1, column 4):\nunexpected 'x'\nexpecting \" \" or end of input");
  // The missing sign gives an empty optional without failing or reading, so the digit is still
  // there for the second parser.
  auto maybe = parse(seq(optionMaybe(char_(U'-')), optionMaybe(digit())), U"", U"7");
  EXPECT_EQ(maybe.right(), std::optional<char32_t>(U'7'));
  EXPECT_EQ(parse(optionMaybe(digit()), U"", U"x").right(), std::nullopt);
}

TEST(Repetition, EmptyIterationsFailInsteadOfLooping) {
  // Reads an 'a' when there is one and otherwise succeeds without reading. Repeating it at a 'b'
  // would make no progress and never end.
  auto nothing = option(U'-', char_(U'a'));
  struct Case {
    const char* what;
    // The repetitions have different value types; replacing each value with `Unit` lets them share
    // one table.
    Parser<Unit> p;
    const char* want;
  } cases[] = {
      {"many", platform::replace(Unit{}, many(nothing)),
       "(line 1, column 3):\nunexpected \"b\"\nexpecting \"a\"\nmany: the repeated parser succeeded without reading input"},
      {"many1", platform::replace(Unit{}, many1(nothing)),
       "(line 1, column 3):\nunexpected \"b\"\nexpecting \"a\"\nmany1: the repeated parser succeeded without reading input"},
      {"skipMany", skipMany(nothing),
       "(line 1, column 3):\nunexpected \"b\"\nexpecting \"a\"\nskipMany: the repeated parser succeeded without reading input"},
      {"sepBy1", platform::replace(Unit{}, sepBy1(nothing, string(U""))),
       "(line 1, column 3):\nunexpected \"b\"\nexpecting \"a\"\nsepBy1: the repeated parser succeeded without reading input"},
  };
  for (const Case& c : cases) {
    // Two turns read the letters 'a', and the third succeeds at column 3 without moving. The
    // repetition then fails, keeping the expectation of "a" and naming the combinator.
    EXPECT_EQ(errorOf(c.p, U"aab"), c.want) << c.what;
    EXPECT_EQ(outcome(c.p, U"aab"), "consumed-error") << c.what;
    // Here the very first turn reads nothing, so the failure is an empty one and a choice around
    // it could still go on.
    EXPECT_EQ(outcome(c.p, U"b"), "empty-error") << c.what;
  }
}

TEST(Repetition, LongInputsInConstantStack) {
  // The sizes are chosen so that a stack frame kept for each element, step or alternative would
  // not fit on a small stack.
  suite_test::onSmallStack([] {
    std::u32string longText(100'000, U'a');
    EXPECT_EQ(parse(many(char_(U'a')), U"", longText).right().size(), longText.size());
    EXPECT_EQ(outcome(skipMany(anyChar()), std::u32string_view(longText)), "consumed-ok");
    std::u32string items;
    // Builds 20,000 pairs of digit and comma; the digit added afterwards makes 20,001 items in
    // 40,001 characters, enough for the count of 40,000 below.
    for (int i = 0; i < 20'000; ++i) items += U"7,";
    items += U"7";
    EXPECT_EQ(parse(sepBy1(digit(), char_(U',')), U"", items).right().size(), 20'001u);
    EXPECT_EQ(parse(count(40'000, anyChar()), U"", items).right().size(), 40'000u);
    // The monad loop: a counter to 100,000, one character per step.
    auto step = [](std::int64_t n) {
      return platform::fmap(
          [n](char32_t) -> platform::Step<std::int64_t, std::int64_t> {
            // `Right` ends the loop and `Left` carries the next counter. The step at 99,999 reads
            // the last of the 100,000 characters and finishes with 100,000.
            if (n + 1 == 100'000) return platform::Right(n + 1);
            return platform::Left(n + 1);
          },
          anyChar());
    };
    EXPECT_EQ(parse(platform::loop(step, std::int64_t{0}), U"", longText).right(), 100'000);
    // Many alternatives run one after the other.
    std::vector<Parser<char32_t>> alts(20'000, char_(U'x'));
    // The only alternative that matches comes last, so the 20,000 before it must each fail without
    // reading.
    alts.push_back(char_(U'a'));
    EXPECT_EQ(parse(choice(alts), U"", U"a").right(), U'a');
    // A parser folded from a long chain of others is freed without recursion.
    Parser<char32_t> chain = anyChar();
    // Each turn wraps the previous parser, so the chain ends up 100,000 levels deep.
    for (int i = 0; i < 100'000; ++i) chain = platform::then(anyChar(), chain);
    // 'b' fails on the first character, at column 1, so the chain itself is not run: what is
    // exercised is building and releasing it.
    EXPECT_EQ(parse(platform::then(char_(U'b'), chain), U"", U"a").left().errorPos().sourceColumn(), 1);
  });
}

// A recursive grammar: nested parentheses, counted in the user state.
Parser<Unit, int> nested() {
  // The counter rises as soon as a parenthesis opens, before its contents are parsed, so it counts
  // openings and not completed pairs.
  auto open = platform::then(char_<int>(U'('), updateState<int>([](int n) { return n + 1; }));
  // `defer` receives the function itself. Calling `nested()` here would build the grammar inside
  // its own construction and recurse without end.
  return skipMany(platform::keepLeft(platform::then(open, defer(nested)), char_<int>(U')')));
}

TEST(Recursion, DeferredRules) {
  // The end check makes an unbalanced rest an error, where the repetition alone would just stop in
  // front of it.
  auto counted = platform::then(platform::keepLeft(nested(), eof<int>()), getState<int>());
  // The input has four opening parentheses at varying depth, and all are counted in the one state
  // shared by the nested rules.
  EXPECT_EQ(runParser(counted, 0, U"", U"(()())()").right(), 4);
  // The inner pair is complete, so at column 4 either another group or the closing parenthesis of
  // the outer one could follow, and both are listed.
  EXPECT_EQ(platform::show(runParser(counted, 0, U"p", U"(()").left()),
            "\"p\" (line 1, column 4):\nunexpected end of input\nexpecting \"(\" or \")\"");
}

}  // namespace
