#include <Data/Functor/Bind/Class/Containers.hpp>
#include <Data/Isomorphism.hpp>
#include <Data/Semigroupoid/Categorical.hpp>
#include <Data/Semigroupoid/Dual.hpp>
#include <Data/Semigroupoid/Ob.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace SemigroupoidTest {

using namespace Data::Semigroupoid;
using Data::Groupoid::inv;
using Data::Isomorphism::Iso;
using Str = std::string;
using Fn = std::function<int(int)>;
const Fn inc = [](int x) { return x + 1; };
const Fn dbl = [](int x) { return x * 2; };

TEST(Semigroupoid, CompositionOfTheBaseArrows) {
  // Functions: o f g is f after g.
  EXPECT_EQ(o(inc, dbl)(5), 11);
  EXPECT_EQ(o(dbl, inc)(5), 12);
  // Pairs: the pair of ends.
  EXPECT_EQ(o(std::pair(Str("x"), 3), std::pair(1, Str("y"))), std::pair(1, 3));
  // Op: f's function runs first (an Op<A, B> is a function from B to A).
  auto opInc = platform::op<int, int>(inc), opDbl = platform::op<int, int>(dbl);
  EXPECT_EQ(o(opInc, opDbl)(5), 12);
  EXPECT_EQ(o(opDbl, opInc)(5), 11);
  // Const keeps the second argument, Tagged the first.
  EXPECT_EQ((o(platform::Const<int, Str>{1}, platform::Const<Str, int>{"g"}).getConst), "g");
  EXPECT_EQ((o(platform::Tagged<int, Str>{"f"}, platform::Tagged<char, int>{2}).unTagged), "f");
  // The evidence types compose through trans.
  auto c = o(platform::coercion<platform::Identity<int>, int>(), platform::coercion<int, platform::Identity<int>>());
  EXPECT_EQ(platform::coerceWith(c, 4), 4);
  static_assert(std::is_same_v<decltype(o(platform::refl<int>(), platform::refl<int>())), platform::TypeEq<int, int>>);
  static_assert(std::is_same_v<decltype(o(platform::hrefl<int>(), platform::hrefl<int>())), platform::HTypeEq<int, int>>);
}

TEST(Semigroupoid, WrappedCategoryAndSemi) {
  EXPECT_EQ(o(WrapCategory(inc), WrapCategory(dbl)).unwrapCategory(5), 11);
  using W = WrappedCategoryA<platform::FunctionA>;
  EXPECT_EQ((platform::Category<W>::id<int>().unwrapCategory(9)), 9);

  using L = std::vector<int>;
  EXPECT_EQ((o(Semi<L, int, int>{{1}}, Semi<L, int, int>{{2}})), (Semi<L, int, int>{{1, 2}}));
  EXPECT_EQ((platform::id<SemiA<L>, int>()), (Semi<L, int, int>{{}}));
  EXPECT_EQ((platform::compose(Semi<L, char, int>{{3}}, Semi<L, int, char>{{4}})), (Semi<L, int, int>{{3, 4}}));
}

template <class T>
concept HasId = requires { T::Id(); };

TEST(Semigroupoid, CategoricalAddsOneIdentity) {
  using Arr = Categorical::Categorical<platform::FunctionA, int, int>;
  const Arr id = Arr::Id(), x = Arr::Embed(inc), y = Arr::Embed(dbl);
  EXPECT_TRUE(o(id, id).isId());
  EXPECT_EQ(o(id, y).embedded(), y.embedded());  // Id o Embed y is Embed y
  EXPECT_EQ(o(x, id).embedded(), x.embedded());  // Embed x o Id is the first argument itself
  auto xy = o(x, y);
  ASSERT_FALSE(xy.isId());
  EXPECT_EQ((*xy.embedded())(5), 11);
  EXPECT_TRUE((platform::id<Categorical::CategoricalA<platform::FunctionA>, int>().isId()));

  auto run = [](const Arr& c) {
    return Categorical::runCategorical([](platform::TypeEq<int, int> e) { return platform::castWith(e, -1); },
                                       [](const Fn& f) { return f(10); }, c);
  };
  EXPECT_EQ(run(id), -1);
  EXPECT_EQ(run(xy), 21);
  // Between two types there is no Id: only Embed, and runCategorical needs no evidence.
  using Across = Categorical::Categorical<platform::PairF2, int, Str>;
  auto across = Across::Embed(std::pair(1, Str("one")));
  EXPECT_EQ(Categorical::runCategorical([](auto) { return Str("id"); }, [](const auto& p) { return p.second; }, across),
            "one");
  static_assert(!HasId<Across> && HasId<Arr>);
}

