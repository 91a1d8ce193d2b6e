// Flip: the exchanged sides, the methods of p each operation reaches, text, assoc and swap.
#include <Data/Bifunctor/Flip.hpp>

#include "Recording.hpp"

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace flip_test {

namespace F = Data::Bifunctor::Flip;
namespace BA = Data::Biapplicative;
using platform::PairF2;
using recording::rec;
using recording::RecF2;
using Str = std::vector<std::string>;

// inc acts on numbers and up on lower-case ASCII letters, where c - U'a' + U'A' turns U'c' into
// U'C'. In the pair tests the two sides look different, so a function sent to the wrong side shows
// up in the compared value.
const auto inc = [](int x) { return x + 1; };
const auto up = [](char32_t c) { return char32_t(c - U'a' + U'A'); };
// A one-element list of the shown text makes fold order visible: list append is not commutative,
// so {"1", "'c'"} and {"'c'", "1"} compare unequal.
const auto one = [](const auto& x) { return std::vector<std::string>{platform::show(x)}; };

TEST(Flip, ExchangesTheSidesOverPairs) {
  // The type arguments read (char32_t, int) while the field is the pair (int, char32_t). The first
  // argument of Flip sits in the second component, and the expectations below depend on this
  // crossing.
  const F::Flip<PairF2, char32_t, int> v = F::makeFlip(std::pair(1, U'c'));
  // The first function goes with the first type argument, so up lands on U'c' in the second
  // component and inc on the 1.
  EXPECT_EQ(platform::bimap(up, inc, v).runFlip, std::pair(2, U'C'));
  EXPECT_EQ(platform::first(up, v).runFlip, std::pair(1, U'C'));
  EXPECT_EQ(platform::second(inc, v).runFlip, std::pair(2, U'c'));
  EXPECT_EQ(platform::fmap(inc, v).runFlip, std::pair(2, U'c'));
  EXPECT_EQ(platform::toList(v), std::vector<int>{1});  // the U'c' is no element
  EXPECT_EQ(platform::length(v), 1);
  EXPECT_EQ(platform::bifoldMap(one, one, v), (Str{"1", "'c'"}));  // g 1 <> f U'c'
  // With an engaged optional the whole value is rebuilt around the result; on the next line a
  // single empty optional empties the whole result.
  EXPECT_EQ(platform::traverse([](int x) { return std::optional<int>(x); }, v), std::optional(v));
  EXPECT_EQ(platform::traverse([](int) { return std::optional<int>(); }, v), std::nullopt);
  // bitraverse f g runs g on the 1 before f on the U'c'
  Str order;
  // Both functions log to order by reference before they return, so the log holds the order of the
  // effects and not just the rebuilt value.
  auto f = [&order](char32_t c) { order.push_back("f"); return std::optional<char32_t>(c); };
  auto g = [&order](int x) { order.push_back("g"); return std::optional<int>(x); };
  EXPECT_EQ(platform::bitraverse(f, g, v), std::optional(v));
  EXPECT_EQ(order, (Str{"g", "f"}));
  // The arguments follow the type parameters of Flip, (U'a', 1), and are stored crossed as (1,
  // U'a').
  EXPECT_EQ((BA::bipure<F::FlipF2<PairF2>>(U'a', 1).runFlip), std::pair(1, U'a'));
  // The functions are laid out as the field is, inc first and up second, so biapply can work
  // component by component: inc on 1 gives 2, up on U'c' gives U'C'.
  auto fs = F::makeFlip(std::pair(std::function<int(int)>(inc), std::function<char32_t(char32_t)>(up)));
  EXPECT_EQ(BA::biapply(fs, v).runFlip, std::pair(2, U'C'));
  EXPECT_EQ(Data::Bifunctor::Swap::swap(v).runFlip, std::pair(U'c', 1));
  // bifmap transforms the whole field and not its elements: the lambda receives the pair (1, U'c')
  // and returns (U'c', 1), which is wrapped again. It has to be generic because the lifted
  // function takes p at whatever types the value holds.
  auto t = Data::Bifunctor::Functor::bifmap<F::FlipT>([](const auto& p) { return Data::Bifunctor::Swap::swap(p); });
  EXPECT_EQ(t(v).runFlip, std::pair(U'c', 1));
  EXPECT_EQ(Data::Bifunctor::Functor::bifmap<F::FlipT>([](const auto& p) { return p; })(v), v);
}

/// Which of p's methods each operation of Flip p reaches, and that no
/// function given for the unused side is called.
TEST(Flip, ReachesExactlyTheNamedMethodsOfP) {
  using V = F::Flip<RecF2, int, int>;
  // Both sides are int here, so the numbers alone tell them apart: 1 is the last argument of Flip,
  // the one fmap and the folds see, and 2 is the first.
  const V v{rec(1, 2)};
  const auto vs = [](const auto& x) { return std::vector<int>{x}; };
  // Each case holds a name, an action and the methods of p the action is expected to reach. The
  // sides cross, so first on the Flip must arrive as second on p and turn rec(1, 2) into rec(1,
  // 3). biliftA2 hands std::plus to the first argument, 2 + 2 = 4, and std::minus to the last, 1 -
  // 1 = 0, which gives rec(0, 4). The actions capture v and vs by reference, so those must outlive
  // the run at the end of the test.
  const std::vector<recording::Case> cases = {
      {"bimap", [&] { EXPECT_EQ(platform::bimap(inc, inc, v).runFlip, rec(2, 3)); }, {"bimap"}},
      {"first", [&] { EXPECT_EQ(platform::first(inc, v).runFlip, rec(1, 3)); }, {"second"}},
      {"second", [&] { EXPECT_EQ(platform::second(inc, v).runFlip, rec(2, 2)); }, {"first"}},
      {"fmap", [&] { EXPECT_EQ(platform::fmap(inc, v).runFlip, rec(2, 2)); }, {"first"}},
      {"<$", [&] { EXPECT_EQ(platform::replace(7, v).runFlip, rec(7, 2)); }, {"first"}},
      {"bifoldMap", [&] { EXPECT_EQ(platform::bifoldMap(vs, vs, v), (std::vector<int>{1, 2})); }, {"bifoldMap"}},
      {"bifoldr", [&] { EXPECT_EQ(platform::bifoldr(std::plus<>{}, std::plus<>{}, 0, v), 3); }, {"bifoldMap"}},
      {"bifoldl", [&] { EXPECT_EQ(platform::bifoldl(std::plus<>{}, std::plus<>{}, 0, v), 3); }, {"bifoldMap"}},
      {"bifold", [&] { EXPECT_EQ(platform::bifold(F::Flip<RecF2, Str, Str>{rec(Str{"a"}, Str{"b"})}), (Str{"a", "b"})); }, {"bifoldMap"}},
      {"bifoldMap1", [&] { EXPECT_EQ(platform::bifoldMap1(one, one, v), (Str{"1", "2"})); }, {"bifoldMap1"}},
      {"bifold1", [&] { EXPECT_EQ(platform::bifold1(F::Flip<RecF2, Str, Str>{rec(Str{"a"}, Str{"b"})}), (Str{"a", "b"})); }, {"bifoldMap1"}},
      {"toList", [&] { EXPECT_EQ(platform::toList(v), std::vector<int>{1}); }, {"bifoldMap"}},
      {"length", [&] { EXPECT_EQ(platform::length(v), 1); }, {"bifoldMap"}},
      {"sum", [&] { EXPECT_EQ(platform::sum(v), 1); }, {"bifoldMap"}},
      {"maximum", [&] { EXPECT_EQ(platform::maximum(v), 1); }, {"bifoldMap"}},
      {"traverse", [&] { EXPECT_EQ(platform::traverse([](int x) { return std::optional(x); }, v), std::optional(v)); }, {"bitraverse"}},
      {"sequenceA", [&] {
         // The optional is the last type argument and therefore the first component of the field;
         // sequencing it pulls the optional outside and leaves rec(1, 2), which is v.
         F::Flip<RecF2, int, std::optional<int>> w{rec(std::optional(1), 2)};
         EXPECT_EQ(platform::sequenceA(w), std::optional(v));
       }, {"bitraverse"}},
      {"bitraverse", [&] {
         auto j = [](int x) { return std::optional(x); };
         EXPECT_EQ(platform::bitraverse(j, j, v), std::optional(v));
       }, {"bitraverse"}},
      {"bipure", [&] { EXPECT_EQ((BA::bipure<F::FlipF2<RecF2>>(1, 2).runFlip), rec(2, 1)); }, {"bipure"}},
      {"biapply", [&] {
         // std::function gives both components one nameable type that can be written in the Flip's
         // type arguments.
         F::Flip<RecF2, std::function<int(int)>, std::function<int(int)>> fs{rec(std::function<int(int)>(inc), std::function<int(int)>(inc))};
         EXPECT_EQ(BA::biapply(fs, v).runFlip, rec(2, 3));
       }, {"biapply"}},
      {"biliftA2", [&] { EXPECT_EQ(BA::biliftA2(std::plus<>{}, std::minus<>{}, v, v).runFlip, rec(0, 4)); }, {"bimap", "biapply"}},
      {"*>>", [&] { EXPECT_EQ(BA::bithen(v, F::Flip<RecF2, int, int>{rec(5, 6)}).runFlip, rec(5, 6)); }, {"bimap", "biapply"}},
      {"<<*", [&] { EXPECT_EQ(BA::bikeepLeft(v, F::Flip<RecF2, int, int>{rec(5, 6)}).runFlip, rec(1, 2)); }, {"bimap", "biapply"}},
      {"liftEq2", [&] { EXPECT_TRUE(platform::eq2(v, v)); }, {"liftEq2"}},
      {"liftCompare", [&] { EXPECT_EQ(platform::compare1(v, V{rec(1, 3)}), platform::Ordering::LT); }, {"liftCompare2"}},
      {"swap", [&] { EXPECT_EQ(Data::Bifunctor::Swap::swap(v).runFlip, rec(2, 1)); }, {"swap"}},
      {"assoc", [&] {
         // Read through Flip this is ((1, 2), 3), stored back to front as (3, (2, 1)). assoc must
         // give (1, (2, 3)), stored as ((3, 2), 1). On the stored form that regrouping is p's
         // unassoc; the expected first and second calls stand on either side of it, where the
         // inner Flip is opened and closed.
         F::Flip<RecF2, F::Flip<RecF2, int, int>, int> x{rec(3, F::Flip<RecF2, int, int>{rec(2, 1)})};
         auto y = Data::Bifunctor::Assoc::assoc(x);
         EXPECT_EQ(y.runFlip.a.runFlip, rec(3, 2));
         EXPECT_EQ(y.runFlip.b, 1);
       }, {"second", "unassoc", "first"}},
      {"unassoc", [&] {
         // The mirror image: the stored ((3, 2), 1) regroups to (3, (2, 1)) through p's assoc,
         // with first and second trading places in the expected list.
         F::Flip<RecF2, int, F::Flip<RecF2, int, int>> x{rec(F::Flip<RecF2, int, int>{rec(3, 2)}, 1)};
         auto y = Data::Bifunctor::Assoc::unassoc(x);
         EXPECT_EQ(y.runFlip.a, 3);
         EXPECT_EQ(y.runFlip.b.runFlip, rec(2, 1));
       }, {"first", "assoc", "second"}},
  };
  recording::runCases(cases);
}

TEST(Flip, EmptyFirstSideFoldsRaiseTheirTexts) {
  // The last argument of Flip is the Left side of the Either, so a Right(5) holds no element for
  // the folds: null is true and length is 0 although a 5 is stored.
  F::Flip<platform::EitherF2, int, int> v = F::makeFlip(platform::Either<int, int>(platform::Right(5)));
  EXPECT_TRUE(platform::null(v));
  EXPECT_EQ(platform::length(v), 0);
  // Folds without a start value cannot answer for an empty structure, so the error text names the
  // fold that was called.
  EXPECT_EQ(suite_test::errorText([&] { platform::maximum(v); }), "maximum: empty structure");
  EXPECT_EQ(suite_test::errorText([&] { platform::foldl1(std::plus<>{}, v); }), "foldl1: empty structure");
}

TEST(Flip, TextsReadBack) {
  const F::Flip<PairF2, char32_t, int> v = F::makeFlip(std::pair(1, U'c'));
  // Precedence 10 is the highest at which the record text stays bare; from 11 on it needs
  // parentheses.
  EXPECT_EQ(recording::shownAt(10, v), "Flip {runFlip = (1,'c')}");
  EXPECT_EQ(recording::shownAt(11, v), "(Flip {runFlip = (1,'c')})");
  std::string lifted;
  // The lifted printers write into the string passed to them, so each check starts with a fresh
  // one. They must agree with the derived text at the same precedence.
  platform::showsPrec2(lifted, 11, v);
  EXPECT_EQ(lifted, "(Flip {runFlip = (1,'c')})");
  std::string lifted1;
  platform::showsPrec1(lifted1, 0, v);
  EXPECT_EQ(lifted1, "Flip {runFlip = (1,'c')}");
  using T = std::remove_const_t<decltype(v)>;
  // One input for the readers: d is the precedence it is read at, derived tells whether readsPrec
  // yields v, and lifted tells the same for readsPrec2 and readsPrec1.
  struct Text {
    std::string text;
    int d;
    bool derived, lifted;
  };
  // The accepted texts cover redundant parentheses; the refused ones lack the equals sign,
  // misspell the field name or leave the brace open. The last input, 100000 opening parentheses,
  // checks that deep nesting without an end finishes with no parse.
  const std::vector<Text> cases = {
      {"Flip {runFlip = (1,'c')}", 10, true, true},
      {"Flip {runFlip = (1,'c')}", 11, true, false},  // bare at 11 for the derived reader only
      {"(Flip {runFlip = (1,'c')})", 11, true, true},
      {"((Flip {runFlip = (1,'c')}))", 0, true, true},
      {"Flip {runFlip (1,'c')}", 0, false, false},
      {"Flip {runFlp = (1,'c')}", 0, false, false},
      {"Flip {runFlip = (1,'c')", 0, false, false},
      {std::string(100000, '('), 0, false, false},
  };
  for (const Text& c : cases) {
    auto derived = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec<T>(c.d, at); });
    auto lift = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec2<T>(c.d, at); });
    auto lift1 = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec1<T>(c.d, at); });
    // Messages are cut to 40 characters because one of the inputs is 100000 characters long.
    EXPECT_EQ(lift1, lift) << c.text.substr(0, 40) << " at " << c.d;
    // Comparing with a list of exactly one v also rejects a text that parses twice.
    EXPECT_EQ(derived == std::vector<T>{v}, c.derived) << c.text.substr(0, 40) << " at " << c.d;
    EXPECT_EQ(lift == std::vector<T>{v}, c.lifted) << c.text.substr(0, 40) << " at " << c.d;
    // The comparison above would accept a wrong value as "not v", so a refused text must in
    // addition give no parse at all.
    if (!c.derived) {
      EXPECT_TRUE(derived.empty());
    }
  }
}

