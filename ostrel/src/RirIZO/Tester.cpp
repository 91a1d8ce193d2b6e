#include <Text/Regex/ZOVI/RirIZO/Tester.hpp>

#include "../StateBudget.hpp"
#include "RunCache.hpp"
#include "Walk.hpp"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Text::Regex::ZOVI::RirIZO::Tester {

namespace {
using namespace Common;

/// The walk's steps over strict bytes as a table, kept with the expression
/// between calls (RunCache.hpp): one row per Simple' node reached, each
/// byte's entry the row of the node the step leads to, filled on first
/// use. A step whose next node depends on tests other than the beginning of
/// a line (which the byte just read decides) is left to the general walk.
/// A row is named by its key, its offset in bytes into `rows` (the walk
/// adds it to the rows' address and multiplies nothing).
struct TestMemo final : Common::detail::RunMemo {
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;  // not yet worked out
  static constexpr std::uint32_t kGeneral = 0xFFFFFFFE;  // the general walk decides
  static constexpr std::uint32_t kDead = 0xFFFFFFFD;     // the anchored walk can match no more
  static constexpr std::size_t kMaxRows = 4096;  // some 5 MB
  struct Row {
    bool special = false;  // accepting, or exits > 0: the walk looks closer
    bool accepting;
    // When every byte but at most four comes back to the row: how many
    // leave it (the walk steps to the next of them sixteen bytes at a
    // time), else 0.
    std::uint8_t exits = 0;
    std::array<std::uint8_t, 4> leave{};
    __m128i leaving[4] = {};  // each of `leave` in every lane
    // When `pairs` is set, the bytes (up to eight, each in every lane) that
    // may follow one of `leave` without the step after it coming back to
    // this row, `leave` among them: a leaving byte followed by none of
    // them comes back here after the two, so the skip passes over both.
    std::uint8_t pairs = 0;
    // The first 256 skips and the bytes they passed over: a row whose skips
    // average under sixteen bytes is stepped byte by byte from then on.
    std::uint16_t skips = 0;
    std::uint32_t skipped = 0;
    __m128i following[8] = {};
    const DTSimple* node;
    DFA d;
    std::array<std::uint32_t, 256> next;  // keys
  };
  TestMemo(DFA s, bool anchored, bool multiline) : start(s), anchored(anchored), multiline(multiline) {}
  DFA start;
  bool anchored, multiline;
  std::vector<Row> rows;
  std::unordered_map<const DTSimple*, std::uint32_t> keys;
  std::uint32_t startRow = kUnknown;  // at the first element: kGeneral when the tests decide

  static constexpr std::uint32_t keyOf(std::size_t index) noexcept {
    return static_cast<std::uint32_t>(index * sizeof(Row));
  }
  Row& at(std::uint32_t key) noexcept { return rows[key / sizeof(Row)]; }

