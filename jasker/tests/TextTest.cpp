// Digits, formatting, printing, reading, both builders, the binary form,
// the reflective view and lifting.
#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Instances.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>

#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <platform/ReadP.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>

#include <sys/mman.h>
#include <unistd.h>

namespace text_test {

using namespace Data::Scientific;
using platform::FloatNotation;
using platform::Integer;
namespace S = Language::Haskell::Quillet::Syntax;

namespace {

// Keeps the pair as given; cases such as 12300e-2 and 150e-2 depend on their trailing zeros still
// being there.
Scientific sc(Integer c, std::int64_t e) { return scientific(std::move(c), e); }
using P = std::pair<Integer, std::int64_t>;
P pairOf(const Scientific& s) { return {s.coefficient, s.base10Exponent}; }

::testing::AssertionResult samePair(const Scientific& s, const Integer& c, std::int64_t e) {
  // Looks at the stored fields, since == would also accept a different pair of the same value.
  if (s.coefficient == c && s.base10Exponent == e) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << s.coefficient.toString() << ", " << s.base10Exponent << ") is not ("
                                       << c.toString() << ", " << e << ")";
}
#define EXPECT_PAIR(s, c, e) EXPECT_TRUE(samePair((s), (c), (e)))

std::string hex(const platform::LazyByteString& b) {
  std::string out;
  // Room for two hex digits, the space and the terminating zero that snprintf writes.
  char buf[4];
  for (std::uint8_t x : b.toStrict().unpack()) {
    std::snprintf(buf, sizeof buf, "%02X ", x);
    out += buf;
  }
  // Drops the separator after the last byte so that the text matches the literals. The check
  // matters because pop_back on an empty string is undefined.
  if (!out.empty()) out.pop_back();
  return out;
}

// The length is passed explicitly, so a zero byte does not cut the string short.
std::string str(const platform::ByteString& b) { return std::string(reinterpret_cast<const char*>(b.data()), static_cast<std::size_t>(b.length())); }

platform::LazyByteString bytesOf(const std::vector<std::uint8_t>& v) {
  return platform::LazyByteString::fromStrict(platform::ByteString::pack(v));
}

}  // namespace

TEST(Text, DigitsAndRounding) {
  // Zero yields the single digit 0 with exponent 0, whatever its stored exponent.
  EXPECT_EQ(toDecimalDigits(sc(0, 7)), (std::pair<std::vector<int>, std::int64_t>{{0}, 0}));
  // The digits stand behind a leading "0.": 12300e-2 is 123, or 0.123 × 10^3, hence {1, 2, 3} and
  // 3.
  EXPECT_EQ(toDecimalDigits(sc(12300, -2)), (std::pair<std::vector<int>, std::int64_t>{{1, 2, 3}, 3}));
  // For a negative number the sign is carried by the digits themselves, here -1 and -2.
  EXPECT_EQ(toDecimalDigits(sc(-120, 0)), (std::pair<std::vector<int>, std::int64_t>{{-1, -2}, 3}));
  using R = std::pair<int, std::vector<int>>;
  // The first member of the result is the carry. 99 followed by a lone 5 is a tie on an odd digit,
  // so it rounds up to 100 and one more digit than requested comes back.
  EXPECT_EQ(Utils::roundTo(2, {9, 9, 5}), (R{1, {1, 0, 0}}));
  // A tie leaves an even last digit alone, so 12|5 stays 12, whereas 13|5 below becomes 14.
  EXPECT_EQ(Utils::roundTo(2, {1, 2, 5}), (R{0, {1, 2}}));
  EXPECT_EQ(Utils::roundTo(2, {1, 3, 5}), (R{0, {1, 4}}));
  // The 1 after the 5 puts this above one half, so it rounds up even though 2 is even.
  EXPECT_EQ(Utils::roundTo(2, {1, 2, 5, 1}), (R{0, {1, 3}}));
  // A list shorter than the requested count is padded with zeros.
  EXPECT_EQ(Utils::roundTo(3, {1}), (R{0, {1, 0, 0}}));
  // Keeping no digits still rounds: 0.501 is above one half and carries into a 1, while an exact
  // 0.5 below stays at nothing.
  EXPECT_EQ(Utils::roundTo(0, {5, 0, 1}), (R{1, {1}}));
  EXPECT_EQ(Utils::roundTo(0, {5}), (R{0, {}}));
  EXPECT_EQ(Utils::roundTo(-2, {7, 8}), (R{0, {7, 8}}));
  // The carry is only reported here and not put in front of the digits: 9|9 rounds to 10, leaving
  // {0} and a carry of 1.
  EXPECT_EQ(Utils::roundTo_f(1, true, {9, 9}), (R{1, {0}}));
  // The printed exponent is one less than the digit exponent, because one digit moves in front of
  // the point: 0.12 × 10^3 is 1.2e2.
  EXPECT_EQ(fmtAsExponent({1, 2}, 3), "1.2e2");
  EXPECT_EQ(fmtAsExponent({7}, 0), "7.0e-1");
  EXPECT_EQ(fmtAsFixed({1, 2}, 5), "12000.0");
  // A negative digit exponent adds zeros after the point: 0.12 × 10^-1 is 0.012.
  EXPECT_EQ(fmtAsFixed({1, 2}, -1), "0.012");
  try {
    fmtAsExponent({}, 0);
    // Reached only if the call returns, which would otherwise pass unnoticed.
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "formatScientific/doFmt/FFExponent: []");
    EXPECT_EQ(e.callSite()->line, 1003);
  }
}

