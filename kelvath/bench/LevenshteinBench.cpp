// Unit-cost distances: kelvath beside edlib (Levenshtein, when it is
// installed), a textbook bit-parallel implementation written here (one
// machine word up to 64 characters, blocks of words beyond, common prefix
// and suffix trimmed; Levenshtein and the restricted Damerau-Levenshtein
// distance) and a plain two-row dynamic program (short pairs only), on pairs
// of 8 to 100,000 characters over a four-letter alphabet. Kinds of pairs: a
// random string and a copy with about one edit in a hundred ("near"), one in
// ten ("similar") or three in ten ("far"), and two independent random strings
// ("random"). A constant-cost dynamic program (costs other than one) runs
// beside the plain one. The ratios (kelvath CPU time / peer CPU time, medians
// when the runs are repeated) are printed at the end.
#include <Text/EditDistance.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#ifdef KELVATH_BENCH_EDLIB
#include <edlib.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Lengths of 64 and 65 sit on either side of the one-word limit in textbook, so the cost of going
// from one machine word to two shows up in the table.
constexpr int kLengths[] = {8, 32, 64, 65, 128, 500, 1000, 5000, 20000, 100000};
constexpr int kPlainLimit = 1000;  // the plain program is quadratic
const char* const kKinds[] = {"near", "similar", "far", "random"};
// Indexed by kind, in step with kKinds; a rate that is not positive makes makePair draw the second
// string independently.
constexpr double kRates[] = {0.01, 0.1, 0.3, -1};

struct Pair {
  std::string a, b;        // bytes, for edlib and the textbook peer
  std::u32string ua, ub;   // code points, for kelvath and the plain program
};

Pair makePair(int n, int kind) {
  // The seed differs for each (n, kind) because kind stays below 8, and it is fixed, so every run
  // measures the same strings.
  std::mt19937_64 rng(static_cast<std::uint64_t>(n) * 8 + static_cast<std::uint64_t>(kind));
  const char alphabet[] = "acgt";
  auto pick = [&] { return alphabet[rng() % 4]; };
  std::string a, b;
  for (int i = 0; i < n; ++i) a += pick();
  if (kRates[kind] > 0) {
    // Each position of a is kept, replaced, dropped or followed by an
    // inserted letter, the edits spread at random at the given rate.
    const double rate = kRates[kind];
    for (char c : a) {
      // At rate 0.01 the draws 10000 to 999999 keep the letter, which is 99 in 100.
      if (static_cast<double>(rng() % 1000000) >= rate * 1e6) {
        b += c;
        continue;
      }
      switch (rng() % 3) {
        // The letter picked may equal c, so slightly fewer real edits are made than the rate
        // suggests.
        case 0: b += pick(); break;
        case 1: b += c, b += pick(); break;
        default: break;
      }
    }
    if (b == a) b[b.size() / 2] = b[b.size() / 2] == 'a' ? 'c' : 'a';  // at least one edit
  } else {
    for (int i = 0; i < n; ++i) b += pick();
  }
  return {a, b, std::u32string(a.begin(), a.end()), std::u32string(b.begin(), b.end())};
}

const Pair& pairFor(int n, int kind) {
  // References into a std::map survive later insertions, so the Pair handed out stays valid while
  // other pairs are added.
  static std::map<std::pair<int, int>, Pair> cache;
  auto it = cache.find({n, kind});
  if (it == cache.end()) it = cache.emplace(std::pair{n, kind}, makePair(n, kind)).first;
  return it->second;
}

// ---- the textbook bit-parallel peer --------------------------------------------

using Word = std::uint64_t;