  std::uint32_t rowOf(DFA d, const DTSimple* s) {
    if (auto it = keys.find(s); it != keys.end()) return it->second;
    if (rows.size() >= kMaxRows) return kGeneral;
    const std::uint32_t key = keyOf(rows.size());
    Row& r = rows.emplace_back();
    r.next.fill(kUnknown);
    r.d = d;
    r.node = s;
    r.accepting = !platform::intmap::null(s->dt_win);
    r.special = r.accepting;
    keys.emplace(s, key);
    return key;
  }
  /// The node of d after the element c (position 1 or later), null when
  /// the tree asks more than the beginning of a line.
  const DTSimple* nodeAfter(DFA d, char32_t c) const {
    if (const DTSimple* s = asSimple(d_dt(d))) return s;
    const LineStartNodes& ls = detail::lineStartNodes(d);
    if (!ls.elsewhere) return nullptr;
    // An anchored walk takes the single-line rules: past the first element
    // no line begins.
    return !anchored && multiline && c == U'\n' ? ls.atStart : ls.elsewhere;
  }
  [[gnu::noinline]] std::uint32_t fill(std::uint32_t key, std::uint8_t c) {
    const std::uint32_t to = step(key, c);
    if (to == key) findExit(key);
    return to;
  }
  /// Works out the entry for c of the row at key.
  std::uint32_t step(std::uint32_t key, std::uint8_t c) {
    const Transition& tr = detail::transitionFor(*at(key).node, c);
    const DFA next = anchored ? Budget::singleWithin(tr) : Budget::manyWithin(tr);
    std::uint32_t to = kDead;
    if (!next) {
      to = kGeneral;  // past the budget: the general walk steps without the state
    } else if (!anchored || !d_id(next).empty()) {
      const DTSimple* s = nodeAfter(next, c);
      to = s ? rowOf(next, s) : kGeneral;
    }
    at(key).next[c] = to;  // rows may have moved: index again
    return to;
  }
  /// A row some byte leads back to: its other entries are worked out now,
  /// once (bytes the inputs never hold would otherwise keep it from being
  /// skipped over), and the bytes that leave it found.
  void findExit(std::uint32_t key) {
    for (unsigned b = 0; b < 256; ++b)
      if (at(key).next[b] == kUnknown) step(key, static_cast<std::uint8_t>(b));
    Row& r = at(key);
    std::uint8_t n = 0;
    for (unsigned b = 0; b < 256; ++b) {
      if (r.next[b] == key) continue;
      if (n == r.leave.size()) return;  // too many
      r.leave[n++] = static_cast<std::uint8_t>(b);
    }
    for (std::uint8_t k = n; k < r.leave.size(); ++k) r.leave[k] = r.leave[0];
    for (std::size_t k = 0; k < r.leave.size(); ++k) r.leaving[k] = _mm_set1_epi8(static_cast<char>(r.leave[k]));
    r.exits = n;
    r.special = true;
    findPairs(key);
  }
  /// The bytes that may follow a byte leaving the row at key without the
  /// walk coming back to it after the two (Row::following), when there are
  /// few enough and no row reached on the first of the two accepts.
  void findPairs(std::uint32_t key) {
    std::array<bool, 256> follows{};
    for (std::uint8_t k = 0; k < at(key).exits; ++k) {
      const std::uint8_t x = at(key).leave[k];
      follows[x] = true;
      const std::uint32_t via = at(key).next[x];
      if (via >= kDead || at(via).accepting) return;
      for (unsigned b = 0; b < 256; ++b) {
        if (at(via).next[b] == kUnknown) step(via, static_cast<std::uint8_t>(b));
        if (at(via).next[b] != key) follows[b] = true;
      }
    }
    Row& r = at(key);
    std::uint8_t n = 0;
    std::array<std::uint8_t, 8> bytes{};
    for (unsigned b = 0; b < 256; ++b) {
      if (!follows[b]) continue;
      if (n == bytes.size()) return;  // too many
      bytes[n++] = static_cast<std::uint8_t>(b);
    }
    for (std::uint8_t k = 0; k < bytes.size(); ++k)
      r.following[k] = _mm_set1_epi8(static_cast<char>(bytes[k < n ? k : 0]));
    r.pairs = n;
  }
  /// Counts a skip of n bytes over row r while its first 256 are counted.
  static void countSkip(Row& r, std::ptrdiff_t n) noexcept {
    r.skipped += static_cast<std::uint32_t>(n);
    if (++r.skips == 256 && r.skipped < 256 * 16) {
      r.exits = 0;
      r.pairs = 0;
      r.special = r.accepting;
    }
  }
  /// The lanes of the sixteen bytes at `at` that leave row r.
  static __m128i leavingIn(const Row& r, const std::uint8_t* at) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i ab = _mm_or_si128(_mm_cmpeq_epi8(v, r.leaving[0]), _mm_cmpeq_epi8(v, r.leaving[1]));
    const __m128i cd = _mm_or_si128(_mm_cmpeq_epi8(v, r.leaving[2]), _mm_cmpeq_epi8(v, r.leaving[3]));
    return _mm_or_si128(ab, cd);
  }
  /// The first byte in [q, end) that leaves row r (end when none); the
  /// input begins at `begin`.
  static const std::uint8_t* skipToExit(const Row& r, const std::uint8_t* begin, const std::uint8_t* q,
                                        const std::uint8_t* end) noexcept {
    if (r.pairs && end - begin > 16) return skipPairs(r, q, end);
    if (r.exits == 1) {
      const void* hit = std::memchr(q, r.leave[0], static_cast<std::size_t>(end - q));
      return hit ? static_cast<const std::uint8_t*>(hit) : end;
    }
    const auto hits = [&r](const std::uint8_t* at) {
      return static_cast<unsigned>(_mm_movemask_epi8(leavingIn(r, at)));
    };
    for (; end - q >= 16; q += 16)
      if (const unsigned m = hits(q)) return q + __builtin_ctz(m);
    if (q == end) return end;
    if (end - begin >= 16) {
      // The last sixteen bytes of the input, less those before q.
      const unsigned m = hits(end - 16) >> (16 - (end - q));
      return m ? q + __builtin_ctz(m) : end;
    }
    const std::uint32_t self = r.next[*q];
    while (q != end && r.next[*q] == self) ++q;
    return q;
  }
  /// The first position in [q, end - 1) where a byte leaving row r is
  /// followed by one of r's `following`, else end - 1 when the last byte
  /// leaves r, else end; sixteen positions at a time, the byte at q coming
  /// back to r and the input holding more than sixteen bytes before end.
  /// The walk is in row r at every position it stops at: a pair passed
  /// over ends on a byte that leaves nothing, which steps from row r as
  /// from the row between the two.
  static const std::uint8_t* skipPairs(const Row& r, const std::uint8_t* q,
                                       const std::uint8_t* end) noexcept {
    const std::uint32_t self = r.next[*q];
    const auto last = [&] { return r.next[end[-1]] == self ? end : end - 1; };
    const auto hits = [&r](const std::uint8_t* at) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
      __m128i f = _mm_cmpeq_epi8(w, r.following[0]);
      for (std::uint8_t k = 1; k < 8; ++k) f = _mm_or_si128(f, _mm_cmpeq_epi8(w, r.following[k]));
      return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(leavingIn(r, at), f)));
    };
    for (; end - q > 16; q += 16)
      if (const unsigned m = hits(q)) return q + __builtin_ctz(m);
    if (end - q < 2) return last();
    // Positions [end - 17, end - 1), less those before q.
    const unsigned m = hits(end - 17) >> (17 - (end - q));
    return m ? q + __builtin_ctz(m) : last();
  }
};

