// Stepping, Int codes and bounded ranges of the enumeration class.
#include <platform/Bounded.hpp>
#include <platform/Enum.hpp>

#include <gtest/gtest.h>
#include <suite_test/ErrorText.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace EnumTest {

// Collects a range by taking its head and going on with the rest until uncons gives nothing.
template <class C>
auto walk(C c) {
  std::vector<std::decay_t<decltype(c.uncons()->first)>> out;
  while (auto n = c.uncons()) {
    out.push_back(n->first);
    c = n->second;
    // Stops after 101 elements, so a range that misses its bound fails the comparison instead of
    // running on without end.
    if (out.size() > 100) break;
  }
  return out;
}

static_assert(platform::IsEnumStep<std::int64_t> && platform::IsEnumStep<std::uint8_t> &&
              platform::IsEnumStep<char32_t> && platform::IsEnumStep<bool>);
// Being a static_assert, this also requires maxBound to be usable in constant expressions.
static_assert(platform::Bounded<char32_t>::maxBound() == char32_t(0x10FFFF) && platform::Bounded<bool>::maxBound());

TEST(EnumStep, EndsFailWithTheirTexts) {
  using I8 = platform::Enum<std::int8_t>;
  using B = platform::Enum<bool>;
  EXPECT_EQ(I8::succ(4), 5);
  // The bounds of std::int8_t are -128 and 127, so these calls stand exactly at the ends, and code
  // 128 is the first one too large.
  EXPECT_EQ(suite_test::errorText([] { I8::succ(127); }), "Enum.succ: the largest value has no successor");
  EXPECT_EQ(suite_test::errorText([] { I8::pred(-128); }), "Enum.pred: the smallest value has no predecessor");
  EXPECT_EQ(suite_test::errorText([] { I8::toEnum(128); }), "Enum.toEnum: code out of range");
  // The value is 2^64 - 1, which a signed 64-bit code cannot hold.
  EXPECT_EQ(suite_test::errorText([] { platform::Enum<std::uint64_t>::fromEnum(~std::uint64_t{0}); }),
            "Enum.fromEnum: value out of Int's range");
  // Bool has texts of its own, which name the type and the value.
  EXPECT_EQ(suite_test::errorText([] { B::pred(false); }), "Enum.pred{Bool}: False has no predecessor");
  EXPECT_EQ(suite_test::errorText([] { B::succ(true); }), "Enum.succ{Bool}: True has no successor");
  EXPECT_EQ(suite_test::errorText([] { platform::Enum<char32_t>::toEnum(0x110000); }), "Enum.toEnum: code out of range");
  EXPECT_EQ(B::toEnum(1), true);
  EXPECT_EQ(B::fromEnum(true), 1);
}

TEST(EnumStep, RangesToTheBound) {
  using I8 = platform::Enum<std::int8_t>;
  EXPECT_EQ(walk(I8::enumFrom(125)), (std::vector<std::int8_t>{125, 126, 127}));
  // The step is -4, and the last element falls exactly on the bound; the next would be -132.
  EXPECT_EQ(walk(I8::enumFromThen(-120, -124)), (std::vector<std::int8_t>{-120, -124, -128}));
  EXPECT_EQ(walk(platform::Enum<bool>::enumFrom(false)), (std::vector<bool>{false, true}));
  // The second element lies below the first, so the range runs down and ends at false.
  EXPECT_EQ(walk(platform::Enum<bool>::enumFromThen(true, false)), (std::vector<bool>{true, false}));
  constexpr auto hi = std::numeric_limits<std::int64_t>::max();
  // The step of 2 jumps over the bound: after hi - 1 comes hi + 1, which would overflow, so the
  // range must end before computing it.
  EXPECT_EQ(walk(platform::Enum<std::int64_t>::enumFromThen(hi - 3, hi - 1)), (std::vector<std::int64_t>{hi - 3, hi - 1}));
}

}  // namespace EnumTest
