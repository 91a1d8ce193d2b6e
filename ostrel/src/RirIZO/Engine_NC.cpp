// The two engines without groups: all matches (Engine_NC) and the one match
// at the front (Engine_NC_FA). Each is one template over the cursors,
// instantiated here for each cursor kind that cursorFor gives (Walk.hpp).
#include <Text/Regex/ZOVI/RirIZO/Engine_NC.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC_FA.hpp>
#include <Text/Regex/ZOVI/RirIZO/Tester.hpp>

#include "RunCache.hpp"
#include "Walk.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace Text::Regex::ZOVI::RirIZO {

namespace {
using namespace Common;

using detail::kNone;

/// Runs of strict bytes, stepped over by the table walk many bytes at a
/// time straight from the cursor's buffer.
struct ByteRuns {
  /// The bytes that end a run, as up to eight 16-byte patterns (unused
  /// ones repeat the first); `count` above eight: too many, ask the table.
  struct Stops {
    Stops() = default;
    explicit Stops(const std::array<std::uint8_t, 256>& run) {
      count = 0;
      for (unsigned c = 0; c < 256; ++c)
        if (!run[c]) {
          if (count < 8) std::fill(std::begin(bytes[count]), std::end(bytes[count]), static_cast<std::uint8_t>(c));
          ++count;
        }
      for (unsigned k = count; k > 0 && k < 8; ++k)
        std::copy(std::begin(bytes[0]), std::end(bytes[0]), std::begin(bytes[k]));
    }
    unsigned count = 256;
    alignas(16) std::uint8_t bytes[8][16] = {};
  };
  /// Both tests at once, sixteen positions at a time: a run ends at the
  /// first byte p outside it whose pair (p, p + 1) does not come back.
  /// Usable where at most eight bytes end the run and the second bytes
  /// that keep the walk out after them are those of one shared set of at
  /// most eight and at most two of each first byte's own; a first byte
  /// without pairs ("lone") ends the run whatever follows.
  struct Wide {
    bool usable = false;
    unsigned paired = 0, lone = 0, shared = 0;
    std::array<bool, 8> twoOwn{};
    alignas(16) std::uint8_t first[8][16] = {};
    alignas(16) std::uint8_t own[8][2][16] = {};
    alignas(16) std::uint8_t alone[8][16] = {};
    alignas(16) std::uint8_t common[8][16] = {};
  };
  /// Pairs of bytes that leave a run and come straight back to it: for a
  /// first byte its row (or -1), and in the row the second bytes that do.
  /// Where the text seldom has them (one stop in four, over the first
  /// 256), they are no longer looked for.
  struct Pairs {
    Pairs() { row.fill(-1); }
    bool hold(const std::uint8_t* q) const noexcept { return row[q[0]] >= 0 && rows[row[q[0]]][q[1]] != 0; }
    std::array<std::int16_t, 256> row;
    std::vector<std::array<std::uint8_t, 256>> rows;
    std::uint32_t tries = 0, hits = 0;
    bool off = false;
    // Whether `wide` was made for the present run and rows (they grow as
    // the walk makes steps).
    bool planned = false;
    Wide wide;
  };

  /// Makes `pairs.wide` for the present run and rows.
  static void plan(const std::array<std::uint8_t, 256>& run, Pairs& pairs) {
    using Set = std::array<std::uint64_t, 4>;
    const auto has = [](const Set& x, unsigned d) { return ((x[d >> 6] >> (d & 63)) & 1) != 0; };
    const auto size = [](const Set& x) {
      return __builtin_popcountll(x[0]) + __builtin_popcountll(x[1]) + __builtin_popcountll(x[2]) +
             __builtin_popcountll(x[3]);
    };
    pairs.planned = true;
    Wide& w = pairs.wide;
    w = Wide();
    std::array<unsigned, 8> paired{}, lone{};
    unsigned np = 0, nl = 0;
    for (unsigned c = 0; c < 256; ++c)
      if (!run[c]) {
        if (np + nl == 8) return;
        (pairs.row[c] < 0 ? lone[nl++] : paired[np++]) = c;
      }
    if (np == 0) return;
    // Positions are tested alone, so a pair's second byte must not end a
    // run of its own.
    for (const auto& r : pairs.rows)
      for (unsigned d = 0; d < 256; ++d)
        if (r[d] && !run[d]) return;
    // The second bytes that keep the walk out after each first byte, and
    // those they all share.
    std::array<Set, 8> out{};
    Set shared;
    shared.fill(~std::uint64_t{0});
    for (unsigned i = 0; i < np; ++i) {
      const auto& r = pairs.rows[static_cast<std::size_t>(pairs.row[paired[i]])];
      for (unsigned d = 0; d < 256; ++d)
        if (!r[d]) out[i][d >> 6] |= std::uint64_t{1} << (d & 63);
      for (unsigned k = 0; k < 4; ++k) shared[k] &= out[i][k];
    }
    const int common = size(shared);
    if (common == 0 || common > 8) return;
    const auto fill = [](std::uint8_t (&v)[16], unsigned b) { std::fill(std::begin(v), std::end(v), static_cast<std::uint8_t>(b)); };
    unsigned firstShared = 0;
    for (unsigned d = 0, j = 0; d < 256; ++d)
      if (has(shared, d)) {
        if (j == 0) firstShared = d;
        fill(w.common[j++], d);
      }
    for (unsigned i = 0; i < np; ++i) {
      Set own;
      for (unsigned k = 0; k < 4; ++k) own[k] = out[i][k] & ~shared[k];
      if (size(own) > 2) return;
      // No own byte: a shared one stands in, changing nothing.
      unsigned o[2] = {firstShared, firstShared};
      unsigned no = 0;
      for (unsigned d = 0; d < 256; ++d)
        if (has(own, d)) o[no++] = d;
      fill(w.first[i], paired[i]);
      fill(w.own[i][0], o[0]);
      fill(w.own[i][1], no == 2 ? o[1] : o[0]);
      w.twoOwn[i] = no == 2;
    }
    for (unsigned i = 0; i < nl; ++i) fill(w.alone[i], lone[i]);
    w.paired = np;
    w.lone = nl;
    w.shared = static_cast<unsigned>(common);
    w.usable = true;
  }

  /// Steps over the bytes of `run` (`stops` the others) and over the pairs
  /// of `pairs` (when not null) between them; gives how many, the last in
  /// `last`.
  static std::int64_t skipRun(Input::BytesCursor& cur, const std::array<std::uint8_t, 256>& run, const Stops& stops,
                              Pairs* pairs, char32_t& last) noexcept {
    const std::uint8_t* q = cur.here();
    const std::uint8_t* const end = cur.end();
#if defined(__SSE2__)
    // Only once the pairs have proved common over their first tries: by
    // then most steps from here are made, and the plan seldom changes.
    if (pairs && pairs->tries == 256 && !pairs->off) {
      if (!pairs->planned) plan(run, *pairs);
      if (pairs->wide.usable) {
        q = toPairStop(q, end, pairs->wide);
        if (end - q > 16) return cur.moveTo(q, last);
      }
    }
#endif
    for (;;) {
      q = toStop(q, end, run, stops);
      if (!pairs || pairs->off || end - q < 2) return cur.moveTo(q, last);
      const bool hold = pairs->hold(q);
      if (pairs->tries < 256) {
        pairs->hits += hold;
        if (++pairs->tries == 256) pairs->off = pairs->hits < 64;
      }
      if (!hold) return cur.moveTo(q, last);
      q += 2;
    }
  }