/// The walk from the tree `dt` (null: from the NFA states `ids`, past the
/// budget) at position `index` after `previous`.
template <class C>
bool generalWalk(const Regex& r, C& cur, const DT* dt, Index index, char32_t previous,
                 std::vector<Index> ids = {}) {
  const bool anchored = regex_isFrontAnchored(r);
  // Away from the front the line anchors follow the regex's option; an
  // anchored walk can only be at the front and takes the single-line rules.
  const MakeTest::TestFn<C> test = anchored ? &MakeTest::test_singleline<C> : MakeTest::modeTest<C>(multiline(regex_compOptions(r)));
  std::optional<detail::DirectSteps> direct;
  if (!dt) {
    direct.emplace(r, anchored);
    direct->ids = std::move(ids);
  }
  for (;;) {
    const auto holds = [&](WhichTest t) { return test(t, index, previous, cur); };
    if (dt) {
      const DTSimple& s = detail::resolve(*dt, holds);
      if (!platform::intmap::null(s.dt_win)) return true;
      const std::optional<char32_t> c = cur.step();
      if (!c) return false;
      const Transition& tr = detail::transitionFor(s, *c);
      const DFA next = anchored ? Budget::singleWithin(tr) : Budget::manyWithin(tr);
      index = 1;
      previous = *c;
      if (next) {
        if (anchored && d_id(next).empty()) return false;
        dt = &d_dt(next);
        continue;
      }
      if (!direct) direct.emplace(r, anchored);
      direct->ids = Budget::targetKeys(tr, anchored);
      dt = nullptr;
    } else {
      if (direct->accepts(holds)) return true;
      const std::optional<char32_t> c = cur.step();
      if (!c) return false;
      direct->step(*c);
      index = 1;
      previous = *c;
    }
    if (anchored && direct->ids.empty()) return false;
    if (const DFA d = direct->built()) dt = &d_dt(d);
  }
}

template <class C>
bool walk(const Regex& r, C cur) {
  return generalWalk(r, cur, &d_dt(regex_dfa(r)), 0, U'\n');
}

/// The table of the expression a thread tested last, kept with the thread:
/// a thread testing one expression again and again takes it without the
/// atomic hand-over of the expression's slots. The expression is known
/// again by its records' address, which cannot be taken by another while
/// `alive` holds their control block (and `alive` tells when they went).
/// Moving to another expression hands the table back to the slots of the
/// one it came from, when that one is still there.
struct ThreadTable {
  const Common::detail::RunCaches* caches = nullptr;
  std::weak_ptr<Common::detail::RunCaches> alive;
  std::unique_ptr<TestMemo> memo;
  ThreadTable() = default;
  ThreadTable(const ThreadTable&) = delete;
  ThreadTable& operator=(const ThreadTable&) = delete;
  ~ThreadTable() { handBack(); }
  void handBack() noexcept {
    if (memo)
      if (const std::shared_ptr<Common::detail::RunCaches> owner = alive.lock())
        owner->give(Common::detail::MemoKind::Test, std::move(memo));
    memo.reset();
    caches = nullptr;
    alive.reset();
  }
};
thread_local ThreadTable threadTable;

