// Join (the diagonal) and WrappedBifunctor (the last argument): values, the methods of p they reach, text.
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Wrapped.hpp>

#include "Recording.hpp"

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace join_wrapped_test {

namespace J = Data::Bifunctor::Join;
namespace W = Data::Bifunctor::Wrapped;
namespace BA = Data::Biapplicative;
using platform::Either;
using platform::PairF2;
using recording::Case;
using recording::rec;
using recording::runCases;
using recording::RecF2;
using Str = std::vector<std::string>;
using V = std::vector<int>;

// inc changes a value visibly, so the tests can read off which positions a map has reached.
const auto inc = [](int x) { return x + 1; };
const auto just = [](int x) { return std::optional<int>(x); };
// Two outcomes per call let the size of a traversal's result tell how many positions were visited:
// one visit gives 2 results, two visits would give 4.
const auto choices = [](int x) { return V{x, x + 1}; };
const auto vs = [](int x) { return V{x}; };


TEST(Join, OneFunctionForBothPositions) {
  // Both components have the same type, and both count as elements: the sum is 1 + 2 = 3 and the
  // length 2, where a plain pair would count its second component alone.
  const auto v = J::makeJoin(std::pair(1, 2));
  EXPECT_EQ(platform::fmap(inc, v).runJoin, std::pair(2, 3));
  EXPECT_EQ(platform::sum(v), 3);
  EXPECT_TRUE(platform::elem(1, v));
  EXPECT_EQ(platform::toList(v), (V{1, 2}));
  EXPECT_EQ(platform::length(v), 2);
  // An Either holds one side at a time, so the length is 1 even though Join covers both positions.
  const auto l = J::makeJoin(Either<int, int>(platform::Left(7)));
  EXPECT_EQ(platform::fmap(inc, l).runJoin.left(), 8);  // a Left is mapped too
  EXPECT_EQ(platform::length(l), 1);
  // A single value has to fill both positions, so 3 becomes (3, 3).
  EXPECT_EQ(platform::pure<J::JoinF<PairF2>>(3).runJoin, std::pair(3, 3));
  // Functions and values are matched by position: inc on 1 gives 2, and times ten on 2 gives 20.
  J::Join<PairF2, std::function<int(int)>> fs{{inc, [](int x) { return x * 10; }}};
  EXPECT_EQ(platform::apply(fs, v).runJoin, std::pair(2, 20));
  // the first position's choices vary slowest
  J::Join<PairF2, V> lists{{V{1, 2}, V{3}}};
  const std::vector<J::Join<PairF2, int>> seq = platform::sequenceA(lists);
  // An ASSERT and not an EXPECT, because the lines below index seq and must not run on a shorter
  // vector.
  ASSERT_EQ(seq.size(), 2u);
  EXPECT_EQ(seq[0].runJoin, std::pair(1, 3));
  EXPECT_EQ(seq[1].runJoin, std::pair(2, 3));
  // foldMap1 combines without a start value, which suits a maximum: Max of 1 and 2 is 2.
  EXPECT_EQ(platform::foldMap1([](int x) { return platform::Max<int>{x}; }, v).getMax, 2);
  EXPECT_EQ(platform::toNonEmpty(v).toVector(), (V{1, 2}));
}

TEST(Join, ReachesExactlyTheNamedMethodsOfP) {
  using T = J::Join<RecF2, int>;
  const T v{rec(1, 2)};
  // Each entry pairs an operation on the Join with the methods of p it must reach. fmap arrives as
  // one bimap, with the same function for both sides. liftA2 goes through bimap and biapply, while
  // *> and <* go to p's own bithen and bikeepLeft. foldl with std::minus fixes direction as well
  // as value: (0 - 1) - 2 = -3. The actions refer to v by reference and are meant to run while it
  // is still in scope.
  const std::vector<Case> cases = {
      {"fmap", [&] { EXPECT_EQ(platform::fmap(inc, v).runJoin, rec(2, 3)); }, {"bimap"}},
      {"<$", [&] { EXPECT_EQ(platform::replace(0, v).runJoin, rec(0, 0)); }, {"bimap"}},
      {"pure", [&] { EXPECT_EQ(platform::pure<J::JoinF<RecF2>>(4).runJoin, rec(4, 4)); }, {"bipure"}},
      {"<*>", [&] {
         // The functions are stored as std::function so that both positions share the one element
         // type a Join allows.
         J::Join<RecF2, std::function<int(int)>> fs{rec(std::function<int(int)>(inc), std::function<int(int)>(inc))};
         EXPECT_EQ(platform::apply(fs, v).runJoin, rec(2, 3));
       }, {"biapply"}},
      {"liftA2", [&] { EXPECT_EQ(platform::liftA2(std::plus<>{}, v, v).runJoin, rec(2, 4)); }, {"bimap", "biapply"}},
      {"*>", [&] { EXPECT_EQ(platform::then(v, T{rec(5, 6)}).runJoin, rec(5, 6)); }, {"bithen"}},
      {"<*", [&] { EXPECT_EQ(platform::keepLeft(v, T{rec(5, 6)}).runJoin, rec(1, 2)); }, {"bikeepLeft"}},
      {"foldMap", [&] { EXPECT_EQ(platform::foldMap(vs, v), (V{1, 2})); }, {"bifoldMap"}},
      {"foldr", [&] { EXPECT_EQ(platform::foldr(std::plus<>{}, 0, v), 3); }, {"bifoldMap"}},
      {"foldl", [&] { EXPECT_EQ(platform::foldl(std::minus<>{}, 0, v), -3); }, {"bifoldMap"}},
      {"length", [&] { EXPECT_EQ(platform::length(v), 2); }, {"bifoldMap"}},
      {"maximum", [&] { EXPECT_EQ(platform::maximum(v), 2); }, {"bifoldMap"}},
      {"foldMap1", [&] { EXPECT_EQ(platform::foldMap1(vs, v), (V{1, 2})); }, {"bifoldMap1"}},
      {"toNonEmpty", [&] { EXPECT_EQ(platform::toNonEmpty(v).toVector(), (V{1, 2})); }, {"bifoldMap1"}},
      {"traverse", [&] { EXPECT_EQ(platform::traverse(just, v), std::optional(v)); }, {"bitraverse"}},
      {"sequenceA", [&] {
         // Both positions are engaged; sequencing moves the optional outside and leaves rec(1, 2),
         // equal to v.
         J::Join<RecF2, std::optional<int>> w{rec(std::optional(1), std::optional(2))};
         EXPECT_EQ(platform::sequenceA(w), std::optional(v));
       }, {"bitraverse"}},
      {"liftEq", [&] { EXPECT_TRUE(platform::eq1(v, v)); }, {"liftEq2"}},
      {"liftCompare", [&] { EXPECT_EQ(platform::compare1(v, T{rec(1, 3)}), platform::Ordering::LT); }, {"liftCompare2"}},
  };
  runCases(cases);
}

TEST(Join, TextsReadBack) {
  const auto v = J::makeJoin(std::pair(1, 2));
  using T = std::remove_const_t<decltype(v)>;
  // The record text is bare up to precedence 10 and parenthesized from 11, for the derived printer
  // and the lifted one alike.
  EXPECT_EQ(recording::shownAt(10, v), "Join {runJoin = (1,2)}");
  EXPECT_EQ(recording::shownAt(11, v), "(Join {runJoin = (1,2)})");
  std::string lifted;
  platform::showsPrec1(lifted, 11, v);
  EXPECT_EQ(lifted, "(Join {runJoin = (1,2)})");
  // Text to read, precedence d to read it at, and whether the derived and the lifted reader are
  // expected to give v back.
  struct Text {
    std::string text;
    int d;
    bool derived, lifted;
  };
  // The bare text at 11 is the one input where the readers part: the derived one takes it, the
  // lifted one wants parentheses. The refused inputs lack the equals sign, carry a trailing x, so
  // that the text is not used up, or open 100000 parentheses without closing them.
  const std::vector<Text> cases = {
      {"Join {runJoin = (1,2)}", 0, true, true},      {"Join {runJoin = (1,2)}", 11, true, false},
      {"(Join {runJoin = (1,2)})", 11, true, true},   {"((Join {runJoin = (1,2)}))", 10, true, true},
      {"Join {runJoin (1,2)}", 0, false, false},      {"Join {runJoin = (1,2)} x", 0, false, false},
      {std::string(100000, '('), 0, false, false},
  };
  for (const Text& c : cases) {
    auto d = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec<T>(c.d, at); });
    auto l = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec1<T>(c.d, at); });
    // Equality with a list of one v asks for a single full parse with the right value; a duplicate
    // parse fails too.
    EXPECT_EQ(d == std::vector<T>{v}, c.derived) << c.text << " at " << c.d;
    EXPECT_EQ(l == std::vector<T>{v}, c.lifted) << c.text << " at " << c.d;
  }
}

