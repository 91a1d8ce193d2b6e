// The members of the bracket sets one NFA construction meets, decoded once:
// a pattern often writes one bracket several times (the parser shares their
// sets), and every one-character step on it needs the same members.
#pragma once

#include <Text/Regex/ZOVI/Pattern.hpp>
#include <Text/Regex/ZOVI/TNFA.hpp>

#include <optional>
#include <vector>

namespace Text::Regex::ZOVI::TNFA::shared {

class BracketMembers {
 public:
  /// detail::decodedMembers(s), from the ones decoded before when s holds
  /// the same sets. Valid while this object lives.
  const std::vector<char32_t>& of(const Pattern::PatternSet& s);

 private:
  struct Entry {
    Pattern::PatternSet set;  // held, so no other set takes its sets' addresses
    std::vector<char32_t> members;
  };
  static constexpr std::size_t kKeep = 8;
  std::vector<Entry> kept_;  // reserved for kKeep on the first: never moves
  std::vector<char32_t> last_;  // a set past the kept ones
};

/// oneCharTrans, with the bracket members taken from `members` (or decoded
/// on the spot when it is null).
std::pair<Cont, BuildState> oneCharStep(const CharEnv& env, BracketMembers* members, const std::vector<Tag>& resets,
                                        std::optional<Tag> pre, std::optional<Tag> post, const std::vector<Tag>& sets,
                                        const Pattern::Pattern& pattern, const Cont& k, const BuildState& state);

}  // namespace Text::Regex::ZOVI::TNFA::shared
