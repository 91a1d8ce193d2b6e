// ostrel: POSIX regular expressions.
#include "tour.hpp"

// guide: begin
#include <Text/Regex/ZOVI.hpp>
#include <Text/Regex/ZOVI/String.hpp>
#include <Text/Regex/ZOVI/Text.hpp>
#include <platform/Text.hpp>
#include <platform/Utf8.hpp>

#include <cstdio>
#include <string>

int ostrelProgram() {
  namespace zs = Text::Regex::ZOVI::String;
  // Compile once, then match: leftmost-longest, with POSIX group positions.
  // A group that took no part is (-1,0) with the empty text; the texts are
  // views of the input.
  const zs::Regex dates = zs::makeRegex(U"([0-9]{4})-([0-9]{2})(-([0-9]{2}))?");
  const std::u32string subject = U"released 2024-05, patched 2024-06-17";
  for (const auto& m : zs::matchAllText(dates, subject)) {
    std::printf("match");
    for (std::int64_t k = 0; k < m.count(); ++k) {
      const auto& [text, span] = m.unsafeAt(k);
      std::printf(" %lld:\"%s\"(%lld,%lld)", static_cast<long long>(k), platform::toUtf8(text).c_str(),
                  static_cast<long long>(span.first), static_cast<long long>(span.second));
    }
    std::printf("\n");
  }
  // A UTF-8 std::string line: decode it into a platform::Text and use the
  // Text front end, which matches characters (offsets count characters).
  namespace zt = Text::Regex::ZOVI::Text;
  const std::string line = "caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65";
  const platform::Text input = platform::decodeUtf8(platform::ByteString::pack(line));
  for (const auto& m : zt::matchAllText(zt::makeRegex(platform::Text::pack(U"[^ ]*[\u00e8\u00fb][^ ]*")), input)) {
    const auto& [word, span] = m.unsafeAt(0);
    std::printf("word %s at character %lld, %lld long\n", std::string(platform::encodeUtf8(word).view()).c_str(),
                static_cast<long long>(span.first), static_cast<long long>(span.second));
  }
  // One step, with the result type asked for.
  std::printf("%lld numbers in the dates line\n",
              static_cast<long long>(Text::Regex::ZOVI::matchRegex<std::int64_t>(subject, U"[0-9]+")));
  // A bad pattern: compile gives the reason in its Left (makeRegex throws MakeRegexError).
  const auto bad = zs::compile(zs::defaultCompOpt, zs::defaultExecOpt, U"(a");
  if (bad.isLeft()) std::printf("%s\n", bad.left().c_str());
  return 0;
}
// guide: end

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <platform/Show.hpp>

void tourOstrel() {
  tourHeading("ostrel", "POSIX regular expressions", "ostrel.cpp");
  ostrelProgram();
  using namespace Text::Regex::ZOVI::Common;
  // Options print as records and read back.
  const std::string text = platform::show(blankCompOpt);
  std::printf("%s\n", text.c_str());
  const auto back = platform::read<CompOption>(std::u32string(text.begin(), text.end()));
  std::printf("reads back equal: %s\n", back == blankCompOpt ? "yes" : "no");
  // Internals: a pattern parses to its tree; the rewrite spells its bound
  // out; a bad one fails with a positioned error.
  namespace pt = Text::Regex::ZOVI::Pattern;
  auto parsed = Text::Regex::ZOVI::ReadRegex::parseRegex(U"(ab|c){1,2}");
  std::printf("%s\n", pt::showPattern(pt::starTrans(parsed.right().first)).c_str());
  std::printf("%s\n", platform::show(Text::Regex::ZOVI::ReadRegex::parseRegex(U"a)").left()).c_str());
  // The compiled Regex builds its DFA states as they are reached; the
  // listing builds every state reachable from the start.
  const Regex r = Text::Regex::ZOVI::ZOVI::patternToRegex(parsed.right(), blankCompOpt, defaultExecOpt);
  const std::string listing = Text::Regex::ZOVI::ZOVI::examineDFA(r);
  std::printf("%s\n", listing.substr(0, listing.find('\n')).c_str());
}
