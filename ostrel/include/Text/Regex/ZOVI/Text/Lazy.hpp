// Text/Regex/ZOVI/Text/Lazy.hpp — POSIX extended regular expressions over
// lazy texts (platform::LazyText, text chunks produced on demand): offsets
// and lengths count characters across chunks. A match reads the chunks only
// as far as it needs; matchAllText walks the input once, each text sharing
// the input's chunks.
//
//   namespace zu = Text::Regex::ZOVI::Text::Lazy;
//   using platform::LazyText, platform::Text;
//   auto in = LazyText::fromChunks({Text::pack(U"ab"), Text::pack(U"cd")});
//   zu::matchCount(zu::makeRegex(LazyText::pack(U"[bc]")), in);   // 2
//
// Failures: `compile` gives "parseRegex for Text.Regex.ZOVI.Text.Lazy failed:" and the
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

namespace Text::Regex::ZOVI::Text::Lazy {

OSTREL_FRONT_END_FUNCTIONS(platform::LazyText)

}  // namespace Text::Regex::ZOVI::Text::Lazy
