/*
 * Exercises Cokleisli, a wrapped function from a whole context to one value, through the
 * platform's functor, monad, category, arrow, choice and loop operations. Most cases use a
 * non-empty list as context, so an arrow's answer shows which suffix or component it was given.
 * Composition runs the first arrow at the suffixes and hands the resulting list to the second. The
 * feedback cases use Identity and Lazy, because an output must be able to refer to itself before
 * it is computed.
 */
#include <Control/Comonad.hpp>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace CokleisliTest {

using namespace Control::Comonad;
using platform::Either;
using platform::Identity;
using platform::NonEmpty;
using NE = NonEmpty<int>;
template <class A, class B>
using CoNE = Cokleisli<platform::NonEmptyF, A, B>;

// Starts from the head, so no empty case arises. The suffixes of {1, 2, 3} give 6, 5 and 3, which
// tells them apart.
int sumOf(const NE& s) {
  int t = s.head;
  for (int x : s.tail) t += x;
  return t;
}

TEST(Cokleisli, FunctorApplicativeMonadReadOneContext) {
  CoNE<int, int> len{[](const NE& s) { return int(s.tail.size() + 1); }};
  CoNE<int, int> total{sumOf};
  NE xs{1, {2, 3}};
  EXPECT_EQ(platform::fmap([](int n) { return n + 1; }, len)(xs), 4);
  EXPECT_EQ(platform::replace('x', len)(xs), 'x');
  // Both arrows read xs, and the order of operands shows: 6 - 3 is 3, the reverse would be -3.
  EXPECT_EQ(platform::liftA2(std::minus<>{}, total, len)(xs), 3);
  EXPECT_EQ(platform::then(len, total)(xs), 6);
  EXPECT_EQ(platform::keepLeft(len, total)(xs), 3);
  EXPECT_EQ((platform::pure<CokleisliF<platform::NonEmptyF, int>>(9))(xs), 9);
  // k >>= m: the same context reaches k and the arrow m chooses.
  auto chosen = platform::bind(len, [](int n) { return CoNE<int, int>{[n](const NE& s) { return n * 100 + s.head; }}; });
  EXPECT_EQ(chosen(xs), 301);
  // Left(i + 1) asks for another round with that seed and Right(i) stops. Each round sees the same
  // xs with sum 6, so the seed climbs from 0 to 6.
  auto counted = platform::loop(
      [](int i) {
        return CoNE<int, platform::Step<int, int>>{[i](const NE& s) {
          return i < sumOf(s) ? platform::Step<int, int>(platform::Left(i + 1)) : platform::Step<int, int>(platform::Right(i));
        }};
      },
      0);
  EXPECT_EQ(counted(xs), 6);
}

TEST(Cokleisli, CompositionExtendsFirst) {
  CoNE<int, int> total{sumOf};
  CoNE<int, int> head{[](const NE& s) { return s.head; }};
  NE xs{1, {2, 3}};
  EXPECT_EQ(platform::compose(head, total)(xs), 6);
  // The first total turns {1, 2, 3} into {6, 5, 3}; the second adds those up to 14.
  EXPECT_EQ(platform::andThen(total, total)(xs), 6 + 5 + 3);
  EXPECT_EQ((platform::id<CokleisliA<platform::NonEmptyF>, int>())(xs), 1);
  auto a = platform::arr<CokleisliA<platform::IdentityF>>([](int x) { return x + 1; });
  auto b = platform::arr<CokleisliA<platform::IdentityF>>([](int x) { return x * 10; });
  // a runs first: (4 + 1) * 10 is 50, while the other order would give 41.
  EXPECT_EQ(platform::andThen(a, b)(Identity<int>{4}), 50);
}

