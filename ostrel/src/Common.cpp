/*
 * Builds, reads, compares and prints the nodes of the two automata, and gives the option and
 * enumeration types their text forms. Nodes come from the factory functions and are then shared as
 * constants. Forms derived from them, such as character maps, flat tables and id lists, are made
 * by a builder handed to a slot in the owning object, and are returned by reference, so they live
 * no longer than that object. Transitions reach their target states through cells that may be
 * filled late by a resolver, while StateGraph owns the states under a mutex.
 */
#include <Text/Regex/ZOVI/Common.hpp>

#include "BlockCache.hpp"

#include <algorithm>
#include <limits>

namespace Text::Regex::ZOVI::Common {

namespace {
// Picks the wanted alternative of a node's variant, or reports the field name when the node holds
// another one. The dereference at the end relies on recordSelectorError not returning.
template <class Alt, class Node>
const Alt& need(const Node& n, std::string_view field) {
  const Alt* a = std::get_if<Alt>(&n.v);
  if (!a) platform::recordSelectorError(field);
  return *a;
}
}  // namespace

// Hands each key to appendRun as a run of one character. An empty map gives null, the same form
// SimpleChars stores for a node without characters.
SharedCharMoves charMovesOf(const CharMap<NfaMoves>& m) {
  if (platform::intmap::null(m.un)) return nullptr;
  auto list = Text::Regex::ZOVI::detail::makeCachedShared<CharMoves>();
  for (const auto& [c, moves] : m.un) appendRun(*list, c, c, moves);
  return list;
}
// Expands runs into one entry per character: a run 97..99 becomes three entries with the same
// moves. A wide run therefore makes a large map.
CharMap<NfaMoves> charMapOf(const CharMoves& t) {
  platform::intmap::Pairs<NfaMoves> ps;
  std::size_t n = 0;
  // Counts the characters first, both ends of a run included, so that the list is allocated once.
  for (const CharRun& r : t) n += static_cast<std::size_t>(r.hi - r.lo) + 1;
  ps.reserve(n);
  for (const CharRun& r : t)
    for (std::int64_t c = r.lo; c <= r.hi; ++c) ps.emplace_back(c, r.moves);
  // Building from an ascending list needs strictly rising keys, so the runs must be sorted and
  // must not overlap.
  return CharMap<NfaMoves>{platform::intmap::fromDistinctAscList(ps)};
}
bool sameCharMoves(const CharMoves& a, const CharMoves& b) {
  // Both lists walked together, one overlap of two runs at a time.
  auto i = a.begin(), j = b.begin();
  std::int64_t at = std::numeric_limits<std::int64_t>::min();  // the keys below are settled
  while (i != a.end() && j != b.end()) {
    const std::int64_t lo = std::max(at, i->lo);
    // A gap in one list shows as different starts. For 1..2, 4..4 against 1..4, the first pass
    // settles 1..2, then the starts are 4 and 3.
    if (lo != std::max(at, j->lo)) return false;
    // Equal roots mean the very same map, so the entry-by-entry comparison is left to maps with
    // different roots.
    if (i->moves.root() != j->moves.root() && !(i->moves == j->moves)) return false;
    const std::int64_t hi = std::min(i->hi, j->hi);
    if (hi == i->hi) ++i;
    if (hi == j->hi) ++j;
    if (hi == std::numeric_limits<std::int64_t>::max()) break;  // nothing lies above
    at = hi + 1;
  }
  // A list with runs left over covers characters the other one lacks.
  return i == a.end() && j == b.end();
}

QT Simple(TagUpdateList qt_win, CharMap<NfaMoves> qt_trans, NfaMoves qt_other) {
  return SimpleChars(std::move(qt_win), charMovesOf(qt_trans), std::move(qt_other));
}
// An empty list is turned into null, so "no characters" has a single stored form. The empty last
// member is the slot that qt_trans fills on demand.
QT SimpleChars(TagUpdateList qt_win, SharedCharMoves qt_chars, NfaMoves qt_other) {
  if (qt_chars && qt_chars->empty()) qt_chars = nullptr;
  return QT(Text::Regex::ZOVI::detail::makeCachedShared<const QTNode>(QTNode{QTSimple{std::move(qt_win), std::move(qt_chars), std::move(qt_other), {}}}));
}
// One empty list for all callers. As a local static it is built on the first call, and the
// reference stays valid after the return.
const CharMoves& noCharMoves() noexcept {
  static const CharMoves none;
  return none;
}
QT Testing(WhichTest qt_test, EnumSet<DoPa> qt_dopas, QT qt_a, QT qt_b) {
  return QT(Text::Regex::ZOVI::detail::makeCachedShared<const QTNode>(QTNode{QTTesting{qt_test, std::move(qt_dopas), std::move(qt_a), std::move(qt_b)}}));
}
// This accessor and those below go through need, so asking a node of the other kind for a field is
// reported under that field's name.
const TagUpdateList& qt_win(const QT& q) { return need<QTSimple>(q.node(), "qt_win").qt_win; }
// Builds the map from the runs and keeps it in the node's qt_map slot. The reference is good for
// as long as the node lives.
const CharMap<NfaMoves>& qt_trans(const QT& q) {
  const QTSimple& s = need<QTSimple>(q.node(), "qt_trans");
  return s.qt_map.get([&s] { return charMapOf(s.chars()); });
}
const NfaMoves& qt_other(const QT& q) { return need<QTSimple>(q.node(), "qt_other").qt_other; }
WhichTest qt_test(const QT& q) { return need<QTTesting>(q.node(), "qt_test").qt_test; }
const EnumSet<DoPa>& qt_dopas(const QT& q) { return need<QTTesting>(q.node(), "qt_dopas").qt_dopas; }
const QT& qt_a(const QT& q) { return need<QTTesting>(q.node(), "qt_a").qt_a; }
const QT& qt_b(const QT& q) { return need<QTTesting>(q.node(), "qt_b").qt_b; }

// For a transition whose targets are known now: both slots are published before the cell is
// shared, and no resolver is handed over.
Transition::Transition(DFA trans_many, DFA trans_single, DTrans trans_how) {
  auto c = std::make_shared<TransitionCell>();
  c->many.publish(trans_many);
  c->single.publish(trans_single);
  c->how = std::move(trans_how);
  c_ = std::move(c);
}

// Sets neither target; resolveTarget asks r for them later. The resolver is kept as a plain
// pointer, so it must outlive any lookup that may still need it.
Transition::Transition(DTrans trans_how, const TargetResolver* r) {
  auto c = std::make_shared<TransitionCell>();
  c->how = std::move(trans_how);
  c->resolver = r;
  c_ = std::move(c);
}

namespace detail {
// Maps an address to one of 64 shared mutexes, so that objects need none of their own. The second
// shift mixes in higher bits: 0x1040 and 0x1440 would both pick 4 by the first shift alone, but
// get locks 0 and 1. Unrelated objects can still share a lock, so holding one while taking another
// may block a thread on itself.
std::mutex& onceLock(const void* p) noexcept {
  static std::mutex locks[64];
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  return locks[(a >> 4 ^ a >> 10) & 63];
}

// Returns a published target at once, and otherwise resolves it from the cell's how and publishes
// it. The flag chooses the slot and is passed on to the resolver, so both must agree on it. An
// empty slot in a cell without a resolver gives a null DFA.
DFA resolveTarget(const TransitionCell& c, bool single) {
  const DFASlot& slot = single ? c.single : c.many;
  if (DFA d = slot.get()) return d;
  if (!c.resolver) return DFA();
  // The resolver gives the one state of the key set, so a race publishes
  // the same object either way.
  return slot.publish(c.resolver->resolve(c.how, single));
}
}  // namespace detail

// Flattens the nested map into rows of destination and source. If destination 5 has no sources and
// 7 has sources 1 and 2, the rows are (5,-1), (7,1) and (7,2).
const std::vector<FlatHow>& detail::buildFlatHow(const Transition& t) {
  return t.cell().flat.get([&] {
    std::vector<FlatHow> out;
    for (const auto& [dest, sources] : t.cell().how) {
      if (sources.empty()) out.push_back(FlatHow{dest, -1, DoPa{}, nullptr});
      // The row points at the entry's second part instead of copying it, so the cell's map must
      // stay alive and unchanged while the rows are in use.
      for (const auto& [source, entry] : sources) out.push_back(FlatHow{dest, source, entry.first, &entry.second});
    }
    return out;
  });
}

// A binary search, so high must be sorted by character. A character not listed falls back to
// target 0, the node's dt_other.
const Transition& FlatTable::findHigh(char32_t c) const noexcept {
  auto it = std::lower_bound(high.begin(), high.end(), c,
                             [](const std::pair<char32_t, const Transition*>& e, char32_t k) { return e.first < k; });
  if (it != high.end() && it->first == c) return *it->second;
  return *targets[0];
}

// Makes the lookup table of one simple node. If dt_chars holds codes 97 and 256, low[97] becomes
// 1, targets holds dt_other and the transition of 97, and 256 goes to high. The table stores
// pointers into s, so the node must neither move nor change afterwards.
const FlatTable& detail::buildFlatTable(const DTSimple& s) {
  return s.flat.get([&] {
    FlatTable f;
    for (const auto& [k, ins] : s.dt_win) {
      (void)ins;
      f.win.push_back(k);
    }
    // This must be the first push: the zeros in low and the fallback in findHigh both mean index
    // 0.
    f.targets.push_back(&s.dt_other);
    std::fill(std::begin(f.low), std::end(f.low), std::uint16_t{0});
    for (const auto& [code, t] : s.dt_chars) {
      if (code >= 0 && code < 256) {
        // With distinct codes the index can reach 256, one more than eight bits can hold, hence
        // the sixteen-bit entries.
        f.low[code] = static_cast<std::uint16_t>(f.targets.size());
        f.targets.push_back(&t);
      } else if (code >= 256) {
        // high takes over the order of dt_chars, so that list has to ascend for findHigh to work.
        // Negative codes enter neither part.
        f.high.emplace_back(static_cast<char32_t>(code), &t);
      }
    }
    return f;
  });
}

// The flag has a meaning for AlterModify alone, so the other kinds are reported as a wrong field
// access. freshOrbit follows the same rule.
bool newInOrbit(const AlterOrbit& a) {
  if (a.kind != AlterOrbit::Kind::AlterModify) platform::recordSelectorError("newInOrbit");
  return a.newInOrbit_;
}
bool freshOrbit(const AlterOrbit& a) {
  if (a.kind != AlterOrbit::Kind::AlterModify) platform::recordSelectorError("freshOrbit");
  return a.freshOrbit_;
}

// Applies the changes in list order to a copy, leaving m as it was. Two AlterModify changes for a
// tag without a record, not fresh and with newInOrbit true, at positions 3 and then 5, first give
// basePos 3 with no orbits and then append 5 to getOrbits.
OrbitTable applyOrbitChanges(const OrbitChanges& changes, Position p, const OrbitTable& m) {
  OrbitTable out = m;
  for (const OrbitChange& c : changes) {
    // Looks in out, not in m, so a later change to the same tag sees the result of an earlier one.
    // The pointer must not be used once out has been assigned.
    const Orbits* old = platform::intmap::find(c.tag, out);
    switch (c.alter.kind) {
      case AlterOrbit::Kind::AlterReset: out = platform::intmap::delete_(c.tag, out); break;
      case AlterOrbit::Kind::AlterLeave:
        // Without a record there is nothing to leave. Otherwise the positions stay and just
        // inOrbit is cleared, which makes the next AlterModify start a new record.
        if (old) {
          Orbits left = *old;
          left.inOrbit = false;
          out = platform::intmap::insert(c.tag, left, out);
        }
        break;
      case AlterOrbit::Kind::AlterModify: {
        const bool in = c.alter.newInOrbit_;
        // A fresh orbit, a missing record and one already left all start over at p, without an
        // ordinal or earlier positions.
        if (c.alter.freshOrbit_ || !old || !old->inOrbit) {
          out = platform::intmap::insert(c.tag, Orbits{in, p, std::nullopt, {}}, out);
        } else {
          // Keeps the base position and ordinal and appends p. The new record is complete before
          // out is replaced, while old is still valid.
          out = platform::intmap::insert(
              c.tag, Orbits{in, old->basePos, old->ordinal, platform::seq::snoc(old->getOrbits, p)}, out);
        }
        break;
      }
    }
  }
  return out;
}

// The two empty members at the end are the slots for the map form and the flat table, which are
// built on demand.
DT SimpleList_(platform::IntMap<Instructions> dt_win, CharTransitions dt_chars, Transition dt_other) {
  return DT(Text::Regex::ZOVI::detail::makeCachedShared<const DTNode>(
      DTNode{DTSimple{std::move(dt_win), std::move(dt_chars), std::move(dt_other), {}, {}}}));
}
// Copies the map into a list in the map's own order, then builds the node as SimpleList_ does.
DT Simple_(platform::IntMap<Instructions> dt_win, CharMap<Transition> dt_trans, Transition dt_other) {
  CharTransitions chars;
  for (const auto& [c, t] : dt_trans.un) chars.emplace_back(c, t);
  return SimpleList_(std::move(dt_win), std::move(chars), std::move(dt_other));
}
DT Testing_(WhichTest dt_test, EnumSet<DoPa> dt_dopas, DT dt_a, DT dt_b) {
  return DT(Text::Regex::ZOVI::detail::makeCachedShared<const DTNode>(DTNode{DTTesting{dt_test, std::move(dt_dopas), std::move(dt_a), std::move(dt_b)}}));
}
const platform::IntMap<Instructions>& dt_win(const DT& d) { return need<DTSimple>(d.node(), "dt_win").dt_win; }
// Rebuilds the map from the list on demand, which requires dt_chars to hold distinct codes in
// ascending order.
const CharMap<Transition>& dt_trans(const DT& d) {
  const DTSimple& s = need<DTSimple>(d.node(), "dt_trans");
  return s.dt_map.get([&s] { return Data::IntMap::CharMap2::charMap(platform::intmap::fromDistinctAscList(s.dt_chars)); });
}
const Transition& dt_other(const DT& d) { return need<DTSimple>(d.node(), "dt_other").dt_other; }
WhichTest dt_test(const DT& d) { return need<DTTesting>(d.node(), "dt_test").dt_test; }
const EnumSet<DoPa>& dt_dopas(const DT& d) { return need<DTTesting>(d.node(), "dt_dopas").dt_dopas; }
const DT& dt_a(const DT& d) { return need<DTTesting>(d.node(), "dt_a").dt_a; }
const DT& dt_b(const DT& d) { return need<DTTesting>(d.node(), "dt_b").dt_b; }

// Stores the state and returns a handle that points to it. The container must therefore keep its
// elements in place as it grows, or earlier handles would dangle. No search is made for a state
// with the same id, so avoiding duplicates is up to the caller.
DFA StateGraph::adopt(StateSet d_id, DT d_dt) const {
  std::lock_guard<std::mutex> lock(m_);
  states_.push_back(DFAState{std::move(d_id), std::move(d_dt), {}, {}});
  return DFA(&states_.back());
}
const std::vector<Index>& detail::buildIds(const DFAState& s) {
  return s.ids.get([&] { return std::vector<Index>(s.d_id.begin(), s.d_id.end()); });
}
// Takes the lock because another thread may be adding a state at the same moment.
std::size_t StateGraph::size() const {
  std::lock_guard<std::mutex> lock(m_);
  return states_.size();
}

}  // namespace Text::Regex::ZOVI::Common

