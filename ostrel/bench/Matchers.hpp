// One interface over ostrel and its five peers, so that the benchmark runs
// the same loops on each: a pattern compiled for one kind of question, then
// asked over a byte text.
//
// Every matcher scans the way ostrel does: leftmost-longest matches that do
// not overlap; after a non-empty match the next may begin where it ended,
// after an empty one one byte later. Offsets are bytes from the start of the
// text; `^` holds only at its start (or after a newline when multiline).
//
// Each peer lives in its own source (TRE's header and the C library's
// <regex.h> declare the same names), so this header shows no peer's types.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace ostrel_bench {

/// What one question gives back, enough to compare engines: how many
/// matches, a checksum of their whole-match spans and one of their groups.
struct Tally {
  std::int64_t matches = 0;
  std::uint64_t wholeSum = 0;
  std::uint64_t groupSum = 0;
  void add(std::int64_t off, std::int64_t len) noexcept {
    ++matches;
    wholeSum = wholeSum * 1000003u + static_cast<std::uint64_t>(off) * 31u + static_cast<std::uint64_t>(len);
  }
  void group(std::int64_t off, std::int64_t len) noexcept {
    groupSum = groupSum * 1000003u + static_cast<std::uint64_t>(off + 1) * 31u + static_cast<std::uint64_t>(len);
  }
};

/// The question a pattern is compiled for.
enum class Mode {
  Submatch,  // every match with the span of every group
  Count,     // every whole match, no groups
  Test,      // whether there is a match at all
};

struct Options {
  bool icase = false;      // case-insensitive
  bool multiline = false;  // ^ after a newline; '.' and [^...] never a newline
};

/// A compiled pattern. One object may be used by several threads at once
/// where its engine allows it (every one here does).
class Matcher {
 public:
  virtual ~Matcher() = default;
  /// Every match of the text (whole and groups by the mode it was made for).
  virtual Tally all(std::string_view text) const = 0;
  /// Whether the text holds a match.
  virtual bool test(std::string_view text) const = 0;
  /// The first match with its groups (matches 0 when there is none).
  virtual Tally first(std::string_view text) const = 0;
};

/// A peer's compiler: null when it refuses the pattern (`error` says why).
using Compiler = std::unique_ptr<Matcher> (*)(const std::string& pattern, Mode mode, Options options,
                                              std::string& error);

std::unique_ptr<Matcher> compileOstrel(const std::string& pattern, Mode mode, Options options, std::string& error);
std::unique_ptr<Matcher> compileTre(const std::string& pattern, Mode mode, Options options, std::string& error);
std::unique_ptr<Matcher> compileRegexec(const std::string& pattern, Mode mode, Options options, std::string& error);
std::unique_ptr<Matcher> compileRe2(const std::string& pattern, Mode mode, Options options, std::string& error);
std::unique_ptr<Matcher> compilePcre2(const std::string& pattern, Mode mode, Options options, std::string& error);
std::unique_ptr<Matcher> compileBoost(const std::string& pattern, Mode mode, Options options, std::string& error);

}  // namespace ostrel_bench
