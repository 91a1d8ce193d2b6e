/*
 * Tests reading as the inverse of showing, and the behaviour of readers on text that is malformed,
 * ambiguous, deeply nested or costly. Small types with their own Read specializations stand in for
 * user code; they build on the same helpers (parens, readCon, readRecord, readInfixCon) that a
 * library type would use. The unnamed namespace is closed and reopened around some of them,
 * because a specialization of platform::Read cannot be defined inside it. Successful reads are
 * compared by value, failures by error text through errorOf, and reads or readsPrec is used where
 * the number of parses or the unread rest matters.
 */
#include <platform/Read.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

using platform::Integer;
using platform::Parses;
using platform::Rational;
using platform::read;
using platform::ReadCursor;
using platform::reads;

// A small type with constructor and record notation, as another library
// would write its reader.
struct Shape {
  int kind = 0;  // 0: Dot, 1: Circle r, 2: Rect {w, h}
  // The radius of a Circle or the w of a Rect; it stays 0 for Dot.
  std::int64_t a = 0;
  // The h of a Rect, empty for the other kinds. Equality compares all three fields, so a reader
  // must leave the unused ones at their defaults.
  std::optional<std::int64_t> b;
  friend bool operator==(const Shape&, const Shape&) = default;
};

template <>
struct platform::Show<Shape> {
  static void showsPrec(std::string& o, int p, const Shape& s) {
    if (s.kind == 0) return showCon(o, p, "Dot");
    if (s.kind == 1) return showCon(o, p, "Circle", s.a);
    showRecord(o, p, "Rect", field("w", s.a), field("h", s.b));
  }
};
template <>
struct platform::Read<Shape> {
  static Parses<Shape> readsPrec(int p, ReadCursor at) {
    return parens<Shape>(p, at, [](int p, ReadCursor c) {
      // The three forms start with different names, so at most one of them matches a given text
      // and a Shape has no ambiguous reading.
      return choice<Shape>(
          p, c, [](int p, ReadCursor c) { return readCon<Shape>(p, c, "Dot", [] { return Shape{}; }); },
          [](int p, ReadCursor c) {
            return readCon<Shape, std::int64_t>(p, c, "Circle", [](std::int64_t r) { return Shape{1, r, {}}; });
          },
          [](int p, ReadCursor c) {
            // The names pair up with the field types by position, and the text must keep that
            // order: "Rect {h = Nothing, w = 1}" is rejected.
            return readRecord<Shape, std::int64_t, std::optional<std::int64_t>>(
                p, c, "Rect", {"w", "h"}, [](std::int64_t w, std::optional<std::int64_t> h) {
                  return Shape{2, w, h};
                });
          });
    });
  }
};

// A recursive type, for nesting bounds: "S (S (S Z))".
struct Peano {
  // Null for Z. The pointer is what lets the type contain itself.
  std::shared_ptr<Peano> pred;
};
template <>
struct platform::Read<Peano> {
  static Parses<Peano> readsPrec(int p, ReadCursor at) {
    return parens<Peano>(p, at, [](int p, ReadCursor c) {
      Parses<Peano> out = readCon<Peano>(p, c, "Z", [] { return Peano{}; });
      // The field of S is a Peano again, so this reader calls itself once per level of the text;
      // that recursion is what the nesting limit has to stop.
      append(out, readCon<Peano, Peano>(p, c, "S", [](Peano x) { return Peano{std::make_shared<Peano>(x)}; }));
      return out;
    });
  }
};

// A left-nested infix type, "((0 :> 1) :> 2) :> 3": each level's reader
// and the reader of its left operand start at the same parenthesis.
struct Snoc {
  // Null for the innermost value, a bare number.
  std::shared_ptr<const Snoc> init;
  std::int64_t last = 0;
  // Counts the ":>" operators, not the numbers: "0" has length 0 and "(0 :> 1) :> 2" has length 2.
  int length() const { return init ? init->length() + 1 : 0; }
};
template <>
struct platform::Read<Snoc> {
  static Parses<Snoc> readsPrec(int p, ReadCursor at) {
    return parens<Snoc>(p, at, [](int p, ReadCursor c) {
      Parses<Snoc> out;
      // Both forms are tried from the same position. For "0 :> 1" the bare number also parses,
      // leaving " :> 1" unread, and read discards it because the text is not used up.
      for (auto& [x, rest] : platform::readsPrec<std::int64_t>(p, c)) out.emplace_back(Snoc{nullptr, x}, rest);
      append(out, readInfixCon<Snoc, Snoc, std::int64_t>(p, c, 5, ":>", [](Snoc init, std::int64_t x) {
               return Snoc{std::make_shared<const Snoc>(std::move(init)), x};
             }));
      return out;
    });
  }
};