// ---- enumeration ------------------------------------------------------------------

namespace Text::Regex::ZOVI::Common {

namespace {
// The number of Test_NotEdgeWord, the last test. The range in toEnumWhichTest's message is written
// out separately and has to change with it.
constexpr std::int64_t kLastTest = 7;

// The platform's integer range from a by steps of (b - a) towards z. A step
// of zero that would repeat a forever is refused rather than run out of memory.
template <class T, class Make>
std::vector<T> steppedRange(std::int64_t a, std::int64_t b, std::int64_t z, Make make, const char* what) {
  std::vector<T> out;
  std::int64_t step = 0;
  const bool huge = __builtin_sub_overflow(b, a, &step);  // the step itself leaves the integers
  const bool up = huge ? b > a : step >= 0;
  // Tested before the zero step, so 5, 5 to 3 gives an empty list while 5, 5 to 7 is refused.
  if (up ? a > z : a < z) return out;
  if (!huge && step == 0) platform::raise(std::string(what) + ": a step of zero gives an endless list");
  out.push_back(make(a));
  if (huge) return out;
  // Ends when the next value would pass z or overflow. From 0 by 2 to 7 it adds 2, 4 and 6, and
  // stops at 8.
  for (std::int64_t i = a, next = 0; !__builtin_add_overflow(i, step, &next) && (up ? next <= z : next >= z); i = next)
    out.push_back(make(next));
  return out;
}
}  // namespace

std::int64_t fromEnum(WhichTest t) noexcept { return static_cast<std::int64_t>(t); }
// The check comes before the cast, so a number without a named test is not turned into one.
WhichTest toEnumWhichTest(std::int64_t i) {
  if (i < 0 || i > kLastTest)
    platform::raise("toEnum{WhichTest}: tag (" + std::to_string(i) + ") is outside of enumeration's range (0,7)");
  return static_cast<WhichTest>(i);
}
WhichTest succ(WhichTest t) {
  if (fromEnum(t) == kLastTest) platform::raise("succ{WhichTest}: tried to take `succ' of last tag in enumeration");
  return static_cast<WhichTest>(fromEnum(t) + 1);
}
WhichTest pred(WhichTest t) {
  if (fromEnum(t) == 0) platform::raise("pred{WhichTest}: tried to take `pred' of first tag in enumeration");
  return static_cast<WhichTest>(fromEnum(t) - 1);
}
// The step is +1 whatever z is, so a start after the end gives an empty list rather than counting
// down.
std::vector<WhichTest> enumFromTo(WhichTest a, WhichTest z) {
  return steppedRange<WhichTest>(fromEnum(a), fromEnum(a) + 1, fromEnum(z), [](std::int64_t i) { return static_cast<WhichTest>(i); },
                                 "enumFromTo{WhichTest}");
}
std::vector<WhichTest> enumFrom(WhichTest a) { return enumFromTo(a, WhichTest::Test_NotEdgeWord); }
std::vector<WhichTest> enumFromThenTo(WhichTest a, WhichTest b, WhichTest z) {
  return steppedRange<WhichTest>(fromEnum(a), fromEnum(b), fromEnum(z), [](std::int64_t i) { return static_cast<WhichTest>(i); },
                                 "enumFromThenTo{WhichTest}");
}
std::vector<WhichTest> enumFromThen(WhichTest a, WhichTest b) {
  // The end lies in the direction of the step: starting with 6, 4 the list runs 6, 4, 2, 0. Equal
  // a and b make a zero step, which steppedRange refuses.
  const WhichTest end = fromEnum(b) >= fromEnum(a) ? WhichTest::Test_NotEdgeWord : WhichTest::Test_BOL;
  return steppedRange<WhichTest>(fromEnum(a), fromEnum(b), fromEnum(end), [](std::int64_t i) { return static_cast<WhichTest>(i); },
                                 "enumFromThen{WhichTest}");
}
std::vector<DoPa> enumFromTo(DoPa a, DoPa z) {
  std::vector<DoPa> out;
  for (std::int64_t i = a.dopaIndex; i <= z.dopaIndex; ++i) {
    out.push_back(DoPa{i});
    // Leaves before the increment, which would overflow if z were the largest integer.
    if (i == z.dopaIndex) break;
  }
  return out;
}
std::vector<DoPa> enumFromThenTo(DoPa a, DoPa b, DoPa z) {
  return steppedRange<DoPa>(a.dopaIndex, b.dopaIndex, z.dopaIndex, [](std::int64_t i) { return DoPa{i}; },
                            "enumFromThenTo{DoPa}");
}

}  // namespace Text::Regex::ZOVI::Common

