// The lazy tagged DFA over the tagged NFA, its instructions, and the
// assembly of the compiled expression.
//
// A construction (`DFAEnv`) owns the NFA it reads, the storage of its DFA
// states and the state trie, as one object shared by every copy of the
// Regex (the trie handle aliases it). States are built under the trie's
// lock, shortest prefix first; their transitions name their destinations by
// key set only, and find them through the construction the first time they
// are followed.
#include <Text/Regex/ZOVI/ZOVI.hpp>

#include "AddressTable.hpp"
#include "Refusal.hpp"
#include "StateBudget.hpp"

#include <Data/Array/Base.hpp>
#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <map>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::ZOVI {

namespace DAB = Data::Array::Base;
namespace im = platform::intmap;
using Common::AlterModify;
using Common::DTrans;
using Common::OrbitChange;
using Common::OrbitChanges;
using Common::TagTask;
using Common::TagUpdate;
using platform::Ordering;

namespace {

constexpr std::string_view kModule = "Text.Regex.ZOVI.ZOVI";

using Sources = platform::IntMap<std::pair<DoPa, Instructions>>;

std::string showText(const auto& v) { return platform::show(v); }

}  // namespace

// ---- instructions --------------------------------------------------------------------

Instructions compileUpdates(const UpdateList& updates) {
  // Every position written, in order; the last write of a tag wins.
  std::vector<std::pair<Tag, Action>> pos;
  pos.reserve(updates.size());
  std::map<Tag, AlterOrbit> orbits;
  using K = AlterOrbit::Kind;
  auto enter = [&](Tag t) {
    auto it = orbits.find(t);
    if (it == orbits.end()) {
      orbits.emplace(t, AlterModify(true, false));
    } else if (it->second.kind == K::AlterModify && it->second.newInOrbit_) {
      Common::common_error(kModule, "enterOrbit: Cannot enterOrbit twice in a row: " + std::to_string(t));
    } else {
      it->second = AlterModify(true, true);
    }
  };
  auto leave = [&](Tag t) {
    auto it = orbits.find(t);
    if (it == orbits.end())
      orbits.emplace(t, Common::AlterLeave);
    else if (it->second.kind == K::AlterModify)
      it->second = AlterModify(false, it->second.freshOrbit_);
  };
  for (const auto& [t, u] : updates) {
    const bool pre = u.kind == TagUpdate::Kind::PreUpdate;
    switch (u.task) {
      case TagTask::TagTask: pos.emplace_back(t, pre ? Common::SetPre : Common::SetPost); break;
      case TagTask::ResetGroupStopTask: pos.emplace_back(t, Common::SetVal(-1)); break;
      case TagTask::SetGroupStopTask: pos.emplace_back(t, Common::SetVal(0)); break;
      case TagTask::ResetOrbitTask:
      case TagTask::EnterOrbitTask:
      case TagTask::LeaveOrbitTask:
        if (!pre)
          Common::common_error(kModule, "assemble : Weird orbit command: (" + std::to_string(t) + "," + showText(u) + ")");
        if (u.task == TagTask::ResetOrbitTask) {
          pos.emplace_back(t, Common::SetVal(-1));
          orbits[t] = Common::AlterReset;
        } else if (u.task == TagTask::EnterOrbitTask) {
          pos.emplace_back(t, Common::SetVal(0));
          enter(t);
        } else {
          leave(t);
        }
        break;
    }
  }
  // Ascending by tag, each tag's writes in order: the last of each run is
  // its position.
  // A short list is sorted in place, without the merge's buffer.
  if (pos.size() <= 32) {
    for (std::size_t i = 1; i < pos.size(); ++i)
      for (std::size_t j = i; j > 0 && pos[j].first < pos[j - 1].first; --j) std::swap(pos[j], pos[j - 1]);
  } else {
    std::stable_sort(pos.begin(), pos.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  }
  Instructions out;
  out.newPos.reserve(pos.size());
  for (std::size_t i = 0; i < pos.size(); ++i)
    if (i + 1 == pos.size() || pos[i + 1].first != pos[i].first) out.newPos.push_back(pos[i]);
  if (!orbits.empty()) {
    OrbitChanges changes;
    for (const auto& [t, a] : orbits) changes.push_back(OrbitChange{t, a});
    out.newOrbits = std::move(changes);
  }
  return out;
}

Ordering choose(const TagTable& policies, const std::optional<PosEntry>& left, const std::optional<PosEntry>& right) {
  if (!left && !right) return Ordering::EQ;
  const Tag tag = left ? left->first : right->first;
  const Common::OP p = DAB::at(policies, tag);
  using Common::OP;
  if (left && right) {
    const Action a = left->second, b = right->second;
    using AK = Action::Kind;
    if ((a.kind == AK::SetVal) != (b.kind == AK::SetVal))
      Common::common_error(kModule, "bestTrans.compareWith.choose sees incomparable (" + std::to_string(tag) + "," +
                                        showText(a) + "," + showText(b) + ")");
    if (p == OP::Orbit || p == OP::Ignore) return Ordering::EQ;
    Ordering o = Ordering::EQ;
    if (a.kind == AK::SetVal) {
      o = a.value < b.value ? Ordering::LT : a.value > b.value ? Ordering::GT : Ordering::EQ;
    } else if (a.kind != b.kind) {
      o = a.kind == AK::SetPre ? Ordering::LT : Ordering::GT;
    }
    return p == OP::Maximize ? o : Common::flipOrder(o);
  }
  // One side records the tag: Maximize and Ignore prefer it, Minimize and Orbit the other.
  const bool prefersRecord = p == OP::Maximize || p == OP::Ignore;
  if (left) return prefersRecord ? Ordering::GT : Ordering::LT;
  return prefersRecord ? Ordering::LT : Ordering::GT;
}

std::pair<DoPa, Instructions> bestTrans(const TagTable& policies, const std::vector<Common::StateEntry>& candidates) {
  if (candidates.empty()) Common::common_error(kModule, "bestTrans : There were no transition choose from!");
  auto comparable = [](const Instructions& i) {
    std::vector<PosEntry> out;
    for (const PosEntry& e : i.newPos)
      if (!(e.second == Common::SetVal(-1))) out.push_back(e);
    return out;
  };
  auto chooser = [&](const std::optional<PosEntry>& l, const std::optional<PosEntry>& r) { return choose(policies, l, r); };
  DoPa dw = candidates.front().first;
  Instructions iw = compileUpdates(candidates.front().second);
  if (candidates.size() == 1) return {dw, std::move(iw)};
  std::vector<PosEntry> cw = comparable(iw);
  for (std::size_t k = 1; k < candidates.size(); ++k) {
    Instructions in = compileUpdates(candidates[k].second);
    std::vector<PosEntry> cn = comparable(in);
    const Ordering r = compareWith(chooser, cw, cn);
    if (r == Ordering::LT || (r == Ordering::EQ && dw < candidates[k].first)) {
      dw = candidates[k].first;
      iw = std::move(in);
      cw = std::move(cn);
    }
  }
  return {dw, std::move(iw)};
}

// ---- the DFA construction -------------------------------------------------------------

class DFAEnv final : public Common::TargetResolver {
 public:
  DFAEnv(Index s, StateArray st, TagTable tg)
      : start(s), states(std::move(st)), tags(std::move(tg)), core(states.bounds().first, states.bounds().second) {}

  DFA resolve(const DTrans& how, bool single) const override { return core.valueAt(core.walk(keysOf(how, single))); }

  /// The key set a transition leads to: trans_how's keys, less a start
  /// state that only the spawn marker names when `single`.
  std::vector<Index> keysOf(const DTrans& how, bool single) const {
    std::vector<Index> keys = im::keys(how);
    if (single) {
      const Sources* s = im::find(start, how);
      if (s && s->empty()) std::erase(keys, start);
    }
    return keys;
  }

  /// The state of `keys` when it is built or the budget has room for it
  /// (null otherwise). The lists of one key are always built: the walk past
  /// the budget steps through them, and there are as many as NFA states.
  DFA within(std::span<const Index> keys) const {
    if (const DFA* d = core.findValue(keys)) return *d;
    if (keys.size() > 1 && full()) return DFA();
    return core.valueAt(core.walk(keys));
  }
  bool full() const noexcept { return used.load(std::memory_order_relaxed) >= budget.load(std::memory_order_relaxed); }

  /// Adopts a state built from the NFA, counting what it keeps.
  DFA adopt(Common::StateSet ids, DT dt) const {
    const std::size_t cost = stateCost(platform::intset::size(ids), dt);
    used.fetch_add(cost, std::memory_order_relaxed);
    return graph.adopt(std::move(ids), std::move(dt));
  }

  const Index start;
  const StateArray states;
  const TagTable tags;
  Common::StateGraph graph;
  IntArrTrieSet::TrieCore<DFA> core;
  /// Bytes the built states keep (an estimate made as each is built, its
  /// flat tables included, which the walks make for every state they
  /// reach), and the most the walks may let them keep.
  mutable std::atomic<std::size_t> used{0};
  mutable std::atomic<std::size_t> budget{kDefaultStateBudget};

 private:
  /// What a state of `n` NFA states with tree `dt` keeps, about: its
  /// records and trie entry, its nodes with their flat tables, and each
  /// distinct transition (the maps of its moves are mostly shared with the
  /// states of one NFA state: a few words per destination).
  static std::size_t stateCost(std::size_t n, const DT& dt) {
    std::size_t bytes = 1024 + 24 * n;
    std::vector<const Common::TransitionCell*> cells;
    const auto node = [&](const auto& self, const DT& d) -> void {
      bytes += 96;
      if (const auto* t = Common::asTesting(d)) {
        self(self, t->dt_a);
        self(self, t->dt_b);
        return;
      }
      const Common::DTSimple& s = *Common::asSimple(d);
      bytes += sizeof(Common::FlatTable) + 24 * (im::size(s.dt_win) + s.dt_chars.size());
      cells.push_back(&s.dt_other.cell());
      for (const auto& [c, t] : s.dt_chars) cells.push_back(&t.cell());
    };
    node(node, dt);
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    for (const Common::TransitionCell* c : cells) bytes += 160 + 16 * im::size(c->how);
    // What the allocator and the tables made on first use add, measured on
    // patterns of many states.
    return bytes + bytes / 2;
  }
};

namespace {
DFA manyDFA(const DFAEnv& env, std::span<const IntArrTrieSet::Key> ks);
}

std::shared_ptr<const DFAEnv> makeDFAEnv(Index start, StateArray states, TagTable tags) {
  auto env = std::make_shared<DFAEnv>(start, std::move(states), std::move(tags));
  const DFAEnv* e = env.get();
  env->core.kind = IntArrTrieSet::TrieCore<DFA>::Kind::Merge;
  env->core.emptyValue.emplace(deadDFA());
  env->core.merge = [e](const DFA& a, const DFA& b) { return joinDFA(*e, a, b); };
  env->core.single = [e](Index k) { return singletonDFA(*e, k); };
  env->core.many = [e](std::span<const IntArrTrieSet::Key> ks) { return manyDFA(*e, ks); };
  env->core.owner = e;
  return env;
}

StateTrie stateTrie(const std::shared_ptr<const DFAEnv>& env) {
  return StateTrie(std::shared_ptr<const IntArrTrieSet::TrieCore<DFA>>(env, &env->core));
}

DFA deadDFA() {
  static const DFA dead = [] {
    // Made once and kept for the process; its one transition leads back to it.
    auto* s = new Common::DFAState{{}, Common::Simple_({}, {}, Transition(DFA(), DFA(), {})), {}, {}};
    const Transition& t = Common::dt_other(s->d_dt);
    t.cell().many.publish(DFA(s));
    t.cell().single.publish(DFA(s));
    return DFA(s);
  }();
  return dead;
}

Transition convertDestMap(const DFAEnv& env, Index source, const DestMap& dm) {
  DTrans how = im::map(
      [&](const std::vector<Common::StateEntry>& candidates) { return im::singleton(source, bestTrans(env.tags, candidates)); },
      dm);
  if (!im::member(env.start, how)) how = im::insert(env.start, Sources{}, how);
  return Transition(std::move(how), &env);
}

DT convertQT(const DFAEnv& env, Index source, const QT& tree) {
  if (const auto* t = Common::asTesting(tree))
    return Common::Testing_(t->qt_test, t->qt_dopas, convertQT(env, source, t->qt_a), convertQT(env, source, t->qt_b));
  const Common::QTSimple& s = *Common::asSimple(tree);
  platform::IntMap<Instructions> win;
  if (!s.qt_win.empty()) win = im::singleton(source, compileUpdates(s.qt_win));
  // A run of characters with the same moves (a bracket's range) shares one
  // transition, so that the joins of states meet it once.
  // The members of one bracket usually hold the very same map: its node
  // settles the test before the entries are compared.
  im::Pairs<Transition> table;
  std::size_t n = 0;
  for (const Common::CharRun& r : s.chars()) n += static_cast<std::size_t>(r.hi - r.lo) + 1;
  table.reserve(n);
  const DestMap* previous = nullptr;
  for (const Common::CharRun& r : s.chars()) {
    const DestMap& dm = r.moves;
    if (previous && (previous->root() == dm.root() || *previous == dm))
      table.emplace_back(r.lo, table.back().second);
    else
      table.emplace_back(r.lo, convertDestMap(env, source, dm));
    for (std::int64_t c = r.lo + 1; c <= r.hi; ++c) table.emplace_back(c, table.back().second);
    previous = &dm;
  }
  return Common::SimpleList_(std::move(win), std::move(table), convertDestMap(env, source, s.qt_other));
}

DFA singletonDFA(const DFAEnv& env, Index i) {
  const Common::QNFA& q = DAB::at(env.states, i);
  return env.adopt(platform::intset::singleton(q.q_id), convertQT(env, q.q_id, q.q_qt));
}

Transition joinTransition(const DFAEnv& env, const Transition& t, const Transition& u) {
  DTrans how = im::unionWith([](const Sources& a, const Sources& b) { return im::union_(a, b); }, Common::trans_how(t),
                             Common::trans_how(u));
  // Both destinations follow from the key set (and the spawn marker).
  return Transition(std::move(how), &env);
}

Common::CharTransitions joinCharTables(const DFAEnv& env, const Common::DTSimple& x, const Common::DTSimple& y) {
  // The characters of a range share their transitions: a run of the same
  // pair is joined once.
  std::optional<std::pair<std::pair<const Common::TransitionCell*, const Common::TransitionCell*>, Transition>> last;
  auto joinPair = [&](const Transition& t, const Transition& u) {
    const auto key = std::make_pair(&t.cell(), &u.cell());
    if (!last || last->first != key) last.emplace(key, ZOVI::joinTransition(env, t, u));
    return last->second;
  };
  Common::CharTransitions out;
  out.reserve(std::max(x.dt_chars.size(), y.dt_chars.size()));
  auto i = x.dt_chars.begin(), ie = x.dt_chars.end();
  auto j = y.dt_chars.begin(), je = y.dt_chars.end();
  while (i != ie || j != je) {
    if (j == je || (i != ie && (*i).first < (*j).first)) {
      out.emplace_back((*i).first, joinPair((*i).second, y.dt_other));
      ++i;
    } else if (i == ie || (*j).first < (*i).first) {
      out.emplace_back((*j).first, joinPair(x.dt_other, (*j).second));
      ++j;
    } else {
      out.emplace_back((*i).first, joinPair((*i).second, (*j).second));
      ++i;
      ++j;
    }
  }
  return out;
}

DT joinDT(const DFAEnv& env, const DT& x, const DT& y) {
  const auto* xs = Common::asSimple(x);
  const auto* ys = Common::asSimple(y);
  if (xs && ys)
    return Common::SimpleList_(im::union_(xs->dt_win, ys->dt_win), joinCharTables(env, *xs, *ys),
                               joinTransition(env, xs->dt_other, ys->dt_other));
  const auto* xt = Common::asTesting(x);
  const auto* yt = Common::asTesting(y);
  auto xOnTop = [&] {
    return Common::Testing_(xt->dt_test, xt->dt_dopas, joinDT(env, xt->dt_a, y), joinDT(env, xt->dt_b, y));
  };
  auto yOnTop = [&] {
    return Common::Testing_(yt->dt_test, yt->dt_dopas, joinDT(env, x, yt->dt_a), joinDT(env, x, yt->dt_b));
  };
  if (!yt) return xOnTop();
  if (!xt) return yOnTop();
  if (xt->dt_test < yt->dt_test) return xOnTop();
  if (yt->dt_test < xt->dt_test) return yOnTop();
  return Common::Testing_(xt->dt_test, Data::IntSet::EnumSet2::union_(xt->dt_dopas, yt->dt_dopas),
                          joinDT(env, xt->dt_a, yt->dt_a), joinDT(env, xt->dt_b, yt->dt_b));
}

DFA joinDFA(const DFAEnv& env, DFA d1, DFA d2) {
  return env.adopt(platform::intset::union_(Common::d_id(d1), Common::d_id(d2)),
                   joinDT(env, Common::d_dt(d1), Common::d_dt(d2)));
}

namespace {

/// The union of maps of disjoint keys. Maps of one entry each whose keys
/// ascend from one to the next (the single states' maps, in the order of
/// their states) make the tree at once from their own entries, shared;
/// others are united one by one.
template <class V>
platform::IntMap<V> unionOf(const std::vector<const platform::IntMap<V>*>& maps) {
  namespace tr = platform::detail::trie;
  std::vector<tr::Tree<V>> tips;
  tips.reserve(maps.size());
  for (const platform::IntMap<V>* m : maps) {
    const tr::Tree<V>& t = m->root();
    if (!t) continue;
    if (!t->tip() || (!tips.empty() && t->word <= tips.back()->word)) {
      platform::IntMap<V> out;
      for (const platform::IntMap<V>* n : maps)
        if (!im::null(*n)) out = im::union_(out, *n);
      return out;
    }
    tips.push_back(t);
  }
  return platform::IntMap<V>(tr::fromAscendingTips(std::span<const tr::Tree<V>>(tips)));
}

/// The transition of several sources at once: the union of their trans_how.
/// Lists of the same transitions give the same object.
class TransitionJoin {
 public:
  explicit TransitionJoin(const DFAEnv& env) : env_(env) {}
  Transition operator()(const std::vector<const Transition*>& ts) {
    std::vector<const Common::TransitionCell*> key;
    key.reserve(ts.size());
    for (const Transition* t : ts) key.push_back(&t->cell());
    if (auto it = made_.find(key); it != made_.end()) return it->second;
    // Every (destination, sources) of the lists, by destination (sources in
    // list order, which ascends); the sources of one destination united.
    std::vector<std::pair<Index, const Sources*>> entries;
    for (const Transition* t : ts)
      for (const auto& [dest, sources] : Common::trans_how(*t)) entries.emplace_back(dest, &sources);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    im::Pairs<Sources> how;
    for (std::size_t i = 0; i < entries.size();) {
      std::size_t j = i + 1;
      while (j < entries.size() && entries[j].first == entries[i].first) ++j;
      how.emplace_back(entries[i].first, j == i + 1 ? *entries[i].second : united(entries, i, j));
      i = j;
    }
    Transition out(im::fromDistinctAscList(how), &env_);
    made_.emplace(std::move(key), out);
    return out;
  }

 private:
  /// The union of the sources of entries [i, j).
  static Sources united(const std::vector<std::pair<Index, const Sources*>>& entries, std::size_t i, std::size_t j) {
    std::vector<const Sources*> maps;
    maps.reserve(j - i);
    for (std::size_t k = i; k < j; ++k) maps.push_back(entries[k].second);
    return unionOf(maps);
  }

  const DFAEnv& env_;
  std::map<std::vector<const Common::TransitionCell*>, Transition> made_;
};

/// The tree of the union of the trees xs (of disjoint sources), as the
/// joinDT of each with the next would give: the earliest test of any of
/// them on top, each tree that tests it giving that branch and every other
/// tree taken into both; below the tests, one table of every character of
/// any of them. Each tree is read once per character and each distinct
/// list of transitions joined once (`join` keeps them), so the cost is
/// that of the result.
DT joinAll(TransitionJoin& join, const std::vector<const DT*>& xs) {
  std::optional<Common::WhichTest> top;
  for (const DT* x : xs)
    if (const auto* t = Common::asTesting(*x); t && (!top || t->dt_test < *top)) top = t->dt_test;
  if (top) {
    std::vector<const DT*> as, bs;
    as.reserve(xs.size());
    bs.reserve(xs.size());
    Common::EnumSet<DoPa> dopas;
    for (const DT* x : xs) {
      const auto* t = Common::asTesting(*x);
      if (t && t->dt_test == *top) {
        dopas = Data::IntSet::EnumSet2::union_(dopas, t->dt_dopas);
        as.push_back(&t->dt_a);
        bs.push_back(&t->dt_b);
      } else {
        as.push_back(x);
        bs.push_back(x);
      }
    }
    return Common::Testing_(*top, std::move(dopas), joinAll(join, as), joinAll(join, bs));
  }
  std::vector<const Common::DTSimple*> ss;
  ss.reserve(xs.size());
  for (const DT* x : xs) ss.push_back(Common::asSimple(*x));
  std::vector<const platform::IntMap<Instructions>*> wins;
  wins.reserve(ss.size());
  std::vector<std::int64_t> chars;
  for (const Common::DTSimple* s : ss) {
    wins.push_back(&s->dt_win);
    for (const auto& [c, t] : s->dt_chars) chars.push_back(c);
  }
  platform::IntMap<Instructions> win = unionOf(wins);
  std::sort(chars.begin(), chars.end());
  chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
  std::vector<const Transition*> ts(ss.size());
  Common::CharTransitions table;
  table.reserve(chars.size());
  for (const std::int64_t c : chars) {
    for (std::size_t i = 0; i < ss.size(); ++i) {
      const Common::CharTransitions& cs = ss[i]->dt_chars;
      const auto at = std::lower_bound(cs.begin(), cs.end(), c, [](const auto& e, std::int64_t k) { return e.first < k; });
      ts[i] = at != cs.end() && at->first == c ? &at->second : &ss[i]->dt_other;
    }
    table.emplace_back(c, join(ts));
  }
  for (std::size_t i = 0; i < ss.size(); ++i) ts[i] = &ss[i]->dt_other;
  Transition other = join(ts);
  return Common::SimpleList_(std::move(win), std::move(table), std::move(other));
}

/// The state of two or more NFA states (ascending) made at once from their
/// single states: the state the chain of joinDFA over its prefixes gives,
/// without building the prefixes.
DFA manyDFA(const DFAEnv& env, std::span<const IntArrTrieSet::Key> ks) {
  std::vector<const DT*> trees;
  trees.reserve(ks.size());
  for (const IntArrTrieSet::Key k : ks) trees.push_back(&Common::d_dt(env.core.valueAt(env.core.next(env.core.root(), k))));
  TransitionJoin join(env);  // shared by the branches of the tests
  return env.adopt(platform::intset::fromDistinctAscList(std::vector<Index>(ks.begin(), ks.end())),
                   joinAll(join, trees));
}

}  // namespace

// ---- the budget -------------------------------------------------------------------------

namespace {
const DFAEnv& envOf(const Common::TransitionCell& c) { return *static_cast<const DFAEnv*>(c.resolver); }
const DFAEnv* envOf(const Regex& r) { return static_cast<const DFAEnv*>(r.regex_trie.core().owner); }

DFA targetOf(const Transition& tr, bool single) {
  const Common::TransitionCell& c = tr.cell();
  const Common::DFASlot& slot = single ? c.single : c.many;
  if (DFA d = slot.get()) return d;
  if (!c.resolver) return DFA();
  const DFAEnv& env = envOf(c);
  const std::vector<Index> keys = env.keysOf(c.how, single);
  const DFA d = env.within(keys);
  return d ? slot.publish(d) : d;
}
}  // namespace

void setStateBudget(const Regex& r, std::size_t bytes) {
  if (const DFAEnv* env = envOf(r)) env->budget.store(bytes, std::memory_order_relaxed);
}
std::size_t stateBudget(const Regex& r) {
  const DFAEnv* env = envOf(r);
  return env ? env->budget.load(std::memory_order_relaxed) : kDefaultStateBudget;
}

}  // namespace Text::Regex::ZOVI::ZOVI

