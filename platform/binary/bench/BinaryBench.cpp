// The binary form beside hand-written loops over one buffer, in one binary:
// encoding and decoding 10^6 64-bit integers, 10^6 bytes (a list of Word8)
// and 10^5 (Int32, Maybe Text) pairs. The hand loops write and read the very
// bytes of the form. After the runs each figure is printed as a ratio to its
// hand loop (suite time / hand time).
#include <platform/Binary.hpp>
#include <platform/Text.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace platform;

namespace {

using Pair = std::pair<std::int32_t, std::optional<Text>>;

// The fixed seed gives the same values on each run, because the standard fixes the output of
// mt19937_64. The list is built on the first call and shared afterwards, so the suite and hand
// rows work on identical data.
const std::vector<std::int64_t>& ints() {
  static const std::vector<std::int64_t> v = [] {
    std::mt19937_64 rng(1);
    std::vector<std::int64_t> xs(1000000);
    for (auto& x : xs) x = static_cast<std::int64_t>(rng());
    return xs;
  }();
  return v;
}
const std::vector<std::uint8_t>& bytes() {
  static const std::vector<std::uint8_t> v = [] {
    std::mt19937 rng(2);
    std::vector<std::uint8_t> xs(1000000);
    for (auto& x : xs) x = static_cast<std::uint8_t>(rng());
    return xs;
  }();
  return v;
}
// Half of the texts absent, the others 0 to 16 letters.
const std::vector<Pair>& pairs() {
  // The draws are taken in a fixed order: presence, then length and letters if present, then the
  // integer. Adding, dropping or reordering a draw changes all the data that follows.
  static const std::vector<Pair> v = [] {
    std::mt19937 rng(3);
    std::vector<Pair> xs;
    for (int i = 0; i < 100000; ++i) {
      std::optional<Text> t;
      if (rng() % 2) {
        std::u32string s(rng() % 17, U'a');
        // Letters stay within a to z, so each takes one UTF-8 byte and a text's encoded length
        // equals its letter count.
        for (auto& c : s) c = U'a' + static_cast<char32_t>(rng() % 26);
        t = Text::pack(s);
      }
      xs.emplace_back(static_cast<std::int32_t>(rng()), std::move(t));
    }
    return xs;
  }();
  return v;
}

// Fills from the last byte backwards, taking the low eight bits each time, so bits above `width`
// bytes are dropped. With v = 258 and width 4 it writes 00 00 01 02.
void storeBE(std::uint64_t v, int width, std::uint8_t* p) {
  for (int i = width - 1; i >= 0; --i, v >>= 8) p[i] = static_cast<std::uint8_t>(v);
}
// The inverse of storeBE: each step shifts the earlier bytes up and adds the next, so 01 02 gives
// 1 * 256 + 2 = 258.
std::uint64_t loadBE(const std::uint8_t* p, int width) {
  std::uint64_t v = 0;
  for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
  return v;
}

// A big-endian word by one load and a byte swap, as a hand-written loop has it.
template <class W>
W loadWord(const std::uint8_t* p) {
  using U = std::make_unsigned_t<W>;
  U v;
  // A copy, not a pointer cast, because `p` may have any alignment. The swaps below assume a
  // little-endian host; a one-byte word matches none of them and is returned as loaded.
  std::memcpy(&v, p, sizeof v);
  if constexpr (sizeof(U) == 8) v = __builtin_bswap64(v);
  if constexpr (sizeof(U) == 4) v = __builtin_bswap32(v);
  if constexpr (sizeof(U) == 2) v = __builtin_bswap16(v);
  return static_cast<W>(v);
}

// ---- hand loops -----------------------------------------------------------------------
template <class W>
ByteString handEncodeWords(const std::vector<W>& xs) {
  // The 8-byte count plus the elements: a million 64-bit integers take 8,000,008 bytes, a million
  // bytes 1,000,008. The callback must fill exactly this many.
  const std::size_t n = 8 + sizeof(W) * xs.size();
  return ByteString::create(static_cast<std::int64_t>(n), [&](std::uint8_t* p) {
    storeBE(xs.size(), 8, p);
    p += 8;
    for (W x : xs) {
      storeBE(static_cast<std::uint64_t>(x), sizeof(W), p);
      p += sizeof(W);
    }
  });
}
template <class W>
std::vector<W> handDecodeWords(const ByteString& b) {
  // The input must be a complete encoding from handEncodeWords with the same `W`: the count alone
  // decides how far the loop reads.
  const std::uint8_t* p = b.data();
  const auto n = static_cast<std::size_t>(loadBE(p, 8));
  p += 8;
  std::vector<W> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = loadWord<W>(p + i * sizeof(W));
  return out;
}
ByteString handEncodePairs(const std::vector<Pair>& xs) {
  // A first pass finds the exact size, since the block is created before anything is written. An
  // absent text costs 5 bytes (integer and tag), one of 3 letters 5 + 8 + 3 = 16. Any change to
  // the writes below must be matched here.
  std::int64_t n = 8;
  for (const auto& [i, t] : xs) n += 5 + (t ? 8 + t->codeUnits() : 0);
  return ByteString::create(n, [&](std::uint8_t* p) {
    storeBE(xs.size(), 8, p);
    p += 8;
    for (const auto& [i, t] : xs) {
      storeBE(static_cast<std::uint32_t>(i), 4, p);
      p[4] = t ? 1 : 0;
      p += 5;
      if (t) {
        storeBE(static_cast<std::uint64_t>(t->codeUnits()), 8, p);
        std::memcpy(p + 8, t->data(), static_cast<std::size_t>(t->codeUnits()));
        p += 8 + t->codeUnits();
      }
    }
  });
}
std::vector<Pair> handDecodePairs(const ByteString& b) {
  const std::uint8_t* base = b.data();
  const std::uint8_t* p = base;
  const auto n = static_cast<std::size_t>(loadBE(p, 8));
  p += 8;
  std::vector<Pair> out;
  out.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    // The narrowing restores the sign: FF FF FF FF loads as 4294967295 and becomes -1.
    const auto i = static_cast<std::int32_t>(loadBE(p, 4));
    const bool some = p[4] == 1;
    p += 5;
    std::optional<Text> t;
    if (some) {
      const auto len = static_cast<std::int64_t>(loadBE(p, 8));
      // `drop` counts from the start of the buffer, hence the offset from `base`; the 8 skips the
      // length just read.
      t = decodeUtf8Maybe(b.drop(p + 8 - base).take(len));
      p += 8 + len;
    }
    out.emplace_back(i, std::move(t));
  }
  return out;
}

