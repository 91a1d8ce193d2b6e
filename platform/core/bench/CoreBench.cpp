// Printing floating-point values and Integer arithmetic beside their peers
// (std::to_chars, snprintf, checked 64-bit arithmetic and raw GMP) in one
// binary. After the runs each figure is printed as a ratio to its peer; with
// --benchmark_repetitions the ratios are those of the medians.
#include <platform/Integer.hpp>
#include <platform/Show.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>
#include <gmp.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

using platform::Integer;

namespace {

// Values per pass of the printing and small-integer loops. It is a multiple of 4, so
// typicalDoubles yields its four kinds in equal shares of 1024.
constexpr std::size_t N = 4096;

// ---- printing ------------------------------------------------------------------

std::vector<double> randomBitDoubles() {
  // The fixed seed matters: each benchmark calls its generator anew, and the suite and its peers
  // are comparable only because they get the same values.
  std::mt19937_64 gen(1);
  std::vector<double> v;
  while (v.size() < N) {
    const std::uint64_t bits = gen();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Random bits can also form infinities and NaNs; those are dropped, and the loop draws on
    // until N finite values are kept.
    if (std::isfinite(d)) v.push_back(d);
  }
  return v;
}

// What programs mostly print: short decimals, whole numbers, measured and
// computed values of a few magnitudes.
std::vector<double> typicalDoubles() {
  std::mt19937_64 gen(2);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> v;
  while (v.size() < N) {
    // Each pass pushes exactly one value, so the size itself cycles through the four cases.
    switch (v.size() % 4) {
      case 0: v.push_back(static_cast<double>(gen() % 100000) / 100); break;       // 1234.56
      case 1: v.push_back(static_cast<double>(gen() % 1000000)); break;            // 123456.0
      case 2: v.push_back(u(gen) * 1000); break;                                   // 17 digits
      // The exponent runs from -40 to 39 and scales a fraction below 1, so results stay below
      // 2^39.
      default: v.push_back(std::ldexp(u(gen), static_cast<int>(gen() % 80) - 40));  // small and large
    }
  }
  return v;
}

// Doubles holding small whole numbers (counts, indices, sizes), either sign.
std::vector<double> wholeDoubles() {
  // The remainder is 0 to 200000, which becomes -100000 to 100000. It is made signed before the
  // subtraction, because in unsigned arithmetic 5 - 100000 would wrap to a huge number.
  std::mt19937_64 gen(4);
  std::vector<double> v;
  while (v.size() < N) v.push_back(static_cast<double>(static_cast<std::int64_t>(gen() % 200001) - 100000));
  return v;
}

std::vector<float> randomBitFloats() {
  std::mt19937_64 gen(3);
  std::vector<float> v;
  while (v.size() < N) {
    // The cast keeps the low 32 bits of each 64-bit draw.
    const auto bits = static_cast<std::uint32_t>(gen());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f)) v.push_back(f);
  }
  return v;
}

// One string serves the whole run: clearing it between values lets its storage be reused, so the
// loop measures formatting rather than repeated allocation. The inputs are built by the caller,
// before timing starts.
template <class F>
void printSuite(benchmark::State& st, const std::vector<F>& xs) {
  std::string out;
  for (auto _ : st) {
    for (F x : xs) {
      out.clear();
      platform::showsPrec(out, 0, x);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // Counting values rather than passes makes the reported rate one of numbers printed per second.
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * xs.size()));
}
template <class F>
void printToChars(benchmark::State& st, const std::vector<F>& xs) {
  // Without a precision, to_chars writes the shortest text that reads back to the same value, at
  // most 24 characters for a double, so 64 bytes are enough.
  char buf[64];
  for (auto _ : st) {
    for (F x : xs) {
      auto r = std::to_chars(buf, buf + sizeof buf, x);
      benchmark::DoNotOptimize(r.ptr);
      benchmark::DoNotOptimize(buf);
    }
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * xs.size()));
}
// The peer as a program printing into a string would use it.
template <class F>
void printToCharsString(benchmark::State& st, const std::vector<F>& xs) {
  std::string out;
  for (auto _ : st) {
    for (F x : xs) {
      out.clear();
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, x);
      // The extra copy into a string is the point of this variant: it ends with the text where
      // printSuite has it.
      out.append(buf, r.ptr);
      benchmark::DoNotOptimize(out.data());
    }
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * xs.size()));
}
template <class F>
void printSnprintf(benchmark::State& st, const std::vector<F>& xs) {
  char buf[64];
  for (auto _ : st) {
    for (F x : xs) {
      // 17 significant digits identify any double and 9 any float, so the text reads back exactly,
      // though it is often longer than the shortest form. The cast spells out the promotion a
      // float undergoes as a variadic argument.
      int n = std::snprintf(buf, sizeof buf, sizeof(F) == 8 ? "%.17g" : "%.9g", static_cast<double>(x));
      benchmark::DoNotOptimize(n);
      benchmark::DoNotOptimize(buf);
    }
  }
  st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * xs.size()));
}

