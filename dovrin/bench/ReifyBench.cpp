// Reification against the stand-in host at two sizes each: GADTs of 50 and
// 500 constructors, a constructor under 100 and 1,000 nested foralls; and
// substitution into `forall b. a -> forall b. a -> ... -> b` nested 10^3,
// 10^4 and 10^5 deep, under `a := b` (every binder captures and is renamed)
// and under `a := Int` (nothing is renamed). There is no peer library for
// this work; the ratios compare the time per constructor, binder or level
// at the larger size with the smaller, where 1 means the cost grows
// linearly (the aim: within 2).
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <suite_bench/Times.hpp>
#include <suite_test/SyntaxFixtures.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;
namespace F = suite_test::fixtures;

std::u32string numbered(const char32_t* base, std::int64_t i) {
  std::u32string s = base;
  for (char c : std::to_string(i)) s.push_back(static_cast<char32_t>(c));
  return s;
}

// data T a where Ki :: x -> Int -> T x   (i = 1..n)
std::unique_ptr<S::StandInHost> gadtHost(std::int64_t n) {
  auto h = std::make_unique<S::StandInHost>();
  std::vector<S::Con> cons;
  for (std::int64_t i = 0; i < n; ++i)
    cons.push_back(F::gadtC({numbered(U"K", i)}, {F::var(U"x"), F::con(U"Int")}, F::app(F::con(U"T"), {F::var(U"x")})));
  h->addDeclaration(F::dataD(U"T", {F::tv(U"a")}, std::move(cons)));
  h->addDeclaration(F::dataD(U"Int", {}, {}));
  return h;
}

// data N = forall a1. forall a2. ... forall an. K a1 an
std::unique_ptr<S::StandInHost> forallHost(std::int64_t n) {
  auto h = std::make_unique<S::StandInHost>();
  S::Con c = F::normalC(U"K", {F::var(U"a1"), F::var(numbered(U"a", n))});
  for (std::int64_t i = n; i >= 1; --i) c = F::forallC({F::stv(numbered(U"a", i))}, {}, std::move(c));
  h->addDeclaration(F::dataD(U"N", {}, {std::move(c)}));
  return h;
}

void reifyFrom(benchmark::State& state, S::StandInHost& h, const char32_t* name) {
  const S::Q<D::DatatypeInfo> q = D::reifyDatatype(S::mkName(name));
  for (auto _ : state) {
    h.clearRequests();
    benchmark::DoNotOptimize(S::runQ(h, q));
  }
}

void BM_Gadt(benchmark::State& state) {
  auto h = gadtHost(state.range(0));
  reifyFrom(state, *h, U"T");
}
void BM_Forall(benchmark::State& state) {
  auto h = forallHost(state.range(0));
  reifyFrom(state, *h, U"N");
}
BENCHMARK(BM_Gadt)->Arg(50)->Arg(500);
BENCHMARK(BM_Forall)->Arg(100)->Arg(1000);

// forall b. a -> forall b. a -> ... -> b, n levels, under a := image.
void substituteNest(benchmark::State& state, const S::Type& image) {
  S::Type t = F::var(U"b");
  for (std::int64_t i = 0; i < state.range(0); ++i)
    t = S::ForallT{{F::stv(U"b")}, {}, F::arrow(F::var(U"a"), std::move(t))};
  const D::Substitution s = platform::ordmap::singleton(S::mkName(U"a"), image);
  for (auto _ : state) benchmark::DoNotOptimize(D::applySubstitution(s, t));
}
void BM_SubstRenaming(benchmark::State& state) { substituteNest(state, F::var(U"b")); }
void BM_SubstPlain(benchmark::State& state) { substituteNest(state, F::con(U"Int")); }
BENCHMARK(BM_SubstRenaming)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstPlain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter rep;
  benchmark::RunSpecifiedBenchmarks(&rep);
  std::printf("\nratios (time per unit at the larger size / at the smaller):\n");
  auto perUnit = [&](const char* large, double nLarge, const char* small, double nSmall, const char* unit) {
    const auto l = rep.time(large), s = rep.time(small);
    if (l && s && *s > 0)
      std::printf("  %-16s / %-16s per %-11s %6.2f\n", large, small, unit, (*l / nLarge) / (*s / nSmall));
  };
  perUnit("BM_Gadt/500", 500, "BM_Gadt/50", 50, "constructor");
  perUnit("BM_Forall/1000", 1000, "BM_Forall/100", 100, "binder");
  for (const char* k : {"BM_SubstRenaming", "BM_SubstPlain"}) {
    const std::string n3 = std::string(k) + "/1000", n4 = std::string(k) + "/10000", n5 = std::string(k) + "/100000";
    perUnit(n4.c_str(), 1e4, n3.c_str(), 1e3, "level");
    perUnit(n5.c_str(), 1e5, n3.c_str(), 1e3, "level");
  }
  if (const auto r = rep.time("BM_SubstRenaming/100000"), p = rep.time("BM_SubstPlain/100000"); r && p && *p > 0)
    std::printf("  renaming / plain at 10^5 levels: %.2f\n", *r / *p);
  benchmark::Shutdown();
  return 0;
}
