// The per-node construction of the tagged NFA and its entry.
//
// The steps run from the end of the pattern to its start, threading the
// next state index. A repetition ties a knot: its body is built against the
// loop continuation, which is made from the body. So inside a construction
// every tree is a table computed on demand (`Tree`), and a state is a
// `Slot` of the construction's arena: its index is given when the state is
// allocated, in the order of the steps, and its table may be filled in
// later. Nothing reads a table while the steps run; once they are done the
// tables are forced in index order and the arena goes, leaving plain
// `QNFA` values that name states by index only.
#include <Text/Regex/ZOVI/TNFA.hpp>

#include "BracketMembers.hpp"
#include "LargeStack.hpp"
#include "RewrittenQ.hpp"
#include "NfaBudget.hpp"
#include "TaskLists.hpp"

#include <Data/Array/Base.hpp>
#include <platform/Error.hpp>

#include <cstddef>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <memory_resource>
#include <ranges>
#include <string>
#include <vector>

namespace Text::Regex::ZOVI::TNFA {

namespace DAB = Data::Array::Base;
using CorePattern::Q;

namespace {

using shared::kModule;

[[noreturn]] void tooEarly(std::string_view what) {
  Common::common_error(kModule, std::string("internal: ") + std::string(what) +
                                    " was needed before the step that makes it had run");
}

/// Where a construction's cells live: taken in bulk, released at once when
/// the construction ends (no cell outlives it).
using Cells = std::pmr::monotonic_buffer_resource;

/// The first block of a construction's cells: the thread's own, made once
/// and kept from one construction to the next, so that the cells of a
/// pattern of ordinary size take nothing from the heap. A construction that
/// starts while another holds it (a step run inside a construction) goes
/// without, and takes its cells from its own small block and the heap.
class CellLease {
 public:
  static constexpr std::size_t kBytes = std::size_t{1} << 15;
  CellLease() {
    Spare& s = spare();
    if (s.busy) return;
    if (!s.block) s.block.reset(new std::max_align_t[kBytes / sizeof(std::max_align_t)]);
    s.busy = true;
    block_ = s.block.get();
  }
  ~CellLease() {
    if (block_) spare().busy = false;
  }
  CellLease(const CellLease&) = delete;
  CellLease& operator=(const CellLease&) = delete;
  /// The thread's block, or null when another construction holds it.
  void* block() const noexcept { return block_; }

 private:
  struct Spare {
    std::unique_ptr<std::max_align_t[]> block;
    bool busy = false;
  };
  static Spare& spare() {
    thread_local Spare s;
    return s;
  }
  void* block_ = nullptr;
};

/// A table computed on first use and kept. A deferred table's cell holds
/// its computation in place (one allocation from the construction's
/// cells), and lets go of what the computation holds once it has run.
class Tree {
 public:
  /// The empty tree: one cell for all, never written (it holds its value).
  Tree() : c_(emptyCell()) {}
  static Tree of(Cells& cells, QT t) {
    Tree out(std::allocate_shared<Cell>(std::pmr::polymorphic_allocator<Cell>(&cells)));
    out.c_->value.emplace(std::move(t));
    return out;
  }
  template <class F>
  static Tree defer(Cells& cells, F&& f) {
    using D = Deferred<std::decay_t<F>>;
    return Tree(std::allocate_shared<D>(std::pmr::polymorphic_allocator<D>(&cells), std::forward<F>(f)));
  }
  const QT& force() const {
    Cell& c = *c_;
    if (c.value) return *c.value;
    if (c.running) tooEarly("a transition table");
    c.running = true;
    c.value.emplace(c.run());
    c.running = false;
    c.done();
    return *c.value;
  }

