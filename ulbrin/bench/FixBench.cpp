// The recursion schemes against plain recursive functions in the same
// binary, on a binary tree of 2^20 - 1 nodes (children in a list layer),
// and on lists of 10^3, 10^5 and 10^6 layers against loops: cata against a
// loop over the same Fix, ana then cata against a hand-made linked list
// built, summed and freed, hylo against a loop over the coalgebra's values.
// Prints scheme time / reference time.
//
// The two folded trees (a shared_ptr tree and a Fix) are built once, first,
// on a fresh heap: a tree built into the memory another tree of this size
// has just released gets its cells in an order unrelated to the walk's,
// which makes any walk of it several times slower and the figures depend on
// what ran before. `ref/countFix` is the hand-written recursion over the
// same Fix, so cata's own cost shows apart from the memory layout.
//
// The list rows' ratios move with the machine's state, for a reason of the
// machine's: a loop is bound by the processor's speed, which on a shared
// machine changes its time by half or more from one run to the next, and a
// walk of 10^5 or 10^6 layers by the memory's (its stack frames outgrow
// the caches), which other work on the machine slows. Read them over a few
// runs.
#include <Data/Fix.hpp>

#include <suite_bench/Times.hpp>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// ---- list-shaped walks ----------------------------------------------------------------------------

// One list layer: a value and the rest, if any.
template <class R>
struct Cons {
  std::int64_t head;
  std::optional<R> tail;
};
struct ConsF {
  template <class R>
  using ap = Cons<R>;
};

}  // namespace

template <class R>
struct platform::TyConOf<Cons<R>> {
  using type = ConsF;
  using arg = R;
};
template <>
struct platform::Functor<ConsF> : platform::FunctorDefaults<ConsF> {
  template <class Fn, class R>
  static auto fmap(Fn&& f, const Cons<R>& l) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const R&>>;
    return Cons<B>{l.head, l.tail ? std::optional<B>(f(*l.tail)) : std::optional<B>()};
  }
};