// ---- helpers and automaton printing ----------------------------------------------

namespace Text::Regex::ZOVI::Common {

void common_error(std::string_view module, std::string_view message) {
  platform::raise("Explict error in module " + std::string(module) + " : " + std::string(message));
}
void lookMissing(std::int64_t key) {
  common_error("Text.Regex.DFA.Common", "key " + std::to_string(key) + " not found in look");
}
platform::Ordering flipOrder(platform::Ordering o) noexcept {
  switch (o) {
    case platform::Ordering::LT: return platform::Ordering::GT;
    case platform::Ordering::GT: return platform::Ordering::LT;
    default: return platform::Ordering::EQ;
  }
}
// Every entry ends with a newline, the last one too, and no entries give an empty string.
std::string indent(const std::vector<std::string>& xs) {
  std::string out;
  for (const auto& x : xs) {
    out += "  ";
    out += x;
    out += '\n';
  }
  return out;
}

namespace {

// Lines cut at each newline; a final newline starts no further line.
std::vector<std::string_view> splitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t nl = s.find('\n', start);
    if (nl == std::string_view::npos) nl = s.size();
    lines.push_back(s.substr(start, nl - start));
    // Without a further newline this moves past the end and stops the loop. Two newlines in a row
    // give an empty line between them. The views point into s, which must outlive them.
    start = nl + 1;
  }
  return lines;
}
// The lines joined, `pad` before each (the first only when `first` holds).
std::string padLines(std::string_view s, std::string_view pad, bool first) {
  std::string out;
  bool head = true;
  for (std::string_view line : splitLines(s)) {
    if (!head) out += '\n';
    // The first line goes without padding when the text continues a line already begun, as after
    // "dt_a = " in showDT.
    if (!head || first) out += pad;
    out += line;
    head = false;
  }
  return out;
}

