#include <Text/Regex/ZOVI/CorePattern.hpp>
#include <Text/Regex/ZOVI/Package.hpp>

#include "LargeStack.hpp"
#include "BlockCache.hpp"
#include "Refusal.hpp"
#include "RewrittenQ.hpp"

#include <Data/Array/Base.hpp>
#include <platform/Error.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <limits>

namespace Text::Regex::ZOVI::CorePattern {

namespace EM = Data::IntMap::EnumMap2;
namespace ES = Data::IntSet::EnumSet2;
namespace DAB = Data::Array::Base;
using Pattern::PatternNode;

// ---- the shape -------------------------------------------------------------------

PNode::~PNode() = default;

namespace {
using PNodeBlocks = Text::Regex::ZOVI::detail::BlockCache<sizeof(PNode), 256>;
}  // namespace

void* PNode::operator new(std::size_t size) { return size == sizeof(PNode) ? PNodeBlocks::take() : ::operator new(size); }
void PNode::operator delete(void* p, std::size_t size) noexcept {
  if (size == sizeof(PNode))
    PNodeBlocks::give(p);
  else
    ::operator delete(p, size);
}

namespace {
platform::Ref<const PNode> makeP(PNode::Variant v) { return platform::makeRef<const PNode>(std::move(v)); }
/// A node of shape C, its fields moved once, into the node.
template <class C>
platform::Ref<const PNode> makeShape(C&& x) {
  return platform::Ref<const PNode>(new PNode(std::in_place_type<C>, std::move(x)));
}
const platform::Ref<const PNode>& emptyP() {
  static const platform::Ref<const PNode> e = makeP(Empty{});
  return e;
}
}  // namespace

P::P() : n_(emptyP()) {}
P::P(Empty) : n_(emptyP()) {}
P::P(Or x) : n_(makeShape(std::move(x))) {}
P::P(Seq x) : n_(makeShape(std::move(x))) {}
P::P(Star x) : n_(makeShape(std::move(x))) {}
P::P(Test x) : n_(makeShape(std::move(x))) {}
P::P(OneChar x) : n_(makeShape(std::move(x))) {}
P::P(NonEmpty x) : n_(makeShape(std::move(x))) {}

namespace {

/// The nodes directly inside a shape, in field order.
std::vector<const Q*> children(const P& p) {
  std::vector<const Q*> out;
  if (const auto* o = p.as<Or>())
    for (const Q& q : o->branches) out.push_back(&q);
  else if (const auto* s = p.as<Seq>())
    out = {&s->front, &s->end};
  else if (const auto* st = p.as<Star>())
    out = {&st->unStar};
  else if (const auto* n = p.as<NonEmpty>())
    out = {&n->body};
  return out;
}

/// The fields of the shape itself, its nodes aside.
bool sameShapeFields(const P& a, const P& b) {
  if (a.ctor() != b.ctor()) return false;
  if (const auto* o = a.as<Or>()) return o->branches.size() == b.as<Or>()->branches.size();
  if (const auto* s = a.as<Star>()) {
    const Star& t = *b.as<Star>();
    return s->getOrbit == t.getOrbit && s->resetOrbits == t.resetOrbits && s->firstNull == t.firstNull;
  }
  if (const auto* t = a.as<Test>()) return t->test == b.as<Test>()->test;
  if (const auto* c = a.as<OneChar>()) return c->pattern == b.as<OneChar>()->pattern;
  return true;
}

bool sameNodeFields(const Q& a, const Q& b) {
  return a.nullQ == b.nullQ && a.takes == b.takes && a.preReset == b.preReset && a.postSet == b.postSet &&
         a.preTag == b.preTag && a.postTag == b.postTag && a.tagged == b.tagged && a.childGroups == b.childGroups &&
         a.wants == b.wants;
}

// Pairs of shapes still to compare, walked with a work list.
bool equalShapes(const P& a, const P& b) {
  std::vector<std::pair<const P*, const P*>> todo{{&a, &b}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x->node() == y->node()) continue;
    if (!sameShapeFields(*x, *y)) return false;
    const auto xs = children(*x);
    const auto ys = children(*y);
    for (std::size_t i = xs.size(); i-- > 0;) {
      if (!sameNodeFields(*xs[i], *ys[i])) return false;
      todo.emplace_back(&xs[i]->unQ, &ys[i]->unQ);
    }
  }
  return true;
}

}  // namespace

bool operator==(const P& a, const P& b) { return equalShapes(a, b); }
bool operator==(const Q& a, const Q& b) { return sameNodeFields(a, b) && equalShapes(a.unQ, b.unQ); }

// ---- small records ------------------------------------------------------------------

SetTestInfo combineTests(const SetTestInfo& a, const SetTestInfo& b) {
  if (EM::null(b.getTests)) return a;
  if (EM::null(a.getTests)) return b;
  return SetTestInfo{EM::union_(a.getTests, b.getTests)};
}
SetTestInfo singleTest(WhichTest w, DoPa d) { return SetTestInfo{EM::singleton(w, ES::singleton(d))}; }

// ---- character-count ranges -----------------------------------------------------------

namespace {
constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();
std::int64_t addLeast(std::int64_t a, std::int64_t b) noexcept {
  std::int64_t r;
  return __builtin_add_overflow(a, b, &r) ? kMaxCount : r;
}
}  // namespace

Takes sequenceTakes(const Takes& a, const Takes& b) noexcept {
  std::optional<std::int64_t> most;
  std::int64_t r;
  if (a.second && b.second && !__builtin_add_overflow(*a.second, *b.second, &r)) most = r;
  return {addLeast(a.first, b.first), most};
}

Takes alternativeTakes(const std::vector<Takes>& ts) noexcept {
  if (ts.empty()) return {0, 0};
  Takes out = ts.front();
  for (std::size_t i = 1; i < ts.size(); ++i) {
    out.first = std::min(out.first, ts[i].first);
    if (!out.second || !ts[i].second)
      out.second.reset();
    else
      out.second = std::max(*out.second, *ts[i].second);
  }
  return out;
}

