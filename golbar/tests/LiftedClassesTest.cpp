// The strict optional value's lifted forms reached through the platform's lifted classes.
#include <Data/Strict/Maybe.hpp>

#include <gtest/gtest.h>

namespace lifted_classes_test {

namespace M = Data::Strict::Maybe;
using platform::Ordering;

TEST(LiftedClasses, AreTheLiftedFormsAtTheElementsOperations) {
  // The three values cover the empty case, a payload whose text needs parentheses and one whose
  // text does not.
  const std::vector<M::Maybe<std::int64_t>> values{M::Maybe<std::int64_t>(), M::Maybe<std::int64_t>::just(-2),
                                                   M::Maybe<std::int64_t>::just(3)};
  for (const auto& a : values) {
    for (const auto& b : values) {
      EXPECT_EQ(platform::eq1(a, b), a == b);
      EXPECT_EQ(platform::compare1(a, b), platform::compare(a, b));
    }
    // 10 and 11 lie on either side of the point where a Just gains parentheses.
    for (int d : {0, 10, 11}) {
      std::string lifted, plain;
      platform::showsPrec1(lifted, d, a);
      platform::showsPrec(plain, d, a);
      EXPECT_EQ(lifted, plain);
      // The printed text is fed back to the lifted reader at the same precedence, so printer and
      // reader are checked against each other.
      std::u32string text = platform::detail::fromUtf8Text(plain);
      platform::detail::ReadState st(text);
      auto got = platform::readsPrec1<M::Maybe<std::int64_t>>(d, platform::ReadCursor(st, 0));
      if (d > 10 && a.isNothing()) {  // the lifted reader wants parentheses above 10, "Nothing" too
        EXPECT_TRUE(got.empty());
        continue;
      }
      // Stops before got[0] is read from an empty result.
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

TEST(LiftedClasses, GenericViewsAsThePlatformsInstances) {
  namespace G = platform::generic;
  using MI = M::Maybe<std::int64_t>;
  static_assert(G::IsGeneric<MI>);
  // Nothing maps to the fieldless U1 and Just to the bare element type, in that order.
  static_assert(std::is_same_v<G::Generic<MI>::Rep, G::Sum<G::U1, std::int64_t>>);
  for (const MI& m : {MI(), MI::just(4)}) {
    EXPECT_EQ(G::to<MI>(G::from(m)), m);
    using G1 = G::Generic1<M::MaybeF>;
    // Mapping inside the generic view and converting back must equal mapping the value directly:
    // just(4) becomes just(5) on both routes, and Nothing stays Nothing.
    EXPECT_EQ(G1::to1(platform::Functor<G1::Rep1F>::fmap([](std::int64_t x) { return x + 1; }, G1::from1(m))),
              platform::fmap([](std::int64_t x) { return x + 1; }, m));
  }
}

}  // namespace lifted_classes_test