template <class T>
std::string text(const T& v) {
  return platform::show(v);
}

using MoveList = std::vector<std::pair<Index, std::vector<StateEntry>>>;
MoveList moves(const NfaMoves& m) { return platform::intmap::toAscList(m); }

std::string stateSetText(DFA d) { return d ? text(d_id(d)) : std::string("<not yet computed>"); }

std::string instructionsEntry(std::int64_t k, const Instructions& i) {
  return "(" + std::to_string(k) + "," + text(i) + ")";
}

}  // namespace

// Prints runs one character at a time, so a run of three characters gives three entries with the
// same moves. Branches of a testing node are printed by recursion and padded again at each level,
// which makes the indentation show the depth.
std::string showQT(const QT& q) {
  if (const QTSimple* s = asSimple(q)) {
    std::vector<std::pair<char32_t, MoveList>> trans;
    for (const CharRun& r : s->chars()) {
      MoveList m = moves(r.moves);
      for (std::int64_t k = r.lo; k <= r.hi; ++k) trans.emplace_back(static_cast<char32_t>(k), m);
    }
    return "{qt_win=" + text(s->qt_win) + "\n, qt_trans=" + text(trans) + "\n, qt_other=" + text(moves(s->qt_other)) + "}";
  }
  const QTTesting& t = *asTesting(q);
  std::vector<DoPa> dopas;
  for (auto d : Data::IntSet::EnumSet2::toList(t.qt_dopas)) dopas.push_back(d.get());
  return "{Testing " + text(t.qt_test) + " " + text(dopas) + "\n" + padLines(showQT(t.qt_a), "         ", true) + "\n" +
         padLines(showQT(t.qt_b), "         ", true) + "}";
}

