// Non-empty folds: the separator's place, the effects of traverse1_ and
// bitraverse1_ in fold order (a writer-like pair over a list), choice over
// all elements, the monoidal fold through the Foldable, and the auxiliary
// semigroups.
#include <Data/Semigroup/Bifoldable.hpp>
#include <Data/Semigroup/Foldable.hpp>

#include <gtest/gtest.h>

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

}  // namespace folds_test
