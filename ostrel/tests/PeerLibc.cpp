// The C library's matcher behind the interface of Peers.hpp.
#include "Peers.hpp"

#include <regex.h>

namespace ostrel_peer {
namespace {

class Libc final : public Compiled {
 public:
  explicit Libc(const regex_t& r) : r_(r) {}
  ~Libc() override { regfree(&r_); }
  Libc(const Libc&) = delete;
  Libc& operator=(const Libc&) = delete;

  std::size_t groups() const override { return r_.re_nsub; }

  // REG_STARTEND keeps the whole text in view, so the matcher itself sees
  // the character before `from`.
  std::optional<Spans> search(const std::string& s, std::size_t from, bool groups) const override {
    std::vector<regmatch_t> m(groups ? r_.re_nsub + 1 : 1);
    m[0].rm_so = static_cast<regoff_t>(from);
    m[0].rm_eo = static_cast<regoff_t>(s.size());
    if (regexec(&r_, s.c_str(), m.size(), m.data(), REG_STARTEND) != 0) return std::nullopt;
    Spans out;
    for (const regmatch_t& g : m)
      out.push_back(g.rm_so < 0 ? Span{-1, 0} : Span{g.rm_so, g.rm_eo - g.rm_so});
    return out;
  }

 private:
  mutable regex_t r_;
};

}  // namespace

std::unique_ptr<Compiled> compileLibc(const std::string& pattern, Flags flags) {
  regex_t r;
  const int cflags = REG_EXTENDED | (flags.newline ? REG_NEWLINE : 0) | (flags.icase ? REG_ICASE : 0);
  if (regcomp(&r, pattern.c_str(), cflags) != 0) return nullptr;
  return std::make_unique<Libc>(r);
}

}  // namespace ostrel_peer