TEST(Text, FormattingAndShow) {
  struct Case {
    FloatNotation n;
    // Number of decimals; nullopt writes as many as the value has. Counts that are too low are
    // raised: Exponent treats 0 and -3 as 1 for nonzero values, so 2.5 gives "2.5e0", and Fixed
    // treats -3 as 0, so 1.5 gives "2".
    std::optional<std::int64_t> dec;
    std::int64_t c, e;
    const char* want;
  } cases[] = {
      {FloatNotation::Exponent, std::nullopt, 0, 0, "0.0e0"},   {FloatNotation::Exponent, std::nullopt, 5, -2, "5.0e-2"},
      {FloatNotation::Exponent, 0, 0, 0, "0.0e0"},              {FloatNotation::Exponent, 3, 0, 0, "0.000e0"},
      {FloatNotation::Exponent, 0, 25, -1, "2.5e0"},            {FloatNotation::Exponent, 3, 1234567, 0, "1.235e6"},
      {FloatNotation::Exponent, 1, 999, -2, "1.0e1"},           {FloatNotation::Exponent, 1, 125, -2, "1.2e0"},
      {FloatNotation::Exponent, 1, 135, -2, "1.4e0"},           {FloatNotation::Exponent, 1, 123, 0, "1.2e2"},
      {FloatNotation::Exponent, -3, 123, 0, "1.2e2"},           {FloatNotation::Exponent, 1, 999, 0, "1.0e3"},
      {FloatNotation::Exponent, std::nullopt, 5, 0, "5.0e0"},   {FloatNotation::Fixed, std::nullopt, 123, 2, "12300.0"},
      {FloatNotation::Fixed, std::nullopt, 15, -11, "0.00000000015"},
      {FloatNotation::Fixed, 0, 5, -1, "0"},                    {FloatNotation::Fixed, 0, 15, -1, "2"},
      {FloatNotation::Fixed, 0, 25, -1, "2"},                   {FloatNotation::Fixed, 0, 35, -1, "4"},
      {FloatNotation::Fixed, 0, -4, -1, "-0"},                  {FloatNotation::Fixed, -3, 15, -1, "2"},
      {FloatNotation::Fixed, 1, 996, -2, "10.0"},               {FloatNotation::Fixed, 2, 999, -3, "1.00"},
      {FloatNotation::Fixed, 2, 1, 2, "100.00"},                {FloatNotation::Fixed, 1, 5, -2, "0.0"},
      {FloatNotation::Fixed, 1, 15, -2, "0.2"},                 {FloatNotation::Fixed, 3, 135, -4, "0.014"},
      {FloatNotation::Fixed, 0, 0, 0, "0"},                     {FloatNotation::Fixed, 2, 0, 0, "0.00"},
      {FloatNotation::Fixed, 2, 314159, -5, "3.14"},            {FloatNotation::Fixed, std::nullopt, 12345678, 0, "12345678.0"},
      {FloatNotation::Fixed, std::nullopt, 1, -3, "0.001"},     {FloatNotation::Fixed, 2, 1, -9, "0.00"},
      {FloatNotation::Fixed, 2, 5, -3, "0.00"},                 {FloatNotation::Fixed, 2, 51, -4, "0.01"},
      {FloatNotation::Generic, std::nullopt, 0, 0, "0.0"},      {FloatNotation::Generic, 2, 12345678, -4, "1234.57"},
      {FloatNotation::Generic, 2, 1234, -6, "1.23e-3"},         {FloatNotation::Generic, 2, 15, 9, "1.50e10"},
      {FloatNotation::Generic, std::nullopt, -5, -1, "-0.5"},
  };
  for (const Case& k : cases) {
    const Scientific s = sc(k.c, k.e);
    // The string function and the two builders below must produce the same text for a row, so a
    // change to one of them has to be made in all three.
    EXPECT_EQ(formatScientific(k.n, k.dec, s), k.want) << k.c << "e" << k.e;
    EXPECT_EQ(str(platform::runStrict(Data::ByteString::Builder::Scientific::formatScientificBuilder(k.n, k.dec, s))),
              k.want);
    EXPECT_EQ(platform::toUtf8(platform::runLazyText(
                  Data::Text::Lazy::Builder::Scientific::formatScientificBuilder(k.n, k.dec, s)).unpack()),
              k.want);
  }
  struct Shown {
    // Precedence of the surrounding expression. A negative number is put in parentheses above 6,
    // so -1.5 is bare at 6 and wrapped at 7; a positive one stays bare even at 11.
    int prec;
    std::int64_t c, e;
    const char* want;
  } shows[] = {{0, 0, 0, "0.0"},           {0, 150, -2, "1.5"},         {0, 1, -2, "1.0e-2"},
               {0, 1234567, 0, "1234567.0"}, {0, 12345678, 0, "1.2345678e7"}, {0, 1, 7, "1.0e7"},
               {6, -15, -1, "-1.5"},       {7, -15, -1, "(-1.5)"},      {11, 15, -1, "1.5"},
               {0, 1, -1, "0.1"},          {0, 15, 9, "1.5e10"},        {0, 100, 0, "100.0"}};
  for (const Shown& k : shows) {
    // Declared inside the loop because showsPrec appends to the string; one kept across rows would
    // collect the earlier texts.
    std::string out;
    platform::showsPrec(out, k.prec, sc(k.c, k.e));
    EXPECT_EQ(out, k.want);
  }
  EXPECT_EQ(platform::show(std::vector<Scientific>{sc(1, 0), sc(-5, -1)}), "[1.0,-0.5]");
  // All 31 digits must come out. The final 1 is far below what a double can resolve, so the text
  // cannot have gone through one.
  EXPECT_EQ(platform::show(sc(Integer::pow(10, 30) + Integer(1), -30)), "1.000000000000000000000000000001");
  // huge fixed texts are bounded
  EXPECT_THROW(formatScientific(FloatNotation::Fixed, std::nullopt, sc(1, 1000000000)), platform::Error);
  EXPECT_THROW(formatScientific(FloatNotation::Fixed, std::nullopt, sc(1, -1000000000)), platform::Error);
  EXPECT_THROW(formatScientific(FloatNotation::Exponent, 1000000000, sc(1, 0)), platform::Error);
  // The same kind of tiny number that throws above is fine here, because three requested decimals
  // bound the length of the text.
  EXPECT_EQ(formatScientific(FloatNotation::Fixed, 3, sc(7, -1000000000)), "0.000");
  EXPECT_EQ(formatScientific(FloatNotation::Exponent, 2, sc(7, -1000000000)), "7.00e-1000000000");
  // With a single digit the printed exponent equals the stored one, so even the smallest 64-bit
  // value can be written.
  EXPECT_EQ(formatScientific(FloatNotation::Generic, std::nullopt, sc(1, INT64_MIN)), "1.0e-9223372036854775808");
  EXPECT_THROW(formatScientific(FloatNotation::Generic, std::nullopt, sc(10, INT64_MAX)), platform::Error);

  // At the top of the exponent range the printed exponent fits although the
  // digit count plus the exponent does not; each text reads back as the value.
  struct Edge {
    // The printed exponent is the stored one plus the digit count minus 1. For 12 at 2^63 - 2 that
    // is 2^63 - 1, which fits, although the sum before subtracting 1 does not.
    FloatNotation n;
    std::optional<std::int64_t> dec;
    std::int64_t c, e;
    const char* want;  // nullptr: "Data.Scientific: exponent out of range"
  } edges[] = {
      {FloatNotation::Generic, std::nullopt, 1, INT64_MAX, "1.0e9223372036854775807"},
      {FloatNotation::Generic, std::nullopt, 10, INT64_MAX - 1, "1.0e9223372036854775807"},
      {FloatNotation::Generic, std::nullopt, 12, INT64_MAX - 1, "1.2e9223372036854775807"},
      {FloatNotation::Exponent, 3, 1, INT64_MAX, "1.000e9223372036854775807"},
      {FloatNotation::Exponent, 0, 12, INT64_MAX - 1, "1.2e9223372036854775807"},
      {FloatNotation::Generic, std::nullopt, -1, INT64_MAX, "-1.0e9223372036854775807"},
      {FloatNotation::Generic, std::nullopt, 123, INT64_MAX - 1, nullptr},  // exponent 2^63
      {FloatNotation::Exponent, 0, 996, INT64_MAX - 2, nullptr},           // rounds up to 1.0e(2^63)
      {FloatNotation::Generic, std::nullopt, 10, INT64_MAX, nullptr},
  };
  for (const Edge& k : edges) {
    const Scientific s = sc(k.c, k.e);
    // Deferred in a lambda so that the rows that must throw and the rows with a text evaluate the
    // same expression.
    auto texts = [&] {
      return std::vector<std::string>{
          formatScientific(k.n, k.dec, s),
          str(platform::runStrict(Data::ByteString::Builder::Scientific::formatScientificBuilder(k.n, k.dec, s))),
          platform::toUtf8(platform::runLazyText(
              Data::Text::Lazy::Builder::Scientific::formatScientificBuilder(k.n, k.dec, s)).unpack())};
    };
    // In the 996 row the exponent fits until rounding: 9.96 with one decimal becomes 10.0, which
    // is written as 1.0 with the exponent raised by one, to 2^63.
    if (!k.want) {
      EXPECT_THROW(texts(), platform::Error) << k.c << "e" << k.e;
      continue;
    }
    EXPECT_EQ(texts(), std::vector<std::string>(3, k.want)) << k.c << "e" << k.e;
    // The Generic rows ask for no digit count, so nothing is rounded away and their text must read
    // back as an equal value.
    if (k.n == FloatNotation::Generic) {
      EXPECT_EQ(platform::read<Scientific>(std::string_view(k.want)), s) << k.want;
    }
  }
  // Two digits on top of 2^63 - 3 give exactly 2^63 - 1, the largest digit exponent that can be
  // returned.
  EXPECT_EQ(toDecimalDigits(sc(12, INT64_MAX - 2)), (std::pair<std::vector<int>, std::int64_t>{{1, 2}, INT64_MAX}));
  EXPECT_THROW(toDecimalDigits(sc(1, INT64_MAX)), platform::Error);  // its exponent would be 2^63
}

