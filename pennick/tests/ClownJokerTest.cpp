// Clown and Joker: one functor on one side, the other side's functions never called, text, generic views.
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Joker.hpp>

#include "Recording.hpp"

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace clown_joker_test {

namespace C = Data::Bifunctor::Clown;
namespace K = Data::Bifunctor::Joker;
namespace BA = Data::Biapplicative;
using platform::ListF;
using platform::Unit;
using recording::Case;
using recording::Never;
using recording::runCases;
using recording::RecList;
using recording::RecListF;
using Str = std::vector<std::string>;
using V = std::vector<int>;
using Fn = std::function<int(int)>;

const auto inc = [](int x) { return x + 1; };
// Puts one value in a list, so a fold that joins lists shows both which elements were visited and
// in what order.
const auto vs = [](int x) { return V{x}; };
const auto just = [](int x) { return std::optional<int>(x); };
// Two outcomes per element, so traversing a one-element container gives two whole containers.
const auto choices = [](int x) { return V{x, x + 1}; };


TEST(Clown, TheFirstArgumentThroughF) {
  const auto v = C::makeClown<int>(V{1, 2});
  // Never stands on the side whose function must not be called; the int parameter of the type has
  // no value in v to pass to it.
  EXPECT_EQ(platform::bimap(inc, Never{}, v).runClown, (V{2, 3}));
  EXPECT_EQ(platform::first(inc, v).runClown, (V{2, 3}));
  EXPECT_EQ(platform::second(Never{}, v).runClown, v.runClown);
  // The second argument of bipure is dropped, since the result has no place to keep it.
  EXPECT_EQ((BA::bipure<C::ClownF2<platform::MaybeF>>(7, Unit{}).runClown), std::optional(7));
  C::Clown<ListF, Fn, int> gs{{inc, [](int x) { return x * 10; }}};
  // Each function runs over all values before the next one: 1+1, 2+1, then 1*10, 2*10.
  EXPECT_EQ(BA::biapply(gs, v).runClown, (V{2, 3, 10, 20}));
  const auto three = C::makeClown<int>(V{3});
  // bithen keeps the right operand's values but repeats them for each element on the left: two
  // elements on the left give 3 twice.
  EXPECT_EQ(BA::bithen(v, three).runClown, (V{3, 3}));
  // The mirror case: the left values are kept, once for each element on the right, and the right
  // has just one.
  EXPECT_EQ(BA::bikeepLeft(v, three).runClown, (V{1, 2}));
  EXPECT_EQ(BA::biliftA2(std::plus<>{}, Never{}, v, C::makeClown<int>(V{10})).runClown, (V{11, 12}));
  EXPECT_EQ(platform::bifoldMap(vs, Never{}, v), (V{1, 2}));
  // The function inserts at the front, so the list comes out as [1, 2] only if 2 is handled before
  // 1. A walk from the left would give [2, 1].
  EXPECT_EQ(platform::bifoldr([](int x, V acc) { acc.insert(acc.begin(), x); return acc; }, Never{}, V{}, v), (V{1, 2}));
  // The element 1 has the outcomes 1 and 2, so two Clowns come back. The second function reports a
  // failure if it is ever called.
  const auto got = platform::bitraverse(choices, [](int) { ADD_FAILURE(); return V{}; }, C::makeClown<int>(V{1}));
  // An assertion that stops the test, because the next line indexes the second result.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].runClown, V{2});
}

TEST(Clown, TheLastArgumentHoldsNothing) {
  const auto v = C::makeClown<int>(V{1});
  EXPECT_EQ(platform::fmap(Never{}, v).runClown, V{1});
  // The function would return an empty optional, so a filled result also proves that it had no
  // part in the outcome: v is just put into the optional.
  EXPECT_EQ(platform::traverse([](int) { ADD_FAILURE(); return std::optional<int>(); }, v), std::optional(v));
  EXPECT_EQ(platform::length(v), 0);
  EXPECT_TRUE(platform::null(v));
  EXPECT_TRUE(platform::toList(v).empty());
  EXPECT_EQ(platform::sum(v), 0);
  // With no elements the folds return their neutral values, 0 for the sum and 1 for the product.
  EXPECT_EQ(platform::product(v), 1);
  // The list does hold a 1, but as a first argument, which the one-argument folds do not look at.
  EXPECT_FALSE(platform::elem(1, v));
  // Nothing is folded, so the starting value 5 comes back.
  EXPECT_EQ(platform::foldr(std::plus<>{}, 5, v), 5);
  EXPECT_EQ(suite_test::errorText([&] { platform::maximum(v); }), "maximum: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::minimum(v); }), "minimum: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::foldr1(std::plus<>{}, v); }), "foldr1: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::foldl1(std::plus<>{}, v); }), "foldl1: empty structure");
  // nothing of f is reached by the one-argument instances
  const C::Clown<RecListF, int, int> r{{V{1, 2}}};
  // Empties the log before the four calls, so that the check for an empty log speaks of them
  // alone.
  recording::take();
  platform::fmap(inc, r);
  platform::replace(3, r);
  platform::length(r);
  platform::traverse(just, r);
  EXPECT_TRUE(recording::take().empty());
  // Foldable1 promises at least one element of the last argument, and a Clown never has one, even
  // when its list is full.
  static_assert(!platform::IsFoldable1<C::ClownF<ListF, int>>);
}

