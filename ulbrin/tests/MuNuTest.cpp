/*
 * Checks the two seed-built forms of a recursive value, Mu and Nu, against each other and against
 * Fix. Most tests use natural numbers coded as nested optionals: down unfolds a seed into layers,
 * count folds them back, so a round trip must return the seed. The tests go on to wrapping,
 * hoisting, comparison and text forms. The last two repeat the work on values hundreds of
 * thousands of layers deep, where a stack frame per layer could overflow.
 */
#include <Data/Fix/Mu.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace mu_nu_test {

using platform::ListF;
using platform::MaybeF;
namespace F = Data::Fix;
using Nat = F::Fix<MaybeF>;

// Folds one layer: Nothing is 0, and Just k is k + 1, where k is the result already folded from
// the layer below.
std::int64_t count(const std::optional<std::int64_t>& l) { return l ? *l + 1 : 0; }
// Seeds must be 0 or more, since a negative one moves away from 0 and the unfold would not end.
std::optional<std::int64_t> down(std::int64_t n) {
  return n == 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(n - 1);
}
Nat one() { return Nat(std::optional<Nat>(Nat(std::optional<Nat>()))); }

// A binary-ish tree over lists: each seed below 4 has children 2n+1 and 2n+2.
std::vector<std::int64_t> kids(std::int64_t n) {
  return n < 4 ? std::vector<std::int64_t>{2 * n + 1, 2 * n + 2} : std::vector<std::int64_t>{};
}
// Weights each child by 2, so nesting shows in the sum: a leaf gives 1, seed 3 (leaves 7 and 8)
// gives 5, and seed 1 (children 3 and 4) gives 1 + 10 + 2 = 13.
std::int64_t sumTree(const std::vector<std::int64_t>& cs) {
  std::int64_t s = 1;
  for (auto c : cs) s += 2 * c;
  return s;
}

TEST(MuNu, FoldsEqualRefoldOnRandomSeeds) {
  std::mt19937 rng(11);
  for (int i = 0; i < 30; ++i) {
    std::int64_t s = rng() % 100;
    std::int64_t expected = F::refold(count, down, s);
    EXPECT_EQ(F::foldMu(count, F::unfoldMu(down, s)), expected);
    EXPECT_EQ(F::foldNu(count, F::unfoldNu(down, s)), expected);
    EXPECT_EQ(F::cata(count, F::ana(down, s)), expected);
    std::int64_t t = rng() % 4;
    EXPECT_EQ(F::foldMu(sumTree, F::unfoldMu(kids, t)), F::refold(sumTree, kids, t));
    EXPECT_EQ(F::foldNu(sumTree, F::unfoldNu(kids, t)), F::refold(sumTree, kids, t));
  }
}

TEST(MuNu, WrapUnwrapHoist) {
  auto m = F::unfoldMu(down, std::int64_t{3});
  auto layer = F::unwrapMu(m);
  // Stops the test here on an empty layer, because the next lines dereference it.
  ASSERT_TRUE(layer.has_value());
  EXPECT_EQ(F::foldMu(count, *layer), 2);
  EXPECT_EQ(F::foldMu(count, F::wrapMu(layer)), 3);

  auto v = F::unfoldNu(down, std::int64_t{3});
  auto vl = F::unwrapNu(v);
  ASSERT_TRUE(vl.has_value());
  EXPECT_TRUE(*vl == F::unfoldNu(down, std::int64_t{2}));
  EXPECT_EQ(F::foldNu(count, F::wrapNu(vl)), 3);

  // Generic in the element type, so it can change the layer's shape whatever the layer holds: Just
  // x becomes a one-element list, Nothing an empty one.
  auto toList = [](const auto& o) {
    using A = typename std::decay_t<decltype(o)>::value_type;
    return o ? std::vector<A>{*o} : std::vector<A>{};
  };
  auto len = [](const std::vector<std::int64_t>& cs) { return cs.empty() ? std::int64_t{0} : cs[0] + 1; };
  EXPECT_EQ(F::foldMu(len, F::hoistMu<ListF>(toList, m)), 3);
  EXPECT_EQ(F::foldNu(len, F::hoistNu<ListF>(toList, v)), 3);
}