TEST(Text, BuildersWriteTheFormattedTextOverAGeneratedTable) {
  // A fixed seed gives the same sequence on each run, so a failing row can be reproduced.
  std::mt19937_64 rng(109);
  const FloatNotation notations[] = {FloatNotation::Exponent, FloatNotation::Fixed, FloatNotation::Generic};
  for (int i = 0; i < 400; ++i) {
    // The cast comes before the subtraction because rng() is unsigned and would wrap below zero.
    // Coefficients run from -1000000 to 999999.
    Integer c(static_cast<std::int64_t>(rng() % 2000000) - 1000000);
    // One value in seven gets up to 29 extra zeros, which takes coefficients past 64 bits and
    // exercises the stripping of zeros.
    if (i % 7 == 0) c = c * Integer::pow(10, static_cast<std::uint64_t>(rng() % 30));
    const Scientific s = sc(c, static_cast<std::int64_t>(rng() % 40) - 20);
    for (FloatNotation n : notations)
      for (std::optional<std::int64_t> dec : {std::optional<std::int64_t>(), std::optional<std::int64_t>(-1),
                                              std::optional<std::int64_t>(0), std::optional<std::int64_t>(3),
                                              std::optional<std::int64_t>(12)}) {
        // The string function serves as the reference here; the table-driven test checks it
        // against literal texts.
        const std::string want = formatScientific(n, dec, s);
        ASSERT_EQ(str(platform::runLazy(Data::ByteString::Builder::Scientific::formatScientificBuilder(n, dec, s)).toStrict()),
                  want);
        ASSERT_EQ(platform::toUtf8(platform::runLazyText(
                      Data::Text::Lazy::Builder::Scientific::formatScientificBuilder(n, dec, s)).unpack()),
                  want);
      }
    // The builder without options must write what show writes.
    EXPECT_EQ(str(platform::runStrict(Data::ByteString::Builder::Scientific::scientificBuilder(s))),
              platform::show(s));
  }
}

