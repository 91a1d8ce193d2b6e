// Rendering cost per output character: nested `sep` of growing depth and a
// long `fsep`, beside a plain loop writing the same text.
#include <platform/Doc.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace D = platform::doc;

namespace {

// Wraps from the inside out: depth 2 gives sep(item, sep(item, leaf)). Each join adds one blank or
// one line feed, so the output has 5 * depth + 4 characters however it breaks.
D::Doc nestedSep(int depth) {
  D::Doc d = D::text("leaf");
  for (int i = 0; i < depth; ++i) d = D::sep({D::text("item"), d});
  return d;
}

void BM_NestedSep(benchmark::State& state) {
  D::Doc d = nestedSep(static_cast<int>(state.range(0)));
  std::size_t chars = 0;
  for (auto _ : state) {
    // Only rendering is timed; the document is built once, before the loop.
    std::string out = D::render(d);
    chars = out.size();
    benchmark::DoNotOptimize(out);
  }
  // Every iteration renders the same text, so the last size times the iterations is the total; the
  // inverted rate is time per character.
  state.counters["ns_per_char"] = benchmark::Counter(static_cast<double>(chars) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Depth 10 is 54 columns and stays on one line within the ribbon of 67; the larger depths must
// break.
BENCHMARK(BM_NestedSep)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_LongFsep(benchmark::State& state) {
  std::vector<D::Doc> words;
  for (int i = 0; i < state.range(0); ++i) words.push_back(D::text("word" + std::to_string(i % 100)));
  D::Doc d = D::fsep(words);
  std::size_t chars = 0;
  for (auto _ : state) {
    std::string out = D::render(d);
    chars = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["ns_per_char"] = benchmark::Counter(static_cast<double>(chars) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LongFsep)->Arg(100000);

// The same text as the deepest nested sep, written by a plain loop.
void BM_PlainLoop(benchmark::State& state) {
  // Rendered ahead of the loop, so layout cost stays out of the baseline.
  std::string expected = D::render(nestedSep(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    std::string out;
    for (char c : expected) out += c;
    benchmark::DoNotOptimize(out);
  }
  state.counters["ns_per_char"] = benchmark::Counter(static_cast<double>(expected.size()) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Keep equal to the largest BM_NestedSep depth, or the texts differ.
BENCHMARK(BM_PlainLoop)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
