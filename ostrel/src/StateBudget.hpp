// The matching engines' side of the DFA's memory budget (ZOVI.hpp's
// guide): steps that build a state only while the construction's budget
// has room, and the states a walk makes for itself past it.
//
// Past the budget a walk keeps going through states it makes, uses for a
// step or two and lets go (`TransientStates`): each is the same state the
// construction would have built for its key set, made from the states of
// one NFA state, but kept by the walk alone, so nothing is published where
// another walk or thread could meet it. A walk must therefore not remember
// a transient state, its nodes or its transitions in any table of its own,
// nor follow one of its transitions with trans_many or trans_single (which
// build without a budget): it asks `manyWithin` / `singleWithin` and makes
// the state itself when they give nothing.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>

#include <array>
#include <cstddef>
#include <memory>
#include <span>

namespace Text::Regex::ZOVI::Budget {

/// The out-of-line part of manyWithin / singleWithin: the slot is empty.
Common::DFA targetWithin(const Common::Transition& tr, bool single);
/// trans_many / trans_single of `tr` when the state is built or the budget
/// has room for it; null otherwise. A read of a followed one is inline.
inline Common::DFA manyWithin(const Common::Transition& tr) {
  if (const Common::DFA d = tr.cell().many.get()) [[likely]]
    return d;
  return targetWithin(tr, false);
}
inline Common::DFA singleWithin(const Common::Transition& tr) {
  if (const Common::DFA d = tr.cell().single.get()) [[likely]]
    return d;
  return targetWithin(tr, true);
}
/// The key set trans_many / trans_single of `tr` leads to, ascending.
std::vector<Common::Index> targetKeys(const Common::Transition& tr, bool single);
/// trie.lookupAsc(ids) when the state is built or the budget has room for
/// it; null otherwise.
Common::DFA lookupWithin(const Common::StateTrie& trie, std::span<const Common::Index> ids);
inline Common::DFA lookupWithin(const Common::Regex& r, std::span<const Common::Index> ids) {
  return lookupWithin(Common::regex_trie(r), ids);
}

/// The states a walk past the budget makes for itself: each made state
/// stays valid until `kKept` more have been made, or this goes.
class TransientStates {
 public:
  static constexpr std::size_t kKept = 3;
  explicit TransientStates(const Common::Regex& r) noexcept;
  TransientStates(const TransientStates&) = delete;
  TransientStates& operator=(const TransientStates&) = delete;
  ~TransientStates();
  /// The state of `ids` (ascending): the construction's own when it is
  /// built or affordable, else one made here.
  Common::DFA state(std::span<const Common::Index> ids);
  /// The state trans_many (or trans_single) of `tr` leads to.
  Common::DFA many(const Common::Transition& tr);
  Common::DFA single(const Common::Transition& tr);
  /// Whether `d` is one made here (no table may keep it).
  bool made(Common::DFA d) const noexcept;

 private:
  const void* env_;
  std::array<std::unique_ptr<Common::DFAState>, kKept> ring_;
  std::size_t next_ = 0;
};

}  // namespace Text::Regex::ZOVI::Budget
