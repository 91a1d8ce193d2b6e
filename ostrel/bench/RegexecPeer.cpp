// The C library's regcomp/regexec (POSIX extended), searching from an offset
// with REG_STARTEND so that the text needs no terminator and `^` sees the
// byte before the offset.
#include "Matchers.hpp"
#include "PosixScan.hpp"

#include <regex.h>

namespace ostrel_bench {
namespace {

// Compiles a POSIX pattern once into a regex_t and runs it over texts to tally matches or answer
// yes or no. compileRegexec passes the compiled regex_t to the matcher, which frees it on
// destruction. Both tallying calls let posixScan drive exec, while test calls regexec directly.
class RegexecMatcher final : public Matcher {
 public:
  RegexecMatcher(regex_t re, Mode mode) : re_(re), mode_(mode) {}
  ~RegexecMatcher() override { regfree(&re_); }
  // A copy would share the regex_t's internal allocations, and regfree would run on them twice.
  RegexecMatcher(const RegexecMatcher&) = delete;
  RegexecMatcher& operator=(const RegexecMatcher&) = delete;

  Tally all(std::string_view text) const override {
    return posixScan<regmatch_t>(text, re_.re_nsub, mode_ == Mode::Submatch,
                                 [&](std::size_t from, regmatch_t* m, std::size_t n) { return exec(text, from, m, n); });
  }
  bool test(std::string_view text) const override {
    // REG_STARTEND reads the range from m[0] even with a match count of 0; "abc" gives {0, 3}.
    regmatch_t m[1] = {{0, static_cast<regoff_t>(text.size())}};
    return regexec(&re_, text.data(), 0, m, REG_STARTEND) == 0;
  }
  Tally first(std::string_view text) const override {
    return posixScan<regmatch_t>(
        text, re_.re_nsub, true, [&](std::size_t from, regmatch_t* m, std::size_t n) { return exec(text, from, m, n); }, 1);
  }

 private:
  bool exec(std::string_view text, std::size_t from, regmatch_t* m, std::size_t n) const {
    // m[0] carries the range in and the match out, so it is refilled before every search.
    m[0].rm_so = static_cast<regoff_t>(from);
    m[0].rm_eo = static_cast<regoff_t>(text.size());
    return regexec(&re_, text.data(), n, m, REG_STARTEND) == 0;
  }
  regex_t re_;
  Mode mode_;
};

}  // namespace

std::unique_ptr<Matcher> compileRegexec(const std::string& pattern, Mode mode, Options options, std::string& error) {
  regex_t re;
  // With REG_NOSUB regexec reports no offsets, only success or failure.
  const int flags = REG_EXTENDED | (options.icase ? REG_ICASE : 0) | (options.multiline ? REG_NEWLINE : 0) |
                    (mode == Mode::Test ? REG_NOSUB : 0);
  if (const int rc = regcomp(&re, pattern.c_str(), flags); rc != 0) {
    char buf[256];
    regerror(rc, &re, buf, sizeof buf);
    error = buf;
    return nullptr;
  }
  return std::make_unique<RegexecMatcher>(re, mode);
}

}  // namespace ostrel_bench
