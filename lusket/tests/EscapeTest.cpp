// Character classes, escaping and unescaping.
#include "Uri.hpp"

#include <Network/URI/detail/Classes.hpp>

#include <gtest/gtest.h>

#include <random>

namespace escape_test {

namespace {

using namespace lusket_test;
namespace D = Network::URI::detail;

// Gathers the ASCII characters that p accepts, in ascending order, so a whole class can be
// compared as one string. The loop stops before 0x80; the test below probes larger values
// separately.
std::u32string members(bool (*p)(char32_t)) {
  std::u32string out;
  for (char32_t c = 0; c < 0x80; ++c)
    if (p(c)) out += c;
  return out;
}

// Rebuilds each class from its letter and digit flags plus its marks, then compares it with what
// the predicate accepts from 0 to 0x7F. Comparing whole sets catches an extra character as well as
// a missing one.
TEST(Classes, SetsAreExactlyTheRfcClasses) {
  const struct {
    const char* name;
    bool (*pred)(char32_t);
    std::string_view marks;  // the members besides letters and digits
    bool letters, digits;
  } cases[] = {
      {"isAlphaNumChar", [](char32_t c) { return N::isAlphaNumChar(c); }, "", true, true},
      {"isReserved", [](char32_t c) { return N::isReserved(c); }, "!#$&'()*+,/:;=?@[]", false, false},
      {"reserved", [](char32_t c) { return N::reserved(c); }, "!#$&'()*+,/:;=?@[]", false, false},
      {"isUnreserved", [](char32_t c) { return N::isUnreserved(c); }, "-._~", true, true},
      {"unreserved", [](char32_t c) { return N::unreserved(c); }, "-._~", true, true},
      {"isUnescapedInURIComponent", [](char32_t c) { return N::isUnescapedInURIComponent(c); }, "-._~", true, true},
      {"isUnescapedInURI", [](char32_t c) { return N::isUnescapedInURI(c); }, "!#$&'()*+,-./:;=?@[]_~", true, true},
      {"isAllowedInURI", [](char32_t c) { return N::isAllowedInURI(c); }, "!#$%&'()*+,-./:;=?@[]_~", true, true},
      {"isSchemeCharacter", [](char32_t c) { return D::isSchemeCharacter(c); }, "+-.", true, true},
      {"isAsciiLetter", [](char32_t c) { return D::isAsciiLetter(c); }, "", true, false},
      {"isAsciiDigit", [](char32_t c) { return D::isAsciiDigit(c); }, "", false, true},
      {"isUnreservedOrSubDelimiter", [](char32_t c) { return D::isUnreservedOrSubDelimiter(c); },
       "!$&'()*+,-.;=_~", true, true},
  };
  for (const auto& c : cases) {
    std::u32string expected;
    for (char32_t ch = 0; ch < 0x80; ++ch) {
      const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
      const bool digit = ch >= '0' && ch <= '9';
      // The cast loses nothing because ch stays below 0x80. U+0000 is expected in no class: a view
      // made from a literal ends before the terminator, so find returns npos for it.
      if ((c.letters && letter) || (c.digits && digit) || c.marks.find(static_cast<char>(ch)) != c.marks.npos)
        expected += ch;
    }
    EXPECT_EQ(utf8(members(c.pred)), utf8(expected)) << c.name;
    // nothing outside ASCII, not even letters of other scripts
    for (char32_t ch : {U'\u00e9', U'\u0080', U'\u00ff', U'\U0001F600', char32_t{0xFFFFFFFF}})
      EXPECT_FALSE(c.pred(ch)) << c.name;
  }
  EXPECT_TRUE(D::isHexDigit(U'f') && D::isHexDigit(U'F') && D::isHexDigit(U'0'));
  EXPECT_FALSE(D::isHexDigit(U'g') || D::isHexDigit(U'G'));
}

// A kept character is copied; another becomes one escape per UTF-8 byte with upper-case digits, so
// U+20AC, the bytes E2 82 AC, gives three escapes. The lone surrogate 0xD800 is also written as
// three bytes here and turns into U+FFFD only when unescaped.
TEST(Escape, Rows) {
  const struct {
    bool (*keep)(char32_t);
    std::u32string in;
    std::string out;
  } cases[] = {
      {N::isUnreserved, U"a b", "a%20b"},
      {N::isUnreserved, U"~", "~"},
      {N::isUnreserved, U"/", "%2F"},
      {N::isUnescapedInURI, U"\u00e9", "%C3%A9"},
      {N::isUnescapedInURI, U"\u20ac", "%E2%82%AC"},
      {N::isUnescapedInURI, U"\U0001F600", "%F0%9F%98%80"},
      {N::isUnescapedInURI, std::u32string(1, U'\0'), "%00"},
      {N::isUnescapedInURI, U"\n", "%0A"},
      {N::isUnescapedInURI, std::u32string(1, char32_t{0xD800}), "%ED%A0%80"},
      {N::isUnescapedInURI, std::u32string(1, char32_t{0x10FFFF}), "%F4%8F%BF%BF"},
      // no UTF-8 form: escaped as U+FFFD
      {N::isUnescapedInURI, std::u32string(1, char32_t{0x110000}), "%EF%BF%BD"},
      {N::isUnescapedInURI, std::u32string(1, char32_t{0xFFFFFFFF}), "%EF%BF%BD"},
      {N::isUnescapedInURI, U"", ""},
      {N::isAllowedInURI, U"%41", "%41"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8(N::escapeURIString(c.keep, c.in)), c.out);
    EXPECT_EQ(N::escapeString(c.in, c.keep), N::escapeURIString(c.keep, c.in));
  }
  // a kept character is copied whatever it is
  EXPECT_EQ(N::escapeURIChar([](char32_t) { return true; }, U'\u00e9'), U"\u00e9");
  // The percent sign gets no special care: the predicate alone decides. Escaping it to %25 is what
  // lets unescaping restore a text that already held something like %41.
  EXPECT_EQ(N::escapeURIChar([](char32_t c) { return c == U'%'; }, U'%'), U"%");
  EXPECT_EQ(N::escapeURIChar(N::isUnreserved, U'%'), U"%25");
}

// Runs of escapes are read as UTF-8. A "%" without two hexadecimal digits stays as text, so "%%41"
// gives "%A". A form that is overlong, a surrogate, U+FFFE, U+FFFF or beyond 0x10FFFF collapses to
// one U+FFFD, however many escapes it has. When a continuation is missing, as in "%C3%41", the
// broken form gives U+FFFD and %41 is still decoded to "A".
TEST(Unescape, Rows) {
  const char32_t R = 0xFFFD;
  const struct {
    std::u32string in, out;
  } cases[] = {
      {U"%41", U"A"},
      {U"%c3%a9", U"\u00e9"},
      {U"%C3%A9", U"\u00e9"},
      {U"%4", U"%4"},
      {U"%", U"%"},
      {U"%zz", U"%zz"},
      {U"%%41", U"%A"},
      {U"%C3", {R}},
      {U"%C3x", {R, U'x'}},
      {U"%C3%41", {R, U'A'}},
      {U"%C0%80", {R}},
      {U"%C1%BF", {R}},
      {U"%C2%80", {0x80}},
      {U"%E0%80%80", {R}},
      {U"%ED%A0%80", {R}},
      {U"%EF%BF%BE", {R}},
      {U"%EF%BF%BF", {R}},
      {U"%F4%90%80%80", {R}},
      {U"%F4%8F%BF%BF", {0x10FFFF}},
      {U"%E2%82", {R}},
      {U"%E2%82%41", {R, U'A'}},
      {U"%80", {R}},
      {U"%FE", {R}},
      {U"%FF%41", {R, U'A'}},
      {U"%F8%88%80%80%80", {R}},
      {U"%FC%84%80%80%80%80x", {R, U'x'}},
      // a cut-short five-byte form: the failing escape is read afresh
      {U"%F8%88%41", {R, U'A'}},
      {U"%E2%82%E2%82%AC", {R, 0x20AC}},
      {U"a+b", U"a+b"},
      {U"%2", U"%2"},
      {U"%C3%A", {R, U'%', U'A'}},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(N::unEscapeString(c.in)), utf8(c.out)) << utf8(c.in);
}

// The round trip needs two conditions: the text has no character that unescaping replaces, and the
// predicate does not keep "%". That is why isAllowedInURI is absent from the list: it would leave
// "%41" as it is, and unescaping would return "A".
TEST(Unescape, EscapedRandomTextComesBack) {
  std::mt19937 gen(42);
  // code points of every UTF-8 length, the excluded ones drawn again
  auto draw = [&gen]() -> char32_t {
    // Exclusive upper bounds of the one- to four-byte forms. Choosing a bound first keeps short
    // forms frequent; one even draw below 0x110000 would hit ASCII about once in 8700 tries.
    static const char32_t limits[] = {0x80, 0x800, 0x10000, 0x110000};
    for (;;) {
      const char32_t top = limits[std::uniform_int_distribution<int>(0, 3)(gen)];
      const char32_t c = std::uniform_int_distribution<char32_t>(0, top - 1)(gen);
      if ((c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF) return c;
    }
  };
  const struct {
    const char* name;
    bool (*keep)(char32_t);
  } predicates[] = {
      {"isUnreserved", N::isUnreserved},
      {"isUnescapedInURI", N::isUnescapedInURI},
      {"isReserved", N::isReserved},
      {"nothing", [](char32_t) { return false; }},
      {"all but %", [](char32_t c) { return c != U'%'; }},
  };
  for (int round = 0; round < 200; ++round) {
    std::u32string s;
    const int n = std::uniform_int_distribution<int>(0, 40)(gen);
    for (int i = 0; i < n; ++i) s += draw();
    for (const auto& p : predicates)
      ASSERT_EQ(N::unEscapeString(N::escapeURIString(p.keep, s)), s) << p.name << " " << utf8(s);
  }
}

TEST(Unescape, MegabyteTextsInOnePass) {
  std::u32string big;
  for (int i = 0; i < 200000; ++i) big += U"\u00e9 a/";
  const std::u32string escaped = N::escapeURIString(N::isUnreserved, big);
  // Each round's four characters grow to 13: six for the two-byte U+00E9, three for the space, one
  // for "a" and three for the slash.
  EXPECT_EQ(escaped.size(), 200000u * 13);
  EXPECT_EQ(N::unEscapeString(escaped), big);
  // a run of lone "%" and of lead bytes without continuations
  const std::u32string percents(1 << 20, U'%');
  EXPECT_EQ(N::unEscapeString(percents), percents);
  std::u32string leads;
  // %F8 opens a five-byte form and the next %F8 cannot continue it, so each one yields its own
  // U+FFFD and none is swallowed.
  for (int i = 0; i < 100000; ++i) leads += U"%F8";
  EXPECT_EQ(N::unEscapeString(leads), std::u32string(100000, 0xFFFD));
}

}  // namespace

}  // namespace escape_test
