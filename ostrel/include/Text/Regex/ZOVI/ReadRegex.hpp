// Text/Regex/ZOVI/ReadRegex.hpp — the parser of POSIX extended regular
// expressions: pattern text to the tree of Text/Regex/ZOVI/Pattern.hpp.
//
// `parseRegex` takes any text and never throws: it gives either the
// platform's positioned `ParseError` (the pattern text is its source name;
// `platform::show` renders it) or the tree with the number of the last
// capture group and the last position number handed out.
//
//   using namespace Text::Regex::ZOVI;
//   auto r = ReadRegex::parseRegex(U"a");
//   platform::show(r.right().first);
//   // "POr [PConcat [PChar {getDoPa = #1, getPatternChar = 'a'}]]"
//   r.right().second;                 // (0, #1)
//   platform::show(ReadRegex::parseRegex(U"a)").left());
//   // "\"a)\" (line 1, column 2):\nunexpected ')'\nexpecting ..."
//
// Syntax: alternatives separated by "|", each one or more pieces; a piece is
// an anchor ("^", "$", the empty group "()") or an atom (a group, a bracket
// expression, ".", a "{" not followed by a digit, a backslash and any one
// character, or any other character outside "^.[$()|*+?{\"), followed by at
// most one of "?", "+", "*", "{m}", "{m,}", "{m,n}". Groups are numbered by
// their opening parentheses; every atom and anchor gets the next position
// number, left to right. Bracket expressions have no escapes; they take
// ranges, "[:class:]", "[=equivalence=]" and "[.collating.]".
//
// Limits. Patterns often come from untrusted input, so the parser bounds
// what the compiler will have to build, and refuses with a `Message` placed
// at the construct that passes a limit (the start of the piece, bracket,
// bound or group):
//   - kMaxPatternSize: the size of the tree once its repetitions are
//     rewritten (`rewrittenSize` of Text/Regex/ZOVI/Pattern.hpp: each node
//     once per copy a bound or "+" makes, a bracket by the characters its
//     ranges expand to). The size is counted while the pattern is read,
//     so nothing larger is ever built. A bracket wider than the limit
//     (most of the code space) is refused: write its complement with "[^".
//   - kMaxBound: the largest number a bound may hold; larger digit strings
//     are refused rather than wrapped around.
//   - kMaxGroupDepth: how deeply groups may nest (the parser recurses once
//     per level: about 5 KiB of stack a level in an optimised build, so
//     the deepest pattern needs about half a MiB; more under sanitizers).
//
// Thread-safety: a pure function without shared mutable state; any number
// of threads may call it at once.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/Pattern.hpp>
#include <ostrel/export.hpp>
#include <platform/ParseError.hpp>
#include <platform/Values.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace Text::Regex::ZOVI::ReadRegex {

inline constexpr std::int64_t kMaxPatternSize = std::int64_t{1} << 18;  // 262,144
inline constexpr std::int64_t kMaxBound = 65535;
inline constexpr std::int64_t kMaxGroupDepth = 100;

/// The tree with (last group number, last position number).
using ParseResult = std::pair<Pattern::Pattern, std::pair<Common::GroupIndex, Common::DoPa>>;

OSTREL_API platform::Either<platform::parse::ParseError, ParseResult> parseRegex(std::u32string_view pattern);

namespace detail {
/// The two readers `parseRegex` puts together, for the tests that hold them
/// to each other: the grammar reads any pattern; the direct reader gives the
/// grammar's tree or nothing (nothing for every pattern the grammar refuses).
OSTREL_API platform::Either<platform::parse::ParseError, ParseResult> parseRegexByGrammar(std::u32string_view pattern);
OSTREL_API std::optional<ParseResult> parseRegexDirect(std::u32string_view pattern);
}  // namespace detail

}  // namespace Text::Regex::ZOVI::ReadRegex
