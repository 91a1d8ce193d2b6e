#include "tour.hpp"

#include <Text/Regex/ZOVI.hpp>
#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#include <Text/Regex/ZOVI/RirIZO/Input.hpp>
#include <Text/Regex/ZOVI/RirIZO/MakeTest.hpp>

#include <cstdio>

void tourOstrel() {
  using namespace Text::Regex::ZOVI::Common;
  namespace cm = Data::IntMap::CharMap2;
  namespace es = Data::IntSet::EnumSet2;
  // Options print as records and read back.
  const std::string text = platform::show(blankCompOpt);
  std::printf("[ostrel] %s\n", text.c_str());
  const auto back = platform::read<CompOption>(std::u32string(text.begin(), text.end()));
  std::printf("[ostrel] reads back equal: %s\n", back == blankCompOpt ? "yes" : "no");
  // A small NFA state: on 'x' go to state 6 through pattern position 1.
  NfaMoves toSix = platform::intmap::fromList<std::vector<StateEntry>>(
      {{6, {StateEntry{DoPa{1}, {{2, PostUpdate(TagTask::TagTask)}}}}}});
  QT simple = Simple({}, cm::fromList<NfaMoves>({{U'x', toSix}}), {});
  QNFA q{5, Testing(WhichTest::Test_BOL, es::fromList<DoPa>({DoPa{1}}), simple, Simple({}, {}, {}))};
  std::printf("[ostrel] %s\n", platform::show(q).c_str());
  try {
    toEnumWhichTest(8);
  } catch (const platform::Error& e) {
    std::printf("[ostrel] %s\n", e.text().c_str());
  }
  // The engines read chunked bytes as one string and ask word-boundary tests.
  namespace rz = Text::Regex::ZOVI::RirIZO;
  rz::Input::LazyBytesCursor c(platform::LazyByteString::fromChunks(
      {platform::ByteString::pack("a"), platform::ByteString::pack(" bc")}));
  c.step();
  std::printf("[ostrel] after 'a': end of word %s, word boundary %s\n",
              rz::MakeTest::test_common(WhichTest::Test_EOW, 1, U'a', c) ? "yes" : "no",
              rz::MakeTest::test_common(WhichTest::Test_EdgeWord, 1, U'a', c) ? "yes" : "no");
  // A pattern parses to its tree; the rewrite spells its bound out; a bad one
  // fails with a positioned error.
  namespace pt = Text::Regex::ZOVI::Pattern;
  auto parsed = Text::Regex::ZOVI::ReadRegex::parseRegex(U"(ab|c){1,2}");
  std::printf("[ostrel] %s\n", pt::showPattern(pt::starTrans(parsed.right().first)).c_str());
  std::printf("[ostrel] %s\n", platform::show(Text::Regex::ZOVI::ReadRegex::parseRegex(U"a)").left()).c_str());
  // The compiled Regex builds its DFA states as they are reached; the listing
  // builds every state reachable from the start.
  const Regex r = Text::Regex::ZOVI::ZOVI::patternToRegex(parsed.right(), blankCompOpt, defaultExecOpt);
  const std::string listing = Text::Regex::ZOVI::ZOVI::examineDFA(r);
  std::printf("[ostrel] %s\n", listing.substr(0, listing.find('\n')).c_str());
  // The front ends: compile once, then match; a group that took no part
  // is (-1,0) with the empty text. The texts are views of the input.
  namespace zs = Text::Regex::ZOVI::String;
  const Regex dates = zs::makeRegex(U"([0-9]{4})-([0-9]{2})(-([0-9]{2}))?");
  const std::u32string subject = U"released 2024-05, patched 2024-06-17";
  for (const auto& m : zs::matchAllText(dates, subject)) {
    std::printf("[ostrel] match");
    for (std::int64_t k = 0; k < m.count(); ++k) {
      const auto& [text, span] = m.unsafeAt(k);
      std::printf(" %lld:\"%s\"(%lld,%lld)", static_cast<long long>(k),
                  std::string(text.begin(), text.end()).c_str(), static_cast<long long>(span.first),
                  static_cast<long long>(span.second));
    }
    std::printf("\n");
  }
  // One step, with the result type asked for; a bad pattern is a Left.
  std::printf("[ostrel] %lld matches of [0-9]+ in a text\n",
              static_cast<long long>(Text::Regex::ZOVI::matchRegex<std::int64_t>(platform::Text::pack(subject), U"[0-9]+")));
  std::printf("[ostrel] %s\n", zs::compile(defaultCompOpt, defaultExecOpt, U"(a").left().c_str());
}