// ---- boundary tags ----------------------------------------------------------------------

UpdateList boundaryUpdates(const HandleTag& h) {
  if (h.kind != HandleTag::Kind::Apply) return {};
  return {{h.tag, Common::PreUpdate(TagTask::TagTask)}};
}

Tag fromHandleTag(const HandleTag& h) {
  if (isNoTag(h))
    platform::raise("fromHandleTag", platform::CallSite{"error", packageId(), "Text.Regex.ZOVI.CorePattern",
                                                        "lib/Text/Regex/ZOVI/CorePattern", 232, 0});
  return h.tag;
}

// ---- null views -------------------------------------------------------------------------

namespace {
UpdateList cat3(const UpdateList& a, const UpdateList& b, const UpdateList& c) {
  UpdateList out;
  out.reserve(a.size() + b.size() + c.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  out.insert(out.end(), c.begin(), c.end());
  return out;
}
UpdateList tasks(const std::vector<Tag>& tags, TagTask t) {
  UpdateList out;
  out.reserve(tags.size());
  for (Tag x : tags) out.emplace_back(x, Common::PreUpdate(t));
  return out;
}
/// The test kinds of a set, as a bit set over the eight kinds.
unsigned kinds(const SetTestInfo& s) {
  unsigned k = 0;
  for (auto [w, ds] : s.getTests.un) k |= 1u << w;
  return k;
}
}  // namespace

NullView unconditionalNullView(const HandleTag& a, const HandleTag& b) {
  return {{SetTestInfo{}, cat3(boundaryUpdates(a), boundaryUpdates(b), {})}};
}
NullView testNullView(std::pair<WhichTest, DoPa> t, const HandleTag& a, const HandleTag& b) {
  return {{singleTest(t.first, t.second), cat3(boundaryUpdates(a), boundaryUpdates(b), {})}};
}
NullView wrapTagsNullView(const HandleTag& a, const HandleTag& b, const NullView& nv) {
  if (nv.empty() || (a.kind != HandleTag::Kind::Apply && b.kind != HandleTag::Kind::Apply)) return nv;
  const UpdateList before = boundaryUpdates(a), after = boundaryUpdates(b);
  NullView out;
  out.reserve(nv.size());
  for (const auto& [s, u] : nv) out.emplace_back(s, cat3(before, u, after));
  return out;
}
NullView wrapGroupNullView(const std::vector<Tag>& resets, Tag flag, const NullView& nv) {
  if (nv.empty()) return {};
  const UpdateList before = tasks(resets, TagTask::ResetGroupStopTask);
  const UpdateList after{{flag, Common::PreUpdate(TagTask::SetGroupStopTask)}};
  NullView out;
  out.reserve(nv.size());
  for (const auto& [s, u] : nv) out.emplace_back(s, cat3(before, u, after));
  return out;
}
NullView wrapOrbitNullView(std::optional<Tag> orbit, const std::vector<Tag>& resets, const NullView& nv) {
  if (nv.empty() || (!orbit && resets.empty())) return nv;
  UpdateList before = tasks(resets, TagTask::ResetOrbitTask);
  UpdateList after;
  if (orbit) {
    before.emplace_back(*orbit, Common::PreUpdate(TagTask::EnterOrbitTask));
    after.emplace_back(*orbit, Common::PreUpdate(TagTask::LeaveOrbitTask));
  }
  NullView out;
  out.reserve(nv.size());
  for (const auto& [s, u] : nv) out.emplace_back(s, cat3(before, u, after));
  return out;
}
NullView sequenceNullViews(const NullView& a, const NullView& b) {
  if (a.empty() || b.empty()) return {};
  NullView out;
  out.reserve(a.size() * b.size());
  for (const auto& [s1, u1] : a)
    for (const auto& [s2, u2] : b) out.emplace_back(combineTests(s1, s2), cat3(u1, u2, {}));
  return cleanNullView(out);
}
NullView cleanNullView(const NullView& nv) {
  // Each kept pair removes the later pairs whose kinds contain its kinds, so
  // a pair survives when no kept earlier pair's kinds are a subset of its own.
  NullView out;
  std::vector<unsigned> kept;
  for (const auto& pair : nv) {
    const unsigned k = kinds(pair.first);
    bool dropped = false;
    for (unsigned e : kept)
      if ((e & k) == e) {
        dropped = true;
        break;
      }
    if (dropped) continue;
    out.push_back(pair);
    if (k == 0) break;  // unconditional: nothing after it is kept
    kept.push_back(k);
  }
  return out;
}

// ---- the conversion ---------------------------------------------------------------------

namespace {

[[noreturn]] void cannotHandle(const Pattern::Pattern& p) {
  platform::raise("patternToQ cannot handle " + platform::show(p),
                  platform::CallSite{"error", packageId(), "Text.Regex.ZOVI.CorePattern",
                                     "lib/Text/Regex/ZOVI/CorePattern", 416, 0});
}

/// The escape assertions of newSyntax.
std::optional<WhichTest> escapeTest(char32_t c) {
  switch (c) {
    case U'`': return WhichTest::Test_BOB;
    case U'\'': return WhichTest::Test_EOB;
    case U'<': return WhichTest::Test_BOW;
    case U'>': return WhichTest::Test_EOW;
    case U'b': return WhichTest::Test_EdgeWord;
    case U'B': return WhichTest::Test_NotEdgeWord;
    default: return std::nullopt;
  }
}

/// What a subtree's conversion decides its parent's tags by; it depends on
/// the shape and on whether the subtree lies in a capturing context only.
struct Attr {
  Takes takes{0, 0};
  bool childGroups = false;
  bool tagged = false;
};
Attr combineAttr(const Attr& f, const Attr& e) {
  return {sequenceTakes(f.takes, e.takes), f.childGroups || e.childGroups, takesVary(f.takes) && takesVary(e.takes)};
}

/// The attribute memo of one conversion, keyed by a node and the context
/// it is read in, open-addressed in one array. The array is the thread's
/// own, kept from one conversion to the next: an entry of an earlier
/// conversion carries an older stamp and reads as empty, so a conversion
/// neither allocates the array nor clears it. A conversion that starts while
/// another holds the array (none does today) makes one of its own.
class AttrMemo {
 public:
  AttrMemo() {
    Spare& s = spare();
    stamp_ = ++s.stamp;
    if (!s.busy) {
      s.busy = true;
      slots_ = &s.slots;
    } else {
      slots_ = &own_;
    }
    if (slots_->size() < kFirst) slots_->assign(kFirst, Slot{});
    folds_ = slots_ == &own_ ? &ownFolds_ : &s.folds;
    folds_->clear();
  }
  ~AttrMemo() {
    if (slots_ != &own_) {
      Spare& s = spare();
      s.busy = false;
      // What a very large pattern grew is not kept for the next one.
      if (s.slots.size() > kKeep) std::vector<Slot>().swap(s.slots);
      if (s.folds.capacity() > kKeep) std::vector<Attr>().swap(s.folds);
    }
  }
  AttrMemo(const AttrMemo&) = delete;
  AttrMemo& operator=(const AttrMemo&) = delete;