std::string seeDTrans(const DTrans& t) {
  if (platform::intmap::null(t)) return "No DTrans";
  std::string out;
  for (auto [d, sources] : t) {
    // A destination without sources gets one SPAWN row, the case buildFlatHow marks with source
    // -1.
    if (platform::intmap::null(sources)) {
      out += "  (" + std::to_string(d) + ",\"SPAWN\")\n";
      continue;
    }
    for (auto [s, how] : sources) out += "  (" + std::to_string(d) + "," + std::to_string(s) + "," + text(how) + ")\n";
  }
  return out;
}

// Target states are shown by their id sets alone. Recursion follows just dt_a and dt_b, so an
// automaton whose transitions form a cycle still prints in finite text.
std::string showDT(const DT& d) {
  if (const DTSimple* s = asSimple(d)) {
    std::string out = "Simple' { dt_win = ";
    if (platform::intmap::null(s->dt_win)) out += "No win";
    for (auto [k, i] : s->dt_win) out += "  " + instructionsEntry(k, i) + "\n";
    out += "\n        , dt_trans = ";
    if (s->dt_chars.empty()) {
      out += "No (Char,Transition)";
    } else {
      out += '\n';
      for (const auto& [c, t] : s->dt_chars) {
        out += "  (";
        platform::showCharLiteral(out, static_cast<char32_t>(c));
        out += ", MANY " + stateSetText(trans_many(t)) + ", SINGLE " + stateSetText(trans_single(t)) + ", \n" +
               seeDTrans(trans_how(t)) + ")\n";
      }
    }
    const Transition& o = s->dt_other;
    out += "\n        , dt_other = (MANY " + stateSetText(trans_many(o)) + ", SINGLE " + stateSetText(trans_single(o)) +
           ", \n" + seeDTrans(trans_how(o)) + ")\n        }";
    return out;
  }
  const DTTesting& t = *asTesting(d);
  return "Testing' { dt_test = " + text(t.dt_test) + "\n         , dt_dopas = " + text(t.dt_dopas) +
         "\n         , dt_a = " + padLines(showDT(t.dt_a), "          ", false) +
         "\n         , dt_b = " + padLines(showDT(t.dt_b), "          ", false) + "\n         }";
}

