/*
 * Builds the transition trees of a tagged NFA: inner nodes branch on a test, and leaves hold a win
 * list, a character table and a default destination map. A continuation is a task list plus a
 * target, either a state or a bare tree. A one-character step numbers the target if needed, folds
 * the tasks into updates and returns a new tree as the next continuation. Merging, guarding and
 * dominating rely on tests rising in enum order from root to leaf. Build state is passed in and
 * handed back, while copying of update lists is charged to a per-thread budget.
 */
#include <Text/Regex/ZOVI/TNFA.hpp>

#include "BlockCache.hpp"
#include "BracketMembers.hpp"
#include "NfaBudget.hpp"
#include "Refusal.hpp"
#include "PatternInternal.hpp"
#include "TaskLists.hpp"

#include <platform/Error.hpp>
#include <platform/Unicode.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string>
#include <utility>

namespace Text::Regex::ZOVI::detail {

Refusal::~Refusal() = default;
void refuse(std::string text) { throw Refusal(std::move(text)); }

namespace {
// The innermost budget on this thread. While it is null, work is neither counted nor limited.
thread_local NfaBudget* currentBudget = nullptr;
}
// Budgets nest like a stack through `outer_`, so they must end in reverse order on the thread that
// made them. Work done under an inner budget is not taken from the outer one.
NfaBudget::NfaBudget() noexcept : outer_(currentBudget) { currentBudget = this; }
NfaBudget::~NfaBudget() { currentBudget = outer_; }

// Subtracts first and checks after, so using the budget up to exactly zero still passes and the
// next unit refuses. The balance stays negative after a refusal.
void spendNfaWork(std::int64_t n) {
  NfaBudget* b = currentBudget;
  if (!b) return;
  b->left_ -= n;
  if (b->left_ < 0)
    refuse("patternToRegex: the pattern is too large to compile (its tagged NFA passes " +
                    std::to_string(kMaxNfaWork) + " tag updates; repeat capturing groups fewer times)");
}

// Gives 0 without a budget, so a difference of two readings is then 0 as well, which `Reuse`
// relies on.
std::int64_t nfaWorkLeft() noexcept { return currentBudget ? currentBudget->left_ : 0; }

}  // namespace Text::Regex::ZOVI::detail

namespace Text::Regex::ZOVI::TNFA {

namespace im = platform::intmap;
namespace EM = Data::IntMap::EnumMap2;
namespace ES = Data::IntSet::EnumSet2;
using Common::asSimple;
using Common::asTesting;
using Common::QTSimple;
using Common::QTTesting;
using Common::StateEntry;

namespace {
using shared::kModule;

// Order matters: the updates of `a` come before those of `b`. An empty side costs nothing,
// otherwise the charge is the length of the result.
UpdateList append(const UpdateList& a, const UpdateList& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  detail::spendNfaWork(static_cast<std::int64_t>(a.size() + b.size()));
  UpdateList out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}
// Joins the entries two trees have for one destination, those of `a` first and without merging
// equal ones. Each entry costs 1 plus its updates: one entry with 3 updates joined to two entries
// with none costs 4 + 2 = 6.
std::vector<StateEntry> appendEntries(const std::vector<StateEntry>& a, const std::vector<StateEntry>& b) {
  std::int64_t copied = 0;
  for (const auto& e : a) copied += 1 + static_cast<std::int64_t>(e.second.size());
  for (const auto& e : b) copied += 1 + static_cast<std::int64_t>(e.second.size());
  detail::spendNfaWork(copied);
  std::vector<StateEntry> out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}
/// The destination map last made from an argument, kept for the next equal
/// one: the characters of a table often share one destination map (every
/// member of a bracket leads to the same), so what is made from it is made
/// once and shared. The work limit is charged for every use as if the work
/// were done again, so a pattern is refused exactly as before.
template <class Key>
class Reuse {
 public:
  /// The map for `uses` characters in a row (at least one) with this key.
  template <class F>
  const DestMap& operator()(const Key& key, std::int64_t uses, F&& make) {
    // `has_` is needed because the value-initialised `key_` could equal a real key before anything
    // was made. The reference returned points at `out_`, so it holds only until a call with a
    // different key.
    if (has_ && key == key_) {
      if (spent_) detail::spendNfaWork(spent_ * uses);
      return out_;
    }
    // The cost of `make` is measured as the drop in the budget. If `make` throws, the old key, map
    // and cost are still in step, as none has been replaced yet.
    const std::int64_t left = detail::nfaWorkLeft();
    out_ = make();
    spent_ = left - detail::nfaWorkLeft();
    key_ = key;
    has_ = true;
    // `make` has already paid for one use. With a cost of 6 and 4 uses, 18 more are charged here,
    // 24 in all.
    if (spent_ && uses > 1) detail::spendNfaWork(spent_ * (uses - 1));
    return out_;
  }