  const Attr* find(const PatternNode* n, bool ctx) const noexcept {
    const Slot& slot = (*slots_)[slotOf(keyOf(n, ctx))];
    return slot.stamp == stamp_ ? &slot.value : nullptr;
  }
  /// The stack of sequence folds of the walks (see Walk::Folds), empty
  /// between them, kept with the array.
  std::vector<Attr>& folds() noexcept { return *folds_; }
  void put(const PatternNode* n, bool ctx, const Attr& a) {
    if (2 * (count_ + 1) > slots_->size()) grow();
    const std::uintptr_t k = keyOf(n, ctx);
    Slot& slot = (*slots_)[slotOf(k)];
    if (slot.stamp != stamp_) ++count_;
    slot = {k, stamp_, a};
  }

 private:
  struct Slot {
    std::uintptr_t key = 0;
    std::uint64_t stamp = 0;  // 0: never written
    Attr value;
  };
  struct Spare {
    std::vector<Slot> slots;
    std::vector<Attr> folds;
    std::uint64_t stamp = 0;
    bool busy = false;
  };
  static constexpr std::size_t kFirst = 256;     // a power of two
  static constexpr std::size_t kKeep = 1 << 14;  // slots kept for the next conversion
  static Spare& spare() {
    thread_local Spare s;
    return s;
  }
  // Nodes are aligned, so the low bit is free for the context.
  static std::uintptr_t keyOf(const PatternNode* n, bool ctx) noexcept {
    return reinterpret_cast<std::uintptr_t>(n) | static_cast<std::uintptr_t>(ctx);
  }
  std::size_t slotOf(std::uintptr_t k) const noexcept {
    const std::vector<Slot>& v = *slots_;
    const std::size_t mask = v.size() - 1;
    std::size_t i = static_cast<std::size_t>((k >> 3) * 0x9E3779B97F4A7C15ull >> 20) & mask;
    while (v[i].stamp == stamp_ && v[i].key != k) i = (i + 1) & mask;
    return i;
  }
  void grow() {
    std::vector<Slot> old(slots_->size() * 2);
    old.swap(*slots_);
    for (const Slot& e : old)
      if (e.stamp == stamp_) (*slots_)[slotOf(e.key)] = e;
  }
  std::vector<Slot>* slots_;
  std::vector<Slot> own_;
  std::vector<Attr>* folds_;
  std::vector<Attr> ownFolds_;
  std::uint64_t stamp_;
  std::size_t count_ = 0;
};

/// An entry of the records list: an orbit tag, or a group's record.
struct Record {
  bool orbit;
  Tag tag;  // of an orbit record
  GroupInfo info;
};

/// What both walks of the conversion share: the tags numbered so far, the
/// records, the attribute memo and the tag decisions of each kind of node, so
/// that the two walks number alike.
struct Walk {
  Walk(const Common::CompOption& o, AttrMemo& m) : opts(o), memo(m), foldStack(m.folds()) {
    policies.reserve(32);
    policies.push_back(OP::Minimize);
    policies.push_back(OP::Maximize);
    records.reserve(16);
  }
  const Common::CompOption& opts;
  std::vector<OP> policies;
  std::vector<Record> records;
  AttrMemo& memo;

  // Entries of reset lists and null-view update lists built so far.
  std::int64_t spent = 0;
  void spend(std::size_t n) {
    spent += static_cast<std::int64_t>(n);
    if (spent > kMaxUpdateEntries)
      detail::refuse("patternToQ: the pattern needs more than " + std::to_string(kMaxUpdateEntries) +
                     " group resets and empty-match updates (too many copies of capturing groups)");
  }
  void spendView(const NullView& nv) {
    std::size_t n = 0;
    for (const auto& pair : nv) n += pair.second.size() + 1;
    spend(n);
  }

  Tag newTag(OP op) {
    const Tag t = static_cast<Tag>(policies.size());
    policies.push_back(op);
    return t;
  }
  /// a or b of a node: the given handle, or a new Maximize tag when `need`.
  HandleTag decide(const HandleTag& m, bool need) {
    if (!isNoTag(m)) return m;
    if (!need) return NoTag();
    const Tag t = newTag(OP::Maximize);
    return Apply(t);
  }

  bool isTestEscape(const Pattern::Pattern& p) const {
    const auto* e = p.as<Pattern::PEscape>();
    return e && opts.newSyntax && escapeTest(e->getPatternChar);
  }