// ---- rows -------------------------------------------------------------------------------
template <class T>
void encodeSuite(benchmark::State& st, const T& x) {
  // The length depends on the whole output, and DoNotOptimize keeps the compiler from discarding
  // the work. `x` is made by the caller, so building it is not timed.
  for (auto _ : st) benchmark::DoNotOptimize(encode(x).length());
}
template <class T>
void decodeSuite(benchmark::State& st, const LazyByteString& in) {
  // `in` is encoded, and where needed cut into chunks, before the loop starts, so only decoding is
  // timed.
  for (auto _ : st) benchmark::DoNotOptimize(decode<T>(in).size());
}
// The input in the runner's chunk size, as it comes from a file or socket.
LazyByteString inChunks(const ByteString& b) { return LazyByteString::packChunks(32752, b.unpack()); }

void Int64Encode_Suite(benchmark::State& st) { encodeSuite(st, ints()); }
void Int64Encode_Hand(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(handEncodeWords(ints()).length());
}
void Int64Decode_Suite(benchmark::State& st) {
  decodeSuite<std::vector<std::int64_t>>(st, LazyByteString::fromStrict(handEncodeWords(ints())));
}
// A chunk of 32752 bytes holds 4094 words of 8 bytes, and the count fills one word, so no integer
// straddles a chunk end. This row measures the cost of moving between chunks.
void Int64DecodeChunked_Suite(benchmark::State& st) {
  decodeSuite<std::vector<std::int64_t>>(st, inChunks(handEncodeWords(ints())));
}
void Int64Decode_Hand(benchmark::State& st) {
  const ByteString b = handEncodeWords(ints());
  for (auto _ : st) benchmark::DoNotOptimize(handDecodeWords<std::int64_t>(b).size());
}
void BytesEncode_Suite(benchmark::State& st) { encodeSuite(st, bytes()); }
void BytesEncode_Hand(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(handEncodeWords(bytes()).length());
}
void BytesDecode_Suite(benchmark::State& st) {
  decodeSuite<std::vector<std::uint8_t>>(st, LazyByteString::fromStrict(handEncodeWords(bytes())));
}
void BytesDecode_Hand(benchmark::State& st) {
  const ByteString b = handEncodeWords(bytes());
  for (auto _ : st) benchmark::DoNotOptimize(handDecodeWords<std::uint8_t>(b).size());
}
void PairsEncode_Suite(benchmark::State& st) { encodeSuite(st, pairs()); }
void PairsEncode_Hand(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(handEncodePairs(pairs()).length());
}
void PairsDecode_Suite(benchmark::State& st) {
  decodeSuite<std::vector<Pair>>(st, LazyByteString::fromStrict(handEncodePairs(pairs())));
}
// Pairs take 5 to 29 bytes, so unlike the integers they can run past a chunk end, where the
// element's own decoder has to take over.
void PairsDecodeChunked_Suite(benchmark::State& st) {
  decodeSuite<std::vector<Pair>>(st, inChunks(handEncodePairs(pairs())));
}
void PairsDecode_Hand(benchmark::State& st) {
  const ByteString b = handEncodePairs(pairs());
  for (auto _ : st) benchmark::DoNotOptimize(handDecodePairs(b).size());
}