TEST(Clown, ReachesExactlyTheNamedMethodsOfF) {
  using T = C::Clown<RecListF, int, int>;
  const T v{{V{1, 2}}};
  // Each case gives a label, a call that checks its own result, and the methods of F it may reach.
  // bifoldl gives (0-1)-2 = -3 through foldMap. biliftA2 goes through fmap and apply rather than
  // liftA2 and gives 1+1, 1+2, 2+1, 2+2. second expects an empty list, as it returns the value
  // without touching F. liftCompare puts [1, 2] before [2] because 1 is less than 2, although the
  // first list is longer.
  const std::vector<Case> cases = {
      {"bimap", [&] { EXPECT_EQ(platform::bimap(inc, Never{}, v).runClown.xs, (V{2, 3})); }, {"fmap"}},
      {"first", [&] { EXPECT_EQ(platform::first(inc, v).runClown.xs, (V{2, 3})); }, {"fmap"}},
      {"second", [&] { EXPECT_EQ(platform::second(Never{}, v), v); }, {}},
      {"bifoldMap", [&] { EXPECT_EQ(platform::bifoldMap(vs, Never{}, v), (V{1, 2})); }, {"foldMap"}},
      {"bifoldr", [&] { EXPECT_EQ(platform::bifoldr(std::plus<>{}, Never{}, 0, v), 3); }, {"foldMap"}},
      {"bifoldl", [&] { EXPECT_EQ(platform::bifoldl(std::minus<>{}, Never{}, 0, v), -3); }, {"foldMap"}},
      {"bifoldMap1", [&] { EXPECT_EQ(platform::bifoldMap1(vs, Never{}, v), (V{1, 2})); }, {"foldMap1"}},
      {"bitraverse", [&] { EXPECT_EQ(platform::bitraverse(just, Never{}, v), std::optional(v)); }, {"traverse"}},
      {"bipure", [&] { EXPECT_EQ((BA::bipure<C::ClownF2<RecListF>>(1, 2)).runClown.xs, V{1}); }, {"pure"}},
      {"biliftA2", [&] { EXPECT_EQ(BA::biliftA2(std::plus<>{}, Never{}, v, v).runClown.xs, (V{2, 3, 3, 4})); }, {"fmap", "apply"}},
      {"*>>", [&] { EXPECT_EQ(BA::bithen(v, v).runClown.xs, (V{1, 2, 1, 2})); }, {"fmap", "apply"}},
      {"<<*", [&] { EXPECT_EQ(BA::bikeepLeft(v, v).runClown.xs, (V{1, 1, 2, 2})); }, {"fmap", "apply"}},
      {"liftEq2", [&] { EXPECT_TRUE(platform::liftEq2(platform::EqOf<int>{}, Never{}, v, v)); }, {"liftEq"}},
      {"liftEq", [&] { EXPECT_FALSE(platform::liftEq(Never{}, v, T{{V{2}}})); }, {"liftEq"}},
      {"liftCompare", [&] { EXPECT_EQ(platform::liftCompare(Never{}, v, T{{V{2}}}), platform::Ordering::LT); }, {"liftCompare"}},
  };
  runCases(cases);
}

