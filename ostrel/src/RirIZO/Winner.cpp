/*
 * Ranks competing match histories and turns the tags of the winner into group spans. The
 * comparator walks two histories tag by tag from tag 0, letting pending updates stand in for
 * stored positions, and the choice among transitions keeps the candidate that no later one
 * outranks. Compression rewrites the orbit records of a generation in place, replacing position
 * sequences with small ordinals that the same comparator reads first. The last part reads a
 * finished tag array into (start, length) pairs, either by a checked general route or by flattened
 * records verified once beforehand; both must choose the same spans.
 */
#include <Text/Regex/ZOVI/RirIZO/Winner.hpp>

#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

namespace Text::Regex::ZOVI::RirIZO::Winner {

namespace DAB = Data::Array::Base;
namespace msg = Scratch::messages;

namespace {

Ordering compareInt(std::int64_t a, std::int64_t b) noexcept {
  return a < b ? Ordering::LT : a > b ? Ordering::GT : Ordering::EQ;
}

// Bounds-checked read: an index outside the array raises the array error before the unchecked read
// is reached.
Position tagAt(const TagArray& a, Tag t) {
  if (t < 0 || t >= a.count()) DAB::indexError(t, a.count());
  return a.unsafeRead(t);
}

/// The position an update stands for at p.
Position actionValue(const Action& a, Position p) {
  // With p = 7, SetPre stands for 7 and SetPost for 8, while SetVal ignores p and gives its stored
  // value. SetPost at the largest position raises an error instead of wrapping.
  switch (a.kind) {
    case Action::Kind::SetPre: return p;
    case Action::Kind::SetPost:
      if (p == std::numeric_limits<Position>::max())
        platform::raise("Prelude.Enum.succ{Int}: tried to take `succ' of maxBound");
      return p + 1;
    case Action::Kind::SetVal: break;
  }
  return a.value;
}

// An absent ordinal ranks below a present one and two absent ones are equal, so a record that was
// never numbered comes before a numbered one.
Ordering compareOrdinals(const std::optional<std::int64_t>& a, const std::optional<std::int64_t>& b) noexcept {
  if (!a) return b ? Ordering::LT : Ordering::EQ;
  if (!b) return Ordering::GT;
  return compareInt(*a, *b);
}

// Reports two histories whose orbit records for tag t cannot be compared. The text holds the tag,
// the position, both remaining update lists and both records, an absent record being shown as an
// empty optional.
[[noreturn]] void orbitMismatch(EngineModule m, Tag t, Position p, Updates ua, Updates ub, const Orbits* a,
                                const Orbits* b) {
  using List = std::vector<std::pair<Tag, Action>>;
  auto record = [](const Orbits* o) { return o ? std::optional<Orbits>(*o) : std::nullopt; };
  std::string text(msg::orbitMismatch);
  text += '\n';
  text += platform::show(std::tuple<Tag, Position, List, List>(t, p, List(ua.begin(), ua.end()), List(ub.begin(), ub.end())));
  text += '\n';
  text += platform::show(record(a));
  text += '\n';
  text += platform::show(record(b));
  text += '\n';
  Scratch::engineInternalError(m, text);
}

}  // namespace

// Orders two updates of the same tag at the same position without needing that position. SetPre
// ranks below SetPost because p is less than p + 1; two SetVal compare by value. A SetVal against
// either of the others has no order here and is an internal error.
Ordering choose(const Action& a, const Action& b, EngineModule m) {
  using K = Action::Kind;
  if (a.kind == K::SetVal && b.kind == K::SetVal) return compareInt(a.value, b.value);
  if (a.kind == K::SetVal || b.kind == K::SetVal) {
    std::string text(msg::chooseIncomparable);
    text += platform::show(std::pair<Action, Action>(a, b));
    Scratch::engineInternalError(m, text);
  }
  if (a.kind == b.kind) return Ordering::EQ;
  return a.kind == K::SetPre ? Ordering::LT : Ordering::GT;
}

// The first differing position decides, the smaller ranking lower. With no difference the shorter
// sequence ranks higher: [3] against [3, 5] gives GT, and [3, 5] against [3] gives LT.
Ordering compareOrbitPositions(const platform::Seq<Position>& a, const platform::Seq<Position>& b) {
  auto i = a.begin(), j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (*i != *j) return compareInt(*i, *j);
  if (i == a.end()) return j == b.end() ? Ordering::EQ : Ordering::GT;  // a is a proper prefix: a ranks higher
  return Ordering::LT;
}

// ---- the comparator -------------------------------------------------------------------

TagComparator::TagComparator(TagPolicies tags, EngineModule m) : tags_(std::move(tags)), module_(m) {}

// Appends the step of tag t to made_, where entry k belongs to tag k + 1, so calls must come in
// tag order without gaps. A tag past the upper bound gives End, which stops the comparison. The
// method is const, yet it extends the cache that later comparisons reuse.
TagComparator::Step TagComparator::makeStep(Tag t) const {
  // Steps are made in ascending order, each the first time it is needed; a
  // Minimize tag is refused every time its step is asked for.
  Step s = Step::End;
  if (t <= tags_.upper()) {
    switch (tags_.unsafeAt(DAB::safeIndex(tags_.bounds(), tags_.count(), t))) {
      case OP::Maximize: s = Step::Maximize; break;
      case OP::Orbit: s = Step::Orbit; break;
      case OP::Ignore: s = Step::Ignore; break;
      case OP::Minimize: Scratch::engineInternalError(module_, msg::allcompsMinimize);
    }
  }
  made_.push_back(s);
  return s;
}

// Gives LT when a ranks lower than b, GT when it ranks higher, and EQ when no tag tells them
// apart. The update lists are expected in ascending tag order, since only their fronts are looked
// at.
Ordering TagComparator::operator()(Position p, History a, Updates ua, History b, Updates ub) const {
  // Start of the match: the earlier start ranks higher.
  const Position a0 = tagAt(a.pos, 0), b0 = tagAt(b.pos, 0);
  // Starts compare the other way round from the Maximize tags: with a starting at 4 and b at 2 the
  // result is LT, as b began earlier.
  if (b0 < a0) return Ordering::LT;
  if (b0 > a0) return Ordering::GT;

  // Tags below this count exist in both arrays, which is what allows the unchecked reads in the
  // fast loop.
  const std::int64_t within = std::min(a.pos.count(), b.pos.count());
  constexpr Tag kNoUpdate = std::numeric_limits<Tag>::max();
  // The next tag an update list has a say at: an update left at the front
  // for an earlier tag is never consumed, so it hides the rest for good.
  auto nextUpdate = [](Updates u, Tag t) { return u.empty() || u.front().first < t ? kNoUpdate : u.front().first; };
  Step cur = step(1);
  for (Tag t = 1; cur != Step::End; ++t) {
    // Up to the next pending update, over steps already made and tags in
    // both arrays: a Maximize tag compares the positions stored, an Ignore
    // tag has no say. The rest go one by one below.
    const Tag run = std::min({nextUpdate(ua, t), nextUpdate(ub, t), static_cast<Tag>(made_.size()), within});
    for (; t < run; ++t) {
      if (cur == Step::Maximize) {
        const Position va = a.pos.unsafeRead(t), vb = b.pos.unsafeRead(t);
        if (va != vb) return compareInt(va, vb);
      } else if (cur != Step::Ignore) {
        // An Orbit or End step leaves the loop with t still at its own tag, so the code below
        // handles that same tag.
        break;
      }
      cur = made_[static_cast<std::size_t>(t)];  // the step of t + 1
    }
    // The fast loop can arrive at End by itself. Leaving here keeps step() from being asked for a
    // tag beyond it.
    if (cur == Step::End) break;
    // Because of this order a Minimize tag at t + 1 raises its error even when tag t would have
    // settled the comparison.
    const Step next = step(t + 1);  // every step takes the next one before it compares
    switch (cur) {
      case Step::Maximize: {
        const bool hasA = !ua.empty() && ua.front().first == t;
        const bool hasB = !ub.empty() && ub.front().first == t;
        // Updates of different kinds are settled by kind alone, before any position is computed,
        // so SetPre against SetPost never evaluates p + 1.
        if (hasA && hasB && ua.front().second.kind != ub.front().second.kind)
          return choose(ua.front().second, ub.front().second, module_);
        // A pending update replaces the stored position for this tag. A side without one reads its
        // array with a bounds check, since t may lie past the shorter array here.
        const Position va = hasA ? actionValue(ua.front().second, p) : tagAt(a.pos, t);
        const Position vb = hasB ? actionValue(ub.front().second, p) : tagAt(b.pos, t);
        if (va != vb) return compareInt(va, vb);
        // Reached only on a tie. The used updates are dropped so that the next tag's update comes
        // to the front.
        if (hasA) ua = ua.subspan(1);
        if (hasB) ub = ub.subspan(1);
        break;
      }
      case Step::Orbit: {
        const Orbits* oa = platform::intmap::find(t, a.orbits);
        const Orbits* ob = platform::intmap::find(t, b.orbits);
        // With no record on either side the tag has no say. A record on one side only, or records
        // that disagree on inOrbit, count as an internal error rather than a ranking.
        if (!oa && !ob) break;
        if (!oa || !ob || oa->inOrbit != ob->inOrbit) orbitMismatch(module_, t, p, ua, ub, oa, ob);
        // The ordinal stands for the part of the history already compressed, so it must be
        // compared before the positions still held in the sequence.
        if (Ordering o = compareOrdinals(oa->ordinal, ob->ordinal); o != Ordering::EQ) return o;
        if (Ordering o = compareOrbitPositions(oa->getOrbits, ob->getOrbits); o != Ordering::EQ) return o;
        break;
      }
      case Step::Ignore:
        // The updates have no say but must still be consumed, or they would stay at the front and
        // hide those of later tags.
        if (!ua.empty() && ua.front().first == t) ua = ua.subspan(1);
        if (!ub.empty() && ub.front().first == t) ub = ub.subspan(1);
        break;
      case Step::End: break;
    }
    cur = next;
  }
  return Ordering::EQ;
}

// Scans from the first candidate and replaces the best only when it ranks strictly lower, so among
// equals the earliest stays. The result refers to an element of `candidates` and lives no longer
// than it does. An empty span is an error.
const SourceChoice& bestTrans(const TagComparator& cmp, Position p, std::span<const SourceChoice> candidates) {
  if (candidates.empty()) Scratch::noCandidateError(cmp.module());
  const SourceChoice* best = &candidates.front();
  for (const SourceChoice& c : candidates.subspan(1))
    if (cmp(p, *best, newPos(best->instructions()), c, newPos(c.instructions())) == Ordering::LT) best = &c;
  return *best;
}

// ---- orbit compression ----------------------------------------------------------------

namespace {

// A state of the current generation with its place in the tables and the start of its match, read
// once so that several tags can share the work.
struct Live {
  Index state;
  std::size_t offset;  // into the generation's tables
  Position start;
};

std::vector<Live> liveStarts(const MScratch& g, const StateSet& states, Index low, EngineModule m) {
  std::vector<Live> out;
  for (Index i : platform::intset::toAscList(states)) {
    // The unsigned subtraction turns a state below `low` into a huge offset, so one comparison
    // with the table size catches both ends. A listed state without a tag array is an internal
    // error.
    const std::uint64_t k = static_cast<std::uint64_t>(i) - static_cast<std::uint64_t>(low);
    if (k >= g.m_pos.size() || !g.m_pos[k]) Scratch::engineInternalError(m, msg::compressOrbit1);
    out.push_back(Live{i, static_cast<std::size_t>(k), tagAt(*g.m_pos[k], 0)});
  }
  return out;
}

// Holds a copy of the orbit record, so the sorting and the comparisons of neighbours keep seeing
// the old contents while store() writes the new ones to the generation.
struct Kept {
  std::size_t offset;
  Position start;
  Orbits record;
};

void store(MScratch& g, std::size_t offset, Tag t, Orbits o) {
  g.m_orbit[offset] = platform::intmap::insert(t, o, g.m_orbit[offset]);
}

// Compresses the records of tag t whose basePos lies before the cutoff; the others keep their
// sequences. Only records with equal start and equal basePos are ranked against each other, so
// sorting by these two brings each such group together.
void compressTag(Tag t, MScratch& g, const std::vector<Live>& live, Position cutoff) {
  std::vector<Kept> kept;
  for (const Live& l : live)
    if (const Orbits* o = platform::intmap::find(t, g.m_orbit[l.offset]); o && o->basePos < cutoff)
      kept.push_back(Kept{l.offset, l.start, *o});
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    return a.start != b.start ? a.start < b.start : a.record.basePos < b.record.basePos;
  });
  // Gives the index just past the group that begins at i; it is at least i + 1, so the outer loop
  // always advances.
  auto runEnd = [&](std::size_t i) {
    std::size_t j = i + 1;
    while (j < kept.size() && kept[j].start == kept[i].start && kept[j].record.basePos == kept[i].record.basePos) ++j;
    return j;
  };
  for (std::size_t i = 0; i < kept.size();) {
    const std::size_t j = runEnd(i);
    if (j - i == 1) {
      Orbits& o = kept[i].record;
      // A record alone in its group has no rival to be ranked against, so its sequence is dropped
      // without an ordinal. One whose sequence is already empty is left untouched, ordinal
      // included.
      if (!platform::seq::null(o.getOrbits)) store(g, kept[i].offset, t, Orbits{o.inOrbit, o.basePos, std::nullopt, {}});
    } else {
      // One compound key: ordinal (absent first), inOrbit (true first), then
      // the sequences, the one that ranks lower first.
      std::stable_sort(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(j),
                       [](const Kept& a, const Kept& b) {
                         if (Ordering o = compareOrdinals(a.record.ordinal, b.record.ordinal); o != Ordering::EQ)
                           return o == Ordering::LT;
                         if (a.record.inOrbit != b.record.inOrbit) return a.record.inOrbit;
                         return compareOrbitPositions(a.record.getOrbits, b.record.getOrbits) == Ordering::LT;
                       });
      std::int64_t n = 1;
      for (std::size_t k = i; k < j; ++k) {
        // Equal records share an ordinal and each change raises it by one. With no earlier
        // ordinals, the sequences [3, 5], [3], [3] sort in that order and become 1, 2, 2. A
        // difference in inOrbit alone does not raise the number.
        if (k > i && !(kept[k].record.ordinal == kept[k - 1].record.ordinal &&
                       kept[k].record.getOrbits == kept[k - 1].record.getOrbits))
          ++n;
        store(g, kept[k].offset, t, Orbits{kept[k].record.inOrbit, kept[k].record.basePos, n, {}});
      }
    }
    i = j;
  }
}

}  // namespace

