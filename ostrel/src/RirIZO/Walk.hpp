// Pieces shared by the matchers' walks: the cursor of each input kind, the
// descent through a state's test nodes, and the flat table lookup.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/Input.hpp>
#include <Text/Regex/ZOVI/RirIZO/MakeTest.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>

#include "../StateBudget.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::RirIZO::detail {

/// The position no winner or pruning point has.
inline constexpr Common::Position kNone = std::numeric_limits<Common::Position>::max();

/// The cursor of the inputs read element by element through their own
/// cursor (sequences, lazy byte strings and the two text kinds): one call
/// of that cursor per step and per peek, so each element is read, and each
/// chunk pulled, exactly when it would be without it. The engines are
/// instantiated once for all of these kinds instead of once per kind (their
/// walks cost a call through a pointer per element; the strict kinds, the
/// character view and the byte string, keep walks of their own).
class SharedCursor {
 public:
  /// Over `c`; `bytes`: its elements are bytes (characters 0-255 only).
  template <class C>
  SharedCursor(C c, bool bytes) : c_(std::make_unique<Of<C>>(std::move(c))), bytes_(bytes) {}
  std::optional<char32_t> step() { return c_->step(); }
  std::optional<char32_t> peek() const { return c_->peek(); }
  bool exhausted() const { return c_->exhausted(); }
  /// Whether every element is a byte.
  bool bytes() const noexcept { return bytes_; }

 private:
  struct Cursor {
    virtual ~Cursor() = default;
    virtual std::optional<char32_t> step() = 0;
    virtual std::optional<char32_t> peek() const = 0;
    virtual bool exhausted() const = 0;
  };
  template <class C>
  struct Of final : Cursor {
    explicit Of(C c) : c(std::move(c)) {}
    std::optional<char32_t> step() override { return c.step(); }
    std::optional<char32_t> peek() const override { return c.peek(); }
    bool exhausted() const override { return c.exhausted(); }
    C c;
  };
  std::unique_ptr<Cursor> c_;
  bool bytes_;
};

inline Input::StringCursor cursorFor(std::u32string_view s) { return Input::StringCursor(s); }
inline Input::BytesCursor cursorFor(const platform::ByteString& s) { return Input::BytesCursor(s); }
inline SharedCursor cursorFor(const platform::Seq<char32_t>& s) { return SharedCursor(Input::SeqCursor(s), false); }
inline SharedCursor cursorFor(const platform::LazyByteString& s) {
  return SharedCursor(Input::LazyBytesCursor(s), true);
}
inline SharedCursor cursorFor(const platform::Text& s) { return SharedCursor(Input::TextCursor(s), false); }
inline SharedCursor cursorFor(const platform::LazyText& s) { return SharedCursor(Input::LazyTextCursor(s), false); }

/// Whether the elements a cursor of kind C reads may all be bytes, and
/// whether those of `cur` are.
template <class C>
inline constexpr bool kMaybeBytes = std::is_same_v<C, Input::BytesCursor> || std::is_same_v<C, SharedCursor>;
template <class C>
bool readsBytes(const C& cur) noexcept {
  if constexpr (std::is_same_v<C, SharedCursor>)
    return cur.bytes();
  else
    return std::is_same_v<C, Input::BytesCursor>;
}

/// A run of type R that reads the expression through a reference, kept
/// with its own copy of it: for a result list read after the call that
/// made it returned (a run inside one call reads the caller's).
template <class R>
struct KeptRun {
  template <class... A>
  explicit KeptRun(const Common::Regex& r, A&&... a) : regex(r), run(regex, std::forward<A>(a)...) {}
  Common::Regex regex;
  R run;
};

/// The Simple' node that `dt` leads to, deciding every test on the way.
template <class Decide>
const Common::DTSimple& resolve(const Common::DT& dt, Decide&& holds) {
  const Common::DT* d = &dt;
  while (const Common::DTTesting* t = Common::asTesting(*d)) d = holds(t->dt_test) ? &t->dt_a : &t->dt_b;
  return *Common::asSimple(*d);
}

