// Non-empty folds: the separator's place, the effects of traverse1_ and
// bitraverse1_ in fold order (a writer-like pair over a list), choice over
// all elements, the monoidal fold through the Foldable, and the auxiliary
// semigroups.
#include <Data/Semigroup/Bifoldable.hpp>
#include <Data/Semigroup/Foldable.hpp>
#include <Data/Semigroup/Traversable.hpp>
#include <Data/Functor/Plus.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace folds_test {

namespace SF = Data::Semigroup::Foldable;
namespace SB = Data::Semigroup::Bifoldable;
using V = std::vector<int>;
using NE = platform::NonEmpty<int>;
using W = std::pair<V, int>;

V one(int x) { return {x}; }
W logged(int x) { return {V{x}, x}; }
W logged100(int x) { return {V{100 + x}, x}; }

TEST(NonEmptyFolds, SeparatorBetweenImages) {
  EXPECT_EQ(SF::intercalateMap1(V{0}, one, NE{1, {2, 3}}), (V{1, 0, 2, 0, 3}));
  EXPECT_EQ(SF::intercalateMap1(V{0}, one, NE{7, {}}), (V{7}));
  auto show = [](int x) { return std::to_string(x); };
  EXPECT_EQ(SF::intercalateMap1(std::string("|"), show, platform::Identity<int>{5}), "5");
  EXPECT_EQ(SF::intercalateMap1(std::string(", "), show, std::pair<char, int>('k', 9)), "9");

  // the semigroup itself: the joiner between the parts, the inner pair grouped on the right
  using J = SF::JoinWith<std::string>;
  J a{[](const std::string&) { return std::string("a"); }};
  J b{[](const std::string&) { return std::string("b"); }};
  J c{[](const std::string&) { return std::string("c"); }};
  EXPECT_EQ(platform::Semigroup<J>::combine(a, b).joinee("-"), "a-b");
  EXPECT_EQ(platform::Semigroup<J>::sconcat(platform::NonEmpty<J>{a, {b, c}}).joinee("+"), "a+b+c");

  constexpr int n = 100000;
  NE xs{0, {}};
  for (int i = 1; i < n; ++i) xs.tail.push_back(i % 10);
  EXPECT_EQ(SF::intercalateMap1(std::string(","), [](int x) { return std::to_string(x); }, xs).size(),
            std::size_t(2 * n - 1));
}

