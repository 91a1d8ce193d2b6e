// The byte-level routines: the validator's result codes, stepping and
// decoding on fixed texts, the word-wide ASCII scans, the literal
// translation, and agreement with reference code on random bytes.
#include <Data/Text/Short/Internal.hpp>

#include <platform/Text.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace prim_ops_test {

namespace {

namespace Q = Data::Text::Short::Internal;
using platform::ShortByteString;

ShortByteString bytes(std::initializer_list<int> bs) {
  std::vector<std::uint8_t> v;
  for (int b : bs) v.push_back(static_cast<std::uint8_t>(b));
  return ShortByteString::pack(v);
}
std::size_t sz(const ShortByteString& s) { return static_cast<std::size_t>(s.length()); }

TEST(PrimOps, ValidatorResultCodes) {
  struct Row {
    std::initializer_list<int> in;
    int result;
  };
  const Row rows[] = {
      {{}, 0},
      {{0xC0, 0x80}, 1},
      {{0xC1}, 1},  // overlong lead, even with no byte after it
      {{0xC2}, -1},
      {{0xC2, 0x41}, 1},
      {{0xE0, 0x9F, 0x80}, 1},
      {{0xE0, 0xA0, 0x80}, 0},
      {{0xED, 0xA0, 0x80}, 1},
      {{0xED, 0x9F, 0xBF}, 0},
      {{0xF0, 0x8F, 0xBF, 0xBF}, 1},
      {{0xF0, 0x90, 0x80, 0x80}, 0},
      {{0xF4, 0x90, 0x80, 0x80}, 1},
      {{0xF4, 0x8F, 0xBF, 0xBF}, 0},
      {{0xF5}, 1},
      {{0xFF, 0x41}, 1},
      {{0x80}, 1},
      {{0xE2}, -2},
      {{0xE2, 0x82}, -1},
      {{0xE2, 0x41}, -1},  // cut short before the bytes after the lead are looked at
      {{0xF0, 0x9F}, -2},
      {{0xF0}, -3},
      {{0xF0, 0x9F, 0x98}, -1},
      {{0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0xE2, 0x82}, -1},  // after a whole ASCII word
      {{0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0xC3, 0xA9}, 0},
  };
  for (const Row& r : rows) {
    const ShortByteString s = bytes(r.in);
    EXPECT_EQ(hs_quenby_is_valid_utf8(s.data(), sz(s)), r.result) << platform::show(s);
  }
}

TEST(PrimOps, SteppingAndDecodingOnFixedTexts) {
  const ShortByteString e;
  EXPECT_EQ(hs_quenby_length(e.data(), 0), 0u);
  for (std::size_t i : {0u, 1u, 7u}) {
    EXPECT_EQ(hs_quenby_index_ofs(e.data(), 0, i), 0u);
    EXPECT_EQ(hs_quenby_index_ofs_rev(e.data(), 0, i), 0u);
    EXPECT_EQ(hs_quenby_index_cp(e.data(), 0, i), -1);
    EXPECT_EQ(hs_quenby_index_cp_rev(e.data(), 0, i), -1);
  }
  EXPECT_EQ(hs_quenby_is_ascii(e.data(), 0), 1);

  const ShortByteString ae = bytes({0x61, 0xC3, 0xA9});  // "aé"
  const std::uint8_t* p = ae.data();
  EXPECT_EQ(hs_quenby_length(p, 3), 2u);
  const std::pair<std::size_t, std::size_t> fwd[] = {{0, 0}, {1, 1}, {2, 3}, {5, 3}};
  for (auto [i, o] : fwd) EXPECT_EQ(hs_quenby_index_ofs(p, 3, i), o) << i;
  const std::pair<std::size_t, std::size_t> rev[] = {{0, 1}, {1, 0}, {2, 3}};
  for (auto [i, o] : rev) EXPECT_EQ(hs_quenby_index_ofs_rev(p, 3, i), o) << i;
  EXPECT_EQ(hs_quenby_ofs_cp(p, 1), 0xE9u);
  EXPECT_EQ(hs_quenby_ofs_cp_rev(p, 3), 0xE9u);
  EXPECT_EQ(hs_quenby_ofs_cp_rev(p, 1), 0x61u);
  EXPECT_EQ(hs_quenby_index_cp(p, 3, 1), 0xE9);
  EXPECT_EQ(hs_quenby_index_cp(p, 3, 2), -1);
  EXPECT_EQ(hs_quenby_index_cp_rev(p, 3, 0), 0xE9);
  EXPECT_EQ(hs_quenby_index_cp_rev(p, 3, 1), 0x61);

  const ShortByteString smile = bytes({0xF0, 0x9F, 0x98, 0x80});
  EXPECT_EQ(hs_quenby_length(smile.data(), 4), 1u);
  EXPECT_EQ(hs_quenby_ofs_cp(smile.data(), 0), 0x1F600u);
  EXPECT_EQ(hs_quenby_ofs_cp_rev(smile.data(), 4), 0x1F600u);
}

TEST(PrimOps, CutShortSequencesStayInsideTheArray) {
  // A lead byte whose sequence runs past the end: the Part's unsigned test
  // would wrap here; the offset is clamped to the end instead.
  const ShortByteString s = bytes({0x61, 0xF0, 0x9F});
  EXPECT_EQ(hs_quenby_index_ofs(s.data(), 3, 2), 3u);
  EXPECT_EQ(hs_quenby_index_ofs(s.data(), 3, 1), 1u);
  EXPECT_EQ(hs_quenby_index_cp(s.data(), 3, 2), -1);
  // Continuation bytes at the front: stepping back stops at offset 0.
  const ShortByteString c = bytes({0x80, 0x80, 0x41});
  EXPECT_EQ(hs_quenby_index_ofs_rev(c.data(), 3, 1), 0u);
  EXPECT_EQ(hs_quenby_index_ofs_rev(c.data(), 3, 2), 3u);
  EXPECT_EQ(hs_quenby_ofs_cp_rev(c.data(), 2), 0x00u);
  EXPECT_EQ(hs_quenby_ofs_cp_rev(c.data(), 0), 0u);
}

// The decoder without a size reads what a lead byte at the end announces:
// at most 3 bytes past it, which the array's padding holds, at every
// length (the sizes whose last word has fewer than 3 spare bytes too).
TEST(PrimOps, DecodingAtTheLastByteStaysInsideTheArray) {
  struct Case { int lead; std::uint32_t cp; };
  for (Case c : {Case{0xF0, 0u}, {0xF4, 0x100000u}, {0xE2, 0x2000u}, {0xC3, 0xC0u}, {0x80, 0u}}) {
    for (std::size_t n : {1u, 5u, 6u, 7u, 8u, 14u, 15u, 16u}) {
      std::vector<std::uint8_t> v(n - 1, 0x61);
      v.push_back(static_cast<std::uint8_t>(c.lead));
      const ShortByteString s = ShortByteString::pack(v);
      EXPECT_EQ(hs_quenby_ofs_cp(s.data(), n - 1), c.cp) << c.lead << " " << n;
    }
  }
}

TEST(PrimOps, AsciiScans) {
  struct Case {
    std::string text;
    int isAscii;
    std::size_t asciiLength;
  };
  const Case cases[] = {
      {"", 1, 0},
      {"a", 1, 1},
      {"\xC3", 1, 0},  // one byte: ASCII without reading (a valid one-byte text is)
      {"abcdefg", 1, 7},
      {"abcdefghijklmnop", 1, 16},
      {"abcdefgh\xC3\xA9", 0, 8},        // the lead byte in the partial last word
      {"abcdefg\xC3\xA9", 0, 7},         // the lead byte in the first word
      {"abc\xC3\xA9", 0, 3},
      {"abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+/abcdefg\x80", 0, 71},
  };
  for (const Case& c : cases) {
    const ShortByteString s = ShortByteString::pack(c.text);
    EXPECT_EQ(hs_quenby_is_ascii(s.data(), sz(s)), c.isAscii) << c.text;
    EXPECT_EQ(hs_quenby_ascii_length(s.data(), sz(s)), c.asciiLength) << c.text;
  }
}

TEST(PrimOps, ModifiedUtf8Literals) {
  const std::uint8_t nul[] = {0x61, 0xC0, 0x80, 0x62, 0x00};
  EXPECT_EQ(hs_quenby_mutf8_strlen(nul), -3);
  std::uint8_t out[3] = {9, 9, 9};
  hs_quenby_mutf8_trans(nul, out);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 3), (std::vector<std::uint8_t>{0x61, 0x00, 0x62}));

  const std::uint8_t sur[] = {0x61, 0xED, 0xA0, 0x80, 0x00};
  EXPECT_EQ(hs_quenby_mutf8_strlen(sur), -4);
  std::uint8_t out2[4] = {};
  hs_quenby_mutf8_trans(sur, out2);
  EXPECT_EQ(std::vector<std::uint8_t>(out2, out2 + 4), (std::vector<std::uint8_t>{0x61, 0xEF, 0xBF, 0xBD}));

  const std::uint8_t plain[] = {'a', 'b', 0xC3, 0xA9, 0};
  EXPECT_EQ(hs_quenby_mutf8_strlen(plain), 4);
  const std::uint8_t empty[] = {0};
  EXPECT_EQ(hs_quenby_mutf8_strlen(empty), 0);
  // A sequence cut by the terminator: the walk stops at the zero and the
  // translation writes exactly the length reported.
  const std::uint8_t cut[] = {0xC0, 0x80, 0xE2, 0x82, 0x00, 0x41, 0x00};
  EXPECT_EQ(hs_quenby_mutf8_strlen(cut), -3);
  std::uint8_t out3[4] = {7, 7, 7, 7};
  hs_quenby_mutf8_trans(cut, out3);
  EXPECT_EQ(std::vector<std::uint8_t>(out3, out3 + 4), (std::vector<std::uint8_t>{0x00, 0xE2, 0x82, 7}));
}