// Compresses a single tag with the cutoff as given, whereas compressOrbits derives it from the
// offset.
void compressOrbit(Tag t, MScratch& g, const StateSet& states, Position cutoff, Index low, EngineModule m) {
  compressTag(t, g, liveStarts(g, states, low, m), cutoff);
}

void compressOrbits(MScratch& g, const StateSet& states, Position offset, std::span<const Tag> orbitTags, Index low,
                    EngineModule m) {
  // Records based within the last 50 positions stay as they are: offset 120 gives cutoff 70, so
  // basePos 69 is compressed and 70 is not. Near the smallest position the cutoff is clamped, as
  // the subtraction would overflow.
  const Position cutoff =
      offset < std::numeric_limits<Position>::min() + 50 ? std::numeric_limits<Position>::min() : offset - 50;
  // One list serves all the tags, because compressing changes only the orbit tables and never the
  // starts.
  const std::vector<Live> live = liveStarts(g, states, low, m);
  for (Tag t : orbitTags) compressTag(t, g, live, cutoff);
}

// ---- the match array ----------------------------------------------------------------------

namespace {

/// The spans of `pos` for 0..upper of `groups`, each through `put(k, span)`
/// (every entry written, then some again), read back through `get(k)`;
/// gives the count.
template <class Put, class Get>
std::int64_t fillGroups(const GroupTable& groups, const TagArray& pos, Put&& put, Get&& get) {
  using Span = std::pair<Position, std::int64_t>;
  const GroupIndex n = groups.upper();
  if (n < 0) DAB::indexError(0, 0);  // entry 0 is always written
  const std::int64_t count = n + 1;
  // Every entry begins unset, as (-1, 0), so a parent with a higher number than its child can be
  // read before its turn and simply counts as unmatched.
  for (std::int64_t k = 0; k < count; ++k) put(k, Span{-1, 0});
  auto length = [](Position from, Position to) {  // wraps rather than overflow
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from));
  };
  const Position p0 = tagAt(pos, 0);
  // The whole match is group 0, running from tag 0 to tag 1.
  put(0, Span{p0, length(p0, tagAt(pos, 1))});
  for (GroupIndex i = 1; i <= n; ++i) {
    const std::vector<GroupInfo>& infos = groups.unsafeAt(DAB::safeIndex(groups.bounds(), groups.count(), i));
    // A group may have several records; the first one that passes all the tests gives the span and
    // the rest are not looked at. If none passes, the entry stays unset.
    for (const GroupInfo& g : infos) {
      // A flag tag of -1 means this record took no part. Its other tags and its parent are then
      // not even checked for range.
      if (tagAt(pos, g.flagTag) == -1) continue;
      const Position start = tagAt(pos, g.startTag), stop = tagAt(pos, g.stopTag);
      if (g.parentIndex < 0 || g.parentIndex >= count) DAB::indexError(g.parentIndex, count);
      const auto [ps, pl] = get(g.parentIndex);
      // The parent must be set and must not start after the group. For parent (2, 5) and start 4,
      // the reach is 9: stop 7 gives the span (4, 3), while stop 10 is passed over.
      if (ps < 0 || pl < 0 || start < ps) continue;
      // The group's own start plus the parent's length must reach its end.
      if (static_cast<__int128>(start) + pl < stop) continue;
      put(i, Span{start, length(start, stop)});
      break;
    }
  }
  return count;
}

}  // namespace

