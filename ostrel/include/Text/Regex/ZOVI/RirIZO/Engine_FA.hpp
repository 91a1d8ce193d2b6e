// Text/Regex/ZOVI/RirIZO/Engine_FA.hpp — the longest match at the
// front of the input of a front-anchored regex, with its groups.
//
// One forward pass from `offset`, keeping one attempt per NFA state and
// the last winner; it stops at the end of the input or the first dead
// state, whose input beyond is never read. The result holds at most one
// match.
// Offsets count from the start of the whole text: `offset` is that of the
// input's first element and `previous` the character before it (newline at
// the start of a text). Line anchors follow the regex's `multiline` option.
//
//   auto ms = Engine_FA::execMatch(r, 0, U'\n', std::u32string_view(U"b"));
  // for "^(a*)b" on "aab": [(0,3),(0,2)]
//
// Internal inconsistencies raise Common::common_error with the module
// "Text.Regex.ZOVI.RirIZO.Engine_FA"; a compiled regex never produces them.
// Thread-safety: calls are independent; a result list may be shared.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <ostrel/export.hpp>

namespace Text::Regex::ZOVI::RirIZO::Engine_FA {

#define OSTREL_ENGINE_DECL(In) \
  OSTREL_API MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input);
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DECL)
#undef OSTREL_ENGINE_DECL

}  // namespace Text::Regex::ZOVI::RirIZO::Engine_FA
