// Deriving the three classes for a type of 20 and of 200 constructors of ten
// fields each, beside reifying the same type alone (the work every deriving
// starts with); the ratios are printed after the runs.
#include <Data/Bifunctor/Quillet.hpp>

#include <Language/Haskell/Quillet/Datatype/Reify.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

namespace B = Data::Bifunctor::Quillet;
namespace S = Language::Haskell::Quillet::Syntax;

S::Type var(const char32_t* n) { return S::VarT{S::mkName(n)}; }
S::Type con(const char32_t* n) { return S::ConT{S::mkName(n)}; }
// Applies the arguments from left to right, one AppT at a time: app(Either, {a, b}) becomes
// AppT{AppT{Either, a}, b}. With an empty list f comes back unchanged.
S::Type app(S::Type f, std::vector<S::Type> xs) {
  for (S::Type& x : xs) f = S::AppT{f, x};
  return f;
}
S::TyVarBndrUnit tv(const char32_t* n) { return S::PlainTV{S::mkName(n), platform::unit}; }

/// A host that knows Int, Maybe, Either and T with n constructors of ten fields.
void declare(S::StandInHost& h, int n) {
  const S::Bang bang{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
  h.addDeclaration(S::DataD{{}, S::mkName(U"Int"), {}, std::nullopt, {}, {}});
  h.addDeclaration(S::DataD{{}, S::mkName(U"Maybe"), {tv(U"x")}, std::nullopt, {}, {}});
  h.addDeclaration(S::DataD{{}, S::mkName(U"Either"), {tv(U"x"), tv(U"y")}, std::nullopt, {}, {}});
  // The variables here must carry the same names as the parameters given to T below. The fields
  // mix constants, bare parameters and parameters nested in one or two type applications.
  const std::vector<S::Type> fields = {con(U"Int"),
                                       var(U"a"),
                                       var(U"b"),
                                       app(con(U"Maybe"), {var(U"b")}),
                                       app(con(U"Either"), {var(U"a"), var(U"b")}),
                                       app(S::TupleT{2}, {var(U"a"), var(U"b")}),
                                       app(con(U"Maybe"), {con(U"Int")}),
                                       app(con(U"Either"), {con(U"Int"), app(con(U"Maybe"), {var(U"a")})}),
                                       var(U"a"),
                                       app(S::TupleT{3}, {con(U"Int"), var(U"b"), var(U"a")})};
  std::vector<S::Con> cons;
  for (int i = 0; i < n; ++i) {
    std::vector<std::pair<S::Bang, S::Type>> fs;
    // Each constructor gets its own copy of the ten fields, so n = 200 declares 2000 of them.
    for (const S::Type& t : fields) fs.emplace_back(bang, t);
    cons.push_back(S::NormalC{S::mkName(U"K" + std::u32string(std::to_string(i).begin(), std::to_string(i).end())), fs});
  }
  h.addDeclaration(S::DataD{{}, S::mkName(U"T"), {tv(U"a"), tv(U"b")}, std::nullopt, cons, {}});
}

// The host is filled before the loop, so declaring the types is not measured.
void DeriveThreeClasses(benchmark::State& st) {
  S::StandInHost h;
  declare(h, static_cast<int>(st.range(0)));
  const S::Name t = S::mkName(U"T");
  for (auto _ : st) {
    benchmark::DoNotOptimize(S::runQ(h, B::deriveBifunctor(t)));
    benchmark::DoNotOptimize(S::runQ(h, B::deriveBifoldable(t)));
    benchmark::DoNotOptimize(S::runQ(h, B::deriveBitraversable(t)));
    // Runs inside the timed loop, and the reifying benchmark does the same, so its cost falls on
    // both sides of the ratio.
    h.clearRequests();
  }
  // Items are constructors, not derivings, so the reported rates at 20 and 200 can be compared
  // directly.
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

/// The same type reified three times: what the three derivings ask first.
void ReifyThreeTimes(benchmark::State& st) {
  S::StandInHost h;
  declare(h, static_cast<int>(st.range(0)));
  const S::Name t = S::mkName(U"T");
  for (auto _ : st) {
    // Three rounds, to match the three classes derived in one iteration of the other benchmark.
    for (int i = 0; i < 3; ++i)
      benchmark::DoNotOptimize(S::runQ(h, Language::Haskell::Quillet::Datatype::reifyDatatype(t)));
    h.clearRequests();
  }
  st.SetItemsProcessed(st.iterations() * st.range(0));
}

// The reporter looks rows up by function name and argument, such as DeriveThreeClasses/20.
// Renaming a function or changing a size here needs the same change in Finalize, or its ratio is
// silently left out.
BENCHMARK(DeriveThreeClasses)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReifyThreeTimes)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

/// Keeps each run's time per constructor and prints the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // A run without iterations has no time to divide.
      if (r.iterations <= 0) continue;
      const std::string name = r.benchmark_name();
      // Reads the constructor count out of the name: "DeriveThreeClasses/200" gives 200.
      const double n = std::stod(name.substr(name.find('/') + 1));
      // A later report with the same name replaces the earlier one. The time is per iteration in
      // the row's unit, which is microseconds for both benchmarks, so units cancel in the ratios.
      perConstructor[name] = r.GetAdjustedRealTime() / n;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    // The base class finishes its output first, so the ratios come below the table.
    ConsoleReporter::Finalize();
    for (const char* size : {"/20", "/200"}) {
      // find leaves the map as it is, and a row missing because of a benchmark filter only skips
      // its line.
      auto d = perConstructor.find(std::string("DeriveThreeClasses") + size);
      auto r = perConstructor.find(std::string("ReifyThreeTimes") + size);
      if (d != perConstructor.end() && r != perConstructor.end())
        std::printf("deriving%s: %.2fx reifying alone\n", size, d->second / r->second);
    }
    // Near 1 means the cost grows in step with the constructors. If 20 take 400 µs and 200 take
    // 5000 µs, that is 20 against 25 each, printed as 1.25x.
    auto lo = perConstructor.find("DeriveThreeClasses/20"), hi = perConstructor.find("DeriveThreeClasses/200");
    if (lo != perConstructor.end() && hi != perConstructor.end())
      std::printf("deriving: time per constructor at 200 is %.2fx that at 20\n", hi->second / lo->second);
  }

 private:
  std::map<std::string, double> perConstructor;
};

}  // namespace

int main(int argc, char** argv) {
  // Must come before the run, since it reads the benchmark flags that choose which rows are
  // executed.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
