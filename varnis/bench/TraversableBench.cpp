// Non-empty traversals beside plain loops: traverse1 of a NonEmpty into
// optional values (every element a Just, so the whole is rebuilt) against a
// loop calling the same element function and filling a fresh vector, and
// foldMap1Default into a sum against a summing loop, over 10^3 to 10^6
// elements. Prints each ratio (varnis time / loop time) and how the time per
// element grows from 10^3 to 10^6 elements.
#include <Data/Semigroup/Traversable.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace T = Data::Semigroup::Traversable;
const std::int64_t sizes[] = {1000, 10000, 100000, 1000000};

platform::NonEmpty<std::int64_t> numbers(std::int64_t n) {
  platform::NonEmpty<std::int64_t> xs{0, {}};
  xs.tail.reserve(static_cast<std::size_t>(n - 1));
  for (std::int64_t i = 1; i < n; ++i) xs.tail.push_back(i * 3);
  return xs;
}

// The element function both sides call: a Just for every element of the
// benchmark's input, so the whole structure is rebuilt.
std::optional<std::int64_t> plusOne(std::int64_t x) { return x >= 0 ? std::optional<std::int64_t>(x + 1) : std::nullopt; }

void traverse1Varnis(benchmark::State& st) {
  const auto xs = numbers(st.range(0));
  for (auto _ : st) {
    auto r = T::traverse1(plusOne, xs);
    benchmark::DoNotOptimize(r->tail.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
// What traverse1 does for its user, written by hand: the same element
// function on each element, stopping at the first Nothing, the values
// collected into a fresh NonEmpty.
void traverse1Loop(benchmark::State& st) {
  const auto xs = numbers(st.range(0));
  for (auto _ : st) {
    std::optional<platform::NonEmpty<std::int64_t>> r;
    if (const auto h = plusOne(xs.head)) {
      platform::NonEmpty<std::int64_t> out{*h, {}};
      out.tail.reserve(xs.tail.size());
      bool ok = true;
      for (std::int64_t x : xs.tail) {
        const auto y = plusOne(x);
        if (!y) {
          ok = false;
          break;
        }
        out.tail.push_back(*y);
      }
      if (ok) r = std::move(out);
    }
    benchmark::DoNotOptimize(r->tail.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void foldMap1Varnis(benchmark::State& st) {
  const auto xs = numbers(st.range(0));
  for (auto _ : st) {
    auto r = T::foldMap1Default([](std::int64_t x) { return platform::Sum<std::int64_t>{x}; }, xs);
    benchmark::DoNotOptimize(r.getSum);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void foldMap1Loop(benchmark::State& st) {
  const auto xs = numbers(st.range(0));
  for (auto _ : st) {
    std::int64_t s = xs.head;
    for (std::int64_t x : xs.tail) s += x;
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

}  // namespace

int main(int argc, char** argv) {
  for (std::int64_t n : sizes) {
    benchmark::RegisterBenchmark("traverse1/varnis", traverse1Varnis)->Arg(n);
    benchmark::RegisterBenchmark("traverse1/loop", traverse1Loop)->Arg(n);
    benchmark::RegisterBenchmark("foldMap1Default/varnis", foldMap1Varnis)->Arg(n);
    benchmark::RegisterBenchmark("foldMap1Default/loop", foldMap1Loop)->Arg(n);
  }
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);

  std::printf("\nratios (varnis time / loop time; goal: within 5):\n");
  for (const char* op : {"traverse1", "foldMap1Default"})
    for (std::int64_t n : sizes) {
      const std::string a = std::string(op) + "/varnis/" + std::to_string(n);
      const std::string b = std::string(op) + "/loop/" + std::to_string(n);
      if (const auto r = rep.ratio(a, b)) std::printf("  %-32s / %-30s %8.3f\n", a.c_str(), b.c_str(), *r);
    }
  std::printf("\ngrowth of the time per element from 10^3 to 10^6 elements (goal: under 2):\n");
  for (const char* op : {"traverse1/varnis", "foldMap1Default/varnis", "traverse1/loop", "foldMap1Default/loop"}) {
    const auto small = rep.time(std::string(op) + "/1000"), large = rep.time(std::string(op) + "/1000000");
    if (small && large && *small > 0) std::printf("  %-24s %8.3f\n", op, (*large / 1000.0) / *small);
  }
  return 0;
}
