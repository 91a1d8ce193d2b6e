// RE2 with leftmost-longest matching (`longest_match`) and POSIX syntax, the
// lazy-DFA reference. Its groups follow its own rules, not POSIX's, so only
// its whole matches are comparable.
#include "Matchers.hpp"

#include <re2/re2.h>

#include <vector>

namespace ostrel_bench {
namespace {

class Re2Matcher final : public Matcher {
 public:
  Re2Matcher(std::unique_ptr<RE2> re, Mode mode) : re_(std::move(re)), mode_(mode) {}

  Tally all(std::string_view text) const override {
    // One slot for the whole match plus one per group; asking for fewer slots spares RE2 the work
    // of locating groups.
    return scan(text, mode_ == Mode::Submatch ? re_->NumberOfCapturingGroups() + 1 : 1, INT64_MAX);
  }
  bool test(std::string_view text) const override {
    return re_->Match(re2::StringPiece(text.data(), text.size()), 0, text.size(), RE2::UNANCHORED, nullptr, 0);
  }
  Tally first(std::string_view text) const override { return scan(text, re_->NumberOfCapturingGroups() + 1, 1); }

 private:
  Tally scan(std::string_view text, int n, std::int64_t limit) const {
    // The whole text is passed with a start offset rather than a cut-off tail, so `^` is judged
    // against the real start and the preceding byte.
    const re2::StringPiece all(text.data(), text.size());
    std::vector<re2::StringPiece> m(static_cast<std::size_t>(n));
    Tally t;
    std::size_t from = 0;
    while (from <= text.size() && t.matches < limit) {
      if (!re_->Match(all, from, text.size(), RE2::UNANCHORED, m.data(), n)) break;
      const auto so = m[0].data() - text.data(), len = static_cast<std::int64_t>(m[0].size());
      t.add(so, len);
      for (std::size_t g = 1; g < m.size(); ++g) {
        // RE2 leaves a null pointer for a group that took no part; an empty group points into the
        // text with size 0.
        if (m[g].data() == nullptr)
          t.group(-1, 0);
        else
          t.group(m[g].data() - text.data(), static_cast<std::int64_t>(m[g].size()));
      }
      from = static_cast<std::size_t>(len > 0 ? so + len : so + 1);
    }
    return t;
  }
  std::unique_ptr<RE2> re_;
  Mode mode_;
};

}  // namespace

std::unique_ptr<Matcher> compileRe2(const std::string& pattern, Mode mode, Options options, std::string& error) {
  RE2::Options o;
  o.set_posix_syntax(true);
  o.set_longest_match(true);
  o.set_log_errors(false);
  // Treats each byte as one character, so '.' takes a single byte and input need not be valid
  // UTF-8.
  o.set_encoding(RE2::Options::EncodingLatin1);
  o.set_case_sensitive(!options.icase);
  // RE2 heeds this option only under POSIX syntax, set above.
  o.set_one_line(!options.multiline);
  o.set_never_nl(false);
  o.set_dot_nl(!options.multiline);
  // 256 MiB for the program and its DFA states; when the state cache fills, RE2 has to discard
  // states and build them again.
  o.set_max_mem(256 << 20);
  auto re = std::make_unique<RE2>(pattern, o);
  // RE2 reports a bad pattern through ok() rather than by throwing.
  if (!re->ok()) {
    error = re->error();
    return nullptr;
  }
  return std::make_unique<Re2Matcher>(std::move(re), mode);
}

}  // namespace ostrel_bench
