// Text/Regex/ZOVI/Common.hpp — the records that the pattern parser, the
// compiler, the matching engines and the front ends of the regex library
// exchange, with their text forms, the automaton printers and small helpers.
//
// Guide
//   - Options: `CompOption`, `ExecOption` and the constants `defaultCompOpt`,
//     `blankCompOpt`, `defaultExecOpt`; the platform::RegexOptions instance
//     for (Regex, CompOption, ExecOption); `setExecOpts` copies a Regex with
//     other execution options, sharing everything compiled.
//   - Tagged NFA: `QNFA` and its tree `QT` (`Simple` / `Testing`). A Simple
//     leaf keeps its character table as one shared list of runs
//     (`qt_chars`, `SimpleChars`: a run is a span of characters with the
//     same moves, so a bracket's range is one entry); the accessor
//     `qt_trans` gives it as a character map, made once on first request.
//   - Tagged DFA: `DFA`, `DT` (`Simple_` / `Testing_`), `Transition`. A
//     Simple' node keeps its character table as one ascending list
//     (`dt_chars`, `SimpleList_`); the accessor `dt_trans` gives it as a
//     character map, made once on first request. DFA states are values of the Regex's `regex_trie` (a `StateTrie`, shared
//     by copies of the Regex); a `DFA` is a handle into it and stays valid
//     while a copy of the Regex (or of its trie) is held. A transition's two
//     destinations are publish-once slots: filled on first use by whichever
//     thread gets there first, read lock-free afterwards. For the matching
//     engines a Simple' node has `flatTable` and a transition `flatHow`,
//     both built once on first use.
//   - Engine instructions: `Instructions`, `Action`, `TagTask`, `TagUpdate`,
//     `OP`, `Orbits`; `newOrbits` is the list of orbit changes (`AlterOrbit`
//     per tag) that `applyOrbitChanges` applies.
//   - Text forms: platform::show / showsPrec for every printable record;
//     platform::read / readsPrec for the two option records.
//
//   using namespace Text::Regex::ZOVI::Common;
//   platform::show(defaultCompOpt);
//   // "CompOption {caseSensitive = True, multiline = True, rightAssoc = True,
//   //  newSyntax = True, lastStarGreedy = False}"
//   Instructions i{{{0, SetPost}}, std::nullopt};
//   platform::show(i);   // "Instructions {newPos = [(0,SetPost)], newOrbits = <function>}"
//
// Partial field accessors of `QT` and `DT` (asking a node for a field of the
// other constructor) throw platform::Error "No match in record selector F".
//
// Thread-safety: every record is immutable once built (the publish-once
// slots only go from empty to filled, atomically); any thread may read any
// record at any time.
#pragma once

#include <Data/Array/Base.hpp>
#include <Data/IntMap/CharMap2.hpp>
#include <Data/IntMap/EnumMap2.hpp>
#include <Data/IntSet/EnumSet2.hpp>
#include <Text/Regex/ZOVI/IntArrTrieSet.hpp>
#include <ostrel/export.hpp>
#include <platform/Error.hpp>
#include <platform/IntMap.hpp>
#include <platform/IntSet.hpp>
#include <platform/Read.hpp>
#include <platform/RegexOptions.hpp>
#include <platform/Seq.hpp>
#include <platform/Show.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Text::Regex::ZOVI::Common {

using Data::IntMap::CharMap2::CharMap;
using Data::IntSet::EnumSet2::EnumSet;

using Tag = std::int64_t;
using Index = std::int64_t;
using Position = std::int64_t;
using GroupIndex = std::int64_t;
using StateSet = platform::IntSet;

// ---- small enumerations --------------------------------------------------------

struct DoPa {
  std::int64_t dopaIndex = 0;
  friend bool operator==(DoPa, DoPa) = default;
  friend auto operator<=>(DoPa, DoPa) = default;
};
inline std::int64_t dopaIndex(DoPa d) noexcept { return d.dopaIndex; }

enum class WhichTest : std::uint8_t {
  Test_BOL,
  Test_EOL,
  Test_BOB,
  Test_EOB,
  Test_BOW,
  Test_EOW,
  Test_EdgeWord,
  Test_NotEdgeWord
};

enum class TagTask : std::uint8_t {
  TagTask,
  ResetGroupStopTask,
  SetGroupStopTask,
  ResetOrbitTask,
  EnterOrbitTask,
  LeaveOrbitTask
};

enum class OP : std::uint8_t { Maximize, Minimize, Orbit, Ignore };

