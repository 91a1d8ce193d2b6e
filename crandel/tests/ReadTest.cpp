// Text forms read back: round trips, parentheses and precedence, failures.
#include <Data/Array/Read.hpp>

#include <gtest/gtest.h>

#include "Support.hpp"

namespace read_test {

using namespace Data::Array::Base;
using crandel_test::errorText;

namespace {
// Needs an equality on A that compares contents. The text is printed on failure, which shows
// whether the writing or the reading went wrong.
template <class A>
void roundTrips(const A& a) {
  const std::string text = platform::show(a);
  EXPECT_EQ(platform::read<A>(text), a) << text;
}
}  // namespace

TEST(ReadArrays, ShowThenReadGivesAnEqualArray) {
  roundTrips(listArray<UArray<int, std::int32_t>>({-2, 2}, {5, -4, 3, 0, 1}));
  roundTrips(listArray<UArray<char32_t, bool>>({U'a', U'e'}, {true, false, true}));
  roundTrips(listArray<UArray<std::pair<int, int>, std::uint8_t>>({{0, 0}, {1, 2}}, {1, 2, 3, 4, 5, 255}));
  // A newline and a single quote cannot stand bare in a character literal, so both go through the
  // escapes of show and read.
  roundTrips(listArray<UArray<std::int64_t, char32_t>>({10, 12}, {U'x', U'\n', U'\''}));
  roundTrips(listArray<UArray<int, std::int16_t>>({1, 0}, {}));
  // These values need exact decimal conversion both ways: 0.1 and 1e23 have no exact binary form,
  // and 5e-324 is the smallest positive double.
  roundTrips(listArray<UArray<int, double>>({0, 3}, {0.1, -2.5, 1e23, 5e-324}));
  roundTrips(listArray<UArray<int, float>>({0, 1}, {0.3f, -1.0f}));
  // The space and the quotes inside the strings must not end a token early. Elements and bounds
  // are compared one by one here instead of through roundTrips.
  const auto boxed = listArray<Array<int, std::u32string>>({0, 1}, {U"a b", U"\"q\""});
  const auto back = platform::read<Array<int, std::u32string>>(platform::show(boxed));
  EXPECT_EQ(elems(back), elems(boxed));
  EXPECT_EQ(back.bounds(), boxed.bounds());
}

TEST(ReadArrays, ParenthesesAndPrecedence) {
  using A = UArray<int, std::int32_t>;
  const auto empty = platform::read<A>("(array (1,0) [])");
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.bounds(), (Bounds<int>{1, 0}));
  EXPECT_EQ(at(platform::read<A>(" ((array (0 , 1) [ (0,7) , (1,-8) ])) "), 1), -8);
  // The array form is a function application, which binds at level 10. At level 11, that of an
  // argument, the bare text gives no parse and the parenthesised one gives exactly one.
  EXPECT_TRUE(platform::readsPrec<A>(11, std::u32string_view(U"array (0,0) [(0,1)]")).empty());
  EXPECT_EQ(platform::readsPrec<A>(11, std::u32string_view(U"(array (0,0) [(0,1)])")).size(), 1u);
  EXPECT_EQ(platform::readsPrec<A>(10, std::u32string_view(U"array (0,0) [(0,1)]")).size(), 1u);
  // Just reads its argument at the higher level, so the array needs its own parentheses. Without
  // them the text is refused below.
  const auto j = platform::read<std::optional<A>>("Just (array (0,0) [(0,3)])");
  ASSERT_TRUE(j.has_value());
  EXPECT_EQ(at(*j, 0), 3);
  EXPECT_FALSE(platform::readMaybe<std::optional<A>>(U"Just array (0,0) [(0,3)]").has_value());
}

TEST(ReadArrays, TextsThatDoNotParse) {
  using A = UArray<int, std::int32_t>;
  // The cases cover a wrong keyword, missing bounds or list, an unclosed list, text left over
  // after a full array, and a capital letter in the keyword.
  const char* bad[] = {"arrays (0,1) []", "list (0,1) []", "array", "array []", "array (0,1)",
                       "array (0,1) [(0,1)", "array (0,1) [(0,1)] x", "Array (0,1) []"};
  for (const char* t : bad) EXPECT_EQ(errorText([&] { platform::read<A>(t); }), "Prelude.read: no parse") << t;
}

TEST(ReadArrays, TheArrayIsBuiltWithArray) {
  using A = UArray<int, std::int32_t>;
  // Index 2 appears twice and the later pair wins, giving 9. The indices 0, 1 and 3 are not listed
  // and read as 0.
  EXPECT_EQ(elems(platform::read<A>("array (0,3) [(2,1),(2,9)]")), (std::vector<std::int32_t>{0, 0, 9, 0}));
  // The text is well formed, but index 5 lies outside the bounds 0 to 1, so building the array
  // throws.
  EXPECT_THROW(platform::read<A>("array (0,1) [(5,1)]"), platform::Error);
}

// Bounds far wider than the text are refused before any storage is taken,
// as a reading failure; sparse texts of a modest range still read.
TEST(ReadArrays, BoundsWiderThanTheTextAreAReadingFailure) {
  using U = UArray<int, std::int32_t>;
  using B = Array<int, std::u32string>;
  using W = UArray<std::int64_t, std::int64_t>;
  // This message differs from the plain "no parse", so the checks below tell a refusal for size
  // from a syntax error.
  const std::string tooMuch = "Prelude.read: no parse (too much backtracking)";
  EXPECT_EQ(errorText([] { platform::read<B>("array (0,1000000000) []"); }), tooMuch);
  EXPECT_EQ(errorText([] { platform::read<U>("array (0,1000000000) [(0,1)]"); }), tooMuch);
  // The upper bound is 2^62. The element count still fits in 64 bits, but at 8 bytes each the byte
  // size would not.
  EXPECT_EQ(errorText([] { platform::read<W>("array (0,4611686018427387904) []"); }), tooMuch);
  EXPECT_FALSE(platform::readMaybe<W>(U"array (0,4611686018427387904) []").has_value());
  // These bounds hold 2^64 values, so even the count does not fit. readMaybe must turn this into
  // an empty result instead of letting an error out.
  EXPECT_FALSE(platform::readMaybe<W>(U"array (-9223372036854775808,9223372036854775807) []").has_value());
  EXPECT_FALSE(platform::readMaybe<B>(U"array (0,1000000000) []").has_value());
  // Many arrays of one text share the budget.
  std::string many = "[";
  // Each array asks for 100,000 elements, so the 200 together ask for 20 million from a text of
  // about 3,800 characters. A limit kept per array would miss this.
  for (int i = 0; i < 200; ++i) many += (i ? "," : "") + std::string("array (0,99999) []");
  EXPECT_FALSE(platform::readMaybe<std::vector<U>>(many + "]").has_value());
  // Within the budget sparse texts read, missing elements as documented.
  const auto sparse = platform::read<U>("array (0,9999) [(3,1)]");
  // The count comes from the bounds and not from the single pair in the list.
  EXPECT_EQ(sparse.count(), 10000);
  EXPECT_EQ(at(sparse, 3), 1);
  EXPECT_EQ(at(sparse, 9999), 0);
}

}  // namespace read_test
