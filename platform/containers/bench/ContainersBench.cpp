// Persistent integer maps beside std::map and a sorted std::vector, in one
// binary: building by insertion, lookup, union, and an update that keeps the
// old version. After the runs each IntMap figure is printed as a ratio to
// its peers (IntMap time / peer time: below 1.00 IntMap is faster).
#include <platform/IntMap.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr std::size_t N = 1 << 16;
using Pair = std::pair<std::int64_t, std::int64_t>;

// Keys of both signs, spread over the whole range, in random order.
const std::vector<std::int64_t>& keys() {
  // Built on the first call and shared by all runs; the fixed seed gives every structure the same
  // keys in the same order.
  static const std::vector<std::int64_t> ks = [] {
    std::mt19937_64 rng(42);
    std::vector<std::int64_t> v(N);
    // The shift leaves 44 random bits, 0 to 2^44 - 1, and subtracting 2^43 centres them on zero:
    // the keys run from -2^43 to 2^43 - 1.
    for (auto& k : v) k = static_cast<std::int64_t>(rng() >> 20) - (std::int64_t{1} << 43);
    return v;
  }();
  return ks;
}
// Inserts keys from up to but not including to, with the index as value. Each insertion returns a
// new map, which replaces the old one in m.
IntMap<std::int64_t> intMapOf(std::size_t from, std::size_t to) {
  IntMap<std::int64_t> m;
  for (std::size_t i = from; i < to; ++i) m = intmap::insert(keys()[i], std::int64_t(i), m);
  return m;
}
std::map<std::int64_t, std::int64_t> stdMapOf(std::size_t from, std::size_t to) {
  std::map<std::int64_t, std::int64_t> m;
  // If a key occurs twice, emplace keeps the value that came first.
  for (std::size_t i = from; i < to; ++i) m.emplace(keys()[i], std::int64_t(i));
  return m;
}
std::vector<Pair> sortedOf(std::size_t from, std::size_t to) {
  std::vector<Pair> v;
  for (std::size_t i = from; i < to; ++i) v.emplace_back(keys()[i], std::int64_t(i));
  // Pairs sort by key and then by value, so among equal keys the lowest index stands first and is
  // the one that unique keeps, as in the std::map version.
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end(), [](const Pair& a, const Pair& b) { return a.first == b.first; }), v.end());
  return v;
}

// ---- building by insertion --------------------------------------------------
void Insert_IntMap(benchmark::State& st) {
  // The finished map is a temporary that dies within the iteration, so the time includes tearing
  // it down.
  for (auto _ : st) benchmark::DoNotOptimize(intMapOf(0, N));
}
void Insert_StdMap(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(stdMapOf(0, N));
}
// The vector is filled and sorted once (inserting one by one would be quadratic).
void Insert_SortedVector(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(sortedOf(0, N));
}

// ---- lookup of every key, in random order -------------------------------------
void Lookup_IntMap(benchmark::State& st) {
  // Built before the timed loop, so only the lookups are measured.
  const auto m = intMapOf(0, N);
  for (auto _ : st) {
    std::int64_t s = 0;
    // The result is used without a check because the map was built from these very keys. Summing
    // the values and passing on the sum keeps the compiler from dropping the lookups.
    for (std::int64_t k : keys()) s += *intmap::find(k, m);
    benchmark::DoNotOptimize(s);
  }
}
void Lookup_StdMap(benchmark::State& st) {
  const auto m = stdMapOf(0, N);
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k : keys()) s += m.find(k)->second;
    benchmark::DoNotOptimize(s);
  }
}
void Lookup_SortedVector(benchmark::State& st) {
  const auto v = sortedOf(0, N);
  for (auto _ : st) {
    std::int64_t s = 0;
    // Compares keys only. The lower bound is the entry itself, since every key searched for is in
    // the vector.
    for (std::int64_t k : keys())
      s += std::lower_bound(v.begin(), v.end(), k, [](const Pair& p, std::int64_t x) { return p.first < x; })->second;
    benchmark::DoNotOptimize(s);
  }
}