TEST(Flip, LiftedComparisonsPlaceTheElementFunctions) {
  using V = F::Flip<PairF2, char32_t, int>;
  // The two components disagree on purpose: 1 < 2 but U'c' > U'a', so the result reveals which one
  // is compared first.
  const V x = F::makeFlip(std::pair(1, U'c')), y = F::makeFlip(std::pair(2, U'a'));
  Str seen;
  auto e1 = [&seen](char32_t a, char32_t b) { seen.push_back("e1"); return a == b; };
  auto e2 = [&seen](int a, int b) { seen.push_back("e2"); return a == b; };
  // The functions are passed in the order of Flip's type arguments, e1 for char32_t and e2 for
  // int, while the comparison walks the stored pair and so calls e2 first.
  EXPECT_TRUE(platform::liftEq2(e1, e2, x, x));
  EXPECT_EQ(seen, (Str{"e2", "e1"}));  // p's first components with e2
  // liftCompare over Flip (,) Char: the Int components with the given function first
  EXPECT_EQ(platform::liftCompare(platform::CompareOf<int>{}, x, y), platform::Ordering::LT);
  // The ints decide at 1 < 2. Comparing the characters first would give GT.
  EXPECT_EQ(platform::compare(x, y), platform::Ordering::LT);
  EXPECT_TRUE(x < y && x == x);
}