 private:
#if defined(__SSE2__)
  // The first p from q on where the run ends (see Wide), or the first p
  // with fewer than seventeen bytes from p on.
  static const std::uint8_t* toPairStop(const std::uint8_t* q, const std::uint8_t* const end, const Wide& w) noexcept {
    switch (w.paired) {
      case 1: return toPairStop<1>(q, end, w);
      case 2: return toPairStop<2>(q, end, w);
      case 3: return toPairStop<3>(q, end, w);
      case 4: return toPairStop<4>(q, end, w);
      case 5: return toPairStop<5>(q, end, w);
      case 6: return toPairStop<6>(q, end, w);
      case 7: return toPairStop<7>(q, end, w);
      default: return toPairStop<8>(q, end, w);
    }
  }
  template <unsigned Paired>
  static const std::uint8_t* toPairStop(const std::uint8_t* q, const std::uint8_t* const end, const Wide& w) noexcept {
    const auto at = [](const std::uint8_t(&v)[16]) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v)); };
    // The counts below are the same at every block: their branches are
    // taken the same way each time.
    while (end - q > 16) {
      const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
      __m128i firsts = _mm_setzero_si128(), stop = _mm_setzero_si128();
      for (unsigned i = 0; i < Paired; ++i) {
        const __m128i f = _mm_cmpeq_epi8(v0, at(w.first[i]));
        __m128i own = _mm_cmpeq_epi8(v1, at(w.own[i][0]));
        if (w.twoOwn[i]) own = _mm_or_si128(own, _mm_cmpeq_epi8(v1, at(w.own[i][1])));
        firsts = _mm_or_si128(firsts, f);
        stop = _mm_or_si128(stop, _mm_and_si128(f, own));
      }
      __m128i shared = _mm_cmpeq_epi8(v1, at(w.common[0]));
      for (unsigned j = 1; j < 8; ++j)
        if (j < w.shared) shared = _mm_or_si128(shared, _mm_cmpeq_epi8(v1, at(w.common[j])));
      stop = _mm_or_si128(stop, _mm_and_si128(firsts, shared));
      for (unsigned k = 0; k < 8; ++k)
        if (k < w.lone) stop = _mm_or_si128(stop, _mm_cmpeq_epi8(v0, at(w.alone[k])));
      if (const int hit = _mm_movemask_epi8(stop)) return q + __builtin_ctz(static_cast<unsigned>(hit));
      q += 16;
    }
    return q;
  }
#endif

  // The first byte from q on that is not in `run`, or the end.
  static const std::uint8_t* toStop(const std::uint8_t* q, const std::uint8_t* const end,
                                    const std::array<std::uint8_t, 256>& run, const Stops& stops) noexcept {
    // Eight bytes at a time through the table, as a mask of those in the
    // run: most runs end within the first eight, at one branch. A longer
    // run goes on sixteen bytes at a time where few bytes end it.
    const std::uint8_t* t = run.data();
    const auto eight = [t](const std::uint8_t* b) {
      return t[b[0]] | t[b[1]] << 1 | t[b[2]] << 2 | t[b[3]] << 3 | t[b[4]] << 4 | t[b[5]] << 5 | t[b[6]] << 6 |
             t[b[7]] << 7;
    };
    if (end - q >= 8) {
      if (const unsigned m = eight(q); m != 0xFF) return q + __builtin_ctz(~m);
      q += 8;
#if defined(__SSE2__)
      if (stops.count <= 8) {
        const auto at = [&](int k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(stops.bytes[k])); };
        const __m128i s0 = at(0), s1 = at(1), s2 = at(2), s3 = at(3), s4 = at(4), s5 = at(5), s6 = at(6), s7 = at(7);
        while (end - q >= 16) {
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
          __m128i m = _mm_or_si128(_mm_cmpeq_epi8(v, s0), _mm_cmpeq_epi8(v, s1));
          if (stops.count > 2) m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, s2), _mm_cmpeq_epi8(v, s3)));
          if (stops.count > 4)
            m = _mm_or_si128(_mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, s4), _mm_cmpeq_epi8(v, s5))),
                             _mm_or_si128(_mm_cmpeq_epi8(v, s6), _mm_cmpeq_epi8(v, s7)));
          if (const int hit = _mm_movemask_epi8(m)) return q + __builtin_ctz(static_cast<unsigned>(hit));
          q += 16;
        }
      }
#endif
      while (end - q >= 8) {
        if (const unsigned m = eight(q); m != 0xFF) return q + __builtin_ctz(~m);
        q += 8;
      }
    }
    while (q != end && t[*q]) ++q;
    return q;
  }
};

#if defined(__x86_64__)
/// Where an attempt can begin, judged by the three bytes from each
/// position on. A position is a candidate when the attempt beginning there
/// may match or still be alive after three bytes; every other attempt ends
/// within three bytes without a match, so a walk standing idle may go on
/// idle from the first candidate, as if it had read the bytes before it:
/// only attempts that never match are left out. The candidates are those of
/// up to eight groups ("buckets") of beginnings: per bucket and per byte of
/// the three, a set of bytes, kept as the low and the high halves each byte
/// may have (a byte passes when both halves do). Every candidate passes;
/// the halves let a few other positions through too, which the walk then
/// steps over itself.
struct Starts {
  alignas(16) std::uint8_t low[3][16] = {};
  alignas(16) std::uint8_t high[3][16] = {};
  // The first tries: how far they took the walk. Where candidates come
  // too close together to pay for the scan, it is no longer used.
  std::uint32_t tries = 0;
  std::int64_t taken = 0;

