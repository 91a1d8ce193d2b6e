/*
 * These tests pin the behaviour of strict texts, lazy texts and text builders, using small inputs
 * whose byte layout can be worked out by hand. Strict texts are checked for packing, slicing and
 * decoding, including malformed bytes. Lazy texts and builders are then checked to give the same
 * characters wherever the chunk or buffer boundaries fall. The last tests cover appending and
 * repetition, with their size limits.
 */
#include <platform/LazyText.hpp>
#include <platform/Text.hpp>
#include <platform/TextBuilder.hpp>

#include <suite_test/ErrorText.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using suite_test::errorText;

namespace {
ByteString bytes(std::string_view s) { return ByteString::pack(s); }
}

TEST(Text, PackAndUnpackRoundTrip) {
  // The last string holds the characters at the edges of the UTF-8 lengths: U+007F takes 1 byte,
  // U+0080 and U+07FF take 2, U+0800 and U+FFFF take 3, and the last two take 4.
  for (std::u32string s : {std::u32string(), std::u32string(U"a"), std::u32string(U"na\u00EFve \u20AC \U0001F600"),
                           std::u32string(U"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF")}) {
    Text t = Text::pack(s);
    EXPECT_EQ(t.unpack(), s);
    EXPECT_EQ(t.length(), static_cast<std::int64_t>(s.size()));
    EXPECT_EQ(Text::pack(t.unpack()), t);
  }
  // Surrogates and values past U+10FFFF are written as U+FFFD.
  EXPECT_EQ(Text::pack(std::u32string{U'a', char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}).utf8(),
            "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(sameArray(Text::pack(U"").array(), ShortByteString()));
  // An empty slice must point at the shared empty array, so it does not keep the bytes of "abc"
  // alive.
  EXPECT_TRUE(sameArray(Text::pack(U"abc").drop(3).array(), ShortByteString()));
}

TEST(Text, SlicesShareTheArrayAndCountCharacters) {
  Text t = Text::pack(U"a\u00E9\u20ACz");  // 1 + 2 + 3 + 1 bytes
  EXPECT_EQ(t.codeUnits(), 7);
  // Dropping 2 characters skips 1 + 2 bytes, which gives offset 3 and leaves 4 of the 7 bytes.
  Text d = t.drop(2);
  EXPECT_TRUE(sameArray(d.array(), t.array()));
  EXPECT_EQ(d.offset(), 3);
  EXPECT_EQ(d.codeUnits(), 4);
  EXPECT_EQ(d.unpack(), U"\u20ACz");
  EXPECT_EQ(t.take(2).unpack(), U"a\u00E9");
  EXPECT_EQ(t.take(99), t);
  EXPECT_TRUE(t.drop(99).null());
  auto u = t.uncons();
  ASSERT_TRUE(u);
  EXPECT_EQ(u->first, U'a');
  EXPECT_EQ(u->second.offset(), 1);
  EXPECT_FALSE(Text().uncons());
  EXPECT_LT(Text::pack(U"z"), Text::pack(U"\u00E9"));
  EXPECT_LT(Text::pack(U"a"), Text::pack(U"aa"));
  EXPECT_EQ(append(t.take(1), t.drop(3)), Text::pack(U"az"));
  EXPECT_EQ(Text::replicate(3, Text::pack(U"0")).unpack(), U"000");
  EXPECT_EQ(show(Text::pack(U"a\"\n\u00E9")), "\"a\\\"\\n\\233\"");
}

TEST(Text, Utf8DecodingCheckedAndLenient) {
  // `bad` is the offset at which checking fails, or -1 for valid input. An invalid byte is
  // reported at its own position, so ED A0 80 gives 1, while a sequence that runs out of input
  // gives the input's length, so E2 82 gives 2.
  struct Case { std::string_view in; std::int64_t bad; std::u32string lenient; };
  const Case cases[] = {
      {"ab\xC3\xA9", -1, U"ab\u00E9"},
      {"\xF0\x9F\x98\x80", -1, U"\U0001F600"},
      {"\xED\x9F\xBF", -1, U"\uD7FF"},
      {"\xC0\x80", 0, U"\uFFFD\uFFFD"},         // overlong
      {"\xED\xA0\x80", 1, U"\uFFFD\uFFFD\uFFFD"},  // surrogate
      {"\xF4\x90\x80\x80", 1, U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"x\xE2\x82" "A", 3, U"x\uFFFDA"},  // cut short: one replacement
      {"\xE2\x82", 2, U"\uFFFD"},
      {"\xFF\xFE", 0, U"\uFFFD\uFFFD"},
      {"a\x80", 1, U"a\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(firstInvalidUtf8(reinterpret_cast<const std::uint8_t*>(c.in.data()),
                               static_cast<std::int64_t>(c.in.size())), c.bad) << c.in;
    EXPECT_EQ(decodeUtf8Lenient(bytes(c.in)).unpack(), c.lenient) << c.in;
    EXPECT_EQ(decodeUtf8Maybe(bytes(c.in)).has_value(), c.bad < 0);
  }
  EXPECT_EQ(errorText([] { decodeUtf8(bytes("ab\xC3(")); }), "decodeUtf8: invalid UTF-8 byte 0x28 at offset 3");
  EXPECT_EQ(errorText([] { decodeUtf8(bytes("ab\xE2\x82")); }), "decodeUtf8: UTF-8 sequence cut short at offset 4");
  EXPECT_EQ(decodeUtf8(bytes("\xC3\xA9")).unpack(), U"\u00E9");
  EXPECT_EQ(decodeLatin1(bytes("A\xE9\xFF")).unpack(), U"A\u00E9\u00FF");
  EXPECT_EQ(encodeUtf8(Text::pack(U"\u00E9")).view(), "\xC3\xA9");
}

