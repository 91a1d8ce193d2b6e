// parvish: bounded byte-builder writes.
#include "tour.hpp"

// guide: begin
#include <Parvish/ByteString/Builder.hpp>
#include <Parvish/ByteString/Builder/Char/Utf8.hpp>
#include <Parvish/ByteString/Builder/HTTP.hpp>
#include <Parvish/ByteString/Builder/Html/Utf8.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>
#include <platform/Show.hpp>

#include <cstdio>

int parvishProgram() {
  using namespace Parvish::ByteString::Builder;
  // Builders combine with append and run once, into one strict byte string.
  const platform::Builder page = append(Char::Utf8::fromString(U"<p>"),
                                        append(Html::Utf8::fromHtmlEscapedString(U"caf\u00e9 & <cr\u00e8me>"),
                                               Char::Utf8::fromString(U"</p>")));
  const platform::ByteString html = toByteString(page);
  std::printf("%s (%lld bytes)\n", std::string(html.view()).c_str(), static_cast<long long>(html.length()));
  // Fixed-width words in a chosen byte order.
  std::printf("%s\n", platform::show(toByteString(append(Word::fromWord16be(0x0102), Word::fromWord32le(7)))).c_str());
  // The same page as an HTTP/1.1 chunked body, framed in place.
  const platform::Builder body = append(HTTP::chunkedTransferEncoding(page), HTTP::chunkedTransferTerminator());
  std::printf("%s\n", platform::show(toByteString(body)).c_str());
  return 0;
}
// guide: end

void tourParvish() {
  tourHeading("parvish", "bounded byte-builder writes", "parvish.cpp");
  parvishProgram();
}
