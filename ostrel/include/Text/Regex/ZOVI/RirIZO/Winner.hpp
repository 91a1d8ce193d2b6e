// Text/Regex/ZOVI/RirIZO/Winner.hpp — how the capturing engines choose
// between competing tag histories, keep orbit logs short, and turn the
// winning tag array into the match array of group offsets.
//
//   TagComparator cmp(regex_tags(r));      // one per match attempt
//   cmp(p, a, newPos(ia), b, newPos(ib));   // GT: a ranks higher, LT: b does
//   const SourceChoice& best = bestTrans(cmp, p, candidates);
//   compressOrbits(gen, d_id(dfa), p, orbitTags, low);  // every 100th position
//   MatchArray m = groupsFromTags(regex_groups(r), winner);
//
// Order of candidates: the earlier match start ranks higher; on equal starts
// the tags from 1 up decide by their policy (`OP`): Maximize (the larger
// position, a pending update counting at position p: SetPre p, SetPost p + 1,
// SetVal v), Orbit (ordinals first, absent below present, then the orbit
// position sequences, where a proper prefix ranks higher), Ignore (no say).
// Pending updates are consumed from the front as the tags ascend: an update
// is seen only while it is first in its list and for the tag at hand. The
// per-tag steps are made on first need, once per comparator: a `Minimize`
// tag raises "allcomps Minimize" when a comparison reaches the tag before it.
//
// Internal errors go through Common::common_error with the name of the
// module given (Engine or Engine_FA); see Scratch.hpp for the texts.
//
// Thread-safety: a TagComparator builds its steps as it goes and belongs to
// one match attempt on one thread; the other functions touch only what they
// are given.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/Scratch.hpp>
#include <ostrel/export.hpp>

#include <Data/Array/Base.hpp>
#include <platform/Values.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Text::Regex::ZOVI::RirIZO::Winner {

using Common::Action;
using Common::GroupIndex;
using Common::GroupInfo;
using Common::Index;
using Common::OP;
using Common::Orbits;
using Common::OrbitTable;
using Common::Position;
using Common::StateSet;
using Common::Tag;
using platform::Ordering;
using Scratch::EngineModule;
using Scratch::MScratch;
using Scratch::SourceChoice;
using Scratch::TagArray;

using Updates = std::span<const std::pair<Tag, Action>>;
using TagPolicies = Data::Array::Base::Array<Tag, OP>;
using GroupTable = Data::Array::Base::Array<GroupIndex, std::vector<GroupInfo>>;
/// Per group 0..n: (start offset, length); (-1, 0) for a group that did not take part.
using MatchArray = Data::Array::Base::Array<std::int64_t, std::pair<Position, std::int64_t>>;

/// What a comparison reads of a candidate: its tag array and orbit log.
struct History {
  const TagArray& pos;
  const OrbitTable& orbits;
};

/// The order of two update kinds for one tag: SetPre against SetPost is LT,
/// SetPost against SetPre GT, equal kinds EQ, two SetVal by their values;
/// a SetVal against another kind raises "bestTrans.compareWith.choose sees
/// incomparable (A,B)".
OSTREL_API Ordering choose(const Action& a, const Action& b, EngineModule m = EngineModule::Engine);

/// Orbit position sequences from the front: the larger position at the first
/// difference ranks higher, and a proper prefix ranks above the longer one.
OSTREL_API Ordering compareOrbitPositions(const platform::Seq<Position>& a, const platform::Seq<Position>& b);

class TagComparator {
 public:
  OSTREL_API explicit TagComparator(TagPolicies tags, EngineModule m = EngineModule::Engine);
  /// GT: a ranks higher; LT: b does; EQ: neither.
  OSTREL_API Ordering operator()(Position p, History a, Updates ua, History b, Updates ub) const;
  Ordering operator()(Position p, const SourceChoice& a, Updates ua, const SourceChoice& b, Updates ub) const {
    return (*this)(p, History{a.pos(), a.orbits()}, ua, History{b.pos(), b.orbits()}, ub);
  }
  EngineModule module() const noexcept { return module_; }
  /// How many per-tag steps have been made so far.
  std::size_t stepsMade() const noexcept { return made_.size(); }

 private:
  enum class Step : std::uint8_t { Maximize, Orbit, Ignore, End };
  Step step(Tag t) const {
    const auto k = static_cast<std::size_t>(t - 1);
    if (k < made_.size()) [[likely]]
      return made_[k];
    return makeStep(t);
  }
  Step makeStep(Tag t) const;
  TagPolicies tags_;
  EngineModule module_;
  mutable std::vector<Step> made_;  // made_[t - 1]: the step of tag t
};

/// The best of the candidates, each compared with the newPos list of its own
/// instructions; among equals the earliest. No candidate raises the
/// platform's failed-pattern error "...|first : rest".
OSTREL_API const SourceChoice& bestTrans(const TagComparator& cmp, Position p, std::span<const SourceChoice> candidates);

/// Rewrites, in `g.m_orbit`, the orbit records of tag t older than `cutoff`
/// (basePos < cutoff) of the states in `states` (state i at offset i - low):
/// within each run of equal (start, basePos) the position sequences become
/// ordinals 1, 2, ... and restart empty. A state without a tag array raises
/// "compressOrbit,1".
OSTREL_API void compressOrbit(Tag t, MScratch& g, const StateSet& states, Position cutoff, Index low,
                              EngineModule m = EngineModule::Engine);
/// The same for every orbit tag in ascending order, with cutoff offset - 50;
/// the states' arrays are looked up once, first.
OSTREL_API void compressOrbits(MScratch& g, const StateSet& states, Position offset, std::span<const Tag> orbitTags,
                               Index low, EngineModule m = EngineModule::Engine);

/// The match array of a winning tag array. Entry 0 is (tag 0, tag 1 - tag 0);
/// group i takes the first of its records whose flag tag is set, whose
/// parent took part, and which starts no earlier than the parent and is no
/// longer than it (its own start plus the parent's length reaches its end).
OSTREL_API MatchArray groupsFromTags(const GroupTable& groups, const TagArray& pos);
/// The same spans written into `out` (resized to the group count), for a
/// caller that reads them at once and keeps no array.
OSTREL_API void groupsInto(const GroupTable& groups, const TagArray& pos, std::vector<std::pair<Position, std::int64_t>>& out);

/// `groupsInto` for the many tag arrays of one run: the group table is read
/// once, into a flat list of records. Arrays of another count, or a table
/// naming a tag or parent out of range, are handed to `groupsInto` (which
/// raises its errors).
class GroupSpans {
 public:
  OSTREL_API GroupSpans(const GroupTable& groups, std::int64_t tagCount);
  OSTREL_API void operator()(const TagArray& pos, std::vector<std::pair<Position, std::int64_t>>& out) const;
  /// groupsFromTags's array of the same spans, made through `scratch`.
  OSTREL_API MatchArray matchArray(const TagArray& pos, std::vector<std::pair<Position, std::int64_t>>& scratch) const;

 private:
  struct Record {
    std::size_t group;
    Tag flag, start, stop;
    std::size_t parent;
  };
  GroupTable groups_;
  std::int64_t tagCount_;
  bool checked_ = true;            // every record's tags and parent in range
  bool parentsFirst_ = true;       // every record's parent a lower group
  std::vector<Record> records_;    // by group, then in the table's order
  std::vector<std::size_t> first_; // per group 0..n + 1: its first record
};
inline MatchArray buildMatchArray(const GroupTable& groups, const TagArray& pos) { return groupsFromTags(groups, pos); }

}  // namespace Text::Regex::ZOVI::RirIZO::Winner
