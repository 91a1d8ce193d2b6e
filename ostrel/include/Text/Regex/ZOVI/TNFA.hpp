// Text/Regex/ZOVI/TNFA.hpp — the tagged-NFA construction: the algebra of
// transition trees (`QT`), continuations, state allocation, the
// one-character transitions, the per-node steps and `patternToNFA`.
//
// Guide
//   - Transition trees (`QT` of Text/Regex/ZOVI/Common.hpp): `emptyQT`,
//     `isEmptyQT`, `joinDest`, `combineQT` with a win policy
//     (`concatWins`, `firstWinUnlessEmpty`, `secondWin`), `combineUnion`,
//     `combineFirst`, `mergeCharTables`, `pruneTesting`, `prependUpdates`,
//     `collectTests`, `guardByTest`, `dominate`, `nullGuardKeep`,
//     `nullGuardEmpty`. Along every path of a tree the tests strictly
//     ascend in the order of `WhichTest`; every operation keeps that.
//     Trees are persistent: results share every subtree they leave alone.
//   - Continuations: `Cont` (pending tasks and a target that is a state or a
//     tree), `NullCont` (the three-part continuation of nullable paths) and
//     their pushes; `contToQT`, `guardCont`, `nullContToCont`.
//   - `BuildState` and `allocState`: states are numbered 0, 1, ... in the
//     order they are allocated.
//   - `CharEnv`: what one compilation fixes for its one-character
//     transitions (case folding, the newline rule of `multiline`);
//     `charTargets`, `acceptTrans`, `oneCharTrans`.
//   - The per-node steps, run from the end of the pattern to its start:
//     `getTransTagged` / `getTransTagless` (every node shape), `loopTrans` /
//     `loopTransTagless` (the consuming passes of a repetition's body),
//     `actNullableTagged` / `actNullableTagless` / `actStep` (nullable
//     parts inside a body, on a `NullCont`), `finishStart`.
//   - `patternToNFA(options, parsed)`: the start index, the state array
//     (bounds (0, n-1), element i has q_id i), the tag and group tables of
//     `patternToQ`. The lazy DFA builds on exactly these four values: every
//     target index of every table is within the array's bounds.
//
// Knots. A repetition's body leads back to the repetition's loop, which is
// made from the body. Inside one construction, tables are computed on
// demand and a loop state's index is reserved when the loop is allocated
// (after the body's states); at the end every state's table is forced, in
// index order. The final tables name states by index only. Needing a
// table before the step that defines it has run is an internal error.
//
//   using namespace Text::Regex::ZOVI;
//   TNFA::BuildState s;
//   TNFA::Cont k{{}, TNFA::emptyQT()};
//   TNFA::CharEnv env(Common::defaultCompOpt, root);     // root: the core pattern
//   auto [k2, s2] = TNFA::oneCharTrans(env, {}, {}, {}, {}, Pattern::PChar{Common::DoPa{1}, U'a'}, k, s);
//   // k2's target: a tree taking 'a' to state 0; s2.nextIndex == 1
//
//   auto [start, states, tags, groups] =
//       TNFA::patternToNFAUnpacked(Common::defaultCompOpt, ReadRegex::parseRegex(U"ab").right());
//   // states 0 (match end), 1 (b -> 0), 2 (a -> 1); start == 2
//
// Internal inconsistencies raise Common::common_error with module
// "Text.Regex.ZOVI.TNFA".
//
// Thread-safety: values are immutable and shared; every operation is a
// pure function; any thread may use them.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/CorePattern.hpp>
#include <Text/Regex/ZOVI/Pattern.hpp>
#include <ostrel/export.hpp>

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace Text::Regex::ZOVI::TNFA {

using Common::DoPa;
using Common::Index;
using Common::QNFA;
using Common::QT;
using Common::Tag;
using Common::TagTask;
using Common::TagUpdate;
using Common::WhichTest;
using CorePattern::NullView;
using CorePattern::SetTestInfo;
using CorePattern::UpdateList;
using Data::IntMap::CharMap2::CharMap;
using Data::IntSet::EnumSet2::EnumSet;

/// Target state index -> entries (position, updates).
using DestMap = Common::NfaMoves;
/// A set of test kinds.
using TestSet = EnumSet<WhichTest>;

// ---- transition trees ------------------------------------------------------------------

/// The tree of no transitions that cannot accept; one shared constant.
OSTREL_API const QT& emptyQT();
OSTREL_API bool isEmptyQT(const QT& t) noexcept;

/// Key-wise union; a's entries before b's for a common target.
OSTREL_API DestMap joinDest(const DestMap& a, const DestMap& b);

/// How the accepting lists of two merged leaves combine.
using WinPolicy = UpdateList (*)(const UpdateList& first, const UpdateList& second);
OSTREL_API UpdateList concatWins(const UpdateList& w1, const UpdateList& w2);
OSTREL_API UpdateList firstWinUnlessEmpty(const UpdateList& w1, const UpdateList& w2);
OSTREL_API UpdateList secondWin(const UpdateList& w1, const UpdateList& w2);

/// Both tables merged: every character keeps what it led to in each tree,
/// its own entry or the tree's default. One ascending walk.
OSTREL_API CharMap<DestMap> mergeCharTables(const CharMap<DestMap>& t1, const DestMap& o1, const CharMap<DestMap>& t2,
                                            const DestMap& o2);
/// A Testing node whose two branches are equal is its branch.
OSTREL_API QT pruneTesting(const QT& n);
OSTREL_API QT combineQT(WinPolicy policy, const QT& q1, const QT& q2);
OSTREL_API QT combineUnion(const QT& q1, const QT& q2);
OSTREL_API QT combineFirst(const QT& q1, const QT& q2);

OSTREL_API QT prependUpdates(const UpdateList& u, const QT& t);
OSTREL_API TestSet collectTests(const QT& t, const TestSet& s);
/// t where the test holds, the empty tree where it fails.
OSTREL_API QT guardByTest(std::pair<WhichTest, DoPa> test, const QT& t);
/// win (after the updates u) wherever every assertion of sti holds, lose elsewhere.
OSTREL_API QT dominate(const QT& win, const QT& lose, const SetTestInfo& sti, const UpdateList& u);
OSTREL_API QT nullGuardKeep(const NullView& view, const QT& t);
OSTREL_API QT nullGuardEmpty(const NullView& view, const QT& t);

// ---- continuations ------------------------------------------------------------------------

/// Tag tasks, performed head first.
using TaskList = std::vector<std::pair<Tag, TagTask>>;

inline std::pair<Tag, TagUpdate> asPreUpdate(const std::pair<Tag, TagTask>& t) noexcept {
  return {t.first, Common::PreUpdate(t.second)};
}
inline std::pair<Tag, TagUpdate> asPostUpdate(const std::pair<Tag, TagTask>& t) noexcept {
  return {t.first, Common::PostUpdate(t.second)};
}
inline std::pair<Tag, TagTask> taskOf(const std::pair<Tag, TagUpdate>& u) noexcept { return {u.first, u.second.task}; }

/// What must happen once a node has matched: tasks still owed, and where
/// the match goes next (a numbered state, or a tree not yet a state).
struct Cont {
  TaskList contTasks;
  std::variant<QNFA, QT> contTarget;
};
inline const QNFA* targetState(const Cont& k) noexcept { return std::get_if<QNFA>(&k.contTarget); }
/// The target's tree: the state's q_qt, or the tree itself.
OSTREL_API const QT& targetTree(const Cont& k) noexcept;

OSTREL_API Cont pushTag(Tag tag, const Cont& k);
OSTREL_API Cont pushGroupSets(const std::vector<Tag>& tags, const Cont& k);
OSTREL_API Cont pushGroupResets(const std::vector<Tag>& tags, const Cont& k);
OSTREL_API Cont pushUpdatesAsTasks(const UpdateList& u, const Cont& k);
/// The target's tree with the pending tasks as pre-updates of everything it does.
OSTREL_API QT contToQT(const Cont& k);
/// The target's tree (a state's included) under the test; tasks stay pending.
OSTREL_API Cont guardCont(std::pair<WhichTest, DoPa> test, const Cont& k);

/// The continuation of the nullable-path construction.
struct NullCont {
  Cont ncCont;
  std::optional<Cont> ncAlt;
  std::optional<std::pair<TaskList, QNFA>> ncReady;
};
OSTREL_API NullCont pushTagAll(std::optional<Tag> tag, const NullCont& n);
OSTREL_API NullCont pushGroupSetsAll(const std::vector<Tag>& tags, const NullCont& n);
OSTREL_API NullCont pushGroupResetsAll(const std::vector<Tag>& tags, const NullCont& n);
OSTREL_API Cont nullContToCont(const NullCont& n);

// ---- state allocation ------------------------------------------------------------------------

/// The construction state: the next index and the states allocated so far
/// (keyed by index, so ascending order is allocation order). Persistent:
/// an allocation shares everything allocated before it.
struct BuildState {
  Index nextIndex = 0;
  platform::IntMap<QNFA> builtStates;
};
/// A new state holding `table`, numbered nextIndex. At the largest index
/// raises the platform's successor-overflow error.
OSTREL_API std::pair<QNFA, BuildState> allocState(const QT& table, const BuildState& state);

// ---- one-character transitions ------------------------------------------------------------------

/// What one compilation fixes for all its one-character transitions: the
/// options, the dot's table, and the whole core pattern (for the text of
/// the internal error). Build it once per compilation.
class OSTREL_API CharEnv {
 public:
  CharEnv(const Common::CompOption& options, CorePattern::Q whole);
  const Common::CompOption& options() const noexcept { return options_; }
  /// Newline to no transition under multiline; empty otherwise.
  const CharMap<DestMap>& dotTable() const noexcept { return dotTable_; }
  /// The same table as a leaf keeps it (null when empty).
  const Common::SharedCharMoves& dotChars() const noexcept { return dotChars_; }
  const CorePattern::Q& whole() const noexcept { return whole_; }

 private:
  Common::CompOption options_;
  CharMap<DestMap> dotTable_;
  Common::SharedCharMoves dotChars_;
  CorePattern::Q whole_;
};

/// Every character of `chars` (ascending, distinct) to dest; without
/// caseSensitive a letter stands for its upper- and lower-case mappings.
OSTREL_API CharMap<DestMap> charTargets(const CharEnv& env, const DestMap& dest, const std::vector<char32_t>& chars);
/// The Simple tree that takes the characters of `pattern` to state i with `updates`.
OSTREL_API QT acceptTrans(const CharEnv& env, const UpdateList& updates, const Pattern::Pattern& pattern, Index i);
/// The transition of a OneChar node (its preReset, preTag, postTag, postSet
/// and pattern) into the continuation k: a continuation with no tasks whose
/// target is the tree; k's target becomes a state first when it is a tree.
OSTREL_API std::pair<Cont, BuildState> oneCharTrans(const CharEnv& env, const std::vector<Tag>& resets,
                                                    std::optional<Tag> pre, std::optional<Tag> post,
                                                    const std::vector<Tag>& sets, const Pattern::Pattern& pattern,
                                                    const Cont& k, const BuildState& state);

// ---- the per-node construction ------------------------------------------------------------
//
// Each step below runs one construction of its own: it starts from the
// given continuation and BuildState, and gives back values in which every
// table is computed (states allocated by the step included). `env` carries
// the options (lastStarGreedy) and the whole core pattern for the texts of
// the internal errors.

/// wants is WantsQNFA or WantsBoth.
OSTREL_API bool wantsState(const CorePattern::Q& q) noexcept;
/// A continuation with no tasks whose target is the tree t.
OSTREL_API Cont treeCont(const QT& t);
/// The updates of the first null-view entry when it needs no assertion.
OSTREL_API std::optional<UpdateList> untestedNullUpdates(const CorePattern::Q& q);
/// The orbit operations; each is the identity under lastStarGreedy.
OSTREL_API QT orbitResetsQT(const CharEnv& env, const std::vector<Tag>& tags, const QT& t);
OSTREL_API QT orbitEnterQT(const CharEnv& env, std::optional<Tag> tag, const QT& t);
OSTREL_API Cont orbitLeaveCont(const CharEnv& env, std::optional<Tag> tag, const Cont& k);
/// k with its target made a state (allocated when it is a tree).
OSTREL_API std::pair<Cont, BuildState> asState(const Cont& k, const BuildState& s);

OSTREL_API std::pair<Cont, BuildState> getTransTagged(const CharEnv& env, const CorePattern::Q& q, const Cont& k,
                                                      const BuildState& s);
OSTREL_API std::pair<Cont, BuildState> getTransTagless(const CharEnv& env, const CorePattern::Q& q, const Cont& k,
                                                       const BuildState& s);
OSTREL_API std::pair<std::optional<QT>, BuildState> loopTrans(const CharEnv& env, const CorePattern::Q& b,
                                                              const Cont& k, const BuildState& s);
OSTREL_API std::pair<std::optional<QT>, BuildState> loopTransTagless(const CharEnv& env, const CorePattern::Q& b,
                                                                     const Cont& k, const BuildState& s);
OSTREL_API std::pair<NullCont, BuildState> actNullableTagged(const CharEnv& env, const CorePattern::Q& q,
                                                             const NullCont& n, const BuildState& s);
OSTREL_API std::pair<NullCont, BuildState> actNullableTagless(const CharEnv& env, const CorePattern::Q& q,
                                                              const NullCont& n, const BuildState& s);
OSTREL_API std::pair<std::optional<Cont>, BuildState> actStep(const CharEnv& env, const CorePattern::Q& q,
                                                              const NullCont& n, const BuildState& s);

/// The tree after the whole pattern: accepts with (1, PreUpdate TagTask).
OSTREL_API const QT& matchEndTree();
/// The start state: C's target when that is a state and nothing is owed,
/// else a new state with C's tasks prepended to its target's tree.
OSTREL_API std::pair<QNFA, BuildState> finishStart(const Cont& c, const BuildState& s);

using StateArray = Data::Array::Base::Array<Index, QNFA>;
/// Every state at its index: bounds (0, nextIndex - 1).
OSTREL_API StateArray stateArray(const BuildState& s);

/// The whole construction: patternToQ, the steps from matchEndTree, the
/// start state. Deep patterns are built on a large stack.
OSTREL_API std::tuple<Index, StateArray, CorePattern::TagTable, CorePattern::GroupTable> patternToNFAUnpacked(
    const Common::CompOption& options, const CorePattern::ParsedPattern& parsed);
OSTREL_API std::tuple<std::pair<Index, StateArray>, CorePattern::TagTable, CorePattern::GroupTable> patternToNFA(
    const Common::CompOption& options, const CorePattern::ParsedPattern& parsed);

}  // namespace Text::Regex::ZOVI::TNFA
