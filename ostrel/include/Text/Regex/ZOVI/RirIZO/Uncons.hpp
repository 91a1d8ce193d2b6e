// Text/Regex/ZOVI/RirIZO/Uncons.hpp — the one operation through which a
// matcher reads its input: the next character and the rest, or nothing at
// the end.
//
// Six input representations answer `uncons`:
//   std::u32string_view        a character list (the rest is the tail view)
//   platform::Seq<char32_t>    through the sequence's left view
//   platform::ByteString       each byte is the character of its code (0-255)
//   platform::LazyByteString   the same, chunk by chunk; a chunk is run only
//                              when its first byte is taken
//   platform::Text             one character decoded
//   platform::LazyText         one character decoded, chunk by chunk
// A rest is again an input of the same representation and shares storage
// with the input it came from. There is no decoding of byte input: the byte
// 0xE9 is the character of code 233. Any other type whose member `uncons()`
// gives the same result reads the same way.
//
//   using namespace Text::Regex::ZOVI::RirIZO::Uncons;
//   auto u = uncons(platform::ByteString::pack("ab"));   // ('a', "b")
//   static_assert(UnconsInput<platform::Text>);
//
// Thread-safety: pure functions of immutable values.
#pragma once

#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>
#include <platform/Seq.hpp>
#include <platform/Text.hpp>

#include <concepts>
#include <optional>
#include <string_view>
#include <utility>

namespace Text::Regex::ZOVI::RirIZO::Uncons {

template <class S>
using Step = std::optional<std::pair<char32_t, S>>;

inline Step<std::u32string_view> uncons(std::u32string_view s) {
  if (s.empty()) return std::nullopt;
  return std::pair<char32_t, std::u32string_view>(s.front(), s.substr(1));
}
inline Step<platform::Seq<char32_t>> uncons(const platform::Seq<char32_t>& s) { return platform::seq::viewl(s); }
inline Step<platform::ByteString> uncons(const platform::ByteString& s) {
  if (s.null()) return std::nullopt;
  return std::pair<char32_t, platform::ByteString>(char32_t{s.unsafeIndex(0)}, s.unsafeSlice(1, s.length() - 1));
}
inline Step<platform::LazyByteString> uncons(const platform::LazyByteString& s) {
  auto u = s.uncons();
  if (!u) return std::nullopt;
  return std::pair<char32_t, platform::LazyByteString>(char32_t{u->first}, std::move(u->second));
}
inline Step<platform::Text> uncons(const platform::Text& s) { return s.uncons(); }
inline Step<platform::LazyText> uncons(const platform::LazyText& s) { return s.uncons(); }
/// Any other input that offers its own `uncons()` member with this result.
template <class S>
  requires requires(const S& s) {
    { s.uncons() } -> std::same_as<Step<S>>;
  }
Step<S> uncons(const S& s) {
  return s.uncons();
}

/// An input the matchers can read: `uncons` gives the next character and a
/// rest of the same type.
template <class S>
concept UnconsInput = requires(const S& s) {
  { uncons(s) } -> std::same_as<Step<S>>;
};

}  // namespace Text::Regex::ZOVI::RirIZO::Uncons