  /// The candidates of the attempts begun at the node `t`, which does not
  /// accept, of a state that holds the start state alone and asks no test,
  /// found through the states of one attempt (trans_single); nothing when a
  /// tree on the way asks a test, when there are more than 64 ways in or
  /// they take too many steps to find, or where the processor cannot scan.
  /// An attempt that matches one or two bytes makes every byte after them
  /// a candidate.
  static std::optional<Starts> find(const FlatTable& t) {
    using Set = std::array<std::uint64_t, 4>;
    struct Path {
      std::array<Set, 3> at;
    };
    Set all;
    all.fill(~std::uint64_t{0});
    // The bytes of each transition of a table, by its index in `targets`.
    const auto classes = [](const FlatTable& f) {
      std::vector<Set> c(f.targets.size(), Set{});
      for (unsigned b = 0; b < 256; ++b) c[f.low[b]][b >> 6] |= std::uint64_t{1} << (b & 63);
      return c;
    };
    const auto empty = [](const Set& x) { return (x[0] | x[1] | x[2] | x[3]) == 0; };
    // The node the attempt reaches on `tr`: null when it ends there; false
    // when its tree asks a test.
    int budget = 512;
    const auto step = [&budget](const Transition& tr, const DTSimple*& s) {
      --budget;
      const DFA d = Budget::singleWithin(tr);
      s = nullptr;
      if (!d) return false;  // past the DFA's budget: not looked into
      if (d_ids(d).empty()) return true;
      s = asSimple(d_dt(d));
      return s != nullptr;
    };
    const auto accepts = [](const DTSimple& s) { return !platform::intmap::null(s.dt_win); };
    if (!__builtin_cpu_supports("ssse3")) return std::nullopt;
    std::vector<Path> paths;
    const std::vector<Set> c0 = classes(t);
    for (std::size_t i0 = 0; i0 < c0.size(); ++i0) {
      if (empty(c0[i0])) continue;
      const DTSimple* s1;
      if (!step(*t.targets[i0], s1)) return std::nullopt;
      if (!s1) continue;
      if (accepts(*s1)) {
        paths.push_back({{c0[i0], all, all}});
        continue;
      }
      const FlatTable& f1 = flatTable(*s1);
      const std::vector<Set> c1 = classes(f1);
      for (std::size_t i1 = 0; i1 < c1.size(); ++i1) {
        if (empty(c1[i1])) continue;
        const DTSimple* s2;
        if (!step(*f1.targets[i1], s2)) return std::nullopt;
        if (!s2) continue;
        if (accepts(*s2)) {
          paths.push_back({{c0[i0], c1[i1], all}});
          continue;
        }
        const FlatTable& f2 = flatTable(*s2);
        const std::vector<Set> c2 = classes(f2);
        Set third{};
        for (std::size_t i2 = 0; i2 < c2.size(); ++i2) {
          if (empty(c2[i2])) continue;
          const DFA d = Budget::singleWithin(*f2.targets[i2]);
          if (!d) return std::nullopt;
          if (d_ids(d).empty()) continue;
          --budget;
          for (unsigned k = 0; k < 4; ++k) third[k] |= c2[i2][k];
        }
        if (!empty(third)) paths.push_back({{c0[i0], c1[i1], third}});
        if (budget < 0 || paths.size() > 64) return std::nullopt;
      }
      if (budget < 0 || paths.size() > 64) return std::nullopt;
    }
    // Beginnings whose first bytes come next to each other share a bucket.
    const auto lowest = [](const Path& p) {
      unsigned k = 0;
      while (p.at[0][k] == 0) ++k;
      return k * 64 + static_cast<unsigned>(__builtin_ctzll(p.at[0][k]));
    };
    std::stable_sort(paths.begin(), paths.end(), [&](const Path& a, const Path& b) { return lowest(a) < lowest(b); });
    Starts r;
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const auto bit = static_cast<std::uint8_t>(1u << (paths.size() <= 8 ? i : i * 8 / paths.size()));
      for (unsigned k = 0; k < 3; ++k)
        for (unsigned b = 0; b < 256; ++b)
          if ((paths[i].at[k][b >> 6] >> (b & 63)) & 1) {
            r.low[k][b & 15] |= bit;
            r.high[k][b >> 4] |= bit;
          }
    }
    return r;
  }

  /// The first candidate from q on, or the first position with fewer than
  /// eighteen bytes from it on.
  __attribute__((target("ssse3"))) static const std::uint8_t* toCandidate(const std::uint8_t* q,
                                                                          const std::uint8_t* const end,
                                                                          const Starts& s) noexcept {
    const __m128i l0 = table(s.low[0]), l1 = table(s.low[1]), l2 = table(s.low[2]);
    const __m128i h0 = table(s.high[0]), h1 = table(s.high[1]), h2 = table(s.high[2]);
    while (end - q >= 18) {
      const __m128i m = _mm_and_si128(_mm_and_si128(buckets(q, l0, h0), buckets(q + 1, l1, h1)), buckets(q + 2, l2, h2));
      if (const int none = _mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())); none != 0xFFFF)
        return q + __builtin_ctz(static_cast<unsigned>(~none));
      q += 16;
    }
    return q;
  }

 private:
  __attribute__((target("ssse3"))) static __m128i table(const std::uint8_t (&v)[16]) noexcept {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(v));
  }
  // The buckets whose byte may be each of the sixteen bytes from q on.
  __attribute__((target("ssse3"))) static __m128i buckets(const std::uint8_t* q, __m128i low, __m128i high) noexcept {
    const __m128i halves = _mm_set1_epi8(0x0F);
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    return _mm_and_si128(_mm_shuffle_epi8(low, _mm_and_si128(v, halves)),
                         _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(v, 4), halves)));
  }
};
#endif

/// The table walk. At offset o every live attempt began at or before o;
/// those that began at o are "fresh" (the attempts started at the element
/// the walk reads next), the beginnings before o sit in registers, distinct
/// and ascending. A walk state (`RState`) is a DFA state together with the
/// rank of each of its NFA states' beginnings: a register, or fresh. The
/// plain walk only ever compares beginnings and moves them from state to
/// state, so from a walk state and an element the next walk state and the
/// moves of the registers follow once and for all. They are found on first
/// need and kept for the rest of the call; a step then costs a table lookup,
/// and runs of elements that come back to the same walk state with nothing
/// moved are stepped over in one go.
constexpr std::uint16_t kFresh = 0xFFFF;
constexpr std::uint16_t kAbsent = 0xFFFE;
constexpr std::size_t kMaxRanked = 0xFFF0;  // NFA states one walk state may rank
constexpr std::size_t kMaxStates = 2048;    // walk states one call may make

struct RState;
struct RNode;

/// The step from a node of a walk state on one transition.
struct RStep {
  enum Kind : std::uint8_t {
    Same,    // the registers stay as they are
    Append,  // ... and the offset just left becomes the last register
    Select,  // register j takes candidate sel[j]: register k, or the offset just left (k = count)
  };
  RState* next = nullptr;
  Kind kind = Same;
  bool noRegs = false;  // `next` holds no registers
  // With at most four registers before and after, register j takes
  // register pick[j] once the offset left is written as register `regs`
  // (j for the registers past the last); `wide`: walk `sel` instead.
  bool wide = false;
  std::array<std::uint8_t, 4> pick{0, 1, 2, 3};
  // The node of `next` the walk reaches, after a newline and after any
  // other element; null when the tree of `next` asks other tests.
  RNode* node = nullptr;
  RNode* nodeAfterNewline = nullptr;
  std::vector<std::uint16_t> sel;
};

/// A Simple' node reached from a walk state.
struct RNode {
  const DTSimple* node = nullptr;
  const FlatTable* table = nullptr;
  RState* owner = nullptr;
  bool accepting = false;
  // Where a step on a run byte comes back to this very node: always
  // (a tree without tests), or but after a newline (`newlineLeaves`).
  bool runs = false;
  bool newlineLeaves = false;
  // The examine step here, once made (accepting nodes).
  bool acceptMade = false;
  bool onlyEmpty = false;      // the best accepting attempt began here
  std::uint16_t first = 0;     // register of the earliest accepting beginning
  bool alsoEmpty = false;      // an empty match follows the one that ends here
  RState* after = nullptr;     // the walk state once pruned (the owner: nothing pruned)
  bool rebuilt = false;        // `after` is another DFA state
  std::vector<std::uint16_t> afterSel;  // the registers pruning keeps
  RNode* afterNode = nullptr;  // not rebuilt: this node of `after`
  bool hasRun = false;         // some byte of `run`
  bool special = false;        // accepting or hasRun: the walk stops its plain steps here
  std::array<std::uint8_t, 256> run{};  // bytes whose step comes back here, nothing moved
  ByteRuns::Stops stops;       // the bytes that end a run, when few
  std::unique_ptr<ByteRuns::Pairs> pairs;  // two bytes out of the run and back, when any
#if defined(__x86_64__)
  // At the node of the start state alone: where attempts can begin, looked
  // for once its runs have been entered kStartsAfter times (null: not yet,
  // or `startsOff`: not here).
  std::unique_ptr<Starts> starts;
  std::uint32_t entered = 0;
  bool startsOff = false;
#endif
  std::vector<RStep*> steps;   // by index into the table's targets
  // The same steps by byte, filled as bytes are met, each with the node it
  // reaches (null: resolved at the state): a walk step costs one lookup
  // here, and the next node follows from this one alone.
  struct Edge {
    RNode* node = nullptr;
    const RStep* step = nullptr;
  };
  std::array<Edge, 256> byByte{};
  std::vector<std::pair<const Transition*, RStep*>> high;
};

struct RState {
  DFA d;
  std::vector<std::uint16_t> ranks;  // per NFA state of d_ids(d)
  std::uint16_t regs = 0;
  // The tree tests the beginning of a line at most: its two nodes.
  const DTSimple* atStart = nullptr;
  const DTSimple* elsewhere = nullptr;
  RNode* nAt = nullptr;
  RNode* nElse = nullptr;
  std::vector<RNode*> others;  // a tree with other tests, by node
};

/// The walk states, nodes and steps of one call, made on first need.
class RankTables {
 public:
  RankTables(const Regex& r, Index init, bool multiline) : trie_(regex_trie(r)), init_(init), multiline_(multiline) {}

  /// How many walk states it holds.
  std::size_t size() const noexcept { return states_.size(); }

