// System/Random/SplitMix32.hpp — the SplitMix generator on a 32-bit state,
// for callers that want 32-bit arithmetic.
//
// The same operations under the same names as System/Random/SplitMix.hpp,
// with the same rules (immutable generators, pure draws returning the next
// generator, odd gammas, the text forms, `initSMGen` and `newSMGen`), on
// 32-bit words with their own constants. Every 64-bit result is assembled
// from two 32-bit outputs, the first in the high half. The type is distinct
// from the 64-bit `SMGen`; the two never mix.
//
//   namespace SM32 = System::Random::SplitMix32;
//   SM32::SMGen g = SM32::mkSMGen(0);          // seed 0, gamma 0x7452d6d9
//   auto [w, g1] = SM32::nextWord32(g);        // 0xa937c296
//   auto [v, g2] = SM32::nextWord64(g1);       // two steps
//
// A 64-bit system seed becomes a 32-bit one as (low half) xor (high half).
// This module's process-wide generator is its own: made from its own system
// seed on first use, independent of the 64-bit one.
//
// The generator is a `platform::random::RandomGen` (platform/Random.hpp):
// `genWord64` is `nextWord64` (two steps), `genWord32` is `nextWord32`.
//
// Thread-safety: as in System/Random/SplitMix.hpp.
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

