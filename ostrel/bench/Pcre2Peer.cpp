// PCRE2 with its just-in-time compiler, the fastest backtracking peer. Its
// matches are leftmost-first, not leftmost-longest, so it is comparable only
// where a pattern's first and longest matches agree (the benchmark checks
// and reports any family where they do not). A search past the start sees
// the bytes before it (the start offset), so `^` after a newline holds in
// multi-line mode exactly where ostrel's does.
//
// Match data is made once per thread (large enough for every pattern of the
// benchmark), as a caller matching line after line would keep it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "Matchers.hpp"

#include <pcre2.h>

#include <stdexcept>
#include <string>

namespace ostrel_bench {
namespace {

constexpr std::uint32_t kMostPairs = 64;

struct MatchData {
  pcre2_match_data* md = pcre2_match_data_create(kMostPairs, nullptr);
  MatchData() = default;
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  ~MatchData() { pcre2_match_data_free(md); }
};

pcre2_match_data* threadMatchData() {
  thread_local MatchData d;
  return d.md;
}

class Pcre2Matcher final : public Matcher {
 public:
  Pcre2Matcher(pcre2_code* code, Mode mode, bool jit) : code_(code), mode_(mode), jit_(jit) {
    std::uint32_t n = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &n);
    groups_ = n;
  }
  ~Pcre2Matcher() override { pcre2_code_free(code_); }
  Pcre2Matcher(const Pcre2Matcher&) = delete;
  Pcre2Matcher& operator=(const Pcre2Matcher&) = delete;

  Tally all(std::string_view text) const override { return scan(text, mode_ == Mode::Submatch, INT64_MAX); }
  bool test(std::string_view text) const override { return exec(text, 0, threadMatchData()) > 0; }
  Tally first(std::string_view text) const override { return scan(text, true, 1); }

 private:
  int exec(std::string_view text, std::size_t from, pcre2_match_data* md) const {
    const auto* s = reinterpret_cast<PCRE2_SPTR>(text.data());
    const int rc = jit_ ? pcre2_jit_match(code_, s, text.size(), from, 0, md, nullptr)
                        : pcre2_match(code_, s, text.size(), from, 0, md, nullptr);
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH) throw std::runtime_error("pcre2 match error " + std::to_string(rc));
    return rc;
  }
  Tally scan(std::string_view text, bool groups, std::int64_t limit) const {
    pcre2_match_data* md = threadMatchData();
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    Tally t;
    std::size_t from = 0;
    while (from <= text.size() && t.matches < limit) {
      const int rc = exec(text, from, md);
      if (rc <= 0) break;
      const auto so = static_cast<std::int64_t>(ov[0]), eo = static_cast<std::int64_t>(ov[1]);
      t.add(so, eo - so);
      if (groups)
        for (std::uint32_t g = 1; g <= groups_; ++g) {
          if (g >= static_cast<std::uint32_t>(rc) || ov[2 * g] == PCRE2_UNSET)
            t.group(-1, 0);
          else
            t.group(static_cast<std::int64_t>(ov[2 * g]), static_cast<std::int64_t>(ov[2 * g + 1] - ov[2 * g]));
        }
      from = static_cast<std::size_t>(eo > so ? eo : eo + 1);
    }
    return t;
  }
  pcre2_code* code_;
  Mode mode_;
  bool jit_;
  std::uint32_t groups_ = 0;
};

}  // namespace

std::unique_ptr<Matcher> compilePcre2(const std::string& pattern, Mode mode, Options options, std::string& error) {
  std::uint32_t flags = PCRE2_DOLLAR_ENDONLY;
  if (options.icase) flags |= PCRE2_CASELESS;
  flags |= options.multiline ? PCRE2_MULTILINE : PCRE2_DOTALL;
  if (mode != Mode::Submatch) flags |= PCRE2_NO_AUTO_CAPTURE;
  int code = 0;
  PCRE2_SIZE at = 0;
  pcre2_code* re = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &code, &at, nullptr);
  if (!re) {
    PCRE2_UCHAR buf[256];
    pcre2_get_error_message(code, buf, sizeof buf);
    error = reinterpret_cast<const char*>(buf);
    return nullptr;
  }
  if (pcre2_get_ovector_count(threadMatchData()) <= 0) {
    pcre2_code_free(re);
    error = "no match data";
    return nullptr;
  }
  std::uint32_t groups = 0;
  pcre2_pattern_info(re, PCRE2_INFO_CAPTURECOUNT, &groups);
  if (groups + 1 > kMostPairs) {
    pcre2_code_free(re);
    error = "more groups than the benchmark's match data holds";
    return nullptr;
  }
  const bool jit = pcre2_jit_compile(re, PCRE2_JIT_COMPLETE) == 0;
  return std::make_unique<Pcre2Matcher>(re, mode, jit);
}

}  // namespace ostrel_bench