TEST(Joker, TheSecondArgumentThroughG) {
  const auto v = K::makeJoker<int>(V{1, 2});
  EXPECT_EQ(platform::bimap(Never{}, inc, v).runJoker, (V{2, 3}));
  EXPECT_EQ(platform::second(inc, v).runJoker, (V{2, 3}));
  // first has nothing to map in a Joker, so the value comes back as it was.
  EXPECT_EQ(platform::first(Never{}, v).runJoker, v.runJoker);
  // The first argument is dropped this time, so Unit is enough for it.
  EXPECT_EQ((BA::bipure<K::JokerF2<platform::MaybeF>>(Unit{}, 7).runJoker), std::optional(7));
  K::Joker<ListF, int, Fn> ks{{inc, [](int x) { return x * 10; }}};
  EXPECT_EQ(BA::biapply(ks, v).runJoker, (V{2, 3, 10, 20}));
  const auto three = K::makeJoker<int>(V{3});
  EXPECT_EQ(BA::bithen(v, three).runJoker, (V{3, 3}));
  EXPECT_EQ(BA::bikeepLeft(v, three).runJoker, (V{1, 2}));
  // Only the second function is used, on the list elements: 1+10 and 2+10.
  EXPECT_EQ(BA::biliftA2(Never{}, std::plus<>{}, v, K::makeJoker<int>(V{10})).runJoker, (V{11, 12}));
  EXPECT_EQ(platform::fmap(inc, v).runJoker, (V{2, 3}));
  // Unlike in a Clown, replace changes something here, because the list holds the last argument.
  EXPECT_EQ(platform::replace(0, v).runJoker, (V{0, 0}));
  const auto three3 = K::makeJoker<int>(V{1, 2, 3});
  EXPECT_EQ(platform::length(three3), 3);
  EXPECT_EQ(platform::sum(three3), 6);
  EXPECT_EQ(platform::toList(three3), (V{1, 2, 3}));
  EXPECT_TRUE(platform::elem(2, three3));
  EXPECT_EQ(platform::maximum(three3), 3);
  const auto none = K::makeJoker<int>(V{});
  EXPECT_TRUE(platform::null(none));
  EXPECT_EQ(platform::length(none), 0);
  EXPECT_EQ(suite_test::errorText([&] { platform::foldr1(std::plus<>{}, none); }), "foldr1: empty structure");
  // A non-empty list as the inner container makes the folds without a starting value available.
  const auto ne = K::makeJoker<int>(platform::NonEmpty<int>{1, {2, 3}});
  EXPECT_EQ(platform::toNonEmpty(ne).toVector(), (V{1, 2, 3}));
  EXPECT_EQ(platform::foldMap1([](int x) { return platform::Max<int>{x}; }, ne).getMax, 3);
  const auto t = platform::traverse(choices, K::makeJoker<int>(V{1}));
  // Stops the test before the second result is indexed.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1].runJoker, V{2});
  // bitraverse with an unused first function must give the same results as traverse.
  EXPECT_EQ(platform::bitraverse([](int) { ADD_FAILURE(); return V{}; }, choices, K::makeJoker<int>(V{1})), t);
  // a first argument without equality
  const K::Joker<ListF, Fn, int> f1{V{1}};
  EXPECT_TRUE(platform::liftEq(platform::EqOf<int>{}, f1, f1));
  EXPECT_TRUE(platform::liftEq2(Never{}, platform::EqOf<int>{}, v, v));
}