 private:
  bool has_ = false;
  Key key_{};
  DestMap out_;
  std::int64_t spent_ = 0;
};
// Compares maps by their shared root, not by content: equal maps with different roots are merely
// built again. The maps must outlive the `Reuse` keyed on them, or a recycled address could match
// a stale key.
const void* identity(const DestMap& d) noexcept { return d.root().get(); }

// Only the sign of the result counts. This order decides which test sits nearer the root.
int testOrder(WhichTest a, WhichTest b) noexcept { return static_cast<int>(a) - static_cast<int>(b); }
}  // namespace

// ---- transition trees ------------------------------------------------------------------

const QT& emptyQT() {
  static const QT e = Common::Simple({}, {}, {});
  return e;
}
// Only a leaf can count as empty; a testing node does not, even if both its branches are empty.
bool isEmptyQT(const QT& t) noexcept {
  const QTSimple* s = asSimple(t);
  return s && s->qt_win.empty() && s->chars().empty() && im::null(s->qt_other);
}

// Destinations found in both maps get their entries concatenated, those of `a` first, so swapping
// the arguments changes the order of entries.
DestMap joinDest(const DestMap& a, const DestMap& b) {
  if (im::null(a)) return b;
  if (im::null(b)) return a;
  return im::unionWith(appendEntries, a, b);
}

// These policies decide which win list a merged leaf gets in `combineQT`. An empty list stands for
// a leaf with no win, which is why `firstWinUnlessEmpty` falls through to the second.
UpdateList concatWins(const UpdateList& w1, const UpdateList& w2) { return append(w1, w2); }
UpdateList firstWinUnlessEmpty(const UpdateList& w1, const UpdateList& w2) { return w1.empty() ? w2 : w1; }
UpdateList secondWin(const UpdateList&, const UpdateList& w2) { return w2; }

namespace {
using Common::CharMoves;
using Common::SharedCharMoves;

using Common::charMovesOf;
CharMap<DestMap> mapOf(const SharedCharMoves& t) { return t ? Common::charMapOf(*t) : CharMap<DestMap>{}; }

/// Both tables merged: every character keeps what it led to in each tree,
/// its own entry or the tree's default. One ascending walk over the runs,
/// a span at a time on which neither side changes.
SharedCharMoves mergeChars(const SharedCharMoves& t1, const DestMap& o1, const SharedCharMoves& t2, const DestMap& o2) {
  // A side with no entries and no default changes no entry of the other.
  if (!t2 && im::null(o2)) return t1;
  if (!t1 && im::null(o1)) return t2;
  const CharMoves& a = t1 ? *t1 : Common::noCharMoves();
  const CharMoves& b = t2 ? *t2 : Common::noCharMoves();
  auto out = Text::Regex::ZOVI::detail::makeCachedShared<CharMoves>();
  out->reserve(a.size() + b.size());
  // Neighbouring spans often join the same two maps, so the pair of identities serves as key. Both
  // trees' maps stay alive for the whole walk.
  Reuse<std::pair<const void*, const void*>> join;
  // The span lo..hi maps to the join of x and y.
  const auto emit = [&](std::int64_t lo, std::int64_t hi, const DestMap& x, const DestMap& y) {
    // The number of characters in the span is passed as `uses`, so the budget is charged per
    // character although the join is made once.
    Common::appendRun(*out, lo, hi, join({identity(x), identity(y)}, hi - lo + 1, [&] { return joinDest(x, y); }));
  };
  auto i = a.begin(), j = b.begin();
  const auto e1 = a.end(), e2 = b.end();
  // Every key below `at` is done (keys are any int64, characters or not).
  std::int64_t at = std::numeric_limits<std::int64_t>::min();
  // Characters in neither table get no run; they fall to the joined default that `combineQT`
  // stores. For a..f in the first table and c..d in the second, the walk emits a..b with `o2`,
  // c..d with both entries, then e..f with `o2` again.
  while (i != e1 || j != e2) {
    if (j == e2) {  // t2's keys are used up: the second tree's default first
      // The clip to `at` drops the part of a run that was already emitted beside the other table.
      // `at` need not move here, since the remaining runs of this side all lie higher.
      emit(std::max(at, i->lo), i->hi, o2, i->moves);
      ++i;
      continue;
    }
    if (i == e1) {
      emit(std::max(at, j->lo), j->hi, o1, j->moves);
      ++j;
      continue;
    }
    // A run may be partly done, so its start is clipped to `at`. The side starting lower is
    // emitted alone, up to just before the other begins.
    const std::int64_t li = std::max(at, i->lo), lj = std::max(at, j->lo);
    std::int64_t hi;
    if (li < lj) {
      hi = std::min(i->hi, lj - 1);
      emit(li, hi, i->moves, o2);
    } else if (lj < li) {
      hi = std::min(j->hi, li - 1);
      emit(lj, hi, o1, j->moves);
    } else {
      hi = std::min(i->hi, j->hi);
      emit(li, hi, i->moves, j->moves);
    }
    // Both sides advance when their runs end on the same character; otherwise the longer run stays
    // and is continued from `at`.
    if (hi == i->hi) ++i;
    if (hi == j->hi) ++j;
    // Without this stop `hi + 1` would overflow.
    if (hi == std::numeric_limits<std::int64_t>::max()) break;  // nothing lies above
    at = hi + 1;
  }
  return out;
}
}  // namespace

// The same merge for tables in map form: they are turned into runs, merged and turned back.
CharMap<DestMap> mergeCharTables(const CharMap<DestMap>& t1, const DestMap& o1, const CharMap<DestMap>& t2,
                                 const DestMap& o2) {
  if (im::null(t2.un) && im::null(o2)) return t1;
  if (im::null(t1.un) && im::null(o1)) return t2;
  return mapOf(mergeChars(charMovesOf(t1), o1, charMovesOf(t2), o2));
}

// A test whose two outcomes lead to equal trees decides nothing, so the node goes, and its
// `qt_dopas` with it.
QT pruneTesting(const QT& n) {
  const QTTesting* t = asTesting(n);
  if (t && t->qt_a == t->qt_b) return t->qt_a;
  return n;
}

// Merges two trees into one that still tests in ascending order, much as decision diagrams are
// combined. If `q1` tests 0 and `q2` tests 2, the root tests 0 and each of its branches is merged
// with the whole of `q2`. The first tree stays the first argument throughout, because both
// `policy` and `joinDest` depend on order.
QT combineQT(WinPolicy policy, const QT& q1, const QT& q2) {
  const QTSimple* s1 = asSimple(q1);
  const QTSimple* s2 = asSimple(q2);
  if (s1 && s2)
    return Common::SimpleChars(policy(s1->qt_win, s2->qt_win),
                               mergeChars(s1->qt_chars, s1->qt_other, s2->qt_chars, s2->qt_other),
                               joinDest(s1->qt_other, s2->qt_other));
  const QTTesting* t1 = asTesting(q1);
  const QTTesting* t2 = asTesting(q2);
  // The first tree's test comes first when it is smaller (or the second is a leaf).
  if (t1 && (!t2 || testOrder(t1->qt_test, t2->qt_test) < 0)) {
    QT a = combineQT(policy, t1->qt_a, q2);
    QT b = combineQT(policy, t1->qt_b, q2);
    return pruneTesting(Common::Testing(t1->qt_test, t1->qt_dopas, std::move(a), std::move(b)));
  }
  // `t2` cannot be null here: a testing `q1` against a leaf was taken by the case above. Equal
  // tests are merged branch by branch, so a path does not ask the same thing twice.
  if (t1 && testOrder(t1->qt_test, t2->qt_test) == 0) {
    QT a = combineQT(policy, t1->qt_a, t2->qt_a);
    QT b = combineQT(policy, t1->qt_b, t2->qt_b);
    return pruneTesting(Common::Testing(t1->qt_test, ES::union_(t1->qt_dopas, t2->qt_dopas), std::move(a), std::move(b)));
  }
  // Here the second tree is a testing node, and `q1` is a leaf or tests something later, so `q1`
  // goes whole into both branches.
  QT a = combineQT(policy, q1, t2->qt_a);
  QT b = combineQT(policy, q1, t2->qt_b);
  return pruneTesting(Common::Testing(t2->qt_test, t2->qt_dopas, std::move(a), std::move(b)));
}

QT combineUnion(const QT& q1, const QT& q2) {
  if (isEmptyQT(q1)) return q2;
  if (isEmptyQT(q2)) return q1;
  return combineQT(concatWins, q1, q2);
}
// Only the win list prefers the first tree; the character moves of both trees are still joined.
QT combineFirst(const QT& q1, const QT& q2) {
  if (isEmptyQT(q1)) return q2;
  return combineQT(firstWinUnlessEmpty, q1, q2);
}

// Puts `u` ahead of the win list and of the update list of each destination entry, in every leaf.
// The tests stay as they are, so the shape of the tree does not change.
QT prependUpdates(const UpdateList& u, const QT& t) {
  if (u.empty()) return t;
  if (const QTTesting* n = asTesting(t))
    return Common::Testing(n->qt_test, n->qt_dopas, prependUpdates(u, n->qt_a), prependUpdates(u, n->qt_b));
  const QTSimple& s = *asSimple(t);
  auto before = [&u](const DestMap& d) {
    return im::map(
        [&u](const std::vector<StateEntry>& es) {
          std::vector<StateEntry> out;
          out.reserve(es.size());
          for (const auto& [dopa, list] : es) out.emplace_back(dopa, append(u, list));
          return out;
        },
        d);
  };
  // Runs that share a destination map get one rewritten map between them, as long as they follow
  // one another.
  Reuse<const void*> reuse;
  SharedCharMoves chars;
  if (s.qt_chars) {
    auto out = Text::Regex::ZOVI::detail::makeCachedShared<CharMoves>();
    out->reserve(s.qt_chars->size());
    for (const Common::CharRun& r : *s.qt_chars)
      out->push_back({r.lo, r.hi, reuse(identity(r.moves), r.hi - r.lo + 1, [&] { return before(r.moves); })});
    chars = std::move(out);
  }
  // An empty win list must stay empty: adding `u` to it would turn a leaf without a win into a
  // winning one.
  return Common::SimpleChars(s.qt_win.empty() ? s.qt_win : append(u, s.qt_win), std::move(chars), before(s.qt_other));
}

// Adds the tests of both branches to `s`, passing the growing set from one call to the next.
TestSet collectTests(const QT& t, const TestSet& s) {
  const QTTesting* n = asTesting(t);
  if (!n) return s;
  return collectTests(n->qt_b, collectTests(n->qt_a, ES::insert(n->qt_test, s)));
}

// Makes `t` apply only where the test holds and leaves the empty tree elsewhere. A test that sorts
// first becomes the new root, an equal one has its failing branch emptied, and a later one is
// pushed into both branches to keep the order. An empty leaf needs no guard.
QT guardByTest(std::pair<WhichTest, DoPa> test, const QT& t) {
  const auto [wt, dopa] = test;
  const QTTesting* n = asTesting(t);
  if (!n) {
    if (isEmptyQT(t)) return t;
    return Common::Testing(wt, ES::singleton(dopa), t, emptyQT());
  }
  const int c = testOrder(wt, n->qt_test);
  if (c < 0) return Common::Testing(wt, ES::singleton(dopa), t, emptyQT());
  if (c == 0) return Common::Testing(n->qt_test, ES::insert(dopa, n->qt_dopas), n->qt_a, emptyQT());
  return Common::Testing(n->qt_test, n->qt_dopas, guardByTest(test, n->qt_a), guardByTest(test, n->qt_b));
}

namespace {

using Conds = std::vector<std::pair<WhichTest, EnumSet<DoPa>>>;

// A tree seen from one test: `a` is what remains if the test holds, `b` if it fails.
struct Split {
  QT a, b;
  EnumSet<DoPa> dopas;
};
// Looks at the root only, so callers must go through the tests in ascending order. A tree that
// does not ask `x` at its root is the same on both sides.
Split splitAt(WhichTest x, const QT& t) {
  if (const QTTesting* n = asTesting(t); n && n->qt_test == x) return {n->qt_a, n->qt_b, n->qt_dopas};
  return {t, t, {}};
}

[[noreturn]] void useTextCannotHappen() {
  Common::common_error(kModule,
                       "This case in dominate.useText cannot happen: second argument would have to have been null "
                       "and that is checked before this case");
}

// Walks all tests in ascending order, with `conds` an ascending subset of them. Where every
// condition holds the result is `w`; where one fails it is what is left of `l`. With tests 0 and 2
// and a condition on 2, the root asks 0 and both branches ask 2, choosing `w` or `l` there.
QT useText(const std::vector<WhichTest>& tests, std::size_t ti, const Conds& conds, std::size_t ci, const QT& w,
           const QT& l) {
  // All conditions have held, so `w` is returned whole, with any later tests still inside it, and
  // `l` is dropped.
  if (ci == conds.size()) return w;
  if (ti == tests.size()) useTextCannotHappen();
  const WhichTest x = tests[ti];
  const auto& [c, ds] = conds[ci];
  const Split ws = splitAt(x, w);
  const Split ls = splitAt(x, l);
  const EnumSet<DoPa> both = ES::union_(ws.dopas, ls.dopas);
  // A condition's failing side takes the loser at once, without looking at the remaining
  // conditions.
  if (x == c)
    return Common::Testing(x, ES::union_(ds, both), useText(tests, ti + 1, conds, ci + 1, ws.a, ls.a), ls.b);
  return Common::Testing(x, both, useText(tests, ti + 1, conds, ci, ws.a, ls.a),
                         useText(tests, ti + 1, conds, ci, ws.b, ls.b));
}

}  // namespace

// Gives `win`, with `u` put before its updates, wherever all tests of `sti` hold, and `lose`
// elsewhere. If `sti` has no tests, `useText` returns at once and `lose` plays no part.
QT dominate(const QT& win, const QT& lose, const SetTestInfo& sti, const UpdateList& u) {
  const QT win_ = prependUpdates(u, win);
  // The conditions' own tests must be in the set too, or `useText` would run out of tests before
  // conditions. Collecting from `win` is enough, since prepending updates adds no test.
  TestSet all{im::keysSet(sti.getTests.un)};
  all = collectTests(lose, all);
  all = collectTests(win, all);
  std::vector<WhichTest> tests;
  for (std::int64_t k : platform::intset::toAscList(all.un)) tests.push_back(static_cast<WhichTest>(k));
  Conds conds;
  for (auto [k, ds] : sti.getTests.un) conds.emplace_back(static_cast<WhichTest>(k), ds);
  return useText(tests, 0, conds, 0, win_, lose);
}

namespace {
// An empty view returns `t` unguarded, whatever `start` is.
QT nullGuard(const NullView& view, const QT& t, const QT& start) {
  if (view.empty()) return t;
  const NullView v = CorePattern::cleanNullView(view);
  QT acc = start;
  // Going from last to first leaves the first entry of the view outermost, so it has priority. For
  // entries A, B the result is `t` with A's updates if A's tests hold, else `t` with B's if B's
  // hold, else `start`.
  for (auto it = v.rbegin(); it != v.rend(); ++it) acc = dominate(t, acc, it->first, it->second);
  return acc;
}
}  // namespace

// The two differ in what remains when no entry of the view applies: the plain `t` here, nothing in
// `nullGuardEmpty`.
QT nullGuardKeep(const NullView& view, const QT& t) { return nullGuard(view, t, t); }
QT nullGuardEmpty(const NullView& view, const QT& t) { return nullGuard(view, t, emptyQT()); }

// ---- continuations ------------------------------------------------------------------------

const QT& targetTree(const Cont& k) noexcept {
  // The tree is returned by reference and not copied, so it must not be used after the
  // continuation's target is gone.
  if (const QNFA* s = targetState(k)) return s->q_qt;
  return std::get<QT>(k.contTarget);
}

namespace {
using shared::before;
using shared::tasksOf;
Cont withTasks(TaskList ts, const Cont& k) { return Cont{std::move(ts), k.contTarget}; }
}  // namespace

Cont pushTag(Tag tag, const Cont& k) { return withTasks(before({{tag, TagTask::TagTask}}, k.contTasks), k); }
Cont pushGroupSets(const std::vector<Tag>& tags, const Cont& k) {
  if (tags.empty()) return k;
  return withTasks(before(tasksOf(tags, TagTask::SetGroupStopTask), k.contTasks), k);
}
Cont pushGroupResets(const std::vector<Tag>& tags, const Cont& k) {
  if (tags.empty()) return k;
  return withTasks(before(tasksOf(tags, TagTask::ResetGroupStopTask), k.contTasks), k);
}
Cont pushUpdatesAsTasks(const UpdateList& u, const Cont& k) {
  if (u.empty()) return k;
  TaskList ts;
  ts.reserve(u.size() + k.contTasks.size());
  for (const auto& x : u) ts.push_back(taskOf(x));
  return withTasks(before(std::move(ts), k.contTasks), k);
}

// Folds the tasks into the tree as pre-updates, so the result stands alone without a task list.
// `oneCharTree` instead records a continuation's tasks as post-updates of the character before
// them.
QT contToQT(const Cont& k) {
  UpdateList u;
  u.reserve(k.contTasks.size());
  for (const auto& t : k.contTasks) u.push_back(asPreUpdate(t));
  return prependUpdates(u, targetTree(k));
}

// The result holds a bare tree even if `k` pointed at a state, because the guarded tree is no
// longer that state's tree. A later `oneCharStep` will therefore allocate a new state for it.
Cont guardCont(std::pair<WhichTest, DoPa> test, const Cont& k) {
  const QT& t = targetTree(k);
  if (isEmptyQT(t)) return Cont{k.contTasks, t};
  return Cont{k.contTasks, guardByTest(test, t)};
}

namespace {
// Keeps the alternatives of a `NullCont` in step: `push` handles `ncCont` and `ncAlt`, while
// `ncReady` carries its own task list and gets `front` there. Both must describe the same tasks.
template <class PushCont>
NullCont pushAll(const NullCont& n, const TaskList& front, PushCont&& push) {
  NullCont out{push(n.ncCont), std::nullopt, std::nullopt};
  if (n.ncAlt) out.ncAlt = push(*n.ncAlt);
  if (n.ncReady) out.ncReady = std::pair{before(front, n.ncReady->first), n.ncReady->second};
  return out;
}
}  // namespace

NullCont pushTagAll(std::optional<Tag> tag, const NullCont& n) {
  if (!tag) return n;
  return pushAll(n, {{*tag, TagTask::TagTask}}, [&](const Cont& k) { return pushTag(*tag, k); });
}
NullCont pushGroupSetsAll(const std::vector<Tag>& tags, const NullCont& n) {
  if (tags.empty()) return n;
  return pushAll(n, tasksOf(tags, TagTask::SetGroupStopTask), [&](const Cont& k) { return pushGroupSets(tags, k); });
}
NullCont pushGroupResetsAll(const std::vector<Tag>& tags, const NullCont& n) {
  if (tags.empty()) return n;
  return pushAll(n, tasksOf(tags, TagTask::ResetGroupStopTask), [&](const Cont& k) { return pushGroupResets(tags, k); });
}

// A ready continuation wins over the others. With an alternative, both sides are folded into trees
// first, since their task lists may differ and one `Cont` can hold only one list; hence the empty
// list in the result.
Cont nullContToCont(const NullCont& n) {
  if (n.ncReady) return Cont{n.ncReady->first, n.ncReady->second};
  if (n.ncAlt) return Cont{{}, combineUnion(contToQT(n.ncCont), contToQT(*n.ncAlt))};
  return n.ncCont;
}

// ---- state allocation ------------------------------------------------------------------------

std::pair<QNFA, BuildState> allocState(const QT& table, const BuildState& state) {
  const Index i = state.nextIndex;
  // The largest index is never handed out, which keeps `i + 1` below from overflowing.
  if (i == std::numeric_limits<Index>::max()) platform::raise("Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
  QNFA q{i, table};
  // The state passed in is left unchanged, so callers must go on with the returned one. Two
  // allocations from the same `BuildState` would give out the same index.
  BuildState next{i + 1, im::insert(i, q, state.builtStates)};
  return {std::move(q), std::move(next)};
}

// ---- one-character transitions ------------------------------------------------------------------

CharEnv::CharEnv(const Common::CompOption& options, CorePattern::Q whole)
    : options_(options), whole_(std::move(whole)) {
  // An entry with an empty destination map overrides a leaf's default, so under `multiline` the
  // dot leads nowhere on a newline. The same table is kept in map form and in run form.
  if (options_.multiline) {
    dotTable_ = CharMap<DestMap>{im::singleton(std::int64_t{'\n'}, DestMap{})};
    dotChars_ = std::make_shared<const Common::CharMoves>(Common::CharMoves{{std::int64_t{'\n'}, std::int64_t{'\n'}, DestMap{}}});
  }
}

namespace {
/// Every key to dest, in one list: the keys ascending (and distinct, which
/// `charTargets` promises); any other order is sorted into a map first.
template <class Keys>
SharedCharMoves toOneTarget(const Keys& keys, const DestMap& dest) {
  if (keys.size() == 0) return nullptr;
  // Neighbouring keys (a bracket's range) make one run; the order is
  // checked on the way.
  auto out = Text::Regex::ZOVI::detail::makeCachedShared<CharMoves>();
  // `lo` and `hi` bound the run still being grown. Keys a, b, c, x give the runs a..c and x..x;
  // the last one is pushed after the loop.
  std::int64_t lo = static_cast<std::int64_t>(keys[0]), hi = lo;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const std::int64_t k = static_cast<std::int64_t>(keys[i]);
    if (k == hi + 1) {
      hi = k;
      continue;
    }
    if (!(keys[i - 1] < keys[i])) {  // out of order: the general construction
      im::Pairs<DestMap> ps;
      ps.reserve(keys.size());
      for (const auto key : keys) ps.emplace_back(static_cast<std::int64_t>(key), dest);
      return charMovesOf(CharMap<DestMap>{im::fromDistinctAscList(ps)});
    }
    out->push_back({lo, hi, dest});
    lo = hi = k;
  }
  out->push_back({lo, hi, dest});
  return out;
}

/// The characters c stands for when case does not matter, ascending and
/// distinct in out: both cases of a letter, c itself otherwise. Returns how
/// many.
std::size_t foldedKeys(char32_t c, std::array<std::int64_t, 2>& out) {
  // For 'Q' the keys are 81 and 113, in that order. A letter whose two cases coincide gives one
  // key.
  if (!platform::isAlpha(c)) {
    out[0] = static_cast<std::int64_t>(c);
    return 1;
  }
  const auto up = static_cast<std::int64_t>(platform::toUpper(c)), low = static_cast<std::int64_t>(platform::toLower(c));
  out = {std::min(up, low), std::max(up, low)};
  return up == low ? 1 : 2;
}

// Folding breaks the order and can repeat keys, so they are sorted and made unique before
// `toOneTarget`. The characters A, B fold to 65, 97, 66, 98 and end as the two runs 65..66 and
// 97..98.
SharedCharMoves charMoves(const CharEnv& env, const DestMap& dest, const std::vector<char32_t>& chars) {
  if (env.options().caseSensitive) return toOneTarget(chars, dest);
  std::vector<std::int64_t> keys;
  keys.reserve(chars.size() * 2);
  for (char32_t c : chars) {
    std::array<std::int64_t, 2> k;
    keys.insert(keys.end(), k.begin(), k.begin() + static_cast<std::ptrdiff_t>(foldedKeys(c, k)));
  }
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return toOneTarget(keys, dest);
}
}  // namespace

CharMap<DestMap> charTargets(const CharEnv& env, const DestMap& dest, const std::vector<char32_t>& chars) {
  return mapOf(charMoves(env, dest, chars));
}


namespace shared {
namespace {
template <class T>
const void* rootOf(const std::optional<platform::Set<T>>& s) noexcept {
  return s ? static_cast<const void*>(s->members().root().get()) : nullptr;
}
// Compares the roots of the three member sets, not their contents. A miss on equal sets only costs
// another decoding.
bool sameSets(const Pattern::PatternSet& a, const Pattern::PatternSet& b) noexcept {
  return rootOf(a.chars) == rootOf(b.chars) && rootOf(a.classes) == rootOf(b.classes) &&
         rootOf(a.equivalenceClasses) == rootOf(b.equivalenceClasses);
}
}  // namespace

// Looks the set up among the kept ones and decodes it on a miss. Once `kKeep` sets are kept,
// further ones share `last_`, so such a reference is good only until the next set that is not
// kept.
const std::vector<char32_t>& BracketMembers::of(const Pattern::PatternSet& s) {
  for (const Entry& e : kept_)
    if (sameSets(e.set, s)) return e.members;
  if (kept_.size() < kKeep) {
    // Reserving the full capacity at once means later pushes do not move the entries, so
    // references handed out earlier stay valid.
    if (kept_.empty()) kept_.reserve(kKeep);
    kept_.push_back({s, Pattern::detail::decodedMembers(s)});
    return kept_.back().members;
  }
  last_ = Pattern::detail::decodedMembers(s);
  return last_;
}
}  // namespace shared

namespace {
QT acceptTransTaking(const CharEnv& env, shared::BracketMembers* members, UpdateList updates,
                     const Pattern::Pattern& pattern, Index i);
}  // namespace

QT acceptTrans(const CharEnv& env, const UpdateList& updates, const Pattern::Pattern& pattern, Index i) {
  return acceptTransTaking(env, nullptr, updates, pattern, i);
}

namespace {
/// acceptTrans with the updates handed over, so its one entry keeps them.
QT acceptTransTaking(const CharEnv& env, shared::BracketMembers* members, UpdateList updates,
                     const Pattern::Pattern& pattern, Index i) {
  // Only constructors 10 to 14 take a character; others are reported, with the whole pattern,
  // before anything is built.
  switch (pattern.ctor()) {
    case 10: case 11: case 12: case 13: case 14: break;
    default: {
      const std::pair<CorePattern::Q, Pattern::Pattern> shown{env.whole(), pattern};
      Common::common_error(kModule, "Cannot acceptTrans pattern " + platform::show(shown));
    }
  }
  std::vector<StateEntry> entries;
  entries.reserve(1);
  entries.emplace_back(Pattern::getDoPa(pattern), std::move(updates));
  const DestMap target = im::singleton(i, std::move(entries));
  switch (pattern.ctor()) {
    case 14:
    case 13: {
      const char32_t c = Pattern::getPatternChar(pattern);
      if (env.options().caseSensitive) return Common::SimpleChars({}, toOneTarget(std::array<char32_t, 1>{c}, target), {});
      // charMoves on the one character, without its lists.
      std::array<std::int64_t, 2> keys;
      return Common::SimpleChars({}, toOneTarget(std::span<const std::int64_t>(keys.data(), foldedKeys(c, keys)), target), {});
    }
    // The target is the leaf's default, and the shared table holds the exceptions.
    case 10: return Common::SimpleChars({}, env.dotChars(), target);
    case 11: {
      const Pattern::PatternSet& set = Pattern::getPatternSet(pattern);
      if (members) return Common::SimpleChars({}, charMoves(env, target, members->of(set)), {});
      return Common::SimpleChars({}, charMoves(env, target, Pattern::detail::decodedMembers(set)), {});
    }
    // The listed characters lead to an empty map and the default carries the target, so everything
    // not listed matches.
    default: {
      // Decoded here: the list is changed, and sets left out are rarely written twice.
      std::vector<char32_t> s = Pattern::detail::decodedMembers(Pattern::getPatternSet(pattern));
      if (env.options().multiline) {
        const auto at = std::lower_bound(s.begin(), s.end(), U'\n');
        // Inserted at its sorted place and only if absent, since `toOneTarget` wants distinct
        // ascending keys. If just 'a' is excluded, the list becomes 10, 97.
        if (at == s.end() || *at != U'\n') s.insert(at, U'\n');
      }
      return Common::SimpleChars({}, charMoves(env, DestMap{}, s), target);
    }
  }
}
}  // namespace

std::pair<Cont, BuildState> oneCharTrans(const CharEnv& env, const std::vector<Tag>& resets, std::optional<Tag> pre,
                                         std::optional<Tag> post, const std::vector<Tag>& sets,
                                         const Pattern::Pattern& pattern, const Cont& k, const BuildState& state) {
  return shared::oneCharStep(env, nullptr, resets, pre, post, sets, pattern, k, state);
}

// The order of the list is fixed: resets and the `pre` tag as pre-updates, then the `post` tag,
// the group sets and the continuation's tasks as post-updates.
QT shared::oneCharTree(const CharEnv& env, BracketMembers* members, const std::vector<Tag>& resets,
                       std::optional<Tag> pre, std::optional<Tag> post, const std::vector<Tag>& sets,
                       const Pattern::Pattern& pattern, const TaskList& tasks, Index target) {
  UpdateList updates;
  updates.reserve(resets.size() + (pre ? 1 : 0) + (post ? 1 : 0) + sets.size() + tasks.size());
  for (Tag r : resets) updates.emplace_back(r, Common::PreUpdate(TagTask::ResetGroupStopTask));
  if (pre) updates.emplace_back(*pre, Common::PreUpdate(TagTask::TagTask));
  if (post) updates.push_back(asPostUpdate({*post, TagTask::TagTask}));
  for (Tag t : sets) updates.push_back(asPostUpdate({t, TagTask::SetGroupStopTask}));
  for (const auto& t : tasks) updates.push_back(asPostUpdate(t));
  return acceptTransTaking(env, members, std::move(updates), pattern, target);
}

std::pair<Cont, BuildState> shared::oneCharStep(const CharEnv& env, BracketMembers* members,
                                                const std::vector<Tag>& resets, std::optional<Tag> pre,
                                                std::optional<Tag> post, const std::vector<Tag>& sets,
                                                const Pattern::Pattern& pattern, const Cont& k,
                                                const BuildState& state) {
  // The closing tasks (the post tag, then the group sets, then k's tasks)
  // go straight into the updates; pushing them does not change k's target.
  Index target;
  BuildState next = state;
  // A target that is already a state keeps its index and nothing is allocated; a bare tree must
  // become a state first, since a transition can only name an index.
  if (const QNFA* s = targetState(k)) {
    target = s->q_id;
  } else {
    auto [q, after] = allocState(std::get<QT>(k.contTarget), state);
    target = q.q_id;
    next = std::move(after);
  }

  QT tree = oneCharTree(env, members, resets, pre, post, sets, pattern, k.contTasks, target);
  // The task list is empty because k's tasks are already in the tree's updates; keeping them would
  // apply them twice.
  return {Cont{{}, std::move(tree)}, std::move(next)};
}

}  // namespace Text::Regex::ZOVI::TNFA
