// Text/Regex/ZOVI/ZOVI.hpp — the tagged DFA, built lazily over the tagged
// NFA, its transition instructions and orbit changes, and the assembly of
// the compiled `Regex`.
//
// Guide
//   - `patternToRegex(parsed, compOptions, execOptions)`: the compiler's
//     entry (the NFA construction, then `nfaToDFA`). After the limits of the
//     NFA construction it checks one more: the most NFA states one attempt
//     may stand in at once, as `detail::attemptWidth` bounds it from the
//     parsed tree, may not pass `kMaxAttemptWidth`, 256, or the number of
//     the tree's nodes where that is more (about the pattern's length, so a
//     long list of alternatives, whose width is its count, always compiles;
//     `detail::attemptWidthLimit`) (a text of one length is left before
//     what follows it begins; what follows a part of several lengths is
//     entered at each of them, up to its own number of states; alternatives
//     add up; a star of passes of several lengths stands anywhere in its
//     body). Every DFA state a walk meets holds such an attempt whole, and
//     building one costs in proportion to it: at the limit, `a{1,255}a{1,255}`
//     and `[a-z]{1,255}[0-9]{1,255}` (256) or `(a{1,16}){1,16}` (241) take
//     0.1 to 0.25 s on 256 × `a` in an optimised build, and the widths grow
//     as the square of the count (`(a{1,n}){1,n}`: n² - n + 1, refused from
//     n = 17 on) or with the number of parts side by side. A wider pattern
//     raises Refusal "patternToRegex: the pattern is too large to compile
//     (one attempt may stand in N of its NFA states at once, past the limit
//     of L; bound repetitions of varying length more tightly)", which the
//     front ends' `compile` gives in its Left. The bound is structural: it
//     does not look at the characters, so `(ab|c){0,500}d` (1,500) is refused
//     although its texts fix each attempt's place.
//   - `nfaToDFA` (packed and unpacked): the Regex of an NFA. Its state trie
//     (`regex_trie`) holds one DFA state per ascending list of NFA state
//     indices, built the first time a match (or `examineDFA`) reaches it: the
//     state of [k1..kn] is `joinDFA` of the state of [k1..kn-1] and
//     `singletonDFA(kn)`; the empty list is `deadDFA()`. A list that shares
//     little with the one built before it is built at once from its single
//     states, to the same state, without building its prefixes; either way a
//     state costs time in proportion to its own size.
//   - A state's tree is converted from the NFA trees (`convertQT`,
//     `convertDestMap`) and joined (`joinDT`, `joinCharTables`,
//     `joinTransition`) when the state is built; the states a transition
//     leads to are looked up when the transition is first followed.
//   - Instructions: `compileUpdates` (tag updates to position actions and
//     orbit changes), `bestTrans` (the candidate the tag policies prefer,
//     `DoPa` breaking a full tie), `compareWith` and `choose`.
//   - Inspection: `flattenDT`, `dfaMap`, `examineDFA` (builds every state
//     reachable through trans_many: possibly exponential in the NFA's size).
//
//   using namespace Text::Regex::ZOVI;
//   auto parsed = ReadRegex::parseRegex(U"a|b").right();
//   Common::Regex r = ZOVI::patternToRegex(parsed, Common::blankCompOpt, Common::defaultExecOpt);
//   ZOVI::examineDFA(r);   // "Number of reachable DFA states: 3\n..."
//   ZOVI::setStateBudget(r, std::size_t{8} << 20);   // its matches keep at most 8 MiB of states
//
// Memory: a Regex's DFA grows only with the states that matches reach; each
// state costs memory in proportion to its own size (its NFA states and
// their transitions), never to the whole NFA. Matches keep at most a budget
// of states: `kDefaultStateBudget`, 32 MiB, unless `setStateBudget(r,
// bytes)` gives r (and its copies) another (the compile options have no
// room for it: their text form is fixed). A match that needs a state past
// the budget goes on without building it: it steps the NFA states of the
// state it stands in one by one, through the states of one NFA state each
// (always built), and takes the built states again where it meets them;
// the engines with groups make such a state for the step alone and let it
// go. The answers are the same, in time linear in the text (the pattern's
// attempt width per element); such steps cost more than a built state's.
// What a state keeps is estimated as it is built (`detail::stateBytes`),
// and the budget is asked before each: the states pass it by at most the
// last one each matching thread built, with the prefixes built on the way
// to it. `examineDFA`,
// `dfaMap`, `regex_trie`'s lookups and trans_many / trans_single read on a
// state build what they reach, whatever the budget.
// Everything is freed with the last copy of the Regex (or of its trie).
// The engines keep a few working
// records with it between calls (`regex_runs`: memo tables of the steps
// they have worked out, the tables of the walk without groups up to 256 of
// its states, the tester's table up to 4,096 rows, scratch arrays), so that
// a call on a short input makes no tables again; they go with it too.
//
// Thread-safety: one Regex may be used by any number of threads at once.
// Each state is built at most once, by the first thread that needs it,
// under the Regex's build lock, and published complete (release/acquire);
// the same index set always gives the identical state object. Transition
// targets and the engines' flat tables are publish-once slots. Once the
// states a match needs exist, matching takes no lock: a call takes its
// working records from a few atomic slots and hands them back (with more
// calls at once than slots, the others make their own). An internal error
// while building leaves the slot empty; the next use raises it again.
//
// Internal inconsistencies raise Common::common_error with module
// "Text.Regex.ZOVI.ZOVI"; the NFA construction never produces them.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/CorePattern.hpp>
#include <Text/Regex/ZOVI/TNFA.hpp>
#include <ostrel/export.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::ZOVI {

