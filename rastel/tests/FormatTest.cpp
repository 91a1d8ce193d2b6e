/*
 * Checks number formats and their combinators in both directions, printing with formatShow or
 * showNumber and reading with formatParseM. Most reads run in ResultF, whose failures keep their
 * text, and outcome flattens the result to one string, so that values and failure messages can
 * stand side by side in a table. MaybeF serves where the message does not matter. Besides fixed
 * cases, the tests count printer copies, compare the default sequence methods with the format's
 * own, round-trip random numbers from a fixed seed and show where the parse work limit stops a
 * reading.
 */
#include <Data/Format.hpp>
#include <platform/Fixed.hpp>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Data::Format;
using platform::Integer;
using platform::MaybeF;
using platform::Pico;
using platform::Unit;

/// A failure-capable result that keeps the failure's text.
struct ResultF {
  template <class A>
  using ap = platform::Either<std::string, A>;
};

}  // namespace

namespace platform {
// These specialisations must come before parse, which instantiates formatParseM with ResultF.
// Mapping, applying and binding are inherited from EitherF; only failing is written here.
template <>
struct Functor<ResultF> : Functor<EitherF<std::string>> {};
template <>
struct Applicative<ResultF> : Applicative<EitherF<std::string>> {};
template <>
struct Monad<ResultF> : Monad<EitherF<std::string>> {};
template <>
struct MonadFail<ResultF> {
  template <class A>
  static Either<std::string, A> fail(const std::string& text) {
    // Left is where outcome looks for the message, so the runner's text reaches the expectations
    // unchanged.
    return Left(text);
  }
};
}  // namespace platform

namespace {

template <class T>
platform::Either<std::string, T> parse(const Format<T>& f, std::u32string_view in) {
  return formatParseM<ResultF>(f, in);
}
/// The value read, or the failure text.
template <class T>
std::string outcome(const Format<T>& f, std::u32string_view in) {
  auto r = parse(f, in);
  // The "= " prefix keeps a value from being mistaken for a failure message. r.right() is touched
  // only once isRight() has held.
  return r.isRight() ? "= " + platform::show(r.right()) : r.left();
}

Format<Integer> intF(SignOption s, std::optional<std::int64_t> n = std::nullopt) { return integerFormat<Integer>(s, n); }

// Without a digit count a run may have any length but zero; with a count of 3 it must be exactly
// three digits, so both 12 and 0123 fail. NegSign makes a minus optional, while PosNegSign demands
// a sign even on zero. The whole input must be used, which is why a trailing newline fails, and
// the message quotes it escaped.
TEST(FormatRunners, IntegerReadingsUnderEachSignOption) {
  struct Case {
    SignOption sign;
    std::optional<std::int64_t> digits;
    std::u32string in;
    std::string want;
  } cases[] = {
      {SignOption::NoSign, {}, U"12", "= 12"},
      {SignOption::NoSign, {}, U"-12", "no parse of \"-12\""},
      {SignOption::NegSign, {}, U"-12", "= -12"},
      {SignOption::NegSign, {}, U"12", "= 12"},
      {SignOption::PosNegSign, {}, U"12", "no parse of \"12\""},
      {SignOption::PosNegSign, {}, U"+12", "= 12"},
      {SignOption::PosNegSign, {}, U"-0", "= 0"},
      {SignOption::NoSign, 3, U"012", "= 12"},
      {SignOption::NoSign, 3, U"12", "no parse of \"12\""},
      {SignOption::NoSign, 3, U"0123", "no parse of \"0123\""},
      {SignOption::NoSign, {}, U"", "no parse of \"\""},
      {SignOption::NoSign, {}, U"1\n", "no parse of \"1\\n\""},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(intF(c.sign, c.digits), c.in), c.want) << platform::show(c.in);
  // The same kind of failure in MaybeF is an empty optional, with no text.
  EXPECT_EQ(formatParseM<MaybeF>(intF(SignOption::NoSign), U"x"), std::nullopt);
}

// When printing, the digit count is a minimum, unlike in reading: at 3, 5 becomes 005 but 12345
// stays whole. The minus is not counted, so -5 gives -005. A negative number under NoSign has no
// printed form and yields nullopt.
TEST(FormatRunners, NumberPrinting) {
  struct Case {
    SignOption sign;
    std::optional<std::int64_t> digits;
    Integer x;
    std::optional<std::u32string> want;
  } cases[] = {
      {SignOption::NoSign, 3, 5, U"005"},      {SignOption::NegSign, 3, -5, U"-005"},
      {SignOption::NoSign, 3, 12345, U"12345"}, {SignOption::PosNegSign, {}, 0, U"+0"},
      {SignOption::NoSign, {}, -1, std::nullopt}, {SignOption::NegSign, 0, 7, U"7"},
  };
  for (const Case& c : cases) EXPECT_EQ(showNumber(c.sign, c.digits, c.x), c.want) << platform::show(c.x);
  // formatShow has no optional to return, so a value without a printed form raises an error.
  // FAIL() is reached only if nothing was thrown.
  try {
    formatShow(intF(SignOption::NoSign), Integer(-3));
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "formatShow: bad value");
    // ASSERT rather than EXPECT: the test has to stop here if there is no call site, since the
    // next line dereferences it.
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", "rastel", "Data.Format", "src/Data/Format", 89, 16, 89, 21}));
  }
}