TEST(Text, ReadingGivesEveryParseInOrder) {
  struct Parse {
    std::int64_t c, e;
    const char* rest;
  };
  struct Case {
    const char* in;
    // The expected parses, shortest first, each with the text left unread; an empty list means no
    // parse. Digit runs are taken whole, so "123" has one parse, while "-0.5e+3" has two because
    // the exponent may be left unread.
    std::vector<Parse> want;
  } cases[] = {
      {"123", {{123, 0, ""}}},
      {"+5", {{5, 0, ""}}},
      {"1.50", {{150, -2, ""}}},
      {"-0.5e+3", {{-5, -1, "e+3"}, {-5, 2, ""}}},
      {"2E-2", {{2, 0, "E-2"}, {2, -2, ""}}},
      {"007.100", {{7100, -3, ""}}},
      {"-0", {{0, 0, ""}}},
      {"1.", {{1, 0, "."}}},
      {"1.e5", {{1, 0, ".e5"}}},
      {"1e", {{1, 0, "e"}}},
      {"1e+x", {{1, 0, "e+x"}}},
      {" 1.5", {{15, -1, ""}}},
      {"(1.5)", {{15, -1, ""}}},
      {"( -2 )", {{-2, 0, ""}}},
      {"((2))", {{2, 0, ""}}},
      {"1e5 rest", {{1, 0, "e5 rest"}, {1, 5, " rest"}}},
      {"1e99999999999999999999", {{1, 0, "e99999999999999999999"}}},  // no exponent past 64 bits
      {"1e-9223372036854775808", {{1, 0, "e-9223372036854775808"}, {1, INT64_MIN, ""}}},
      {"1.5e-9223372036854775808", {{15, -1, "e-9223372036854775808"}}},
      {".5", {}},
      {"+.5", {}},
      {"- 1", {}},
      {"--1", {}},
      {"", {}},
      {"(1.5", {}},
  };
  // For "1.5e-9223372036854775808" the fractional digit would push the exponent one below the
  // 64-bit minimum, so only the parse without the exponent remains.
  for (const Case& k : cases) {
    const std::u32string in = platform::fromUtf8(k.in);
    auto got = platform::readsPrec<Scientific>(0, std::u32string_view(in));
    // An ASSERT, because the loop below indexes both lists with the same i.
    ASSERT_EQ(got.size(), k.want.size()) << k.in;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_PAIR(got[i].first, k.want[i].c, k.want[i].e) << k.in;
      EXPECT_EQ(platform::toUtf8(std::u32string(got[i].second)), k.want[i].rest) << k.in;
    }
    // the all-results parser gives the same parses where no white space
    // or parenthesis is involved
    if (k.in[0] != ' ' && k.in[0] != '(') {
      auto p = platform::readp::run(scientificP(), in);
      ASSERT_EQ(p.size(), k.want.size()) << k.in;
      for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_PAIR(p[i].first, k.want[i].c, k.want[i].e) << k.in;
        // Comparing lengths is enough: the rest is the tail of the input, and these texts are
        // ASCII, so bytes and characters count the same.
        EXPECT_EQ(p[i].second.size(), std::strlen(k.want[i].rest)) << k.in;
      }
    }
  }
  EXPECT_PAIR(platform::read<Scientific>(std::string_view("1e5")), 1, 5);
  // The fallback of zero turns an absent value into a failed pair check instead of a dereference
  // of nothing.
  EXPECT_PAIR(platform::read<std::optional<Scientific>>(std::string_view("Just -1.5")).value_or(sc(0, 0)), -15, -1);
  auto list = platform::read<std::vector<Scientific>>(std::string_view(" [1.5, (2e3) ,-7]"));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_PAIR(list[1], 2, 3);
  // read accepts only a parse that uses up the whole text, so the leftover x is an error even
  // though 1.5 itself parses.
  EXPECT_THROW(platform::read<Scientific>(std::string_view("1.5x")), platform::Error);
  // a long coefficient is read in bulk, exactly
  const std::string longText = std::string(20000, '7') + "." + std::string(5000, '3');
  const Scientific big = platform::read<Scientific>(std::string_view(longText));
  // The 5000 digits after the point become the exponent -5000, and the coefficient holds all 25000
  // digits.
  EXPECT_EQ(big.base10Exponent, -5000);
  EXPECT_EQ(big.coefficient.toString(), std::string(20000, '7') + std::string(5000, '3'));
}

