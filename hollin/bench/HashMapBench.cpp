// The hash map beside its peers, all with the suite's hash: lookup hits and
// misses, bulk building, persistent insertion, bytes per entry, and keys of
// one hash. Prints each ratio (hollin time / peer time) after the runs.
//
// Beside the persistent peer, immer::map, when its headers are found (the
// CMake path SUITE_IMMER_DIR, e.g. -DSUITE_IMMER_DIR=<dir holding immer/>;
// without it these rows are skipped): building by `m = insert(k, v, m)`
// against `m = m.set(k, v)`, by insertion into a map handed over against
// `std::move(m).set`, by `fromList` against a transient; the persistent
// insert; lookup hits and misses; `foldl'` against `for_each_chunk` and
// `toList` against immer's iterator; bytes per entry by each way of
// building, and per persistent version.
#include <Data/HashMap/Internal.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#ifdef HOLLIN_BENCH_ABSL
#include <absl/container/flat_hash_map.h>
#endif
#ifdef HOLLIN_BENCH_IMMER
#include <immer/algorithm.hpp>
#include <immer/map.hpp>
#include <immer/map_transient.hpp>
#endif

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace H = Data::HashMap::Internal;

// ---- counting allocated bytes ------------------------------------------------------------

static std::size_t liveBytes = 0;
// Gates the accounting in the operators below. Neither variable is atomic: bytesPerEntry sets the
// flag before starting its thread and reads the total after joining it, which orders the accesses.
static bool counting = false;

// Replaces the global allocation function, so containers using the standard allocator are counted.
// The default array form forwards here as well.
[[gnu::noinline]] void* operator new(std::size_t n) {
  // A request for zero bytes must still yield a non-null pointer, hence at least one byte.
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  // Counts the usable size of the block, which may exceed the request, so the figures include the
  // allocator's rounding.
  if (counting) liveBytes += malloc_usable_size(p);
  return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  // The size has to be read before the block is freed. Null is skipped because deleting a null
  // pointer is allowed and frees nothing.
  if (p && counting) liveBytes -= malloc_usable_size(p);
  std::free(p);
}
// Ignores the size passed in and asks the allocator again, so both delete forms subtract exactly
// what operator new added for the block.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  if (p && counting) liveBytes -= malloc_usable_size(p);
  std::free(p);
}

