/*
 * Pins the exact results of platform's hash functions, so a change in mixing order fails a test.
 * Expected values are chains of mix or 64-bit literals, compared with what hash and hashWithSalt
 * return. A salt is threaded through the parts of a value in order, and sequences mix in their
 * length last. Point joins in through its own Hashable instance.
 */
#include <platform/ByteString.hpp>
#include <platform/Hashable.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Text.hpp>

#include <gtest/gtest.h>

namespace {

using platform::defaultSalt;
using platform::hash;
using platform::hashWithSalt;
using platform::Integer;
using platform::mix;

// Literals above INT64_MAX, such as 0xaf63bd4c8601b7df, have no signed 64-bit form; the cast keeps
// the bits and gives a negative number.
constexpr std::int64_t w(std::uint64_t x) { return static_cast<std::int64_t>(x); }
constexpr std::int64_t DP = w(0xaf63bd4c8601b7dfULL);  // mix(D, 0)

TEST(Hash, FixedCases) {
  const Integer two64 = Integer::pow(2, 64);
  // The literal in the "Just at D" row is DP xor 0x5555555555555555, just as the one in "salted 1"
  // is DP xor 1. 2^63 is the first value past INT64_MAX, so it hashes as eight little-endian
  // bytes, then the limb count 1. The rational 6/-4 is expected as -3, then 2.
  struct Case {
    const char* what;
    std::int64_t got, want;
  } cases[] = {
      {"hash 1", hash(std::int64_t(1)), 1},
      {"mix chain", mix(mix(defaultSalt, 1), 2), 590682968308805176},
      {"salted 1", hashWithSalt(defaultSalt, std::int64_t(1)), w(0xaf63bd4c8601b7deULL)},
      {"empty list", hash(std::vector<std::int64_t>{}), DP},
      {"2^64", hash(two64), w(0x2eff85f6c7084d7cULL)},
      {"-2^64", hash(-two64), -w(0x2eff85f6c7084d7cULL)},
      {"small Integer as Int", hash(Integer(-5)), -5},
      {"Integer salted as Int", hashWithSalt(7, Integer(-5)), hashWithSalt(7, std::int64_t(-5))},
      {"INT64_MIN stays a word", hash(Integer(INT64_MIN)), INT64_MIN},
      {"2^63 is big", hash(Integer(std::uint64_t(1) << 63)),
       mix(platform::hashBytes(defaultSalt, std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0x80}.data(), 8), 1)},
      {"unsigned bit for bit", hash(~std::uint64_t(0)), -1},
      {"char", hash(U'A'), 65},
      {"bool", hashWithSalt(3, true), mix(3, 1)},
      {"unit", hash(platform::unit), 0},
      {"GT", hash(platform::Ordering::GT), 2},
      {"Nothing", hash(std::optional<int>()), DP},
      {"Just", hashWithSalt(9, std::optional<int>(4)), mix(mix(9, 0x5555555555555555), 4)},
      {"Just at D", hash(std::optional<int>(4)), mix(w(0xfa36e819d354e28aULL), 4)},
      {"Left", hashWithSalt(9, platform::Either<int, int>(platform::Left(4))), mix(mix(9, 0), 4)},
      {"Right", hashWithSalt(9, platform::Either<int, int>(platform::Right(4))),
       mix(mix(9, 0x5555555555555555), 4)},
      {"list", hashWithSalt(5, std::vector<int>{1, 2}), mix(mix(mix(5, 1), 2), 2)},
      {"string", hashWithSalt(5, std::u32string(U"ab")), mix(mix(mix(5, 'a'), 'b'), 2)},
      {"pair chained", hashWithSalt(5, std::pair<int, bool>(1, true)), mix(mix(5, 1), 1)},
      {"tuple chained", hashWithSalt(5, std::tuple<int, int, int>(1, 2, 3)), mix(mix(mix(5, 1), 2), 3)},
      {"rational", hashWithSalt(5, platform::Rational(Integer(6), Integer(-4))), mix(mix(5, -3), 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Hash, BigIntegersHashEveryLimbByte) {
  // 2^64 + 5: limbs {5, 1}, sixteen bytes, least significant first.
  const Integer v = Integer::pow(2, 64) + Integer(5);
  std::vector<std::uint8_t> bytes(16, 0);
  bytes[0] = 5;
  bytes[8] = 1;
  const std::int64_t want = mix(platform::hashBytes(11, bytes.data(), 16), 2);
  EXPECT_EQ(hashWithSalt(11, v), want);
  // The sign is not mixed in: a negative big value gives the negated hash of its magnitude.
  EXPECT_EQ(hashWithSalt(11, -v), -want);
  // Unlike small values, which hash to themselves, a big one without a salt uses defaultSalt.
  EXPECT_EQ(hash(v), hashWithSalt(defaultSalt, v));
}

TEST(Hash, ByteStringsAndTextsHashTheirBytesThenTheCount) {
  using platform::ByteString;
  using platform::LazyByteString;
  const ByteString abc = ByteString::pack("abc");
  const std::int64_t want = mix(mix(mix(mix(defaultSalt, 'a'), 'b'), 'c'), 3);
  EXPECT_EQ(hash(abc), want);
  EXPECT_EQ(hash(platform::ShortByteString::pack("abc")), want);
  EXPECT_EQ(hash(platform::Text::pack(U"abc")), want);
  EXPECT_EQ(hash(ByteString()), DP);
  // A lazy string as its strict concatenation, whatever the chunks.
  const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6, 7};
  const std::int64_t strict = hashWithSalt(3, ByteString::pack(bytes));
  // Seven bytes in chunks of 1 to 8 cover single bytes, uneven splits (3, 3, 1), one exact chunk
  // and a size beyond the input.
  for (std::int64_t size = 1; size <= 8; ++size)
    EXPECT_EQ(hashWithSalt(3, LazyByteString::packChunks(size, bytes)), strict) << size;
  EXPECT_EQ(hash(LazyByteString()), DP);
  // Texts hash their UTF-8 bytes: "é" is C3 A9.
  const platform::Text e = platform::Text::pack(U"\u00e9x");
  // The count is 3, the UTF-8 bytes, not the 2 characters.
  EXPECT_EQ(hash(e), mix(mix(mix(mix(defaultSalt, 0xC3), 0xA9), 'x'), 3));
  const auto lazy = platform::LazyText::fromChunks({platform::Text::pack(U"\u00e9"), platform::Text::pack(U"x")});
  EXPECT_EQ(hash(lazy), hash(e));
  // std::string and std::string_view as the strict byte string of their
  // bytes, bytes past 0x7F included
  for (const char* b : {"", "abc", "\xC3\xA9x", "\xFF\x00\x80"}) {
    // The last literal holds a NUL, where length would stop after 1 byte, so its 3 is given by
    // hand.
    const std::string str(b, b[0] == '\xFF' ? 3 : std::char_traits<char>::length(b));
    const ByteString bs = ByteString::pack(std::vector<std::uint8_t>(str.begin(), str.end()));
    EXPECT_EQ(hash(str), hash(bs)) << str;
    EXPECT_EQ(hashWithSalt(7, str), hashWithSalt(7, bs)) << str;
    EXPECT_EQ(hashWithSalt(7, std::string_view(str)), hashWithSalt(7, bs)) << str;
  }
}

struct Point {
  std::int64_t x, y;
};

}  // namespace

// Stands outside the unnamed namespace because a specialization must be declared in a scope that
// encloses platform.
template <>
struct platform::Hashable<Point> : platform::HashableDefaults<Point> {
  static std::int64_t hashWithSalt(std::int64_t s, const Point& p) {
    // The calls are qualified because the member of the same name hides the free function. The
    // order is x, then y.
    return platform::hashWithSalt(platform::hashWithSalt(s, p.x), p.y);
  }
};

namespace {
TEST(Hash, InstancesOfOtherTypesCompose) {
  static_assert(platform::IsHashable<std::vector<std::optional<Point>>>);
  static_assert(!platform::IsHashable<double>);
  EXPECT_EQ(hash(Point{1, 2}), mix(mix(defaultSalt, 1), 2));
  // One element: its fields 1 and 2, then the list's length 1.
  EXPECT_EQ(hashWithSalt(0, std::vector<Point>{{1, 2}}), mix(mix(mix(0, 1), 2), 1));
}
}  // namespace