// Reading UTF-8 text takes a one-pass path for short plain numbers; it gives
// what reading the same text as characters gives, value or error.
// Reading the bytes `v` (holding the text t) and reading t's characters give the same pair,
// or both fail.
void expectReadsAgree(std::string_view v, const std::string& t) {
  // An empty optional records a failed read, so failing is an outcome to compare like a value. The
  // error texts are not compared.
  std::optional<Scientific> bytes, chars;
  try {
    bytes = platform::read<Scientific>(v);
  } catch (const platform::Error&) {
  }
  try {
    chars = platform::read<Scientific>(std::u32string_view(platform::fromUtf8(t)));
  } catch (const platform::Error&) {
  }
  // gtest's ASSERT macros need a function returning void, and they leave only this helper; the
  // calling loop goes on to its next text.
  ASSERT_EQ(bytes.has_value(), chars.has_value()) << t;
  if (bytes) {
    // The fields are compared separately, since == would accept 10e0 against 1e1 and hide a
    // difference in how the digits were taken in.
    EXPECT_EQ(bytes->coefficient, chars->coefficient) << t;
    EXPECT_EQ(bytes->base10Exponent, chars->base10Exponent) << t;
  }
}

// A text placed so that its last byte is the last one before an unreadable page: reading
// one byte past it faults.
class AtPageEnd {
 public:
  // The page size is asked for at run time because protection works on whole pages and their size
  // depends on the system.
  AtPageEnd() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    // Maps two adjacent pages: the first holds the text and the second becomes the barrier behind
    // it.
    void* m = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, which is not a null pointer, so a null check would
    // miss it.
    if (m == MAP_FAILED) throw std::runtime_error("mmap");
    base_ = static_cast<char*>(m);
    // From here on an access to the second page raises a fault, which turns a silent overread into
    // a crash of the test.
    mprotect(base_ + page_, page_, PROT_NONE);
  }
  ~AtPageEnd() { munmap(base_, 2 * page_); }
  // A copy would hold the same base_, and the two destructors would unmap the region twice.
  AtPageEnd(const AtPageEnd&) = delete;
  AtPageEnd& operator=(const AtPageEnd&) = delete;
  // Right-aligns t in the first page: with 4096-byte pages, a 5-byte text starts at offset 4091.
  // The text must fit in one page, and the view is valid only until the next call, which
  // overwrites the same bytes.
  std::string_view place(const std::string& t) {
    char* at = base_ + page_ - t.size();
    std::memcpy(at, t.data(), t.size());
    return {at, t.size()};
  }

 private:
  std::size_t page_;
  char* base_;
};