TEST(WrappedBifunctor, TheLastArgumentAlone) {
  // Here only the second component is an element: fmap leaves the 1 alone, and length is 1 where a
  // Join of the same pair has 2.
  const auto v = W::wrapBifunctor(std::pair(1, 2));
  EXPECT_EQ(platform::fmap(inc, v).unwrapBifunctor, std::pair(1, 3));
  EXPECT_EQ(platform::length(v), 1);
  EXPECT_EQ(platform::toList(v), V{2});
  EXPECT_EQ(platform::sum(v), 2);
  // A Left has nothing in the last argument, so fmap returns an equal value and the structure
  // counts as empty although it stores a 5.
  const auto l = W::wrapBifunctor(Either<int, int>(platform::Left(5)));
  EXPECT_EQ(platform::fmap(inc, l), l);
  EXPECT_TRUE(platform::null(l));
  EXPECT_EQ(platform::length(l), 0);
  // The four folds without a start value must refuse the Left, each naming itself in the text.
  EXPECT_EQ(suite_test::errorText([&] { platform::maximum(l); }), "maximum: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::minimum(l); }), "minimum: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::foldr1(std::plus<>{}, l); }), "foldr1: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::foldl1(std::plus<>{}, l); }), "foldl1: empty structure");
  // the first component adds no choices
  const auto seven = W::wrapBifunctor(std::pair(7, 1));
  // choices runs on the 1 alone and gives 1 and 2, while the 7 is carried unchanged into both
  // results.
  const auto got = platform::traverse(choices, seven);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].unwrapBifunctor, std::pair(7, 1));
  EXPECT_EQ(got[1].unwrapBifunctor, std::pair(7, 2));
  // bimap still reaches both sides, the wrapper narrows only the one-argument operations: inc on 1
  // gives 2 and negation of 2 gives -2.
  EXPECT_EQ(platform::bimap(inc, [](int x) { return -x; }, v).unwrapBifunctor, std::pair(2, -2));
  const auto w = W::wrapBifunctor(std::pair(3, 4));
  // The functions are applied per component: 1 + 3 = 4 and 2 * 4 = 8.
  EXPECT_EQ(BA::biliftA2(std::plus<>{}, std::multiplies<>{}, v, w).unwrapBifunctor, std::pair(4, 8));
  EXPECT_EQ(BA::bithen(v, w), w);
  EXPECT_EQ(BA::bikeepLeft(v, w), v);
  // ties keep the first of equal maxima
  using Arg = platform::Arg<int, char32_t>;
  const auto ties = W::wrapBifunctor(std::pair(0, Arg{3, U'a'}));
  EXPECT_EQ(platform::maximum(ties).payload, U'a');
}

