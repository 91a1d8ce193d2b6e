// Every distance against the plain dynamic program, on many random pairs of
// many lengths: around one machine word (63, 64, 65), a few words, and
// several hundred characters.
#include <Text/EditDistance.hpp>
#include <Text/EditDistance/Bits.hpp>
#include <Text/EditDistance/SquareSTUArray.hpp>
#include <Text/EditDistance/STUArray.hpp>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Reference.hpp"

namespace cross_check_test {

using namespace Text::EditDistance;
using namespace Text::EditDistance::EditCosts;

namespace {

constexpr std::size_t kLengths[] = {0, 1, 2, 3, 7, 8, 31, 63, 64, 65, 66, 100, 127, 128, 129, 200, 257, 300, 513, 700};

/// Alphabets from two letters to a thousand code points, some beyond 255 and
/// beyond the basic plane.
std::vector<std::u32string> alphabets() {
  std::u32string wide;
  for (char32_t c = 0x4E00; c < 0x4E00 + 1000; ++c) wide += c;
  return {U"ab", U"acgt", U"abcdefghijklmnopqrstuvwxyz", U"a\u00e9\u0416\u4e2d\U0001F600\U00010400z", wide};
}

struct Generator {
  std::mt19937_64 rng{20261215};

  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

  std::u32string randomString(std::size_t n, const std::u32string& alphabet) {
    std::u32string s;
    for (std::size_t i = 0; i < n; ++i) s += alphabet[below(alphabet.size())];
    return s;
  }

  /// A copy of `s` with a few edits: substitutions, insertions, deletions and
  /// swaps of neighbours, so that distances are small and transpositions count.
  std::u32string mutate(std::u32string s, const std::u32string& alphabet) {
    std::size_t edits = 1 + below(1 + s.size() / 8);
    for (std::size_t e = 0; e < edits; ++e) {
      std::size_t kind = below(4), at = s.empty() ? 0 : below(s.size());
      if (kind == 0 && !s.empty()) s[at] = alphabet[below(alphabet.size())];
      if (kind == 1) s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), alphabet[below(alphabet.size())]);
      if (kind == 2 && !s.empty()) s.erase(at, 1);
      if (kind == 3 && at + 1 < s.size()) std::swap(s[at], s[at + 1]);
    }
    return s;
  }

  std::pair<std::u32string, std::u32string> pair() {
    static const std::vector<std::u32string> alpha = alphabets();
    const std::u32string& a = alpha[below(alpha.size())];
    std::u32string s = randomString(kLengths[below(std::size(kLengths))], a);
    std::u32string t = below(2) == 0 ? mutate(s, a) : randomString(kLengths[below(std::size(kLengths))], a);
    return {s, t};
  }

  Costs<char32_t> charCosts() {
    if (below(2) == 0) return ConstantCost{static_cast<std::int64_t>(below(5))};
    std::int64_t salt = static_cast<std::int64_t>(below(7));
    return VariableCost<char32_t>{[salt](char32_t c) -> std::int64_t { return (c * 7 + salt) % 5; }};
  }
  Costs<CharPair> pairCosts() {
    if (below(2) == 0) return ConstantCost{static_cast<std::int64_t>(below(5))};
    std::int64_t salt = static_cast<std::int64_t>(below(7));
    return VariableCost<CharPair>{
        [salt](const CharPair& p) -> std::int64_t { return (p.first * 3 + p.second * 5 + salt) % 6; }};
  }
};

}  // namespace

TEST(CrossCheck, UnitCostsAgreeWithThePlainProgram) {
  Generator g;
  // Every pair of listed lengths once, then random ones.
  std::vector<std::pair<std::u32string, std::u32string>> pairs;
  for (std::size_t m : kLengths)
    for (std::size_t n : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{300}})
      pairs.emplace_back(g.randomString(m, U"acgt"), g.randomString(n, U"acgt"));
  for (int i = 0; i < 400; ++i) pairs.push_back(g.pair());
  for (const auto& [s, t] : pairs) {
    SCOPED_TRACE(testing::Message() << s.size() << " / " << t.size());
    const std::int64_t lev = kelvath_test::plainUnit(s, t, false), osa = kelvath_test::plainUnit(s, t, true);
    ASSERT_EQ(Bits::levenshteinDistance(s, t), lev);
    ASSERT_EQ(Bits::restrictedDamerauLevenshteinDistance(s, t), osa);
    ASSERT_EQ(Text::EditDistance::levenshteinDistance(defaultEditCosts(), s, t), lev);
    ASSERT_EQ(Text::EditDistance::restrictedDamerauLevenshteinDistance(defaultEditCosts(), s, t), osa);
    ASSERT_EQ(SquareSTUArray::levenshteinDistance(defaultEditCosts(), s, t), lev);
    ASSERT_EQ(STUArray::restrictedDamerauLevenshteinDistance(defaultEditCosts(), s, t), osa);
  }
}