// ---- agreement with reference code on random bytes -------------------------------------------

// Decodes by value ranges (RFC 3629): the result code of the validator and,
// for well-formed input, the code points with their start offsets.
int referenceValidate(const std::vector<std::uint8_t>& b, std::vector<std::uint32_t>* cps,
                      std::vector<std::size_t>* starts) {
  std::size_t i = 0;
  while (i < b.size()) {
    const std::uint8_t x = b[i];
    std::size_t len;
    std::uint32_t v;
    if (x < 0x80) len = 1, v = x;
    else if (x >= 0xC2 && x <= 0xDF) len = 2, v = x & 0x1F;
    else if (x >= 0xE0 && x <= 0xEF) len = 3, v = x & 0x0F;
    else if (x >= 0xF0 && x <= 0xF4) len = 4, v = x & 0x07;
    else return 1;
    const std::size_t left = b.size() - i;
    if (left < len) return static_cast<int>(left) - static_cast<int>(len);
    for (std::size_t k = 1; k < len; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return 1;
      v = (v << 6) | (b[i + k] & 0x3F);
    }
    static const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < least[len] || (v >= 0xD800 && v <= 0xDFFF) || v > 0x10FFFF) return 1;
    if (cps) cps->push_back(v), starts->push_back(i);
    i += len;
  }
  return 0;
}

