// The two capturing engines: all matches (Engine) and the one match at the
// front (Engine_FA). One template over the cursors, instantiated here for
// each cursor kind that cursorFor gives (Walk.hpp).
#include <Text/Regex/ZOVI/RirIZO/Engine.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_FA.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC_FA.hpp>

#include <Text/Regex/ZOVI/RirIZO/Scratch.hpp>
#include <Text/Regex/ZOVI/RirIZO/Winner.hpp>

#include "RunCache.hpp"
#include "Walk.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::RirIZO {

namespace {
using namespace Common;
using namespace Scratch;
using platform::Ordering;
using Winner::TagComparator;

using detail::kNone;

/// Engine::stepCopies's count.
thread_local std::uint64_t stepCopyCount = 0;

/// What a capturing engine's walk keeps between batches and every step of
/// it that does not read the input: the attempts, the tables of steps and
/// the winners. The walks themselves, which read through a cursor, are
/// CaptureRun's; this part is compiled once for every cursor kind.
class CaptureCore {
 protected:
  CaptureCore(const Regex& r, Position offset, char32_t previous, EngineModule m)
      : regex_(r),
        module_(m),
        low_(regex_b_index(r).first),
        tagLow_(regex_b_tags(r).first),
        init_(regex_init(r)),
        multiline_(multiline(regex_compOptions(r))),
        p_(offset),
        previous_(previous),
        dfa_(regex_dfa(r)),
        startNode_(Common::asSimple(d_dt(dfa_))) {
    orbits_ = !orbitTags_.empty();
    nTags_ = blank().count();
    a_ = &scratch_._s_1;
    b_ = &scratch_._s_2;
    recycle();
    spawn(*a_, init_, offset);
  }

 protected:
  MQ& queue() { return std::get<0>(scratch_._s_rest); }
  const TagArray& blank() { return std::get<1>(scratch_._s_rest).blank_pos; }
  ChoiceArray& which() { return std::get<2>(scratch_._s_rest); }
  std::size_t slot(Index k) const { return static_cast<std::size_t>(k - low_); }
  void put(const TagArray& a, Tag t, Position v) { a.unsafeWrite(t - tagLow_, v); }
  Position get(const TagArray& a, Tag t) { return a.unsafeRead(t - tagLow_); }

  const TagArray& arrayOf(MScratch& g, Index k) {
    std::unique_ptr<TagArray>& a = g.m_pos[slot(k)];
    if (!a) a = takeArray();
    return *a;
  }
  /// An array for a state's attempt: one an earlier run left, or a new one
  /// (its contents are overwritten either way).
  std::unique_ptr<TagArray> takeArray() {
    std::vector<std::unique_ptr<TagArray>>& free = memo_->freeArrays;
    if (free.empty()) return std::make_unique<TagArray>(newTagArray(regex_b_tags(regex_)));
    std::unique_ptr<TagArray> a = std::move(free.back());
    free.pop_back();
    return a;
  }
  /// The scratch as a fresh run finds it: no state holds an attempt (their
  /// arrays are kept for takeArray), every orbit log empty, no winner queued.
  void recycle() {
    for (MScratch* g : {a_, b_}) {
      for (std::unique_ptr<TagArray>& a : g->m_pos)
        if (a) memo_->freeArrays.push_back(std::move(a));
      if (orbits_)
        for (OrbitTable& o : g->m_orbit) o = OrbitTable{};
    }
    MQ& q = queue();
    q.mq_list.clear();
    q.mq_earliest = std::numeric_limits<Position>::max();
  }
  /// A fresh attempt in state k, beginning at `start`.
  void spawn(MScratch& g, Index k, Position start) {
    const TagArray& a = arrayOf(g, k);
    copyInto(blank(), a);
    put(a, 0, start);
    if (orbits_) g.m_orbit[slot(k)] = OrbitTable{};
  }
  /// The start state's attempt begins afresh at p (the walk is idle): after
  /// the first time only its start moves.
  void freshen() {
    if (idleFresh_) {
      put(*a_->m_pos[slot(init_)], 0, p_);
    } else {
      spawn(*a_, init_, p_);
      idleFresh_ = true;
    }
  }
  void apply(const TagArray& a, const Instructions& ins) {
    for (const auto& [t, act] : ins.newPos) {
      switch (act.kind) {
        case Action::Kind::SetPre: put(a, t, p_); break;
        case Action::Kind::SetPost: put(a, t, detail::nextPosition(p_)); break;
        case Action::Kind::SetVal: put(a, t, act.value); break;
      }
    }
  }
  /// Every tag of `from` into `to` (arrays of the same run, so of one size).
  void copyInto(const TagArray& from, const TagArray& to) const {
    std::copy_n(reinterpret_cast<const Position*>(from.bytes().data()), nTags_,
                reinterpret_cast<Position*>(to.bytes().data()));
  }
  /// An accepting attempt: its history where it stands, the instructions of
  /// its acceptance and the orbit log they give.
  struct Accepting {
    const TagArray* pos;
    const Instructions* ins;
    OrbitTable log;
  };
  /// The best accepting attempt, null when none takes part; with
  /// `splitEmpty` the empty ones (begun here) go to `empties_` instead.
  const Accepting* best(const platform::IntMap<Instructions>& win, bool splitEmpty) {
    wins_.clear();
    empties_.clear();
    for (const auto& [i, ins] : win) {
      const std::unique_ptr<TagArray>& pos = a_->m_pos[slot(i)];
      if (!pos) engineInternalError(module_, messages::newWinnerThenProceed1);
      if (splitEmpty && get(*pos, 0) >= p_) {
        empties_.push_back(Accepting{&*pos, &ins, {}});
      } else {
        const OrbitTable& log = a_->m_orbit[slot(i)];
        wins_.push_back(Accepting{&*pos, &ins, !orbits_ ? OrbitTable{} : ins.newOrbits ? applyOrbitChanges(*ins.newOrbits, p_, log) : log});
      }
    }
    if (wins_.empty()) return nullptr;
    const Accepting* b = &wins_.front();
    for (std::size_t k = 1; k < wins_.size(); ++k) {
      const Accepting& c = wins_[k];
      if (cmp_(p_, Winner::History{*b->pos, b->log}, newPos(*b->ins), Winner::History{*c.pos, c.log},
               newPos(*c.ins)) == Ordering::LT)
        b = &c;
    }
    return b;
  }
  /// A new array holding the attempt's history with its updates made.
  TagArray record(const Accepting& c) {
    TagArray w = freshArray();
    copyInto(*c.pos, w);
    apply(w, *c.ins);
    return w;
  }