TEST(WrappedBifunctor, ReachesExactlyTheNamedMethodsOfP) {
  using T = W::WrappedBifunctor<RecF2, int, int>;
  // Equal types with different numbers, so a result shows which position was changed.
  const T v{rec(1, 2)};
  // The sides are not exchanged, so first reaches p's first and fmap reaches p's second. foldMap
  // and length still go through p's bifoldMap, yet the 1 adds nothing to the result: toList is
  // {2}. compare2 is decided by the first position, since 1 > 0 gives GT before 2 and 9 matter.
  // *>> and <<* are expected to go through bimap and biapply, unlike the one-argument *> and <* of
  // Join.
  const std::vector<Case> cases = {
      {"bimap", [&] { EXPECT_EQ(platform::bimap(inc, inc, v).unwrapBifunctor, rec(2, 3)); }, {"bimap"}},
      {"first", [&] { EXPECT_EQ(platform::first(inc, v).unwrapBifunctor, rec(2, 2)); }, {"first"}},
      {"second", [&] { EXPECT_EQ(platform::second(inc, v).unwrapBifunctor, rec(1, 3)); }, {"second"}},
      {"fmap", [&] { EXPECT_EQ(platform::fmap(inc, v).unwrapBifunctor, rec(1, 3)); }, {"second"}},
      {"bifoldMap", [&] { EXPECT_EQ(platform::bifoldMap(vs, vs, v), (V{1, 2})); }, {"bifoldMap"}},
      {"bifoldr", [&] { EXPECT_EQ(platform::bifoldr(std::plus<>{}, std::plus<>{}, 0, v), 3); }, {"bifoldMap"}},
      {"bifoldMap1", [&] { EXPECT_EQ(platform::bifoldMap1(vs, vs, v), (V{1, 2})); }, {"bifoldMap1"}},
      {"foldMap", [&] { EXPECT_EQ(platform::foldMap(vs, v), V{2}); }, {"bifoldMap"}},
      {"length", [&] { EXPECT_EQ(platform::length(v), 1); }, {"bifoldMap"}},
      {"toList", [&] { EXPECT_EQ(platform::toList(v), V{2}); }, {"bifoldMap"}},
      {"bitraverse", [&] { EXPECT_EQ(platform::bitraverse(just, just, v), std::optional(v)); }, {"bitraverse"}},
      {"traverse", [&] { EXPECT_EQ(platform::traverse(just, v), std::optional(v)); }, {"bitraverse"}},
      {"bipure", [&] { EXPECT_EQ((BA::bipure<W::WrappedF2<RecF2>>(1, 2)), v); }, {"bipure"}},
      {"biliftA2", [&] { EXPECT_EQ(BA::biliftA2(std::plus<>{}, std::plus<>{}, v, v).unwrapBifunctor, rec(2, 4)); }, {"bimap", "biapply"}},
      {"*>>", [&] { EXPECT_EQ(BA::bithen(v, T{rec(5, 6)}).unwrapBifunctor, rec(5, 6)); }, {"bimap", "biapply"}},
      {"<<*", [&] { EXPECT_EQ(BA::bikeepLeft(v, T{rec(5, 6)}), v); }, {"bimap", "biapply"}},
      {"liftEq2", [&] { EXPECT_TRUE(platform::eq2(v, v)); }, {"liftEq2"}},
      {"liftEq", [&] { EXPECT_TRUE(platform::eq1(v, v)); }, {"liftEq2"}},
      {"liftCompare2", [&] { EXPECT_EQ(platform::compare2(v, T{rec(0, 9)}), platform::Ordering::GT); }, {"liftCompare2"}},
  };
  runCases(cases);
}

