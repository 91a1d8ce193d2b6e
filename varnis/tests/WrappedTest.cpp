// The bridges between Apply and the platform's Applicative: MaybeApply's
// evaluation tables over a functor without a unit (ordered maps), its
// traversal, extension and comonad; WrappedApplicative over lists.
#include <Data/Functor/Apply.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wrapped_test {

namespace C = Data::Functor::Bind::Class;
using platform::Left;
using platform::Right;
using IM = platform::Map<int, int>;
using Fn = std::function<int(int)>;
using MF = C::MaybeApplyF<platform::MapF<int>>;
using MA = C::MaybeApply<platform::MapF<int>, int>;
using MFn = C::MaybeApply<platform::MapF<int>, Fn>;

IM im(std::vector<std::pair<int, int>> ps) { return platform::ordmap::fromList(ps); }
// Call only on a Left, as the side is not checked here. The list comes in ascending key order, so
// expected entries must be written in that order.
std::vector<std::pair<int, int>> entries(const MA& m) { return platform::ordmap::toAscList(m.runMaybeApply.left()); }

// Each side of MaybeApply is either a keyed map (Left) or a bare value (Right), and the four rows
// cover all pairings.
TEST(MaybeApply, ApTable) {
  const Fn plus10 = [](int x) { return x + 10; };
  const Fn times2 = [](int x) { return x * 2; };
  const MFn leftF{Left(platform::ordmap::fromList<int, Fn>({{1, plus10}, {3, plus10}}))};
  const MFn rightF{Right(times2)};
  const MA leftX{Left(im({{1, 5}, {2, 6}}))};
  const MA rightX{Right(7)};
  struct Row {
    MFn f;
    MA x;
    bool left;
    std::vector<std::pair<int, int>> keyed;  // the Left's entries
    // Read only when left is false; the rows with a Left put 0 here as filler, just as the Right
    // row leaves keyed empty.
    int plain;                               // the Right's value
  };
  // Worked through: keys {1, 3} and {1, 2} share only 1, giving 5 + 10 = 15. The plain 7 becomes
  // 17 under both function keys, the plain doubling turns 5 and 6 into 10 and 12, and 7 * 2 = 14
  // stays without keys.
  for (const Row& r : {Row{leftF, leftX, true, {{1, 15}}, 0},           // F's <.>: the keys of both
                       Row{leftF, rightX, true, {{1, 17}, {3, 17}}, 0},  // F's fmap over the functions
                       Row{rightF, leftX, true, {{1, 10}, {2, 12}}, 0},  // F's fmap over the values
                       Row{rightF, rightX, false, {}, 14}}) {            // applied plainly
    const MA got = C::ap(r.f, r.x);
    // Fatal on failure, so that the wrong side is not read below.
    ASSERT_EQ(got.runMaybeApply.isLeft(), r.left);
    if (r.left)
      EXPECT_EQ(entries(got), r.keyed);
    else
      EXPECT_EQ(got.runMaybeApply.right(), r.plain);
  }
  // The platform's Applicative of MaybeApply: pure g <*> pure x needs no keys.
  const MA pure = platform::Applicative<MF>::apply(platform::pure<MF>(times2), platform::pure<MF>(4));
  EXPECT_EQ(pure, MA{Right(8)});
}

TEST(MaybeApply, ThenAndKeepLeftTables) {
  // The maps share only key 2, so combining a with b leaves that one entry: 20 when the right
  // value is kept, 2 when the left is.
  const MA a{Left(im({{1, 1}, {2, 2}}))}, b{Left(im({{2, 20}, {3, 30}}))};
  const MA x{Right(7)}, y{Right(9)};
  struct Row {
    MA first, second, apRight, apLeft;
  };
  // A plain operand drops no keys, because it takes on those of the other side. Only two keyed
  // operands can lose entries.
  for (const Row& r : {Row{a, b, MA{Left(im({{2, 20}}))}, MA{Left(im({{2, 2}}))}},
                       Row{a, y, MA{Left(im({{1, 9}, {2, 9}}))}, a},  // y <$ a; a unchanged
                       Row{x, b, b, MA{Left(im({{2, 7}, {3, 7}}))}},  // b unchanged; x <$ b
                       Row{x, y, y, x}}) {
    EXPECT_EQ(C::apRight(r.first, r.second), r.apRight);
    EXPECT_EQ(C::apLeft(r.first, r.second), r.apLeft);
  }
}

TEST(MaybeApply, Traverse1Maybe) {
  // Each element has two keys, its remainder by three and 5. Both 4 and 7 leave remainder 1, so
  // their maps have the same keys and nothing is lost when they meet.
  auto single = [](int x) { return im({{x % 3, x}, {5, x}}); };
  // With no elements there is no map to start from, and no finite map could serve as a unit for
  // every key. The empty list therefore comes back as a Right.
  auto none = C::traverse1Maybe(single, std::vector<int>{});
  ASSERT_TRUE(none.runMaybeApply.isRight());
  EXPECT_TRUE(none.runMaybeApply.right().empty());
  auto one = C::traverse1Maybe(single, std::vector<int>{4});
  ASSERT_TRUE(one.runMaybeApply.isLeft());
  EXPECT_EQ(platform::ordmap::toAscList(one.runMaybeApply.left()),
            (std::vector<std::pair<int, std::vector<int>>>{{1, {4}}, {5, {4}}}));
  auto two = C::traverse1Maybe(single, std::vector<int>{4, 7});  // keys 1 and 5 in both images
  EXPECT_EQ(platform::ordmap::toAscList(two.runMaybeApply.left()),
            (std::vector<std::pair<int, std::vector<int>>>{{1, {4, 7}}, {5, {4, 7}}}));
}

