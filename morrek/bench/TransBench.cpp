// The store transformer and NonEmpty's extend against loops over std::vector:
// a one-dimensional cellular automaton (rule 110 on a ring of N cells, T
// steps), each step an extend of the store re-tabulated into a vector, and
// `extend head` over 10^3 to 10^6 elements (the suffixes share the list's
// elements, so the time per item stays flat). The ratios are printed after
// the runs.
#include <Control/Comonad.hpp>
#include <Control/Comonad/Trans/Store.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

namespace C = Control::Comonad;
namespace St = Control::Comonad::Trans::Store;
using Cells = std::vector<std::uint8_t>;
using Board = St::Store<std::int64_t, std::uint8_t>;

// The % of C++ keeps the sign of the dividend, hence the second round: for n = 5, -1 gives -1,
// then 4, then 4, and 5 gives 0. n must be positive.
std::int64_t wrap(std::int64_t i, std::int64_t n) { return ((i % n) + n) % n; }
// The three cells, each 0 or 1, form an index from 0 to 7 into the bits of 110 (binary 01101110):
// 0,0,1 reads bit 1 and gives 1, while 1,1,1 reads bit 7 and gives 0.
std::uint8_t rule110(std::uint8_t l, std::uint8_t c, std::uint8_t r) {
  return static_cast<std::uint8_t>((110 >> ((l << 2) | (c << 1) | r)) & 1);
}
// A fixed pattern, so both automata work on the same cells. n must be at least 1, because back()
// needs an element.
Cells start(std::int64_t n) {
  Cells c(static_cast<std::size_t>(n), 0);
  c.back() = 1;
  for (std::size_t i = 0; i < c.size(); i += 7) c[i] = 1;
  return c;
}
/// The board of these cells (which must outlive it), focused at 0.
Board tabulate(const Cells& c) {
  // The closure holds a bare pointer, not a copy of the cells. Wrapping the index makes each
  // position valid, so position -1 reads the last cell.
  const std::uint8_t* p = c.data();
  const auto n = static_cast<std::int64_t>(c.size());
  return St::store([p, n](std::int64_t i) { return p[wrap(i, n)]; }, std::int64_t{0});
}
std::uint8_t stepAt(const Board& w) {
  const std::int64_t s = St::pos(w);
  return rule110(St::peek(s - 1, w), C::extract(w), St::peek(s + 1, w));
}

void StoreAutomaton(benchmark::State& st) {
  const std::int64_t n = st.range(0), steps = st.range(1);
  for (auto _ : st) {
    Cells cur = start(n), next(cur.size());
    for (std::int64_t t = 0; t < steps; ++t) {
      // The board reads cur through its pointer, so results go to a second buffer and the swap
      // waits until the last peek. Writing each step out also lets the next one read plain cells
      // rather than a chain of extends.
      Board stepped = C::extend(stepAt, tabulate(cur));
      for (std::int64_t i = 0; i < n; ++i) next[static_cast<std::size_t>(i)] = St::peek(i, stepped);
      cur.swap(next);
    }
    benchmark::DoNotOptimize(cur.data());
  }
  // One item is one cell update: 1000 cells over 100 steps count as 100000 per iteration.
  // RatioReporter depends on this rate.
  st.SetItemsProcessed(st.iterations() * n * steps);
}
// The same start, wrap, rule and pair of buffers as the store version, so the difference measured
// is the store's.
void LoopAutomaton(benchmark::State& st) {
  const std::int64_t n = st.range(0), steps = st.range(1);
  for (auto _ : st) {
    Cells cur = start(n), next(cur.size());
    for (std::int64_t t = 0; t < steps; ++t) {
      for (std::int64_t i = 0; i < n; ++i)
        next[static_cast<std::size_t>(i)] =
            rule110(cur[static_cast<std::size_t>(wrap(i - 1, n))], cur[static_cast<std::size_t>(i)],
                    cur[static_cast<std::size_t>(wrap(i + 1, n))]);
      cur.swap(next);
    }
    benchmark::DoNotOptimize(cur.data());
  }
  st.SetItemsProcessed(st.iterations() * n * steps);
}

platform::NonEmpty<int> elements(std::int64_t n) {
  platform::NonEmpty<int> xs{0, {}};
  for (int i = 1; i < n; ++i) xs.tail.push_back(i);
  return xs;
}
// Each suffix is reduced to its head, so the result equals the input: 0,1,2 has the suffixes 0,1,2
// and 1,2 and 2, with heads 0, 1 and 2. A plain copy is therefore the matching loop.
void ExtendHead(benchmark::State& st) {
  auto xs = elements(st.range(0));
  for (auto _ : st) {
    auto r = C::extend([](const platform::NonEmpty<int>& s) { return s.head; }, xs);
    benchmark::DoNotOptimize(r.tail.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void LoopHead(benchmark::State& st) {
  auto xs = elements(st.range(0)).toVector();
  for (auto _ : st) {
    // The vector is built anew in each iteration, since extend also produces a new list each time.
    std::vector<int> r;
    r.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) r.push_back(xs[i]);
    benchmark::DoNotOptimize(r.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

// The arguments are cells, then steps. This list and the one for LoopAutomaton must stay equal,
// because the ratios pair runs by their argument suffix.
BENCHMARK(StoreAutomaton)
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Args({100000, 10})
    ->Args({1000, 100})
    ->Args({1000, 1000});
BENCHMARK(LoopAutomaton)
    ->Args({1000, 10})
    ->Args({10000, 10})
    ->Args({100000, 10})
    ->Args({1000, 100})
    ->Args({1000, 1000});
BENCHMARK(ExtendHead)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(LoopHead)->RangeMultiplier(10)->Range(1000, 1000000);

/// Keeps each run's time per item and prints suite / loop at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The rate becomes nanoseconds per item: 2e8 items per second give 5 ns. Runs without
    // iterations or without the counter are left out.
    for (const Run& r : runs)
      if (r.iterations > 0 && r.counters.count("items_per_second"))
        perItem[r.benchmark_name()] = 1e9 / r.counters.at("items_per_second");
    ConsoleReporter::ReportRuns(runs);
  }
  // The ratios wait until the end because a suite's runs come before those of its loop.
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [name, ns] : perItem) {
      for (const auto& [suite, loop] : {std::pair<std::string, std::string>{"StoreAutomaton", "LoopAutomaton"},
                                        std::pair<std::string, std::string>{"ExtendHead", "LoopHead"}}) {
        if (name.rfind(suite + "/", 0) != 0) continue;
        // "StoreAutomaton/1000/10" keeps its suffix "/1000/10" and looks up
        // "LoopAutomaton/1000/10". The peer can be missing when a filter selects only some
        // benchmarks.
        auto peer = perItem.find(loop + name.substr(suite.size()));
        if (peer == perItem.end()) continue;
        std::printf("%s: %.2f ns per item, %.1fx the loop (%.2f ns)\n", name.c_str(), ns, ns / peer->second,
                    peer->second);
      }
    }
  }

 private:
  std::map<std::string, double> perItem;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