  /// Winners at p: queue them, drop the attempts they overlap; gives the
  /// node the walk goes on from, null when the state changed (the caller
  /// resolves the new one).
  const DTSimple* winnersCore(const DTSimple& s) {
    MQ& q = queue();
    idleFresh_ = false;
    bool eliminated = false, respawn = false;
    if (const Accepting* b = best(s.dt_win, true)) {
      TagArray w = record(*b);
      const Position start = get(w, 0);
      pushWinner(std::move(w), q, &spare_);
      const std::vector<Index>& ids = d_ids(dfa_);
      auto inside = [&](Index k) {
        const std::unique_ptr<TagArray>& pos = a_->m_pos[slot(k)];
        if (!pos) engineInternalError(module_, messages::newWinnerThenProceed2);
        const Position sk = get(*pos, 0);
        return start < sk && sk < p_;
      };
      for (const Index k : ids) {
        if (inside(k)) {
          eliminated = true;
          respawn = respawn || k == init_;
        }
      }
      if (eliminated) {
        kept_.clear();
        for (const Index k : ids)
          if (!inside(k)) kept_.push_back(k);
      }
    }
    if (empties_.empty()) {
      if (const Instructions* ins = platform::intmap::find(init_, s.dt_win)) {
        TagArray e = freshArray();
        copyInto(blank(), e);
        put(e, 0, p_);
        apply(e, *ins);
        pushWinner(std::move(e), q, &spare_);
      }
    } else if (empties_.size() == 1) {
      pushWinner(record(empties_.front()), q, &spare_);
    } else {
      engineInternalError(module_, messages::newWinnerThenProceed3);
    }
    if (!eliminated) return &s;
    if (respawn) {
      // The start state's attempt begins again here, at the element the
      // walk reads next.
      spawn(*a_, init_, p_);
      kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), init_), init_);
    }
    dfa_ = transient_.state(std::span<const Index>(kept_));
    return nullptr;
  }

  /// One transition on the element at p into d2; gives the smallest start
  /// of the attempts it makes (general engine only).
  ///
  /// Every destination's choice reads the live generation only and writes
  /// the other one, so each destination is chosen and written in one go:
  /// the candidates are compared where they stand (no copies of their
  /// arrays or logs), and an orbit log is built anew only when the step's
  /// instructions change it.
  Position step(const Transition& tr, DFA d2, bool general) {
    if (!orbitTags_.empty() && p_ % 100 == 99) Winner::compressOrbits(*a_, d_id(dfa_), p_, orbitTags_, low_, module_);
    idleFresh_ = false;
    const std::vector<FlatHow>& how = flatHow(tr);
    const std::size_t n = how.size();

    Position m = kNone;
    for (std::size_t i = 0; i < n;) {
      const Index d = how[i].dest;
      std::size_t j = i + 1;
      while (j < n && how[j].dest == d) ++j;
      if (how[i].source < 0) {  // no source: a fresh attempt begins after this element
        i = j;
        if (!general) continue;
        spawn(*b_, d, detail::nextPosition(p_));
        m = std::min(m, get(*b_->m_pos[slot(d)], 0));
        continue;
      }
      for (std::size_t k = i; k < j; ++k)
        if (!a_->m_pos[slot(how[k].source)]) missingSource(how[k].source, d2, d);
      // The best source: the first, replaced by each later one that ranks above it.
      const FlatHow* best = &how[i];
      const TagArray* bestPos = &*a_->m_pos[slot(best->source)];
      const OrbitTable* bestLog = &logAfter(*best, bestLog_);
      for (std::size_t k = i + 1; k < j; ++k) {
        const FlatHow& c = how[k];
        const TagArray& cPos = *a_->m_pos[slot(c.source)];
        const OrbitTable& cLog = logAfter(c, candLog_);
        if (cmp_(p_, Winner::History{*bestPos, *bestLog}, newPos(*best->instructions), Winner::History{cPos, cLog},
                 newPos(*c.instructions)) == Ordering::LT) {
          best = &c;
          bestPos = &cPos;
          if (&cLog == &candLog_) {
            std::swap(bestLog_, candLog_);
            bestLog = &bestLog_;
          } else {
            bestLog = &cLog;
          }
        }
      }
      i = j;
      const TagArray& to = arrayOf(*b_, d);
      ++stepCopyCount;
      copyInto(*bestPos, to);
      apply(to, *best->instructions);
      if (orbits_) b_->m_orbit[slot(d)] = *bestLog;
      m = std::min(m, get(to, 0));
    }

    std::swap(a_, b_);
    return m;
  }
  struct HandOver;  // below: steps whose choices are known beforehand

  /// A step of the front-anchored walk (no fresh attempts). When one
  /// attempt goes on to one state, its array is handed over to that state
  /// and updated there; otherwise by the step's hand-over (`stepHanded`; as
  /// `step` where orbit logs are kept).
  void stepFront(const Transition& tr, DFA d2) {
    if (const FlatHow* one = lone(flatHow(tr)))
      stepLone(*one, d2);
    else if (!orbits_)
      stepHanded(handOverOf(tr), d2);
    else
      step(tr, d2, false);
  }
  /// Whether the one attempt of a front walk ends on `tr` (false past the
  /// DFA's budget, where that is not known).
  static bool dies(const Transition& tr) {
    const DFA d = Budget::singleWithin(tr);
    return d && d_ids(d).empty();
  }
  /// The entry of the one attempt a front walk's step takes on, if it takes
  /// on one alone (fresh attempts left out).
  static const FlatHow* lone(const std::vector<FlatHow>& how) {
    const FlatHow* one = nullptr;
    for (const FlatHow& h : how) {
      if (h.source < 0) continue;
      if (one) return nullptr;
      one = &h;
    }
    return one;
  }
  /// The step of `one` alone into d2: its array handed over and updated.
  void stepLone(const FlatHow& one_, DFA d2) {
    const FlatHow* one = &one_;
    if (orbits_ && p_ % 100 == 99) Winner::compressOrbits(*a_, d_id(dfa_), p_, orbitTags_, low_, module_);
    const std::size_t from = slot(one->source), into = slot(one->dest);
    if (!a_->m_pos[from]) missingSource(one->source, d2, one->dest);
    if (orbits_) b_->m_orbit[into] = logAfter(*one, bestLog_);
    std::swap(a_->m_pos[from], b_->m_pos[into]);
    apply(*b_->m_pos[into], *one->instructions);
    std::swap(a_, b_);
  }

  struct AloneNode;  // below: the steps taken alone

  /// What a front walk's step on c from node s leads to, kept per run in a
  /// table (a walk of many matches takes the same steps again and again):
  /// the next state, the transition and its lone entry, if any. The table
  /// starts small and grows (emptied) while misses outnumber its entries,
  /// up to kMaxMoves, so a short run pays for a small one only.
  struct FrontMove {
    const DTSimple* node = nullptr;
    char32_t c = 0;
    DFA next;
    const Transition* tr = nullptr;
    const FlatHow* one = nullptr;
    const DTSimple* node2 = nullptr;  // the next state's node when its tree tests nothing
    AloneNode* alone2 = nullptr;  // node2's steps alone, if it has them
    const HandOver* hand = nullptr;  // the step worked out, when it takes on more than one attempt
  };
  const FrontMove& moveFor(const DTSimple& s, char32_t c) {
    if (const FrontMove& m = moves_[moveSlot(s, c)]; m.node == &s && m.c == c) [[likely]]
      return m;
    return newMove(s, c);
  }
  std::size_t moveSlot(const DTSimple& s, char32_t c) const {
    const std::uint64_t key = (reinterpret_cast<std::uintptr_t>(&s) >> 4) ^ (std::uint64_t{c} * 0x9E3779B1u);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> moveShift_);
  }
  [[gnu::noinline]] const FrontMove& newMove(const DTSimple& s, char32_t c) {
    if (++moveMisses_ > moves_.size() && moves_.size() < kMaxMoves) {
      moves_.assign(moves_.size() * 8, FrontMove{});
      moveShift_ -= 3;
      moveMisses_ = 0;
    }
    const Transition& tr = detail::transitionFor(s, c);
    if (transient_.made(dfa_) || !Budget::singleWithin(tr)) {
      // Past the DFA's budget: worked out for this step alone, kept nowhere.
      const DFA next = transient_.single(tr);
      const DTSimple* node2 = Common::asTesting(d_dt(next)) ? nullptr : Common::asSimple(d_dt(next));
      const FlatHow* one = lone(flatHow(tr));
      passingHand_ = one || orbits_ ? nullptr : makeHandOver(tr);
      passing_ = FrontMove{&s, c, next, &tr, one, node2, nullptr, passingHand_.get()};
      return passing_;
    }
    FrontMove& m = moves_[moveSlot(s, c)];
    const DFA next = trans_single(tr);
    const FlatHow* one = lone(flatHow(tr));
    const DTSimple* node2 = Common::asTesting(d_dt(next)) ? nullptr : Common::asSimple(d_dt(next));
    m = FrontMove{&s, c, next, &tr, one, node2,
                  orbits_ || !node2 || d_ids(next).size() != 1 ? nullptr : aloneNode(*node2, next),
                  one || orbits_ ? nullptr : &handOverOf(tr)};
    return m;
  }

  /// Steps of a walk where one attempt goes on alone, kept per node and
  /// distinct transition: from a state of one NFA state, on an element that
  /// takes that attempt alone into a state of one NFA state whose tree tests
  /// nothing. Such a step is its tag writes and nothing else: the attempt's
  /// array stays where it is (no hand-over, no generations) and takes the
  /// writes in place; it moves to its final state's slot once the run of
  /// such steps ends. Only walks without orbit logs take them.
  struct AloneWrite {
    std::int64_t at;  // offset in the tag array
    Position mask;    // all ones: the write is p + add; zero: add alone
    Position add;
    friend bool operator==(const AloneWrite&, const AloneWrite&) = default;
  };
  /// Makes the writes [w, end) into the tag array `arr` at position p.
  static void write(Position* arr, const AloneWrite* w, const AloneWrite* const end, Position p) {
    for (; w != end; ++w) arr[w->at] = (p & w->mask) + w->add;
  }
  struct AloneStep {
    AloneNode* to = nullptr;  // null: not such a step, or not yet worked out
    const AloneWrite* w = nullptr;
    std::uint32_t writes = 0;
    bool known = false;
  };
  /// The steps from a node on which every byte that keeps the attempt
  /// alive leads alike (to one state, with the same writes), one after the
  /// other: within a match, whatever its bytes, the walk takes them all, and
  /// only each tag's last write stays. Writes are relative to the position
  /// of the first step.
  struct Funnel {
    std::int64_t length = 0;
    std::vector<AloneWrite> writes;
    AloneNode* last = nullptr;
  };
  struct AloneNode {
    const DTSimple* node;
    DFA dfa;
    std::size_t slot;              // the one NFA state's
    const std::uint16_t* low;      // the node's flat table: byte to distinct transition
    std::vector<AloneStep> steps;  // per distinct transition
    bool accepts = false;          // some attempt accepts here
    std::array<const AloneStep*, 256> byByte = {};  // the steps found alone, by byte
    // Whether the node's only accepting attempt is its one state's, and the
    // instructions of its acceptance.
    enum class Accept : std::uint8_t { Unknown, One, Other } accept = Accept::Unknown;
    const Instructions* acceptance = nullptr;
    std::vector<AloneWrite> acceptWrites = {};  // its updates, as a step's writes
    std::unique_ptr<Funnel> funnel = nullptr;  // made on first need
  };
  struct AloneSteps {
    std::unordered_map<const DTSimple*, std::unique_ptr<AloneNode>> nodes;  // null: not one state alone
    std::deque<std::vector<AloneWrite>> writes;  // each step's own, made once
    const DTSimple* lastNode = nullptr;  // the last node asked for, most often the start's
    AloneNode* last = nullptr;
  };

  /// The table of node s of the current state, null when the state is not
  /// one NFA state alone.
  AloneNode* aloneNode(const DTSimple& s, DFA d) {
    if (&s == alone_.lastNode && alone_.last && alone_.last->dfa == d) [[likely]]
      return alone_.last;
    return findAloneNode(s, d);
  }
  [[gnu::noinline]] AloneNode* findAloneNode(const DTSimple& s, DFA d) {
    auto [it, fresh] = alone_.nodes.try_emplace(&s);
    if (fresh) {
      const std::vector<Index>& ids = d_ids(d);
      if (ids.size() == 1) {
        const FlatTable& t = flatTable(s);
        it->second = std::make_unique<AloneNode>(AloneNode{&s, d, slot(ids.front()), t.low,
                                                           std::vector<AloneStep>(t.targets.size()),
                                                           !platform::intmap::null(s.dt_win)});
      }
    }
    AloneNode* n = it->second.get();
    if (n && !(n->dfa == d)) n = nullptr;  // a node of another state: no such steps from here
    alone_.lastNode = &s;
    alone_.last = n;
    return n;
  }
  /// The tag updates of `ins` as writes, in order.
  std::vector<AloneWrite> writesOf(const Instructions& ins) const {
    std::vector<AloneWrite> ws;
    for (const auto& [t, act] : ins.newPos) {
      const std::int64_t at = t - tagLow_;
      switch (act.kind) {
        case Action::Kind::SetPre: ws.push_back(AloneWrite{at, -1, 0}); break;
        case Action::Kind::SetPost: ws.push_back(AloneWrite{at, -1, 1}); break;
        case Action::Kind::SetVal: ws.push_back(AloneWrite{at, 0, act.value}); break;
      }
    }
    return ws;
  }
  /// Step k of n, worked out on first need.
  [[gnu::noinline]] const AloneStep& aloneStep(AloneNode& n, std::size_t k) {
    AloneStep& st = n.steps[k];
    if (st.known) return st;
    st.known = true;
    const Transition& tr = *flatTable(*n.node).targets[k];
    const FlatHow* one = lone(flatHow(tr));
    if (!one || slot(one->source) != n.slot) return st;
    const DFA next = Budget::singleWithin(tr);
    if (!next) return st;  // past the DFA's budget
    const std::vector<Index>& ids = d_ids(next);
    const DTSimple* node2 = Common::asSimple(d_dt(next));
    if (ids.size() != 1 || ids.front() != one->dest || !node2) return st;
    AloneNode* to = aloneNode(*node2, next);
    if (!to) return st;
    const std::vector<AloneWrite>& ws = alone_.writes.emplace_back(writesOf(*one->instructions));
    st.writes = static_cast<std::uint32_t>(ws.size());
    st.w = ws.data();
    st.to = to;
    return st;
  }
  /// A step of a front walk without orbit logs (no fresh attempts), worked
  /// out once per transition (handOverOf): each destination's candidates,
  /// their slots and their updates as writes. When every
  /// destination has one source and no two share it (`direct`), the choices
  /// and counts are known beforehand: each source's array goes to its
  /// destination and takes its writes there.
  struct HandOver {
    struct Pass {
      std::size_t from, into;  // slots of the source and the destination
      Index source, dest;
      const Instructions* ins;
      std::uint32_t first, writes;  // the pass's writes in `writes`
    };
    struct Dest {
      std::uint32_t first, count;  // its candidates in `passes`
    };
    std::vector<Pass> passes;  // grouped by destination, in the transition's order
    std::vector<Dest> dests;
    std::vector<AloneWrite> writes;
    bool direct = true;
  };
  const HandOver& handOverOf(const Transition& tr) {
    auto [it, fresh] = memo_->handOvers.try_emplace(&tr);
    if (fresh) it->second = makeHandOver(tr);
    return *it->second;
  }
  std::unique_ptr<HandOver> makeHandOver(const Transition& tr) {
    const std::vector<FlatHow>& how = flatHow(tr);
    auto h = std::make_unique<HandOver>();
    std::vector<Index> sources;
    for (std::size_t i = 0; i < how.size();) {
      std::size_t j = i + 1;
      while (j < how.size() && how[j].dest == how[i].dest) ++j;
      if (how[i].source < 0) {  // a fresh attempt: none in a front walk
        i = j;
        continue;
      }
      h->direct = h->direct && j == i + 1 &&
                  std::find(sources.begin(), sources.end(), how[i].source) == sources.end();
      h->dests.push_back(HandOver::Dest{static_cast<std::uint32_t>(h->passes.size()), static_cast<std::uint32_t>(j - i)});
      for (; i < j; ++i) {
        const FlatHow& f = how[i];
        sources.push_back(f.source);
        const std::vector<AloneWrite> ws = writesOf(*f.instructions);
        h->passes.push_back(HandOver::Pass{slot(f.source), slot(f.dest), f.source, f.dest, f.instructions,
                                           static_cast<std::uint32_t>(h->writes.size()),
                                           static_cast<std::uint32_t>(ws.size())});
        h->writes.insert(h->writes.end(), ws.begin(), ws.end());
      }
    }
    return h;
  }
  /// A step of a front walk without orbit logs, as `step` makes it, by the
  /// hand-over worked out for its transition, at a position below the walk's
  /// end (so p + 1 needs no check). Each source's array is handed over, not
  /// copied, to the last destination that chose it: first every
  /// destination's best source is chosen (reading the live generation
  /// only), then each source's choosers are counted, and the writes copy for
  /// all of them but the last. Most often a source is chosen by one
  /// destination only, so a step costs its writes, not an array per state.
  void stepHanded(const HandOver& h, DFA d2) {
    idleFresh_ = false;
    const AloneWrite* const ws = h.writes.data();
    auto writePass = [&](const HandOver::Pass& ps, const TagArray& to) {
      write(reinterpret_cast<Position*>(to.bytes().data()), ws + ps.first, ws + ps.first + ps.writes, p_);
    };
    if (h.direct) {
      for (const HandOver::Pass& ps : h.passes) {
        std::unique_ptr<TagArray>& from = a_->m_pos[ps.from];
        if (!from) missingSource(ps.source, d2, ps.dest);
        std::unique_ptr<TagArray>& into = b_->m_pos[ps.into];
        std::swap(from, into);
        writePass(ps, *into);
      }
      std::swap(a_, b_);
      return;
    }
    std::vector<std::size_t>& chosen = chosen_;
    std::vector<std::uint32_t>& choosers = choosers_;
    if (choosers.size() < a_->m_pos.size()) choosers.resize(a_->m_pos.size());
    chosen.clear();
    const HandOver::Pass* const passes = h.passes.data();
    for (const HandOver::Dest& d : h.dests) {
      const std::size_t last = d.first + d.count;
      for (std::size_t k = d.first; k < last; ++k)
        if (!a_->m_pos[passes[k].from]) missingSource(passes[k].source, d2, passes[k].dest);
      std::size_t best = d.first;
      for (std::size_t k = d.first + 1; k < last; ++k) {
        if (cmp_(p_, Winner::History{*a_->m_pos[passes[best].from], noLog_}, newPos(*passes[best].ins),
                 Winner::History{*a_->m_pos[passes[k].from], noLog_}, newPos(*passes[k].ins)) == Ordering::LT)
          best = k;
      }
      chosen.push_back(best);
      ++choosers[passes[best].from];
    }
    for (const std::size_t best : chosen) {
      const HandOver::Pass& ps = passes[best];
      std::unique_ptr<TagArray>& from = a_->m_pos[ps.from];
      if (--choosers[ps.from] == 0) {  // its last chooser: no one reads it after this
        std::unique_ptr<TagArray>& into = b_->m_pos[ps.into];
        std::swap(from, into);
        writePass(ps, *into);
      } else {
        std::unique_ptr<TagArray>& into = b_->m_pos[ps.into];
        if (!into) into = takeArray();
        ++stepCopyCount;
        copyInto(*from, *into);
        writePass(ps, *into);
      }
    }
    std::swap(a_, b_);
  }

  /// At `end` on node n of a state of one NFA state whose only accepting
  /// attempt is that state's: the attempt's array with the updates of its
  /// acceptance made (as groupsOf gives it); null otherwise.
  const TagArray* acceptedAlone(AloneNode* n, Position end) {
    if (p_ != end) return nullptr;
    const std::unique_ptr<TagArray>& a = a_->m_pos[n->slot];
    if (!a || !acceptAlone(*n, *a, end)) return nullptr;
    return a.get();
  }
  /// The same for the attempt's array `a`: false when the acceptance needs
  /// the general comparison.
  bool acceptAlone(AloneNode& node, const TagArray& a, Position end) {
    AloneNode* n = &node;
    if (!acceptKind(*n)) return false;
    if (end == std::numeric_limits<Position>::max()) [[unlikely]] {
      apply(a, *n->acceptance);  // raises the successor's error where it is asked for
    } else {
      const AloneWrite* const w = n->acceptWrites.data();
      write(reinterpret_cast<Position*>(a.bytes().data()), w, w + n->acceptWrites.size(), end);
    }
    return true;
  }
  /// The start's node at p_ when the walk may begin with steps alone, else
  /// null; a start whose tree tests line starts alone has one of each.
  AloneNode* startAlone() {
    makeStart();
    return startAlone_[startLines_ && detail::atLineStart(multiline_, previous_, p_)];
  }
  void makeStart() {
    if (!startTried_) [[unlikely]] {
      startTried_ = true;
      const DFA d = regex_dfa(regex_);
      if (orbits_) {
      } else if (startNode_) {
        startAlone_[0] = aloneNode(*startNode_, d);
      } else if (const LineStartNodes& ls = detail::lineStartNodes(d); ls.elsewhere) {
        startAlone_[0] = aloneNode(*ls.elsewhere, d);
        startAlone_[1] = aloneNode(*ls.atStart, d);
        startLines_ = true;
      }
    }
  }
  // ---- groups fixed by the ends of the match ----
  //
  // Where every step from the start is taken alone, the tags the group table
  // reads may not depend on the path at all: each is blank, the start, or a
  // fixed distance back from the end, on every path from the start to every
  // state that accepts there. Then the groups of [start, end) follow from the
  // two ends, without a walk. Which it is comes from a walk over every state
  // the steps alone reach from the start on any byte (bounded: past
  // kSummaryNodes states, or where a step needs the general walk, there is
  // no such summary and every match is walked).
  static constexpr std::size_t kSummaryNodes = 64;
  /// A tag's value on every path so far.
  struct TagValue {
    enum class Kind : std::uint8_t { Unset, Fixed, Start, Back, Any } kind = Kind::Unset;
    Position v = 0;  // Fixed: the value; Back: how far back from the position reached
    friend bool operator==(const TagValue&, const TagValue&) = default;
  };
  static TagValue joined(const TagValue& a, const TagValue& b) {
    if (a.kind == TagValue::Kind::Unset) return b;
    if (b.kind == TagValue::Kind::Unset || a == b) return a;
    return TagValue{TagValue::Kind::Any, 0};
  }
  /// A tag fixed by the ends: (start & ofStart) + (end & ofEnd) + add.
  struct SpanWrite {
    std::int64_t at;
    Position ofStart, ofEnd, add;
  };
  struct SpanSummary {
    std::vector<SpanWrite> writes;
  };
  /// The summary for the start at p_, null when there is none.
  [[gnu::always_inline]] const SpanSummary* summaryAt() {
    makeStart();  // first: it finds whether the start tests line starts
    const std::size_t i = startLines_ && detail::atLineStart(multiline_, previous_, p_);
    if (!summaryTried_[i]) [[unlikely]] {
      summaryTried_[i] = true;
      if (startAlone_[i]) summary_[i] = summarize(*startAlone_[i]);
    }
    return summary_[i] ? &*summary_[i] : nullptr;
  }
  /// The offsets of the tags the group table reads: 0, 1 and every
  /// record's three; empty when one is out of range (left to the walk and
  /// its errors).
  std::vector<std::int64_t> tagsRead() const {
    std::vector<std::int64_t> read{0 - tagLow_, 1 - tagLow_};
    const auto& groups = regex_groups(regex_);
    for (std::int64_t g = 0; g < groups.count(); ++g)
      for (const GroupInfo& gi : groups.unsafeAt(g))
        for (const Tag t : {gi.flagTag, gi.startTag, gi.stopTag}) read.push_back(t - tagLow_);
    std::sort(read.begin(), read.end());
    read.erase(std::unique(read.begin(), read.end()), read.end());
    for (const std::int64_t at : read)
      if (at < 0 || at >= nTags_) return {};
    return read;
  }
  /// Before a summary is looked for, the first kProbes matches are walked,
  /// and each tag the groups read must have kept one of three relations to
  /// the ends in all of them (the same value, the same distance from the
  /// start, or from the end); where none held, no summary can exist, and
  /// none is looked for.
  static constexpr int kProbes = 4, kHopeless = kProbes + 1;
  void probe(const TagArray& g, Position start, Position end) {
    const Position* arr = reinterpret_cast<const Position*>(g.bytes().data());
    if (probes_ == 0) {
      probeTags_ = tagsRead();
      if (probeTags_.empty()) {
        probes_ = kHopeless;
        return;
      }
      probeFirst_.clear();
      for (const std::int64_t at : probeTags_) probeFirst_.push_back({arr[at], arr[at] - start, end - arr[at], 7});
    } else {
      for (std::size_t j = 0; j < probeTags_.size(); ++j) {
        ProbeTag& f = probeFirst_[j];
        const Position v = arr[probeTags_[j]];
        f.holds &= (v == f.value ? 1 : 0) | (v - start == f.fromStart ? 2 : 0) | (end - v == f.toEnd ? 4 : 0);
        if (!f.holds) {
          probes_ = kHopeless;
          return;
        }
      }
    }
    ++probes_;
  }
  std::optional<SpanSummary> summarize(AloneNode& start) {
    const std::vector<std::int64_t> read = tagsRead();
    if (read.empty()) return std::nullopt;
    const std::size_t nRead = read.size();
    auto indexOf = [&](std::int64_t at) -> std::ptrdiff_t {
      const auto it = std::lower_bound(read.begin(), read.end(), at);
      return it != read.end() && *it == at ? it - read.begin() : -1;
    };
    // Values on arrival, per state reached.
    std::unordered_map<AloneNode*, std::vector<TagValue>> values;
    std::vector<AloneNode*> work;
    {
      std::vector<TagValue> init(nRead);
      const Position* b = reinterpret_cast<const Position*>(blank().bytes().data());
      for (std::size_t j = 0; j < nRead; ++j)
        init[j] = read[j] == 0 - tagLow_ ? TagValue{TagValue::Kind::Start, 0} : TagValue{TagValue::Kind::Fixed, b[read[j]]};
      values.emplace(&start, std::move(init));
      work.push_back(&start);
    }
    auto write = [&](std::vector<TagValue>& vs, const AloneWrite& w, Position back) {
      if (const std::ptrdiff_t j = indexOf(w.at); j >= 0)
        vs[static_cast<std::size_t>(j)] = w.mask ? TagValue{TagValue::Kind::Back, back - w.add} : TagValue{TagValue::Kind::Fixed, w.add};
    };
    while (!work.empty()) {
      AloneNode* n = work.back();
      work.pop_back();
      std::vector<bool> seen(n->steps.size());
      for (unsigned b = 0; b < 256; ++b) {
        const std::size_t k = n->low[b];
        if (seen[k]) continue;
        seen[k] = true;
        const AloneStep& st = aloneStep(*n, k);
        if (!st.to) {
          // A step where the attempt dies is on no match's path; any other
          // needs the general walk.
          if (!dies(*flatTable(*n->node).targets[k])) return std::nullopt;
          continue;
        }
        std::vector<TagValue> next = values.at(n);
        for (TagValue& v : next)
          if (v.kind == TagValue::Kind::Back) ++v.v;  // one element further on
        for (std::uint32_t i = 0; i < st.writes; ++i) write(next, st.w[i], 1);  // p is one back
        auto [it, fresh] = values.try_emplace(st.to, nRead);
        bool changed = fresh;
        for (std::size_t j = 0; j < nRead; ++j) {
          const TagValue v = joined(it->second[j], next[j]);
          changed = changed || !(v == it->second[j]);
          it->second[j] = v;
        }
        if (values.size() > kSummaryNodes) return std::nullopt;
        if (changed) work.push_back(st.to);
      }
    }
    // The values at every state that accepts, with its updates made there.
    std::vector<TagValue> at(nRead);
    for (auto& [n, vs] : values) {
      if (platform::intmap::null(n->node->dt_win)) continue;  // no match ends here
      if (!acceptKind(*n)) return std::nullopt;
      std::vector<TagValue> done = vs;
      for (const AloneWrite& w : n->acceptWrites) write(done, w, 0);  // p is the end
      for (std::size_t j = 0; j < nRead; ++j) at[j] = joined(at[j], done[j]);
    }
    SpanSummary sum;
    for (std::size_t j = 0; j < nRead; ++j) {
      switch (at[j].kind) {
        case TagValue::Kind::Fixed: sum.writes.push_back(SpanWrite{read[j], 0, 0, at[j].v}); break;
        case TagValue::Kind::Start: sum.writes.push_back(SpanWrite{read[j], -1, 0, 0}); break;
        case TagValue::Kind::Back: sum.writes.push_back(SpanWrite{read[j], 0, -1, -at[j].v}); break;
        case TagValue::Kind::Unset:
        case TagValue::Kind::Any: return std::nullopt;
      }
    }
    return sum;
  }

  /// Whether n's only accepting attempt is its one state's (its acceptance
  /// then in n->acceptance and n->acceptWrites).
  bool acceptKind(AloneNode& n) {
    if (n.accept == AloneNode::Accept::Unknown) {
      n.accept = AloneNode::Accept::Other;
      const DTSimple& s = *n.node;
      if (flatTable(s).win.size() == 1) {
        const auto& [i, in] = *s.dt_win.begin();
        if (slot(i) == n.slot) {
          n.accept = AloneNode::Accept::One;
          n.acceptance = &in;
          n.acceptWrites = writesOf(in);
        }
      }
    }
    return n.accept == AloneNode::Accept::One;
  }
  static constexpr std::int64_t kFunnelSteps = 256;
  const Funnel& funnelOf(AloneNode& from) {
    if (from.funnel) [[likely]]
      return *from.funnel;
    from.funnel = std::make_unique<Funnel>();
    Funnel& f = *from.funnel;
    std::vector<std::pair<std::int64_t, AloneWrite>> last;  // per tag offset, its last write
    for (AloneNode* n = &from; f.length < kFunnelSteps;) {
      // The one step every byte that keeps the attempt alive takes, if any.
      const AloneStep* same = nullptr;
      bool alike = true;
      std::vector<bool> seen(n->steps.size());
      for (unsigned b = 0; b < 256 && alike; ++b) {
        const std::size_t k = n->low[b];
        if (seen[k]) continue;
        seen[k] = true;
        const AloneStep& st = aloneStep(*n, k);
        if (!st.to) {
          // The attempt dies: on no match's path; any other step needs the
          // general walk.
          alike = dies(*flatTable(*n->node).targets[k]);
        } else if (!same) {
          same = &st;
        } else {
          alike = st.to == same->to && std::equal(st.w, st.w + st.writes, same->w, same->w + same->writes);
        }
      }
      if (!alike || !same) break;
      for (const AloneWrite& w : std::span<const AloneWrite>(same->w, same->writes)) {
        const AloneWrite at{w.at, w.mask, w.mask ? w.add + f.length : w.add};
        auto it = std::find_if(last.begin(), last.end(), [&](const auto& e) { return e.first == w.at; });
        if (it == last.end())
          last.emplace_back(w.at, at);
        else
          it->second = at;
      }
      ++f.length;
      n = same->to;
      f.last = n;
    }
    for (const auto& [at, w] : last) f.writes.push_back(w);
    return f;
  }

  /// The orbit log a step from h's source gives: the source's own, or, when
  /// the step changes orbits, the changed one built in `scratch`.
  const OrbitTable& logAfter(const FlatHow& h, OrbitTable& scratch) {
    if (!orbits_) return noLog_;  // nothing reads the logs
    const OrbitTable& log = a_->m_orbit[slot(h.source)];
    if (!h.instructions->newOrbits) return log;
    scratch = applyOrbitChanges(*h.instructions->newOrbits, p_, log);
    return scratch;
  }
  [[noreturn]] void missingSource(Index source, DFA d2, Index d) {
    engineInternalError(module_, std::string(messages::findTrans1) + "(" + std::to_string(source) + "," +
                                     platform::show(d_id(d2)) + "," + std::to_string(d) + ")");
  }

  /// The match array of a winner's tags (the group table read once per
  /// expression).
  MatchArray matchArrayOf(const TagArray& pos) {
    if (!memo_->spans) [[unlikely]]
      memo_->spans.emplace(regex_groups(regex_), nTags_);
    return memo_->spans->matchArray(pos, memo_->spanScratch);
  }

  std::vector<MatchArray> asMatches(std::vector<WScratch> newestFirst) {
    std::vector<MatchArray> out;
    out.reserve(newestFirst.size());
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
      out.push_back(matchArrayOf(it->w_pos));
      if (spare_.size() < spare_.capacity()) spare_.push_back(std::move(it->w_pos));  // released: ours alone again
    }
    return out;
  }
  /// An array for a new winner: one a released winner left, or a new one
  /// (its contents are overwritten either way).
  TagArray freshArray() {
    if (spare_.empty()) return newTagArray(regex_b_tags(regex_));
    TagArray a = std::move(spare_.back());
    spare_.pop_back();
    return a;
  }
  std::vector<MatchArray> flush() {
    finished_ = true;
    return asMatches(releaseWinners(kNone, queue()));
  }

  const Regex& regex_;  // the caller's, alive for the whole run
  // The states the walk makes for itself past the DFA's budget (none of
  // them, their nodes or transitions, goes into a table of the memo).
  Budget::TransientStates transient_{regex_};
  EngineModule module_;
  Index low_;
  Tag tagLow_;
  Index init_;
  bool multiline_;
  bool idleFresh_ = false;  // the start state's attempt in a_ is a fresh one, made while idle
  Position p_;
  char32_t previous_;
  DFA dfa_;
  const DTSimple* startNode_;  // the start state's node when its tree tests nothing
  MScratch* a_;  // the live attempts
  MScratch* b_;  // the attempts being made
  static constexpr std::size_t kMoves = 128, kMaxMoves = 8192;  // powers of two
  // Whether the regex has orbit tags: without them no comparison reads an
  // orbit log, and the logs are neither made nor copied.
  bool orbits_ = false;
  const OrbitTable noLog_;
  std::int64_t nTags_;
  OrbitTable bestLog_, candLog_;  // changed logs of the step's best and latest candidate
  static constexpr std::size_t kSpares = 8;
  bool finished_ = false;
  struct ProbeTag {
    Position value, fromStart, toEnd;
    std::uint8_t holds;  // which of the three still hold
  };
  /// The tables of steps worked out so far, which depend on the DFA states
  /// alone, the probes of the matches walked so far, and the run's scratch
  /// (recycled as a run begins): kept with the expression between runs
  /// (RunCache.hpp).
  struct Memo final : Common::detail::RunMemo {
    Memo(DFA s, Index init, const Regex& r)
        : start(s),
          idle(init),
          cmp{TagComparator(regex_tags(r), EngineModule::Engine), TagComparator(regex_tags(r), EngineModule::Engine_FA)},
          scratch(newScratch(regex_b_index(r), regex_b_tags(r))),
          aloneArray(newTagArray(regex_b_tags(r))) {
      spare.reserve(kSpares);
      const auto& tags = regex_tags(r);
      for (Tag t = tags.bounds().first; t <= tags.bounds().second; ++t)
        if (tags.unsafeAt(t - tags.bounds().first) == OP::Orbit) orbitTags.push_back(t);
    }
    DFA start;  // the expression's start state, which the tables were made for
    detail::IdleBytes idle;
    // The comparators, one per module (their errors name it), whose per-tag
    // steps are then made once per expression, not once per call.
    TagComparator cmp[2];
    std::vector<Tag> orbitTags;  // the expression's orbit tags, ascending
    std::vector<FrontMove> moves = std::vector<FrontMove>(kMoves);
    std::size_t moveMisses = 0;
    std::vector<std::size_t> chosen;      // stepHanded's choice per destination
    std::vector<std::uint32_t> choosers;  // per state: how many destinations chose it
    int moveShift = 64 - 7;  // a hash's top bits index moves
    AloneSteps alone;
    bool startTried = false;
    bool startLines = false;        // the start's tree tests line starts
    AloneNode* startAlone[2] = {};  // elsewhere, and where a line begins
    bool summaryTried[2] = {};
    std::optional<SpanSummary> summary[2];
    int probes = 0;  // matches walked and probed; kHopeless: no summary is looked for
    std::optional<Winner::GroupSpans> spans;  // for matchArrayOf, made on first need
    std::vector<std::pair<Position, std::int64_t>> spanScratch;
    std::vector<std::int64_t> probeTags;
    std::vector<ProbeTag> probeFirst;
    SScratch scratch;
    std::unordered_map<const Transition*, std::unique_ptr<HandOver>> handOvers;
    std::vector<std::unique_ptr<TagArray>> freeArrays;  // for takeArray
    std::vector<TagArray> spare;  // arrays of released winners, for the next ones
    TagArray aloneArray;  // the attempt of a walk alone from the start
    std::vector<Accepting> wins, empties;
    std::vector<Index> kept;
  };
  Common::detail::Borrowed<Memo> memo_{regex_, Common::detail::MemoKind::Capture,
                                       [this](const Memo& m) { return m.start == dfa_; },
                                       [this] { return std::make_unique<Memo>(dfa_, init_, regex_); }};
  detail::IdleBytes& idle_ = memo_->idle;
  const TagComparator& cmp_ = memo_->cmp[static_cast<std::size_t>(module_)];
  const std::vector<Tag>& orbitTags_ = memo_->orbitTags;
  std::vector<FrontMove>& moves_ = memo_->moves;
  FrontMove passing_;  // newMove's step past the DFA's budget, with its hand-over
  std::unique_ptr<HandOver> passingHand_;
  std::size_t& moveMisses_ = memo_->moveMisses;
  std::vector<std::size_t>& chosen_ = memo_->chosen;
  std::vector<std::uint32_t>& choosers_ = memo_->choosers;
  int& moveShift_ = memo_->moveShift;
  AloneSteps& alone_ = memo_->alone;
  bool& startTried_ = memo_->startTried;
  bool& startLines_ = memo_->startLines;
  AloneNode* (&startAlone_)[2] = memo_->startAlone;
  bool (&summaryTried_)[2] = memo_->summaryTried;
  std::optional<SpanSummary> (&summary_)[2] = memo_->summary;
  int& probes_ = memo_->probes;
  static constexpr std::uint32_t kFrontTries = 64;
  std::vector<std::int64_t>& probeTags_ = memo_->probeTags;
  std::vector<ProbeTag>& probeFirst_ = memo_->probeFirst;
  SScratch& scratch_ = memo_->scratch;
  std::vector<TagArray>& spare_ = memo_->spare;
  TagArray& aloneArray_ = memo_->aloneArray;
  std::vector<Accepting>& wins_ = memo_->wins;
  std::vector<Accepting>& empties_ = memo_->empties;
  std::vector<Index>& kept_ = memo_->kept;
};

