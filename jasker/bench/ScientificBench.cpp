// Reading, printing and adding decimals beside Boost.Multiprecision's
// cpp_dec_float_50, and reading then converting to double beside strtod and
// std::from_chars.
// Prints each ratio (jasker time / peer time) after the runs.
#include <Data/Scientific.hpp>

#include <suite_bench/Times.hpp>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef JASKER_BENCH_BOOST
#include <boost/multiprecision/cpp_dec_float.hpp>
#endif

namespace {

using namespace Data::Scientific;

// Times one operation per registered function over a fixed set of ten decimal texts, stepping to
// the next text on each iteration so that no single input decides the result. The names given at
// registration have the form operation/implementation, and main looks the results up by these
// names to form ratios, so the two must agree letter for letter. The Boost side is compiled only
// with JASKER_BENCH_BOOST.
const std::vector<std::string>& texts() {
  // Every text lies within the range of double, 7e300 included, so the conversions to double do
  // not overflow. The list is built once, before the timed loops, which fetch it first.
  static const std::vector<std::string> t = {"123.456e-7", "-9.87654321e12", "0.000123", "42.5",   "7e300",
                                             "-1.5e-10",   "3.14159265",     "2.5e3",    "-0.001", "65536.25"};
  return t;
}

// Parses ahead of the timed loop, so the printing benchmarks measure formatting alone.
std::vector<Scientific> values() {
  std::vector<Scientific> v;
  for (const std::string& s : texts()) v.push_back(platform::read<Scientific>(std::string_view(s)));
  return v;
}

void readSuite(benchmark::State& st) {
  const auto& t = texts();
  std::size_t i = 0;
  for (auto _ : st) {
    // DoNotOptimize keeps the result observable; without it the compiler could drop the work being
    // timed.
    benchmark::DoNotOptimize(platform::read<Scientific>(std::string_view(t[i])));
    // This step is timed too, but the compared loops carry the same one.
    i = (i + 1) % t.size();
  }
}
BENCHMARK(readSuite)->Name("read/jasker");

void readToDoubleSuite(benchmark::State& st) {
  const auto& t = texts();
  std::size_t i = 0;
  for (auto _ : st) {
    // Parsing and conversion are timed together, because strtod and from_chars do both in one
    // call.
    benchmark::DoNotOptimize(toRealFloat<double>(platform::read<Scientific>(std::string_view(t[i]))));
    i = (i + 1) % t.size();
  }
}
BENCHMARK(readToDoubleSuite)->Name("readToDouble/jasker");

void readToDoubleStrtod(benchmark::State& st) {
  const auto& t = texts();
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(std::strtod(t[i].c_str(), nullptr));
    i = (i + 1) % t.size();
  }
}
BENCHMARK(readToDoubleStrtod)->Name("readToDouble/strtod");

void readToDoubleFromChars(benchmark::State& st) {
  const auto& t = texts();
  std::size_t i = 0;
  for (auto _ : st) {
    // Fresh for each text, since from_chars leaves its output untouched when it fails.
    double d = 0;
    std::from_chars(t[i].data(), t[i].data() + t[i].size(), d);
    benchmark::DoNotOptimize(d);
    i = (i + 1) % t.size();
  }
}
BENCHMARK(readToDoubleFromChars)->Name("readToDouble/from_chars");

// Kind 0 is generic, 1 fixed with two decimals, 2 exponent with three. printBoost uses the same
// numbering, and the choice is made at compile time, so the loop carries no branch for it.
template <int Kind>
void printSuite(benchmark::State& st) {
  const std::vector<Scientific> v = values();
  std::size_t i = 0;
  for (auto _ : st) {
    if constexpr (Kind == 0)
      benchmark::DoNotOptimize(platform::show(v[i]));
    else if constexpr (Kind == 1)
      benchmark::DoNotOptimize(formatScientific(platform::FloatNotation::Fixed, 2, v[i]));
    else
      benchmark::DoNotOptimize(formatScientific(platform::FloatNotation::Exponent, 3, v[i]));
    i = (i + 1) % v.size();
  }
}
BENCHMARK(printSuite<0>)->Name("printGeneric/jasker");
BENCHMARK(printSuite<1>)->Name("printFixed2/jasker");
BENCHMARK(printSuite<2>)->Name("printExponent3/jasker");

