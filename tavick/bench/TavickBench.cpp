// Parser buffers and fast sets beside their plain C++ peers, in one binary.
// Prints the ratios (tavick CPU time / peer CPU time; below 1 tavick is
// faster):
//   appends of one byte up to 64 KB: Buffer beside std::string;
//   byte membership: the 256-bit table beside std::bitset<256>;
//   character membership: the fast set beside std::unordered_set<char32_t>;
// each set with 3, 20, 200 and 5,000 members given.
#include <Data/Tavick/ByteString/Buffer.hpp>
#include <Data/Tavick/ByteString/FastSet.hpp>
#include <Data/Tavick/Text/FastSet.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <bitset>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace BB = Data::Tavick::ByteString::Buffer;
namespace BF = Data::Tavick::ByteString::FastSet;
namespace TF = Data::Tavick::Text::FastSet;

constexpr int kAppends = 64 * 1024;
// These count draws, not distinct members. For the byte set, 3 is below the limit of 8 bytes and
// gives a Sorted set, while the others give a Table.
const int kMembers[] = {3, 20, 200, 5000};

void bufferAppends(benchmark::State& st) {
  const platform::ByteString one = platform::ByteString::pack("x");
  for (auto _ : st) {
    BB::Buffer b;
    // The empty buffer has capacity 0, so this append only wraps one: length 1, capacity 1,
    // generation 0.
    b = BB::pappend(b, one);
    // A wrapped buffer is never written, so this append copies into an owned block: length 2,
    // capacity 4.
    b = BB::pappend(b, one);
    // Assigning back to b keeps it the newest value, so appends stay in place until the capacity
    // runs out: lengths 3 and 4 fit in 4, length 5 copies to capacity 10, length 11 to 22. The two
    // appends above count towards kAppends, hence the start at 2.
    for (int i = 2; i < kAppends; ++i) b = BB::pappend(b, one);
    benchmark::DoNotOptimize(BB::length(b));
  }
}
void stringAppends(benchmark::State& st) {
  const std::string one = "x";
  for (auto _ : st) {
    std::string s;
    for (int i = 0; i < kAppends; ++i) s.append(one);
    benchmark::DoNotOptimize(s.data());
  }
}

// Seeding with n gives both peers the same members for a given count. Draws may repeat: 5,000 of
// them cover at most 256 values.
std::vector<std::uint8_t> byteMembers(int n) {
  std::mt19937 rng(n);
  std::vector<std::uint8_t> out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(rng()));
  return out;
}
std::u32string charMembers(int n) {
  std::mt19937 rng(n);
  std::u32string out;
  // Code points stay below 0x3000, under the surrogate range, and may repeat.
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char32_t>(rng() % 0x3000));
  return out;
}
constexpr int kProbes = 4096;
// The fixed seed gives both peers the same probes. It differs from the member counts used as
// seeds, so the probes do not replay a member sequence.
std::vector<std::uint8_t> byteProbes() {
  std::mt19937 rng(1);
  std::vector<std::uint8_t> out;
  for (int i = 0; i < kProbes; ++i) out.push_back(static_cast<std::uint8_t>(rng()));
  return out;
}
std::u32string charProbes() {
  std::mt19937 rng(2);
  std::u32string out;
  for (int i = 0; i < kProbes; ++i) out.push_back(static_cast<char32_t>(rng() % 0x3000));
  return out;
}

void fastSetBytes(benchmark::State& st) {
  // Built before the timed loop, so only lookups are measured.
  const BF::FastSet s = BF::fromList(byteMembers(static_cast<int>(st.range(0))));
  const auto probes = byteProbes();
  for (auto _ : st) {
    int hits = 0;
    // Summing the answers and handing the sum to DoNotOptimize keeps the compiler from dropping
    // the lookups.
    for (std::uint8_t w : probes) hits += BF::memberWord8(w, s);
    benchmark::DoNotOptimize(hits);
  }
}
void bitsetBytes(benchmark::State& st) {
  std::bitset<256> s;
  for (std::uint8_t w : byteMembers(static_cast<int>(st.range(0)))) s.set(w);
  const auto probes = byteProbes();
  for (auto _ : st) {
    int hits = 0;
    for (std::uint8_t w : probes) hits += s.test(w);
    benchmark::DoNotOptimize(hits);
  }
}
void fastSetChars(benchmark::State& st) {
  const TF::FastSet s = TF::fromList(charMembers(static_cast<int>(st.range(0))));
  const auto probes = charProbes();
  for (auto _ : st) {
    int hits = 0;
    for (char32_t c : probes) hits += TF::member(c, s);
    benchmark::DoNotOptimize(hits);
  }
}
void unorderedChars(benchmark::State& st) {
  const std::u32string members = charMembers(static_cast<int>(st.range(0)));
  const std::unordered_set<char32_t> s(members.begin(), members.end());
  const auto probes = charProbes();
  for (auto _ : st) {
    int hits = 0;
    for (char32_t c : probes) hits += s.count(c) != 0;
    benchmark::DoNotOptimize(hits);
  }
}


}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("bufferAppends", bufferAppends);
  benchmark::RegisterBenchmark("stringAppends", stringAppends);
  for (int n : kMembers) {
    // Arg(n) arrives as st.range(0) and is added to the reported name, as in fastSetBytes/20.
    benchmark::RegisterBenchmark("fastSetBytes", fastSetBytes)->Arg(n);
    benchmark::RegisterBenchmark("bitsetBytes", bitsetBytes)->Arg(n);
    benchmark::RegisterBenchmark("fastSetChars", fastSetChars)->Arg(n);
    benchmark::RegisterBenchmark("unorderedChars", unorderedChars)->Arg(n);
  }
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Reads the reporter's collected times, so call it only after RunSpecifiedBenchmarks. A pair
  // without a ratio prints as a dash.
  auto ratio = [&](const std::string& suite, const std::string& peer) {
    const auto r = reporter.ratio(suite, peer);
    if (!r) return std::string("-");
    char out[32];
    std::snprintf(out, sizeof out, "%.2f", *r);
    return std::string(out);
  };
  std::printf("\ntavick time / peer time (below 1: tavick is faster)\n");
  std::printf("appends of 1 byte to 64 KB, Buffer / std::string: %s\n",
              ratio("bufferAppends", "stringAppends").c_str());
  std::printf("%8s %24s %36s\n", "members", "byte table / bitset<256>", "char set / unordered_set<char32_t>");
  for (int n : kMembers) {
    // Must match the suffix Arg(n) gave the name, such as /200, for the ratio to be found.
    std::string a = "/";
    a += std::to_string(n);
    std::printf("%8d %24s %36s\n", n, ratio("fastSetBytes" + a, "bitsetBytes" + a).c_str(),
                ratio("fastSetChars" + a, "unorderedChars" + a).c_str());
  }
  benchmark::Shutdown();
  return 0;
}
