// Printing and parsing identifiers beside libuuid (uuid_unparse_lower,
// uuid_parse) in one binary, like with like: each side prints into, or
// parses from, a caller's 36-byte buffer (libuuid's needs a 37th byte for
// its terminator). The allocating forms (byte string, character string,
// text, lazy input) are measured apart. Also the binary form (put and get)
// and hashing. Each run goes over the same 1024 random identifiers, their
// texts in mixed case. The ratios (nuvial CPU time / libuuid CPU time,
// medians when the runs are repeated) are printed at the end.
#include <Data/UUID/Types.hpp>

#include <platform/Text.hpp>

#include <benchmark/benchmark.h>
#include <suite_bench/Times.hpp>

#ifdef NUVIAL_BENCH_LIBUUID
#include <uuid/uuid.h>
#endif

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace Data::UUID::Types::Internal;

// Also the modulus of the index in over, so each vector in Inputs must hold exactly this many
// entries.
constexpr std::size_t kCount = 1024;

// The vectors run in parallel: index i is the same identifier in each of them, in a different
// form.
struct Inputs {
  std::vector<UUID> ids;
  std::vector<std::array<char, 37>> texts;  // 36 characters and a terminator
  std::vector<platform::ByteString> bytes;
  std::vector<std::u32string> strings;
  std::vector<platform::Text> textValues;
  std::vector<platform::LazyByteString> lazy;
  std::vector<platform::LazyByteString> encoded;
};

const Inputs& inputs() {
  // Built on the first call and kept for the rest of the program, so the benchmarks share the same
  // data and none of them may change it.
  static const Inputs in = [] {
    Inputs r;
    // The fixed seed gives the same identifiers and the same letter cases on each run, which keeps
    // runs comparable.
    std::mt19937_64 rng(48);
    for (std::size_t i = 0; i < kCount; ++i) {
      const UUID u{rng(), rng()};
      std::string s(toASCIIBytes(u).view());
      // Draws once per character and raises about one in four. Only the letters a to f change;
      // toupper leaves digits and hyphens as they are. The cast to unsigned char is there because
      // toupper is undefined for negative values.
      for (char& c : s)
        if (rng() % 4 == 0) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Zero-filled first, so the byte after the 36 copied ones is already the terminator that
      // uuid_parse relies on.
      std::array<char, 37> t{};
      std::memcpy(t.data(), s.data(), 36);
      r.ids.push_back(u);
      r.texts.push_back(t);
      r.bytes.push_back(platform::ByteString::pack(s));
      r.strings.emplace_back(s.begin(), s.end());
      // Reads the byte string pushed two lines above, so the order of these pushes matters.
      r.textValues.push_back(platform::decodeLatin1(r.bytes.back()));
      // Cut after 20 of the 36 characters, inside the fourth group of digits, so the lazy parser
      // has to deal with a text that spans two chunks.
      r.lazy.push_back(platform::LazyByteString::fromChunks(
          {platform::ByteString::pack(s.substr(0, 20)), platform::ByteString::pack(s.substr(20))}));
      r.encoded.push_back(platform::encode(u));
    }
    return r;
  }();
  return in;
}

template <class F>
void over(benchmark::State& state, F&& f) {
  // Fetched before the timed loop, so that building the data on the first call is not measured.
  const Inputs& in = inputs();
  std::size_t i = 0;
  for (auto _ : state) {
    f(in, i);
    // Steps through the identifiers and starts again after the last. This small cost falls inside
    // the timing, but equally for each benchmark that goes through over.
    i = (i + 1) % kCount;
  }
  state.SetItemsProcessed(state.iterations());
}

// ---- printing into a 36-byte buffer ---------------------------------------------------

void printNuvial(benchmark::State& state) {
  // One byte more than the 36 written, the same size as the buffer on the libuuid side.
  char out[37];
  over(state, [&](const Inputs& in, std::size_t i) {
    detail::writeASCII(in.ids[i], reinterpret_cast<std::uint8_t*>(out));
    // The buffer is never read afterwards, so without these two calls the compiler could drop the
    // writes being measured.
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  });
}

void parseNuvial(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) {
    // The length is passed in, so the parser is given the 36 characters without the terminator.
    auto u = detail::parseASCII(reinterpret_cast<const std::uint8_t*>(in.texts[i].data()), 36);
    benchmark::DoNotOptimize(u);
  });
}

// The byte-string parser on an existing string: no allocation either.
void parseNuvialByteString(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) {
    auto u = fromASCIIBytes(in.bytes[i]);
    benchmark::DoNotOptimize(u);
  });
}

#ifdef NUVIAL_BENCH_LIBUUID
void printLibuuid(benchmark::State& state) {
  char out[37];
  // libuuid prints from 16 raw bytes, so the identifiers are converted up front. Doing it inside
  // the loop would charge the conversion to libuuid.
  std::vector<std::array<unsigned char, 16>> raw;
  for (const UUID& u : inputs().ids) {
    std::array<unsigned char, 16> b;
    const auto l = toList(u);
    std::memcpy(b.data(), l.data(), 16);
    raw.push_back(b);
  }
  over(state, [&](const Inputs&, std::size_t i) {
    uuid_unparse_lower(raw[i].data(), out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  });
}

void parseLibuuid(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) {
    uuid_t u;
    // uuid_parse takes no length and depends on the terminator. Both its return code and the
    // parsed bytes are kept alive, so neither the check nor the conversion can be optimised away.
    int rc = uuid_parse(in.texts[i].data(), u);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(u);
  });
}
#endif

