// The value type: words, fields, order and hashing.
#include <Data/UUID/Types.hpp>

#include <gtest/gtest.h>

namespace value_test {

namespace {

using namespace Data::UUID::Types::Internal;

// The identifier whose big-endian bytes are 00 11 22 .. ff.
constexpr UUID seq{0x0011223344556677ULL, 0x8899aabbccddeeffULL};
// Multiplier of each hash step, restated here so that the expected values are worked out by the
// test itself.
constexpr std::uint64_t P = 0x100000001b3ULL;

TEST(UUIDValue, NullTestsBothWords) {
  EXPECT_TRUE(null(nil));
  EXPECT_FALSE(null(fromWords(0, 0, 0, 1)));
  // Only the top bit of the high word is set; together with the line above, a check that skipped
  // either word would fail.
  EXPECT_FALSE(null(UUID{1ULL << 63, 0}));
}

TEST(UUIDValue, OrderIsUnsignedHighWordFirst) {
  // As signed numbers top would be negative and sort below one; compared low word first, it would
  // lose as well.
  const UUID top{1ULL << 63, 0}, one{1, ~0ULL};
  EXPECT_GT(top, one);
  EXPECT_LT(UUID(5, 1), UUID(5, 1ULL << 63));
  EXPECT_EQ(UUID(5, 1), fromWords64(5, 1));
  EXPECT_NE(UUID(5, 1), UUID(5, 2));
  // Ties: max gives the second argument, min the first.
  const UUID a{1, 1}, b{1, 1};
  // The values are equal, so only the addresses tell which argument came back.
  EXPECT_EQ(&platform::maxOf(a, b), &b);
  EXPECT_EQ(&platform::minOf(a, b), &a);
}

TEST(UUIDValue, UnpacksToTheFieldsOfTheLayout) {
  const UnpackedUUID r = unpack(seq);
  EXPECT_EQ(r, (UnpackedUUID{0x00112233, 0x4455, 0x6677, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}));
  // The second word joins two 16-bit fields: 0x4455 and 0x6677 give 0x44556677.
  EXPECT_EQ(toWords(seq), std::make_tuple(0x00112233U, 0x44556677U, 0x8899aabbU, 0xccddeeffU));
  EXPECT_EQ(pack(r), seq);
}

TEST(UUIDValue, ConversionsRoundTripAndKeepOrder) {
  std::uint64_t x = 0x9e3779b97f4a7c15ULL;
  UUID prev = nil;
  for (int i = 0; i < 200; ++i) {
    // Unsigned arithmetic wraps modulo 2^64, and the fixed start makes every run test the same 200
    // values.
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    const UUID u{x, x * 0xff51afd7ed558ccdULL};
    EXPECT_EQ(pack(unpack(u)), u);
    EXPECT_EQ(unpack(pack(unpack(u))), unpack(u));
    const auto [a, b, c, d] = toWords(u);
    EXPECT_EQ(fromWords(a, b, c, d), u);
    EXPECT_EQ(toWords64(u), std::make_pair(u.high, u.low));
    EXPECT_EQ(unpack(prev) <=> unpack(u), prev <=> u);
    prev = u;
  }
}

TEST(UUIDValue, HashMixesTheFourWords) {
  EXPECT_EQ(platform::hash(nil), 0);
  const std::int64_t s = 12345;
  // Each word of nil is zero, so the XORs change nothing and four multiplications of the salt
  // remain.
  EXPECT_EQ(platform::hashWithSalt(s, nil), static_cast<std::int64_t>(std::uint64_t(s) * P * P * P * P));
  // With salt 0 the first step is (0 * P) ^ w, which is the first word itself, so the loop starts
  // from it.
  std::uint64_t h = 0x00112233;
  for (std::uint64_t w : {0x44556677ULL, 0x8899aabbULL, 0xccddeeffULL}) h = (h * P) ^ w;
  EXPECT_EQ(platform::hash(seq), static_cast<std::int64_t>(h));
  EXPECT_EQ(platform::hashWithSalt(0, seq), platform::hash(seq));
  EXPECT_EQ(platform::hashWithSalt(0, UUID{~0ULL, 3}), platform::hash(UUID{~0ULL, 3}));
  // As a list element the instance composes with the platform's rules.
  EXPECT_EQ(platform::hash(std::vector<UUID>{seq}), platform::mix(platform::hashWithSalt(platform::defaultSalt, seq), 1));
}

}  // namespace

}  // namespace value_test
