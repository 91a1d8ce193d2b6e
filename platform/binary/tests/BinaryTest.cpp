// The layouts of the binary form and its errors.
#include "RoundTrip.hpp"

#include <platform/ShortByteString.hpp>
#include <platform/Text.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace binary_test {

using namespace platform;
using namespace binary_round_trip;

TEST(Binary, IntegerLayouts) {
  const Integer two40 = Integer::pow(2, 40);
  const std::pair<Integer, Integer> table[] = {
      {15, -1}, {0, 0}, {-5, 2}, {two40, 0}, {Integer(-(std::int64_t(1) << 31) - 1), 3}, {1, Integer(2147483648LL)}};
  const char* bytes[] = {
      "00 00 00 00 0F 00 FF FF FF FF",
      "00 00 00 00 00 00 00 00 00 00",
      "00 FF FF FF FB 00 00 00 00 02",
      "01 01 00 00 00 00 00 00 00 06 00 00 00 00 00 01 00 00 00 00 00",
      "01 FF 00 00 00 00 00 00 00 04 01 00 00 80 00 00 00 00 03",
      "00 00 00 00 01 01 01 00 00 00 00 00 00 00 04 00 00 00 80",
  };
  for (std::size_t i = 0; i < std::size(table); ++i) roundTrips(table[i], hex(bytes[i]));
  roundTrips(std::vector<std::pair<Integer, Integer>>{{1, 0}, {-1, 0}},
             hex("00 00 00 00 00 00 00 02 00 00 00 00 01 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00"));
  roundTrips(Integer(INT32_MIN), hex("00 80 00 00 00"));
  const Integer big = -Integer::pow(2, 100);
  EXPECT_EQ(decode<Integer>(encode(big)), big);
  // Any tag but 0 is the long form; any sign byte but 1 is negative.
  EXPECT_EQ(decode<Integer>(LazyByteString::fromStrict(hex("07 02 00 00 00 00 00 00 00 01 05"))), Integer(-5));
}

TEST(Binary, OtherLayouts) {
  roundTrips(std::uint16_t(0x0102), hex("01 02"));
  roundTrips(std::int32_t(-2), hex("FF FF FF FE"));
  roundTrips(std::int64_t(1), hex("00 00 00 00 00 00 00 01"));
  roundTrips(true, hex("01"));
  roundTrips(Ordering::GT, hex("02"));
  roundTrips(std::optional<std::int8_t>(), hex("00"));
  roundTrips(std::optional<std::int8_t>(5), hex("01 05"));
  roundTrips(std::vector<std::optional<bool>>{{}, {}}, hex("00 00 00 00 00 00 00 02 00 00"));
  roundTrips(Either<std::uint8_t, bool>(Left(std::uint8_t(9))), hex("00 09"));
  roundTrips(Either<std::uint8_t, bool>(Right(false)), hex("01 00"));
  roundTrips(std::pair<std::uint8_t, std::int16_t>(1, 2), hex("01 00 02"));
  roundTrips(std::tuple<bool, std::uint8_t, Unit>(true, 3, unit), hex("01 03"));
  roundTrips(ByteString::pack("ab"), hex("00 00 00 00 00 00 00 02 61 62"));
  roundTrips(LazyByteString::fromChunks({ByteString::pack("a"), ByteString::pack("b")}),
             hex("00 00 00 00 00 00 00 02 61 62"));
  roundTrips(ShortByteString::pack("ab"), hex("00 00 00 00 00 00 00 02 61 62"));
  roundTrips(Text::pack(U"\u00e9"), hex("00 00 00 00 00 00 00 02 C3 A9"));
  roundTrips(std::u32string(U"a\u20ac"), hex("00 00 00 00 00 00 00 02 61 E2 82 AC"));
  roundTrips(std::vector<std::int8_t>{}, hex("00 00 00 00 00 00 00 00"));
}

