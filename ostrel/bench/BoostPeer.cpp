// Boost.Regex with its POSIX extended syntax (leftmost-longest). A search
// past the start sees the byte before it (match_prev_avail); single-line
// patterns take match_single_line so that `^` holds only at the start,
// multi-line ones match_not_dot_newline so that '.' stops at a newline.
#include "Matchers.hpp"

#include <boost/regex.hpp>

namespace ostrel_bench {
namespace {

// Holds one compiled expression that searches only read; match results and position are locals of
// each call. The full and first-match questions share one scan, while the yes/no question is a
// single search.
class BoostMatcher final : public Matcher {
 public:
  BoostMatcher(boost::regex re, Mode mode, bool multiline) : re_(std::move(re)), mode_(mode), multiline_(multiline) {}

  Tally all(std::string_view text) const override { return scan(text, mode_ == Mode::Submatch, INT64_MAX); }
  bool test(std::string_view text) const override {
    return boost::regex_search(text.data(), text.data() + text.size(), re_, flags(false));
  }
  Tally first(std::string_view text) const override { return scan(text, true, 1); }

 private:
  boost::match_flag_type flags(bool prev) const {
    auto f = boost::match_default;
    f |= multiline_ ? boost::match_not_dot_newline : boost::match_single_line;
    // Lets Boost read the byte before the search start, which exists only when the start is past
    // the beginning of the text.
    if (prev) f |= boost::match_prev_avail;
    return f;
  }
  Tally scan(std::string_view text, bool groups, std::int64_t limit) const {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    boost::cmatch m;
    Tally t;
    std::size_t from = 0;
    // The end itself is a valid start, since an empty match may lie there.
    while (from <= text.size() && t.matches < limit) {
      if (!boost::regex_search(begin + from, end, m, re_, flags(from > 0))) break;
      const auto so = m[0].first - begin, len = static_cast<std::int64_t>(m[0].length());
      t.add(so, len);
      if (groups)
        for (std::size_t g = 1; g < m.size(); ++g) {
          // An unmatched group is recorded as offset -1, which keeps it apart from a group that
          // matched empty at a real offset.
          if (!m[g].matched)
            t.group(-1, 0);
          else
            t.group(m[g].first - begin, static_cast<std::int64_t>(m[g].length()));
        }
      // With b* over "ab": empty at 0, so go to 1; "b" at 1, so go to 2; empty at 2, so go to 3,
      // past the end. That makes three matches.
      from = static_cast<std::size_t>(len > 0 ? so + len : so + 1);
    }
    return t;
  }
  boost::regex re_;
  Mode mode_;
  bool multiline_;
};

}  // namespace

std::unique_ptr<Matcher> compileBoost(const std::string& pattern, Mode mode, Options options, std::string& error) {
  boost::regex::flag_type f = boost::regex::extended;
  if (options.icase) f |= boost::regex::icase;
  if (mode != Mode::Submatch) f |= boost::regex::nosubs;
  // Boost throws on a pattern it cannot compile; the interface wants null and a message instead.
  try {
    return std::make_unique<BoostMatcher>(boost::regex(pattern, f), mode, options.multiline);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace ostrel_bench
