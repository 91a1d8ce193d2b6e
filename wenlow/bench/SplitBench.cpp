// splitOn "," over CSV-like lines beside a hand-written loop, in one binary;
// prints the ratio (wenlow CPU time / hand loop CPU time).
#include <Data/List/Split/Internals.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Data::List::Split::Internals;

// The fixed seed gives every benchmark the same 1000 lines, without which the ratios would compare
// different work.
std::vector<std::vector<char>> csvLines() {
  std::mt19937 rng(3);
  std::vector<std::vector<char>> lines;
  for (int l = 0; l < 1000; ++l) {
    std::vector<char> line;
    // Gives 4 to 15 fields, each of 0 to 11 letters, so empty fields and adjacent commas occur.
    const int fields = 4 + static_cast<int>(rng() % 12);
    for (int f = 0; f < fields; ++f) {
      if (f) line.push_back(',');
      const int len = static_cast<int>(rng() % 12);
      for (int i = 0; i < len; ++i) line.push_back(static_cast<char>('a' + rng() % 26));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void wenlowSplitOn(benchmark::State& st) {
  // Built before the timing loop, so making the input is not measured.
  const auto lines = csvLines();
  const std::vector<char> comma{','};
  for (auto _ : st) {
    std::size_t pieces = 0;
    for (const auto& line : lines) pieces += splitOn(comma, line).size();
    benchmark::DoNotOptimize(pieces);
  }
}

// Cuts at each comma and always adds the text after the last one. For "a,,b" the cuts at 1 and 2
// give "a" and an empty piece, then "b"; an empty line gives one empty piece, as splitOn does.
std::vector<std::vector<char>> handSplit(const std::vector<char>& line) {
  std::vector<std::vector<char>> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (line[i] == ',') {
      out.emplace_back(line.begin() + start, line.begin() + i);
      start = i + 1;
    }
  out.emplace_back(line.begin() + start, line.end());
  return out;
}

void handLoop(benchmark::State& st) {
  const auto lines = csvLines();
  for (auto _ : st) {
    std::size_t pieces = 0;
    for (const auto& line : lines) pieces += handSplit(line).size();
    benchmark::DoNotOptimize(pieces);
  }
}

void wenlowStream(benchmark::State& st) {
  const auto lines = csvLines();
  for (auto _ : st) {
    std::size_t pieces = 0;
    for (const auto& line : lines) {
      // A stream is used up by reading, so each line needs a new one, and building its splitter
      // counts in the time.
      auto s = splitStream(dropDelims(onSublist(std::vector<char>{','})), fromList(line));
      while (s.nextPiece()) ++pieces;
    }
    benchmark::DoNotOptimize(pieces);
  }
}


}  // namespace

int main(int argc, char** argv) {
  // The registered names must match the strings passed to ratio below.
  benchmark::RegisterBenchmark("wenlowSplitOn", wenlowSplitOn);
  benchmark::RegisterBenchmark("handLoop", handLoop);
  benchmark::RegisterBenchmark("wenlowStream", wenlowStream);
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* a, const char* b) {
    // Without a ratio to report, for instance when a filter skipped one of the benchmarks, -1.00
    // is printed.
    return reporter.ratio(a, b).value_or(-1.0);
  };
  std::printf("\nwenlow time / hand loop time (below 1: wenlow is faster)\n");
  std::printf("eager splitOn \",\": %.2f\nstreaming splitOn \",\": %.2f\n", ratio("wenlowSplitOn", "handLoop"),
              ratio("wenlowStream", "handLoop"));
  benchmark::Shutdown();
  return 0;
}
