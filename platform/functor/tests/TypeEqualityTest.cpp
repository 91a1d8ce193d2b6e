/*
 * Checks that evidence of type equality or coercibility can be made only for fitting types, at
 * compile time, and that using, reversing and chaining such evidence converts values correctly at
 * run time.
 */
#include <platform/TypeEquality.hpp>

#include <gtest/gtest.h>

namespace type_equality_test {

namespace {

using namespace platform;

// An unsatisfied requirement makes the concept false instead of stopping the build, so rejected
// type pairs can be asserted too.
template <class A, class B>
concept CanRefl = requires { TypeEq<A, B>::refl(); };
template <class A, class B>
concept CanCoerce = requires { coercion<A, B>(); };

static_assert(CanRefl<int, int> && !CanRefl<int, long> && !std::is_default_constructible_v<TypeEq<int, long>>);
template <class A, class B>
concept CanHRefl = requires { HTypeEq<A, B>::hrefl(); };
static_assert(CanHRefl<int, int> && !CanHRefl<int, char>);
static_assert(CanCoerce<Identity<int>, int> && CanCoerce<int, Identity<int>> && CanCoerce<int, int> &&
              !CanCoerce<int, long> && !CanCoerce<Identity<int>, Identity<long>>);
static_assert(std::is_same_v<decltype(trans(refl<int>(), sym(refl<int>()))), TypeEq<int, int>>);

TEST(TypeEquality, EvidenceOnlyForEqualOrCoercibleTypes) {
  EXPECT_EQ(castWith(refl<int>(), 3), 3);
  EXPECT_EQ(sym(hrefl<char>()), hrefl<char>());
  auto c = coercion<Identity<int>, int>();
  EXPECT_EQ(coerceWith(c, Identity<int>{4}), 4);
  EXPECT_EQ(coerceWith(sym(c), 5), Identity<int>{5});
  // Chaining c with its reverse leads from Identity<int> back to itself, so 6 is unwrapped and
  // wrapped again.
  auto round = trans(c, sym(c));
  static_assert(std::is_same_v<decltype(round), Coercion<Identity<int>, Identity<int>>>);
  EXPECT_EQ(coerceWith(round, Identity<int>{6}), Identity<int>{6});
  EXPECT_EQ(coerceWith(trans(sym(c), c), 7), 7);
  EXPECT_EQ(c, (coercion<Identity<int>, int>()));
}

}  // namespace

}  // namespace type_equality_test
