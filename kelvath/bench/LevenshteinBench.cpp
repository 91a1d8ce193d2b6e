// Unit-cost Levenshtein distance: kelvath's front end beside edlib (when it
// is installed) and a plain two-row dynamic program, on pairs of 8, 64, 65,
// 1,000 and 64,000 characters. Two kinds of pairs: a random string and a copy
// with about one edit in ten ("similar"), and two independent random strings
// ("random"), over a four-letter alphabet. The ratios are printed at the end.
#include <Text/EditDistance.hpp>

#include <benchmark/benchmark.h>

#ifdef KELVATH_BENCH_EDLIB
#include <edlib.h>
#endif

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLengths[] = {8, 64, 65, 1000, 64000};

struct Pair {
  std::string a, b;        // bytes, for edlib
  std::u32string ua, ub;   // code points, for kelvath and the plain program
};

Pair makePair(int n, bool similar) {
  std::mt19937_64 rng(static_cast<std::uint64_t>(n) * 2 + similar);
  const char alphabet[] = "acgt";
  auto pick = [&] { return alphabet[rng() % 4]; };
  std::string a, b;
  for (int i = 0; i < n; ++i) a += pick();
  if (similar) {
    b = a;
    for (int e = 0; e < std::max(1, n / 10); ++e) {
      std::size_t at = rng() % b.size();
      switch (rng() % 3) {
        case 0: b[at] = pick(); break;
        case 1: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), pick()); break;
        default: if (b.size() > 1) b.erase(at, 1);
      }
    }
  } else {
    for (int i = 0; i < n; ++i) b += pick();
  }
  return {a, b, std::u32string(a.begin(), a.end()), std::u32string(b.begin(), b.end())};
}

const Pair& pairFor(int n, bool similar) {
  static std::map<std::pair<int, bool>, Pair> cache;
  auto it = cache.find({n, similar});
  if (it == cache.end()) it = cache.emplace(std::pair{n, similar}, makePair(n, similar)).first;
  return it->second;
}

std::int64_t plainDistance(const std::u32string& s, const std::u32string& t) {
  std::vector<std::int64_t> prev(s.size() + 1), cur(s.size() + 1);
  for (std::size_t i = 0; i <= s.size(); ++i) prev[i] = static_cast<std::int64_t>(i);
  for (std::size_t j = 1; j <= t.size(); ++j) {
    cur[0] = static_cast<std::int64_t>(j);
    for (std::size_t i = 1; i <= s.size(); ++i)
      cur[i] = std::min({cur[i - 1] + 1, prev[i] + 1, prev[i - 1] + (s[i - 1] == t[j - 1] ? 0 : 1)});
    std::swap(prev, cur);
  }
  return prev[s.size()];
}

void kelvath(benchmark::State& state, bool similar) {
  const Pair& p = pairFor(static_cast<int>(state.range(0)), similar);
  const auto& costs = Text::EditDistance::EditCosts::defaultEditCosts();
  for (auto _ : state) benchmark::DoNotOptimize(Text::EditDistance::levenshteinDistance(costs, p.ua, p.ub));
}

void plain(benchmark::State& state, bool similar) {
  const Pair& p = pairFor(static_cast<int>(state.range(0)), similar);
  for (auto _ : state) benchmark::DoNotOptimize(plainDistance(p.ua, p.ub));
}

#ifdef KELVATH_BENCH_EDLIB
void edlib(benchmark::State& state, bool similar) {
  const Pair& p = pairFor(static_cast<int>(state.range(0)), similar);
  for (auto _ : state) {
    EdlibAlignResult r = edlibAlign(p.a.data(), static_cast<int>(p.a.size()), p.b.data(),
                                    static_cast<int>(p.b.size()), edlibDefaultAlignConfig());
    benchmark::DoNotOptimize(r.editDistance);
    edlibFreeAlignResult(r);
  }
}
#endif

void lengths(benchmark::internal::Benchmark* b) {
  for (int n : kLengths) b->Arg(n);
}

/// Keeps each run's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  for (bool similar : {true, false}) {
    const std::string kind = similar ? "similar" : "random";
    benchmark::RegisterBenchmark(("kelvath/" + kind).c_str(), kelvath, similar)->Apply(lengths);
#ifdef KELVATH_BENCH_EDLIB
    benchmark::RegisterBenchmark(("edlib/" + kind).c_str(), edlib, similar)->Apply(lengths);
#endif
    benchmark::RegisterBenchmark(("plainDP/" + kind).c_str(), plain, similar)->Apply(lengths);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\n%-8s %8s %18s %18s\n", "pairs", "length", "edlib / kelvath", "plain DP / kelvath");
  for (const char* kind : {"similar", "random"}) {
    for (int n : kLengths) {
      const std::string suffix = std::string(kind) + "/" + std::to_string(n);
      auto at = [&](const std::string& who) {
        auto it = reporter.times.find(who + "/" + suffix);
        return it == reporter.times.end() ? 0.0 : it->second;
      };
      const double k = at("kelvath");
      if (k <= 0) continue;
      const double e = at("edlib"), d = at("plainDP");
      char edlibRatio[32] = "skipped";
      if (e > 0) std::snprintf(edlibRatio, sizeof edlibRatio, "%.2f", e / k);
      std::printf("%-8s %8d %18s %18.1f\n", kind, n, edlibRatio, d > 0 ? d / k : 0.0);
    }
  }
  benchmark::Shutdown();
  return 0;
}
