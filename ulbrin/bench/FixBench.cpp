// The recursion schemes against plain recursive functions in the same
// binary, on a binary tree of 2^20 - 1 nodes (children in a list layer).
// Prints scheme time / reference time.
//
// The two folded trees (a shared_ptr tree and a Fix) are built once, first,
// on a fresh heap: a tree built into the memory another tree of this size
// has just released gets its cells in an order unrelated to the walk's,
// which makes any walk of it several times slower and the figures depend on
// what ran before. `ref/countFix` is the hand-written recursion over the
// same Fix, so cata's own cost shows apart from the memory layout.
#include <Data/Fix.hpp>

#include <suite_bench/Times.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace F = Data::Fix;
using Tree = F::Fix<platform::ListF>;
constexpr int kDepth = 20;  // 2^20 - 1 nodes

struct Plain {
  std::vector<std::shared_ptr<const Plain>> kids;
};
std::shared_ptr<const Plain> plainTree(int d) {
  auto p = std::make_shared<Plain>();
  if (d > 1) p->kids = {plainTree(d - 1), plainTree(d - 1)};
  return p;
}
std::int64_t plainCount(const Plain& p) {
  std::int64_t n = 1;
  for (const auto& k : p.kids) n += plainCount(*k);
  return n;
}
std::int64_t countLayer(const std::vector<std::int64_t>& cs) {
  std::int64_t n = 1;
  for (auto c : cs) n += c;
  return n;
}
std::vector<int> grow(int d) { return d > 1 ? std::vector<int>{d - 1, d - 1} : std::vector<int>{}; }
// The same coalgebra and count by hand (a recursion on d alone would let
// the compiler fold the two equal calls into one).
std::int64_t directHylo(int d) {
  std::int64_t n = 1;
  for (int c : grow(d)) n += directHylo(c);
  return n;
}

std::int64_t fixCount(const Tree& t) {
  std::int64_t n = 1;
  for (const Tree& c : t.unFix()) n += fixCount(c);
  return n;
}

const Plain& plain() {
  static const auto t = plainTree(kDepth);
  return *t;
}
const Tree& fixTree() {
  static const Tree t = [] {
    Tree x = F::ana([](int d) { return grow(d); }, kDepth);
    F::cata(countLayer, x);  // every layer computed once, before timing
    return x;
  }();
  return t;
}

void refCount(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(plainCount(plain()));
}
void refCountFix(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(fixCount(fixTree()));
}
void suiteCata(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(F::cata(countLayer, fixTree()));
}
void refUnfoldFold(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(directHylo(kDepth));
}
void suiteHylo(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(F::hylo(countLayer, [](int d) { return grow(d); }, kDepth));
}
void suiteAnaCata(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(F::cata(countLayer, F::ana([](int d) { return grow(d); }, kDepth)));
}

}  // namespace

int main(int argc, char** argv) {
  plain();
  fixTree();
  benchmark::RegisterBenchmark("ref/count", refCount)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ref/countFix", refCountFix)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("cata", suiteCata)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ref/unfoldFold", refUnfoldFold)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("hylo", suiteHylo)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ana then cata", suiteAnaCata)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d-node tree (cata expected within 3x of the recursive function; hylo ahead of ana then cata)\n",
              (1 << kDepth) - 1);
  auto ratio = [&](const char* label, const char* a, const char* b) {
    if (const auto r = reporter.ratio(a, b))
      std::printf("%-36s %8.3f\n", label, *r);
    else
      std::printf("%-36s %8s\n", label, "-");
  };
  ratio("cata / recursive count", "cata", "ref/count");
  ratio("cata / recursive count of the Fix", "cata", "ref/countFix");
  ratio("hylo / recursive unfold-fold", "hylo", "ref/unfoldFold");
  ratio("hylo / (ana then cata)", "hylo", "ana then cata");
  benchmark::Shutdown();
  return 0;
}
