#include <Text/EditDistance/ArrayUtilities.hpp>
#include <Text/EditDistance/MonadUtilities.hpp>
#include <platform/Error.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace utilities_test {

using namespace Text::EditDistance::MonadUtilities;

TEST(MonadUtilities, LoopRunsAscendingAndInclusive) {
  struct Case {
    std::int64_t from, to;
    std::vector<std::int64_t> ran;
  };
  const Case cases[] = {{1, 0, {}}, {5, 5, {5}}, {3, 1, {}}, {1, 3, {1, 2, 3}},
                        {INT64_MAX - 1, INT64_MAX, {INT64_MAX - 1, INT64_MAX}}};  // no wrap at the top
  for (const Case& c : cases) {
    std::vector<std::int64_t> log;
    loopM_(c.from, c.to, [&](std::int64_t i) { log.push_back(i); });
    EXPECT_EQ(log, c.ran) << c.from << ".." << c.to;
  }
}

TEST(MonadUtilities, FoldsAreLeftFolds) {
  auto minus = [](int a, int x) { return a - x; };
  EXPECT_EQ(foldM(minus, 10, std::vector<int>{}), 10);
  EXPECT_EQ(foldM(minus, 10, std::vector<int>{1, 2, 3}), 4);
  EXPECT_EQ(foldMK(minus, 10, std::vector<int>{}, [](int a) { return a * 2; }), 20);
  EXPECT_EQ(foldMK(minus, 10, std::vector<int>{1, 2, 3}, [](int a) { return a * 2; }), 8);
}

using namespace Text::EditDistance::ArrayUtilities;

namespace {
std::vector<char32_t> contents(const CharArray& a) {
  std::vector<char32_t> out;
  for (std::int64_t k = 0; k < a.count(); ++k) out.push_back(a.unsafeRead(k));
  return out;
}
}  // namespace

TEST(ArrayUtilities, StringToArray) {
  struct Case {
    std::u32string s;
    std::int64_t n;
    std::vector<char32_t> elems;
  };
  const Case cases[] = {{U"abc", 3, {U'a', U'b', U'c'}},
                        {U"ab", 4, {U'a', U'b', 0, 0}},
                        {U"", 0, {}},
                        {U"", -2, {}},
                        {U"\U0001F600", 1, {U'\U0001F600'}}};  // one element for a character beyond the basic plane
  for (const Case& c : cases) {
    CharArray a = stringToArray(c.s, c.n);
    EXPECT_EQ(a.lower(), 1);
    EXPECT_EQ(a.upper(), c.n);
    EXPECT_EQ(contents(a), c.elems);
  }
}

TEST(ArrayUtilities, StringToArrayRefusesWhatItCannotHold) {
  try {
    stringToArray(U"", std::int64_t{1} << 61);
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Data.Array.Base.safe_scale: Overflow; scale: 4, n: 2305843009213693952");
    EXPECT_TRUE(e.callSite().has_value());
  }
  EXPECT_THROW(stringToArray(U"abc", 2), platform::Error);
  EXPECT_THROW(stringToArray(U"a", 0), platform::Error);
  EXPECT_THROW(stringToArray(U"", (std::int64_t{1} << 61) - 1), platform::Error);  // 8 EiB: more than any machine
}

TEST(ArrayUtilities, AccessorsGoThroughTheBounds) {
  CharArray a = stringToArray(U"xyz", 3);
  auto read = unsafeReadArray_(a);
  auto write = unsafeWriteArray_(a);
  write(2, U'Y');
  EXPECT_EQ(read(1), U'x');
  EXPECT_EQ(read(2), U'Y');
  unsafeWriteArray(a, 3, U'Z');
  EXPECT_EQ(unsafeReadArray(a, 3), U'Z');
  // Two-dimensional bounds: the first index varies slowest.
  using Table = Data::Array::Base::STUArray<std::pair<std::int64_t, std::int64_t>, std::int64_t>;
  Table t = Data::Array::Base::MArray<Table>::newArray_({{0, 0}, {2, 3}});
  unsafeWriteArray(t, {1, 2}, std::int64_t{42});
  EXPECT_EQ(t.unsafeRead(1 * 4 + 2), 42);
  // Indices outside the array are refused, not followed, with the offset
  // they would have had: below the lower bound as well as above.
  const std::pair<std::int64_t, std::string> outside[] = {
      {4, "Error in array index; 3 not in range [0..3)"},
      {0, "Error in array index; -1 not in range [0..3)"},
      {-7, "Error in array index; -8 not in range [0..3)"},
      {INT64_MIN, "Error in array index; 9223372036854775807 not in range [0..3)"},
  };
  for (const auto& [i, want] : outside) {
    for (int writing = 0; writing < 2; ++writing) {
      try {
        if (writing)
          write(i, U'q');
        else
          (void)read(i);
        ADD_FAILURE() << i;
      } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), want) << i;
      }
    }
  }
  try {
    unsafeWriteArray(t, {-1, 2}, std::int64_t{1});
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Error in array index; -2 not in range [0..12)");
  }
  EXPECT_EQ(contents(a), (std::vector<char32_t>{U'x', U'Y', U'Z'}));
}

}  // namespace utilities_test