  /// The walk state of d with `ranks`; null past the limit.
  RState* intern(DFA d, std::vector<std::uint16_t> ranks, std::uint16_t regs) {
    auto key = std::make_pair(d.state(), ranks);
    if (auto it = index_.find(key); it != index_.end()) return it->second;
    if (states_.size() >= kMaxStates || ranks.size() > kMaxRanked) return nullptr;
    RState& x = states_.emplace_back();
    x.d = d;
    x.ranks = std::move(ranks);
    x.regs = regs;
    const LineStartNodes& ls = detail::lineStartNodes(d);
    x.atStart = ls.atStart;
    x.elsewhere = ls.elsewhere;
    index_.emplace(std::move(key), &x);
    return &x;
  }

  /// intern(d, {kFresh}, 0): the state a walk enters where its one attempt
  /// begins at the current element, as every call does at its start;
  /// remembered for the last d asked.
  RState* internFresh(DFA d) {
    if (!fresh_ || freshOf_ != d.state()) {
      fresh_ = intern(d, {kFresh}, 0);
      freshOf_ = d.state();
    }
    return fresh_;
  }

  /// The node s of x.
  RNode* node(RState* x, const DTSimple* s) {
    if (x->elsewhere) {
      RNode*& slot = s == x->elsewhere ? x->nElse : x->nAt;
      if (!slot) {
        if (x->atStart == x->elsewhere) {
          x->nAt = x->nElse = make(x, s, true, false);
        } else {
          slot = make(x, s, s == x->elsewhere, multiline_);
        }
      }
      return slot;
    }
    for (RNode* n : x->others)
      if (n->node == s) return n;
    x->others.push_back(make(x, s, false, false));
    return x->others.back();
  }

  /// Makes the examine step of an accepting node; false past the limit.
  bool makeAccept(RNode* n) {
    RState* x = n->owner;
    std::uint16_t first = kFresh, last = 0;
    bool initWins = false;
    for (const Index k : n->table->win) {
      const std::uint16_t r = rankOf(*x, k);
      if (r == kAbsent) return false;
      first = std::min(first, r);
      last = std::max(last, r);
      initWins = initWins || k == init_;
    }
    n->onlyEmpty = first == kFresh;
    n->first = first;
    n->alsoEmpty = last == kFresh || initWins;
    n->after = x;
    if (!n->onlyEmpty) {
      // An attempt that began inside the match ending here is dropped; the
      // start state's attempt begins again here.
      const std::vector<Index>& ids = d_ids(x->d);
      std::vector<Index> kept;
      std::vector<std::uint16_t> ranks;
      bool changed = false;
      for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::uint16_t r = x->ranks[i];
        if (r <= first || r == kFresh) {
          kept.push_back(ids[i]);
          ranks.push_back(r);
        } else if (ids[i] == init_) {
          kept.push_back(ids[i]);
          ranks.push_back(kFresh);
          changed = true;
        } else {
          n->rebuilt = changed = true;
        }
      }
      if (changed) {
        const std::uint16_t regs = compact(ranks, x->regs, false, n->afterSel);
        const DFA d = n->rebuilt ? Budget::lookupWithin(trie_, std::span<const Index>(kept)) : x->d;
        if (!d || d_ids(d) != kept) return false;
        n->after = intern(d, std::move(ranks), regs);
        if (!n->after) return false;
        if (!n->rebuilt) n->afterNode = node(n->after, n->node);
      }
    }
    n->acceptMade = true;
    return true;
  }

  /// The step from n on transition tr (`at`: its index in the targets, or
  /// npos for a code above 255); null past the limit or where the DFA does
  /// not give every NFA state of the next DFA state a beginning.
  RStep* makeStep(RNode* n, const Transition& tr, std::size_t at) {
    RState* x = n->owner;
    const DFA d = Budget::manyWithin(tr);
    if (!d) return nullptr;  // past the DFA's budget
    const std::vector<FlatHow>& how = flatHow(tr);
    const std::vector<Index>& ids = d_ids(d);
    const std::uint32_t left = x->regs, fresh = x->regs + 1u;  // candidates: registers, the offset left, fresh
    std::vector<std::uint32_t> cand(ids.size(), std::numeric_limits<std::uint32_t>::max());
    std::size_t j = 0;
    for (std::size_t i = 0; i < how.size();) {
      const Index dest = how[i].dest;
      std::uint32_t v = std::numeric_limits<std::uint32_t>::max();
      for (; i < how.size() && how[i].dest == dest; ++i) {
        if (how[i].source < 0) {
          v = std::min(v, fresh);
          continue;
        }
        const std::uint16_t r = rankOf(*x, how[i].source);
        if (r == kAbsent) return nullptr;
        v = std::min<std::uint32_t>(v, r == kFresh ? left : r);
      }
      while (j < ids.size() && ids[j] < dest) ++j;
      if (j == ids.size() || ids[j] != dest) return nullptr;
      cand[j] = v;
    }
    std::vector<std::uint16_t> ranks(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (cand[i] == std::numeric_limits<std::uint32_t>::max()) return nullptr;
      ranks[i] = cand[i] == fresh ? kFresh : static_cast<std::uint16_t>(cand[i]);
    }
    RStep& s = steps_.emplace_back();
    const std::uint16_t regs = compact(ranks, x->regs, true, s.sel);
    s.next = intern(d, std::move(ranks), regs);
    if (!s.next) return nullptr;
    s.noRegs = regs == 0;
    if (RState* y = s.next; y->elsewhere) {
      // Past the first element a line begins only after a newline, and
      // only in multi-line mode.
      s.node = node(y, y->elsewhere);
      s.nodeAfterNewline = multiline_ ? node(y, y->atStart) : s.node;
    }
    if (s.sel.size() == left && (left == 0 || s.sel.back() == left - 1)) {
      s.kind = RStep::Same;
    } else if (s.sel.size() == left + 1u && s.sel.back() == left) {
      s.kind = RStep::Append;
    } else {
      s.kind = RStep::Select;
    }
    s.wide = left > s.pick.size() || s.sel.size() > s.pick.size();
    for (std::size_t j = 0; j < s.sel.size() && !s.wide; ++j) s.pick[j] = static_cast<std::uint8_t>(s.sel[j]);
    if (at == std::string::npos) {
      n->high.emplace_back(&tr, &s);
      return &s;
    }
    n->steps[at] = &s;
    if (s.next == x && s.kind == RStep::Same && n->runs && (!n->accepting || stable(n))) {
      for (unsigned c = 0; c < 256; ++c)
        if (n->table->low[c] == at && !(c == U'\n' && n->newlineLeaves)) {
          n->run[c] = 1;
          n->hasRun = n->special = true;
        }
      n->stops = ByteRuns::Stops(n->run);
      if (n->pairs) n->pairs->planned = false;
    }
    if (n->runs && !n->accepting && x->regs == 0 && s.next != x && !pairing_ && states_.size() < kMaxStates / 2)
      makePairs(n, s, at);
    return &s;
  }

 private:
  // The second bytes after the first bytes of step `out` (other than a
  // newline) that bring the walk straight back to n, which holds no
  // registers: nothing is recorded or released on the way, and nothing
  // else changes.
  void makePairs(RNode* n, const RStep& out, std::size_t at) {
    RNode* m = out.node;
    if (!m || m->accepting) return;
    pairing_ = true;
    std::array<std::uint8_t, 256> row{};
    bool any = false;
    for (unsigned c = 0; c < 256; ++c) {
      const std::size_t i = m->table->low[c];
      const RStep* back = m->steps[i] ? m->steps[i] : makeStep(m, *m->table->targets[i], i);
      if (back && back->next == n->owner && (c == U'\n' ? back->nodeAfterNewline : back->node) == n) {
        row[c] = 1;
        any = true;
      }
    }
    pairing_ = false;
    if (!any) return;
    if (!n->pairs) n->pairs = std::make_unique<ByteRuns::Pairs>();
    const auto k = static_cast<std::int16_t>(n->pairs->rows.size());
    n->pairs->rows.push_back(row);
    for (unsigned c = 0; c < 256; ++c)
      if (n->table->low[c] == at && c != U'\n') n->pairs->row[c] = k;
    n->pairs->planned = false;
  }

  RNode* make(RState* x, const DTSimple* s, bool runs, bool newlineLeaves) {
    RNode& n = nodes_.emplace_back();
    n.node = s;
    n.table = &flatTable(*s);
    n.owner = x;
    n.accepting = n.special = !platform::intmap::null(s->dt_win);
    n.runs = runs;
    n.newlineLeaves = newlineLeaves;
    n.steps.assign(n.table->targets.size(), nullptr);
    return &n;
  }

  // Examining here leaves everything as it was, and what it records is
  // replaced by what the next examine step records.
  bool stable(RNode* n) {
    if (!n->acceptMade && !makeAccept(n)) return false;
    return !n->onlyEmpty && n->after == n->owner;
  }

  static std::uint16_t rankOf(const RState& x, Index k) {
    const std::vector<Index>& ids = d_ids(x.d);
    const auto it = std::lower_bound(ids.begin(), ids.end(), k);
    if (it == ids.end() || *it != k) return kAbsent;
    return x.ranks[static_cast<std::size_t>(it - ids.begin())];
  }

  // Renumbers the registers `ranks` uses densely, in order; `sel` gets the
  // candidates kept (of `regs` registers and, when `left`, the offset just
  // left as candidate `regs`). Gives how many registers remain.
  static std::uint16_t compact(std::vector<std::uint16_t>& ranks, std::uint16_t regs, bool left,
                               std::vector<std::uint16_t>& sel) {
    std::vector<std::uint16_t> to(regs + (left ? 1u : 0u), kAbsent);
    for (const std::uint16_t r : ranks)
      if (r != kFresh) to[r] = 0;
    sel.clear();
    for (std::size_t k = 0; k < to.size(); ++k)
      if (to[k] == 0) {
        to[k] = static_cast<std::uint16_t>(sel.size());
        sel.push_back(static_cast<std::uint16_t>(k));
      }
    for (std::uint16_t& r : ranks)
      if (r != kFresh) r = to[r];
    return static_cast<std::uint16_t>(sel.size());
  }

  StateTrie trie_;  // the expression's states, shared
  Index init_;
  bool multiline_;
  std::deque<RState> states_;
  std::deque<RNode> nodes_;
  std::deque<RStep> steps_;
  std::map<std::pair<const DFAState*, std::vector<std::uint16_t>>, RState*> index_;
  bool pairing_ = false;  // making pairs (not again from inside)
  const DFAState* freshOf_ = nullptr;
  RState* fresh_ = nullptr;
};