 private:
  struct Cell {
    virtual ~Cell() = default;
    virtual QT run() { tooEarly("a transition table"); }
    virtual void done() noexcept {}
    std::optional<QT> value;
    bool running = false;
  };
  template <class F>
  struct Deferred final : Cell {
    explicit Deferred(F fn) : f(std::move(fn)) {}
    QT run() override { return (*f)(); }
    void done() noexcept override { f.reset(); }
    std::optional<F> f;
  };
  explicit Tree(std::shared_ptr<Cell> c) noexcept : c_(std::move(c)) {}
  static const std::shared_ptr<Cell>& emptyCell() {
    static const std::shared_ptr<Cell> c = [] {
      auto e = std::make_shared<Cell>();
      e->value.emplace(emptyQT());
      return e;
    }();
    return c;
  }
  std::shared_ptr<Cell> c_;
};

/// A state of the construction, or a tree that a knot fills in later.
struct Slot {
  Index index = -1;  // -1: not allocated yet
  std::optional<Tree> table;
};
Index indexOf(const Slot* s) {
  if (s->index < 0) tooEarly("a state number");
  return s->index;
}
const QT& tableOf(const Slot* s) {
  if (!s->table) tooEarly("the table of a state");
  return s->table->force();
}

struct LCont {
  TaskList tasks;
  Slot* state = nullptr;  // the target when present, else `tree`
  Tree tree;
};
struct LNull {
  LCont cont;
  std::optional<LCont> alt;
  std::optional<std::pair<TaskList, Slot*>> ready;
};

using shared::before;
using shared::tasksOf;
TaskList tasksOf(const UpdateList& u) {
  TaskList out;
  for (const auto& x : u) out.push_back(taskOf(x));
  return out;
}
LCont pushFront(const TaskList& front, LCont k) {
  if (!front.empty()) k.tasks = shared::joined(front, k.tasks);
  return k;
}
LCont pushTag(std::optional<Tag> t, LCont k) {
  if (!t) return k;
  TaskList out;
  out.reserve(1 + k.tasks.size());
  out.emplace_back(*t, TagTask::TagTask);
  out.insert(out.end(), k.tasks.begin(), k.tasks.end());
  k.tasks = std::move(out);
  return k;
}
/// One task t for each tag, before k's own tasks, in one list.
LCont pushTasks(const std::vector<Tag>& ts, TagTask t, LCont k) {
  if (ts.empty()) return k;
  TaskList out;
  out.reserve(ts.size() + k.tasks.size());
  for (Tag x : ts) out.emplace_back(x, t);
  out.insert(out.end(), k.tasks.begin(), k.tasks.end());
  k.tasks = std::move(out);
  return k;
}
LCont pushSets(const std::vector<Tag>& ts, LCont k) { return pushTasks(ts, TagTask::SetGroupStopTask, std::move(k)); }
LCont pushResets(const std::vector<Tag>& ts, LCont k) { return pushTasks(ts, TagTask::ResetGroupStopTask, std::move(k)); }
LNull pushAll(const TaskList& front, LNull n) {
  if (front.empty()) return n;
  n.cont = pushFront(front, std::move(n.cont));
  if (n.alt) n.alt = pushFront(front, std::move(*n.alt));
  if (n.ready) n.ready->first = shared::joined(front, n.ready->first);
  return n;
}
LNull pushTagAll(std::optional<Tag> t, LNull n) {
  return t ? pushAll({{*t, TagTask::TagTask}}, std::move(n)) : n;
}
LNull pushSetsAll(const std::vector<Tag>& ts, LNull n) { return pushAll(tasksOf(ts, TagTask::SetGroupStopTask), std::move(n)); }
LNull pushResetsAll(const std::vector<Tag>& ts, LNull n) {
  return pushAll(tasksOf(ts, TagTask::ResetGroupStopTask), std::move(n));
}

LCont treeK(Tree t) { return LCont{{}, nullptr, std::move(t)}; }

bool nullable(const Q& q) noexcept { return !q.nullQ.empty(); }
/// Whether q has closing tasks to push onto its continuation.
bool closes(const Q& q) noexcept { return q.postTag || !q.postSet.empty(); }
std::string shownWith(const CharEnv& env, const Q& q) { return platform::show(std::pair<Q, Q>{env.whole(), q}); }

/// One construction: the steps of every node, threading the next index.
class Builder {
 public:
  Builder(const CharEnv& env, Index next)
      : env_(env),
        next_(next),
        cells_(lease_.block() ? lease_.block() : static_cast<void*>(firstCells_),
               lease_.block() ? CellLease::kBytes : sizeof firstCells_),
        arena_(&cells_),
        order_(&cells_) {}

