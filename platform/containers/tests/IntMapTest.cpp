/*
 * Checks the integer map and set, from building, printing and reading to splitting, folding, union
 * and the sharing of subtrees. Much of it is tables of cases: a closure gives the shown text of a
 * result and runCases compares it with the expected string, so those cases rely on the printed
 * form as well. Other tests look at the trie underneath, comparing roots, children and tip
 * addresses to see that untouched parts are shared. One test drives the map and std::map through
 * the same random operations and compares them after each step.
 */
#include <platform/IntSet.hpp>

#include <gtest/gtest.h>

#include <suite_test/ErrorText.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace int_map_test {

namespace {

using namespace platform;
using suite_test::errorText;
using Str = std::u32string;
using M = IntMap<Str>;
// In the trie kMin becomes the word 0 and kMax the word with all bits set, so the two sit at the
// far left and far right of a tree.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Keys of both signs, the extremes included, given out of order.
M sample() {
  // The letters a to d follow key order, but "z" sits on the smallest key, so a result ordered by
  // value instead of key would show.
  return intmap::fromList<Str>({{3, U"d"}, {-1, U"b"}, {kMax, U"y"}, {0, U"c"}, {-5, U"a"}, {kMin, U"z"}});
}
// What show must give for sample(): ascending signed order, with kMin first.
const char* kSample =
    "fromList [(-9223372036854775808,\"z\"),(-5,\"a\"),(-1,\"b\"),(0,\"c\"),(3,\"d\"),(9223372036854775807,\"y\")]";

// One table row. The work sits in a closure, so nothing is computed until runCases calls it;
// closures that capture by reference must run while the test's locals are alive.
struct Case {
  const char* name;
  std::function<std::string()> run;
  std::string expected;
};

// Uses EXPECT, so a mismatch is reported under the case's name and the remaining rows still run.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

TEST(IntMap, QueriesAndUpdates) {
  const M m = sample();
  auto cat = [](const Str& a, const Str& b) { return a + b; };
  std::vector<Case> cases = {
      {"fromList sorts signed, negatives first", [&] { return show(m); }, kSample},
      {"size", [&] { return show(intmap::size(m)); }, "6"},
      {"null", [&] { return show(std::vector<bool>{intmap::null(m), intmap::null(M())}); }, "[False,True]"},
      {"lookup present/absent",
       [&] { return show(std::vector<std::optional<Str>>{intmap::lookup(-5, m), intmap::lookup(-4, m)}); },
       "[Just \"a\",Nothing]"},
      {"member/notMember extremes",
       [&] { return show(std::vector<bool>{intmap::member(kMin, m), intmap::member(kMax, m), intmap::notMember(1, m)}); },
       "[True,True,True]"},
      {"findWithDefault", [&] { return show(intmap::findWithDefault(Str(U"?"), 7, m) + intmap::findWithDefault(Str(U"?"), 0, m)); },
       "\"?c\""},
      {"insert replaces", [&] { return show(intmap::insert(-1, Str(U"B"), intmap::singleton(-1, Str(U"b")))); },
       "fromList [(-1,\"B\")]"},
      {"insert new negative", [&] { return show(intmap::insert(-2, Str(U"n"), intmap::fromList<Str>({{-3, U"x"}, {4, U"w"}}))); },
       "fromList [(-3,\"x\"),(-2,\"n\"),(4,\"w\")]"},
      {"delete", [&] { return show(intmap::delete_(kMin, intmap::delete_(0, intmap::delete_(99, m)))); },
       "fromList [(-5,\"a\"),(-1,\"b\"),(3,\"d\"),(9223372036854775807,\"y\")]"},
      {"adjust/adjustWithKey",
       [&] {
         // Three chained updates: -5 turns "a" into "a!", 3 is not negative and so gets "+", and
         // 42 is absent, so the third adjust changes nothing.
         auto a = intmap::adjust([](const Str& v) { return v + U"!"; }, -5, m);
         a = intmap::adjustWithKey([](std::int64_t k, const Str& v) { return v + Str(k < 0 ? U"-" : U"+"); }, 3, a);
         a = intmap::adjust([](const Str& v) { return v + U"?"; }, 42, a);
         return show(intmap::elems(a));
       },
       "[\"z\",\"a!\",\"b\",\"c\",\"d+\",\"y\"]"},
      {"update drops on nullopt",
       [&] {
         // The nullopt removes -1, while key 0 is given its value doubled, "cc".
         auto u = intmap::update([](const Str&) -> std::optional<Str> { return std::nullopt; }, -1, m);
         u = intmap::updateWithKey([](std::int64_t, const Str& v) -> std::optional<Str> { return v + v; }, 0, u);
         return show(intmap::keys(u)) + show(intmap::lookup(0, u));
       },
       "[-9223372036854775808,-5,0,3,9223372036854775807]Just \"cc\""},
      {"alter insert/change/delete",
       [&] {
         // One function covers the three outcomes of alter: absent gives "new", "c" is removed and
         // another value gets a prime. Applied at -7, 0 and 3 in turn, it inserts, deletes and
         // changes.
         auto f = [](std::optional<Str> v) -> std::optional<Str> {
           if (!v) return Str(U"new");
           if (*v == U"c") return std::nullopt;
           return *v + U"'";
         };
         return show(intmap::alter(f, 3, intmap::alter(f, 0, intmap::alter(f, -7, intmap::fromList<Str>({{0, U"c"}, {3, U"d"}})))));
       },
       "fromList [(-7,\"new\"),(3,\"d'\")]"},
      {"union: left wins",
       [&] { return show(intmap::union_(intmap::fromList<Str>({{-1, U"L"}, {2, U"l"}}), intmap::fromList<Str>({{-1, U"R"}, {-9, U"r"}}))); },
       "fromList [(-9,\"r\"),(-1,\"L\"),(2,\"l\")]"},
      {"unions: earliest wins",
       [&] {
         // Key 1 occurs in the first two maps and keeps "a" from the first; the empty map at the
         // end adds nothing.
         return show(intmap::unions<Str>({intmap::singleton(1, Str(U"a")), intmap::fromList<Str>({{1, U"b"}, {-2, U"c"}}), M()}));
       },
       "fromList [(-2,\"c\"),(1,\"a\")]"},
      {"difference",
       [&] { return show(intmap::difference(m, intmap::fromList<int>({{kMin, 0}, {-1, 0}, {3, 0}, {7, 0}}))); },
       "fromList [(-5,\"a\"),(0,\"c\"),(9223372036854775807,\"y\")]"},
      {"intersection keeps left values",
       [&] { return show(intmap::intersection(m, intmap::fromList<int>({{kMax, 0}, {-5, 0}, {8, 0}}))); },
       "fromList [(-5,\"a\"),(9223372036854775807,\"y\")]"},
      {"map/mapWithKey",
       [&] { return show(intmap::mapWithKey([](std::int64_t k, const Str& v) { return v.size() + (k < 0 ? 10u : 0u); }, intmap::delete_(kMin, intmap::delete_(kMax, m)))); },
       "fromList [(-5,11),(-1,11),(0,1),(3,1)]"},
      {"mapAccumWithKey ascending",
       [&] {
         // The new value is the length of the accumulator before the key's own letter is added, so
         // 0 to 5 in key order proves that the walk ascends and passes the state along.
         auto [acc, out] = intmap::mapAccumWithKey(
             [](Str a, std::int64_t, const Str& v) { return std::pair<Str, std::size_t>(a + v, a.size()); }, Str(), m);
         return show(acc) + show(intmap::elems(out));
       },
       "\"zabcdy\"[0,1,2,3,4,5]"},
      {"filter/filterWithKey",
       [&] {
         // The bound k > kMin leaves out the smallest key, so -5 and -1 remain. The second part
         // counts the values below "c", which are "a" and "b".
         return show(intmap::filterWithKey([](std::int64_t k, const Str&) { return k < 0 && k > kMin; }, m)) +
                show(intmap::size(intmap::filter([](const Str& v) { return v < U"c"; }, m)));
       },
       "fromList [(-5,\"a\"),(-1,\"b\")]2"},
      {"partition",
       [&] {
         // In C++ -5 % 2 is -1, not 1, so testing against 0 sorts the negative odd keys correctly.
         // kMin is even and goes with 0.
         auto [yes, no] = intmap::partitionWithKey([](std::int64_t k, const Str&) { return k % 2 == 0; }, m);
         return show(intmap::keys(yes)) + show(intmap::keys(no));
       },
       "[-9223372036854775808,0][-5,-1,3,9223372036854775807]"},
      {"mapMaybe/mapEither",
       [&] {
         auto mm = intmap::mapMaybe([](const Str& v) { return v < U"c" ? std::optional<int>(1) : std::nullopt; }, m);
         // Negative keys go left carrying the key as their value, the others go right with their
         // own value, so the two results are maps of different types.
         auto [ls, rs] = intmap::mapEitherWithKey(
             [](std::int64_t k, const Str& v) -> Either<std::int64_t, Str> {
               if (k < 0) return Left(k);
               return Right(v);
             },
             m);
         return show(mm) + show(ls) + show(rs);
       },
       "fromList [(-5,1),(-1,1)]fromList [(-9223372036854775808,-9223372036854775808),(-5,-5),(-1,-1)]"
       "fromList [(0,\"c\"),(3,\"d\"),(9223372036854775807,\"y\")]"},
      {"split around a negative key",
       [&] {
         // The split key is present in the map but must appear in neither half.
         auto [lt, gt] = intmap::split(-1, m);
         return show(intmap::keys(lt)) + show(intmap::keys(gt));
       },
       "[-9223372036854775808,-5][0,3,9223372036854775807]"},
      {"splitLookup present and absent",
       [&] {
         // At 0 there are three keys below and two above, with "c" found between them. At the
         // absent key 1, key 0 counts as below, which gives four and two.
         auto [a, v, b] = intmap::splitLookup(0, m);
         auto [c, w, d] = intmap::splitLookup(1, m);
         return show(intmap::size(a)) + show(v) + show(intmap::size(b)) + show(intmap::size(c)) + show(w) +
                show(intmap::size(d));
       },
       "3Just \"c\"24Nothing2"},
      {"split at the extremes",
       [&] {
         // At kMin nothing lies below and five keys lie above; at kMax it is the other way round.
         // The split key itself makes up the sixth entry, hence "0550".
         auto [a, b] = intmap::split(kMin, m);
         auto [c, d] = intmap::split(kMax, m);
         return show(intmap::size(a)) + show(intmap::size(b)) + show(intmap::size(c)) + show(intmap::size(d));
       },
       "0550"},
      {"min and max views",
       [&] {
         // The views give the removed entry and the five that remain. With the edge entry deleted,
         // the next minimum is -5 and the next maximum is 3.
         auto mn = intmap::minViewWithKey(m);
         auto mx = intmap::maxView(m);
         return show(mn->first) + show(intmap::size(mn->second)) + show(mx->first) + show(intmap::lookupMin(intmap::deleteMin(m))) +
                show(intmap::findMax(intmap::deleteMax(m)));
       },
       "(-9223372036854775808,\"z\")5\"y\"Just (-5,\"a\")(3,\"d\")"},
      {"views of the empty map",
       [&] { return show(intmap::minView(M()).has_value()) + show(intmap::size(intmap::deleteMax(M()))); }, "False0"},
      {"submaps",
       [&] {
         // a agrees with the sample at both keys, while b has "x" where the sample has "d". So b
         // fails under equality but passes under longer, which compares lengths alone.
         auto a = intmap::fromList<Str>({{-5, U"a"}, {3, U"d"}});
         auto b = intmap::fromList<Str>({{-5, U"a"}, {3, U"x"}});
         auto longer = [](const Str& x, const Str& y) { return x.size() <= y.size(); };
         // A map is a submap of itself but not a proper one, and the same holds for the empty map,
         // whatever the predicate.
         return show(std::vector<bool>{intmap::isSubmapOf(a, m), intmap::isSubmapOf(b, m), intmap::isSubmapOfBy(longer, b, m),
                                       intmap::isProperSubmapOf(m, m), intmap::isProperSubmapOf(a, m),
                                       intmap::isSubmapOf(M(), a), intmap::isSubmapOf(m, a),
                                       intmap::isProperSubmapOfBy(longer, M(), M())});
       },
       "[True,False,True,False,True,True,False,False]"},
      {"folds both ways",
       [&] {
         // The right fold puts each entry in front of the accumulator, so the starting "." ends up
         // last and the letters read in key order.
         auto r = intmap::foldrWithKey([](std::int64_t k, const Str& v, Str acc) { return v + Str(k < 0 ? U"-" : U"+") + acc; }, Str(U"."), m);
         auto l = intmap::foldl([](Str acc, const Str& v) { return acc + v; }, Str(U"."), m);
         // fold also goes from the right, but here each value is appended, so the letters come out
         // in descending key order, "ydcbaz".
         auto f = intmap::fold([](const Str& v, Str acc) { return acc + v; }, Str(), m);
         return show(r) + show(l) + show(f);
       },
       "\"z-a-b-c+d+y+.\"\".zabcdy\"\"ydcbaz\""},
      {"lists", [&] { return show(intmap::toList(intmap::delete_(kMin, intmap::delete_(kMax, m)))) + show(intmap::toDescList(intmap::fromList<int>({{-1, 1}, {1, 2}}))); },
       "[(-5,\"a\"),(-1,\"b\"),(0,\"c\"),(3,\"d\")][(1,2),(-1,1)]"},
      {"keysSet", [&] { return show(intmap::keysSet(intmap::fromList<char32_t>({{98, U'b'}, {97, U'a'}, {-1, U'c'}}))); },
       "fromList [-1,97,98]"},
      {"fromAscList family on unsorted input builds the fromList map",
       [&] {
         // The list is out of order and has key 5 twice. The plain builders keep the later "c";
         // the combining one gives "ca", the later value in front of the earlier.
         intmap::Pairs<Str> ps = {{5, U"a"}, {-3, U"b"}, {5, U"c"}, {0, U"d"}};
         return show(intmap::fromAscList(ps) == intmap::fromList(ps)) + show(intmap::fromDistinctAscList(ps)) +
                show(intmap::fromAscListWith(cat, ps));
       },
       "TruefromList [(-3,\"b\"),(0,\"d\"),(5,\"c\")]fromList [(-3,\"b\"),(0,\"d\"),(5,\"ca\")]"},
  };
  runCases(cases);
}

// The argument order of every combining function, shown by concatenating.
TEST(IntMap, CombiningArgumentOrder) {
  auto cat = [](const Str& a, const Str& b) { return a + b; };
  // The sign prefix shows that the function was given the right key, and repeated prefixes show
  // how often it was called.
  auto catK = [](std::int64_t k, const Str& a, const Str& b) { return Str(k < 0 ? U"-" : U"+") + a + b; };
  // The two maps share -2 and 1, while 5 is only on the right. Upper and lower case letters tell
  // the two shared keys apart in the results.
  const M left = intmap::fromList<Str>({{-2, U"L"}, {1, U"l"}});
  const M right = intmap::fromList<Str>({{-2, U"R"}, {1, U"r"}, {5, U"s"}});
  // Key -2 comes three times with another key in between. Combining goes cat("2", "1") = "21",
  // then cat("4", "21") = "421"; with the key it is "-21", then "-4-21".
  const intmap::Pairs<Str> ps = {{-2, U"1"}, {-2, U"2"}, {1, U"3"}, {-2, U"4"}};
  std::vector<Case> cases = {
      {"unionWith: f(left, right)", [&] { return show(intmap::unionWith(cat, left, right)); },
       "fromList [(-2,\"LR\"),(1,\"lr\"),(5,\"s\")]"},
      {"unionWithKey: f(key, left, right)", [&] { return show(intmap::unionWithKey(catK, left, right)); },
       "fromList [(-2,\"-LR\"),(1,\"+lr\"),(5,\"s\")]"},
      {"unionsWith: f(so far, later)",
       [&] { return show(intmap::unionsWith(cat, std::vector<M>{left, right, intmap::singleton(-2, Str(U"3"))})); },
       "fromList [(-2,\"LR3\"),(1,\"lr\"),(5,\"s\")]"},
      {"fromListWith: f(later, earlier)", [&] { return show(intmap::fromListWith(cat, ps)); },
       "fromList [(-2,\"421\"),(1,\"3\")]"},
      {"fromListWithKey: f(key, later, earlier)", [&] { return show(intmap::fromListWithKey(catK, ps)); },
       "fromList [(-2,\"-4-21\"),(1,\"3\")]"},
      {"fromAscListWithKey: the same order", [&] { return show(intmap::fromAscListWithKey(catK, ps)); },
       "fromList [(-2,\"-4-21\"),(1,\"3\")]"},
      {"insertWith: f(new, old)", [&] { return show(intmap::insertWith(cat, -2, Str(U"N"), left)); },
       "fromList [(-2,\"NL\"),(1,\"l\")]"},
      {"insertWithKey: f(key, new, old); absent key takes the new value",
       [&] { return show(intmap::insertWithKey(catK, 7, Str(U"N"), intmap::insertWithKey(catK, -2, Str(U"N"), left))); },
       "fromList [(-2,\"-NL\"),(1,\"l\"),(7,\"N\")]"},
      {"insertLookupWithKey: the old value",
       [&] {
         // At the present key 1 the old "l" comes back and the map holds the combined "+Nl". At
         // the absent 9 there is no old value, the function is not applied and the size grows to
         // three.
         auto [old, m2] = intmap::insertLookupWithKey(catK, 1, Str(U"N"), left);
         auto [none, m3] = intmap::insertLookupWithKey(catK, 9, Str(U"N"), left);
         return show(old) + show(m2) + show(none) + show(intmap::size(m3));
       },
       "Just \"l\"fromList [(-2,\"L\"),(1,\"+Nl\")]Nothing3"},
      {"updateLookupWithKey: the original value, changed or deleted",
       [&] {
         // The first part of the result is the value from before the update, so both the changed
         // and the deleted key report what they held. Key 4 is absent, giving Nothing and an equal
         // map.
         auto [a, m2] = intmap::updateLookupWithKey([](std::int64_t, const Str& v) -> std::optional<Str> { return v + U"!"; }, -2, left);
         auto [b, m3] = intmap::updateLookupWithKey([](std::int64_t, const Str&) -> std::optional<Str> { return std::nullopt; }, 1, left);
         auto [c, m4] = intmap::updateLookupWithKey([](std::int64_t, const Str& v) -> std::optional<Str> { return v; }, 4, left);
         return show(a) + show(m2) + show(b) + show(m3) + show(c) + show(m4 == left);
       },
       "Just \"L\"fromList [(-2,\"L!\"),(1,\"l\")]Just \"l\"fromList [(-2,\"L\")]NothingTrue"},
      {"differenceWith: f(left, right), nullopt drops",
       [&] {
         // The function drops the shared key 1 and combines the values at -2. Key 5 is only in the
         // right map and so cannot appear in a difference.
         return show(intmap::differenceWithKey(
             [](std::int64_t k, const Str& a, const Str& b) -> std::optional<Str> {
               if (k > 0) return std::nullopt;
               return a + b;
             },
             left, right));
       },
       "fromList [(-2,\"LR\")]"},
      {"intersectionWith: f(left, right)", [&] { return show(intmap::intersectionWith(cat, left, right)); },
       "fromList [(-2,\"LR\"),(1,\"lr\")]"},
      {"intersectionWithKey: f(key, left, right)", [&] { return show(intmap::intersectionWithKey(catK, right, left)); },
       "fromList [(-2,\"-RL\"),(1,\"+rl\")]"},
  };
  runCases(cases);
}

TEST(IntMap, PrintedAndReadForms) {
  std::vector<Case> cases = {
      {"empty", [] { return show(M()); }, "fromList []"},
      {"characters", [] { return show(intmap::fromList<char32_t>({{3, U'b'}, {1, U'a'}})); }, "fromList [(1,'a'),(3,'b')]"},
      {"precedence 11 adds parentheses",
       [] {
         // Calls showsPrec directly, since the precedence has to be given here; the parentheses
         // appear once it is above 10.
         std::string o;
         showsPrec(o, 11, intmap::singleton(-1, 2));
         return o;
       },
       "(fromList [(-1,2)])"},
      {"inside Just", [] { return show(std::optional<IntMap<int>>(intmap::singleton(-4, -4))); }, "Just (fromList [(-4,-4)])"},
      {"nested maps", [] { return show(intmap::singleton(0, intmap::singleton(1, 2))); }, "fromList [(0,fromList [(1,2)])]"},
  };
  runCases(cases);

  // prec is the precedence handed to the reader, which decides whether a bare "fromList ..." is
  // acceptable.
  struct ReadCase {
    const char* text;
    int prec;
    std::string expected;  // shown result, or "" for no parse
  };
  // The accepted texts cover extra blanks, a repeated key whose last value wins, and nested
  // parentheses at precedence 11. The rejected ones are a bare form at 11, a missing bracket, a
  // string where a character is due, and a longer word that merely begins with fromList.
  const ReadCase reads[] = {
      {"fromList [(1,'a'),(3,'b')]", 0, "fromList [(1,'a'),(3,'b')]"},
      {" fromList [ ( -3 , 'x' ) , (2,'y') ] ", 10, "fromList [(-3,'x'),(2,'y')]"},
      {"fromList [(3,'b'),(1,'a'),(3,'c')]", 0, "fromList [(1,'a'),(3,'c')]"},
      {"((fromList []))", 11, "fromList []"},
      {"fromList [(1,'a')]", 11, ""},
      {"fromList [(1,'a')", 0, ""},
      {"fromList [(1,\"a\")]", 0, ""},
      {"fromLists []", 0, ""},
  };
  for (const ReadCase& r : reads) {
    // Widens the literal one char at a time, which is enough because the texts are plain ASCII.
    const std::u32string text(r.text, r.text + std::char_traits<char>::length(r.text));
    auto got = readsPrec<IntMap<char32_t>>(r.prec, text);
    // Stays empty when no parse counts, which is how a rejected text matches its expected "".
    std::string shown;
    // The reader may give several parses; one counts only if nothing but blanks is left after it.
    for (auto& [v, rest] : got)
      if (rest.find_first_not_of(U' ') == std::u32string_view::npos) shown = show(v);
    EXPECT_EQ(shown, r.expected) << r.text;
  }
  const M m = sample();
  // Printing and reading back must give an equal value, also with both extreme keys and with
  // strings as values.
  EXPECT_EQ(read<M>(show(m)), m);
  EXPECT_EQ(read<IntSet>(show(intset::fromList({5, -2, 0}))), intset::fromList({-2, 0, 5}));
}

TEST(IntMap, EqualityAndOrdering) {
  auto a = intmap::fromList<int>({{-1, 5}, {2, 0}});
  struct Pair {
    IntMap<int> x, y;
    // Also fixes the expected result of ==, which must be true exactly when this is 0.
    int expected;  // sign of x <=> y
  };
  // Entries are compared in key order, key before value. In the last row both maps begin with
  // (-1,5), so 3 against 2 decides and the values after it do not matter.
  const Pair cases[] = {
      {a, a, 0},
      {IntMap<int>(), a, -1},
      {intmap::fromList<int>({{-2, 9}}), a, -1},   // smaller first key, negative first
      {intmap::fromList<int>({{-1, 6}}), a, 1},    // same key, larger value
      {intmap::fromList<int>({{-1, 5}}), a, -1},   // a proper prefix
      {intmap::fromList<int>({{-1, 5}, {3, 0}}), a, 1},
  };
  for (const Pair& c : cases) {
    auto r = c.x <=> c.y;
    // Turns the ordering into -1, 0 or 1, so that a failure prints a plain number.
    EXPECT_EQ((r < 0) ? -1 : (r > 0) ? 1 : 0, c.expected) << show(c.x);
    EXPECT_EQ(c.x == c.y, c.expected == 0) << show(c.x);
  }
}

TEST(IntMap, ErrorsAndTreeDrawing) {
  // The root parts -1 from the others by sign, and 2 and 3 part at their lowest bit. This gives
  // the small two-level tree in the drawings below.
  const IntMap<int> m = intmap::fromList<int>({{-1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(intmap::at(m, 2), 2);
  EXPECT_EQ(errorText([&] { intmap::at(m, 4); }), kIntMapAtMissing);
  EXPECT_EQ(errorText([] { intmap::findMin(IntMap<int>()); }), kIntMapEmpty);
  // The set raises the same error text as the map, since both go through raiseEmpty.
  EXPECT_EQ(errorText([] { intset::findMax(IntSet()); }), kIntMapEmpty);
  struct Draw {
    bool hang, wide;
    std::string expected;
  };
  // With hang the root is on top and the left side is drawn first. Without it the tree lies on its
  // side, greatest key on top and the root between its halves. wide adds spacer lines that hold
  // only the bars.
  const Draw draws[] = {
      {true, false, "*\n+---1:=1\n+--*\n   +--2:=2\n   +--3:=3\n"},
      {false, false, "   +--3:=3\n+--*\n|  +--2:=2\n*\n+---1:=1\n"},
      {true, true, "*\n|\n+---1:=1\n|\n+--*\n   |\n   +--2:=2\n   |\n   +--3:=3\n"},
  };
  for (const Draw& d : draws) EXPECT_EQ(intmap::showTreeWith(d.hang, d.wide, m), d.expected);
  EXPECT_EQ(intmap::showTree(m), draws[0].expected);
  // An empty map has no root to draw and gives a fixed word.
  EXPECT_EQ(intmap::showTree(IntMap<int>()), "Nil\n");
  // Same shape as the map's drawing, but the labels are keys without ":=" and a value.
  EXPECT_EQ(intset::showTree(intmap::keysSet(m)), "*\n+---1\n+--*\n   +--2\n   +--3\n");
}

TEST(IntMap, UpdatesKeepTheOldVersionAndShare) {
  IntMap<int> m;
  // The keys are the multiples of 7 from -3500 to 3493, so 1, 3 and 5, used below, are absent.
  for (int i = -500; i < 500; ++i) m = intmap::insert(i * 7, i, m);
  const IntMap<int> before = m;
  // The text is taken before the updates, so a change made in place to a shared node would show up
  // in the comparison.
  const std::string text = show(before);
  // Applied from the inside out: 0 is adjusted, -7 is deleted and 3 is inserted, so one entry
  // leaves, one arrives and the size stays at 1000.
  IntMap<int> after = intmap::insert(3, -1, intmap::delete_(-7, intmap::adjust([](int v) { return v + 1; }, 0, m)));
  EXPECT_EQ(show(before), text);
  EXPECT_EQ(intmap::size(after), 1000u);
  // Deleting or adjusting an absent key gives back the very same tree.
  EXPECT_EQ(intmap::delete_(1, m).root(), m.root());
  // Compares roots rather than contents, so an equal but rebuilt tree would fail.
  EXPECT_EQ(intmap::adjust([](int v) { return v; }, 1, m).root(), m.root());
  // The untouched half of the root is shared.
  auto* b1 = &detail::trie::asBin(*m.root());
  // 5 is positive and goes down the right side, so the left child, which holds the negative keys,
  // must be the same node in both maps.
  const IntMap<int> m5 = intmap::insert(5, 0, m);
  auto* b2 = &detail::trie::asBin(*m5.root());
  EXPECT_EQ(b1->kid[0], b2->kid[0]);
}

// The linear build of ascending keys gives the tree the inserts give, for
// keys of both signs and the extremes; a union shares a tip the other side
// lacks rather than copying it.
TEST(IntMap, AscendingBuildsAndUnionsShareWhatTheyCan) {
  // A fixed seed makes a failing round repeat on the next run.
  std::mt19937_64 gen(5);
  for (int round = 0; round < 200; ++round) {
    // std::map sorts the keys and removes repeats, which gives the strictly ascending list that
    // the linear build needs.
    std::map<std::int64_t, int> want;
    // Sizes run from 0 to 39. A round with n = 0 is a multiple of 40, hence also of 5, so it still
    // gets kMax below and is never quite empty.
    const int n = round % 40;
    // Shifting a random word right by 0 to 63 bits gives keys of very different sizes and keeps
    // the sign; a shift by 63 leaves 0 or -1. The keys therefore part at high bits as well as low
    // ones.
    for (int i = 0; i < n; ++i) want[static_cast<std::int64_t>(gen()) >> (gen() % 64)] = i;
    if (round % 7 == 0) want[std::numeric_limits<std::int64_t>::min()] = -1;
    if (round % 5 == 0) want[std::numeric_limits<std::int64_t>::max()] = -2;
    intmap::Pairs<int> ps(want.begin(), want.end());
    const IntMap<int> built = intmap::fromDistinctAscList(ps);
    // Compares drawings instead of using ==, because two maps can be equal by contents and the
    // drawing shows how the branches nest as well.
    ASSERT_EQ(intmap::showTree(built), intmap::showTree(intmap::fromList(ps)));
    std::vector<std::int64_t> ks;
    // Walks the map in order, so the keys for the set ascend too.
    for (const auto& [k, v] : want) ks.push_back(k);
    ASSERT_EQ(intset::showTree(intset::fromDistinctAscList(ks)), intset::showTree(intset::fromList(ks)));
  }
  // not ascending: built as fromList builds it
  EXPECT_EQ(intmap::toList(intmap::fromDistinctAscList<int>({{3, 1}, {1, 2}, {3, 4}})),
            (intmap::Pairs<int>{{1, 2}, {3, 4}}));
  // A map of one entry has the tip itself as its root, which is what makes the asTip cast below
  // valid. Key 7 is missing from the other map.
  const IntMap<int> one = intmap::singleton(7, 1);
  const IntMap<int> many = intmap::fromList<int>({{1, 0}, {9, 0}, {12, 0}});
  const auto* tip = one.root().get();
  // Compares addresses, so a copied tip would fail even with an equal value. The tip outlives the
  // temporary union because one still owns it. Both argument orders are tried, as a tip on the
  // left and one on the right take separate paths in unionWith.
  EXPECT_EQ(intmap::find(7, intmap::union_(many, one)), &detail::trie::asTip(*tip).value);
  EXPECT_EQ(intmap::find(7, intmap::union_(one, many)), &detail::trie::asTip(*tip).value);
}

// IntMap and std::map driven through the same random operations.
TEST(IntMap, AgreesWithStdMapOnRandomOperations) {
  // The seed is fixed, so a failure named by its step number can be reproduced.
  std::mt19937_64 rng(20261215);
  // Five draws in eight fall in -32 to 31, so operations often hit keys that are present. The
  // others reach within 3 of either extreme or anywhere in the range.
  auto key = [&] {
    switch (rng() % 8) {
      // Only adds to kMin, and the next case only subtracts from kMax, so neither can overflow.
      case 0: return kMin + static_cast<std::int64_t>(rng() % 4);
      case 1: return kMax - static_cast<std::int64_t>(rng() % 4);
      case 2: return static_cast<std::int64_t>(rng());
      default: return static_cast<std::int64_t>(rng() % 64) - 32;
    }
  };
  using Ref = std::map<std::int64_t, int>;
  auto same = [](const IntMap<int>& m, const Ref& r) {
    // The pairs from std::map are already ascending, so comparing lists checks the order as well
    // as the contents.
    intmap::Pairs<int> want(r.begin(), r.end());
    return intmap::toList(m) == want && intmap::size(m) == r.size();
  };
  // m and r are compared after each step. other and rother change only in case 5 and serve as the
  // second operand for union, difference and intersection.
  IntMap<int> m, other;
  Ref r, rother;
  for (int step = 0; step < 4000; ++step) {
    std::int64_t k = key();
    int v = static_cast<int>(rng() % 1000);
    switch (rng() % 10) {
      case 0:
      case 1:
      case 2:
        // Subtraction shows the argument order, new value first: inserting 3 over 10 must give -7.
        // An absent key takes v as it is.
        m = intmap::insertWith([](int a, int b) { return a - b; }, k, v, m);
        if (auto it = r.find(k); it != r.end())
          it->second = v - it->second;
        else
          r[k] = v;
        break;
      case 3:
        m = intmap::delete_(k, m);
        r.erase(k);
        break;
      case 4:
        // Odd values go up by one and even ones are dropped. A negative odd x has x % 2 equal to
        // -1, which still counts as true, here and in the model.
        m = intmap::update([](int x) { return x % 2 ? std::optional<int>(x + 1) : std::nullopt; }, k, m);
        if (auto it = r.find(k); it != r.end()) {
          if (it->second % 2)
            ++it->second;
          else
            r.erase(it);
        }
        break;
      case 5:
        other = intmap::insert(k, v, other);
        rother[k] = v;
        break;
      case 6: {
        // The left value is tripled, so swapped arguments would show: 2 and 5 give 11, not 17.
        m = intmap::unionWith([](int a, int b) { return a * 3 + b; }, m, other);
        for (auto [ok, ov] : rother) {
          // emplace leaves an existing entry alone and says so through fresh, so the combination
          // is done only for keys that both maps have.
          auto [it, fresh] = r.emplace(ok, ov);
          if (!fresh) it->second = it->second * 3 + ov;
        }
        break;
      }
      case 7:
        // The parity of the step chooses between difference and intersection, so no extra random
        // number is drawn.
        if (step % 2 == 0) {
          m = intmap::difference(m, other);
          // Only the keys of the second map matter to a difference; its values are ignored.
          for (auto [ok, ov] : rother) r.erase(ok);
        } else {
          m = intmap::intersectionWith([](int a, int b) { return a + b; }, m, other);
          // The model builds its intersection in a new map, so r is not changed while it is being
          // walked.
          Ref kept;
          for (auto [rk, rv] : r)
            if (auto it = rother.find(rk); it != rother.end()) kept[rk] = rv + it->second;
          r = kept;
        }
        break;
      case 8: {
        auto [lt, gt] = intmap::split(k, m);
        // lower_bound stops before k and upper_bound starts after it, so the model's halves leave
        // k out as split does.
        ASSERT_TRUE(same(lt, Ref(r.begin(), r.lower_bound(k))));
        ASSERT_TRUE(same(gt, Ref(r.upper_bound(k), r.end())));
        if (rng() % 2) {
          // The halves hold no common key, so joining them gives the old map without k, and the
          // model has to erase k to match.
          m = intmap::union_(gt, lt);
          r.erase(k);
        } else {
          // The model erases what the filter drops, so the two conditions are opposites of each
          // other.
          m = intmap::filter([](int x) { return x % 3 != 0; }, m);
          std::erase_if(r, [](const auto& e) { return e.second % 3 == 0; });
        }
        break;
      }
      default:
        // r[k] would insert a missing key, but it is evaluated only when count has found one, so
        // the model stays unchanged.
        ASSERT_EQ(intmap::lookup(k, m), r.count(k) ? std::optional<int>(r[k]) : std::nullopt);
        // findMin and findMax raise on an empty map, so they are compared only when the model has
        // entries.
        if (!r.empty()) {
          ASSERT_EQ(intmap::findMin(m), (std::pair<std::int64_t, int>(*r.begin())));
          ASSERT_EQ(intmap::findMax(m), (std::pair<std::int64_t, int>(*r.rbegin())));
        }
    }
    // Runs after every kind of step, so a difference is caught at the operation that caused it,
    // and the message names the step.
    ASSERT_TRUE(same(m, r)) << "step " << step;
    // A filtered map keeps a subset of the entries with their values, so it must be a submap of
    // its source, even when nothing passes.
    ASSERT_TRUE(intmap::isSubmapOf(intmap::filter([](int x) { return x > 500; }, m), m));
  }
}

TEST(IntSet, Operations) {
  // Five keys are given, but 5 is repeated, so the set has four members: kMin, -2, 0 and 5.
  const IntSet s = intset::fromList({5, -2, 0, 5, kMin});
  std::vector<Case> cases = {
      {"order and repeats", [&] { return show(s); }, "fromList [-9223372036854775808,-2,0,5]"},
      {"empty", [] { return show(intset::empty()) + show(intset::size(IntSet())) + show(intset::null(IntSet())); },
       "fromList []0True"},
      {"insert/delete", [&] { return show(intset::delete_(0, intset::insert(-7, s))); }, "fromList [-9223372036854775808,-7,-2,5]"},
      {"member", [&] { return show(std::vector<bool>{intset::member(-2, s), intset::notMember(3, s)}); }, "[True,True]"},
      {"union/difference/intersection",
       [&] {
         // Shares -2 and 5 with s and adds 1, so the three results all differ.
         IntSet t = intset::fromList({-2, 1, 5});
         return show(intset::union_(s, t)) + show(intset::difference(s, t)) + show(intset::intersection(s, t));
       },
       "fromList [-9223372036854775808,-2,0,1,5]fromList [-9223372036854775808,0]fromList [-2,5]"},
      {"unions of none", [] { return show(intset::unions({})); }, "fromList []"},
      {"subsets",
       [&] {
         IntSet t = intset::fromList({-2, 5});
         return show(std::vector<bool>{intset::isSubsetOf(t, s), intset::isProperSubsetOf(t, s),
                                       intset::isProperSubsetOf(s, s), intset::isSubsetOf(s, t)});
       },
       "[True,True,False,False]"},
      {"split/splitMember leave the element out",
       [&] {
         auto [a, b] = intset::split(0, s);
         auto [c, in, d] = intset::splitMember(-2, s);
         // 1 is not a member, so the flag is false and nothing is lost: three keys lie below and
         // one above, shown as "31".
         auto [e, out, f] = intset::splitMember(1, s);
         return show(a) + show(b) + show(c) + show(in) + show(d) + show(out) + show(intset::size(e)) + show(intset::size(f));
       },
       "fromList [-9223372036854775808,-2]fromList [5]fromList [-9223372036854775808]TruefromList [0,5]False31"},
      {"map merges", [&] { return show(intset::map([](std::int64_t k) { return k > 0 ? 1 : k < -1 ? -1 : 0; }, s)); },
       "fromList [-1,0,1]"},
      {"filter/partition",
       [&] {
         auto [even, odd] = intset::partition([](std::int64_t k) { return k % 2 == 0; }, s);
         return show(intset::filter([](std::int64_t k) { return k > -3; }, s)) + show(even) + show(odd);
       },
       "fromList [-2,0,5]fromList [-9223372036854775808,-2,0]fromList [5]"},
      {"folds",
       [&] {
         // The right fold starts at the greatest key, and each key is pushed at the back, so the
         // vector comes out descending.
         auto r = intset::foldr([](std::int64_t k, std::vector<std::int64_t> acc) { acc.push_back(k); return acc; },
                                std::vector<std::int64_t>{}, intset::delete_(kMin, s));
         // A decimal fold that depends on order: 0 becomes -2, then -20 + 1 = -19, then -190 + 3 =
         // -187.
         auto l = intset::foldl([](std::int64_t acc, std::int64_t k) { return acc * 10 + k; }, std::int64_t{0}, intset::fromList({-2, 1, 3}));
         return show(r) + show(l);
       },
       "[5,0,-2]-187"},
      {"lists and extremes",
       [&] {
         return show(intset::toList(s)) + show(intset::toDescList(intset::fromList({1, -1}))) + show(intset::findMin(s)) +
                show(intset::lookupMax(s)) + show(intset::deleteMin(s)) + show(intset::maxView(s)->first);
       },
       "[-9223372036854775808,-2,0,5][1,-1]-9223372036854775808Just 5fromList [-2,0,5]5"},
      {"fromAscList on any order",
       [] { return show(intset::fromAscList({3, 1, 2}) == intset::fromDistinctAscList({1, 2, 3})); }, "True"},
      {"ordering is lexicographic",
       [] {
         // In the last pair the second elements decide, 3 against 2, although the right set is
         // longer.
         return show(std::vector<bool>{intset::fromList({-3}) < intset::fromList({-2}), intset::fromList({1}) < intset::fromList({1, 2}),
                                       intset::fromList({1, 3}) > intset::fromList({1, 2, 9})});
       },
       "[True,True,True]"},
      {"printed at precedence 11",
       [] {
         std::string o;
         showsPrec(o, 11, intset::fromList({1, 4}));
         return o;
       },
       "(fromList [1,4])"},
  };
  runCases(cases);
  // A bare form at precedence 11 must give no parse at all, not a partial one.
  EXPECT_EQ(readsPrec<IntSet>(11, U"fromList [1]").size(), 0u);
  // In parentheses the form is accepted, with a blank inside the list, and the order of the keys
  // does not matter.
  EXPECT_EQ(read<IntSet>("(fromList [-1, 4])"), intset::fromList({4, -1}));
}

TEST(IntMap, DeepStructuresFreeAndCompareWithoutTrouble) {
  IntMap<int> m;
  // i is 64 bits wide, so the product, which reaches about 30 billion, does not overflow. With the
  // offset every key is negative, and the root therefore parts at a bit below the sign.
  for (std::int64_t i = 0; i < 30000; ++i) m = intmap::insert(i * 1000003 - 50000000000, static_cast<int>(i), m);
  // Rebuilt from the list, so the comparison that follows works on two trees made separately.
  IntMap<int> copy = intmap::fromList(intmap::toList(m));
  EXPECT_EQ(copy, m);
  // Both maps have the same keys, so the union must not grow beyond 30000.
  EXPECT_EQ(intmap::size(intmap::union_(m, copy)), 30000u);
}

}  // namespace

}  // namespace int_map_test