/// The walk of one call of a capturing engine over cursor kind C,
/// suspended between batches.
template <class C>
class CaptureRun : CaptureCore {
 public:
  using CaptureCore::matchArrayOf;
  CaptureRun(const Regex& r, Position offset, char32_t previous, C cur, EngineModule m)
      : CaptureCore(r, offset, previous, m),
        test_(MakeTest::modeTest<C>(multiline(regex_compOptions(r)))),
        cur_(std::move(cur)) {}

  /// The general engine: the next batch; empty once the input is done.
  std::vector<MatchArray> next() {
    if (finished_) return {};
    MQ& q = queue();
    for (;;) {
      const DTSimple* s = &resolveAt(dfa_);
      if (!platform::intmap::null(s->dt_win)) {
        s = &winners(*s);
      } else if (q.mq_earliest == kNone && idle_.idle(dfa_)) {
        // No match can begin at the bytes that keep the walk idle; the start
        // state's attempt begins afresh after the last of them.
        if (detail::stepIdle(idle_, dfa_, s, multiline_, cur_, p_, previous_, [this] { freshen(); })) continue;
      }
      const std::optional<char32_t> c = cur_.step();
      if (!c) return flush();
      const Transition& tr = detail::transitionFor(*s, *c);
      const DFA d2 = transient_.many(tr);
      const Position m = step(tr, d2, true);
      dfa_ = d2;
      p_ = detail::nextPosition(p_);
      previous_ = *c;
      if (q.mq_earliest < m) return asMatches(releaseWinners(m, q));
    }
  }

