// Equality, ordering, hashing, deep evaluation, text forms, the reflective
// instance and lifting of maps; the order-insensitive list comparisons.
#include "Keys.hpp"

#include <Data/HashMap/Internal/Data.hpp>
#include <Data/HashMap/Internal/Lift.hpp>
#include <Data/HashMap/Internal/Package.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>

#include <gtest/gtest.h>

#include <platform/ByteString.hpp>

#include <chrono>
#include <string>
#include <vector>

using namespace hollin_test;
using platform::Ordering;

namespace hollin_test {
// Keys are ordered by id alone, as their operator== compares them, so the hash word and the tag
// play no part. The operator sits in the key's own namespace so that argument-dependent lookup
// finds it from inside templates: H::compare is handed no comparator and has to get the order from
// the key type.
inline std::strong_ordering operator<=>(const HK& a, const HK& b) { return a.id <=> b.id; }
}  // namespace hollin_test

namespace {

namespace HL = H::List;
namespace S = Language::Haskell::Quillet::Syntax;
namespace PD = platform::data;
using IM = H::HashMap<std::int64_t, std::int64_t>;

auto eqInt = [](int a, int b) { return a == b; };
auto cmpInt = [](int a, int b) { return platform::compare(a, b); };
// Compares ids directly instead of calling the key's operator==, so a comparison through it adds
// nothing to eqLog() and triggers no hook.
auto cmpKey = [](const HK& a, const HK& b) { return platform::compare(a.id, b.id); };
auto cmpVal = [](std::int64_t a, std::int64_t b) { return platform::compare(a, b); };

TEST(ListOps, PermutationDeletionAndUnorderedCompare) {
  struct Case {
    std::vector<int> a, b;
    // True when both lists hold the same elements the same number of times: {1,1,2} and {1,2,2}
    // have equal lengths and the same distinct elements, yet are not permutations.
    bool perm;
    // The order the lists would have if both were sorted and compared element by element. {4,1}
    // against {1,3} becomes 1,4 against 1,3, so 4 > 3 gives GT; a list that runs out first is
    // less.
    Ordering order;
  } cases[] = {
      {{}, {}, true, Ordering::EQ},
      {{}, {1}, false, Ordering::LT},
      {{1}, {}, false, Ordering::GT},
      {{1, 2}, {2, 1}, true, Ordering::EQ},
      {{1, 2, 3}, {3, 1, 2}, true, Ordering::EQ},
      {{1, 2}, {1, 2, 3}, false, Ordering::LT},
      {{1, 1, 2}, {1, 2, 2}, false, Ordering::LT},
      {{4, 1}, {1, 3}, false, Ordering::GT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HL::isPermutationBy(eqInt, c.a, c.b), c.perm) << ::testing::PrintToString(c.a);
    EXPECT_EQ(HL::unorderedCompare(cmpInt, c.a, c.b), c.order) << ::testing::PrintToString(c.a);
  }
  // Deleting an absent element gives an empty optional, not the unchanged list, which is how a
  // caller can tell the two outcomes apart.
  EXPECT_FALSE(HL::deleteBy(eqInt, 9, std::vector<int>{1, 2}).has_value());
  // two matches: only the first goes; the probe is the relation's left operand
  std::vector<std::pair<int, int>> calls;
  auto logEq = [&](int x, int y) {
    calls.emplace_back(x, y);
    return x == y;
  };
  EXPECT_EQ(HL::deleteBy(logEq, 2, std::vector<int>{1, 2, 3, 2}), (std::vector<int>{1, 3, 2}));
  // The search ends at its first match: 2 is tested against 1, then against 2, while the 3 and the
  // second 2 are copied over without a call.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
}

TEST(ListOps, UnorderedCompareCountsEachPairOnce) {
  std::vector<int> a, b;
  // One list is 0..49 and the other 49..0, so no element but by chance of position meets its
  // equal, and the result depends on real reordering.
  for (int i = 0; i < 50; ++i) a.push_back(i), b.push_back(49 - i);
  int calls = 0;
  auto c = [&](int x, int y) {
    ++calls;
    return platform::compare(x, y);
  };
  EXPECT_EQ(HL::unorderedCompare(c, a, b), Ordering::EQ);
  // The total is 2500 + 50 = 2550. One call for an (x, y) pair has to serve the rank counts of
  // both lists; a separate pass for each list would raise the first term to 5000.
  EXPECT_EQ(calls, 50 * 50 + 50);  // the rank counts, then the 50 element comparisons
}

// Keys 1..4 of hash 9 in a collision beside leaves 1 and 2 (hashes 1, 2).
std::vector<HK> collidingKeys() { return {key(1), key(2), key(11, 9), key(12, 9), key(13, 9)}; }

TEST(MapCompare, CollisionOrderDoesNotMatter) {
  // The reversed copy inserts 13, 12, 11 where the first inserts 11, 12, 13, and a collision keeps
  // its records in order of arrival.
  std::vector<HK> ks = collidingKeys(), rev(ks.rbegin(), ks.rend());
  Map a = build(ks), b = build(rev);
  // Guards the rest of the test, since with identical trees the checks below would show nothing
  // about order. The shapes here are B206(L1,L2,C(11,12,13)) and B206(L1,L2,C(13,12,11)), where
  // 0x206 has bits 1, 2 and 9 set for the three sub-keys.
  ASSERT_NE(shape(a), shape(b));  // the collision holds its records in two orders
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(H::equalKeys(a, b));
  EXPECT_TRUE(H::equalKeys1([](const HK& x, const HK& y) { return x.id == y.id; }, a, b));
  EXPECT_EQ(H::cmp(cmpKey, cmpVal, a, b), Ordering::EQ);
  EXPECT_EQ(H::compare(a, b), Ordering::EQ);
  EXPECT_EQ(platform::hashWithSalt(5, a), platform::hashWithSalt(5, b));
  // These two mix in the key id and the value, not the stored hash word, so the lifted hash has to
  // cancel the record order by itself.
  auto hk = [](std::int64_t s, const HK& k) { return platform::mix(s, k.id); };
  auto hv = [](std::int64_t s, std::int64_t v) { return platform::mix(s, v); };
  EXPECT_EQ(H::liftHashWithSalt2(hk, hv, 5, a), H::liftHashWithSalt2(hk, hv, 5, b));
  // same keys, other values: only the key comparisons hold
  Map c = build(ks, 100);
  EXPECT_FALSE(a == c);
  EXPECT_TRUE(H::equalKeys(a, c));
  EXPECT_TRUE(H::equalKeys1([](const HK& x, const HK& y) { return x.id == y.id; }, a, c));
  EXPECT_FALSE(H::liftEq2([](const HK& x, const HK& y) { return x.id == y.id; }, cmpVal, a, c));
}

// Each row is built into two maps and checked through the explicit comparators, the type's own
// ordering, equality and the swapped call. The row with hash 0x20 | 9 = 41 puts a leaf before a
// collision of hash 9, so the kind of node outranks the hash. In the unsigned row, 1 << 63 would
// be negative as a signed word and sort before 1.
TEST(MapCompare, OrderingTable) {
  struct Case {
    const char* what;
    std::vector<HK> a, b;
    Ordering order;
  } cases[] = {
      {"empty maps", {}, {}, Ordering::EQ},
      {"collision of two against the same two and a third", {key(11, 9), key(12, 9)},
       {key(11, 9), key(12, 9), key(13, 9)}, Ordering::LT},
      {"a leaf before a collision, whatever the hashes", {key(1, 0x20 | 9)}, {key(11, 9), key(12, 9)}, Ordering::LT},
      {"hash words unsigned", {key(1, 1ULL << 63)}, {key(2, 1)}, Ordering::GT},
      {"a proper prefix is less", {key(1)}, {key(1), key(2)}, Ordering::LT},
      {"equal hashes: keys decide", {key(3, 5)}, {key(4, 5)}, Ordering::LT},
  };
  for (const Case& c : cases) {
    Map a = build(c.a), b = build(c.b);
    EXPECT_EQ(H::cmp(cmpKey, cmpVal, a, b), c.order) << c.what;
    EXPECT_EQ(H::compare(a, b), c.order) << c.what;
    // Equality and ordering are separate paths through the trie, and they must agree on which maps
    // are equal.
    EXPECT_EQ(a == b, c.order == Ordering::EQ) << c.what;
    // Swapping the arguments must mirror the result: LT turns into GT, GT into LT, and EQ stays.
    EXPECT_EQ(H::liftCompare2(cmpKey, cmpVal, b, a),
              c.order == Ordering::LT ? Ordering::GT : c.order == Ordering::GT ? Ordering::LT : Ordering::EQ)
        << c.what;
  }
  // values are compared only for leaves of equal hash and key
  int valueCalls = 0;
  auto countV = [&](std::int64_t x, std::int64_t y) {
    ++valueCalls;
    return platform::compare(x, y);
  };
  // Both keys have hash 5, so ids 3 and 4 decide. In the next call the hashes 3 and 4 already
  // differ, and the walk stops even earlier.
  EXPECT_EQ(H::cmp(cmpKey, countV, build({key(3, 5)}), build({key(4, 5)})), Ordering::LT);
  EXPECT_EQ(H::cmp(cmpKey, countV, build({key(3)}), build({key(4)})), Ordering::LT);
  EXPECT_EQ(valueCalls, 0);
  // max gives the second of two equal maps, min the first
  IM x = H::fromList<std::int64_t, std::int64_t>({{1, 2}}), y = H::fromList<std::int64_t, std::int64_t>({{1, 2}});
  // The maps are equal in content but built separately, so the address of the root node is the one
  // thing that tells which argument came back.
  EXPECT_EQ(platform::maxOf(x, y).node(), y.node());
  EXPECT_EQ(platform::minOf(x, y).node(), x.node());
  EXPECT_TRUE(x <= y && x >= y && !(x < y));
}

// compareNodes works on sequences already flattened to leaves and collisions. The test hands it a
// branch directly, which breaks that precondition, and expects a raised error instead of an
// ordering.
TEST(MapCompare, CmpRejectsInteriorNodesInTheSequence) {
  Map branch = build({key(1), key(2)});
  ASSERT_EQ(branch.kind(), H::Kind::BitmapIndexed);
  std::vector<Map> l1{branch}, l2{build({key(1)})};
  // Answers EQ for any pair of leaves, so the error can come from the node kinds and not from the
  // entry comparison.
  auto entry = [](const H::L<HK, std::int64_t>&, const H::L<HK, std::int64_t>&) { return Ordering::EQ; };
  try {
    H::detail::compareNodes(entry, l1.begin(), l1.end(), l2.begin(), l2.end());
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_STREQ(e.what(), "cmp: Should never happen, leavesAndCollisions includes non Leaf / Collision");
    // The error carries the position of the raising call besides its message, and both are part of
    // the expected behaviour.
    EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", H::packageId(), "Data.HashMap.Internal",
                                                 "./Data/HashMap/Internal", 460, 14, 460, 19}));
  }
}