// Names follow Group_Variant, and RatioReporter splits them at the first underscore to pair a
// suite figure with its peers. A group name with an underscore of its own, or a variant the
// reporter does not list, would drop out of the ratios.
void PrintRandomDouble_Suite(benchmark::State& st) { printSuite(st, randomBitDoubles()); }
void PrintRandomDouble_ToChars(benchmark::State& st) { printToChars(st, randomBitDoubles()); }
void PrintRandomDouble_Snprintf(benchmark::State& st) { printSnprintf(st, randomBitDoubles()); }
void PrintTypicalDouble_Suite(benchmark::State& st) { printSuite(st, typicalDoubles()); }
void PrintTypicalDouble_ToChars(benchmark::State& st) { printToChars(st, typicalDoubles()); }
void PrintTypicalDouble_Snprintf(benchmark::State& st) { printSnprintf(st, typicalDoubles()); }
void PrintWholeDouble_Suite(benchmark::State& st) { printSuite(st, wholeDoubles()); }
void PrintWholeDouble_ToCharsString(benchmark::State& st) { printToCharsString(st, wholeDoubles()); }
void PrintRandomFloat_Suite(benchmark::State& st) { printSuite(st, randomBitFloats()); }
void PrintRandomFloat_ToChars(benchmark::State& st) { printToChars(st, randomBitFloats()); }
void PrintRandomFloat_Snprintf(benchmark::State& st) { printSnprintf(st, randomBitFloats()); }
BENCHMARK(PrintRandomDouble_Suite);
BENCHMARK(PrintRandomDouble_ToChars);
BENCHMARK(PrintRandomDouble_Snprintf);
BENCHMARK(PrintTypicalDouble_Suite);
BENCHMARK(PrintTypicalDouble_ToChars);
BENCHMARK(PrintTypicalDouble_Snprintf);
BENCHMARK(PrintWholeDouble_Suite);
BENCHMARK(PrintWholeDouble_ToCharsString);
BENCHMARK(PrintRandomFloat_Suite);
BENCHMARK(PrintRandomFloat_ToChars);
BENCHMARK(PrintRandomFloat_Snprintf);

// ---- small integers --------------------------------------------------------------

std::vector<std::int64_t> smallValues(std::uint64_t seed, std::int64_t range) {
  std::mt19937_64 gen(seed);
  std::vector<std::int64_t> v(N);
  // Gives values from -range to range - 1: with range 4 the remainder 0 to 7 becomes -4 to 3.
  for (auto& x : v) x = static_cast<std::int64_t>(gen() % static_cast<std::uint64_t>(2 * range)) - range;
  return v;
}
std::vector<Integer> asIntegers(const std::vector<std::int64_t>& v) { return {v.begin(), v.end()}; }

// Kept out of line so that the checked loops carry just a call on their cold path; the ranges
// below are chosen so that it is not reached.
[[gnu::noinline]] void overflowed() { std::abort(); }