  /// The front-anchored engine: the longest match at the front, if any.
  std::vector<MatchArray> front() {
    std::optional<TagArray> winner;
    for (;;) {
      const DTSimple& s = resolveHere(d_dt(dfa_));
      if (!platform::intmap::null(s.dt_win)) {
        if (const Accepting* b = best(s.dt_win, false))
          winner = record(*b);
        else
          winner.reset();
      }
      const std::optional<char32_t> c = cur_.step();
      if (!c) break;
      const Transition& tr = detail::transitionFor(s, *c);
      const bool passing = transient_.made(dfa_);
      const DFA d2 = transient_.single(tr);
      if (d_id(d2).empty()) break;
      if (passing || transient_.made(d2)) {  // past the DFA's budget: nothing kept of the step
        if (const FlatHow* one = lone(flatHow(tr)))
          stepLone(*one, d2);
        else if (!orbits_)
          stepHanded(*makeHandOver(tr), d2);
        else
          step(tr, d2, false);
      } else {
        stepFront(tr, d2);
      }
      dfa_ = d2;
      p_ = detail::nextPosition(p_);
      previous_ = *c;
    }
    if (!winner) return {};
    return {matchArrayOf(*winner)};
  }

  /// The tags of the match [start, end) that a walk without groups found,
  /// matches asked for in order: the walk goes on from the end of the last
  /// one to `start` (so the element before it is known), then walks the one
  /// attempt begun there, as the front-anchored engine does, to `end`, and
  /// takes the best accepting attempt there. The leftmost-longest match
  /// begun at `start` is the longest begun there, so these are its groups.
  /// Where the groups follow from the match's ends alone (bytes inputs, see
  /// summarize), they are made from them without a walk, and only the tags
  /// the group table reads are set.
  /// The array is this run's, overwritten by the next call or step.
  [[gnu::always_inline]] const TagArray& groupsOf(Position start, Position end) {
    skipTo(start);
    if constexpr (detail::kMaybeBytes<C>) {
      if (detail::readsBytes(cur_)) {
        if (probes_ == kProbes) {
          if (const SpanSummary* sum = summaryAt(); sum && end < std::numeric_limits<Position>::max()) {
            // Only the tags the group table reads are set: they are all the
            // callers read.
            Position* arr = reinterpret_cast<Position*>(aloneArray_.bytes().data());
            for (const SpanWrite& w : sum->writes) arr[w.at] = (start & w.ofStart) + (end & w.ofEnd) + w.add;
            return aloneArray_;
          }
        } else if (probes_ < kProbes) {
          const TagArray& g = walkedGroups(end);
          probe(g, start, end);
          return g;
        }
      }
    }
    return walkedGroups(end);
  }

