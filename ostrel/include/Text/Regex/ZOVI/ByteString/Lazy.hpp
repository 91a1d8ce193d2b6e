// Text/Regex/ZOVI/ByteString/Lazy.hpp — POSIX extended regular expressions
// over lazy byte strings (chunks produced on demand): bytes are matched as
// the characters of their codes (0-255), nothing decoded; offsets and
// lengths count bytes across chunks. A match reads the chunks only as far as
// it needs; matchAllText walks the input once, each text sharing the
// input's chunks.
//
//   namespace zl = Text::Regex::ZOVI::ByteString::Lazy;
//   using platform::ByteString, platform::LazyByteString;
//   auto in = LazyByteString::fromChunks({ByteString::pack("ab"), ByteString::pack("cd"), ByteString::pack("e")});
//   zl::matchAllText(zl::makeRegex(LazyByteString::fromStrict(ByteString::pack("bcd"))), in);
//   // [[("bcd",(1,3))]]
//
// Failures: `compile` gives "parseRegex for Text.Regex.ZOVI.ByteString.Lazy failed:" and the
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

namespace Text::Regex::ZOVI::ByteString::Lazy {

OSTREL_FRONT_END_FUNCTIONS(platform::LazyByteString)

}  // namespace Text::Regex::ZOVI::ByteString::Lazy