TEST(CrossCheck, ArbitraryCostsAgreeWithThePlainProgram) {
  Generator g;
  for (int i = 0; i < 200; ++i) {
    auto [s, t] = g.pair();
    EditCosts::EditCosts k{g.charCosts(), g.charCosts(), g.pairCosts(), g.pairCosts()};
    SCOPED_TRACE(testing::Message() << i << ": " << s.size() << " / " << t.size());
    const std::int64_t lev = kelvath_test::plainDistance(k, s, t, false), osa = kelvath_test::plainDistance(k, s, t, true);
    ASSERT_EQ(SquareSTUArray::levenshteinDistance(k, s, t), lev);
    ASSERT_EQ(SquareSTUArray::restrictedDamerauLevenshteinDistance(k, s, t), osa);
    ASSERT_EQ(STUArray::levenshteinDistance(k, s, t), lev);
    ASSERT_EQ(STUArray::restrictedDamerauLevenshteinDistance(k, s, t), osa);
    ASSERT_EQ(Text::EditDistance::levenshteinDistance(k, s, t), lev);
    ASSERT_EQ(Text::EditDistance::restrictedDamerauLevenshteinDistance(k, s, t), osa);
  }
}

// Long pairs a given number of edits apart, so that distances fall on both
// sides of the thresholds a long pattern is first tried with.
TEST(CrossCheck, LongNearPairsAgreeWithThePlainProgram) {
  Generator g;
  static const std::vector<std::u32string> alpha = alphabets();
  for (int i = 0; i < 60; ++i) {
    const std::u32string& a = alpha[g.below(alpha.size())];
    std::u32string s = g.randomString(65 + g.below(1100), a), t = s;
    const std::size_t edits = g.below(300);
    for (std::size_t e = 0; e < edits; ++e) {
      const std::size_t at = g.below(t.size());
      switch (g.below(4)) {
        case 0: t[at] = a[g.below(a.size())]; break;
        case 1: t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), a[g.below(a.size())]); break;
        case 2: if (t.size() > 1) t.erase(at, 1); break;
        default: if (at + 1 < t.size()) std::swap(t[at], t[at + 1]);
      }
    }
    if (g.below(3) == 0) std::swap(s, t);
    SCOPED_TRACE(testing::Message() << i << ": " << s.size() << " / " << t.size());
    const std::int64_t lev = kelvath_test::plainUnit(s, t, false), osa = kelvath_test::plainUnit(s, t, true);
    ASSERT_EQ(Bits::levenshteinDistance(s, t), lev);
    ASSERT_EQ(Text::EditDistance::levenshteinDistance(defaultEditCosts(), t, s), lev);
    ASSERT_EQ(Bits::restrictedDamerauLevenshteinDistance(s, t), osa);
    ASSERT_EQ(Text::EditDistance::restrictedDamerauLevenshteinDistance(defaultEditCosts(), t, s), osa);
  }
}

// Edits bunched at one end mislead a guess of the distance from the first
// columns: too low when they come last, too high when they come first.
TEST(CrossCheck, BunchedEditsAgreeWithThePlainProgram) {
  Generator g;
  const std::u32string base = g.randomString(900, U"acgt");
  for (std::size_t edits : {63, 64, 65, 129, 200}) {
    for (bool atEnd : {false, true}) {
      std::u32string t = base;
      for (std::size_t e = 0; e < edits; ++e) {
        const std::size_t at = atEnd ? t.size() - 1 - g.below(250) : g.below(250);
        if (e % 3 == 2 && at + 1 < t.size())
          std::swap(t[at], t[at + 1]);
        else
          t[at] = t[at] == U'x' ? U'y' : U'x';
      }
      SCOPED_TRACE(testing::Message() << edits << (atEnd ? " at the end" : " at the start"));
      ASSERT_EQ(Bits::levenshteinDistance(base, t), kelvath_test::plainUnit(base, t, false));
      const std::u32string longer = base + std::u32string(70, U't');  // lengths 70 apart
      ASSERT_EQ(Bits::levenshteinDistance(longer, t), kelvath_test::plainUnit(longer, t, false));
      ASSERT_EQ(Bits::restrictedDamerauLevenshteinDistance(base, t), kelvath_test::plainUnit(base, t, true));
      ASSERT_EQ(Bits::restrictedDamerauLevenshteinDistance(longer, t), kelvath_test::plainUnit(longer, t, true));
    }
  }
}

