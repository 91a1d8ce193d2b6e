#include <Text/EditDistance/MonadUtilities.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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
