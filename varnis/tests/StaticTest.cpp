/*
 * Checks Static, which keeps a function inside a functor F in its field runStatic, so that each
 * operation has to combine the F layers as well as the functions. The choice of F decides what a
 * test can see: Maybe shows whether a result exists, lists show how many functions result and in
 * which order, a pair with a string shows the order of effects, and Identity serves the comonad.
 * The same operations are reached through the library's own classes and through platform's, and
 * both must agree. The tests share the functions inc and dbl and the helper at, and keep no
 * mutable state.
 */
#include <Control/Comonad/Instances.hpp>
#include <Data/Semigroupoid/Static.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace StaticTest {

using namespace Data::Semigroupoid::Static;
namespace C = Data::Functor::Bind::Class;
using Str = std::string;
using Fn = std::function<int(int)>;
using SM = Static<platform::MaybeF, int, int>;
using SL = Static<platform::ListF, int, int>;
using SP = Static<platform::PairF<Str>, int, int>;
using MA = StaticA<platform::MaybeF>;
// inc and dbl do not commute, so results reveal the order: at 5, inc after dbl is 11 and dbl after
// inc is 12.
const Fn inc = [](int x) { return x + 1; };
const Fn dbl = [](int x) { return x * 2; };

// Dereferences the optional without a check, so s must hold a function. Results that may be empty
// are tested with has_value instead.
int at(const SM& s, int x) { return (*s.runStatic)(x); }

TEST(Static, ComposesInsideMaybeOrGivesNothing) {
  const SM none{std::nullopt};
  EXPECT_EQ(at(Data::Semigroupoid::o(SM{inc}, SM{dbl}), 5), 11);  // q applied first
  // A missing function on either side makes the whole composition missing; the present one is not
  // returned in its place.
  EXPECT_FALSE(Data::Semigroupoid::o(none, SM{dbl}).runStatic.has_value());
  EXPECT_FALSE(Data::Semigroupoid::o(SM{inc}, none).runStatic.has_value());
  EXPECT_EQ(at(platform::compose(SM{inc}, SM{dbl}), 5), 11);
  EXPECT_EQ(at(platform::id<MA, int>(), 4), 4);
  // arr h followed by runStatic is pure h.
  auto neg = platform::arr<MA>([](int x) { return -x; });
  ASSERT_TRUE(neg.runStatic.has_value());
  EXPECT_EQ((*neg.runStatic)(3), -3);
  auto listed = platform::arr<StaticA<platform::ListF>>([](int x) { return x + 100; });
  // Guards the index on the next line; pure for a list is exactly one function.
  ASSERT_EQ(listed.runStatic.size(), 1u);
  EXPECT_EQ(listed.runStatic[0](1), 101);
}

TEST(Static, PointwiseApplication) {
  using Curried = std::function<Fn(int)>;
  // Takes the shared input first and then the other side's result, as ap needs: at 3, dbl gives 6
  // and the sum is 9.
  Static<platform::MaybeF, int, Fn> adds{Curried([](int x) { return Fn([x](int y) { return x + y; }); })};
  EXPECT_EQ(at(C::ap(adds, SM{dbl}), 3), 3 + 6);                         // x to (p x) (q x)
  EXPECT_EQ(at(C::liftF2(std::minus<>{}, SM{dbl}, SM{inc}), 3), 6 - 4);  // x to h (p x) (q x)
  EXPECT_EQ(at(platform::apply(adds, SM{dbl}), 3), 9);
  EXPECT_EQ(at(platform::liftA2(std::minus<>{}, SM{dbl}, SM{inc}), 3), 2);
  // The input 0 is ignored, as is the input of replace below, where 9 comes back whatever inc
  // would give.
  EXPECT_EQ(at(platform::pure<StaticF<platform::MaybeF, int>>(7), 0), 7);
  EXPECT_EQ(at(platform::fmap([](int y) { return y * 100; }, SM{inc}), 1), 200);
  EXPECT_EQ(at(platform::replace(9, SM{inc}), 1), 9);
}

TEST(Static, KeepingOneSideStillSequencesBothEffectsFirstToLast) {
  const SL u{{inc, dbl}};
  const SL v{{[](int x) { return x - 5; }}};
  // Two functions in u and one in v make two pairs, so v's function appears twice, and each copy
  // gives 10 - 5.
  auto right = C::apRight(u, v);  // the second argument's functions, once per pair
  ASSERT_EQ(right.runStatic.size(), 2u);
  EXPECT_EQ(right.runStatic[0](10), 5);
  EXPECT_EQ(right.runStatic[1](10), 5);
  // Here the pairs keep u's functions in u's order: 10 + 1, then 10 * 2.
  auto left = C::apLeft(u, v);  // the first argument's functions
  ASSERT_EQ(left.runStatic.size(), 2u);
  EXPECT_EQ(left.runStatic[0](10), 11);
  EXPECT_EQ(left.runStatic[1](10), 20);
  // Effects: u's output before v's.
  const SP pu{{"u", inc}}, pv{{"v", dbl}};
  auto kr = C::apRight(pu, pv);
  EXPECT_EQ(kr.runStatic.first, "uv");
  EXPECT_EQ(kr.runStatic.second(10), 20);
  auto kl = C::apLeft(pu, pv);
  EXPECT_EQ(kl.runStatic.first, "uv");
  EXPECT_EQ(kl.runStatic.second(10), 11);
  // The effects run first argument first, although the functions run the other way round, with
  // pv's dbl before pu's inc.
  EXPECT_EQ(Data::Semigroupoid::o(pu, pv).runStatic.first, "uv");
  EXPECT_EQ(platform::then(SM{inc}, SM{dbl}).runStatic.has_value(), true);
  EXPECT_EQ(at(platform::then(SM{inc}, SM{dbl}), 3), 6);
  EXPECT_EQ(at(platform::keepLeft(SM{inc}, SM{dbl}), 3), 4);
}