namespace Text::Regex::ZOVI::Budget {

using ZOVI::DFAEnv;
using Common::DT;
using Common::Index;

Common::DFA targetWithin(const Common::Transition& tr, bool single) { return ZOVI::targetOf(tr, single); }
std::vector<Common::Index> targetKeys(const Common::Transition& tr, bool single) {
  const Common::TransitionCell& c = tr.cell();
  if (!c.resolver) return Common::d_ids(single ? trans_single(tr) : trans_many(tr));
  return ZOVI::envOf(c).keysOf(c.how, single);
}
Common::DFA lookupWithin(const Common::StateTrie& trie, std::span<const Common::Index> ids) {
  const auto* env = static_cast<const DFAEnv*>(trie.core().owner);
  return env ? env->within(ids) : trie.lookupAsc(ids);
}

TransientStates::TransientStates(const Common::Regex& r) noexcept : env_(ZOVI::envOf(r)) {}
TransientStates::~TransientStates() = default;

Common::DFA TransientStates::state(std::span<const Common::Index> ids) {
  const auto& env = *static_cast<const DFAEnv*>(env_);
  if (const Common::DFA d = env.within(ids)) return d;
  // Past the budget: the tree the construction would build, from the
  // states of one NFA state (always built), kept here alone.
  std::vector<const DT*> trees;
  trees.reserve(ids.size());
  for (const Index k : ids) trees.push_back(&Common::d_dt(env.within(std::span<const Index>(&k, 1))));
  ZOVI::TransitionJoin join(env);
  auto made = std::make_unique<Common::DFAState>(Common::DFAState{
      platform::intset::fromDistinctAscList(std::vector<Index>(ids.begin(), ids.end())), ZOVI::joinAll(join, trees), {}, {}});
  const Common::DFA d(made.get());
  ring_[next_] = std::move(made);
  next_ = (next_ + 1) % kKept;
  return d;
}
Common::DFA TransientStates::many(const Common::Transition& tr) {
  if (const Common::DFA d = manyWithin(tr)) return d;
  return state(targetKeys(tr, false));
}
Common::DFA TransientStates::single(const Common::Transition& tr) {
  if (const Common::DFA d = singleWithin(tr)) return d;
  return state(targetKeys(tr, true));
}
bool TransientStates::made(Common::DFA d) const noexcept {
  for (const auto& p : ring_)
    if (p.get() == d.state()) return true;
  return false;
}

}  // namespace Text::Regex::ZOVI::Budget

