/*
 * Checks the byte set and the character set against their stored layouts and against plain
 * std::set models. The layout tests fix which form a byte set takes and where each key of a
 * character table lands, while the model tests ask about membership over random input. The
 * remaining tests cover character classes, comparison, and given tables that the constructors must
 * accept or refuse.
 */
#include <Data/Tavick/ByteString/FastSet.hpp>
#include <Data/Tavick/Text/FastSet.hpp>
#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace fast_set_test {

namespace BF = Data::Tavick::ByteString::FastSet;
namespace TF = Data::Tavick::Text::FastSet;
using platform::ByteString;

namespace {

constexpr std::int64_t E = TF::kEmptyHome;

// Flattens the table to key, home, key, home and so on, so that a whole layout can be compared as
// one list.
std::vector<std::int64_t> elements(const TF::FastSet& s) {
  std::vector<std::int64_t> out;
  for (std::int64_t k = 0; k < s.table().count(); ++k) out.push_back(s.table().unsafeAt(k));
  return out;
}

// The table of "aib" under mask 3, written by hand: slot 0 is empty, a, i and b follow in slots 1
// to 3 with homes 1, 1 and 2, and two empty slots end it.
TF::Table aibTable() {
  return Data::Array::Base::listArray<TF::Table>({0, 11}, {0, E, 97, 1, 105, 1, 98, 2, 0, E, 0, E});
}

}  // namespace

TEST(ByteFastSet, RepresentationsAndPrintedForms) {
  const BF::FastSet empty = BF::set(ByteString());
  EXPECT_EQ(empty.con(), BF::FastSet::Con::Sorted);
  for (int w = 0; w < 256; ++w) EXPECT_FALSE(BF::memberWord8(static_cast<std::uint8_t>(w), empty));

  const BF::FastSet cab = BF::set(ByteString::pack("cab"));
  EXPECT_EQ(cab, BF::Sorted(ByteString::pack("abc")));
  EXPECT_EQ(platform::show(cab), "FastSet Sorted \"abc\"");
  EXPECT_EQ(platform::show(BF::set(ByteString::pack("a\"\x01"))), "FastSet Sorted \"\\SOH\\\"a\"");
  // Seven bytes are the longest input that stays sorted. The eight equal bytes below become a
  // table, because the input length decides and not the number of distinct bytes.
  EXPECT_EQ(BF::set(ByteString::pack("gfedcba")).con(), BF::FastSet::Con::Sorted);
  const BF::FastSet eight = BF::set(ByteString::pack("aaaaaaaa"));
  EXPECT_EQ(eight.con(), BF::FastSet::Con::Table);
  EXPECT_EQ(platform::show(eight), "FastSet Table");
  EXPECT_EQ(platform::show(std::vector<BF::FastSet>{cab, eight}), "[FastSet Sorted \"abc\",FastSet Table]");

  const BF::FastSet digits = BF::set(ByteString::pack("0123456789"));
  EXPECT_EQ(digits.fromSet().length(), 32);
  EXPECT_EQ(digits.fromSet().unsafeIndex(6) & 1, 1);   // 0x30: bit 0 of byte 6
  EXPECT_EQ(digits.fromSet().unsafeIndex(7) & 2, 2);   // 0x39: bit 1 of byte 7
  // 0x2F and 0x3A are the direct neighbours of '0' and '9', where a shifted bit would show first.
  EXPECT_FALSE(BF::memberWord8(0x2F, digits));
  EXPECT_FALSE(BF::memberWord8(0x3A, digits));
  EXPECT_TRUE(BF::memberWord8(0x35, digits));
}

TEST(ByteFastSet, MembershipAgreesWithTheBytesGiven) {
  // The fixed seed gives the same bytes on every run.
  std::mt19937 rng(7);
  // The lengths lie on both sides of the change of form at 8, and 300 exceeds the 256 byte values,
  // so duplicates are certain there.
  for (int n : {0, 1, 2, 3, 5, 7, 8, 9, 40, 300}) {
    std::vector<std::uint8_t> bytes;
    std::set<int> members;
    for (int i = 0; i < n; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(rng()));
      members.insert(bytes.back());
    }
    const BF::FastSet s = BF::fromList(bytes);
    for (int w = 0; w < 256; ++w)
      EXPECT_EQ(BF::memberWord8(static_cast<std::uint8_t>(w), s), members.count(w) == 1) << n << " " << w;
  }
}

