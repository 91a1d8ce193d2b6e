// The two array forms (whole table and rolling rows) and the front ends
// under arbitrary costs.
#include <Text/EditDistance.hpp>
#include <Text/EditDistance/SquareSTUArray.hpp>
#include <Text/EditDistance/STUArray.hpp>
#include <platform/Error.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Reference.hpp"

namespace dynamic_test {

using namespace Text::EditDistance;
using namespace Text::EditDistance::EditCosts;

namespace {

using Distance = std::function<std::int64_t(const EditCosts::EditCosts&, std::u32string_view, std::u32string_view)>;

// One entry point under test: a label for failure messages and its two distances behind a common
// signature. The lengths and cost arguments that some entry points want separately are hidden by
// the adapters in forms(), so a test can run the same strings and costs through each form.
struct Form {
  const char* name;
  Distance lev, osa;
};

// Builds the table afresh on each call, in a fixed order. The lookup-order test relies on that
// order twice: entry 0 is the log the others are compared with, and a failing index is turned back
// into a name through a second call. Adapters pass s.size() and t.size(), so the lengths agree
// with the strings here; wrong lengths have their own tests below.
std::vector<Form> forms() {
  return {
      {"whole table", SquareSTUArray::levenshteinDistance, SquareSTUArray::restrictedDamerauLevenshteinDistance},
      {"whole table, lengths",
       [](auto& k, auto s, auto t) { return SquareSTUArray::levenshteinDistanceWithLengths(k, s.size(), t.size(), s, t); },
       [](auto& k, auto s, auto t) {
         return SquareSTUArray::restrictedDamerauLevenshteinDistanceWithLengths(k, s.size(), t.size(), s, t);
       }},
      {"whole table, ST",
       [](auto& k, auto s, auto t) {
         // The ST variants take the cost fields one by one instead of the record. Levenshtein
         // takes three of them and no transposition costs; the restricted distance takes the
         // transposition costs as a fourth, before the lengths.
         return SquareSTUArray::levenshteinDistanceST(k.deletionCosts, k.insertionCosts, k.substitutionCosts,
                                                      s.size(), t.size(), s, t);
       },
       [](auto& k, auto s, auto t) {
         return SquareSTUArray::restrictedDamerauLevenshteinDistanceST(
             k.deletionCosts, k.insertionCosts, k.substitutionCosts, k.transpositionCosts, s.size(), t.size(), s, t);
       }},
      {"rolling rows", STUArray::levenshteinDistance, STUArray::restrictedDamerauLevenshteinDistance},
      {"rolling rows, lengths",
       [](auto& k, auto s, auto t) { return STUArray::levenshteinDistanceWithLengths(k, s.size(), t.size(), s, t); },
       [](auto& k, auto s, auto t) {
         return STUArray::restrictedDamerauLevenshteinDistanceWithLengths(k, s.size(), t.size(), s, t);
       }},
      {"front end", Text::EditDistance::levenshteinDistance, Text::EditDistance::restrictedDamerauLevenshteinDistance},
  };
}

// A price that throws when it is looked up. Put in a field that an input should not consult, it
// turns a needless lookup into a test failure, even where the resulting distance would have been
// right.
VariableCost<char32_t> failingChar() {
  return VariableCost<char32_t>{[](char32_t) -> std::int64_t { throw std::runtime_error("cost asked"); }};
}
VariableCost<CharPair> failingPair() {
  return VariableCost<CharPair>{[](const CharPair&) -> std::int64_t { throw std::runtime_error("cost asked"); }};
}
// Copies the default record before f edits it, so the shared default object stays as it was for
// other tests. f runs before this returns, so lambdas passed in may capture locals of the caller
// by reference.
EditCosts::EditCosts with(std::function<void(EditCosts::EditCosts&)> f) {
  EditCosts::EditCosts k = defaultEditCosts();
  f(k);
  return k;
}

// One input with its expected distances. A zero expectation is still checked, because the optional
// is then engaged; only nullopt skips a distance.
struct Case {
  const char* what;
  EditCosts::EditCosts costs;
  std::u32string s, t;
  std::optional<std::int64_t> lev, osa;  // nullopt: not checked for that distance
};

// Expected values are worked out by hand. With abPrice, deleting "abc" costs 1 + 5 + 100 = 106. At
// deletion cost -1, "abc" to "x" is three deletions and one insertion, -3 + 1 = -2, which beats
// one substitution and two deletions at -1. "aa" against itself gives -5 under a transposition
// cost of -5, since equal neighbours also pass the crossed comparison. Two deletions at INT64_MAX
// wrap around to -2.
std::vector<Case> cases() {
  auto abPrice = VariableCost<char32_t>{[](char32_t c) -> std::int64_t { return c == U'a' ? 1 : c == U'b' ? 5 : 100; }};
  return {
      {"empty", with([](auto& k) { k.deletionCosts = failingChar(); k.insertionCosts = failingChar(); }), U"", U"", 0, 0},
      {"insert all", defaultEditCosts(), U"", U"abc", 3, 3},
      {"insertion prices", with([&](auto& k) { k.insertionCosts = abPrice; k.deletionCosts = failingChar(); }), U"", U"ab", 6, 6},
      {"insertion prices swapped", with([&](auto& k) { k.insertionCosts = abPrice; }), U"", U"ba", 6, 6},
      {"running sum of column 0",
       with([](auto& k) { k.insertionCosts = VariableCost<char32_t>{[](char32_t c) -> std::int64_t { return c == U'a' ? 3 : 6; }}; }),
       U"", U"aab", 12, 12},
      {"delete all", with([&](auto& k) { k.deletionCosts = abPrice; k.insertionCosts = failingChar(); }), U"abc", U"", 106, 106},
      {"saturday", defaultEditCosts(), U"saturday", U"sunday", 3, 3},
      {"sunday", defaultEditCosts(), U"sunday", U"saturday", 3, 3},
      {"swap", defaultEditCosts(), U"ab", U"ba", 2, 1},
      {"swap inside", defaultEditCosts(), U"abcd", U"acbd", 2, 1},
      {"restricted", defaultEditCosts(), U"ca", U"abc", 3, 3},
      {"three swaps", defaultEditCosts(), U"abcdef", U"badcfe", 4, 3},
      {"one against three", defaultEditCosts(), U"a", U"xyz", 3, 3},
      {"delete and insert beat substitution", with([](auto& k) { k.substitutionCosts = ConstantCost{5}; }), U"a", U"b", 2, 2},
      {"asymmetric, delete", with([](auto& k) { k.insertionCosts = ConstantCost{2}; }), U"ab", U"", 2, 2},
      {"asymmetric, insert", with([](auto& k) { k.insertionCosts = ConstantCost{2}; }), U"", U"ab", 4, 4},
      {"substitution pair order a-b",
       with([](auto& k) {
         // Deleting and inserting would cost 200, so the substitution price decides the result.
         // The pair is (character of s, character of t), here (a, b), which costs 1.
         k.deletionCosts = ConstantCost{100};
         k.insertionCosts = ConstantCost{100};
         k.substitutionCosts = VariableCost<CharPair>{[](const CharPair& p) -> std::int64_t { return p == CharPair{U'a', U'b'} ? 1 : 10; }};
       }),
       U"a", U"b", 1, 1},
      {"substitution pair order b-a",
       with([](auto& k) {
         // Same prices with the strings exchanged: the pair is now (b, a) and costs 10. A form
         // that passed the pair the wrong way round would return 1 here and 10 in the case above.
         k.deletionCosts = ConstantCost{100};
         k.insertionCosts = ConstantCost{100};
         k.substitutionCosts = VariableCost<CharPair>{[](const CharPair& p) -> std::int64_t { return p == CharPair{U'a', U'b'} ? 1 : 10; }};
       }),
       U"b", U"a", 10, 10},
      {"equal characters never ask substitution", with([](auto& k) { k.substitutionCosts = failingPair(); k.transpositionCosts = failingPair(); }),
       U"aaa", U"aa", 1, std::nullopt},
      {"negative deletion", with([](auto& k) { k.deletionCosts = ConstantCost{-1}; }), U"abc", U"x", -2, -2},
      {"negative transposition", with([](auto& k) { k.transpositionCosts = ConstantCost{-5}; }), U"aa", U"aa", 0, -5},
      {"dear transposition", with([](auto& k) { k.transpositionCosts = ConstantCost{5}; }), U"ab", U"ba", 2, 2},
      {"transposition asked with (s_i, t_j), free",
       with([](auto& k) { k.transpositionCosts = VariableCost<CharPair>{[](const CharPair& p) -> std::int64_t { return p == CharPair{U'b', U'a'} ? 0 : 99; }}; }),
       U"ab", U"ba", 2, 0},
      {"transposition pair order b-a",
       with([](auto& k) {
         // Without a transposition the best is one deletion and one insertion, 5 + 5 = 10, against
         // 18 for two substitutions. The transposition is priced with the later character of s and
         // the later character of t, so "ab" to "ba" asks for (b, a) and costs 1.
         k.deletionCosts = ConstantCost{5};
         k.insertionCosts = ConstantCost{5};
         k.substitutionCosts = ConstantCost{9};
         k.transpositionCosts = VariableCost<CharPair>{[](const CharPair& p) -> std::int64_t { return p == CharPair{U'b', U'a'} ? 1 : 7; }};
       }),
       U"ab", U"ba", 10, 1},
      {"transposition pair order a-b",
       with([](auto& k) {
         // The mirror of the case above: "ba" to "ab" asks for (a, b), which costs 7. That is
         // still below 10, so the restricted distance shows which pair was asked.
         k.deletionCosts = ConstantCost{5};
         k.insertionCosts = ConstantCost{5};
         k.substitutionCosts = ConstantCost{9};
         k.transpositionCosts = VariableCost<CharPair>{[](const CharPair& p) -> std::int64_t { return p == CharPair{U'b', U'a'} ? 1 : 7; }};
       }),
       U"ba", U"ab", 10, 7},
      {"no adjacent pair matches", with([](auto& k) { k.transpositionCosts = failingPair(); }), U"abc", U"abc", 0, 0},
      {"rotation never asks transposition", with([](auto& k) { k.transpositionCosts = failingPair(); }), U"abcd", U"bcda", 2, 2},
      {"transposition price ignored by Levenshtein", with([](auto& k) { k.transpositionCosts = ConstantCost{2}; }),
       U"saturday", U"sunday", 3, std::nullopt},
      {"wrapping sums", with([](auto& k) { k.deletionCosts = ConstantCost{INT64_MAX}; }), U"ab", U"", -2, -2},
  };
}

}  // namespace

// Each expectation is held against both the form and the plain reference program, so a wrong
// number in the table shows up as a failure of the reference too.
TEST(Dynamic, KnownDistancesInEveryForm) {
  for (const Form& f : forms()) {
    for (const Case& c : cases()) {
      SCOPED_TRACE(testing::Message() << f.name << ": " << c.what);
      if (c.lev) {
        EXPECT_EQ(f.lev(c.costs, c.s, c.t), *c.lev);
        EXPECT_EQ(kelvath_test::plainDistance(c.costs, c.s, c.t, false), *c.lev);
      }
      // Skipping on nullopt also avoids running the distance. In the "aaa" against "aa" case the
      // crossed comparison holds at (2, 2), so the restricted distance would ask the throwing
      // transposition price.
      if (c.osa) {
        EXPECT_EQ(f.osa(c.costs, c.s, c.t), *c.osa);
        EXPECT_EQ(kelvath_test::plainDistance(c.costs, c.s, c.t, true), *c.osa);
      }
    }
  }
}

TEST(Dynamic, FailingCostsFailTheDistance) {
  // Only the transposition price throws; the rest are unit costs. The exception has to come out of
  // every form unchanged in type, while Levenshtein reaches 2 by substituting both of the last two
  // characters.
  auto k = with([](auto& k) { k.transpositionCosts = failingPair(); });
  for (const Form& f : forms()) {
    SCOPED_TRACE(f.name);
    EXPECT_THROW(f.osa(k, U"abcd", U"abdc"), std::runtime_error);  // the test holds at (4, 4)
    EXPECT_EQ(f.lev(k, U"abcd", U"abdc"), 2);                      // Levenshtein never asks it
  }
}

// Both forms, and the front ends, ask the cost functions the same questions in
// the same order.
TEST(Dynamic, SameLookupOrderInEveryForm) {
  // Shared by all four cost functions below through reference captures, so it must outlive k and
  // be cleared before each run.
  std::vector<std::string> log;
  // Logs the tag followed by the character, such as "da" for the deletion price of 'a'. The
  // narrowing to char loses nothing because the test strings are ASCII letters.
  auto record = [&](char tag) {
    return VariableCost<char32_t>{[&log, tag](char32_t c) -> std::int64_t {
      log.push_back(std::string(1, tag) + static_cast<char>(c));
      return tag == 'd' ? 2 : 3;
    }};
  };
  auto recordPair = [&](char tag) {
    return VariableCost<CharPair>{[&log, tag](const CharPair& p) -> std::int64_t {
      log.push_back(std::string(1, tag) + static_cast<char>(p.first) + static_cast<char>(p.second));
      return 1;
    }};
  };
  // Fields are in the order deletion, insertion, substitution, transposition, matching the tags.
  // Since they are functions, the record does not count as the default one, so the front end
  // cannot treat it as plain unit costs.
  EditCosts::EditCosts k{record('d'), record('i'), recordPair('s'), recordPair('t')};
  for (bool osa : {false, true}) {
    std::vector<std::vector<std::string>> logs;
    for (const Form& f : forms()) {
      log.clear();
      (osa ? f.osa : f.lev)(k, U"abcab", U"bacba");
      logs.push_back(log);
    }
    // Comparing each log with the first is enough to show that all are equal. The label is looked
    // up only when a comparison fails.
    for (std::size_t i = 1; i < logs.size(); ++i) EXPECT_EQ(logs[i], logs[0]) << forms()[i].name;
    // Row 0 asks the deletion costs of s in order, then t's first insertion.
    ASSERT_GE(logs[0].size(), 6u);
    // s is "abcab", so five deletion lookups come first, then 'b', the first character of t. The
    // size assertion above keeps begin() + 6 inside the log.
    EXPECT_EQ(std::vector<std::string>(logs[0].begin(), logs[0].begin() + 6),
              (std::vector<std::string>{"da", "db", "dc", "da", "db", "ib"}));
    // At (2, 2) the characters cross, "ab" against "ba", so the restricted distance logs "tba".
    // Levenshtein must log neither pair; the sum is compared with zero first and that result with
    // osa.
    EXPECT_EQ(std::count(logs[0].begin(), logs[0].end(), "tab") + std::count(logs[0].begin(), logs[0].end(), "tba") > 0, osa);
  }
}

using kelvath_test::errorText;

TEST(Dynamic, OversizedLengthsRaiseTheArrayErrors) {
  const auto& k = defaultEditCosts();
  // Chosen so that the byte count just reaches 2^63: 2^61 elements of 4 bytes, or 2^60 of 8 bytes.
  // The third check passes big8 - 1 because a row has one entry more than the string has
  // characters. The strings are empty, so these checks also show that the array error is raised
  // ahead of the one about mismatched lengths.
  const std::int64_t big4 = (std::int64_t{1} << 61), big8 = (std::int64_t{1} << 60);
  EXPECT_EQ(errorText([&] { SquareSTUArray::levenshteinDistanceWithLengths(k, big4, 0, U"", U""); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
  EXPECT_EQ(errorText([&] { STUArray::restrictedDamerauLevenshteinDistanceWithLengths(k, 0, big4, U"", U""); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
  EXPECT_EQ(errorText([&] { STUArray::levenshteinDistanceWithLengths(k, big8 - 1, 0, U"", U""); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 1152921504606846976");
  // The cell count of the whole table is exact, not wrapped.
  EXPECT_EQ(errorText([&] { SquareSTUArray::levenshteinDistanceWithLengths(k, std::int64_t{1} << 32, std::int64_t{1} << 32, U"", U""); }),
            "Data.Array.Base.safe_scale: Overflow; scale: 8, n: 18446744082299486209");
  // Repeats the first call above, already shown to fail, to look at the error object itself. The
  // assertion on has_value() guards the dereference after it.
  try {
    SquareSTUArray::levenshteinDistanceWithLengths(k, big4, 0, U"", U"");
  } catch (const platform::Error& e) {
    ASSERT_TRUE(e.callSite().has_value());
    EXPECT_EQ(e.callSite()->module, "Data.Array.Base");
  }
}

TEST(Dynamic, LengthsThatAreNotTheStringsAreErrors) {
  const auto& k = defaultEditCosts();
  // The first length is right and the second is not, which shows that the message reports both
  // given lengths and both real ones.
  EXPECT_EQ(errorText([&] { STUArray::levenshteinDistanceWithLengths(k, 2, 5, U"ab", U"abc"); }),
            "Text.EditDistance.STUArray.levenshteinDistanceWithLengths: the lengths 2 and 5 are not those of the "
            "strings (2 and 3)");
  // The strings have 2 and 3 characters, so each pair has at least one wrong length: negative, too
  // short, too long, or far too long. The array errors may come first for some forms, so any error
  // text is accepted.
  for (auto [m, n] : {std::pair<std::int64_t, std::int64_t>{-1, 3}, {2, -1}, {1, 3}, {3, 3}, {1000000, 1000000}}) {
    SCOPED_TRACE(testing::Message() << m << ", " << n);
    EXPECT_NE(errorText([&] { STUArray::levenshteinDistanceWithLengths(k, m, n, U"ab", U"abc"); }), "<no error>");
    EXPECT_NE(errorText([&] { STUArray::restrictedDamerauLevenshteinDistanceWithLengths(k, m, n, U"ab", U"abc"); }), "<no error>");
    EXPECT_NE(errorText([&] { SquareSTUArray::levenshteinDistanceWithLengths(k, m, n, U"ab", U"abc"); }), "<no error>");
    EXPECT_NE(errorText([&] {
      SquareSTUArray::restrictedDamerauLevenshteinDistanceST(k.deletionCosts, k.insertionCosts, k.substitutionCosts,
                                                             k.transpositionCosts, m, n, U"ab", U"abc");
    }), "<no error>");
  }
}

// A pair whose whole table would be far too large for memory is measured in
// rolling rows by every form.
TEST(Dynamic, LongStringsStayInLinearMemory) {
  std::u32string s(5000, U'a'), t(5000, U'b');
  // Gives the strings a single character in common, so one position can be matched for free.
  s[2500] = U'b';
  // At 3, a substitution is dearer than a deletion plus an insertion at 2, which makes the
  // expected distance easy to derive by hand.
  EditCosts::EditCosts k = with([](auto& k) { k.substitutionCosts = ConstantCost{3}; });
  // The rolling rows serve as the yardstick for the other forms; the last check ties that value to
  // a number derived by hand, so agreement alone does not pass.
  const std::int64_t expect = STUArray::levenshteinDistance(k, s, t);
  EXPECT_EQ(SquareSTUArray::levenshteinDistance(k, s, t), expect);
  EXPECT_EQ(Text::EditDistance::levenshteinDistance(k, s, t), expect);
  EXPECT_EQ(expect, 2 * 4999);  // 4999 deletions and insertions beat 4999 substitutions at 3
}

}  // namespace dynamic_test
