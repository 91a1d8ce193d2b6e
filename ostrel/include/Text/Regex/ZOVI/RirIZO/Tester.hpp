// Text/Regex/ZOVI/RirIZO/Tester.hpp — whether a compiled regex matches
// anywhere in an input (at its start, for a front-anchored regex).
//
// One walk over the DFA, no positions kept: the answer comes as soon as an
// accepting state is reached, without reading the rest of the input. The
// walk counts from the start of the input, with newline as the character
// before it. Line anchors follow the regex's `multiline` option away from
// the front; a front-anchored regex takes the single-line rules.
//
//   Common::Regex r = ZOVI::patternToRegex(parsed, opts, Common::defaultExecOpt);
//   Tester::matchTest(r, std::u32string_view(U"xxab"));   // true for "ab"
//
// Thread-safety: pure; any number of calls may share one Regex.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <ostrel/export.hpp>

namespace Text::Regex::ZOVI::RirIZO::Tester {

#define OSTREL_TESTER_DECL(In) OSTREL_API bool matchTest(const Common::Regex& r, In input);
OSTREL_FOR_EACH_INPUT(OSTREL_TESTER_DECL)
#undef OSTREL_TESTER_DECL

}  // namespace Text::Regex::ZOVI::RirIZO::Tester