TEST(ByteFastSet, CharClassesAndLowBytes) {
  EXPECT_EQ(BF::charClass(U"a-c"), BF::Sorted(ByteString::pack("abc")));
  // A dash forms a range only with a character on both sides; at either end it stands for itself.
  EXPECT_EQ(BF::charClass(U"-a"), BF::Sorted(ByteString::pack("-a")));
  EXPECT_EQ(BF::charClass(U"a-"), BF::Sorted(ByteString::pack("-a")));
  EXPECT_EQ(BF::charClass(U"c-a"), BF::Sorted(ByteString()));
  EXPECT_EQ(BF::charClass(U"a-c-e"), BF::Sorted(ByteString::pack("-abce")));
  // The first dash is the lower end of a range here, the second is the range sign, and the result
  // runs from '-' to 'a', 53 bytes.
  EXPECT_EQ(BF::charClass(U"--a"), BF::set(ByteString::pack(std::string("-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`a"))));
  const BF::FastSet hex = BF::charClass(U"0-9a-fA-F");
  EXPECT_EQ(hex.con(), BF::FastSet::Con::Table);
  int count = 0;
  for (int w = 0; w < 256; ++w) count += BF::memberWord8(static_cast<std::uint8_t>(w), hex);
  // 10 digits and 6 letters in each case make 22 members.
  EXPECT_EQ(count, 22);
  // U+0161 has the low byte 0x61, which is 'a'.
  EXPECT_TRUE(BF::memberChar(U'\u0161', BF::charClass(U"a")));  // only the low byte counts
  EXPECT_TRUE(BF::memberChar(U'\u0161', hex));
  // A range over every code unit value gives all 256 bytes without listing
  // 2^32 characters; one of 256 already does, one of 255 misses a byte.
  const BF::FastSet all = BF::charClass(std::u32string{U'\0', U'-', U'\xFFFFFFFF'});
  // 32 bytes of 0xFF set the bit of each of the 256 byte values.
  EXPECT_EQ(all, BF::Table(ByteString::pack(std::string(32, '\xFF'))));
  EXPECT_EQ(BF::charClass(std::u32string{U'\x100', U'-', U'\x1FF', U'x'}), all);
  EXPECT_FALSE(BF::memberWord8(0xFF, BF::charClass(std::u32string{U'\x100', U'-', U'\x1FE'})));
}

TEST(ByteFastSet, EqualityOrderingAndTheTableConstructor) {
  const BF::FastSet ab = BF::Sorted(ByteString::pack("ab")), aab = BF::Sorted(ByteString::pack("aab"));
  // Equality compares the stored bytes and not the members: Sorted keeps the duplicate it is
  // given, so the two differ although both hold just a and b.
  EXPECT_NE(ab, aab);
  EXPECT_LT(aab, ab);
  // The form is compared before the bytes, so a Sorted set comes before a Table even with larger
  // bytes.
  EXPECT_LT(BF::Sorted(ByteString::pack("zz")), BF::set(ByteString::pack("aaaaaaaa")));
  EXPECT_LT(BF::Sorted(ByteString::pack("a")), ab);  // a proper prefix is less
  EXPECT_EQ(suite_test::errorText([] { BF::Table(ByteString::pack("short")); }), BF::kTableSize);
}

TEST(CharFastSet, TablesOfThePartsCases) {
  const TF::FastSet none = TF::fromList(U"");
  EXPECT_EQ(none.mask(), 0);
  // With mask 0 an empty set still gets two empty slots, the fewest that the constructor accepts.
  EXPECT_EQ(elements(none), (std::vector<std::int64_t>{0, E, 0, E}));
  EXPECT_EQ(none.table().upper(), 3);
  // An empty slot holds key 0, so U+0000 must be told from it by more than the key.
  EXPECT_FALSE(TF::member(U'\0', none));

  const TF::FastSet a = TF::fromList(U"a");
  EXPECT_EQ(a.mask(), 0);
  EXPECT_EQ(elements(a), (std::vector<std::int64_t>{97, 0, 0, E, 0, E}));
  EXPECT_TRUE(TF::member(U'a', a));
  EXPECT_FALSE(TF::member(U'b', a));

  const TF::FastSet abcd = TF::fromList(U"abcd");
  EXPECT_EQ(abcd.mask(), 7);
  // Four characters give mask 7 and homes 1 to 4. One empty slot leads, and five follow to keep
  // the table above mask + 1 slots, which makes ten pairs.
  EXPECT_EQ(elements(abcd), (std::vector<std::int64_t>{0, E, 97, 1, 98, 2, 99, 3, 100, 4, 0, E, 0, E, 0, E, 0, E, 0, E}));
  // Order and duplicates in the input leave no trace, because the keys are sorted and made unique
  // before the mask is worked out.
  EXPECT_EQ(elements(TF::fromList(U"dcba")), elements(abcd));
  EXPECT_EQ(elements(TF::fromList(U"aabbccdd")), elements(abcd));

  const TF::FastSet aib = TF::fromList(U"aib");
  EXPECT_EQ(aib.mask(), 3);
  // a and i share home 1, so i moves to slot 2 and pushes b from its home 2 to slot 3.
  EXPECT_EQ(elements(aib), (std::vector<std::int64_t>{0, E, 97, 1, 105, 1, 98, 2, 0, E, 0, E}));
  EXPECT_TRUE(TF::member(U'b', aib));
  EXPECT_TRUE(TF::member(U'i', aib));
  // Under mask 3, e has home 1 and f has home 2, so both lookups begin among occupied slots and
  // must still fail.
  EXPECT_FALSE(TF::member(U'e', aib));
  EXPECT_FALSE(TF::member(U'f', aib));
}

