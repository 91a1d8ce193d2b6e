// Text/Regex/ZOVI/RirIZO/Engine_NC.hpp — every leftmost-longest,
// non-overlapping match of a regex, whole matches only (no groups).
//
// One forward pass over the DFA: each NFA state of the current DFA state
// holds the offset at which its attempt began, attempts begin at every
// offset, the earliest beginning wins where attempts meet. Finished matches
// wait until no live attempt can replace them and are then released, batch
// by batch (MatchList.hpp). Offsets count from the start of the whole text:
// `offset` is that of the input's first element and `previous` the
// character before it (newline at the start of a text).
//
//   auto ms = Engine_NC::execMatch(r, 0, U'\n', std::u32string_view(U"baa"));
//   // for "a*": (0,0), (1,2), (3,0); the first in a batch of its own
//
// Every match array has element 0 only, even when the regex has groups.
// `eachMatch` gives each of those matches to a function, as its offset and
// length, in order, without making match arrays; `firstMatch` gives the
// first of them, walking no further than its release.
//
// Past its first few hundred elements a call walks tables, made as the walk
// reaches them, where a step costs a lookup and stretches that change
// nothing but the offset are stepped over at once; the answers are those of
// the plain walk. The tables (up to a size) stay with the compiled regex, and
// once its calls have walked those few hundred elements in all, each later
// call walks them from its start. `detail::execMatchAfter` and
// `detail::eachMatchAfter` say after how many elements (negative: never),
// for tests that hold the two walks to the same answers. On strict bytes
// from the start of a text, where the tables' walk stops often and most
// inputs hold no match (many short lines, one call each), `eachMatch` and
// `firstMatch` first ask the tester (Tester.hpp), which keeps no offsets,
// and walk only an input it finds a match in.
// Thread-safety: calls are independent; a result list may be shared.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <ostrel/export.hpp>

namespace Text::Regex::ZOVI::RirIZO::Engine_NC {

#define OSTREL_ENGINE_DECL(In)                                                                             \
  OSTREL_API MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input); \
  OSTREL_API void eachMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input, \
                            const WholeMatchFn& use);                                                  \
  OSTREL_API std::optional<std::pair<Common::Position, std::int64_t>> firstMatch(                          \
      const Common::Regex& r, Common::Position offset, char32_t previous, In input);
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DECL)
#undef OSTREL_ENGINE_DECL

namespace detail {
#define OSTREL_ENGINE_DECL(In)                                                                              \
  OSTREL_API MatchList execMatchAfter(const Common::Regex& r, Common::Position offset, char32_t previous,     \
                                      In input, std::int64_t plain);                                        \
  OSTREL_API void eachMatchAfter(const Common::Regex& r, Common::Position offset, char32_t previous, In input, \
                                 const WholeMatchFn& use, std::int64_t plain);
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DECL)
#undef OSTREL_ENGINE_DECL
}  // namespace detail

}  // namespace Text::Regex::ZOVI::RirIZO::Engine_NC