struct TagUpdate {
  enum class Kind : std::uint8_t { PreUpdate, PostUpdate } kind;
  TagTask task;
  friend bool operator==(const TagUpdate&, const TagUpdate&) = default;
};
inline constexpr TagUpdate PreUpdate(TagTask t) noexcept { return {TagUpdate::Kind::PreUpdate, t}; }
inline constexpr TagUpdate PostUpdate(TagTask t) noexcept { return {TagUpdate::Kind::PostUpdate, t}; }

struct Action {
  enum class Kind : std::uint8_t { SetPre, SetPost, SetVal } kind;
  std::int64_t value = 0;  // SetVal's integer; 0 otherwise
  friend bool operator==(const Action& a, const Action& b) noexcept {
    return a.kind == b.kind && (a.kind != Kind::SetVal || a.value == b.value);
  }
};
inline constexpr Action SetPre{Action::Kind::SetPre, 0};
inline constexpr Action SetPost{Action::Kind::SetPost, 0};
inline constexpr Action SetVal(std::int64_t v) noexcept { return {Action::Kind::SetVal, v}; }

// ---- engine records ------------------------------------------------------------

struct Orbits {
  bool inOrbit = false;
  Position basePos = 0;
  std::optional<std::int64_t> ordinal;
  platform::Seq<Position> getOrbits;
};
inline bool inOrbit(const Orbits& o) noexcept { return o.inOrbit; }
inline Position basePos(const Orbits& o) noexcept { return o.basePos; }
inline const std::optional<std::int64_t>& ordinal(const Orbits& o) noexcept { return o.ordinal; }
inline const platform::Seq<Position>& getOrbits(const Orbits& o) noexcept { return o.getOrbits; }

using OrbitTable = platform::IntMap<Orbits>;

/// How a transition changes one orbit tag's record (see applyOrbitChanges).
struct AlterOrbit {
  enum class Kind : std::uint8_t { AlterReset, AlterLeave, AlterModify } kind = Kind::AlterReset;
  bool newInOrbit_ = false;  // AlterModify only
  bool freshOrbit_ = false;  // AlterModify only
  friend bool operator==(const AlterOrbit&, const AlterOrbit&) = default;
};
inline constexpr AlterOrbit AlterReset{AlterOrbit::Kind::AlterReset, false, false};
inline constexpr AlterOrbit AlterLeave{AlterOrbit::Kind::AlterLeave, false, false};
inline constexpr AlterOrbit AlterModify(bool newInOrbit, bool freshOrbit) noexcept {
  return {AlterOrbit::Kind::AlterModify, newInOrbit, freshOrbit};
}
/// The fields of AlterModify; on the other two constructors they throw
/// platform::Error "No match in record selector newInOrbit" (freshOrbit).
OSTREL_API bool newInOrbit(const AlterOrbit& a);
OSTREL_API bool freshOrbit(const AlterOrbit& a);

/// The orbit changes of a transition: one entry per orbit tag touched, in
/// ascending tag order. `applyOrbitChanges` is the changer they stand for.
struct OrbitChange {
  Tag tag;
  AlterOrbit alter;
  friend bool operator==(const OrbitChange&, const OrbitChange&) = default;
};
using OrbitChanges = std::vector<OrbitChange>;
/// The orbit table after the changes at position p, applied in order.
OSTREL_API OrbitTable applyOrbitChanges(const OrbitChanges& changes, Position p, const OrbitTable& m);

struct Instructions {
  std::vector<std::pair<Tag, Action>> newPos;
  std::optional<OrbitChanges> newOrbits;  // absent when no orbit changes
};
inline const std::vector<std::pair<Tag, Action>>& newPos(const Instructions& i) noexcept { return i.newPos; }
inline const std::optional<OrbitChanges>& newOrbits(const Instructions& i) noexcept { return i.newOrbits; }

struct GroupInfo {
  GroupIndex thisIndex = 0;
  GroupIndex parentIndex = 0;
  Tag startTag = 0;
  Tag stopTag = 0;
  Tag flagTag = 0;
};
inline GroupIndex thisIndex(const GroupInfo& g) noexcept { return g.thisIndex; }
inline GroupIndex parentIndex(const GroupInfo& g) noexcept { return g.parentIndex; }
inline Tag startTag(const GroupInfo& g) noexcept { return g.startTag; }
inline Tag stopTag(const GroupInfo& g) noexcept { return g.stopTag; }
inline Tag flagTag(const GroupInfo& g) noexcept { return g.flagTag; }

