// Non-empty traversals beside plain loops: traverse1 of a NonEmpty into
// optional values (every element a Just, so the whole is rebuilt) against a
// loop calling the same element function and filling a fresh vector, and
// foldMap1Default into a sum against a summing loop, over 10^3 to 10^6
// elements. Prints each ratio (varnis time / loop time) and how the time per
// element grows from 10^3 to 10^6 elements.
//
// The non-empty folds against std::accumulate (foldMap1Default into Sum and
// Max, intercalateMap1 into Sum, the platform's foldMap1 into Sum), and the
// folds whose result grows (asum1 and psum over lists, traverse1_ and
// traverse1 with a writer logging to a list, foldMapDefault1 into lists),
// whose time per element must stay flat from 10^3 to 10^6.
#include <Data/Functor/Plus.hpp>
#include <Data/Semigroup/Foldable.hpp>
#include <Data/Semigroup/Traversable.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <cstdint>
#include <numeric>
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

// ---- the non-empty folds against std::accumulate --------------------------------------------------

namespace SF = Data::Semigroup::Foldable;
using Sum = platform::Sum<std::int64_t>;
using Max = platform::Max<std::int64_t>;

template <class Run>
void folded(benchmark::State& st, Run run) {
  const auto xs = numbers(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(run(xs));
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void foldMap1DefaultSum(benchmark::State& st) {
  folded(st, [](const auto& xs) { return T::foldMap1Default([](std::int64_t x) { return Sum{x}; }, xs).getSum; });
}
void foldMap1DefaultMax(benchmark::State& st) {
  folded(st, [](const auto& xs) { return T::foldMap1Default([](std::int64_t x) { return Max{x}; }, xs).getMax; });
}
void intercalateMap1Sum(benchmark::State& st) {
  folded(st, [](const auto& xs) { return SF::intercalateMap1(Sum{7}, [](std::int64_t x) { return Sum{x}; }, xs).getSum; });
}
void platformFoldMap1Sum(benchmark::State& st) {
  folded(st, [](const auto& xs) { return platform::foldMap1([](std::int64_t x) { return Sum{x}; }, xs).getSum; });
}
void accumulateSum(benchmark::State& st) {
  folded(st, [](const auto& xs) { return std::accumulate(xs.tail.begin(), xs.tail.end(), xs.head); });
}
void accumulateMax(benchmark::State& st) {
  folded(st, [](const auto& xs) {
    return std::accumulate(xs.tail.begin(), xs.tail.end(), xs.head,
                           [](std::int64_t a, std::int64_t b) { return a > b ? a : b; });
  });
}
// intercalateMap1's work by hand: the separator and the element added at each step.
void accumulateSeparated(benchmark::State& st) {
  folded(st, [](const auto& xs) {
    return std::accumulate(xs.tail.begin(), xs.tail.end(), xs.head,
                           [](std::int64_t a, std::int64_t b) { return a + 7 + b; });
  });
}

// ---- folds whose result grows: linear from 10^3 to 10^6 ------------------------------------------

using V = std::vector<std::int64_t>;
V single(std::int64_t x) { return {x}; }
std::pair<V, std::int64_t> logged(std::int64_t x) { return {V{x}, x}; }

void asum1Lists(benchmark::State& st) {
  const auto xs = numbers(st.range(0));
  platform::NonEmpty<V> lists{single(xs.head), {}};
  for (std::int64_t x : xs.tail) lists.tail.push_back(single(x));
  for (auto _ : st) benchmark::DoNotOptimize(SF::asum1(lists).size());
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void psumLists(benchmark::State& st) {
  const auto xs = numbers(st.range(0));
  std::vector<V> lists;
  lists.push_back(single(xs.head));
  for (std::int64_t x : xs.tail) lists.push_back(single(x));
  for (auto _ : st) benchmark::DoNotOptimize(Data::Functor::Plus::psum(lists).size());
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void traverse1Writer_(benchmark::State& st) {
  folded(st, [](const auto& xs) { return SF::traverse1_(logged, xs).first.size(); });
}
void traverse1Writer(benchmark::State& st) {
  folded(st, [](const auto& xs) { return T::traverse1(logged, xs).first.size(); });
}
void foldMapDefault1Lists(benchmark::State& st) {
  folded(st, [](const auto& xs) { return SF::foldMapDefault1(single, xs).size(); });
}

}  // namespace

int main(int argc, char** argv) {
  for (std::int64_t n : sizes) {
    benchmark::RegisterBenchmark("traverse1/varnis", traverse1Varnis)->Arg(n);
    benchmark::RegisterBenchmark("traverse1/loop", traverse1Loop)->Arg(n);
    benchmark::RegisterBenchmark("foldMap1Default/varnis", foldMap1Varnis)->Arg(n);
    benchmark::RegisterBenchmark("foldMap1Default/loop", foldMap1Loop)->Arg(n);
  }
  const char* const accumulated[][2] = {{"foldMap1Default Sum", "accumulate Sum"},
                                        {"foldMap1Default Max", "accumulate Max"},
                                        {"intercalateMap1 Sum", "accumulate separated"},
                                        {"platform foldMap1 Sum", "accumulate Sum"}};
  const char* const growing[] = {"asum1 lists", "psum lists", "traverse1_ writer", "traverse1 writer",
                                 "foldMapDefault1 lists"};
  for (std::int64_t n : {1000, 100000, 1000000}) {
    benchmark::RegisterBenchmark("foldMap1Default Sum", foldMap1DefaultSum)->Arg(n);
    benchmark::RegisterBenchmark("foldMap1Default Max", foldMap1DefaultMax)->Arg(n);
    benchmark::RegisterBenchmark("intercalateMap1 Sum", intercalateMap1Sum)->Arg(n);
    benchmark::RegisterBenchmark("platform foldMap1 Sum", platformFoldMap1Sum)->Arg(n);
    benchmark::RegisterBenchmark("accumulate Sum", accumulateSum)->Arg(n);
    benchmark::RegisterBenchmark("accumulate Max", accumulateMax)->Arg(n);
    benchmark::RegisterBenchmark("accumulate separated", accumulateSeparated)->Arg(n);
    benchmark::RegisterBenchmark("asum1 lists", asum1Lists)->Arg(n);
    benchmark::RegisterBenchmark("psum lists", psumLists)->Arg(n);
    benchmark::RegisterBenchmark("traverse1_ writer", traverse1Writer_)->Arg(n);
    benchmark::RegisterBenchmark("traverse1 writer", traverse1Writer)->Arg(n);
    benchmark::RegisterBenchmark("foldMapDefault1 lists", foldMapDefault1Lists)->Arg(n);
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
  std::printf("\nnon-empty folds against std::accumulate (varnis time / accumulate time; goal: within 1.5):\n");
  for (const auto& row : accumulated)
    for (std::int64_t n : {1000, 100000, 1000000}) {
      const std::string a = std::string(row[0]) + "/" + std::to_string(n);
      const std::string b = std::string(row[1]) + "/" + std::to_string(n);
      if (const auto r = rep.ratio(a, b)) std::printf("  %-32s / %-30s %8.3f\n", a.c_str(), b.c_str(), *r);
    }
  std::printf("\ngrowing results: time per element at 10^5 and 10^6 over that at 10^3 (goal: under 2):\n");
  for (const char* op : growing) {
    const auto small = rep.time(std::string(op) + "/1000");
    const auto mid = rep.time(std::string(op) + "/100000"), large = rep.time(std::string(op) + "/1000000");
    if (small && mid && large && *small > 0)
      std::printf("  %-24s %8.3f %8.3f\n", op, (*mid / 100.0) / *small, (*large / 1000.0) / *small);
  }
  return 0;
}