TEST(Flip, AssocAfterUnassocAndSwapAfterSwapGiveRandomValuesBack) {
  // The fixed seed repeats the same inputs from run to run, so a failure can be reproduced.
  std::mt19937 gen(79);
  std::uniform_int_distribution<int> draw(-1000, 1000);
  for (int i = 0; i < 200; ++i) {
    const int a = draw(gen), b = draw(gen), c = draw(gen);
    // Flip (,) a (Flip (,) b c): field (Flip (,) b c, a), inner field (c, b)
    using In = F::Flip<PairF2, int, int>;
    F::Flip<PairF2, int, In> x{std::pair(In{std::pair(c, b)}, a)};
    EXPECT_EQ(Data::Bifunctor::Assoc::assoc(Data::Bifunctor::Assoc::unassoc(x)), x);
    // Masking with 15 keeps the letter between U'a' and U'p' for negative draws as well: -1 & 15
    // is 15, which gives U'p'. The two sides have different types, so one swap changes the type
    // and only the second brings it back to that of s.
    F::Flip<PairF2, int, char32_t> s{std::pair(char32_t(U'a' + (a & 15)), b)};
    EXPECT_EQ(Data::Bifunctor::Swap::swap(Data::Bifunctor::Swap::swap(s)), s);
  }
  // the case of the edge list: assoc of the field (z, w), w's field (y, x), is the field (u, x), u's field (z, y)
  using W = F::Flip<PairF2, int, int>;
  // A fixed instance with readable numbers: the stored (3, (2, 1)) becomes ((3, 2), 1), and
  // unassoc takes it back, which is the round trip in the opposite order to the loop's.
  F::Flip<PairF2, W, int> v{std::pair(3, W{std::pair(2, 1)})};
  auto r = Data::Bifunctor::Assoc::assoc(v);
  EXPECT_EQ(r.runFlip.first.runFlip, std::pair(3, 2));
  EXPECT_EQ(r.runFlip.second, 1);
  EXPECT_EQ(Data::Bifunctor::Assoc::unassoc(r), v);
}

