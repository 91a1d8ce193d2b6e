// The indexed folds and traversal of hash maps against the map's own strict
// fold and std::unordered_map iteration, on 10^6 entries, in one binary.
// Prints ratios.
#include <Data/Functor/WithIndex/Instances.hpp>

#include <suite_bench/Times.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_map>

namespace {

namespace H = Data::HashMap::Internal;
using Map = H::HashMap<std::int64_t, std::int64_t>;
constexpr std::int64_t kEntries = 1000000;

// Built on the first call and then shared, so the benchmarks read one and the same map. The
// largest key, 999,999 * 7919, needs more than 32 bits; the sum of keys and values, about 4 *
// 10^15, fits in 64.
const Map& theMap() {
  static const Map m = [] {
    Map r;
    for (std::int64_t i = 0; i < kEntries; ++i) r = H::insert(i * 7919, i, r);
    return r;
  }();
  return m;
}
const std::unordered_map<std::int64_t, std::int64_t>& theStdMap() {
  static const auto m = [] {
    std::unordered_map<std::int64_t, std::int64_t> r;
    for (std::int64_t i = 0; i < kEntries; ++i) r.emplace(i * 7919, i);
    return r;
  }();
  return m;
}

// The map's own fold takes the accumulator first, while ifoldl_ below takes the key first.
void refFold(benchmark::State& st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(
        H::foldlWithKey_([](std::int64_t a, std::int64_t k, std::int64_t v) { return a + k + v; }, std::int64_t{0},
                         theMap()));
}
void ifoldlStrict(benchmark::State& st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(platform::ifoldl_(
        [](std::int64_t k, std::int64_t a, std::int64_t v) { return a + k + v; }, std::int64_t{0}, theMap()));
}
// The result type picks the path in ifoldMap: trivially copyable or exactly associative values are
// combined node by node, others are collected and passed to mconcat.
void ifoldMapSum(benchmark::State& st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(
        platform::ifoldMap([](std::int64_t k, std::int64_t v) { return platform::Sum<std::int64_t>{k + v}; }, theMap()));
}
// No value yields an empty optional, so the whole map is rebuilt; the time includes allocating and
// releasing it, which plain iteration does not do.
void itraverseJust(benchmark::State& st) {
  for (auto _ : st)
    benchmark::DoNotOptimize(
        platform::itraverse([](std::int64_t, std::int64_t v) { return std::optional<std::int64_t>(v); }, theMap()));
}
void refStdIterate(benchmark::State& st) {
  for (auto _ : st) {
    std::int64_t a = 0;
    for (const auto& [k, v] : theStdMap()) a += k + v;
    benchmark::DoNotOptimize(a);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The ratios below look results up by these names, so a renamed benchmark must be renamed there
  // too.
  benchmark::RegisterBenchmark("ref/foldlWithKey'", refFold)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ifoldl'", ifoldlStrict)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ifoldMap", ifoldMapSum)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("itraverse Just", itraverseJust)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ref/unordered_map", refStdIterate)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  // Otherwise the first benchmark to touch a map would count its construction.
  theMap();  // both maps built before any timing
  theStdMap();
  // Kept beyond the run because the ratios are read from it afterwards.
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%lld entries (ifoldl' expected within 1.2x of the map's strict fold)\n",
              static_cast<long long>(kEntries));
  // Prints a dash when the reporter has no ratio for the pair.
  auto ratio = [&](const char* label, const char* a, const char* b) {
    if (const auto r = reporter.ratio(a, b))
      std::printf("%-40s %8.3f\n", label, *r);
    else
      std::printf("%-40s %8s\n", label, "-");
  };
  ratio("ifoldl' / foldlWithKey'", "ifoldl'", "ref/foldlWithKey'");
  ratio("ifoldMap / std::unordered_map iteration", "ifoldMap", "ref/unordered_map");
  ratio("itraverse Just / std::unordered_map", "itraverse Just", "ref/unordered_map");
  benchmark::Shutdown();
  return 0;
}