template <bool Transpositions>
std::int64_t textbook(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty() && a.front() == b.front()) a.remove_prefix(1), b.remove_prefix(1);
  while (!a.empty() && !b.empty() && a.back() == b.back()) a.remove_suffix(1), b.remove_suffix(1);
  // The shorter string becomes the pattern, which keeps the vectors small; unit-cost distances are
  // the same in both directions.
  if (a.size() > b.size()) std::swap(a, b);
  const std::size_t m = a.size();
  // Beyond the plain answer, this return keeps the shifts by m - 1 below from underflowing.
  if (m == 0) return static_cast<std::int64_t>(b.size());
  // d follows the bottom cell of the distance table, which is m before any character of b is read.
  std::int64_t d = static_cast<std::int64_t>(m);
  if (m <= 64) {
    Word peq[256] = {};
    for (std::size_t i = 0; i < m; ++i) peq[static_cast<unsigned char>(a[i])] |= Word{1} << i;
    const Word top = Word{1} << (m - 1);
    // All ones in vp say that the first column grows by one per row. Bits above the pattern are
    // harmless, since carries and shifts only move upwards.
    Word vp = ~Word{0}, vn = 0, prevD0 = 0, prevPM = 0;
    for (char c : b) {
      const Word pm = peq[static_cast<unsigned char>(c)];
      // A set bit in d0 marks a cell equal to its upper-left neighbour. The addition carries a
      // match up through a run of vp bits: in four bits, pm 0001 and vp 1111 add to 0000, and the
      // xor gives 1111.
      Word d0 = (((pm & vp) + vp) ^ vp) | pm | vn;
      if constexpr (Transpositions) {
        // Bit i is set when pattern character i equals the previous text character and character i
        // - 1 equals the current one, unless the earlier diagonal was already free. For "ab"
        // against "ba" this sets bit 1 in the second step, so d stays at 1 instead of rising to 2.
        d0 |= ((~prevD0 & pm) << 1) & prevPM;
        prevD0 = d0;
        prevPM = pm;
      }
      // The horizontal differences come from the old vp and vn, so they must be taken before those
      // are overwritten.
      const Word hp = vn | ~(d0 | vp), hn = d0 & vp;
      d += (hp & top) != 0;
      d -= (hn & top) != 0;
      // The shift lines each difference up with the row below; the 1 put in at the bottom is the
      // top row of the table, which grows by one per character of b.
      const Word x = (hp << 1) | 1;
      vn = d0 & x;
      vp = (hn << 1) | ~(d0 | x);
    }
    return d;
  }
  const std::size_t w = (m + 63) / 64;
  std::vector<Word> peq(256 * w, 0);
  // The w words of one character lie side by side, so the scan below needs a single pointer per
  // text character.
  for (std::size_t i = 0; i < m; ++i) peq[static_cast<unsigned char>(a[i]) * w + i / 64] |= Word{1} << (i % 64);
  std::vector<Word> vp(w, ~Word{0}), vn(w, 0), prevD0(w, 0), prevPM(w, 0);
  // For m = 65 this is 0: the last row is the lowest bit of the second word.
  const unsigned topShift = static_cast<unsigned>((m - 1) % 64);
  for (char c : b) {
    const Word* pm = &peq[static_cast<unsigned char>(c) * w];
    // These carry bits from one word to the next, lowest word first; hpIn starts at 1 for the
    // growing top row. hp and hn live outside the inner loop because the last word's values update
    // d.
    Word carry = 0, hpIn = 1, hnIn = 0, trIn = 0, hp = 0, hn = 0;
    for (std::size_t k = 0; k < w; ++k) {
      const Word p = pm[k], v = vp[k], n = vn[k];
      const Word x1 = p & v;
      const Word s1 = x1 + v, s = s1 + carry;
      // An unsigned sum smaller than its operand has wrapped; at most one of the two additions can
      // do so.
      carry = (s1 < x1) | (s < s1);
      Word d0 = (s ^ v) | p | n;
      if constexpr (Transpositions) {
        const Word t = ~prevD0[k] & p;
        d0 |= ((t << 1) | trIn) & prevPM[k];
        trIn = t >> 63;
        prevD0[k] = d0;
        prevPM[k] = p;
      }
      hp = n | ~(d0 | v);
      hn = d0 & v;
      const Word x = (hp << 1) | hpIn;
      // Saved only after x has used the bit from the word below.
      hpIn = hp >> 63;
      vn[k] = d0 & x;
      vp[k] = ((hn << 1) | hnIn) | ~(d0 | x);
      hnIn = hn >> 63;
    }
    d += (hp >> topShift) & 1;
    d -= (hn >> topShift) & 1;
  }
  return d;
}

// After j rounds prev[i] is the distance between the first i characters of s and the first j of t,
// with every edit priced c.
std::int64_t plainDistance(const std::u32string& s, const std::u32string& t, std::int64_t c) {
  std::vector<std::int64_t> prev(s.size() + 1), cur(s.size() + 1);
  for (std::size_t i = 0; i <= s.size(); ++i) prev[i] = static_cast<std::int64_t>(i) * c;
  for (std::size_t j = 1; j <= t.size(); ++j) {
    cur[0] = static_cast<std::int64_t>(j) * c;
    for (std::size_t i = 1; i <= s.size(); ++i)
      cur[i] = std::min({cur[i - 1] + c, prev[i] + c, prev[i - 1] + (s[i - 1] == t[j - 1] ? 0 : c)});
    // The finished row becomes prev, so the result is read from there even when t is empty.
    std::swap(prev, cur);
  }
  return prev[s.size()];
}

// ---- the runs ---------------------------------------------------------------------