namespace {

// Gives the standard and peer containers the hasher interface they expect; the cast turns the
// suite's hash into the unsigned type they use.
template <class K>
struct SuiteHash {
  std::size_t operator()(const K& k) const { return static_cast<std::size_t>(platform::hash(k)); }
};

// Scrambles a counter into a well-spread 64-bit number. Each step can be inverted modulo 2^64, so
// different inputs give different outputs, and the same input gives the same output in each run.
std::uint64_t splitmix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// The general template has no body: a key type needs its own specialization, or the program does
// not link.
template <class K>
K makeKey(std::uint64_t i);
template <>
std::int64_t makeKey<std::int64_t>(std::uint64_t i) {
  // The conversion keeps the bits distinct, so different indexes give different integer keys.
  return static_cast<std::int64_t>(splitmix(i));
}
template <>
std::u32string makeKey<std::u32string>(std::uint64_t i) {
  // The remainder has at most eleven digits, so a key is 5 to 15 characters long.
  std::string s = "key-" + std::to_string(splitmix(i) % 100000000000ULL);
  // The text is plain ASCII, so widening it character by character gives the right code points.
  return std::u32string(s.begin(), s.end());
}

// The inputs for one key type and one size, with the same pairs loaded into each container. Within
// this namespace the name Data means this struct, so the library has to be reached through the
// alias H.
template <class K>
struct Data {
  // The hits are the keys of pairs in shuffled order; the misses come from a separate index range.
  std::vector<K> hits, misses;
  std::vector<std::pair<K, std::int64_t>> pairs;
  H::HashMap<K, std::int64_t> hollin;
  std::unordered_map<K, std::int64_t, SuiteHash<K>> unordered;
#ifdef HOLLIN_BENCH_ABSL
  absl::flat_hash_map<K, std::int64_t, SuiteHash<K>> absl;
#endif
  // Filled for sizes up to 10,000 and left empty above that.
  std::map<K, std::int64_t> ordered;
};

// Builds the inputs for a size on first request and returns the same object afterwards. Benchmarks
// call it before their timed loop, so the construction is not measured.
template <class K>
const Data<K>& data(std::int64_t n) {
  // There is one cache per key type. A std::map keeps references to its elements valid as others
  // are added, which the returned reference relies on.
  static std::map<std::int64_t, Data<K>> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  // The entry is created in place and filled through the reference, so the large containers are
  // not copied into the cache.
  Data<K>& d = cache[n];
  for (std::int64_t i = 0; i < n; ++i) {
    d.pairs.emplace_back(makeKey<K>(i), i);
    // Shifting the index by 2^40 keeps it clear of 0 to n - 1, and since distinct indexes give
    // distinct integer keys, these are absent from the integer maps.
    d.misses.push_back(makeKey<K>(i + (1ULL << 40)));
  }
  for (const auto& p : d.pairs) d.hits.push_back(p.first);
  std::vector<std::size_t> order(d.hits.size());
  // A shuffle that exchanges element i with one at a position from 0 to i. Taking the choice from
  // splitmix(i) gives the same order in each run, and lookups then do not follow insertion order.
  for (std::size_t i = 0; i < order.size(); ++i) std::swap(d.hits[i], d.hits[splitmix(i) % (i + 1)]);
  d.hollin = H::fromList<K, std::int64_t>(d.pairs);
  for (const auto& [k, v] : d.pairs) d.unordered.emplace(k, v);
#ifdef HOLLIN_BENCH_ABSL
  for (const auto& [k, v] : d.pairs) d.absl.emplace(k, v);
#endif
  // The rows that use the ordered map are registered at 10,000 entries, so larger trees would cost
  // time and memory for nothing.
  if (n <= 10000)
    for (const auto& [k, v] : d.pairs) d.ordered.emplace(k, v);
  return d;
}

// Operations per timed iteration in the lookup and insert rows, enough to make the loop's own
// overhead small per operation.
constexpr std::size_t batch = 1024;

// Shared loop of the lookup rows: find takes a key and returns its value, or 0 when absent. The
// key list must not be empty, since keys[i] is read before the wrap check.
template <class K, class Find>
void lookups(benchmark::State& st, const std::vector<K>& keys, Find&& find) {
  // Kept across iterations, so each batch goes on where the last one stopped; with 100 keys one
  // batch passes over the list ten times and 24 keys further.
  std::size_t i = 0;
  for (auto _ : st) {
    std::int64_t sum = 0;
    for (std::size_t j = 0; j < batch; ++j) {
      sum += find(keys[i]);
      // Wraps by comparison, which spares a division inside the measured loop.
      if (++i == keys.size()) i = 0;
    }
    // The sum depends on each lookup, and passing it here keeps the compiler from removing them.
    benchmark::DoNotOptimize(sum);
  }
  // Lets the report give a rate per lookup instead of per batch.
  st.SetItemsProcessed(st.iterations() * batch);
}

// Hit picks the key list at compile time, so each combination is a function of its own that can be
// registered by pointer.
template <class K, bool Hit>
void lookupHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  lookups(st, Hit ? d.hits : d.misses, [&](const K& k) {
    // The result is a pointer to the value and null for an absent key, so a miss adds 0.
    const std::int64_t* v = H::lookupRaw(k, d.hollin);
    return v ? *v : 0;
  });
}
template <class K, bool Hit>
void lookupUnordered(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  lookups(st, Hit ? d.hits : d.misses, [&](const K& k) {
    auto it = d.unordered.find(k);
    return it == d.unordered.end() ? 0 : it->second;
  });
}
#ifdef HOLLIN_BENCH_ABSL
template <class K, bool Hit>
void lookupAbsl(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  lookups(st, Hit ? d.hits : d.misses, [&](const K& k) {
    auto it = d.absl.find(k);
    return it == d.absl.end() ? 0 : it->second;
  });
}
#endif
// Measures hits alone and needs a size for which data() has filled the ordered map.
template <class K>
void lookupOrdered(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  lookups(st, d.hits, [&](const K& k) {
    auto it = d.ordered.find(k);
    return it == d.ordered.end() ? 0 : it->second;
  });
}

template <class K>
void fromListHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  // The map built is a temporary, so destroying it is part of the time as well.
  for (auto _ : st) benchmark::DoNotOptimize(H::fromList<K, std::int64_t>(d.pairs));
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
// A peer's map of the pairs, inserted one by one (its own way of building).
template <class K, class Map>
void insertedInto(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st) {
    // Starts empty with no reserved capacity, so growing and rehashing are measured, and so is the
    // destruction at the end of each round.
    Map m;
    for (const auto& [k, v] : d.pairs) m.insert_or_assign(k, v);
    benchmark::DoNotOptimize(m);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
// The same work as buildUnordered under another row name, so that the fromList ratio has a
// partner.
template <class K>
void fromListUnordered(benchmark::State& st) {
  insertedInto<K, std::unordered_map<K, std::int64_t, SuiteHash<K>>>(st);
}

// Building a map by inserting the keys one by one, the map held by one
// owner all along: hollin's insertion into the map it was handed as an
// rvalue, against the peers' insertion into their map.
template <class K>
void buildHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st) {
    H::HashMap<K, std::int64_t> m;
    // The map is moved in and the result assigned back at once, so the moved-from state is not
    // read.
    for (const auto& [k, v] : d.pairs) m = H::insert(k, v, std::move(m));
    benchmark::DoNotOptimize(m);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void buildUnordered(benchmark::State& st) {
  insertedInto<K, std::unordered_map<K, std::int64_t, SuiteHash<K>>>(st);
}
#ifdef HOLLIN_BENCH_ABSL
template <class K>
void buildAbsl(benchmark::State& st) {
  insertedInto<K, absl::flat_hash_map<K, std::int64_t, SuiteHash<K>>>(st);
}
#endif

// Persistent update: every version stays usable.
template <class K>
void persistentHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  std::size_t i = 0;
  for (auto _ : st) {
    // Adds a key that is absent from the shared map, which stays as it was; the new version is
    // dropped at the end of the iteration, inside the timed part.
    auto m = H::insert(d.misses[i], std::int64_t(1), d.hollin);
    benchmark::DoNotOptimize(m);
    if (++i == d.misses.size()) i = 0;
  }
}
template <class K>
void persistentCopyOrdered(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  std::size_t i = 0;
  for (auto _ : st) {
    // A std::map can keep its old version only by being copied whole, so this cost grows with the
    // number of entries.
    auto m = d.ordered;
    m.insert_or_assign(d.misses[i], 1);
    benchmark::DoNotOptimize(m);
    if (++i == d.misses.size()) i = 0;
  }
}

