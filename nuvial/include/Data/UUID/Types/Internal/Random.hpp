// Data/UUID/Types/Internal/Random.hpp — random version-4 identifiers from a
// caller's generator (the classes of platform/Random.hpp).
//
//   using namespace platform::random;
//   auto [u, g1] = random<Data::UUID::Types::Internal::UUID>(g);   // g: any pure generator
//   auto us = randoms<Data::UUID::Types::Internal::UUID>(g1).take(3);
//
// `uniformM` makes exactly two 64-bit draws, in order, on the caller's
// stateful generator: the first gives the high word, the second the low
// word; then bits 15-12 of the high word become 0100 (version 4) and bits
// 63-62 of the low word 10 (the variant), 122 bits staying random. `random`
// runs it through the state adapter; `randomR` and `randomRs` ignore their
// range and give what `random` and `randoms` give.
//
// These identifiers are exactly as unpredictable as the generator: a
// SplitMix generator (or any other non-cryptographic one) makes guessable
// identifiers, unfit for secrets or access tokens.
//
// Thread-safety: no state of its own; the two draws are two separate calls
// on the caller's generator, without locking.
#pragma once

#include <Data/UUID/Types/Internal.hpp>
#include <platform/Random.hpp>

namespace Data::UUID::Types::Internal::detail {
/// The version-4 identifier of two draws: w1's bytes, then w2's, most
/// significant first, through `buildFromBytes(4)`.
NUVIAL_API UUID fromRandomWords(std::uint64_t w1, std::uint64_t w2) noexcept;
}  // namespace Data::UUID::Types::Internal::detail

namespace platform::random {

template <>
struct Uniform<::Data::UUID::Types::Internal::UUID> {
  template <class M, class Gen>
  static Ap<M, ::Data::UUID::Types::Internal::UUID> uniformM(const Gen& g) {
    return Monad<M>::bind(uniformWord64<M>(g), [g](std::uint64_t w1) {
      return Monad<M>::bind(uniformWord64<M>(g), [w1](std::uint64_t w2) {
        return Applicative<M>::pure(::Data::UUID::Types::Internal::detail::fromRandomWords(w1, w2));
      });
    });
  }
};

template <>
struct Random<::Data::UUID::Types::Internal::UUID> : RandomByUniform<::Data::UUID::Types::Internal::UUID> {
  using U = ::Data::UUID::Types::Internal::UUID;
  template <IsRandomGen G>
  static std::pair<U, G> randomR(const std::pair<U, U>&, const G& g) {
    return random(g);
  }
  template <IsRandomGen G>
  static Endless<U, G> randomRs(const std::pair<U, U>&, const G& g) {
    return RandomByUniform<U>::randoms(g);
  }
};

}  // namespace platform::random
