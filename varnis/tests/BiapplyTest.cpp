// Two-argument functors: position-by-position application (Biapply) and
// its derived operations, and the non-empty two-argument traversals
// (Bitraversable1) with bifoldMap1Default, their effects seen through the
// writer-like Apply of pairs over a list.
#include <Data/Bifunctor/Apply.hpp>
#include <Data/Semigroup/Bitraversable.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace biapply_test {
/// Pairs whose own bisequence1 is counted.
struct CountedPairF2 {
  // Applied to two types this gives a plain std::pair, so the tag alone sets it apart from PairF2.
  // Code has to name the tag, as Join<CountedPairF2, O> does, to reach the counting instance.
  template <class A, class B>
  using ap2 = std::pair<A, B>;
};
// Shared by the counting instance and the last test, which sets it to zero before it reads it.
inline int bisequenceCalls = 0;
}  // namespace biapply_test

// Takes over the whole instance of PairF2 by inheritance and hides bisequence1 alone with a
// counting version. The specialization has to stand before the first use of the class with this
// tag.
template <>
struct Data::Semigroup::Traversable::Class::Bitraversable1<biapply_test::CountedPairF2>
    : Data::Semigroup::Traversable::Class::Bitraversable1<platform::PairF2> {
  template <class F, class X>
  static auto bisequence1(const X& x) {
    ++biapply_test::bisequenceCalls;
    // Calls PairF2's instance by its full name. The work is done there, and the counting version
    // does not call itself again.
    return Bitraversable1<platform::PairF2>::template bisequence1<F>(x);
  }
};

