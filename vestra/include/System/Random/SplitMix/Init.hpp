// System/Random/SplitMix/Init.hpp — the system seed source.
//
//   std::uint64_t s = System::Random::SplitMix::Init::initialSeed();
//
// `initialSeed()` makes one call of the C function `splitmix_init`
// (System/Random/SplitMix/detail/Init.h): 8 bytes of "/dev/urandom" in host
// byte order; 0xfeed1000 when the device opens but gives fewer than 8
// bytes; the mix of the time of day, the processor clock and the process id
// when it does not open. Nothing is cached between calls.
//
// Behaviour kept, and worth knowing: a short read gives every process the
// same seed, and the fallback mix has little entropy, so seeds (and the
// generators and identifiers drawn from them) are guessable in both cases.
// None of this is fit for secrets.
//
// Thread-safety: any number of threads may call it at once.
#pragma once

#include <System/Random/SplitMix/detail/Init.h>

#include <cstdint>

namespace System::Random::SplitMix::Init {

/// One new seed from the system seed source.
inline std::uint64_t initialSeed() { return splitmix_init(); }

}  // namespace System::Random::SplitMix::Init