TEST(Joker, ReachesOnlyGsFoldMapForEveryFold) {
  using T = K::Joker<RecListF, int, int>;
  const T v{{V{1, 2, 3}}};
  // All folds that allow an empty container are expected to go through foldMap: foldl gives
  // ((0-1)-2)-3 = -6 that way. toNonEmpty and fold1 need foldMap1 instead. bithen repeats 7 once
  // for each of the three elements on the left.
  const std::vector<Case> cases = {
      {"bimap", [&] { EXPECT_EQ(platform::bimap(Never{}, inc, v).runJoker.xs, (V{2, 3, 4})); }, {"fmap"}},
      {"first", [&] { EXPECT_EQ(platform::first(Never{}, v), v); }, {}},
      {"second", [&] { EXPECT_EQ(platform::second(inc, v).runJoker.xs, (V{2, 3, 4})); }, {"fmap"}},
      {"<$", [&] { EXPECT_EQ(platform::replace(0, v).runJoker.xs, (V{0, 0, 0})); }, {"fmap"}},
      {"length", [&] { EXPECT_EQ(platform::length(v), 3); }, {"foldMap"}},
      {"null", [&] { EXPECT_FALSE(platform::null(v)); }, {"foldMap"}},
      {"sum", [&] { EXPECT_EQ(platform::sum(v), 6); }, {"foldMap"}},
      {"maximum", [&] { EXPECT_EQ(platform::maximum(v), 3); }, {"foldMap"}},
      {"toList", [&] { EXPECT_EQ(platform::toList(v), (V{1, 2, 3})); }, {"foldMap"}},
      {"foldl", [&] { EXPECT_EQ(platform::foldl(std::minus<>{}, 0, v), -6); }, {"foldMap"}},
      {"elem", [&] { EXPECT_TRUE(platform::elem(2, v)); }, {"foldMap"}},
      {"bifoldr", [&] { EXPECT_EQ(platform::bifoldr(Never{}, std::plus<>{}, 0, v), 6); }, {"foldMap"}},
      {"toNonEmpty", [&] { EXPECT_EQ(platform::toNonEmpty(v).toVector(), (V{1, 2, 3})); }, {"foldMap1"}},
      {"fold1", [&] { EXPECT_EQ(platform::fold1(K::Joker<RecListF, int, V>{{{V{1}, V{2}}}}), (V{1, 2})); }, {"foldMap1"}},
      {"traverse", [&] { EXPECT_EQ(platform::traverse(just, v), std::optional(v)); }, {"traverse"}},
      {"sequenceA", [&] {
         // sequenceA swaps the layers: a Joker of optionals becomes an optional Joker, which is
         // why the check reaches runJoker through an arrow.
         K::Joker<RecListF, int, std::optional<int>> w{{{std::optional(1)}}};
         EXPECT_EQ(platform::sequenceA(w)->runJoker.xs, V{1});
       }, {"traverse"}},
      {"bipure", [&] { EXPECT_EQ((BA::bipure<K::JokerF2<RecListF>>(Never{}, 2)).runJoker.xs, V{2}); }, {"pure"}},
      {"biliftA2", [&] { EXPECT_EQ(BA::biliftA2(Never{}, std::plus<>{}, v, T{{V{10}}}).runJoker.xs, (V{11, 12, 13})); }, {"fmap", "apply"}},
      {"*>>", [&] { EXPECT_EQ(BA::bithen(v, T{{V{7}}}).runJoker.xs, (V{7, 7, 7})); }, {"fmap", "apply"}},
      {"liftCompare2", [&] { EXPECT_EQ(platform::liftCompare2(Never{}, platform::CompareOf<int>{}, v, v), platform::Ordering::EQ); }, {"liftCompare"}},
  };
  runCases(cases);
}