// Insertion of new keys, 1,024 a round: hollin's persistent insert into the
// map of n keys (every version usable, the old map kept), against
// std::unordered_map's insert into its map of n keys. Both undo their work
// outside the timed part: the map erases the keys again, hollin drops the
// 1,024 new versions. The `insertDropped` row times hollin dropping each
// version at once as well.
template <class K>
void insertHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  std::vector<H::HashMap<K, std::int64_t>> made;
  // Room for a full batch is set aside beforehand, and clear() keeps it, so push_back does not
  // reallocate while the clock runs.
  made.reserve(batch);
  std::size_t i = 0;
  for (auto _ : st) {
    // At 100 keys the index wraps about ten times per batch, yet each insert still adds a new key,
    // because each starts from d.hollin and not from the previous version.
    for (std::size_t j = 0; j < batch; ++j, i = (i + 1) % d.misses.size())
      made.push_back(H::insert(d.misses[i], std::int64_t(1), d.hollin));
    // Makes the compiler treat the stored versions as visible, so the writes cannot be put off
    // past the pause.
    benchmark::ClobberMemory();
    st.PauseTiming();
    // Destroying the 1,024 versions happens with the clock stopped.
    made.clear();
    st.ResumeTiming();
  }
}
template <class K>
void insertDroppedHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  std::size_t i = 0;
  for (auto _ : st) {
    // Each version is a temporary that dies at the end of its own statement, so its destruction is
    // timed.
    for (std::size_t j = 0; j < batch; ++j, i = (i + 1) % d.misses.size())
      benchmark::DoNotOptimize(H::insert(d.misses[i], std::int64_t(1), d.hollin));
  }
}
template <class K>
void insertUnordered(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  // The inputs are shared and const, so this row changes a copy of its own, made before timing
  // starts.
  auto m = d.unordered;
  std::size_t i = 0;
  for (auto _ : st) {
    // Remembers where the batch began, so that the erasing loop can walk the same keys again.
    const std::size_t from = i;
    for (std::size_t j = 0; j < batch; ++j, i = (i + 1) % d.misses.size()) m.insert_or_assign(d.misses[i], 1);
    benchmark::ClobberMemory();
    st.PauseTiming();
    // Visits the batch's keys in the same order; erasing a key that is already gone does nothing.
    // The map is back to its n original keys before the next round.
    for (std::size_t j = 0, e = from; j < batch; ++j, e = (e + 1) % d.misses.size()) m.erase(d.misses[e]);
    st.ResumeTiming();
  }
}

// The core's own speed at the time of the insert rows: register arithmetic
// in six independent chains, touching no memory. The machine may share a
// core with other work; when it does, this row slows with the insert rows
// (which run near their peak instruction rate) while a chain of dependent
// operations does not, so its time tells a contended run from a quiet one.
void coreProbe(benchmark::State& st) {
  // Unsigned arithmetic wraps by definition, so the values may overflow freely over the rounds.
  std::uint64_t a = 1, b = 2, c = 3, e = 4, f = 5, g = 6;
  for (auto _ : st) {
    for (int j = 0; j < 4096; ++j) {
      a = a * 3 + (b ^ (b >> 7));
      b = b + (c << 3) - e;
      c ^= (e + f) >> 5;
      e = e * 5 + g;
      f += a ^ g;
      g ^= b + c;
    }
    // Adding up the six variables makes each of them count, so no part of the arithmetic can be
    // dropped as unused.
    benchmark::DoNotOptimize(a + b + c + e + f + g);
  }
}

