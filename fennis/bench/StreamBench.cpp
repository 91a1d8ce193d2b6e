// Stream pipelines in the box monad beside the same computation written as a
// plain loop, with the C++20 ranges of the standard library and with
// range-v3, in one binary. Every run counts heap allocations through a
// replaced operator new and reports them per element (the pipelines must
// allocate nothing per element). The table at the end gives the ratios
// fennis time / peer time (below 1: fennis is faster).
#include <Data/Stream/Monadic.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>
#include <range/v3/numeric/accumulate.hpp>
#include <range/v3/view/filter.hpp>
#include <range/v3/view/iota.hpp>
#include <range/v3/view/join.hpp>
#include <range/v3/view/partial_sum.hpp>
#include <range/v3/view/transform.hpp>
#include <range/v3/view/zip_with.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <ranges>
#include <string>
#include <vector>

namespace {
// Times four pipelines, each in four implementations, and counts heap allocations while they run.
// The replaced operator new bumps this process-wide counter, and measure reads it before and after
// the timed loop, so anything allocated before measure is called stays out of the count. main
// registers the benchmarks by name, runs them through a reporter that keeps the times, and looks
// those names up again for the ratio table.
std::atomic<long> gAllocations{0};
}

// The counting allocator: malloc and free behind the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  // Relaxed order is enough: only the total matters, and no other data is published through the
  // counter.
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure here, so a request for zero bytes
  // asks for one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both delete forms must hand it to free.
// The default array forms forward to these operators and are counted too.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace S = Data::Stream::Monadic;
using S::BoxF;
using I = std::int64_t;

// 1048576 elements. It is a multiple of 8, which kInnerTotal relies on for an exact count.
constexpr I kN = 1 << 20;

/// Runs `body` (which gives a value) and reports the allocations per element.
template <class Body>
void measure(benchmark::State& state, I elements, Body body) {
  // Allocations are counted for the whole loop, then divided by elements times iterations. A fixed
  // number per run therefore shows as a tiny fraction, while one per element shows as about 1.
  long before = gAllocations.load();
  // Passing the result to DoNotOptimize keeps the compiler from discarding the computation as
  // unused.
  for (auto _ : state) benchmark::DoNotOptimize(body());
  long after = gAllocations.load();
  state.counters["allocs/elem"] =
      static_cast<double>(after - before) / static_cast<double>(elements * static_cast<I>(state.iterations()));
  state.SetItemsProcessed(elements * static_cast<I>(state.iterations()));
}

// Hides a constant from the optimizer, so that a loop up to n cannot be computed at compile time.
I opaque(I x) {
  benchmark::DoNotOptimize(x);
  return x;
}

// ---- foldl' (+) 0 (map (*2) (filter even (enumFromTo_int 1 N))) ------------------------------

void fennisFilterMap(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, n, [n] {
    // Read from the inside out: enumerate, keep the even numbers, double them. For n = 4 that
    // keeps 2 and 4 and sums 4 + 8 = 12; the three peers below must give the same sum.
    auto s = S::map([](I x) { return 2 * x; }, S::filter([](I x) { return x % 2 == 0; }, S::enumFromTo_int<BoxF>(1, n)));
    // The fold runs in the box monad, and unBox takes the plain number out.
    return S::unBox(S::foldl_(std::plus<I>(), I{0}, s));
  });
}
void handFilterMap(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, n, [n] {
    I acc = 0;
    for (I x = 1; x <= n; ++x)
      if (x % 2 == 0) acc += 2 * x;
    return acc;
  });
}
void stdFilterMap(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, n, [n] {
    I acc = 0;
    // iota excludes its upper bound, so n + 1 makes the range end at n like the other versions.
    for (I x : std::views::iota(I{1}, n + 1) | std::views::filter([](I x) { return x % 2 == 0; }) |
                   std::views::transform([](I x) { return 2 * x; }))
      acc += x;
    return acc;
  });
}
void v3FilterMap(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, n, [n] {
    return ranges::accumulate(ranges::views::iota(I{1}, n + 1) | ranges::views::filter([](I x) { return x % 2 == 0; }) |
                                  ranges::views::transform([](I x) { return 2 * x; }),
                              I{0});
  });
}