TEST(WrappedBifunctor, TextsReadBackAndTheGenericViews) {
  // The printed name is that of the constructor, WrapBifunctor, and not of the type.
  const auto v = W::wrapBifunctor(std::pair(1, 2));
  using T = std::remove_const_t<decltype(v)>;
  EXPECT_EQ(platform::show(v), "WrapBifunctor {unwrapBifunctor = (1,2)}");
  EXPECT_EQ(recording::shownAt(11, v), "(WrapBifunctor {unwrapBifunctor = (1,2)})");
  std::string s2, s1;
  platform::showsPrec2(s2, 0, v);
  platform::showsPrec1(s1, 11, v);
  // The lifted printers have to match the derived one at equal precedence: show corresponds to 0
  // and shownAt to the 11 used for s1.
  EXPECT_EQ(s2, platform::show(v));
  EXPECT_EQ(s1, recording::shownAt(11, v));
  // 10 and 11 lie on either side of the point where parentheses become compulsory for the lifted
  // readers; 0 stands for the ordinary outermost position.
  for (int d : {0, 10, 11}) {
    const std::string bare = platform::show(v), wrapped = "(" + bare + ")";
    auto lift2 = [&](const std::string& t) {
      return recording::fullParses(t, [&](platform::ReadCursor at) { return platform::readsPrec2<T>(d, at); });
    };
    auto lift1 = [&](const std::string& t) {
      return recording::fullParses(t, [&](platform::ReadCursor at) { return platform::readsPrec1<T>(d, at); });
    };
    EXPECT_EQ(lift2(wrapped), std::vector<T>{v});
    EXPECT_EQ(lift1(wrapped), std::vector<T>{v});
    // Parenthesized text is accepted at each of the three precedences, but the bare one gives one
    // parse at 0 and 10 and none at 11.
    EXPECT_EQ(lift2(bare).size(), d > 10 ? 0u : 1u);
    EXPECT_EQ(lift1(bare).size(), d > 10 ? 0u : 1u);
  }
  // The record form is required in full: a missing equals sign and a positional argument are both
  // refused, and the long run of open parentheses must end without a parse. Reading at 0, the most
  // permissive precedence, leaves the form of the text as the reason for refusal.
  for (const std::string& bad : std::vector<std::string>{"WrapBifunctor {unwrapBifunctor (1,2)}", "WrapBifunctor (1,2)", std::string(100000, '(')}) {
    EXPECT_TRUE(recording::fullParses(bad, [](platform::ReadCursor at) { return platform::readsPrec<T>(0, at); }).empty());
    EXPECT_TRUE(recording::fullParses(bad, [](platform::ReadCursor at) { return platform::readsPrec2<T>(0, at); }).empty());
  }
  using G1 = platform::generic::Generic1<W::WrappedF<PairF2, int>>;
  // The one-argument view fixes the first type to int and treats the last as the parameter, so the
  // pair appears inside a Rec1 layer that to1 takes off again.
  EXPECT_EQ(G1::from1(v).unRec1, std::pair(1, 2));
  EXPECT_EQ(G1::to1(G1::from1(v)), v);
  EXPECT_EQ(platform::generic::Generic<T>::to(platform::generic::Generic<T>::from(v)), v);
  EXPECT_EQ(Data::Bifunctor::Conventions::ConstructorMeta<Data::Bifunctor::Conventions::Wrapper::WrappedBifunctor>::info().name,
            "WrapBifunctor");
}

}  // namespace join_wrapped_test