// Puts 2000 keys of one hash into a single collision, with the second map holding them in reverse.
// Matching records pairwise may take up to 2000 * 2000 = 4 million steps, which fits the limit
// easily; faster growth than that would not.
TEST(MapCompare, ManyCollidingKeysInBoundedTime) {
  std::vector<HK> ks;
  for (int i = 0; i < 2000; ++i) ks.push_back(key(i, 77));
  std::vector<HK> rev(ks.rbegin(), ks.rend());
  Map a = build(ks), b = build(rev);
  // The clock starts after both maps are built, so the inserts do not count. A steady clock is
  // used because it is unaffected by changes to the system time.
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(a == b);
  EXPECT_EQ(H::compare(a, b), Ordering::EQ);
  EXPECT_EQ(platform::hash(a), platform::hash(b));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(MapHash, SaltedMixing) {
  // An empty map mixes nothing in, so the result is the starting salt itself: the default one
  // here, and 42 in the next line. The cast is needed because the constant is above the signed
  // 64-bit maximum.
  EXPECT_EQ(platform::hash(IM()), static_cast<std::int64_t>(0xcbf29ce484222325ULL));
  EXPECT_EQ(platform::hashWithSalt(42, IM()), 42);
  // one entry: the value hashed from (s * prime) xor h; the key is not hashed
  Map one = build({key(5, 0xF000000000000001ULL)});
  const std::int64_t s = -7;
  EXPECT_EQ(platform::hashWithSalt(s, one),
            platform::hashWithSalt(platform::mix(s, static_cast<std::int64_t>(0xF000000000000001ULL)), std::int64_t(5)));
  // the lifted form hashes the key instead of mixing the stored word
  auto hk = [](std::int64_t salt, const HK& k) { return platform::mix(salt, k.id); };
  auto hv = [](std::int64_t salt, std::int64_t v) { return platform::mix(salt, v); };
  // The inner 5 is the key's id, given by hk, and the outer 5 is the value; the stored hash word
  // does not appear.
  EXPECT_EQ(H::liftHashWithSalt2(hk, hv, s, one), platform::mix(platform::mix(s, 5), 5));
  // a collision: records hashed from mix(s, h), sorted, folded from there
  Map col = build({key(11, 9), key(12, 9)});
  // The collision's hash 9 goes in once here, and once more for each record as its key is hashed,
  // so a record is mix(mix(s1, 9), value) with values 11 and 12.
  const std::int64_t s1 = platform::mix(s, 9);
  std::int64_t r1 = platform::mix(platform::mix(s1, 9), 11), r2 = platform::mix(platform::mix(s1, 9), 12);
  // The smaller record hash is folded in first, whichever key was inserted first. This sorting is
  // what makes equal maps with differently ordered collisions hash alike.
  EXPECT_EQ(platform::hashWithSalt(s, col), platform::mix(platform::mix(s1, std::min(r1, r2)), std::max(r1, r2)));
}

// Keys of std::string hash as the bytes they hold.
TEST(MapHash, StringKeys) {
  using SM = H::HashMap<std::string, int>;
  // The third key is two bytes, both above 0x7F, so it also covers bytes that are negative where
  // char is signed.
  const SM m = H::fromList<std::string, int>({{"one", 1}, {"two", 2}, {std::string("\xC3\xA9"), 3}});
  EXPECT_EQ(H::lookup(std::string("two"), m), std::optional(2));
  EXPECT_EQ(H::lookup(std::string("\xC3\xA9"), m), std::optional(3));
  EXPECT_EQ(H::lookup(std::string("three"), m), std::nullopt);
  EXPECT_EQ(platform::hash(std::string("two")), platform::hash(platform::ByteString::pack("two")));
}

TEST(MapDeep, ForcesEveryLazyValueInMapOrder) {
  using LM = H::HashMap<std::int64_t, platform::Lazy<std::int64_t>>;
  std::vector<int> forced;
  // Makes a value that records its number when it is evaluated. The closure holds `forced` by
  // reference, so that vector has to outlive the cells, while `i` is copied.
  auto cell = [&](int i) { return platform::Lazy<std::int64_t>::defer([&forced, i] { forced.push_back(i); return std::int64_t(i); }); };
  LM m;
  // Inserting 3, 1, 2 keeps insertion order different from map order, so the final comparison can
  // tell them apart.
  for (int i : {3, 1, 2}) m = H::insert(std::int64_t(i), cell(i), m);
  H::rnf(LM());
  // Checked after m has been filled, so this also shows that inserting left the lazy values
  // unevaluated.
  EXPECT_TRUE(forced.empty());
  H::rnf(m);
  std::vector<int> order;
  for (const auto& k : H::keys(m)) order.push_back(static_cast<int>(k));
  EXPECT_EQ(forced, order);
  // a key that fails to evaluate stops the walk before its value
  using LK = H::HashMap<HK, platform::Lazy<std::int64_t>>;
  forced.clear();
  LK f = H::singleton(key(1), cell(1));
  // Stands for a key whose evaluation fails. Had the walk gone on to the value, cell(1) would have
  // logged a 1.
  auto failKey = [](const HK&) { throw platform::Error("key"); };
  EXPECT_THROW(H::liftRnf2(failKey, [](const auto& v) { v.force(); }, f), platform::Error);
  EXPECT_TRUE(forced.empty());
}

// ---- text forms -------------------------------------------------------------------------------

IM twoEntries() { return H::fromList<std::int64_t, std::int64_t>({{1, 10}, {2, 20}}); }

TEST(MapText, PrintsInToListOrder) {
  EXPECT_EQ(platform::show(IM()), "fromList []");
  std::string s;
  // Precedence 10 prints bare and 11 adds parentheses, as for a function application. Both calls
  // append to the same string, so the expected text is the two forms joined.
  platform::showsPrec(s, 10, IM());
  platform::showsPrec(s, 11, IM());
  EXPECT_EQ(s, "fromList [](fromList [])");
  EXPECT_EQ(platform::show(twoEntries()), "fromList [(1,10),(2,20)]");
  s.clear();
  platform::showsPrec(s, 11, twoEntries());
  EXPECT_EQ(s, "(fromList [(1,10),(2,20)])");
  EXPECT_EQ(platform::show(std::vector<IM>{twoEntries(), IM()}), "[fromList [(1,10),(2,20)],fromList []]");
  // map order, not key order: 32 (sub-key 0) comes before 1
  EXPECT_EQ(platform::show(H::fromList<std::int64_t, std::int64_t>({{1, -1}, {32, 2}})), "fromList [(32,2),(1,-1)]");
  // lifted printers get every key and value at precedence 0
  s.clear();
  // Writes the precedence it receives into the output, which makes it visible: v0:10 is the value
  // 10 printed at precedence 0.
  auto sv = [](std::string& o, int p, std::int64_t v) { o += "v" + std::to_string(p) + ":" + std::to_string(v); };
  H::liftShowsPrec(sv, s, 11, twoEntries());
  // The outer precedence 11 puts parentheres around the whole form but is not passed down to the
  // values.
  EXPECT_EQ(s, "(fromList [(1,v0:10),(2,v0:20)])");
  s.clear();
  H::liftShowList2(sv, sv, s, std::vector<IM>{twoEntries()});
  EXPECT_EQ(s, "[fromList [(v0:1,v0:10),(v0:2,v0:20)]]");
}

TEST(MapText, ReadsTheForm) {
  struct Case {
    int prec;
    const char32_t* text;
    // Precedence 11 accepts the form only inside parentheses, the counterpart of how it is
    // printed. Extra parentheses and spaces are allowed, but the word must match in case, must not
    // be a string literal, and the list may not end in a comma.
    int parses;  // complete parses
  } cases[] = {
      {0, U"fromList []", 1},
      {10, U"fromList []", 1},
      {11, U"fromList []", 0},
      {11, U"(fromList [])", 1},
      {0, U"((fromList []))", 1},
      {0, U" ( fromList[ ( 1 , 10 ) ,(2,20)] ) ", 1},
      {0, U"fromList ([(1,10)])", 1},
      {0, U"fromlist []", 0},
      {0, U"\"fromList\" []", 0},
      {0, U"fromList [(1,10),]", 0},
  };
  for (const Case& c : cases) {
    int complete = 0;
    // A reader returns each parse with the text left over, so a parse counts as complete when
    // nothing but spaces remains.
    for (auto& [m, rest] : platform::readsPrec<IM>(c.prec, std::u32string_view(c.text)))
      if (rest.find_first_not_of(U' ') == std::u32string_view::npos) ++complete;
    EXPECT_EQ(complete, c.parses) << c.prec << " " << platform::show(std::u32string(c.text));
  }
  EXPECT_TRUE(platform::read<IM>(U"fromList [(1,10),(2,20)]") == twoEntries());
  // a repeated key keeps its last value, as fromList does
  EXPECT_EQ(H::lookup(std::int64_t(1), platform::read<IM>(U"fromList [(1,10),(1,11)]")), std::optional<std::int64_t>(11));
  // the lifted reader takes the value reader
  platform::detail::ReadState st(U"(fromList [(1,10)])");
  // Reads the values only; the keys keep the reader of their own type. The cursor is passed on, so
  // reading continues in the same input.
  auto rv = [](int p, platform::ReadCursor at) { return platform::readsPrec<std::int64_t>(p, at); };
  auto got = H::liftReadsPrec<std::int64_t>(rv, 11, platform::ReadCursor(st, 0));
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].first == H::singleton(std::int64_t(1), std::int64_t(10)));
  // printing and reading agree at every precedence
  for (int p : {0, 10, 11}) {
    std::string out;
    platform::showsPrec(out, p, twoEntries());
    // Widening char by char is correct here because the printed form is plain ASCII.
    std::u32string text(out.begin(), out.end());
    auto back = platform::readsPrec<IM>(p, std::u32string_view(text));
    ASSERT_FALSE(back.empty());
    EXPECT_TRUE(back[0].first == twoEntries());
  }
}