TEST(Text, ReadingBytesAgreesWithReadingCharacters) {
  // Fixed texts for single cases: 18 and 19 digits, the ends of the 64-bit exponent range,
  // incomplete exponents, parentheses and the non-ASCII space U+00A0.
  const char* texts[] = {"0", "-0", "+3", "42.5", " \t7\n", "1e5", "1E-5", "2.5e+3", "-9.87654321e12",
                         "12345678.87654321", "123456789012345678", "1234567890123456789", "0.000000000000000001",
                         "1.5e9223372036854775807", "1.5e-9223372036854775808", "1e99999999999999999999",
                         "1e", "1e+", "1.", ".5", "1.5x", "1.5 x", "--1", "", "  ", "(1.5)", " ( -2e3 ) ",
                         "1\u00a0", "\u00a01", "12345678", "1234567a", "00000000000000000000001.5",
                         "1e1234567", "-1.5e-9999999", "1e12345678", "1e-00000000000000000000005", "1e0",
                         "2.5E-0000007", "1.25e-9223372036854775807", "1e 5", "1e5 ", "1e5x"};
  auto agree = [](const std::string& t) { expectReadsAgree(t, t); };
  for (const char* t : texts) agree(t);
  // Random texts around the one-pass reading's limits: 1-22 digits split
  // at any point, exponents of 0-12 digits with leading zeros, spaces, and
  // now and then a stray character.
  std::mt19937_64 rng(6767);
  const std::string stray = " .eE+-x";
  for (int i = 0; i < 3000; ++i) {
    // Zero to two leading spaces.
    std::string t(rng() % 3, ' ');
    if (rng() % 3 == 0) t += rng() % 2 ? '-' : '+';
    const auto digits = 1 + rng() % 22;
    const auto point = rng() % (digits + 1);
    for (std::size_t k = 0; k < digits; ++k) {
      // No point is written at position 0, and when the position equals the digit count the loop
      // ends before reaching it, so those texts are plain integers.
      if (k == point && k > 0) t += '.';
      t += static_cast<char>('0' + rng() % 10);
    }
    if (rng() % 2) {
      t += rng() % 2 ? 'e' : 'E';
      if (rng() % 2) t += rng() % 2 ? '-' : '+';
      // The count may be 0, which leaves a bare "e" that cannot be read. A third of the digits are
      // forced to zero so that leading zeros turn up often.
      for (auto k = rng() % 13; k > 0; --k) t += static_cast<char>('0' + (rng() % 3 == 0 ? 0 : rng() % 10));
    }
    // One text in eight gets a stray character; the + 1 lets it land after the last character too.
    if (rng() % 8 == 0) t.insert(rng() % (t.size() + 1), 1, stray[rng() % stray.size()]);
    t += std::string(rng() % 2, '\t');
    agree(t);
  }
}

