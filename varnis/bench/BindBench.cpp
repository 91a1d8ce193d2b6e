// Apply and Bind beside hand-written C++: the list liftF2 against a nested
// loop into a reserved vector, and the hash map's bind against a loop doing
// the same lookups and inserts on std::unordered_map. Prints each ratio
// (varnis time / peer time) after the runs.
#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Class/HashMap.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace C = Data::Functor::Bind::Class;
namespace H = Data::HashMap::Internal;

const std::int64_t listSizes[] = {100, 316, 1000};
const std::int64_t mapSizes[] = {1000, 10000, 100000, 1000000};

std::vector<std::int64_t> numbers(std::int64_t n, std::int64_t scale) {
  std::vector<std::int64_t> v;
  v.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) v.push_back(i * scale);
  return v;
}

void liftF2Varnis(benchmark::State& st) {
  const auto xs = numbers(st.range(0), 3), ys = numbers(st.range(0), 7);
  for (auto _ : st) {
    auto r = C::liftF2([](std::int64_t a, std::int64_t b) { return a * 31 + b; }, xs, ys);
    benchmark::DoNotOptimize(r.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0) * st.range(0));
}
void liftF2Loop(benchmark::State& st) {
  const auto xs = numbers(st.range(0), 3), ys = numbers(st.range(0), 7);
  for (auto _ : st) {
    std::vector<std::int64_t> r;
    r.reserve(xs.size() * ys.size());
    for (std::int64_t a : xs)
      for (std::int64_t b : ys) r.push_back(a * 31 + b);
    benchmark::DoNotOptimize(r.data());
  }
  st.SetItemsProcessed(st.iterations() * st.range(0) * st.range(0));
}

// The bound map has keys 0 .. n-1; every image is the same map, holding the
// even keys, so half the lookups find their key.
void mapMaybeHollin(benchmark::State& st) {
  const std::int64_t n = st.range(0);
  H::HashMap<std::int64_t, std::int64_t> m;
  for (std::int64_t i = 0; i < n; ++i) m = H::unsafeInsert(i, i * 3, std::move(m));
  for (auto _ : st) {
    auto r = H::mapMaybeWithKey([](std::int64_t k, std::int64_t v) { return k % 2 ? std::nullopt : std::optional<std::int64_t>(v); }, m);
    benchmark::DoNotOptimize(r.node());
  }
}
void bindVarnis(benchmark::State& st) {
  const std::int64_t n = st.range(0);
  H::HashMap<std::int64_t, std::int64_t> m, image;
  for (std::int64_t i = 0; i < n; ++i) m = H::unsafeInsert(i, i * 3, std::move(m));
  for (std::int64_t i = 0; i < n; i += 2) image = H::unsafeInsert(i, i * 5, std::move(image));
  for (auto _ : st) {
    // The image handed out by reference, as the peer's is: bind copies nothing then.
    auto r = C::bind(m, [&image](std::int64_t) -> const H::HashMap<std::int64_t, std::int64_t>& { return image; });
    benchmark::DoNotOptimize(r.node());
  }
  st.SetItemsProcessed(st.iterations() * n);
}
/// The suite's hash, so that both maps spread their keys alike.
struct SuiteHash {
  std::size_t operator()(std::int64_t k) const { return static_cast<std::size_t>(platform::hash(k)); }
};
using Unordered = std::unordered_map<std::int64_t, std::int64_t, SuiteHash>;

void bindUnordered(benchmark::State& st) {
  const std::int64_t n = st.range(0);
  Unordered m, image;
  for (std::int64_t i = 0; i < n; ++i) m.emplace(i, i * 3);
  for (std::int64_t i = 0; i < n; i += 2) image.emplace(i, i * 5);
  auto k = [&image](std::int64_t) -> const Unordered& { return image; };
  for (auto _ : st) {
    Unordered r;
    for (const auto& [key, v] : m) {
      const auto& img = k(v);
      auto it = img.find(key);
      if (it != img.end()) r.emplace(key, it->second);
    }
    benchmark::DoNotOptimize(r.size());
  }
  st.SetItemsProcessed(st.iterations() * n);
}

}  // namespace

int main(int argc, char** argv) {
  // One allocator policy for both rows: the C library hands freed memory
  // at the top of its heap back to the kernel past a threshold, and maps
  // large blocks (a hash table's bucket array) apart, both thresholds raised
  // by itself once such a block is freed. The peer's row raises them that
  // way, while a map freed in small nodes would be handed back and faulted
  // in again on every round. Fixed thresholds keep freed memory, and
  // blocks up to 32 MiB in the heap, for reuse in both rows alike.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  for (std::int64_t n : listSizes) {
    benchmark::RegisterBenchmark("liftF2/varnis", liftF2Varnis)->Arg(n);
    benchmark::RegisterBenchmark("liftF2/loop", liftF2Loop)->Arg(n);
  }
  for (std::int64_t n : mapSizes) {
    benchmark::RegisterBenchmark("bind/varnis", bindVarnis)->Arg(n);
    benchmark::RegisterBenchmark("bind/unordered", bindUnordered)->Arg(n);
    benchmark::RegisterBenchmark("mapMaybe/hollin", mapMaybeHollin)->Arg(n);
  }
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);

  std::printf("\nratios (varnis time / peer time; goals: liftF2 within 1.5, bind within 3):\n");
  auto ratio = [&](const std::string& a, const std::string& b) {
    if (const auto r = rep.ratio(a, b)) std::printf("  %-24s / %-26s %8.3f\n", a.c_str(), b.c_str(), *r);
  };
  for (std::int64_t n : listSizes) ratio("liftF2/varnis/" + std::to_string(n), "liftF2/loop/" + std::to_string(n));
  for (std::int64_t n : mapSizes) ratio("bind/varnis/" + std::to_string(n), "bind/unordered/" + std::to_string(n));
  return 0;
}
