// The value-strict interface beside the lazy one on the same maps, and the
// hash set beside std::unordered_set and absl::flat_hash_set (all with the
// suite's hash): building from a list, membership hits and misses, union.
// Prints each ratio (first time / second time) after the runs.
#include <Data/HashMap/Internal/Strict.hpp>
#include <Data/HashSet/Internal.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#ifdef HOLLIN_BENCH_ABSL
#include <absl/container/flat_hash_set.h>
#endif

#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace H = Data::HashMap::Internal;
namespace St = Data::HashMap::Internal::Strict;
namespace HS = Data::HashSet::Internal;

namespace {

// Each benchmark function reads its size from the state's argument and fetches its inputs from
// `data()` before its timed loop, so building the inputs is never measured. Template flags pick
// strict or lazy, hit or miss, so both sides of a comparison run the same loop. `main` registers
// the functions once per size, runs them through a reporter that keeps the times, then spells the
// same names again to ask for ratios. A name changed at registration must therefore change in the
// ratio part too.
struct SuiteHash {
  std::size_t operator()(std::int64_t k) const { return static_cast<std::size_t>(platform::hash(k)); }
};
using IMap = H::HashMap<std::int64_t, std::int64_t>;
using ISet = HS::HashSet<std::int64_t>;
using StdSet = std::unordered_set<std::int64_t, SuiteHash>;
#ifdef HOLLIN_BENCH_ABSL
using AbslSet = absl::flat_hash_set<std::int64_t, SuiteHash>;
#endif

// Each step (adding a constant, xor with a right shift, multiplying by an odd number) is
// reversible modulo 2^64, so different inputs give different outputs. The inputs built in `data()`
// rely on this: distinct indices mean distinct keys.
std::uint64_t splitmix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}
std::int64_t keyOf(std::uint64_t i) { return static_cast<std::int64_t>(splitmix(i)); }

// All inputs for one size. `hits` holds the keys of `keys` in another order, `misses` shares none
// with them, and `pairs` binds each key to its index. The maps and sets are built from these same
// lists, so every container is asked about the same elements.
struct Data {
  std::vector<std::int64_t> keys, hits, misses, other;  // other: half shared with keys
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  IMap map, otherMap;
  ISet set, otherSet;
  StdSet stdSet, stdOther;
#ifdef HOLLIN_BENCH_ABSL
  AbslSet abslSet, abslOther;
#endif
};
// Builds the inputs on the first call for a size and returns the same object afterwards. Handing
// out a reference is sound because `std::map` never moves its elements when others are added.
const Data& data(std::int64_t n) {
  static std::map<std::int64_t, Data> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  Data& d = cache[n];
  for (std::int64_t i = 0; i < n; ++i) {
    d.keys.push_back(keyOf(i));
    // Indices from 2^40 upwards lie far beyond those used for `keys` and `other`, so these keys
    // are absent from every container.
    d.misses.push_back(keyOf(i + (1ULL << 40)));
    // For n = 1000 the indices run from 500 to 1499: 500 to 999 are shared with `keys`, and a
    // union holds 1500 elements.
    d.other.push_back(keyOf(i + n / 2));
    d.pairs.emplace_back(keyOf(i), i);
  }
  d.hits = d.keys;
  // A shuffle that swaps place i with a place in 0..i. It draws from `splitmix`, not a random
  // source, so the order is the same in every run, while lookups do not follow insertion order.
  for (std::size_t i = 0; i < d.hits.size(); ++i) std::swap(d.hits[i], d.hits[splitmix(i) % (i + 1)]);
  d.map = H::fromList<std::int64_t, std::int64_t>(d.pairs);
  std::vector<std::pair<std::int64_t, std::int64_t>> op;
  for (std::int64_t k : d.other) op.emplace_back(k, 1);
  d.otherMap = H::fromList<std::int64_t, std::int64_t>(op);
  d.set = HS::fromList<std::int64_t>(d.keys);
  d.otherSet = HS::fromList<std::int64_t>(d.other);
  d.stdSet = StdSet(d.keys.begin(), d.keys.end());
  d.stdOther = StdSet(d.other.begin(), d.other.end());
#ifdef HOLLIN_BENCH_ABSL
  d.abslSet = AbslSet(d.keys.begin(), d.keys.end());
  d.abslOther = AbslSet(d.other.begin(), d.other.end());
#endif
  return d;
}

// ---- strict beside lazy ------------------------------------------------------------------------