TEST(FormatRunners, DecimalsAndFixedPoint) {
  // Pico counts are units of 10^-12, so 12'500'000'000'000 is 12.5. Trailing zeros are dropped,
  // and a whole number prints without a point. The value of minus one count keeps its sign
  // although its whole part is 0.
  const auto dec = decimalFormat<Pico>(SignOption::NegSign, std::nullopt);
  EXPECT_EQ(formatShow(dec, Pico::fromCount(12'500'000'000'000)), U"12.5");
  EXPECT_EQ(formatShow(dec, Pico(3)), U"3");
  EXPECT_EQ(formatShow(dec, -Pico::fromCount(1)), U"-0.000000000001");
  // Point and comma are both read as the decimal mark, but printing uses the point.
  for (const char32_t* in : {U"1.5", U"1,5"})
    EXPECT_EQ(formatParseM<MaybeF>(dec, in), Pico::fromCount(1'500'000'000'000)) << platform::show(std::u32string(in));
  // A decimal mark needs at least one digit after it.
  EXPECT_EQ(outcome(dec, U"1."), "no parse of \"1.\"");
  // The count pads the whole part only, hence two zeros before the point and a single digit after
  // it.
  EXPECT_EQ(formatShow(decimalFormat<double>(SignOption::NoSign, 2), 0.5), U"00.5");

  // A fraction read into an integer type is a reading; its value cannot be made.
  const auto intDec = decimalFormat<std::int64_t>(SignOption::NoSign, std::nullopt);
  EXPECT_THROW(formatParseM<MaybeF>(intDec, U"1.5"), platform::Error);
  EXPECT_EQ(formatParseM<MaybeF>(intDec, U"15"), std::optional<std::int64_t>(15));
  // ... but only when the value is used: the dropped reading "1.5" raises nothing.
  EXPECT_EQ(formatParseM<MaybeF>(andLeft(intDec, literalFormat(U".5")), U"1.5"), std::optional<std::int64_t>(1));

  // Machine integers at their limits: the sign is applied with the type's
  // wrapping arithmetic, as the digits are read with it.
  const auto int64 = integerFormat<std::int64_t>(SignOption::NegSign, std::nullopt);
  // Digits accumulate modulo 2^64. 9223372036854775808 is 2^63, which wraps to INT64_MIN, and
  // negating that gives INT64_MIN again, so the first row comes out right. 18446744073709551616 is
  // 2^64 and wraps to 0.
  const std::pair<std::u32string, std::int64_t> limits[] = {
      {U"-9223372036854775808", INT64_MIN},
      {U"9223372036854775807", INT64_MAX},
      {U"-9223372036854775807", -INT64_MAX},
      {U"9223372036854775808", INT64_MIN},
      {U"-18446744073709551616", 0},
  };
  for (const auto& [in, want] : limits)
    EXPECT_EQ(formatParseM<MaybeF>(int64, in), std::optional<std::int64_t>(want)) << platform::show(in);
  EXPECT_EQ(formatShow(int64, INT64_MIN), U"-9223372036854775808");
  // The printed form of INT64_MIN holds the digits of 2^63, so this round trip depends on the
  // wrapping shown above.
  EXPECT_EQ(formatParseM<MaybeF>(int64, formatShow(int64, INT64_MIN)), std::optional<std::int64_t>(INT64_MIN));
}