  Attr attr(const Pattern::Pattern& p, bool ctx) {
    // A leaf's attributes take less to compute than to look up, and kept
    // out of the memo they leave it small.
    switch (p.ctor()) {
      case 0: case 8: case 9: return {};
      case 10: case 11: case 12: case 14: return {{1, 1}, false, false};
      case 13:
        if (isTestEscape(p)) return {};
        return {{1, 1}, false, false};
      default: break;
    }
    if (const Attr* known = memo.find(p.node(), ctx)) return *known;
    Attr a = computeAttr(p, ctx);
    memo.put(p.node(), ctx, a);
    return a;
  }
  Attr computeAttr(const Pattern::Pattern& p, bool ctx) {
    switch (p.ctor()) {
      case 1: {
        const auto& g = *p.as<Pattern::PGroup>();
        if (!g.group || !ctx) return attr(g.body, ctx);
        return {attr(g.body, true).takes, true, true};
      }
      case 2: {
        const auto& xs = p.as<Pattern::POr>()->alternatives;
        if (xs.empty()) return {};
        if (xs.size() == 1) return attr(xs[0], ctx);
        std::vector<Takes> ts;
        bool g = false;
        for (const auto& x : xs) {
          const Attr a = attr(x, ctx);
          ts.push_back(a.takes);
          g = g || a.childGroups;
        }
        const Takes t = alternativeTakes(ts);
        return {t, g, takesVary(t) || g};
      }
      case 3: {
        const auto& xs = p.as<Pattern::PConcat>()->items;
        if (xs.empty()) return {};
        return wholeFold(xs, ctx);
      }
      case 6: {
        const Attr b = attr(p.as<Pattern::PStar>()->body, ctx);
        const bool orbit = takesVary(b.takes) && b.childGroups;
        return {mayAccept(b.takes) ? Takes{0, std::nullopt} : Takes{0, 0}, b.childGroups, orbit || mayAccept(b.takes)};
      }
      case 15: return attr(p.as<Pattern::PNonCapture>()->body, false);
      case 4:
      case 5:
      case 7:
      case 16: cannotHandle(p);
      case 0:
      case 8:
      case 9: return {};
      case 13:
        if (isTestEscape(p)) return {};
        return {{1, 1}, false, false};
      default: return {{1, 1}, false, false};
    }
  }
  /// The attributes of the partial folds of a sequence: with rightAssoc
  /// entry i stands for items i.. (folded from the right), otherwise for
  /// items ..i (folded from the left).
  /// They are kept on the walk's fold stack while the sequence is walked,
  /// and taken off when the frame goes.
  class Folds {
   public:
    Folds(Walk& w, const std::vector<Pattern::Pattern>& xs, bool ctx) : w_(w), base_(w.foldStack.size()), n_(xs.size()) {
      const std::size_t n = n_;
      // The folds first, then the items' own attributes.
      w.foldStack.resize(base_ + 2 * n);
      Attr* const f = w.foldStack.data() + base_;
      Attr* const item = f + n;
      // The items are read in the order of the whole fold (wholeFold), so a
      // node that cannot be handled is met at the same point.
      if (w.opts.rightAssoc) {
        item[n - 1] = f[n - 1] = w.attr(xs[n - 1], ctx);
        for (std::size_t i = n - 1; i-- > 0;) {
          item[i] = w.attr(xs[i], ctx);
          f[i] = combineAttr(item[i], f[i + 1]);
        }
      } else {
        item[0] = f[0] = w.attr(xs[0], ctx);
        for (std::size_t i = 1; i < n; ++i) {
          item[i] = w.attr(xs[i], ctx);
          f[i] = combineAttr(f[i - 1], item[i]);
        }
      }
    }
    ~Folds() { w_.foldStack.resize(base_); }
    Folds(const Folds&) = delete;
    Folds& operator=(const Folds&) = delete;
    Attr operator[](std::size_t i) const { return w_.foldStack[base_ + i]; }
    /// The attributes of item i alone.
    Attr item(std::size_t i) const { return w_.foldStack[base_ + n_ + i]; }

   private:
    Walk& w_;
    std::size_t base_;
    std::size_t n_;
  };
  /// The attributes of the whole sequence: entry 0 of its folds with
  /// rightAssoc, else the last, found without keeping the others.
  Attr wholeFold(const std::vector<Pattern::Pattern>& xs, bool ctx) {
    const std::size_t n = xs.size();
    if (opts.rightAssoc) {
      Attr acc = attr(xs[n - 1], ctx);
      for (std::size_t i = n - 1; i-- > 0;) acc = combineAttr(attr(xs[i], ctx), acc);
      return acc;
    }
    Attr acc = attr(xs[0], ctx);
    for (std::size_t i = 1; i < n; ++i) acc = combineAttr(acc, attr(xs[i], ctx));
    return acc;
  }
  std::vector<Attr>& foldStack;

  // The parent group: absent, or a group index (0 for the whole match).
  using Ctx = std::optional<GroupIndex>;

  /// The tags of an alternation: its two ends and the end of each branch.
  struct AltTags {
    Takes takes;
    bool childGroups;
    bool required;
    HandleTag a, b;
    std::vector<HandleTag> ends;
  };
  AltTags alternationTags(const std::vector<Pattern::Pattern>& xs, const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    std::vector<Takes> ts;
    bool g = false;
    for (const auto& x : xs) {
      const Attr a = attr(x, ctx.has_value());
      ts.push_back(a.takes);
      g = g || a.childGroups;
    }
    AltTags out;
    out.takes = alternativeTakes(ts);
    out.childGroups = g;
    out.required = takesVary(out.takes) || g;
    out.a = decide(m1, out.required);
    out.b = decide(m2, out.required);
    out.ends.reserve(xs.size());
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      if (g) {
        const Tag e = newTag(OP::Maximize);
        out.ends.push_back(Apply(e));
      } else {
        out.ends.push_back(asAdvice(out.b));
      }
    }
    out.ends.push_back(asAdvice(out.b));
    return out;
  }