  // -- tables of this construction's cells --
  template <class F>
  Tree defer(F&& f) const {
    return Tree::defer(cells_, std::forward<F>(f));
  }
  Tree leaf(QT t) const { return Tree::of(cells_, std::move(t)); }
  /// The target's tree, read when needed.
  Tree targetOf(const LCont& k) const {
    if (Slot* s = k.state) return defer([s] { return tableOf(s); });
    return k.tree;
  }
  /// contToQT of k, its tasks made updates when the step runs (in one list).
  Tree toQT(const LCont& k) const {
    if (k.tasks.empty()) return targetOf(k);
    UpdateList u;
    u.reserve(k.tasks.size());
    for (const auto& t : k.tasks) u.push_back(asPreUpdate(t));
    return defer([u = std::move(u), t = targetOf(k)] { return prependUpdates(u, t.force()); });
  }
  /// guardCont of k's target, read when needed.
  LCont guard(std::pair<WhichTest, DoPa> test, const LCont& k) const {
    return LCont{k.tasks, nullptr, defer([test, t = targetOf(k)] {
                   const QT& x = t.force();
                   return isEmptyQT(x) ? x : guardByTest(test, x);
                 })};
  }
  Tree lazily(QT (*op)(const QT&, const QT&), Tree a, Tree b) const {
    return defer([op, a = std::move(a), b = std::move(b)] { return op(a.force(), b.force()); });
  }
  Tree unionT(Tree a, Tree b) const { return lazily(combineUnion, std::move(a), std::move(b)); }
  /// combineFirst folded from the right: t1 `first` (t2 `first` ... tn).
  Tree firstOf(std::vector<Tree> ts) const {
    return defer([ts = std::move(ts)] {
      QT acc = ts.back().force();
      for (std::size_t i = ts.size() - 1; i-- > 0;) acc = combineFirst(ts[i].force(), acc);
      return acc;
    });
  }
  Tree prepend(UpdateList u, Tree t) const {
    if (u.empty()) return t;
    return defer([u = std::move(u), t = std::move(t)] { return prependUpdates(u, t.force()); });
  }
  // The views belong to nodes, which outlive the construction.
  Tree keepGuard(const NullView& v, Tree t) const {
    return defer([v = &v, t = std::move(t)] { return nullGuardKeep(*v, t.force()); });
  }
  Tree emptyGuard(const NullView& v, Tree t) const {
    return defer([v = &v, t = std::move(t)] { return nullGuardEmpty(*v, t.force()); });
  }
  LCont nullToCont(const LNull& n) const {
    if (n.ready) return LCont{n.ready->first, n.ready->second, {}};
    if (n.alt) return treeK(unionT(toQT(n.cont), toQT(*n.alt)));
    return n.cont;
  }

  // -- states --
  Slot* known(const QNFA& q) {
    Slot& s = arena_.emplace_back();
    s.index = q.q_id;
    s.table = leaf(q.q_qt);
    return &s;
  }
  /// A state not numbered yet: a knot's loop, or a tree a knot fills in.
  Slot* reserve() { return &arena_.emplace_back(); }
  /// Numbers the reserved state now, with its table.
  void allocate(Slot* s, Tree table) {
    if (next_ == std::numeric_limits<Index>::max()) allocState(emptyQT(), BuildState{next_, {}});  // raises
    s->index = next_++;
    s->table = std::move(table);
    order_.push_back(s);
  }
  Slot* allocate(Tree table) {
    Slot* s = reserve();
    allocate(s, std::move(table));
    return s;
  }
  LCont asStateK(LCont k) {
    if (!k.state) k.state = allocate(k.tree);
    k.tree = Tree();
    return k;
  }

  // -- orbits --
  bool greedy() const noexcept { return env_.options().lastStarGreedy; }
  Tree orbitResets(const std::vector<Tag>& rs, Tree t) const {
    if (greedy()) return t;
    UpdateList u;
    for (Tag r : rs) u.emplace_back(r, Common::PreUpdate(TagTask::ResetOrbitTask));
    return prepend(std::move(u), std::move(t));
  }
  Tree orbitEnter(std::optional<Tag> o, Tree t) const {
    if (greedy() || !o) return t;
    return prepend({{*o, Common::PreUpdate(TagTask::EnterOrbitTask)}}, std::move(t));
  }
  LCont orbitLeave(std::optional<Tag> o, LCont k) const {
    if (greedy() || !o) return k;
    return pushFront({{*o, TagTask::LeaveOrbitTask}}, std::move(k));
  }
  /// Entering the body afresh: the nested orbits reset, then this one entered.
  Tree orbitStart(const CorePattern::Star& st, Tree t) const {
    return orbitResets(st.resetOrbits, orbitEnter(st.getOrbit, std::move(t)));
  }

  // -- the steps --
  LCont tagged(const Q& q, const LCont& k) {
    switch (q.unQ.ctor()) {
      case 5: return oneChar(q, k);
      case 0: return pushResets(q.preReset, pushTag(q.preTag, pushTag(q.postTag, pushSets(q.postSet, k))));
      case 4:
        return pushResets(q.preReset,
                          pushTag(q.preTag, guard(q.unQ.as<CorePattern::Test>()->test,
                                                  pushTag(q.postTag, pushSets(q.postSet, k)))));
      default: {
        LCont k2 = closes(q) ? tagless(q, pushTag(q.postTag, pushSets(q.postSet, k))) : tagless(q, k);
        return pushResets(q.preReset, pushTag(q.preTag, std::move(k2)));
      }
    }
  }