inline bool onlyLineStarts(const Common::DT& dt) {
  const Common::DTTesting* t = Common::asTesting(dt);
  return !t || (t->dt_test == Common::WhichTest::Test_BOL && onlyLineStarts(t->dt_a) && onlyLineStarts(t->dt_b));
}
/// The nodes of d's tree where a line begins and elsewhere, when it tests
/// nothing else (made once per state, shared by every walk).
inline const Common::LineStartNodes& lineStartNodes(Common::DFA d) {
  const Common::DFAState& st = *d.state();
  if (const Common::LineStartNodes* n = st.lineStarts.peek()) [[likely]]
    return *n;
  return st.lineStarts.get([&] {
    Common::LineStartNodes n;
    if (onlyLineStarts(st.d_dt)) {
      n.atStart = &resolve(st.d_dt, [](Common::WhichTest) { return true; });
      n.elsewhere = &resolve(st.d_dt, [](Common::WhichTest) { return false; });
    }
    return n;
  });
}

/// Whether the element at p begins a line: after a newline in multi-line
/// mode, only at the very start otherwise.
inline bool atLineStart(bool multiline, char32_t previous, Common::Position p) {
  return multiline ? previous == U'\n' : p == 0;
}
/// The node of d at the element p: a tree that tests only line starts is
/// decided without asking the tests, any other by `resolveHere`.
template <class Here>
const Common::DTSimple& resolveAt(Common::DFA d, bool multiline, char32_t previous, Common::Position p,
                                  Here&& resolveHere) {
  const Common::LineStartNodes& ls = lineStartNodes(d);
  if (ls.elsewhere) return *(atLineStart(multiline, previous, p) ? ls.atStart : ls.elsewhere);
  return resolveHere(Common::d_dt(d));
}

/// The transition for character c at a Simple' node.
[[gnu::always_inline]] inline const Common::Transition& transitionFor(const Common::DTSimple& s, char32_t c) {
  return Common::flatTable(s).find(c);
}

/// The walk past the budget of the DFA's states: the NFA states of the
/// state the walk stands in, each stepped through its own state (the
/// state of several is the union of theirs, under the same tests), until
/// the walk comes to a state that is built again.
class DirectSteps {
 public:
  DirectSteps(const Common::Regex& r, bool anchored) : r_(r), anchored_(anchored), low_(Common::regex_b_index(r).first) {
    const auto [lo, hi] = Common::regex_b_index(r);
    const std::size_t n = hi < lo ? 0 : static_cast<std::size_t>(hi - lo + 1);
    singles_.assign(n, Common::DFA());
    seen_.assign((n + 63) / 64, 0);
  }
  std::vector<Common::Index> ids;
  /// Whether an NFA state of `ids` accepts here, deciding the tests by
  /// `holds`; keeps the nodes each stands at for `step`.
  template <class Holds>
  bool accepts(Holds&& holds) {
    nodes_.clear();
    bool any = false;
    for (const Common::Index k : ids) {
      const Common::DTSimple& s = resolve(Common::d_dt(single(k)), holds);
      any = any || !platform::intmap::null(s.dt_win);
      nodes_.push_back(&s);
    }
    return any;
  }
  /// The built state of `ids`, when there is one and it is time to look:
  /// each lookup that finds none doubles the steps before the next (up to
  /// 63), each that finds one starts over.
  Common::DFA built() {
    if (wait_ > 0) {
      --wait_;
      return Common::DFA();
    }
    const Common::DFA d = Budget::lookupWithin(r_, ids);
    misses_ = d ? 0 : std::min<unsigned>(2 * misses_ + 1, 63);
    wait_ = misses_;
    return d;
  }
  /// The nodes `accepts` found, one per NFA state of `ids`.
  std::vector<const Common::DTSimple*>& nodes() noexcept { return nodes_; }
  /// `ids` after the element c: every destination of the steps, the start
  /// state's spawn included unless the walk is anchored.
  void step(char32_t c) {
    step(c, [](const Common::FlatHow&, bool) {});
  }
  /// The same, giving each entry of each step's trans_how to `seen`, with
  /// whether its destination is met for the first time.
  template <class Seen>
  void step(char32_t c, Seen&& seen) {
    std::fill(seen_.begin(), seen_.end(), 0);
    for (const Common::DTSimple* s : nodes_)
      for (const Common::FlatHow& h : Common::flatHow(transitionFor(*s, c))) {
        if (anchored_ && h.source < 0) continue;
        const auto k = static_cast<std::size_t>(h.dest - low_);
        const std::uint64_t bit = std::uint64_t{1} << (k & 63);
        std::uint64_t& w = seen_[k >> 6];
        seen(h, (w & bit) == 0);
        w |= bit;
      }
    // The destinations, ascending.
    ids.clear();
    for (std::size_t i = 0; i < seen_.size(); ++i)
      for (std::uint64_t w = seen_[i]; w != 0; w &= w - 1)
        ids.push_back(low_ + static_cast<Common::Index>(i * 64 + static_cast<std::size_t>(__builtin_ctzll(w))));
  }

