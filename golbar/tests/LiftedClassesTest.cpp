// The strict optional value's lifted forms reached through the platform's lifted classes.
#include <Data/Strict/Maybe.hpp>

#include <gtest/gtest.h>

namespace lifted_classes_test {

namespace M = Data::Strict::Maybe;
using platform::Ordering;

TEST(LiftedClasses, AreTheLiftedFormsAtTheElementsOperations) {
  const std::vector<M::Maybe<std::int64_t>> values{M::Maybe<std::int64_t>(), M::Maybe<std::int64_t>::just(-2),
                                                   M::Maybe<std::int64_t>::just(3)};
  for (const auto& a : values) {
    for (const auto& b : values) {
      EXPECT_EQ(platform::eq1(a, b), a == b);
      EXPECT_EQ(platform::compare1(a, b), platform::compare(a, b));
    }
    for (int d : {0, 10, 11}) {
      std::string lifted, plain;
      platform::showsPrec1(lifted, d, a);
      platform::showsPrec(plain, d, a);
      EXPECT_EQ(lifted, plain);
      std::u32string text = platform::detail::fromUtf8Text(plain);
      platform::detail::ReadState st(text);
      auto got = platform::readsPrec1<M::Maybe<std::int64_t>>(d, platform::ReadCursor(st, 0));
      if (d > 10 && a.isNothing()) {  // the lifted reader wants parentheses above 10, "Nothing" too
        EXPECT_TRUE(got.empty());
        continue;
      }
      ASSERT_FALSE(got.empty());
      EXPECT_EQ(got[0].first, a);
    }
    EXPECT_EQ(platform::hashWithSalt1(9, a), platform::hashWithSalt(9, a));
    int seen = 0;
    platform::liftRnf([&seen](std::int64_t) { ++seen; }, a);
    EXPECT_EQ(seen, a.isJust() ? 1 : 0);
    platform::rnf(a);
  }
}

}  // namespace lifted_classes_test
