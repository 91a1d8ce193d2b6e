// some and many: the knot over values decided at once, the loop over values
// that run later, and the deferred application of the wrappers.
#include <platform/IO.hpp>
#include <platform/SomeMany.hpp>
#include <platform/State.hpp>
#include <platform/trans/ContT.hpp>
#include <platform/trans/ErrorT.hpp>
#include <platform/trans/ExceptT.hpp>
#include <platform/trans/MaybeT.hpp>
#include <platform/trans/RWSCPS.hpp>
#include <platform/trans/RWST.hpp>
#include <platform/trans/ReaderT.hpp>
#include <platform/trans/StateT.hpp>
#include <platform/trans/WriterCPS.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace some_many_test {

namespace {

using namespace platform;
using Chars = std::vector<char>;
using Ints = std::vector<int>;
using In = std::string_view;

/// One digit of the input, over the choice M (MaybeF or ListF).
template <class M, class V = LazyVariant>
StateT<In, M, char, V> digit() {
  return StateT<In, M, char, V>([](In s) {
    using R = std::pair<char, In>;
    // The empty check comes first because indexing an empty view is undefined. A match yields the
    // character and the input after it, so "12" gives '1' and "2"; anything else is the failure of
    // M, with no input consumed.
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') return pure<M>(R(s[0], s.substr(1)));
    return empty<M, R>();
  });
}
template <class M>
StateT<In, M, char> failing() {
  return StateT<In, M, char>([](In) { return empty<M, std::pair<char, In>>(); });
}
using Got = std::optional<std::pair<Chars, In>>;
// The rest is a view, so whatever text it points into must outlive the result; the calls here pass
// string literals.
Got got(std::string_view xs, In rest) { return Got(std::pair(Chars(xs.begin(), xs.end()), rest)); }

/// The bind timing a monad's type states is what its bind does: the probe
/// (a bind of a pure value whose continuation records its call) agrees.
template <class... F>
void expectStatedTimings() {
  (
      [] {
        constexpr BindTiming stated = BindTimingOf<F>::value;
        // Each listed monad has to state a timing; one that does not fails to compile rather than
        // being compared with the probe.
        static_assert(stated != BindTiming::Unknown);
        EXPECT_EQ(detail::bindsLater<F>(), stated == BindTiming::Later) << typeid(F).name();
      }(),
      ...);
}

// A transformer may follow its base or decide for itself: MaybeTF is at once over MaybeF but later
// over IOF, while StateTF is later even over MaybeF, since its bind has to wait for a state.
TEST(SomeMany, StatedBindTimingsAreTheBindsOwn) {
  using W = Sum<int>;
  // at once
  expectStatedTimings<MaybeF, EitherF<char>, ListF, NonEmptyF, IdentityF, FirstMF, LastMF, NewtypeF<Sum>,
                      MaybeTF<MaybeF>, MaybeTF<IdentityF>, IdentityTF<ListF>, ExceptTF<char, MaybeF>,
                      ErrorTF<std::string, IdentityF>>();
  // later
  expectStatedTimings<StateF<int>, StateTF<In, MaybeF>, StateTF<In, ListF, StrictVariant>, StateTF<int, IdentityF>,
                      ReaderTF<int, MaybeF>, ReaderTF<int, IdentityF>, RWSTF<int, Unit, In, MaybeF>,
                      RWSTF<int, W, int, IdentityF, StrictVariant>, CpsWriterTF<W, IdentityF>, CpsWriterTF<W, MaybeF>,
                      CpsRWSTF<int, W, int, IdentityF>, IOF, ContTF<int, IdentityF>, MaybeTF<IOF>,
                      IdentityTF<StateTF<int, MaybeF>>, ExceptTF<char, ReaderTF<int, IdentityF>>>();
  // a transformer over a monad of no stated timing has none either: the probe decides
  static_assert(BindTimingOf<MaybeTF<functor::ProductF<MaybeF, ListF>>>::value == BindTiming::Unknown);
}

TEST(SomeMany, StateParserOverMaybe) {
  struct Case {
    const char* name;
    bool some;
    StateT<In, MaybeF, char> p;
    In input;
    Got want;
  };
  const Case cases[] = {
      {"many digits", false, digit<MaybeF>(), "123ab", got("123", "ab")},
      {"some digit", true, digit<MaybeF>(), "9x", got("9", "x")},
      {"some of none", true, digit<MaybeF>(), "x", std::nullopt},
      {"many of none", false, digit<MaybeF>(), "x", got("", "x")},
      {"many to the end", false, digit<MaybeF>(), "42", got("42", "")},
      {"many of a failing parser", false, failing<MaybeF>(), "12", got("", "12")},
      {"some of a failing parser", true, failing<MaybeF>(), "12", std::nullopt},
  };
  for (const Case& c : cases) {
    // The flag picks the repetition. With no digit at the front, many succeeds with an empty list
    // and the input untouched, while some fails. For "123ab" many collects three digits, stops at
    // 'a' and leaves "ab".
    const auto p = c.some ? some(c.p) : many(c.p);
    EXPECT_EQ(runStateT(p, c.input), c.want) << c.name;
  }
  // The strict variant and RWST run the same way.
  EXPECT_EQ(runStateT(many(digit<MaybeF, StrictVariant>()), In("7y")), got("7", "y"));
  // Accepts just the character '1', so "112" gives two matches and leaves "2". The environment is
  // ignored and the output is the unit value.
  const RWST<int, Unit, In, MaybeF, char> rwDigit([](const int&, In s) {
    using R = std::tuple<char, In, Unit>;
    return !s.empty() && s[0] == '1' ? std::optional<R>(R('1', s.substr(1), unit)) : std::optional<R>();
  });
  using Rw = std::optional<std::tuple<Chars, In, Unit>>;
  EXPECT_EQ(runRWST(many(rwDigit), 0, In("112")), Rw(std::tuple(Chars{'1', '1'}, In("2"), unit)));
}

TEST(SomeMany, StateParserOverListsGivesEveryLength) {
  using R = std::vector<std::pair<Chars, In>>;
  // Over lists a choice keeps both alternatives, the one that goes on before the one that stops,
  // so the longest match comes first: "12", then "1" with "2" left, then nothing with "12" left.
  // With some, the empty match is missing.
  EXPECT_EQ(runStateT(many(digit<ListF>()), In("12")),
            (R{{Chars{'1', '2'}, ""}, {Chars{'1'}, "2"}, {Chars{}, "12"}}));
  EXPECT_EQ(runStateT(some(digit<ListF>()), In("12")), (R{{Chars{'1', '2'}, ""}, {Chars{'1'}, "2"}}));
  EXPECT_EQ(runStateT(many(failing<ListF>()), In("1")), (R{{Chars{}, "1"}}));
}

TEST(SomeMany, LongRepetitionsRunInConstantStack) {
  // The parser's remaining input is a view into this string, so it must live as long as the result
  // is used.
  const std::string digits(100000, '5');
  const auto r = runStateT(many(digit<MaybeF>()), In(digits));
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->first.size(), digits.size());
  EXPECT_TRUE(r->second.empty());
  // Over IO, an action run until it fails.
  int left = 10000;
  // The decrement is postfix, so the values run from 10000 down to 1, and at zero the action fails
  // and ends the repetition. The counter is captured by reference, so running the action again
  // would fail at once.
  const MaybeT<IOF, int> countDown{io::action([&left] { return left > 0 ? std::optional<int>(left--) : std::nullopt; })};
  const auto all = many(countDown).runMaybeT.run();
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 10000u);
  EXPECT_EQ(all->front(), 10000);
  EXPECT_EQ(all->back(), 1);
}