  /// The longest match begun at p_, the walk's start, found by the one
  /// attempt begun there alone, as the front-anchored engine finds it.
  struct Front {
    enum class Kind : std::uint8_t {
      None,     // that attempt has no match
      Groups,   // its match ends at `end`, its tags in `*groups`
      End,      // its match ends at `end`: its tags are left to groupsOf
      Unknown,  // a step needs the general walk
    } kind = Kind::Unknown;
    Position end = 0;
    const TagArray* groups = nullptr;
    bool rewound = false;  // but for Groups: the run stands where it was made again
  };
  /// After the expression's first kFrontTries front walks, those that
  /// needed the general walk: where more than half did, frontOff says so
  /// and no front walk is tried again.
  static bool frontOff(const Regex& r) {
    const Common::detail::RunCaches* c = r.regex_runs.get();
    return c && c->frontOff.load(std::memory_order_relaxed);
  }
  Front frontMatch() {
    Front f = frontWalk();
    if (Common::detail::RunCaches* c = regex_.regex_runs.get();
        c && c->frontTries.load(std::memory_order_relaxed) < kFrontTries) {
      const std::uint32_t useful = c->frontUseful.fetch_add(f.kind != Front::Kind::Unknown, std::memory_order_relaxed) +
                                   (f.kind != Front::Kind::Unknown);
      if (c->frontTries.fetch_add(1, std::memory_order_relaxed) + 1 == kFrontTries && useful < kFrontTries / 2)
        c->frontOff.store(true, std::memory_order_relaxed);
    }
    if constexpr (std::is_copy_constructible_v<C>) {
      if (f.kind != Front::Kind::Groups) {
        cur_ = *frontCursor_;
        p_ = frontStart_;
        previous_ = frontPrevious_;
        f.rewound = true;
      }
    }
    return f;
  }

