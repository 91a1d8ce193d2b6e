// sequenceBia and traverseBia with pairs against the same biliftA2 calls made
// directly and a plain unzip loop.
#include <Data/Biapplicative/Mag.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

namespace BA = Data::Biapplicative;

std::vector<int> input(std::int64_t n) {
  std::vector<int> xs(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<int>(i);
  return xs;
}

void TraverseBia(benchmark::State& st) {
  auto xs = input(st.range(0));
  for (auto _ : st) {
    auto r = BA::traverseBia([](int x) { return std::pair(x, x + 1); }, xs);
    benchmark::DoNotOptimize(r);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void SequenceBia(benchmark::State& st) {
  auto xs = input(st.range(0));
  std::vector<std::pair<int, int>> ps;
  for (int x : xs) ps.emplace_back(x, x + 1);
  for (auto _ : st) {
    auto r = BA::sequenceBia(ps);
    benchmark::DoNotOptimize(r);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
// The biliftA2 calls the list traversal makes, on pairs directly: the
// elements so far as the platform's shared reversed list, the vector made
// by the last call.
void DirectBiliftA2(benchmark::State& st) {
  using List = platform::Ref<const platform::detail::Cons<int>>;
  auto xs = input(st.range(0));
  const std::size_t n = xs.size();
  for (auto _ : st) {
    auto acc = BA::bipure<platform::PairF2>(List(), List());
    auto cons = [](const List& t, const int& b) { return platform::makeRef<const platform::detail::Cons<int>>(b, t); };
    for (std::size_t i = 0; i + 1 < n; ++i) acc = BA::biliftA2(cons, cons, acc, std::pair(xs[i], xs[i] + 1));
    auto last = [n](const List& t, const int& b) {
      return platform::detail::consToVector(platform::makeRef<const platform::detail::Cons<int>>(b, t), n);
    };
    auto r = BA::biliftA2(last, last, acc, std::pair(xs[n - 1], xs[n - 1] + 1));
    benchmark::DoNotOptimize(r);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void PlainUnzip(benchmark::State& st) {
  auto xs = input(st.range(0));
  for (auto _ : st) {
    std::vector<int> a, b;
    a.reserve(xs.size());
    b.reserve(xs.size());
    for (int x : xs) a.push_back(x), b.push_back(x + 1);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

// A warm-up run first: at 10^6 elements a single cold run mostly measures
// the system handing out fresh memory, on every side alike.
BENCHMARK(TraverseBia)->RangeMultiplier(10)->Range(1000, 1000000)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(SequenceBia)->RangeMultiplier(10)->Range(1000, 1000000)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(DirectBiliftA2)->RangeMultiplier(10)->Range(1000, 1000000)->MinWarmUpTime(0.5)->MinTime(1);
BENCHMARK(PlainUnzip)->RangeMultiplier(10)->Range(1000, 1000000)->MinWarmUpTime(0.5)->MinTime(1);

// Keeps each run's time per element and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0)
        perElement[r.run_name.function_name + "/" + r.run_name.args] =
            r.GetAdjustedRealTime() / static_cast<double>(std::stol(r.run_name.args));
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* name : {"TraverseBia", "SequenceBia"}) {
      for (long n = 1000; n <= 1000000; n *= 10) {
        std::string suffix(1, '/');
        suffix += std::to_string(n);
        const std::string base(name);
        auto t = perElement.find(base + suffix), d = perElement.find("DirectBiliftA2" + suffix),
             u = perElement.find("PlainUnzip" + suffix);
        if (t == perElement.end() || d == perElement.end() || u == perElement.end()) continue;
        std::printf("%s/%ld: %.2fx the direct biliftA2 loop, %.1fx the plain unzip\n", name, n, t->second / d->second,
                    t->second / u->second);
      }
      auto lo = perElement.find(std::string(name) + "/1000"), hi = perElement.find(std::string(name) + "/1000000");
      if (lo != perElement.end() && hi != perElement.end())
        std::printf("%s: time per element grows %.2fx from 10^3 to 10^6\n", name, hi->second / lo->second);
    }
  }

 private:
  std::map<std::string, double> perElement;
};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Vectors of 10^5 and 10^6 elements are past the allocator's threshold for
  // mapping fresh pages, so each run would get new pages from the system and
  // give them back, on every side alike, and whether it does depends on the
  // rows run before: keep large blocks in the heap instead, for all rows.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
