// Pieces shared by the matchers' walks: the cursor of each input kind, the
// descent through a state's test nodes, and the flat table lookup.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/Input.hpp>
#include <Text/Regex/ZOVI/RirIZO/MakeTest.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>

#include <limits>
#include <string_view>

namespace Text::Regex::ZOVI::RirIZO::detail {

/// The position no winner or pruning point has.
inline constexpr Common::Position kNone = std::numeric_limits<Common::Position>::max();

inline Input::StringCursor cursorFor(std::u32string_view s) { return Input::StringCursor(s); }
inline Input::SeqCursor cursorFor(const platform::Seq<char32_t>& s) { return Input::SeqCursor(s); }
inline Input::BytesCursor cursorFor(const platform::ByteString& s) { return Input::BytesCursor(s); }
inline Input::LazyBytesCursor cursorFor(const platform::LazyByteString& s) { return Input::LazyBytesCursor(s); }
inline Input::TextCursor cursorFor(const platform::Text& s) { return Input::TextCursor(s); }
inline Input::LazyTextCursor cursorFor(const platform::LazyText& s) { return Input::LazyTextCursor(s); }

/// The Simple' node that `dt` leads to, deciding every test on the way.
template <class Decide>
const Common::DTSimple& resolve(const Common::DT& dt, Decide&& holds) {
  const Common::DT* d = &dt;
  while (const Common::DTTesting* t = Common::asTesting(*d)) d = holds(t->dt_test) ? &t->dt_a : &t->dt_b;
  return *Common::asSimple(*d);
}

/// The transition for character c at a Simple' node.
inline const Common::Transition& transitionFor(const Common::DTSimple& s, char32_t c) {
  return Common::flatTable(s).find(c);
}

/// Raises the platform's error for the successor of the largest position.
[[noreturn]] OSTREL_API void successorOverflow();

/// Position + 1, failing as the platform's successor does at the largest value.
inline Common::Position nextPosition(Common::Position p) {
  if (p == std::numeric_limits<Common::Position>::max()) [[unlikely]]
    successorOverflow();
  return p + 1;
}

}  // namespace Text::Regex::ZOVI::RirIZO::detail
