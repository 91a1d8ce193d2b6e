// Compound values of the binary form: tuples, lists read over chunks, and
// decoders as values.
#include "RoundTrip.hpp"

#include <platform/Text.hpp>

#include <gtest/gtest.h>

namespace binary_compound_test {

using namespace platform;
using namespace binary_round_trip;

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

// A failing list stops where its elements' decoders would, with their
// message, whether its bytes come in one chunk or one byte a chunk.
// NonEmpty's tail has the binary form of a list of its own elements, also
// where it shares a longer array.
TEST(Binary, SharedTailsAsLists) {
  const SharedVector<std::int16_t> whole{1, 2, 3};
  roundTripsAlone(whole.slice(1), hex("00 00 00 00 00 00 00 02 00 02 00 03"));
  roundTripsAlone(SharedVector<std::int16_t>{}, hex("00 00 00 00 00 00 00 00"));
  EXPECT_EQ(encode(whole.slice(2)), encode(std::vector<std::int16_t>{3}));
  using Record = std::pair<bool, SharedVector<std::int16_t>>;
  roundTripsAlone(Record{true, whole.slice(0, 1)}, hex("01 00 00 00 00 00 00 00 01 00 01"));
}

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

}  // namespace binary_compound_test