// Keys of one hash: built by insertion and all looked up.
struct Same {
  // Equality looks at the id while both hashes ignore it, so keys can be told apart only by
  // comparison.
  int id;
  friend bool operator==(const Same& a, const Same& b) { return a.id == b.id; }
};
// Hasher for the standard map, where it puts all keys into one bucket.
struct SameHash {
  std::size_t operator()(const Same&) const { return 42; }
};
}  // namespace
// A specialization must stand in a scope that encloses the template's namespace, so the unnamed
// namespace is closed before it and opened again after.
template <>
struct platform::Hashable<Same> {
  // The salt is still mixed in, but for a given salt the result is the same for each key, so
  // rehashing with another salt does not separate them.
  static std::int64_t hashWithSalt(std::int64_t s, const Same&) { return platform::mix(s, 42); }
  static std::int64_t hash(const Same&) { return 42; }
};
namespace {
void oneHashHollin(benchmark::State& st) {
  for (auto _ : st) {
    H::HashMap<Same, int> m;
    // The ids are distinct, so the map ends with 2,000 entries under a single hash.
    for (int i = 0; i < 2000; ++i) m = H::unsafeInsert(Same{i}, i, std::move(m));
    long sum = 0;
    // The pointer is used without a null check because the loop above has inserted each of these
    // keys. The sum is 1,999,000.
    for (int i = 0; i < 2000; ++i) sum += *H::lookupRaw(Same{i}, m);
    benchmark::DoNotOptimize(sum);
  }
}
void oneHashUnordered(benchmark::State& st) {
  for (auto _ : st) {
    std::unordered_map<Same, int, SameHash> m;
    // A new key has to be compared with each key already in the bucket, so inserting key i costs i
    // comparisons and the whole loop about two million.
    for (int i = 0; i < 2000; ++i) m.insert_or_assign(Same{i}, i);
    long sum = 0;
    for (int i = 0; i < 2000; ++i) sum += m.find(Same{i})->second;
    benchmark::DoNotOptimize(sum);
  }
}

#ifdef HOLLIN_BENCH_IMMER
// ---- the persistent peer -------------------------------------------------------------------

template <class K>
using Immer = immer::map<K, std::int64_t, SuiteHash<K>>;

// Fills a transient, which may be changed in place, and then turns it into an ordinary persistent
// map; immer's counterpart to building from a list.
template <class K>
Immer<K> immerOf(const std::vector<std::pair<K, std::int64_t>>& pairs) {
  auto t = Immer<K>{}.transient();
  for (const auto& [k, v] : pairs) t.set(k, v);
  return t.persistent();
}
// Caches one immer map per size, built from the very pairs that data() gives the other containers.
template <class K>
const Immer<K>& immerData(std::int64_t n) {
  static std::map<std::int64_t, Immer<K>> cache;
  auto it = cache.find(n);
  // The map is built only when the size is new. References into the std::map stay valid when
  // further sizes are added.
  if (it == cache.end()) it = cache.emplace(n, immerOf(data<K>(n).pairs)).first;
  return it->second;
}
template <class K, bool Hit>
void lookupImmer(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  const auto& m = immerData<K>(st.range(0));
  lookups(st, Hit ? d.hits : d.misses, [&](const K& k) {
    // As with lookupRaw, the result is a pointer that is null for an absent key.
    const std::int64_t* v = m.find(k);
    return v ? *v : 0;
  });
}
// Building: every version dropped as the next is made.
template <class K>
void buildPersistentHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st) {
    H::HashMap<K, std::int64_t> m;
    // Here m is passed as an lvalue, so insert has to leave it intact, and the old version goes
    // when the result is assigned over it.
    for (const auto& [k, v] : d.pairs) m = H::insert(k, v, m);
    benchmark::DoNotOptimize(m);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void buildPersistentImmer(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st) {
    Immer<K> m;
    for (const auto& [k, v] : d.pairs) m = m.set(k, v);
    benchmark::DoNotOptimize(m);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void buildImmer(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st) {
    Immer<K> m;
    // Calling set on an rvalue lets immer reuse nodes that no other map holds, in place of copying
    // the path to them.
    for (const auto& [k, v] : d.pairs) m = std::move(m).set(k, v);
    benchmark::DoNotOptimize(m);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void fromListImmer(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(immerOf(d.pairs));
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void persistentImmer(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  const auto& m0 = immerData<K>(st.range(0));
  std::size_t i = 0;
  for (auto _ : st) {
    // The key is not in m0, which stays unchanged; the new version is destroyed within the timed
    // iteration, as in persistentHollin.
    auto m = m0.set(d.misses[i], std::int64_t(1));
    benchmark::DoNotOptimize(m);
    if (++i == d.misses.size()) i = 0;
  }
}
// Iteration: the sum of the values, per entry.
template <class K>
void foldlHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st)
    benchmark::DoNotOptimize(H::foldl_([](std::int64_t acc, std::int64_t v) { return acc + v; }, std::int64_t(0), d.hollin));
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void chunksImmer(benchmark::State& st) {
  const auto& m = immerData<K>(st.range(0));
  for (auto _ : st) {
    std::int64_t s = 0;
    // Immer passes runs of adjacent entries, so the inner loop moves over plain pointers without
    // iterator steps between them.
    immer::for_each_chunk(m, [&s](auto first, auto last) {
      for (; first != last; ++first) s += first->second;
    });
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void toListHollin(benchmark::State& st) {
  const auto& d = data<K>(st.range(0));
  for (auto _ : st) {
    std::int64_t s = 0;
    // Reading each value forces the list to be walked in full, to match the iterator loop on
    // immer's side.
    for (const auto& r : H::toList(d.hollin)) s += r.value;
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
template <class K>
void iteratorImmer(benchmark::State& st) {
  const auto& m = immerData<K>(st.range(0));
  for (auto _ : st) {
    std::int64_t s = 0;
    for (const auto& kv : m) s += kv.second;
    benchmark::DoNotOptimize(s);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
// Registers the immer rows for one key type and size, together with the hollin rows that have no
// other peer. The names must match those that main puts together for its ratios.
template <class K>
void registerImmer(const std::string& kname, std::int64_t n) {
  auto reg = [&](const std::string& what, void (*f)(benchmark::State&)) {
    // The argument reaches the benchmark as st.range(0) and is added to its name, for example
    // "hit/immer/int/1000".
    benchmark::RegisterBenchmark((what + "/" + kname).c_str(), f)->Arg(n);
  };
  // The same three sizes as the build rows in registerAll, which supply hollin's half of the build
  // ratio.
  if (n == 1000 || n == 100000 || n == 1000000) {
    reg("hit/immer", lookupImmer<K, true>);
    reg("miss/immer", lookupImmer<K, false>);
    reg("buildPersistent/hollin", buildPersistentHollin<K>);
    reg("buildPersistent/immer", buildPersistentImmer<K>);
    reg("build/immer", buildImmer<K>);
    reg("fromList/immer", fromListImmer<K>);
    reg("foldl'/hollin", foldlHollin<K>);
    reg("foldl'/immer", chunksImmer<K>);
    reg("toList/hollin", toListHollin<K>);
    reg("toList/immer", iteratorImmer<K>);
  }
  if (n == 10000) reg("persistentInsert/immer", persistentImmer<K>);
}
#endif

// Used both to register the rows and to put their names together again in main, so a size added
// here appears in both.
const std::vector<std::int64_t> sizes = {100, 1000, 10000, 100000, 1000000};

// ---- whole-map operations ------------------------------------------------------------------

using IMap = H::HashMap<std::int64_t, std::int64_t>;
using IUnordered = std::unordered_map<std::int64_t, std::int64_t, SuiteHash<std::int64_t>>;
using IOrdered = std::map<std::int64_t, std::int64_t>;

// The first map and three second maps: disjoint, sharing half the keys, equal.
struct Pair {
  // All three containers hold the same entries, so each operation can be compared on equal input.
  IMap hollin;
  IUnordered unordered;
  IOrdered ordered;
};
struct SetData {
  Pair a, disjoint, half, equal;
};
// Builds the three containers from the keys of indexes from to from + n - 1, with the index as
// value. The same key therefore carries the same value in whichever map it occurs.
Pair makePair(std::int64_t from, std::int64_t n) {
  Pair p;
  std::vector<std::pair<std::int64_t, std::int64_t>> xs;
  for (std::int64_t i = from; i < from + n; ++i) xs.emplace_back(makeKey<std::int64_t>(i), i);
  p.hollin = H::fromList<std::int64_t, std::int64_t>(xs);
  for (const auto& [k, v] : xs) p.unordered.emplace(k, v);
  p.ordered.insert(xs.begin(), xs.end());
  return p;
}
// Caches the operands per size, as data() does, so that building them stays outside the timed
// loops.
const SetData& setData(std::int64_t n) {
  static std::map<std::int64_t, SetData> cache;
  auto it = cache.find(n);
  if (it != cache.end()) return it->second;
  SetData& d = cache[n];
  d.a = makePair(0, n);
  d.disjoint = makePair(n, n);
  // Starts halfway into a: for n = 10,000 it covers indexes 5,000 to 14,999 and shares 5,000 to
  // 9,999 with a.
  d.half = makePair(n / 2, n);
  // Built anew instead of copied from a, so it has equal entries without being a cheap copy that
  // shares a's structure.
  d.equal = makePair(0, n);
  return d;
}
// Picks the second operand: 0 is disjoint, 1 is half, and any other number gives equal.
const Pair& second(const SetData& d, int which) { return which == 0 ? d.disjoint : which == 1 ? d.half : d.equal; }

// The operand is a template parameter, not a run-time argument, so each variant is a plain
// function that fits into a SetRow.
template <int Which>
void unionHollin(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(H::union_(d.a.hollin, second(d, Which).hollin));
}
template <int Which>
void unionUnordered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    // The first map is copied because the shared input must not change. insert keeps an entry that
    // is already there, so the first map wins on a common key.
    IUnordered m = d.a.unordered;
    for (const auto& kv : second(d, Which).unordered) m.insert(kv);
    benchmark::DoNotOptimize(m);
  }
}
template <int Which>
void unionOrdered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IOrdered m = d.a.ordered;
    // Inserts the whole sorted range into the copy of the first tree.
    m.insert(second(d, Which).ordered.begin(), second(d, Which).ordered.end());
    benchmark::DoNotOptimize(m);
  }
}
void intersectionHollin(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(H::intersection(d.a.hollin, d.half.hollin));
}
void intersectionUnordered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IUnordered m;
    // Walks the first map and probes the second, so the entries kept come from the first.
    for (const auto& kv : d.a.unordered)
      if (d.half.unordered.count(kv.first)) m.insert(kv);
    benchmark::DoNotOptimize(m);
  }
}
void intersectionOrdered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IOrdered m;
    // Both trees are sorted, so one iterator that moves only forward is enough and no search from
    // the root is needed.
    auto j = d.half.ordered.begin();
    for (const auto& kv : d.a.ordered) {
      while (j != d.half.ordered.end() && j->first < kv.first) ++j;
      // Matches arrive in ascending key order, so the end is the right hint and each insertion
      // takes amortized constant time.
      if (j != d.half.ordered.end() && j->first == kv.first) m.emplace_hint(m.end(), kv);
    }
    benchmark::DoNotOptimize(m);
  }
}
void differenceHollin(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(H::difference(d.a.hollin, d.half.hollin));
}
void differenceUnordered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IUnordered m;
    for (const auto& kv : d.a.unordered)
      if (!d.half.unordered.count(kv.first)) m.insert(kv);
    benchmark::DoNotOptimize(m);
  }
}
void differenceOrdered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IOrdered m;
    auto j = d.half.ordered.begin();
    for (const auto& kv : d.a.ordered) {
      while (j != d.half.ordered.end() && j->first < kv.first) ++j;
      // After the inner loop j is at the end or at the first key not below kv.first, so a
      // different key there means that the second map lacks this one.
      if (j == d.half.ordered.end() || j->first != kv.first) m.emplace_hint(m.end(), kv);
    }
    benchmark::DoNotOptimize(m);
  }
}
void filterHollin(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  // The values are the indexes 0 to n - 1, so for the even sizes used here exactly half of the
  // entries pass.
  for (auto _ : st) benchmark::DoNotOptimize(H::filter([](std::int64_t v) { return v % 2 == 0; }, d.a.hollin));
}
void filterUnordered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IUnordered m;
    for (const auto& kv : d.a.unordered)
      if (kv.second % 2 == 0) m.insert(kv);
    benchmark::DoNotOptimize(m);
  }
}
void filterOrdered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IOrdered m;
    for (const auto& kv : d.a.ordered)
      if (kv.second % 2 == 0) m.emplace_hint(m.end(), kv);
    // The result is handed over before it is destroyed, and the destruction counts towards the row
    // as well.
    benchmark::DoNotOptimize(m);
  }
}
void mapHollin(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(H::map([](std::int64_t v) { return v * 3 + 1; }, d.a.hollin));
}
void mapUnordered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IUnordered m;
    // The result has as many entries as the source, so reserving space beforehand avoids rehashing
    // while it fills.
    m.reserve(d.a.unordered.size());
    for (const auto& [k, v] : d.a.unordered) m.emplace(k, v * 3 + 1);
    benchmark::DoNotOptimize(m);
  }
}
void mapOrdered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    IOrdered m;
    // Mapping leaves the keys alone, so they still come in ascending order and the end hint stays
    // right.
    for (const auto& [k, v] : d.a.ordered) m.emplace_hint(m.end(), k, v * 3 + 1);
    benchmark::DoNotOptimize(m);
  }
}
void foldHollin(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st)
    benchmark::DoNotOptimize(H::foldl_([](std::int64_t acc, std::int64_t v) { return acc + v; }, std::int64_t(0), d.a.hollin));
}
// Works for both standard maps, since each yields key and value pairs; the sum makes the loop read
// each entry.
template <class M>
std::int64_t sumValues(const M& m) {
  std::int64_t s = 0;
  for (const auto& kv : m) s += kv.second;
  return s;
}
void foldUnordered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(sumValues(d.a.unordered));
}
void foldOrdered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(sumValues(d.a.ordered));
}
void iterateHollin(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) {
    std::int64_t s = 0;
    // Combining key and value makes the loop read both halves of an entry, unlike the fold rows,
    // which need the value alone.
    for (const auto& r : H::toList(d.a.hollin)) s += r.key ^ r.value;
    benchmark::DoNotOptimize(s);
  }
}
template <class M>
std::int64_t xorEntries(const M& m) {
  std::int64_t s = 0;
  for (const auto& kv : m) s += kv.first ^ kv.second;
  return s;
}
void iterateUnordered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(xorEntries(d.a.unordered));
}
void iterateOrdered(benchmark::State& st) {
  const SetData& d = setData(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(xorEntries(d.a.ordered));
}

// Sizes of the whole-map rows, used for registering them and again for their ratios in main.
const std::vector<std::int64_t> setSizes = {10000, 1000000};
// One operation with its implementation for each container. Registration and ratio printing both
// take the name from here, so the two cannot drift apart.
struct SetRow {
  const char* name;
  void (*hollin)(benchmark::State&);
  void (*unordered)(benchmark::State&);
  void (*ordered)(benchmark::State&);
};
const SetRow setRows[] = {
    {"unionDisjoint", unionHollin<0>, unionUnordered<0>, unionOrdered<0>},
    {"unionHalf", unionHollin<1>, unionUnordered<1>, unionOrdered<1>},
    {"unionEqual", unionHollin<2>, unionUnordered<2>, unionOrdered<2>},
    {"intersection", intersectionHollin, intersectionUnordered, intersectionOrdered},
    {"difference", differenceHollin, differenceUnordered, differenceOrdered},
    {"filter", filterHollin, filterUnordered, filterOrdered},
    {"map", mapHollin, mapUnordered, mapOrdered},
    {"foldl'", foldHollin, foldUnordered, foldOrdered},
    {"iterate", iterateHollin, iterateUnordered, iterateOrdered},
};
// Registers three benchmarks per operation and size, shown in microseconds because each iteration
// handles a whole map. The std::map rows go by the name copiedMap.
void registerSetRows() {
  for (std::int64_t n : setSizes)
    for (const SetRow& r : setRows) {
      std::string base = r.name;
      benchmark::RegisterBenchmark((base + "/hollin/int").c_str(), r.hollin)->Arg(n)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "/unordered/int").c_str(), r.unordered)->Arg(n)->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark((base + "/copiedMap/int").c_str(), r.ordered)->Arg(n)->Unit(benchmark::kMicrosecond);
    }
}