namespace {

// Gives the text of the platform::Error that f throws, or "" when f returns normally, so a
// comparison with "" asserts success. Exceptions of other types pass through and fail the test.
std::string errorOf(auto&& f) {
  try {
    f();
  } catch (const platform::Error& e) {
    return e.text();
  }
  return "";
}

std::string showAt(int p, const auto& v) {
  std::string s;
  platform::showsPrec(s, p, v);
  return s;
}

/// read (show x) == x, and the text at precedence 11 reads at 11 and is
/// rejected there without parentheses when it needed them.
template <class T>
void roundTrip(const T& v) {
  const std::string text = platform::show(v);
  SCOPED_TRACE(text);
  EXPECT_EQ(read<T>(text), v);
  // Level 11 is that of a constructor argument, where a negative number or an applied constructor
  // is printed in parentheses. readsPrec takes UTF-32 here, hence the conversion.
  const std::u32string at11 = platform::fromUtf8(showAt(11, v));
  auto got = platform::readsPrec<T>(11, at11);
  // Exactly one parse is required, so a reader that accepts the same text in two ways fails here
  // even if both values are right.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, v);
  EXPECT_TRUE(got[0].second.empty());
  // Redundant parentheses and white space change nothing.
  EXPECT_EQ(read<T>(" ( (" + text + " ) )\n"), v);
}

// T is named at each call because it cannot be deduced from nested braces such as {{}, {1}}.
template <class T>
void roundTripAll(std::initializer_list<T> vs) {
  for (const T& v : vs) roundTrip(v);
}

TEST(Read, RoundTripsOfStandardTypes) {
  roundTripAll<bool>({false, true});
  roundTripAll<std::int8_t>({-128, -1, 0, 127});
  roundTripAll<std::uint8_t>({0, 255});
  roundTripAll<std::int16_t>({-32768, 32767});
  roundTripAll<std::uint16_t>({65535});
  roundTripAll<std::int32_t>({std::numeric_limits<std::int32_t>::min(), -5, 7});
  roundTripAll<std::uint32_t>({4294967295u});
  // The minimum is printed as a minus and 9223372036854775808, which is one more than the largest
  // value of the type, so the digits alone do not fit.
  roundTripAll<std::int64_t>({std::numeric_limits<std::int64_t>::min(), -1, 0,
                              std::numeric_limits<std::int64_t>::max()});
  roundTripAll<std::uint64_t>({0, std::numeric_limits<std::uint64_t>::max()});
  roundTripAll<Integer>({Integer(0), Integer(-7), Integer::pow(Integer(10), 40), -Integer::pow(Integer(3), 90)});
  roundTripAll<Rational>({Rational(0), Rational(Integer(-3), Integer(4)), Rational(Integer(6), Integer(-4)),
                          Rational(Integer::pow(Integer(2), 70), Integer(3))});
  roundTripAll<char32_t>({U'a', U'\'', U'"', U'\\', 0, 14, 127, 0xE9, 0xD800, 0x10FFFF, U' '});
  // Some strings need a separator when shown: U+00C8 before "1" would run into a longer decimal
  // escape, and 14 before "H" would read as \SOH. The literal U"\x0e" U"A" is split so that A is
  // not taken as a hexadecimal digit, and the one holding a NUL gives its length, since it would
  // otherwise end there.
  roundTripAll<std::u32string>({U"", U"a\"b", U"\u00c81", U"\x0eH", U"\x0e" U"A", U"\x7f\\", U"\a\b\t\n\v\f\r",
                                U"caf\u00e9", std::u32string(U"\0" U"1", 2), U"\U0010FFFF9"});
  roundTripAll<platform::Unit>({platform::unit});
  roundTripAll<platform::Ordering>({platform::Ordering::LT, platform::Ordering::EQ, platform::Ordering::GT});
  roundTripAll<std::vector<std::int64_t>>({{}, {1}, {-1, 2, -3}});
  roundTripAll<std::vector<std::vector<bool>>>({{}, {{}}, {{true}, {false, true}}});
  roundTripAll<std::vector<char32_t>>({{}, {U'a', U'"'}});
  roundTripAll<std::pair<std::int64_t, std::u32string>>({{-1, U"x"}, {0, U""}});
  roundTripAll<std::tuple<bool, std::int8_t, std::optional<int>>>({{true, -3, std::nullopt}, {false, 4, 5}});
  roundTripAll<std::optional<std::int64_t>>({std::nullopt, 3, -3});
  // Tells the two empty levels apart: the first value is Nothing, the second is Just Nothing.
  roundTripAll<std::optional<std::optional<int>>>({std::nullopt, std::optional<int>(), std::optional<int>(-2)});
  using E = platform::Either<std::int64_t, std::u32string>;
  roundTripAll<E>({E(platform::Left(std::int64_t{-4})), E(platform::Right(std::u32string(U"r")))});
  roundTripAll<std::vector<E>>({{E(platform::Left(std::int64_t{1})), E(platform::Right(std::u32string()))}});
  roundTripAll<platform::NonEmpty<std::int64_t>>({{-1, {}}, {1, {-2, 3}}});
  roundTripAll<std::optional<platform::NonEmpty<std::int64_t>>>({platform::NonEmpty<std::int64_t>{1, {2}}});
  roundTripAll<Shape>({Shape{}, Shape{1, -5, {}}, Shape{2, 3, std::nullopt}, Shape{2, -3, -4}});
  roundTripAll<std::vector<std::optional<Shape>>>({{Shape{1, 2, {}}, std::nullopt, Shape{2, 0, 1}}});
}

// NonEmpty's tail reads as a list; a record holding a non-empty list reads
// back equal to one whose tail shares a longer array.
TEST(Read, SharedTailsReadAsLists) {
  using N = platform::NonEmpty<std::int64_t>;
  roundTripAll<platform::SharedVector<std::int64_t>>({{}, {1}, {-1, 2, -3}});
  const N whole{1, {2, 3, 4}};
  // suffix(2) skips two elements of 1, 2, 3, 4 and leaves 3 :| [4], whose tail is part of the
  // longer array.
  const std::pair<bool, N> record{true, whole.suffix(2)};
  EXPECT_EQ((read<std::pair<bool, N>>("(True, 3 :| [4])")), record);
  EXPECT_EQ(read<platform::SharedVector<char32_t>>("\"ab\""), (platform::SharedVector<char32_t>{U'a', U'b'}));
  roundTripAll<std::pair<bool, N>>({record, {false, whole.suffix(3)}});
}

TEST(Read, FloatingRoundTrips) {
  // The extremes are the smallest subnormal, the smallest normal and the largest finite double.
  for (double d : {0.0, -0.0, 0.1, 1.0, -2.5, 1e7, 1.0e-2, 123456.789, 1e300, 4.9406564584124654e-324,
                   2.2250738585072014e-308, 1.7976931308623157e308, std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    const std::string text = platform::show(d);
    SCOPED_TRACE(text);
    const double back = read<double>(text);
    EXPECT_EQ(back, d);
    // -0.0 == 0.0 holds, so the comparison of values alone would miss a lost sign.
    EXPECT_EQ(std::signbit(back), std::signbit(d));
    auto at11 = platform::readsPrec<double>(11, platform::fromUtf8(showAt(11, d)));
    ASSERT_EQ(at11.size(), 1u);
    EXPECT_EQ(at11[0].first, d);
  }
  for (float f : {0.0f, -0.0f, 0.1f, 3.4028235e38f, 1.0e-45f, -7.25f, std::numeric_limits<float>::infinity()}) {
    const std::string text = platform::show(f);
    SCOPED_TRACE(text);
    EXPECT_EQ(read<float>(text), f);
    EXPECT_EQ(std::signbit(read<float>(text)), std::signbit(f));
  }
  // NaN is unequal to itself, so it is tested with isnan and kept out of the loops above.
  EXPECT_TRUE(std::isnan(read<double>("NaN")));
  EXPECT_TRUE(std::isnan(read<float>(platform::show(std::numeric_limits<float>::quiet_NaN()))));
  EXPECT_TRUE(std::isnan(read<double>("(-NaN)")));
  EXPECT_EQ(read<double>("-Infinity"), -std::numeric_limits<double>::infinity());
}

TEST(Read, FloatingConversionIsCorrectlyRounded) {
  struct Case {
    const char* text;
    double value;
  };
  // Near 2^53 doubles are 2 apart, so 2^53 + 1 is a tie and goes down to the even neighbour, while
  // a nonzero digit far behind the point pushes it up to 2^53 + 2. Likewise 0x20000000000003 is a
  // tie that goes up to 2^53 + 4. The smallest subnormal is about 4.94e-324: 2e-324 is under half
  // of it and becomes 0, 3e-324 is over half. The huge exponents do not fit a machine integer and
  // must still give 0 or infinity.
  for (const Case& c : {
           Case{"5", 5.0},
           Case{"0x10", 16.0},
           Case{"0o17", 15.0},
           Case{"1e3", 1000.0},
           Case{"1E+3", 1000.0},
           Case{"2.5e-3", 0.0025},
           Case{"0.000", 0.0},
           Case{"0e99999999999999999999999", 0.0},
           Case{"1e99999999999999999999999", std::numeric_limits<double>::infinity()},
           Case{"1e-99999999999999999999999", 0.0},
           Case{"1e309", std::numeric_limits<double>::infinity()},
           Case{"2e-324", 0.0},
           Case{"3e-324", 4.9406564584124654e-324},
           Case{"9007199254740993", 9007199254740992.0},  // ties to even
           Case{"9007199254740993.0000000000000000001", 9007199254740994.0},
           Case{"0x20000000000001", 9007199254740992.0},
           Case{"0x20000000000003", 9007199254740996.0},
           Case{"2.2250738585072011e-308", 2.2250738585072009e-308},
           Case{"0.1000000000000000055511151231257827021181583404541015625", 0.1},
           Case{"000123.4500e0001", 1234.5},
       }) {
    EXPECT_EQ(read<double>(c.text), c.value) << c.text;
  }
  // 2^24 + 1 lies halfway between two floats and goes to the even one.
  EXPECT_EQ(read<float>("16777217"), 16777216.0f);
  EXPECT_EQ(read<float>("1e39"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(read<float>("0.1"), 0.1f);  // not the double 0.1 rounded again
  // The text is just above 1 + 2^-24, the midpoint between 1 and the next float, so it must round
  // up. Going through double would drop the last digits, leave an exact tie and give 1.
  EXPECT_EQ(read<float>("1.00000005960464477539062500001"), 1.00000011920928955078125f);
}

// Values are reduced modulo 2 to the width: 300 - 256 = 44, 200 - 256 = -56, -129 + 256 = 127, and
// 2^64 + 1 becomes 1. Integer has no width and keeps all 80 bits of its case.
TEST(Read, FixedWidthIntegersWrap) {
  EXPECT_EQ(read<std::uint8_t>("300"), 44);
  EXPECT_EQ(read<std::uint8_t>("-1"), 255);
  EXPECT_EQ(read<std::int8_t>("200"), -56);
  EXPECT_EQ(read<std::int8_t>("-129"), 127);
  EXPECT_EQ(read<std::uint16_t>("0x12345"), 0x2345);
  EXPECT_EQ(read<std::int64_t>("9223372036854775808"), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(read<std::uint64_t>("18446744073709551617"), 1u);
  EXPECT_EQ(read<std::uint64_t>("-18446744073709551615"), 1u);
  EXPECT_EQ(read<std::int32_t>("0o777"), 511);
  EXPECT_EQ(read<Integer>("0xffffffffffffffffffff"), Integer::pow(Integer(2), 80) - Integer(1));
  EXPECT_EQ(read<Integer>("-  12"), Integer(-12));
}

TEST(Read, Precedence) {
  struct Case {
    int prec;
    const char* text;
    // Whether some parse at this precedence uses up the whole text.
    bool parses;
  };
  for (const Case& c : {
           Case{6, "-3", true},
           Case{7, "-3", false},
           Case{7, "(-3)", true},
           Case{11, "(-3)", true},
           Case{10, "Just 1", true},
           Case{11, "Just 1", false},
           Case{11, "(Just 1)", true},
           Case{11, "((Just (1)))", true},
           Case{11, "Nothing", true},
           Case{7, "3 % 4", true},
           Case{8, "3 % 4", false},
           Case{8, "(3 % 4)", true},
           Case{7, "-3 % 4", false},
           Case{7, "(-3) % 4", true},
           Case{5, "1 :| []", true},
           Case{6, "1 :| []", false},
           Case{11, "Rect {w = 1, h = Nothing}", true},
           Case{11, "Circle 1", false},
           Case{11, "Dot", true},
       }) {
    const std::u32string text = platform::fromUtf8(c.text);
    bool complete = false;
    // The type to read is chosen from the text, and the order of the tests matters: "(-3) % 4" and
    // "(Just 1)" also start with a parenthesis, so the operators and Just are looked for before
    // the plain integers. What remains is read as a Shape.
    if (std::string_view(c.text).find('%') != std::string_view::npos) {
      for (auto& [v, rest] : platform::readsPrec<Rational>(c.prec, text)) complete |= rest.empty();
    } else if (std::string_view(c.text).find(":|") != std::string_view::npos) {
      for (auto& [v, rest] : platform::readsPrec<platform::NonEmpty<int>>(c.prec, text)) complete |= rest.empty();
    } else if (std::string_view(c.text).find("Just") != std::string_view::npos ||
               std::string_view(c.text) == "Nothing") {
      for (auto& [v, rest] : platform::readsPrec<std::optional<int>>(c.prec, text)) complete |= rest.empty();
    } else if (c.text[0] == '-' || c.text[0] == '(') {
      for (auto& [v, rest] : platform::readsPrec<int>(c.prec, text)) complete |= rest.empty();
    } else {
      for (auto& [v, rest] : platform::readsPrec<Shape>(c.prec, text)) complete |= rest.empty();
    }
    EXPECT_EQ(complete, c.parses) << c.prec << ": " << c.text;
  }
  // Negative numbers inside parentheses anywhere, also as fields.
  EXPECT_EQ(read<std::optional<int>>("Just (-1)"), std::optional<int>(-1));
  // List elements and tuple components stand between delimiters, so a bare -1 is accepted there,
  // unlike after Just or beside "%".
  EXPECT_EQ(read<std::vector<int>>("[-1,(-2),((3))]"), (std::vector<int>{-1, -2, 3}));
  EXPECT_EQ((read<std::pair<int, int>>("(-1,-2)")), (std::pair<int, int>{-1, -2}));
  EXPECT_EQ(read<Rational>("(-6) % (-4)"), Rational(Integer(3), Integer(2)));
  // The record field takes a bare -1, but the argument of Just inside the other field still needs
  // its parentheses.
  EXPECT_EQ(read<Shape>("Rect {w = -1, h = Just (-2)}"), (Shape{2, -1, -2}));
}

// A form with two fields after a keyword, as arrays print.
struct Arr {
  std::pair<int, int> bounds;
  std::vector<std::pair<int, char32_t>> elems;
  friend bool operator==(const Arr&, const Arr&) = default;
};
}  // namespace

template <>
struct platform::Read<Arr> {
  static Parses<Arr> readsPrec(int p, ReadCursor at) {
    return parens<Arr>(p, at, [](int p, ReadCursor c) {
      // The bounds and the list are read as two constructor arguments, one after the other.
      // Nothing here checks the elements against the bounds.
      return readCon<Arr, std::pair<int, int>, std::vector<std::pair<int, char32_t>>>(
          p, c, "array", [](std::pair<int, int> b, std::vector<std::pair<int, char32_t>> es) {
            return Arr{b, std::move(es)};
          });
    });
  }
};

namespace {

TEST(Read, KeywordWithTwoFields) {
  const Arr a{{0, 1}, {{0, U'x'}, {1, U'\n'}}};
  EXPECT_EQ(read<Arr>("array (0,1) [(0,'x'),(1,'\\n')]"), a);
  EXPECT_EQ(read<Arr>("(array (1,0) [])"), (Arr{{1, 0}, {}}));
  EXPECT_EQ(read<std::optional<Arr>>("Just (array (1,0) [])"), std::optional<Arr>(Arr{{1, 0}, {}}));
  // The argument of Just is read at 11, where the applied constructor "array" needs parentheses of
  // its own; the two calls below show the border between 10 and 11.
  EXPECT_EQ(platform::readMaybe<std::optional<Arr>>("Just array (1,0) []"), std::nullopt);
  EXPECT_EQ(platform::readsPrec<Arr>(10, U"array (1,0) []").size(), 1u);
  EXPECT_TRUE(platform::readsPrec<Arr>(11, U"array (1,0) []").empty());
  EXPECT_EQ(platform::readsPrec<Arr>(11, U"(array (1,0) [])").size(), 1u);
  // "arrays" fails because the keyword has to match a whole identifier, not a prefix.
  for (const char* bad : {"list (1,0) []", "array", "array []", "array (1,0)", "arrays (1,0) []"})
    EXPECT_EQ(errorOf([&] { read<Arr>(bad); }), platform::kReadNoParse) << bad;
}

TEST(Read, AllParsesWithRests) {
  auto got = reads<int>(U"12 rest");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, 12);
  // The rest starts right after the last lexeme, with the white space before the next one still in
  // it.
  EXPECT_EQ(got[0].second, U" rest");
  EXPECT_TRUE(reads<int>(U"x").empty());
  EXPECT_TRUE(reads<int>(U"").empty());
  // The second literal is valid string notation too, but it is left in the rest and not joined to
  // the first.
  auto two = reads<std::u32string>(U"\"ab\" ['c']");
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0].second, U" ['c']");
  // "(1)" as an Int in parentheses, and "((1))": still one parse each.
  EXPECT_EQ(reads<int>(U"((1)) x").size(), 1u);
  auto tup = reads<std::pair<int, int>>(U"((1,2))");
  ASSERT_EQ(tup.size(), 1u);
  EXPECT_EQ(tup[0].first, (std::pair<int, int>{1, 2}));
}

TEST(Read, AcceptedSpellings) {
  EXPECT_EQ(read<std::u32string>("['a', 'b']"), U"ab");
  EXPECT_EQ(read<std::u32string>("([])"), U"");
  EXPECT_EQ(read<std::u32string>("(\"x\")"), U"x");
  EXPECT_EQ(read<std::vector<char32_t>>("\"hi\""), (std::vector<char32_t>{U'h', U'i'}));
  EXPECT_EQ(read<platform::Unit>(" ( ) "), platform::unit);
  // The outer pair is redundant and the inner pair is the value.
  EXPECT_EQ(read<platform::Unit>("(())"), platform::unit);
  EXPECT_EQ(read<std::vector<int>>("[ 1 , 2 ]"), (std::vector<int>{1, 2}));
  EXPECT_EQ(read<std::vector<int>>("([1])"), (std::vector<int>{1}));
  EXPECT_EQ(read<std::optional<bool>>("Just(True)"), std::optional<bool>(true));
  EXPECT_EQ(read<std::optional<bool>>("(Just True)"), std::optional<bool>(true));
  EXPECT_EQ(read<std::optional<bool>>("Just (((True)))"), std::optional<bool>(true));
  // Record notation is accepted as an argument without parentheses, unlike "Just Circle 1", whose
  // constructor is applied to a field.
  EXPECT_EQ(read<std::optional<Shape>>("Just Rect {w = 1, h = Nothing}"), std::optional<Shape>(Shape{2, 1, {}}));
  EXPECT_EQ(read<Shape>("Rect{w=1,h=Just 2}"), (Shape{2, 1, 2}));
  EXPECT_EQ(read<Rational>("3%4"), Rational(Integer(3), Integer(4)));
  EXPECT_EQ(read<std::int64_t>("0x7FFFFFFFFFFFFFFF"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(read<double>("((-2.5))"), -2.5);
  EXPECT_EQ(platform::readMaybe<double>("-(2.5)"), std::nullopt);
}

TEST(Read, Rejections) {
  // Each text must fail for both types, so it may be valid for neither. "1 2" fails on the unread
  // rest, "--1" because "--" is one operator lexeme, and "1 -- c" because comments are not
  // skipped.
  for (const char* text : {"", "  ", "1 2", "[1,]", "[,1]", "[1", "(1", "1)", "(1,)", "(1 2)", "Just", "Just 1 2",
                           "just 1", "Maybe 1", "--1", "- -1", "-(1)", "1.0", "1e3", "0b1", "+1", "1 -- c",
                           "True", "'a'", "\"1\"", "(,)", "()"}) {
    EXPECT_EQ(errorOf([&] { read<std::optional<int>>(text); }), platform::kReadNoParse) << text;
    EXPECT_EQ(errorOf([&] { read<int>(text); }), platform::kReadNoParse) << text;
  }
  // Covers a missing field, swapped fields, a trailing comma, a missing comma, missing braces, a
  // wrong number of arguments and a negative argument without parentheses.
  for (const char* text : {"Rect {w = 1}", "Rect {h = Nothing, w = 1}", "Rect {w = 1, h = Nothing,}",
                           "Rect {w = 1 h = Nothing}", "Rect w = 1, h = Nothing", "Circle", "Dot 1",
                           "Rect {w = 1, h = Nothing", "Circle -1"}) {
    EXPECT_EQ(errorOf([&] { read<Shape>(text); }), platform::kReadNoParse) << text;
  }
  EXPECT_EQ(errorOf([] { read<bool>("true"); }), platform::kReadNoParse);
  EXPECT_EQ(errorOf([] { read<char32_t>("'ab'"); }), platform::kReadNoParse);
  // The text is well formed, so the error comes from building the value and differs from the one
  // for no parse.
  EXPECT_EQ(errorOf([] { read<Rational>("1 % 0"); }), "Ratio has zero denominator");
  EXPECT_EQ(platform::readMaybe<int>("x"), std::nullopt);
  EXPECT_EQ(platform::readMaybe<int>(" 5 "), std::optional<int>(5));
}

// A reader that finds two parses for one text.
struct Twice {
  int v;
};
}  // namespace

template <>
struct platform::Read<Twice> {
  static Parses<Twice> readsPrec(int, ReadCursor at) {
    Parses<Twice> out;
    if (auto r = expectIdent(at, "t")) {
      // Both parses end at the same place, so neither can be ruled out by what follows.
      out.emplace_back(Twice{1}, *r);
      out.emplace_back(Twice{2}, *r);
    }
    return out;
  }
};

namespace {

TEST(Read, Ambiguity) {
  EXPECT_EQ(errorOf([] { read<Twice>("t"); }), platform::kReadAmbiguous);
  EXPECT_EQ(reads<Twice>(U"t").size(), 2u);
  // Two parses of each of three elements: eight lists.
  EXPECT_EQ(reads<std::vector<Twice>>(U"[t,t,t]").size(), 8u);
  // With no element to read, the ambiguous element reader adds nothing and the empty list has a
  // single parse.
  EXPECT_EQ(errorOf([] { read<std::vector<Twice>>("[]"); }), "");
}

// Two parses holding text, so that a value moved out too early shows.
struct Both {
  std::u32string s;
  friend bool operator==(const Both&, const Both&) = default;
};
// Two ambiguous fields around one that reads a single way, so both the branching and the carrying
// over of a shared value are exercised.
struct Rec {
  Both a;
  int n;
  Both b;
  friend bool operator==(const Rec&, const Rec&) = default;
};
}  // namespace

template <>
struct platform::Read<Both> {
  static Parses<Both> readsPrec(int, ReadCursor at) {
    Parses<Both> out;
    if (auto r = expectIdent(at, "t")) {
      out.emplace_back(Both{U"one"}, *r);
      out.emplace_back(Both{U"two"}, *r);
    }
    return out;
  }
};
template <>
struct platform::Read<Rec> {
  static Parses<Rec> readsPrec(int p, ReadCursor at) {
    return parens<Rec>(p, at, [](int p, ReadCursor c) {
      return readRecord<Rec, Both, int, Both>(p, c, "Rec", {"a", "n", "b"},
                                              [](Both a, int n, Both b) { return Rec{std::move(a), n, std::move(b)}; });
    });
  }
};

namespace {

TEST(Read, AmbiguousFieldsGiveEveryCombinationInOrder) {
  using T = std::tuple<Both, int, Both>;
  const auto got = reads<T>(U"(t, 7, t) rest");
  // The first component varies slowest, since the parses of a later field are gathered for each
  // earlier parse in turn. Each "one" and "two" of the first component belongs to two results and
  // must be copied for the first and moved for the second; a move made too early would leave an
  // empty string.
  const std::vector<T> want = {{{U"one"}, 7, {U"one"}},
                               {{U"one"}, 7, {U"two"}},
                               {{U"two"}, 7, {U"one"}},
                               {{U"two"}, 7, {U"two"}}};
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].first, want[i]) << i;
    EXPECT_EQ(got[i].second, U" rest") << i;
  }
  const auto recs = reads<Rec>(U"Rec {a = t, n = 1, b = t}");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].first, (Rec{{U"one"}, 1, {U"one"}}));
  EXPECT_EQ(recs[1].first, (Rec{{U"one"}, 1, {U"two"}}));
  EXPECT_EQ(recs[2].first, (Rec{{U"two"}, 1, {U"one"}}));
  EXPECT_EQ(recs[3].first, (Rec{{U"two"}, 1, {U"two"}}));
  // A field that fails after an ambiguous one drops both parses.
  EXPECT_TRUE(reads<T>(U"(t, x, t)").empty());
  EXPECT_EQ(errorOf([] { read<std::pair<Both, int>>("(t,1)"); }), platform::kReadAmbiguous);
}