// Bytes no check has seen (an unchecked array) are walked within the
// slice: a sequence cut by the end reads as one U+FFFD.
TEST(Text, UncheckedBytesAreReadWithinTheSlice) {
  struct Case { std::string_view array; std::int64_t off, len; std::u32string chars; };
  const Case cases[] = {
      {"abcdefg\xF0", 0, 8, U"abcdefg\uFFFD"},  // a lead byte at the end of a whole word
      {"abcdef\xE2", 0, 7, U"abcdef\uFFFD"},
      {"abcde\xF0\x9F", 0, 7, U"abcde\uFFFD"},
      {"\xC3", 0, 1, U"\uFFFD"},
      {"x\xE2\x82\xACy", 1, 2, U"\uFFFD"},  // cut by the slice, not the array
      {"a\xC3\xA9\xF0\x9F\x98\x80", 0, 7, U"a\u00E9\U0001F600"},  // well-formed: unchanged
  };
  for (const Case& c : cases) {
    // `fromArray` takes the bytes without checking them, which is how malformed sequences get into
    // a Text here.
    const Text t = Text::fromArray(ShortByteString::pack(c.array), c.off, c.len);
    EXPECT_EQ(t.unpack(), c.chars) << c.array;
    std::u32string seen;
    // Stepping with `uncons` must agree with `unpack`, so that both treat a cut sequence as the
    // same single character.
    for (Text cur = t; auto u = cur.uncons();) {
      seen += u->first;
      cur = u->second;
    }
    EXPECT_EQ(seen, c.chars) << c.array;
    EXPECT_EQ(t.drop(t.length()).codeUnits(), 0) << c.array;
    // A builder copies the bytes as they are, at every buffer size.
    for (std::int64_t size : {1, 8, 9}) EXPECT_EQ(encodeUtf8(runLazyTextWith(size, TextBuilder::text(t)).toStrict()).view(),
                                                  c.array.substr(static_cast<std::size_t>(c.off), static_cast<std::size_t>(c.len)));
  }
  // Continuation bytes only: the builder still makes progress.
  const std::string cont(40, '\x80');
  const Text t = Text::fromArray(ShortByteString::pack(cont), 0, 40);
  // No character boundary exists in these bytes, so the cut stops after 3 steps back: 16-byte
  // buffers take 13, 13 and then the last 14 bytes.
  EXPECT_EQ(encodeUtf8(runLazyTextWith(16, TextBuilder::text(t)).toStrict()).view(), cont);
}

TEST(LazyText, ChunksStepAsTheirConcatenation) {
  // The empty text in the middle must not end the stepping or affect equality, which ignores how
  // the characters are split.
  LazyText l = LazyText::fromChunks({Text::pack(U"a"), Text(), Text::pack(U"b\u00E9")});
  std::u32string seen;
  for (LazyText cur = l; auto u = cur.uncons();) {
    seen += u->first;
    cur = u->second;
  }
  EXPECT_EQ(seen, U"ab\u00E9");
  EXPECT_EQ(l, LazyText::pack(U"ab\u00E9"));
  EXPECT_EQ(l.length(), 3);
  EXPECT_EQ(l.drop(1).take(1).unpack(), U"b");
  EXPECT_EQ(append(l, LazyText::pack(U"!")).unpack(), U"ab\u00E9!");
  EXPECT_EQ(show(l), "\"ab\\233\"");
  EXPECT_LT(LazyText::pack(U"ab"), l);
}