TEST(Flip, GenericViewIsTheField) {
  using T = F::Flip<PairF2, char32_t, int>;
  using G = platform::generic::Generic<T>;
  const T v = F::makeFlip(std::pair(1, U'c'));
  // The generic form is the bare stored pair with no extra layer, so from exposes (1, U'c') in
  // field order and to wraps it again.
  EXPECT_EQ(G::from(v), std::pair(1, U'c'));
  EXPECT_EQ(G::to(G::from(v)), v);
  using M = Data::Bifunctor::Conventions::DatatypeMeta<Data::Bifunctor::Conventions::Wrapper::Flip>;
  // The metadata is looked up by the Wrapper enumerator and not by T, so it is the same whatever p
  // and the element types are.
  EXPECT_EQ(M::info().name, "Flip");
  EXPECT_EQ(M::info().module, "Data.Bifunctor.Flip");
  EXPECT_TRUE(M::info().isNewtype);
  auto sel = Data::Bifunctor::Conventions::SelectorMeta<Data::Bifunctor::Conventions::Wrapper::Flip>::info();
  EXPECT_EQ(sel.name, std::optional<std::string_view>("runFlip"));
  EXPECT_EQ(sel.decidedStrictness, platform::generic::DecidedStrictness::DecidedLazy);
}

}  // namespace flip_test