/// This thread's table for r (made, or taken from r's slots, when the
/// thread tested another expression last).
TestMemo& tableFor(const Regex& r, DFA start, bool anchored, bool lines) {
  ThreadTable& tt = threadTable;
  const auto fits = [&](const TestMemo& m) {
    return m.start == start && m.anchored == anchored && m.multiline == lines;
  };
  Common::detail::RunCaches* caches = r.regex_runs.get();
  if (tt.memo && tt.caches == caches && caches && !tt.alive.expired() && fits(*tt.memo)) [[likely]]
    return *tt.memo;
  tt.handBack();
  if (caches)
    if (std::unique_ptr<Common::detail::RunMemo> m = caches->take(Common::detail::MemoKind::Test)) {
      if (fits(static_cast<const TestMemo&>(*m))) tt.memo.reset(static_cast<TestMemo*>(m.release()));
    }
  if (!tt.memo) tt.memo = std::make_unique<TestMemo>(start, anchored, lines);
  tt.caches = caches;
  if (caches) tt.alive = r.regex_runs;
  return *tt.memo;
}

/// The walk over strict bytes through the expression's table; the general
/// walk takes over where the table leaves a step to it.
bool walkBytes(const Regex& r, const platform::ByteString& input) {
  const DFA start = regex_dfa(r);
  const bool anchored = regex_isFrontAnchored(r);
  const bool lines = multiline(regex_compOptions(r));
  TestMemo& t = tableFor(r, start, anchored, lines);
  if (t.startRow == TestMemo::kUnknown) {
    // At the first element every line anchor holds (the element before is
    // taken as a newline), so a tree asking only that resolves alike.
    const DTSimple* s = asSimple(d_dt(start));
    if (!s)
      if (const LineStartNodes& ls = detail::lineStartNodes(start); ls.atStart) s = ls.atStart;
    t.startRow = s ? t.rowOf(start, s) : TestMemo::kGeneral;
  }
  if (t.startRow == TestMemo::kGeneral) return walk(r, detail::cursorFor(input));
  const std::uint8_t* q = input.data();
  const std::uint8_t* const end = q + input.length();
  std::uint32_t key = t.startRow;
  char* rows = reinterpret_cast<char*>(t.rows.data());  // again after a fill, which may move them
  for (;;) {
    TestMemo::Row& row = *reinterpret_cast<TestMemo::Row*>(rows + key);
    if (row.special) [[unlikely]] {
      if (row.accepting) return true;
      if (q != end && row.next[*q] == key) {
        const std::uint8_t* const from = q;
        q = TestMemo::skipToExit(row, input.data(), q, end);
        if (row.skips < 256) TestMemo::countSkip(row, q - from);
      }
    }
    if (q == end) return false;
    std::uint32_t to = row.next[*q];
    if (to >= TestMemo::kDead) [[unlikely]] {
      if (to == TestMemo::kUnknown) {
        to = t.fill(key, *q);
        rows = reinterpret_cast<char*>(t.rows.data());
      }
      if (to == TestMemo::kDead) return false;
      if (to == TestMemo::kGeneral) {
        // The general walk goes on from the step on this byte.
        const char32_t c = *q;
        Input::BytesCursor cur(input);
        char32_t last = 0;
        cur.skip(q + 1 - input.data(), last);
        const Transition& tr = detail::transitionFor(*t.at(key).node, c);
        const DFA next = anchored ? Budget::singleWithin(tr) : Budget::manyWithin(tr);
        if (!next) return generalWalk(r, cur, nullptr, 1, c, Budget::targetKeys(tr, anchored));
        if (anchored && d_id(next).empty()) return false;
        return generalWalk(r, cur, &d_dt(next), 1, c);
      }
    }
    key = to;
    ++q;
  }
}

template <class In>
bool test(const Regex& r, const In& input) {
  if constexpr (std::is_same_v<In, platform::ByteString>)
    return walkBytes(r, input);
  else
    return walk(r, detail::cursorFor(input));
}
}  // namespace

#define OSTREL_TESTER_DEF(In) \
  bool matchTest(const Common::Regex& r, In input) { return test(r, input); }
OSTREL_FOR_EACH_INPUT(OSTREL_TESTER_DEF)
#undef OSTREL_TESTER_DEF

}  // namespace Text::Regex::ZOVI::RirIZO::Tester