// ---- zipWith (*) of two fromList, summed -----------------------------------------------------------

const std::vector<I>& listA() {
  // Built once on the first call. The zip benchmarks call this before measure, so filling the
  // vector is neither timed nor counted.
  static const std::vector<I> v = [] {
    std::vector<I> out(kN);
    for (I i = 0; i < kN; ++i) out[i] = i % 7;
    return out;
  }();
  return v;
}
// The period 5 differs from the 7 of listA, so the pairs of factors repeat only every 35 elements.
const std::vector<I>& listB() {
  static const std::vector<I> v = [] {
    std::vector<I> out(kN);
    for (I i = 0; i < kN; ++i) out[i] = i % 5;
    return out;
  }();
  return v;
}

void fennisZip(benchmark::State& st) {
  // The streams are built once (building copies the lists); the runs step them.
  auto a = S::fromList<BoxF>(listA());
  auto b = S::fromList<BoxF>(listB());
  // a and b are captured by reference and passed as lvalues, so every run starts again from the
  // same unconsumed streams.
  measure(st, kN, [&] { return S::unBox(S::foldl_(std::plus<I>(), I{0}, S::zipWith(std::multiplies<I>(), a, b))); });
}
void handZip(benchmark::State& st) {
  const auto &a = listA(), &b = listB();
  measure(st, kN, [&] {
    I acc = 0;
    // Stops at the shorter list, as a zip does, although both have kN elements here.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) acc += a[i] * b[i];
    return acc;
  });
}
void stdZip(benchmark::State& st) {
  // g++ 12's C++20 ranges have no zip view: the closest is a transform over the indices.
  const auto &a = listA(), &b = listB();
  measure(st, kN, [&] {
    I acc = 0;
    for (I x : std::views::iota(std::size_t{0}, std::min(a.size(), b.size())) |
                   std::views::transform([&](std::size_t i) { return a[i] * b[i]; }))
      acc += x;
    return acc;
  });
}
void v3Zip(benchmark::State& st) {
  const auto &a = listA(), &b = listB();
  measure(st, kN, [&] { return ranges::accumulate(ranges::views::zip_with(std::multiplies<I>(), a, b), I{0}); });
}

// ---- concatMap (\x -> enumFromTo_int 1 (x mod 8)) (enumFromTo_int 1 N), summed --------------

constexpr I kInnerTotal = (kN / 8) * 28;  // elements of the inner ranges

void fennisConcatMap(benchmark::State& st) {
  I n = opaque(kN);
  // Work is counted in inner elements. Eight consecutive x give inner lengths 0 to 7, 28 in total,
  // so kN / 8 = 131072 groups make 3670016 elements.
  measure(st, kInnerTotal, [n] {
    // When x is a multiple of 8 the inner range runs from 1 to 0 and is empty, so the flattening
    // must also step over empty streams.
    auto s = S::concatMap([](I x) { return S::enumFromTo_int<BoxF>(1, x % 8); }, S::enumFromTo_int<BoxF>(1, n));
    return S::unBox(S::foldl_(std::plus<I>(), I{0}, s));
  });
}
void handConcatMap(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, kInnerTotal, [n] {
    I acc = 0;
    for (I x = 1; x <= n; ++x)
      for (I y = 1; y <= x % 8; ++y) acc += y;
    return acc;
  });
}
void stdConcatMap(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, kInnerTotal, [n] {
    I acc = 0;
    // For x % 8 = 0 the inner iota(1, 1) is empty, matching the loop version.
    for (I y : std::views::iota(I{1}, n + 1) |
                   std::views::transform([](I x) { return std::views::iota(I{1}, x % 8 + 1); }) | std::views::join)
      acc += y;
    return acc;
  });
}
void v3ConcatMap(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, kInnerTotal, [n] {
    return ranges::accumulate(ranges::views::iota(I{1}, n + 1) |
                                  ranges::views::transform([](I x) { return ranges::views::iota(I{1}, x % 8 + 1); }) |
                                  ranges::views::join,
                              I{0});
  });
}