MatchArray groupsFromTags(const GroupTable& groups, const TagArray& pos) {
  using Span = std::pair<Position, std::int64_t>;
  const GroupIndex n = groups.upper();
  // Checked before the allocation, because a negative upper bound would be cast to an unsigned
  // size.
  if (n < 0) DAB::indexError(0, 0);
  // Written in place into the array's own storage.
  auto slots = std::make_shared<DAB::detail::Slots<Span>>(static_cast<std::size_t>(n + 1));
  auto& out = *slots;
  // Reading back dereferences the slot's value, which is sound because fillGroups writes every
  // entry before it reads one.
  const std::int64_t count = fillGroups(
      groups, pos, [&out](std::int64_t k, Span v) { out[static_cast<std::size_t>(k)].value = v; },
      [&out](std::int64_t k) { return *out[static_cast<std::size_t>(k)].value; });
  return MatchArray(0, n, count, std::move(slots));
}

// Same result as groupsFromTags, written to a vector the caller can reuse. A negative upper bound
// empties `out` and then raises the index error inside fillGroups.
void groupsInto(const GroupTable& groups, const TagArray& pos, std::vector<std::pair<Position, std::int64_t>>& out) {
  const GroupIndex n = groups.upper();
  out.resize(n < 0 ? 0 : static_cast<std::size_t>(n) + 1);
  fillGroups(
      groups, pos, [&out](std::int64_t k, std::pair<Position, std::int64_t> v) { out[static_cast<std::size_t>(k)] = v; },
      [&out](std::int64_t k) { return out[static_cast<std::size_t>(k)]; });
}