/// An empty-match description, exported with its printing; nothing builds it.
struct WinEmpty {
  enum class Kind : std::uint8_t { WinEmpty, WinTest } kind;
  Instructions instructions;                 // WinEmpty
  WhichTest test = WhichTest::Test_BOL;      // WinTest
  std::shared_ptr<const WinEmpty> a, b;      // WinTest; null is Nothing
};
inline WinEmpty winEmpty(Instructions i) { return {WinEmpty::Kind::WinEmpty, std::move(i), {}, nullptr, nullptr}; }
inline WinEmpty WinTest(WhichTest t, std::optional<WinEmpty> a, std::optional<WinEmpty> b) {
  auto box = [](std::optional<WinEmpty>& w) {
    return w ? std::make_shared<const WinEmpty>(std::move(*w)) : nullptr;
  };
  return {WinEmpty::Kind::WinTest, {}, t, box(a), box(b)};
}

// ---- composite type names ---------------------------------------------------------

using TagUpdateList = std::vector<std::pair<Tag, TagUpdate>>;
using StateEntry = std::pair<DoPa, TagUpdateList>;
using NfaMoves = platform::IntMap<std::vector<StateEntry>>;
using DTrans = platform::IntMap<platform::IntMap<std::pair<DoPa, Instructions>>>;

// ---- options ----------------------------------------------------------------------

struct CompOption {
  bool caseSensitive = true;
  bool multiline = false;
  bool rightAssoc = true;
  bool newSyntax = false;
  bool lastStarGreedy = false;
  friend bool operator==(const CompOption&, const CompOption&) = default;
};
inline bool caseSensitive(const CompOption& o) noexcept { return o.caseSensitive; }
inline bool multiline(const CompOption& o) noexcept { return o.multiline; }
inline bool rightAssoc(const CompOption& o) noexcept { return o.rightAssoc; }
inline bool newSyntax(const CompOption& o) noexcept { return o.newSyntax; }
inline bool lastStarGreedy(const CompOption& o) noexcept { return o.lastStarGreedy; }

struct ExecOption {
  bool captureGroups = true;
  friend bool operator==(const ExecOption&, const ExecOption&) = default;
};
inline bool captureGroups(const ExecOption& o) noexcept { return o.captureGroups; }

inline constexpr CompOption defaultCompOpt{true, true, true, true, false};
inline constexpr CompOption blankCompOpt{true, false, true, false, false};
inline constexpr ExecOption defaultExecOpt{true};

namespace detail {
/// One of a small set of locks, chosen by address: the slow path of OnceBox.
OSTREL_API std::mutex& onceLock(const void* p) noexcept;

/// A value computed on first use and kept: computed at most once (under a
/// lock), published with release and read with acquire, so a reader sees it
/// complete. A computation that throws leaves the box empty. Copies start
/// empty.
template <class T>
class OnceBox {
 public:
  OnceBox() noexcept = default;
  OnceBox(const OnceBox&) noexcept {}
  OnceBox& operator=(const OnceBox&) = delete;
  ~OnceBox() { delete p_.load(std::memory_order_relaxed); }
  const T* peek() const noexcept { return p_.load(std::memory_order_acquire); }
  template <class Make>
  const T& get(Make&& make) const {
    if (const T* v = p_.load(std::memory_order_acquire)) [[likely]]
      return *v;
    std::lock_guard<std::mutex> lock(onceLock(this));
    if (const T* v = p_.load(std::memory_order_relaxed)) return *v;
    const T* v = new T(make());
    p_.store(v, std::memory_order_release);
    return *v;
  }

 private:
  mutable std::atomic<const T*> p_{nullptr};
};
}  // namespace detail

// ---- tagged NFA -------------------------------------------------------------------

struct QTNode;
/// The transition tree of an NFA state: a shared, immutable node.
class QT {
 public:
  explicit QT(std::shared_ptr<const QTNode> n) noexcept : n_(std::move(n)) {}
  const QTNode& node() const noexcept { return *n_; }

 private:
  std::shared_ptr<const QTNode> n_;
};
/// The characters lo to hi (both included), which lead to the same moves.
struct CharRun {
  std::int64_t lo;
  std::int64_t hi;
  NfaMoves moves;
};
/// A leaf's character table: runs of strictly ascending, disjoint
/// characters, one list shared by every tree that keeps it unchanged. Two
/// runs may meet and hold equal moves: a table means the moves of each of
/// its characters, however they are split into runs.
using CharMoves = std::vector<CharRun>;
/// Appends the characters lo to hi with their moves to a table being built
/// in ascending order, widening its last run instead when that run ends just
/// before lo and holds the very same moves (one shared map).
inline void appendRun(CharMoves& t, std::int64_t lo, std::int64_t hi, const NfaMoves& moves) {
  if (!t.empty() && t.back().hi + 1 == lo && t.back().moves.root() == moves.root())
    t.back().hi = hi;
  else
    t.push_back({lo, hi, moves});
}
using SharedCharMoves = std::shared_ptr<const CharMoves>;
struct QTSimple {
  TagUpdateList qt_win;
  SharedCharMoves qt_chars;  // null: no entries
  NfaMoves qt_other;
  /// The table as a character map, made from qt_chars on first request.
  detail::OnceBox<CharMap<NfaMoves>> qt_map;
  const CharMoves& chars() const noexcept;
};
struct QTTesting {
  WhichTest qt_test;
  EnumSet<DoPa> qt_dopas;
  QT qt_a;
  QT qt_b;
};
struct QTNode {
  std::variant<QTSimple, QTTesting> v;
};

