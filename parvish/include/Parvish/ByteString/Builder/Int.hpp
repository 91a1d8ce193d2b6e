// Parvish/ByteString/Builder/Int.hpp — signed integers of 8, 16, 32 and 64
// bits and the machine word as raw bytes: big-endian (`be`), little-endian
// (`le`) or host order (`host`; little-endian on x86-64).
//
// Each value type has three forms: `writeInt16be` (a write of exactly 2 bytes,
// to combine with other writes), `fromInt16be` (a builder of one value) and
// `fromInt16sbe` (a builder of a list, room tested per element). The 8-bit
// forms have no order suffix (`writeInt8`, `fromInt8`, `fromInt8s`), the
// machine word only `host` (`writeInthost`, `fromInthost`, `fromIntshost`).
//
//   using namespace Parvish::ByteString::Builder;
//   toByteString(Int::fromInt16be(-2));        // FF FE
//   toByteString(Int::fromInt32le(1));         // 01 00 00 00
//   Int::writeInt64be(5).bound();              // 8
//
// A signed and an unsigned member of the same width and order write the same
// bytes for the same bit pattern (Word.hpp has the unsigned members).
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <Parvish/ByteString/Builder/detail/IntFamily.hpp>

namespace Parvish::ByteString::Builder::Int {
PARVISH_INT_FAMILY(PARVISH_INT_DECLARE)
}  // namespace Parvish::ByteString::Builder::Int