// The function name becomes the benchmark's name, which RatioReporter looks up as a string; rename
// both together.
BENCHMARK(Int64Encode_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(Int64Encode_Hand)->Unit(benchmark::kMicrosecond);
BENCHMARK(Int64Decode_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(Int64DecodeChunked_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(Int64Decode_Hand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesEncode_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesEncode_Hand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesDecode_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BytesDecode_Hand)->Unit(benchmark::kMicrosecond);
BENCHMARK(PairsEncode_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(PairsEncode_Hand)->Unit(benchmark::kMicrosecond);
BENCHMARK(PairsDecode_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(PairsDecodeChunked_Suite)->Unit(benchmark::kMicrosecond);
BENCHMARK(PairsDecode_Hand)->Unit(benchmark::kMicrosecond);

class RatioReporter : public suite_bench::TimesReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nsuite time / hand-loop time (targets: int64 and bytes 3, pairs 10):\n");
    // Each chunked row is divided by the same hand loop as its unchunked one, which reads a single
    // strict buffer, so its ratio includes the cost of chunking.
    const char* rows[][2] = {{"Int64Encode_Suite", "Int64Encode_Hand"},    {"Int64Decode_Suite", "Int64Decode_Hand"},
                             {"Int64DecodeChunked_Suite", "Int64Decode_Hand"}, {"BytesEncode_Suite", "BytesEncode_Hand"},
                             {"BytesDecode_Suite", "BytesDecode_Hand"},    {"PairsEncode_Suite", "PairsEncode_Hand"},
                             {"PairsDecode_Suite", "PairsDecode_Hand"},    {"PairsDecodeChunked_Suite", "PairsDecode_Hand"}};
    // A pair without a ratio is left out of the table. A suite time of 6 against a hand time of 2
    // prints 3.
    for (const auto& r : rows)
      if (const auto x = ratio(r[0], r[1])) std::printf("  %-26s / %-18s %.3g\n", r[0], r[1], *x);
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Initialize comes first because it takes the library's own flags, such as a filter, out of the
  // arguments before the run uses them.
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}
