// Text/Regex/ZOVI/Sequence.hpp — POSIX extended regular expressions over
// sequences of characters (platform::Seq<char32_t>): patterns and inputs
// are sequences, offsets and lengths count elements, and every text a
// match gives is cut by the sequence's own prefix and suffix operations
// (sharing the input's nodes; no character is copied).
//
//   namespace zq = Text::Regex::ZOVI::Sequence;
//   auto seqOf = [](std::u32string_view s) { return platform::seq::fromList(std::vector<char32_t>(s.begin(), s.end())); };
//   zq::Regex r = zq::makeRegex(seqOf(U"b(c)"));
//   zq::matchOnce(r, seqOf(U"abcd"));        // [(1,2),(2,1)]
//   zq::match(r, seqOf(U"abcd"));            // fromList "bc"
//
// Failures: `compile` gives "parseRegex for Text.Regex.ZOVI.Sequence failed:" and the
// parser's message in its Left; `makeRegexM` and `makeRegexOptsM` hand that same text
// to the caller's `fail` (any MonadFail tag M); `makeRegex` and
// `makeRegexOpts` raise `MakeRegexError`, a platform::Error of text
// "makeRegexOpts failed" that keeps the M forms' text as its `reason()`
// (and in `what()`); `matchM`
// fails with "regex failed to match". A pattern past one of the compiler's
// size limits: `compile` gives the compiler's text in its Left, the M forms
// hand it to `fail`, and `makeRegex` and `makeRegexOpts` raise the same
// `MakeRegexError`, the compiler's text as its `reason()`.
// makeRegex and its kin compile through the tagged NFA and the DFA built
// from it, to the same Regex as compile.
//
// Thread-safety: every function is pure; a Regex may be used by any number
// of threads at once, and is the same whichever front end compiled it.
#pragma once

#include <Text/Regex/ZOVI/detail/FrontEnd.hpp>

namespace Text::Regex::ZOVI::Sequence {

OSTREL_FRONT_END_FUNCTIONS(platform::Seq<char32_t>)

}  // namespace Text::Regex::ZOVI::Sequence
