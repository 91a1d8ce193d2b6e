// Network/URI/Literal.hpp — URI literals checked while the program is
// compiled.
//
// A literal with the suffix `_uri` is recognised as a URI (the rule of
// `parseURI`), one with `_relativeReference` as a relative reference (the
// rule of `parseRelativeReference`), by the grammar itself running in
// constant evaluation. A text the rule does not accept stops the build; an
// accepted one gives the parsed record, built once from the field offsets
// found at compile time, so that nothing is parsed when the program runs.
//
//   using namespace Network::URI::Literals;
//   const Network::URI::URI& home = "https://example.org:8443/docs?v=2#top"_uri;
//   home.uriAuthority->uriPort;                       // U":8443"
//   const Network::URI::URI& up = U"../img/logo.png"_relativeReference;
//   Network::URI::relativeTo(up, home);               // https://example.org:8443/img/logo.png
//
//   auto bad = "http://exa mple.org/"_uri;           // does not compile:
//   // error: static assertion failed: Invalid URI: the literal is not accepted by parseURI
//   // (the compiler's instantiation note shows the literal's text)
//
// Literals may be narrow ("..."; bytes, so any non-ASCII byte is rejected)
// or UTF-32 (U"..."). Accepted texts are exactly those the run-time entry
// points accept; blanks around a URI make it invalid (nothing is trimmed).
//
// Ownership and thread-safety: each distinct literal names one immutable
// record (one per executable or shared library using it), built on first
// use as a thread-safe function-local constant and kept for the life of
// the process; the returned reference stays valid and may be shared
// between threads.
#pragma once

#include <Network/URI.hpp>
#include <Network/URI/detail/Grammar.hpp>

#include <cstddef>
#include <string_view>
#include <type_traits>

namespace Network::URI {

namespace detail {

/// The record of a recognised text, from its field offsets (`sp.ok` must
/// hold). The texts are copied out of `text`, nothing is parsed again.
LUSKET_API URI recordFromSpans(std::string_view text, const grammar::Spans& sp);
LUSKET_API URI recordFromSpans(std::u32string_view text, const grammar::Spans& sp);

/// A string literal as a structural value, so that it can be a template
/// argument; the terminating zero is not part of the text.
template <class CharT, std::size_t N>
  requires(std::is_same_v<CharT, char> || std::is_same_v<CharT, char32_t>)
struct LiteralText {
  CharT chars[N]{};
  consteval LiteralText(const CharT (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  constexpr std::basic_string_view<CharT> view() const noexcept { return {chars, N - 1}; }
};

/// The field offsets of the literal under the rule, computed at compile time.
template <grammar::Rule R, LiteralText T>
inline constexpr grammar::Spans literalSpans = grammar::recognise(R, T.view());

/// The record of an accepted literal, built once.
template <grammar::Rule R, LiteralText T>
const URI& literalRecord() {
  static const URI u = recordFromSpans(T.view(), literalSpans<R, T>);
  return u;
}

}  // namespace detail

inline namespace Literals {

/// A URI checked at compile time: the literal must be accepted by `parseURI`.
template <detail::LiteralText T>
const URI& operator""_uri() {
  static_assert(detail::literalSpans<detail::grammar::Rule::Uri, T>.ok,
                "Invalid URI: the literal is not accepted by parseURI");
  return detail::literalRecord<detail::grammar::Rule::Uri, T>();
}

/// A relative reference checked at compile time: the literal must be
/// accepted by `parseRelativeReference` (the empty text is).
template <detail::LiteralText T>
const URI& operator""_relativeReference() {
  static_assert(detail::literalSpans<detail::grammar::Rule::RelativeRef, T>.ok,
                "Invalid relative reference: the literal is not accepted by parseRelativeReference");
  return detail::literalRecord<detail::grammar::Rule::RelativeRef, T>();
}

}  // namespace Literals

}  // namespace Network::URI
