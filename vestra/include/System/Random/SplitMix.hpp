// System/Random/SplitMix.hpp — a splittable pseudo-random generator on a
// 64-bit state (SplitMix).
//
// A generator is an immutable pair of words (seed, gamma). Every draw is a
// pure function that returns the drawn value and the generator to use next;
// the same generator always gives the same values, so a stream is
// reproduced from its two stored words. `splitSMGen` turns one generator
// into two whose streams are independent for practical purposes.
//
//   namespace SM = System::Random::SplitMix;
//   SM::SMGen g = SM::mkSMGen(0);
//   auto [w, g1] = SM::nextWord64(g);          // 0x9474f0eb06d79fd8
//   auto [d, g2] = SM::nextDouble(g1);         // in [0, 1)
//   auto [a, b] = SM::splitSMGen(g2);
//   auto [k, g3] = SM::bitmaskWithRejection64(6, a);   // in [0, 6)
//   platform::show(g);                         // "SMGen 0 16294208416658607535"
//   SM::SMGen fresh = SM::newSMGen();           // split off the process-wide generator
//
// One step: seed += gamma (modulo 2^64), output = avalanche64(seed). Each
// draw below takes whole steps; a rejected candidate of a bounded draw
// leaves no trace but its steps. Gamma is odd in every generator that the
// operations here build (`seedSMGen` sets its lowest bit, `mkSMGen` and
// `splitSMGen` derive it, reading rejects an even one); the `SMGen`
// aggregate itself stores both words as given.
//
// Text: "SMGen <seed> <gamma>" in decimal, parenthesised at precedence 11
// and above; reading takes each number as a 64-bit word (reduced modulo
// 2^64) and gives no parse for an even gamma.
//
// Effects: `initSMGen` takes one seed from the system seed source
// (System/Random/SplitMix/Init.hpp) on every call; `newSMGen` splits the
// process-wide generator, which is made from one system seed the first time
// any thread needs it (the others wait for it) and then lives as long as the
// process; each call is one atomic read-modify-write of it.
//
// The generator is a `platform::random::RandomGen` (platform/Random.hpp):
// `genWord64` is `nextWord64`, `genWord32` is `nextWord32`, so the
// platform's `Uniform` and `Random` draws (nuvial's random UUIDs among them)
// take it as it is.
//
// Thread-safety: generators are values; any thread may use any generator.
// `newSMGen` may be called from any number of threads at once: no two calls
// receive the same generator.
#pragma once

#include <System/Random/SplitMix/detail/Draw.hpp>
#include <platform/Integer.hpp>
#include <platform/Random.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/Values.hpp>
#include <vestra/export.hpp>

#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>