namespace {

using List = F::Fix<ConsF>;

// The algebra as a lambda, as callers mostly write one (it inlines into the walk).
constexpr auto sumLayer = [](const Cons<std::int64_t>& l) -> std::int64_t { return l.head + (l.tail ? *l.tail : 0); };
// Out of line, so that the loop over the values calls it as hylo does and
// is not reduced to a formula.
[[gnu::noinline]] Cons<std::int64_t> countDown(std::int64_t n) {
  return Cons<std::int64_t>{n, n > 1 ? std::optional<std::int64_t>(n - 1) : std::nullopt};
}

const List& fixList(std::int64_t n) {
  static std::map<std::int64_t, List> built;
  auto it = built.find(n);
  if (it == built.end()) {
    List x(Cons<List>{1, std::nullopt});
    for (std::int64_t i = 2; i <= n; ++i) x = List(Cons<List>{i, std::move(x)});
    it = built.emplace(n, std::move(x)).first;
  }
  return it->second;
}

void listLoopFix(benchmark::State& st) {
  const List& t = fixList(st.range(0));
  for (auto _ : st) {
    std::int64_t s = 0;
    for (const List* x = &t;;) {
      const Cons<List>& l = x->unFix();
      s += l.head;
      if (!l.tail) break;
      x = &*l.tail;
    }
    benchmark::DoNotOptimize(s);
  }
}
void listCata(benchmark::State& st) {
  const List& t = fixList(st.range(0));
  for (auto _ : st) benchmark::DoNotOptimize(F::cata(sumLayer, t));
}

struct Link {
  std::int64_t head;
  Link* next;
};
void listHand(benchmark::State& st) {
  const std::int64_t n = st.range(0);
  for (auto _ : st) {
    Link* first = nullptr;
    Link** end = &first;
    for (std::int64_t i = n; i >= 1; --i) {
      *end = new Link{i, nullptr};
      end = &(*end)->next;
    }
    benchmark::DoNotOptimize(first);
    std::int64_t s = 0;
    for (const Link* l = first; l; l = l->next) s += l->head;
    benchmark::DoNotOptimize(s);
    while (first) delete std::exchange(first, first->next);
  }
}
void listAnaCata(benchmark::State& st) {
  const std::int64_t n = st.range(0);
  for (auto _ : st) benchmark::DoNotOptimize(F::cata(sumLayer, F::ana(countDown, n)));
}

void listLoopValues(benchmark::State& st) {
  const std::int64_t n = st.range(0);
  for (auto _ : st) {
    std::int64_t s = 0;
    for (std::int64_t seed = n;;) {
      const Cons<std::int64_t> l = countDown(seed);
      s += l.head;
      if (!l.tail) break;
      seed = *l.tail;
    }
    benchmark::DoNotOptimize(s);
  }
}
void listHylo(benchmark::State& st) {
  const std::int64_t n = st.range(0);
  for (auto _ : st) benchmark::DoNotOptimize(F::hylo(sumLayer, countDown, n));
}

constexpr std::int64_t kListSizes[] = {1000, 100000, 1000000};

// Before every run of a row, untimed: the small blocks that the rows before
// it freed are merged with their free neighbours, so that they do not wait
// on the allocator's lists of freed blocks of one size (which hand them out
// in the order they were freed: a row's cells, its peer's nodes, scattered
// over the memory a larger structure of another row took). A row's cells
// and its peer's nodes then come from the same orderly free memory
// whatever ran before; freed blocks still stay with the process, and a
// row's own frees between its iterations are left as they are. glibc does
// the merge when asked for a block past its small-block range.
void settleHeap(const benchmark::State&) {
  void* p = std::malloc(4096);
  benchmark::DoNotOptimize(p);
  std::free(p);
}

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the process for every row alike: otherwise a
  // row's peer or walk may get fresh pages from the system on each run,
  // and its time depends on the rows before it.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  plain();
  fixTree();
  auto treeRow = [](const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Setup(settleHeap);
  };
  treeRow("ref/count", refCount);
  treeRow("ref/countFix", refCountFix);
  treeRow("cata", suiteCata);
  treeRow("ref/unfoldFold", refUnfoldFold);
  treeRow("hylo", suiteHylo);
  treeRow("ana then cata", suiteAnaCata);
  // The lists built, and the deepest walks run once, before timing: the
  // thread's stack segments are then in place, as a working thread's are
  // (each scheme's layers take their own room, so each is run).
  for (std::int64_t n : kListSizes) fixList(n);
  F::cata(sumLayer, fixList(kListSizes[2]));
  F::hylo(sumLayer, countDown, kListSizes[2]);
  auto listRow = [](const char* name, void (*fn)(benchmark::State&)) {
    auto* b = benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond)->Setup(settleHeap);
    for (std::int64_t n : kListSizes) b->Arg(n);
  };
  listRow("list/ref/loopFix", listLoopFix);
  listRow("list/cata", listCata);
  listRow("list/ref/handList", listHand);
  listRow("list/ana then cata", listAnaCata);
  listRow("list/ref/loopValues", listLoopValues);
  listRow("list/hylo", listHylo);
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
  std::printf("\nlists (cata within 4x of the loop over the Fix, ana then cata within 5x of the hand list,\n"
              "hylo within 8x of the loop over the values; the same at every length)\n");
  for (std::int64_t n : kListSizes) {
    auto row = [n, &ratio](const char* label, const char* suite, const char* peer) {
      char a[64], b[64];
      std::snprintf(a, sizeof a, "%s/%lld", suite, static_cast<long long>(n));
      std::snprintf(b, sizeof b, "%s/%lld", peer, static_cast<long long>(n));
      ratio(label, a, b);
    };
    std::printf("%lld layers\n", static_cast<long long>(n));
    row("  cata / loop over the Fix", "list/cata", "list/ref/loopFix");
    row("  ana then cata / hand list", "list/ana then cata", "list/ref/handList");
    row("  hylo / loop over the values", "list/hylo", "list/ref/loopValues");
  }
  benchmark::Shutdown();
  return 0;
}