// Registers the rows of one key type; kname becomes part of each name. Rows limited to some sizes
// get no ratio line at the others.
template <class K>
void registerAll(const std::string& kname) {
  for (std::int64_t n : sizes) {
    auto reg = [&](const std::string& what, void (*f)(benchmark::State&)) {
      benchmark::RegisterBenchmark((what + "/" + kname).c_str(), f)->Arg(n);
    };
    reg("hit/hollin", lookupHollin<K, true>);
    reg("hit/unordered", lookupUnordered<K, true>);
    reg("miss/hollin", lookupHollin<K, false>);
    reg("miss/unordered", lookupUnordered<K, false>);
#ifdef HOLLIN_BENCH_ABSL
    reg("hit/absl", lookupAbsl<K, true>);
    reg("miss/absl", lookupAbsl<K, false>);
#endif
    // The probe does not depend on the key type, so it is registered once per size, next to the
    // insert rows it helps to judge.
    if (kname == "int") reg("core/probe", coreProbe);
    reg("insert/hollin", insertHollin<K>);
    reg("insert/unordered", insertUnordered<K>);
    reg("insertDropped/hollin", insertDroppedHollin<K>);
    if (n == 1000 || n == 100000 || n == 1000000) {
      reg("build/hollin", buildHollin<K>);
      reg("build/unordered", buildUnordered<K>);
#ifdef HOLLIN_BENCH_ABSL
      reg("build/absl", buildAbsl<K>);
#endif
    }
    reg("fromList/hollin", fromListHollin<K>);
    reg("fromList/unordered", fromListUnordered<K>);
    // The comparisons with std::map need its tree, which data() fills only up to this size.
    if (n == 10000) {
      reg("persistentInsert/hollin", persistentHollin<K>);
      reg("persistentInsert/copiedMap", persistentCopyOrdered<K>);
      // The same function as the hit row, registered under a second name beside the ordered map's
      // lookup so that the two run one after the other.
      reg("lookupVsMap/hollin", lookupHollin<K, true>);
      reg("lookupVsMap/copiedMap", lookupOrdered<K>);
    }
#ifdef HOLLIN_BENCH_IMMER
    registerImmer<K>(kname, n);
#endif
  }
}

