// Paragraph filling (`flow`) of 10^3 to 10^6 words at width 60 beside a
// hand-written greedy loop over the same text, in one binary; prints the
// ratio (yarrick CPU time / hand loop CPU time) at each size.
#include <Text/PrettyPrint/Boxes.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// `words` builds the text before the timed loop starts, so generating it is not measured and both
// sides get identical input at each N. `main` registers the runs in pairs whose names differ only
// in their prefix, and after the runs it asks the reporter for each pair by those names.
constexpr std::int64_t kWidth = 60;

// The fixed seed gives the same text on every call with the same n. Each word is one letter
// repeated 1 to 9 times, so none is wider than kWidth.
std::u32string words(std::size_t n) {
  std::mt19937 rng(7);
  std::u32string s;
  for (std::size_t i = 0; i < n; ++i) {
    s.append(1 + rng() % 9, static_cast<char32_t>(U'a' + rng() % 26));
    s += rng() % 8 ? U" " : U"\n  ";
  }
  return s;
}

// Splits at spaces and line feeds only and leaves a word longer than n uncut, where `flow` cuts it
// to n; the words made above never reach that case.
std::vector<std::u32string> handFlow(std::int64_t n, const std::u32string& s) {
  std::vector<std::u32string> out;
  std::u32string line;
  bool open = false;
  for (std::size_t i = 0; i < s.size();) {
    while (i < s.size() && (s[i] == U' ' || s[i] == U'\n')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != U' ' && s[i] != U'\n') ++i;
    // Only trailing separators were left, so there is no further word.
    if (i == start) break;
    const auto len = static_cast<std::int64_t>(i - start);
    // The 1 is the joining space: at n = 60, a line of 55 takes a word of 4, but a word of 5
    // starts a new line.
    if (open && static_cast<std::int64_t>(line.size()) + 1 + len <= n) {
      line += U' ';
      line.append(s, start, i - start);
    } else {
      if (open) out.push_back(std::move(line));
      line.assign(s, start, i - start);
      open = true;
    }
  }
  if (open) out.push_back(std::move(line));
  return out;
}

template <std::size_t N>
void yarrickFlow(benchmark::State& st) {
  const std::u32string s = words(N);
  for (auto _ : st) benchmark::DoNotOptimize(Text::PrettyPrint::Boxes::flow(kWidth, s));
}
template <std::size_t N>
void handLoop(benchmark::State& st) {
  const std::u32string s = words(N);
  for (auto _ : st) benchmark::DoNotOptimize(handFlow(kWidth, s));
}

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
      {"yarrickFlow1e3", yarrickFlow<1000>},       {"handLoop1e3", handLoop<1000>},
      {"yarrickFlow1e4", yarrickFlow<10000>},      {"handLoop1e4", handLoop<10000>},
      {"yarrickFlow1e5", yarrickFlow<100000>},     {"handLoop1e5", handLoop<100000>},
      {"yarrickFlow1e6", yarrickFlow<1000000>},    {"handLoop1e6", handLoop<1000000>},
  };
  for (const auto& [name, fn] : all) benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nyarrick time / hand loop time (below 1: yarrick is faster)\n");
  for (const char* n : {"1e3", "1e4", "1e5", "1e6"}) {
    const std::string a = std::string("yarrickFlow") + n, b = std::string("handLoop") + n;
    // Prints -1.00 when the reporter gives no ratio for the pair.
    std::printf("  flow of %s words: %.2f\n", n, reporter.ratio(a.c_str(), b.c_str()).value_or(-1.0));
  }
  benchmark::Shutdown();
  return 0;
}