// ---- foldl' (+) 0 (postscanl (+) 0 (enumFromTo_int 1 N)) ----------------------------------------

void fennisPostscan(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, n, [n] {
    // The scan emits each running sum after adding the current element and leaves out the initial
    // 0: 1, 2, 3 gives 1, 3, 6, and the fold makes 10.
    auto s = S::postscanl_(std::plus<I>(), I{0}, S::enumFromTo_int<BoxF>(1, n));
    return S::unBox(S::foldl_(std::plus<I>(), I{0}, s));
  });
}
void handPostscan(benchmark::State& st) {
  I n = opaque(kN);
  measure(st, n, [n] {
    // run is the scan's state and acc the fold's. The final sum is n(n+1)(n+2)/6, about 1.9e17 for
    // kN, which fits in 64 bits.
    I acc = 0, run = 0;
    for (I x = 1; x <= n; ++x) {
      run += x;
      acc += run;
    }
    return acc;
  });
}
void stdPostscan(benchmark::State& st) {
  // No scan view in C++20: a transform that carries the running sum.
  I n = opaque(kN);
  measure(st, n, [n] {
    I acc = 0, run = 0;
    // The transform changes run each time an element is read, so it is right only because this
    // loop reads each element once and in order. run is declared inside the body so that every run
    // restarts at 0.
    for (I x : std::views::iota(I{1}, n + 1) | std::views::transform([&run](I x) { return run += x; })) acc += x;
    return acc;
  });
}
void v3Postscan(benchmark::State& st) {
  I n = opaque(kN);
  // partial_sum adds by default and starts with the first element, so it yields the same sequence
  // as the scan above.
  measure(st, n, [n] { return ranges::accumulate(ranges::views::iota(I{1}, n + 1) | ranges::views::partial_sum, I{0}); });
}


}  // namespace

int main(int argc, char** argv) {
  // These are the name suffixes. The table joins each with fennis, hand, std or v3, so they must
  // match the names registered below.
  const char* pipelines[] = {"FilterMap", "Zip", "ConcatMap", "Postscan"};
  benchmark::RegisterBenchmark("fennisFilterMap", fennisFilterMap);
  benchmark::RegisterBenchmark("handFilterMap", handFilterMap);
  benchmark::RegisterBenchmark("stdFilterMap", stdFilterMap);
  benchmark::RegisterBenchmark("v3FilterMap", v3FilterMap);
  benchmark::RegisterBenchmark("fennisZip", fennisZip);
  benchmark::RegisterBenchmark("handZip", handZip);
  benchmark::RegisterBenchmark("stdZip", stdZip);
  benchmark::RegisterBenchmark("v3Zip", v3Zip);
  benchmark::RegisterBenchmark("fennisConcatMap", fennisConcatMap);
  benchmark::RegisterBenchmark("handConcatMap", handConcatMap);
  benchmark::RegisterBenchmark("stdConcatMap", stdConcatMap);
  benchmark::RegisterBenchmark("v3ConcatMap", v3ConcatMap);
  benchmark::RegisterBenchmark("fennisPostscan", fennisPostscan);
  benchmark::RegisterBenchmark("handPostscan", handPostscan);
  benchmark::RegisterBenchmark("stdPostscan", stdPostscan);
  benchmark::RegisterBenchmark("v3Postscan", v3Postscan);
  // Handles the library's own command-line flags, so it must come before the benchmarks run.
  benchmark::Initialize(&argc, argv);
  // Declared here because the table reads the recorded times from it after the run.
  suite_bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nfennis time / peer time (below 1: fennis is faster)\n%-10s %10s %12s %10s\n", "pipeline", "/ hand",
              "/ std ranges", "/ range-v3");
  for (const char* p : pipelines) {
    // A ratio the reporter cannot give, for instance because a filter left out one of the two
    // benchmarks, prints as 0.00.
    auto ratio = [&](const char* peer) { return reporter.ratio(std::string("fennis") + p, peer + std::string(p)).value_or(0.0); };
    std::printf("%-10s %10.2f %12.2f %10.2f\n", p, ratio("hand"), ratio("std"), ratio("v3"));
  }
  benchmark::Shutdown();
  return 0;
}