// ---- the allocating forms ----------------------------------------------------------------

void printByteString(benchmark::State& state) {
  // The result is a temporary, so each iteration pays for creating it and for destroying it.
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(toASCIIBytes(in.ids[i])); });
}
void printString(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(toString(in.ids[i])); });
}
void printText(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(toText(in.ids[i])); });
}
void parseString(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(fromString(in.strings[i])); });
}
void parseText(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(fromText(in.textValues[i])); });
}
void parseLazy(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(fromLazyASCIIBytes(in.lazy[i])); });
}

// ---- binary form and hashing ------------------------------------------------------------

void putUUID(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(platform::encode(in.ids[i])); });
}
void getUUID(benchmark::State& state) {
  // Decodes bytes that were encoded when the inputs were built, so the cost of encoding is not
  // part of this figure.
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(platform::decode<UUID>(in.encoded[i])); });
}
// One iteration encodes the whole list, so this has its own loop in place of over. The item count
// is multiplied by the list's size to give a rate per identifier, comparable with that of putUUID.
void putList1024(benchmark::State& state) {
  const std::vector<UUID>& ids = inputs().ids;
  for (auto _ : state) benchmark::DoNotOptimize(platform::encode(ids).length());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ids.size()));
}
void hashUUID(benchmark::State& state) {
  over(state, [](const Inputs& in, std::size_t i) { benchmark::DoNotOptimize(platform::hash(in.ids[i])); });
}


}  // namespace

int main(int argc, char** argv) {
  // These names are also the keys for the ratios at the end, so a renamed benchmark must be
  // renamed there as well.
  benchmark::RegisterBenchmark("print/nuvial", printNuvial);
  benchmark::RegisterBenchmark("parse/nuvial", parseNuvial);
  benchmark::RegisterBenchmark("parse/nuvialByteString", parseNuvialByteString);
#ifdef NUVIAL_BENCH_LIBUUID
  benchmark::RegisterBenchmark("print/libuuid", printLibuuid);
  benchmark::RegisterBenchmark("parse/libuuid", parseLibuuid);
#endif
  benchmark::RegisterBenchmark("alloc/toASCIIBytes", printByteString);
  benchmark::RegisterBenchmark("alloc/toString", printString);
  benchmark::RegisterBenchmark("alloc/toText", printText);
  benchmark::RegisterBenchmark("alloc/fromString", parseString);
  benchmark::RegisterBenchmark("alloc/fromText", parseText);
  benchmark::RegisterBenchmark("alloc/fromLazyASCIIBytes", parseLazy);
  benchmark::RegisterBenchmark("binary/put", putUUID);
  benchmark::RegisterBenchmark("binary/get", getUUID);
  benchmark::RegisterBenchmark("binary/putList1024", putList1024);
  benchmark::RegisterBenchmark("hash", hashUUID);
  // Takes the library's own options, such as a filter or a number of repetitions, out of the
  // arguments, and so has to come before the run.
  benchmark::Initialize(&argc, argv);
  // Passed to the run in place of the default reporter and asked for the ratios afterwards, so it
  // must outlive the run and the calls to ratio.
  suite_bench::TimesReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nnuvial time / libuuid time (below 1: nuvial is faster)\n");
  // Prints the quotient and its inverse: 0.500 is shown as 2.00 times as fast. When the reporter
  // has no value for the pair, a dash is printed instead.
  auto ratio = [&](const char* label, const char* suite, const char* peer) {
    if (const auto r = reporter.ratio(suite, peer))
      std::printf("%-44s %8.3f  (nuvial %.2f times as fast)\n", label, *r, 1 / *r);
    else
      std::printf("%-44s %8s\n", label, "-");
  };
  ratio("print into 36 bytes / uuid_unparse_lower", "print/nuvial", "print/libuuid");
  ratio("parse 36 bytes / uuid_parse", "parse/nuvial", "parse/libuuid");
  ratio("fromASCIIBytes (no allocation) / uuid_parse", "parse/nuvialByteString", "parse/libuuid");
  std::printf("allocating forms (apart; against the same peer):\n");
  // libuuid works in the caller's buffer, so these ratios set the cost of building a result or
  // reading another string type against a peer that does neither.
  ratio("  toASCIIBytes / uuid_unparse_lower", "alloc/toASCIIBytes", "print/libuuid");
  ratio("  toString / uuid_unparse_lower", "alloc/toString", "print/libuuid");
  ratio("  toText / uuid_unparse_lower", "alloc/toText", "print/libuuid");
  ratio("  fromString / uuid_parse", "alloc/fromString", "parse/libuuid");
  ratio("  fromText / uuid_parse", "alloc/fromText", "parse/libuuid");
  ratio("  fromLazyASCIIBytes / uuid_parse", "alloc/fromLazyASCIIBytes", "parse/libuuid");
  benchmark::Shutdown();
  return 0;
}