OSTREL_API QT Simple(TagUpdateList qt_win, CharMap<NfaMoves> qt_trans, NfaMoves qt_other);
/// The same leaf from its table as a list of runs.
OSTREL_API QT SimpleChars(TagUpdateList qt_win, SharedCharMoves qt_chars, NfaMoves qt_other);
/// The empty table, shared.
OSTREL_API const CharMoves& noCharMoves() noexcept;
/// A character map as a leaf's list (null when empty; neighbours that
/// share one map make one run), and back.
OSTREL_API SharedCharMoves charMovesOf(const CharMap<NfaMoves>& m);
OSTREL_API CharMap<NfaMoves> charMapOf(const CharMoves& t);
/// Whether both tables give every character equal moves.
OSTREL_API bool sameCharMoves(const CharMoves& a, const CharMoves& b);
inline const CharMoves& QTSimple::chars() const noexcept { return qt_chars ? *qt_chars : noCharMoves(); }
OSTREL_API QT Testing(WhichTest qt_test, EnumSet<DoPa> qt_dopas, QT qt_a, QT qt_b);
inline const QTSimple* asSimple(const QT& q) noexcept { return std::get_if<QTSimple>(&q.node().v); }
inline const QTTesting* asTesting(const QT& q) noexcept { return std::get_if<QTTesting>(&q.node().v); }
OSTREL_API const TagUpdateList& qt_win(const QT& q);
OSTREL_API const CharMap<NfaMoves>& qt_trans(const QT& q);
OSTREL_API const NfaMoves& qt_other(const QT& q);
OSTREL_API WhichTest qt_test(const QT& q);
OSTREL_API const EnumSet<DoPa>& qt_dopas(const QT& q);
OSTREL_API const QT& qt_a(const QT& q);
OSTREL_API const QT& qt_b(const QT& q);

struct QNFA {
  Index q_id = 0;
  QT q_qt;
};
inline Index q_id(const QNFA& q) noexcept { return q.q_id; }
inline const QT& q_qt(const QNFA& q) noexcept { return q.q_qt; }

// ---- tagged DFA -------------------------------------------------------------------


struct DFAState;
/// A DFA state: a handle to a state owned by the state storage of a
/// compiled expression (or a StateGraph).
class DFA {
 public:
  constexpr DFA() noexcept = default;
  constexpr explicit DFA(const DFAState* s) noexcept : s_(s) {}
  const DFAState* state() const noexcept { return s_; }
  explicit operator bool() const noexcept { return s_ != nullptr; }
  friend bool operator==(DFA a, DFA b) noexcept { return a.s_ == b.s_; }

 private:
  const DFAState* s_ = nullptr;
};

/// A publish-once pointer to a DFA state: empty until the first thread to
/// compute it publishes; read with acquire, so the state is complete when seen.
class DFASlot {
 public:
  DFASlot() noexcept = default;
  explicit DFASlot(DFA d) noexcept : p_(d.state()) {}
  DFA get() const noexcept { return DFA(p_.load(std::memory_order_acquire)); }
  /// Publishes `d` unless a state is already there; gives the state that holds.
  DFA publish(DFA d) const noexcept {
    const DFAState* expected = nullptr;
    if (p_.compare_exchange_strong(expected, d.state(), std::memory_order_acq_rel, std::memory_order_acquire))
      return d;
    return DFA(expected);
  }

 private:
  mutable std::atomic<const DFAState*> p_{nullptr};
};

/// Finds the destination states of a transition from its trans_how: the
/// state of its keys (many), or of its keys less a spawn-only start (single).
class TargetResolver {
 public:
  virtual DFA resolve(const DTrans& how, bool single) const = 0;

 protected:
  ~TargetResolver() = default;
};

/// One entry of trans_how, flattened: destination, source, and the pair.
struct FlatHow {
  Index dest;
  Index source;  // -1 with a null `instructions`: the spawn marker
  DoPa dopa;
  const Instructions* instructions;
};