 private:
  Common::DFA single(Common::Index k) {
    Common::DFA& d = singles_[static_cast<std::size_t>(k - low_)];
    if (!d) d = Budget::lookupWithin(r_, std::span<const Common::Index>(&k, 1));
    return d;
  }
  const Common::Regex& r_;
  bool anchored_;
  Common::Index low_;
  std::vector<Common::DFA> singles_;
  std::vector<const Common::DTSimple*> nodes_;
  std::vector<std::uint64_t> seen_;  // the destinations met, by NFA state
  unsigned misses_ = 0, wait_ = 0;
};

/// Raises the platform's error for the successor of the largest position.
[[noreturn]] OSTREL_API void successorOverflow();

/// Position + 1, failing as the platform's successor does at the largest value.
inline Common::Position nextPosition(Common::Position p) {
  if (p == std::numeric_limits<Common::Position>::max()) [[unlikely]]
    successorOverflow();
  return p + 1;
}

/// Whether an attempt begun anywhere but where a line begins ends at once
/// without a match, for the start state `d`: its tree tests line starts
/// alone, and elsewhere it neither accepts nor goes on on any element.
inline bool beginsAtLineStartsOnly(Common::DFA d) {
  const Common::LineStartNodes& ls = lineStartNodes(d);
  if (!ls.elsewhere || ls.elsewhere == ls.atStart || !platform::intmap::null(ls.elsewhere->dt_win)) return false;
  const Common::FlatTable& t = Common::flatTable(*ls.elsewhere);
  // A destination past the budget is taken as one where an attempt goes on.
  const auto ends = [](const Common::Transition& tr) {
    const Common::DFA d = Budget::singleWithin(tr);
    return d && Common::d_id(d).empty();
  };
  for (const Common::Transition* tr : t.targets)
    if (!ends(*tr)) return false;
  for (const auto& h : t.high)
    if (!ends(*h.second)) return false;
  return true;
}

/// Runs of input where no match can begin. A walk is idle when its DFA
/// state holds the start state alone (only the attempt begun at the current
/// element) and no match is waiting; reading a byte whose transition only
/// spawns the start state again leaves everything as it was but the
/// position. `IdleBytes` finds those bytes, per Simple' node of the idle
/// state, on first need; `skip` then steps over them.
class IdleBytes {
 public:
  using Bits = std::array<std::uint64_t, 4>;
  explicit IdleBytes(Common::Index init) noexcept : init_(init) {}

  /// Whether `d` is the state of the start state alone.
  bool idle(Common::DFA d) {
    if (idle_) return d == idle_;
    const std::vector<Common::Index>& ids = Common::d_ids(d);
    if (ids.size() != 1 || ids.front() != init_) return false;
    idle_ = d;
    return true;
  }
  /// The bytes that keep the idle state `d` idle from its node `s`.
  const Bits& at(Common::DFA d, const Common::DTSimple& s) {
    for (const auto& [node, bits] : made_)
      if (node == &s) return bits;
    return make(d, s);
  }
  static bool has(const Bits& b, char32_t c) noexcept { return c < 256 && ((b[c >> 6] >> (c & 63)) & 1) != 0; }

