// Builder writes against fmt's memory buffer and a hand-written loop into a
// plain array, on inputs larger than L2: 10^6 big-endian 32-bit and
// little-endian 64-bit integers, UTF-8 of mixed text, HTML escaping of
// HTML-like text (the batch walk and the per-character walk), and chunked
// framing against the same builder unframed. The builders are built once
// and run each iteration into 32752-byte buffers handed to an action that
// counts the bytes. The peers keep their output memory across iterations
// (fmt's buffer is cleared, the array reused), so only their writes are
// timed. Combining erased writes one at a time through the semigroup runs
// beside a loop over the same store functions, at 10^3 to 10^6 writes.
// Prints parvish time / peer time (below 1: parvish is faster).
#include <Parvish/ByteString/Builder.hpp>
#include <Parvish/ByteString/Builder/Char/Utf8.hpp>
#include <Parvish/ByteString/Builder/HTTP.hpp>
#include <Parvish/ByteString/Builder/Html/Utf8.hpp>
#include <Parvish/ByteString/Builder/Int.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>
#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>
#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Parvish::ByteString::Builder;

constexpr std::size_t kCount = 1000000;

const std::vector<std::uint32_t>& words32() {
  static const std::vector<std::uint32_t> v = [] {
    std::mt19937 rng(1);
    std::vector<std::uint32_t> out(kCount);
    for (auto& x : out) x = rng();
    return out;
  }();
  return v;
}
const std::vector<std::int64_t>& ints64() {
  static const std::vector<std::int64_t> v = [] {
    std::mt19937_64 rng(2);
    std::vector<std::int64_t> out(kCount);
    for (auto& x : out) x = static_cast<std::int64_t>(rng());
    return out;
  }();
  return v;
}
// Mostly ASCII with Latin, symbols and emoji mixed in.
const std::u32string& mixedText() {
  static const std::u32string s = [] {
    const std::u32string words[] = {U"the ", U"quick ", U"brown ", U"fox ", U"naïve ", U"café ", U"€5 ", U"😀 ", U"Ωμέγα "};
    std::mt19937 rng(3);
    std::u32string out;
    while (out.size() < kCount) out += words[rng() % 9];
    return out;
  }();
  return s;
}
const std::u32string& htmlText() {
  static const std::u32string s = [] {
    const std::u32string pieces[] = {U"<p class=\"note\">", U"Tom & Jerry's ", U"text with plain words ", U"</p>\n",
                                     U"<a href='x?a=1&b=2'>", U"link</a> ", U"café ", U"more plain text here "};
    std::mt19937 rng(4);
    std::u32string out;
    while (out.size() < kCount) out += pieces[rng() % 8];
    return out;
  }();
  return s;
}

// ---- parvish ----------------------------------------------------------------

void runIO(benchmark::State& state, const platform::Builder& b) {
  std::int64_t total = 0;
  for (auto _ : state) {
    toByteStringIOWith(defaultBufferSize, [&](const platform::ByteString& s) { total += s.length(); }, b);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (total / std::max<std::int64_t>(1, state.iterations())));
}

void parvishWord32be(benchmark::State& s) { runIO(s, Word::fromWord32sbe(words32())); }
void parvishInt64le(benchmark::State& s) { runIO(s, Int::fromInt64sle(ints64())); }
void parvishUtf8(benchmark::State& s) { runIO(s, Char::Utf8::fromString(mixedText())); }
void parvishHtmlBatch(benchmark::State& s) { runIO(s, Html::Utf8::fromHtmlEscapedText(platform::Text::pack(htmlText()))); }
void parvishHtmlPerChar(benchmark::State& s) { runIO(s, Html::Utf8::fromHtmlEscapedString(htmlText())); }
void parvishUnframed(benchmark::State& s) { runIO(s, Word::fromWord32sbe(words32())); }
void parvishChunked(benchmark::State& s) {
  runIO(s, append(HTTP::chunkedTransferEncoding(Word::fromWord32sbe(words32())), HTTP::chunkedTransferTerminator()));
}

// ---- shared encoders of the peers ---------------------------------------------------