template <bool Strict>
void insertEach(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) {
    IMap m;
    // `m` is passed as an lvalue, which selects the persistent overload: each step yields a new
    // map. Writing `std::move(m)` would select the in-place overload and measure something else.
    for (const auto& [k, v] : d.pairs) m = Strict ? St::insert(k, v, m) : H::insert(k, v, m);
    benchmark::DoNotOptimize(m);
  }
}
template <bool Strict>
void insertWithEach(benchmark::State& st) {
  const Data& d = data(st.range(0));
  auto add = [](std::int64_t a, std::int64_t b) { return a + b; };
  for (auto _ : st) {
    // The copy only shares the root node. Every key is already bound, so each call takes the
    // combining path: the pair with index 3 turns the stored 3 into 6. `d.map` stays unchanged for
    // the next iteration.
    IMap m = d.map;
    for (const auto& [k, v] : d.pairs) m = Strict ? St::insertWith(add, k, v, m) : H::insertWith(add, k, v, m);
    benchmark::DoNotOptimize(m);
  }
}
template <bool Strict>
void adjustEach(benchmark::State& st) {
  const Data& d = data(st.range(0));
  auto inc = [](std::int64_t a) { return a + 1; };
  for (auto _ : st) {
    IMap m = d.map;
    for (std::int64_t k : d.hits) m = Strict ? St::adjust(inc, k, m) : H::adjust(inc, k, m);
    benchmark::DoNotOptimize(m);
  }
}
template <bool Strict>
void fromListWith(benchmark::State& st) {
  const Data& d = data(st.range(0));
  auto add = [](std::int64_t a, std::int64_t b) { return a + b; };
  // The keys in `pairs` are distinct, so no pair meets an equal key and this measures building,
  // not combining.
  for (auto _ : st)
    benchmark::DoNotOptimize(Strict ? St::fromListWith<std::int64_t, std::int64_t>(add, d.pairs)
                                    : H::fromListWith<std::int64_t, std::int64_t>(add, d.pairs));
}
template <bool Strict>
void unionWith(benchmark::State& st) {
  const Data& d = data(st.range(0));
  auto add = [](std::int64_t a, std::int64_t b) { return a + b; };
  for (auto _ : st) benchmark::DoNotOptimize(Strict ? St::unionWith(add, d.map, d.otherMap) : H::unionWith(add, d.map, d.otherMap));
}
template <bool Strict>
void mapValues(benchmark::State& st) {
  const Data& d = data(st.range(0));
  auto inc = [](std::int64_t a) { return a + 1; };
  for (auto _ : st) benchmark::DoNotOptimize(Strict ? St::map(inc, d.map) : H::map(inc, d.map));
}

// ---- the set beside its peers ---------------------------------------------------------------------

constexpr std::size_t batch = 1024;
template <class Find>
void members(benchmark::State& st, const std::vector<std::int64_t>& keys, Find&& find) {
  // The position carries over between iterations, so successive batches walk through the whole
  // list instead of repeating its first 1024 keys. With 1000 keys a batch wraps once. `keys` must
  // not be empty.
  std::size_t i = 0;
  for (auto _ : st) {
    std::int64_t n = 0;
    for (std::size_t j = 0; j < batch; ++j) {
      // `find` gives a bool or a count of 0 or 1, so `n` ends as 1024 for hits and 0 for misses.
      // Using the sum keeps the lookups from being optimised away.
      n += find(keys[i]);
      if (++i == keys.size()) i = 0;
    }
    benchmark::DoNotOptimize(n);
  }
  // One iteration is 1024 lookups: the reported time covers a whole batch, the item rate single
  // lookups.
  st.SetItemsProcessed(st.iterations() * batch);
}
template <bool Hit>
void memberHollin(benchmark::State& st) {
  const Data& d = data(st.range(0));
  members(st, Hit ? d.hits : d.misses, [&](std::int64_t k) { return HS::member(k, d.set); });
}
template <bool Hit>
void memberStd(benchmark::State& st) {
  const Data& d = data(st.range(0));
  members(st, Hit ? d.hits : d.misses, [&](std::int64_t k) { return d.stdSet.count(k); });
}
void fromListHollin(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(HS::fromList<std::int64_t>(d.keys));
}
void fromListPersistent(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) {
    ISet s;
    // One new set per key, the counterpart to the whole-list build in `fromListHollin`.
    for (std::int64_t k : d.keys) s = HS::insert(k, s);
    benchmark::DoNotOptimize(s);
  }
}
void fromListStd(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) {
    // Nothing is reserved, so the time includes the table's growth.
    StdSet s;
    for (std::int64_t k : d.keys) s.insert(k);
    benchmark::DoNotOptimize(s);
  }
}
void unionHollin(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(HS::union_(d.set, d.otherSet));
}
void unionStd(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) {
    // Inserting changes the set in place, so the copy belongs to the timed work: it leaves the
    // shared input intact and, like `union_`, produces a separate result.
    StdSet s = d.stdSet;
    s.insert(d.stdOther.begin(), d.stdOther.end());
    benchmark::DoNotOptimize(s);
  }
}
#ifdef HOLLIN_BENCH_ABSL
template <bool Hit>
void memberAbsl(benchmark::State& st) {
  const Data& d = data(st.range(0));
  members(st, Hit ? d.hits : d.misses, [&](std::int64_t k) { return d.abslSet.count(k); });
}
void fromListAbsl(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) {
    AbslSet s;
    for (std::int64_t k : d.keys) s.insert(k);
    benchmark::DoNotOptimize(s);
  }
}
void unionAbsl(benchmark::State& st) {
  const Data& d = data(st.range(0));
  for (auto _ : st) {
    // Copied inside the loop for the same reason as in `unionStd`.
    AbslSet s = d.abslSet;
    s.insert(d.abslOther.begin(), d.abslOther.end());
    benchmark::DoNotOptimize(s);
  }
}
#endif