using Common::Action;
using Common::AlterOrbit;
using Common::DFA;
using Common::DoPa;
using Common::DT;
using Common::Index;
using Common::Instructions;
using Common::QT;
using Common::Regex;
using Common::StateTrie;
using Common::Tag;
using Common::Transition;
using CorePattern::GroupTable;
using CorePattern::TagTable;
using CorePattern::UpdateList;
using TNFA::DestMap;
using TNFA::StateArray;

// ---- instructions --------------------------------------------------------------------

OSTREL_API Instructions compileUpdates(const UpdateList& updates);

using PosEntry = std::pair<Tag, Action>;
/// One tag's comparison under its policy; greater prefers the left entry.
OSTREL_API platform::Ordering choose(const TagTable& policies, const std::optional<PosEntry>& left,
                                     const std::optional<PosEntry>& right);
/// Both lists (ascending tags) walked together; the first unequal choice.
template <class Choose>
platform::Ordering compareWith(Choose&& chooseFn, const std::vector<PosEntry>& xs, const std::vector<PosEntry>& ys) {
  std::size_t i = 0, j = 0;
  while (i < xs.size() || j < ys.size()) {
    platform::Ordering r;
    if (j == ys.size() || (i < xs.size() && xs[i].first < ys[j].first)) {
      r = chooseFn(std::optional<PosEntry>(xs[i++]), std::optional<PosEntry>());
    } else if (i == xs.size() || ys[j].first < xs[i].first) {
      r = chooseFn(std::optional<PosEntry>(), std::optional<PosEntry>(ys[j++]));
    } else {
      r = chooseFn(std::optional<PosEntry>(xs[i++]), std::optional<PosEntry>(ys[j++]));
    }
    if (r != platform::Ordering::EQ) return r;
  }
  return chooseFn(std::optional<PosEntry>(), std::optional<PosEntry>());
}
/// The candidate the policies prefer, compiled.
OSTREL_API std::pair<DoPa, Instructions> bestTrans(const TagTable& policies,
                                                   const std::vector<Common::StateEntry>& candidates);

// ---- the DFA construction -------------------------------------------------------------

/// One construction: the NFA (start index, states, tag policies), the
/// storage of its DFA states and its state trie. Shared by the Regex.
class DFAEnv;
OSTREL_API std::shared_ptr<const DFAEnv> makeDFAEnv(Index start, StateArray states, TagTable tags);
/// The construction's state trie; it keeps the construction alive.
OSTREL_API StateTrie stateTrie(const std::shared_ptr<const DFAEnv>& env);