TEST(ClownJoker, TextsReadBack) {
  const auto c = C::makeClown<int>(V{1});
  const auto k = K::makeJoker<int>(V{1});
  using CT = std::remove_const_t<decltype(c)>;
  using KT = std::remove_const_t<decltype(k)>;
  EXPECT_EQ(platform::show(c), "Clown {runClown = [1]}");
  // A record is put in parentheses from precedence 11 on; at 10, checked next with the Joker, it
  // is still bare.
  EXPECT_EQ(recording::shownAt(11, c), "(Clown {runClown = [1]})");
  EXPECT_EQ(recording::shownAt(10, k), "Joker {runJoker = [1]}");
  EXPECT_EQ(recording::shownAt(11, k), "(Joker {runJoker = [1]})");
  // Each writer gets its own string, so the text checked below comes from that one call.
  std::string c2, c1, k2, k1;
  platform::showsPrec2(c2, 0, c);
  platform::showsPrec1(c1, 11, c);
  platform::showsPrec2(k2, 0, k);
  platform::showsPrec1(k1, 11, k);
  EXPECT_EQ(c2, "Clown {runClown = [1]}");
  EXPECT_EQ(c1, "(Clown {runClown = [1]})");
  EXPECT_EQ(k2, "Joker {runJoker = [1]}");
  EXPECT_EQ(k1, "(Joker {runJoker = [1]})");
  // 10 is the last precedence at which the lifted readers take the bare record and 11 the first at
  // which they refuse it.
  for (int d : {0, 10, 11}) {
    // The bare text, then one and two pairs of parentheses around it; extra pairs must not change
    // what is read.
    for (const std::string& t : {platform::show(c), "(" + platform::show(c) + ")", "((" + platform::show(c) + "))"}) {
      const bool bare = t[0] != '(';
      auto derived = recording::fullParses(t, [&](platform::ReadCursor at) { return platform::readsPrec<CT>(d, at); });
      auto lifted2 = recording::fullParses(t, [&](platform::ReadCursor at) { return platform::readsPrec2<CT>(d, at); });
      auto lifted1 = recording::fullParses(t, [&](platform::ReadCursor at) { return platform::readsPrec1<CT>(d, at); });
      // The derived reader takes every form at every tested precedence, the bare one at 11
      // included.
      EXPECT_EQ(derived, std::vector<CT>{c}) << t << d;
      // Just one combination fails here: bare text at 11. Inside parentheses the outer precedence
      // no longer matters.
      EXPECT_EQ(lifted2.size(), bare && d > 10 ? 0u : 1u) << t << d;
      EXPECT_EQ(lifted1.size(), bare && d > 10 ? 0u : 1u) << t << d;
    }
    const std::string kt = platform::show(k);
    auto viaJoker = [&](const std::string& t) {
      return recording::fullParses(t, [&](platform::ReadCursor at) {
        // This reader is given one for the whole inner list, not one for its elements, hence V and
        // not int.
        return K::readsPrecJoker<int>(platform::ReadsPrecOf<V>{}, d, at);
      });
    };
    EXPECT_EQ(viaJoker(kt).size(), d > 10 ? 0u : 1u);
    EXPECT_EQ(viaJoker("(" + kt + ")"), std::vector<KT>{k});
    EXPECT_EQ(recording::fullParses("(" + kt + ")", [&](platform::ReadCursor at) { return platform::readsPrec2<KT>(d, at); }),
              std::vector<KT>{k});
    EXPECT_EQ(recording::fullParses("(" + kt + ")", [&](platform::ReadCursor at) { return platform::readsPrec1<KT>(d, at); }),
              std::vector<KT>{k});
    // The tested precedences end at 11, so the derived reader is expected to find one parse each
    // time, in contrast to the lifted ones above.
    EXPECT_EQ(recording::fullParses(kt, [&](platform::ReadCursor at) { return platform::readsPrec<KT>(d, at); }).size(),
              d > 11 ? 0u : 1u);
  }
  // Records without "=", a constructor without its braces, and a very long run of unclosed
  // parentheses. Each must end in no parse at all, which for the last one means that deep nesting
  // has to be given up cleanly.
  for (const std::string& bad : std::vector<std::string>{"Joker {runJoker [1]}", "Clown {runClown [1]}", "Clown [1]", std::string(100000, '(')}) {
    EXPECT_TRUE(recording::fullParses(bad, [](platform::ReadCursor at) { return platform::readsPrec<KT>(0, at); }).empty());
    EXPECT_TRUE(recording::fullParses(bad, [](platform::ReadCursor at) { return platform::readsPrec1<KT>(0, at); }).empty());
    EXPECT_TRUE(recording::fullParses(bad, [](platform::ReadCursor at) { return platform::readsPrec<CT>(0, at); }).empty());
    EXPECT_TRUE(recording::fullParses(bad, [](platform::ReadCursor at) { return platform::readsPrec2<CT>(0, at); }).empty());
  }
  std::string viaShows;
  // The writer, too, is handed one for the whole list and adds to the string it is given.
  K::showsPrecJoker(platform::ShowsPrecOf<V>{}, viaShows, 11, k);
  EXPECT_EQ(viaShows, "(Joker {runJoker = [1]})");
}

TEST(ClownJoker, GenericViews) {
  const auto c = C::makeClown<int>(V{1});
  const auto k = K::makeJoker<int>(V{1});
  using CG1 = platform::generic::Generic1<C::ClownF<ListF, int>>;
  using KG1 = platform::generic::Generic1<K::JokerF<ListF, int>>;
  // The list holds no last argument, so the view gives it bare, with no unRec1 wrapper as in the
  // Joker's view below.
  EXPECT_EQ(CG1::from1(c), V{1});
  // int has to be named because the bare list says nothing about the Clown's last argument, so the
  // compiler could not deduce it.
  EXPECT_EQ(CG1::to1<int>(CG1::from1(c)), c);
  EXPECT_EQ(KG1::from1(k).unRec1, V{1});
  EXPECT_EQ(KG1::to1(KG1::from1(k)), k);
  EXPECT_EQ(Data::Bifunctor::Conventions::DatatypeMeta<Data::Bifunctor::Conventions::Wrapper::Joker>::info().module,
            "Data.Bifunctor.Joker");
}

}  // namespace clown_joker_test
