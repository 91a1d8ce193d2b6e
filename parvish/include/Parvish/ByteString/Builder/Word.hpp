// Parvish/ByteString/Builder/Word.hpp — unsigned integers of 8, 16, 32 and 64
// bits and the machine word as raw bytes: big-endian (`be`), little-endian
// (`le`) or host order (`host`; little-endian on x86-64).
//
// The same family as Int.hpp over the unsigned types: `writeWord32be`,
// `fromWord32be`, `fromWord32sbe`; `writeWord8`, `fromWord8`, `fromWord8s`;
// `writeWordhost`, `fromWordhost`, `fromWordshost`.
//
//   using namespace Parvish::ByteString::Builder;
//   toByteString(Word::fromWord16le(0xFFFE));           // FE FF
//   toByteString(Word::fromWord32sbe({1, 2}));          // 00 00 00 01 00 00 00 02
//
// Thread-safety: pure functions; builders are immutable values.
#pragma once

#include <Parvish/ByteString/Builder/detail/IntFamily.hpp>

namespace Parvish::ByteString::Builder::Word {
PARVISH_WORD_FAMILY(PARVISH_INT_DECLARE)
}  // namespace Parvish::ByteString::Builder::Word
