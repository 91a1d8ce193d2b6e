// Text/Regex/ZOVI/Text.hpp — POSIX extended regular expressions over strict
// Unicode texts (platform::Text): offsets and lengths count characters,
// never storage bytes. Every text a match gives is a view of the input's
// storage (no character is copied); the character offsets of all matches
// become storage offsets in one forward pass over the input.
//
//   namespace zt = Text::Regex::ZOVI::Text;
//   using platform::Text;
//   auto t = zt::matchOnceText(zt::makeRegex(Text::pack(U"ñ")), Text::pack(U"añb"));
//   // ("a", [("ñ",(1,1))], "b")
//
// Failures: `compile` gives "parseRegex for Text.Regex.ZOVI.Text failed:" and the
// parser's message in its Left; `makeRegexM` and `makeRegexOptsM` hand "parseRegex for
// Text.Regex.ZOVI.String failed:" and the message
// to the caller's `fail` (any MonadFail tag M); `makeRegex` and
// `makeRegexOpts` raise `MakeRegexError`, a platform::Error of text
// "makeRegexOpts failed" that keeps the M forms' text as its `reason()`
// (and in `what()`); `matchM`
// fails with "regex failed to match". A pattern past one of the compiler's
// size limits: `compile` gives the compiler's text in its Left, the M forms
// hand it to `fail`, and `makeRegex` and `makeRegexOpts` raise the same
// `MakeRegexError`, the compiler's text as its `reason()`.
//
// Thread-safety: every function is pure; a Regex may be used by any number
// of threads at once, and is the same whichever front end compiled it.
#pragma once

#include <Text/Regex/ZOVI/detail/FrontEnd.hpp>

namespace Text::Regex::ZOVI::Text {

OSTREL_FRONT_END_FUNCTIONS(platform::Text)

}  // namespace Text::Regex::ZOVI::Text
