// Generic representations: round trips, the representation's functor and
// fold, its order, choices sharing their cell, and a type that opts in with
// its metadata.
#include <platform/GenericClasses.hpp>

#include <gtest/gtest.h>

#include <type_traits>

namespace generic_test {

using namespace platform;
namespace G = platform::generic;

// Checks one value four ways: there and back, mapped, and folded, with the work on the
// representation compared against the same work on the value itself. F has to be given explicitly,
// while X is deduced.
template <class F, class X>
void roundTrip(const X& x) {
  const auto r = G::from1(x);
  EXPECT_EQ(G::to1<F>(r), x);
  using Rep1F = typename G::Generic1<F>::Rep1F;
  auto inc = [](std::int64_t v) { return v + 1; };
  EXPECT_EQ(G::to1<F>(Functor<Rep1F>::fmap(inc, r)), fmap(inc, x));
  // The step acc * 10 + v depends on order, so a fold that visits elements wrongly is caught: {1,
  // 2, 3} folded from the right gives 3, then 32, then 321.
  EXPECT_EQ(Foldable<Rep1F>::foldr([](std::int64_t v, std::int64_t acc) { return acc * 10 + v; }, std::int64_t{0}, r),
            foldr([](std::int64_t v, std::int64_t acc) { return acc * 10 + v; }, std::int64_t{0}, x));
}

TEST(Generic1, FromThenToGivesEachValueBack) {
  roundTrip<MaybeF>(std::optional<std::int64_t>());
  roundTrip<MaybeF>(std::optional<std::int64_t>(3));
  roundTrip<ListF>(std::vector<std::int64_t>{});
  roundTrip<ListF>(std::vector<std::int64_t>{1, 2, 3});
  roundTrip<NonEmptyF>(NonEmpty<std::int64_t>{1, {2}});
  roundTrip<IdentityF>(Identity<std::int64_t>{4});
  using T = Tree<std::int64_t>;
  roundTrip<TreeF>(T::node(1, {T::node(2, {}), T::node(3, {T::node(4, {})})}));
}

TEST(Generic1, RepresentationsTraverseAndFoldNonEmpty) {
  using Rep = G::Generic1<ListF>::Rep1F;
  std::vector<std::int64_t> seen;
  auto got = Traversable<Rep>::traverse<MaybeF>([&seen](std::int64_t x) {
    // Recording each visit proves that the effects run from front to back, once per element, which
    // the doubled result alone would not show.
    seen.push_back(x);
    return std::optional<std::int64_t>(x * 2);
  }, G::from1(std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
  ASSERT_TRUE(got);
  EXPECT_EQ(G::to1<ListF>(*got), (std::vector<std::int64_t>{2, 4, 6}));
  using Tr = G::Generic1<TreeF>::Rep1F;
  using T = Tree<std::int64_t>;
  const T t = T::node(1, {T::node(2, {})});
  auto tr = Traversable<Tr>::traverse<MaybeF>([](std::int64_t x) { return std::optional<std::int64_t>(-x); }, G::from1(t));
  // Negation must reach the child as well as the root, so the traversal passes through the nested
  // list of subtrees.
  EXPECT_EQ(G::to1<TreeF>(*tr), T::node(-1, {T::node(-2, {})}));
  // Both occurrences of a pair of parameters, combined in order.
  using P = G::ProdF<G::Par1F, G::Par1F>;
  const G::Prod<G::Par1<std::int64_t>, G::Par1<std::int64_t>> two{{3}, {4}};
  // Joining strings is not commutative, so "34" shows that the left part is combined before the
  // right.
  EXPECT_EQ(Foldable1<P>::foldMap1([](std::int64_t x) { return std::to_string(x); }, two), "34");
  // A list can be empty and then has nothing to start a non-empty fold from; an Identity holds
  // exactly one value.
  static_assert(!IsFoldable1<G::Generic1<ListF>::Rep1F>);
  static_assert(IsFoldable1<G::Generic1<IdentityF>::Rep1F>);
}

TEST(Generic1, RepresentationsOrderAsTheirValues) {
  // The samples include the empty list, a list that is a prefix of another, and {0, 9}, which is
  // longer than {1} yet sorts before it. All 25 ordered pairs are compared, each list with itself
  // included.
  const std::vector<std::vector<std::int64_t>> lists{{}, {1}, {1, 2}, {2}, {0, 9}};
  for (const auto& a : lists)
    for (const auto& b : lists) {
      EXPECT_EQ(G::from1(a) == G::from1(b), a == b);
      EXPECT_EQ(compare(G::from1(a), G::from1(b)), compare(a, b));
    }
  // The case decides before the content: Nothing sorts below Just even when the value is negative.
  EXPECT_LT(G::from1(std::optional<std::int64_t>()), G::from1(std::optional<std::int64_t>(-5)));
}

// A type holding a choice of its own: each link's choice holds the next link.
struct Chain;
using Link = G::Sum<G::U1, G::Prod<std::int64_t, Chain>>;
// Chain contains a Link whose second case contains a Chain, which is possible only because the
// choice keeps its content in a separate cell and not inline.
struct Chain {
  Link link;
};

TEST(GenericSum, CopiesShareTheCellAndALongChainIsFreedFlat) {
  Chain c{Link::L1({})};
  // Deep enough that freeing the links by nested destructor calls could exhaust the stack.
  constexpr std::int64_t kDepth = 1'000'000;
  // Each step moves the previous chain into the tail of a new link, so the outermost link carries
  // kDepth, the innermost carries 1, and an L1 ends the chain.
  for (std::int64_t i = 1; i <= kDepth; ++i) c = Chain{Link::R1({i, std::move(c)})};
  const Link copy = c.link;
  ASSERT_TRUE(copy.isR1());
  EXPECT_FALSE(copy.isL1());
  // Asking for the case that isn't held gives a null pointer.
  EXPECT_EQ(copy.l1(), nullptr);
  // Equal addresses, not just equal contents: copying the choice did not copy the cell.
  EXPECT_EQ(copy.r1(), c.link.r1());
  std::int64_t depth = 0;
  // Walks by pointer, without copying links. After depth steps the value must be kDepth - depth,
  // which confirms the order as well as the length.
  for (const Chain* p = &c; p->link.isR1(); p = &p->link.r1()->right) {
    EXPECT_EQ(p->link.r1()->left, kDepth - depth);
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  // The copy keeps the chain; leaving the case, its last holder frees the
  // million cells one after another.
  c = Chain{Link::L1({})};
  // The cells are still alive here, held by copy alone; they go when copy leaves scope at the end
  // of the test.
  EXPECT_EQ(copy.r1()->left, kDepth);
}

// A record that opts in, with the metadata of its shape.
struct Point {
  std::int64_t x;
  bool y;
  friend bool operator==(const Point&, const Point&) = default;
};
struct PointType {
  static constexpr G::DatatypeInfo info{"Point", "Geometry", "main", false};
};
struct PointCon {
  static constexpr G::ConstructorInfo info{"Point", G::Fixity::Prefix, true, 2};
};
// The field position selects the metadata: 0 gives x and any other position gives y.
template <int I>
struct PointField {
  static constexpr G::SelectorInfo info{I == 0 ? "x" : "y", G::SourceUnpackedness::NoSourceUnpackedness,
                                        G::SourceStrictness::NoSourceStrictness, G::DecidedStrictness::DecidedLazy};
};

}  // namespace generic_test

// A specialisation has to be declared in a namespace that encloses the template, so generic_test
// is closed before it and reopened after it.
template <>
struct platform::generic::Generic<generic_test::Point> {
  using Shape = M1<DatatypeLevel, generic_test::PointType,
                   M1<ConstructorLevel, generic_test::PointCon,
                      Prod<M1<FieldLevel, generic_test::PointField<0>, K1<std::int64_t>>,
                           M1<FieldLevel, generic_test::PointField<1>, K1<bool>>>>>;
  using Rep = Strip<Shape>;
  // The braces fill the product in field order, x to the left and y to the right. to reads them
  // back in the same order, and swapping either would break the round trip.
  static Rep from(const generic_test::Point& p) { return {p.x, p.y}; }
  static generic_test::Point to(const Rep& r) { return {r.left, r.right}; }
};

namespace generic_test {

TEST(Generic, ATypeOptsInWithItsMetadata) {
  // Strip removes the metadata and constant wrappers, which leaves a plain product of the field
  // types.
  static_assert(std::is_same_v<G::Generic<Point>::Rep, G::Prod<std::int64_t, bool>>);
  static_assert(G::IsGeneric<Point>);
  static_assert(!G::IsGeneric<int>);
  const Point p{3, true};
  EXPECT_EQ(G::to<Point>(G::from(p)), p);
  // The first field decides: 1 is below 2, although true is above false in the second.
  EXPECT_LT(G::from(Point{1, true}), G::from(Point{2, false}));
  EXPECT_EQ(PointType::info.name, "Point");
  EXPECT_EQ(PointField<1>::info.name, "y");
}

}  // namespace generic_test