TEST(Binary, BadInputFailsClearly) {
  struct Case {
    const char* what;
    std::string got, want;
  };
  auto message = [](auto r) { return r.isLeft() ? r.left().message : std::string("decoded"); };
  auto in = [](const char* h) { return LazyByteString::fromStrict(hex(h)); };
  const Case cases[] = {
      {"Maybe tag", message(decodeOrFail<std::optional<bool>>(in("02"))), "get(Maybe): tag out of range: 2"},
      {"Either tag", message(decodeOrFail<Either<bool, bool>>(in("FF 00"))), "get(Either): tag out of range: 255"},
      {"Bool", message(decodeOrFail<bool>(in("02"))), "get(Bool): tag out of range: 2"},
      {"Text", message(decodeOrFail<Text>(in("00 00 00 00 00 00 00 01 FF"))), "get(Text): invalid UTF-8"},
      {"Char", message(decodeOrFail<char32_t>(in("80"))), "get(Char): invalid UTF-8 byte 128"},
      {"count beyond the input", message(decodeOrFail<ByteString>(in("7F FF FF FF FF FF FF FF 00"))),
       "not enough bytes"},
      {"magnitude cut short", message(decodeOrFail<Integer>(in("01 01 00 00 00 00 00 00 00 04 01 02"))),
       "not enough bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // A negative count reads as none for bytes; a text refuses it as bytes
  // that are not UTF-8, just after the count, alone and inside a list
  // (read in place) alike.
  EXPECT_TRUE(decode<ByteString>(in("FF FF FF FF FF FF FF FF")).null());
  struct Negative { const char* count; };
  for (Negative c : {Negative{"FF FF FF FF FF FF FF FF"}, {"80 00 00 00 00 00 00 00"}, {"FF FF FF FF FF FF FF FE 61"}}) {
    auto alone = decodeOrFail<Text>(in(c.count));
    ASSERT_TRUE(alone.isLeft()) << c.count;
    EXPECT_EQ(alone.left().message, "get(Text): invalid UTF-8") << c.count;
    EXPECT_EQ(alone.left().consumed, 8) << c.count;
    const std::string listHex = std::string("00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01 62 ") + c.count;
    auto listed = decodeOrFail<std::vector<Text>>(in(listHex.c_str()));
    ASSERT_TRUE(listed.isLeft()) << c.count;
    EXPECT_EQ(listed.left().message, "get(Text): invalid UTF-8") << c.count;
    EXPECT_EQ(listed.left().consumed, 25) << c.count;
  }
  EXPECT_TRUE(decode<Text>(in("00 00 00 00 00 00 00 00")).null());
  // A failed read keeps the input it had gathered as the unconsumed rest.
  auto r = decodeOrFail<std::uint32_t>(in("01 02"));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.left().rest.toStrict(), hex("01 02"));
  EXPECT_THROW(decode<std::uint32_t>(in("01")), platform::Error);
}

// A character reads only the shortest UTF-8 form of a code point: overlong
// forms fail naming the byte that makes them so, by the single decoder and
// by the in-place reader of strings alike. Surrogates are read, since the
// encoder writes them (a character may hold one).
TEST(Binary, CharactersReadOnlyTheirShortestForm) {
  const struct {
    const char* bytes;
    char32_t c;           // the character read, when no failure
    const char* failure;  // else the failure's text
  } cases[] = {
      {"C0 AF", 0, "get(Char): invalid UTF-8 byte 192"},
      {"C1 B5", 0, "get(Char): invalid UTF-8 byte 193"},
      {"E0 80 AF", 0, "get(Char): invalid UTF-8 byte 128"},
      {"E0 9F BF", 0, "get(Char): invalid UTF-8 byte 159"},
      {"F0 80 80 AF", 0, "get(Char): invalid UTF-8 byte 128"},
      {"F0 8F BF BF", 0, "get(Char): invalid UTF-8 byte 143"},
      {"E0 41 80", 0, "get(Char): invalid UTF-8 byte 65"},
      {"F4 90 80 80", 0, "get(Char): code point out of range"},
      {"C2 80", 0x80, nullptr},
      {"E0 A0 80", 0x800, nullptr},
      {"F0 90 80 80", 0x10000, nullptr},
      {"F4 8F BF BF", 0x10FFFF, nullptr},
      {"ED A0 80", 0xD800, nullptr},
      {"ED BF BF", 0xDFFF, nullptr},
  };
  for (const auto& k : cases) {
    const ByteString one = hex(k.bytes);
    const ByteString str = append(hex("00 00 00 00 00 00 00 01"), one);
    auto single = decodeOrFail<char32_t>(LazyByteString::fromStrict(one));
    auto inPlace = decodeOrFail<std::u32string>(LazyByteString::fromStrict(str));
    if (k.failure) {
      ASSERT_TRUE(single.isLeft() && inPlace.isLeft()) << k.bytes;
      EXPECT_EQ(single.left().message, k.failure) << k.bytes;
      EXPECT_EQ(inPlace.left().message, k.failure) << k.bytes;
    } else {
      roundTrips(k.c, one);
      roundTrips(std::u32string(1, k.c), str);
    }
  }
}

// Elements that take no input cost memory but no bytes: a run reads at most
// maxEmptyElements of them, over all its lists.
TEST(Binary, ElementsThatTakeNoInputAreBounded) {
  const std::string tooMany = "get(List): more than 1048576 elements that take no input";
  auto in = [](const char* h) { return LazyByteString::fromStrict(hex(h)); };
  auto message = [](auto r) { return r.isLeft() ? r.left().message : std::string("decoded"); };
  EXPECT_EQ(message(decodeOrFail<std::vector<Unit>>(in("7F FF FF FF FF FF FF FF"))), tooMany);
  EXPECT_EQ(message(decodeOrFail<std::vector<std::tuple<Unit, std::tuple<>>>>(in("7F FF FF FF FF FF FF FF"))), tooMany);
  EXPECT_EQ(decode<std::vector<Unit>>(in("00 00 00 00 00 10 00 00")).size(), std::size_t(maxEmptyElements));
  // Two lists of 600,000 each: the second passes the run's bound.
  EXPECT_EQ(message(decodeOrFail<std::vector<std::vector<Unit>>>(
                in("00 00 00 00 00 00 00 02 00 00 00 00 00 09 27 C0 00 00 00 00 00 09 27 C0"))),
            tooMany);
  // A decoder of its own that reads nothing, through getMany.
  auto r = runGetOrFail(getMany(std::numeric_limits<std::int64_t>::max(), pure<GetF>(7)), LazyByteString());
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.left().message, tooMany);
}