TEST(MapText, ListConversion) {
  using IL = platform::IsList<IM>;
  std::vector<std::pair<std::int64_t, std::int64_t>> ps{{1, 10}, {2, 20}};
  // The count is 99 for a list of two entries, and the result is the same as without it: a wrong
  // count does not change the contents.
  EXPECT_TRUE(IL::fromListN(99, ps) == IL::fromList(ps));
  EXPECT_TRUE(IL::fromList(ps) == twoEntries());
  EXPECT_EQ(IL::toList(twoEntries()), ps);
}

// ---- the reflective instance -----------------------------------------------------------------------

TEST(MapData, OneConstructorOverTheEntryList) {
  // The instance is a record of functions that take the record itself as their first argument,
  // hence calls such as d.gmapQi(d, ...) further down.
  const PD::Data& d = PD::dataOf<IM>();
  for (const IM& m : {IM(), twoEntries()}) {
    EXPECT_EQ(PD::toConstr(m), H::fromListConstr());
    // The single child is the whole entry list, so the count is 1 for the empty map as well as for
    // two entries.
    EXPECT_EQ(PD::gmapQ(d, [](const PD::Data&, const std::any&) { return std::any(1); }, std::any(m)).size(), 1u);
  }
  PD::Constr c = H::fromListConstr();
  EXPECT_EQ(PD::constrName(c), U"fromList");
  EXPECT_TRUE(PD::constrFields(c).empty());
  EXPECT_EQ(PD::constrFixity(c), PD::Fixity::Prefix);
  EXPECT_EQ(PD::dataTypeName(PD::dataTypeOf(IM())), U"Data.HashMap.Internal.HashMap");
  EXPECT_EQ(PD::dataTypeConstrs(H::hashMapDataType()).size(), 1u);
  EXPECT_EQ(PD::showTypeRep(PD::typeRepOf<IM>()), "HashMap Int Int");

  // gmapT: the identity rebuilds an equal map; one key for all merges them
  EXPECT_TRUE(PD::gmapT<IM>([](const PD::Data&, const std::any& x) { return x; }, twoEntries()) == twoEntries());
  IM merged = PD::gmapT<IM>(
      [](const PD::Data&, const std::any& x) {
        // The cast needs exactly this vector type and throws std::bad_any_cast for another, so the
        // child has to be passed as pairs of 64-bit integers.
        auto ps = std::any_cast<std::vector<std::pair<std::int64_t, std::int64_t>>>(x);
        for (auto& p : ps) p.first = 7;
        return std::any(ps);
      },
      twoEntries());
  // Both entries come back with key 7 and the map is rebuilt from the list, so the duplicates
  // collapse into one entry.
  EXPECT_EQ(H::size(merged), 1);

  // gmapQi answers 0 only
  auto q = [](const PD::Data&, const std::any&) { return std::any(std::string("l")); };
  EXPECT_EQ(std::any_cast<std::string>(d.gmapQi(d, 0, q, std::any(twoEntries()))), "l");
  // Position 0 is the entry list and there is no other child, so 1 and -1 raise an error instead
  // of returning an empty result.
  EXPECT_THROW(d.gmapQi(d, 1, q, std::any(twoEntries())), platform::Error);
  EXPECT_THROW(d.gmapQi(d, -1, q, std::any(twoEntries())), platform::Error);
}