  LCont oneChar(const Q& q, const LCont& k) {
    // The continuation's target becomes a state. The closing tasks (the
    // node's post-sets and post-tag) are the step's own: oneCharTrans puts
    // them before k's tasks itself, so they are not pushed onto k here.
    Slot* target = k.state ? k.state : allocate(k.tree);
    // The node outlives the construction, whose tables are all forced
    // before it ends: the step keeps a pointer to it.
    return treeK(defer([&env = env_, &members = members_, q = &q, tasks = k.tasks, target] {
      const auto& p = q->unQ.as<CorePattern::OneChar>()->pattern;
      return shared::oneCharTree(env, &members, q->preReset, q->preTag, q->postTag, q->postSet, p, tasks,
                                 indexOf(target));
    }));
  }

  LCont tagless(const Q& q, const LCont& k) {
    if (const auto* s = q.unQ.as<CorePattern::Seq>()) {
      LCont k2 = tagged(s->end, k);
      return tagged(s->front, k2);
    }
    if (const auto* o = q.unQ.as<CorePattern::Or>()) {
      const auto& as = o->branches;
      if (as.empty()) return k;
      if (as.size() == 1) return tagged(as[0], k);
      const LCont shared = wantsState(q) ? asStateK(k) : k;
      std::vector<Tree> ts;
      ts.reserve(as.size());
      for (const Q& a : as) ts.push_back(toQT(tagged(a, shared)));
      return treeK(firstOf(std::move(ts)));
    }
    if (const auto* st = q.unQ.as<CorePattern::Star>()) return star(q, *st, k);
    if (const auto* ne = q.unQ.as<CorePattern::NonEmpty>()) return nonEmpty(q, ne->body, k);
    Common::common_error(kModule, "getTransTagless given a leaf: " + shownWith(env_, q));
  }

  LCont star(const Q& q, const CorePattern::Star& st, const LCont& k) {
    const Q& b = st.unStar;
    std::optional<LCont> changed;  // what follows a pass of the body that matched "", when not k
    bool clear = true;
    if (nullable(b)) {
      clear = false;
      if (st.resetOrbits.empty() && !st.getOrbit) {
        const auto& [sti, u] = b.nullQ.front();
        if (sti.getTests.un.empty())
          u.empty() ? void(clear = true) : void(changed = pushFront(tasksOf(u), k));
        else
          changed = treeK(keepGuard(b.nullQ, toQT(k)));
      } else {
        changed = treeK(orbitStart(st, keepGuard(b.nullQ, toQT(orbitLeave(st.getOrbit, k)))));
      }
    }
    const LCont& ks = changed ? *changed : k;
    if (CorePattern::cannotAccept(b)) return ks;

    // The knot: the body leads to L, made below from the body's tree.
    Slot* loop = reserve();
    const bool toState = wantsState(b);
    const LCont L = toState ? LCont{{}, loop, {}} : treeK(defer([loop] { return tableOf(loop); }));
    std::optional<Tree> mt = loopTr(b, L);
    if (!mt) Common::common_error(kModule, "Weird pattern in getTransTagless/Star: " + shownWith(env_, q));
    const Tree t_ = orbitStart(st, *mt);
    Tree loopTree = unionT(t_, toQT(orbitLeave(st.getOrbit, k)));
    if (toState)
      allocate(loop, loopTree);
    else
      loop->table = loopTree;
    if (st.firstNull && !clear) return treeK(unionT(t_, toQT(ks)));
    return L;
  }

  LCont nonEmpty(const Q& q, const Q& b, const LCont& k) {
    if (CorePattern::cannotAccept(b))
      Common::common_error(kModule, "getTransTagless/NonEmpty : provided with a *cannotAccept* pattern: " + shownWith(env_, q));
    if (CorePattern::mustAccept(b))
      Common::common_error(kModule, "getTransTagless/NonEmpty : provided with a *mustAccept* pattern: " + shownWith(env_, q));
    if (!untestedNullUpdates(q))
      Common::common_error(kModule, "getTransTagless/NonEmpty is supposed to have an emptyNull nullView : " + platform::show(q));
    std::optional<Tree> mt = loopTr(b, k);
    if (!mt) Common::common_error(kModule, "Weird pattern in getTransTagless/NonEmpty: " + shownWith(env_, q));
    return treeK(defer([t = *mt, e = toQT(k)] {
      return isEmptyQT(t.force()) ? e.force() : combineQT(secondWin, t.force(), e.force());
    }));
  }