  /// The tags of a sequence of two parts: its ends and the handle between them.
  struct SeqTags {
    bool partsVary;
    HandleTag a, b, mid;
  };
  SeqTags sequenceTags(const Attr& fa, const Attr& ea, const HandleTag& m1, const HandleTag& m2) {
    SeqTags out;
    out.partsVary = takesVary(fa.takes) && takesVary(ea.takes);
    out.a = decide(m1, out.partsVary);
    out.b = decide(m2, out.partsVary);
    if (!isNoTag(out.a) && cannotAccept(fa.takes)) {
      out.mid = asAdvice(out.a);
    } else if (!isNoTag(out.b) && cannotAccept(ea.takes)) {
      out.mid = asAdvice(out.b);
    } else if (fa.tagged || ea.tagged) {
      const Tag t = newTag(OP::Maximize);
      out.mid = Apply(t);
    }
    return out;
  }

  /// The tags of a star: its ends and its orbit, whose record it adds.
  struct StarTags {
    bool boundaryRequired;
    HandleTag a, b;
    std::optional<Tag> orbit;
  };
  StarTags starTags(const Pattern::Pattern& body, const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    const Attr ba = attr(body, ctx.has_value());
    const bool orbitRequired = takesVary(ba.takes) && ba.childGroups;
    StarTags out;
    out.boundaryRequired = orbitRequired || mayAccept(ba.takes);
    out.a = decide(m1, out.boundaryRequired);
    out.b = decide(m2, out.boundaryRequired);
    if (orbitRequired) {
      const Tag o = newTag(OP::Orbit);
      out.orbit = o;
      records.push_back({true, o, {}});
    }
    return out;
  }
  /// The orbit tags of the records added since `from`.
  std::vector<Tag> orbitsSince(std::size_t from) const {
    std::vector<Tag> out;
    for (std::size_t i = from; i < records.size(); ++i)
      if (records[i].orbit) out.push_back(records[i].tag);
    return out;
  }
};

/// The first walk: it numbers the tags, collects the group records and fills
/// the attribute memo, and builds nothing.
struct Numbering : Walk {
  using Walk::Walk;

  void number(const Pattern::Pattern& p, const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    switch (p.ctor()) {
      case 1: {
        const auto& g = *p.as<Pattern::PGroup>();
        if (!g.group || !ctx) return number(g.body, m1, m2, ctx);
        return group(*g.group, g.body, m1, m2, *ctx);
      }
      case 2: {
        const auto& xs = p.as<Pattern::POr>()->alternatives;
        if (xs.empty()) return;
        if (xs.size() == 1) return number(xs[0], m1, m2, ctx);
        const AltTags t = alternationTags(xs, m1, m2, ctx);
        for (std::size_t i = 0; i < xs.size(); ++i) number(xs[i], asAdvice(t.a), t.ends[i], ctx);
        return;
      }
      case 3: {
        const auto& xs = p.as<Pattern::PConcat>()->items;
        if (xs.empty()) return;
        const Folds folds(*this, xs, ctx.has_value());
        if (opts.rightAssoc) return foldRight(xs, folds, 0, m1, m2, ctx);
        return foldLeft(xs, folds, xs.size() - 1, m1, m2, ctx);
      }
      case 6: {
        const auto& s = *p.as<Pattern::PStar>();
        const StarTags t = starTags(s.body, m1, m2, ctx);
        const std::size_t from = records.size();
        number(s.body, NoTag(), asAdvice(t.b), ctx);
        spend(orbitsSince(from).size());
        return;
      }
      case 15: return number(p.as<Pattern::PNonCapture>()->body, m1, m2, std::nullopt);
      case 0:
      case 8:
      case 9:
      case 10:
      case 11:
      case 12:
      case 13:
      case 14: return;
      default: cannotHandle(p);
    }
  }

  void foldRight(const std::vector<Pattern::Pattern>& xs, const Folds& folds, std::size_t i,
                 const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    if (i + 1 == xs.size()) return number(xs[i], m1, m2, ctx);
    const SeqTags t = sequenceTags(folds.item(i), folds[i + 1], m1, m2);
    number(xs[i], t.a, t.mid, ctx);
    foldRight(xs, folds, i + 1, asAdvice(t.mid), t.b, ctx);
  }
  void foldLeft(const std::vector<Pattern::Pattern>& xs, const Folds& folds, std::size_t j,
                const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    if (j == 0) return number(xs[0], m1, m2, ctx);
    const SeqTags t = sequenceTags(folds[j - 1], folds.item(j), m1, m2);
    number(xs[j], asAdvice(t.mid), t.b, ctx);
    foldLeft(xs, folds, j - 1, t.a, t.mid, ctx);
  }

  void group(GroupIndex g, const Pattern::Pattern& body, const HandleTag& m1, const HandleTag& m2, GroupIndex parent) {
    const HandleTag a = decide(m1, true);
    const HandleTag b = decide(m2, true);
    const Tag flag = newTag(OP::Ignore);
    number(body, a, b, g);
    records.push_back({false, 0, GroupInfo{g, parent, fromHandleTag(a), fromHandleTag(b), flag}});
  }
};

/// The second walk: with the group table of the first it builds the nodes.
struct Converter : Walk {
  Converter(const Common::CompOption& o, AttrMemo& m, const GroupTable& t) : Walk(o, m), table(t) {}
  const GroupTable& table;

  [[gnu::noinline]] static Q leaf(NullView nv, Takes t, Wanted w, P shape, const HandleTag& m1, const HandleTag& m2) {
    return Q{.nullQ = std::move(nv),
             .takes = t,
             .preReset = {},
             .postSet = {},
             .preTag = appliedTag(m1),
             .postTag = appliedTag(m2),
             .tagged = false,
             .childGroups = false,
             .wants = w,
             .unQ = std::move(shape)};
  }

