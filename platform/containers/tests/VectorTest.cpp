/*
 * Checks Vector both as a lazy container and as an instance of the suite's generic classes. The
 * first test counts calls of a mapped function to pin down when elements are computed, and shows
 * that a failing element leaves its neighbours usable. The second pins the results of bounds
 * checks, combining, folding, traversing, printing and ordering on small vectors. Class membership
 * is asserted at compile time, so losing an instance stops the build.
 */
#include <platform/Vector.hpp>

#include <gtest/gtest.h>

#include <string>

namespace vector_test {

namespace {

using namespace platform;
using Ints = std::vector<int>;

static_assert(IsMonadPlus<VectorF> && IsTraversable<VectorF> && IsMonoid<Vector<int>> && IsTraversableWithIndex<VectorF>);

TEST(Vector, ElementsAreDeferredUntilUsed) {
  int calls = 0;
  Vector<int> v = vector::fromList({1, 2, 3});
  Vector<int> w = fmap([&calls](int x) { return ++calls, x * 10; }, v);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(vector::at(w, 1), 20);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(vector::at(w, 1), 20);  // computed once, shared by the copies
  Vector<int> copy = w;
  EXPECT_EQ(copy[1], 20);
  EXPECT_EQ(calls, 1);
  // toList forces the two elements not read so far, while element 1 keeps its earlier result: 1
  // call plus 2 makes 3.
  EXPECT_EQ(vector::toList(w), (Ints{10, 20, 30}));
  EXPECT_EQ(calls, 3);
  // A deferred element that fails fails only when it is used.
  Vector<int> g = vector::generate(4, [](std::int64_t i) -> int {
    if (i == 2) throw std::string("element 2");
    return static_cast<int>(i);
  });
  EXPECT_EQ(vector::at(g, 3), 3);
  EXPECT_THROW(vector::at(g, 2), std::string);
  EXPECT_EQ(g.size(), 4);
}

TEST(Vector, BoundsClassesAndOrder) {
  Vector<int> v = vector::fromList({1, 2});
  // With two elements the valid indexes are 0 and 1, so 2 is the first one past the end.
  for (std::int64_t bad : {-1, 2, 100}) EXPECT_THROW(vector::at(v, bad), Error) << bad;
  EXPECT_EQ(vector::atMaybe(v, 5), std::nullopt);
  EXPECT_EQ(liftA2([](int a, int b) { return a * 10 + b; }, v, vector::fromList({3, 4})), vector::fromList({13, 14, 23, 24}));
  EXPECT_EQ(platform::bind(v, [](int x) { return vector::fromList({x, x}); }), vector::fromList({1, 1, 2, 2}));
  EXPECT_EQ(alt(v, vector::fromList({9})), vector::fromList({1, 2, 9}));
  // The fold works from the right: "" becomes "2", then "21".
  EXPECT_EQ(foldr([](int x, std::string acc) { return acc + std::to_string(x); }, std::string(), v), "21");
  EXPECT_EQ(platform::traverse([](int x) { return x > 0 ? std::optional<int>(x) : std::nullopt; }, v),
            std::optional<Vector<int>>(v));
  EXPECT_EQ(show(vector::fromList({1, -2})), "fromList [1,-2]");
  std::string inside;
  showsPrec(inside, 11, vector::fromList({1}));
  EXPECT_EQ(inside, "(fromList [1])");
  EXPECT_LT(vector::fromList({1, 2}), vector::fromList({1, 3}));
  EXPECT_LT(vector::fromList({1}), vector::fromList({1, 0}));
  int calls = 0;
  auto indexed = imap([&calls](std::int64_t i, int x) { return ++calls, static_cast<int>(i) * 100 + x; }, v);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(indexed, vector::fromList({1, 102}));
  EXPECT_EQ(ifoldr([](std::int64_t i, int x, std::string acc) { return acc + std::to_string(i) + ":" + std::to_string(x) + " "; },
                   std::string(), v),
            "1:2 0:1 ");
  // Index 0 gives 0 * 10 + 0 + 1 = 1, then index 1 gives 1 * 10 + 1 + 2 = 13.
  EXPECT_EQ(ifoldl([](std::int64_t i, int acc, int x) { return acc * 10 + static_cast<int>(i) + x; }, 0, v), 13);
  auto t = itraverse([](std::int64_t i, int x) { return std::optional<std::int64_t>(i * x); }, v);
  EXPECT_EQ(t, std::optional<Vector<std::int64_t>>(vector::fromList<std::int64_t>({0, 2})));
  EXPECT_EQ(platform::length(vector::generate(100000, [](std::int64_t i) { return i; })), 100000);
}

}  // namespace

}  // namespace vector_test