const std::int64_t strictSizes[] = {1000, 100000};
const std::int64_t setSizes[] = {1000, 10000, 100000, 1000000};

// `name` serves both as the registered base name and as the key for the ratio.
struct StrictRow {
  const char* name;
  void (*strict)(benchmark::State&);
  void (*lazy)(benchmark::State&);
};
const StrictRow strictRows[] = {
    {"insert", insertEach<true>, insertEach<false>},
    {"insertWith", insertWithEach<true>, insertWithEach<false>},
    {"adjust", adjustEach<true>, adjustEach<false>},
    {"fromListWith", fromListWith<true>, fromListWith<false>},
    {"unionWith", unionWith<true>, unionWith<false>},
    {"map", mapValues<true>, mapValues<false>},
};

}  // namespace

int main(int argc, char** argv) {
  for (std::int64_t n : strictSizes)
    for (const StrictRow& r : strictRows) {
      std::string base = r.name;
      // The library appends the argument to the name, giving for example "insert/strict/1000".
      benchmark::RegisterBenchmark((base + "/strict").c_str(), r.strict)->Arg(n)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "/lazy").c_str(), r.lazy)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
  for (std::int64_t n : setSizes) {
    auto reg = [n](const std::string& what, void (*f)(benchmark::State&)) {
      benchmark::RegisterBenchmark(what.c_str(), f)->Arg(n)->Unit(benchmark::kMicrosecond);
    };
    reg("set/fromList/hollin", fromListHollin);
    reg("set/fromList/persistentInsert", fromListPersistent);
    reg("set/fromList/unordered", fromListStd);
    reg("set/memberHit/hollin", memberHollin<true>);
    reg("set/memberHit/unordered", memberStd<true>);
    reg("set/memberMiss/hollin", memberHollin<false>);
    reg("set/memberMiss/unordered", memberStd<false>);
    reg("set/unionHalf/hollin", unionHollin);
    reg("set/unionHalf/unordered", unionStd);
#ifdef HOLLIN_BENCH_ABSL
    reg("set/fromList/absl", fromListAbsl);
    reg("set/memberHit/absl", memberAbsl<true>);
    reg("set/memberMiss/absl", memberAbsl<false>);
    reg("set/unionHalf/absl", unionAbsl);
#endif
  }
  // Takes the library's own flags, such as a name filter, out of the arguments before the run.
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);

  std::printf("\nratios (first time / second time):\n");
  auto ratio = [&](const std::string& a, const std::string& b) {
    // A pair without a result prints nothing, so the absl ratios below can be requested even in
    // builds that register no absl benchmarks. A value below 1 means the first one was faster.
    if (const auto r = rep.ratio(a, b)) std::printf("  %-40s / %-40s %8.4f\n", a.c_str(), b.c_str(), *r);
  };
  // "<base>/<who>/<n>", appended in order
  auto name = [](const std::string& base, const char* who, std::int64_t n) {
    // Must match the library's spelling: "set/fromList", "hollin" and 1000 give
    // "set/fromList/hollin/1000".
    std::string out = base;
    out += '/';
    out += who;
    out += '/';
    out += std::to_string(n);
    return out;
  };
  for (std::int64_t n : strictSizes)
    for (const StrictRow& r : strictRows) ratio(name(r.name, "strict", n), name(r.name, "lazy", n));
  for (std::int64_t n : setSizes) {
    for (const char* what : {"set/fromList", "set/memberHit", "set/memberMiss", "set/unionHalf"}) {
      ratio(name(what, "hollin", n), name(what, "unordered", n));
      ratio(name(what, "hollin", n), name(what, "absl", n));
    }
    ratio(name("set/fromList", "hollin", n), name("set/fromList", "persistentInsert", n));
  }
  return 0;
}