TEST(MapData, GunfoldAndCasts) {
  const PD::Data& d = PD::dataOf<IM>();
  // Supplies the constructor's one argument, the entry list {(3,4)}, and hands back the partial
  // application now filled in.
  auto k = [](const PD::Data&, const std::any& p) {
    using Ps = std::vector<std::pair<std::int64_t, std::int64_t>>;
    return std::any(std::any_cast<const PD::Partial&>(p).apply(std::any(Ps{{3, 4}})));
  };
  auto z = [](const PD::Partial& p) { return std::any(p); };
  // gunfold passes the constructor through z and then k, leaving a Partial inside the any. Its
  // value() is in turn an any that holds the finished map, which is why two casts are needed.
  auto run = [&](const PD::Constr& c) {
    return std::any_cast<IM>(std::any_cast<PD::Partial>(d.gunfold(d, k, z, c)).value());
  };
  EXPECT_TRUE(run(H::fromListConstr()) == H::singleton(std::int64_t(3), std::int64_t(4)));
  // index 1 of another type serves as well; index 2 raises "gunfold"
  PD::DataType other = PD::mkDataType("T.Other", {PD::ConstrSpec{"A"}, PD::ConstrSpec{"B"}});
  EXPECT_TRUE(run(PD::indexConstr(other, 1)) == H::singleton(std::int64_t(3), std::int64_t(4)));
  try {
    run(PD::indexConstr(other, 2));
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_STREQ(e.what(), "gunfold");
    EXPECT_EQ(*e.callSite(), (platform::CallSite{"error", H::packageId(), "Data.HashMap.Internal",
                                                 "./Data/HashMap/Internal", 303, 14, 303, 19}));
  }
  EXPECT_THROW(run(PD::mkIntegralConstr(PD::mkPrimType("Prim", PD::DataRep::IntRep), platform::Integer(1))),
               platform::Error);

  // Returns the name of the type whose instance it is given, so the result of a cast shows which
  // type argument was passed on.
  PD::Cast1 name = [](const PD::Data& e) { return std::any(PD::showTypeRep(e.typeRep(e))); };
  PD::TypeRep mapOfInt = PD::mkTrApp(H::hashMapTyConRep(), PD::typeRepOf<std::int64_t>());
  auto c1 = d.dataCast1(d, mapOfInt, name);
  ASSERT_TRUE(c1.has_value());
  EXPECT_EQ(std::any_cast<std::string>(*c1), "Int");
  // The key type must match: a target of HashMap applied to char32_t is refused for a map with Int
  // keys. The bare HashMap in the next check is refused because it lacks the key argument.
  EXPECT_FALSE(d.dataCast1(d, PD::mkTrApp(H::hashMapTyConRep(), PD::typeRepOf<char32_t>()), name));
  EXPECT_FALSE(d.dataCast1(d, H::hashMapTyConRep(), name));
  // The two-argument cast wants the bare type constructor and passes on the pair of key and value
  // types. A target already applied to Int is refused below.
  auto c2 = d.dataCast2(d, H::hashMapTyConRep(), name);
  ASSERT_TRUE(c2.has_value());
  EXPECT_EQ(std::any_cast<std::string>(*c2), "Tuple2 Int Int");
  EXPECT_FALSE(d.dataCast2(d, mapOfInt, name));
}

