// Element access and bulk construction of unboxed arrays beside std::vector
// and a plain C array, in one binary. After the runs, each array figure is
// printed as a ratio to its peer: checked reads to unchecked ones, checked
// writes to std::vector::at, unchecked writes and reads to a C array,
// listArray to a vector copy.
#include <Data/Array/Base.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <vector>

using namespace Data::Array::Base;

namespace {

// Several benchmarks depend on this being a power of two: N / 64 is exactly 1024 words with no
// partial one at the end, and multiplying by an odd number modulo N reaches every offset once.
// Array bounds are inclusive, hence {0, N - 1} throughout.
constexpr std::int64_t N = 1 << 16;

// The values 1 to N, so a read loop has a sum that depends on every element.
std::vector<std::int64_t> source() {
  std::vector<std::int64_t> v(N);
  std::iota(v.begin(), v.end(), 1);
  return v;
}

// ---- indexed reads ----------------------------------------------------------
void Read_CArray(benchmark::State& st) {
  // The source and its copy are made before the timed loop, so only the reads are measured.
  const auto src = source();
  std::unique_ptr<std::int64_t[]> p(new std::int64_t[N]);
  std::copy(src.begin(), src.end(), p.get());
  const std::int64_t* a = p.get();
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k = 0; k < N; ++k) s += a[k];
    // Marks the sum as used; without it the compiler could drop the whole loop, since nothing else
    // reads s.
    benchmark::DoNotOptimize(s);
  }
}
void Read_Vector(benchmark::State& st) {
  const auto v = source();
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k = 0; k < N; ++k) s += v[static_cast<std::size_t>(k)];
    benchmark::DoNotOptimize(s);
  }
}
void Read_UArray(benchmark::State& st) {
  const auto a = listArray<UArray<std::int64_t, std::int64_t>>({0, N - 1}, source());
  for (auto _ : st) {
    std::int64_t s = 0;
    // unsafeAt is given k as an offset. With a lower bound of 0, offset and index are the same
    // number, so this loop and the checked one visit the same elements.
    for (std::int64_t k = 0; k < N; ++k) s += IArray<UArray<std::int64_t, std::int64_t>>::unsafeAt(a, k);
    benchmark::DoNotOptimize(s);
  }
}
void Read_UArrayChecked(benchmark::State& st) {
  const auto a = listArray<UArray<std::int64_t, std::int64_t>>({0, N - 1}, source());
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k = 0; k < N; ++k) s += at(a, k);
    benchmark::DoNotOptimize(s);
  }
}

// ---- reads at random offsets (no loop the compiler can turn into vector code) -----
std::vector<std::int64_t> randomOffsets();
// The unchecked baseline reads a std::vector through operator[]. The offsets are computed before
// timing, but loading each one from ks is part of the measured work in all four random-read loops.
void ReadRandom_CArray(benchmark::State& st) {
  const auto src = source();
  const auto ks = randomOffsets();
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k : ks) s += src[static_cast<std::size_t>(k)];
    benchmark::DoNotOptimize(s);
  }
}
void ReadRandom_UArray(benchmark::State& st) {
  const auto a = listArray<UArray<std::int64_t, std::int64_t>>({0, N - 1}, source());
  const auto ks = randomOffsets();
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k : ks) s += IArray<UArray<std::int64_t, std::int64_t>>::unsafeAt(a, k);
    benchmark::DoNotOptimize(s);
  }
}
// vector::at tests the offset against the size and throws when it is out of range, which makes it
// the like-for-like peer of the checked array read.
void ReadRandom_VectorAt(benchmark::State& st) {
  const auto src = source();
  const auto ks = randomOffsets();
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k : ks) s += src.at(static_cast<std::size_t>(k));
    benchmark::DoNotOptimize(s);
  }
}
void ReadRandom_UArrayChecked(benchmark::State& st) {
  const auto a = listArray<UArray<std::int64_t, std::int64_t>>({0, N - 1}, source());
  const auto ks = randomOffsets();
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t k : ks) s += at(a, k);
    benchmark::DoNotOptimize(s);
  }
}

