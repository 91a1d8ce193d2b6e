/*
 * Checks the exact text that show and showsPrec build for numbers, strings, characters, containers
 * and user-defined types. Several tests fill a table whose rows pair a value's printed text with
 * the expected text, and hand it to expectAll. The integer passed to at is the surrounding
 * precedence: the higher it is, the sooner a value must wrap itself in parentheses. Two local
 * types get Show specializations built on the library's record and constructor helpers.
 */
#include <platform/Show.hpp>

#include <gtest/gtest.h>

using platform::Integer;
using platform::Rational;
using platform::show;
using platform::showsPrec;

namespace {

std::string at(int p, const auto& v) {
  // showsPrec appends, so starting empty leaves exactly the text of v.
  std::string s;
  showsPrec(s, p, v);
  return s;
}

// A printed text next to the text it must be.
struct Printed {
  std::string got;
  const char* want;
};

void expectAll(std::initializer_list<Printed> cases) {
  // A failed EXPECT_EQ doesn't end the loop; the two texts in its message are what identify the
  // row.
  for (const Printed& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(Show, Numbers) {
  const Rational threeQuarters(Integer(3), Integer(4));
  // A negative integer is wrapped above precedence 6, so -3 is bare at 6 and (-3) at 7. A ratio is
  // wrapped above 7, but its negative numerator is wrapped even at 0. Ratios print in lowest
  // terms: -6 over -4 gives 3 % 2. The uint8_t row makes sure 200 prints as a number, not a
  // character.
  expectAll({
      {at(0, std::int64_t{-3}), "-3"},
      {at(6, std::int64_t{-3}), "-3"},
      {at(7, std::int64_t{-3}), "(-3)"},
      {at(11, std::int64_t{3}), "3"},
      {at(11, int{-7}), "(-7)"},
      {at(11, std::int64_t{INT64_MIN}), "(-9223372036854775808)"},
      {at(6, Integer::pow(-10, 21)), "-1000000000000000000000"},
      {at(11, Integer::pow(-10, 21)), "(-1000000000000000000000)"},
      {at(11, Integer::pow(10, 21)), "1000000000000000000000"},
      {at(11, std::uint8_t{200}), "200"},
      {at(11, std::uint64_t{UINT64_MAX}), "18446744073709551615"},
      {at(7, Rational(Integer(-3), Integer(4))), "(-3) % 4"},
      {at(7, threeQuarters), "3 % 4"},
      {at(8, threeQuarters), "(3 % 4)"},
      {at(0, Rational(Integer(-6), Integer(-4))), "3 % 2"},
      {at(0, Rational(Integer(5))), "5 % 1"},
      {at(0, Rational(-Integer::pow(2, 70), Integer(3))), "(-1180591620717411303424) % 3"},
      {at(11, true), "True"},
      {at(11, false), "False"},
  });
}

// A numeric escape before a digit needs the empty escape \& as a separator, or \200 followed by 1
// would read as \2001. \SO before H needs it too, since \SOH names another character.
TEST(Show, StringLiterals) {
  struct Case {
    std::u32string in;
    const char* out;
  };
  // Some inputs are split into adjacent literals because \x takes every hex digit that follows:
  // \x0e joined to A would be the single code 0xEA.
  for (const Case& c : {
           Case{U"", R"("")"},
           Case{U"plain text ~", R"("plain text ~")"},
           Case{U"a\"b", R"("a\"b")"},
           Case{U"it's", R"("it's")"},
           Case{U"back\\1", R"("back\\1")"},
           Case{U"\u00c81", R"("\200\&1")"},
           Case{U"\u00c8x", R"("\200x")"},
           Case{U"\u00c8\u00c9", R"("\200\201")"},
           Case{U"\u0080", R"("\128")"},
           Case{U"caf\u00e9", R"("caf\233")"},
           Case{U"\U0010FFFF" U"9", R"("\1114111\&9")"},
           Case{std::u32string(1, char32_t{0xD800}), R"("\55296")"},
           Case{U"\x0eH", R"("\SO\&H")"},
           Case{U"\x0e" U"A", R"("\SOA")"},
           Case{U"\x0e\x0eH", R"("\SO\SO\&H")"},
           Case{U"\x01H", R"("\SOHH")"},
           Case{U"\x7f" U"1", R"("\DEL1")"},
           Case{U"\x7f\\", R"("\DEL\\")"},
           Case{std::u32string(1, U'\0') + U"1", R"("\NUL1")"},
           Case{U"\x1f'", R"("\US'")"},
       })
    EXPECT_EQ(show(c.in), c.out);

  // Every code below 32 and 127, by its name or its letter.
  std::u32string controls;
  for (char32_t c = 0; c < 32; ++c) controls += c;
  controls += char32_t{127};
  // No \& is expected here, because \SO is followed by \SI and not by the letter H.
  EXPECT_EQ(show(controls),
            R"("\NUL\SOH\STX\ETX\EOT\ENQ\ACK\a\b\t\n\v\f\r\SO\SI\DLE\DC1\DC2\DC3\DC4\NAK\SYN\ETB\CAN\EM\SUB\ESC\FS\GS\RS\US\DEL")");
}

// Which quote is escaped depends on the delimiter: here it is the single quote, in string literals
// the double one.
TEST(Show, CharacterLiterals) {
  struct Case {
    char32_t in;
    const char* out;
  };
  for (const Case& c : {
           Case{U'a', "'a'"},
           Case{U' ', "' '"},
           Case{U'\'', R"('\'')"},
           Case{U'"', R"('"')"},
           Case{U'\\', R"('\\')"},
           Case{U'\n', R"('\n')"},
           Case{U'\x0e', R"('\SO')"},
           Case{U'\0', R"('\NUL')"},
           Case{U'\x7f', R"('\DEL')"},
           Case{U'\u00c8', R"('\200')"},
       })
    EXPECT_EQ(show(c.in), c.out);
  EXPECT_EQ(at(11, U'x'), "'x'");
}

TEST(Show, Containers) {
  platform::Either<std::int64_t, bool> left = platform::Left(std::int64_t{-2});
  platform::Either<std::int64_t, bool> right = platform::Right(true);
  using Triple = std::tuple<std::int64_t, platform::Unit, char32_t>;
  // Constructor arguments are wrapped when negative, as in Just (-1), while list and tuple
  // elements stay bare, as in [1,-2]. The :| form is wrapped above precedence 5. The element type
  // alone makes a char32_t sequence print as a string, so an empty one gives a pair of quotes, not
  // [].
  expectAll({
      {show(std::vector<std::int64_t>{1, -2}), "[1,-2]"},
      {show(std::vector<std::int64_t>{}), "[]"},
      {show(std::vector<char32_t>{U'h', U'i'}), "\"hi\""},
      {show(std::vector<char32_t>{}), "\"\""},
      {show(std::vector<std::u32string>{U"a", U""}), R"(["a",""])"},
      {show(std::vector<std::optional<std::int64_t>>{{}, -1}), "[Nothing,Just (-1)]"},
      {at(11, std::optional<std::int64_t>{-1}), "(Just (-1))"},
      {at(10, std::optional<std::int64_t>{1}), "Just 1"},
      {at(11, std::optional<std::int64_t>{}), "Nothing"},
      {at(11, std::optional<std::optional<std::int64_t>>{std::optional<std::int64_t>{}}),
       "(Just Nothing)"},
      {at(11, std::pair<std::int64_t, bool>{-1, true}), "(-1,True)"},
      {at(11, Triple{1, {}, U'x'}), "(1,(),'x')"},
      {at(11, platform::unit), "()"},
      {at(11, left), "(Left (-2))"},
      {at(10, right), "Right True"},
      {at(5, platform::NonEmpty<std::int64_t>{-1, {2}}), "-1 :| [2]"},
      {at(6, platform::NonEmpty<std::int64_t>{1, {}}), "(1 :| [])"},
      {at(0, platform::NonEmpty<char32_t>{U'a', {U'b', U'c'}}), "'a' :| \"bc\""},
      {at(0, platform::NonEmpty<std::optional<std::int64_t>>{-1, {}}), "Just (-1) :| []"},
      {show(platform::Ordering::GT), "GT"},
      {show(std::vector<platform::Ordering>{platform::Ordering::LT, platform::Ordering::EQ}),
       "[LT,EQ]"},
  });
}

// NonEmpty's tail prints as a list, and a tail that shares a longer array
// (a suffix, a slice) prints its own elements only.
TEST(Show, SharedTailsPrintTheirOwnElements) {
  using N = platform::NonEmpty<std::int64_t>;
  // suffix(2) drops 1 and 2, leaving 3 as the head and [4] as the tail; slice(1, 1) takes one
  // element from offset 1 of the tail.
  const N whole{1, {2, 3, 4}};
  expectAll({
      {show(std::pair<bool, N>{true, whole.suffix(2)}), "(True,3 :| [4])"},
      {at(6, whole.suffix(3)), "(4 :| [])"},
      {show(whole.tail), "[2,3,4]"},
      {show(whole.tail.slice(1, 1)), "[3]"},
      {show(platform::SharedVector<char32_t>{U'a', U'"'}), R"("a\"")"},
      {show(platform::NonEmpty<char32_t>{U'a', {U'b', U'c'}}.suffix(1)), "'b' :| \"c\""},
  });
}

// A small record and a small variant printed through the helpers.
struct Point {
  std::int64_t x;
  std::u32string label;
};
struct Shape {
  std::optional<Point> at;  // Nothing: the origin
  std::int64_t size;
};

}  // namespace

// A platform template can't be specialized inside the unnamed namespace, so that is closed above
// and reopened below. This specialization must precede Show<Shape>, whose body prints a Point.
template <>
struct platform::Show<Point> {
  static void showsPrec(std::string& o, int p, const Point& v) {
    showRecord(o, p, "Point", field("x", v.x), field("label", v.label));
  }
};
template <>
struct platform::Show<Shape> {
  static void showsPrec(std::string& o, int p, const Shape& v) {
    // Without a position the size is left out as well: Shape{{}, 1} prints just Dot.
    if (!v.at)
      showCon(o, p, "Dot");
    else
      showCon(o, p, "Box", *v.at, v.size);
  }
};

namespace {

TEST(Show, ConstructorAndRecordNotation) {
  const Point pt{-4, U"p"};
  expectAll({
      {at(0, pt), R"(Point {x = -4, label = "p"})"},
      {at(10, pt), R"(Point {x = -4, label = "p"})"},
      {at(11, pt), R"((Point {x = -4, label = "p"}))"},
      {at(11, Shape{{}, 1}), "Dot"},
      {at(10, Shape{pt, -1}), R"(Box (Point {x = -4, label = "p"}) (-1))"},
      {at(11, Shape{pt, 2}), R"((Box (Point {x = -4, label = "p"}) 2))"},
      {show(std::vector<Shape>{{{}, 0}, {pt, 3}}), R"([Dot,Box (Point {x = -4, label = "p"}) 3])"},
      {show(std::optional<Shape>{Shape{{}, 0}}), "Just Dot"},
  });
  std::string s;
  platform::showCon(s, 11, "C", std::int64_t{-1}, std::u32string(U"x"));
  EXPECT_EQ(s, "(C (-1) \"x\")");
  // The helpers append to s, so it must be emptied between checks.
  s.clear();
  platform::showCon(s, 0, "V", std::vector<std::int64_t>{});
  EXPECT_EQ(s, "V []");
  s.clear();
  platform::showParen(s, true, [&] { s += "x"; });
  EXPECT_EQ(s, "(x)");
}

}  // namespace