// c[i] = a[i] + b[i], checked.
void SmallAdd_Checked(benchmark::State& st) {
  // Operands lie within 2^40 of zero, so a sum stays within 2^41 and the overflow check is paid
  // for but does not fire.
  const auto a = smallValues(4, 1LL << 40), b = smallValues(5, 1LL << 40);
  std::vector<std::int64_t> c(N);
  for (auto _ : st) {
    for (std::size_t i = 0; i < N; ++i)
      if (__builtin_add_overflow(a[i], b[i], &c[i])) overflowed();
    benchmark::DoNotOptimize(c.data());
    // Makes the compiler treat the stored results as read, so the writes to c cannot be dropped or
    // merged across passes.
    benchmark::ClobberMemory();
  }
}
void SmallAdd_Integer(benchmark::State& st) {
  // Seeds and range must match SmallAdd_Checked; the conversion to Integer happens before the
  // timed loop.
  const auto a = asIntegers(smallValues(4, 1LL << 40)), b = asIntegers(smallValues(5, 1LL << 40));
  std::vector<Integer> c(N);
  for (auto _ : st) {
    for (std::size_t i = 0; i < N; ++i) c[i] = a[i] + b[i];
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
}
// acc += a[i], checked.
void SmallSum_Checked(benchmark::State& st) {
  // The total is at most 4096 * 2^40 = 2^52 in magnitude, well inside 64 bits.
  const auto a = smallValues(6, 1LL << 40);
  for (auto _ : st) {
    std::int64_t acc = 0;
    for (std::size_t i = 0; i < N; ++i)
      if (__builtin_add_overflow(acc, a[i], &acc)) overflowed();
    benchmark::DoNotOptimize(acc);
  }
}
void SmallSum_Integer(benchmark::State& st) {
  const auto a = asIntegers(smallValues(6, 1LL << 40));
  for (auto _ : st) {
    // Starting from 0 on each pass keeps the sum small; carried over, it would grow with the
    // iteration count.
    Integer acc = 0;
    for (std::size_t i = 0; i < N; ++i) acc += a[i];
    benchmark::DoNotOptimize(acc);
  }
}
// c[i] = a[i] * b[i], checked, no overflow.
void SmallMul_Checked(benchmark::State& st) {
  // Factors within 2^30 keep each product within 2^60, so it fits in 64 bits.
  const auto a = smallValues(7, 1LL << 30), b = smallValues(8, 1LL << 30);
  std::vector<std::int64_t> c(N);
  for (auto _ : st) {
    for (std::size_t i = 0; i < N; ++i)
      if (__builtin_mul_overflow(a[i], b[i], &c[i])) overflowed();
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
}
void SmallMul_Integer(benchmark::State& st) {
  const auto a = asIntegers(smallValues(7, 1LL << 30)), b = asIntegers(smallValues(8, 1LL << 30));
  std::vector<Integer> c(N);
  for (auto _ : st) {
    for (std::size_t i = 0; i < N; ++i) c[i] = a[i] * b[i];
    benchmark::DoNotOptimize(c.data());
    benchmark::ClobberMemory();
  }
}
// Comparison of small values.
void SmallLess_Checked(benchmark::State& st) {
  const auto a = smallValues(9, 1LL << 40), b = smallValues(10, 1LL << 40);
  for (auto _ : st) {
    std::size_t n = 0;
    // Adding the comparison result avoids a branch on random data, whose mispredictions would hide
    // the cost of the comparison.
    for (std::size_t i = 0; i < N; ++i) n += a[i] < b[i];
    benchmark::DoNotOptimize(n);
  }
}
void SmallLess_Integer(benchmark::State& st) {
  const auto a = asIntegers(smallValues(9, 1LL << 40)), b = asIntegers(smallValues(10, 1LL << 40));
  for (auto _ : st) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < N; ++i) n += a[i] < b[i];
    benchmark::DoNotOptimize(n);
  }
}
// A product of two 40-bit values, 80 bits: GMP writes into a reused value.
void WideMul_Gmp(benchmark::State& st) {
  const auto a = smallValues(11, 1LL << 40), b = smallValues(12, 1LL << 40);
  mpz_t r;
  // Initialised once outside the loop, so r keeps its limb storage from one product to the next.
  mpz_init(r);
  for (auto _ : st) {
    for (std::size_t i = 0; i < N; ++i) {
      mpz_set_si(r, a[i]);
      // GMP allows the result to be an operand too, so the product replaces the factor just stored
      // in r.
      mpz_mul_si(r, r, b[i]);
      benchmark::DoNotOptimize(r->_mp_d);
    }
  }
  mpz_clear(r);
}
void WideMul_Integer(benchmark::State& st) {
  const auto a = asIntegers(smallValues(11, 1LL << 40)), b = asIntegers(smallValues(12, 1LL << 40));
  for (auto _ : st) {
    for (std::size_t i = 0; i < N; ++i) {
      // A new Integer is made and destroyed for each product, so any cost of its storage is part
      // of the figure.
      Integer r = a[i] * b[i];
      benchmark::DoNotOptimize(r);
    }
  }
}
BENCHMARK(SmallAdd_Checked);
BENCHMARK(SmallAdd_Integer);
BENCHMARK(SmallSum_Checked);
BENCHMARK(SmallSum_Integer);
BENCHMARK(SmallMul_Checked);
BENCHMARK(SmallMul_Integer);
BENCHMARK(SmallLess_Checked);
BENCHMARK(SmallLess_Integer);
BENCHMARK(WideMul_Gmp);
BENCHMARK(WideMul_Integer);