TEST(MaybeApply, PlainApplicationOperators) {
  const auto fs = platform::ordmap::fromList<int, Fn>({{1, [](int v) { return v + 1; }}, {2, [](int v) { return v * 3; }}});
  // The plain 5 is given to both functions: 5 + 1 = 6 under key 1 and 5 * 3 = 15 under key 2.
  EXPECT_EQ(C::applyToMaybeApply(fs, MA{Right(5)}), im({{1, 6}, {2, 15}}));
  // Only key 2 is in both maps, so 4 * 3 = 12 remains and the function under key 1 is dropped.
  EXPECT_EQ(C::applyToMaybeApply(fs, MA{Left(im({{2, 4}}))}), im({{2, 12}}));
  EXPECT_EQ(C::applyMaybeApply(MFn{Right(Fn([](int v) { return -v; }))}, im({{1, 2}})), im({{1, -2}}));
  // Key 1 is shared and gives 2 + 1 = 3; key 2 has no value and key 3 no function.
  EXPECT_EQ(C::applyMaybeApply(MFn{Left(fs)}, im({{1, 2}, {3, 3}})), im({{1, 3}}));
}

TEST(MaybeApply, ExtendAndComonad) {
  using L = C::MaybeApply<platform::ListF, int>;
  namespace E = Data::Functor::Extend;
  const L plain{Right(3)};
  // A Right has no inner structure to walk, so duplicating it just wraps the whole value once
  // more.
  EXPECT_EQ(E::duplicated(plain), (C::MaybeApply<platform::ListF, L>{Right(plain)}));
  const L keyed{Left(std::vector<int>{1, 2})};
  // For lists each position sees the suffix that starts there: {1, 2}, then {2}. Every suffix is a
  // Left again.
  EXPECT_EQ(E::duplicated(keyed), (C::MaybeApply<platform::ListF, L>{Left(std::vector<L>{
                                      L{Left(std::vector<int>{1, 2})}, L{Left(std::vector<int>{2})}})}));
  // Gives -1 for a Right, which no list length can equal, so the results show which side the
  // function was handed.
  auto size = [](const L& w) { return w.runMaybeApply.isLeft() ? int(w.runMaybeApply.left().size()) : -1; };
  EXPECT_EQ(E::extended(size, keyed), (C::MaybeApply<platform::ListF, int>{Left(std::vector<int>{2, 1})}));
  EXPECT_EQ(E::extended(size, plain), (C::MaybeApply<platform::ListF, int>{Right(-1)}));

  using I = C::MaybeApply<platform::IdentityF, int>;
  namespace W = Control::Comonad;
  // Extraction needs a value on both sides. Identity always has one, while a list may be empty,
  // hence the change of functor here.
  EXPECT_EQ(W::extract(I{Right(4)}), 4);
  EXPECT_EQ(W::extract(I{Left(platform::Identity<int>{5})}), 5);
  EXPECT_EQ(W::duplicate(I{Right(4)}), (C::MaybeApply<platform::IdentityF, I>{Right(I{Right(4)})}));
  // The function sees the whole wrapper, extracts 5 and doubles it; the result stays on the Left
  // side.
  EXPECT_EQ(W::extend([](const I& w) { return W::extract(w) * 2; }, I{Left(platform::Identity<int>{5})}),
            (I{Left(platform::Identity<int>{10})}));
}

TEST(WrappedApplicative, AsTheListsOwnOperations) {
  using W = C::WrappedApplicative<platform::ListF, int>;
  using WF = C::WrappedApplicative<platform::ListF, Fn>;
  const std::vector<Fn> fs{[](int v) { return v + 1; }, [](int v) { return v * 10; }};
  // Different lengths and disjoint values, so operands taken in the wrong order change the result.
  const std::vector<int> xs{1, 2}, ys{7, 8, 9};
  EXPECT_EQ(C::unwrapApplicative(C::ap(WF{fs}, W{xs})), platform::apply(fs, xs));
  EXPECT_EQ(C::unwrapApplicative(C::apRight(W{xs}, W{ys})), platform::then(xs, ys));
  EXPECT_EQ(C::unwrapApplicative(C::apLeft(W{xs}, W{ys})), platform::keepLeft(xs, ys));
  // Subtraction depends on the order of its arguments, so a swap inside liftF2 would show.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a - b; }, W{xs}, W{ys}).unwrapApplicative,
            platform::liftA2([](int a, int b) { return a - b; }, xs, ys));
  EXPECT_EQ(platform::alt(W{xs}, W{ys}).unwrapApplicative, (std::vector<int>{1, 2, 7, 8, 9}));
  // Keeps the length of the list and replaces each element, which also changes the element type
  // from int to char.
  EXPECT_EQ(platform::replace('c', W{xs}).unwrapApplicative, (std::vector<char>{'c', 'c'}));
}

}  // namespace wrapped_test