// The common ends are skipped several characters at a time: one edit at
// every place of strings around those steps, with characters that differ
// only in their low or only in their high bits, must give the plain results.
TEST(CrossCheck, OneEditAtEveryPlaceAgreesWithThePlainProgram) {
  const char32_t base[] = {U'a', U'b', U'c', U'd', U'\u4e2d', U'\U0001F600', U'e', U'f', U'g'};
  const std::pair<char32_t, char32_t> swaps[] = {{U'a', U'b'}, {U'a', U'a' + 0x10000}, {U'\u4e2d', U'\u4e2e'}};
  for (std::size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 12, 63, 64, 65, 70, 130}) {
    std::u32string s;
    for (std::size_t i = 0; i < n; ++i) s += base[i % std::size(base)];
    for (std::size_t at = 0; at < n; ++at) {
      std::vector<std::u32string> others;
      for (auto [from, to] : swaps) {
        std::u32string t = s;
        t[at] = t[at] == from ? to : from;
        others.push_back(t);
      }
      others.push_back(s.substr(0, at) + s.substr(at + 1));       // a deletion
      others.push_back(s.substr(0, at) + U'z' + s.substr(at));    // an insertion
      if (at + 1 < n) others.push_back(s.substr(0, at) + s[at + 1] + s[at] + s.substr(at + 2));  // a swap
      for (const std::u32string& t : others) {
        SCOPED_TRACE(testing::Message() << n << " at " << at);
        ASSERT_EQ(Bits::levenshteinDistance(s, t), kelvath_test::plainUnit(s, t, false));
        ASSERT_EQ(Bits::levenshteinDistance(t, s), kelvath_test::plainUnit(t, s, false));
        ASSERT_EQ(Bits::restrictedDamerauLevenshteinDistance(s, t), kelvath_test::plainUnit(s, t, true));
      }
    }
  }
}

// Long pairs far apart, where a long pattern is computed in a band that the
// running bound on the distance narrows: unrelated strings, strings with three
// edits in ten, one string much longer than the other, and a long run
// inserted in the middle (an alignment crossing many words in one column),
// with neighbours swapped so that transpositions count.
TEST(CrossCheck, LongFarPairsAgreeWithTheRowProgram) {
  Generator g;
  static const std::vector<std::u32string> alpha = alphabets();
  auto edited = [&](std::u32string t, const std::u32string& a, std::size_t edits) {
    for (std::size_t e = 0; e < edits && !t.empty(); ++e) {
      const std::size_t at = g.below(t.size());
      switch (g.below(4)) {
        case 0: t[at] = a[g.below(a.size())]; break;
        case 1: t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), a[g.below(a.size())]); break;
        case 2: t.erase(at, 1); break;
        default: if (at + 1 < t.size()) std::swap(t[at], t[at + 1]);
      }
    }
    return t;
  };
  std::vector<std::pair<std::u32string, std::u32string>> pairs;
  for (std::size_t n : {193, 640, 1500}) {
    for (std::size_t k = 0; k < alpha.size(); ++k) {
      const std::u32string& a = alpha[k];
      const std::u32string s = g.randomString(n, a);
      pairs.emplace_back(s, g.randomString(n, a));
      pairs.emplace_back(s, g.randomString(n + n / 3 + g.below(200), a));
      pairs.emplace_back(s, edited(s, a, n * 3 / 10));
      pairs.emplace_back(s.substr(0, n / 2) + g.randomString(n / 3, a) + s.substr(n / 2), edited(s, a, n / 50));
    }
  }
  for (const auto& [s, t] : pairs) {
    SCOPED_TRACE(testing::Message() << s.size() << " / " << t.size());
    const std::int64_t lev = kelvath_test::rowsUnit(s, t, false), osa = kelvath_test::rowsUnit(s, t, true);
    ASSERT_EQ(Bits::levenshteinDistance(s, t), lev);
    ASSERT_EQ(Bits::levenshteinDistance(t, s), lev);
    ASSERT_EQ(Bits::restrictedDamerauLevenshteinDistance(s, t), osa);
    ASSERT_EQ(Bits::restrictedDamerauLevenshteinDistance(t, s), osa);
  }
}

}  // namespace cross_check_test
