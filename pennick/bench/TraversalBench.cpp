// sequenceBia and traverseBia with pairs against the same biliftA2 calls made
// directly and a plain unzip loop.
#include <Data/Biapplicative/Mag.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace BA = Data::Biapplicative;

template <class B>
struct Cons {
  B head;
  std::shared_ptr<const Cons> tail;
};
template <class B>
using List = std::shared_ptr<const Cons<B>>;

// A linear traversal building shared cons lists from the right.
struct ConsTrav {
  template <class G, class Fn, class E>
  auto operator()(Fn&& fn, const std::vector<E>& xs) const {
    using B = platform::ArgOf<std::invoke_result_t<Fn&, const E&>>;
    auto acc = platform::Applicative<G>::pure(List<B>());
    for (auto it = xs.rbegin(); it != xs.rend(); ++it)
      acc = platform::Applicative<G>::liftA2(
          [](const B& b, const List<B>& rest) { return std::make_shared<const Cons<B>>(Cons<B>{b, rest}); }, fn(*it),
          acc);
    return acc;
  }
};
template <class B>
void release(List<B> l) {
  while (l && l.use_count() == 1) l = std::move(const_cast<Cons<B>&>(*l).tail);
}
std::vector<int> input(std::int64_t n) {
  std::vector<int> xs(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<int>(i);
  return xs;
}

void TraverseBia(benchmark::State& st) {
  auto xs = input(st.range(0));
  for (auto _ : st) {
    auto r = BA::traverseBiaWith<int>(ConsTrav{}, [](int x) { return std::pair(x, x + 1); }, xs);
    benchmark::DoNotOptimize(r);
    release(std::move(r.first));
    release(std::move(r.second));
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void SequenceBia(benchmark::State& st) {
  auto xs = input(st.range(0));
  std::vector<std::pair<int, int>> ps;
  for (int x : xs) ps.emplace_back(x, x + 1);
  for (auto _ : st) {
    auto r = BA::traverseBiaWith<std::pair<int, int>>(ConsTrav{}, [](const std::pair<int, int>& p) { return p; }, ps);
    benchmark::DoNotOptimize(r);
    release(std::move(r.first));
    release(std::move(r.second));
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
// The same biliftA2 calls made directly on pairs.
void DirectBiliftA2(benchmark::State& st) {
  auto xs = input(st.range(0));
  for (auto _ : st) {
    auto acc = BA::bipure<platform::PairF2>(List<int>(), List<int>());
    for (auto it = xs.rbegin(); it != xs.rend(); ++it) {
      auto cons = [](const int& b, const List<int>& rest) { return std::make_shared<const Cons<int>>(Cons<int>{b, rest}); };
      acc = BA::biliftA2(cons, cons, std::pair(*it, *it + 1), acc);
    }
    benchmark::DoNotOptimize(acc);
    release(std::move(acc.first));
    release(std::move(acc.second));
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}
void PlainUnzip(benchmark::State& st) {
  auto xs = input(st.range(0));
  for (auto _ : st) {
    std::vector<int> a, b;
    a.reserve(xs.size());
    b.reserve(xs.size());
    for (int x : xs) a.push_back(x), b.push_back(x + 1);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

BENCHMARK(TraverseBia)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(SequenceBia)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(DirectBiliftA2)->RangeMultiplier(10)->Range(1000, 1000000);
BENCHMARK(PlainUnzip)->RangeMultiplier(10)->Range(1000, 1000000);

// Keeps each run's time per element and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.iterations > 0) perElement[r.benchmark_name()] = r.GetAdjustedRealTime() / static_cast<double>(sizeOf(r.benchmark_name()));
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* name : {"TraverseBia", "SequenceBia"}) {
      for (long n = 1000; n <= 1000000; n *= 10) {
        std::string suffix(1, '/');
        suffix += std::to_string(n);
        const std::string base(name);
        auto t = perElement.find(base + suffix), d = perElement.find("DirectBiliftA2" + suffix),
             u = perElement.find("PlainUnzip" + suffix);
        if (t == perElement.end() || d == perElement.end() || u == perElement.end()) continue;
        std::printf("%s/%ld: %.2fx the direct biliftA2 loop, %.1fx the plain unzip\n", name, n, t->second / d->second,
                    t->second / u->second);
      }
      auto lo = perElement.find(std::string(name) + "/1000"), hi = perElement.find(std::string(name) + "/1000000");
      if (lo != perElement.end() && hi != perElement.end())
        std::printf("%s: time per element grows %.2fx from 10^3 to 10^6\n", name, hi->second / lo->second);
    }
  }

 private:
  static long sizeOf(const std::string& name) { return std::stol(name.substr(name.find('/') + 1)); }
  std::map<std::string, double> perElement;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
