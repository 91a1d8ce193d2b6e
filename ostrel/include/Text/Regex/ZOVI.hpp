// Text/Regex/ZOVI.hpp — POSIX extended regular expressions with
// leftmost-longest matching and POSIX group positions, in one step: compile
// a pattern with the default options and match it, asking for the result
// type you want.
//
//   using namespace Text::Regex::ZOVI;
//   matchRegex<std::u32string_view>(U"abc", U"b");           // U"b" (a view of the subject)
//   matchRegex<bool>(platform::Text::pack(U"abc"), U"b");     // true
//   matchRegex<std::int64_t>(U"abab", U"ab");                 // 2
//   matchRegex<std::vector<std::u32string_view>>(U"a1b22", U"[0-9]+");  // {"1", "22"}
//   matchRegexM<platform::MaybeF, std::u32string_view>(U"abc", U"x");    // nothing
//
// `matchRegex` is the served language's `=~` and `matchRegexM` its `=~~`
// (subject first, pattern second). The pattern's kind picks the compiler,
// the subject's kind and the result type the matcher: a result of the
// subject's own kind is the text of the first whole match (empty without
// one); `bool` whether it matches, `std::int64_t` the number of matches,
// `std::vector` of the subject's kind the texts of all whole matches.
// Patterns and subjects are character strings (`std::u32string_view`, which
// U"..." literals and `std::u32string` convert to), `platform::Seq<char32_t>`,
// `platform::ByteString`, `platform::LazyByteString`, `platform::Text` or
// `platform::LazyText`; each front end's header gives its functions:
// String.hpp, Sequence.hpp, ByteString.hpp, ByteString/Lazy.hpp, Text.hpp,
// Text/Lazy.hpp. Texts of a character string are views of it, so asking for
// texts of a temporary `std::u32string` is refused at compile time.
//
// A pattern that does not parse, or that passes one of the compiler's size
// limits: `matchRegex` raises the pattern front end's `MakeRegexError` (for
// character strings of text "Explict error in module Text.Regex.ZOVI.String
// : Text.Regex.ZOVI.String died: parseRegex for Text.Regex.ZOVI.String
// failed:" and the parser's message, for the others "makeRegexOpts failed");
// `matchRegexM` hands the parser's or the compiler's text to M's `fail`, as
// it does "regex failed to match" when nothing matches.
//
// Thread-safety: pure functions; compiled patterns are immutable and shared.
#pragma once

#include <Text/Regex/ZOVI/ByteString.hpp>
#include <Text/Regex/ZOVI/ByteString/Lazy.hpp>
#include <Text/Regex/ZOVI/Sequence.hpp>
#include <Text/Regex/ZOVI/String.hpp>
#include <Text/Regex/ZOVI/Text.hpp>
#include <Text/Regex/ZOVI/Text/Lazy.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Text::Regex::ZOVI {

/// The library's version: the numbers of packageVersion (Package.hpp).
inline constexpr std::array<std::int64_t, 4> version{0, 1, 0, 0};

namespace detail {
/// The input kind a pattern or subject argument is read as: character
/// strings of every spelling as std::u32string_view, the rest as themselves.
template <class T>
using InputOf = std::conditional_t<std::is_convertible_v<const T&, std::u32string_view>, std::u32string_view, T>;
template <class Target>
inline constexpr bool viewsCharacters = std::is_same_v<Target, std::u32string_view> ||
                                        std::is_same_v<Target, std::vector<std::u32string_view>>;
}  // namespace detail

/// `=~`: `match` of the pattern compiled with the default options, on the subject.
template <class Target, class Subject, class Pattern>
  requires detail::FrontEndInput<detail::InputOf<Subject>> && detail::FrontEndInput<detail::InputOf<Pattern>>
Target matchRegex(const Subject& subject, const Pattern& pattern) {
  using S = detail::InputOf<Subject>;
  using P = detail::InputOf<Pattern>;
  const Regex r = platform::RegexMaker<Regex, CompOption, ExecOption, P>::makeRegex(P(pattern));
  return platform::RegexContext<Regex, S, Target>::match(r, S(subject));
}
/// Texts are views of a character subject: it must outlive them.
template <class Target, class Pattern>
  requires detail::viewsCharacters<Target>
Target matchRegex(std::u32string&& subject, const Pattern& pattern) = delete;

/// `=~~`: makeRegexM of the pattern, then matchM on the subject; a failure of
/// either is M's failure.
template <class M, class Target, class Subject, class Pattern>
  requires platform::IsMonadFail<M> && detail::FrontEndInput<detail::InputOf<Subject>> &&
           detail::FrontEndInput<detail::InputOf<Pattern>>
platform::Ap<M, Target> matchRegexM(const Subject& subject, const Pattern& pattern) {
  using S = detail::InputOf<Subject>;
  using P = detail::InputOf<Pattern>;
  const S s(subject);
  return platform::Monad<M>::bind(
      platform::RegexMaker<Regex, CompOption, ExecOption, P>::template makeRegexM<M>(P(pattern)),
      [s](const Regex& r) { return platform::RegexContext<Regex, S, Target>::template matchM<M>(r, s); });
}
template <class M, class Target, class Pattern>
  requires detail::viewsCharacters<Target>
platform::Ap<M, Target> matchRegexM(std::u32string&& subject, const Pattern& pattern) = delete;

}  // namespace Text::Regex::ZOVI
