// quenby: short texts.
#include "tour.hpp"

// guide: begin
#include <Data/Text/Short.hpp>
#include <Data/Text/Short/Partial.hpp>

#include <platform/Utf8.hpp>

#include <cstdio>

int quenbyProgram() {
  namespace T = Data::Text::Short;
  // Keys held as UTF-8 in one small array each, counted in characters.
  const T::ShortText key = T::pack(U"r\u00E9sum\u00E9/2026");
  std::printf("%s: %lld characters in %lld bytes\n", platform::show(key).c_str(),
              static_cast<long long>(T::length(key)), static_cast<long long>(T::toShortByteString(key).length()));
  auto [name, year] = T::breakEnd([](char32_t c) { return c == U'/'; }, key);
  std::printf("split at the last slash: %s and %s\n", platform::show(name).c_str(),
              platform::show(year).c_str());
  // Bytes from outside are checked; a text of the checked kind is always UTF-8.
  const auto bad = T::fromByteString(platform::ByteString::pack("caf\xC3"));
  std::printf("a cut-short byte sequence accepted? %s; reversed: %s\n", bad ? "yes" : "no",
              platform::show(T::reverse(key)).c_str());
  std::printf("first character %s, formatted: %s\n",
              platform::show(Data::Text::Short::Partial::head(key)).c_str(),
              platform::toUtf8(platform::printfString(U"[%-12.6s]", key)).c_str());
  return 0;
}
// guide: end

void tourQuenby() {
  tourHeading("quenby", "short texts", "quenby.cpp");
  quenbyProgram();
}