struct TransitionCell {
  DFASlot many;
  DFASlot single;
  DTrans how;
  const TargetResolver* resolver = nullptr;  // null: both slots set when made
  detail::OnceBox<std::vector<FlatHow>> flat;
};
/// A DFA transition: a shared cell holding the two destination slots and how
/// the threads move. Destinations are found on first use, through the
/// construction of the Regex it belongs to: keep a copy of that Regex (or of
/// its trie) while using the transition.
class Transition {
 public:
  OSTREL_API Transition(DFA trans_many, DFA trans_single, DTrans trans_how);
  /// Destinations left to `r`, found when first read.
  OSTREL_API Transition(DTrans trans_how, const TargetResolver* r);
  const TransitionCell& cell() const noexcept { return *c_; }

 private:
  std::shared_ptr<const TransitionCell> c_;
};
namespace detail {
OSTREL_API DFA resolveTarget(const TransitionCell& c, bool single);
}
inline DFA trans_many(const Transition& t) {
  if (DFA d = t.cell().many.get()) [[likely]]
    return d;
  return detail::resolveTarget(t.cell(), false);
}
inline DFA trans_single(const Transition& t) {
  if (DFA d = t.cell().single.get()) [[likely]]
    return d;
  return detail::resolveTarget(t.cell(), true);
}
inline const DTrans& trans_how(const Transition& t) noexcept { return t.cell().how; }
namespace detail {
OSTREL_API const std::vector<FlatHow>& buildFlatHow(const Transition& t);
}
/// trans_how in ascending destination, then source order; a spawn marker
/// gives one entry with source -1. Built on first use (a read of a built one
/// is inline: the matchers ask for it at every element).
inline const std::vector<FlatHow>& flatHow(const Transition& t) {
  if (const std::vector<FlatHow>* f = t.cell().flat.peek()) [[likely]]
    return *f;
  return detail::buildFlatHow(t);
}

struct DTNode;
/// The transition tree of a DFA state: a shared, immutable node.
class DT {
 public:
  explicit DT(std::shared_ptr<const DTNode> n) noexcept : n_(std::move(n)) {}
  const DTNode& node() const noexcept { return *n_; }

 private:
  std::shared_ptr<const DTNode> n_;
};

/// The flat form of a Simple' node's table: codes 0..255 through a direct
/// table of positions in `targets`, the codes above in a sorted table,
/// dt_other for the rest; and the accepting states of dt_win, ascending.
struct FlatTable {
  std::vector<Index> win;
  std::uint16_t low[256];
  std::vector<const Transition*> targets;                    // [0] is dt_other
  std::vector<std::pair<char32_t, const Transition*>> high;  // ascending codes
  const Transition& find(char32_t c) const noexcept {
    if (c < 256) return *targets[low[c]];
    return findHigh(c);
  }
  OSTREL_API const Transition& findHigh(char32_t c) const noexcept;
};

/// A DFA state's character table: (character, transition), ascending and
/// distinct.
using CharTransitions = std::vector<std::pair<std::int64_t, Transition>>;
struct DTSimple {
  platform::IntMap<Instructions> dt_win;
  CharTransitions dt_chars;
  Transition dt_other;
  detail::OnceBox<FlatTable> flat;
  /// dt_chars as a character map, made on first request (dt_trans).
  detail::OnceBox<CharMap<Transition>> dt_map;
};
struct DTTesting {
  WhichTest dt_test;
  EnumSet<DoPa> dt_dopas;
  DT dt_a;
  DT dt_b;
};
struct DTNode {
  std::variant<DTSimple, DTTesting> v;
};
namespace detail {
OSTREL_API const FlatTable& buildFlatTable(const DTSimple& s);
}
/// The flat table of a Simple' node, built on first use; dt_chars and
/// dt_other stay what prints.
inline const FlatTable& flatTable(const DTSimple& s) {
  if (const FlatTable* f = s.flat.peek()) [[likely]]
    return *f;
  return detail::buildFlatTable(s);
}

OSTREL_API DT Simple_(platform::IntMap<Instructions> dt_win, CharMap<Transition> dt_trans, Transition dt_other);
/// Simple_ with the character table as its list.
OSTREL_API DT SimpleList_(platform::IntMap<Instructions> dt_win, CharTransitions dt_chars, Transition dt_other);
OSTREL_API DT Testing_(WhichTest dt_test, EnumSet<DoPa> dt_dopas, DT dt_a, DT dt_b);
inline const DTSimple* asSimple(const DT& d) noexcept { return std::get_if<DTSimple>(&d.node().v); }
inline const DTTesting* asTesting(const DT& d) noexcept { return std::get_if<DTTesting>(&d.node().v); }
OSTREL_API const platform::IntMap<Instructions>& dt_win(const DT& d);
OSTREL_API const CharMap<Transition>& dt_trans(const DT& d);
OSTREL_API const Transition& dt_other(const DT& d);
OSTREL_API WhichTest dt_test(const DT& d);
OSTREL_API const EnumSet<DoPa>& dt_dopas(const DT& d);
OSTREL_API const DT& dt_a(const DT& d);
OSTREL_API const DT& dt_b(const DT& d);