  std::optional<Tree> loopTr(const Q& b, const LCont& k) {
    if (!nullable(b)) return toQT(tagged(b, k));
    std::optional<Tree> m = closes(b) ? loopTagless(b, pushTag(b.postTag, pushSets(b.postSet, k))) : loopTagless(b, k);
    if (!m) return m;
    UpdateList head;
    for (Tag r : b.preReset) head.emplace_back(r, Common::PreUpdate(TagTask::ResetGroupStopTask));
    if (b.preTag) head.emplace_back(*b.preTag, Common::PreUpdate(TagTask::TagTask));
    return prepend(std::move(head), std::move(*m));
  }

  std::optional<Tree> loopTagless(const Q& b, const LCont& k) {
    const LNull n0{k, std::nullopt, std::nullopt};
    switch (b.unQ.ctor()) {
      case 0:
      case 4: return std::nullopt;
      case 5: Common::common_error(kModule, "OneChar cannot have nullable True");
      case 1: {
        const auto& as = b.unQ.as<CorePattern::Or>()->branches;
        if (as.empty()) return std::nullopt;
        if (as.size() == 1) return loopTr(as[0], k);
        const LCont shared = wantsState(b) ? asStateK(k) : k;
        std::vector<Tree> ts;
        for (const Q& a : as)
          if (auto m = loopTr(a, shared)) ts.push_back(std::move(*m));
        if (ts.empty()) return std::nullopt;
        return firstOf(std::move(ts));
      }
      case 2: {
        const auto* s = b.unQ.as<CorePattern::Seq>();
        LNull n2 = nullTagged(s->end, n0);
        LNull n1 = nullTagged(s->front, n2);
        if (!n1.alt) return std::nullopt;
        return toQT(*n1.alt);
      }
      default: {
        LNull n = nullTagless(b, n0);
        if (!n.alt) return std::nullopt;
        return toQT(*n.alt);
      }
    }
  }

  LNull nullTagged(const Q& q, const LNull& n) {
    switch (q.unQ.ctor()) {
      case 0:
        return pushResetsAll(q.preReset, pushTagAll(q.preTag, pushTagAll(q.postTag, pushSetsAll(q.postSet, n))));
      case 4: {
        const auto test = q.unQ.as<CorePattern::Test>()->test;
        LNull n1 = pushTagAll(q.postTag, pushSetsAll(q.postSet, n));
        LNull g{guard(test, n1.cont), std::nullopt, std::nullopt};
        if (n1.alt) g.alt = guard(test, *n1.alt);
        return pushResetsAll(q.preReset, pushTagAll(q.preTag, std::move(g)));
      }
      case 5: Common::common_error(kModule, "OneChar cannot have nullable True ");
      default: {
        LNull m = nullTagless(q, pushTagAll(q.postTag, pushSetsAll(q.postSet, n)));
        return pushResetsAll(q.preReset, pushTagAll(q.preTag, std::move(m)));
      }
    }
  }

  std::optional<LCont> step(const Q& q, const LNull& n) {
    if (nullable(q)) return nullTagged(q, n).alt;
    return tagged(q, nullToCont(n));
  }

  LNull nullTagless(const Q& q, const LNull& n) {
    switch (q.unQ.ctor()) {
      case 2: {
        const auto* s = q.unQ.as<CorePattern::Seq>();
        LNull m2 = nullTagged(s->end, n);
        return nullTagged(s->front, m2);
      }
      case 1: return nullOr(q, q.unQ.as<CorePattern::Or>()->branches, n);
      case 3: return nullStar(q, *q.unQ.as<CorePattern::Star>(), n);
      case 6: return nullNonEmpty(q, q.unQ.as<CorePattern::NonEmpty>()->body, n);
      default:
        Common::common_error(kModule,
                             "This case in Text.Regex.TNFA.TNFA.actNullableTagless cannot happen: " + shownWith(env_, q));
    }
  }

