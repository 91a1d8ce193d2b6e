/*
 * Checks extract, duplicate and extend on pairs, non-empty lists, trees, functions from a monoid
 * and several wrappers, then the fixed points and the zip and lift operations built beside them.
 * Worked examples pin down results, evaluation counts and sharing of list storage. The fixed-point
 * cases pass Lazy cells, so a function may read another position's result, and a demand for its
 * own result has to end in an error. A closing test runs the comonad laws on values drawn from a
 * seeded generator, through one shared template where equality can be used and by hand where it
 * cannot.
 */
#include <Control/Comonad.hpp>

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ComonadTest {

using namespace Control::Comonad;
using platform::Identity;
using platform::NonEmpty;
using platform::Tree;
using NE = NonEmpty<int>;
using T = Tree<int>;

// Puts head and tail in one vector, so a single comparison covers length, order and content.
std::vector<int> toVec(const NE& n) {
  std::vector<int> v{n.head};
  v.insert(v.end(), n.tail.begin(), n.tail.end());
  return v;
}

TEST(Comonad, PairDuplicateAndExtend) {
  auto p = std::pair(3, 4);
  EXPECT_EQ(extract(p), 4);
  EXPECT_EQ(duplicate(p), std::pair(3, std::pair(3, 4)));
  // The function sees the whole pair, but only the second component is replaced: 4 + 1 gives (3,
  // 5), and below 3 * 10 gives (3, 30).
  EXPECT_EQ(extend([](const std::pair<int, int>& q) { return q.second + 1; }, p), std::pair(3, 5));
  EXPECT_EQ(extendFlipped(p, [](const std::pair<int, int>& q) { return q.first * 10; }), std::pair(3, 30));
}

TEST(Comonad, NonEmptySuffixes) {
  NE xs{1, {2, 3}};
  auto d = duplicate(xs);
  ASSERT_EQ(d.tail.size(), 2u);
  EXPECT_EQ(toVec(d.head), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(toVec(d.tail[0]), (std::vector<int>{2, 3}));
  EXPECT_EQ(toVec(d.tail[1]), (std::vector<int>{3}));
  // The function receives the suffix starting at each position, so the lengths fall from 3 to 1.
  auto lengths = extend([](const NE& s) { return int(s.tail.size() + 1); }, xs);
  EXPECT_EQ(toVec(lengths), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(extract(xs), 1);

  // the suffixes share the list's elements: 10^5 of them take one pass, not a copy each
  constexpr int n = 100000;
  NE big{0, {}};
  // Element i holds the value i, so the heads of the suffixes must reproduce the list itself.
  for (int i = 1; i < n; ++i) big.tail.push_back(i);
  const auto heads = extend([](const NE& s) { return s.head; }, big);
  EXPECT_EQ(heads, big);
  const auto all = duplicate(big);
  ASSERT_EQ(all.size(), std::size_t(n));
  // The whole list sits in all.head, so all.tail[i] is the suffix starting at i + 1. That is why
  // index n / 2 - 1 is compared with suffix(n / 2).
  EXPECT_EQ(all.tail[n / 2 - 1], big.suffix(n / 2));
  EXPECT_EQ(all.tail[n - 2], (NE{n - 1, {}}));
  NE changed = all.tail[0];
  changed.tail.push_back(-1);  // a change to one suffix is seen by no other list
  EXPECT_EQ(all.tail[0].size(), std::size_t(n - 1));
  EXPECT_EQ(big.size(), std::size_t(n));

  // a tail that handed out a writable reference keeps its array its own:
  // extend copies it once, and the suffixes share that copy
  NE lent = big;
  // Writing through the subscript takes the writable reference. The copy must separate from big
  // first, which the last check confirms by still finding 1 there.
  lent.tail[0] = -5;
  const auto lentSuffixes = duplicate(lent);
  // Suffix 1 drops one more element than suffix 0, so in a shared array its tail starts exactly
  // one int later. Separate copies would break this relation.
  EXPECT_EQ(lentSuffixes.tail[1].tail.data(), lentSuffixes.tail[0].tail.data() + 1);
  EXPECT_EQ(lentSuffixes.tail[0].head, -5);
  EXPECT_EQ(big.tail[0], 1);
}

TEST(Comonad, ExtendRunsTheFunctionOncePerPosition) {
  // Size 1 covers the empty tail and the childless root, the smallest shapes there are.
  for (int n : {1, 2, 7, 100}) {
    NE xs{0, std::vector<int>(std::size_t(n - 1), 1)};
    int calls = 0;
    // The result is thrown away, so the count reaches n only if extend runs the function eagerly.
    extend([&calls](const NE&) { return ++calls; }, xs);
    EXPECT_EQ(calls, n);
    // A root with n - 1 leaves has n positions, which lets the same expected count serve for lists
    // and trees.
    T t = T::node(0, std::vector<T>(std::size_t(n - 1), T::node(1, {})));
    calls = 0;
    extend([&calls](const T&) { return ++calls; }, t);
    EXPECT_EQ(calls, n);
  }
}

TEST(Comonad, TreeDuplicate) {
  T leaf = T::node(2, {});
  T t = T::node(1, {leaf});
  auto d = duplicate(t);
  // Each label becomes the subtree rooted at that node: the root holds t, and its child holds
  // leaf.
  EXPECT_EQ(d, Tree<T>::node(t, {Tree<T>::node(leaf, {})}));
  EXPECT_EQ(extract(t), 1);
  auto labels = extend([](const T& s) { return s.rootLabel() * 10; }, t);
  EXPECT_EQ(labels, T::node(10, {T::node(20, {})}));
}

TEST(Comonad, DeepTreeDuplicate) {
  T t = T::node(0, {});
  // Wraps the tree in a new root each time, giving a chain of 100000 levels. An implementation
  // that recursed once per level could run out of stack here.
  for (int i = 1; i < 100000; ++i) t = T::node(i, {t});
  auto d = duplicate(t);
  // The inner extract returns the original tree, and the outer one its root label, the last i of
  // the loop.
  EXPECT_EQ(extract(extract(d)), 99999);
}

TEST(Comonad, FunctionsFromAMonoid) {
  using S = std::vector<int>;
  std::function<S(S)> g = [](S s) { return s; };
  // extract applies the function to the monoid's empty value; g returns its argument, so the empty
  // vector comes back.
  EXPECT_EQ(extract(g), S{});
  auto d = duplicate(g);
  // The two arguments are joined, outer one first, before g sees them.
  EXPECT_EQ(d(S{1})(S{2}), (S{1, 2}));
  auto e = extend([](const std::function<S(S)>& h) { return h(S{9}).size(); }, g);
  // At {1, 2}, h is g with {1, 2} put in front of its argument, so h({9}) is {1, 2, 9} and has
  // size 3.
  EXPECT_EQ(e(S{1, 2}), 3u);
}

TEST(Comonad, ArgTaggedIdentityAndIdentityT) {
  platform::Arg<char, int> a{'k', 5};
  EXPECT_EQ(extract(a), 5);
  // The key stays outside and is repeated inside, so the number lies two payloads deep.
  EXPECT_EQ(duplicate(a).payload.payload, 5);
  EXPECT_EQ(duplicate(a).value, 'k');
  platform::Tagged<char, int> tg{6};
  EXPECT_EQ(extract(duplicate(tg)).unTagged, 6);
  EXPECT_EQ(extract(Identity<int>{7}), 7);
  platform::IdentityT<platform::NonEmptyF, int> it{NE{1, {2, 3}}};
  EXPECT_EQ(extract(it), 1);
  auto lens = extend([](const platform::IdentityT<platform::NonEmptyF, int>& w) { return int(w.runIdentityT.tail.size()); }, it);
  EXPECT_EQ(toVec(lens.runIdentityT), (std::vector<int>{2, 1, 0}));
}

TEST(Comonad, SumKeepsItsBranch) {
  using S = platform::functor::Sum<platform::IdentityF, platform::NonEmptyF, int>;
  S r = S::InR(NE{4, {5}});
  EXPECT_EQ(extract(r), 4);
  // The function gets the suffixes as Sum values on the same branch: 4 * 2 and 5 * 2.
  auto e = extend([](const S& s) { return extract(s) * 2; }, r);
  ASSERT_FALSE(e.isLeft());
  EXPECT_EQ(toVec(e.right()), (std::vector<int>{8, 10}));
  S l = S::InL(Identity<int>{3});
  EXPECT_TRUE(extend([](const S& s) { return extract(s); }, l).isLeft());
  EXPECT_EQ(coproduct([](auto&) { return 1; }, [](auto&) { return 2; }, r), 2);
}

TEST(Comonad, CombinatorsCompose) {
  NE xs{1, {2, 3}};
  auto sum = [](const NE& s) { int t = s.head; for (int x : s.tail) t += x; return t; };
  auto head = [](const NE& s) { return s.head; };
  // sum runs first and yields {6, 5, 3}, from which head reads 6. cokleisliThen takes the same two
  // functions in the opposite order.
  EXPECT_EQ(cokleisliCompose(head, sum)(xs), 6);
  EXPECT_EQ(cokleisliThen(sum, head)(xs), 6);
  EXPECT_EQ(toVec(liftW([](int x) { return x * 3; }, xs)), (std::vector<int>{3, 6, 9}));
}

TEST(Comonad, WfixThroughLazy) {
  using W = Identity<platform::Lazy<int>>;
  // Never looks at its argument, so the knot is tied without being demanded.
  Identity<std::function<int(const W&)>> w{[](const W&) { return 5; }};
  EXPECT_EQ(wfix(w), 5);
  // The focus's cell is the result itself: demanding it is the loop error.
  Identity<std::function<int(const W&)>> self{[](const W& v) { return v.runIdentity.force() + 1; }};
  EXPECT_THROW(wfix(self), platform::Error);
  // Several positions: each suffix's fixed point in a cell of its own.
  using NW = NonEmpty<platform::Lazy<int>>;
  using NFn = std::function<int(const NW&)>;
  NonEmpty<NFn> fs{[](const NW& v) { return v.tail.empty() ? 0 : v.tail[0].force() + 1; },
                   {[](const NW& v) { return v.tail.empty() ? 0 : v.tail[0].force() + 1; }, [](const NW&) { return 40; }}};
  // Resolved from the end: the last position gives 40, the middle one forces it and gives 41, and
  // the focus gives 42.
  EXPECT_EQ(wfix(fs), 42);
  // The focus's cell is the result's there too: demanding it again, at the
  // outer knot or in the knot another position's cell ties, is the loop error.
  const NFn own = [](const NW& v) { return v.head.force() + 1; };
  const NFn next = [](const NW& v) { return v.tail[0].force() + 1; };
  const NFn nextsOwn = [](const NW& v) { return v.tail.empty() ? v.head.force() : v.tail[0].force(); };
  // Three routes to the same loop: the focus demands itself, the focus demands a neighbour that
  // demands itself, and one function does either job depending on whether its tail is empty.
  for (const NonEmpty<NFn>& loops : {NonEmpty<NFn>{own, {}}, NonEmpty<NFn>{next, {own}}, NonEmpty<NFn>{nextsOwn, {nextsOwn}}})
    EXPECT_EQ(suite_test::errorText([&] { wfix(loops); }), "<<loop>>");
  using TW = Tree<platform::Lazy<int>>;
  using TFn = std::function<int(const TW&)>;
  const TFn childPlusOne = [](const TW& t) { return t.subForest().empty() ? 1 : t.subForest()[0].rootLabel().force() + 1; };
  // The leaf has no child and gives 1; its parent gives 2 and the root 3.
  EXPECT_EQ(wfix(Tree<TFn>::node(childPlusOne, {Tree<TFn>::node(childPlusOne, {Tree<TFn>::node(childPlusOne, {})})})), 3);
  const TFn root = [](const TW& t) { return t.rootLabel().force(); };
  // The root asks its child, and the child asks for its own label, so the loop lies one level
  // below the focus.
  EXPECT_EQ(suite_test::errorText([&] { wfix(Tree<TFn>::node(childPlusOne, {Tree<TFn>::node(root, {})})); }), "<<loop>>");
}

TEST(Comonad, CfixAndKfixTieOneKnot) {
  using W = Identity<platform::Lazy<int>>;
  // cfix takes one function and no structure, so the functor and result type are spelled out; the
  // extra parentheses keep the comma from splitting the macro's arguments.
  EXPECT_EQ((cfix<platform::IdentityF, int>([](const W&) { return 7; })), Identity<int>{7});
  EXPECT_THROW((cfix<platform::IdentityF, int>([](const W& v) { return v.runIdentity.force(); })), platform::Error);
  Identity<std::function<int(const W&)>> four{[](const W&) { return 4; }};
  // Returns the results in their structure, where wfix returns the focus's result alone.
  EXPECT_EQ(kfix(four), Identity<int>{4});
  using TW = platform::Tagged<char, platform::Lazy<int>>;
  EXPECT_EQ((cfix<platform::TaggedF<char>, int>([](const TW&) { return 8; })).unTagged, 8);
  Identity<std::function<int(const W&)>> loops{[](const W& v) { return v.runIdentity.force(); }};
  EXPECT_THROW(kfix(loops), platform::Error);
}

// ---- position-wise application -----------------------------------------------------------------

TEST(ComonadApply, NonEmptyRepeatsAsTheBindDoes) {
  using Fn = std::function<int(int)>;
  NonEmpty<Fn> fs{[](int x) { return x + 10; }, {[](int x) { return x * 100; }}};
  // Each function meets both arguments before the next function starts: 1 + 10, 2 + 10, 1 * 100, 2
  // * 100.
  EXPECT_EQ(toVec(zipApply(fs, NE{1, {2}})), (std::vector<int>{11, 12, 100, 200}));
  EXPECT_EQ(toVec(zipRight(NE{0, {0}}, NE{1, {2, 3}})), (std::vector<int>{1, 2, 3, 1, 2, 3}));
  EXPECT_EQ(toVec(zipLeft(NE{1, {2}}, NE{7, {8}})), (std::vector<int>{1, 1, 2, 2}));
  // With the arguments on the left they become the outer loop, so 1 meets both functions before 2
  // does.
  EXPECT_EQ(toVec(zipApplyFlipped(NE{1, {2}}, fs)), (std::vector<int>{11, 100, 12, 200}));
}

TEST(ComonadApply, PairsCombineLeftFirst) {
  using L = std::vector<int>;
  std::function<int(int)> f = [](int x) { return x * 2; };
  EXPECT_EQ(zipApply(std::pair(L{1}, f), std::pair(L{2}, 5)), std::pair(L{1, 2}, 10));
  // The left pair's second component is dropped, yet its first component still goes in front.
  EXPECT_EQ(zipRight(std::pair(L{1}, 'a'), std::pair(L{2}, 5)), std::pair(L{1, 2}, 5));
  EXPECT_EQ(zipLeft(std::pair(L{1}, 'a'), std::pair(L{2}, 5)), std::pair(L{1, 2}, 'a'));
}

TEST(ComonadApply, IdentityTreeFunctionsAndIdentityT) {
  EXPECT_EQ(liftW2(std::plus<>{}, Identity<int>{1}, Identity<int>{2}), Identity<int>{3});
  // The weights 100, 10 and 1 give every operand its own digit, so a swapped pair would show up.
  EXPECT_EQ(liftW3([](int a, int b, int c) { return a * 100 + b * 10 + c; }, Identity<int>{1}, Identity<int>{2},
                   Identity<int>{3}),
            Identity<int>{123});
  EXPECT_EQ(zipRight(Identity<char>{'a'}, Identity<int>{2}), Identity<int>{2});
  EXPECT_EQ(zipLeft(Identity<char>{'a'}, Identity<int>{2}), Identity<char>{'a'});
  T t = T::node(1, {T::node(2, {})});
  // For trees the applicative's own result serves as the expected value.
  EXPECT_EQ(liftW2(std::plus<>{}, t, T::node(10, {})), platform::liftA2(std::plus<>{}, t, T::node(10, {})));
  EXPECT_EQ(zipLeft(t, T::node('x', {T::node('y', {})})), platform::keepLeft(t, T::node('x', {T::node('y', {})})));
  using L = std::vector<int>;
  std::function<int(L)> len = [](L s) { return int(s.size()); };
  std::function<int(L)> first = [](L s) { return s.empty() ? -1 : s.front(); };
  // Both functions read the same argument: size 2 minus first element 5 is -3.
  EXPECT_EQ(liftW2(std::minus<>{}, len, first)(L{5, 6}), -3);
  EXPECT_EQ(zipRight(len, first)(L{5}), 5);
  using It = platform::IdentityT<platform::NonEmptyF, int>;
  auto r = zipRight(It{NE{0, {0}}}, It{NE{1, {2}}});
  EXPECT_EQ(toVec(r.runIdentityT), (std::vector<int>{1, 2, 1, 2}));
}

TEST(ComonadApply, PartialLiftSharesItsFirstOperand) {
  int calls = 0;
  // Fixes the first operand and returns a function awaiting the second, which is then used twice.
  auto add = liftW2([&calls](int a, int b) { ++calls; return a + b; }, NE{1, {2}});
  EXPECT_EQ(toVec(add(NE{10, {}})), (std::vector<int>{11, 12}));
  EXPECT_EQ(toVec(add(NE{20, {30}})), (std::vector<int>{21, 31, 22, 32}));
  // Two elements against one make 2 calls, and two against two make 4 more.
  EXPECT_EQ(calls, 6);
}

// ---- the laws on random values of every instance ---------------------------------------------

template <class X>
void checkLaws(const X& w) {
  // These checks need == on X and on its nested duplicates. Arg and functions cannot rely on it,
  // so the random test handles them separately.
  EXPECT_EQ(extract(duplicate(w)), w);
  EXPECT_EQ(platform::fmap([](const X& v) { return extract(v); }, duplicate(w)), w);
  EXPECT_EQ(extend([](const X& v) { return extract(v); }, w), w);
  // Duplicating from the outside or from the inside must build the same three layers.
  EXPECT_EQ(duplicate(duplicate(w)), platform::fmap([](const X& v) { return duplicate(v); }, duplicate(w)));
}

TEST(Comonad, LawsOnRandomValues) {
  // The fixed seed makes a failing round repeat on the next run.
  std::mt19937 rng(73);
  auto num = [&] { return int(rng() % 100); };
  for (int round = 0; round < 20; ++round) {
    checkLaws(std::pair(num(), num()));
    checkLaws(Identity<int>{num()});
    checkLaws(platform::Tagged<char, int>{num()});
    NE xs{num(), {}};
    // Adds zero to five elements, so lists with an empty tail can occur as well.
    for (int i = num() % 6; i > 0; --i) xs.tail.push_back(num());
    checkLaws(xs);
    checkLaws(platform::IdentityT<platform::NonEmptyF, int>{xs});
    using S = platform::functor::Sum<platform::IdentityF, platform::NonEmptyF, int>;
    checkLaws(round % 2 ? S::InL(Identity<int>{num()}) : S::InR(xs));
    std::vector<T> kids;
    // Makes zero to three children, each with one child of its own, so depth varies between one
    // and three levels.
    for (int i = num() % 4; i > 0; --i) kids.push_back(T::node(num(), {T::node(num(), {})}));
    checkLaws(T::node(num(), kids));
    // Arg compares by its key alone: check the payloads.
    platform::Arg<int, int> a{num(), num()};
    EXPECT_EQ(extract(duplicate(a)).payload, a.payload);
    EXPECT_EQ(extend([](const platform::Arg<int, int>& v) { return extract(v); }, a).payload, a.payload);
    // Functions: compared at sample points.
    using L = std::vector<int>;
    int k = num();
    // Depends on both the length and the first element, so losing or reordering parts of the
    // argument can change the result.
    std::function<int(L)> g = [k](L s) { return k + int(s.size()) * 7 + (s.empty() ? 0 : s.front()); };
    for (const L& m : {L{}, L{1}, L{2, 3}}) {
      EXPECT_EQ(extract(duplicate(g))(m), g(m));
      EXPECT_EQ(extend([](const std::function<int(L)>& v) { return extract(v); }, g)(m), g(m));
      // Three nested functions take m, {4} and {5} in turn; only the final ints are compared.
      EXPECT_EQ(duplicate(duplicate(g))(m)(L{4})(L{5}),
                platform::fmap([](const std::function<int(L)>& v) { return duplicate(v); }, duplicate(g))(m)(L{4})(L{5}));
    }
  }
}

}  // namespace ComonadTest
