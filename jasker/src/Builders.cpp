// The two builder renderings: the pieces of the one rendering, handed to
// the byte builder's and the text builder's own writes.
#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>

#include "Internal.hpp"

#include <platform/ByteString.hpp>

#include <string>
#include <vector>

namespace Data::ByteString::Builder::Scientific {

// Maps the pieces from render one to one onto byte builders, in order, so sign, rounding and
// notation are already settled before this loop. For (1, -2) the pieces are Char '1', Digits ".0e"
// and Decimal -2, which give 1.0e-2. A new piece kind needs a case here, in the text version below
// and in materialise.
platform::Builder formatScientificBuilder(platform::FloatNotation notation, std::optional<std::int64_t> decimals,
                                          const ::Data::Scientific::Scientific& s) {
  using Piece = ::Data::Scientific::detail::Piece;
  std::vector<platform::Builder> parts;
  // render runs now, not when the builder is run, so a length or exponent error is thrown by this
  // call.
  for (Piece& p : ::Data::Scientific::detail::render(notation, decimals, s)) {
    switch (p.kind) {
      case Piece::Kind::Char:
        parts.push_back(platform::byte(static_cast<std::uint8_t>(p.ch)));
        break;
      case Piece::Kind::Digits:
        // Digits pieces also carry literal text such as "0." or ".0e"; it is ASCII, so one char is
        // one byte.
        parts.push_back(platform::bytesCopy(platform::ByteString::pack(p.digits)));
        break;
      case Piece::Kind::Zeros:
        // The count is positive because Out::zeros drops the rest, so the cast cannot wrap, and
        // guardLength has already capped it at maxDigits.
        parts.push_back(platform::bytesCopy(platform::ByteString::pack(std::string(static_cast<std::size_t>(p.value), '0'))));
        break;
      case Piece::Kind::Decimal:
        parts.push_back(platform::decimalInt(p.value));
        break;
    }
  }
  return platform::Builder::concat(parts);
}

platform::Builder scientificBuilder(const ::Data::Scientific::Scientific& s) {
  return formatScientificBuilder(platform::FloatNotation::Generic, std::nullopt, s);
}

}  // namespace Data::ByteString::Builder::Scientific

namespace Data::Text::Lazy::Builder::Scientific {

// Same mapping as the byte version, over the same render call, which keeps the two outputs
// character for character alike.
platform::TextBuilder formatScientificBuilder(platform::FloatNotation notation, std::optional<std::int64_t> decimals,
                                              const ::Data::Scientific::Scientific& s) {
  using Piece = ::Data::Scientific::detail::Piece;
  std::vector<platform::TextBuilder> parts;
  for (Piece& p : ::Data::Scientific::detail::render(notation, decimals, s)) {
    switch (p.kind) {
      case Piece::Kind::Char:
        parts.push_back(platform::TextBuilder::character(static_cast<char32_t>(p.ch)));
        break;
      case Piece::Kind::Digits:
        // Widening char by char is enough because the pieces hold only ASCII.
        parts.push_back(platform::TextBuilder::string(std::u32string(p.digits.begin(), p.digits.end())));
        break;
      case Piece::Kind::Zeros:
        parts.push_back(platform::TextBuilder::string(std::u32string(static_cast<std::size_t>(p.value), U'0')));
        break;
      case Piece::Kind::Decimal:
        parts.push_back(platform::TextBuilder::decimal(p.value));
        break;
    }
  }
  return platform::TextBuilder::concat(parts);
}

// With nullopt no rounding takes place: all significant digits are written.
platform::TextBuilder scientificBuilder(const ::Data::Scientific::Scientific& s) {
  return formatScientificBuilder(platform::FloatNotation::Generic, std::nullopt, s);
}

}  // namespace Data::Text::Lazy::Builder::Scientific
