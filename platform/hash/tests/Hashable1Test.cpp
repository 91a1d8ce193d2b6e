// Lifted hashing: at the element's own hash it is the plain hash.
#include <platform/Hashable1.hpp>

#include <gtest/gtest.h>

namespace hashable1_test {

using namespace platform;

template <class X>
void samePlainAndLifted(const X& x) {
  for (std::int64_t salt : {std::int64_t{0}, defaultSalt, std::int64_t{-7}}) EXPECT_EQ(hashWithSalt1(salt, x), hashWithSalt(salt, x));
}

TEST(Hashable1, AtTheElementHashIsThePlainHash) {
  samePlainAndLifted(std::optional<std::int64_t>(3));
  samePlainAndLifted(std::optional<std::int64_t>());
  samePlainAndLifted(std::vector<std::int64_t>{1, 2, 3});
  samePlainAndLifted(Either<std::int64_t, std::int64_t>(Left(std::int64_t{1})));
  samePlainAndLifted(Either<std::int64_t, std::int64_t>(Right(std::int64_t{1})));
  samePlainAndLifted(std::pair<std::int64_t, std::int64_t>(4, 5));
  samePlainAndLifted(Identity<std::int64_t>{9});
  samePlainAndLifted(Const<std::int64_t, bool>{9});
  const std::pair<std::int64_t, std::int64_t> p(4, 5);
  EXPECT_EQ(hashWithSalt2(11, p), hashWithSalt(11, p));
  // A non-empty list hashes as its head, then its tail as a list.
  const NonEmpty<std::int64_t> ne{1, {2, 3}};
  EXPECT_EQ(hashWithSalt(5, ne), hashWithSalt(hashWithSalt(5, std::int64_t{1}), std::vector<std::int64_t>{2, 3}));
  // A tail hashes as the list of its own elements, also where it shares a
  // longer array (a suffix of a longer list, in a record).
  const NonEmpty<std::int64_t> longer{0, {1, 2, 3}};
  EXPECT_EQ(hashWithSalt(5, longer.suffix(1)), hashWithSalt(5, ne));
  EXPECT_EQ(hashWithSalt(5, ne.tail), hashWithSalt(5, std::vector<std::int64_t>{2, 3}));
  EXPECT_EQ(hashWithSalt(5, longer.tail.slice(1, 1)), hashWithSalt(5, std::vector<std::int64_t>{2}));
  using Record = std::pair<bool, NonEmpty<std::int64_t>>;
  EXPECT_EQ(hashWithSalt(7, Record{true, longer.suffix(1)}), hashWithSalt(7, Record{true, ne}));
  // The element function is used for every element.
  std::int64_t calls = 0;
  liftHashWithSalt([&calls](std::int64_t s, std::int64_t) { return ++calls, s; }, 0, ne);
  EXPECT_EQ(calls, 3);
}

}  // namespace hashable1_test