/// The Simple' nodes a state's tree leads to when it tests nothing but the
/// beginning of a line: where that test holds and where it fails; both null
/// when the tree tests anything else.
struct LineStartNodes {
  const DTSimple* atStart = nullptr;
  const DTSimple* elsewhere = nullptr;
};

struct DFAState {
  StateSet d_id;
  DT d_dt;
  // d_id ascending, as the matchers walk it; made on first need (the states
  // a join builds on the way to another are never walked).
  detail::OnceBox<std::vector<Index>> ids = {};
  detail::OnceBox<LineStartNodes> lineStarts = {};  // made by the matchers on first need
};
inline const StateSet& d_id(DFA d) noexcept { return d.state()->d_id; }
namespace detail {
OSTREL_API const std::vector<Index>& buildIds(const DFAState& s);
}
/// d_id as an ascending array (the walks read it at every match).
inline const std::vector<Index>& d_ids(DFA d) {
  if (const std::vector<Index>* v = d.state()->ids.peek()) [[likely]]
    return *v;
  return detail::buildIds(*d.state());
}
inline const DT& d_dt(DFA d) noexcept { return d.state()->d_dt; }

/// Owns DFA states; states keep their addresses for the graph's lifetime.
/// `adopt` may be called from any thread.
class StateGraph {
 public:
  OSTREL_API DFA adopt(StateSet d_id, DT d_dt) const;
  OSTREL_API std::size_t size() const;

 private:
  mutable std::mutex m_;
  mutable std::deque<DFAState> states_;
};

/// The states of a compiled expression, keyed by ascending NFA index lists.
using StateTrie = IntArrTrieSet::TrieSet<DFA>;

// ---- the compiled expression ------------------------------------------------------

namespace detail {
template <class E>
Data::Array::Base::Array<std::int64_t, E> noElements() {
  return Data::Array::Base::Array<std::int64_t, E>(1, 0, 0, std::make_shared<const Data::Array::Base::detail::Slots<E>>());
}
}  // namespace detail

namespace detail {
/// The matching engines' records kept between calls (their memo tables and
/// scratch), shared by the copies of a compiled expression; opaque here.
struct RunCaches;
OSTREL_API std::shared_ptr<RunCaches> newRunCaches();
}  // namespace detail

/// The compiled expression. Fields default to an expression of no states,
/// for the compiler to fill in.
struct Regex {
  DFA regex_dfa;
  Index regex_init = 0;
  std::pair<Index, Index> regex_b_index{0, 0};
  std::pair<Tag, Tag> regex_b_tags{0, 0};
  StateTrie regex_trie;  // every DFA state; shared by copies
  Data::Array::Base::Array<Tag, OP> regex_tags = detail::noElements<OP>();
  Data::Array::Base::Array<GroupIndex, std::vector<GroupInfo>> regex_groups = detail::noElements<std::vector<GroupInfo>>();
  bool regex_isFrontAnchored = false;
  CompOption regex_compOptions;
  ExecOption regex_execOptions;
  /// What the engines keep between calls (made with every Regex, shared by
  /// its copies; thread-safe): a call borrows a record and hands it back.
  std::shared_ptr<detail::RunCaches> regex_runs = detail::newRunCaches();
};
inline DFA regex_dfa(const Regex& r) noexcept { return r.regex_dfa; }
inline Index regex_init(const Regex& r) noexcept { return r.regex_init; }
inline std::pair<Index, Index> regex_b_index(const Regex& r) noexcept { return r.regex_b_index; }
inline std::pair<Tag, Tag> regex_b_tags(const Regex& r) noexcept { return r.regex_b_tags; }
inline const StateTrie& regex_trie(const Regex& r) noexcept { return r.regex_trie; }
inline const Data::Array::Base::Array<Tag, OP>& regex_tags(const Regex& r) noexcept { return r.regex_tags; }
inline const Data::Array::Base::Array<GroupIndex, std::vector<GroupInfo>>& regex_groups(const Regex& r) noexcept {
  return r.regex_groups;
}
inline bool regex_isFrontAnchored(const Regex& r) noexcept { return r.regex_isFrontAnchored; }
inline const CompOption& regex_compOptions(const Regex& r) noexcept { return r.regex_compOptions; }
inline const ExecOption& regex_execOptions(const Regex& r) noexcept { return r.regex_execOptions; }

