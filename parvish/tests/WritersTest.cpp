/*
 * Checks the exact bytes that integer, character and HTML-escaping builders produce, and how they
 * behave when the output buffer runs out of room. The byte tables run a builder to its end with
 * toByteString, or a single-item writer with writeToByteString, and compare the result with a
 * literal string. The room tests give a builder a buffer of chosen size through runOn, inspect the
 * returned signal, and hand its next step to runStep to go on where it stopped. The largest cases
 * build lazy output with several buffer sizes and compare it with one reference string.
 */
#include <Parvish/ByteString/Builder.hpp>
#include <Parvish/ByteString/Builder/Char/Utf8.hpp>
#include <Parvish/ByteString/Builder/Char8.hpp>
#include <Parvish/ByteString/Builder/Html/Utf8.hpp>
#include <Parvish/ByteString/Builder/Html/Word.hpp>
#include <Parvish/ByteString/Builder/Int.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>
#include <gtest/gtest.h>

#include "Harness.hpp"

namespace writers_test {

using namespace Parvish::ByteString::Builder;
using parvish_test::bytes;
using parvish_test::runOn;
using parvish_test::runStep;
using parvish_test::str;
using platform::BuildSignal;

namespace {

// Signed and unsigned writers share two's complement bytes: Int16 -2 and Word16 0xFFFE are both FF
// FE in big-endian order. The host-order rows expect the low byte first and eight bytes for Int
// and Word, so they hold only on a little-endian 64-bit target. List rows place elements back to
// back with no length or separator.
TEST(IntegerWrites, BytesByWidthOrderAndSign) {
  const struct {
    platform::Builder b;
    std::string out;
  } cases[] = {
      {Int::fromInt16be(-2), bytes({0xFF, 0xFE})},
      {Word::fromWord16be(0xFFFE), bytes({0xFF, 0xFE})},
      {Word::fromWord16le(0xFFFE), bytes({0xFE, 0xFF})},
      {Int::fromInt32le(1), bytes({1, 0, 0, 0})},
      {Int::fromInt32be(1), bytes({0, 0, 0, 1})},
      {Word::fromWord64be(0x0102030405060708), bytes({1, 2, 3, 4, 5, 6, 7, 8})},
      {Word::fromWord64le(0x0102030405060708), bytes({8, 7, 6, 5, 4, 3, 2, 1})},
      {Int::fromInt64be(-1), bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {Int::fromInt8(-1), bytes({0xFF})},
      {Int::fromInthost(0x0102), bytes({2, 1, 0, 0, 0, 0, 0, 0})},
      {Word::fromWordhost(0x0102), bytes({2, 1, 0, 0, 0, 0, 0, 0})},
      {Word::fromWord32host(0x01020304), bytes({4, 3, 2, 1})},
      {Int::fromInt16host(-2), bytes({0xFE, 0xFF})},
      {Int::fromInt64shost({1}), bytes({1, 0, 0, 0, 0, 0, 0, 0})},
      {Word::fromWord8s({1, 2, 3}), bytes({1, 2, 3})},
      {Int::fromInt32sle({-1, 2}), bytes({0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0})},
      {Word::fromWord64sbe({1}), bytes({0, 0, 0, 0, 0, 0, 0, 1})},
  };
  for (const auto& c : cases) EXPECT_EQ(str(toByteString(c.b)), c.out);
  // The bound is the room a writer needs for one item. For a fixed-width integer it is the width
  // itself, whatever the value, so even 0 has bound 2 or 4.
  EXPECT_EQ(Word::writeWord8(0x80).bound(), 1);
  EXPECT_EQ(str(writeToByteString(Word::writeWord8(0x80))), bytes({0x80}));
  EXPECT_EQ(Int::writeInt16le(0).bound(), 2);
  EXPECT_EQ(Word::writeWord32be(0).bound(), 4);
  EXPECT_EQ(Int::writeInthost(0).bound(), 8);
  EXPECT_EQ(str(writeToByteString(Int::writeInt64le(-2))), bytes({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(IntegerWrites, RoomTestsAndResumption) {
  // A word is never split: with 3 bytes free nothing is written and the signal asks for 4. The
  // kept step then writes the word from its first byte.
  auto r = runOn(Word::fromWord32be(0x01020304), 3);
  // An ASSERT, not an EXPECT, because the resumption below needs the next step of a BufferFull
  // signal.
  ASSERT_EQ(r.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(r.minSize, 4);
  EXPECT_EQ(r.written, "");
  EXPECT_EQ(runStep(r.next, 4).written, bytes({1, 2, 3, 4}));

  EXPECT_EQ(runOn(Int::fromInt16sbe({}), 0).kind, BuildSignal::Kind::Done);
  // A list is cut only between elements. Of 5 free bytes, 1 and 2 take four; the one left is too
  // little for 3, so the signal asks for 2 bytes and the resumed step writes only the 3.
  auto l = runOn(Int::fromInt16sbe({1, 2, 3}), 5);
  ASSERT_EQ(l.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(l.written, bytes({0, 1, 0, 2}));
  EXPECT_EQ(l.minSize, 2);
  EXPECT_EQ(runStep(l.next, 2).written, bytes({0, 3}));
}

// The rows sit on the edges where the UTF-8 length changes: 0x7F/0x80, 0x7FF/0x800 and
// 0xFFFF/0x10000. Surrogates such as 0xD800 are encoded as ordinary three-byte values, not
// replaced. The Char8 column keeps just the low eight bits, so 0x20AC gives AC and 0x100 gives 00.
TEST(CharWrites, Utf8AndEightBitBytes) {
  const struct {
    char32_t c;
    std::string utf8;
    std::string low;
  } cases[] = {
      {0x41, bytes({0x41}), bytes({0x41})},
      {0x7F, bytes({0x7F}), bytes({0x7F})},
      {0x80, bytes({0xC2, 0x80}), bytes({0x80})},
      {0xE9, bytes({0xC3, 0xA9}), bytes({0xE9})},
      {0x7FF, bytes({0xDF, 0xBF}), bytes({0xFF})},
      {0x800, bytes({0xE0, 0xA0, 0x80}), bytes({0x00})},
      {0x100, bytes({0xC4, 0x80}), bytes({0x00})},
      {0x20AC, bytes({0xE2, 0x82, 0xAC}), bytes({0xAC})},
      {0xFFFF, bytes({0xEF, 0xBF, 0xBF}), bytes({0xFF})},
      {0xD800, bytes({0xED, 0xA0, 0x80}), bytes({0x00})},
      {0xDFFF, bytes({0xED, 0xBF, 0xBF}), bytes({0xFF})},
      {0x10000, bytes({0xF0, 0x90, 0x80, 0x80}), bytes({0x00})},
      {0x1F600, bytes({0xF0, 0x9F, 0x98, 0x80}), bytes({0x00})},
      {0x10FFFF, bytes({0xF4, 0x8F, 0xBF, 0xBF}), bytes({0xFF})},
      {0x110000, bytes({0xEF, 0xBF, 0xBD}), bytes({0x00})},  // not a character: U+FFFD
  };
  for (const auto& c : cases) {
    // The cast makes a failing row print its code point as a hexadecimal number.
    EXPECT_EQ(str(toByteString(Char::Utf8::fromChar(c.c))), c.utf8) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(str(writeToByteString(Char::Utf8::writeChar(c.c))), c.utf8) << std::hex << static_cast<std::uint32_t>(c.c);
    // The bound does not depend on the character: 'A' needs one byte but still has bound 4.
    EXPECT_EQ(Char::Utf8::writeChar(c.c).bound(), 4);
    EXPECT_EQ(str(toByteString(Char8::fromChar(c.c))), c.low) << std::hex << static_cast<std::uint32_t>(c.c);
    EXPECT_EQ(Char8::writeChar(c.c).bound(), 1);
  }
  // Strings, texts and lazy texts give the bytes of their characters in order.
  const std::u32string s = U"a\u00E9\u20AC\U0001F600z";
  const std::string utf8 = bytes({'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 'z'});
  const auto text = platform::Text::pack(s);
  // The chunk boundary falls between two characters, so this also checks that order is kept across
  // chunks.
  const auto lazy = platform::LazyText::fromChunks({platform::Text::pack(U"a\u00E9"), platform::Text::pack(U"\u20AC\U0001F600z")});
  EXPECT_EQ(str(toByteString(Char::Utf8::fromString(s))), utf8);
  EXPECT_EQ(str(toByteString(Char::Utf8::fromText(text))), utf8);
  EXPECT_EQ(str(toByteString(Char::Utf8::fromLazyText(lazy))), utf8);
  // Five characters give five bytes; 0x1F600 becomes a zero byte in the middle, which the
  // comparison must not treat as the end of the string.
  const std::string low = bytes({'a', 0xE9, 0xAC, 0x00, 'z'});
  EXPECT_EQ(str(toByteString(Char8::fromString(s))), low);
  EXPECT_EQ(str(toByteString(Char8::fromText(text))), low);
  EXPECT_EQ(str(toByteString(Char8::fromLazyText(lazy))), low);
  // The shown form has its quotes and turns é into the decimal escape \233, so the bytes are plain
  // ASCII.
  EXPECT_EQ(str(toByteString(Char::Utf8::fromShow(std::u32string(U"é")))), "\"\\233\"");
  EXPECT_EQ(str(toByteString(Char8::fromShow(-12))), "-12");
}

TEST(CharWrites, FourBytesReservedPerUtf8Character) {
  // Room is tested against the bound, not the real length: 'A' would fit in 3 bytes, yet the UTF-8
  // builder asks for 4. Char8 has bound 1 and writes it.
  auto one = runOn(Char::Utf8::fromChar(U'A'), 3);
  EXPECT_EQ(one.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(one.minSize, 4);
  EXPECT_EQ(one.written, "");
  EXPECT_EQ(runOn(Char8::fromChar(U'A'), 3).written, "A");

  for (const auto& b : {Char::Utf8::fromString(U"ab"), Char::Utf8::fromText(platform::Text::pack(U"ab"))}) {
    // With 5 bytes, 'a' leaves exactly 4, enough to pass the test for 'b'. With 4 bytes only 3
    // remain after 'a', so 'b' has to wait although it needs one byte.
    EXPECT_EQ(runOn(b, 5).written, "ab");
    auto r = runOn(b, 4);
    ASSERT_EQ(r.kind, BuildSignal::Kind::BufferFull);
    EXPECT_EQ(r.written, "a");
    EXPECT_EQ(r.minSize, 4);
    EXPECT_EQ(runStep(r.next, 4).written, "b");
  }
  for (const auto& b : {Char::Utf8::fromString(U""), Char::Utf8::fromText({}), Char::Utf8::fromLazyText({}),
                        Char8::fromString(U""), Char8::fromText({})}) {
    // Empty input must finish without asking for room, even in a buffer of size zero.
    auto r = runOn(b, 0);
    EXPECT_EQ(r.kind, BuildSignal::Kind::Done);
  }
}

TEST(HtmlWrites, EscapeTable) {
  const std::string expected = "a&lt;b&gt;&quot;c&quot;&amp;&#39;d";
  const std::u32string chars = U"a<b>\"c\"&'d";
  const std::string raw = "a<b>\"c\"&'d";
  const auto rawBytes = platform::ByteString::pack(raw);
  // The same text goes in as characters and as bytes, whole and in chunks. The lazy byte string is
  // cut every 3 bytes, so escapes are needed on both sides of chunk edges.
  const platform::Builder all[] = {
      Html::Utf8::fromHtmlEscapedString(chars),
      Html::Utf8::fromHtmlEscapedText(platform::Text::pack(chars)),
      Html::Utf8::fromHtmlEscapedLazyText(
          platform::LazyText::fromChunks({platform::Text::pack(U"a<b>\""), platform::Text::pack(U"c\"&'d")})),
      Html::Word::fromHtmlEscapedByteString(rawBytes),
      Html::Word::fromHtmlEscapedLazyByteString(platform::LazyByteString::packChunks(3, rawBytes.unpack())),
      Html::Word::fromHtmlEscapedWordList(rawBytes.unpack()),
  };
  for (const auto& b : all) EXPECT_EQ(str(toByteString(b)), expected);

  // Controls other than tab, line feed and carriage return vanish; so does DEL.
  const std::string controls = bytes({0x09, 0x0A, 0x0D, 0x00, 0x07, 0x0B, 0x0C, 0x1B, 0x1F, 0x7F, ' '});
  const std::string kept = bytes({0x09, 0x0A, 0x0D, ' '});
  EXPECT_EQ(str(toByteString(Html::Word::fromHtmlEscapedByteString(platform::ByteString::pack(controls)))), kept);
  EXPECT_EQ(str(toByteString(Html::Utf8::fromHtmlEscapedString(std::u32string(controls.begin(), controls.end())))), kept);
  // The bound is 6, the length of &quot;, even for a control byte that writes nothing.
  for (unsigned char c : controls) {
    EXPECT_EQ(Html::Word::writeHtmlEscapedWord(c).bound(), 6);
    EXPECT_EQ(Html::Utf8::writeHtmlEscapedChar(c).bound(), 6);
  }

  // The character builder encodes 0xE9 as two UTF-8 bytes, while the byte builder passes 0xE9
  // through unchanged.
  EXPECT_EQ(str(toByteString(Html::Utf8::fromHtmlEscapedChar(0xE9))), bytes({0xC3, 0xA9}));
  EXPECT_EQ(str(toByteString(Html::Word::fromHtmlEscapedWord(0xE9))), bytes({0xE9}));
  EXPECT_EQ(str(toByteString(Html::Utf8::fromHtmlEscapedText(platform::Text::pack(U"\u20AC")))), bytes({0xE2, 0x82, 0xAC}));
  EXPECT_EQ(str(writeToByteString(Html::Utf8::writeHtmlEscapedChar(U'"'))), "&quot;");
  // Showing a string adds quotes around it, and these are escaped along with the content.
  EXPECT_EQ(str(toByteString(Html::Utf8::fromHtmlEscapedShow(std::u32string(U"<")))), "&quot;&lt;&quot;");
}

TEST(HtmlWrites, RoomIsReservedSixBytesPerItem) {
  auto one = runOn(Html::Utf8::fromHtmlEscapedChar(U'a'), 5);
  EXPECT_EQ(one.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(one.minSize, 6);
  EXPECT_EQ(one.written, "");

  // The batch walk: 13 free bytes escape 2 input bytes, then the room is
  // tested again with what is left (11: one more byte, and so on down to 5).
  const auto twenty = platform::ByteString::pack("abcdefghijklmnopqrst");
  auto r = runOn(Html::Word::fromHtmlEscapedByteString(twenty), 13);
  ASSERT_EQ(r.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(r.written, "abcdefgh");
  EXPECT_EQ(r.minSize, 6);
  // With 16 bytes free, 16 / 6 allows two letters, then 14 and 12 allow two more each, then 10
  // down to 6 allow one each: 11 letters, leaving 't' for a further step.
  EXPECT_EQ(runStep(r.next, 16).written, "ijklmnopqrs");
  auto batch = runOn(Html::Word::fromHtmlEscapedByteString(platform::ByteString::pack("\"\"\"")), 13);
  EXPECT_EQ(batch.written, "&quot;&quot;");  // two quotes fill 12 bytes; the third waits
  auto none = runOn(Html::Word::fromHtmlEscapedByteString(twenty), 5);
  EXPECT_EQ(none.kind, BuildSignal::Kind::BufferFull);
  EXPECT_EQ(none.written, "");

  // Batches cut a text's multi-byte characters; the bytes still come out whole.
  std::u32string mixed;
  for (int i = 0; i < 300; ++i) mixed += U"<é€😀&\"x";
  std::string expected;
  for (int i = 0; i < 300; ++i) expected += "&lt;\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80&amp;&quot;x";
  // No size is below 6, the room one item needs. The small ones force many buffer changes: one
  // repeat of the pattern alone gives 25 bytes.
  for (std::int64_t size : {8, 13, 64, 1000}) {
    auto l = toLazyByteStringWith(size, 0, size, Html::Utf8::fromHtmlEscapedText(platform::Text::pack(mixed)), {});
    EXPECT_EQ(str(l), expected) << size;
  }
  // Random bytes: the batch walk (with its 16-byte fast path) agrees with the
  // byte-by-byte walk at any buffer size.
  std::vector<std::uint8_t> random(5000);
  // A fixed seed and unsigned arithmetic that wraps modulo 2^32 give the same bytes on each run,
  // so a failure can be repeated.
  std::uint32_t x = 7;
  for (auto& b : random) {
    x = x * 1103515245 + 12345;
    const std::uint8_t pool[] = {'a', 'b', ' ', '<', '>', '&', '"', '\'', 0x00, 0x09, 0x0A, 0x1F, 0x7F, 0x80, 0xE9, 0xFF};
    // About a third of the bytes come from the pool of special cases, the rest are letters that
    // need no escape. The first x is 3429651764: x >> 16 is 52332, divisible by 3, and (x >> 8) %
    // 16 is 5, so the first byte is '&'.
    b = (x >> 16) % 3 == 0 ? pool[(x >> 8) % 16] : static_cast<std::uint8_t>('a' + (x >> 20) % 26);
  }
  const auto randomBytes = platform::ByteString::pack(random);
  // The list builder handles one byte at a time and serves as the reference for the batch walk.
  const std::string byItem = str(toByteString(Html::Word::fromHtmlEscapedWordList(random)));
  for (std::int64_t size : {6, 17, 100, 4096}) {
    EXPECT_EQ(str(toLazyByteStringWith(size, 0, size, Html::Word::fromHtmlEscapedByteString(randomBytes), {})), byItem)
        << size;
  }
  for (const auto& b : {Html::Utf8::fromHtmlEscapedText({}), Html::Word::fromHtmlEscapedByteString({}),
                        Html::Word::fromHtmlEscapedWordList({}), Html::Utf8::fromHtmlEscapedString(U"")}) {
    EXPECT_EQ(runOn(b, 0).kind, BuildSignal::Kind::Done);
  }
}

}  // namespace

}  // namespace writers_test