// Flattens the group table into one list of records and checks each index once against tagCount,
// so the per-match call can read tags unchecked. Any index out of range clears checked_, and calls
// then take the general route, which raises errors only for records it really reads.
GroupSpans::GroupSpans(const GroupTable& groups, std::int64_t tagCount) : groups_(groups), tagCount_(tagCount) {
  const GroupIndex n = groups.upper();
  // Tags 0 and 1 are read for the whole match, so fewer than two tags rule out the fast route.
  if (n < 0 || tagCount < 2) {
    checked_ = false;
    return;
  }
  const auto inRange = [tagCount](Tag t) { return t >= 0 && t < tagCount; };
  // Records of group i occupy first_[i] up to first_[i + 1]. The extra last entry closes the range
  // of group n, and entry 0 goes unused because group 0 has no records here.
  first_.assign(static_cast<std::size_t>(n) + 2, 0);
  for (GroupIndex i = 1; i <= n; ++i) {
    first_[static_cast<std::size_t>(i)] = records_.size();
    for (const GroupInfo& g : groups.unsafeAt(DAB::safeIndex(groups.bounds(), groups.count(), i))) {
      checked_ = checked_ && inRange(g.flagTag) && inRange(g.startTag) && inRange(g.stopTag) && g.parentIndex >= 0 &&
                 g.parentIndex <= n;
      records_.push_back(Record{static_cast<std::size_t>(i), g.flagTag, g.startTag, g.stopTag,
                                static_cast<std::size_t>(g.parentIndex)});
      // Stays true only while each parent has a lower number than its group, which means the
      // parent's span is final when the child reads it.
      parentsFirst_ = parentsFirst_ && g.parentIndex < i;
    }
  }
  first_[static_cast<std::size_t>(n) + 1] = records_.size();
}

