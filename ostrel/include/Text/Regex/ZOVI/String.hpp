// Text/Regex/ZOVI/String.hpp — POSIX extended regular expressions over
// character strings: compile a pattern once, then ask for the first match,
// all matches, a count, a yes or no, or the matched texts.
//
// Patterns and inputs are `std::u32string_view` (a `std::u32string` or a
// U"..." literal converts); offsets and lengths count characters. Every
// text a match gives is a view of the input: no character is copied, and
// the caller keeps the input alive while it uses the texts.
//
//   using namespace Text::Regex::ZOVI::String;
//   Regex r = makeRegex(U"(a)|b");
//   matchOnce(r, U"xb");        // [(1,1),(-1,0)]: group 1 took no part
//   auto q = regexec(r, U"xb");  // Right (Just ("x", "b", "", [""]))
//   matchCount(r, U"abab");      // 4
//   auto c = compile(defaultCompOpt, defaultExecOpt, U"a)");
//   // Left "parseRegex for Text.Regex.ZOVI.String failed:\"a)\" (line 1, column 2):..."
//   auto m = makeRegexM<platform::MaybeF>(U"a)");   // nothing
//
// Failures: `compile` gives the text in its Left; `makeRegexM` and
// `makeRegexOptsM` hand it to the caller's `fail` (any MonadFail tag M);
// `makeRegex` and `makeRegexOpts` raise `MakeRegexError` (a platform::Error)
// of text "Explict error in module Text.Regex.ZOVI.String :
// Text.Regex.ZOVI.String died: " and that text, which it keeps as its
// `reason()`; `matchM` fails with "regex failed to match". A pattern that
// parses but passes one of the compiler's size limits is refused when it is
// compiled (the Regex is built at once): `compile` gives the compiler's text
// ("patternToQ: ..." or "patternToRegex: the pattern is too large to
// compile ...") in its Left, `makeRegexM` and `makeRegexOptsM` hand it to
// `fail`, and `makeRegex` and `makeRegexOpts` raise it in the same way, as a
// `MakeRegexError` of that text after "... died: ".
//
// The same functions are the platform::RegexMaker, RegexLike and
// RegexContext instances of Regex for std::u32string_view; the one-step
// operators are in Text/Regex/ZOVI.hpp.
//
// Thread-safety: every function is pure; a Regex may be used by any number
// of threads at once.
#pragma once

#include <Text/Regex/ZOVI/detail/FrontEnd.hpp>

namespace Text::Regex::ZOVI::String {

OSTREL_FRONT_END_FUNCTIONS(std::u32string_view)

}  // namespace Text::Regex::ZOVI::String