namespace biapply_test {

namespace BA = Data::Bifunctor::Apply;
namespace BT = Data::Semigroup::Bitraversable;
using V = std::vector<int>;
namespace Fl = Data::Bifunctor::Flip;
namespace Wr = Data::Bifunctor::Wrapped;
namespace Cl = Data::Bifunctor::Clown;
namespace Jk = Data::Bifunctor::Joker;
namespace Jn = Data::Bifunctor::Join;
using Fn = std::function<int(int)>;
using W = std::pair<V, int>;  // a writer: the log, then the value

// Both functions have the type Fn, so a swap of the two would still compile. On 1 both give 2, so
// the second position tells them apart: (inc, dbl) on (1, 2) gives (2, 4), while (dbl, inc) gives
// (2, 3).
const Fn inc = [](int x) { return x + 1; };
const Fn dbl = [](int x) { return 2 * x; };

// These checks run at compile time, so a missing instance stops the build before a test can run.
// Either is listed for Bitraversable1 alone.
static_assert(BA::IsBiapply<platform::PairF2>);
static_assert(BA::IsBiapply<platform::ArgF2>);
static_assert(BA::IsBiapply<platform::TupleF2<V>>);
static_assert(BA::IsBiapply<platform::TupleF2<V, std::string, V>>);
static_assert(BA::IsBiapply<platform::ConstF2>);
static_assert(BA::IsBiapply<platform::TaggedF2>);
static_assert(BT::IsBitraversable1<platform::PairF2>);
static_assert(BT::IsBitraversable1<platform::EitherF2>);
static_assert(BT::IsBitraversable1<platform::TupleF2<std::string>>);
static_assert(BT::IsBitraversable1<platform::ConstF2>);

TEST(Biapply, PairsArgAndTuples) {
  EXPECT_EQ(BA::biap(std::pair(inc, dbl), std::pair(1, 2)), std::pair(2, 4));
  EXPECT_EQ(BA::biapRight(std::pair(1, 2), std::pair(3, 4)), std::pair(3, 4));
  EXPECT_EQ(BA::biapLeft(std::pair(1, 2), std::pair(3, 4)), std::pair(1, 2));
  // The value takes the first function, 1 + 1, and the payload takes the second, 2 * 2. Each field
  // is checked separately.
  auto arg = BA::biap(platform::Arg<Fn, Fn>{inc, dbl}, platform::Arg<int, int>{1, 2});
  EXPECT_EQ(arg.value, 2);
  EXPECT_EQ(arg.payload, 4);

  using T3 = std::tuple<V, int, int>;
  // The results are worked out while the table is built. The name is printed when a row fails, so
  // it says which operation went wrong.
  struct Row {
    const char* name;
    T3 got, want;
  };
  // In each row the leading lists are joined left operand first, {1} and {2} to {1, 2}, whichever
  // side supplies the last two components. The flipped form has its values on the left and its
  // functions on the right, and the list order still follows the operands.
  const Row rows[] = {
      {"<<.>>", BA::biap(std::tuple<V, Fn, Fn>(V{1}, inc, dbl), T3(V{2}, 3, 4)), T3(V{1, 2}, 4, 8)},
      {"<<.", BA::biapLeft(T3(V{1}, 5, 6), T3(V{2}, 7, 8)), T3(V{1, 2}, 5, 6)},
      {".>>", BA::biapRight(T3(V{1}, 5, 6), T3(V{2}, 7, 8)), T3(V{1, 2}, 7, 8)},
      {"<<..>>", BA::biapFlipped(T3(V{1}, 1, 2), std::tuple<V, Fn, Fn>(V{2}, inc, dbl)), T3(V{1, 2}, 2, 4)},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.name;

  // every leading component with its own semigroup, the left operand's on the left
  using T5 = std::tuple<V, std::string, V, int, int>;
  // Although biapRight takes the last two components from the right, the three leading ones are
  // combined from both sides: lists by appending, strings by concatenation.
  EXPECT_EQ(BA::biapRight(T5(V{1}, "a", V{5}, 0, 0), T5(V{2}, "b", V{6}, 3, 4)), T5(V{1, 2}, "ab", V{5, 6}, 3, 4));
  using T4 = std::tuple<std::string, V, int, int>;
  EXPECT_EQ(BA::biap(std::tuple<std::string, V, Fn, Fn>("x", V{1}, inc, dbl), T4("y", V{2}, 10, 20)),
            T4("xy", V{1, 2}, 11, 40));
}

TEST(Biapply, DerivedOperations) {
  // Each position has its own function: 1 + 10 gives 11 in the first and 2 * 20 gives 40 in the
  // second.
  EXPECT_EQ(BA::bilift2(std::plus<>{}, std::multiplies<>{}, std::pair(1, 2), std::pair(10, 20)), std::pair(11, 40));
  // Each argument gets its own decimal place, so the result shows the order in which they arrived.
  // The first position passes 1, 2, 3 and gives 123, the second passes 4, 5, 6 and gives 456.
  auto digits = [](int a, int b, int c) { return 100 * a + 10 * b + c; };
  EXPECT_EQ(BA::bilift3(digits, digits, std::pair(1, 4), std::pair(2, 5), std::pair(3, 6)), std::pair(123, 456));
  EXPECT_EQ(BA::biapFlipped(std::pair(1, 2), std::pair(inc, dbl)), std::pair(2, 4));
}

TEST(Biapply, PhantomPositionsAndWrappers) {
  // Const stores the first position and carries the second as a type without a value. That is why
  // string and int may meet there in the calls below.
  platform::Const<int, std::string> c7{7};
  auto fc = platform::Const<Fn, std::string>{inc};
  EXPECT_EQ(BA::biap(fc, c7).getConst, 8);
  EXPECT_EQ(BA::biapRight(c7, platform::Const<int, int>{9}).getConst, 9);
  EXPECT_EQ(BA::biapLeft(c7, platform::Const<int, int>{9}).getConst, 7);
  // Tagged stores the second position, so dbl turns 5 into 10. The first types, string and int,
  // differ without harm because no value of them is held.
  auto t = BA::biap(platform::Tagged<std::string, Fn>{dbl}, platform::Tagged<int, int>{5});
  EXPECT_EQ(t.unTagged, 10);
  EXPECT_EQ(BA::biapRight(platform::Tagged<int, int>{1}, platform::Tagged<int, int>{2}).unTagged, 2);

  namespace Pr = Data::Bifunctor::Product;
  using PP = Pr::Product<platform::PairF2, platform::PairF2, int, int>;
  // Each component of the product is applied on its own. The second has its functions in the other
  // order, so (3, 4) becomes (6, 5), and a mix-up of the two components would show.
  auto prod = BA::biap(Pr::Product<platform::PairF2, platform::PairF2, Fn, Fn>{{inc, dbl}, {dbl, inc}}, PP{{1, 2}, {3, 4}});
  EXPECT_EQ(prod.first, std::pair(2, 4));
  EXPECT_EQ(prod.second, std::pair(6, 5));
  auto kept = BA::biapLeft(PP{{1, 2}, {3, 4}}, PP{{5, 6}, {7, 8}});
  EXPECT_EQ(kept.first, std::pair(1, 2));
  EXPECT_EQ(kept.second, std::pair(3, 4));

  // Biff: each position's inner Apply, then the pair's
  namespace Bf = Data::Bifunctor::Biff;
  using FB = Bf::Biff<platform::PairF2, platform::MaybeF, platform::ListF, Fn, Fn>;
  using XB = Bf::Biff<platform::PairF2, platform::MaybeF, platform::ListF, int, int>;
  // The first position is an optional, where inc makes 1 into 2. The second is a list, where both
  // functions go over both values: inc gives 11 and 21, then dbl gives 20 and 40.
  auto biff = BA::biap(FB{{std::optional<Fn>(inc), std::vector<Fn>{inc, dbl}}}, XB{{std::optional<int>(1), V{10, 20}}});
  EXPECT_EQ(biff.runBiff.first, std::optional<int>(2));
  EXPECT_EQ(biff.runBiff.second, (V{11, 21, 20, 40}));

  // Tannen: the outer Apply over the inner Biapply
  namespace Tn = Data::Bifunctor::Tannen;
  using FT = Tn::Tannen<platform::ListF, platform::PairF2, Fn, Fn>;
  using XT = Tn::Tannen<platform::ListF, platform::PairF2, int, int>;
  // The outer list pairs each of two function pairs with the one value pair (1, 2). The first
  // gives (2, 4) and the second, with its functions swapped, (2, 3).
  auto tan = BA::biap(FT{{{inc, dbl}, {dbl, inc}}}, XT{{{1, 2}}});
  EXPECT_EQ(tan.runTannen, (std::vector<std::pair<int, int>>{{2, 4}, {2, 3}}));
}

// ---- Bitraversable1 ---------------------------------------------------------------------------------

W first(int x) { return {V{x}, x}; }
// Logs its argument plus 100, while first logs it as it is. An entry such as 102 therefore says
// both that second ran and that it ran on 2, and the order of entries gives the order of effects.
W second(int x) { return {V{100 + x}, x}; }
// Wraps a value in a list of one, so that a fold appends the values and shows the order in which
// it met them.
V one(int x) { return {x}; }

TEST(Bitraversable1, FoldsAndEffectOrders) {
  namespace Pr = Data::Bifunctor::Product;
  EXPECT_EQ(BT::bifoldMap1Default(one, one, std::pair(1, 2)), (V{1, 2}));
  // An Either holds a single value, so one list is returned and nothing needs to be appended.
  EXPECT_EQ(BT::bifoldMap1Default(one, one, platform::Either<int, int>(platform::Left(1))), (V{1}));
  EXPECT_EQ(BT::bifoldMap1Default(one, one, platform::Arg<int, int>{1, 2}), (V{1, 2}));
  using PE = Pr::Product<platform::PairF2, platform::EitherF2, int, int>;
  // The pair's 3 and 4 come first, then the 5 that the Left holds.
  EXPECT_EQ(BT::bifoldMap1Default(one, one, PE{{3, 4}, platform::Either<int, int>(platform::Left(5))}), (V{3, 4, 5}));

  // Holds the log that a traversal produced and the log expected of it. The rebuilt structure is
  // dropped here by taking .first.
  struct Row {
    const char* name;
    V log;
    V want;
  };
  namespace Bf = Data::Bifunctor::Biff;
  namespace Tn = Data::Bifunctor::Tannen;
  using NE = platform::NonEmpty<int>;
  using Bi = Bf::Biff<platform::PairF2, platform::NonEmptyF, platform::NonEmptyF, int, int>;
  using Tan = Tn::Tannen<platform::NonEmptyF, platform::PairF2, int, int>;
  // Structures with a value in one position run one function alone: Right(3) logs 103, Const logs
  // 7 and Tagged logs 107. Biff finishes the first position's values, 1 and 2, before it logs 103
  // for the second, while Tannen handles one inner pair completely before the next.
  const Row rows[] = {
      {"pair", BT::bitraverse1(first, second, std::pair(1, 2)).first, {1, 102}},
      {"triple keeps its lead", BT::bitraverse1(first, second, std::tuple<std::string, int, int>("x", 1, 2)).first,
       {1, 102}},
      {"Arg", BT::bitraverse1(first, second, platform::Arg<int, int>{1, 2}).first, {1, 102}},
      {"Right", BT::bitraverse1(first, second, platform::Either<int, int>(platform::Right(3))).first, {103}},
      {"Const ignores v", BT::bitraverse1(first, second, platform::Const<int, int>{7}).first, {7}},
      {"Tagged ignores u", BT::bitraverse1(first, second, platform::Tagged<int, int>{7}).first, {107}},
      {"Biff: u over the first, then v", BT::bitraverse1(first, second, Bi{{NE{1, {2}}, NE{3, {}}}}).first,
       {1, 2, 103}},
      {"Tannen: the outer order", BT::bitraverse1(first, second, Tan{platform::NonEmpty<std::pair<int, int>>{{1, 2}, {{3, 4}}}}).first, {1, 102, 3, 104}},
      {"Product: left component first",
       BT::bitraverse1(first, second, Pr::Product<platform::PairF2, platform::PairF2, int, int>{{1, 2}, {3, 4}}).first,
       {1, 102, 3, 104}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.log, r.want) << r.name;

  // The three leading components are carried into the result unchanged. Traversing one tuple has
  // nothing to combine them with. Here .second is taken, which is the rebuilt tuple, since first
  // and second return their argument as the value.
  auto t5 = BT::bitraverse1(first, second, std::tuple<V, std::string, char, int, int>(V{9}, "s", 'c', 1, 2));
  EXPECT_EQ(t5.second, (std::tuple<V, std::string, char, int, int>(V{9}, "s", 'c', 1, 2)));
}

TEST(Bitraversable1, Bisequence1IntoOptional) {
  using O = std::optional<int>;
  EXPECT_EQ(BT::bisequence1(std::pair(O(1), O(2))), std::optional(std::pair(1, 2)));
  // One empty optional in either position makes the whole result empty, so no half-filled pair can
  // come out.
  EXPECT_EQ(BT::bisequence1(std::pair(O(1), O())), std::nullopt);
  EXPECT_EQ(BT::bisequence1(std::pair(O(), O(2))), std::nullopt);
  auto e = BT::bisequence1(platform::Either<O, O>(platform::Right(O(4))));
  // Stops the test when the result is empty, because the next line reads through it.
  ASSERT_TRUE(e.has_value());
  EXPECT_EQ(e->right(), 4);
}

TEST(Biapply, OneFunctorWrappersAndJoin) {
  // Flip stores the underlying pair, and both operands are stored the same way round. So inc meets
  // 1 and dbl meets 2, as with bare pairs.
  auto flip = BA::biap(Fl::Flip<platform::PairF2, Fn, Fn>{{inc, dbl}}, Fl::Flip<platform::PairF2, int, int>{{1, 2}});
  EXPECT_EQ(flip.runFlip, std::pair(2, 4));
  auto wrapped = BA::biapLeft(Wr::WrappedBifunctor<platform::PairF2, int, int>{{1, 2}},
                              Wr::WrappedBifunctor<platform::PairF2, int, int>{{3, 4}});
  EXPECT_EQ(wrapped.unwrapBifunctor, std::pair(1, 2));
  // Clown holds a list for the first position and no value for the second, whose types differ
  // here. Both functions go over the single 5 and give 6 and 10.
  auto clown = BA::biap(Cl::Clown<platform::ListF, Fn, std::string>{{inc, dbl}}, Cl::Clown<platform::ListF, int, int>{{5}});
  EXPECT_EQ(clown.runClown, (V{6, 10}));
  // Joker holds the second position instead. The list on the left has two elements, so the right
  // list {7} is repeated twice.
  auto joker = BA::biapRight(Jk::Joker<platform::ListF, int, int>{{1, 2}}, Jk::Joker<platform::ListF, int, int>{{7}});
  EXPECT_EQ(joker.runJoker, (V{7, 7}));

  using J = Jn::Join<platform::PairF2, int>;
  namespace C = Data::Functor::Bind::Class;
  static_assert(C::IsApply<Jn::JoinF<platform::PairF2>>);
  // Join uses one element type for both positions of the pair, which makes it a one-argument
  // functor and lets the ordinary ap work on it, position by position.
  EXPECT_EQ(C::ap(Jn::Join<platform::PairF2, Fn>{{inc, dbl}}, J{{1, 2}}).runJoin, std::pair(2, 4));
  EXPECT_EQ(C::liftF2(std::plus<>{}, J{{1, 2}}, J{{10, 20}}).runJoin, std::pair(11, 22));
  EXPECT_EQ(C::apRight(J{{1, 2}}, J{{10, 20}}).runJoin, std::pair(10, 20));
  EXPECT_EQ(C::apLeft(J{{1, 2}}, J{{10, 20}}).runJoin, std::pair(1, 2));
}

TEST(Bitraversable1, OneFunctorWrappersAndJoin) {
  namespace T1 = Data::Semigroup::Traversable::Class;
  using NE = platform::NonEmpty<int>;
  struct Row {
    const char* name;
    V log;
    V want;
  };
  // Clown and Joker hold the same values 1 and 2 but log {1, 2} and {101, 102}, which shows which
  // function each one uses. The two traverse1 rows pass a single function, so their logs hold the
  // plain values.
  const Row rows[] = {
      // a flipped pair holds (1, 2) as p's first and second: v runs on 1, then u on 2
      {"Flip hands p the functions swapped", BT::bitraverse1(first, second, Fl::Flip<platform::PairF2, int, int>{{1, 2}}).first,
       {101, 2}},
      {"WrappedBifunctor", BT::bitraverse1(first, second, Wr::WrappedBifunctor<platform::PairF2, int, int>{{1, 2}}).first,
       {1, 102}},
      {"Clown ignores v", BT::bitraverse1(first, second, Cl::Clown<platform::NonEmptyF, int, int>{NE{1, {2}}}).first, {1, 2}},
      {"Joker ignores u", BT::bitraverse1(first, second, Jk::Joker<platform::NonEmptyF, int, int>{NE{1, {2}}}).first,
       {101, 102}},
      {"Join: p's order", T1::traverse1(first, Jn::Join<platform::PairF2, int>{{1, 2}}).first, {1, 2}},
      {"Joker as one-argument", T1::traverse1(first, Jk::Joker<platform::NonEmptyF, char, int>{NE{3, {4}}}).first, {3, 4}},
  };
  for (const Row& r : rows) EXPECT_EQ(r.log, r.want) << r.name;
  // The functions are swapped on the way in, but the values go back to where they were: the stored
  // pair is still (1, 2).
  auto flipped = BT::bitraverse1(first, second, Fl::Flip<platform::PairF2, int, int>{{1, 2}}).second;
  EXPECT_EQ(flipped.runFlip, std::pair(1, 2));

  using O = std::optional<int>;
  auto seq = T1::sequence1(Jn::Join<platform::PairF2, O>{{O(1), O(2)}});
  ASSERT_TRUE(seq.has_value());
  EXPECT_EQ(seq->runJoin, std::pair(1, 2));
  EXPECT_FALSE(T1::sequence1(Jn::Join<platform::PairF2, O>{{O(1), O()}}).has_value());
  // Join's sequence1 is p's own bisequence1; its traverse1 goes through p's bitraverse1
  bisequenceCalls = 0;
  // Takes the value-to-result path through the counting instance: 3 and 4 come out of their
  // optionals, and the counter must have gone up by one.
  auto counted = T1::sequence1(Jn::Join<CountedPairF2, O>{{O(3), O(4)}});
  EXPECT_EQ(counted->runJoin, std::pair(3, 4));
  EXPECT_EQ(bisequenceCalls, 1);
  // The result is not used, as the call is made for its effect on the counter. The count must stay
  // at 1 afterwards; a traversal that went through bisequence1 would raise it to 2.
  T1::traverse1([](int x) { return O(x); }, Jn::Join<CountedPairF2, int>{{5, 6}});
  EXPECT_EQ(bisequenceCalls, 1);
}

}  // namespace biapply_test
