/*
 * Checks the text encodings against fixed byte strings, error messages and lookup names. The
 * round-trip table compares encode and decode separately with the same literal bytes, so matching
 * mistakes in both directions cannot cancel out. Failure cases compare the reported text, in whole
 * or in part, and the last test ties names to the encoding objects.
 */
#include <platform/TextEncoding.hpp>

#include <platform/Error.hpp>

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::TextEncoding;

std::u32string decode(const TextEncoding& e, const std::string& b) {
  return e.decode(reinterpret_cast<const std::uint8_t*>(b.data()), static_cast<std::int64_t>(b.size()));
}

TEST(TextEncoding, RoundTripsInEveryEncoding) {
  struct Case {
    const TextEncoding& enc;
    std::u32string chars;
    std::string bytes;
  };
  // Byte strings holding zero bytes are built with an explicit length, since a plain literal would
  // end at the first zero. U+1F600 becomes a surrogate pair in UTF-16: 0x1F600 - 0x10000 = 0xF600,
  // giving D83D and DE00.
  const Case cases[] = {
      {platform::utf8(), U"a\u00E9\U0001F600", "a\xC3\xA9\xF0\x9F\x98\x80"},
      {platform::latin1(), U"a\u00E9\u00FF", "a\xE9\xFF"},
      {platform::utf16le(), U"a\U0001F600", std::string("a\0\x3D\xD8\x00\xDE", 6)},
      {platform::utf16be(), U"a\U0001F600", std::string("\0a\xD8\x3D\xDE\x00", 6)},
      {platform::utf32le(), U"a\U0001F600", std::string("a\0\0\0\x00\xF6\x01\x00", 8)},
      {platform::utf32be(), U"a\U0001F600", std::string("\0\0\0a\x00\x01\xF6\x00", 8)},
      {platform::utf16le(), U"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enc.name()));
    EXPECT_EQ(c.enc.encode(c.chars), c.bytes);
    EXPECT_EQ(decode(c.enc, c.bytes), c.chars);
  }
}

TEST(TextEncoding, ReportsWhatItCannotHandle) {
  EXPECT_EQ(suite_test::errorText([] { platform::utf8().encode(U"a\xD800"); }), "UTF-8: cannot encode character U+D800");
  // 0x110000 is one past U+10FFFF, the last code point.
  EXPECT_EQ(suite_test::errorText([] { platform::utf16be().encode(std::u32string(1, char32_t(0x110000))); }),
            "UTF-16BE: cannot encode character U+110000");
  EXPECT_EQ(suite_test::errorText([] { platform::latin1().encode(U"\u0100"); }), "ISO-8859-1: cannot encode character U+0100");
  // The literal is split so that the hex escape does not take in the "c". The offset counts bytes
  // from zero.
  EXPECT_EQ(suite_test::errorText([] { decode(platform::utf8(), "ab\xFF" "c"); }), "UTF-8: invalid byte sequence at offset 2");
  // A lone surrogate unit, and a unit cut in half.
  EXPECT_NE(suite_test::errorText([] { decode(platform::utf16le(), std::string("\x00\xD8", 2)); }).find("UTF-16LE: invalid byte sequence"),
            std::string::npos);
  EXPECT_NE(suite_test::errorText([] { decode(platform::utf16be(), std::string("\x00", 1)); }).find("UTF-16BE: invalid byte sequence"),
            std::string::npos);
  // Read little-endian, these four bytes are 0x110000, again beyond the last code point.
  EXPECT_NE(suite_test::errorText([] { decode(platform::utf32le(), std::string("\x00\x00\x11\x00", 4)); }).find("invalid byte"),
            std::string::npos);
  // A negative byte count, in each kind of coder.
  const std::uint8_t byte = 'a';
  for (const TextEncoding* e : {&platform::utf8(), &platform::latin1(), &platform::utf16le()})
    EXPECT_EQ(suite_test::errorText([&] { e->decode(&byte, -1); }), std::string(e->name()) + ": negative byte count -1");
}

TEST(TextEncoding, FindsEncodingsByName) {
  // Lookup ignores letter case and accepts a missing hyphen.
  EXPECT_EQ(platform::mkTextEncoding("utf-16le"), platform::utf16le());
  EXPECT_EQ(platform::mkTextEncoding("UTF32BE"), platform::utf32be());
  EXPECT_EQ(platform::mkTextEncoding("latin1"), platform::latin1());
  EXPECT_EQ(platform::mkTextEncoding("ISO-8859-1").name(), "ISO-8859-1");
  EXPECT_EQ(suite_test::errorText([] { platform::mkTextEncoding("EBCDIC"); }), "mkTextEncoding: unknown encoding: EBCDIC");
}

}  // namespace