template <bool Aligned>
void addSuite(benchmark::State& st) {
  // With equal exponents the coefficients add directly. Otherwise -987654 at -1 must first become
  // -987654000 at -4, and the sum is -864197211 at -4, that is -86419.7211.
  const Scientific a = scientific(123456789, -4), b = Aligned ? scientific(-987654, -4) : scientific(-987654, -1);
  for (auto _ : st) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(addSuite<true>)->Name("addAligned/jasker");
BENCHMARK(addSuite<false>)->Name("addUnaligned/jasker");

#ifdef JASKER_BENCH_BOOST
using Dec = boost::multiprecision::cpp_dec_float_50;

void readBoost(benchmark::State& st) {
  const auto& t = texts();
  std::size_t i = 0;
  for (auto _ : st) {
    benchmark::DoNotOptimize(Dec(t[i].c_str()));
    i = (i + 1) % t.size();
  }
}
BENCHMARK(readBoost)->Name("read/cpp_dec_float_50");

template <int Kind>
void printBoost(benchmark::State& st) {
  std::vector<Dec> v;
  for (const std::string& s : texts()) v.emplace_back(s.c_str());
  std::size_t i = 0;
  for (auto _ : st) {
    if constexpr (Kind == 0)
      benchmark::DoNotOptimize(v[i].str());
    else if constexpr (Kind == 1)
      benchmark::DoNotOptimize(v[i].str(2, std::ios_base::fixed));
    else
      benchmark::DoNotOptimize(v[i].str(3, std::ios_base::scientific));
    i = (i + 1) % v.size();
  }
}
BENCHMARK(printBoost<0>)->Name("printGeneric/cpp_dec_float_50");
BENCHMARK(printBoost<1>)->Name("printFixed2/cpp_dec_float_50");
BENCHMARK(printBoost<2>)->Name("printExponent3/cpp_dec_float_50");

template <bool Aligned>
void addBoost(benchmark::State& st) {
  // The same numbers as in addSuite, written out: 123456789 at -4 is 12345.6789, and the second
  // operand is -98.7654 or -98765.4.
  const Dec a("12345.6789"), b(Aligned ? "-98.7654" : "-98765.4");
  // a + b alone is an unevaluated expression object in Boost; building a Dec from it makes the
  // addition happen.
  for (auto _ : st) benchmark::DoNotOptimize(Dec(a + b));
}
BENCHMARK(addBoost<true>)->Name("addAligned/cpp_dec_float_50");
BENCHMARK(addBoost<false>)->Name("addUnaligned/cpp_dec_float_50");
#endif

}  // namespace

int main(int argc, char** argv) {
  // Removes the flags it knows from argv, so whatever remains is unrecognised and ends the program
  // with status 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Collects the times during the run, so ratios can be asked for only after
  // RunSpecifiedBenchmarks returns.
  suite_bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratios (jasker time / peer time; below 1 is faster):\n");
  const char* pairs[][2] = {{"read/jasker", "read/cpp_dec_float_50"},
                            {"printGeneric/jasker", "printGeneric/cpp_dec_float_50"},
                            {"printFixed2/jasker", "printFixed2/cpp_dec_float_50"},
                            {"printExponent3/jasker", "printExponent3/cpp_dec_float_50"},
                            {"addAligned/jasker", "addAligned/cpp_dec_float_50"},
                            {"addUnaligned/jasker", "addUnaligned/cpp_dec_float_50"},
                            {"readToDouble/jasker", "readToDouble/strtod"},
                            {"readToDouble/jasker", "readToDouble/from_chars"}};
  // A pair without a ratio is left out of the table instead of failing the run.
  for (const auto& p : pairs)
    if (auto r = reporter.ratio(p[0], p[1])) std::printf("  %-24s vs %-32s %6.2f\n", p[0], p[1], *r);
  benchmark::Shutdown();
  return 0;
}
