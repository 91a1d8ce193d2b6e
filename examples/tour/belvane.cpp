// belvane: percent-encoding for URIs.
#include "tour.hpp"

// guide: begin
#include <Network/URI/Encode.hpp>
#include <platform/Utf8.hpp>

#include <cstdio>
#include <string>

int belvaneProgram() {
  namespace E = Network::URI::Encode;
  // A UTF-8 std::string from outside: as bytes, decoded as UTF-8, then escaped.
  const std::string query = "caf\xC3\xA9 & cr\xC3\xA8me/2";
  const platform::ByteString escaped = E::encodeByteString(platform::ByteString::pack(query));
  std::printf("%s\n", std::string(escaped.view()).c_str());
  // Decoding reads the escapes back as UTF-8 bytes.
  std::printf("back: %s\n", std::string(E::decodeByteString(escaped).view()).c_str());
  // Character strings: one code point per element; malformed escapes become U+FFFD.
  std::printf("%s, %s\n", platform::toUtf8(E::encode(U"a b/\u00e9")).c_str(),
              platform::toUtf8(E::decode(U"%C3%41")).c_str());
  // Keep more characters with a predicate of your own.
  std::printf("%s\n", platform::toUtf8(E::encodeWith([](char32_t c) { return E::isAllowed(c) || c == U'/'; },
                                                     U"/docs/a b"))
                          .c_str());
  return 0;
}
// guide: end

void tourBelvane() {
  tourHeading("belvane", "percent-encoding for URIs", "belvane.cpp");
  belvaneProgram();
}
