#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

namespace {

TEST(Utf8, RoundTripsEveryPlane) {
  std::u32string s = U"a\u00e9\u20ac\U0001F600";
  EXPECT_EQ(platform::toUtf8(s), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(platform::fromUtf8(platform::toUtf8(s)), s);
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
  EXPECT_EQ(platform::fromUtf8("\xff" "a"), U"\uFFFDa");
  EXPECT_EQ(platform::fromUtf8("\xc0\x80"), U"\uFFFD\uFFFD");   // overlong
  EXPECT_EQ(platform::fromUtf8("\xe2\x82"), U"\uFFFD\uFFFD");   // truncated
  EXPECT_EQ(platform::fromUtf8("\xf4\x90\x80\x80"), U"\uFFFD\uFFFD\uFFFD\uFFFD");
}

}  // namespace
