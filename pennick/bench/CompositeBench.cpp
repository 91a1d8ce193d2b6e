// fmap, bimap, foldMap and traverse into optional values over Biff, Tannen
// and Product holding vectors of 10^6 integers, beside the same operations
// written directly on the unwrapped values. Each iteration runs the wrapped
// operation and the direct one (each first in turn), timing both, so that
// the two see the same machine load; the "ratio" counter is wrapped time over direct time.
// The argument of each run is the number of elements (kSize).
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Tannen.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace composite_bench {

using platform::ListF;
using platform::PairF2;
// Must stay even: the product value splits it into halves so that its vectors add up to the same
// amount of data as the pair of two full vectors.
constexpr std::size_t kSize = 1000000;

// Values repeat from 0 to 999, so inc and twice stay far from int overflow; the sum over 10^6
// elements is 499500000.
std::vector<int> input(std::size_t n) {
  std::vector<int> xs(n);
  for (std::size_t i = 0; i < n; ++i) xs[i] = static_cast<int>(i % 1000);
  return xs;
}

/// Times wrapped() and direct() in turn each iteration; ratio = wrapped / direct.
/// Keeps freed blocks in the heap: the results of 10^6 elements are
/// otherwise mapped afresh on every run, and the page faults (costly on a
/// virtual machine) swamp the work being compared.
void keepFreedMemory() {
#if defined(__GLIBC__)
  // The initialiser of a function-local static runs once, so later calls from compare cost only a
  // check. The settings hold for the whole process, not for one benchmark.
  static const bool once = [] {
    // Both values are byte counts: 256 << 20 is 268435456, and 512 << 20 is 536870912, which still
    // fits the int that mallopt takes.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return true;
  }();
  (void)once;
#endif
}

// Both callables must compute the same result, or the ratio means nothing. The row's own time
// covers both of them together; only the counter separates the two.
template <class Wrapped, class Direct>
void compare(benchmark::State& st, Wrapped&& wrapped, Direct&& direct) {
  keepFreedMemory();
  using Clock = std::chrono::steady_clock;
  Clock::duration tw{}, td{};
  // Takes the callable by reference, so its captures are not copied inside the measurement.
  auto timed = [](auto& op) {
    auto t0 = Clock::now();
    {
      // The inner scope ends before the clock is read again, so destroying the result, and freeing
      // its vectors, counts as part of the operation on both sides.
      auto r = op();
      // Makes the result count as used, so the compiler cannot drop the computation.
      benchmark::DoNotOptimize(r);
    }
    return Clock::now() - t0;
  };
  bool wrappedFirst = true;
  for (auto _ : st) {
    if (wrappedFirst) {
      tw += timed(wrapped);
      td += timed(direct);
    } else {
      td += timed(direct);
      tw += timed(wrapped);
    }
    // Swapping the order evens out what the first operation leaves behind for the second, such as
    // cache contents and freed blocks. Three iterations run as wrapped-direct, direct-wrapped,
    // wrapped-direct.
    wrappedFirst = !wrappedFirst;
  }
  // A ratio of totals, not a mean of ratios: 36 ms wrapped against 30 ms direct over all
  // iterations gives 1.2.
  st.counters["ratio"] = static_cast<double>(tw.count()) / static_cast<double>(td.count());
}

auto inc = [](int v) { return v + 1; };
auto twice = [](int v) { return v * 2; };
// Widens to 64 bits before adding, so the sum does not depend on the range of int.
auto asSum = [](int v) { return platform::Sum<std::int64_t>{v}; };
// Never returns an empty optional, so the traversals always walk the whole input and build a full
// result.
auto some = [](int v) { return std::optional<int>(v); };

// ---- Biff (,) [] []: a pair of two vectors ---------------------------------------------------------

using BiffV = Data::Bifunctor::Biff::Biff<PairF2, ListF, ListF, int, int>;
using PairV = std::pair<std::vector<int>, std::vector<int>>;
// Built on the first call and then shared read-only by the Biff benchmarks. Each fetches it before
// calling compare, so the construction stays out of both timings.
const BiffV& biffValue() {
  static const BiffV v{PairV{input(kSize), input(kSize)}};
  return v;
}

void BiffFmap(benchmark::State& st) {
  const BiffV& b = biffValue();
  const PairV& p = b.runBiff;
  compare(st, [&] { return platform::fmap(inc, b); },
          [&] { return PairV(p.first, platform::fmap(inc, p.second)); });
}
void BiffBimap(benchmark::State& st) {
  const BiffV& b = biffValue();
  const PairV& p = b.runBiff;
  compare(st, [&] { return platform::bimap(inc, twice, b); },
          [&] { return PairV(platform::fmap(inc, p.first), platform::fmap(twice, p.second)); });
}
// Folds only the second vector. The first takes no part, so the direct side does not touch it.
void BiffFoldMap(benchmark::State& st) {
  const BiffV& b = biffValue();
  const PairV& p = b.runBiff;
  compare(st, [&] { return platform::foldMap(asSum, b); }, [&] { return platform::foldMap(asSum, p.second); });
}
void BiffTraverse(benchmark::State& st) {
  const BiffV& b = biffValue();
  const PairV& p = b.runBiff;
  compare(st, [&] { return platform::traverse(some, b); },
          [&] {
            // The elements are traversed first; p.first is copied only once a result is present,
            // and the new vector is moved in rather than copied.
            auto t = platform::traverse(some, p.second);
            return t ? std::optional<PairV>(PairV(p.first, std::move(*t))) : std::nullopt;
          });
}

// ---- Tannen [] (,): a vector of pairs ----------------------------------------------------------------

using TannenV = Data::Bifunctor::Tannen::Tannen<ListF, PairF2, int, int>;
using Pairs = std::vector<std::pair<int, int>>;
// The pairs lie in one vector, so fmap here has to carry the first components along element by
// element, where Biff copies a whole vector.
const TannenV& tannenValue() {
  static const TannenV v = [] {
    Pairs ps;
    ps.reserve(kSize);
    for (int x : input(kSize)) ps.emplace_back(x, x + 1);
    return TannenV{std::move(ps)};
  }();
  return v;
}

void TannenFmap(benchmark::State& st) {
  const TannenV& t = tannenValue();
  compare(st, [&] { return platform::fmap(inc, t); },
          [&] {
            // Rebuilds each pair with its first half unchanged, which is the work a map over the
            // second component needs in this layout.
            return platform::fmap([](const std::pair<int, int>& q) { return std::pair(q.first, inc(q.second)); },
                                  t.runTannen);
          });
}
void TannenBimap(benchmark::State& st) {
  const TannenV& t = tannenValue();
  compare(st, [&] { return platform::bimap(inc, twice, t); },
          [&] {
            return platform::fmap([](const std::pair<int, int>& q) { return std::pair(inc(q.first), twice(q.second)); },
                                  t.runTannen);
          });
}
void TannenFoldMap(benchmark::State& st) {
  const TannenV& t = tannenValue();
  compare(st, [&] { return platform::foldMap(asSum, t); },
          [&] { return platform::foldMap([](const std::pair<int, int>& q) { return asSum(q.second); }, t.runTannen); });
}
void TannenTraverse(benchmark::State& st) {
  const TannenV& t = tannenValue();
  compare(st, [&] { return platform::traverse(some, t); },
          [&] {
            // The optional is made per element around the number alone, and the pair is put
            // together inside it afterwards.
            return platform::traverse(
                [](const std::pair<int, int>& q) {
                  auto r = some(q.second);
                  return r ? std::optional<std::pair<int, int>>(std::pair(q.first, *r)) : std::nullopt;
                },
                t.runTannen);
          });
}

// ---- Product of two Biff (,) [] []: four vectors ----------------------------------------------------------

using BiffF2V = Data::Bifunctor::Biff::BiffF2<PairF2, ListF, ListF>;
using ProductV = Data::Bifunctor::Product::Product<BiffF2V, BiffF2V, int, int>;
// Four vectors of 500000 hold 2000000 numbers, as many as the two full vectors of biffValue, so
// the rows of both groups handle equal amounts. fmap changes half of them and copies the rest.
const ProductV& productValue() {
  static const ProductV v{BiffV{PairV{input(kSize / 2), input(kSize / 2)}}, BiffV{PairV{input(kSize / 2), input(kSize / 2)}}};
  return v;
}

void ProductFmap(benchmark::State& st) {
  const ProductV& x = productValue();
  const PairV &l = x.first.runBiff, &r = x.second.runBiff;
  compare(st, [&] { return platform::fmap(inc, x); },
          [&] {
            return std::pair(PairV(l.first, platform::fmap(inc, l.second)), PairV(r.first, platform::fmap(inc, r.second)));
          });
}
void ProductBimap(benchmark::State& st) {
  const ProductV& x = productValue();
  const PairV &l = x.first.runBiff, &r = x.second.runBiff;
  compare(st, [&] { return platform::bimap(inc, twice, x); },
          [&] {
            return std::pair(PairV(platform::fmap(inc, l.first), platform::fmap(twice, l.second)),
                             PairV(platform::fmap(inc, r.first), platform::fmap(twice, r.second)));
          });
}
void ProductFoldMap(benchmark::State& st) {
  const ProductV& x = productValue();
  const PairV &l = x.first.runBiff, &r = x.second.runBiff;
  compare(st, [&] { return platform::foldMap(asSum, x); },
          [&] {
            // Two separate folds joined by one addition, left half first.
            return platform::Semigroup<platform::Sum<std::int64_t>>::combine(platform::foldMap(asSum, l.second),
                                                                            platform::foldMap(asSum, r.second));
          });
}
void ProductTraverse(benchmark::State& st) {
  const ProductV& x = productValue();
  const PairV &l = x.first.runBiff, &r = x.second.runBiff;
  compare(st, [&] { return platform::traverse(some, x); },
          [&] {
            // Both halves are traversed before either result is tested. That costs nothing extra
            // here, since some never fails.
            auto a = platform::traverse(some, l.second);
            auto b = platform::traverse(some, r.second);
            using R = std::pair<PairV, PairV>;
            return a && b ? std::optional<R>(R(PairV(l.first, std::move(*a)), PairV(r.first, std::move(*b))))
                          : std::nullopt;
          });
}

// The argument only labels the row. The bodies use shared values built from kSize and do not read
// it, so a different size means changing kSize.
BENCHMARK(BiffFmap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BiffBimap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BiffFoldMap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BiffTraverse)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(TannenFmap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(TannenBimap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(TannenFoldMap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(TannenTraverse)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductFmap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductBimap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductFoldMap)->Arg(kSize)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductTraverse)->Arg(kSize)->Unit(benchmark::kMillisecond);

}  // namespace composite_bench