namespace System::Random::SplitMix {

/// The generator: the state and its odd increment.
struct SMGen {
  std::uint64_t seed = 0;
  std::uint64_t gamma = 0;
  friend constexpr bool operator==(const SMGen&, const SMGen&) noexcept = default;
};

// ---- the word functions ----------------------------------------------------------

/// MurmurHash3's 64-bit finaliser: a bijection that maps 0 to 0.
constexpr std::uint64_t avalanche64(std::uint64_t z) noexcept {
  z = (z ^ (z >> 33)) * 0xff51afd7ed558ccdULL;
  z = (z ^ (z >> 33)) * 0xc4ceb9fe1a85ec53ULL;
  return z ^ (z >> 33);
}
/// The Mix13 variant of the finaliser, used to derive gammas.
constexpr std::uint64_t avalancheMix13(std::uint64_t z) noexcept {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
/// An odd gamma with at least 24 bit changes between neighbouring bits.
constexpr std::uint64_t oddGamma64(std::uint64_t z) noexcept {
  const std::uint64_t g = avalancheMix13(z) | 1;
  return std::popcount(g ^ (g >> 1)) < 24 ? g ^ 0xaaaaaaaaaaaaaaaaULL : g;
}

// ---- draws -------------------------------------------------------------------------

/// One step's output, the generator after it.
constexpr std::pair<std::uint64_t, SMGen> nextWord64(SMGen g) noexcept {
  const std::uint64_t s = g.seed + g.gamma;
  return {avalanche64(s), SMGen{s, g.gamma}};
}
/// The low 32 bits of one step's output.
constexpr std::pair<std::uint32_t, SMGen> nextWord32(SMGen g) noexcept {
  auto [w, next] = nextWord64(g);
  return {static_cast<std::uint32_t>(w), next};
}
/// One step's output split: its high 32 bits, then its low 32 bits.
constexpr std::tuple<std::uint32_t, std::uint32_t, SMGen> nextTwoWord32(SMGen g) noexcept {
  auto [w, next] = nextWord64(g);
  return {static_cast<std::uint32_t>(w >> 32), static_cast<std::uint32_t>(w), next};
}
/// One step's output read as a two's-complement signed integer.
constexpr std::pair<std::int64_t, SMGen> nextInt(SMGen g) noexcept {
  auto [w, next] = nextWord64(g);
  return {static_cast<std::int64_t>(w), next};
}
/// A multiple of 2^-53 in [0, 1 - 2^-53]: the output's top 53 bits.
constexpr std::pair<double, SMGen> nextDouble(SMGen g) noexcept {
  auto [w, next] = nextWord64(g);
  return {static_cast<double>(w >> 11) * 0x1.0p-53, next};
}
/// A multiple of 2^-24 in [0, 1 - 2^-24]: bits 8 to 31 of the output.
constexpr std::pair<float, SMGen> nextFloat(SMGen g) noexcept {
  auto [w, next] = nextWord64(g);
  return {static_cast<float>(static_cast<std::uint32_t>(w) >> 8) * 0x1.0p-24f, next};
}

/// A uniform integer between the two bounds, both inclusive, in either
/// order; equal bounds give the bound and g itself without a step.
VESTRA_API std::pair<platform::Integer, SMGen> nextInteger(const platform::Integer& a, const platform::Integer& b,
                                                           SMGen g);

/// `bitmaskWithRejection32'`: a uniform word in [0, range].
constexpr std::pair<std::uint32_t, SMGen> bitmaskWithRejection32_(std::uint32_t range, SMGen g) noexcept {
  const std::uint32_t mask = 0xffffffffU >> std::countl_zero(range | 1U);
  return SplitMix::detail::bitmaskLoop(mask, range, g, [](SMGen x) { return nextWord32(x); });
}
/// `bitmaskWithRejection64'`: a uniform word in [0, range]; range 0 takes
/// exactly one step.
constexpr std::pair<std::uint64_t, SMGen> bitmaskWithRejection64_(std::uint64_t range, SMGen g) noexcept {
  const std::uint64_t mask = range == 0 ? 0 : ~std::uint64_t{0} >> std::countl_zero(range);
  return SplitMix::detail::bitmaskLoop(mask, range, g, [](SMGen x) { return nextWord64(x); });
}

namespace detail {
[[noreturn]] VESTRA_API void bitmaskWithRejectionZero(int width);
}  // namespace detail

/// A uniform word in [0, n); throws platform::Error "bitmaskWithRejection32 0" for n = 0.
constexpr std::pair<std::uint32_t, SMGen> bitmaskWithRejection32(std::uint32_t n, SMGen g) {
  if (n == 0) detail::bitmaskWithRejectionZero(32);
  return bitmaskWithRejection32_(n - 1, g);
}
/// A uniform word in [0, n); throws platform::Error "bitmaskWithRejection64 0" for n = 0.
constexpr std::pair<std::uint64_t, SMGen> bitmaskWithRejection64(std::uint64_t n, SMGen g) {
  if (n == 0) detail::bitmaskWithRejectionZero(64);
  return bitmaskWithRejection64_(n - 1, g);
}

// ---- building generators -------------------------------------------------------------

/// (the parent continued by two steps, a generator with a gamma of its own).
constexpr std::pair<SMGen, SMGen> splitSMGen(SMGen g) noexcept {
  const std::uint64_t s1 = g.seed + g.gamma;
  const std::uint64_t s2 = s1 + g.gamma;
  return {SMGen{s2, g.gamma}, SMGen{avalanche64(s1), oddGamma64(s2)}};
}
/// The generator of one seed word.
constexpr SMGen mkSMGen(std::uint64_t s) noexcept {
  return SMGen{avalanche64(s), oddGamma64(s + 0x9e3779b97f4a7c15ULL)};
}
/// (seed, gamma with its lowest bit set).
constexpr SMGen seedSMGen(std::uint64_t seed, std::uint64_t gamma) noexcept { return SMGen{seed, gamma | 1}; }
constexpr SMGen seedSMGen_(std::pair<std::uint64_t, std::uint64_t> p) noexcept { return seedSMGen(p.first, p.second); }
constexpr std::pair<std::uint64_t, std::uint64_t> unseedSMGen(SMGen g) noexcept { return {g.seed, g.gamma}; }

/// `mkSMGen` of a new system seed (one read of the seed source per call).
VESTRA_API SMGen initSMGen();
/// The second half of splitting the process-wide generator, which keeps the first.
VESTRA_API SMGen newSMGen();

/// Deep evaluation: both words are always evaluated.
constexpr platform::Unit rnf(const SMGen&) noexcept { return platform::Unit{}; }

}  // namespace System::Random::SplitMix

namespace platform {
template <>
struct VESTRA_API Show<::System::Random::SplitMix::SMGen> {
  static void showsPrec(std::string& out, int p, const ::System::Random::SplitMix::SMGen& g);
};
template <>
struct VESTRA_API Read<::System::Random::SplitMix::SMGen> {
  static Parses<::System::Random::SplitMix::SMGen> readsPrec(int p, ReadCursor at);
};
/// A pure generator of the platform's random-number class: `genWord64` is
/// `nextWord64`, `genWord32` is `nextWord32`.
template <>
struct random::RandomGen<::System::Random::SplitMix::SMGen>
    : ::System::Random::SplitMix::detail::RandomGenOf<::System::Random::SplitMix::SMGen> {};
}  // namespace platform