  /// Bytes to step over in one run: while the walk stands at `node` of the
  /// idle state, every byte of `bits` leads back to the same node. That
  /// holds when the state's tree has no tests, or tests only the beginning
  /// of a line: past the first element the test fails but after a newline
  /// (multi-line), which `bits` then leaves out.
  struct Run {
    const Common::DTSimple* node = nullptr;  // null: no run is possible
    Bits bits{};
  };
  const Run& run(Common::DFA d, bool multiline) {
    if (!runMade_) {
      runMade_ = true;
      if (const Common::DTSimple* s = lineStartNodes(d).elsewhere) {
        run_.node = s;
        run_.bits = at(d, *s);
        if (multiline && Common::asTesting(Common::d_dt(d)))
          run_.bits[U'\n' >> 6] &= ~(std::uint64_t{1} << (U'\n' & 63));
      }
    }
    return run_;
  }

 private:
  const Bits& make(Common::DFA d, const Common::DTSimple& s) {
    const Common::FlatTable& t = Common::flatTable(s);
    std::vector<std::int8_t> loops(t.targets.size(), -1);  // per distinct transition
    Bits bits{};
    for (unsigned c = 0; c < 256; ++c) {
      std::int8_t& l = loops[t.low[c]];
      if (l < 0) {
        const Common::Transition& tr = *t.targets[t.low[c]];
        const std::vector<Common::FlatHow>& how = Common::flatHow(tr);
        l = how.size() == 1 && how.front().source < 0 && how.front().dest == init_ && Budget::manyWithin(tr) == d;
      }
      if (l) bits[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    made_.emplace_back(&s, bits);
    return made_.back().second;
  }

  Common::Index init_;
  Common::DFA idle_;
  bool runMade_ = false;
  Run run_;
  std::vector<std::pair<const Common::DTSimple*, Bits>> made_;
};

/// Steps the cursor over the elements that `keep` holds for, at most up
/// to the end; gives how many it took and leaves the last in `last`.
template <class C, class Keep>
std::int64_t skipElements(C& cur, Keep&& keep, char32_t& last) {
  std::int64_t n = 0;
  for (std::optional<char32_t> c = cur.peek(); c && keep(*c); c = cur.peek()) {
    last = *cur.step();
    ++n;
  }
  return n;
}
/// Steps the cursor over the elements of `bits`, at most up to the end;
/// gives how many it took and leaves the last of them in `last`. Positions
/// are counted by the caller.
template <class C>
std::int64_t skipIdle(C& cur, const IdleBytes::Bits& bits, char32_t& last) {
  return skipElements(cur, [&](char32_t c) { return IdleBytes::has(bits, c); }, last);
}
/// Cursors over bytes in memory step over a run themselves.
template <class C>
concept SkipsBytes = requires(C& c, char32_t& last) { c.skipWhile([](std::uint8_t) { return true; }, last); };
template <SkipsBytes C>
std::int64_t skipIdle(C& cur, const IdleBytes::Bits& bits, char32_t& last) {
  return cur.skipWhile([&](std::uint8_t b) { return ((bits[b >> 6] >> (b & 63)) & 1) != 0; }, last);
}

/// p + n, failing as the platform's successor does past the largest value.
inline Common::Position advancePosition(Common::Position p, std::int64_t n) {
  if (n > std::numeric_limits<Common::Position>::max() - p) [[unlikely]]
    successorOverflow();
  return p + n;
}

/// One idle stretch of a walk standing at node `s` of the idle state `d`:
/// steps over the run of bytes where no match can begin, or over the next
/// element alone when the tests may decide otherwise at the one after it.
/// `p` and `previous` follow the elements taken, and `fresh()` is called
/// after them (the start state's attempt begins afresh at `p`). True when
/// one element was taken alone, so the walk resolves its state again.
template <class C, class Fresh>
bool stepIdle(IdleBytes& idle, Common::DFA d, const Common::DTSimple* s, bool multiline, C& cur,
              Common::Position& p, char32_t& previous, Fresh fresh) {
  const IdleBytes::Run& run = idle.run(d, multiline);
  if (run.node == s) {
    if (const std::int64_t n = skipIdle(cur, run.bits, previous)) {
      p = advancePosition(p, n);
      fresh();
    }
    return false;
  }
  if (const std::optional<char32_t> c = cur.peek(); c && IdleBytes::has(idle.at(d, *s), *c)) {
    cur.step();
    p = nextPosition(p);
    previous = *c;
    fresh();
    return true;
  }
  return false;
}

}  // namespace Text::Regex::ZOVI::RirIZO::detail
