// Printing a syntax tree as data: the left spine of an application to many
// arguments, AppE (AppE (... (VarE f) ...) (VarE x)) (VarE x), at a thousand
// and at a million nodes. The figure that matters is the cost per node: the
// ratios printed at the end are the million-node cost per node over the
// thousand-node one (1.00 = the same cost per node), printing into a string
// that is cleared and reused ("into"), and into a fresh string per call
// ("show", which also pays for faulting in that string's memory).
#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Show.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <cstdio>
#include <map>
#include <string>

namespace S = Language::Haskell::Quillet::Syntax;

namespace {

S::Exp leftSpine(int n) {
  S::Exp x = S::VarE{S::mkName(U"x")};
  S::Exp e = S::VarE{S::mkName(U"f")};
  for (int i = 0; i < n; ++i) e = S::AppE{e, x};
  return e;
}

const S::Exp& spine(int n) {
  static std::map<int, S::Exp> cache;
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, leftSpine(n)).first;
  return it->second;
}

void perNode(benchmark::State& state, int n) {
  state.counters["ns_per_node"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PrintInto(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const S::Exp& e = spine(n);
  static std::string text;  // kept from run to run, like the printer's own stack
  for (auto _ : state) {
    text.clear();
    platform::showsPrec(text, 0, e);
    benchmark::DoNotOptimize(text.data());
  }
  perNode(state, n);
}
void PrintShow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const S::Exp& e = spine(n);
  for (auto _ : state) {
    std::string text = platform::show(e);
    benchmark::DoNotOptimize(text.data());
  }
  perNode(state, n);
}
BENCHMARK(PrintInto)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrintShow)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

/// Keeps the time per node of each size (the median when repeated).
class RatioReporter : public suite_bench::TimesReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* form : {"PrintInto", "PrintShow"}) {
      const std::string f = form;
      const double small = time(f + "/1000").value_or(0) / 1e3, large = time(f + "/1000000").value_or(0) / 1e6;
      if (small > 0 && large > 0)
        std::printf("%s: cost per node, a million nodes / a thousand nodes: %.2f\n", form, large / small);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
