// The indexed classes over lists, non-empty lists, optional values and pairs.
#include <platform/WithIndex.hpp>

#include <gtest/gtest.h>

namespace with_index_test {

using namespace platform;

// Checks the callback's index on vectors and `NonEmpty` values by mixing it into results worked
// out by hand, so a wrong start, step or fold direction changes the expected value.
TEST(WithIndex, ListsCountFromZero) {
  const std::vector<std::int64_t> xs{5, 6, 7};
  // Scaling the index by 100 keeps it apart from the element: 7 at index 2 gives 2 * 100 + 7 =
  // 207.
  EXPECT_EQ(imap([](std::int64_t i, std::int64_t x) { return i * 100 + x; }, xs), (std::vector<std::int64_t>{5, 106, 207}));
  EXPECT_EQ(ifoldr([](std::int64_t i, std::int64_t x, std::string acc) { return std::to_string(i) + ":" + std::to_string(x) + " " + acc; },
                   std::string(), xs),
            "0:5 1:6 2:7 ");
  // The products 0 * 5, 1 * 6 and 2 * 7 are appended left to right as "0", "6" and "14".
  EXPECT_EQ(ifoldl([](std::int64_t i, std::string acc, std::int64_t x) { return acc + std::to_string(i * x); }, std::string(), xs),
            "0614");
  EXPECT_EQ(ifoldMap([](std::int64_t i, std::int64_t) { return std::vector<std::int64_t>{i}; }, xs), (std::vector<std::int64_t>{0, 1, 2}));
  std::vector<std::int64_t> seen;
  // The offset is the index given to the first element, so 5 at index 10 gives 15; `seen` also
  // pins the order of the calls.
  auto got = itraverseListOff(10, [&seen](std::int64_t i, std::int64_t x) {
    seen.push_back(i);
    return std::optional<std::int64_t>(i + x);
  }, xs);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{10, 11, 12}));
  EXPECT_EQ(got, (std::optional<std::vector<std::int64_t>>({15, 17, 19})));
  // One empty result, here at index 1, empties the whole traversal although the other elements
  // yield values.
  EXPECT_EQ(itraverse([](std::int64_t i, std::int64_t x) { return i == 1 ? std::nullopt : std::optional<std::int64_t>(x); }, xs),
            std::nullopt);
  const NonEmpty<std::int64_t> ne{1, {2}};
  // The head has index 0 and the tail goes on from 1, so the tail's 2 becomes 3.
  EXPECT_EQ(imap([](std::int64_t i, std::int64_t x) { return i + x; }, ne), (NonEmpty<std::int64_t>{1, {3}}));
  EXPECT_EQ(itraverse([](std::int64_t i, std::int64_t x) { return std::vector<std::int64_t>{i * x}; }, ne),
            (std::vector<NonEmpty<std::int64_t>>{{0, {2}}}));
  // The tail is folded first: 0 * 10 + 1 + 2 = 3, then the head gives 3 * 10 + 0 + 1 = 31. A left
  // fold would give 13.
  EXPECT_EQ(ifoldr([](std::int64_t i, std::int64_t x, std::int64_t acc) { return acc * 10 + i + x; }, std::int64_t{0}, ne), 31);
}

TEST(WithIndex, UnitAndPairIndices) {
  EXPECT_EQ(imap([](Unit, std::int64_t x) { return x + 1; }, std::optional<std::int64_t>(1)), std::optional<std::int64_t>(2));
  // The pair's first component serves as the index and is kept as it is; only the second is
  // mapped.
  EXPECT_EQ(imap([](const std::string& k, std::int64_t x) { return k + std::to_string(x); }, std::pair<std::string, std::int64_t>("k", 1)),
            (std::pair<std::string, std::string>("k", "k1")));
  EXPECT_EQ(ifoldr([](Unit, std::int64_t x, std::int64_t acc) { return x + acc; }, std::int64_t{1}, Identity<std::int64_t>{2}), 3);
  auto t = itraverse([](const std::string& k, std::int64_t x) { return std::optional<std::int64_t>(std::int64_t(k.size()) + x); },
                     std::pair<std::string, std::int64_t>("ab", 1));
  EXPECT_EQ(t, (std::optional<std::pair<std::string, std::int64_t>>({"ab", 3})));
  // A long indexed traversal runs through the monad's loop.
  std::vector<std::int64_t> big(200000, 1);
  // The last element has index 199999, and adding its value 1 gives the 200000 expected below.
  auto all = itraverseListOff(0, [](std::int64_t i, std::int64_t x) { return std::optional<std::int64_t>(i + x); }, big);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->back(), 200000);
}

}  // namespace with_index_test
