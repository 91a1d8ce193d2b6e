// The dynamic-programming distances under arbitrary costs, written once for
// both storages: the whole (m+1) x (n+1) table, or rolling rows.
//
// Row j of the table holds, at entry i, the least cost of turning the first
// i characters of s into the first j characters of t. Entries of one row lie
// `stride` cells apart: 1 for a rolling row, n + 1 in the whole table, whose
// cell (i, j) is at i(n + 1) + j.
//
// Costs are consulted in one fixed order: the deletion costs of s (row 0),
// then for each character of t its insertion cost (entry 0 of its row)
// followed by the cells of the row, each asking deletion, insertion,
// substitution (unequal characters only) and transposition (only where the
// two adjacent pairs match crosswise).
#pragma once

#include <Text/EditDistance/EditCosts.hpp>

#include "Errors.hpp"

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

namespace Text::EditDistance::detail {

using EditCosts::CharPair;
using EditCosts::Costs;

/// Sums of costs wrap around at 64 bits.
inline std::int64_t add(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
inline std::int64_t smaller(std::int64_t a, std::int64_t b) { return b < a ? b : a; }

/// Prices looked up from the cost fields at every use.
struct LookedUp {
  const Costs<char32_t>& del;
  const Costs<char32_t>& ins;
  const Costs<CharPair>& sub;
  const Costs<CharPair>* tr;  // null for the Levenshtein distance
  std::int64_t deletion(char32_t a) const { return del(a); }
  std::int64_t insertion(char32_t c) const { return ins(c); }
  std::int64_t substitution(char32_t a, char32_t c) const { return sub(CharPair{a, c}); }
  std::int64_t transposition(char32_t a, char32_t c) const { return (*tr)(CharPair{a, c}); }
};

/// Constant prices: a lookup that asks nothing and calls nothing.
struct Constant {
  std::int64_t del, ins, sub, tr;
  std::int64_t deletion(char32_t) const { return del; }
  std::int64_t insertion(char32_t) const { return ins; }
  std::int64_t substitution(char32_t, char32_t) const { return sub; }
  std::int64_t transposition(char32_t, char32_t) const { return tr; }
};

/// `rows` gives row j as `rows.row(j)` (entry i at `row[i * rows.stride()]`).
template <bool Transpositions, class Prices, class Rows>
std::int64_t fill(const Prices& cost, std::u32string_view s, std::u32string_view t, Rows& rows) {
  const std::size_t m = s.size(), n = t.size();
  const std::size_t st = rows.stride();
  std::int64_t* r0 = rows.row(0);
  r0[0] = 0;
  for (std::size_t i = 1; i <= m; ++i) r0[i * st] = add(r0[(i - 1) * st], cost.deletion(s[i - 1]));
  if (n == 0) return r0[m * st];
  for (std::size_t j = 1; j <= n; ++j) {
    const char32_t c = t[j - 1];
    std::int64_t* const cur = rows.row(j);
    const std::int64_t* const prev = rows.row(j - 1);
    const std::int64_t* const prev2 = Transpositions && j >= 2 ? rows.row(j - 2) : nullptr;
    const char32_t p = j >= 2 ? t[j - 2] : 0;
    cur[0] = add(prev[0], cost.insertion(c));
    std::int64_t left = cur[0];
    if constexpr (std::is_same_v<Prices, Constant>) {
      // Constant prices ask nothing, so the step is written without a branch
      // on the characters: the carried chain through `left` stays a chain of
      // additions and minima.
      const std::int64_t d = cost.del, e = cost.ins, sub = cost.sub, tr = cost.tr;
      for (std::size_t i = 1; i <= m; ++i) {
        const char32_t a = s[i - 1];
        const std::int64_t diag = prev[(i - 1) * st];
        const std::int64_t best = smaller(add(prev[i * st], e), add(diag, a == c ? 0 : sub));
        std::int64_t h = smaller(add(left, d), best);
        if constexpr (Transpositions) {
          if (j >= 2 && i >= 2) {
            const bool swapped = (p == a) & (s[i - 2] == c);
            const std::int64_t viaSwap = add(prev2[(i - 2) * st], tr);
            h = swapped ? smaller(h, viaSwap) : h;
          }
        }
        cur[i * st] = h;
        left = h;
      }
    } else {
      for (std::size_t i = 1; i <= m; ++i) {
        const char32_t a = s[i - 1];
        const std::int64_t d = cost.deletion(a);
        const std::int64_t e = cost.insertion(c);
        const std::int64_t best = smaller(add(left, d), add(prev[i * st], e));
        const std::int64_t diag = prev[(i - 1) * st];
        std::int64_t h = a == c ? smaller(best, diag) : smaller(best, add(diag, cost.substitution(a, c)));
        if constexpr (Transpositions) {
          if (j >= 2 && i >= 2 && p == a && s[i - 2] == c)
            h = smaller(h, add(prev2[(i - 2) * st], cost.transposition(a, c)));
        }
        cur[i * st] = h;
        left = h;
      }
    }
  }
  return rows.row(n)[m * st];
}

/// Runs `fill` with the cheapest lookup the costs allow.
template <bool Transpositions, class Rows>
std::int64_t run(const Costs<char32_t>& del, const Costs<char32_t>& ins, const Costs<CharPair>& sub,
                 const Costs<CharPair>* tr, std::u32string_view s, std::u32string_view t, Rows& rows) {
  const auto* cd = del.constant();
  const auto* ci = ins.constant();
  const auto* cs = sub.constant();
  const auto* ct = tr != nullptr ? tr->constant() : nullptr;
  if (cd && ci && cs && (!Transpositions || ct))
    return fill<Transpositions>(Constant{cd->value, ci->value, cs->value, ct ? ct->value : 0}, s, t, rows);
  return fill<Transpositions>(LookedUp{del, ins, sub, tr}, s, t, rows);
}

/// Rolling storage: `k` rows (2, or 3 when a transposition reaches back two
/// rows) of m + 1 cells, taken in turn. Every row but the first is made only
/// when t is not empty.
class RollingRows {
 public:
  RollingRows(std::size_t m, std::size_t n, std::size_t k) : width_(m + 1), k_(n == 0 ? 1 : k) {
    cells_ = std::make_unique_for_overwrite<std::int64_t[]>(width_ * k_);
  }
  static constexpr std::size_t stride() { return 1; }
  std::int64_t* row(std::size_t j) { return cells_.get() + (j % k_) * width_; }

 private:
  std::size_t width_, k_;
  std::unique_ptr<std::int64_t[]> cells_;
};

/// The whole table, cell (i, j) at i(n + 1) + j.
class WholeTable {
 public:
  WholeTable(std::size_t m, std::size_t n) : stride_(n + 1) {
    cells_ = std::make_unique_for_overwrite<std::int64_t[]>((m + 1) * (n + 1));
  }
  std::size_t stride() const { return stride_; }
  std::int64_t* row(std::size_t j) { return cells_.get() + j; }

 private:
  std::size_t stride_;
  std::unique_ptr<std::int64_t[]> cells_;
};

/// Above this many cells the whole table gives way to rolling rows: the
/// result and the order of the cost lookups are the same, and memory stays
/// linear in the strings.
constexpr std::size_t kWholeTableLimit = std::size_t{1} << 24;

/// The size tests of the array forms, in their order, then the test that the
/// lengths are those of the strings. `cells` is the number of 8-byte cells
/// the form asks for, as a function of the two clamped counts.
template <class Cells>
void checkLengths(const char* function, std::int64_t m, std::int64_t n, std::u32string_view s,
                  std::u32string_view t, Cells cells) {
  const std::int64_t km = m < 0 ? 0 : m, kn = n < 0 ? 0 : n;
  checkScale(4, static_cast<unsigned __int128>(km));
  checkScale(4, static_cast<unsigned __int128>(kn));
  checkScale(8, cells(m, n));
  if (m < 0 || n < 0 || static_cast<std::size_t>(m) != s.size() || static_cast<std::size_t>(n) != t.size())
    wrongLengths(function, m, n, s.size(), t.size());
}

}  // namespace Text::EditDistance::detail