std::vector<std::uint8_t> randomBytes(std::mt19937_64& g) {
  std::vector<std::uint8_t> b;
  const int pieces = static_cast<int>(g() % 12);
  auto put = [&](std::uint32_t c) {
    std::string u;
    platform::appendUtf8(u, c);
    b.insert(b.end(), u.begin(), u.end());
  };
  for (int k = 0; k < pieces; ++k) {
    switch (g() % 8) {
      case 0: case 1: b.push_back(static_cast<std::uint8_t>(0x20 + g() % 0x5F)); break;
      case 2: put(static_cast<std::uint32_t>(0x80 + g() % 0x780)); break;
      case 3: put(static_cast<std::uint32_t>(0x800 + g() % 0xD000)); break;
      case 4: put(static_cast<std::uint32_t>(0x10000 + g() % 0x100000)); break;
      case 5: b.push_back(static_cast<std::uint8_t>(g())); break;  // any byte
      case 6: b.push_back(static_cast<std::uint8_t>(0x80 + g() % 0x40)); break;
      default: {  // a prefix of a multi-byte sequence
        std::string u;
        platform::appendUtf8(u, static_cast<std::uint32_t>(0x800 + g() % 0x10F000));
        b.insert(b.end(), u.begin(), u.begin() + static_cast<long>(1 + g() % (u.size() - 1)));
      }
    }
  }
  return b;
}

