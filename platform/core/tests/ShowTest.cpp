#include <platform/Show.hpp>

#include <gtest/gtest.h>

using platform::show;
using platform::showsPrec;

namespace {

std::string at(int p, const auto& v) {
  std::string s;
  showsPrec(s, p, v);
  return s;
}

TEST(Show, Integers) {
  EXPECT_EQ(at(0, std::int64_t{-3}), "-3");
  EXPECT_EQ(at(6, std::int64_t{-3}), "-3");
  EXPECT_EQ(at(7, std::int64_t{-3}), "(-3)");
  EXPECT_EQ(at(11, std::int64_t{3}), "3");
  EXPECT_EQ(at(11, platform::Integer::pow(-10, 21)), "(-1000000000000000000000)");
  EXPECT_EQ(at(11, std::uint8_t{200}), "200");
  EXPECT_EQ(at(7, platform::Rational(platform::Integer(-3), platform::Integer(4))), "(-3) % 4");
  EXPECT_EQ(at(7, platform::Rational(platform::Integer(3), platform::Integer(4))), "3 % 4");
  EXPECT_EQ(at(8, platform::Rational(platform::Integer(3), platform::Integer(4))), "(3 % 4)");
}

TEST(Show, CharactersAndStrings) {
  struct Case {
    std::u32string in;
    const char* out;
  };
  for (const Case& c : {
           Case{U"a\"b", R"("a\"b")"},
           Case{U"\u00c81", R"("\200\&1")"},
           Case{U"\u00c8x", R"("\200x")"},
           Case{U"\x0eH", R"("\SO\&H")"},
           Case{U"\x0e" U"A", R"("\SOA")"},
           Case{U"\x7f\\", R"("\DEL\\")"},
           Case{U"\a\b\t\n\v\f\r", R"("\a\b\t\n\v\f\r")"},
           Case{std::u32string(1, U'\0') + U"1", R"("\NUL1")"},
           Case{U"\x1f'", R"("\US'")"},
       })
    EXPECT_EQ(show(c.in), c.out);
  EXPECT_EQ(show(U'\''), R"('\'')");
  EXPECT_EQ(show(U'"'), R"('"')");
  EXPECT_EQ(show(U'\u00c8'), R"('\200')");
}

TEST(Show, Containers) {
  EXPECT_EQ(show(std::vector<std::int64_t>{1, -2}), "[1,-2]");
  EXPECT_EQ(show(std::vector<std::int64_t>{}), "[]");
  EXPECT_EQ(show(std::vector<char32_t>{U'h', U'i'}), "\"hi\"");
  EXPECT_EQ(at(11, std::optional<std::int64_t>{-1}), "(Just (-1))");
  EXPECT_EQ(at(10, std::optional<std::int64_t>{1}), "Just 1");
  EXPECT_EQ(at(11, std::optional<std::int64_t>{}), "Nothing");
  EXPECT_EQ(show(std::pair<std::int64_t, bool>{-1, true}), "(-1,True)");
  EXPECT_EQ(show(std::tuple<std::int64_t, platform::Unit, char32_t>{1, {}, U'x'}), "(1,(),'x')");
  platform::Either<std::int64_t, bool> e = platform::Left(std::int64_t{-2});
  EXPECT_EQ(at(11, e), "(Left (-2))");
  EXPECT_EQ(at(5, platform::NonEmpty<std::int64_t>{-1, {2}}), "-1 :| [2]");
  EXPECT_EQ(at(6, platform::NonEmpty<std::int64_t>{1, {}}), "(1 :| [])");
  EXPECT_EQ(show(platform::Ordering::GT), "GT");
}

TEST(Show, ConstructorAndRecordNotation) {
  std::string s;
  platform::showCon(s, 11, "C", std::int64_t{-1}, std::u32string(U"x"));
  EXPECT_EQ(s, "(C (-1) \"x\")");
  s.clear();
  platform::showCon(s, 11, "N");
  EXPECT_EQ(s, "N");
  s.clear();
  std::int64_t n = -4;
  platform::showRecord(s, 11, "R", platform::field("a", n), platform::field("b", n));
  EXPECT_EQ(s, "(R {a = -4, b = -4})");
}

}  // namespace