TEST(FormatRunners, TrimTrailing) {
  // Zeros at the end go even when there is no point, so 100 becomes 1. A point left alone goes as
  // well, taking .000 to the empty text, while 10. does not end in a zero and is kept as it is.
  const std::pair<std::u32string, std::u32string> cases[] = {
      {U"", U""}, {U".", U""}, {U".500", U".5"}, {U".000", U""}, {U"100", U"1"}, {U"0", U""}, {U"10.", U"10."},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(trimTrailing(in), want) << platform::show(in);
}

TEST(FormatCombinators, TablesSpecialCasesAndChoices) {
  // The two texts overlap on purpose. Both values can be printed, but reading ab fails while a
  // reads as 1: an entry that begins with another entry's text cannot be read back here. A value
  // outside the table has no printed form, and an empty table reads nothing, not even empty input.
  const auto ab = casesFormat<Integer>({{1, U"a"}, {2, U"ab"}});
  EXPECT_EQ(formatShow(ab, Integer(2)), U"ab");
  EXPECT_EQ(outcome(ab, U"ab"), "no parse of \"ab\"");
  EXPECT_EQ(outcome(ab, U"a"), "= 1");
  EXPECT_EQ(outcome(casesFormat<Integer>({}), U""), "no parse of \"\"");
  EXPECT_THROW(formatShow(ab, Integer(3)), platform::Error);

  const auto num = intF(SignOption::NoSign);
  // specialCaseFormat adds a reading beside those of the base format, so a text the base also
  // accepts becomes ambiguous, even with equal values. The Show variant changes printing alone,
  // which leaves 0 with its single reading.
  EXPECT_EQ(outcome(specialCaseFormat<Integer>({0, U"0"}, num), U"0"), "multiple parses of \"0\"");
  EXPECT_EQ(outcome(specialCaseShowFormat<Integer>({0, U"zero"}, num), U"0"), "= 0");
  EXPECT_EQ(formatShow(specialCaseShowFormat<Integer>({0, U"zero"}, num), Integer(0)), U"zero");
  EXPECT_EQ(outcome(specialCaseFormat<Integer>({0, U"none"}, num), U"none"), "= 0");

  // The default 7 is printed as nothing and read from nothing. Nesting two such formats lets both
  // 7 and 1 claim the empty text, so the last read is ambiguous.
  const auto opt = optionalFormat<Integer>(7, num);
  EXPECT_EQ(formatShow(opt, Integer(7)), U"");
  EXPECT_EQ(outcome(opt, U""), "= 7");
  EXPECT_EQ(outcome(opt, U"8"), "= 8");
  EXPECT_EQ(outcome(optionalFormat<Integer>(7, optionalFormat<Integer>(1, num)), U""), "multiple parses of \"\"");

  // Both sides are tried and neither is preferred: 5 reads as a Left and as a Right, which counts
  // as two parses. With a literal on one side the inputs do not overlap and the result names the
  // side that matched.
  const auto both = orEither(num, num);
  EXPECT_EQ(outcome(both, U"5"), "multiple parses of \"5\"");
  EXPECT_EQ(formatShow(both, platform::Either<Integer, Integer>(platform::Right(Integer(4)))), U"4");
  const auto lit = literalFormat(U"T");
  EXPECT_EQ(outcome(orEither(lit, num), U"T"), "= Left ()");
  EXPECT_EQ(outcome(lit, U"t"), "no parse of \"t\"");
  // pVoid has no reading at all, in contrast to pUnit, which stands for the empty text.
  EXPECT_FALSE(formatParseM<MaybeF>(pVoid<FormatF>(), U"").has_value());
}

// Signs are read as 1 or -1. Zero prints just as 1 does, so it would read back as 1, and 2 has no
// printed form in the mandatory format.
TEST(FormatCombinators, Signs) {
  const auto opt = optionalSignFormat<Integer>();
  const auto mand = mandatorySignFormat<Integer>();
  struct Case {
    const Format<Integer>* f;
    std::u32string in;
    std::string want;
  } reads[] = {
      {&opt, U"+", "= 1"}, {&opt, U"-", "= -1"}, {&opt, U"", "= 1"},
      {&mand, U"+", "= 1"}, {&mand, U"-", "= -1"}, {&mand, U"", "no parse of \"\""},
  };
  for (const Case& c : reads) EXPECT_EQ(outcome(*c.f, c.in), c.want) << platform::show(c.in);
  EXPECT_EQ(formatShow(opt, Integer(1)), U"");
  EXPECT_EQ(formatShow(opt, Integer(0)), U"");
  EXPECT_EQ(formatShow(opt, Integer(-1)), U"-");
  EXPECT_EQ(formatShow(mand, Integer(0)), U"+");
  EXPECT_THROW(formatShow(mand, Integer(2)), platform::Error);
}

TEST(FormatCombinators, FiltersRangesAndMaps) {
  // The range holds in both directions. Each of 13, 00 and 01 satisfies the two-digit count, so it
  // is the range that rejects the first two.
  const auto month = clipFormat<Integer>({1, 12}, intF(SignOption::NoSign, 2));
  EXPECT_EQ(formatShow(month, Integer(12)), U"12");
  for (int bad : {0, 13}) EXPECT_THROW(formatShow(month, Integer(bad)), platform::Error);
  EXPECT_EQ(outcome(month, U"13"), "no parse of \"13\"");
  EXPECT_EQ(outcome(month, U"00"), "no parse of \"00\"");
  EXPECT_EQ(outcome(month, U"01"), "= 1");

  const auto even = filterFormat([](const Integer& x) { return x.isEven(); }, intF(SignOption::NoSign));
  EXPECT_EQ(outcome(even, U"3"), "no parse of \"3\"");
  EXPECT_EQ(formatShow(even, Integer(4)), U"4");

  // The first function runs after reading and may refuse the number, the second runs before
  // printing. Reading 8 gives 4, 7 is odd and therefore no parse, and printing 21 writes 42.
  const auto half = mapMFormat(
      [](const Integer& x) { return x.isEven() ? std::optional<Integer>(Integer::quot(x, 2)) : std::nullopt; },
      [](const Integer& x) { return std::optional<Integer>(x * Integer(2)); }, intF(SignOption::NoSign));
  EXPECT_EQ(outcome(half, U"8"), "= 4");
  EXPECT_EQ(outcome(half, U"7"), "no parse of \"7\"");
  EXPECT_EQ(formatShow(half, Integer(21)), U"42");

  enum class Colour { Red, Green, Blue };
  // Enumerators travel as their numbers counted from 0: Blue is 2 and Green is 1.
  const auto colour = enumMap<Colour>(integerFormat<std::int64_t>(SignOption::NoSign, 1));
  EXPECT_EQ(formatParseM<MaybeF>(colour, U"2"), Colour::Blue);
  EXPECT_EQ(formatShow(colour, Colour::Green), U"1");
}

TEST(FormatCombinators, Sequences) {
  const auto two = intF(SignOption::NoSign, 2);
  // andLeft prints the colon and drops its unit value, so hm handles a plain pair of numbers. The
  // fixed count of two makes 7:05 unreadable.
  const auto hm = andBoth(andLeft(two, literalFormat(U":")), two);
  EXPECT_EQ(formatShow(hm, std::pair<Integer, Integer>(7, 5)), U"07:05");
  EXPECT_EQ(outcome(hm, U"07:05"), "= (7,5)");
  EXPECT_EQ(outcome(hm, U"7:05"), "no parse of \"7:05\"");
  const auto tagged = andRight(literalFormat(U"#"), intF(SignOption::NegSign));
  EXPECT_EQ(formatShow(tagged, Integer(-3)), U"#-3");
  EXPECT_EQ(outcome(tagged, U"#-3"), "= -3");
  EXPECT_EQ(formatShow(pUnit<FormatF>(), platform::unit), U"");
  // Two unbounded runs split the digits every way.
  EXPECT_EQ(outcome(andBoth(intF(SignOption::NoSign), intF(SignOption::NoSign)), U"123"),
            "multiple parses of \"123\"");
  // andBoth, unlike andLeft, keeps the literal's unit in the pair.
  EXPECT_EQ(formatShow(andBoth(two, literalFormat(U"!")), std::pair<Integer, Unit>(3, platform::unit)), U"03!");
}

TEST(FormatCombinators, CombiningSharesThePartsPrinters) {
  // Each combinator keeps its parts' printers; building a chain must share
  // them, not copy every printer below each new link (which made building
  // n links take n^2 copies).
  struct Counting {
    int* copies;
    Counting(int* c) : copies(c) {}
    // Declaring this constructor suppresses the implicit move constructor, so a move of the
    // printer is counted too. All copies point at the one counter in the test.
    Counting(const Counting& o) : copies(o.copies) { ++*copies; }
    std::optional<std::u32string> operator()(const Unit&) const { return U"x"; }
  };
  int copies = 0;
  Format<Unit> f(Counting(&copies), platform::Functor<platform::ReadPF>::fmap([](const std::u32string&) { return platform::unit; },
                                                                              platform::readp::string(U"x")));
  // Taken after construction, because handing the printer to the format may itself copy it; only
  // later copies matter.
  const int afterBuild = copies;
  // Each round puts one dash in front and wraps f with a pUnit that prints nothing, so 300 rounds
  // print 300 dashes and then x.
  for (int i = 0; i < 300; ++i) f = andRight(literalFormat(U"-"), andLeft(f, pUnit<FormatF>()));
  EXPECT_EQ(copies, afterBuild);
  EXPECT_EQ(formatShow(f, platform::unit), std::u32string(300, U'-') + U"x");
  EXPECT_EQ(formatParseM<MaybeF>(f, std::u32string(300, U'-') + U"x"), std::optional<Unit>(platform::unit));
}

/// The same operations through the class's default `andRight` and `andLeft`.
struct ViaDefaultsF {
  // ap is the same Format type that FormatF works with, so formats built either way can be given
  // to the same helpers.
  template <class A>
  using ap = Format<A>;
};

}  // namespace