void GroupSpans::operator()(const TagArray& pos, std::vector<std::pair<Position, std::int64_t>>& out) const {
  // The range checks hold for arrays of exactly tagCount_ tags; any other length goes through the
  // checked reads.
  if (!checked_ || pos.count() != tagCount_) return groupsInto(groups_, pos, out);
  // The same choice as groupsInto, on records whose tags are known to be in range.
  using Span = std::pair<Position, std::int64_t>;
  auto length = [](Position from, Position to) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from));
  };
  const std::size_t count = first_.size() - 1;
  out.resize(count);
  // Plain pointers: the stores into `out` may alias the records and the
  // tags as far as the compiler knows, so nothing is read through members
  // inside the loop.
  Span* const spans = out.data();
  // `out` may still hold spans from an earlier call, so they must be cleared when a parent can be
  // read early.
  if (!parentsFirst_)  // a parent read before its own turn reads it unset
    for (std::size_t i = 1; i < count; ++i) spans[i] = Span{-1, 0};
  const Position* const tags = reinterpret_cast<const Position*>(pos.bytes().data());
  const std::size_t* const first = first_.data();
  const Record* const records = records_.data();
  const Position p0 = tags[0];
  spans[0] = Span{p0, length(p0, tags[1])};
  for (std::size_t i = 1; i < count; ++i) {
    // Written back even when no record passes, which overwrites whatever an earlier call left in
    // this entry.
    Span found{-1, 0};
    for (std::size_t k = first[i], last = first[i + 1]; k < last; ++k) {
      const Record g = records[k];
      if (tags[g.flag] == -1) continue;
      const Position start = tags[g.start], stop = tags[g.stop];
      const auto [ps, pl] = spans[g.parent];
      if (ps < 0 || pl < 0 || start < ps) continue;
      // start >= ps >= 0 and pl >= 0: a sum that overflows reaches any stop.
      if (Position reach; !__builtin_add_overflow(start, pl, &reach) && reach < stop) continue;
      found = Span{start, length(start, stop)};
      break;
    }
    spans[i] = found;
  }
}

// Computes the spans in `scratch`, which keeps its storage between calls, and copies them into
// newly allocated slots for the returned array. The fallback leaves `scratch` untouched.
MatchArray GroupSpans::matchArray(const TagArray& pos, std::vector<std::pair<Position, std::int64_t>>& scratch) const {
  if (!checked_ || pos.count() != tagCount_) return groupsFromTags(groups_, pos);
  (*this)(pos, scratch);
  using Span = std::pair<Position, std::int64_t>;
  auto slots = std::make_shared<DAB::detail::Slots<Span>>(scratch.size());
  for (std::size_t k = 0; k < scratch.size(); ++k) (*slots)[k].value = scratch[k];
  return MatchArray(0, static_cast<std::int64_t>(scratch.size()) - 1, static_cast<std::int64_t>(scratch.size()),
                    std::move(slots));
}

}  // namespace Text::Regex::ZOVI::RirIZO::Winner
