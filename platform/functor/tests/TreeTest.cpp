// The rose tree: its classes, and walks of a tree a million levels deep.
#include <platform/Tree.hpp>

#include <gtest/gtest.h>

namespace tree_test {

using namespace platform;
using T = Tree<std::int64_t>;

// Labels follow pre-order: 1 has the children 2 and 3, and 4 sits under 3.
T sample() { return T::node(1, {T::node(2, {}), T::node(3, {T::node(4, {})})}); }

TEST(Tree, ClassesVisitLabelsInPreorder) {
  const T t = sample();
  EXPECT_EQ(toList(t), (std::vector<std::int64_t>{1, 2, 3, 4}));
  // The fold starts from the last label, and putting each text in front of the accumulator
  // restores the order.
  EXPECT_EQ(foldr([](std::int64_t x, std::string acc) { return std::to_string(x) + acc; }, std::string(), t), "1234");
  EXPECT_EQ(fmap([](std::int64_t x) { return x * 10; }, t),
            T::node(10, {T::node(20, {}), T::node(30, {T::node(40, {})})}));
  EXPECT_EQ(show(T::node(1, {T::node(2, {})})),
            "Node {rootLabel = 1, subForest = [Node {rootLabel = 2, subForest = []}]}");
  std::string p;
  showsPrec(p, 11, T::node(1, {}));
  EXPECT_EQ(p, "(Node {rootLabel = 1, subForest = []})");
  // bind: k's subtrees come before the bound subtrees.
  auto b = bind(T::node(1, {T::node(2, {})}), [](std::int64_t x) { return T::node(x, {T::node(-x, {})}); });
  EXPECT_EQ(b, T::node(1, {T::node(-1, {}), T::node(2, {T::node(-2, {})})}));
  // The left root 2 is first combined with the whole right tree, giving 2 and 20; the left child 3
  // then adds its own copy, 3 with 30.
  EXPECT_EQ(liftA2([](std::int64_t a, std::int64_t c) { return a * c; }, T::node(2, {T::node(3, {})}), T::node(1, {T::node(10, {})})),
            T::node(2, {T::node(20, {}), T::node(3, {T::node(30, {})})}));
  // Effects in pre-order; the shape is kept.
  std::vector<std::int64_t> seen;
  auto tr = traverse([&seen](std::int64_t x) {
    seen.push_back(x);
    return std::optional<std::int64_t>(x + 1);
  }, t);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(tr, std::optional<T>(fmap([](std::int64_t x) { return x + 1; }, t)));
  EXPECT_LT(T::node(1, {T::node(2, {})}), T::node(1, {T::node(3, {})}));
  // With equal roots the child lists decide, and an empty list orders before a longer one.
  EXPECT_LT(T::node(1, {}), T::node(1, {T::node(0, {})}));
  // A tree has at least its root label, so this conversion needs no empty case.
  EXPECT_EQ(toNonEmpty(t), (NonEmpty<std::int64_t>{1, {2, 3, 4}}));
  EXPECT_EQ(fold1(Tree<std::string>::node("a", {Tree<std::string>::node("b", {})})), "ab");
}

TEST(Tree, LoopReplacesEachLeftByItsOwnTree) {
  // step n: a node Right n with one child Left (n - 1) while n > 0.
  auto step = [](std::int64_t n) {
    using S = Step<std::int64_t, std::int64_t>;
    std::vector<Tree<S>> kids;
    // At 0 no child is added, which ends the loop. From 2, each Left is replaced by the next tree,
    // giving 2 over 1 over 0.
    if (n > 0) kids.push_back(Tree<S>::node(S(Left(n - 1)), {}));
    return Tree<S>::node(S(Right(n)), std::move(kids));
  };
  EXPECT_EQ(loop(step, std::int64_t{2}), T::node(2, {T::node(1, {T::node(0, {})})}));
  const T deep = loop(step, std::int64_t{100000});
  // One node for each n from 100000 down to 0.
  EXPECT_EQ(length(deep), 100001);
}

TEST(Tree, DeepTreesCostNoStack) {
  // Builds from the leaf upwards, so the root carries the label depth and the tree has depth + 1
  // nodes.
  auto chainOf = [](std::int64_t depth) {
    T chain = T::node(0, {});
    for (std::int64_t i = 1; i <= depth; ++i) chain = T::node(i, {chain});
    return chain;
  };
  const T chain = chainOf(1000000);
  const T mapped = fmap([](std::int64_t x) { return x + 1; }, chain);
  EXPECT_FALSE(mapped == chain);
  // The roots already differ, 1000000 against 1000001, and the smaller label orders first.
  EXPECT_EQ(compare(chain, mapped), Ordering::LT);
  // The other walks share the work-list form; a shorter chain keeps the run short.
  const T shorter = chainOf(100000);
  // Binding with a function that makes a childless node of the same label must rebuild an equal
  // tree, so both the walk and the comparison cover the full depth.
  EXPECT_TRUE(bind(shorter, [](std::int64_t x) { return T::node(x, {}); }) == shorter);
  EXPECT_EQ(show(shorter).substr(0, 28), "Node {rootLabel = 100000, su");
  EXPECT_EQ(length(shorter), 100001);
  // Counts the labels visited: a chain of depth 1000000 has 1000001.
  std::int64_t forced = 0;
  liftRnf([&forced](std::int64_t) { ++forced; }, chain);
  EXPECT_EQ(forced, 1000001);
  rnf(shorter);
}

}  // namespace tree_test
