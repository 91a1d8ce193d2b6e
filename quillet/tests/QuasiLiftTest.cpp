// Lifting values into syntax: the expressions, printed as data, and the
// order in which the parts are lifted.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace S = Language::Haskell::Quillet::Syntax;

namespace quasi_lift_test {

namespace {

// Lifts x twice on one host, plain and typed, and expects the same syntax both times. A mismatch
// is recorded as a failure without stopping the caller, which still gets the text to compare.
template <class T>
std::string lifted(const T& x) {
  S::StandInHost h;
  S::Exp e = S::runQ(h, S::lift(x));
  EXPECT_TRUE(h.requests().empty());  // lifting asks the host nothing
  S::Exp typed = S::runQ(h, S::unTypeCode(S::liftTyped(x)));
  EXPECT_EQ(typed, e);
  return platform::show(e);
}

// A type whose lifting reports, to observe the order of the parts.
struct Noisy {
  std::u32string tag;
};

}  // namespace

}  // namespace quasi_lift_test

template <>
struct S::Lift<quasi_lift_test::Noisy> : S::LiftByExp<quasi_lift_test::Noisy> {
  static S::Q<S::Exp> lift(const quasi_lift_test::Noisy& n) {
    // The warning is sent when the computation runs, not when lift is called, so the host's
    // reports show the order in which the parts were run.
    return S::then(S::reportWarning(n.tag), S::pure(S::Exp(S::VarE{S::mkName(n.tag)})));
  }
};