  LNull nullOr(const Q& q, const std::vector<Q>& as, const LNull& n) {
    if (as.empty()) return n;
    // A lone alternative stands for the node: its own continuation.
    if (as.size() == 1) return nullable(as[0]) ? nullTagged(as[0], n) : LNull{n.cont, step(as[0], n), std::nullopt};
    std::vector<std::optional<LCont>> results;
    bool all = true;
    for (const Q& a : as) all = all && nullable(a);
    if (all) {
      for (const Q& a : as) results.push_back(nullTagged(a, n).alt);
    } else {
      const LCont shared = asStateK(nullToCont(n));
      for (const Q& a : as) results.push_back(nullable(a) ? nullTagged(a, n).alt : std::optional<LCont>(tagged(a, shared)));
    }
    std::vector<Tree> qts;
    for (const auto& r : results)
      if (r) qts.push_back(toQT(*r));
    const std::optional<UpdateList> u = untestedNullUpdates(q);
    LNull out{u ? pushFront(tasksOf(*u), n.cont) : treeK(emptyGuard(q.nullQ, toQT(n.cont))), std::nullopt, std::nullopt};
    // Only without a consuming alternative may the ready state stand for
    // the whole continuation: it knows nothing of the alternatives' trees.
    const bool noneConsumes = qts.empty();
    if (!noneConsumes)
      out.alt = treeK(firstOf(std::move(qts)));
    else if (n.alt)
      out.alt = treeK(emptyGuard(q.nullQ, toQT(*n.alt)));
    if (noneConsumes && n.ready && u) out.ready = std::pair{before(tasksOf(*u), n.ready->first), n.ready->second};
    return out;
  }

  LNull nullStar(const Q& q, const CorePattern::Star& st, const LNull& n) {
    const Q& body = st.unStar;
    LNull n0 = n;
    bool clear = true;
    if (nullable(body)) {
      clear = false;
      auto each = [&](auto&& f) {
        LNull out{f(n.cont), std::nullopt, std::nullopt};
        if (n.alt) out.alt = f(*n.alt);
        return out;
      };
      if (st.resetOrbits.empty() && !st.getOrbit) {
        const std::optional<UpdateList> u = untestedNullUpdates(body);
        if (u && u->empty()) {
          clear = true;
        } else if (u) {
          n0 = pushAll(tasksOf(*u), n);
        } else {
          n0 = each([&](const LCont& k) { return treeK(keepGuard(body.nullQ, toQT(k))); });
        }
      } else {
        n0 = each([&](const LCont& k) {
          return treeK(orbitStart(st, keepGuard(body.nullQ, toQT(orbitLeave(st.getOrbit, k)))));
        });
      }
    }
    if (CorePattern::cannotAccept(body)) return n0;

    Slot* loop = reserve();
    const bool toState = wantsState(body);
    const LCont L = toState ? LCont{{}, loop, {}} : treeK(defer([loop] { return tableOf(loop); }));
    std::optional<LCont> child = step(body, LNull{L, std::nullopt, std::nullopt});
    if (!child) Common::common_error(kModule, "Weird pattern in getTransTagless/Star: " + shownWith(env_, q));
    const Tree childQT = orbitStart(st, toQT(*child));
    Tree loopQT = unionT(childQT, toQT(orbitLeave(st.getOrbit, nullToCont(n))));
    // The consuming paths: a pass of the body, or none and then the paths
    // after the node that consume. Without the latter, the pass alone.
    auto consuming = [&](const std::optional<LCont>& after) {
      return treeK(after ? unionT(childQT, toQT(*after)) : childQT);
    };
    LNull loopResult{L, consuming(n.alt), std::nullopt};
    if (toState) {
      allocate(loop, loopQT);
      loopResult.ready = std::pair{TaskList{}, loop};
    } else {
      loop->table = loopQT;
    }
    if (st.firstNull && !clear) {
      return LNull{treeK(unionT(childQT, toQT(nullToCont(n0)))), consuming(n0.alt), std::nullopt};
    }
    return loopResult;
  }

  LNull nullNonEmpty(const Q& q, const Q& body, const LNull& n) {
    if (CorePattern::cannotAccept(body))
      Common::common_error(kModule,
                           "actNullableTagless/NonEmpty : provided with a *cannotAccept* pattern: " + shownWith(env_, q));
    if (CorePattern::mustAccept(body))
      Common::common_error(kModule,
                           "actNullableTagless/NonEmpty : provided with a *mustAccept* pattern: " + shownWith(env_, q));
    LNull m = nullTagged(body, n);
    if (!m.alt) Common::common_error(kModule, "Weird pattern in actNullableTagless/NonEmpty: " + shownWith(env_, q));
    if (!untestedNullUpdates(q))
      Common::common_error(kModule,
                           "actNullableTagless/NonEmpty is supposed to have an emptyNull nullView : " + shownWith(env_, q));
    const Tree childQT = toQT(*m.alt);
    LNull out{n.cont, treeK(childQT), std::nullopt};
    if (n.alt) out.alt = treeK(unionT(childQT, toQT(*n.alt)));
    return out;
  }