TEST(NonEmptyFolds, EffectsInFoldOrder) {
  struct Row {
    const char* name;
    std::pair<V, platform::Unit> got;
    V want;
  };
  const Row rows[] = {
      {"traverse1_", SF::traverse1_(logged, NE{1, {2, 3}}), {1, 2, 3}},
      {"for1_", SF::for1_(NE{4, {5}}, logged), {4, 5}},
      {"sequenceA1_", SF::sequenceA1_(platform::NonEmpty<W>{logged(6), {logged(7)}}), {6, 7}},
      {"traverse1_ one element", SF::traverse1_(logged, NE{8, {}}), {8}},
      {"bitraverse1_", SB::bitraverse1_(logged, logged100, std::pair(1, 2)), {1, 102}},
      {"bifor1_", SB::bifor1_(std::pair(1, 2), logged, logged100), {1, 102}},
      {"bitraverse1_ Left", SB::bitraverse1_(logged, logged100, platform::Either<int, int>(platform::Left(3))), {3}},
      {"bisequenceA1_", SB::bisequenceA1_(std::pair(logged(4), logged100(5))), {4, 105}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got.first, r.want) << r.name;

  using O = std::optional<int>;
  EXPECT_EQ(SF::asum1(platform::NonEmpty<O>{std::nullopt, {O(1), O(2)}}), O(1));
  EXPECT_EQ(SF::asum1(platform::NonEmpty<O>{std::nullopt, {std::nullopt}}), std::nullopt);
  EXPECT_EQ(SF::traverse1_([](int x) { return x > 0 ? O(x) : std::nullopt; }, NE{1, {0, 2}}), std::nullopt);

  EXPECT_EQ(SF::foldMapDefault1(one, NE{1, {2, 3}}), (V{1, 2, 3}));
  EXPECT_EQ(SB::bifoldMapDefault1(one, one, std::pair(1, 2)), (V{1, 2}));

  // two modules, two types with the same semigroup
  static_assert(!std::is_same_v<SF::Act<W>, SB::Act<W>>);
  EXPECT_EQ(platform::Semigroup<SB::Act<W>>::combine({logged(1)}, {logged(2)}).getAct,
            platform::Semigroup<SF::Act<W>>::combine({logged(1)}, {logged(2)}).getAct);
}

// Folds whose results grow (lists) are joined in one pass: each case runs
// over 10^5 elements, which takes seconds when every step copies
// the growing right side.
TEST(NonEmptyFolds, GrowingResultsInOnePass) {
  constexpr int n = 100000;
  NE xs{0, {}};
  V want{0};
  for (int i = 1; i < n; ++i) {
    xs.tail.push_back(i);
    want.push_back(i);
  }
  platform::NonEmpty<V> lists{V{0}, {}};
  std::vector<V> plain{V{0}};
  for (int i = 1; i < n; ++i) {
    lists.tail.push_back(V{i});
    plain.push_back(V{i});
  }
  namespace T = Data::Semigroup::Traversable;
  const auto pairs = T::traverse1(logged, xs);
  struct Row {
    const char* name;
    V got;
  };
  const Row rows[] = {
      {"asum1", SF::asum1(lists)},
      {"psum", Data::Functor::Plus::psum(plain)},
      {"traverse1_", SF::traverse1_(logged, xs).first},
      {"traverse1 log", pairs.first},
      {"traverse1 values", pairs.second.toVector()},
      {"foldMapDefault1", SF::foldMapDefault1(one, xs)},
      {"foldMap1", platform::foldMap1(one, xs)},
      {"foldMap1Default", T::foldMap1Default(one, xs)},
      {"intercalateMap1", SF::intercalateMap1(V{}, one, xs)},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, want) << r.name;
  // the writer's traversal keeps the Apply's result: the logs in order, the values rebuilt
  EXPECT_EQ(T::traverse1(logged100, NE{1, {2, 3}}), (std::pair<V, NE>(V{101, 102, 103}, NE{1, {2, 3}})));
  EXPECT_EQ(T::traverse1(logged100, NE{4, {}}), (std::pair<V, NE>(V{104}, NE{4, {}})));
  EXPECT_EQ(platform::foldMap1([](const V& v) { return platform::NonEmpty<int>{v[0], {v[0]}}; }, lists).size(),
            std::size_t(2 * n));
}

// Images that associate exactly (integer sums, maxima) are added as they
// come; any other keeps the right grouping: with doubles,
// 1e16 + (-1e16 + 1) is 0 where (1e16 + -1e16) + 1 is 1.
TEST(NonEmptyFolds, RegroupOnlyWhereExact) {
  namespace T = Data::Semigroup::Traversable;
  using D = platform::Sum<double>;
  const platform::NonEmpty<double> ds{1e16, {-1e16, 1.0}};
  auto sum = [](double x) { return D{x}; };
  EXPECT_EQ(platform::foldMap1(sum, ds).getSum, 0.0);
  EXPECT_EQ(T::foldMap1Default(sum, ds).getSum, 0.0);
  EXPECT_EQ(SF::intercalateMap1(D{0.0}, sum, ds).getSum, 0.0);
  EXPECT_EQ(SF::intercalateMap1(D{1.0}, sum, platform::NonEmpty<double>{1e16, {-1e16}}).getSum, 0.0);

  static_assert(platform::AssociatesExactly<platform::Sum<std::int64_t>>);
  static_assert(platform::AssociatesExactly<platform::Max<int>>);
  static_assert(!platform::AssociatesExactly<D>);
  static_assert(!platform::AssociatesExactly<V>);
  using I = platform::Sum<std::int64_t>;
  const platform::NonEmpty<std::int64_t> is{5, {-2, 9, 4}};
  auto isum = [](std::int64_t x) { return I{x}; };
  EXPECT_EQ(platform::foldMap1(isum, is).getSum, 16);
  EXPECT_EQ(T::foldMap1Default([](std::int64_t x) { return platform::Max<std::int64_t>{x}; }, is).getMax, 9);
  EXPECT_EQ(SF::intercalateMap1(I{100}, isum, is).getSum, 316);
  EXPECT_EQ(SF::intercalateMap1(I{100}, isum, platform::NonEmpty<std::int64_t>{7, {}}).getSum, 7);
}

}  // namespace folds_test
