// Data/Text/Lazy/Builder/Scientific.hpp — decimal numbers written straight
// into lazy-text builders.
//
// The characters written are exactly the text that `formatScientific` gives
// for the same arguments.
//
//   namespace T = Data::Text::Lazy::Builder::Scientific;
//   platform::runLazyText(T::scientificBuilder(Data::Scientific::scientific(1, -2))).unpack();   // U"1.0e-2"
//
// Thread-safety: builders are immutable values; running one twice writes
// the same text.
#pragma once

#include <Data/Scientific.hpp>
#include <jasker/export.hpp>
#include <platform/TextBuilder.hpp>

#include <cstdint>
#include <optional>

namespace Data::Text::Lazy::Builder::Scientific {

JASKER_API platform::TextBuilder formatScientificBuilder(platform::FloatNotation notation,
                                                         std::optional<std::int64_t> decimals,
                                                         const ::Data::Scientific::Scientific& s);
/// `formatScientificBuilder(Generic, nullopt, s)`.
JASKER_API platform::TextBuilder scientificBuilder(const ::Data::Scientific::Scientific& s);

}  // namespace Data::Text::Lazy::Builder::Scientific