 private:
  Front frontWalk() {
    if constexpr (std::is_copy_constructible_v<C>) {
      frontCursor_ = cur_;
      frontStart_ = p_;
      frontPrevious_ = previous_;
    }
    AloneNode* n = startAlone();
    if (!n) return {};
    Position* arr = reinterpret_cast<Position*>(aloneArray_.bytes().data());
    copyInto(blank(), aloneArray_);
    arr[0] = p_;
    std::optional<Position> accepted;
    if (n->accepts) accepted = p_;
    n = walkAlone<true>(n, arr, std::numeric_limits<Position>::max(), &accepted);
    // The walk stopped at the end of the input or where the attempt cannot
    // go on alone: it ends there, or the general walk goes on.
    if (const std::optional<char32_t> c = cur_.peek();
        c && !dies(detail::transitionFor(*n->node, *c)))
      return {};
    if (!accepted) return {Front::Kind::None};
    if (*accepted == p_ && acceptAlone(*n, aloneArray_, p_)) return {Front::Kind::Groups, p_, &aloneArray_};
    return {Front::Kind::End, *accepted};
  }
  // Where frontWalk began, for frontMatch to go back to.
  struct NoCursor {};
  std::conditional_t<std::is_copy_constructible_v<C>, std::optional<C>, NoCursor> frontCursor_;
  Position frontStart_ = 0;
  char32_t frontPrevious_ = 0;