// ---- large integers --------------------------------------------------------------

constexpr std::size_t M = 256;

// M random values of the given bit length, odd ones negative, as GMP values and as Integers.
struct Large {
  std::vector<std::string> texts;
  std::vector<Integer> ints;
  // mpz_t is an array type, which cannot be pushed into a vector, so the constructor sizes this to
  // M and initialises each element in place.
  std::vector<mpz_t> zs;
  explicit Large(int bits, std::uint64_t seed) : zs(M) {
    gmp_randstate_t rs;
    gmp_randinit_mt(rs);
    gmp_randseed_ui(rs, seed);
    for (std::size_t i = 0; i < M; ++i) {
      mpz_init(zs[i]);
      // Random bits fill the positions below the top one, which is then set, so the length is
      // exact: for 128 bits, values run from 2^127 to 2^128 - 1.
      mpz_urandomb(zs[i], rs, static_cast<mp_bitcnt_t>(bits - 1));
      mpz_setbit(zs[i], static_cast<mp_bitcnt_t>(bits - 1));
      if (i % 2) mpz_neg(zs[i], zs[i]);
      // Passing null makes GMP allocate the text, so it must go back through GMP's own free
      // function, which expects the allocated size, here the length plus the terminator.
      char* s = mpz_get_str(nullptr, 10, zs[i]);
      ints.push_back(*Integer::parse(s));
      void (*freefunc)(void*, size_t);
      mp_get_memory_functions(nullptr, nullptr, &freefunc);
      freefunc(s, std::strlen(s) + 1);
    }
    gmp_randclear(rs);
  }
  // Each element was initialised by the constructor and is released once here; the Integers
  // release themselves.
  ~Large() {
    for (auto& z : zs) mpz_clear(z);
  }
};

// Same signs, so that additions grow (odd pairs are both negative).
template <bool mul>
void largeGmp(benchmark::State& st) {
  const Large a(static_cast<int>(st.range(0)), 13), b(static_cast<int>(st.range(0)), 14);
  for (auto _ : st) {
    for (std::size_t i = 0; i < M; ++i) {
      // The result is created and cleared for each operation, to match the fresh Integer that
      // largeInteger builds.
      mpz_t r;
      mpz_init(r);
      if (mul)
        mpz_mul(r, a.zs[i], b.zs[i]);
      else
        mpz_add(r, a.zs[i], b.zs[i]);
      benchmark::DoNotOptimize(r->_mp_d);
      mpz_clear(r);
    }
  }
}
template <bool mul>
void largeInteger(benchmark::State& st) {
  // The seeds equal those in largeGmp, so both sides work on the same numbers.
  const Large a(static_cast<int>(st.range(0)), 13), b(static_cast<int>(st.range(0)), 14);
  for (auto _ : st) {
    for (std::size_t i = 0; i < M; ++i) {
      Integer r = mul ? a.ints[i] * b.ints[i] : a.ints[i] + b.ints[i];
      benchmark::DoNotOptimize(r);
    }
  }
}
void LargeAdd_Gmp(benchmark::State& st) { largeGmp<false>(st); }
void LargeAdd_Integer(benchmark::State& st) { largeInteger<false>(st); }
void LargeMul_Gmp(benchmark::State& st) { largeGmp<true>(st); }
void LargeMul_Integer(benchmark::State& st) { largeInteger<true>(st); }