TEST(Semigroupoid, DualReversesTheArrows) {
  using D = Dual::Dual<platform::FunctionA, int, int>;
  EXPECT_EQ(o(D{inc}, D{dbl}).getDual(5), 12);  // Dual (dbl o inc)
  EXPECT_EQ((platform::id<Dual::DualA<platform::FunctionA>, int>().getDual(3)), 3);
  EXPECT_EQ(platform::compose(D{inc}, D{dbl}).getDual(5), 12);
  auto c = Dual::Dual<platform::CoercionA, int, platform::Identity<int>>{platform::coercion<platform::Identity<int>, int>()};
  EXPECT_EQ(platform::coerceWith(inv(c).getDual, 6), (platform::Identity<int>{6}));
}

TEST(Semigroupoid, IsoComposesAndInverts) {
  using I = Iso<platform::FunctionA, int, int>;
  const I shift{inc, [](int x) { return x - 1; }};
  const I twice{dbl, [](int x) { return x / 2; }};
  auto back = inv(shift);
  EXPECT_EQ(back.embed(5), 4);
  EXPECT_EQ(back.project(5), 6);
  auto again = inv(back);  // the same two fields as the argument
  EXPECT_EQ(again.embed(5), 6);
  EXPECT_EQ(again.project(5), 4);
  auto both = o(shift, twice);  // embed: twice, then shift; project: shift back, then twice back
  EXPECT_EQ(Data::Isomorphism::embed(both)(5), 11);
  EXPECT_EQ(Data::Isomorphism::project(both)(11), 5);
  auto ident = platform::id<Data::Isomorphism::IsoA<platform::FunctionA>, int>();
  EXPECT_EQ(ident.embed(3) + ident.project(4), 7);
  EXPECT_EQ(platform::compose(shift, twice).embed(5), 11);
}

TEST(Semigroupoid, KleisliAndCokleisliArrows) {
  using K = platform::Kleisli<platform::MaybeF, int, int>;
  const K half{[](int x) { return x % 2 ? std::optional<int>() : std::optional<int>(x / 2); }};
  const K next{[](int x) { return std::optional<int>(x + 1); }};
  EXPECT_EQ(o(half, next)(3), std::optional<int>(2));
  EXPECT_EQ(o(half, next)(2), std::nullopt);
  EXPECT_EQ(o(next, half)(2), std::optional<int>(2));
  using NE = platform::NonEmpty<int>;
  using W = Control::Comonad::Cokleisli<platform::NonEmptyF, int, int>;
  const W head{[](const NE& s) { return s.head; }};
  const W total{[](const NE& s) {
    int t = s.head;
    for (int x : s.tail) t += x;
    return t;
  }};
  EXPECT_EQ(o(head, total)(NE{1, {2, 3}}), 6);      // the sum at the first position
  EXPECT_EQ(o(total, total)(NE{1, {2, 3}}), 6 + 5 + 3);
}

TEST(Semigroupoid, ObGivesTheIdentityAtAnObject) {
  EXPECT_EQ((Ob::semiid<platform::FunctionA, int>())(7), 7);
  EXPECT_EQ((Ob::semiid<platform::FunctionA, Str>())("s"), "s");
  EXPECT_EQ((Ob::semiid<platform::KleisliA<platform::MaybeF>, int>())(4), std::optional<int>(4));
  EXPECT_EQ((Ob::semiid<Control::Comonad::CokleisliA<platform::NonEmptyF>, int>())(platform::NonEmpty<int>{8, {9}}), 8);
}

// The evidence types invert through sym; Dual over a groupoid is one, over a mere semigroupoid not.
static_assert(Data::Groupoid::IsGroupoid<platform::TypeEqA> && Data::Groupoid::IsGroupoid<platform::HTypeEqA> &&
              Data::Groupoid::IsGroupoid<platform::CoercionA>);
static_assert(Data::Groupoid::IsGroupoid<Dual::DualA<platform::TypeEqA>>);
static_assert(!Data::Groupoid::IsGroupoid<Dual::DualA<platform::FunctionA>>);
static_assert(Data::Groupoid::IsGroupoid<Data::Isomorphism::IsoA<platform::FunctionA>>);
static_assert(!platform::IsCategory<SemiA<platform::NonEmpty<int>>> && IsSemigroupoid<SemiA<platform::NonEmpty<int>>>);

}  // namespace SemigroupoidTest

// Kleisli arrows compose over a Bind without a unit (maps: keys intersected), and have an identity only over a Monad.
namespace SemigroupoidTest {
static_assert(IsSemigroupoid<platform::KleisliA<platform::MapF<int>>>);
static_assert(!Ob::IsOb<platform::KleisliA<platform::MapF<int>>, int>);
static_assert(Ob::IsOb<platform::KleisliA<platform::ListF>, int>);
}  // namespace SemigroupoidTest
