// ostrel behind the benchmark's matcher interface: the pattern parsed and
// compiled into a Regex, the text read as strict bytes over the caller's
// buffer (no copy), every match handed over one at a time without match
// arrays (with its groups, or whole matches only), the first match as
// matchOnce takes it, the yes/no question put to the tester.
#include "Matchers.hpp"

#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine.hpp>
#include <Text/Regex/ZOVI/RirIZO/Tester.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>

#include <platform/ByteString.hpp>
#include <platform/Foreign.hpp>

namespace ostrel_bench {
namespace {

namespace Z = Text::Regex::ZOVI;

// The caller keeps the text alive while the matcher reads it.
platform::ByteString bytesOver(std::string_view text) {
  const platform::ForeignPtr<const std::uint8_t> p(reinterpret_cast<const std::uint8_t*>(text.data()), nullptr,
                                                    text.size());
  return platform::ByteString::fromForeignPtr(p, 0, static_cast<std::int64_t>(text.size()));
}

void tally(Tally& t, const Z::RirIZO::MatchArray& m) {
  const auto whole = m.unsafeAt(0);
  t.add(whole.first, whole.second);
  for (std::int64_t g = 1; g < m.count(); ++g) {
    const auto s = m.unsafeAt(g);
    t.group(s.first, s.second);
  }
}

class OstrelMatcher final : public Matcher {
 public:
  OstrelMatcher(Z::Common::Regex r, Mode mode) : r_(std::move(r)), mode_(mode) {}

  Tally all(std::string_view text) const override {
    Tally t;
    if (mode_ != Mode::Submatch) {
      Z::RirIZO::Engine::eachWholeMatch(r_, 0, U'\n', bytesOver(text),
                                        [&t](std::int64_t off, std::int64_t len) { t.add(off, len); });
      return t;
    }
    // Each match's spans, handed over one match at a time.
    Z::RirIZO::Engine::eachMatch(r_, 0, U'\n', bytesOver(text), [&t](std::span<const std::pair<std::int64_t, std::int64_t>> m) {
      t.add(m[0].first, m[0].second);
      for (std::size_t g = 1; g < m.size(); ++g) t.group(m[g].first, m[g].second);
    });
    return t;
  }
  bool test(std::string_view text) const override { return Z::RirIZO::Tester::matchTest(r_, bytesOver(text)); }
  Tally first(std::string_view text) const override {
    Tally t;
    if (const auto m = Z::RirIZO::Engine::firstMatch(r_, 0, U'\n', bytesOver(text))) tally(t, *m);
    return t;
  }

 private:
  Z::Common::Regex r_;
  Mode mode_;
};

}  // namespace

std::unique_ptr<Matcher> compileOstrel(const std::string& pattern, Mode mode, Options options, std::string& error) {
  std::u32string p;
  for (const unsigned char c : pattern) p += static_cast<char32_t>(c);
  auto parsed = Z::ReadRegex::parseRegex(p);
  if (!parsed.isRight()) {
    error = "no parse";
    return nullptr;
  }
  Z::Common::CompOption o = Z::Common::blankCompOpt;
  o.caseSensitive = !options.icase;
  o.multiline = options.multiline;
  try {
    return std::make_unique<OstrelMatcher>(
        Z::ZOVI::patternToRegex(parsed.right(), o, Z::Common::ExecOption{mode == Mode::Submatch}), mode);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
}

}  // namespace ostrel_bench