TEST(CharFastSet, MembershipAgreesWithTheCharactersGiven) {
  std::mt19937 rng(11);
  for (int n : {1, 2, 3, 7, 20, 200, 5000}) {
    std::u32string chars;
    std::set<char32_t> members;
    for (int i = 0; i < n; ++i) {
      // Two of three characters come from the 0x300 lowest values, which brings duplicates and
      // crowded homes; the third may be any value below 0x110000.
      const char32_t c = i % 3 ? rng() % 0x300 : rng() % 0x110000;
      chars.push_back(c);
      members.insert(c);
    }
    const TF::FastSet s = TF::fromList(chars);
    // The scan runs past 0x300 to take in values that few of the inputs contain.
    for (char32_t c = 0; c < 0x400; ++c) EXPECT_EQ(TF::member(c, s), members.count(c) == 1);
    for (char32_t c : members) EXPECT_TRUE(TF::member(c, s));
  }
}

TEST(CharFastSet, TextsClassesAndGivenTables) {
  const TF::FastSet smile = TF::set(platform::Text::pack(U"x\U0001F600y"));
  EXPECT_TRUE(TF::member(U'\U0001F600', smile));
  EXPECT_EQ(elements(smile), elements(TF::fromList(U"x\U0001F600y")));
  EXPECT_EQ(elements(TF::charClass(U"a-c")), elements(TF::fromList(U"abc")));
  EXPECT_EQ(elements(TF::charClass(U"-a")), elements(TF::fromList(U"-a")));
  EXPECT_EQ(elements(TF::charClass(U"a-")), elements(TF::fromList(U"-a")));
  EXPECT_EQ(elements(TF::charClass(U"c-a")), elements(TF::fromList(U"")));
  // Every code point is one range; a range of more code values is refused
  // before anything is listed, and small ranges above U+10FFFF still work.
  EXPECT_EQ(suite_test::errorText([] { TF::charClass(std::u32string{U'a', U'-', U'\xFFFFFFFF'}); }), TF::kRangeTooLong);
  // From 0 to 0x110000 there are 0x110001 values, one more than Unicode has code points.
  EXPECT_EQ(suite_test::errorText([] { TF::charClass(std::u32string{U'\0', U'-', U'\x110000'}); }), TF::kRangeTooLong);
  EXPECT_TRUE(TF::member(U'\x110001', TF::charClass(std::u32string{U'\x110000', U'-', U'\x110002'})));

  using Data::Array::Base::listArray;
  // A table rebuilt from its parts is accepted; one a probe could run past is not.
  EXPECT_TRUE(TF::member(U'i', TF::FastSet(aibTable(), 3)));
  // Builds a table with lower bound 0 from the given list and returns the error text of the
  // constructor.
  const auto bad = [](std::vector<std::int64_t> xs, std::int64_t mask) {
    return suite_test::errorText([&] {
      TF::FastSet(listArray<TF::Table>({0, static_cast<std::int64_t>(xs.size()) - 1}, xs), mask);
    });
  };
  EXPECT_EQ(bad({97, 0, 0, E}, 0), TF::kBadTable);              // one trailing empty slot
  // Three slots under mask 3 leave home 3 outside the table.
  EXPECT_EQ(bad({97, 1, 0, E, 0, E}, 3), TF::kBadTable);        // fewer than mask + 1 slots
  EXPECT_EQ(bad({0, E, 0, E, 0, E, 0}, 0), TF::kBadTable);      // odd count
  EXPECT_EQ(bad({0, E, 0, E, 0, E}, 2), TF::kBadTable);         // mask not 2^k - 1
  // This mask has the form 2^k - 1 and passes that test in unsigned arithmetic; it is refused
  // because two slots are far too few for it.
  EXPECT_EQ(bad({0, E, 0, E}, E), TF::kBadTable);               // the largest mask: no overflow
  EXPECT_EQ(bad({0, E, 0, E}, -1), TF::kBadTable);
  // The contents are those of a valid empty set, so only the lower bound of 1 can cause the
  // refusal.
  EXPECT_EQ(suite_test::errorText([] {
              TF::FastSet(listArray<TF::Table>({1, 4}, {0, E, 0, E}), 0);
            }),
            TF::kBadTable);
}

}  // namespace fast_set_test
