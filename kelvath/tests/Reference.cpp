// The plain dynamic programs of Reference.hpp.
#include "Reference.hpp"

namespace kelvath_test {

/// Distance from s to t; transpositions when `osa`.
std::int64_t plainDistance(const EditCosts& k, const std::u32string& s, const std::u32string& t, bool osa) {
  const std::size_t m = s.size(), n = t.size();
  // d[j][i] is the distance from the first i characters of s to the first j of t, so rows follow t
  // and the answer is d[n][m].
  std::vector<std::vector<std::int64_t>> d(n + 1, std::vector<std::int64_t>(m + 1, 0));
  for (std::size_t i = 1; i <= m; ++i) d[0][i] = wrapAdd(d[0][i - 1], k.deletionCosts(s[i - 1]));
  for (std::size_t j = 1; j <= n; ++j) {
    d[j][0] = wrapAdd(d[j - 1][0], k.insertionCosts(t[j - 1]));
    for (std::size_t i = 1; i <= m; ++i) {
      std::int64_t del = wrapAdd(d[j][i - 1], k.deletionCosts(s[i - 1]));
      std::int64_t ins = wrapAdd(d[j - 1][i], k.insertionCosts(t[j - 1]));
      std::int64_t v = std::min(del, ins);
      // Equal characters take the diagonal for free without asking the substitution price, which
      // may throw.
      std::int64_t sub = s[i - 1] == t[j - 1] ? d[j - 1][i - 1]
                                              : wrapAdd(d[j - 1][i - 1], k.substitutionCosts(CharPair{s[i - 1], t[j - 1]}));
      v = std::min(v, sub);
      // The bounds on i and j come first, as they protect the s[i - 2] and t[j - 2] reads.
      if (osa && i >= 2 && j >= 2 && s[i - 1] == t[j - 2] && s[i - 2] == t[j - 1])
        v = std::min(v, wrapAdd(d[j - 2][i - 2], k.transpositionCosts(CharPair{s[i - 1], t[j - 1]})));
      d[j][i] = v;
    }
  }
  return d[n][m];
}

/// Unit costs.
std::int64_t plainUnit(const std::u32string& s, const std::u32string& t, bool osa) {
  return plainDistance(Text::EditDistance::EditCosts::defaultEditCosts(), s, t, osa);
}

/// Unit costs in three rows of the table, for pairs too long for the whole one.
std::int64_t rowsUnit(const std::u32string& s, const std::u32string& t, bool osa) {
  const std::size_t m = s.size();
  // before, prev and cur are rows j - 2, j - 1 and j. before holds no real row until j is 2, which
  // the j >= 2 test below respects.
  std::vector<std::int64_t> before(m + 1), prev(m + 1), cur(m + 1);
  for (std::size_t i = 0; i <= m; ++i) prev[i] = static_cast<std::int64_t>(i);
  for (std::size_t j = 1; j <= t.size(); ++j) {
    cur[0] = static_cast<std::int64_t>(j);
    for (std::size_t i = 1; i <= m; ++i) {
      std::int64_t v = std::min({cur[i - 1] + 1, prev[i] + 1, prev[i - 1] + (s[i - 1] == t[j - 1] ? 0 : 1)});
      if (osa && i >= 2 && j >= 2 && s[i - 1] == t[j - 2] && s[i - 2] == t[j - 1]) v = std::min(v, before[i - 2] + 1);
      cur[i] = v;
    }
    // After both swaps before is row j - 1, prev is row j, and cur is an old row to overwrite.
    before.swap(prev);
    prev.swap(cur);
  }
  // The last finished row is in prev; for an empty t that is the initial row, giving m.
  return prev[m];
}

}  // namespace kelvath_test