const Pair& pairOf(benchmark::State& state) {
  return pairFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void kelvathLev(benchmark::State& state) {
  // The pair is built before the timed loop starts, so generating it is not measured.
  const Pair& p = pairOf(state);
  const auto& costs = Text::EditDistance::EditCosts::defaultEditCosts();
  for (auto _ : state) benchmark::DoNotOptimize(Text::EditDistance::levenshteinDistance(costs, p.ua, p.ub));
}
void kelvathOsa(benchmark::State& state) {
  const Pair& p = pairOf(state);
  const auto& costs = Text::EditDistance::EditCosts::defaultEditCosts();
  for (auto _ : state)
    benchmark::DoNotOptimize(Text::EditDistance::restrictedDamerauLevenshteinDistance(costs, p.ua, p.ub));
}
void textbookLev(benchmark::State& state) {
  const Pair& p = pairOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(textbook<false>(p.a, p.b));
}
void textbookOsa(benchmark::State& state) {
  const Pair& p = pairOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(textbook<true>(p.a, p.b));
}
void kelvathConstant(benchmark::State& state) {
  using namespace Text::EditDistance::EditCosts;
  const Pair& p = pairOf(state);
  // Any constant other than 1 keeps the record from counting as the default, which selects the
  // dynamic program; the 2 must match the one passed in plainConstant.
  const EditCosts costs{ConstantCost{2}, ConstantCost{2}, ConstantCost{2}, ConstantCost{2}};
  for (auto _ : state) benchmark::DoNotOptimize(Text::EditDistance::levenshteinDistance(costs, p.ua, p.ub));
}
void plainConstant(benchmark::State& state) {
  const Pair& p = pairOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(plainDistance(p.ua, p.ub, 2));
}

#ifdef KELVATH_BENCH_EDLIB
void edlib(benchmark::State& state) {
  const Pair& p = pairOf(state);
  for (auto _ : state) {
    EdlibAlignResult r = edlibAlign(p.a.data(), static_cast<int>(p.a.size()), p.b.data(),
                                    static_cast<int>(p.b.size()), edlibDefaultAlignConfig());
    benchmark::DoNotOptimize(r.editDistance);
    // The result owns memory allocated by edlib, so it is released in every iteration, within the
    // timing.
    edlibFreeAlignResult(r);
  }
}
#endif

void allPairs(benchmark::internal::Benchmark* b) {
  // The order {n, kind} is what pairOf reads back and what the name suffix in main repeats.
  for (int kind = 0; kind < 4; ++kind)
    for (int n : kLengths) b->Args({n, kind});
}
void shortPairs(benchmark::internal::Benchmark* b) {
  for (int kind = 0; kind < 4; ++kind)
    for (int n : kLengths)
      if (n <= kPlainLimit) b->Args({n, kind});
}


}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("kelvathLev", kelvathLev)->Apply(allPairs);
#ifdef KELVATH_BENCH_EDLIB
  benchmark::RegisterBenchmark("edlib", edlib)->Apply(allPairs);
#endif
  benchmark::RegisterBenchmark("textbookLev", textbookLev)->Apply(allPairs);
  benchmark::RegisterBenchmark("kelvathOsa", kelvathOsa)->Apply(allPairs);
  benchmark::RegisterBenchmark("textbookOsa", textbookOsa)->Apply(allPairs);
  benchmark::RegisterBenchmark("kelvathConstant", kelvathConstant)->Apply(shortPairs);
  benchmark::RegisterBenchmark("plainConstant", plainConstant)->Apply(shortPairs);
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nkelvath time / peer time (below 1: kelvath is faster)\n");
  std::printf("%-8s %8s %14s %16s %16s %18s\n", "pairs", "length", "Lev / edlib", "Lev / textbook", "OSA / textbook",
              "constant / plain");
  for (int kind = 0; kind < 4; ++kind) {
    for (int n : kLengths) {
      // Rebuilds the ending the library gives a run's name from its arguments, such as "/64/0" for
      // length 64 and kind "near".
      std::string suffix = "/";
      suffix += std::to_string(n);
      suffix += '/';
      suffix += std::to_string(kind);
      auto ratio = [&](const char* suite, const char* peer, char* out) {
        // A dash stands where no ratio is available, as for edlib when it is not compiled in or
        // the constant-cost runs above kPlainLimit.
        if (const auto r = reporter.ratio(suite + suffix, peer + suffix))
          std::snprintf(out, 16, "%.2f", *r);
        else
          std::snprintf(out, 16, "-");
      };
      // The size 16 must agree with the limit given to snprintf in ratio.
      char e[16], l[16], o[16], c[16];
      ratio("kelvathLev", "edlib", e);
      ratio("kelvathLev", "textbookLev", l);
      ratio("kelvathOsa", "textbookOsa", o);
      ratio("kelvathConstant", "plainConstant", c);
      // Rows for which neither unit-cost kelvath run was timed, for instance under a benchmark
      // filter, are left out.
      if (reporter.time("kelvathLev" + suffix) || reporter.time("kelvathOsa" + suffix))
        std::printf("%-8s %8d %14s %16s %16s %18s\n", kKinds[kind], n, e, l, o, c);
    }
  }
  benchmark::Shutdown();
  return 0;
}
