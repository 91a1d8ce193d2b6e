// The thirteen encoding forms, each against the conversions it composes.
#include <Network/URI/Encode.hpp>

#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

namespace {

namespace E = Network::URI::Encode;
using platform::ByteString;
using platform::Text;

std::string u8(std::u32string_view s) { return platform::toUtf8(s); }
std::string bytes(const ByteString& b) { return std::string(b.view()); }
bool always(char32_t) { return true; }

TEST(Encode, CharacterStrings) {
  const struct {
    std::u32string in;
    std::string out;
  } cases[] = {
      {U"a b", "a%20b"},          {U"/", "%2F"},
      {U"-_.~", "-_.~"},          {U"\u00e9", "%C3%A9"},
      {U"\U0001F600", "%F0%9F%98%80"}, {U"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(u8(E::encode(c.in)), c.out);
    EXPECT_EQ(E::encodeWith(E::isAllowed, c.in), E::encode(c.in));
  }
  EXPECT_EQ(u8(E::encodeWith([](char32_t c) { return c == U'/'; }, U"/ /")), "/%20/");
  EXPECT_TRUE(E::isAllowed(U'~') && !E::isAllowed(U'%') && !E::isAllowed(U'\u00e9'));

  const struct {
    std::u32string in, out;
  } decodes[] = {
      {U"%C3%A9", U"\u00e9"}, {U"%c3%a9", U"\u00e9"}, {U"%E9", U"\uFFFD"},
      {U"%", U"%"},           {U"%zz", U"%zz"},       {U"%41", U"A"},
  };
  for (const auto& c : decodes) EXPECT_EQ(u8(E::decode(c.in)), u8(c.out)) << u8(c.in);
}

TEST(Encode, Texts) {
  EXPECT_EQ(E::encodeText(Text()), Text());
  EXPECT_EQ(E::decodeText(Text()), Text());
  EXPECT_EQ(E::encodeText(Text::pack(U"\u00e9 x")).unpack(), U"%C3%A9%20x");
  EXPECT_EQ(E::decodeText(Text::pack(U"%C3%A9%20x")).unpack(), U"\u00e9 x");
  EXPECT_EQ(E::encodeTextWith(always, Text::pack(U"\u00e9")).unpack(), U"\u00e9");
  EXPECT_EQ(bytes(E::encodeTextToBS(Text::pack(U"\u00e9/"))), "%C3%A9%2F");
  // kept characters of one byte are stored as that byte ...
  EXPECT_EQ(bytes(E::encodeTextToBSWith(always, Text::pack(U"\u00e9"))), "\xE9");
  // ... wider ones are escaped instead of losing their high bits
  EXPECT_EQ(bytes(E::encodeTextToBSWith(always, Text::pack(U"a\u20ac\U0001F600"))), "a%E2%82%AC%F0%9F%98%80");
  EXPECT_EQ(E::decodeText(Text::pack(U"%ED%A0%80")).unpack(), U"\uFFFD");
}

TEST(Encode, ByteStrings) {
  EXPECT_EQ(bytes(E::decodeByteString(ByteString::pack("%C3%A9"))), "\xC3\xA9");
  EXPECT_EQ(bytes(E::encodeByteString(ByteString::pack("\xC3\xA9"))), "%C3%A9");
  // one character per byte: the two bytes are U+00C3 and U+00A9
  EXPECT_EQ(bytes(E::encodeByteStringWith(E::isAllowed, ByteString::pack("\xC3\xA9"))), "%C3%83%C2%A9");
  EXPECT_EQ(bytes(E::encodeByteStringWith(always, ByteString::pack("\xC3\xA9"))), "\xC3\xA9");
  EXPECT_EQ(E::decodeBSToText(ByteString::pack("\xE9")).unpack(), U"\u00e9");
  EXPECT_EQ(E::decodeBSToText(ByteString::pack("%C3%A9+")).unpack(), U"\u00e9+");
  // an unescaped byte above 0x7F decodes as its own character, written as UTF-8
  EXPECT_EQ(bytes(E::decodeByteString(ByteString::pack("\xE9%41"))), "\xC3\xA9" "A");
  // malformed UTF-8 in the input of encodeByteString: one U+FFFD, escaped
  EXPECT_EQ(bytes(E::encodeByteString(ByteString::pack("a\xFF"))), "a%EF%BF%BD");
  EXPECT_EQ(bytes(E::encodeByteString(ByteString())), "");
  EXPECT_EQ(bytes(E::decodeByteString(ByteString())), "");
}

TEST(Encode, RoundTripsOverLargeInput) {
  std::u32string big;
  for (int i = 0; i < 100000; ++i) big += U"x \u00e9\U0001F600/";
  const Text t = Text::pack(big);
  EXPECT_EQ(E::decodeText(E::encodeText(t)), t);
  const ByteString b = platform::encodeUtf8(t);
  EXPECT_EQ(bytes(E::decodeByteString(E::encodeByteString(b))), bytes(b));
  EXPECT_EQ(bytes(E::decodeByteString(E::encodeTextToBS(t))), bytes(b));
}

}  // namespace