namespace quasi_lift_test {

TEST(Lift, NumbersKeepTheirValue) {
  EXPECT_EQ(lifted(std::int64_t(-5)), "LitE (IntegerL (-5))");
  EXPECT_EQ(lifted(std::int8_t(-1)), "LitE (IntegerL (-1))");
  // 2^64 - 1 would turn negative in a signed 64-bit value, so this shows that the literal is wide
  // enough.
  EXPECT_EQ(lifted(std::numeric_limits<std::uint64_t>::max()), "LitE (IntegerL 18446744073709551615)");
  EXPECT_EQ(lifted(std::uint8_t(255)), "LitE (IntegerL 255)");
  EXPECT_EQ(lifted(platform::Integer::pow(2, 70)), "LitE (IntegerL 1180591620717411303424)");
  EXPECT_EQ(lifted(2.5), "LitE (RationalL (5 % 2))");
  // Floating values lift as the exact fraction they store, not as 1 % 10: for this double the
  // denominator is 2^55, for the float below it is 2^27.
  EXPECT_EQ(lifted(0.1), "LitE (RationalL (3602879701896397 % 36028797018963968))");
  EXPECT_EQ(lifted(0.1f), "LitE (RationalL (13421773 % 134217728))");
  // 6 / -4 is reduced by 2 and the sign moves to the numerator, giving -3 / 2.
  EXPECT_EQ(lifted(platform::Rational(6, -4)), "LitE (RationalL ((-3) % 2))");
}

TEST(Lift, CharactersStringsAndConstructors) {
  EXPECT_EQ(lifted(U'x'), "LitE (CharL 'x')");
  // A string lifts as a list of characters; liftString is the way to a single StringL literal.
  EXPECT_EQ(lifted(std::u32string(U"ab")), "ListE [LitE (CharL 'a'),LitE (CharL 'b')]");
  EXPECT_EQ(lifted(std::vector<std::int64_t>{}), "ListE []");
  EXPECT_EQ(platform::show(S::runQIO(S::liftString(U"ab"))), "LitE (StringL \"ab\")");
  EXPECT_EQ(lifted(true), "ConE Tolvane.Types.True");
  EXPECT_EQ(lifted(false), "ConE Tolvane.Types.False");
  EXPECT_EQ(lifted(platform::unit), "ConE Tolvane.Tuple.()");
  EXPECT_EQ(lifted(std::optional<std::int64_t>(1)), "AppE (ConE Tolvane.Maybe.Just) (LitE (IntegerL 1))");
  EXPECT_EQ(lifted(std::optional<std::int64_t>()), "ConE Tolvane.Maybe.Nothing");
  using E = platform::Either<std::int64_t, char32_t>;
  EXPECT_EQ(lifted(E(platform::Left(std::int64_t(3)))), "AppE (ConE Data.Either.Left) (LitE (IntegerL 3))");
  EXPECT_EQ(lifted(E(platform::Right(U'c'))), "AppE (ConE Data.Either.Right) (LitE (CharL 'c'))");
  EXPECT_EQ(lifted(platform::NonEmpty<std::int64_t>{1, {2}}),
            "InfixE (Just (LitE (IntegerL 1))) (ConE Tolvane.Base.:|) (Just (ListE [LitE (IntegerL 2)]))");
  EXPECT_EQ(lifted(platform::NonEmpty<std::int64_t>{1, {}}),
            "InfixE (Just (LitE (IntegerL 1))) (ConE Tolvane.Base.:|) (Just (ListE []))");
}

// NonEmpty's tail lifts as the list of its own elements, also where it
// shares a longer array.
TEST(Lift, SharedTailsAsLists) {
  using N = platform::NonEmpty<std::int64_t>;
  const N whole{0, {1, 2}};
  // suffix(1) of 0 :| [1, 2] is 1 :| [2], so a lift that ignored the offset into a shared array
  // would give the wrong tail.
  EXPECT_EQ(lifted(whole.suffix(1)), lifted(N{1, {2}}));
  EXPECT_EQ(lifted(whole.tail.slice(1)), "ListE [LitE (IntegerL 2)]");
  EXPECT_EQ(lifted(std::pair<bool, N>{true, whole.suffix(2)}), lifted(std::pair<bool, N>{true, N{2, {}}}));
}

TEST(Lift, TuplesAndSums) {
  EXPECT_EQ(lifted(std::pair<std::int64_t, char32_t>{1, U'a'}),
            "TupE [Just (LitE (IntegerL 1)),Just (LitE (CharL 'a'))]");
  EXPECT_EQ(lifted(std::tuple<int, int, int, int, int, int, int>{1, 2, 3, 4, 5, 6, 7}),
            "TupE [Just (LitE (IntegerL 1)),Just (LitE (IntegerL 2)),Just (LitE (IntegerL 3)),Just (LitE (IntegerL "
            "4)),Just (LitE (IntegerL 5)),Just (LitE (IntegerL 6)),Just (LitE (IntegerL 7))]");
  EXPECT_EQ(lifted(std::tuple<int, std::vector<int>>{1, {2}}),
            "TupE [Just (LitE (IntegerL 1)),Just (ListE [LitE (IntegerL 2)])]");
  EXPECT_EQ(lifted(S::UnboxedTuple<std::int64_t>{{5}}), "UnboxedTupE [Just (LitE (IntegerL 5))]");
  // Without components there is no UnboxedTupE; the constructor's name is used instead.
  EXPECT_EQ(lifted(S::UnboxedTuple<>{}), "ConE Tolvane.Tuple.(##)");
  // The two numbers are the alternative's position, counted from 1, and the number of
  // alternatives: char32_t is the second of two. Index 0 of seven below therefore prints as 1 7
  // and index 6 as 7 7.
  EXPECT_EQ(lifted(S::UnboxedSum<int, char32_t>{U'x'}), "UnboxedSumE (LitE (CharL 'x')) 2 2");
  using Seven = S::UnboxedSum<int, bool, char32_t, double, float, std::int8_t, std::uint8_t>;
  EXPECT_EQ(lifted(Seven{Seven::Alternatives(std::in_place_index<0>, 1)}), "UnboxedSumE (LitE (IntegerL 1)) 1 7");
  EXPECT_EQ(lifted(Seven{Seven::Alternatives(std::in_place_index<6>, std::uint8_t(9))}), "UnboxedSumE (LitE (IntegerL 9)) 7 7");
}

TEST(Lift, PrimitiveValuesAndBytes) {
  EXPECT_EQ(lifted(S::IntPrim{-2}), "LitE (IntPrimL (-2))");
  EXPECT_EQ(lifted(S::WordPrim{std::numeric_limits<std::uint64_t>::max()}), "LitE (WordPrimL 18446744073709551615)");
  EXPECT_EQ(lifted(S::DoublePrim{2.5}), "LitE (DoublePrimL (5 % 2))");
  EXPECT_EQ(lifted(S::FloatPrim{0.5f}), "LitE (FloatPrimL (1 % 2))");
  EXPECT_EQ(lifted(S::CharPrim{U'z'}), "LitE (CharPrimL 'z')");
  const std::uint8_t text[] = {97, 98, 0, 99};
  // The bytes are read up to the first zero, so 99 is left out, and starting at the zero itself
  // gives an empty literal. The array must hold a zero for the read to end.
  EXPECT_EQ(lifted(S::AddrPrim{text}), "LitE (StringPrimL [97,98])");
  EXPECT_EQ(lifted(S::AddrPrim{text + 2}), "LitE (StringPrimL [])");

  S::ByteArray array{{1, 2, 3}};
  S::Exp e = S::runQIO(S::lift(array));
  // The expected tree is addrToByteArray applied to the length and then to the bytes, so the outer
  // AppE holds the literal and the inner one the function and the length. The ASSERT checks stop
  // the test before a null pointer is followed.
  const S::AppE* outer = e.as<S::AppE>();
  ASSERT_NE(outer, nullptr);
  const S::AppE* inner = outer->fun.as<S::AppE>();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->fun, S::Exp(S::VarE{S::addrToByteArrayName()}));
  EXPECT_EQ(inner->arg, S::Exp(S::LitE{S::IntegerL{3}}));
  const S::BytesPrimL* lit = outer->arg.as<S::LitE>()->lit.as<S::BytesPrimL>();
  ASSERT_NE(lit, nullptr);
  EXPECT_EQ(lit->bytes.bytesOffset(), 0u);
  EXPECT_EQ(lit->bytes.bytesSize(), 3u);
  array.bytes[0] = 9;  // the literal holds its own copy
  // Calling the named function on the literal's bytes rebuilds the array as it was before the
  // change above.
  EXPECT_EQ(S::addrToByteArray(3, lit->bytes.data()), (S::ByteArray{{1, 2, 3}}));
  EXPECT_EQ(S::showName(S::addrToByteArrayName()), U"Language.Haskell.Quillet.Syntax.addrToByteArray");
  EXPECT_EQ(S::namePackage(S::addrToByteArrayName()), std::optional<std::u32string>(U"quillet"));

  S::Exp empty = S::runQIO(S::lift(S::ByteArray{}));
  EXPECT_EQ(empty.as<S::AppE>()->arg.as<S::LitE>()->lit.as<S::BytesPrimL>()->bytes.bytesSize(), 0u);
}

TEST(Lift, PartsAreLiftedFirstToLast) {
  S::StandInHost h;
  // One host serves all three calls, so the tags add up across a vector, a tuple and a NonEmpty,
  // whose head f must come before its tail g.
  S::runQ(h, S::lift(std::vector<Noisy>{{U"a"}, {U"b"}}));
  S::runQ(h, S::lift(std::tuple<Noisy, Noisy, Noisy>{{U"c"}, {U"d"}, {U"e"}}));
  S::runQ(h, S::lift(platform::NonEmpty<Noisy>{{U"f"}, {{U"g"}}}));
  std::u32string order;
  for (const auto& [isError, text] : h.reports()) order += text;
  EXPECT_EQ(order, U"abcdefg");
}

}  // namespace quasi_lift_test