/// A copy of `r` with execution options `e`, sharing its compiled parts; `r` is unchanged.
inline Regex setExecOpts(const ExecOption& e, const Regex& r) {
  Regex c = r;
  c.regex_execOptions = e;
  return c;
}

// ---- enumeration ------------------------------------------------------------------

OSTREL_API std::int64_t fromEnum(WhichTest t) noexcept;
/// The constructor of index i; outside 0..7 throws platform::Error
/// "toEnum{WhichTest}: tag (i) is outside of enumeration's range (0,7)".
OSTREL_API WhichTest toEnumWhichTest(std::int64_t i);
OSTREL_API WhichTest succ(WhichTest t);  // fails at Test_NotEdgeWord
OSTREL_API WhichTest pred(WhichTest t);  // fails at Test_BOL
OSTREL_API std::vector<WhichTest> enumFrom(WhichTest a);
OSTREL_API std::vector<WhichTest> enumFromThen(WhichTest a, WhichTest b);
OSTREL_API std::vector<WhichTest> enumFromTo(WhichTest a, WhichTest z);
OSTREL_API std::vector<WhichTest> enumFromThenTo(WhichTest a, WhichTest b, WhichTest z);

inline std::int64_t fromEnum(DoPa d) noexcept { return d.dopaIndex; }
inline DoPa toEnumDoPa(std::int64_t i) noexcept { return DoPa{i}; }
/// One more, wrapping at the largest integer (computed unsigned).
inline DoPa succ(DoPa d) noexcept { return DoPa{static_cast<std::int64_t>(static_cast<std::uint64_t>(d.dopaIndex) + 1u)}; }
inline DoPa pred(DoPa d) noexcept { return DoPa{static_cast<std::int64_t>(static_cast<std::uint64_t>(d.dopaIndex) - 1u)}; }
OSTREL_API std::vector<DoPa> enumFromTo(DoPa a, DoPa z);
OSTREL_API std::vector<DoPa> enumFromThenTo(DoPa a, DoPa b, DoPa z);

// ---- helpers ----------------------------------------------------------------------

/// The library's internal error: throws platform::Error with
/// "Explict error in module " + module + " : " + message.
[[noreturn]] OSTREL_API void common_error(std::string_view module, std::string_view message);

/// The value under `key`; an absent key is an internal error
/// ("... Text.Regex.DFA.Common : key K not found in look").
[[noreturn]] OSTREL_API void lookMissing(std::int64_t key);
template <class V>
const V& look(std::int64_t key, const platform::IntMap<V>& m) {
  const V* v = platform::intmap::find(key, m);
  if (!v) lookMissing(key);
  return *v;
}

template <class F, class G, class X>
auto on(F&& f, G&& g, const X& x, const X& y) {
  return f(g(x), g(y));
}

/// Drops every element equal (by `eq(kept, next)`) to the first of its run.
template <class T, class Eq>
std::vector<T> norepBy(Eq&& eq, const std::vector<T>& xs) {
  std::vector<T> out;
  for (const T& x : xs)
    if (out.empty() || !eq(out.back(), x)) out.push_back(x);
  return out;
}
template <class T>
std::vector<T> norep(const std::vector<T>& xs) {
  return norepBy([](const T& a, const T& b) { return a == b; }, xs);
}

template <class F, class A, class B>
auto mapFst(F&& f, const std::vector<std::pair<A, B>>& xs) {
  std::vector<std::pair<std::decay_t<decltype(f(xs[0].first))>, B>> out;
  out.reserve(xs.size());
  for (const auto& [a, b] : xs) out.emplace_back(f(a), b);
  return out;
}
template <class F, class A, class B>
auto mapSnd(F&& f, const std::vector<std::pair<A, B>>& xs) {
  std::vector<std::pair<A, std::decay_t<decltype(f(xs[0].second))>>> out;
  out.reserve(xs.size());
  for (const auto& [a, b] : xs) out.emplace_back(a, f(b));
  return out;
}
template <class F, class A, class B>
auto mapFst(F&& f, const platform::IntMap<std::pair<A, B>>& m) {
  return platform::intmap::map([&f](const std::pair<A, B>& p) { return std::pair{f(p.first), p.second}; }, m);
}
template <class F, class A, class B>
auto mapSnd(F&& f, const platform::IntMap<std::pair<A, B>>& m) {
  return platform::intmap::map([&f](const std::pair<A, B>& p) { return std::pair{p.first, f(p.second)}; }, m);
}