/// Elements the plain walk takes before a call makes its tables: short
/// inputs do not pay for them.
constexpr std::int64_t kPlainElements = 256;
/// Tables of at most this many walk states are kept for later calls.
constexpr std::size_t kKeptStates = 256;
/// The bytes walked through the tables before the tester may be asked
/// (NCMemo::sampled).
constexpr std::int64_t kSampled = 4096;
/// The calls that ask the tester first before it is judged (NCMemo::asked).
constexpr std::uint32_t kAskedFirst = 256;
/// The tester is asked where the walk's runs and lone steps come to at
/// least one in kBytesPerStop of the sampled bytes.
constexpr std::int64_t kBytesPerStop = 5;
/// Runs a node enters before it looks for where attempts begin (Starts):
/// short inputs do not pay for the search.
constexpr std::uint32_t kStartsAfter = 64;

/// The idle bytes found so far, which depend on the DFA states alone,
/// and the arrays of a run (each filled before it is read): kept with the
/// expression between runs (RunCache.hpp), one kind for every cursor kind.
struct NCMemo final : Common::detail::RunMemo {
  NCMemo(DFA s, Index init) : start(s), idle(init) {}
  DFA start;  // the expression's start state, which the idle bytes were found for
  detail::IdleBytes idle;
  std::vector<Position> a, b;
  std::vector<std::pair<Position, Position>> queue;
  std::vector<Index> kept;
  std::vector<Position> regs;
  std::unique_ptr<RankTables> tables;  // the walk's tables, once a call has made them
  std::int64_t walked = 0;  // elements walked by the calls so far, up to kPlainElements
  // The bytes of the calls that ended in the tables, up to kSampled; the
  // bytes their runs stepped over and the runs: the walk pays per run and
  // per byte stepped alone, and where these are few it costs no more than
  // the tester, which is then not asked.
  std::int64_t sampled = 0, sampledRuns = 0, sampledCalls = 0;
  // The calls whose whole input the tester was asked about first (up to
  // kAskedFirst) and those it found no match in: where fewer than half
  // are, it is no longer asked.
  std::uint32_t asked = 0, ruledOut = 0;
  bool askOff = false;
};

/// One call of the all-matches engine: the walk, suspended between batches.
template <class C>
class RunNC {
 public:
  /// `plain`: elements walked plainly before the tables are made (negative:
  /// never).
  /// With `warm`, a call whose expression has walked kPlainElements in all
  /// (in this call or earlier ones) walks the tables from its start.
  RunNC(const Regex& r, Position offset, char32_t previous, C cur, std::int64_t plain = kPlainElements,
        bool warm = true)
      : regex_(r),
        test_(MakeTest::modeTest<C>(multiline(regex_compOptions(r)))),
        low_(regex_b_index(r).first),
        init_(regex_init(r)),
        multiline_(multiline(regex_compOptions(r))),
        cur_(std::move(cur)),
        o_(offset),
        previous_(previous),
        dfa_(regex_dfa(r)),
        begin_(offset) {
    if (warm && memo_->walked >= kPlainElements) plain = 0;
    plainUntil_ = plain < 0 || offset > kNone - plain ? kNone : offset + plain;
    const auto [lo, hi] = regex_b_index(r);
    const std::size_t n = hi < lo ? 0 : static_cast<std::size_t>(hi - lo + 1);
    // Only the entries of the states the walk stands in are read, each
    // written as the walk enters its state: a record's arrays from an
    // earlier call need their size alone.
    if (a_.size() != n) {
      a_.assign(n, -1);
      b_.assign(n, -1);
    }
    queue_.clear();
    at(a_, init_) = offset;  // the attempt that begins at the starting offset
  }

  /// The next batch; empty once the input is done.
  std::vector<MatchArray> next() {
    if (finished_) return {};
    const auto split = releasable(walk());
    std::vector<MatchArray> out;
    out.reserve(static_cast<std::size_t>(split - queue_.begin()));
    for (auto it = queue_.begin(); it != split; ++it) out.push_back(wholeMatch(it->first, it->second));
    drop(split);
    return out;
  }

  /// Gives every match from here to the end of the input to use, as its
  /// offset and length, without making match arrays.
  void eachRest(const WholeMatchFn& use) {
    while (!finished_) {
      const auto split = releasable(walk());
      for (auto it = queue_.begin(); it != split; ++it) use(it->first, it->second - it->first);
      drop(split);
    }
  }
  RunNC(const RunNC&) = delete;
  RunNC& operator=(const RunNC&) = delete;
  ~RunNC() {
    if (memo_->sampled < kSampled && x_) {
      memo_->sampled += o_ - begin_;
      memo_->sampledRuns += runBytes_;
      memo_->sampledCalls += runCalls_;
    }
    memo_->walked = std::min(kPlainElements, memo_->walked + std::min(kPlainElements, o_ - begin_));
    if (tables_ && tables_->size() > kKeptStates) tables_.reset();  // too large to keep
  }

