// Apply and Bind of the generic representation blocks and of the monoid
// wrapper Alt, and the generic functions that go through them.
#include <Data/Functor/Bind.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace generic_test {

namespace C = Data::Functor::Bind::Class;
namespace A = Data::Functor::Apply;
namespace B = Data::Functor::Bind;
namespace G = platform::generic;
using V = std::vector<int>;
using L = G::Rec1<platform::ListF, int>;
using Fn = std::function<int(int)>;

// Constant and unit blocks hold no element, so liftF2 on them has nothing to pass to its function.
// Par1 holds exactly one, so its operations are plain calls on that value.
TEST(GenericBlocks, ConstantsUnitsAndParameters) {
  using K = C::Apply<G::K1F<V>>;
  // Throws if it is ever run, so the two liftF2 checks that use it also show that the function is
  // left alone.
  auto never = [](int, int) -> int { throw std::logic_error("called"); };
  // Both apRight and apLeft append the two constants: keeping one side drops that side's elements,
  // not the other side's constant.
  EXPECT_EQ(K::apRight(V{1}, V{2}), (V{1, 2}));
  EXPECT_EQ(K::apLeft(V{1}, V{2}), (V{1, 2}));
  EXPECT_EQ(K::liftF2(never, V{1}, V{2}), (V{1, 2}));
  EXPECT_EQ(C::Apply<G::U1F>::liftF2(never, G::U1{}, G::U1{}), G::U1{});
  EXPECT_EQ(C::Bind<G::U1F>::join(G::U1{}), G::U1{});
  EXPECT_EQ(C::apLeft(G::Par1<int>{1}, G::Par1<std::string>{"r"}), G::Par1<int>{1});
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, G::Par1<int>{1}, G::Par1<int>{2}), G::Par1<int>{3});
  EXPECT_EQ(C::join(G::Par1<G::Par1<int>>{{5}}), G::Par1<int>{5});
  EXPECT_EQ(C::ap(G::Par1<Fn>{[](int x) { return -x; }}, G::Par1<int>{4}), G::Par1<int>{-4});
}

TEST(GenericBlocks, ProductsBindEachPartOnItsOwn) {
  using P = G::Prod<L, L>;
  int calls = 0;
  // The two parts of k's result differ in length, so the result shows which part of it each side
  // used.
  auto k = [&calls](int x) { return ++calls, P{{{x}}, {{x, x}}}; };
  // The left elements 1 and 2 keep only k's left parts, {1} and {2}; the right element 3 keeps
  // only k's right part, {3, 3}.
  EXPECT_EQ(C::bind(P{{{1, 2}}, {{3}}}, k), (P{{{1, 2}}, {{3, 3}}}));
  EXPECT_EQ(calls, 3);  // once per element of each part
  using PF = G::Prod<G::Rec1<platform::ListF, Fn>, G::Par1<Fn>>;
  using PX = G::Prod<L, G::Par1<int>>;
  PF fs{{{[](int x) { return x + 1; }, [](int x) { return x * 10; }}}, {[](int x) { return -x; }}};
  EXPECT_EQ(C::ap(fs, PX{{{1, 2}}, {3}}), (PX{{{2, 3, 10, 20}}, {-3}}));
  EXPECT_EQ(C::apRight(PX{{{1, 2}}, {3}}, PX{{{7, 8}}, {9}}), (PX{{{7, 8, 7, 8}}, {9}}));
  EXPECT_EQ(C::apLeft(PX{{{1, 2}}, {3}}, PX{{{7}}, {9}}), (PX{{{1, 2}}, {3}}));
  // The left list keeps the left parts {1} and {3} of its two products, and Par1 keeps the right
  // part 6; the values 2, 4 and 5 are dropped.
  EXPECT_EQ(C::join(G::Prod<G::Rec1<platform::ListF, PX>, G::Par1<PX>>{{{PX{{{1}}, {2}}, PX{{{3}}, {4}}}}, {PX{{{5}}, {6}}}}),
            (PX{{{1, 3}}, {6}}));
}

TEST(GenericBlocks, CompositionsApplyOuterThenInner) {
  using CF = G::Comp1<platform::ListF, platform::ListF, Fn>;
  using CI = G::Comp1<platform::ListF, platform::ListF, int>;
  CF fs{{{[](int x) { return x + 1; }}, {[](int x) { return x * 10; }}}};
  EXPECT_EQ(C::ap(fs, CI{{{1, 2}}}), (CI{{{2, 3}, {10, 20}}}));
  // The outer lists pair first, then the inner ones: {5} with {1, 2} gives {4, 3}, and {6} with
  // {1, 2} gives {5, 4}.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a - b; }, CI{{{5}, {6}}}, CI{{{1, 2}}}), (CI{{{4, 3}, {5, 4}}}));
}

TEST(GenericBlocks, WrappersGiveTheUnderlyingOperations) {
  using Al = platform::Alt<platform::ListF, int>;
  const V xs{1, 2}, ys{3, 4, 5};
  auto k = [](int x) { return V{x, x * 100}; };
  EXPECT_EQ(C::apRight(L{xs}, L{ys}).unRec1, C::apRight(xs, ys));
  EXPECT_EQ(C::apLeft(Al{xs}, Al{ys}).getAlt, C::apLeft(xs, ys));
  // Subtraction is not commutative, so swapped operands would show here.
  EXPECT_EQ(C::liftF2(std::minus<>{}, Al{xs}, Al{ys}).getAlt, C::liftF2(std::minus<>{}, xs, ys));
  EXPECT_EQ(C::bind(Al{xs}, [&k](int x) { return Al{k(x)}; }).getAlt, C::bind(xs, k));
  EXPECT_EQ(C::join(G::Rec1<platform::ListF, L>{{L{xs}, L{ys}}}).unRec1, C::join(std::vector<V>{xs, ys}));
}

TEST(GenericFunctions, ThroughTheOneParameterView) {
  using NE = platform::NonEmpty<int>;  // Par1 :*: Rec1 []
  auto sum = [](int a, int b) { return a + b; };
  // Part by part: the heads, then the tails' combinations.
  EXPECT_EQ(A::gliftF2(sum, NE{1, {2}}, NE{10, {20, 30}}).toVector(), (V{11, 22, 32}));
  // The heads give 1*100 + 2*10 + 3. The 4 is lost because the other two tails are empty and leave
  // no combination.
  EXPECT_EQ(A::gliftF3([](int a, int b, int c) { return a * 100 + b * 10 + c; }, NE{1, {}}, NE{2, {}}, NE{3, {4}}).toVector(),
            (V{123}));
  // The head takes the head of its own result, 10; the tail elements 2 and 3 take only the tails
  // of theirs, {2} and {3}. The tail {1} and the heads 20 and 30 are dropped.
  EXPECT_EQ(B::gbind(NE{1, {2, 3}}, [](int x) { return NE{x * 10, {x}}; }).toVector(), (V{10, 2, 3}));
}

}  // namespace generic_test