  Q convert(const Pattern::Pattern& p, const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    switch (p.ctor()) {
      case 0: return emptyNode(m1, m2);
      case 1: {
        const auto& g = *p.as<Pattern::PGroup>();
        if (!g.group || !ctx) return convert(g.body, m1, m2, ctx);
        return group(*g.group, g.body, m1, m2, *ctx);
      }
      case 2: {
        const auto& xs = p.as<Pattern::POr>()->alternatives;
        if (xs.empty()) return emptyNode(m1, m2);
        if (xs.size() == 1) return convert(xs[0], m1, m2, ctx);
        return alternation(xs, m1, m2, ctx);
      }
      case 3: {
        const auto& xs = p.as<Pattern::PConcat>()->items;
        if (xs.empty()) return emptyNode(m1, m2);
        const Folds folds(*this, xs, ctx.has_value());
        if (opts.rightAssoc) return foldRight(xs, folds, 0, m1, m2, ctx);
        return foldLeft(xs, folds, xs.size() - 1, m1, m2, ctx);
      }
      case 6: {
        const auto& s = *p.as<Pattern::PStar>();
        return star(s.firstPass, s.body, m1, m2, ctx);
      }
      case 15: return convert(p.as<Pattern::PNonCapture>()->body, m1, m2, std::nullopt);
      case 8: return testNode({WhichTest::Test_BOL, p.as<Pattern::PCarat>()->getDoPa}, m1, m2);
      case 9: return testNode({WhichTest::Test_EOL, p.as<Pattern::PDollar>()->getDoPa}, m1, m2);
      case 13:
        if (isTestEscape(p)) {
          const auto& e = *p.as<Pattern::PEscape>();
          return testNode({*escapeTest(e.getPatternChar), e.getDoPa}, m1, m2);
        }
        return leaf({}, {1, 1}, Wanted::WantsQNFA, OneChar{p}, m1, m2);
      case 10:
      case 11:
      case 12:
      case 14: return leaf({}, {1, 1}, Wanted::WantsQNFA, OneChar{p}, m1, m2);
      default: cannotHandle(p);
    }
  }

  [[gnu::noinline]] Q emptyNode(const HandleTag& m1, const HandleTag& m2) {
    return leaf(unconditionalNullView(m1, m2), {0, 0}, Wanted::WantsEither, Empty{}, m1, m2);
  }
  [[gnu::noinline]] Q testNode(std::pair<WhichTest, DoPa> t, const HandleTag& m1, const HandleTag& m2) {
    return leaf(testNullView(t, m1, m2), {0, 0}, Wanted::WantsQT, Test{t}, m1, m2);
  }

  [[gnu::noinline]] Q alternation(const std::vector<Pattern::Pattern>& xs, const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    const AltTags t = alternationTags(xs, m1, m2, ctx);
    std::vector<Q> qs;
    qs.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) qs.push_back(convert(xs[i], asAdvice(t.a), t.ends[i], ctx));

    Q q;
    NullView all;
    bool anyBoth = false, anyQNFA = false, anyQT = false;
    for (const Q& x : qs) {
      all.insert(all.end(), x.nullQ.begin(), x.nullQ.end());
      anyBoth = anyBoth || x.wants == Wanted::WantsBoth;
      anyQNFA = anyQNFA || x.wants == Wanted::WantsQNFA;
      anyQT = anyQT || x.wants == Wanted::WantsQT;
    }
    q.nullQ = cleanNullView(wrapTagsNullView(t.a, t.b, all));
    spendView(q.nullQ);
    q.takes = t.takes;
    q.preTag = appliedTag(t.a);
    q.postTag = appliedTag(t.b);
    q.tagged = t.required;
    q.childGroups = t.childGroups;
    q.wants = (anyBoth || (anyQNFA && anyQT)) ? Wanted::WantsBoth
              : anyQNFA                       ? Wanted::WantsQNFA
              : anyQT                         ? Wanted::WantsQT
                                              : Wanted::WantsEither;
    q.unQ = Or{std::move(qs)};
    return q;
  }

  /// combineSequence of two parts that convert when given their handles.
  template <class Front, class End>
  [[gnu::noinline]] Q sequence(const Attr& fa, const Attr& ea, Front&& front, End&& end, const HandleTag& m1, const HandleTag& m2) {
    const SeqTags t = sequenceTags(fa, ea, m1, m2);
    // The parts are made in the walk's order: the first part first with
    // rightAssoc, the last part first otherwise.
    if (opts.rightAssoc) {
      Q qf = front(t.a, t.mid);
      Q qe = end(asAdvice(t.mid), t.b);
      return sequenceNode(std::move(qf), std::move(qe), t.partsVary);
    }
    Q qe = end(asAdvice(t.mid), t.b);
    Q qf = front(t.a, t.mid);
    return sequenceNode(std::move(qf), std::move(qe), t.partsVary);
  }
  [[gnu::noinline]] Q sequenceNode(Q&& qf, Q&& qe, bool partsVary) {
    NullView nv = sequenceNullViews(qf.nullQ, qe.nullQ);
    spendView(nv);
    // The fields in order: the parts are read before they move into the shape.
    return Q{.nullQ = std::move(nv),
             .takes = sequenceTakes(qf.takes, qe.takes),
             .preReset = {},
             .postSet = {},
             .preTag = std::nullopt,
             .postTag = std::nullopt,
             .tagged = partsVary,
             .childGroups = qf.childGroups || qe.childGroups,
             .wants = qe.wants != Wanted::WantsEither ? qe.wants : qf.wants,
             .unQ = Seq{std::move(qf), std::move(qe)}};
  }
  // p_i ⊕ (p_i+1 ⊕ (... ⊕ p_n)).
  Q foldRight(const std::vector<Pattern::Pattern>& xs, const Folds& folds, std::size_t i,
              const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    if (i + 1 == xs.size()) return convert(xs[i], m1, m2, ctx);
    return sequence(
        folds.item(i), folds[i + 1],
        [&](const HandleTag& h1, const HandleTag& h2) { return convert(xs[i], h1, h2, ctx); },
        [&](const HandleTag& h1, const HandleTag& h2) { return foldRight(xs, folds, i + 1, h1, h2, ctx); }, m1, m2);
  }
  // ((p_1 ⊕ p_2) ⊕ ...) ⊕ p_j.
  Q foldLeft(const std::vector<Pattern::Pattern>& xs, const Folds& folds, std::size_t j,
             const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    if (j == 0) return convert(xs[0], m1, m2, ctx);
    return sequence(
        folds[j - 1], folds.item(j),
        [&](const HandleTag& h1, const HandleTag& h2) { return foldLeft(xs, folds, j - 1, h1, h2, ctx); },
        [&](const HandleTag& h1, const HandleTag& h2) { return convert(xs[j], h1, h2, ctx); }, m1, m2);
  }