namespace System::Random::SplitMix32 {

struct SMGen {
  std::uint32_t seed = 0;
  std::uint32_t gamma = 0;
  friend constexpr bool operator==(const SMGen&, const SMGen&) noexcept = default;
};

/// MurmurHash3's 32-bit finaliser; maps 0 to 0.
constexpr std::uint32_t avalanche32(std::uint32_t z) noexcept {
  z = (z ^ (z >> 16)) * 0x85ebca6bU;
  z = (z ^ (z >> 13)) * 0xc2b2ae35U;
  return z ^ (z >> 16);
}
constexpr std::uint32_t avalancheGamma32(std::uint32_t z) noexcept {
  z = (z ^ (z >> 16)) * 0x69ad6ccbU;
  z = (z ^ (z >> 13)) * 0xcd9ab5b3U;
  return z ^ (z >> 16);
}
/// An odd gamma with at least 12 bit changes between neighbouring bits.
constexpr std::uint32_t oddGamma32(std::uint32_t z) noexcept {
  const std::uint32_t g = avalancheGamma32(z) | 1U;
  return std::popcount(g ^ (g >> 1)) < 12 ? g ^ 0xaaaaaaaaU : g;
}

/// One step's output.
constexpr std::pair<std::uint32_t, SMGen> nextWord32(SMGen g) noexcept {
  const std::uint32_t s = g.seed + g.gamma;
  return {avalanche32(s), SMGen{s, g.gamma}};
}
/// Two steps: the first output in the high half, the second in the low.
constexpr std::pair<std::uint64_t, SMGen> nextWord64(SMGen g) noexcept {
  const std::uint32_t s1 = g.seed + g.gamma;
  const std::uint32_t s2 = s1 + g.gamma;
  return {(std::uint64_t{avalanche32(s1)} << 32) | avalanche32(s2), SMGen{s2, g.gamma}};
}
/// Two steps: (first output, second output).
constexpr std::tuple<std::uint32_t, std::uint32_t, SMGen> nextTwoWord32(SMGen g) noexcept {
  const std::uint32_t s1 = g.seed + g.gamma;
  const std::uint32_t s2 = s1 + g.gamma;
  return {avalanche32(s1), avalanche32(s2), SMGen{s2, g.gamma}};
}
constexpr std::pair<std::int64_t, SMGen> nextInt(SMGen g) noexcept {
  auto [w, next] = nextWord64(g);
  return {static_cast<std::int64_t>(w), next};
}
/// Two steps: the top 53 bits of `nextWord64`, times 2^-53.
constexpr std::pair<double, SMGen> nextDouble(SMGen g) noexcept {
  auto [w, next] = nextWord64(g);
  return {static_cast<double>(w >> 11) * 0x1.0p-53, next};
}
/// One step: the output's top 24 bits, times 2^-24.
constexpr std::pair<float, SMGen> nextFloat(SMGen g) noexcept {
  auto [w, next] = nextWord32(g);
  return {static_cast<float>(w >> 8) * 0x1.0p-24f, next};
}

/// A uniform integer between the bounds, both inclusive, drawn in 32-bit
/// digits; equal bounds give the bound and g itself.
VESTRA_API std::pair<platform::Integer, SMGen> nextInteger(const platform::Integer& a, const platform::Integer& b,
                                                           SMGen g);

/// A uniform word in [0, range], one step per candidate.
constexpr std::pair<std::uint32_t, SMGen> bitmaskWithRejection32_(std::uint32_t range, SMGen g) noexcept {
  const std::uint32_t mask = 0xffffffffU >> std::countl_zero(range | 1U);
  return SplitMix::detail::bitmaskLoop(mask, range, g, [](SMGen x) { return nextWord32(x); });
}
/// A uniform word in [0, range], two steps per candidate; range 0 has mask 1.
constexpr std::pair<std::uint64_t, SMGen> bitmaskWithRejection64_(std::uint64_t range, SMGen g) noexcept {
  const std::uint64_t mask = ~std::uint64_t{0} >> std::countl_zero(range | 1U);
  return SplitMix::detail::bitmaskLoop(mask, range, g, [](SMGen x) { return nextWord64(x); });
}

namespace detail {
[[noreturn]] VESTRA_API void bitmaskWithRejectionZero(int width);
/// (low 32 bits) xor (high 32 bits).
constexpr std::uint32_t foldSeed(std::uint64_t s) noexcept {
  return static_cast<std::uint32_t>(s) ^ static_cast<std::uint32_t>(s >> 32);
}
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

constexpr std::pair<SMGen, SMGen> splitSMGen(SMGen g) noexcept {
  const std::uint32_t s1 = g.seed + g.gamma;
  const std::uint32_t s2 = s1 + g.gamma;
  return {SMGen{s2, g.gamma}, SMGen{avalanche32(s1), oddGamma32(s2)}};
}
constexpr SMGen mkSMGen(std::uint32_t s) noexcept { return SMGen{avalanche32(s), oddGamma32(s + 0x9e3779b9U)}; }
constexpr SMGen seedSMGen(std::uint32_t seed, std::uint32_t gamma) noexcept { return SMGen{seed, gamma | 1U}; }
constexpr SMGen seedSMGen_(std::pair<std::uint32_t, std::uint32_t> p) noexcept { return seedSMGen(p.first, p.second); }
constexpr std::pair<std::uint32_t, std::uint32_t> unseedSMGen(SMGen g) noexcept { return {g.seed, g.gamma}; }

/// `mkSMGen` of a new system seed folded to 32 bits.
VESTRA_API SMGen initSMGen();
/// The second half of splitting this module's process-wide generator.
VESTRA_API SMGen newSMGen();

constexpr platform::Unit rnf(const SMGen&) noexcept { return platform::Unit{}; }

}  // namespace System::Random::SplitMix32

namespace platform {
template <>
struct VESTRA_API Show<::System::Random::SplitMix32::SMGen> {
  static void showsPrec(std::string& out, int p, const ::System::Random::SplitMix32::SMGen& g);
};
template <>
struct VESTRA_API Read<::System::Random::SplitMix32::SMGen> {
  static Parses<::System::Random::SplitMix32::SMGen> readsPrec(int p, ReadCursor at);
};
/// A pure generator of the platform's random-number class: `genWord64` is
/// `nextWord64`, `genWord32` is `nextWord32`.
template <>
struct random::RandomGen<::System::Random::SplitMix32::SMGen>
    : ::System::Random::SplitMix::detail::RandomGenOf<::System::Random::SplitMix32::SMGen> {};
}  // namespace platform