// Counted on a thread of its own, and read once that thread has ended: the
// nodes the main thread keeps for reuse (freed by the rows before) would
// otherwise serve part of the build uncounted, and the nodes the builder's
// thread kept of what it freed go back to the allocator when it ends. Bytes
// per entry of a map of `n` entries (or per unit of n, whatever `build`
// makes); the map is kept until the figure is read.
template <class Map, class Build>
double bytesPerEntry(Build&& build, double n = 1e6) {
  // The pointer belongs to the calling thread, so the map outlives the thread that builds it.
  Map* m = nullptr;
  const std::size_t before = liveBytes;
  counting = true;
  // The map object itself is allocated with new and is counted along with its nodes. Waiting for
  // the thread to end makes its updates to liveBytes visible here.
  std::thread([&] { m = new Map(build()); }).join();
  // Taking the difference from the earlier total makes the figure independent of what former
  // measurements left behind.
  const double per = static_cast<double>(liveBytes - before) / n;
  // Deleted while counting is still on, so that freeing the map takes back what building it added
  // to the total.
  delete m;
  counting = false;
  return per;
}

}  // namespace

int main(int argc, char** argv) {
  // One allocator policy for every row: the C library hands freed memory at
  // the top of its heap back to the kernel past a threshold, and maps large
  // blocks apart, both thresholds raised by itself once a large block (as a
  // hash table's bucket array) is freed; without fixed thresholds a row's
  // cost would hang on which rows ran before it.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // Blocks under 32 MiB come from the heap, and the heap keeps up to 1 GiB of free memory at its
  // top. Both calls stand before any benchmark is registered, so they hold for all the rows.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  registerAll<std::int64_t>("int");
  registerAll<std::u32string>("string");
  benchmark::RegisterBenchmark("oneHash2000/hollin", oneHashHollin);
  benchmark::RegisterBenchmark("oneHash2000/unordered", oneHashUnordered);
  registerSetRows();
  // Takes benchmark options such as a filter from the command line, so it has to come before the
  // run.
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter rep;
  // The reporter passed in gathers the times that the ratios below are computed from, so those
  // must wait until the run is over.
  benchmark::RunSpecifiedBenchmarks(&rep);

  std::printf("\nratios (hollin time / peer time):\n");
  auto ratio = [&](const std::string& a, const std::string& b) {
    // Prints nothing when there is no ratio for the two names, so main may ask for rows that a
    // filter, the size or the build options left out.
    if (const auto r = rep.ratio(a, b)) std::printf("  %-36s / %-36s %8.4f\n", a.c_str(), b.c_str(), *r);
  };
  for (const char* k : {"int", "string"})
    for (std::int64_t n : sizes) {
      // Rebuilds the end of a registered name, for example "/int/1000".
      std::string suffix = std::string("/") + k + "/" + std::to_string(n);
      for (const char* what : {"hit", "miss"}) {
        ratio(std::string(what) + "/hollin" + suffix, std::string(what) + "/unordered" + suffix);
        ratio(std::string(what) + "/hollin" + suffix, std::string(what) + "/absl" + suffix);
      }
      ratio("insert/hollin" + suffix, "insert/unordered" + suffix);
      // Both insert rows of hollin are set against the same peer row, once without and once with
      // the cost of dropping versions.
      ratio("insertDropped/hollin" + suffix, "insert/unordered" + suffix);
      ratio("build/hollin" + suffix, "build/unordered" + suffix);
      ratio("build/hollin" + suffix, "build/absl" + suffix);
      ratio("fromList/hollin" + suffix, "fromList/unordered" + suffix);
      ratio("persistentInsert/hollin" + suffix, "persistentInsert/copiedMap" + suffix);
      ratio("lookupVsMap/hollin" + suffix, "lookupVsMap/copiedMap" + suffix);
      // These operations have the same name on both sides. The moved build is asked for separately
      // below, since its hollin row also serves the other peers.
      for (const char* what : {"hit", "miss", "buildPersistent", "fromList", "persistentInsert", "foldl'", "toList"})
        ratio(std::string(what) + "/hollin" + suffix, std::string(what) + "/immer" + suffix);
      ratio("build/hollin" + suffix, "build/immer" + suffix);
    }
  // These two were registered without an argument, so their names have no size at the end.
  ratio("oneHash2000/hollin", "oneHash2000/unordered");
  for (std::int64_t n : setSizes)
    for (const SetRow& r : setRows) {
      std::string base = r.name, suffix = "/int/" + std::to_string(n);
      ratio(base + "/hollin" + suffix, base + "/unordered" + suffix);
      ratio(base + "/hollin" + suffix, base + "/copiedMap" + suffix);
    }

  // Bytes per entry at 10^6 integer keys, counted by the allocator.
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
  // Distinct indexes give distinct integer keys, so each map really holds 10^6 entries, which is
  // the default divisor of bytesPerEntry.
  for (std::int64_t i = 0; i < 1000000; ++i) pairs.emplace_back(makeKey<std::int64_t>(i), i);
  double hb = bytesPerEntry<H::HashMap<std::int64_t, std::int64_t>>(
      [&] { return H::fromList<std::int64_t, std::int64_t>(pairs); });
  double ub = bytesPerEntry<std::unordered_map<std::int64_t, std::int64_t, SuiteHash<std::int64_t>>>([&] {
    // Filled without reserving, so the bucket array has the size that ordinary growth leaves it
    // with.
    std::unordered_map<std::int64_t, std::int64_t, SuiteHash<std::int64_t>> m;
    for (const auto& [k, v] : pairs) m.emplace(k, v);
    return m;
  });
  std::printf("  bytes per entry at 10^6: hollin %.1f, unordered_map %.1f, ratio %.2f\n", hb, ub, hb / ub);
#ifdef HOLLIN_BENCH_IMMER
  {
    using IM = Immer<std::int64_t>;
    using HM = H::HashMap<std::int64_t, std::int64_t>;
    // Three ways of building the same map are compared by the memory they leave in use: from the
    // old map kept intact, from the map moved in, and by fromList above.
    const double hi = bytesPerEntry<HM>([&] {
      HM m;
      for (const auto& [k, v] : pairs) m = H::insert(k, v, m);
      return m;
    });
    const double hm = bytesPerEntry<HM>([&] {
      HM m;
      for (const auto& [k, v] : pairs) m = H::insert(k, v, std::move(m));
      return m;
    });
    const double is = bytesPerEntry<IM>([&] {
      IM m;
      for (const auto& [k, v] : pairs) m = m.set(k, v);
      return m;
    });
    // The transient route, set against hollin's fromList in the ratio that follows.
    const double it = bytesPerEntry<IM>([&] { return immerOf(pairs); });
    std::printf("  bytes per entry at 10^6: hollin by insert %.1f, moved insert %.1f, fromList %.1f; immer by set %.1f, "
                "transient %.1f; ratio (fromList / transient) %.2f, (insert / set) %.2f\n",
                hi, hm, hb, is, it, hb / it, hi / is);
    // 100 versions, each one new key bound in a shared map of 10^5 entries.
    const std::vector<std::pair<std::int64_t, std::int64_t>> base(pairs.begin(), pairs.begin() + 100000);
    // Both base maps are made before counting starts, so the figures cover just what the versions
    // add to them.
    const HM hbase = H::fromList<std::int64_t, std::int64_t>(base);
    const IM ibase = immerOf(base);
    const double hv = bytesPerEntry<std::vector<HM>>(
        [&] {
          std::vector<HM> vs;
          // Each version starts from hbase and not from the one before. Indexes from 2^41 upwards
          // lie outside the base's 0 to 99,999, so each insert really adds a key.
          for (std::int64_t j = 0; j < 100; ++j) vs.push_back(H::insert(makeKey<std::int64_t>(j + (1ULL << 41)), j, hbase));
          return vs;
        },
        100);
    // The divisor is 100 here, so the result is bytes per version. The vector's own storage is
    // counted for both libraries.
    const double iv = bytesPerEntry<std::vector<IM>>(
        [&] {
          std::vector<IM> vs;
          for (std::int64_t j = 0; j < 100; ++j) vs.push_back(ibase.set(makeKey<std::int64_t>(j + (1ULL << 41)), j));
          return vs;
        },
        100);
    std::printf("  bytes per persistent version (one key added to a shared 10^5 map): hollin %.1f, immer %.1f, ratio %.2f\n",
                hv, iv, hv / iv);
  }
#endif
#ifdef HOLLIN_BENCH_ABSL
  // Measured in the same way and from the same pairs, so that hb can be reused for the ratio.
  double ab = bytesPerEntry<absl::flat_hash_map<std::int64_t, std::int64_t, SuiteHash<std::int64_t>>>([&] {
    absl::flat_hash_map<std::int64_t, std::int64_t, SuiteHash<std::int64_t>> m;
    for (const auto& [k, v] : pairs) m.emplace(k, v);
    return m;
  });
  std::printf("  bytes per entry at 10^6: flat_hash_map %.1f (hollin ratio %.2f)\n", ab, hb / ab);
#endif
  return 0;
}
