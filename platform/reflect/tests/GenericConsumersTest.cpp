/*
 * Checks which generic representations support dividing and choosing, and that composite ones
 * delegate to their parts. The static assertions settle the instances at compile time, and the
 * test then divides a pair into two inputs and runs the combined predicates and comparisons. A
 * product works on each side separately, while a composition combines inside the outer Maybe.
 */
#include <platform/GenericConsumers.hpp>

#include <gtest/gtest.h>

namespace generic_consumers_test {

namespace {

using namespace platform;

static_assert(IsDecidable<generic::U1F> && IsContravariant<generic::V1F> && !IsDivisible<generic::V1F>);
static_assert(IsDecidable<generic::Rec1F<PredicateF>> &&
              IsDecidable<generic::ProdF<generic::Rec1F<PredicateF>, generic::U1F>> &&
              IsDivisible<generic::Comp1F<MaybeF, PredicateF>>);

TEST(GenericConsumers, PartsDivideAndChooseTheirOwn) {
  using R = generic::ProdF<generic::Rec1F<PredicateF>, generic::Rec1F<ComparisonF>>;
  using P = std::pair<int, int>;
  Ap<R, int> x{{predicate([](const int& v) { return v > 0; })}, {defaultComparison<int>()}};
  Ap<R, int> y{{predicate([](const int& v) { return v < 10; })}, {defaultComparison<int>()}};
  auto both = Divisible<R>::divide<P>([](const P& p) { return p; }, x, y);
  EXPECT_TRUE(both.left.unRec1(P{1, 9}));
  // Both halves of the pair must pass: 9 satisfies y's test, but 0 fails x's.
  EXPECT_FALSE(both.left.unRec1(P{0, 9}));
  // The first components tie at 1, so the second comparison decides, 2 before 3.
  EXPECT_EQ(both.right.unRec1(P{1, 2}, P{1, 3}), Ordering::LT);
  using C = generic::Comp1F<MaybeF, PredicateF>;
  generic::Comp1<MaybeF, PredicateF, int> some{predicate([](const int& v) { return v == 1; })};
  generic::Comp1<MaybeF, PredicateF, int> none{std::nullopt};
  EXPECT_TRUE((*Divisible<C>::divide<P>([](const P& p) { return p; }, some, some).unComp1)(P{1, 1}));
  // One missing predicate leaves the whole result empty.
  EXPECT_FALSE(Divisible<C>::divide<P>([](const P& p) { return p; }, some, none).unComp1.has_value());
  // decltype never evaluates the call, so std::terminate is not reached.
  static_assert(std::is_same_v<decltype(Decidable<generic::U1F>::lose<int>([](const int&) -> Void { std::terminate(); })), generic::U1>);
}

}  // namespace

}  // namespace generic_consumers_test