namespace Text::Regex::ZOVI::ZOVI {

// ---- assembly --------------------------------------------------------------------------

bool losingTransition(const Transition& t) {
  const DTrans& how = Common::trans_how(t);
  if (im::size(how) == 1 && (*how.begin()).second.empty()) return true;
  if (Common::DFA s = t.cell().single.get()) return platform::intset::null(Common::d_id(s));
  // Not built yet: its key set is how's keys, and only a spawn-only start
  // drops out of it (the case above).
  return im::null(how);
}

bool losingDT(const DT& dt) {
  if (const auto* t = Common::asTesting(dt)) return losingDT(t->dt_a) && losingDT(t->dt_b);
  const Common::DTSimple& s = *Common::asSimple(dt);
  if (!im::null(s.dt_win) || !losingTransition(s.dt_other)) return false;
  for (const auto& [c, t] : s.dt_chars)
    if (!losingTransition(t)) return false;
  return true;
}

bool frontAnchoredDT(const DT& dt) {
  const auto* t = Common::asTesting(dt);
  if (!t) return false;
  if (t->dt_test == Common::WhichTest::Test_BOL) return losingDT(t->dt_b);
  return frontAnchoredDT(t->dt_a) && frontAnchoredDT(t->dt_b);
}

RegexFields nfaToDFAUnpacked(Index start, const StateArray& states, const TagTable& tags, const GroupTable& groups,
                             const Common::CompOption& options, const Common::ExecOption& execOptions) {
  StateTrie trie = stateTrie(makeDFAEnv(start, states, tags));
  const DFA dfa = IntArrTrieSet::lookupAsc(trie, {start});
  const bool anchored = !options.multiline && frontAnchoredDT(Common::d_dt(dfa));
  return RegexFields{dfa,    start,   states.bounds(), tags.bounds(), std::move(trie),
                     tags,   groups,  anchored,        options,       execOptions};
}

Regex nfaToDFA(const std::tuple<std::pair<Index, StateArray>, TagTable, GroupTable>& nfa, const Common::CompOption& options,
               const Common::ExecOption& execOptions) {
  const auto& [startStates, tags, groups] = nfa;
  auto f = nfaToDFAUnpacked(startStates.first, startStates.second, tags, groups, options, execOptions);
  return Regex{std::get<0>(f), std::get<1>(f), std::get<2>(f),         std::get<3>(f), std::move(std::get<4>(f)),
               std::get<5>(f), std::get<6>(f), std::get<7>(f),         std::get<8>(f), std::get<9>(f)};
}

// ---- the width of one attempt -----------------------------------------------------------

namespace {

namespace P = Pattern;

/// What one attempt can make of a subtree: the NFA positions it has (every
/// character it reads, repetitions expanded), how many of them one attempt
/// that enters it at one point can stand in at once, and the shortest and
/// longest texts it matches. Counts saturate at kBig, lengths at kUnbounded.
struct Spread {
  std::int64_t positions = 0;
  std::int64_t width = 0;
  std::int64_t shortest = 0;
  std::int64_t longest = 0;
};

constexpr std::int64_t kBig = std::int64_t{1} << 40;
constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();

std::int64_t addCapped(std::int64_t a, std::int64_t b, std::int64_t cap) { return a >= cap - b ? cap : a + b; }
std::int64_t mulCapped(std::int64_t a, std::int64_t b, std::int64_t cap) {
  if (a == 0 || b == 0) return 0;
  return a >= cap / b ? cap : a * b;
}

/// The points at which what follows `s` may be entered: one per length of
/// its texts.
std::int64_t entries(const Spread& s) {
  return s.longest == kUnbounded ? kBig : std::min(kBig, s.longest - s.shortest + 1);
}

/// `x` entered at `points` places by one attempt: each entry may stand in
/// its own positions, never in more than the subtree has.
std::int64_t enteredAt(const Spread& x, std::int64_t points) {
  return std::min(x.positions, mulCapped(x.width, points, kBig));
}

/// `a` then `b`. One attempt is in both at once only where `a` matches texts
/// of several lengths; after one of a single length it has left `a`.
[[gnu::always_inline]] inline Spread then(const Spread& a, const Spread& b) {
  const std::int64_t inB = enteredAt(b, entries(a));
  return Spread{addCapped(a.positions, b.positions, kBig),
                a.shortest == a.longest ? std::max(a.width, inB) : addCapped(a.width, inB, kBig),
                addCapped(a.shortest, b.shortest, kUnbounded), addCapped(a.longest, b.longest, kUnbounded)};
}

/// Any number of `x` (its positions shared by every pass): passes of one
/// length stay in step, passes of several lengths may stand anywhere in it.
Spread star(const Spread& x) {
  return Spread{x.positions, x.shortest == x.longest ? x.width : x.positions, 0, x.longest == 0 ? 0 : kUnbounded};
}

Spread optional(Spread x) {
  x.shortest = 0;
  return x;
}

/// `x` at least `minimum` and at most `maximum` times: the copies one after
/// another, each past the minimum entered only from the one before it.
Spread bounded(const Spread& x, std::int64_t minimum, std::optional<std::int64_t> maximum) {
  const std::int64_t copies = maximum ? *maximum : minimum;
  Spread out;  // the empty text
  for (std::int64_t c = 0; c < copies; ++c) {
    if (out.width == kBig) break;
    out = then(out, x);
  }
  out.positions = mulCapped(x.positions, copies, kBig);
  out.shortest = mulCapped(x.shortest, minimum, kUnbounded);
  if (!maximum) out = then(out, star(x));
  return out;
}

/// The width bound of one attempt, and how many distinct nodes the tree has
/// (the pattern's own size, its repetitions not expanded).
struct AttemptMeasure {
  std::int64_t width;
  std::int64_t nodes;
};

AttemptMeasure measureAttempt(const Pattern::Pattern& pattern) {
  // Bottom up with a work list: trees may be deeper than the stack allows.
  // The children are read in place (a list's items, or the one body), left
  // to right; a node without children is measured where it is met, without
  // an entry of its own.
  struct Kids {
    const P::Pattern* first = nullptr;
    std::size_t count = 0;
  };
  auto children = [](const P::Pattern& p) __attribute__((always_inline)) -> Kids {
    switch (p.ctor()) {
      case 1: return {&p.as<P::PGroup>()->body, 1};
      case 2: {
        const auto& xs = p.as<P::POr>()->alternatives;
        return {xs.data(), xs.size()};
      }
      case 3: {
        const auto& xs = p.as<P::PConcat>()->items;
        return {xs.data(), xs.size()};
      }
      case 4: return {&p.as<P::PQuest>()->body, 1};
      case 5: return {&p.as<P::PPlus>()->body, 1};
      case 6: return {&p.as<P::PStar>()->body, 1};
      case 7: return {&p.as<P::PBound>()->body, 1};
      case 15: return {&p.as<P::PNonCapture>()->body, 1};
      case 16: return {&p.as<P::PNonEmpty>()->body, 1};
      default: return {};
    }
  };
  // A tree shares its repeated subtrees: each is measured once, and kept in
  // `done` (made on the first). A node with one holder is reached once, from
  // its one parent: its measure goes on `spreads`, where its parent takes
  // its children's measures from, in order, and drops them.
  std::optional<Text::Regex::ZOVI::detail::AddressTable<P::PatternNode, Spread>> done;
  std::int64_t unshared = 0;
  // Every entry points into the tree, which outlives the walk; `base` is
  // where the node's children's measures start on `spreads`, `next` the
  // child to read next. A typical pattern's lists fit in `inPlace`.
  struct Open {
    const P::Pattern* p;
    Kids kids;
    std::size_t next;
    std::size_t base;
  };
  alignas(std::max_align_t) std::byte inPlace[2048];
  std::pmr::monotonic_buffer_resource arena(inPlace, sizeof inPlace);
  std::pmr::vector<Open> todo(&arena);
  std::pmr::vector<Spread> spreads(&arena);
  todo.reserve(24);
  spreads.reserve(24);
  auto keep = [&](const P::Pattern& p, const Spread& s) __attribute__((always_inline)) {
    if (p.node()->useCount() > 1) {
      if (!done) done.emplace();
      done->put(p.node(), s);
    } else {
      ++unshared;
    }
    spreads.push_back(s);
  };
  // Puts p's measure on `spreads` when it is known or p has no children;
  // opens p otherwise.
  auto visit = [&](const P::Pattern& p) __attribute__((always_inline)) {
    if (done && p.node()->useCount() > 1)
      if (const Spread* s = done->find(p.node())) {
        spreads.push_back(*s);
        return;
      }
    const Kids kids = children(p);
    if (kids.count == 0) {
      // A character or a set reads one; anchors and empty lists none.
      const std::size_t c = p.ctor();
      keep(p, c >= 10 && c <= 14 ? Spread{1, 1, 1, 1} : Spread{});
      return;
    }
    todo.push_back({&p, kids, 0, spreads.size()});
  };
  visit(pattern);
  while (!todo.empty()) {
    Open& top = todo.back();
    if (top.next < top.kids.count) {
      visit(top.kids.first[top.next++]);  // may move `top`
      continue;
    }
    const P::Pattern& p = *top.p;
    const std::size_t base = top.base;
    const std::size_t count = top.kids.count;
    todo.pop_back();
    const Spread* x = spreads.data() + base;
    Spread s;
    switch (p.ctor()) {
      case 2: {  // POr
        s = Spread{0, 0, kUnbounded, 0};
        for (std::size_t i = 0; i < count; ++i)
          s = Spread{addCapped(s.positions, x[i].positions, kBig), addCapped(s.width, x[i].width, kBig),
                     std::min(s.shortest, x[i].shortest), std::max(s.longest, x[i].longest)};
        break;
      }
      case 3:  // PConcat
        for (std::size_t i = 0; i < count; ++i) s = then(s, x[i]);
        break;
      case 4: s = optional(x[0]); break;  // PQuest
      case 5: s = then(x[0], star(x[0])); break;  // PPlus
      case 6: s = star(x[0]); break;  // PStar
      case 7: {  // PBound
        const auto* b = p.as<P::PBound>();
        s = bounded(x[0], b->minimum, b->maximum);
        break;
      }
      default: s = x[0]; break;  // a group, PNonCapture, PNonEmpty
    }
    spreads.resize(base);
    keep(p, s);
  }
  return AttemptMeasure{spreads.back().width,
                        unshared + static_cast<std::int64_t>(done ? done->size() : 0)};
}

}  // namespace

namespace detail {

std::int64_t attemptWidth(const Pattern::Pattern& pattern) { return measureAttempt(pattern).width; }

std::int64_t attemptWidthLimit(const Pattern::Pattern& pattern) {
  return std::max(kMaxAttemptWidth, measureAttempt(pattern).nodes);
}

void checkAttemptWidth(const Pattern::Pattern& pattern) {
  const AttemptMeasure measure = measureAttempt(pattern);
  if (const std::int64_t limit = std::max(kMaxAttemptWidth, measure.nodes); measure.width > limit)
    Text::Regex::ZOVI::detail::refuse("patternToRegex: the pattern is too large to compile (one attempt may stand in " +
                         std::to_string(measure.width) + " of its NFA states at once, past the limit of " +
                         std::to_string(limit) + "; bound repetitions of varying length more tightly)");
}

}  // namespace detail

Regex patternToRegex(const CorePattern::ParsedPattern& parsed, const Common::CompOption& options,
                     const Common::ExecOption& execOptions) {
  auto [start, states, tags, groups] = TNFA::patternToNFAUnpacked(options, parsed);
  detail::checkAttemptWidth(parsed.first);
  return nfaToDFA({{start, std::move(states)}, std::move(tags), std::move(groups)}, options, execOptions);
}

std::vector<DFA> flattenDT(const DT& dt) {
  if (const auto* t = Common::asTesting(dt)) {
    std::vector<DFA> out = flattenDT(t->dt_a);
    std::vector<DFA> b = flattenDT(t->dt_b);
    out.insert(out.end(), b.begin(), b.end());
    return out;
  }
  const Common::DTSimple& s = *Common::asSimple(dt);
  std::vector<DFA> out{Common::trans_many(s.dt_other)};
  for (const auto& [c, t] : s.dt_chars) out.push_back(Common::trans_many(t));
  return out;
}

std::map<std::vector<Index>, DFA> dfaMap(DFA start) {
  std::map<std::vector<Index>, DFA> seen;
  struct Frame {
    std::vector<DFA> next;
    std::size_t at = 0;
  };
  std::vector<Frame> stack;
  if (!start) return seen;  // a Regex that was never compiled has no states
  auto visit = [&](DFA d) {
    if (seen.emplace(platform::intset::toList(Common::d_id(d)), d).second) stack.push_back(Frame{flattenDT(Common::d_dt(d))});
  };
  visit(start);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.at == f.next.size()) {
      stack.pop_back();
      continue;
    }
    visit(f.next[f.at++]);  // may grow the stack; f is not used after this
  }
  return seen;
}

std::string examineDFA(const Regex& r) {
  const auto states = dfaMap(r.regex_dfa);
  std::string out = "Number of reachable DFA states: " + std::to_string(states.size()) + "\n";
  for (const auto& [key, d] : states) out += platform::show(d) + "\n";
  return out;
}

namespace detail {
std::size_t statesBuilt(const Regex& r) {
  const auto* env = static_cast<const DFAEnv*>(r.regex_trie.core().owner);
  return env ? env->graph.size() : 0;
}
std::size_t stateBytes(const Regex& r) {
  const auto* env = static_cast<const DFAEnv*>(r.regex_trie.core().owner);
  return env ? env->used.load(std::memory_order_relaxed) : 0;
}
}  // namespace detail

}  // namespace Text::Regex::ZOVI::ZOVI