TEST(Text, DigitRunsAtEveryOffsetAndAtTheEndOfTheText) {
  // Integer and fraction digit runs of every length up to 19 (so across one and two 8-byte
  // words, and past the one-pass reading's 18 digits), starting at every offset within a word
  // (leading white space and a sign), ending the text or followed by an exponent; each text
  // ends at an unreadable page. The pair read must be the one read from the characters, and
  // its double the correctly rounded one.
  AtPageEnd buf;
  std::mt19937_64 rng(6768);
  const char* exponents[] = {"", "e-7", "E+123", "e0000012", "e12", "E5", "e-300"};
  int checked = 0;
  for (int spaces = 0; spaces < 8; ++spaces)
    for (int intDigits = 1; intDigits <= 19; ++intDigits)
      for (int fracDigits = 0; fracDigits <= 19; ++fracDigits)
        for (const char* ex : exponents) {
          // The counter encodes two things: half of it is the number of spaces, and an odd value
          // adds a sign. So 5 means two spaces and a sign, with the digits starting at the fourth
          // character.
          std::string t(static_cast<std::size_t>(spaces / 2), ' ');
          if (spaces % 2) t += rng() % 2 ? '-' : '+';
          for (int k = 0; k < intDigits; ++k) t += static_cast<char>('0' + rng() % 10);
          if (fracDigits > 0) t += '.';
          for (int k = 0; k < fracDigits; ++k) t += static_cast<char>('0' + rng() % 10);
          t += ex;
          const std::string_view v = buf.place(t);
          const Scientific bytes = platform::read<Scientific>(v);
          const Scientific chars = platform::read<Scientific>(std::u32string_view(platform::fromUtf8(t)));
          // Compares the stored pairs, so zeros after the point must be kept in the same way by
          // both readings.
          ASSERT_EQ(pairOf(bytes), pairOf(chars)) << t;
          // strtod skips the same leading spaces and sign, so it can take t as it is. If the
          // digits are all zero after a minus it returns -0.0, which still compares equal to 0.0.
          ASSERT_EQ(toRealFloat<double>(bytes), std::strtod(t.c_str(), nullptr)) << t;
          ++checked;
        }
  // Confirms that no combination was skipped: 8 × 19 × 20 × 7 is 21280.
  EXPECT_EQ(checked, 8 * 19 * 20 * static_cast<int>(std::size(exponents)));
  // Runs ended by each kind of byte, at the text's end and just before it.
  for (const std::string t : {"12345678", "1234567", "123456789", "1.2345678", "12345678.9", "1234567.8e1",
                              "12345678x", "1234567.", "1e1234567", "0.00000001", "99999999.99999999", "1e1",
                              "1e12 ", "1e123x"}) {
    // The bytes come from the page end and the characters from t, so malformed texts are also
    // checked for reading too far.
    expectReadsAgree(buf.place(t), t);
  }
}

TEST(Text, RandomValuesReadBackFromTheirTextAndBinaryForm) {
  std::mt19937_64 rng(21108);
  for (int i = 0; i < 300; ++i) {
    Integer c(static_cast<std::int64_t>(rng()));
    // A factor of up to 7^59 takes a third of the coefficients well beyond 64 bits without adding
    // trailing zeros of its own.
    if (i % 3 == 0) c = c * Integer::pow(7, rng() % 60);
    const Scientific s = sc(c, static_cast<std::int64_t>(rng() % 2001) - 1000);
    const Scientific back = platform::read<Scientific>(std::string_view(platform::show(s)));
    // Only the value is compared, because show does not preserve the stored pair: 100e0 prints as
    // 100.0. The binary form below keeps both numbers as stored, so there the pair must match.
    EXPECT_EQ(back, s);
    const Scientific again = platform::decode<Scientific>(platform::encode(s));
    EXPECT_EQ(pairOf(again), pairOf(s));
  }
}

TEST(Text, BinaryFormByteForByte) {
  struct Case {
    Scientific s;
    // Coefficient first, then exponent, in the same encoding. A number that fits in 32 signed bits
    // is 00 and four big-endian bytes; a larger one is 01, a sign byte (01 or FF), an eight-byte
    // big-endian count and the magnitude with its lowest byte first.
    const char* bytes;
  } cases[] = {
      {sc(15, -1), "00 00 00 00 0F 00 FF FF FF FF"},
      {sc(0, 0), "00 00 00 00 00 00 00 00 00 00"},
      {sc(-5, 2), "00 FF FF FF FB 00 00 00 00 02"},
      {sc(Integer::pow(2, 40), 0), "01 01 00 00 00 00 00 00 00 06 00 00 00 00 00 01 00 00 00 00 00"},
      {sc(-Integer::pow(2, 31) - Integer(1), 3), "01 FF 00 00 00 00 00 00 00 04 01 00 00 80 00 00 00 00 03"},
      {sc(1, 2147483648), "00 00 00 00 01 01 01 00 00 00 00 00 00 00 04 00 00 00 80"},
      {sc(-Integer::pow(2, 31), 0), "00 80 00 00 00 00 00 00 00 00"},
      {sc(150, -2), "00 00 00 00 96 00 FF FF FF FE"},
  };
  for (const Case& k : cases) {
    // The rows sit on the switch between the two forms: -2^31 is still short, while -2^31 - 1
    // needs the long form with the magnitude bytes 01 00 00 80.
    EXPECT_EQ(hex(platform::encode(k.s)), k.bytes);
    EXPECT_EQ(pairOf(platform::decode<Scientific>(platform::encode(k.s))), pairOf(k.s));
  }
  // A list starts with an eight-byte count, here 2, followed by the elements with nothing between
  // them.
  EXPECT_EQ(hex(platform::encode(std::vector<Scientific>{sc(1, 0), sc(-1, 0)})),
            "00 00 00 00 00 00 00 02 00 00 00 00 01 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00");
  // The exponent bytes spell +2^63, one more than 64 signed bits can hold, and decoding wraps it
  // to INT64_MIN instead of failing.
  EXPECT_PAIR(platform::decode<Scientific>(bytesOf({0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 8,
                                                         0, 0, 0, 0, 0, 0, 0, 0x80})), 1, INT64_MIN);
  // input that ends early, and a count that the input does not hold
  for (const std::vector<std::uint8_t>& bad :
       {std::vector<std::uint8_t>{}, {0, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 4, 1},
        {1, 1, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}}) {
    // decodeOrFail returns the failure as a Left instead of throwing. The last input announces
    // 2^63 - 1 magnitude bytes and holds three, so the count must not be believed before the data
    // is there.
    auto r = platform::decodeOrFail<Scientific>(bytesOf(bad));
    ASSERT_TRUE(r.isLeft());
    EXPECT_EQ(r.left().message, "not enough bytes");
  }
}