TEST(PrimOps, AgreeWithReferenceOnRandomBytes) {
  std::mt19937_64 g(20261215);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    const std::vector<std::uint8_t> b = randomBytes(g);
    const ShortByteString s = ShortByteString::pack(b);
    const std::uint8_t* p = s.data();
    const std::size_t n = b.size();
    std::vector<std::uint32_t> cps;
    std::vector<std::size_t> starts;
    const int want = referenceValidate(b, &cps, &starts);
    ASSERT_EQ(hs_quenby_is_valid_utf8(p, n), want) << platform::show(s);
    ASSERT_EQ(platform::firstInvalidUtf8(p, static_cast<std::int64_t>(n)) < 0, want == 0);

    std::size_t ascii = 0;
    while (ascii < n && b[ascii] < 0x80) ++ascii;
    ASSERT_EQ(hs_quenby_ascii_length(p, n), ascii);
    if (n >= 2 || ascii == n) {
      ASSERT_EQ(hs_quenby_is_ascii(p, n), ascii == n ? 1 : 0);
    }

    if (want != 0) {
      // Malformed: the stepping and decoding routines still stay in bounds.
      for (std::size_t i = 0; i <= n + 1; ++i) {
        ASSERT_LE(hs_quenby_index_ofs(p, n, i), n);
        ASSERT_LE(hs_quenby_index_ofs_rev(p, n, i), n);
        hs_quenby_index_cp(p, n, i);
        hs_quenby_index_cp_rev(p, n, i);
      }
      for (std::size_t o = 0; o <= n; ++o) hs_quenby_ofs_cp_rev(p, o);
      continue;
    }
    ++accepted;
    const std::size_t m = cps.size();
    ASSERT_EQ(hs_quenby_length(p, n), m);
    for (std::size_t i = 0; i <= m + 1; ++i) {
      ASSERT_EQ(hs_quenby_index_ofs(p, n, i), i < m ? starts[i] : n);
      ASSERT_EQ(hs_quenby_index_ofs_rev(p, n, i), i < m ? starts[m - 1 - i] : n);
      ASSERT_EQ(hs_quenby_index_cp(p, n, i), i < m ? std::int64_t(cps[i]) : -1);
      ASSERT_EQ(hs_quenby_index_cp_rev(p, n, i), i < m ? std::int64_t(cps[m - 1 - i]) : -1);
    }
    for (std::size_t k = 0; k < m; ++k) {
      ASSERT_EQ(hs_quenby_ofs_cp(p, starts[k]), cps[k]);
      ASSERT_EQ(hs_quenby_ofs_cp_rev(p, k + 1 < m ? starts[k + 1] : n), cps[k]);
    }
  }
  EXPECT_GT(accepted, 1000);  // the generator reaches both kinds
}

// Every operation walks malformed texts (from the unchecked constructors)
// without reading or writing outside their arrays.
TEST(PrimOps, OperationsStayInBoundsOnMalformedTexts) {
  std::mt19937_64 g(7);
  auto any = [](char32_t c) { return c % 3 == 0; };
  for (int round = 0; round < 3000; ++round) {
    const Q::ShortText t = Q::fromShortByteStringUnsafe(ShortByteString::pack(randomBytes(g)));
    (void)Q::toString(t);
    (void)Q::reverse(t);
    (void)Q::intersperse(U'\u00E9', t);
    (void)Q::filter(any, t);
    (void)Q::split(any, t);
    (void)Q::span(any, t);
    (void)Q::spanEnd(any, t);
    (void)Q::uncons(t);
    (void)Q::unsnoc(t);
    (void)Q::foldr([](char32_t c, std::uint32_t a) { return a + c; }, 0u, t);
    (void)Q::splitAt(2, t);
    (void)Q::splitAtEnd(2, t);
    try {
      (void)Q::dropAround(any, t);
    } catch (const platform::Error&) {
      // the consistency error is a clean failure on such bytes
    }
    EXPECT_EQ(Q::toShortByteString(Q::reverse(t)).length(), Q::toShortByteString(t).length());
  }
}

}  // namespace

}  // namespace prim_ops_test
