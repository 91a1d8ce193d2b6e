// The two POSIX matchers the differential test compares against: the C
// library's regcomp/regexec and TRE. Each lives in a source of its own,
// because both declare regex_t and the REG_ flags under the same names.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrel_peer {

// (offset, length) of the whole match and of every group; (-1, 0) for a
// group that took no part, as the library reports it.
using Span = std::pair<std::int64_t, std::int64_t>;
using Spans = std::vector<Span>;

struct Flags {
  bool newline = false;  // REG_NEWLINE
  bool icase = false;    // REG_ICASE
};

class Compiled {
 public:
  virtual ~Compiled() = default;
  // The number of groups (re_nsub).
  virtual std::size_t groups() const = 0;
  // The leftmost match that begins at or after `from`, offsets counted from
  // the start of `s`, with the character before `from` seen as the text
  // before it (for ^ in REG_NEWLINE mode); nothing when there is none.
  // With `groups` off only the whole match is asked for (and given).
  virtual std::optional<Spans> search(const std::string& s, std::size_t from, bool groups) const = 0;
};

// REG_EXTENDED plus the flags; nothing when the peer rejects the pattern.
std::unique_ptr<Compiled> compileLibc(const std::string& pattern, Flags flags);
std::unique_ptr<Compiled> compileTre(const std::string& pattern, Flags flags);

}  // namespace ostrel_peer