TEST(MuNu, EqualityOrderAcrossSeedTypes) {
  auto a = F::unfoldNu(down, std::int64_t{3});
  auto b = F::fixToNu(F::ana(down, std::int64_t{3}));  // seeds of another type
  auto c = F::unfoldNu(down, std::int64_t{4});
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != c);
  EXPECT_TRUE(a < c);
  // On a tie maxOf must return its second operand and minOf its first; == can't tell a from b, so
  // sameAs does.
  EXPECT_TRUE(platform::maxOf(a, b).sameAs(b));
  EXPECT_TRUE(platform::minOf(a, b).sameAs(a));
  auto ma = F::unfoldMu(down, std::int64_t{3}), mb = F::fixToMu(F::ana(down, std::int64_t{3}));
  EXPECT_TRUE(ma == mb);
  EXPECT_TRUE(platform::maxOf(ma, mb).sameAs(mb));
  // Infinite values differing at depth 5 compare unequal.
  auto up = [](std::int64_t n) { return n == 5 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(n + 1); };
  auto forever = [](std::int64_t n) { return std::optional<std::int64_t>(n + 1); };
  // From seed 0, up gives five Just layers and then Nothing, while forever has no last layer, so
  // the comparison must stop at the first difference.
  EXPECT_FALSE(F::unfoldNu(up, std::int64_t{0}) == F::unfoldNu(forever, std::int64_t{0}));
  EXPECT_TRUE(F::unfoldNu(up, std::int64_t{0}) < F::unfoldNu(forever, std::int64_t{0}));
}

TEST(MuNu, TextForms) {
  auto m = F::fixToMu(one());
  auto v = F::fixToNu(one());
  EXPECT_EQ(platform::show(m), "unfoldMu unFix (Fix (Just (Fix Nothing)))");
  EXPECT_EQ(platform::show(v), "unfoldNu unFix (Fix (Just (Fix Nothing)))");
  std::string at11;
  platform::showsPrec(at11, 11, v);
  EXPECT_EQ(at11, "(unfoldNu unFix (Fix (Just (Fix Nothing))))");

  EXPECT_TRUE(platform::read<F::Mu<MaybeF>>("unfoldMu unFix (Fix (Just (Fix Nothing)))") == m);
  EXPECT_TRUE(platform::read<F::Nu<MaybeF>>(" (unfoldNu unFix (Fix (Just (Fix Nothing)))) ") == v);
  // In turn: no parentheses around the Fix argument, the two leading words swapped, and the Nu
  // form read as a Mu.
  for (const char* bad : {"unfoldMu unFix Fix (Just (Fix Nothing))", "unFix unfoldMu (Fix (Just (Fix Nothing)))",
                          "unfoldNu unFix (Fix (Just (Fix Nothing)))"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::readMaybe<F::Mu<MaybeF>>(bad).has_value());
  }
  EXPECT_FALSE(platform::readMaybe<F::Nu<MaybeF>>("unfoldMu unFix (Fix (Just (Fix Nothing)))").has_value());
  // At precedence 11 an application needs its own parentheses, so no parse may come back.
  EXPECT_FALSE(platform::readsPrec<F::Nu<MaybeF>>(11, std::u32string_view(U"unfoldNu unFix (Fix Nothing)"))
                   .size() > 0);
}

TEST(MuNu, DeepFolds) {
  const std::int64_t n = 200000;
  EXPECT_EQ(F::foldMu(count, F::unfoldMu(down, n)), n);
  EXPECT_EQ(F::foldNu(count, F::unfoldNu(down, n)), n);
}

TEST(MuNu, DeepValuesBuiltLayerByLayer) {
  // Values made by wrapping one layer at a time: released at 1,000,000
  // layers, folded, unwrapped and compared at 200,000; a wrapNu step hands
  // back its own layer (it does not unwrap every child below it, which
  // made each step walk the whole value).
  using M = F::Mu<MaybeF>;
  using V = F::Nu<MaybeF>;
  for (const std::int64_t n : {std::int64_t{1000000}, std::int64_t{200000}}) {
    M m = F::wrapMu(std::optional<M>());
    V v = F::wrapNu(std::optional<V>());
    for (std::int64_t i = 0; i < n; ++i) {
      m = F::wrapMu(std::optional<M>(m));
      v = F::wrapNu(std::optional<V>(v));
    }
    // The larger size only tests building and release: m and v are destroyed as this pass ends.
    if (n == 1000000) continue;
    EXPECT_EQ(F::foldNu(count, v), n);
    EXPECT_EQ(F::foldMu(count, F::hoistMu<MaybeF>([](const auto& l) { return l; }, m)), n);
    EXPECT_TRUE(m == F::unfoldMu(down, n));
    auto layer = F::unwrapMu(m);
    ASSERT_TRUE(layer.has_value());
    EXPECT_EQ(F::foldMu(count, *layer), n - 1);
  }
  // 100,000 hoists, each over the last: each layer runs through all of them
  auto same = [](const auto& l) { return l; };
  M hm = F::unfoldMu(down, std::int64_t{3});
  V hv = F::unfoldNu(down, std::int64_t{3});
  for (int i = 0; i < 100000; ++i) {
    hm = F::hoistMu<MaybeF>(same, hm);
    hv = F::hoistNu<MaybeF>(same, hv);
  }
  EXPECT_EQ(F::foldMu(count, hm), 3);
  EXPECT_EQ(F::foldNu(count, hv), 3);
  V w = F::wrapNu(std::optional<V>(F::unfoldNu(down, std::int64_t{2})));
  EXPECT_TRUE(F::unwrapNu(w)->sameAs(*F::unwrapNu(w)));
}

}  // namespace mu_nu_test