TEST(Read, ParseListsKeepTheirElements) {
  platform::detail::ReadState st(U"abc");
  const ReadCursor at(st, 1);
  Parses<std::u32string> xs;
  // Forty characters are too long for the usual inline buffer of a string, so the elements own
  // heap memory and a wrong relocation or a double release is likely to show. The letters run from
  // a to z and start again, which makes positions distinguishable.
  for (int i = 0; i < 100; ++i) xs.emplace_back(std::u32string(40, char32_t(U'a' + i % 26)), at);
  Parses<std::u32string> ys = xs;
  xs.emplace_back(xs[0]);  // an element of the list itself, while it grows
  ASSERT_EQ(xs.size(), 101u);
  EXPECT_EQ(xs.back().first, std::u32string(40, U'a'));
  xs.pop_back();
  // The copy was taken before the growth, so equality shows that growing and popping left the
  // first hundred elements as they were.
  EXPECT_TRUE(xs == ys);
  Parses<std::u32string> more{{U"x", at}, {U"y", at}};
  ys.insert(ys.begin() + 1, more.begin(), more.end());
  ASSERT_EQ(ys.size(), 102u);
  EXPECT_EQ(ys[0].first, std::u32string(40, U'a'));
  EXPECT_EQ(ys[1].first, U"x");
  EXPECT_EQ(ys[2].first, U"y");
  EXPECT_EQ(ys[3].first, std::u32string(40, U'b'));
  // The list's own elements, inserted while it grows.
  Parses<std::u32string> ts{{U"p", at}, {U"q", at}};
  // Inserting p, q after the first element of p, q gives p, p, q, q. The source range lies in the
  // storage being changed, so its values must survive the shift or the move to a larger block.
  ts.insert(ts.begin() + 1, ts.begin(), ts.end());
  ASSERT_EQ(ts.size(), 4u);
  EXPECT_EQ(ts[0].first + ts[1].first + ts[2].first + ts[3].first, U"ppqq");
  Parses<std::u32string> zs = std::move(ys);
  EXPECT_TRUE(ys.empty());
  EXPECT_EQ(zs.size(), 102u);
  // Assigns over a list that already holds 102 elements, so the old ones have to be destroyed as
  // well.
  zs = xs;
  EXPECT_TRUE(zs == xs);
  zs.clear();
  EXPECT_TRUE(zs.empty());
  // An alignment above the default of operator new takes the separate aligned allocation path of
  // the parse storage; the nine additions then check that the elements stay aligned and intact as
  // it grows.
  struct alignas(64) Wide {
    int v;
  };
  Parses<Wide> ws;
  for (int i = 0; i < 9; ++i) ws.emplace_back(Wide{i}, at);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&ws[i].first) % 64, 0u);
    EXPECT_EQ(ws[i].first.v, i);
  }
}

