// The text form: printers, the four parsers, Show and Read.
#include <Data/UUID/Types.hpp>

#include <platform/Text.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <random>

namespace text_test {

namespace {

using namespace Data::UUID::Types::Internal;
using platform::ByteString;
using platform::LazyByteString;

// Checks the text form of identifiers: the printers against one another, the four parsers on good,
// bad and random text, and the Show and Read instances of UUID and UnpackedUUID. allParsers runs a
// single input through every parser, so most tests demand one common answer and a parser that
// drifts from the others is caught. The sample value prints as doubled digits from 00 to ff, which
// makes a misplaced pair easy to see.
constexpr UUID seq{0x0011223344556677ULL, 0x8899aabbccddeeffULL};

// Widens char by char, so it is meant for ASCII text.
std::u32string widen(std::string_view s) { return std::u32string(s.begin(), s.end()); }

// Every parser on one text (given as UTF-8 bytes; fromString gets the decoded characters).
std::vector<std::optional<UUID>> allParsers(std::string_view utf8) {
  const ByteString b = ByteString::pack(utf8);
  std::vector<ByteString> pieces;
  // Pieces of seven bytes cut a 36-byte text into five full pieces and one of a single byte. The
  // borders at 7 and 35 fall inside digit pairs, so the lazy parser must join before it decodes.
  // An empty text gives no pieces at all.
  for (std::size_t i = 0; i < utf8.size(); i += 7) pieces.push_back(ByteString::pack(utf8.substr(i, 7)));
  std::vector<std::optional<UUID>> out;
  out.push_back(fromString(platform::decodeUtf8Lenient(b).unpack()));
  out.push_back(fromASCIIBytes(b));
  out.push_back(fromLazyASCIIBytes(LazyByteString::fromChunks(pieces)));
  out.push_back(fromText(platform::decodeUtf8Lenient(b)));
  return out;
}

TEST(UUIDText, PrintersAgree) {
  const std::string want = "00112233-4455-6677-8899-aabbccddeeff";
  EXPECT_EQ(toString(seq), widen(want));
  EXPECT_EQ(toASCIIBytes(seq).view(), want);
  // The lazy form wraps the strict one, so it must be a single chunk.
  EXPECT_EQ(toLazyASCIIBytes(seq).toChunks().size(), 1U);
  EXPECT_EQ(toLazyASCIIBytes(seq).toStrict().view(), want);
  EXPECT_EQ(toText(seq).utf8(), want);
  EXPECT_EQ(platform::show(seq), want);
  EXPECT_EQ(toString(nil), U"00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(toString(UUID{~0ULL, ~0ULL}), U"ffffffff-ffff-ffff-ffff-ffffffffffff");
}

TEST(UUIDText, ParsersAcceptEitherCaseAndPrintLowerCase) {
  for (const char* text : {"00112233-4455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-AABBCCDDEEFF",
                           "00112233-4455-6677-8899-AaBbCcDdEeFf"}) {
    for (const auto& r : allParsers(text)) EXPECT_EQ(r, seq) << text;
  }
  for (const auto& r : allParsers("00000000-0000-0000-0000-000000000000")) EXPECT_EQ(r, nil);
  // Case is not remembered: upper-case input prints back in lower case.
  EXPECT_EQ(toString(*fromString(U"ABCDEF01-2345-6789-ABCD-EF0123456789")), U"abcdef01-2345-6789-abcd-ef0123456789");
}

TEST(UUIDText, EveryParserRejectsOtherForms) {
  // The rows cover wrong lengths, surrounding braces, prefixes and spaces, moved or extra hyphens,
  // and characters that are not hexadecimal digits. There is no lenient form: white space is
  // refused here too, unlike in Read.
  const char* bad[] = {
      "",
      "00112233-4455-6677-8899-aabbccddeef",           // 35
      "00112233-4455-6677-8899-aabbccddeeff0",         // 37
      "00112233445566778899aabbccddeeff",              // no hyphens
      "{00112233-4455-6677-8899-aabbccddeeff}",
      "urn:uuid:00112233-4455-6677-8899-aabbccddeeff",
      " 00112233-4455-6677-8899-aabbccddeeff",
      "00112233-4455-6677-8899-aabbccddeeff ",
      "00112233-4455-6677-8899-aabbccddeeff-",         // a fifth hyphen after 36 characters
      "0011223-34455-6677-8899-aabbccddeeff",          // a hyphen moved
      "00112233-4455-6677-8899-aabbcc-ddeef",          // a fifth hyphen inside
      "00112233-4455-6677-8899-aabbccddeefg",
      "0011223 -4455-6677-8899-aabbccddeeff",
      "00112233-4455-6677-8899+aabbccddeeff",
      "00112233-4455-6677-8899-aabbccddee\xC3\xA9",    // 36 characters, 37 bytes
      "00112233-4455-6677-8899-aabbccddee\xEF\xBC\x91", // a full-width digit
  };
  for (const char* text : bad) {
    for (const auto& r : allParsers(text)) EXPECT_EQ(r, std::nullopt) << text;
  }
  // Characters beyond Latin-1 never narrow into digits.
  std::u32string wide = U"00112233-4455-6677-8899-aabbccddeeff";
  // U+0130 would turn into '0' if cut to eight bits, so this passes just when the range check
  // comes before the narrowing.
  wide[0] = U'0' + 0x100;
  EXPECT_EQ(fromString(wide), std::nullopt);
  wide[0] = U'\x660';  // an Arabic-Indic zero
  EXPECT_EQ(fromString(wide), std::nullopt);
}

TEST(UUIDText, LazyParserDecidesTheLengthWithoutRunningTheRest) {
  int produced = 0;
  std::function<LazyByteString()> endless = [&]() {
    ++produced;
    return LazyByteString::chunk(ByteString::pack("0123456789"), LazyByteString::defer(endless));
  };
  EXPECT_EQ(fromLazyASCIIBytes(LazyByteString::defer(endless)), std::nullopt);
  // Three chunks hold 30 bytes and leave the length open; the fourth brings 40, which settles that
  // it is not 36.
  EXPECT_EQ(produced, 4);
}

TEST(UUIDText, RandomTextsParseAlikeAndRoundTrip) {
  // The fixed seed makes a failure repeatable.
  std::mt19937_64 rng(48);
  const std::string alphabet = "0123456789abcdefABCDEF-";
  for (int i = 0; i < 2000; ++i) {
    const UUID u{rng(), rng()};
    const std::string printed(toASCIIBytes(u).view());
    for (const auto& r : allParsers(printed)) EXPECT_EQ(r, u);
    // 36 characters of digits and hyphens, hyphens often in place.
    std::string s(36, '0');
    // The alphabet holds one hyphen among 23 characters, so stray hyphens turn up in digit
    // positions as well.
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    // Half of the texts get their four hyphens put in place; without this, hardly any random text
    // would be valid. Of these about a quarter have no stray hyphen, (22/23)^32 being roughly
    // 0.24.
    if (rng() % 2)
      for (int at : {8, 13, 18, 23}) s[at] = '-';
    const auto got = allParsers(s);
    // Valid or not, the four parsers must give the same answer.
    for (const auto& r : got) EXPECT_EQ(r, got[0]) << s;
    // A separate statement of the grammar: a hyphen at 8, 13, 18 and 23 and nowhere else. This
    // suffices because the alphabet's other characters are all hexadecimal digits.
    const bool wellFormed = [&] {
      for (int k = 0; k < 36; ++k)
        if ((s[k] == '-') != (k == 8 || k == 13 || k == 18 || k == 23)) return false;
      return true;
    }();
    EXPECT_EQ(got[0].has_value(), wellFormed) << s;
    if (got[0]) {
      std::string lower = s;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Printing a parsed text must return it unchanged apart from case.
      EXPECT_EQ(toASCIIBytes(*got[0]).view(), lower);
    }
  }
}

TEST(UUIDText, ShowAndReadOfTheIdentifier) {
  const std::string a = "00112233-4455-6677-8899-aabbccddeeff";
  const std::u32string A = widen(a);
  // A space, a no-break space and a tab: Read skips Unicode white space, not just ASCII blanks.
  std::u32string input = U" \u00a0\t";
  input += A;
  input += U"  rest";
  const auto r = platform::reads<UUID>(input);
  ASSERT_EQ(r.size(), 1U);
  EXPECT_EQ(r[0].first, seq);
  // The reader stops right after the 36 characters, so the blanks that follow are left to the
  // caller.
  EXPECT_EQ(r[0].second, U"  rest");
  const std::u32string parenthesised = U"(" + A + U")";
  // Parentheses are not part of an identifier's syntax, so the opening one counts as the first of
  // the 36 characters and the parse fails.
  EXPECT_TRUE(platform::reads<UUID>(parenthesised).empty());
  EXPECT_TRUE(platform::reads<UUID>(U"0011").empty());
  // Precedence 11 changes nothing, as an identifier is read like a single token.
  EXPECT_EQ(platform::readsPrec<UUID>(11, widen(a)).size(), 1U);
  EXPECT_EQ(platform::read<UUID>(widen(a)), seq);

  EXPECT_EQ(platform::show(std::vector<UUID>{nil, nil}),
            "[00000000-0000-0000-0000-000000000000,00000000-0000-0000-0000-000000000000]");
  const std::vector<UUID> xs{seq, nil};
  EXPECT_EQ(platform::read<std::vector<UUID>>(platform::show(xs)), xs);
  // The blanks before each identifier are skipped by its own reader; those before the comma and
  // the closing bracket are left to the list reader.
  EXPECT_EQ(platform::read<std::vector<UUID>>(U" [ " + widen(a) + U" , " + widen(a) + U" ] "),
            (std::vector<UUID>{seq, seq}));
  std::string out = "x";
  platform::showsPrec(out, 11, seq);
  // showsPrec appends to what the string already holds and adds no parentheses at precedence 11.
  EXPECT_EQ(out, "x" + a);
}

TEST(UUIDText, RecordShowAndRead) {
  EXPECT_EQ(platform::show(unpack(nil)),
            "UnpackedUUID {time_low = 0, time_mid = 0, time_hi_and_version = 0, clock_seq_hi_res = 0, "
            "clock_seq_low = 0, node_0 = 0, node_1 = 0, node_2 = 0, node_3 = 0, node_4 = 0, node_5 = 0}");
  // All bits set in the high word give 4294967295, the largest 32-bit value, so a field shown as
  // signed would print -1.
  const UnpackedUUID r = unpack(UUID{~0ULL, 0x8899aabbccddeeffULL});
  std::string at10, at11;
  platform::showsPrec(at10, 10, r);
  platform::showsPrec(at11, 11, r);
  EXPECT_EQ(at10.substr(0, 37), "UnpackedUUID {time_low = 4294967295, ");
  // Parentheses appear from precedence 11 on, the level of a constructor's argument.
  EXPECT_EQ(at11, "(" + at10 + ")");
  EXPECT_EQ(platform::read<UnpackedUUID>(at10), r);
  EXPECT_EQ(platform::read<UnpackedUUID>(at11), r);
  EXPECT_EQ(platform::read<std::optional<UnpackedUUID>>("Just " + at11), r);
  // Record notation binds tighter than application: bare as an argument, not above 11.
  EXPECT_EQ(platform::read<std::optional<UnpackedUUID>>("Just " + at10), r);
  const std::u32string bare(at10.begin(), at10.end());
  EXPECT_EQ(platform::readsPrec<UnpackedUUID>(11, bare).size(), 1U);
  // Reading is looser than showing: the bare record is accepted at 11, where Show would add
  // parentheses, and refused from 12.
  EXPECT_TRUE(platform::readsPrec<UnpackedUUID>(12, bare).empty());

  const std::string fields = "time_mid = 2, time_hi_and_version = 3, clock_seq_hi_res = 256, clock_seq_low = -1, "
                             "node_0 = 6, node_1 = 7, node_2 = 8, node_3 = 9, node_4 = 10, node_5 = 0x0b}";
  // Numbers too large for a field wrap around: 4294967297 is 2^32 + 1 and becomes 1, 256 becomes
  // 0, -1 becomes 255. Extra parentheses, free spacing and the hexadecimal 0x0b, which is 11, are
  // accepted.
  EXPECT_EQ(platform::read<UnpackedUUID>(" ( (UnpackedUUID{ time_low = 4294967297 ," + fields + ") ) "),
            (UnpackedUUID{1, 2, 3, 0, 255, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(platform::readMaybe<UnpackedUUID>("UnpackedUUID {" + fields), std::nullopt);  // time_low missing
  EXPECT_EQ(platform::readMaybe<UnpackedUUID>(
                "UnpackedUUID {time_mid = 2, time_low = 1, time_hi_and_version = 3, clock_seq_hi_res = 4, "
                "clock_seq_low = 5, node_0 = 6, node_1 = 7, node_2 = 8, node_3 = 9, node_4 = 10, node_5 = 11}"),
            std::nullopt);  // out of order
}

}  // namespace

}  // namespace text_test