// ---- indexed writes (a dependent update, so each step reads and writes) -------
void Write_CArray(benchmark::State& st) {
  // The trailing () zeroes the array. The update loop starts at 1 because each step reads the
  // element before it, so a[0] is read but never written.
  std::unique_ptr<std::int64_t[]> p(new std::int64_t[N]());
  std::int64_t* a = p.get();
  for (auto _ : st) {
    for (std::int64_t k = 1; k < N; ++k) a[k] = a[k - 1] * 3 + k;
    // Forces the stores to be treated as visible memory, so the compiler cannot discard or merge
    // the writes of successive iterations.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(a[N - 1]);
}
void Write_Vector(benchmark::State& st) {
  std::vector<std::int64_t> v(N);
  for (auto _ : st) {
    for (std::int64_t k = 1; k < N; ++k)
      v[static_cast<std::size_t>(k)] = v[static_cast<std::size_t>(k - 1)] * 3 + k;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(v[N - 1]);
}
void Write_STUArray(benchmark::State& st) {
  using M = STUArray<std::int64_t, std::int64_t>;
  // A const M can still be written through: its constness covers the handle, not the elements.
  const M m = MArray<M>::newArray_({0, N - 1});
  for (auto _ : st) {
    for (std::int64_t k = 1; k < N; ++k) MArray<M>::unsafeWrite(m, k, MArray<M>::unsafeRead(m, k - 1) * 3 + k);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(m.unsafeRead(N - 1));
}
void Write_STUArrayChecked(benchmark::State& st) {
  using M = STUArray<std::int64_t, std::int64_t>;
  const M m = MArray<M>::newArray_({0, N - 1});
  for (auto _ : st) {
    // Each step goes through two checked calls, one for the read at k - 1 and one for the write at
    // k.
    for (std::int64_t k = 1; k < N; ++k) writeArray(m, k, readArray(m, k - 1) * 3 + k);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(m.unsafeRead(N - 1));
}

// ---- writes at random offsets (no dependence between steps) ------------------
std::vector<std::int64_t> randomOffsets() {
  // A xorshift generator: three shift-and-xor steps on unsigned 64-bit state, then x % N to land
  // in 0 to N - 1. The start value is fixed, so every caller gets the same sequence and the
  // compared runs touch the same offsets. It must not be zero, because xorshift maps zero to
  // itself. Offsets may repeat, and some may never occur.
  std::vector<std::int64_t> v(N);
  std::uint64_t x = 88172645463325252ull;
  for (auto& k : v) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    k = static_cast<std::int64_t>(x % N);
  }
  return v;
}
void WriteRandom_CArray(benchmark::State& st) {
  const auto ks = randomOffsets();
  std::unique_ptr<std::int64_t[]> p(new std::int64_t[N]());
  std::int64_t* a = p.get();
  for (auto _ : st) {
    // When an offset occurs twice, the later j overwrites the earlier one. The order of the stores
    // therefore matters for the final contents, and the four variants all keep it.
    for (std::int64_t j = 0; j < N; ++j) a[ks[static_cast<std::size_t>(j)]] = j;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(a[N - 1]);
}
void WriteRandom_STUArray(benchmark::State& st) {
  using M = STUArray<std::int64_t, std::int64_t>;
  const auto ks = randomOffsets();
  const M m = MArray<M>::newArray_({0, N - 1});
  for (auto _ : st) {
    for (std::int64_t j = 0; j < N; ++j) MArray<M>::unsafeWrite(m, ks[static_cast<std::size_t>(j)], j);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(m.unsafeRead(N - 1));
}
void WriteRandom_VectorAt(benchmark::State& st) {
  const auto ks = randomOffsets();
  std::vector<std::int64_t> v(N);
  for (auto _ : st) {
    // Only the destination is checked; the offset list is read through operator[] here, as in the
    // other random-write loops.
    for (std::int64_t j = 0; j < N; ++j) v.at(static_cast<std::size_t>(ks[static_cast<std::size_t>(j)])) = j;
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(v[N - 1]);
}
void WriteRandom_STUArrayChecked(benchmark::State& st) {
  using M = STUArray<std::int64_t, std::int64_t>;
  const auto ks = randomOffsets();
  const M m = MArray<M>::newArray_({0, N - 1});
  for (auto _ : st) {
    for (std::int64_t j = 0; j < N; ++j) writeArray(m, ks[static_cast<std::size_t>(j)], j);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(m.unsafeRead(N - 1));
}

// ---- packed booleans: a sieve (the C baselines: a bool array, and bits in words) -------------------------------------------------------
void Sieve_CArray(benchmark::State& st) {
  // The array is created inside the timed loop because sieving marks it and each iteration needs a
  // fresh one. Allocation and clearing are thus part of the figure, in all three sieves.
  for (auto _ : st) {
    std::unique_ptr<bool[]> p(new bool[N]());
    // True means composite. Marking starts at i * i because smaller multiples of i have a smaller
    // factor and are already marked. The outer loop ends at 255: 255 * 255 is 65025, below N,
    // while 256 * 256 equals N.
    for (std::int64_t i = 2; i * i < N; ++i)
      if (!p[i])
        for (std::int64_t j = i * i; j < N; j += i) p[j] = true;
    benchmark::DoNotOptimize(p[N - 1]);
  }
}
void Sieve_CBits(benchmark::State& st) {
  for (auto _ : st) {
    // One bit per number: j >> 6 selects the word and j & 63 the bit, so 100 is bit 36 of word 1.
    // The one must be 64 bits wide before it is shifted.
    std::unique_ptr<std::uint64_t[]> p(new std::uint64_t[N / 64]());
    for (std::int64_t i = 2; i * i < N; ++i)
      if (!(p[i >> 6] & (std::uint64_t{1} << (i & 63))))
        for (std::int64_t j = i * i; j < N; j += i) p[j >> 6] |= std::uint64_t{1} << (j & 63);
    benchmark::DoNotOptimize(p[N / 64 - 1]);
  }
}
void Sieve_STUArrayBool(benchmark::State& st) {
  using M = STUArray<std::int64_t, bool>;
  for (auto _ : st) {
    // The sieve reads elements before writing them, so it needs a new array whose elements all
    // start as false.
    const M m = MArray<M>::newArray_({0, N - 1});
    for (std::int64_t i = 2; i * i < N; ++i)
      if (!m.unsafeRead(i))
        for (std::int64_t j = i * i; j < N; j += i) m.unsafeWrite(j, true);
    benchmark::DoNotOptimize(m.unsafeRead(N - 1));
  }
}

// ---- bulk construction -----------------------------------------------------------------
void Build_CArray(benchmark::State& st) {
  const auto src = source();
  for (auto _ : st) {
    // Left uninitialized, without the trailing (), because the loop below writes every element;
    // clearing first would add work that the vector's range copy does not do.
    std::unique_ptr<std::int64_t[]> p(new std::int64_t[N]);
    for (std::int64_t k = 0; k < N; ++k) p[k] = src[static_cast<std::size_t>(k)];
    benchmark::DoNotOptimize(p.get());
    benchmark::ClobberMemory();
  }
}
void Build_Vector(benchmark::State& st) {
  const auto src = source();
  for (auto _ : st) {
    // Allocation, copy and release all fall inside the timed body.
    std::vector<std::int64_t> v(src.begin(), src.end());
    benchmark::DoNotOptimize(v.data());
  }
}
void Build_UArrayListArray(benchmark::State& st) {
  const auto src = source();
  for (auto _ : st) {
    // The source is built once outside the loop, so this measures making the array from existing
    // elements, as the vector copy does.
    auto a = listArray<UArray<std::int64_t, std::int64_t>>({0, N - 1}, src);
    benchmark::DoNotOptimize(a.bytes().data());
  }
}
// Packed booleans from an array of bool: a C loop that packs the words, and listArray.
std::vector<std::uint8_t> boolSource() {
  // Bytes are used because std::vector<bool> packs its elements and has no array of bool to point
  // at. 7919 leaves 2 when divided by 3, so the product is divisible by 3 exactly when k is:
  // elements 0, 3, 6 and so on are 1, the others 0.
  std::vector<std::uint8_t> v(N);
  for (std::int64_t k = 0; k < N; ++k) v[static_cast<std::size_t>(k)] = (k * 7919) % 3 == 0;
  return v;
}
void Build_CBits(benchmark::State& st) {
  const auto bytes = boolSource();
  const bool* src = reinterpret_cast<const bool*>(bytes.data());
  for (auto _ : st) {
    std::unique_ptr<std::uint64_t[]> p(new std::uint64_t[N / 64]);
    // Builds each word in a local and stores it once. Element w * 64 + j becomes bit j, lowest bit
    // first, so element 67 is bit 3 of word 1. The bool is widened to 64 bits before the shift,
    // which goes up to 63.
    for (std::int64_t w = 0; w < N / 64; ++w) {
      std::uint64_t x = 0;
      for (int j = 0; j < 64; ++j) x |= std::uint64_t{src[w * 64 + j]} << j;
      p[w] = x;
    }
    benchmark::DoNotOptimize(p.get());
    benchmark::ClobberMemory();
  }
}
void Build_UArrayBoolListArray(benchmark::State& st) {
  const auto bytes = boolSource();
  const std::span<const bool> src(reinterpret_cast<const bool*>(bytes.data()), bytes.size());
  for (auto _ : st) {
    // The span covers N elements, matching the N indices of the bounds.
    auto a = listArray<UArray<std::int64_t, bool>>({0, N - 1}, src);
    benchmark::DoNotOptimize(a.bytes().data());
  }
}
void Build_UArrayAccumArray(benchmark::State& st) {
  std::vector<std::pair<std::int64_t, std::int64_t>> ps;
  // 7919 is odd and N a power of two, so the indices are a permutation of 0 to N - 1: k = 1 gives
  // 7919 and k = 9 gives 71271 - 65536 = 5735. Each element receives exactly one addition, in
  // scattered order.
  for (std::int64_t k = 0; k < N; ++k) ps.emplace_back((k * 7919) % N, k);
  for (auto _ : st) {
    auto a = accumArray<UArray<std::int64_t, std::int64_t>>(std::plus<>{}, 0, {0, N - 1}, ps);
    benchmark::DoNotOptimize(a.bytes().data());
  }
}
void Build_CArrayAccum(benchmark::State& st) {
  std::vector<std::pair<std::int64_t, std::int64_t>> ps;
  for (std::int64_t k = 0; k < N; ++k) ps.emplace_back((k * 7919) % N, k);
  for (auto _ : st) {
    std::unique_ptr<std::int64_t[]> p(new std::int64_t[N]());
    // Adds the same pairs as the accumArray run onto a zeroed array, which plays the part of
    // accumArray's initial value 0.
    for (auto& [k, v] : ps) p[k] += v;
    benchmark::DoNotOptimize(p.get());
    benchmark::ClobberMemory();
  }
}

// Each macro registers a function under its own name. The table in RatioReporter finds runs by
// these names as strings, so a renamed benchmark must be renamed there too.
BENCHMARK(Read_CArray);
BENCHMARK(Read_Vector);
BENCHMARK(Read_UArray);
BENCHMARK(Read_UArrayChecked);
BENCHMARK(ReadRandom_CArray);
BENCHMARK(ReadRandom_UArray);
BENCHMARK(ReadRandom_VectorAt);
BENCHMARK(ReadRandom_UArrayChecked);
BENCHMARK(Write_CArray);
BENCHMARK(Write_Vector);
BENCHMARK(Write_STUArray);
BENCHMARK(Write_STUArrayChecked);
BENCHMARK(WriteRandom_CArray);
BENCHMARK(WriteRandom_STUArray);
BENCHMARK(WriteRandom_VectorAt);
BENCHMARK(WriteRandom_STUArrayChecked);
BENCHMARK(Sieve_CArray);
BENCHMARK(Sieve_CBits);
BENCHMARK(Sieve_STUArrayBool);
BENCHMARK(Build_CArray);
BENCHMARK(Build_Vector);
BENCHMARK(Build_UArrayListArray);
BENCHMARK(Build_CBits);
BENCHMARK(Build_UArrayBoolListArray);
BENCHMARK(Build_CArrayAccum);
BENCHMARK(Build_UArrayAccumArray);

// Collects the figures (the medians when the runs are repeated) and prints
// each run's ratio to its peer.
class RatioReporter : public suite_bench::TimesReporter {
 public:
  // Runs after the benchmarks have finished, so every figure is in by the time the ratios are
  // worked out. The console output is completed first, and the table follows it.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratio to the peer (1.00 = equal):\n");
    // Each pair is a run and the run it is divided by. A name may appear more than once: the
    // checked random read is set against both the unchecked read and vector::at. Sieve_CArray is
    // in no pair, so it shows up only among the ordinary results.
    const std::vector<std::pair<std::string, std::string>> base{
        {"Read_Vector", "Read_CArray"},
        {"Read_UArray", "Read_CArray"},
        {"Read_UArrayChecked", "Read_UArray"},
        {"ReadRandom_UArray", "ReadRandom_CArray"},
        {"ReadRandom_UArrayChecked", "ReadRandom_UArray"},
        {"ReadRandom_UArrayChecked", "ReadRandom_VectorAt"},
        {"Write_Vector", "Write_CArray"},
        {"Write_STUArray", "Write_CArray"},
        {"Write_STUArrayChecked", "Write_CArray"},
        {"WriteRandom_STUArray", "WriteRandom_CArray"},
        {"WriteRandom_STUArrayChecked", "WriteRandom_VectorAt"},
        {"Sieve_STUArrayBool", "Sieve_CBits"},
        {"Build_Vector", "Build_CArray"},
        {"Build_UArrayListArray", "Build_Vector"},
        {"Build_UArrayBoolListArray", "Build_CBits"},
        {"Build_UArrayAccumArray", "Build_CArrayAccum"},
    };
    // A pair for which ratio gives no value is skipped, so it leaves no line in the table.
    for (const auto& [name, ref] : base)
      if (const auto r = ratio(name, ref)) std::printf("  %-28s / %-22s %.2f\n", name.c_str(), ref.c_str(), *r);
  }
};

}  // namespace

// A hand-written main is needed to pass in the custom reporter. Initialize must come first: it
// takes the benchmark flags out of argc and argv, and they govern which runs follow.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
