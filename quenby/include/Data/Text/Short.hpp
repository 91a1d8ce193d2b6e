// Data/Text/Short.hpp — the public face of short texts: the type, its
// conversions and its operations, counted in characters.
//
// Re-exports the stable part of <Data/Text/Short/Internal.hpp> (see there for
// the representation, the sharing rules and the instances) and adds the
// compositions below. Every count and position is in characters; counts out
// of range are clamped (`take(-1, t)` is empty, `take(100, t)` is t).
//
//   namespace T = Data::Text::Short;
//   T::ShortText t = T::pack(U"a/b/c");
//   auto slash = [](char32_t c) { return c == U'/'; };
//   T::break_(slash, t);          // ("a", "/b/c")
//   T::breakEnd(slash, t);        // ("a/b/", "c")
//   T::takeEnd(2, T::pack(U"abc"));   // "bc"
//   T::atMaybe(t, 1);             // U'/'
//
// Thread-safety: texts are immutable and every function is pure.
#pragma once

#include <Data/Text/Short/Internal.hpp>

namespace Data::Text::Short {

using Internal::ShortText;
using Internal::CharPred;

using Internal::all;
using Internal::cons;
using Internal::decodeStringShort_;
using Internal::dropAround;
using Internal::encodeStringShort;
using Internal::filter;
using Internal::find;
using Internal::findIndex;
using Internal::foldl;
using Internal::foldl1;
using Internal::foldl1_;
using Internal::foldl_;
using Internal::foldr;
using Internal::foldr1;
using Internal::fromByteString;
using Internal::fromShortByteString;
using Internal::fromString;
using Internal::fromText;
using Internal::indexEndMaybe;
using Internal::indexMaybe;
using Internal::intercalate;
using Internal::intersperse;
using Internal::isAscii;
using Internal::isPrefixOf;
using Internal::isSuffixOf;
using Internal::isValidUtf8;
using Internal::length;
using Internal::null;
using Internal::replicate;
using Internal::reverse;
using Internal::singleton;
using Internal::snoc;
using Internal::span;
using Internal::spanEnd;
using Internal::split;
using Internal::splitAt;
using Internal::splitAtEnd;
using Internal::stripPrefix;
using Internal::stripSuffix;
using Internal::toBuilder;
using Internal::toByteString;
using Internal::toShortByteString;
using Internal::toString;
using Internal::toText;
using Internal::uncons;
using Internal::unsnoc;

/// `fromString`: surrogates become U+FFFD.
inline ShortText pack(std::u32string_view s) { return Internal::fromString(s); }
/// `toString`.
inline std::u32string unpack(const ShortText& t) { return Internal::toString(t); }
/// The character at position i (from 0), or nothing (`!?`).
inline std::optional<char32_t> atMaybe(const ShortText& t, std::int64_t i) { return Internal::indexMaybe(t, i); }
/// Whether some character satisfies p; stops at the first that does.
inline bool any(CharPred p, const ShortText& t) { return Internal::find(p, t).has_value(); }
/// `span` of the negation: (the prefix without p, the rest from the first
/// character that satisfies p).
QUENBY_API std::pair<ShortText, ShortText> break_(CharPred p, const ShortText& t);
/// `spanEnd` of the negation: (up to and including the last character that
/// satisfies p, the suffix after it).
QUENBY_API std::pair<ShortText, ShortText> breakEnd(CharPred p, const ShortText& t);
// Each of these copies only the half it gives.
inline ShortText take(std::int64_t n, const ShortText& t) {
  return Internal::detail::before(t, Internal::detail::splitAtOffset(n, t));
}
inline ShortText drop(std::int64_t n, const ShortText& t) {
  return Internal::detail::from(t, Internal::detail::splitAtOffset(n, t));
}
inline ShortText takeEnd(std::int64_t n, const ShortText& t) {
  return Internal::detail::from(t, Internal::detail::splitAtEndOffset(n, t));
}
inline ShortText dropEnd(std::int64_t n, const ShortText& t) {
  return Internal::detail::before(t, Internal::detail::splitAtEndOffset(n, t));
}
inline ShortText takeWhile(CharPred p, const ShortText& t) {
  return Internal::detail::before(t, Internal::detail::spanOffset(p, t));
}
inline ShortText dropWhile(CharPred p, const ShortText& t) {
  return Internal::detail::from(t, Internal::detail::spanOffset(p, t));
}
inline ShortText takeWhileEnd(CharPred p, const ShortText& t) {
  return Internal::detail::from(t, Internal::detail::spanEndOffset(p, t));
}
inline ShortText dropWhileEnd(CharPred p, const ShortText& t) {
  return Internal::detail::before(t, Internal::detail::spanEndOffset(p, t));
}
/// The bytes of a, then those of b.
inline ShortText append(const ShortText& a, const ShortText& b) { return Internal::append(a, b); }
/// The bytes of all texts in order; an empty list gives the empty text.
inline ShortText concat(const std::vector<ShortText>& ts) { return ShortText::concat(ts); }

}  // namespace Data::Text::Short