// ---- union of two halves, both inputs kept ------------------------------------
void Union_IntMap(benchmark::State& st) {
  // The first and second half of the key list, 32768 keys each, neither changed by the union.
  const auto a = intMapOf(0, N / 2), b = intMapOf(N / 2, N);
  for (auto _ : st) benchmark::DoNotOptimize(intmap::union_(a, b));
}
void Union_StdMap(benchmark::State& st) {
  const auto a = stdMapOf(0, N / 2), b = stdMapOf(N / 2, N);
  for (auto _ : st) {
    // Inserting changes the map in place, so a copy is made to keep a intact, and that copy is
    // part of the measured cost.
    auto c = a;
    c.insert(b.begin(), b.end());
    benchmark::DoNotOptimize(c);
  }
}
void Union_SortedVector(benchmark::State& st) {
  const auto a = sortedOf(0, N / 2), b = sortedOf(N / 2, N);
  for (auto _ : st) {
    std::vector<Pair> c;
    // Room for both inputs at once, so the output never has to grow and move during the merge.
    c.reserve(a.size() + b.size());
    // A linear merge of the two sorted inputs; for a key in both, the pair from a is taken, just
    // as the std::map version keeps its existing entry.
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(c),
                   [](const Pair& x, const Pair& y) { return x.first < y.first; });
    benchmark::DoNotOptimize(c);
  }
}

// ---- one update that keeps the old version --------------------------------------
void Update_IntMap(benchmark::State& st) {
  const auto m = intMapOf(0, N);
  std::size_t i = 0;
  for (auto _ : st) {
    // Starts from the unchanged m each time, so the versions do not build on one another. The
    // index wraps round after N updates.
    auto next = intmap::insert(keys()[i++ % N], std::int64_t(-1), m);
    benchmark::DoNotOptimize(next);
  }
}
void Update_StdMapCopy(benchmark::State& st) {
  const auto m = stdMapOf(0, N);
  std::size_t i = 0;
  for (auto _ : st) {
    // Keeping the old version means copying all the entries before one value is changed.
    auto next = m;
    next[keys()[i++ % N]] = -1;
    benchmark::DoNotOptimize(next);
  }
}
void Update_SortedVectorCopy(benchmark::State& st) {
  const auto v = sortedOf(0, N);
  std::size_t i = 0;
  for (auto _ : st) {
    auto next = v;
    std::int64_t k = keys()[i++ % N];
    // The key is present, so its value is overwritten in place and no elements have to move.
    std::lower_bound(next.begin(), next.end(), k, [](const Pair& p, std::int64_t x) { return p.first < x; })->second = -1;
    benchmark::DoNotOptimize(next);
  }
}

// The function names registered here are the ones the ratio table looks up, so a renamed benchmark
// must be renamed in Finalize too.
BENCHMARK(Insert_IntMap)->Unit(benchmark::kMillisecond);
BENCHMARK(Insert_StdMap)->Unit(benchmark::kMillisecond);
BENCHMARK(Insert_SortedVector)->Unit(benchmark::kMillisecond);
BENCHMARK(Lookup_IntMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(Lookup_StdMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(Lookup_SortedVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(Union_IntMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(Union_StdMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(Union_SortedVector)->Unit(benchmark::kMicrosecond);
BENCHMARK(Update_IntMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(Update_StdMapCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(Update_SortedVectorCopy)->Unit(benchmark::kMicrosecond);

// Collects the figures and prints each IntMap run's ratio to its peers.
class RatioReporter : public suite_bench::TimesReporter {
 public:
  // The base class finishes its own output first, so the table comes after the normal report. In
  // each group the first name is divided by the second and then the third; a pair without a ratio
  // is left out.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nIntMap time / peer time (below 1.00: IntMap is faster):\n");
    const char* groups[][3] = {{"Insert_IntMap", "Insert_StdMap", "Insert_SortedVector"},
                               {"Lookup_IntMap", "Lookup_StdMap", "Lookup_SortedVector"},
                               {"Union_IntMap", "Union_StdMap", "Union_SortedVector"},
                               {"Update_IntMap", "Update_StdMapCopy", "Update_SortedVectorCopy"}};
    for (const auto& g : groups)
      for (int peer = 1; peer < 3; ++peer)
        if (const auto r = ratio(g[0], g[peer])) std::printf("  %-16s / %-26s %.3g\n", g[0], g[peer], *r);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own options from the command line, so it must come before the runs.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // The reporter gets each result as it is made and prints the ratios once all runs are over.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