namespace Data::Format {
template <>
struct IsoVariant<ViaDefaultsF> : IsoVariant<FormatF> {};
// Only pUnit and andBoth are supplied, by forwarding to FormatF. andRight and andLeft are
// deliberately absent, so that the inherited defaults are the ones called.
template <>
struct Productish<ViaDefaultsF> : ProductishDefaults<ViaDefaultsF> {
  static Format<Unit> pUnit() { return Productish<FormatF>::pUnit(); }
  template <class A, class B>
  static Format<std::pair<A, B>> andBoth(const Format<A>& a, const Format<B>& b) {
    return Productish<FormatF>::andBoth(a, b);
  }
};
}  // namespace Data::Format

namespace {

TEST(FormatCombinators, DefaultsAgreeWithTheOwnMethods) {
  static_assert(IsProductish<FormatF> && IsSummish<FormatF> && IsProductish<ViaDefaultsF>);
  const auto num = intF(SignOption::NegSign);
  const auto lit = literalFormat(U"=");
  const auto right = Productish<ViaDefaultsF>::andRight(lit, num);
  const auto left = Productish<ViaDefaultsF>::andLeft(num, lit);
  // One input that only right reads, one that neither reads for want of a number, and one that
  // only left reads. Comparing outcomes covers the failure texts as well as the values.
  for (std::u32string in : {U"=-4", U"=", U"-4="}) {
    EXPECT_EQ(outcome(right, in), outcome(andRight(lit, num), in));
    EXPECT_EQ(outcome(left, in), outcome(andLeft(num, lit), in));
  }
  EXPECT_EQ(formatShow(right, Integer(9)), U"=9");
  EXPECT_EQ(formatShow(left, Integer(9)), U"9=");
}

TEST(FormatRoundTrips, RandomNumbersPrintAndReadBack) {
  // The fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 rng(50);
  const SignOption signs[] = {SignOption::NegSign, SignOption::PosNegSign};
  for (int i = 0; i < 300; ++i) {
    const SignOption s = signs[i % 2];
    // A digit count reads exactly that many digits, so the values stay below 10^count.
    const std::optional<std::int64_t> digits = i % 3 == 0 ? std::nullopt : std::optional<std::int64_t>(4);
    // The shift by 0 to 59 bits keeps the sign and varies the size, giving short numbers as well
    // as ones near the 64-bit limits.
    const auto x = static_cast<std::int64_t>(rng()) >> (rng() % 60);
    const auto ints = integerFormat<std::int64_t>(s, std::nullopt);
    ASSERT_EQ(formatParseM<MaybeF>(ints, formatShow(ints, x)), x);
    // The square can need about twice the bits of x, which takes it beyond 64-bit arithmetic. It
    // is negated on even rounds, those using NegSign.
    const Integer big = Integer(x) * Integer(x) * Integer(i % 2 ? 1 : -1);
    const auto bigs = integerFormat<Integer>(s, std::nullopt);
    ASSERT_EQ(formatParseM<MaybeF>(bigs, formatShow(bigs, big)), big);
    // A count below 10^16 is a value below 10^4, which fits the four digits asked for above.
    const Pico p = Pico::fromCount(Integer(static_cast<std::int64_t>(rng() % 10'000'000'000'000'000)) *
                                   Integer(i % 4 == 1 ? -1 : 1));
    const auto decs = decimalFormat<Pico>(s, digits);
    ASSERT_EQ(formatParseM<MaybeF>(decs, formatShow(decs, p)), p) << platform::show(p);
  }
}

// Three runs over n digits can be split in (n-1)(n-2)/2 ways: 3 for 1234, but 4,495,501 for 3000
// digits. The last check uses the reader directly, which also returns readings of a prefix: two
// runs over 12345 give 1+2+3+4, or 10.
TEST(FormatBounds, AmbiguousDigitRunsStopAtTheWorkLimit) {
  const auto num = intF(SignOption::NoSign);
  const auto three = andBoth(andBoth(num, num), num);
  EXPECT_EQ(outcome(three, U"1234"), "multiple parses of \"1234\"");
  const std::u32string digits(3000, U'7');
  const std::string got = outcome(three, digits);
  // rfind from position 0 tests for a prefix. The message quotes the 3000-digit input, so only its
  // first 60 characters are shown on failure.
  EXPECT_EQ(got.rfind("parse work limit exceeded for \"777", 0), 0u) << got.substr(0, 60);
  // A long input read in one way stays within the budget.
  const auto csv = andBoth(andLeft(num, literalFormat(U",")), num);
  // The comma leaves one possible split, so 6001 characters parse where 3000 ambiguous digits did
  // not.
  const std::u32string longRow = digits + U"," + digits;
  EXPECT_TRUE(parse(csv, longRow).isRight());
  // A range over an unbounded run computes the value of every reading: that
  // work counts too, so a long run of digits meets the budget instead of
  // taking time quadratic in its length.
  const auto month = clipFormat<Integer>({Integer(1), Integer(12)}, num);
  EXPECT_EQ(outcome(month, U"12"), "= 12");
  EXPECT_EQ(outcome(month, U"13"), "no parse of \"13\"");
  const std::string clipped = outcome(month, digits);
  EXPECT_EQ(clipped.rfind("parse work limit exceeded for \"777", 0), 0u) << clipped.substr(0, 60);
  const auto same = mapMFormat([](const Integer& x) { return std::optional<Integer>(x); },
                               [](const Integer& x) { return std::optional<Integer>(x); }, num);
  EXPECT_EQ(outcome(same, U"1234567890"), "= 1234567890");
  // Only the full run is followed by the exclamation mark, yet the map is also worked out for the
  // shorter runs, and that uses up the budget.
  EXPECT_EQ(outcome(andLeft(same, literalFormat(U"!")), digits + U"!").rfind("parse work limit exceeded", 0), 0u);
  // A value computed only after the parse costs nothing against it.
  const auto mapped = isoMap([](const Integer& x) { return x; }, [](const Integer& x) { return x; }, num);
  EXPECT_TRUE(parse(mapped, digits).isRight());
  // Outside a runner the reader is not bounded.
  EXPECT_EQ(platform::readp::run(formatReadP(andBoth(num, num)), U"12345").size(), 10u);
}

}  // namespace
