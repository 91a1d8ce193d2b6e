// What the recording test components share: the log their instance methods
// write to (one log for all of them; every test takes it before it looks),
// the derived text of a value and the complete parses of a text.
#pragma once

#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <string>
#include <utility>
#include <vector>

namespace recording_log {

inline std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}
inline void note(std::string what) { calls().push_back(std::move(what)); }
/// The calls logged since the last `take`, cleared.
inline std::vector<std::string> take() { return std::exchange(calls(), {}); }

/// The values a reader gives for the whole of `text` (trailing blanks allowed).
template <class Reader>
auto fullParses(const std::string& text, Reader&& reader) {
  std::u32string t = platform::detail::fromUtf8Text(text);
  platform::detail::ReadState st(t);
  auto parses = reader(platform::ReadCursor(st, 0));
  std::vector<typename decltype(parses)::value_type::first_type> out;
  for (auto& [v, rest] : parses)
    if (platform::atEnd(rest)) out.push_back(v);
  return out;
}
/// The derived text of x at precedence d.
template <class T>
std::string shownAt(int d, const T& x) {
  std::string out;
  platform::showsPrec(out, d, x);
  return out;
}

}  // namespace recording_log
