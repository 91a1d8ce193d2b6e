// Tag-task lists and the module name shared by the transition algebra
// (TNFA.cpp) and the per-node construction (TNFABuild.cpp).
#pragma once

#include <Text/Regex/ZOVI/TNFA.hpp>
#include <platform/Semigroup.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace Text::Regex::ZOVI::TNFA::shared {

/// The module this stage's internal errors name.
inline constexpr std::string_view kModule = "Text.Regex.ZOVI.TNFA";

/// `front` followed by `rest`.
inline TaskList before(TaskList front, const TaskList& rest) {
  if (rest.empty()) return front;
  front.reserve(front.size() + rest.size());
  front.insert(front.end(), rest.begin(), rest.end());
  return front;
}
/// `front` followed by `rest`, in one list of the exact size.
inline TaskList joined(const TaskList& front, const TaskList& rest) {
  return platform::Semigroup<TaskList>::combine(front, rest);
}

class BracketMembers;

/// The tree of one character's step to state `target`: its updates are the
/// resets, the pre tag, then as post updates the post tag, the group sets
/// and `tasks`, in that order (oneCharStep to a state, without the state).
QT oneCharTree(const CharEnv& env, BracketMembers* members, const std::vector<Tag>& resets, std::optional<Tag> pre,
               std::optional<Tag> post, const std::vector<Tag>& sets, const Pattern::Pattern& pattern,
               const TaskList& tasks, Index target);

/// One task `t` for each tag, in order.
inline TaskList tasksOf(const std::vector<Tag>& tags, TagTask t) {
  TaskList out;
  out.reserve(tags.size());
  for (Tag x : tags) out.emplace_back(x, t);
  return out;
}

}  // namespace Text::Regex::ZOVI::TNFA::shared