// x += y; x -= y in place.
void LargeAddAssign_Gmp(benchmark::State& st) {
  const Large a(static_cast<int>(st.range(0)), 15), b(static_cast<int>(st.range(0)), 16);
  mpz_t x;
  // Works on a copy, leaving the operands as they were.
  mpz_init_set(x, a.zs[0]);
  for (auto _ : st) {
    for (std::size_t i = 0; i < M; ++i) {
      mpz_add(x, x, b.zs[i]);
      // Undoing each addition brings x back to its starting value, so its size does not drift
      // however many passes run.
      mpz_sub(x, x, b.zs[i]);
    }
    benchmark::DoNotOptimize(x->_mp_d);
  }
  mpz_clear(x);
}
void LargeAddAssign_Integer(benchmark::State& st) {
  const Large a(static_cast<int>(st.range(0)), 15), b(static_cast<int>(st.range(0)), 16);
  Integer x = a.ints[0] + b.ints[0];  // storage of its own
  for (auto _ : st) {
    for (std::size_t i = 0; i < M; ++i) {
      x += b.ints[i];
      x -= b.ints[i];
    }
    benchmark::DoNotOptimize(x);
  }
}
// Each argument is a bit length. The library appends it to the benchmark's name, as in
// LargeAdd_Gmp/128, and the reporter uses that suffix to compare equal sizes only.
#define LARGE_SIZES ->Arg(128)->Arg(256)->Arg(1024)->Arg(4096)
BENCHMARK(LargeAdd_Gmp) LARGE_SIZES;
BENCHMARK(LargeAdd_Integer) LARGE_SIZES;
BENCHMARK(LargeMul_Gmp) LARGE_SIZES;
BENCHMARK(LargeMul_Integer) LARGE_SIZES;
BENCHMARK(LargeAddAssign_Gmp) LARGE_SIZES;
BENCHMARK(LargeAddAssign_Integer) LARGE_SIZES;

// Collects the figures (the medians when runs repeat) and prints each suite
// figure as a ratio to its peers.
class RatioReporter : public suite_bench::TimesReporter {
 public:
  // Runs after the last benchmark, when all figures are in, since a peer may be registered after
  // the suite figure it is compared with.
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto& t = times();
    std::printf("\nratio = suite time / peer time%s:\n", medians() ? " (medians)" : "");
    for (const auto& [name, time] : t) {
      const auto us = name.find('_');
      if (us == std::string::npos) continue;
      const std::string group = name.substr(0, us);
      std::string rest = name.substr(us + 1), variant = rest, arg;
      // LargeAdd_Integer/128 splits into group LargeAdd, variant Integer and argument /128, so the
      // peer looked up is LargeAdd_Gmp/128.
      if (const auto slash = rest.find('/'); slash != std::string::npos) {
        variant = rest.substr(0, slash);
        arg = rest.substr(slash);
      }
      if (variant != "Suite" && variant != "Integer") continue;
      // All peer names are tried for each group and absent ones are skipped, so a group may have
      // one peer or several.
      for (const char* peer : {"ToChars", "ToCharsString", "Snprintf", "Checked", "Gmp"}) {
        const auto it = t.find(group + "_" + peer + arg);
        // The check on the peer's time avoids dividing by zero. A ratio below 1 means that the
        // suite was faster.
        if (it != t.end() && it->second > 0)
          std::printf("  %-28s vs %-13s %6.2f\n", (group + arg).c_str(), peer, time / it->second);
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Must come first: it reads the library's own flags, such as the filter and repetitions, and
  // removes them from argv.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  // The reporter passed here replaces the default console output, and the library calls its
  // Finalize once the runs are over, which prints the ratios.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