inline std::uint8_t* storeBe32(std::uint32_t v, std::uint8_t* p) {
  v = __builtin_bswap32(v);
  std::memcpy(p, &v, 4);
  return p + 4;
}
inline std::uint8_t* storeLe64(std::int64_t v, std::uint8_t* p) {
  std::memcpy(p, &v, 8);
  return p + 8;
}
inline std::uint8_t* storeUtf8(char32_t c, std::uint8_t* p) {
  if (c < 0x80) {
    *p = static_cast<std::uint8_t>(c);
    return p + 1;
  }
  if (c < 0x800) {
    p[0] = static_cast<std::uint8_t>(0xC0 | (c >> 6));
    p[1] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return p + 2;
  }
  if (c < 0x10000) {
    p[0] = static_cast<std::uint8_t>(0xE0 | (c >> 12));
    p[1] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
    p[2] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
    return p + 3;
  }
  p[0] = static_cast<std::uint8_t>(0xF0 | (c >> 18));
  p[1] = static_cast<std::uint8_t>(0x80 | ((c >> 12) & 0x3F));
  p[2] = static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3F));
  p[3] = static_cast<std::uint8_t>(0x80 | (c & 0x3F));
  return p + 4;
}
inline std::uint8_t* storeHtml(char32_t c, std::uint8_t* p) {
  switch (c) {
    case '<': std::memcpy(p, "&lt;", 4); return p + 4;
    case '>': std::memcpy(p, "&gt;", 4); return p + 4;
    case '&': std::memcpy(p, "&amp;", 5); return p + 5;
    case '"': std::memcpy(p, "&quot;", 6); return p + 6;
    case '\'': std::memcpy(p, "&#39;", 5); return p + 5;
    default:
      if ((c < 0x20 && c != 9 && c != 10 && c != 13) || c == 0x7F) return p;
      return storeUtf8(c, p);
  }
}

// ---- fmt's memory buffer: each item's bytes appended ------------------------------------

template <class Xs, class Store>
void fmtAppend(benchmark::State& state, const Xs& xs, Store store) {
  fmt::memory_buffer buf;  // kept across iterations: only the appends are timed
  for (auto _ : state) {
    buf.clear();
    for (const auto& x : xs) {
      std::uint8_t tmp[8];
      const std::uint8_t* e = store(x, tmp);
      buf.append(reinterpret_cast<const char*>(tmp), reinterpret_cast<const char*>(e));
    }
    benchmark::DoNotOptimize(buf.data());
  }
}
void fmtWord32be(benchmark::State& s) { fmtAppend(s, words32(), storeBe32); }
void fmtInt64le(benchmark::State& s) { fmtAppend(s, ints64(), storeLe64); }
void fmtUtf8(benchmark::State& s) { fmtAppend(s, mixedText(), storeUtf8); }
void fmtHtml(benchmark::State& s) { fmtAppend(s, htmlText(), storeHtml); }
// The same framing as the builder: chunks of 32734 payload bytes with a
// 4-digit size field, then the terminator.
void fmtChunked(benchmark::State& state) {
  const auto& xs = words32();
  fmt::memory_buffer buf;
  for (auto _ : state) {
    buf.clear();
    std::size_t i = 0;
    while (i < xs.size()) {
      const std::size_t n = std::min<std::size_t>(32734 / 4, xs.size() - i);
      fmt::format_to(std::back_inserter(buf), "{:04X}\r\n", n * 4);
      for (std::size_t j = 0; j < n; ++j) {
        std::uint8_t tmp[4];
        storeBe32(xs[i + j], tmp);
        buf.append(reinterpret_cast<const char*>(tmp), reinterpret_cast<const char*>(tmp + 4));
      }
      buf.append(std::string_view("\r\n"));
      i += n;
    }
    buf.append(std::string_view("0\r\n\r\n"));
    benchmark::DoNotOptimize(buf.data());
  }
}

// ---- a hand-written loop into a plain array ---------------------------------------------

template <class Xs, class Store>
void handLoop(benchmark::State& state, const Xs& xs, std::size_t maxPerItem, Store store) {
  // One array for all iterations, touched once before timing.
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[xs.size() * maxPerItem]());
  for (auto _ : state) {
    std::uint8_t* p = out.get();
    benchmark::DoNotOptimize(p);
    for (const auto& x : xs) p = store(x, p);
    benchmark::DoNotOptimize(p);
    benchmark::DoNotOptimize(out.get());
    benchmark::ClobberMemory();
  }
}
void handWord32be(benchmark::State& s) { handLoop(s, words32(), 4, storeBe32); }
void handInt64le(benchmark::State& s) { handLoop(s, ints64(), 8, storeLe64); }
void handUtf8(benchmark::State& s) { handLoop(s, mixedText(), 4, storeUtf8); }
void handHtml(benchmark::State& s) { handLoop(s, htmlText(), 6, storeHtml); }


// ---- combining erased writes one at a time -----------------------------------