bool operator==(const QT& a, const QT& b) {
  const QTSimple* sa = asSimple(a);
  const QTSimple* sb = asSimple(b);
  // Going through sameCharMoves lets nodes be equal even if their runs are cut differently.
  if (sa && sb) return sa->qt_win == sb->qt_win && sameCharMoves(sa->chars(), sb->chars()) && sa->qt_other == sb->qt_other;
  if (sa || sb) return false;
  const QTTesting& ta = *asTesting(a);
  const QTTesting& tb = *asTesting(b);
  return ta.qt_test == tb.qt_test && ta.qt_a == tb.qt_a && ta.qt_b == tb.qt_b;
}

}  // namespace Text::Regex::ZOVI::Common

// ---- text forms -------------------------------------------------------------------

namespace platform {
namespace C = Text::Regex::ZOVI::Common;

void Show<C::DoPa>::showsPrec(std::string& o, int p, const C::DoPa& d) {
  o += '#';
  showSigned(o, p, d.dopaIndex);
}
void Show<C::WhichTest>::showsPrec(std::string& o, int, const C::WhichTest& t) {
  // Indexed by the enumeration's value, so the names must stay in its order. The same holds for
  // the tables of TagTask and OP below.
  static constexpr const char* names[] = {"Test_BOL", "Test_EOL",      "Test_BOB",        "Test_EOB",
                                          "Test_BOW", "Test_EOW", "Test_EdgeWord", "Test_NotEdgeWord"};
  o += names[static_cast<int>(t)];
}
void Show<C::TagTask>::showsPrec(std::string& o, int, const C::TagTask& t) {
  static constexpr const char* names[] = {"TagTask",        "ResetGroupStopTask", "SetGroupStopTask",
                                          "ResetOrbitTask", "EnterOrbitTask",     "LeaveOrbitTask"};
  o += names[static_cast<int>(t)];
}
void Show<C::OP>::showsPrec(std::string& o, int, const C::OP& op) {
  static constexpr const char* names[] = {"Maximize", "Minimize", "Orbit", "Ignore"};
  o += names[static_cast<int>(op)];
}
void Show<C::TagUpdate>::showsPrec(std::string& o, int p, const C::TagUpdate& u) {
  showCon(o, p, u.kind == C::TagUpdate::Kind::PreUpdate ? "PreUpdate" : "PostUpdate", u.task);
}
void Show<C::Action>::showsPrec(std::string& o, int p, const C::Action& a) {
  switch (a.kind) {
    case C::Action::Kind::SetPre: o += "SetPre"; break;
    case C::Action::Kind::SetPost: o += "SetPost"; break;
    case C::Action::Kind::SetVal: showCon(o, p, "SetVal", a.value); break;
  }
}
void Show<C::Instructions>::showsPrec(std::string& o, int p, const C::Instructions& i) {
  // Precedence 11 is that of a constructor's argument, where a record needs parentheses around it.
  showParen(o, p >= 11, [&] {
    o += "Instructions {newPos = ";
    platform::showsPrec(o, 0, i.newPos);
    // A function has no text form, so instructions that differ only in newOrbits print alike.
    o += ", newOrbits = <function>}";
  });
}
void Show<C::AlterOrbit>::showsPrec(std::string& o, int p, const C::AlterOrbit& a) {
  switch (a.kind) {
    case C::AlterOrbit::Kind::AlterReset: o += "AlterReset"; return;
    case C::AlterOrbit::Kind::AlterLeave: o += "AlterLeave"; return;
    case C::AlterOrbit::Kind::AlterModify:
      showRecord(o, p, "AlterModify", field("newInOrbit", a.newInOrbit_), field("freshOrbit", a.freshOrbit_));
      return;
  }
}
void Show<C::WinEmpty>::showsPrec(std::string& o, int p, const C::WinEmpty& w) {
  if (w.kind == C::WinEmpty::Kind::WinEmpty) return showCon(o, p, "WinEmpty", w.instructions);
  // Turns a branch pointer that may be null into an optional value, so a missing branch can be
  // printed too. The copy is made for printing alone.
  auto opt = [](const std::shared_ptr<const C::WinEmpty>& x) { return x ? std::optional<C::WinEmpty>(*x) : std::nullopt; };
  showCon(o, p, "WinTest", w.test, opt(w.a), opt(w.b));
}
void Show<C::CompOption>::showsPrec(std::string& o, int p, const C::CompOption& c) {
  showRecord(o, p, "CompOption", field("caseSensitive", c.caseSensitive), field("multiline", c.multiline),
             field("rightAssoc", c.rightAssoc), field("newSyntax", c.newSyntax), field("lastStarGreedy", c.lastStarGreedy));
}
void Show<C::ExecOption>::showsPrec(std::string& o, int p, const C::ExecOption& e) {
  showRecord(o, p, "ExecOption", field("captureGroups", e.captureGroups));
}
void Show<C::Orbits>::showsPrec(std::string& o, int p, const C::Orbits& r) {
  showRecord(o, p, "Orbits", field("inOrbit", r.inOrbit), field("basePos", r.basePos), field("ordinal", r.ordinal),
             field("getOrbits", r.getOrbits));
}
void Show<C::GroupInfo>::showsPrec(std::string& o, int p, const C::GroupInfo& g) {
  showRecord(o, p, "GroupInfo", field("thisIndex", g.thisIndex), field("parentIndex", g.parentIndex),
             field("startTag", g.startTag), field("stopTag", g.stopTag), field("flagTag", g.flagTag));
}

void Show<C::QT>::showsPrec(std::string& o, int, const C::QT& q) { o += C::showQT(q); }
void Show<C::QNFA>::showsPrec(std::string& o, int, const C::QNFA& q) {
  o += "QNFA {q_id = " + std::to_string(q.q_id) + "\n     ,q_qt = " + C::showQT(q.q_qt) + "\n}";
}
void Show<C::DT>::showsPrec(std::string& o, int, const C::DT& d) { o += C::showDT(d); }
void Show<C::DFA>::showsPrec(std::string& o, int p, const C::DFA& d) {
  // Checked first because the code below reads the state behind the handle.
  if (!d) {
    o += "<not yet computed>";
    return;
  }
  showParen(o, p >= 11, [&] {
    o += "DFA {d_id = ";
    platform::showsPrec(o, 0, C::d_id(d));
    o += ", d_dt = " + C::showDT(C::d_dt(d)) + "}";
  });
}

// The names, and the lambda's parameters, follow the order in which showsPrec writes the fields.
// All five are bool, so swapping two would still compile but would set the wrong options.
Parses<C::CompOption> Read<C::CompOption>::readsPrec(int p, ReadCursor at) {
  return parens<C::CompOption>(p, at, [](int p, ReadCursor c) {
    return readRecord<C::CompOption, bool, bool, bool, bool, bool>(
        p, c, "CompOption", {"caseSensitive", "multiline", "rightAssoc", "newSyntax", "lastStarGreedy"},
        [](bool a, bool b, bool r, bool n, bool l) { return C::CompOption{a, b, r, n, l}; });
  });
}
Parses<C::ExecOption> Read<C::ExecOption>::readsPrec(int p, ReadCursor at) {
  return parens<C::ExecOption>(p, at, [](int p, ReadCursor c) {
    return readRecord<C::ExecOption, bool>(p, c, "ExecOption", {"captureGroups"}, [](bool g) { return C::ExecOption{g}; });
  });
}

}  // namespace platform