TEST(Static, TheFunctionArrowsOwnOperationsInsideF) {
  using IP = std::pair<int, int>;
  // The explicit type argument is that of the component passed through unchanged, which cannot be
  // deduced from the arrow.
  auto f = platform::first<Str>(SM{inc});
  EXPECT_EQ((*f.runStatic)(std::pair(1, Str("s"))), std::pair(2, Str("s")));
  auto s = platform::second<Str>(SM{inc});
  EXPECT_EQ((*s.runStatic)(std::pair(Str("s"), 1)), std::pair(Str("s"), 2));
  EXPECT_EQ((*platform::split(SM{inc}, SM{dbl}).runStatic)(IP(1, 5)), IP(2, 10));
  EXPECT_EQ((*platform::fanout(SM{inc}, SM{dbl}).runStatic)(5), IP(6, 10));
  using E = platform::Either<int, int>;
  auto l = platform::left<Str>(SM{inc});
  EXPECT_EQ(((*l.runStatic)(platform::Either<int, Str>(platform::Left(1)))), (platform::Either<int, Str>(platform::Left(2))));
  // choose keeps the side, so Right(4) goes through dbl and stays a Right; fanin on the next line
  // drops the side and returns the bare 5.
  EXPECT_EQ(((*platform::choose(SM{inc}, SM{dbl}).runStatic)(E(platform::Right(4)))), E(platform::Right(8)));
  EXPECT_EQ(((*platform::fanin(SM{inc}, SM{dbl}).runStatic)(E(platform::Left(4)))), 5);
  // Both F layers are combined before any input is seen, so one missing arrow empties the result
  // even for inputs that would take the other side.
  EXPECT_FALSE(platform::choose(SM{inc}, SM{std::nullopt}).runStatic.has_value());
  // Over an Alternative: zeroArrow is empty, <+> is F's choice, the first on the left.
  EXPECT_FALSE((platform::zeroArrow<MA, int, int>().runStatic.has_value()));
  EXPECT_EQ(at(platform::plusA(SM{std::nullopt}, SM{dbl}), 3), 6);
  EXPECT_EQ(at(platform::plusA(SM{inc}, SM{dbl}), 3), 4);
  static_assert(platform::IsArrowChoice<MA> && platform::IsArrowPlus<MA>);
}

TEST(Static, ChoiceThroughFsAltAndPlus) {
  namespace Al = Data::Functor::Alt;
  const SM none{std::nullopt};
  EXPECT_EQ(at(Al::alt(none, SM{dbl}), 3), 6);
  EXPECT_EQ(at(Al::alt(SM{inc}, SM{dbl}), 3), 4);  // the first on the left
  EXPECT_FALSE((Data::Functor::Plus::zero<StaticF<platform::MaybeF, int>, int>().runStatic.has_value()));
  const SL u{{inc}}, v{{dbl, inc}};
  auto both = Al::alt(u, v);
  // Choice over lists appends, so there are 1 + 2 functions and index 1 is v's first, dbl.
  ASSERT_EQ(both.runStatic.size(), 3u);
  EXPECT_EQ(both.runStatic[1](5), 10);
  EXPECT_TRUE((Data::Functor::Plus::zero<StaticF<platform::ListF, int>, int>().runStatic.empty()));
  static_assert(Data::Functor::Plus::IsPlus<StaticF<platform::MaybeF, int>>);
  // some and many: the class defaults through Static's Applicative; over no functions, some has none
  // and many the one constant empty list, without running the knot again.
  using P = StaticF<platform::ListF, int>;
  const SL nothing{{}};
  EXPECT_TRUE(Al::some<P>(nothing).runStatic.empty());
  auto many = Al::many<P>(nothing);
  ASSERT_EQ(many.runStatic.size(), 1u);
  // The one function returns an empty list for its input.
  EXPECT_TRUE(many.runStatic[0](3).empty());
}

TEST(Static, ExtendAndComonadOverAMonoidSource) {
  using SI = Static<platform::IdentityF, Str, Str>;
  const SI shout{{[](Str s) { return s + "!"; }}};
  EXPECT_EQ(Control::Comonad::extract(shout), "!");  // the extracted function at mempty
  // k is handed functions that see the outer value on the left of <>.
  auto seen = [](const SI& x) { return x.runStatic.runIdentity("R"); };
  // At "L", seen gets a function that puts "L" before its own input, so asking it at "R" runs
  // shout on "LR".
  auto ext = Data::Functor::Extend::extended(seen, shout);
  EXPECT_EQ(ext.runStatic.runIdentity("L"), "LR!");
  auto co = Control::Comonad::extend(seen, shout);
  EXPECT_EQ(co.runStatic.runIdentity("L"), "LR!");
  auto dup = Data::Functor::Extend::duplicated(shout);
  EXPECT_EQ(dup.runStatic.runIdentity("a").runStatic.runIdentity("b"), "ab!");
  // Extracting from a duplicate gives back the original arrow, one of the comonad laws.
  EXPECT_EQ(Control::Comonad::extract(Control::Comonad::duplicate(shout)).runStatic.runIdentity("c"), "c!");
  static_assert(Data::Functor::Extend::IsExtend<StaticF<platform::IdentityF, Str>>);
  static_assert(Control::Comonad::IsComonad<StaticF<platform::IdentityF, Str>>);
  // extract needs an empty source value to start from, and a NonEmpty has none.
  static_assert(!Control::Comonad::IsComonad<StaticF<platform::IdentityF, platform::NonEmpty<int>>>);
}

}  // namespace StaticTest
