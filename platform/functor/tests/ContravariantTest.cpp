/*
 * Checks functors that consume values instead of producing them: predicates, comparisons,
 * equivalences and functions into a monoid. divide splits an input into a pair and gives each half
 * to its own consumer, while choose sends the input to one of two consumers. The first test covers
 * these basic types; the second runs the same operations through wrappers, combinators and monad
 * transformers, with consumers that record what they receive in local variables captured by
 * reference. The last passes explicit type arguments for generic lambdas.
 */
#include <platform/Contravariant.hpp>
#include <platform/Wrappers.hpp>
#include <platform/combinators/Alt.hpp>
#include <platform/combinators/Backwards.hpp>
#include <platform/combinators/Compose.hpp>
#include <platform/combinators/Constant.hpp>
#include <platform/combinators/Product.hpp>
#include <platform/combinators/Reverse.hpp>
#include <platform/trans/ExceptT.hpp>
#include <platform/trans/IdentityT.hpp>
#include <platform/trans/ListT.hpp>
#include <platform/trans/MaybeT.hpp>
#include <platform/trans/RWST.hpp>
#include <platform/trans/ReaderT.hpp>
#include <platform/trans/StateT.hpp>
#include <platform/trans/WriterT.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace contravariant_test {

namespace {

using namespace platform;
using IS = std::pair<int, std::string>;
using Ints = std::vector<int>;

// Dividing an Op combines two results, so the result type must be a monoid: std::string is one,
// int is not. contramap combines nothing and works for both.
static_assert(IsDecidable<PredicateF> && IsDecidable<ComparisonF> && IsDecidable<EquivalenceF> &&
              IsDecidable<OpF<std::string>> && !IsDivisible<OpF<int>> && IsContravariant<OpF<int>>);
// A Const has no input to inspect and so cannot choose a side, while a Proxy holds nothing that
// could depend on one.
static_assert(IsDivisible<ConstF<std::string>> && !IsDecidable<ConstF<std::string>> &&
              IsDivisible<ConstantF<std::string>> && IsDecidable<ProxyF>);
static_assert(IsDecidable<BackwardsF<PredicateF>> && IsDecidable<ReverseF<PredicateF>> &&
              IsDecidable<IdentityTF<PredicateF>> && IsDecidable<AltF<PredicateF>> &&
              IsDecidable<ComposeF<ListF, PredicateF>> && IsDecidable<functor::ProductF<PredicateF, ComparisonF>>);
static_assert(IsDecidable<ReaderTF<int, PredicateF>> && IsDecidable<StateTF<int, PredicateF>> &&
              IsDecidable<StateTF<int, PredicateF, StrictVariant>> && IsDecidable<WriterTF<int, PredicateF>> &&
              IsDecidable<RWSTF<int, int, int, PredicateF>> && IsDecidable<MaybeTF<PredicateF>> &&
              IsDivisible<ExceptTF<int, PredicateF>> && IsDecidable<ListTF<PredicateF>>);
// The two directions exclude each other here: a list produces its elements, a predicate consumes
// its input.
static_assert(!IsContravariant<ListF> && !IsFunctor<PredicateF>);

// The input already is the pair that divide wants, so the split hands it through; pickIS does the
// same for choose.
const auto splitIS = [](const IS& p) { return p; };
const auto pickIS = [](const Either<int, std::string>& e) { return e; };
using EIS = Either<int, std::string>;

TEST(Consumers, DivideAndChooseOfTheFourConsumerTypes) {
  // Predicate: the conjunction; choose asks the side that is present.
  auto positive = predicate([](const int& x) { return x > 0; });
  // Accepts up to two characters.
  auto shortText = predicate([](const std::string& s) { return s.size() < 3; });
  auto both = divide(splitIS, positive, shortText);
  struct PCase {
    IS in;
    bool out;
  };
  // One row where both halves hold, then one where just the number fails and one where just the
  // text fails, as "abc" has three characters.
  for (const PCase& c : {PCase{{1, "ab"}, true}, PCase{{0, "ab"}, false}, PCase{{1, "abc"}, false}})
    EXPECT_EQ(both(c.in), c.out) << c.in.first << c.in.second;
  auto either = choose(pickIS, positive, shortText);
  EXPECT_TRUE(either(EIS(Left(3))));
  EXPECT_FALSE(either(EIS(Right(std::string("long")))));
  // The neutral consumer accepts any input, so dividing with it changes nothing.
  EXPECT_TRUE((conquer<PredicateF, int>())(5));

  // Comparison: lexicographic; every Left before every Right.
  auto lex = divide(splitIS, defaultComparison<int>(), defaultComparison<std::string>());
  struct CCase {
    IS a, b;
    Ordering out;
  };
  // In the first row the numbers decide although the texts would say the opposite; the texts count
  // just when the numbers tie.
  for (const CCase& c : {CCase{{1, "b"}, {2, "a"}, Ordering::LT}, CCase{{2, "a"}, {2, "b"}, Ordering::LT},
                         CCase{{2, "b"}, {2, "b"}, Ordering::EQ}, CCase{{3, "a"}, {2, "z"}, Ordering::GT}})
    EXPECT_EQ(lex(c.a, c.b), c.out);
  auto cmpE = choose(pickIS, defaultComparison<int>(), defaultComparison<std::string>());
  // No number is compared with a text: the side alone decides, and swapping the arguments gives
  // GT.
  EXPECT_EQ(cmpE(EIS(Left(9)), EIS(Right(std::string("a")))), Ordering::LT);
  EXPECT_EQ(cmpE(EIS(Right(std::string("a"))), EIS(Left(9))), Ordering::GT);
  EXPECT_EQ(cmpE(EIS(Left(1)), EIS(Left(2))), Ordering::LT);
  EXPECT_EQ((conquer<ComparisonF, int>())(1, 2), Ordering::EQ);

  // Equivalence: both halves equivalent; different sides never are.
  auto eq = divide(splitIS, defaultEquivalence<int>(), equivalence<std::string>([](const std::string& a, const std::string& b) {
                     return a.size() == b.size();
                   }));
  // The texts differ but have equal length, which is all this equivalence asks of the second half.
  EXPECT_TRUE(eq(IS{1, "ab"}, IS{1, "xy"}));
  EXPECT_FALSE(eq(IS{1, "ab"}, IS{2, "ab"}));
  auto eqE = choose(pickIS, defaultEquivalence<int>(), defaultEquivalence<std::string>());
  // The 1 and the "1" sit on different sides, so neither of the two equivalences is consulted.
  EXPECT_FALSE(eqE(EIS(Left(1)), EIS(Right(std::string("1")))));
  EXPECT_TRUE(eqE(EIS(Right(std::string("1"))), EIS(Right(std::string("1")))));

  // Op: the two results combined by the result monoid, the first on the left.
  auto showInt = op<std::string>([](const int& x) { return std::to_string(x); });
  auto quote = op<std::string>([](const std::string& s) { return "'" + s + "'"; });
  EXPECT_EQ(divide(splitIS, showInt, quote)(IS{4, "x"}), "4'x'");
  // The Right reaches quote alone; showInt adds nothing to the result.
  EXPECT_EQ(choose(pickIS, showInt, quote)(EIS(Right(std::string("y")))), "'y'");
  EXPECT_EQ((conquer<OpF<std::string>, int>())(1), "");
  // The function runs before the consumer: "four" becomes its length 4, and that becomes "4".
  EXPECT_EQ(contramap([](const std::string& s) { return static_cast<int>(s.size()); }, showInt)("four"), "4");

  // Const and Constant: the held values; the split is never called.
  auto never = [](const IS&) -> std::pair<int, std::string> { throw 1; };
  EXPECT_EQ((divide(never, Const<std::string, int>{"a"}, Const<std::string, std::string>{"b"}).getConst), "ab");
  EXPECT_EQ((divide(never, Constant<std::string, int>{"a"}, Constant<std::string, std::string>{"b"}).getConstant), "ab");
  // Inside decltype the call is not evaluated, so the result type is checked without running
  // anything.
  static_assert(std::is_same_v<decltype(divide(never, Proxy<int>{}, Proxy<std::string>{})), Proxy<IS>>);

  // divided and chosen, lose and lost.
  EXPECT_TRUE(divided(positive, shortText)(IS{2, ""}));
  EXPECT_TRUE(chosen(positive, shortText)(EIS(Right(std::string("")))));
  static_assert(std::is_same_v<decltype(lost<PredicateF>()), Predicate<Void>>);
  static_assert(std::is_same_v<decltype(lose<ComparisonF>([](const Void& v) { return v; })), Comparison<Void>>);
  // The text is ignored and the fixed 5 goes to the predicate instead, which accepts it.
  EXPECT_TRUE(replaceContra<std::string>(5, positive)("anything"));
}

TEST(Consumers, WrappersCombinatorsAndTransformersOverConsumers) {
  auto positive = predicate([](const int& x) { return x > 0; });
  auto shortText = predicate([](const std::string& s) { return s.size() < 3; });
  EXPECT_TRUE(divide(splitIS, Backwards<PredicateF, int>{positive}, Backwards<PredicateF, std::string>{shortText})
                  .forwards(IS{1, ""}));
  // The length 2 is negated first, and -2 is not positive.
  EXPECT_FALSE(contramap([](const std::string& s) { return -static_cast<int>(s.size()); },
                         IdentityT<PredicateF, int>{positive})
                   .runIdentityT("ab"));
  EXPECT_TRUE(choose(pickIS, Alt<PredicateF, int>{positive}, Alt<PredicateF, std::string>{shortText}).getAlt(EIS(Left(1))));
  // Compose over a list of consumers: divide pairs every consumer of one list with every one of the other.
  auto neg = predicate([](const int& x) { return x < 0; });
  auto composed = divide(splitIS, Compose<ListF, PredicateF, int>{{positive, neg}},
                         Compose<ListF, PredicateF, std::string>{{shortText}});
  // Two consumers on the left and one on the right give 2 * 1 pairs, in the order of the left
  // list: positive with shortText, then neg with shortText.
  ASSERT_EQ(composed.getCompose.size(), 2u);
  EXPECT_TRUE(composed.getCompose[0](IS{1, ""}));
  EXPECT_FALSE(composed.getCompose[1](IS{1, ""}));
  auto prod = divide(splitIS, functor::Pair(positive, defaultComparison<int>()),
                     functor::Pair(shortText, defaultComparison<std::string>()));
  // Each component of the product divides on its own, so the predicate half and the comparison
  // half are used separately.
  EXPECT_TRUE(prod.first(IS{1, ""}));
  EXPECT_EQ(prod.second(IS{1, "a"}, IS{1, "b"}), Ordering::LT);

  // ReaderT: both consumers see the same environment.
  using RP = ReaderT<int, PredicateF, int>;
  RP above([](const int& e) { return predicate([e](const int& x) { return x > e; }); });
  RP below([](const int& e) { return predicate([e](const int& x) { return x < e * 10; }); });
  auto inRange = divide([](const int& x) { return std::pair(x, x); }, above, below);
  // Environment 2 reaches both bounds: 5 > 2 and 5 < 20. With environment 1 the upper bound is 10,
  // so 15 fails there although it passes the lower one.
  EXPECT_TRUE(runReaderT(inRange, 2)(5));
  EXPECT_FALSE(runReaderT(inRange, 1)(15));

  // StateT: the pairs both halves receive carry the same outgoing state.
  using SP = StateT<int, PredicateF, int>;
  std::vector<std::pair<int, int>> seen;
  // Ignores the incoming state and logs each pair of value and outgoing state. It returns true
  // because the halves form a conjunction, and a false from the first could keep the second from
  // being asked.
  SP watchA([&seen](int) { return predicate([&seen](const std::pair<int, int>& p) { seen.push_back(p); return true; }); });
  SP watchB = watchA;
  EXPECT_TRUE(runStateT(divide([](const int& x) { return std::pair(x, x + 1); }, watchA, watchB), 0)(std::pair(10, 7)));
  // The split turns 10 into 10 and 11, and both halves carry the same outgoing state 7.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{10, 7}, {11, 7}}));

  // MaybeT: an absent input reaches both consumers without the split.
  using MP = MaybeT<PredicateF, int>;
  int absentSeen = 0;
  // Adds one for each absent input it sees; a present one adds nothing.
  MP countAbsent{predicate([&absentSeen](const std::optional<int>& o) { absentSeen += !o; return true; })};
  auto splitNever = [](const int&) -> std::pair<int, int> { throw 1; };
  EXPECT_TRUE(divide(splitNever, countAbsent, countAbsent).runMaybeT(std::optional<int>()));
  // Two means that both consumers were asked, although there was no value to split.
  EXPECT_EQ(absentSeen, 2);

  // ExceptT: a Left reaches both consumers as that same Left.
  using EP = ExceptT<std::string, PredicateF, int>;
  Ints lefts;
  // Logs 1 for a Left and 0 for a Right, so the two ones below show that both consumers saw the
  // failure.
  EP watchLeft{predicate([&lefts](const Either<std::string, int>& e) { lefts.push_back(e.isLeft()); return true; })};
  EXPECT_TRUE(divide(splitNever, watchLeft, watchLeft).run(Either<std::string, int>(Left(std::string("e")))));
  EXPECT_EQ(lefts, (Ints{1, 1}));

  // ListT: each consumer gets a list as long as the input, in its order.
  using LP = ListT<PredicateF, int>;
  std::vector<Ints> lists;
  LP watchList{predicate([&lists](const Ints& xs) { lists.push_back(xs); return true; })};
  // The split runs per element, and its halves are gathered into one list per consumer before
  // either is asked.
  EXPECT_TRUE(divide([](const int& x) { return std::pair(x, -x); }, watchList, watchList).runListT(Ints{1, 2, 3}));
  EXPECT_EQ(lists, (std::vector<Ints>{{1, 2, 3}, {-1, -2, -3}}));
  // The lists logged by divide must go before the next check compares the whole log.
  lists.clear();
  // Sends odd numbers to the left and tenfold even ones to the right. With choose the input is
  // shared out, so 1, 2, 3, 4 arrives as {1, 3} and {20, 40}, each shorter than the input but in
  // its order.
  auto pickOdd = [](const int& x) { return x % 2 ? Either<int, int>(Left(x)) : Either<int, int>(Right(x * 10)); };
  EXPECT_TRUE(choose(pickOdd, watchList, watchList).runListT(Ints{1, 2, 3, 4}));
  EXPECT_EQ(lists, (std::vector<Ints>{{1, 3}, {20, 40}}));
}

TEST(Consumers, AGenericLambdaTakesTheInputTypeGiven) {
  // A generic lambda has no single parameter type to deduce from, so the input type is given
  // explicitly.
  auto small = predicate<int>([](const auto& x) { return x < 10; });
  EXPECT_TRUE(small(3));
  // Only the new input type is named; the predicate keeps int, and 12 from the pair fails the
  // limit of 10.
  auto firstSmall = contramap<IS>([](const auto& p) { return p.first; }, small);
  EXPECT_FALSE(firstSmall(IS(12, "a")));
  // Here both types are given, the result first and then the input.
  auto shown = op<std::string, int>([](const auto& x) { return std::to_string(x); });
  EXPECT_EQ(shown(4), "4");
}

}  // namespace

}  // namespace contravariant_test