TEST(Text, ReflectionDeepEvaluationAndLifting) {
  namespace D = platform::data;
  const D::Data& d = D::dataOf<Scientific>();
  const Scientific x = sc(-7, 3);
  EXPECT_EQ(platform::toUtf8(D::dataTypeOf(x).name()), "Data.Scientific.Scientific");
  const D::Constr c = D::toConstr(x);
  EXPECT_EQ(platform::toUtf8(c.name()), "Scientific");
  // Constructors are numbered from 1, unlike the fields, whose indices start at 0.
  EXPECT_EQ(D::constrIndex(c), 1);
  EXPECT_EQ(c.fields(), (std::vector<std::u32string>{U"coefficient", U"base10Exponent"}));
  // The query hands back each field untouched, so the result shows the fields in declaration order
  // and with the stored, unnormalised numbers.
  auto qs = d.gmapQ(d, [](const D::Data&, const std::any& v) { return v; }, std::any(sc(150, -2)));
  ASSERT_EQ(qs.size(), 2u);
  // any_cast needs the exact type, so these two lines also fix the types under which the fields
  // are exposed.
  EXPECT_EQ(std::any_cast<Integer>(qs[0]), Integer(150));
  EXPECT_EQ(std::any_cast<std::int64_t>(qs[1]), -2);
  const Scientific doubled = D::gmapT<Scientific>(
      [](const D::Data& f, const std::any& v) -> std::any {
        // A field's type is recognised by the address of its descriptor, which relies on dataOf
        // giving the same object for the same type. Only the exponent matches, so -2 becomes -4
        // and the coefficient passes through.
        if (&f == &D::dataOf<std::int64_t>()) return std::any_cast<std::int64_t>(v) * 2;
        return v;
      },
      sc(150, -2));
  EXPECT_PAIR(doubled, 150, -4);
  // There are two fields, at 0 and 1, so index 2 is the first one out of range.
  EXPECT_THROW(d.gmapQi(d, 2, [](const D::Data&, const std::any& v) { return v; }, std::any(x)), platform::Error);
  EXPECT_EQ(D::typeRepOf<Scientific>().tyCon()->module, "Data.Scientific");
  EXPECT_EQ(D::typeRepOf<Scientific>().tyCon()->package, packageId());
  EXPECT_EQ(rnf(x), platform::unit);

  // lifting: the constructor applied to two integer literals, which splice
  // back to an equal value
  EXPECT_EQ(packageId().rfind("jasker-0.1.0.0-", 0), 0u);
  // Only the length of the 16-character suffix is checked, so its content may change without
  // breaking the test.
  EXPECT_EQ(packageId().size(), std::string("jasker-0.1.0.0-").size() + 16);
  const S::Exp e = S::runQIO(S::lift(x));
  // The typed form must wrap the same expression as the untyped one.
  EXPECT_EQ(S::runQIO(S::unTypeCode(S::liftTyped(x))), e);
  // Application takes one argument at a time, so the tree is ((Scientific c) e): the outer node
  // holds the exponent, and the inner one the constructor and the coefficient.
  const auto* outer = e.as<S::AppE>();
  ASSERT_TRUE(outer);
  const auto* inner = outer->fun.as<S::AppE>();
  ASSERT_TRUE(inner);
  const auto* con = inner->fun.as<S::ConE>();
  ASSERT_TRUE(con);
  // The name carries package, module and constructor, so it does not depend on what is in scope
  // where the expression is spliced.
  EXPECT_EQ(con->name, S::mkNameG_d(platform::fromUtf8(packageId()), U"Data.Scientific", U"Scientific"));
  const auto* lc = inner->arg.as<S::LitE>();
  const auto* le = outer->arg.as<S::LitE>();
  ASSERT_TRUE(lc && le);
  const auto* ic = lc->lit.as<S::IntegerL>();
  const auto* ie = le->lit.as<S::IntegerL>();
  ASSERT_TRUE(ic && ie);
  // The exponent comes back as an arbitrary-size integer literal and has to be narrowed to 64 bits
  // before the pair can be rebuilt.
  const Scientific spliced = sc(ic->n, *ie->n.toInt64());
  EXPECT_EQ(pairOf(spliced), pairOf(x));
}

}  // namespace text_test