  // -- leaving the construction --
  Slot* start(const LCont& c) {
    if (c.tasks.empty() && c.state) return c.state;
    return allocate(toQT(c));
  }
  /// Forces the tables of the states allocated here, in index order, onto s.
  BuildState finish(BuildState s) const {
    for (const Slot* x : order_) s = allocState(tableOf(x), s).second;
    return s;
  }
  /// The states allocated here as the whole state array, for a
  /// construction begun at index 0: what `finish` onto an empty BuildState
  /// and `stateArray` give, without the map between them.
  StateArray states() const {
    std::vector<QNFA> out;
    out.reserve(order_.size());
    for (const Slot* x : order_) out.push_back(QNFA{x->index, tableOf(x)});
    return DAB::listArray<StateArray>(std::pair<Index, Index>{0, next_ - 1},
                                      std::ranges::subrange(std::make_move_iterator(out.begin()),
                                                            std::make_move_iterator(out.end())));
  }
  QNFA plain(const Slot* s) const { return QNFA{indexOf(s), tableOf(s)}; }
  Cont plain(const LCont& k) const {
    if (k.state) return Cont{k.tasks, plain(k.state)};
    return Cont{k.tasks, k.tree.force()};
  }
  LCont lift(const Cont& k) {
    if (const QNFA* s = targetState(k)) return LCont{k.contTasks, known(*s), {}};
    return LCont{k.contTasks, nullptr, leaf(std::get<QT>(k.contTarget))};
  }
  LNull lift(const NullCont& n) {
    LNull out{lift(n.ncCont), std::nullopt, std::nullopt};
    if (n.ncAlt) out.alt = lift(*n.ncAlt);
    if (n.ncReady) out.ready = std::pair{n.ncReady->first, known(n.ncReady->second)};
    return out;
  }
  NullCont plain(const LNull& n) const {
    NullCont out{plain(n.cont), std::nullopt, std::nullopt};
    if (n.alt) out.ncAlt = plain(*n.alt);
    if (n.ready) out.ncReady = std::pair{n.ready->first, plain(n.ready->second)};
    return out;
  }