  /// Whether the input, from the start of a text with a newline before it,
  /// holds no match, as the tester finds without registers at a fraction
  /// of the walk's cost per byte: asked while it rules out most inputs
  /// (over the first kAskedFirst calls), as on lines that seldom match.
  template <class In>
  bool ruledOut(const In& input) {
    if constexpr (!std::is_same_v<In, platform::ByteString>) {
      return false;
    } else {
      NCMemo& m = *memo_;
      if (m.askOff || begin_ != 0 || previous_ != U'\n' || m.sampled < kSampled) return false;
      if (m.asked == 0 && (m.sampledCalls + m.sampled - m.sampledRuns) * kBytesPerStop < m.sampled) {
        m.askOff = true;
        return false;
      }
      const bool none = !Tester::matchTest(regex_, input);
      if (m.asked < kAskedFirst) {
        m.ruledOut += none;
        if (++m.asked == kAskedFirst) m.askOff = m.ruledOut < kAskedFirst / 2;
      }
      return none;
    }
  }

  /// The first match eachRest gives, walking no further than its release.
  std::optional<std::pair<Position, std::int64_t>> first() {
    while (!finished_)
      if (const auto split = releasable(walk()); split != queue_.begin())
        return std::pair{queue_.front().first, queue_.front().second - queue_.front().first};
    return std::nullopt;
  }

 private:
  /// Walks to the next point where matches can be released: gives the
  /// bound below which the queued matches are final, kNone at the end of
  /// the input.
  Position walk() { return x_ ? tableWalk() : plainWalk(); }

  Position plainWalk() {
    for (;;) {
      if (directOn_) {
        if (const Position m = directStep(); m != kAgain) return m;
        continue;
      }
      if (o_ >= plainUntil_) {
        plainUntil_ = kNone;
        if (enterTables()) return tableWalk();
      }
      const DTSimple* s = &resolveAt(dfa_);
      if (!platform::intmap::null(s->dt_win)) {
        s = examine(*s);
        if (!s) {  // on past the DFA's budget, the match recorded
          examined_ = true;
          continue;
        }
      } else if (earliest_ == kNone && idle_.idle(dfa_)) {
        // No match can begin at the bytes that keep the walk idle.
        if (detail::stepIdle(idle_, dfa_, s, multiline_, cur_, o_, previous_, [this] { at(a_, init_) = o_; }))
          continue;
      }
      const std::optional<char32_t> c = cur_.step();
      if (!c) {
        finished_ = true;
        return kNone;
      }
      if (const Position m = advance(*s, *c); m > earliest_) return m;
    }
  }

  /// The transition step on c from node s: every destination takes the
  /// earliest beginning of its sources. Gives the earliest of them.
  Position advance(const DTSimple& s, char32_t c) {
    const Transition& tr = detail::transitionFor(s, c);
    const DFA d2 = Budget::manyWithin(tr);
    const Position o1 = detail::nextPosition(o_);
    Position m = kNone;
    const std::vector<FlatHow>& how = flatHow(tr);
    if (!d2) directIds().clear();
    for (std::size_t i = 0; i < how.size();) {
      const Index dest = how[i].dest;
      Position v = kNone;
      for (; i < how.size() && how[i].dest == dest; ++i)
        v = std::min(v, how[i].source < 0 ? o1 : at(a_, how[i].source));
      at(b_, dest) = v;
      m = std::min(m, v);
      if (!d2) direct_->ids.push_back(dest);
    }
    std::swap(a_, b_);
    dfa_ = d2;  // null: on past the DFA's budget, from the NFA states of direct_
    o_ = o1;
    previous_ = c;
    return m;
  }

  /// The walk past the DFA's budget: `direct_` holds the NFA states the
  /// walk stands in, stepped one by one as the plain walk steps their
  /// union. It goes back to the DFA's states once it meets one that is
  /// built. Gives kAgain to go on, else what plainWalk gives.
  static constexpr Position kAgain = kNone - 1;
  std::vector<Index>& directIds() {
    if (!direct_) direct_.emplace(regex_, false);
    directOn_ = true;
    return direct_->ids;
  }
  Position directStep() {
    detail::DirectSteps& d = *direct_;
    const bool accepting = d.accepts([&](WhichTest t) { return test_(t, o_, previous_, cur_); });
    if (accepting && !examined_) examineDirect();
    examined_ = false;
    const std::optional<char32_t> c = cur_.step();
    if (!c) {
      finished_ = true;
      return kNone;
    }
    const Position o1 = detail::nextPosition(o_);
    d.step(*c, [&](const FlatHow& h, bool first) {
      const Position v = h.source < 0 ? o1 : at(a_, h.source);
      Position& b = at(b_, h.dest);
      b = first ? v : std::min(b, v);
    });
    Position m = kNone;
    for (const Index k : d.ids) m = std::min(m, at(b_, k));
    std::swap(a_, b_);
    o_ = o1;
    previous_ = *c;
    if (const DFA back = d.built()) {
      dfa_ = back;
      directOn_ = false;
    }
    return m > earliest_ ? m : kAgain;
  }
  /// `examine` on the NFA states of direct_.
  void examineDirect() {
    detail::DirectSteps& d = *direct_;
    Position first = kNone, last = -1;
    bool initWins = false;
    for (std::size_t i = 0; i < d.ids.size(); ++i) {
      if (platform::intmap::null(d.nodes()[i]->dt_win)) continue;
      const Position v = at(a_, d.ids[i]);
      first = std::min(first, v);
      last = std::max(last, v);
      initWins = initWins || d.ids[i] == init_;
    }
    if (o_ <= first) {
      record(o_, o_);
      return;
    }
    record(first, o_);
    if (last == o_ || initWins) record(o_, o_);
    std::size_t out = 0;
    for (std::size_t i = 0; i < d.ids.size(); ++i) {
      const Index k = d.ids[i];
      Position& v = at(a_, k);
      if (v > first && v < o_) {
        if (k != init_) continue;  // dropped
        v = o_;
      }
      d.ids[out] = k;
      d.nodes()[out++] = d.nodes()[i];
    }
    d.ids.resize(out);
    d.nodes().resize(out);
  }

  /// The same walk through the tables (see RankTables).
  Position tableWalk() {
    RNode* n = nodeAt(x_);
    const RNode* ran = nullptr;  // the node whose run ended at the next byte
    for (;;) {
      if (n->accepting) {
        if (!n->acceptMade && !tables_->makeAccept(n)) {
          leaveTables();
          return plainWalk();
        }
        n = examineRanked(n);
      }
      // A run of bytes that come back to this node with nothing moved,
      // while no queued match can become final on the way.
      if (n->hasRun && n != ran && (earliest_ == kNone || (x_->regs && regs_[0] <= earliest_))) {
        if (const std::int64_t k = skipRun(cur_, *n, previous_)) {
          o_ = detail::advancePosition(o_, k);
          runBytes_ += k;
          ++runCalls_;
          ran = n;
          continue;
        }
      }
      ran = nullptr;
      // Plain steps, the offset and the walk state in locals, up to a node
      // that accepts or has a run.
      Position o = o_;
      RState* x = x_;
      Position* const r = regs_.data();
      for (;;) {
        const std::optional<char32_t> c = cur_.step();
        if (!c) {
          o_ = o;
          x_ = x;
          finished_ = true;
          return kNone;
        }
        const RStep* st;
        RNode* to;
        if (*c < 256 && n->byByte[*c].step) [[likely]] {
          st = n->byByte[*c].step;
          to = n->byByte[*c].node;
        } else {
          st = stepFor(n, *c);
          to = st ? nodeAfter(*st, *c) : nullptr;
        }
        if (!st) {  // past the tables' limit: the rest of the call walks plainly
          o_ = o;
          x_ = x;
          const DTSimple& s = *n->node;
          leaveTables();
          if (const Position m = advance(s, *c); m > earliest_) return m;
          return plainWalk();
        }
        // The registers move without a branch: each takes one at or after
        // its own place, so they are moved in place from the first on.
        r[x->regs] = o;
        if (!st->wide) [[likely]] {
          r[0] = r[st->pick[0]];
          r[1] = r[st->pick[1]];
          r[2] = r[st->pick[2]];
          r[3] = r[st->pick[3]];
        } else {
          for (std::size_t j = 0; j < st->sel.size(); ++j) r[j] = r[st->sel[j]];
        }
        x = st->next;
        o = detail::nextPosition(o);
        previous_ = *c;
        if (to) [[likely]] {
          n = to;
        } else {
          o_ = o;
          x_ = x;
          n = nodeAt(x);
        }
        if (earliest_ != kNone) {
          if (const Position m = st->noRegs ? o : r[0]; m > earliest_) {
            o_ = o;
            x_ = x;
            return m;
          }
        }
        if (n->special) break;
      }
      o_ = o;
      x_ = x;
    }
  }

