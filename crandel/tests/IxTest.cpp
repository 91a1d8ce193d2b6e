// The index class: sizes, offsets (row-major tuples) and overflow refusal.
#include <platform/Ix.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace ix_test {

using platform::Error;

TEST(Ix, IntegralSizesAndOffsets) {
  EXPECT_EQ(platform::rangeSize(std::pair{1, 10}), 10);
  EXPECT_EQ(platform::rangeSize(std::pair{1, 0}), 0);
  // An upper bound below the lower one means an empty range. The plain formula would give -5 - 5 +
  // 1 = -9, so the size has to stop at 0.
  EXPECT_EQ(platform::rangeSize(std::pair{5, -5}), 0);
  EXPECT_EQ(platform::index(std::pair{-3, 3}, 0), 3);
  // The size 256 does not fit in the index type itself, so it has to be computed in a wider type.
  EXPECT_EQ(platform::rangeSize(std::pair{std::uint8_t{0}, std::uint8_t{255}}), 256);
  EXPECT_EQ(platform::rangeSize(std::pair{U'a', U'z'}), 26);
  EXPECT_EQ(platform::range(std::pair{false, true}), (std::vector<bool>{false, true}));
  EXPECT_EQ(platform::rangeSize(std::pair{platform::Unit{}, platform::Unit{}}), 1);
  // The range ends at the largest int8_t. A loop that steps past the upper bound before it
  // compares would wrap to -128 and not end.
  EXPECT_EQ(platform::range(std::pair{std::int8_t{126}, std::int8_t{127}}).size(), 2u);
}

TEST(Ix, OutOfRangeIndexIsAnError) {
  EXPECT_THROW(platform::index(std::pair{0, 3}, 4), Error);
  EXPECT_THROW(platform::index(std::pair{0, 3}, -1), Error);
  // An empty range has no valid index, not even one of its own bounds.
  EXPECT_THROW(platform::index(std::pair{1, 0}, 0), Error);
}

TEST(Ix, TuplesAreRowMajor) {
  using P = std::pair<int, int>;
  const std::pair<P, P> b{{0, 0}, {2, 3}};
  EXPECT_EQ(platform::rangeSize(b), 12);
  // The second component spans 0 to 3, so a row has 4 entries and the offset is 1 * 4 + 2 = 6.
  EXPECT_EQ(platform::index(b, P{1, 2}), 6);
  const auto r = platform::range(b);
  ASSERT_EQ(r.size(), 12u);
  EXPECT_EQ(r[1], (P{0, 1}));
  // The last component moves fastest, so position 4 is the start of the second row.
  EXPECT_EQ(r[4], (P{1, 0}));
  using T = std::tuple<int, char32_t, bool>;
  const std::pair<T, T> tb{{1, U'a', false}, {2, U'b', true}};
  EXPECT_EQ(platform::rangeSize(tb), 8);
  // Each component has two values, so the weights are 4, 2 and 1: 1 * 4 + 0 * 2 + 1 = 5. The next
  // check finds the same tuple at position 5 of the range.
  EXPECT_EQ(platform::index(tb, T{2, U'a', true}), 5);
  EXPECT_EQ(platform::range(tb)[5], (T{2, U'a', true}));
  // The first component has 3 values but the second has none, and 3 * 0 = 0.
  EXPECT_EQ(platform::rangeSize(std::pair{P{0, 1}, P{2, 0}}), 0);
  EXPECT_TRUE(platform::range(std::pair{P{0, 1}, P{2, 0}}).empty());
}

TEST(Ix, SizesThatLeaveIntAreRefused) {
  constexpr auto lo = std::numeric_limits<std::int64_t>::min();
  constexpr auto hi = std::numeric_limits<std::int64_t>::max();
  // Both this range and the unsigned one below hold 2^64 values, which would wrap to a size of 0.
  EXPECT_THROW(platform::rangeSize(std::pair{lo, hi}), Error);
  EXPECT_THROW(platform::rangeSize(std::pair{std::uint64_t{0}, ~std::uint64_t{0}}), Error);
  // From lo + 1 to -1 there are exactly 2^63 - 1 values, the largest size allowed. Moving the
  // upper bound up to 0 adds one value and must fail.
  EXPECT_EQ(platform::rangeSize(std::pair{lo + 1, std::int64_t{-1}}), hi);
  EXPECT_THROW(platform::rangeSize(std::pair{lo + 1, std::int64_t{0}}), Error);
  using P = std::pair<std::int64_t, std::int64_t>;
  // Each component fits by itself, but the product (2^32 + 1)^2 is above 2^64.
  EXPECT_THROW(platform::rangeSize(std::pair{P{0, 0}, P{std::int64_t{1} << 32, std::int64_t{1} << 32}}), Error);
  // An empty component empties the range even after an overflowing product.
  using T3 = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  const std::int64_t big = std::int64_t{1} << 40;
  // The first two sizes multiply to about 2^80, while the third is 0. An overflow can be reported
  // only once all components are known to be non-empty.
  EXPECT_EQ(platform::rangeSize(std::pair{T3{0, 0, 1}, T3{big, big, 0}}), 0);
  EXPECT_TRUE(platform::range(std::pair{T3{0, 0, 1}, T3{big, big, 0}}).empty());
  EXPECT_EQ(platform::rangeSize(std::pair{P{0, 1}, P{hi - 1, 0}}), 0);
  // With one value in the third component nothing empties the range, so the same overflow is now
  // an error.
  EXPECT_THROW(platform::rangeSize(std::pair{T3{0, 0, 0}, T3{big, big, 0}}), Error);
  try {
    platform::rangeSize(std::pair{lo, hi});
  } catch (const Error& e) {
    EXPECT_EQ(e.text(), "Ix: range size does not fit in Int");
  }
}

}  // namespace ix_test
