#include <platform/Binary.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Text.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace platform;

ByteString hex(std::string_view h) {
  std::vector<std::uint8_t> out;
  for (std::size_t i = 0; i < h.size();) {
    if (h[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return ByteString::pack(out);
}

// Feeds `bytes` split at `at` (two chunks) and then the end of input.
template <class T>
Decoder<T> decodeSplit(const ByteString& bytes, std::int64_t at) {
  return runGetIncremental(get<T>()).pushChunk(bytes.take(at)).pushChunk(bytes.drop(at)).pushEndOfInput();
}
// Feeds `bytes` one byte a chunk: every position is a chunk boundary.
template <class T>
Decoder<T> decodeBytewise(const ByteString& bytes) {
  Decoder<T> d = runGetIncremental(get<T>());
  for (std::int64_t i = 0; i < bytes.length(); ++i) d = d.pushChunk(bytes.drop(i).take(1));
  return d.pushEndOfInput();
}

// The value encodes to exactly `want`, and reads back from every split of
// those bytes, consuming all of them; every proper prefix fails with
// "not enough bytes".
template <class T>
void roundTripsAlone(const T& x, const ByteString& want) {
  const ByteString bytes = encode(x).toStrict();
  ASSERT_EQ(bytes, want) << show(bytes);
  for (std::int64_t at = 0; at <= bytes.length(); ++at) {
    auto d = decodeSplit<T>(bytes, at);
    ASSERT_EQ(d.state(), Decoder<T>::State::Done) << "split at " << at << ": " << d.message();
    EXPECT_TRUE(d.value() == x) << "split at " << at << " of " << show(bytes);
    EXPECT_EQ(d.consumed(), bytes.length());
    EXPECT_TRUE(d.remaining().null());
  }
  auto d = decodeBytewise<T>(bytes);
  ASSERT_EQ(d.state(), Decoder<T>::State::Done) << "byte by byte: " << d.message();
  EXPECT_TRUE(d.value() == x) << "byte by byte: " << show(bytes);
  for (std::int64_t n = 0; n < bytes.length(); ++n) {
    auto r = decodeOrFail<T>(LazyByteString::fromStrict(bytes.take(n)));
    ASSERT_TRUE(r.isLeft()) << "prefix " << n;
    EXPECT_EQ(r.left().message, "not enough bytes");
  }
}
// The same, and a list of three copies is the count then the three forms
// (lists are written and read by a path of their own).
template <class T>
void roundTrips(const T& x, const ByteString& want) {
  roundTripsAlone(x, want);
  roundTripsAlone(std::vector<T>{x, x, x},
                  ByteString::concat({hex("00 00 00 00 00 00 00 03"), want, want, want}));
}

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

// Tuples and pairs holding each standard-library type the form supports
// (their lookups see namespace std).
TEST(Binary, TuplesAndPairsOfStandardTypes) {
  roundTrips(std::tuple<std::int8_t, std::optional<bool>>(-1, true), hex("FF 01 01"));
  roundTrips(std::tuple<std::optional<bool>, std::int8_t>(std::nullopt, 2), hex("00 02"));
  roundTrips(std::tuple<std::vector<std::int8_t>, std::u32string>({3}, U"a"),
             hex("00 00 00 00 00 00 00 01 03 00 00 00 00 00 00 00 01 61"));
  roundTrips(std::tuple<std::pair<bool, bool>, std::tuple<std::int16_t>>({true, false}, {std::int16_t(5)}),
             hex("01 00 00 05"));
  roundTrips(std::pair<std::optional<std::int8_t>, std::u32string>(std::int8_t(4), U""),
             hex("01 04 00 00 00 00 00 00 00 00"));
  roundTrips(std::pair<std::vector<bool>, std::tuple<bool, std::optional<Unit>>>({false}, {true, unit}),
             hex("00 00 00 00 00 00 00 01 00 01 01"));
  roundTrips(std::pair<std::tuple<>, std::pair<std::uint8_t, std::u32string>>({}, {7, U"b"}),
             hex("07 00 00 00 00 00 00 00 01 62"));
  roundTrips(std::vector<std::tuple<std::int8_t, std::optional<bool>>>{{1, std::nullopt}, {2, false}},
             hex("00 00 00 00 00 00 00 02 01 00 02 01 00"));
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
  // A negative count reads as none.
  EXPECT_TRUE(decode<ByteString>(in("FF FF FF FF FF FF FF FF")).null());
  // A failed read keeps the input it had gathered as the unconsumed rest.
  auto r = decodeOrFail<std::uint32_t>(in("01 02"));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.left().rest.toStrict(), hex("01 02"));
  EXPECT_THROW(decode<std::uint32_t>(in("01")), platform::Error);
}

// A failing list stops where its elements' decoders would, with their
// message, whether its bytes come in one chunk or one byte a chunk.
TEST(Binary, ListsFailAsTheirElements) {
  struct Case {
    const char* bytes;
    std::string message;
    std::int64_t consumed;
  };
  auto check = [](auto tag, const Case& c) {
    using T = typename decltype(tag)::type;
    const ByteString bytes = hex(c.bytes);
    for (const Decoder<T>& d : {runGetIncremental(get<T>()).pushChunk(bytes).pushEndOfInput(), decodeBytewise<T>(bytes)}) {
      ASSERT_EQ(d.state(), Decoder<T>::State::Fail) << c.bytes;
      EXPECT_EQ(d.message(), c.message) << c.bytes;
      EXPECT_EQ(d.consumed(), c.consumed) << c.bytes;
    }
  };
  struct OptBools { using type = std::vector<std::optional<bool>>; };
  check(OptBools{}, {"00 00 00 00 00 00 00 03 00 01 01 01 02 00", "get(Bool): tag out of range: 2", 13});
  check(OptBools{}, {"00 00 00 00 00 00 00 03 00 07", "get(Maybe): tag out of range: 7", 10});
  check(OptBools{}, {"00 00 00 00 00 00 00 03 00 01 01", "not enough bytes", 11});
  struct Texts { using type = std::vector<std::pair<std::int32_t, std::optional<Text>>>; };
  check(Texts{}, {"00 00 00 00 00 00 00 02 00 00 00 01 00 00 00 00 02 01 00 00 00 00 00 00 00 02 C3 28 FF",
                  "get(Text): invalid UTF-8", 28});
  struct Chars { using type = std::u32string; };
  check(Chars{}, {"00 00 00 00 00 00 00 02 61 E2 41 41 00", "get(Char): invalid UTF-8 byte 65", 12});
  check(Chars{}, {"00 00 00 00 00 00 00 02 61 FF", "get(Char): invalid UTF-8 byte 255", 10});
  struct Nested { using type = std::vector<std::vector<Ordering>>; };
  check(Nested{}, {"00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 01 02 00 00 00 00 00 00 00 02 01 03",
                   "get(Ordering): tag out of range: 3", 27});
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

TEST(Binary, LongListsRunInConstantStack) {
  std::vector<std::int32_t> xs(100000);
  for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = static_cast<std::int32_t>(i) - 7;
  const LazyByteString bytes = encode(xs);
  EXPECT_EQ(bytes.length(), 8 + 4 * 100000);
  EXPECT_EQ(decode<std::vector<std::int32_t>>(bytes), xs);
  // The same from chunks of 3 bytes: every element but a few straddles two.
  const LazyByteString chunked = LazyByteString::packChunks(3, bytes.unpack());
  EXPECT_EQ(decode<std::vector<std::int32_t>>(chunked), xs);
  auto d = runGetIncremental(get<std::vector<std::int32_t>>());
  for (LazyByteString rest = chunked; auto u = rest.unconsChunk();) {
    d = d.pushChunk(u->first);
    LazyByteString next = u->second;
    rest = std::move(next);
  }
  ASSERT_EQ(d.state(), Decoder<std::vector<std::int32_t>>::State::Done);
  EXPECT_EQ(d.value(), xs);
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

TEST(Binary, DecodersAreValuesAndGetIsAMonad) {
  static_assert(IsMonadFail<GetF>);
  using D = Decoder<std::vector<std::int16_t>>;
  // The decoder outlives the Get it was made from; feeding a waiting
  // decoder twice gives two independent runs.
  D waiting = [] {
    auto g = bind(getWord8(), [](std::uint8_t n) { return getMany(n, get<std::int16_t>()); });
    return runGetIncremental(g).pushChunk(hex("03 00 01"));
  }();
  ASSERT_EQ(waiting.state(), D::State::Partial);
  const D a = waiting.pushChunk(hex("00 02 00 03"));
  const D b = waiting.pushChunk(hex("FF FF 00 09 77"));
  ASSERT_EQ(a.state(), D::State::Done);
  ASSERT_EQ(b.state(), D::State::Done);
  EXPECT_EQ(a.value(), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(b.value(), (std::vector<std::int16_t>{1, -1, 9}));
  EXPECT_EQ(b.remaining(), hex("77"));
  EXPECT_EQ(b.consumed(), 7);
  EXPECT_EQ(waiting.pushEndOfInput().message(), "not enough bytes");
  // The same with the list reader of the binary form, stopped inside an element.
  using L = Decoder<std::vector<std::int16_t>>;
  const L mid = runGetIncremental(get<std::vector<std::int16_t>>()).pushChunk(hex("00 00 00 00 00 00 00 03 00 01 00"));
  ASSERT_EQ(mid.state(), L::State::Partial);
  const L c = mid.pushChunk(hex("02 00 03")), e = mid.pushChunk(hex("05 7F FF"));
  ASSERT_EQ(c.state(), L::State::Done);
  ASSERT_EQ(e.state(), L::State::Done);
  EXPECT_EQ(c.value(), (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(e.value(), (std::vector<std::int16_t>{1, 5, 32767}));
  // fail stops the run where it stands.
  auto r = runGetOrFail(then(getWord8(), fail<GetF, int>("stop")), LazyByteString::fromStrict(hex("01 02")));
  ASSERT_TRUE(r.isLeft());
  EXPECT_EQ(r.left().message, "stop");
  EXPECT_EQ(r.left().consumed, 1);
  EXPECT_EQ(r.left().rest.toStrict(), hex("02"));
}

}  // namespace
