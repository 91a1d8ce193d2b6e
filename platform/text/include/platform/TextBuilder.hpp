// platform/TextBuilder.hpp — builders of lazy texts, and the notation type
// of floating-point text.
//
// A `TextBuilder` writes characters as UTF-8 into text buffers and yields a
// `LazyText` whose chunks share those buffers. It runs on the byte
// builder's step protocol (platform/Builder.hpp), writing whole characters
// only, so every chunk is well-formed UTF-8. Characters are written as
// `Text::pack` writes them (surrogates and values above U+10FFFF as U+FFFD).
//
//   using namespace platform;
//   TextBuilder b = append(TextBuilder::string(U"x = "), TextBuilder::decimal(-7));
//   runLazyText(b).unpack();       // U"x = -7"
//
// Buffers: `runLazyText` uses buffers of `defaultTextChunkSize` (4080) bytes;
// `runLazyTextWith(n, b)` buffers of max(8, n) bytes. A filled part of u
// bytes of a z-byte buffer becomes a fresh copy when 2u < z, and shares the
// buffer otherwise.
//
// Thread-safety: builders are immutable and may be shared; a run is
// single-threaded and happens as the lazy text is inspected.
#pragma once

#include <platform/detail/AppendMonoid.hpp>
#include <platform/Builder.hpp>
#include <platform/LazyText.hpp>
#include <platform/Text.hpp>
#include <platform_text/export.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

/// The notation of floating-point text: exponent, fixed, or chosen by magnitude.
enum class FloatNotation : std::uint8_t { Exponent, Fixed, Generic };

class TextBuilder {
 public:
  /// The empty builder.
  TextBuilder() = default;
  PLATFORM_TEXT_API static TextBuilder character(char32_t c);
  PLATFORM_TEXT_API static TextBuilder string(std::u32string_view s);
  PLATFORM_TEXT_API static TextBuilder text(const Text& t);
  PLATFORM_TEXT_API static TextBuilder lazyText(const LazyText& t);
  /// The decimal text of an `Int`: no leading zeros, "-" before a negative.
  PLATFORM_TEXT_API static TextBuilder decimal(std::int64_t v);

  friend TextBuilder append(const TextBuilder& a, const TextBuilder& b) {
    return TextBuilder(append(a.b_, b.b_));
  }
  PLATFORM_TEXT_API static TextBuilder concat(const std::vector<TextBuilder>& xs);

  /// The underlying byte builder (it writes the UTF-8 of the text).
  const Builder& utf8Builder() const noexcept { return b_; }

 private:
  explicit TextBuilder(Builder b) : b_(std::move(b)) {}
  Builder b_;
};

inline constexpr std::int64_t defaultTextChunkSize = 4080;

PLATFORM_TEXT_API LazyText runLazyText(const TextBuilder& b);
PLATFORM_TEXT_API LazyText runLazyTextWith(std::int64_t chunkSize, const TextBuilder& b);

}  // namespace platform

PLATFORM_APPEND_MONOID(platform::TextBuilder);
