// TRE (POSIX extended through its own tre_ names), searching the rest of the
// text with tre_regnexec. TRE sees nothing before the pointer it is given, so
// a search past the start says with REG_NOTBOL that `^` does not hold there,
// except after a newline when multi-line.
#include "Matchers.hpp"
#include "PosixScan.hpp"

#include <tre/tre.h>

namespace ostrel_bench {
namespace {

class TreMatcher final : public Matcher {
 public:
  TreMatcher(regex_t re, Mode mode, bool multiline) : re_(re), mode_(mode), multiline_(multiline) {}
  ~TreMatcher() override { tre_regfree(&re_); }
  TreMatcher(const TreMatcher&) = delete;
  TreMatcher& operator=(const TreMatcher&) = delete;

  Tally all(std::string_view text) const override {
    return posixScan<regmatch_t>(text, re_.re_nsub, mode_ == Mode::Submatch,
                                 [&](std::size_t from, regmatch_t* m, std::size_t n) { return exec(text, from, m, n); });
  }
  bool test(std::string_view text) const override {
    return tre_regnexec(&re_, text.data(), text.size(), 0, nullptr, 0) == 0;
  }
  Tally first(std::string_view text) const override {
    return posixScan<regmatch_t>(
        text, re_.re_nsub, true, [&](std::size_t from, regmatch_t* m, std::size_t n) { return exec(text, from, m, n); }, 1);
  }

 private:
  // Offsets made absolute again (TRE counts from the pointer it was given).
  bool exec(std::string_view text, std::size_t from, regmatch_t* m, std::size_t n) const {
    const bool bol = from == 0 || (multiline_ && text[from - 1] == '\n');
    if (tre_regnexec(&re_, text.data() + from, text.size() - from, n, m, bol ? 0 : REG_NOTBOL) != 0) return false;
    for (std::size_t g = 0; g < n; ++g)
      if (m[g].rm_so >= 0) {
        m[g].rm_so += static_cast<regoff_t>(from);
        m[g].rm_eo += static_cast<regoff_t>(from);
      }
    return true;
  }
  regex_t re_;
  Mode mode_;
  bool multiline_;
};

}  // namespace

std::unique_ptr<Matcher> compileTre(const std::string& pattern, Mode mode, Options options, std::string& error) {
  regex_t re;
  const int flags = REG_EXTENDED | (options.icase ? REG_ICASE : 0) | (options.multiline ? REG_NEWLINE : 0) |
                    (mode == Mode::Test ? REG_NOSUB : 0);
  if (const int rc = tre_regcomp(&re, pattern.c_str(), flags); rc != 0) {
    char buf[256];
    tre_regerror(rc, &re, buf, sizeof buf);
    error = buf;
    return nullptr;
  }
  return std::make_unique<TreMatcher>(re, mode, options.multiline);
}

}  // namespace ostrel_bench