template <class A, class B, class C>
const A& fst3(const std::tuple<A, B, C>& t) noexcept { return std::get<0>(t); }
template <class A, class B, class C>
const B& snd3(const std::tuple<A, B, C>& t) noexcept { return std::get<1>(t); }
template <class A, class B, class C>
const C& thd3(const std::tuple<A, B, C>& t) noexcept { return std::get<2>(t); }

OSTREL_API platform::Ordering flipOrder(platform::Ordering o) noexcept;
/// Each text after two spaces and before a newline, all joined.
OSTREL_API std::string indent(const std::vector<std::string>& xs);
inline bool noWin(const TagUpdateList& winTags) noexcept { return winTags.empty(); }

// ---- automaton printing -------------------------------------------------------------

OSTREL_API std::string showQT(const QT& q);
OSTREL_API std::string seeDTrans(const DTrans& t);
OSTREL_API std::string showDT(const DT& d);
/// Ignores qt_dopas; the first difference decides.
OSTREL_API bool operator==(const QT& a, const QT& b);

}  // namespace Text::Regex::ZOVI::Common

template <>
struct Data::Enum<::Text::Regex::ZOVI::Common::DoPa> {
  static std::int64_t fromEnum(::Text::Regex::ZOVI::Common::DoPa d) noexcept { return d.dopaIndex; }
  static ::Text::Regex::ZOVI::Common::DoPa toEnum(std::int64_t i) noexcept { return {i}; }
};
template <>
struct Data::Enum<::Text::Regex::ZOVI::Common::WhichTest> {
  static std::int64_t fromEnum(::Text::Regex::ZOVI::Common::WhichTest t) noexcept {
    return ::Text::Regex::ZOVI::Common::fromEnum(t);
  }
  static ::Text::Regex::ZOVI::Common::WhichTest toEnum(std::int64_t i) {
    return ::Text::Regex::ZOVI::Common::toEnumWhichTest(i);
  }
};

// ---- text forms -------------------------------------------------------------------

#define OSTREL_SHOW(T)                                                         \
  template <>                                                                  \
  struct OSTREL_API platform::Show<::Text::Regex::ZOVI::Common::T> {             \
    static void showsPrec(std::string& o, int p, const ::Text::Regex::ZOVI::Common::T& v); \
  }
OSTREL_SHOW(DoPa);
OSTREL_SHOW(WhichTest);
OSTREL_SHOW(TagTask);
OSTREL_SHOW(OP);
OSTREL_SHOW(TagUpdate);
OSTREL_SHOW(Action);
OSTREL_SHOW(Instructions);
OSTREL_SHOW(WinEmpty);
OSTREL_SHOW(CompOption);
OSTREL_SHOW(ExecOption);
OSTREL_SHOW(Orbits);
OSTREL_SHOW(AlterOrbit);
OSTREL_SHOW(GroupInfo);
OSTREL_SHOW(QT);    // precedence ignored
OSTREL_SHOW(QNFA);  // precedence ignored
OSTREL_SHOW(DT);    // precedence ignored
OSTREL_SHOW(DFA);   // in parentheses at 11 and above
#undef OSTREL_SHOW

template <>
struct OSTREL_API platform::Read<::Text::Regex::ZOVI::Common::CompOption> {
  static Parses<::Text::Regex::ZOVI::Common::CompOption> readsPrec(int p, ReadCursor at);
};
template <>
struct OSTREL_API platform::Read<::Text::Regex::ZOVI::Common::ExecOption> {
  static Parses<::Text::Regex::ZOVI::Common::ExecOption> readsPrec(int p, ReadCursor at);
};

template <>
struct platform::RegexOptions<::Text::Regex::ZOVI::Common::Regex, ::Text::Regex::ZOVI::Common::CompOption,
                              ::Text::Regex::ZOVI::Common::ExecOption> {
  using Regex = ::Text::Regex::ZOVI::Common::Regex;
  using CompOption = ::Text::Regex::ZOVI::Common::CompOption;
  using ExecOption = ::Text::Regex::ZOVI::Common::ExecOption;
  static CompOption blankCompOpt() noexcept { return ::Text::Regex::ZOVI::Common::blankCompOpt; }
  static ExecOption blankExecOpt() noexcept { return ::Text::Regex::ZOVI::Common::defaultExecOpt; }
  static CompOption defaultCompOpt() noexcept { return ::Text::Regex::ZOVI::Common::defaultCompOpt; }
  static ExecOption defaultExecOpt() noexcept { return ::Text::Regex::ZOVI::Common::defaultExecOpt; }
  static Regex setExecOpts(const ExecOption& e, const Regex& r) { return ::Text::Regex::ZOVI::Common::setExecOpts(e, r); }
  static ExecOption getExecOpts(const Regex& r) { return r.regex_execOptions; }
};