TEST(Read, DeepNestingFailsCleanly) {
  // Redundant parentheses cost no nesting: they are read in a loop.
  const int n = 100000;
  std::string deepParens = std::string(n, '(') + "7" + std::string(n, ')');
  EXPECT_EQ(read<int>(deepParens), 7);

  // Builds the text of a number of that depth: peano(2) is "S (S (Z))".
  auto peano = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "S (";
    s += "Z";
    s += std::string(depth, ')');
    return s;
  };
  // Stays ten levels under the limit, so the bound is known not to strike much too early.
  EXPECT_NO_THROW(read<Peano>(peano(platform::kReadNestingLimit - 10)));
  EXPECT_EQ(errorOf([&] { read<Peano>(peano(100000)); }), platform::kReadTooDeep);

  std::string deepLists = std::string(n, '[') + std::string(n, ']');
  // The nesting of the text does not matter here, because the type has three list levels: the
  // fourth "[" stands where an int is expected and the read ends in no parse, not in the depth
  // error.
  EXPECT_EQ(errorOf([&] { read<std::vector<std::vector<std::vector<int>>>>(deepLists); }), platform::kReadNoParse);
  // The limit holds for reads as well, which would otherwise return an empty list for text it
  // cannot read.
  EXPECT_EQ(errorOf([&] { reads<Peano>(platform::fromUtf8(peano(5000))); }), platform::kReadTooDeep);
}

