// The pattern parser: trees and counts, bracket expressions, the exact
// error texts, and the limits on size, bounds and nesting.
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <gtest/gtest.h>
#include <platform/Utf8.hpp>

#include <string>
#include <vector>

namespace read_regex_test {

namespace {

using namespace Text::Regex::ZOVI;
using Pattern::showPattern;
namespace RR = Text::Regex::ZOVI::ReadRegex;

// A pattern that parses comes back as "<parsed ...>", so an expectation of an error fails with the
// pattern that was accepted instead of reading the wrong side of the result.
std::string errorOf(std::u32string_view p) {
  auto r = RR::parseRegex(p);
  if (r.isRight()) return "<parsed " + showPattern(r.right().first) + ">";
  return platform::show(r.left());
}
// Uses show(), which spells out constructors and positions. showPattern() gives pattern text
// instead and would hide the numbering.
std::string treeOf(std::u32string_view p) {
  auto r = RR::parseRegex(p);
  if (r.isLeft()) return "<error " + platform::show(r.left()) + ">";
  return platform::show(r.right().first);
}
std::string countsOf(std::u32string_view p) {
  auto r = RR::parseRegex(p);
  if (r.isLeft()) return "<error>";
  return platform::show(r.right().second);
}

TEST(ParseRegex, TreesAndCounts) {
  EXPECT_EQ(treeOf(U"a"), "POr [PConcat [PChar {getDoPa = #1, getPatternChar = 'a'}]]");
  EXPECT_EQ(countsOf(U"a"), "(0,#1)");
  EXPECT_EQ(treeOf(U"a|b"),
            "POr [PConcat [PChar {getDoPa = #1, getPatternChar = 'a'}],"
            "PConcat [PChar {getDoPa = #2, getPatternChar = 'b'}]]");
  EXPECT_EQ(treeOf(U"a^b"),
            "POr [PConcat [PChar {getDoPa = #1, getPatternChar = 'a'},PCarat {getDoPa = #2},"
            "PChar {getDoPa = #3, getPatternChar = 'b'}]]");
  // The empty group takes no position, so the space after the star is #1.
  EXPECT_EQ(treeOf(U"()* "),
            "POr [PConcat [PStar True (PGroup (Just 1) PEmpty),PChar {getDoPa = #1, getPatternChar = ' '}]]");
  // Groups are numbered by their opening parenthesis: the outer one is 1, then (a) is 2 and (b) is
  // 3. Characters have a separate count.
  EXPECT_EQ(treeOf(U"((a)(b))"),
            "POr [PConcat [PGroup (Just 1) (POr [PConcat [PGroup (Just 2) (POr [PConcat [PChar {getDoPa = #1, "
            "getPatternChar = 'a'}]]),PGroup (Just 3) (POr [PConcat [PChar {getDoPa = #2, getPatternChar = "
            "'b'}]])]])]]");
  EXPECT_EQ(treeOf(U"a{2,5}"), "POr [PConcat [PBound 2 (Just 5) (PChar {getDoPa = #1, getPatternChar = 'a'})]]");
  EXPECT_EQ(treeOf(U"\\("), "POr [PConcat [PEscape {getDoPa = #1, getPatternChar = '('}]]");
  EXPECT_EQ(treeOf(U"[^]]"), "POr [PConcat [PAnyNot {getDoPa = #1, getPatternSet = \"]\"\"\"\"\"\"\"}]]");

  // Pattern text of the tree, and the counts (last group, last position).
  const struct {
    const char32_t* pattern;
    // The text is normalised, so it may differ from the input: "a{007}" prints as "a{7}", "a{2,2}"
    // as "a{2}", and "()" as "(())" because the empty content prints its own parentheses.
    const char* shown;
    // Group 0 means that there are no groups. A brace that does not start a bound is a literal and
    // takes a position: "a{,3}" counts a, {, comma, 3 and }, giving #5, while "a{2,}" is a bound
    // and stays at #1.
    const char* counts;
  } cases[] = {
      {U"^a$", "^a$", "(0,#3)"},
      {U"()", "(())", "(1,#0)"},
      {U"((a)(b))", "((a)(b))", "(3,#2)"},
      {U"a[b]c", "a[\"b\"\"\"\"\"\"\"]c", "(0,#3)"},
      {U"a{2}", "a{2}", "(0,#1)"},
      {U"a{2,}", "a{2,}", "(0,#1)"},
      {U"a{0}", "a{0}", "(0,#1)"},
      {U"a{007}", "a{7}", "(0,#1)"},
      {U"a{2,2}", "a{2}", "(0,#1)"},
      {U"a{}", "a{}", "(0,#3)"},
      {U"a{,3}", "a{,3}", "(0,#5)"},
      {U"a{x", "a{x", "(0,#3)"},
      {U"{", "{", "(0,#1)"},
      {U"}", "}", "(0,#1)"},
      {U"]", "]", "(0,#1)"},
      {U"\\n", "\\n", "(0,#1)"},
      {U"^*", "^*", "(0,#1)"},
      {U"$+", "$+", "(0,#1)"},
      {U".?", ".?", "(0,#1)"},
      {U"a\nb", "a\nb", "(0,#3)"},
      {U"\u00e9|x*", "\u00e9|x*", "(0,#2)"},
      {U"(a|b)+|c{1,3}", "(a|b)+|c{1,3}", "(1,#3)"},
  };
  for (const auto& c : cases) {
    auto r = RR::parseRegex(c.pattern);
    // The streamed message is evaluated only when the assertion fails, so left() is not called on
    // a successful parse.
    ASSERT_TRUE(r.isRight()) << platform::toUtf8(c.pattern) << ": " << platform::show(r.left());
    EXPECT_EQ(showPattern(r.right().first), c.shown);
    EXPECT_EQ(platform::show(r.right().second), c.counts) << c.shown;
  }
}

TEST(ParseRegex, RejectedPatternsAndWhere) {
  const struct {
    const char32_t* pattern;
    std::int64_t line, column;
  } cases[] = {
      {U"", 1, 1},      {U"|", 1, 1},      {U"a|", 1, 3},     {U"|a", 1, 1},     {U"a||b", 1, 3},
      {U"(|a)", 1, 2},  {U"(a|)", 1, 4},   {U"*a", 1, 1},     {U"+", 1, 1},      {U"?", 1, 1},
      {U")", 1, 1},     {U"(a", 1, 3},     {U"a)", 1, 2},     {U"a\\", 1, 3},    {U"a**", 1, 3},
      {U"a+?", 1, 3},   {U"a?{2}", 1, 5},  {U"a{2}*", 1, 5},  {U"a{3,2}", 1, 6}, {U"a{1", 1, 4},
      {U"a{1,2,3}", 1, 6}, {U"{1}", 1, 3}, {U"a{2}{3}", 1, 7}, {U"[", 1, 2},     {U"[^", 1, 3},
      {U"[]", 1, 3},    {U"[a", 1, 3},     {U"a\n)", 2, 1},   {U"\t)", 1, 9},    {U"{1", 1, 3},
  };
  for (const auto& c : cases) {
    auto r = RR::parseRegex(c.pattern);
    ASSERT_TRUE(r.isLeft()) << platform::toUtf8(c.pattern);
    // The pattern itself serves as the source name, which is why the error texts below begin with
    // it in quotes.
    EXPECT_EQ(r.left().errorPos().sourceName(), c.pattern);
    EXPECT_EQ(r.left().errorPos().sourceLine(), c.line) << platform::toUtf8(c.pattern);
    EXPECT_EQ(r.left().errorPos().sourceColumn(), c.column) << platform::toUtf8(c.pattern);
  }
}

TEST(ParseRegex, ErrorTexts) {
  // An empty pattern gives an empty source name, and the quoted prefix disappears altogether.
  EXPECT_EQ(errorOf(U""),
            "(line 1, column 1):\n"
            "unexpected end of input\n"
            "expecting empty () or anchor ^ or $ or an atom");
  EXPECT_EQ(errorOf(U"a)"),
            "\"a)\" (line 1, column 2):\n"
            "unexpected ')'\n"
            "expecting \"?\", \"+\", \"*\", \"{\", empty () or anchor ^ or $, an atom, \"|\" or end of input");
  EXPECT_EQ(errorOf(U"(a"),
            "\"(a\" (line 1, column 3):\n"
            "unexpected end of input\n"
            "expecting \"?\", \"+\", \"*\", \"{\", empty () or anchor ^ or $, an atom, \"|\" or \")\"");
  EXPECT_EQ(errorOf(U"{1"), "\"{1\" (line 1, column 3):\nunexpected '1'\nexpecting an atom");
  // A reversed range is reported after its end point has been read, so the column is that of the
  // closing bracket, not of 'z' or 'a'.
  EXPECT_EQ(errorOf(U"[z-a]"),
            "\"[z-a]\" (line 1, column 5):\n"
            "End point 'a' of dashed character range is less than starting point 'z'");
  // After a dash the "[" is taken as the end point, not as the start of a class. Its code is 91,
  // below 97 for 'a', so this is a reversed range.
  EXPECT_EQ(errorOf(U"[a-[:digit:]]"),
            "\"[a-[:digit:]]\" (line 1, column 5):\n"
            "End point '[' of dashed character range is less than starting point 'a'");
  // Inside the message the end points are escaped, as '\SOH' and '\255', while the source name
  // keeps the raw characters.
  EXPECT_EQ(errorOf(U"[\u00ff-\x01]"),
            "\"[\u00ff-\x01]\" (line 1, column 5):\n"
            "End point '\\SOH' of dashed character range is less than starting point '\\255'");
  EXPECT_EQ(errorOf(U"[a"),
            "\"[a\" (line 1, column 3):\n"
            "unexpected end of input\n"
            "expecting \"[:\", \"[=\", \"[.\" or \"]\"\n"
            "Failed to parse bracketed string");
}

TEST(ParseRegex, BracketExpressions) {
  // The bracket's set in its text form.
  const struct {
    const char32_t* pattern;
    // Four quoted parts in a fixed order: characters, classes, collating elements and equivalence
    // classes, each "" when there is nothing to show. A dash among the characters is printed after
    // the quotes. So "[--/]", a range from '-' to '/', gives "./" first and the dash last.
    // Characters are sorted without repeats: the unclosed class in "[[:alpha]" is read as plain
    // characters and gives ":[ahlp". Long runs are shortened, as in "!-,".
    const char* set;
    bool negated;
  } cases[] = {
      {U"[]]", "\"]\"\"\"\"\"\"\"", false},
      {U"[^]]", "\"]\"\"\"\"\"\"\"", true},
      {U"[]-a]", "\"]a\"\"\"\"\"\"\"-", false},
      {U"[a-]", "\"a\"\"\"\"\"\"\"-", false},
      {U"[-a]", "\"a\"\"\"\"\"\"\"-", false},
      {U"[a-c-e]", "\"abce\"\"\"\"\"\"\"-", false},
      {U"[--/]", "\"./\"\"\"\"\"\"\"-", false},
      {U"[!--]", "\"!-,\"\"\"\"\"\"\"-", false},
      {U"[a-a]", "\"a\"\"\"\"\"\"\"", false},
      {U"[^a]", "\"a\"\"\"\"\"\"\"", true},
      {U"[a^]", "\"^a\"\"\"\"\"\"\"", false},
      {U"[\\n]", "\"\\\\n\"\"\"\"\"\"\"", false},
      {U"[[:alpha:][:digit:]]", "\"\"\"[:\\\"alpha\\\":][:\\\"digit\\\":]\"\"\"\"\"", false},
      {U"[[:foo:]]", "\"\"\"[:\\\"foo\\\":]\"\"\"\"\"", false},
      {U"[[:alpha]", "\":[ahlp\"\"\"\"\"\"\"", false},
      {U"[[.-.][=e=]]", "\"\"\"\"\"[.\\\"-\\\".]\"\"[=\\\"e\\\"=]\"", false},
      {U"[[:]", "\":[\"\"\"\"\"\"\"", false},
  };
  for (const auto& c : cases) {
    auto r = RR::parseRegex(c.pattern);
    ASSERT_TRUE(r.isRight()) << platform::toUtf8(c.pattern) << ": " << platform::show(r.left());
    // Each pattern in the table is a single bracket, so it is the first item of the first
    // alternative.
    const auto& item = r.right().first.as<Pattern::POr>()->alternatives[0].as<Pattern::PConcat>()->items[0];
    // 11 is the constructor index of PAny and 12 that of PAnyNot. The set's text does not show
    // negation, so it has to be checked here.
    EXPECT_EQ(item.ctor(), c.negated ? 12u : 11u) << platform::toUtf8(c.pattern);
    EXPECT_EQ(platform::show(Pattern::getPatternSet(item)), c.set) << platform::toUtf8(c.pattern);
  }
  // [[::]] is the bracket of "[" and ":", then a literal "]".
  EXPECT_EQ(treeOf(U"[[::]]"),
            "POr [PConcat [PAny {getDoPa = #1, getPatternSet = \":[\"\"\"\"\"\"\"},"
            "PChar {getDoPa = #2, getPatternChar = ']'}]]");
  // Listed characters, classes and names are stored apart; absent fields stay absent.
  auto r = RR::parseRegex(U"[[.-.][=e=]]");
  const auto& s = Pattern::getPatternSet(r.right().first.as<Pattern::POr>()->alternatives[0].as<Pattern::PConcat>()->items[0]);
  EXPECT_FALSE(s.chars.has_value());
  EXPECT_FALSE(s.classes.has_value());
  EXPECT_TRUE(s.collatingElements.has_value());
}

// Each thread keeps the sets of the brackets it read lately, by their text:
// brackets written nearly alike, read again after others took their place,
// must still get their own sets.
TEST(ParseRegex, BracketSetsOfEarlierPatterns) {
  std::vector<std::u32string> ps = {U"[a-c]", U"[a-d]", U"[^a-c]", U"[]a-c]", U"[a-c-]", U"[[:alpha:]]", U"[[:alpha]",
                                    U"[[.a.]]", U"[[=a=]]", U"x[a-c]y[a-d]", U"[]]", U"[^]]"};
  // Adds 22 more brackets that differ in one character, making 34 patterns a round. The explicit
  // std::u32string matters: adding a char32_t to the bare literal would move the pointer instead
  // of appending.
  for (char32_t c = U'e'; c <= U'z'; ++c) ps.push_back(std::u32string(U"[a-") + c + U"]");
  // The first round reads each pattern fresh; the later ones come back to it after all the others
  // have been read, when a set kept under the wrong text would show.
  for (int round = 0; round < 3; ++round)
    for (const std::u32string& p : ps) {
      auto direct = RR::parseRegex(p);
      // The grammar's result serves as the reference for what parseRegex returned.
      auto grammar = RR::detail::parseRegexByGrammar(p);
      ASSERT_TRUE(direct.isRight() && grammar.isRight()) << platform::toUtf8(p);
      EXPECT_EQ(platform::show(direct.right().first), platform::show(grammar.right().first)) << platform::toUtf8(p);
    }
}

// Cuts the quoted source name off an error, so expectations need not repeat long patterns. The
// offset 2 skips the closing quote and the space. It suits errors of non-empty patterns, as the
// empty one has no quoted name.
std::string tail(const std::string& error) { return error.substr(error.find("\" (line") + 2); }

TEST(ParseRegex, Limits) {
  const std::string tooLarge = "Pattern too large: its size with repetitions expanded passes the limit of 262144";
  const std::string bound = "Bound too large: a repetition count passes the limit of 65535";
  // The size after the repetition rewrite is counted as the pattern is
  // read, and refused at the piece that passes the limit.
  const struct {
    const char32_t* pattern;
    // Where the offending piece begins. In "((a{1000}){1000}){3}" the inner group already comes to
    // at least 1000 * 1000 characters, so the refusal is at column 2, before the outer {3} counts.
    // For a bound it is the opening brace. The count 18446744073709551617 is 2^64 + 1, which would
    // wrap to an acceptable 1 if its digits were summed in 64 bits without a check.
    std::int64_t column;
    // A reference, so the two message strings above must outlive the table.
    const std::string& message;
  } refused[] = {
      {U"[\x01-\U0010ffff]", 2, tooLarge},  // at the range
      {U"[^ab\x01-\U0010ffff]", 5, tooLarge},
      {U"x[\x01-\U0003ffff]", 2, tooLarge},  // the bracket fits, the pattern does not
      {U"[\x01-\uffff][\x01-\uffff][\x01-\uffff]|[\x01-\uffff]", 17, tooLarge},  // the fourth of 65535
      {U"((a{1000}){1000}){3}", 2, tooLarge},
      {U"x(((((((((((((((((((a+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+", 7, tooLarge},
      {U"ab{65536}", 3, bound},
      {U"a{1,99999999999999999999999}", 2, bound},
      {U"a{18446744073709551617,}", 2, bound},
  };
  for (const auto& c : refused) {
    const std::string e = errorOf(c.pattern);
    EXPECT_EQ(tail(e), "(line 1, column " + std::to_string(c.column) + "):\n" + c.message) << e;
  }
  // Large patterns that must still be accepted: three brackets of 65535 characters make 196605,
  // and (a{100}){400} expands to 40000 copies of a.
  for (const char32_t* fits : {U"[\x01-\uffff][\x01-\uffff][\x01-\uffff]", U"a{0,40000}", U"(a{100}){400}",
                               U"(((((((((((((a+)+)+)+)+)+)+)+)+)+)+)+)+)+"}) {
    auto r = RR::parseRegex(fits);
    ASSERT_TRUE(r.isRight()) << platform::toUtf8(fits);
    EXPECT_LE(Pattern::rewrittenSize(r.right().first), RR::kMaxPatternSize);
    // The line above measures the size foreseen for the parsed tree; this one performs the rewrite
    // and measures its result, so the limit must hold for both.
    EXPECT_LE(Pattern::rewrittenSize(Pattern::starTrans(r.right().first)), RR::kMaxPatternSize);
  }

  // Groups nest up to the documented depth.
  auto groups = [](std::int64_t n) {
    std::u32string p(n, U'(');
    p += U'a';
    p.append(n, U')');
    return p;
  };
  auto deepest = RR::parseRegex(groups(RR::kMaxGroupDepth));
  ASSERT_TRUE(deepest.isRight());
  // Each nested group takes the next number, so the last group number equals the depth.
  EXPECT_EQ(deepest.right().second.first, RR::kMaxGroupDepth);
  // Column 101 is the first parenthesis beyond the limit: the refusal comes on opening the group,
  // before its content is read.
  EXPECT_EQ(tail(errorOf(groups(RR::kMaxGroupDepth + 1))),
            "(line 1, column 101):\nGroups nested too deeply: more than 100 levels");
}

// The direct reader against the grammar: for every pattern, the grammar's
// tree and counts or nothing, and nothing wherever the grammar refuses.
void expectDirectAgrees(const std::u32string& p) {
  auto byGrammar = RR::detail::parseRegexByGrammar(p);
  auto direct = RR::detail::parseRegexDirect(p);
  if (byGrammar.isLeft()) {
    EXPECT_FALSE(direct.has_value()) << platform::toUtf8(p) << " read directly, refused by the grammar";
    return;
  }
  // Declining is allowed even where the grammar accepts, so this helper alone cannot show that the
  // direct reader took a pattern. Callers that need that must check it themselves.
  if (!direct) return;
  EXPECT_TRUE(direct->first == byGrammar.right().first) << platform::toUtf8(p);
  EXPECT_EQ(direct->second, byGrammar.right().second) << platform::toUtf8(p);
}

TEST(ParseRegex, TheDirectReaderGivesTheGrammarsTreeOrLeavesThePatternToIt) {
  // Patterns of every kind the direct reader takes: it must take these.
  for (const char32_t* p :
       {U"a", U"a|b", U"^a$", U"()* ", U"((a)(b))", U"a{2,5}", U"a{3}", U"a{3,}", U"a{0}", U"\\(", U"[^]]", U"[]a]",
        U"[^]a-c]", U"[a-]", U"[--a]", U"[[:alpha:]_]", U"[[=e=][.-.]]", U"[[a]", U"[[:a]", U"[[:a:b]", U"[Z-[]",
        U"{", U"a{", U"a{x", U"a{,2}", U"a{}", U"}", U"]", U"^*", U"$+", U"()?", U"(a|b)*c",
        U"^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2}) \\[([A-Z]+)\\] ([a-z]+)-([0-9]+): ",
        U"(19|20)[0-9][0-9]-(0[1-9]|1[0-2])-(0[1-9]|[12][0-9]|3[01])", U"([a-z_]+)=([a-zA-Z0-9_./-]+)",
        U"^(([^:/?#\n]+):)?(//([^/?#\n]*))?([^?#\n]*)(\\?([^#\n]*))?(#([^\n]*))?", U"(error|warn(ing)?) code ([0-9]+)",
        U"[\x01-\uffff][\x01-\uffff][\x01-\uffff]", U"a{0,40000}", U"(a{100}){400}", U"\u00e9+[\u00e0-\u00ff]"}) {
    const std::u32string s(p);
    // Needed beside the comparison, which would pass without comparing anything if the direct
    // reader returned nothing.
    EXPECT_TRUE(RR::detail::parseRegexDirect(s).has_value()) << platform::toUtf8(s);
    expectDirectAgrees(s);
  }
  // Refused patterns, the limits on both sides of the line, and near-misses
  // of every construct.
  auto groups = [](std::int64_t n) {
    std::u32string p(n, U'(');
    p += U'a';
    p.append(n, U')');
    return p;
  };
  // The literals are wrapped because all elements of a braced list in a range-for must have one
  // type, and groups() returns std::u32string.
  for (const std::u32string& p :
       {std::u32string(U""), std::u32string(U"|"), std::u32string(U"a|"), std::u32string(U"|a"), std::u32string(U"(|a)"),
        std::u32string(U"(a|)"), std::u32string(U"*a"), std::u32string(U"a**"), std::u32string(U"a*{2}"),
        std::u32string(U"a{2}{3}"), std::u32string(U"a{1"), std::u32string(U"a{1,"), std::u32string(U"a{1,2"),
        std::u32string(U"a{2,1}"), std::u32string(U"a{1x}"), std::u32string(U"{1}"), std::u32string(U"a)"),
        std::u32string(U"(a"), std::u32string(U"(()"), std::u32string(U"\\"), std::u32string(U"["),
        std::u32string(U"[]"), std::u32string(U"[^]"), std::u32string(U"[a"), std::u32string(U"[z-a]"),
        std::u32string(U"[a-[:alpha:]]"), std::u32string(U"[[:alpha:"), std::u32string(U"ab{65536}"),
        std::u32string(U"a{1,99999999999999999999999}"), std::u32string(U"((a{1000}){1000}){3}"),
        std::u32string(U"[\x01-\U0010ffff]"), std::u32string(U"[\x01-\uffff][\x01-\uffff][\x01-\uffff]|[\x01-\uffff]"),
        std::u32string(U"x(((((((((((((((((((a+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+)+"), groups(RR::kMaxGroupDepth),
        groups(RR::kMaxGroupDepth + 1)})
    expectDirectAgrees(p);

  // Random patterns over the characters that mean something, and a few that do not.
  const std::u32string alphabet = U"ab()|*+?{},1[]^-:=.\\$0";
  // A fixed seed gives the same patterns on every run, so a failure can be repeated. It must not
  // be zero: the shifts and xors below would then yield zero for ever.
  std::uint64_t seed = 0x9e3779b97f4a7c15u;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  int taken = 0;
  for (int k = 0; k < 6000; ++k) {
    std::u32string p;
    // The length is drawn once, from 1 to 12, before any character. Changing the alphabet or the
    // order of draws changes the whole sequence, and with it the number counted in taken.
    for (std::uint64_t len = 1 + next() % 12; len > 0; --len) p += alphabet[next() % alphabet.size()];
    expectDirectAgrees(p);
    taken += RR::detail::parseRegexDirect(p).has_value() ? 1 : 0;
  }
  EXPECT_GT(taken, 150);  // the random patterns reach the direct reader's trees, not only its refusals
}

}  // namespace

}  // namespace read_regex_test