// ---- lifting ----------------------------------------------------------------------------------------

std::string lifted(const IM& m) { return platform::show(S::runQIO(S::lift(m))); }

TEST(MapLift, RebuildsTheNodes) {
  const std::string pkg = H::packageId();
  auto con = [&](const std::string& n) { return "ConE " + std::string("Data.HashMap.Internal.") + n; };
  EXPECT_EQ(lifted(IM()), con("Empty"));
  // A leaf is rebuilt from its hash word, 1, and its record. The record is L applied to the key
  // and then, through $!, to the value 10, so the value is evaluated when the record is built.
  const std::string leaf1 = "AppE (AppE (" + con("Leaf") + ") (LitE (IntegerL 1))) (InfixE (Just (AppE (" + con("L") +
                            ") (LitE (IntegerL 1)))) (VarE Tolvane.Base.$!) (Just (LitE (IntegerL 10))))";
  EXPECT_EQ(lifted(H::singleton(std::int64_t(1), std::int64_t(10))), leaf1);
  // a stored word with its top bit set stays a positive literal
  IM top = H::singleton(std::int64_t(-1), std::int64_t(0));
  // The key -1 is stored as the word 2^64 - 1 = 18446744073709551615; read as signed it would
  // print as a negative literal.
  EXPECT_NE(lifted(top).find("IntegerL 18446744073709551615"), std::string::npos);
  // lift and liftTyped agree
  IM m = twoEntries();
  EXPECT_EQ(platform::show(S::runQIO(S::lift(m))), platform::show(S::runQIO(S::unTypeCode(S::liftTyped(m)))));
  // rfind with position 0 can match only at the start, so this is a prefix test. The bitmap 6 is
  // 2^1 + 2^2, for sub-keys 1 and 2, and the array length 2 matches its two set bits.
  EXPECT_EQ(lifted(m).rfind("AppE (AppE (" + con("BitmapIndexed") + ") (LitE (IntegerL 6))) (AppE (AppE (VarE "
                               "Data.HashMap.Internal.Array.fromList') (LitE (IntegerL 2))) (ListE [",
                            0),
            0u)
      << lifted(m);
  // 32 children under one sub-key set: one Full application
  std::vector<std::pair<std::int64_t, std::int64_t>> ps;
  // Keys 0 to 31 fill each of the 32 sub-keys of the root, which makes it a Full node; its lifted
  // form has no bitmap argument.
  for (std::int64_t i = 0; i < 32; ++i) ps.emplace_back(i, i);
  std::string full = lifted(H::fromList<std::int64_t, std::int64_t>(ps));
  EXPECT_EQ(full.rfind("AppE (" + con("Full") + ") (AppE (AppE (VarE Data.HashMap.Internal.Array.fromList') (LitE (IntegerL 32)))", 0), 0u)
      << full.substr(0, 200);
}

}  // namespace

