// Validation, counting and the ASCII test of short texts, in MB/s, beside
// plain byte-at-a-time loops over the same bytes, on ASCII, Latin, CJK and
// emoji text. Prints the ratios suite time / loop time (below 1: faster).
#include <Data/Text/Short/Internal.hpp>

#include <suite_bench/Times.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

namespace Q = Data::Text::Short::Internal;

// The peers: one byte per step, kept scalar so that they stay the plain
// loops they stand for.
#define PLAIN_LOOP __attribute__((noinline, optimize("no-tree-vectorize")))

// Returns 0 for valid UTF-8, 1 for an invalid sequence and -1 when the input ends inside a
// character.
PLAIN_LOOP int loopValidate(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = p[i];
    std::size_t len;
    std::uint32_t v;
    if (b < 0x80) {
      ++i;
      continue;
    }
    // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 would pass 0x10FFFF, so
    // neither is a lead byte. Starting at 0xC2 also means two-byte values need no range test
    // later.
    if (b >= 0xC2 && b <= 0xDF) len = 2, v = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) len = 3, v = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) len = 4, v = b & 0x07;
    else return 1;
    if (n - i < len) return -1;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return 1;
      v = (v << 6) | (p[i + k] & 0x3F);
    }
    // Rejects overlong forms, surrogates and values above 0x10FFFF. For example, E0 80 80 has the
    // right shape but decodes to 0, below 0x800.
    if ((len == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (len == 4 && (v < 0x10000 || v > 0x10FFFF)))
      return 1;
    i += len;
  }
  return 0;
}

PLAIN_LOOP std::size_t loopLength(const std::uint8_t* p, std::size_t n) {
  std::size_t count = 0;
  // Counts the bytes that are not continuation bytes, one for each character of valid UTF-8: C3 A9
  // adds 1.
  for (std::size_t i = 0; i < n; ++i) count += (p[i] & 0xC0) != 0x80;
  return count;
}

PLAIN_LOOP int loopIsAscii(const std::uint8_t* p, std::size_t n) {
  // Stops at the first byte outside ASCII, so the other three scripts end it within two bytes,
  // while the ASCII text is read to its end.
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] >= 0x80) return 0;
  return 1;
}

constexpr std::size_t kBytes = 16 * 1024;

const Q::ShortText& sample(int script) {
  // Built on the first call and kept, so later runs of a script measure the same bytes.
  static const std::array<Q::ShortText, 4> texts = [] {
    const std::u32string seeds[4] = {
        U"The quick brown fox jumps over the lazy dog; 0123456789. ",
        U"D\u00E9j\u00E0 vu: na\u00EFve \u00E9l\u00E8ve, \u00FCber-gr\u00F6\u00DFe Stra\u00DFe, ca\u00F1\u00F3n. ",
        U"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3068\u4E2D\u6587\u6587\u672C\u3002",
        U"\U0001F600\U0001F680\U0001F34E\U0001F3B8\U0001F30D\U0001F431 ",
    };
    std::array<Q::ShortText, 4> out;
    // Whole seeds are added until the UTF-8 form has at least kBytes bytes. No character is cut,
    // and a text may run slightly over that size.
    for (int k = 0; k < 4; ++k) {
      std::u32string s;
      while (Q::toShortByteString(Q::fromString(s)).length() < static_cast<std::int64_t>(kBytes)) s += seeds[k];
      out[k] = Q::fromString(s);
    }
    return out;
  }();
  return texts[script];
}

// In the order of the seeds in sample(), since one index selects both the text and its name.
const char* const kScripts[4] = {"ascii", "latin", "cjk", "emoji"};

template <class F>
void run(benchmark::State& state, F f) {
  // Fetched before the timed loop, so building the samples is not measured.
  const Q::ShortText& t = sample(static_cast<int>(state.range(0)));
  const std::uint8_t* p = t.bytes().data();
  const auto n = static_cast<std::size_t>(t.bytes().length());
  // Hands the result to the library so that the compiler cannot drop the call as unused.
  for (auto _ : state) benchmark::DoNotOptimize(f(p, n));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(n));
}

void registerAll() {
  // Plain function pointers suffice, as the lambdas below capture nothing.
  struct Op {
    const char* name;
    void (*suite)(benchmark::State&);
    void (*peer)(benchmark::State&);
  };
  const Op ops[] = {
      {"validate", [](benchmark::State& s) { run(s, hs_quenby_is_valid_utf8); },
       [](benchmark::State& s) { run(s, loopValidate); }},
      {"length", [](benchmark::State& s) { run(s, hs_quenby_length); },
       [](benchmark::State& s) { run(s, loopLength); }},
      {"isAscii", [](benchmark::State& s) { run(s, hs_quenby_is_ascii); },
       [](benchmark::State& s) { run(s, loopIsAscii); }},
  };
  for (const Op& op : ops)
    for (int k = 0; k < 4; ++k) {
      const std::string base = std::string(op.name) + "/" + kScripts[k];
      // Arg(k) selects the script and makes the library append "/k" to the name, as in
      // "length/cjk/suite/2"; main builds the same names to find the results.
      benchmark::RegisterBenchmark((base + "/suite").c_str(), op.suite)->Arg(k);
      benchmark::RegisterBenchmark((base + "/loop").c_str(), op.peer)->Arg(k);
    }
}

}  // namespace

int main(int argc, char** argv) {
  // The benchmarks must be registered before the run starts, and the ratios can be taken only
  // after the reporter has seen the results.
  registerAll();
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratio suite / byte loop (below 1: the suite is faster)\n");
  for (const char* op : {"validate", "length", "isAscii"})
    for (int k = 0; k < 4; ++k) {
      const std::string base = std::string(op) + "/" + kScripts[k];
      // A pair for which the reporter has no ratio is left out of the table.
      if (auto r = reporter.ratio(base + "/suite/" + std::to_string(k), base + "/loop/" + std::to_string(k)))
        std::printf("  %-16s %6.3f\n", base.c_str(), *r);
    }
  benchmark::Shutdown();
}