TEST(Read, BacktrackingIsBounded) {
  // Every level of parentheses may open a tuple or enclose the whole: the
  // work grows with a power of the depth. It stops within its budget.
  const int n = 3000;
  using T = std::pair<std::pair<std::pair<int, int>, int>, int>;
  const std::string text = std::string(n, '(') + "1" + std::string(n, ')');
  const auto start = std::chrono::steady_clock::now();
  const std::string err = errorOf([&] { read<T>(text); });
  const auto took = std::chrono::steady_clock::now() - start;
  // Either error is accepted: which one comes first depends on whether the budget runs out before
  // the alternatives do.
  EXPECT_TRUE(err == platform::kReadTooMuchWork || err == platform::kReadNoParse) << err;
  EXPECT_LT(took, std::chrono::seconds(5));
  // A large printed value reads well within the budget.
  std::vector<std::pair<std::int64_t, std::optional<double>>> big;
  // Every third entry is Nothing. The others are sevenths, which mostly have long decimal forms,
  // so the text is large and varied.
  for (int i = 0; i < 20000; ++i) big.emplace_back(-i, i % 3 ? std::optional<double>(i / 7.0) : std::nullopt);
  EXPECT_EQ(read<decltype(big)>(platform::show(big)), big);
}

TEST(Read, LeftNestedInfixValuesReadInPolynomialTime) {
  // Without remembering what was read at each parenthesis the work doubles
  // with every level, and 16 levels already exhaust the budget.
  for (int depth : {1, 16, 40, 100}) {
    SCOPED_TRACE(depth);
    std::string text = std::string(depth, '(') + "0";
    // Each step but the last closes one parenthesis and the line after the loop closes the
    // outermost: depth 2 gives "((0 :> 1) :> 2)".
    for (int i = 1; i <= depth; ++i) text += " :> " + std::to_string(i) + (i < depth ? ")" : "");
    text += ")";
    Snoc s;
    // The fatal form keeps a failed read from reaching s.init below, which is null in a default
    // Snoc.
    ASSERT_NO_THROW(s = read<Snoc>(text));
    EXPECT_EQ(s.length(), depth);
    EXPECT_EQ(s.last, depth);
    EXPECT_EQ(s.init->last, depth - 1);
  }
}

TEST(Read, RedundantParenthesesAroundAValueWithFields) {
  // Each pair of parentheses around the pair is looked into again by its
  // fields' readers: a few hundred read back, a thousand exhaust the budget
  // (the documented bound), quickly and without a crash.
  struct Case {
    int parens;
    // The expected error text, or null when the value must read back.
    const char* error;
  };
  for (const Case& c : {Case{0, nullptr}, Case{200, nullptr}, Case{1000, platform::kReadTooMuchWork}}) {
    SCOPED_TRACE(c.parens);
    const std::string text = std::string(c.parens, '(') + "(1,-2)" + std::string(c.parens, ')');
    if (!c.error) {
      EXPECT_EQ((read<std::pair<int, int>>(text)), (std::pair<int, int>(1, -2)));
    } else {
      EXPECT_EQ(errorOf([&] { read<std::pair<int, int>>(text); }), c.error);
    }
  }
}

}  // namespace
