#include "tour.hpp"

#include <Text/Regex/ZOVI/Common.hpp>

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
}