// N one-byte writes combined one by one through the semigroup (a left fold), then run into a
// strict byte string; beside a loop that keeps the same N erased store functions in a vector
// and runs them in order into an array. Both sides build and run per iteration. The fold is
// timed twice: keeping the accumulator (`w = combine(w, x)`) and giving it up
// (`w = combine(std::move(w), x)`).
template <std::size_t N, bool GiveUp>
void parvishCombineAs(benchmark::State& state) {
  using Internal::Write::Write;
  for (auto _ : state) {
    Write<> w = Word::writeWord8(0);
    for (std::size_t i = 1; i < N; ++i) {
      Write<> x = Word::writeWord8(static_cast<std::uint8_t>(i));
      if constexpr (GiveUp) w = platform::Semigroup<Write<>>::combine(std::move(w), std::move(x));
      else w = platform::Semigroup<Write<>>::combine(w, x);
    }
    benchmark::DoNotOptimize(writeToByteString(w));
  }
}
template <std::size_t N>
void parvishCombine(benchmark::State& state) { parvishCombineAs<N, false>(state); }
template <std::size_t N>
void parvishCombineMoved(benchmark::State& state) { parvishCombineAs<N, true>(state); }
template <std::size_t N>
void handCombine(benchmark::State& state) {
  using Fn = Internal::Write::AnyPokeFn;
  for (auto _ : state) {
    std::vector<Fn> fns;
    for (std::size_t i = 0; i < N; ++i) {
      const auto b = static_cast<std::uint8_t>(i);
      fns.emplace_back([b](std::uint8_t* p) {
        *p = b;
        return p + 1;
      });
    }
    std::vector<std::uint8_t> out(N);
    std::uint8_t* p = out.data();
    for (const Fn& f : fns) p = f(p);
    benchmark::DoNotOptimize(out.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays with the process: otherwise the allocator hands blocks above its
  // mapping threshold back to the system each iteration, and the combining rows (both sides
  // allocate per iteration) time page faults instead of their own work.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  const std::pair<const char*, void (*)(benchmark::State&)> all[] = {
      {"parvishWord32be", parvishWord32be}, {"fmtWord32be", fmtWord32be},   {"handWord32be", handWord32be},
      {"parvishInt64le", parvishInt64le},   {"fmtInt64le", fmtInt64le},     {"handInt64le", handInt64le},
      {"parvishUtf8", parvishUtf8},         {"fmtUtf8", fmtUtf8},           {"handUtf8", handUtf8},
      {"parvishHtmlBatch", parvishHtmlBatch}, {"parvishHtmlPerChar", parvishHtmlPerChar},
      {"fmtHtml", fmtHtml},                 {"handHtml", handHtml},
      {"parvishChunked", parvishChunked},   {"parvishUnframed", parvishUnframed}, {"fmtChunked", fmtChunked},
  };
  for (const auto& [name, fn] : all) benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond);
  const std::pair<const char*, void (*)(benchmark::State&)> combining[] = {
      {"parvishCombine1e3", parvishCombine<1000>},       {"parvishCombineMoved1e3", parvishCombineMoved<1000>},
      {"handCombine1e3", handCombine<1000>},
      {"parvishCombine1e4", parvishCombine<10000>},      {"parvishCombineMoved1e4", parvishCombineMoved<10000>},
      {"handCombine1e4", handCombine<10000>},
      {"parvishCombine1e5", parvishCombine<100000>},     {"parvishCombineMoved1e5", parvishCombineMoved<100000>},
      {"handCombine1e5", handCombine<100000>},
      {"parvishCombine1e6", parvishCombine<1000000>},    {"parvishCombineMoved1e6", parvishCombineMoved<1000000>},
      {"handCombine1e6", handCombine<1000000>},
  };
  for (const auto& [name, fn] : combining) benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  suite_bench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nparvish time / peer time (below 1: parvish is faster)\n");
  const std::pair<const char*, const char*> ratios[] = {
      {"parvishWord32be", "fmtWord32be"},     {"parvishWord32be", "handWord32be"},
      {"parvishInt64le", "fmtInt64le"},       {"parvishInt64le", "handInt64le"},
      {"parvishUtf8", "fmtUtf8"},             {"parvishUtf8", "handUtf8"},
      {"parvishHtmlBatch", "fmtHtml"},        {"parvishHtmlBatch", "handHtml"},
      {"parvishHtmlBatch", "parvishHtmlPerChar"},
      {"parvishChunked", "fmtChunked"},       {"parvishChunked", "parvishUnframed"},
      {"parvishCombine1e3", "handCombine1e3"}, {"parvishCombine1e4", "handCombine1e4"},
      {"parvishCombine1e5", "handCombine1e5"}, {"parvishCombine1e6", "handCombine1e6"},
      {"parvishCombineMoved1e3", "handCombine1e3"}, {"parvishCombineMoved1e4", "handCombine1e4"},
      {"parvishCombineMoved1e5", "handCombine1e5"}, {"parvishCombineMoved1e6", "handCombine1e6"},
  };
  for (const auto& [suite, peer] : ratios) {
    if (const auto r = reporter.ratio(suite, peer)) std::printf("  %-24s / %-20s %6.2f\n", suite, peer, *r);
  }
  benchmark::Shutdown();
  return 0;
}
