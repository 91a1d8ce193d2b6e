// Compiling and running patterns for the engine tests.
#pragma once

#include "Inputs.hpp"

#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ostrel_test {

using Text::Regex::ZOVI::Common::CompOption;
using Text::Regex::ZOVI::Common::Regex;
using Span = std::pair<std::int64_t, std::int64_t>;
using Spans = std::vector<Span>;

inline constexpr CompOption kSingle{true, false, true, true, false};
inline constexpr CompOption kMulti{true, true, true, true, false};

inline Regex compile(std::u32string_view p, const CompOption& o = kSingle, bool capture = true) {
  auto r = Text::Regex::ZOVI::ReadRegex::parseRegex(p);
  if (!r.isRight()) throw std::runtime_error("no parse: " + platform::show(std::u32string(p)));
  return Text::Regex::ZOVI::ZOVI::patternToRegex(r.right(), o, Text::Regex::ZOVI::Common::ExecOption{capture});
}

}  // namespace ostrel_test