TEST(LazyText, TakeAndDropCutAtEveryCountAcrossChunks) {
  const std::u32string all = U"a\u00E9\u20ACb\U0001F600cd\u00F1";
  const LazyText l = LazyText::fromChunks(
      {Text::pack(U"a\u00E9"), Text::pack(U"\u20AC"), Text::pack(U"b\U0001F600cd"), Text::pack(U"\u00F1")});
  const auto n = static_cast<std::int64_t>(all.size());
  // The range goes one past both ends: -1 must act as 0, and 9 as the full 8 characters.
  for (std::int64_t k = -1; k <= n + 1; ++k) {
    const std::size_t c = static_cast<std::size_t>(std::clamp<std::int64_t>(k, 0, n));
    EXPECT_EQ(l.take(k).unpack(), all.substr(0, c)) << k;
    EXPECT_EQ(l.drop(k).unpack(), all.substr(c)) << k;
    // Two characters can span a chunk boundary: k = 1 takes the end of the first chunk and the
    // whole second one.
    EXPECT_EQ(l.drop(k).take(2).unpack(), all.substr(c, 2)) << k;
  }
  EXPECT_TRUE(l.drop(n).null());
}

TEST(TextBuilder, WritesCharactersStringsTextsAndDecimals) {
  TextBuilder b = TextBuilder::concat({TextBuilder::string(std::u32string{U'x', char32_t(0xD800), U'='}), TextBuilder::decimal(-42),
                                       TextBuilder::character(U'\u20AC'), TextBuilder::text(Text::pack(U"!")),
                                       TextBuilder::lazyText(LazyText::pack(U"\U0001F600"))});
  const std::u32string expected = U"x\uFFFD=-42\u20AC!\U0001F600";
  EXPECT_EQ(runLazyText(b).unpack(), expected);
  // Every buffer size cuts only at character boundaries.
  Text big = Text::pack(std::u32string(50, U'\u00E9') + U"\u20AC\u20AC");
  // The builder writes 16 bytes for `b` and 106 for `big`, so these sizes all need several
  // buffers. Sizes 1 to 7 run as 8.
  for (std::int64_t size = 1; size <= 24; ++size) {
    LazyText l = runLazyTextWith(size, append(b, TextBuilder::text(big)));
    // Each chunk is validated alone, because a character split between two chunks would still be
    // valid once their bytes were joined.
    for (const Text& c : l.toChunks()) ASSERT_LT(firstInvalidUtf8(c.data(), c.codeUnits()), 0) << size;
    ASSERT_EQ(l.unpack(), expected + big.unpack()) << size;
  }
  // A run that writes no bytes must give the empty lazy text rather than a chunk of length 0.
  EXPECT_TRUE(runLazyText(TextBuilder()).null());
  EXPECT_EQ(static_cast<int>(FloatNotation::Generic), 2);
}

TEST(TextMonoids, AppendConcatAndEmptyAgree) {
  EXPECT_EQ(mconcat(std::vector<Text>{Text::pack(U"a\u00E9"), mempty<Text>(), Text::pack(U"b")}), Text::pack(U"a\u00E9b"));
  EXPECT_EQ(stimes(2, LazyText::pack(U"ab")).unpack(), U"abab");
  // Repetition sizes its result first; other results and refusals as before.
  const Text ab = Text::pack(U"a\u00E9");
  // `ab` is 3 bytes long, and INT64_MAX / 3 + 1 is the smallest count whose size passes INT64_MAX.
  // For INT64_MAX itself, a product wrapped to 64 bits would be INT64_MAX - 2, a positive size
  // that a sign test would miss.
  for (std::int64_t n : {std::int64_t{1} << 62, INT64_MAX, INT64_MAX / 3 + 1}) {
    EXPECT_EQ(errorText([&] { stimes(n, ab); }), "replicate: size overflow") << n;
    EXPECT_EQ(errorText([&] { Text::replicate(n, ab); }), "replicate: size overflow") << n;
  }
  EXPECT_EQ(errorText([&] { stimes(0, ab); }), kStimesPositive);
  // The limit applies to the resulting size, not the count: repeating zero bytes INT64_MAX times
  // is still empty.
  EXPECT_TRUE(stimes(INT64_MAX, Text()).null());
  // Equal data pointers show that a count of 1 returns the same bytes without copying them.
  EXPECT_EQ(stimes(1, ab).data(), ab.data());
  EXPECT_EQ(stimes(3, ab).unpack(), U"a\u00E9a\u00E9a\u00E9");
  EXPECT_EQ(Text::replicate(5, Text::pack(U"\U0001F600")).unpack(), std::u32string(5, U'\U0001F600'));
  EXPECT_EQ(runLazyText(combine(TextBuilder::character(U'x'), TextBuilder::decimal(5))).unpack(), U"x5");
}
