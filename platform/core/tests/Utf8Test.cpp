/*
 * Checks conversion between char32_t strings and UTF-8 bytes in both directions, including codes
 * that standard UTF-8 excludes and byte sequences that don't decode.
 */
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

namespace utf8_test {

namespace {

TEST(Utf8, RoundTripsEveryPlane) {
  std::u32string s = U"a\u00e9\u20ac\U0001F600";
  EXPECT_EQ(platform::toUtf8(s), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(platform::fromUtf8(platform::toUtf8(s)), s);
}

TEST(Utf8, SurrogatesAndOutOfRangeCodes) {
  // A lone surrogate survives the round trip as three bytes, whereas 0x110000 is encoded as U+FFFD
  // and is lost.
  const std::u32string lone(1, char32_t{0xD800});
  EXPECT_EQ(platform::toUtf8(lone), "\xed\xa0\x80");
  EXPECT_EQ(platform::fromUtf8("\xed\xa0\x80"), lone);
  EXPECT_EQ(platform::toUtf8(std::u32string(1, char32_t{0x110000})), "\xef\xbf\xbd");
  EXPECT_EQ(platform::toUtf8(U"\U0010FFFF"), "\xf4\x8f\xbf\xbf");
  EXPECT_EQ(platform::fromUtf8(std::string_view("a\0b", 3)), std::u32string(U"a\0b", 3));
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
  // Each undecodable byte yields its own U+FFFD, so the truncated pair gives two, and decoding
  // resumes at the next byte, which keeps the ( after \xc3.
  EXPECT_EQ(platform::fromUtf8("\xff" "a"), U"\uFFFDa");
  EXPECT_EQ(platform::fromUtf8("\xc0\x80"), U"\uFFFD\uFFFD");   // overlong
  EXPECT_EQ(platform::fromUtf8("\xe2\x82"), U"\uFFFD\uFFFD");   // truncated
  EXPECT_EQ(platform::fromUtf8("\xf4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(platform::fromUtf8("\xe0\x80\x80"), U"\uFFFD\uFFFD\uFFFD");  // overlong three-byte
  EXPECT_EQ(platform::fromUtf8("\x80z"), U"\uFFFDz");                     // stray continuation
  EXPECT_EQ(platform::fromUtf8("\xc3(x"), U"\uFFFD(x");
}

}  // namespace

}  // namespace utf8_test
