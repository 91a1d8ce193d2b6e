// tavick: an incremental parser's input buffers and character sets.
#include "tour.hpp"

// guide: begin
#include <Data/Tavick/ByteString/Buffer.hpp>
#include <Data/Tavick/ByteString/FastSet.hpp>
#include <Data/Tavick/Text/FastSet.hpp>

#include <cstdio>
#include <string>

int tavickProgram() {
  namespace B = Data::Tavick::ByteString::Buffer;
  namespace BS = Data::Tavick::ByteString::FastSet;
  // Input arrives in chunks; appending to the newest buffer writes in place,
  // and every buffer value keeps seeing exactly its own bytes.
  const B::Buffer first = B::buffer(platform::ByteString::pack("GET /in"));
  const B::Buffer more = B::pappend(first, platform::ByteString::pack("dex HTTP/1.1"));
  const B::Buffer other = B::pappend(first, platform::ByteString::pack("fo"));
  std::printf("%s | %s | %s\n", std::string(B::unbuffer(first).view()).c_str(),
              std::string(B::unbuffer(more).view()).c_str(), std::string(B::unbuffer(other).view()).c_str());
  // Slices share the buffer's storage.
  std::printf("path: %s\n", std::string(B::substring(4, 6, more).view()).c_str());
  // Byte and character classes answer membership in one step.
  const BS::FastSet hex = BS::charClass(U"0-9a-fA-F");
  const auto letters = Data::Tavick::Text::FastSet::charClass(U"a-z\u00e0-\u00ff");
  std::printf("'b' hex: %s, 'g' hex: %s; U+00E9 a letter: %s\n", BS::memberChar(U'b', hex) ? "yes" : "no",
              BS::memberChar(U'g', hex) ? "yes" : "no",
              Data::Tavick::Text::FastSet::member(U'\u00e9', letters) ? "yes" : "no");
  // A table that is not 32 bytes long is refused.
  try {
    BS::Table(platform::ByteString::pack("abc"));
  } catch (const platform::Error& e) {
    std::printf("%s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourTavick() {
  tourHeading("tavick", "incremental parser buffers and character sets", "tavick.cpp");
  tavickProgram();
  std::printf("a small byte set: %s\n",
              platform::show(Data::Tavick::ByteString::FastSet::set(platform::ByteString::pack("cab"))).c_str());
}