// Collision keys lift as their ids, recording the order in which they run.
template <>
struct S::Lift<HK> : S::LiftByExp<HK> {
  // Borrowed from the test that sets it, and null otherwise, in which case nothing is recorded. It
  // must be reset before the vector it points to goes away.
  static inline std::vector<std::string>* log = nullptr;
  static S::Q<S::Exp> lift(const HK& k) {
    // The id is copied because the action runs later, when the key referred to may be gone.
    // Logging inside the action records the order of running, not the order in which lift was
    // called.
    return S::Q<S::Exp>([id = k.id](S::Quasi&) {
      if (log) log->push_back("k" + std::to_string(id));
      return S::Exp(S::LitE{S::IntegerL{platform::Integer(std::int64_t(id))}});
    });
  }
};

namespace {
// A value type of its own, so that its logging lift leaves the one for plain integers alone. The
// unnamed namespace is closed before the specialization because that must be declared in a
// namespace enclosing the template.
struct LoggedV {
  std::int64_t v;
};
}  // namespace
template <>
struct S::Lift<LoggedV> : S::LiftByExp<LoggedV> {
  static S::Q<S::Exp> lift(const LoggedV& x) {
    return S::Q<S::Exp>([v = x.v](S::Quasi&) {
      // Writes to the key's log, so keys and values appear in one sequence and their relative
      // order can be checked.
      if (S::Lift<HK>::log) S::Lift<HK>::log->push_back("v" + std::to_string(v));
      return S::Exp(S::LitE{S::IntegerL{platform::Integer(v)}});
    });
  }
};

