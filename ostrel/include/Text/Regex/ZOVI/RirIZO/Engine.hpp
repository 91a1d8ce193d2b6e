// Text/Regex/ZOVI/RirIZO/Engine.hpp — every leftmost-longest,
// non-overlapping match of a regex, with the position of every group.
//
// One forward pass over the tagged DFA: each NFA state of the current DFA
// state holds one attempt (its tag positions and orbit log); attempts begin
// at every offset; where attempts meet, the one whose history ranks best
// (Winner.hpp) stays. Finished matches wait until no live attempt can
// replace them and are then released, batch by batch (MatchList.hpp).
//
// `execMatch` is the one entry of the front ends: it runs the engine that
// the regex calls for. With `captureGroups` on and at least one group, a
// capturing engine (this one, or Engine_FA.hpp for a front-anchored regex);
// otherwise one of the engines without groups (Engine_NC.hpp,
// Engine_NC_FA.hpp), whose match arrays hold element 0 only.
// `runCapturingEngine` runs this engine whatever the regex's options.
// `eachWholeMatch` gives the whole matches, groups aside, to a function as
// offset and length, in order, without making match arrays. `eachMatch`
// gives the matches of `execMatch`, in order, each as the spans of its
// match array; with groups and a regex not front-anchored it makes no match
// arrays or batches on the way (otherwise it reads `execMatch`'s list).
// `firstMatch` is the head of `execMatch`'s list, found without the list:
// the walk goes no further than the first match's release.
//
// With groups, the matches of a regex that is not front-anchored are found
// in two walks: the whole matches by the engine without groups, then the
// groups of each by a walk of the one attempt begun at its start, up to its
// end. `runCapturingEngine` finds both in one walk; the results are equal.
// `firstMatch` of an expression whose attempts begin only at line starts,
// on an input that begins a line, walks the attempt begun at its front
// alone first: a match there is the first, found with its groups in that
// one walk (the walk of every attempt follows only where there is none).
//
// Offsets count from the start of the whole text: `offset` is that of the
// input's first element and `previous` the character before it (newline at
// the start of a text). Line anchors follow the regex's `multiline` option.
//
//   auto ms = Engine::runCapturingEngine(r, 0, U'\n', std::u32string_view(U"b"));
  // for "(a)|b" on "b": [(0,1),(-1,0)]
//
// Internal inconsistencies raise Common::common_error with the module
// "Text.Regex.ZOVI.RirIZO.Engine"; a compiled regex never produces them.
// Thread-safety: calls are independent; a result list may be shared.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <ostrel/export.hpp>

#include <cstdint>

namespace Text::Regex::ZOVI::RirIZO::Engine {

#define OSTREL_ENGINE_DECL(In)                                                                                       \
  OSTREL_API MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input); \
  OSTREL_API MatchList runCapturingEngine(const Common::Regex& r, Common::Position offset, char32_t previous, In input); \
  OSTREL_API void eachWholeMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input, \
                                 const WholeMatchFn& use);                                                   \
  OSTREL_API void eachMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input,      \
                            const MatchFn& use);                                                                   \
  OSTREL_API std::optional<MatchArray> firstMatch(const Common::Regex& r, Common::Position offset, char32_t previous, \
                                                  In input);
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DECL)
#undef OSTREL_ENGINE_DECL

/// How many tag arrays the steps of the capturing walks on this thread have
/// copied from one attempt into another, so far: a measure of their work.
/// A step hands each attempt's array on to the last state that takes it up
/// and copies it only for the others.
OSTREL_API std::uint64_t stepCopies() noexcept;

}  // namespace Text::Regex::ZOVI::RirIZO::Engine