  /// groupsOf's walk from p_, the match's start, to `end`.
  const TagArray& walkedGroups(Position end) {
    const DTSimple* node;
    if (AloneNode* n = startAlone()) {
      // Most often every step is one taken alone, in an array of its own.
      Position* arr = reinterpret_cast<Position*>(aloneArray_.bytes().data());
      copyInto(blank(), aloneArray_);
      arr[0] = p_;
      if constexpr (std::is_same_v<C, Input::BytesCursor>) {
        // A first stretch that every byte of a match walks alike: its
        // writes in one go.
        if (const Funnel& f = funnelOf(*n); f.length > 0 && end - p_ >= f.length) {
          const Position p0 = p_;
          write(arr, f.writes.data(), f.writes.data() + f.writes.size(), p0);
          cur_.skip(f.length, previous_);
          p_ = p0 + f.length;
          n = f.last;
        }
      }
      n = walkAlone(n, arr, end);
      if (p_ == end && acceptAlone(*n, aloneArray_, end)) return aloneArray_;
      // The general walk goes on from here, the attempt in its state's slot.
      dfa_ = n->dfa;
      std::unique_ptr<TagArray>& a = a_->m_pos[n->slot];
      if (!a) a = takeArray();
      copyInto(aloneArray_, *a);
      node = n->node;
    } else {
      dfa_ = regex_dfa(regex_);
      spawn(*a_, init_, p_);
      node = startNode_ ? startNode_ : &resolveHere(d_dt(dfa_));
    }
    // Where the general step leads to a state of steps alone, they go on.
    for (AloneNode* alone = nullptr;;) {
      if (alone) {
        AloneNode* n = &aloneTo(*alone, end);
        node = n->node;
        if (const TagArray* done = acceptedAlone(n, end)) return *done;
      }
      const DTSimple& s = *node;
      if (p_ == end) {
        const TagArray* pos = nullptr;
        const Instructions* ins = nullptr;
        if (flatTable(s).win.size() == 1) {  // one accepting attempt: nothing to compare
          const auto& [i, in] = *s.dt_win.begin();
          if (const std::unique_ptr<TagArray>& a = a_->m_pos[slot(i)]) pos = a.get(), ins = &in;
        } else if (!platform::intmap::null(s.dt_win)) {
          if (const Accepting* b = best(s.dt_win, false)) pos = b->pos, ins = b->ins;
        }
        if (!pos) engineInternalError(module_, messages::newWinnerThenProceed1);
        // The attempt is done with: its array takes the updates of its
        // acceptance where it stands (the next call spawns afresh).
        apply(*pos, *ins);
        return *pos;
      }
      const std::optional<char32_t> c = cur_.step();
      if (!c) engineInternalError(module_, messages::newWinnerThenProceed1);
      const FrontMove& mv = moveFor(s, *c);
      if (mv.one)
        stepLone(*mv.one, mv.next);
      else if (mv.hand)
        stepHanded(*mv.hand, mv.next);
      else
        step(*mv.tr, mv.next, false);
      dfa_ = mv.next;
      p_ = detail::nextPosition(p_);
      previous_ = *c;
      node = mv.node2 ? mv.node2 : &resolveHere(d_dt(dfa_));
      alone = mv.alone2;
    }
  }

  /// Moves the cursor on to position `to` (not before p), keeping the
  /// element before it.
  void skipTo(Position to) {
    std::int64_t n = to - p_;
    if (n <= 0) return;
    if constexpr (std::is_same_v<C, Input::BytesCursor>) {
      cur_.skip(n, previous_);
    } else {
      for (; n > 0; --n) previous_ = *cur_.step();
    }
    p_ = to;
  }

  /// The node of d at the current element; a tree that tests only line
  /// starts is decided without asking the tests.
  const DTSimple& resolveAt(DFA d) {
    return detail::resolveAt(d, multiline_, previous_, p_,
                             [this](const DT& dt) -> const DTSimple& { return resolveHere(dt); });
  }
  const DTSimple& resolveHere(const DT& dt) {
    return detail::resolve(dt, [&](WhichTest t) { return test_(t, p_, previous_, cur_); });
  }
  /// winnersCore, with the node of the state it leaves when it changed it.
  const DTSimple& winners(const DTSimple& s) {
    const DTSimple* n = winnersCore(s);
    return n ? *n : resolveHere(d_dt(dfa_));
  }
  /// Takes the steps of one attempt alone from node `from` of the current
  /// state, as far as they go but not past `end`; gives the node the walk
  /// stands at.
  /// Positions below `end` have a successor, so p + 1 needs no check.
  AloneNode& aloneTo(AloneNode& from, Position end) {
    if (p_ >= end) return from;
    const std::size_t entry = from.slot;
    if (!a_->m_pos[entry]) return from;  // the general step reports it
    AloneNode* n = walkAlone(&from, reinterpret_cast<Position*>(a_->m_pos[entry]->bytes().data()), end);
    dfa_ = n->dfa;
    if (n->slot != entry) std::swap(a_->m_pos[entry], a_->m_pos[n->slot]);
    return *n;
  }

  /// The steps alone from n with the attempt's tags in `arr`, as far as they
  /// go but not past `end`: p_, the cursor and the element before follow
  /// them; gives the node reached (dfa_ is left to the caller). With
  /// `kAccepts`, `*accepted` follows the last position reached where an
  /// attempt accepts.
  template <bool kAccepts = false>
  AloneNode* walkAlone(AloneNode* n, Position* arr, Position end, std::optional<Position>* accepted = nullptr) {
    Position p = p_;
    auto take = [&](std::uint8_t b) {
      const std::size_t k = n->low[b];
      const AloneStep* st = &n->steps[k];
      if (!st->to) [[unlikely]] {
        st = &aloneStep(*n, k);
        if (!st->to) return false;
      }
      // Locals: the array's stores may alias the tables as far as the
      // compiler knows.
      AloneNode* const to = st->to;
      const Position here = p;
      write(arr, st->w, st->w + st->writes, here);
      n = to;
      p = here + 1;
      if constexpr (kAccepts)
        if (to->accepts) *accepted = p;
      return true;
    };
    if constexpr (std::is_same_v<C, Input::BytesCursor>) {
      const std::uint8_t* const q0 = cur_.here();
      const std::uint8_t* const stop = cur_.end() - q0 > end - p ? q0 + (end - p) : cur_.end();
      const std::uint8_t* q = q0;
      for (; q != stop; ++q) {
        const AloneStep* st = n->byByte[*q];
        if (!st) [[unlikely]] {
          st = &aloneStep(*n, n->low[*q]);
          if (!st->to) break;
          n->byByte[*q] = st;
        }
        AloneNode* const to = st->to;
        write(arr, st->w, st->w + st->writes, p + (q - q0));
        n = to;
        if constexpr (kAccepts)
          if (to->accepts) *accepted = p + (q - q0) + 1;
      }
      p += q - q0;
      cur_.moveTo(q, previous_);
    } else {
      while (p < end) {
        const std::optional<char32_t> c = cur_.peek();
        if (!c || *c >= 256 || !take(static_cast<std::uint8_t>(*c))) break;
        cur_.step();
        previous_ = *c;
      }
    }
    p_ = p;
    return n;
  }

  MakeTest::TestFn<C> test_;
  C cur_;
};

template <class C>
MatchList runAll(const Regex& r, Position offset, char32_t previous, C cur) {
  auto run = std::make_shared<detail::KeptRun<CaptureRun<C>>>(r, offset, previous, std::move(cur), EngineModule::Engine);
  return MatchList::fromProducer([run] { return run->run.next(); });
}

