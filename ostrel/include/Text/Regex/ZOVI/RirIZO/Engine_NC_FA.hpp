// Text/Regex/ZOVI/RirIZO/Engine_NC_FA.hpp — the longest match at the front
// of the input, whole match only, for a front-anchored regex.
//
// One forward pass from `offset`, remembering the last offset where the DFA
// accepted and stopping at the first dead state (input beyond it is never
// read). Assertions take the single-line rules whatever the regex's
// options; the character before the front counts as a newline, whatever
// `previous` says. The result holds at most one match.
//
//   auto ms = Engine_NC_FA::execMatch(r, 0, U'\n', std::u32string_view(U"aab"));
//   // for "^a*": (0,2)
//
// Thread-safety: pure; calls are independent.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <ostrel/export.hpp>

namespace Text::Regex::ZOVI::RirIZO::Engine_NC_FA {

#define OSTREL_ENGINE_DECL(In) \
  OSTREL_API MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input);
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DECL)
#undef OSTREL_ENGINE_DECL

}  // namespace Text::Regex::ZOVI::RirIZO::Engine_NC_FA