TEST(SomeMany, ValuesDecidedAtOnce) {
  EXPECT_EQ(some(std::optional<int>()), std::nullopt);
  EXPECT_EQ(many(std::optional<int>()), std::optional<Ints>(Ints{}));
  // With no values to repeat, some has no result at all, whereas many has exactly one, the empty
  // list. The two look alike but differ in nesting.
  EXPECT_EQ(some(Ints{}), std::vector<Ints>{});
  EXPECT_EQ(many(Ints{}), std::vector<Ints>{Ints{}});
  using Ex = ExceptT<std::string, IdentityF, int>;
  // The failure ends the repetition: many turns it into a successful empty list and discards "e",
  // while the same value under some keeps the error.
  EXPECT_EQ(many(Ex{{Either<std::string, int>(Left(std::string("e")))}}).run.runIdentity,
            (Either<std::string, Ints>(Right(Ints{}))));
  EXPECT_EQ(some(Ex{{Either<std::string, int>(Left(std::string("e")))}}).run.runIdentity,
            (Either<std::string, Ints>(Left(std::string("e")))));
  // A reader that always fails gives no results, whatever the environment.
  const ReaderT<int, MaybeF, int> never([](const int&) { return std::optional<int>(); });
  EXPECT_EQ(many(never).run(3), std::optional<Ints>(Ints{}));
  EXPECT_EQ(some(never).run(3), std::nullopt);
  // A value that never fails demands its own result.
  auto loops = [](auto f) {
    try {
      f();
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The value always succeeds, so the repetition could never stop and would need its own result
  // before that exists. This is reported as an error instead of hanging or overflowing the stack.
  EXPECT_EQ(loops([] { return some(std::optional<int>(1)); }), "<<loop>>");
  EXPECT_EQ(loops([] { return many(Ints{1}); }), "<<loop>>");
}

TEST(SomeMany, WrappersPassTheDeferredOperandOn) {
  EXPECT_EQ(many(IdentityT<MaybeF, int>{std::nullopt}), (IdentityT<MaybeF, Ints>{Ints{}}));
  EXPECT_EQ(some(IdentityT<MaybeF, int>{std::nullopt}), (IdentityT<MaybeF, Ints>{std::nullopt}));
  // The outer failure is replaced by a present outer value whose inner list has one element, the
  // empty list: success is built at both levels.
  EXPECT_EQ(many(Compose<MaybeF, ListF, int>{std::nullopt}), (Compose<MaybeF, ListF, Ints>{std::vector<Ints>{Ints{}}}));
  EXPECT_EQ(many(Backwards<MaybeF, int>{std::nullopt}), (Backwards<MaybeF, Ints>{Ints{}}));
  EXPECT_EQ(some(Backwards<ListF, int>{{}}), (Backwards<ListF, Ints>{{}}));
  EXPECT_EQ(many(Reverse<MaybeF, int>{std::nullopt}), (Reverse<MaybeF, Ints>{Ints{}}));
  using Li = Lift<MaybeF, int>;
  using LiL = Lift<MaybeF, Ints>;
  // For a failing operand many ends in the pure case with an empty list, while some stays in the
  // other case as a failure.
  EXPECT_EQ(many(Li::Other(std::nullopt)), LiL::Pure(Ints{}));
  EXPECT_EQ(some(Li::Other(std::nullopt)), LiL::Other(std::nullopt));
  EXPECT_EQ(some(ZipList<int>{}), ZipList<Ints>{});
  EXPECT_EQ(many(ZipList<int>{}), (ZipList<Ints>{{}, Ints{}}));  // the endless list of []
  using Pr = functor::Product<MaybeF, ListF, int>;
  using PrL = functor::Product<MaybeF, ListF, Ints>;
  // Each component repeats by itself: the optional side gives an empty list, the list side a
  // single empty list.
  EXPECT_EQ(many(Pr{std::nullopt, {}}), (PrL{Ints{}, {Ints{}}}));
}

TEST(SomeMany, OptionalMonoidsApplyAsTheirOptionalValue) {
  EXPECT_EQ(pure<FirstMF>(1), monoid::First<int>{1});
  auto add = [](int a, int b) { return a + b; };
  // Application works on the contents, giving 1 + 2, rather than choosing the last operand as the
  // monoid would.
  EXPECT_EQ(liftA2(add, monoid::Last<int>{1}, monoid::Last<int>{2}), monoid::Last<int>{3});
  // An empty operand empties the result, although combining the same two as monoids would keep the
  // 1.
  EXPECT_EQ(liftA2(add, monoid::First<int>{1}, monoid::First<int>{}), monoid::First<int>{});
  EXPECT_EQ(bind(monoid::First<int>{4}, [](int x) { return monoid::First<int>{x * 2}; }), monoid::First<int>{8});
  // The states 0, 1 and 2 each go on with the next number through Left; at 3 the step answers
  // Right, which ends the loop with 3.
  EXPECT_EQ(loop([](int x) { return monoid::Last<Step<int, int>>{x < 3 ? Step<int, int>(Left(x + 1)) : Step<int, int>(Right(x))}; }, 0),
            monoid::Last<int>{3});
}

}  // namespace

}  // namespace some_many_test