/// Every match with its groups in two walks: the whole matches from the
/// walk without groups, batch by batch as it releases them, and the groups
/// of each from a walk of its own attempt alone (CaptureRun::groupsOf).
template <class In>
MatchList runTwoWalks(const Regex& r, Position offset, char32_t previous, In input) {
  using C = decltype(detail::cursorFor(input));
  auto kept = std::make_shared<detail::KeptRun<CaptureRun<C>>>(r, offset, previous, detail::cursorFor(input),
                                                                EngineModule::Engine);
  return MatchList::fromProducer([kept, groups = &kept->run,
                                  whole = Engine_NC::execMatch(r, offset, previous, input)]() mutable {
    const MatchList::Batch& b = whole.batch();
    std::vector<MatchArray> out;
    if (!b.rest) return out;
    out.reserve(b.matches.size());
    for (const MatchArray& m : b.matches) {
      const auto [start, length] = m.unsafeAt(0);
      out.push_back(groups->matchArrayOf(groups->groupsOf(start, start + length)));
    }
    MatchList next = *b.rest;  // let go of the batch just read
    whole = std::move(next);
    return out;
  });
}

/// The same, one match at a time to `use`, without match arrays or batches.
template <class In>
void eachTwoWalks(const Regex& r, Position offset, char32_t previous, In input, const MatchFn& use) {
  using C = decltype(detail::cursorFor(input));
  CaptureRun<C> groups(r, offset, previous, detail::cursorFor(input), EngineModule::Engine);
  const auto [tagLow, tagHigh] = regex_b_tags(r);
  const Winner::GroupSpans spansOf(regex_groups(r), tagHigh < tagLow ? 0 : tagHigh - tagLow + 1);
  std::vector<std::pair<Position, std::int64_t>> spans;
  Engine_NC::eachMatch(r, offset, previous, input, [&](Position start, std::int64_t length) {
    spansOf(groups.groupsOf(start, start + length), spans);
    use(std::span<const std::pair<Position, std::int64_t>>(spans));
  });
}

/// Whether the input certainly holds no newline (false where that is not
/// known without reading it).
bool holdsNoNewline(const platform::ByteString& s) {
  const Input::BytesCursor c(s);
  return c.here() == c.end() || std::memchr(c.here(), '\n', static_cast<std::size_t>(c.end() - c.here())) == nullptr;
}
bool holdsNoNewline(std::u32string_view s) { return s.find(U'\n') == std::u32string_view::npos; }
template <class In>
bool holdsNoNewline(const In&) {
  return false;
}

/// The first match of runTwoWalks's list, without the list, its groups
/// walked in `reuse` when given.
template <class In, class C = decltype(detail::cursorFor(std::declval<const In&>()))>
std::optional<MatchArray> firstOfTwoWalks(const Regex& r, Position offset, char32_t previous, const In& input,
                                          CaptureRun<C>* reuse = nullptr) {
  const std::optional<std::pair<Position, std::int64_t>> whole = Engine_NC::firstMatch(r, offset, previous, input);
  if (!whole) return std::nullopt;
  const auto [start, length] = *whole;
  if (reuse) return reuse->matchArrayOf(reuse->groupsOf(start, start + length));
  CaptureRun<C> run(r, offset, previous, detail::cursorFor(input), EngineModule::Engine);
  return run.matchArrayOf(run.groupsOf(start, start + length));
}

/// The same where attempts begin only at line starts and the input begins a
/// line: a match begun at its front is the first, and the walk of that one
/// attempt alone finds it with its groups; with none there, the first match
/// begins after a newline, if the input has one.
template <class In>
[[gnu::noinline]] std::optional<MatchArray> firstFromLineStart(const Regex& r, Position offset, char32_t previous,
                                                               const In& input) {
  using C = decltype(detail::cursorFor(input));
  std::optional<CaptureRun<C>> run;  // one walk's scratch at a time
  run.emplace(r, offset, previous, detail::cursorFor(input), EngineModule::Engine);
  const auto m = run->frontMatch();
  using K = typename CaptureRun<C>::Front::Kind;
  if (m.kind == K::Groups) return run->matchArrayOf(*m.groups);
  if (!m.rewound) run.reset();
  if (m.kind == K::End) {
    if (!run) run.emplace(r, offset, previous, detail::cursorFor(input), EngineModule::Engine);
    return run->matchArrayOf(run->groupsOf(offset, m.end));
  }
  if (m.kind == K::None && (!multiline(regex_compOptions(r)) || holdsNoNewline(input))) return std::nullopt;
  return firstOfTwoWalks(r, offset, previous, input, run ? &*run : nullptr);
}

/// The first match with its groups, of an expression that has groups.
template <class In>
std::optional<MatchArray> firstWithGroups(const Regex& r, Position offset, char32_t previous, const In& input) {
  // Far below the largest position, so that no walk meets it.
  if (offset <= std::numeric_limits<Position>::max() / 2 &&
      detail::atLineStart(multiline(regex_compOptions(r)), previous, offset) &&
      !CaptureRun<decltype(detail::cursorFor(input))>::frontOff(r) && detail::beginsAtLineStartsOnly(regex_dfa(r)))
    return firstFromLineStart(r, offset, previous, input);
  return firstOfTwoWalks(r, offset, previous, input);
}

/// Every match of `ms` to `use`, each batch let go once read.
void eachOfList(MatchList ms, const MatchFn& use) {
  std::vector<std::pair<Position, std::int64_t>> spans;
  for (;;) {
    const MatchList::Batch& b = ms.batch();
    if (!b.rest) return;
    for (const MatchArray& m : b.matches) {
      spans.resize(static_cast<std::size_t>(m.count()));
      for (std::int64_t k = 0; k < m.count(); ++k) spans[static_cast<std::size_t>(k)] = m.unsafeAt(k);
      use(std::span<const std::pair<Position, std::int64_t>>(spans));
    }
    MatchList next = *b.rest;
    ms = std::move(next);
  }
}

template <class C>
MatchList runFront(const Regex& r, Position offset, char32_t previous, C cur) {
  auto run = std::make_shared<detail::KeptRun<CaptureRun<C>>>(r, offset, previous, std::move(cur), EngineModule::Engine_FA);
  return MatchList::fromProducer([run, done = false]() mutable {
    if (done) return std::vector<MatchArray>{};
    done = true;
    return run->run.front();
  });
}
}  // namespace

namespace Engine {
std::uint64_t stepCopies() noexcept { return stepCopyCount; }

#define OSTREL_ENGINE_DEF(In)                                                                                  \
  MatchList runCapturingEngine(const Common::Regex& r, Common::Position offset, char32_t previous, In input) { \
    return runAll(r, offset, previous, detail::cursorFor(input));                                              \
  }                                                                                                            \
  MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input) {          \
    const bool groups = regex_groups(r).bounds().first <= regex_groups(r).bounds().second;                     \
    if (captureGroups(regex_execOptions(r)) && groups)                                                         \
      return regex_isFrontAnchored(r) ? runFront(r, offset, previous, detail::cursorFor(input))                \
                                      : runTwoWalks(r, offset, previous, input);                               \
    return regex_isFrontAnchored(r) ? Engine_NC_FA::execMatch(r, offset, previous, input)                      \
                                    : Engine_NC::execMatch(r, offset, previous, input);                        \
  }                                                                                                            \
  void eachMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input,                 \
                 const MatchFn& use) {                                                                         \
    const bool groups = regex_groups(r).bounds().first <= regex_groups(r).bounds().second;                     \
    if (captureGroups(regex_execOptions(r)) && groups && !regex_isFrontAnchored(r))                            \
      return eachTwoWalks(r, offset, previous, input, use);                                                    \
    eachOfList(execMatch(r, offset, previous, input), use);                                                   \
  }                                                                                                            \
  std::optional<MatchArray> firstMatch(const Common::Regex& r, Common::Position offset, char32_t previous,     \
                                       In input) {                                                             \
    const bool groups = regex_groups(r).bounds().first <= regex_groups(r).bounds().second;                     \
    if (captureGroups(regex_execOptions(r)) && groups && !regex_isFrontAnchored(r))                            \
      return firstWithGroups(r, offset, previous, input);                                                      \
    return execMatch(r, offset, previous, input).head();                                                       \
  }                                                                                                            \
  void eachWholeMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input,            \
                      const WholeMatchFn& use) {                                                               \
    if (!regex_isFrontAnchored(r)) return Engine_NC::eachMatch(r, offset, previous, input, use);               \
    if (const std::optional<MatchArray> m = Engine_NC_FA::execMatch(r, offset, previous, input).head())        \
      use(m->unsafeAt(0).first, m->unsafeAt(0).second);                                                        \
  }
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DEF)
#undef OSTREL_ENGINE_DEF
}  // namespace Engine

namespace Engine_FA {
#define OSTREL_ENGINE_DEF(In)                                                                         \
  MatchList execMatch(const Common::Regex& r, Common::Position offset, char32_t previous, In input) { \
    return runFront(r, offset, previous, detail::cursorFor(input));                                   \
  }
OSTREL_FOR_EACH_INPUT(OSTREL_ENGINE_DEF)
#undef OSTREL_ENGINE_DEF
}  // namespace Engine_FA

}  // namespace Text::Regex::ZOVI::RirIZO