TEST(Cokleisli, SplitFanoutAndApp) {
  using P = std::pair<int, int>;
  auto idArr = platform::arr<CokleisliA<platform::NonEmptyF>>([](int x) { return x; });
  NonEmpty<P> ps{{1, 2}, {{3, 4}}};
  EXPECT_EQ(platform::split(idArr, idArr)(ps), P(1, 2));
  CoNE<int, int> total{sumOf};
  auto sums = platform::split(total, total);
  // Each arrow gets its own component from both positions: 1 + 3 and 2 + 4.
  EXPECT_EQ(sums(ps), P(4, 6));
  EXPECT_EQ(platform::fanout(total, idArr)(NE{1, {2}}), P(3, 1));
  EXPECT_EQ(platform::first<char>(total)(NonEmpty<std::pair<int, char>>{{1, 'a'}, {{2, 'b'}}}), std::pair(3, 'a'));
  using K = CoNE<int, int>;
  auto run = platform::app<CokleisliA<platform::NonEmptyF>, int, int>();
  // The focus supplies the arrow, total, and the arguments of both positions form its context: 5 +
  // 7 is 12. The arrow in the tail, which would return -1, is not consulted.
  NonEmpty<std::pair<K, int>> ks{{total, 5}, {{K{[](const NE&) { return -1; }}, 7}}};
  EXPECT_EQ(run(ks), 12);
}

TEST(Cokleisli, LeftRunsOnlyOnLeft) {
  using E = Either<int, char>;
  int calls = 0;
  CoNE<int, int> total{[&calls](const NE& s) { ++calls; return sumOf(s); }};
  auto l = platform::left<char>(total);
  NonEmpty<E> atRight{E(platform::Right('d')), {E(platform::Left(5))}};
  auto r = l(atRight);
  ASSERT_TRUE(r.isRight());
  EXPECT_EQ(r.right(), 'd');
  EXPECT_EQ(calls, 0);
  // A focus holding Left b: f sees b at every position of the same shape.
  NonEmpty<E> atLeft{E(platform::Left(5)), {E(platform::Right('x')), E(platform::Left(1))}};
  // Three positions holding 5 sum to 15 in one call; the tail's own Left(1) adds nothing.
  auto s = l(atLeft);
  ASSERT_TRUE(s.isLeft());
  EXPECT_EQ(s.left(), 15);
  EXPECT_EQ(calls, 1);
  auto both = platform::choose(total, platform::arr<CokleisliA<platform::NonEmptyF>>([](char c) { return c == 'd'; }));
  EXPECT_TRUE(both(atRight).right());
  auto joined = platform::fanin(total, platform::arr<CokleisliA<platform::NonEmptyF>>([](char) { return -7; }));
  EXPECT_EQ(joined(atRight), -7);
  EXPECT_EQ(joined(atLeft), 15);
}

TEST(Cokleisli, LoopFeedsTheSecondComponentBack) {
  using P = std::pair<int, platform::Lazy<int>>;
  using W = Identity<P>;
  Cokleisli<platform::IdentityF, P, P> step{[](const W& w) {
    int a = w.runIdentity.first;
    return P(a + 1, platform::Lazy<int>::defer([a] { return a * 10; }));
  }};
  EXPECT_EQ(platform::loop(step)(Identity<int>{4}), 5);
  // The first output reads the fed-back second output: 7 + 1.
  using Q = std::pair<platform::Lazy<int>, platform::Lazy<int>>;
  Cokleisli<platform::IdentityF, Q, Q> usesFed{[](const Identity<Q>& w) {
    // Copying the lazy cell does not force it. The addition waits until the caller forces the
    // first output, when the second output already exists.
    auto fed = w.runIdentity.second;
    return Q(platform::Lazy<int>::defer([fed] { return fed.force() + 1; }), platform::Lazy<int>(7));
  }};
  EXPECT_EQ(platform::loop(usesFed)(Identity<platform::Lazy<int>>{platform::Lazy<int>(0)}).force(), 8);
  // Forces the fed-back value while the arrow that must produce it is still running, so there is
  // nothing to read yet.
  Cokleisli<platform::IdentityF, P, P> tooEarly{[](const W& w) { return P(w.runIdentity.second.force(), platform::Lazy<int>(1)); }};
  EXPECT_THROW(platform::loop(tooEarly)(Identity<int>{0}), platform::Error);
}

}  // namespace CokleisliTest