namespace {
TEST(MapLift, CollisionsAndEffectOrder) {
  using CM = H::HashMap<HK, LoggedV>;
  CM m;
  // Key 12 goes in before 11, so the collision's order differs from id order and a lift that
  // sorted its records would be noticed.
  for (const HK& k : {key(1), key(12, 9), key(11, 9)}) m = H::insert(k, LoggedV{k.id * 10}, m);
  std::vector<std::string> log;
  S::Lift<HK>::log = &log;
  std::string text = platform::show(S::runQIO(S::lift(m)));
  // The log is a local vector, so the shared pointer is cleared as soon as the actions have run.
  S::Lift<HK>::log = nullptr;
  // Effects run in map order, with each key before its own value: the leaf 1 first, then the
  // collision's records as stored, 12 and then 11.
  EXPECT_EQ(log, (std::vector<std::string>{"k1", "v10", "k12", "v120", "k11", "v110"}));
  EXPECT_NE(text.find("AppE (AppE (ConE Data.HashMap.Internal.Collision) (LitE (IntegerL 9))) (AppE (AppE (VarE "
                      "Data.HashMap.Internal.Array.fromList') (LitE (IntegerL 2))) (ListE [InfixE (Just (AppE (ConE "
                      "Data.HashMap.Internal.L) (LitE (IntegerL 12))))"),
            std::string::npos)
      << text;
}
}  // namespace