  [[gnu::noinline]] Q star(bool firstNull, const Pattern::Pattern& body, const HandleTag& m1, const HandleTag& m2, Ctx ctx) {
    const StarTags t = starTags(body, m1, m2, ctx);
    const std::size_t from = records.size();
    Q qb = convert(body, NoTag(), asAdvice(t.b), ctx);
    std::vector<Tag> resets = orbitsSince(from);

    Q q;
    if (!firstNull) {
      q.nullQ = unconditionalNullView(t.a, t.b);
    } else {
      NullView nv = wrapTagsNullView(t.a, t.b, wrapOrbitNullView(t.orbit, resets, qb.nullQ));
      NullView skip = unconditionalNullView(t.a, t.b);
      nv.insert(nv.end(), skip.begin(), skip.end());
      q.nullQ = cleanNullView(nv);
    }
    spendView(q.nullQ);
    spend(resets.size());
    q.takes = mayAccept(qb) ? Takes{0, std::nullopt} : Takes{0, 0};
    q.preTag = appliedTag(t.a);
    q.postTag = appliedTag(t.b);
    q.tagged = t.boundaryRequired;
    q.childGroups = qb.childGroups;
    q.wants = Wanted::WantsQT;
    q.unQ = Star{t.orbit, std::move(resets), firstNull, std::move(qb)};
    return q;
  }

  [[gnu::noinline]] Q group(GroupIndex g, const Pattern::Pattern& body, const HandleTag& m1, const HandleTag& m2, GroupIndex parent) {
    const HandleTag a = decide(m1, true);
    const HandleTag b = decide(m2, true);
    const Tag flag = newTag(OP::Ignore);
    const std::size_t from = records.size();
    Q q = convert(body, a, b, g);
    const Tag start = fromHandleTag(a);
    const Tag stop = fromHandleTag(b);
    std::vector<GroupIndex> kids;
    for (std::size_t i = from; i < records.size(); ++i)
      if (!records[i].orbit && records[i].info.parentIndex == g) kids.push_back(records[i].info.thisIndex);
    records.push_back({false, 0, GroupInfo{g, parent, start, stop, flag}});
    std::sort(kids.begin(), kids.end());
    kids.erase(std::unique(kids.begin(), kids.end()), kids.end());

    auto entry = [&](GroupIndex i) -> const std::vector<GroupInfo>& {
      return table.unsafeAt(DAB::safeIndex(table.bounds(), table.count(), i));
    };
    std::size_t n = entry(g).size();
    for (GroupIndex k : kids) n += entry(k).size();
    spend(n);
    std::vector<Tag> resets;
    resets.reserve(n + q.preReset.size());
    for (const GroupInfo& info : entry(g)) resets.push_back(info.flagTag);
    for (GroupIndex k : kids)
      for (const GroupInfo& info : entry(k)) resets.push_back(info.flagTag);
    q.nullQ = wrapGroupNullView(resets, flag, q.nullQ);
    spendView(q.nullQ);
    q.tagged = true;
    q.childGroups = true;
    resets.insert(resets.end(), q.preReset.begin(), q.preReset.end());
    q.preReset = std::move(resets);
    q.postSet.push_back(flag);
    return q;
  }
};

GroupTable groupTable(const std::vector<Record>& records, GroupIndex last) {
  const std::pair<GroupIndex, GroupIndex> bounds{1, last};
  const std::int64_t n = DAB::safeRangeSize(bounds);
  std::vector<std::vector<GroupInfo>> lists(static_cast<std::size_t>(n));
  for (const Record& r : records) {
    if (r.orbit) continue;
    auto& l = lists[static_cast<std::size_t>(DAB::safeIndex(bounds, n, r.info.thisIndex))];
    l.insert(l.begin(), r.info);
  }
  // The lists are moved out, not copied, on their way into the table.
  return DAB::listArray<GroupTable>(
      bounds, std::ranges::subrange(std::make_move_iterator(lists.begin()), std::make_move_iterator(lists.end())));
}

std::tuple<Q, TagTable, GroupTable> qOfRewritten(const Common::CompOption& options, const Pattern::Pattern& p,
                                                 GroupIndex last) {
  // Two walks: the first only numbers the tags and collects the group
  // records, the second, with the finished group table, builds the nodes and
  // their group resets. Tag numbering is the same in both (they share the
  // decisions), and so are the attributes of the nodes: the second takes
  // over what the first found.
  AttrMemo memo;
  Numbering first{options, memo};
  first.number(p, Advice(0), Advice(1), GroupIndex{0});
  GroupTable table = groupTable(first.records, last);
  Converter second{options, memo, table};
  Q root = second.convert(p, Advice(0), Advice(1), GroupIndex{0});
  const std::pair<Tag, Tag> tagBounds{0, static_cast<Tag>(second.policies.size()) - 1};
  return {std::move(root), DAB::listArray<TagTable>(tagBounds, second.policies), std::move(table)};
}
}  // namespace

std::tuple<Q, TagTable, GroupTable> patternToQ(const Common::CompOption& options, const ParsedPattern& parsed) {
  const Pattern::Pattern p = Pattern::starTrans(parsed.first);
  std::optional<std::tuple<Q, TagTable, GroupTable>> result;
  detail::forTreeOfDepth(Pattern::nestingDepth(p), [&] {
    result.emplace(qOfRewritten(options, p, parsed.second.first));
  });
  return std::move(*result);
}

}  // namespace Text::Regex::ZOVI::CorePattern

