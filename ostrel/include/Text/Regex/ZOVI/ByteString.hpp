// Text/Regex/ZOVI/ByteString.hpp — POSIX extended regular expressions over
// strict byte strings: each byte is matched as the character of its code
// (0-255), on the pattern side and the input side; nothing is decoded, so
// the two bytes of a UTF-8 character match as two characters. Offsets and
// lengths count bytes; every text a match gives is a view of the input's
// buffer (no byte is copied).
//
//   namespace zb = Text::Regex::ZOVI::ByteString;
//   zb::Regex r = zb::makeRegex(platform::ByteString::pack("\xC3\xA9"));
//   zb::matchOnce(r, platform::ByteString::pack("x\xC3\xA9"));   // [(1,2)]
//   zb::matchCount(r, platform::ByteString::pack("\xE9"));        // 0
//
// Failures: `compile` gives "parseRegex for Text.Regex.ZOVI.ByteString failed:" and the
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

namespace Text::Regex::ZOVI::ByteString {

OSTREL_FRONT_END_FUNCTIONS(platform::ByteString)

}  // namespace Text::Regex::ZOVI::ByteString
