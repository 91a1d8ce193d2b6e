// The two engines without groups: all matches (Engine_NC) and the one match
// at the front (Engine_NC_FA). Each is one template over the cursors,
// instantiated here for every input kind.
#include <Text/Regex/ZOVI/RirIZO/Engine_NC.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC_FA.hpp>

#include "Walk.hpp"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::RirIZO {

namespace {
using namespace Common;

using detail::kNone;

/// One call of the all-matches engine: the walk, suspended between batches.
template <class C>
class RunNC {
 public:
  RunNC(const Regex& r, Position offset, char32_t previous, C cur)
      : regex_(r),
        test_(MakeTest::modeTest<C>(multiline(regex_compOptions(r)))),
        low_(regex_b_index(r).first),
        init_(regex_init(r)),
        multiline_(multiline(regex_compOptions(r))),
        idle_(init_),
        cur_(std::move(cur)),
        o_(offset),
        previous_(previous),
        dfa_(regex_dfa(r)) {
    const auto [lo, hi] = regex_b_index(r);
    const std::size_t n = hi < lo ? 0 : static_cast<std::size_t>(hi - lo + 1);
    a_.assign(n, -1);
    b_.assign(n, -1);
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

 private:
  /// Walks to the next point where matches can be released: gives the
  /// bound below which the queued matches are final, kNone at the end of
  /// the input.
  Position walk() {
    for (;;) {
      const DTSimple* s = &resolveAt(dfa_);
      if (!platform::intmap::null(s->dt_win)) {
        s = &examine(*s);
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
      const Transition& tr = detail::transitionFor(*s, *c);
      const DFA d2 = trans_many(tr);
      const Position o1 = detail::nextPosition(o_);
      Position m = kNone;
      const std::vector<FlatHow>& how = flatHow(tr);
      for (std::size_t i = 0; i < how.size();) {
        const Index dest = how[i].dest;
        Position v = kNone;
        for (; i < how.size() && how[i].dest == dest; ++i)
          v = std::min(v, how[i].source < 0 ? o1 : at(a_, how[i].source));
        at(b_, dest) = v;
        m = std::min(m, v);
      }
      std::swap(a_, b_);
      dfa_ = d2;
      o_ = o1;
      previous_ = *c;
      if (m > earliest_) return m;
    }
  }

  Position& at(std::vector<Position>& v, Index k) { return v[static_cast<std::size_t>(k - low_)]; }

  /// The node of d at the current element; a tree that tests only line
  /// starts is decided without asking the tests.
  const DTSimple& resolveAt(DFA d) {
    const LineStartNodes& ls = detail::lineStartNodes(d);
    if (ls.elsewhere) return *((multiline_ ? previous_ == U'\n' : o_ == 0) ? ls.atStart : ls.elsewhere);
    return resolveHere(d_dt(d));
  }
  const DTSimple& resolveHere(const DT& dt) {
    return detail::resolve(dt, [&](WhichTest t) { return test_(t, o_, previous_, cur_); });
  }

  /// Records the matches that end here and drops the attempts they overlap;
  /// gives the node the walk goes on from.
  const DTSimple& examine(const DTSimple& s) {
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
      return s;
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
    if (!rebuild) return s;
    kept_.clear();
    for (const Index k : ids) {
      const Position v = at(a_, k);
      if (k == init_ || v <= first || v >= o_) kept_.push_back(k);
    }
    dfa_ = regex_trie(regex_).lookupAsc(std::span<const Index>(kept_));
    return resolveHere(d_dt(dfa_));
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

  Regex regex_;  // keeps the states alive
  MakeTest::TestFn<C> test_;
  Index low_;
  Index init_;
  bool multiline_;
  detail::IdleBytes idle_;
  C cur_;
  Position o_;
  char32_t previous_;
  DFA dfa_;
  std::vector<Position> a_, b_;                    // the current and the next beginnings
  Queue queue_;                                    // (start, stop), oldest first
  Position earliest_ = kNone;
  std::vector<Index> kept_;
  bool finished_ = false;
};

template <class C>
MatchList runNC(const Regex& r, Position offset, char32_t previous, C cur) {
  auto run = std::make_shared<RunNC<C>>(r, offset, previous, std::move(cur));
  return MatchList::fromProducer([run] { return run->next(); });
}

template <class C>
void eachNC(const Regex& r, Position offset, char32_t previous, C cur, const WholeMatchFn& use) {
  RunNC<C>(r, offset, previous, std::move(cur)).eachRest(use);
}

template <class C>
MatchList runNCFA(const Regex& r, Position offset, C cur) {
  const MakeTest::TestFn<C> test = &MakeTest::test_singleline<C>;
  std::optional<Position> lastAccept;
  Position o = offset;
  char32_t previous = U'\n';
  const DT* dt = &d_dt(regex_dfa(r));
  for (;;) {
    const DTSimple& s = detail::resolve(*dt, [&](WhichTest t) { return test(t, o, previous, cur); });
    if (!platform::intmap::null(s.dt_win)) lastAccept = o;
    const std::optional<char32_t> c = cur.step();
    if (!c) break;
    const DFA next = trans_single(detail::transitionFor(s, *c));
    if (d_id(next).empty()) break;
    o = detail::nextPosition(o);
    previous = *c;
    dt = &d_dt(next);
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
#define OSTREL_ENGINE_DEF(In)                                                                \
  MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input) { \
    return runNC(r, offset, previous, detail::cursorFor(input));                             \
  }                                                                                          \
  void eachMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input,  \
                 const WholeMatchFn& use) {                                                  \
    eachNC(r, offset, previous, detail::cursorFor(input), use);                              \
  }
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DEF)
#undef OSTREL_ENGINE_DEF
}  // namespace Engine_NC

namespace Engine_NC_FA {
#define OSTREL_ENGINE_DEF(In)                                                                \
  MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t, In input) { \
    return runNCFA(r, offset, detail::cursorFor(input));                                     \
  }
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DEF)
#undef OSTREL_ENGINE_DEF
}  // namespace Engine_NC_FA

}  // namespace Text::Regex::ZOVI::RirIZO