  /// Steps over the bytes of `run`; gives how many, the last in `last`.
  template <class D>
  std::int64_t skipRun(D& cur, RNode& r, char32_t& last) {
    return detail::skipElements(cur, [&](char32_t c) { return c < 256 && r.run[c]; }, last);
  }
  std::int64_t skipRun(Input::BytesCursor& cur, RNode& n, char32_t& last) {
    std::int64_t k = 0;
#if defined(__x86_64__)
    if (!n.startsOff) [[unlikely]]
      if (toCandidate(cur, n, last, k)) return k;
#endif
    return k + ByteRuns::skipRun(cur, n.run, n.stops, n.pairs.get(), last);
  }
#if defined(__x86_64__)
  // At the node of the start state alone, on to the first position where
  // an attempt may begin (Starts), once the node has entered its runs
  // kStartsAfter times; at any other node, or where that does not pay, the
  // runs as before from then on. True when it stopped at a candidate; else
  // the run goes on from where it left the cursor, `k` bytes on.
  [[gnu::noinline]] bool toCandidate(Input::BytesCursor& cur, RNode& n, char32_t& last, std::int64_t& k) {
    if (!n.starts) {
      if (++n.entered < kStartsAfter) return false;
      const RState& x = *n.owner;
      std::optional<Starts> s;
      if (x.regs == 0 && !n.accepting && idle_.idle(x.d) && !asTesting(d_dt(x.d))) s = Starts::find(*n.table);
      if (!s) {
        n.startsOff = true;
        return false;
      }
      n.starts = std::make_unique<Starts>(*s);
    }
    Starts& s = *n.starts;
    const std::uint8_t* const q = Starts::toCandidate(cur.here(), cur.end(), s);
    k = cur.moveTo(q, last);
    if (s.tries < 256) {
      s.taken += k;
      if (++s.tries == 256 && s.taken < 256 * 16) n.startsOff = true;
    }
    // Near the end of the input, the bytes left go through the run.
    return cur.end() - q >= 18;
  }
#endif

  RNode* nodeAt(RState* x) {
    if (x->elsewhere) {
      const bool start = detail::atLineStart(multiline_, previous_, o_);
      RNode* n = start ? x->nAt : x->nElse;
      return n ? n : tables_->node(x, start ? x->atStart : x->elsewhere);
    }
    return tables_->node(x, &resolveHere(d_dt(x->d)));
  }

  /// The node step s reaches on c, when its next state's tree asks no test
  /// but the beginning of a line.
  static RNode* nodeAfter(const RStep& s, char32_t c) { return c == U'\n' ? s.nodeAfterNewline : s.node; }

  const RStep* stepFor(RNode* n, char32_t c) {
    if (c < 256) {
      if (const RStep* s = n->byByte[c].step) return s;
      const std::size_t i = n->table->low[c];
      const RStep* s = n->steps[i] ? n->steps[i] : tables_->makeStep(n, *n->table->targets[i], i);
      if (s) n->byByte[c] = {nodeAfter(*s, c), s};
      return s;
    }
    const Transition& tr = n->table->findHigh(c);
    for (const auto& [t, s] : n->high)
      if (t == &tr) return s;
    return tables_->makeStep(n, tr, std::string::npos);
  }

  /// The examine step through the tables: records as `examine` does and
  /// gives the node the walk goes on from.
  RNode* examineRanked(RNode* n) {
    if (n->onlyEmpty) {
      record(o_, o_);
      return n;
    }
    record(regs_[n->first], o_);
    if (n->alsoEmpty) record(o_, o_);
    if (n->after == x_) return n;
    for (std::size_t j = 0; j < n->afterSel.size(); ++j) regs_[j] = regs_[n->afterSel[j]];
    x_ = n->after;
    return n->rebuilt ? nodeAt(x_) : n->afterNode;
  }

  /// Moves the plain walk's state into the tables; false (and the walk
  /// stays plain) when it does not fit them.
  bool enterTables() {
    const std::vector<Index>& ids = d_ids(dfa_);
    if (ids.size() == 1 && at(a_, ids[0]) == o_) {  // one attempt, begun here: no registers
      if (!tables_) tables_ = std::make_unique<RankTables>(regex_, init_, multiline_);
      x_ = tables_->internFresh(dfa_);
      if (!x_) {
        tables_.reset();
        return false;
      }
      regs_.assign(a_.size() + 8, 0);
      return true;
    }
    std::vector<Position> old;
    for (const Index k : ids) {
      const Position v = at(a_, k);
      if (v > o_) return false;
      if (v < o_) old.push_back(v);
    }
    std::sort(old.begin(), old.end());
    old.erase(std::unique(old.begin(), old.end()), old.end());
    std::vector<std::uint16_t> ranks;
    for (const Index k : ids) {
      const Position v = at(a_, k);
      ranks.push_back(v == o_ ? kFresh
                              : static_cast<std::uint16_t>(std::lower_bound(old.begin(), old.end(), v) - old.begin()));
    }
    if (!tables_) tables_ = std::make_unique<RankTables>(regex_, init_, multiline_);
    x_ = tables_->intern(dfa_, std::move(ranks), static_cast<std::uint16_t>(old.size()));
    if (!x_) {
      tables_.reset();
      return false;
    }
    regs_.assign(a_.size() + 8, 0);
    std::copy(old.begin(), old.end(), regs_.begin());
    return true;
  }

  /// Moves the tables' state back into the plain walk, for good.
  void leaveTables() {
    dfa_ = x_->d;
    const std::vector<Index>& ids = d_ids(dfa_);
    for (std::size_t i = 0; i < ids.size(); ++i)
      at(a_, ids[i]) = x_->ranks[i] == kFresh ? o_ : regs_[x_->ranks[i]];
    x_ = nullptr;
    tables_.reset();
  }

  Position& at(std::vector<Position>& v, Index k) { return v[static_cast<std::size_t>(k - low_)]; }

  /// The node of d at the current element; a tree that tests only line
  /// starts is decided without asking the tests.
  const DTSimple& resolveAt(DFA d) {
    return detail::resolveAt(d, multiline_, previous_, o_,
                             [this](const DT& dt) -> const DTSimple& { return resolveHere(dt); });
  }
  const DTSimple& resolveHere(const DT& dt) {
    return detail::resolve(dt, [&](WhichTest t) { return test_(t, o_, previous_, cur_); });
  }

  /// Records the matches that end here and drops the attempts they overlap;
  /// gives the node the walk goes on from (null: from the NFA states of
  /// direct_, past the DFA's budget).
  const DTSimple* examine(const DTSimple& s) {
    Position first = kNone, last = -1;
    bool initWins = false;
    for (const Index k : flatTable(s).win) {
      const Position v = at(a_, k);
      first = std::min(first, v);
      last = std::max(last, v);
      initWins = initWins || k == init_;
    }
    if (o_ <= first) {  // the best accepting attempt began here: an empty match
      record(o_, o_);
      return &s;
    }
    record(first, o_);
    if (last == o_ || initWins) record(o_, o_);
    // An attempt that began inside the recorded match could only give a
    // match overlapping it. The start state's attempt begins again here, at
    // the element the walk reads next.
    const std::vector<Index>& ids = d_ids(dfa_);
    bool rebuild = false;
    for (const Index k : ids) {
      Position& v = at(a_, k);
      if (v <= first || v >= o_) continue;
      if (k == init_)
        v = o_;
      else
        rebuild = true;
    }
    if (!rebuild) return &s;
    kept_.clear();
    for (const Index k : ids) {
      const Position v = at(a_, k);
      if (k == init_ || v <= first || v >= o_) kept_.push_back(k);
    }
    dfa_ = Budget::lookupWithin(regex_, std::span<const Index>(kept_));
    if (!dfa_) {
      directIds() = kept_;
      return nullptr;
    }
    return &resolveHere(d_dt(dfa_));
  }

