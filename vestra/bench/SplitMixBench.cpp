// The generators against a hand-written SplitMix loop in the same binary:
// each benchmark threads one generator through 1024 draws and sums them.
// Prints suite time / reference time for every draw.
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include <suite_bench/Times.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

namespace SM = System::Random::SplitMix;
namespace SM32 = System::Random::SplitMix32;
// Shared by the references and the suite's loops, so the ratio of two iteration times is also the
// ratio per draw.
constexpr int kDraws = 1024;

// ---- the reference: SplitMix written out by hand on two local words ----------------

struct Ref64 {
  std::uint64_t seed, gamma;
  std::uint64_t next() {
    // The step is added before mixing. From seed 0 the mixing below would return 0, as shifts,
    // xors and products all keep zero. The sum wraps modulo 2^64, and an odd gamma visits every
    // seed before repeating.
    seed += gamma;
    std::uint64_t z = seed;
    z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdULL;
    z = (z ^ (z >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return z ^ (z >> 33);
  }
};
struct Ref32 {
  std::uint32_t seed, gamma;
  std::uint32_t next() {
    seed += gamma;
    std::uint32_t z = seed;
    // The same scheme on 32-bit words, with its own multipliers and shifts; the sum and the
    // products wrap modulo 2^32.
    z = (z ^ (z >> 16)) * 0x85ebca6bU;
    z = (z ^ (z >> 13)) * 0xc2b2ae35U;
    return z ^ (z >> 16);
  }
};

void refWord64(benchmark::State& st) {
  // Lives outside the timed loop, so its state runs on from one iteration to the next, just like
  // the generators in the suite's loops.
  Ref64 r{0, 0x9e3779b97f4a7c15ULL};
  for (auto _ : st) {
    std::uint64_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += r.next();
    // Without this the sum would be unused and the compiler could remove the whole loop.
    benchmark::DoNotOptimize(sum);
  }
}
void refDouble(benchmark::State& st) {
  Ref64 r{0, 0x9e3779b97f4a7c15ULL};
  for (auto _ : st) {
    double sum = 0;
    // Dropping 11 bits leaves 53, as many as a double holds exactly. Scaling by 2^-53 gives values
    // from 0 up to, but not including, 1.
    for (int i = 0; i < kDraws; ++i) sum += static_cast<double>(r.next() >> 11) * 0x1.0p-53;
    benchmark::DoNotOptimize(sum);
  }
}
void refWord32(benchmark::State& st) {
  Ref32 r{0, 0x9e3779b9U};
  for (auto _ : st) {
    std::uint32_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += r.next();
    benchmark::DoNotOptimize(sum);
  }
}

// ---- the suite's draws --------------------------------------------------------------------

void suiteWord64(benchmark::State& st) {
  SM::SMGen g = SM::mkSMGen(0);
  for (auto _ : st) {
    std::uint64_t sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      // The draw does not change g but returns the following generator beside the word. Leaving
      // out the assignment below would repeat the same draw 1024 times.
      auto [w, next] = SM::nextWord64(g);
      sum += w;
      g = next;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void suiteDouble(benchmark::State& st) {
  SM::SMGen g = SM::mkSMGen(0);
  for (auto _ : st) {
    double sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      auto [d, next] = SM::nextDouble(g);
      sum += d;
      g = next;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void suiteWord32(benchmark::State& st) {
  SM32::SMGen g = SM32::mkSMGen(0);
  for (auto _ : st) {
    std::uint32_t sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      auto [w, next] = SM32::nextWord32(g);
      sum += w;
      g = next;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void suiteSplit(benchmark::State& st) {
  SM::SMGen g = SM::mkSMGen(0);
  for (auto _ : st) {
    std::uint64_t sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      auto [a, b] = SM::splitSMGen(g);
      // Both words of the second generator enter the sum, so the compiler can't skip the work of
      // computing either.
      sum += b.seed ^ b.gamma;
      // The chain goes on with the first half; the second is used up by the sum.
      g = a;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void suiteBitmask64(benchmark::State& st) {
  // One above a power of two is a costly bound for masking: for 17 the mask has to be 31, so
  // nearly half of the candidates are rejected and drawn again. The exponent must stay below 64
  // for the shift.
  const std::uint64_t n = (std::uint64_t{1} << st.range(0)) + 1;
  SM::SMGen g = SM::mkSMGen(0);
  for (auto _ : st) {
    std::uint64_t sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      auto [w, next] = SM::bitmaskWithRejection64(n, g);
      sum += w;
      g = next;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void suiteInteger(benchmark::State& st) {
  // Built once before timing, so the loop measures the draws and not the making of the bound.
  const platform::Integer top = platform::Integer::shiftLeft(platform::Integer(1), st.range(0));
  SM::SMGen g = SM::mkSMGen(0);
  for (auto _ : st) {
    std::uint64_t sum = 0;
    for (int i = 0; i < kDraws; ++i) {
      auto [v, next] = SM::nextInteger(platform::Integer(0), top, g);
      // Reduces the value to one 64-bit word, so the sum needs no big-number addition even for a
      // bound of 2^200.
      sum += v.wrapToUInt64();
      g = next;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void suiteNewSMGen(benchmark::State& st) {
  for (auto _ : st) {
    std::uint64_t sum = 0;
    // No generator is carried along; each round asks for a new one, which is why this is also run
    // on several threads.
    for (int i = 0; i < kDraws; ++i) sum += SM::newSMGen().seed;
    benchmark::DoNotOptimize(sum);
  }
}
void suiteNewSMGen32(benchmark::State& st) {
  for (auto _ : st) {
    std::uint32_t sum = 0;
    for (int i = 0; i < kDraws; ++i) sum += SM32::newSMGen().seed;
    benchmark::DoNotOptimize(sum);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // These names are the keys for the ratio calls further down, so a change here must be repeated
  // there.
  benchmark::RegisterBenchmark("ref/word64", refWord64);
  benchmark::RegisterBenchmark("ref/double", refDouble);
  benchmark::RegisterBenchmark("ref/word32", refWord32);
  benchmark::RegisterBenchmark("nextWord64", suiteWord64);
  benchmark::RegisterBenchmark("nextDouble", suiteDouble);
  benchmark::RegisterBenchmark("32/nextWord32", suiteWord32);
  benchmark::RegisterBenchmark("splitSMGen", suiteSplit);
  // Each Arg runs the benchmark once with that exponent and adds it to the name, as in
  // bitmaskWithRejection64/32.
  benchmark::RegisterBenchmark("bitmaskWithRejection64", suiteBitmask64)->Arg(4)->Arg(32)->Arg(62);
  benchmark::RegisterBenchmark("nextInteger", suiteInteger)->Arg(20)->Arg(64)->Arg(200);
  // Measured by wall clock, because with several threads waiting counts too. This also adds
  // /real_time and /threads:N to the name.
  benchmark::RegisterBenchmark("newSMGen", suiteNewSMGen)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
  benchmark::RegisterBenchmark("32/newSMGen", suiteNewSMGen32)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  // Must come before the table below, which reads the times this reporter has gathered.
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nvestra time / hand-written SplitMix loop time, %d draws (the word and floating\n", kDraws);
  std::printf("draws are expected within 1.2)\n");
  auto ratio = [&](const std::string& label, const std::string& suite, const std::string& ref) {
    // There may be no ratio, for instance when a filter on the command line left one of the two
    // out; the row then shows a dash.
    if (const auto r = reporter.ratio(suite, ref))
      std::printf("%-44s %8.3f\n", label.c_str(), *r);
    else
      std::printf("%-44s %8s\n", label.c_str(), "-");
  };
  ratio("nextWord64 / loop", "nextWord64", "ref/word64");
  ratio("nextDouble / loop", "nextDouble", "ref/double");
  ratio("32-bit nextWord32 / 32-bit loop", "32/nextWord32", "ref/word32");
  ratio("splitSMGen / loop", "splitSMGen", "ref/word64");
  for (int k : {4, 32, 62})
    ratio("bitmaskWithRejection64 (2^" + std::to_string(k) + " + 1) / loop",
          "bitmaskWithRejection64/" + std::to_string(k), "ref/word64");
  for (int k : {20, 64, 200})
    ratio("nextInteger [0, 2^" + std::to_string(k) + "] / loop", "nextInteger/" + std::to_string(k), "ref/word64");
  for (int t : {1, 4, 16}) {
    // Rebuilds the ending that the library gives to threaded wall-clock runs, for example
    // /real_time/threads:4.
    const std::string suffix = "/real_time/threads:" + std::to_string(t);
    ratio("newSMGen, " + std::to_string(t) + " threads / loop", "newSMGen" + suffix, "ref/word64");
    ratio("32-bit newSMGen, " + std::to_string(t) + " threads / loop", "32/newSMGen" + suffix, "ref/word64");
  }
  benchmark::Shutdown();
  return 0;
}
