// pprint of generated declaration lists, beside a plain loop appending the
// same text to a std::string: MB/s and the cost relative to the loop.
#include <Language/Haskell/Quillet/Ppr.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace S = Language::Haskell::Quillet::Syntax;
namespace P = Language::Haskell::Quillet::Ppr;
using platform::Integer;

namespace {

std::vector<S::Dec> generate(int count) {
  std::vector<S::Dec> ds;
  S::Bang plain{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
  // Each pass adds three declarations and the size is tested only between passes, so the list can
  // exceed count by up to two: 1000 takes 334 passes and gives 1002.
  for (int i = 0; ds.size() < static_cast<std::size_t>(count); ++i) {
    S::Name t = S::mkName(U"T" + std::u32string(1, U'A' + i % 26));
    // The numbers step by 7 with offsets 1 and 2, giving 1 and 2, then 8 and 9, so no two of these
    // names share one.
    S::Name a = S::mkNameU(U"a", Integer(i * 7 + 1)), x = S::mkNameU(U"x", Integer(i * 7 + 2));
    S::Type ta = S::AppT{S::ConT{t}, S::VarT{a}};
    ds.push_back(S::DataD{{}, t, {S::PlainTV{a, platform::unit}}, std::nullopt,
                          {S::NormalC{S::mkName(U"A"), {{plain, S::VarT{a}}}}, S::NormalC{S::mkName(U"B"), {}}},
                          {S::DerivClause{std::nullopt, {S::ConT{S::mkName(U"Eq")}, S::ConT{S::mkName(U"Show")}}}}});
    S::Exp xv = S::VarE{x};
    S::Clause guarded{{S::VarP{x}},
                      S::GuardedB{{{S::NormalG{S::AppE{S::VarE{S::mkName(U"even")}, xv}},
                                    S::CaseE{xv, {S::Match{S::WildP{}, S::NormalB{xv}, {}}}}},
                                   {S::NormalG{S::VarE{S::mkName(U"otherwise")}},
                                    S::LetE{{S::ValD{S::VarP{a}, S::NormalB{xv}, {}}}, S::VarE{a}}}}},
                      {}};
    ds.push_back(S::InstanceD{std::nullopt, {}, S::AppT{S::ConT{S::mkName(U"C")}, ta},
                              {S::FunD{S::mkName(U"m"), {guarded}}}});
    ds.push_back(S::FunD{S::mkName(U"f"),
                         {S::Clause{{S::VarP{x}},
                                    S::NormalB{S::DoE{std::nullopt,
                                                      {S::BindS{S::VarP{a}, xv}, S::NoBindS{S::VarE{a}}}}},
                                    {}}}});
  }
  return ds;
}

void BM_Pprint(benchmark::State& state) {
  // Built before the timed loop, so only the printing is measured.
  auto ds = generate(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out = P::pprint(ds);
    // Each iteration prints the same list, so the last size stands for all of them when it is
    // multiplied by the iteration count.
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  // The rate flag divides the total bytes by the measured time and the invert flag flips the
  // result: 1e6 bytes in 0.01 s is 1e8 bytes per second, hence 1e-8 seconds per byte.
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(bytes) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Pprint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same text appended line by line to a std::string.
void BM_PlainAppend(benchmark::State& state) {
  std::string text = P::pprint(generate(static_cast<int>(state.range(0))));
  std::vector<std::string> lines;
  // For "a\nb", j is 1 and then 3, which stores "a" and "b" and ends the loop with i at 4. A final
  // newline adds no empty line.
  for (std::size_t i = 0, j; i < text.size(); i = j + 1) {
    j = text.find('\n', i);
    // Needed for a last line without a newline: npos + 1 wraps to 0, and the loop would start over
    // without end.
    if (j == std::string::npos) j = text.size();
    lines.push_back(text.substr(i, j - i));
  }
  for (auto _ : state) {
    // A fresh string without reserved space, so the cost of growing it is part of the baseline, as
    // the allocation of the result is in BM_Pprint.
    std::string out;
    for (const auto& l : lines) {
      out += l;
      out += '\n';
    }
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
  state.counters["ns_per_byte"] = benchmark::Counter(static_cast<double>(text.size()) * state.iterations(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainAppend)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