  // The queue runs from the oldest candidate to the newest, starts strictly
  // increasing; earliest_ is the start of the oldest.
  void record(Position a, Position e) {
    if (a <= earliest_) {
      earliest_ = a;
      queue_.clear();
      queue_.emplace_back(a, e);
      return;
    }
    while (!queue_.empty() && queue_.back().first >= a) queue_.pop_back();
    queue_.emplace_back(a, e);
  }

  using Queue = std::vector<std::pair<Position, Position>>;

  /// The end of the queued matches that begin before m.
  Queue::iterator releasable(Position m) {
    return std::find_if(queue_.begin(), queue_.end(), [m](const auto& w) { return w.first >= m; });
  }
  void drop(Queue::iterator split) {
    queue_.erase(queue_.begin(), split);
    earliest_ = queue_.empty() ? kNone : queue_.front().first;
  }

  const Regex& regex_;  // the caller's, alive for the whole run
  MakeTest::TestFn<C> test_;
  Index low_;
  Index init_;
  bool multiline_;
  C cur_;
  Position o_;
  char32_t previous_;
  DFA dfa_;  // null while direct_ walks
  std::optional<detail::DirectSteps> direct_;
  bool directOn_ = false;  // the walk is past the budget, in direct_
  bool examined_ = false;  // direct_'s states have been examined here
  Common::detail::Borrowed<NCMemo> memo_{regex_, Common::detail::MemoKind::Plain,
                                         [this](const NCMemo& m) { return m.start == dfa_; },
                                         [this] { return std::make_unique<NCMemo>(dfa_, init_); }};
  detail::IdleBytes& idle_ = memo_->idle;
  std::vector<Position>& a_ = memo_->a;  // the current beginnings
  std::vector<Position>& b_ = memo_->b;  // the next
  Queue& queue_ = memo_->queue;          // (start, stop), oldest first
  Position earliest_ = kNone;
  std::vector<Index>& kept_ = memo_->kept;
  Position begin_;  // the offset of the first element
  Position plainUntil_;  // where the plain walk makes the tables
  std::unique_ptr<RankTables>& tables_ = memo_->tables;
  RState* x_ = nullptr;  // the walk state, while walking the tables
  std::vector<Position>& regs_ = memo_->regs;
  bool finished_ = false;
  std::int64_t runBytes_ = 0;  // bytes the table walk's runs stepped over
  std::int64_t runCalls_ = 0;  // and the runs
};

template <class C>
MatchList runNC(const Regex& r, Position offset, char32_t previous, C cur, std::int64_t plain = kPlainElements,
                bool warm = true) {
  auto run = std::make_shared<detail::KeptRun<RunNC<C>>>(r, offset, previous, std::move(cur), plain, warm);
  return MatchList::fromProducer([run] { return run->run.next(); });
}

template <class C>
void eachNC(const Regex& r, Position offset, char32_t previous, C cur, const WholeMatchFn& use,
            std::int64_t plain = kPlainElements, bool warm = true) {
  RunNC<C>(r, offset, previous, std::move(cur), plain, warm).eachRest(use);
}

/// Every match of the input to `use`, none when the tester rules it out.
template <class In>
void eachOf(const Regex& r, Position offset, char32_t previous, const In& input, const WholeMatchFn& use) {
  RunNC<decltype(detail::cursorFor(input))> run(r, offset, previous, detail::cursorFor(input));
  if (!run.ruledOut(input)) run.eachRest(use);
}

/// The first match of the input, none when the tester rules it out.
template <class In>
std::optional<std::pair<Position, std::int64_t>> firstOf(const Regex& r, Position offset, char32_t previous,
                                                          const In& input) {
  RunNC<decltype(detail::cursorFor(input))> run(r, offset, previous, detail::cursorFor(input));
  if (run.ruledOut(input)) return std::nullopt;
  return run.first();
}

template <class C>
MatchList runNCFA(const Regex& r, Position offset, C cur) {
  const MakeTest::TestFn<C> test = &MakeTest::test_singleline<C>;
  std::optional<Position> lastAccept;
  Position o = offset;
  char32_t previous = U'\n';
  const DT* dt = &d_dt(regex_dfa(r));
  std::optional<detail::DirectSteps> direct;  // past the DFA's budget (dt null)
  for (;;) {
    const auto holds = [&](WhichTest t) { return test(t, o, previous, cur); };
    const DTSimple* s = dt ? &detail::resolve(*dt, holds) : nullptr;
    if (s ? !platform::intmap::null(s->dt_win) : direct->accepts(holds)) lastAccept = o;
    const std::optional<char32_t> c = cur.step();
    if (!c) break;
    if (s) {
      const Transition& tr = detail::transitionFor(*s, *c);
      if (const DFA next = Budget::singleWithin(tr)) {
        if (d_id(next).empty()) break;
        dt = &d_dt(next);
      } else {
        if (!direct) direct.emplace(r, true);
        direct->ids = Budget::targetKeys(tr, true);
        dt = nullptr;
      }
    } else {
      direct->step(*c);
    }
    if (!dt) {
      if (direct->ids.empty()) break;
      if (const DFA d = direct->built()) dt = &d_dt(d);
    }
    o = detail::nextPosition(o);
    previous = *c;
  }
  if (!lastAccept) return MatchList();
  std::vector<MatchArray> one{wholeMatch(offset, *lastAccept)};
  return MatchList::fromProducer([one = std::move(one), done = false]() mutable {
    if (done) return std::vector<MatchArray>{};
    done = true;
    return std::move(one);
  });
}
}  // namespace


namespace Engine_NC {
#define OSTREL_ENGINE_DEF(In)                                                                                    \
  MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input) {            \
    return runNC(r, offset, previous, RirIZO::detail::cursorFor(input));                                         \
  }                                                                                                              \
  void eachMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input,                   \
                 const WholeMatchFn& use) {                                                                      \
    eachOf(r, offset, previous, input, use);                                                                     \
  }                                                                                                              \
  std::optional<std::pair<Common::Position, std::int64_t>> firstMatch(const Common::Regex& r,                     \
                                                                      Common::Position offset, char32_t previous, \
                                                                      In input) {                                \
    return firstOf(r, offset, previous, input);                                                                  \
  }                                                                                                              \
  MatchList detail::execMatchAfter(const Common::Regex& r, Common::Position offset, char32_t previous, In input, \
                                   std::int64_t plain) {                                                         \
    return runNC(r, offset, previous, RirIZO::detail::cursorFor(input), plain, false);                                \
  }                                                                                                              \
  void detail::eachMatchAfter(const Common::Regex& r, Common::Position offset, char32_t previous, In input,      \
                              const WholeMatchFn& use, std::int64_t plain) {                                     \
    eachNC(r, offset, previous, RirIZO::detail::cursorFor(input), use, plain, false);                                \
  }
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DEF)
#undef OSTREL_ENGINE_DEF
}  // namespace Engine_NC

namespace Engine_NC_FA {
#define OSTREL_ENGINE_DEF(In)                                                                \
  MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t, In input) { \
    return runNCFA(r, offset, RirIZO::detail::cursorFor(input));                                     \
  }
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DEF)
#undef OSTREL_ENGINE_DEF
}  // namespace Engine_NC_FA

}  // namespace Text::Regex::ZOVI::RirIZO
