// Data/ByteString/Builder/Scientific.hpp — decimal numbers written straight
// into byte-string builders.
//
// The bytes written are exactly the text that `formatScientific` gives for
// the same arguments (ASCII: digits, "-", "." and "e").
//
//   namespace B = Data::ByteString::Builder::Scientific;
//   platform::runStrict(B::scientificBuilder(Data::Scientific::scientific(15, 9)));   // "1.5e10"
//   platform::runStrict(B::formatScientificBuilder(platform::FloatNotation::Fixed, 2,
//                                                  Data::Scientific::scientific(314159, -5)));   // "3.14"
//
// Thread-safety: builders are immutable values; running one twice writes
// the same bytes.
#pragma once

#include <Data/Scientific.hpp>
#include <jasker/export.hpp>
#include <platform/Builder.hpp>
#include <platform/TextBuilder.hpp>

#include <cstdint>
#include <optional>

namespace Data::ByteString::Builder::Scientific {

JASKER_API platform::Builder formatScientificBuilder(platform::FloatNotation notation,
                                                     std::optional<std::int64_t> decimals,
                                                     const ::Data::Scientific::Scientific& s);
/// `formatScientificBuilder(Generic, nullopt, s)`.
JASKER_API platform::Builder scientificBuilder(const ::Data::Scientific::Scientific& s);

}  // namespace Data::ByteString::Builder::Scientific
