/*
 * Google Test checks for the ordered map, set and sequence containers, and for the generic
 * functor, fold and monoid functions over them. Most checks are table rows: a closure builds a
 * value, prints it with show, and runCases compares the text with a literal, so one row covers
 * both the operation and the printed form. Rows in a test share a fixture captured by reference
 * and don't modify it. Error texts and parsing are checked after the table. One map test instead
 * replays random operations against std::map and walks the tree for balance, and one sequence test
 * drains 30000 elements from the left.
 */
#include <platform/ContainerClasses.hpp>

#include <gtest/gtest.h>

#include <suite_test/ErrorText.hpp>

#include <functional>
#include <map>
#include <random>
#include <string>

namespace ordered_test {

namespace {

using namespace platform;
using suite_test::errorText;
using Str = std::u32string;

// The closures refer to locals of the test body, so a Case must be run before that body returns.
// Several results are often joined without a separator, so the expected text has to be read piece
// by piece.
struct Case {
  const char* name;
  std::function<std::string()> run;
  std::string expected;
};
// EXPECT_EQ does not stop the loop, so one failing row still lets the later ones run; the row name
// is added to the failure message.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}
// Prints at precedence 11, one above function application, which is what makes the "fromList ..."
// form come out in parentheses.
std::string at11(const auto& v) {
  std::string o;
  showsPrec(o, 11, v);
  return o;
}

TEST(Map, Operations) {
  using M = Map<Str, int>;
  // The pairs are out of order and "b" occurs twice, so sorting and the later-pair-wins rule are
  // both visible. The empty key carries the one negative value, which the update and partition
  // rows depend on.
  const M m = ordmap::fromList<Str, int>({{U"b", 2}, {U"ab", 1}, {U"a", 0}, {U"", -1}, {U"b", 3}});
  // Not commutative on purpose: the tens digit shows which argument came first. With new 5 and old
  // 0, f(new, old) gives 50, while the swapped order would give 5.
  auto cat = [](int a, int b) { return a * 10 + b; };
  std::vector<Case> cases = {
      {"strings: a proper prefix first, later pair wins", [&] { return show(m); },
       "fromList [(\"\",-1),(\"a\",0),(\"ab\",1),(\"b\",3)]"},
      {"queries",
       [&] {
         return show(ordmap::size(m)) + show(ordmap::lookup(Str(U"ab"), m)) + show(ordmap::lookup(Str(U"c"), m)) +
                show(ordmap::member(Str(), m)) + show(ordmap::findWithDefault(7, Str(U"z"), m)) + show(ordmap::null(M()));
       },
       "4Just 1NothingTrue7True"},
      {"insertWith: f(new, old)", [&] { return show(ordmap::lookup(Str(U"a"), ordmap::insertWith(cat, Str(U"a"), 5, m))); },
       "Just 50"},
      {"insertWithKey: f(key, new, old)",
       [&] {
         // Key length, new and old land in separate digits: "ab" with 5 over 1 gives 2*100 + 5*10
         // + 1 = 251.
         auto f = [](const Str& k, int n, int o) { return static_cast<int>(k.size()) * 100 + n * 10 + o; };
         return show(ordmap::lookup(Str(U"ab"), ordmap::insertWithKey(f, Str(U"ab"), 5, m)));
       },
       "Just 251"},
      {"fromListWith: f(later, earlier)",
       [&] { return show(ordmap::fromListWith(cat, std::vector<std::pair<Str, int>>{{U"x", 1}, {U"x", 2}, {U"x", 3}})); },
       "fromList [(\"x\",51)]"},
      {"unionWith: f(left, right); union keeps left",
       [&] {
         // Both halves print 9 for "a" by different routes: unionWith computes cat(0, 9) = 9, and
         // union_ keeps the 9 of its left operand r. Swapped arguments to cat would print 90.
         M r = ordmap::fromList<Str, int>({{U"a", 9}, {U"c", 8}});
         return show(ordmap::unionWith(cat, m, r)) + show(ordmap::union_(r, m));
       },
       "fromList [(\"\",-1),(\"a\",9),(\"ab\",1),(\"b\",3),(\"c\",8)]fromList [(\"\",-1),(\"a\",9),(\"ab\",1),(\"b\",3),(\"c\",8)]"},
      {"unionsWith: f(so far, later)",
       [&] {
         // Folding from the left gives cat(cat(1, 2), 3) = cat(12, 3) = 123.
         return show(ordmap::unionsWith(cat, std::vector<M>{ordmap::singleton(Str(U"k"), 1), ordmap::singleton(Str(U"k"), 2),
                                                             ordmap::singleton(Str(U"k"), 3)})) +
                show(ordmap::unions(std::vector<M>{ordmap::singleton(Str(U"k"), 1), ordmap::singleton(Str(U"k"), 2)}));
       },
       "fromList [(\"k\",123)]fromList [(\"k\",1)]"},
      {"delete/adjust/update/alter",
       [&] {
         // Deleting the absent "zz" must leave the map unchanged. Each later step works on the
         // previous result, while m itself stays intact for the other rows.
         M x = ordmap::delete_(Str(U"a"), ordmap::delete_(Str(U"zz"), m));
         x = ordmap::adjust([](int v) { return v + 100; }, Str(U"b"), x);
         // Returning nullopt removes the entry: the empty key holds -1, so it disappears.
         x = ordmap::update([](int v) { return v < 0 ? std::nullopt : std::optional<int>(v); }, Str(), x);
         // alter also calls the function for an absent key, passing nullopt; "d" is missing, so
         // the returned 4 is inserted.
         x = ordmap::alter([](std::optional<int> v) { return v ? std::nullopt : std::optional<int>(4); }, Str(U"d"), x);
         return show(x);
       },
       "fromList [(\"ab\",1),(\"b\",103),(\"d\",4)]"},
      {"difference/intersection",
       [&] {
         // The value type differs from m's, since difference and intersection go by key alone: "b"
         // counts as present although it maps to false. intersectionWith does see the value, hence
         // -3 for "b".
         Map<Str, bool> r = ordmap::fromList<Str, bool>({{U"a", true}, {U"b", false}, {U"q", true}});
         return show(ordmap::difference(m, r)) + show(ordmap::intersection(m, r)) +
                show(ordmap::intersectionWith([](int v, bool b) { return b ? v : -v; }, m, r));
       },
       "fromList [(\"\",-1),(\"ab\",1)]fromList [(\"a\",0),(\"b\",3)]fromList [(\"a\",0),(\"b\",-3)]"},
      {"filter/partition/map/folds",
       [&] {
         // The values are -1, 0, 1, 3, so zero falls on the failing side and both halves have size
         // 2. The foldl below runs 0, 1, 12, 124, which fixes the ascending visiting order.
         auto [pos, neg] = ordmap::partition([](int v) { return v > 0; }, m);
         return show(ordmap::filterWithKey([](const Str& k, int) { return k.size() == 1; }, m)) + show(ordmap::size(pos)) +
                show(ordmap::size(neg)) + show(ordmap::map([](int v) { return v * 2; }, m)) +
                show(ordmap::foldrWithKey([](const Str& k, int, Str acc) { return k + U"." + acc; }, Str(), m)) +
                show(ordmap::foldl([](int acc, int v) { return acc * 10 + v + 1; }, 0, m));
       },
       "fromList [(\"a\",0),(\"b\",3)]22fromList [(\"\",-2),(\"a\",0),(\"ab\",2),(\"b\",6)]\".a.ab.b.\"124"},
      {"split/splitLookup",
       [&] {
         // The pivot "a" is present, so its value comes back separately and the key is in neither
         // half. The next split uses "aa", an absent key that falls between "a" and "ab".
         auto [lt, v, gt] = ordmap::splitLookup(Str(U"a"), m);
         auto [l2, g2] = ordmap::split(Str(U"aa"), m);
         return show(ordmap::keys(lt)) + show(v) + show(ordmap::keys(gt)) + show(ordmap::keys(l2)) + show(ordmap::keys(g2));
       },
       "[\"\"]Just 0[\"ab\",\"b\"][\"\",\"a\"][\"ab\",\"b\"]"},
      {"extremes",
       [&] {
         // The view can be dereferenced directly because m is not empty; the empty map has no
         // view, hence the final False.
         return show(ordmap::findMin(m)) + show(ordmap::lookupMax(m)) + show(ordmap::deleteMin(m)) +
                show(ordmap::maxViewWithKey(m)->first) + show(ordmap::minViewWithKey(M()).has_value());
       },
       "(\"\",-1)Just (\"b\",3)fromList [(\"a\",0),(\"ab\",1),(\"b\",3)](\"b\",3)False"},
      {"keysSet/elems/submap",
       [&] {
         // A submap must agree on values as well as keys: "a" with 0 is accepted, "a" with 1 is
         // not.
         return show(ordmap::keysSet(m)) + show(ordmap::elems(m)) +
                show(ordmap::isSubmapOf(ordmap::singleton(Str(U"a"), 0), m)) +
                show(ordmap::isSubmapOf(ordmap::singleton(Str(U"a"), 1), m));
       },
       "fromList [\"\",\"a\",\"ab\",\"b\"][-1,0,1,3]TrueFalse"},
      {"printed at 11", [&] { return at11(ordmap::singleton(U'x', 1)); }, "(fromList [('x',1)])"},
  };
  runCases(cases);
  EXPECT_EQ(errorText([&] { ordmap::at(m, Str(U"nope")); }), kMapAtMissing);
  EXPECT_EQ(ordmap::at(m, Str(U"b")), 3);
  // Maps and sets report an empty minimum or maximum with this same constant; the Set test expects
  // it too.
  EXPECT_EQ(errorText([] { ordmap::findMax(Map<int, int>()); }), kIntMapEmpty);
  EXPECT_EQ(read<M>(show(m)), m);
  // At precedence 11 the form needs its parentheses, so the bare text yields no parse at all
  // rather than an error.
  EXPECT_EQ(readsPrec<M>(11, U"fromList []").size(), 0u);
  // Reading accepts entries in any order and sorts them into the map.
  EXPECT_EQ(read<M>(U"(fromList [(\"b\",1),(\"a\",2)])"), (ordmap::fromList<Str, int>({{U"a", 2}, {U"b", 1}})));
}

// Maps keyed by integer sets order their keys lexicographically over the members.
TEST(Map, KeyedByIntegerSets) {
  // Keys go in out of order. The empty set sorts first, {1} precedes {1,2} as a prefix, and {-3,9}
  // precedes {1} because members compare as signed numbers.
  Map<IntSet, char32_t> m;
  m = ordmap::insert(intset::fromList({1, 2}), U'b', m);
  m = ordmap::insert(intset::fromList({1}), U'a', m);
  m = ordmap::insert(intset::fromList({-3, 9}), U'n', m);
  m = ordmap::insert(IntSet(), U'e', m);
  m = ordmap::insert(intset::fromList({2}), U'c', m);
  EXPECT_EQ(show(m), "fromList [(fromList [],'e'),(fromList [-3,9],'n'),(fromList [1],'a'),(fromList [1,2],'b'),(fromList [2],'c')]");
  // The lookup key is built by inserting into a singleton rather than from a list; equal members
  // must give an equal key.
  EXPECT_EQ(ordmap::lookup(intset::insert(2, intset::singleton(1)), m), std::optional<char32_t>(U'b'));
  EXPECT_EQ(read<decltype(m)>(show(m)), m);
}

// Map and std::map through the same random operations, checked for balance.
TEST(Map, AgreesWithStdMapAndStaysBalanced) {
  // The fixed seed makes a failing step repeatable.
  std::mt19937 rng(7);
  Map<int, int> m;
  std::map<int, int> r;
  // Returns the number of nodes it counted, so each parent can test its own balance and stored
  // size against real counts. It is a std::function because the lambda has to call itself. Since
  // it returns int, it uses EXPECT macros; the ASSERT ones need a void function.
  std::function<int(const detail::wb::Tree<std::pair<int, int>>&)> check = [&](const auto& t) -> int {
    if (!t) return 0;
    int l = check(t->left), rr = check(t->right);
    // Neither subtree may hold more than three times the nodes of the other, except when together
    // they hold at most one. Counts 1 and 3 pass, 1 and 4 fail; 0 and 1 pass through the
    // exception, 0 and 2 fail.
    EXPECT_TRUE(l + rr <= 1 || (static_cast<std::size_t>(l) <= 3 * static_cast<std::size_t>(rr) &&
                                static_cast<std::size_t>(rr) <= 3 * static_cast<std::size_t>(l)));
    EXPECT_EQ(t->size, static_cast<std::size_t>(l + rr + 1));
    return l + rr + 1;
  };
  for (int step = 0; step < 3000; ++step) {
    // Keys lie in -100..99, few enough that overwrites and deletes of present keys are frequent.
    // The cast comes before the subtraction, which would otherwise wrap around in unsigned
    // arithmetic.
    int k = static_cast<int>(rng() % 200) - 100;
    switch (rng() % 5) {
      case 0:
      case 1:
        m = ordmap::insert(k, step, m);
        r[k] = step;
        break;
      case 2:
        m = ordmap::delete_(k, m);
        r.erase(k);
        break;
      case 3: {
        Map<int, int> o;
        std::map<int, int> ro;
        for (int i = 0; i < 20; ++i) {
          int j = static_cast<int>(rng() % 200) - 100;
          o = ordmap::insert(j, i, o);
          ro[j] = i;
        }
        if (step % 2) {
          m = ordmap::union_(m, o);
          // std::map::merge leaves keys already in r untouched, which matches union_ keeping its
          // left operand.
          r.merge(ro);
        } else {
          m = ordmap::difference(m, o);
          for (auto& e : ro) r.erase(e.first);
        }
        break;
      }
      default: {
        // split drops k itself, so rejoining the halves equals erasing k. The halves share no key,
        // so passing the greater one first changes no value and just exercises the union in that
        // order.
        auto [lt, gt] = ordmap::split(k, m);
        m = ordmap::union_(gt, lt);
        r.erase(k);
      }
    }
    // Stops at the first difference, since later steps would build on maps that already disagree.
    ASSERT_EQ(ordmap::toList(m), (std::vector<std::pair<int, int>>(r.begin(), r.end()))) << step;
    // The walk visits the whole tree, so it runs once per hundred steps; the call after the loop
    // covers the final state.
    if (step % 100 == 0) check(m.root());
  }
  check(m.root());
}

TEST(Set, Operations) {
  // The repeated 'a' must collapse. The last character is code point 0x3bb, 955 in decimal, which
  // is why the printed strings contain \955.
  const Set<char32_t> s = ordset::fromList<char32_t>({U'c', U'a', U'b', U'a', U'\x3bb'});
  std::vector<Case> cases = {
      {"characters by code point, shown as a string", [&] { return show(s); }, "fromList \"abc\\955\""},
      {"printed at 11", [&] { return at11(ordset::singleton(-1)); }, "(fromList [-1])"},
      {"names as strings", [] { return show(ordset::fromList<Str>({U"upper", U"alpha", U"al"})); },
       "fromList [\"al\",\"alpha\",\"upper\"]"},
      {"insert/delete/member",
       [&] { return show(ordset::delete_(U'b', ordset::insert(U'_', s))) + show(ordset::member(U'c', s)) + show(ordset::notMember(U'z', s)); },
       "fromList \"_ac\\955\"TrueTrue"},
      {"set algebra",
       [&] {
         auto t = ordset::fromList<char32_t>({U'b', U'z'});
         return show(ordset::union_(s, t)) + show(ordset::difference(s, t)) + show(ordset::intersection(s, t)) +
                show(ordset::unions<char32_t>({t, s}));
       },
       "fromList \"abcz\\955\"fromList \"ac\\955\"fromList \"b\"fromList \"abcz\\955\""},
      {"subsets and splits",
       [&] {
         auto [lo, in, hi] = ordset::splitMember(U'b', s);
         return show(ordset::isSubsetOf(ordset::singleton(U'a'), s)) + show(ordset::isProperSubsetOf(s, s)) + show(lo) + show(in) + show(hi);
       },
       "TrueFalsefromList \"a\"TruefromList \"c\\955\""},
      {"map merges, filter, partition, folds",
       [&] {
         // The mapped predicate turns four characters into two distinct booleans, and the set
         // merges them. The foldr below appends after the accumulator, so the text comes out in
         // descending order.
         auto [lower, other] = ordset::partition([](char32_t c) { return c < 128; }, s);
         return show(ordset::map([](char32_t c) { return c < U'c'; }, s)) + show(lower) + show(other) +
                show(ordset::foldr([](char32_t c, Str acc) { return acc + c; }, Str(), s)) +
                show(ordset::size(ordset::filter([](char32_t c) { return c > U'a'; }, s)));
       },
       "fromList [False,True]fromList \"abc\"fromList \"\\955\"\"\\955cba\"3"},
      {"extremes", [&] { return show(ordset::findMin(s)) + show(ordset::lookupMax(ordset::deleteMax(s))) + show(ordset::minView(Set<int>()).has_value()); },
       "'a'Just 'c'False"},
      {"ordering", [] { return show(ordset::fromList({1, 2}) < ordset::fromList({1, 3})) + show(ordset::fromList({1}) < ordset::fromList({1, 0})); },
       "TrueFalse"},
  };
  runCases(cases);
  EXPECT_EQ(read<Set<char32_t>>(show(s)), s);
  // show prints a character set as a string, but read takes the bracketed list form too.
  EXPECT_EQ(read<Set<char32_t>>("fromList ['z','y']"), (ordset::fromList<char32_t>({U'y', U'z'})));
  EXPECT_EQ(errorText([] { ordset::findMin(Set<int>()); }), kIntMapEmpty);
}

TEST(Seq, Operations) {
  Seq<int> s;
  for (int i = 1; i <= 5; ++i) s = seq::snoc(s, i * i);
  std::vector<Case> cases = {
      {"snoc keeps order", [&] { return show(s) + show(seq::length(s)); }, "fromList [1,4,9,16,25]5"},
      {"left view", [&] {
         // The left view pairs the first element with the rest, the right view pairs the rest with
         // the last element, so the printed order differs between the two rows.
         auto v = seq::viewl(s);
         return show(v->first) + show(v->second) + show(seq::viewl(Seq<int>()).has_value());
       },
       "1fromList [4,9,16,25]False"},
      {"right view", [&] { return show(seq::viewr(s)->first) + show(seq::viewr(s)->second); }, "fromList [1,4,9,16]25"},
      {"take and drop by count",
       [&] {
         // Counts outside the length are clamped: -1 takes nothing, 9 takes or drops all five
         // elements.
         return show(seq::take(2, s)) + show(seq::drop(2, s)) + show(seq::take(-1, s)) + show(seq::drop(9, s)) +
                show(seq::take(9, s) == s);
       },
       "fromList [1,4]fromList [9,16,25]fromList []fromList []True"},
      {"cons, append, index",
       [&] {
         // Indexes start at zero, so 4 is the last of five elements and 5 finds nothing.
         return show(seq::append(seq::cons(0, seq::take(1, s)), seq::drop(4, s))) + show(seq::lookup(4, s)) + show(seq::lookup(5, s));
       },
       "fromList [0,1,25]Just 25Nothing"},
      {"characters print as a string", [] { return show(seq::fromList<char32_t>({U'h', U'i'})); }, "fromList \"hi\""},
      {"printed at 11", [] { return at11(seq::fromList({1, 3})); }, "(fromList [1,3])"},
      {"ordering is lexicographic",
       [] {
         // The first difference decides, so {2} is greater than the longer {1,9}; a proper prefix
         // such as {1} is smaller.
         return show(std::vector<bool>{seq::fromList({1, 2}) < seq::fromList({1, 3}), seq::fromList({1}) < seq::fromList({1, 0}),
                                       seq::fromList({2}) > seq::fromList({1, 9}), Seq<int>() == seq::fromList<int>({})});
       },
       "[True,True,True,True]"},
  };
  runCases(cases);
  EXPECT_EQ(read<Seq<int>>("fromList [1, -3]"), seq::fromList({1, -3}));
  EXPECT_EQ(readsPrec<Seq<int>>(11, U"fromList [1]").size(), 0u);

  // A long sequence consumed from the left, one element at a time, stays in order.
  Seq<int> big;
  for (int i = 0; i < 30000; ++i) big = seq::snoc(big, i);
  std::int64_t sum = 0, expect = 0;
  for (int i = 0; i < 30000; ++i) {
    auto v = seq::uncons(big);
    // Testing v first keeps v->first from being read when the sequence ends too early.
    ASSERT_TRUE(v && v->first == i);
    sum += v->first;
    expect += i;
    // The rest is moved out last, after the element has been checked and summed.
    big = std::move(v->second);
  }
  EXPECT_EQ(sum, expect);
  EXPECT_TRUE(seq::null(big));
}

TEST(ContainerClasses, FunctorFoldableMonoid) {
  const IntMap<int> a = intmap::fromList<int>({{5, 1}, {-3, 2}, {0, 3}});
  // Key 5 is in both maps with different values, so the result shows which operand won: 1 when a
  // comes first, 9 when b does.
  const IntMap<int> b = intmap::fromList<int>({{5, 9}, {7, 4}});
  std::vector<Case> cases = {
      {"fmap over values", [&] { return show(fmap([](int v) { return v * 10; }, a)); }, "fromList [(-3,20),(0,30),(5,10)]"},
      {"replace keeps the shape", [&] { return show(replace(Str(U"x"), intmap::singleton(-1, 0))); }, "fromList [(-1,\"x\")]"},
      {"foldr in ascending key order, negatives first",
       [&] { return show(foldr([](int v, std::vector<int> acc) { acc.insert(acc.begin(), v); return acc; }, std::vector<int>{}, a)); },
       "[2,3,1]"},
      {"toList, length, sum, maximum", [&] { return show(platform::toList(a)) + show(length(a)) + show(sum(a)) + show(maximum(a)); },
       "[2,3,1]363"},
      {"empty folds", [] { return show(platform::null(IntMap<int>())) + show(length(IntMap<int>())) + show(product(IntMap<int>())); },
       "True01"},
      {"combine is union, left wins", [&] { return show(combine(a, b)); }, "fromList [(-3,2),(0,3),(5,1),(7,4)]"},
      {"mconcat: earliest wins", [&] { return show(mconcat(std::vector<IntMap<int>>{b, a})); }, "fromList [(-3,2),(0,3),(5,9),(7,4)]"},
      {"stimes 3 is the value", [&] { return show(stimes(3, a) == a); }, "True"},
      {"IntSet and Set monoids",
       [] {
         return show(mconcat(std::vector<IntSet>{intset::singleton(2), intset::singleton(-2)})) +
                show(combine(ordset::singleton(1), ordset::singleton(0))) + show(mempty<Set<int>>());
       },
       "fromList [-2,2]fromList [0,1]fromList []"},
      {"Map functor and fold",
       [] {
         // toList follows key order, giving [1,2] although 'b' was listed first. The length of the
         // set built from {3, 3} is 1.
         auto m = ordmap::fromList<char32_t, int>({{U'b', 2}, {U'a', 1}});
         return show(fmap([](int v) { return v + 1; }, m)) + show(platform::toList(m)) + show(length(ordset::fromList({3, 3})));
       },
       "fromList [('a',2),('b',3)][1,2]1"},
      {"Seq functor, fold, monoid",
       [] {
         // Combining sequences concatenates them and keeps duplicates, unlike the map and set
         // unions above.
         auto s = seq::fromList({1, 2});
         return show(fmap([](int v) { return -v; }, s)) + show(combine(s, s)) + show(sum(s));
       },
       "fromList [-1,-2]fromList [1,2,1,2]3"},
  };
  runCases(cases);
  // A repeat count of zero is an error here, even though maps have an empty value.
  EXPECT_EQ(errorText([&] { stimes(0, a); }), kStimesPositive);
  EXPECT_EQ(errorText([] { maximum(IntMap<int>()); }), kMaximumEmpty);
}

}  // namespace

}  // namespace ordered_test