 private:
  const CharEnv& env_;
  Index next_;
  shared::BracketMembers members_;
  CellLease lease_;
  // Without the thread's block, the cells of a small pattern fit here.
  alignas(std::max_align_t) std::byte firstCells_[4096];
  // Before every holder of a tree, so that it goes last; the states and
  // their order are kept in it too.
  mutable Cells cells_;
  std::pmr::deque<Slot> arena_;
  std::pmr::vector<Slot*> order_;
};

/// Runs one step in a construction of its own and gives plain values.
template <class F>
auto run(const CharEnv& env, const BuildState& s, F&& f) {
  Builder b(env, s.nextIndex);
  auto r = f(b);
  BuildState after = b.finish(s);
  return std::pair{b.plain(r), std::move(after)};
}

}  // namespace

bool wantsState(const Q& q) noexcept {
  return q.wants == CorePattern::Wanted::WantsQNFA || q.wants == CorePattern::Wanted::WantsBoth;
}
Cont treeCont(const QT& t) { return Cont{{}, t}; }
std::optional<UpdateList> untestedNullUpdates(const Q& q) {
  if (q.nullQ.empty() || !q.nullQ.front().first.getTests.un.empty()) return std::nullopt;
  return q.nullQ.front().second;
}

QT orbitResetsQT(const CharEnv& env, const std::vector<Tag>& tags, const QT& t) {
  Builder b(env, 0);
  return b.orbitResets(tags, b.leaf(t)).force();
}
QT orbitEnterQT(const CharEnv& env, std::optional<Tag> tag, const QT& t) {
  Builder b(env, 0);
  return b.orbitEnter(tag, b.leaf(t)).force();
}
Cont orbitLeaveCont(const CharEnv& env, std::optional<Tag> tag, const Cont& k) {
  if (env.options().lastStarGreedy || !tag) return k;
  return Cont{before({{*tag, TagTask::LeaveOrbitTask}}, k.contTasks), k.contTarget};
}

std::pair<Cont, BuildState> asState(const Cont& k, const BuildState& s) {
  if (targetState(k)) return {k, s};
  auto [q, next] = allocState(std::get<QT>(k.contTarget), s);
  return {Cont{k.contTasks, std::move(q)}, std::move(next)};
}

std::pair<Cont, BuildState> getTransTagged(const CharEnv& env, const Q& q, const Cont& k, const BuildState& s) {
  return run(env, s, [&](Builder& b) { return b.tagged(q, b.lift(k)); });
}
std::pair<Cont, BuildState> getTransTagless(const CharEnv& env, const Q& q, const Cont& k, const BuildState& s) {
  return run(env, s, [&](Builder& b) { return b.tagless(q, b.lift(k)); });
}

namespace {
template <class F>
std::pair<std::optional<QT>, BuildState> runTree(const CharEnv& env, const BuildState& s, F&& f) {
  Builder b(env, s.nextIndex);
  std::optional<Tree> r = f(b);
  BuildState after = b.finish(s);
  if (!r) return {std::nullopt, std::move(after)};
  return {r->force(), std::move(after)};
}
}  // namespace

std::pair<std::optional<QT>, BuildState> loopTrans(const CharEnv& env, const Q& b, const Cont& k, const BuildState& s) {
  return runTree(env, s, [&](Builder& x) { return x.loopTr(b, x.lift(k)); });
}
std::pair<std::optional<QT>, BuildState> loopTransTagless(const CharEnv& env, const Q& b, const Cont& k,
                                                          const BuildState& s) {
  return runTree(env, s, [&](Builder& x) { return x.loopTagless(b, x.lift(k)); });
}
std::pair<NullCont, BuildState> actNullableTagged(const CharEnv& env, const Q& q, const NullCont& n,
                                                  const BuildState& s) {
  return run(env, s, [&](Builder& b) { return b.nullTagged(q, b.lift(n)); });
}
std::pair<NullCont, BuildState> actNullableTagless(const CharEnv& env, const Q& q, const NullCont& n,
                                                   const BuildState& s) {
  return run(env, s, [&](Builder& b) { return b.nullTagless(q, b.lift(n)); });
}
std::pair<std::optional<Cont>, BuildState> actStep(const CharEnv& env, const Q& q, const NullCont& n,
                                                   const BuildState& s) {
  Builder b(env, s.nextIndex);
  std::optional<LCont> r = b.step(q, b.lift(n));
  BuildState after = b.finish(s);
  if (!r) return {std::nullopt, std::move(after)};
  return {b.plain(*r), std::move(after)};
}

const QT& matchEndTree() {
  static const QT t = Common::Simple({{1, Common::PreUpdate(TagTask::TagTask)}}, {}, {});
  return t;
}

std::pair<QNFA, BuildState> finishStart(const Cont& c, const BuildState& s) {
  if (const QNFA* q = targetState(c); q && c.contTasks.empty()) return {*q, s};
  return allocState(contToQT(c), s);
}

StateArray stateArray(const BuildState& s) {
  std::vector<QNFA> states;
  states.reserve(static_cast<std::size_t>(s.nextIndex));
  for (const auto& [i, q] : s.builtStates) states.push_back(q);
  return DAB::listArray<StateArray>(std::pair<Index, Index>{0, s.nextIndex - 1}, states);
}

std::tuple<Index, StateArray, CorePattern::TagTable, CorePattern::GroupTable> patternToNFAUnpacked(
    const Common::CompOption& options, const CorePattern::ParsedPattern& parsed) {
  std::optional<std::tuple<Index, StateArray, CorePattern::TagTable, CorePattern::GroupTable>> result;
  const Pattern::Pattern rewritten = Pattern::starTrans(parsed.first);
  detail::forTreeOfDepth(Pattern::nestingDepth(rewritten), [&] {
    const detail::NfaBudget budget;
    auto [q, tags, groups] = detail::rewrittenToQ(options, rewritten, parsed.second.first);
    const CharEnv env(options, q);
    Builder b(env, 0);
    const LCont c = b.tagged(q, treeK(b.leaf(matchEndTree())));
    const Slot* start = b.start(c);
    result.emplace(indexOf(start), b.states(), std::move(tags), std::move(groups));
  });
  return std::move(*result);
}

std::tuple<std::pair<Index, StateArray>, CorePattern::TagTable, CorePattern::GroupTable> patternToNFA(
    const Common::CompOption& options, const CorePattern::ParsedPattern& parsed) {
  auto [start, states, tags, groups] = patternToNFAUnpacked(options, parsed);
  return {std::pair{start, std::move(states)}, std::move(tags), std::move(groups)};
}

}  // namespace Text::Regex::ZOVI::TNFA