/// The state of no NFA states; leads to itself. One for the process.
OSTREL_API DFA deadDFA();
OSTREL_API DFA singletonDFA(const DFAEnv& env, Index i);
OSTREL_API DT convertQT(const DFAEnv& env, Index source, const QT& tree);
OSTREL_API Transition convertDestMap(const DFAEnv& env, Index source, const DestMap& dm);
OSTREL_API DFA joinDFA(const DFAEnv& env, DFA d1, DFA d2);
OSTREL_API DT joinDT(const DFAEnv& env, const DT& x, const DT& y);
OSTREL_API Common::CharTransitions joinCharTables(const DFAEnv& env, const Common::DTSimple& x, const Common::DTSimple& y);
OSTREL_API Transition joinTransition(const DFAEnv& env, const Transition& t, const Transition& u);

// ---- assembly --------------------------------------------------------------------------

/// The most NFA states one attempt may stand in at once (detail::attemptWidth)
/// in a pattern patternToRegex compiles, unless its tree has more nodes than
/// this (detail::attemptWidthLimit); a wider one is refused.
inline constexpr std::int64_t kMaxAttemptWidth = 256;

OSTREL_API Regex patternToRegex(const CorePattern::ParsedPattern& parsed, const Common::CompOption& options,
                                const Common::ExecOption& execOptions);
OSTREL_API Regex nfaToDFA(const std::tuple<std::pair<Index, StateArray>, TagTable, GroupTable>& nfa,
                          const Common::CompOption& options, const Common::ExecOption& execOptions);
/// The ten fields of the Regex, in declaration order.
using RegexFields = std::tuple<DFA, Index, std::pair<Index, Index>, std::pair<Tag, Tag>, StateTrie, TagTable,
                               GroupTable, bool, Common::CompOption, Common::ExecOption>;
OSTREL_API RegexFields nfaToDFAUnpacked(Index start, const StateArray& states, const TagTable& tags,
                                        const GroupTable& groups, const Common::CompOption& options,
                                        const Common::ExecOption& execOptions);

/// The most memory, in bytes, that the matches of one compiled expression
/// let its DFA states keep, unless `setStateBudget` says otherwise.
inline constexpr std::size_t kDefaultStateBudget = std::size_t{32} << 20;
/// Sets the budget of r's DFA states, for r and every copy of it (they share
/// their states); takes effect at once, from any thread. States built before
/// stay; a lower budget only stops more from being kept.
OSTREL_API void setStateBudget(const Regex& r, std::size_t bytes);
OSTREL_API std::size_t stateBudget(const Regex& r);

OSTREL_API bool frontAnchoredDT(const DT& dt);
OSTREL_API bool losingDT(const DT& dt);
OSTREL_API bool losingTransition(const Transition& t);

/// The trans_many targets of a tree: dt_other's, then dt_trans's by
/// ascending character; both branches of a test, in order.
OSTREL_API std::vector<DFA> flattenDT(const DT& dt);
/// Every state reachable through trans_many, keyed by its ascending d_id.
OSTREL_API std::map<std::vector<Index>, DFA> dfaMap(DFA start);
OSTREL_API std::string examineDFA(const Regex& r);

namespace detail {
/// A bound, from the parsed tree, of how many NFA states one attempt that
/// begins at one place may stand in at once (see kMaxAttemptWidth).
OSTREL_API std::int64_t attemptWidth(const Pattern::Pattern& pattern);
/// The width patternToRegex allows the pattern: kMaxAttemptWidth, or the
/// number of distinct nodes of its tree where that is more.
OSTREL_API std::int64_t attemptWidthLimit(const Pattern::Pattern& pattern);
/// Raises patternToRegex's Refusal when the pattern is wider than
/// attemptWidthLimit; every way of compiling a pattern into a Regex checks it.
OSTREL_API void checkAttemptWidth(const Pattern::Pattern& pattern);
/// How many DFA states the Regex's construction has built so far.
OSTREL_API std::size_t statesBuilt(const Regex& r);
/// What the states built so far keep, in bytes (the estimate the budget
/// is held to).
OSTREL_API std::size_t stateBytes(const Regex& r);
}  // namespace detail

}  // namespace Text::Regex::ZOVI::ZOVI