namespace Text::Regex::ZOVI::detail {
std::tuple<CorePattern::Q, CorePattern::TagTable, CorePattern::GroupTable> rewrittenToQ(
    const Common::CompOption& options, const Pattern::Pattern& rewritten, Common::GroupIndex last) {
  return CorePattern::qOfRewritten(options, rewritten, last);
}
}  // namespace Text::Regex::ZOVI::detail

// ---- text forms -------------------------------------------------------------------------

namespace {
namespace CP = Text::Regex::ZOVI::CorePattern;

/// Writes a node's text with a work list. Every line after the first of a
/// shape's text is indented by ten blanks per enclosing shape, so a newline
/// written at depth d is followed by 10 * d blanks.
class NodePrinter {
 public:
  explicit NodePrinter(std::string& out) : out_(out) {}

  void node(const CP::Q& q, int depth) {
    todo_.push_back({nullptr, &q, std::string(), depth});
    run();
  }
  void shape(const CP::P& p, int depth) {
    todo_.push_back({&p, nullptr, std::string(), depth});
    run();
  }

 private:
  struct Item {
    const CP::P* p;
    const CP::Q* q;
    std::string text;
    int depth;
  };
  std::string& out_;
  std::vector<Item> todo_;

  void write(const std::string& s, int depth) {
    for (char c : s) {
      out_ += c;
      if (c == '\n') out_.append(static_cast<std::size_t>(10 * depth), ' ');
    }
  }
  // Pushes in reverse so that items come off the list in order.
  void push(std::vector<Item> items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it) todo_.push_back(std::move(*it));
  }
  static Item lit(std::string s, int d) { return {nullptr, nullptr, std::move(s), d}; }
  static Item sub(const CP::Q& q, int d) { return {nullptr, &q, std::string(), d}; }

  void run() {
    while (!todo_.empty()) {
      Item it = std::move(todo_.back());
      todo_.pop_back();
      if (it.q)
        expandNode(*it.q, it.depth);
      else if (it.p)
        expandShape(*it.p, it.depth);
      else
        write(it.text, it.depth);
    }
  }

  void expandNode(const CP::Q& q, int d) {
    std::string head = "Q { nullQ = " + platform::show(q.nullQ) + "\n  , takes = " + platform::show(q.takes) +
                       "\n  , preReset = " + platform::show(q.preReset) + "\n  , postSet = " +
                       platform::show(q.postSet) + "\n  , preTag = " + platform::show(q.preTag) +
                       "\n  , postTag = " + platform::show(q.postTag) + "\n  , tagged = " + platform::show(q.tagged) +
                       "\n  , wants = " + platform::show(q.wants) + "\n  , unQ = ";
    push({lit(std::move(head), d), {&q.unQ, nullptr, std::string(), d + 1}, lit("\n }", d)});
  }

  void expandShape(const CP::P& p, int d) {
    if (p.as<CP::Empty>()) return write("Empty", d);
    if (const auto* o = p.as<CP::Or>()) {
      std::vector<Item> items{lit("Or [", d)};
      for (std::size_t i = 0; i < o->branches.size(); ++i) {
        if (i) items.push_back(lit(",", d));
        items.push_back(sub(o->branches[i], d));
      }
      items.push_back(lit("]", d));
      return push(std::move(items));
    }
    if (const auto* s = p.as<CP::Seq>()) return push({lit("Seq ", d), sub(s->front, d), lit(" ", d), sub(s->end, d)});
    if (const auto* s = p.as<CP::Star>()) {
      std::string head = "Star {getOrbit = " + platform::show(s->getOrbit) + ", resetOrbits = " +
                         platform::show(s->resetOrbits) + ", firstNull = " + (s->firstNull ? "True" : "False") +
                         ", unStar = ";
      return push({lit(std::move(head), d), sub(s->unStar, d), lit("}", d)});
    }
    if (const auto* t = p.as<CP::Test>()) return write("Test " + platform::show(t->test), d);
    if (const auto* c = p.as<CP::OneChar>()) {
      std::string s = "OneChar ";
      platform::showsPrec(s, 11, c->pattern);
      return write(s, d);
    }
    push({lit("NonEmpty ", d), sub(p.as<CP::NonEmpty>()->body, d)});
  }
};
}  // namespace

void platform::Show<CP::Q>::showsPrec(std::string& o, int, const CP::Q& q) { NodePrinter(o).node(q, 0); }
void platform::Show<CP::P>::showsPrec(std::string& o, int p, const CP::P& v) {
  const bool paren = p >= 11 && !v.as<CP::Empty>();
  if (paren) o += '(';
  NodePrinter(o).shape(v, 0);
  if (paren) o += ')';
}
void platform::Show<CP::HandleTag>::showsPrec(std::string& o, int p, const CP::HandleTag& h) {
  switch (h.kind) {
    case CP::HandleTag::Kind::NoTag: o += "NoTag"; break;
    case CP::HandleTag::Kind::Advice: showCon(o, p, "Advice", h.tag); break;
    case CP::HandleTag::Kind::Apply: showCon(o, p, "Apply", h.tag); break;
  }
}
void platform::Show<CP::Wanted>::showsPrec(std::string& o, int, const CP::Wanted& w) {
  static constexpr const char* names[] = {"WantsQNFA", "WantsQT", "WantsBoth", "WantsEither"};
  o += names[static_cast<int>(w)];
}
void platform::Show<CP::SetTestInfo>::showsPrec(std::string& o, int, const CP::SetTestInfo& s) {
  std::vector<std::pair<CP::WhichTest, std::vector<CP::DoPa>>> entries;
  for (auto [w, ds] : s.getTests.un) {
    std::vector<CP::DoPa> ps;
    for (std::int64_t d : platform::intset::toAscList(ds.un)) ps.push_back(CP::DoPa{d});
    entries.emplace_back(static_cast<CP::WhichTest>(w), std::move(ps));
  }
  o += "SetTestInfo ";
  platform::showsPrec(o, 0, entries);
}