TEST(Binary, DecoderReadsInPlaceAndKeepsTheRest) {
  const ByteString bytes = hex("00 11 22 33 44 55 66 77 88 99");
  auto d = runGetIncremental(getByteString(4)).pushChunk(bytes);
  ASSERT_EQ(d.state(), Decoder<ByteString>::State::Done);
  EXPECT_EQ(d.value().data(), bytes.data());  // a slice of the chunk, not a copy
  EXPECT_EQ(d.remaining(), bytes.drop(4));
  // 16 bytes in pieces of 5 and 11, as two words.
  const ByteString sixteen = hex("00 11 22 33 44 55 66 77 88 99 AA BB CC DD EE FF");
  auto words = liftA2([](std::uint64_t a, std::uint64_t b) { return std::pair(a, b); }, getWord64be(), getWord64be());
  using Words = Decoder<std::pair<std::uint64_t, std::uint64_t>>;
  auto w = runGetIncremental(words).pushChunk(sixteen.take(5));
  EXPECT_EQ(w.state(), Words::State::Partial);
  w = w.pushChunk(sixteen.drop(5));
  ASSERT_EQ(w.state(), Words::State::Done);
  EXPECT_EQ(w.value(), std::pair(std::uint64_t(0x0011223344556677), std::uint64_t(0x8899AABBCCDDEEFF)));
}

TEST(Binary, AWordIsNeverSplitAcrossBuffers) {
  // Buffers of 8 bytes: after one byte only 7 are free, so the word goes
  // whole into a fresh buffer.
  const LazyByteString out = runLazyWith(8, 8, append(putWord8(1), putWord64be(0x0102030405060708)), {});
  const std::vector<ByteString> chunks = out.toChunks();
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], hex("01"));
  EXPECT_EQ(chunks[1], hex("01 02 03 04 05 06 07 08"));
}

}  // namespace binary_test
