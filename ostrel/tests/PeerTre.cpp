// TRE behind the interface of Peers.hpp.
#include "Peers.hpp"

#include <tre/tre.h>

namespace ostrel_peer {
namespace {

class Tre final : public Compiled {
 public:
  Tre(const regex_t& r, int cflags) : r_(r), newline_((cflags & REG_NEWLINE) != 0) {}
  ~Tre() override { tre_regfree(&r_); }
  Tre(const Tre&) = delete;
  Tre& operator=(const Tre&) = delete;

  std::size_t groups() const override { return r_.re_nsub; }

  // TRE sees only the text from `from` on: REG_NOTBOL tells it that `from`
  // is not the start of a line, unless, in REG_NEWLINE mode, a newline
  // stands before it.
  std::optional<Spans> search(const std::string& s, std::size_t from, bool groups) const override {
    std::vector<regmatch_t> m(groups ? r_.re_nsub + 1 : 1);
    const bool lineStart = from == 0 || (newline_ && s[from - 1] == '\n');
    if (tre_regnexec(&r_, s.data() + from, s.size() - from, m.size(), m.data(), lineStart ? 0 : REG_NOTBOL) != 0)
      return std::nullopt;
    Spans out;
    const auto base = static_cast<std::int64_t>(from);
    for (const regmatch_t& g : m)
      out.push_back(g.rm_so < 0 ? Span{-1, 0} : Span{base + g.rm_so, g.rm_eo - g.rm_so});
    return out;
  }

 private:
  mutable regex_t r_;
  bool newline_;
};

}  // namespace

std::unique_ptr<Compiled> compileTre(const std::string& pattern, Flags flags) {
  regex_t r;
  const int cflags = REG_EXTENDED | (flags.newline ? REG_NEWLINE : 0) | (flags.icase ? REG_ICASE : 0);
  if (tre_regncomp(&r, pattern.data(), pattern.size(), cflags) != 0) return nullptr;
  return std::make_unique<Tre>(r, cflags);
}

}  // namespace ostrel_peer
