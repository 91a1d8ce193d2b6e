/*
 * Checks the character-keyed map, the enumeration-keyed map and the enumeration-keyed set that sit
 * over plain integer containers: their printed and read-back text, the argument order of combining
 * functions, and when integers are turned back into keys. Temp is the key type for the enumeration
 * containers, and its Data::Enum specialisation counts conversions in toEnumCalls. That counter is
 * shared state, so a test that relies on it resets it after building and printing its map.
 */
#include <Data/IntMap/CharMap2.hpp>
#include <Data/IntMap/EnumMap2.hpp>
#include <Data/IntSet/EnumSet2.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace keyed_map_test {

namespace {

// A key type with negative enumeration numbers, counting its conversions.
struct Temp {
  int v;
  friend bool operator==(Temp, Temp) = default;
};
int toEnumCalls = 0;

}  // namespace

}  // namespace keyed_map_test

// A specialisation of Data::Enum can't be declared inside keyed_map_test, so the namespace is
// closed before it and reopened after. It has to come before the first map or set of Temp, which
// would otherwise instantiate the primary template.
template <>
struct Data::Enum<keyed_map_test::Temp> {
  using Temp = keyed_map_test::Temp;
  static std::int64_t fromEnum(Temp t) { return t.v; }
  static Temp toEnum(std::int64_t i) {
    // Counted before the range check, so a rejected integer counts as a conversion too.
    ++keyed_map_test::toEnumCalls;
    if (i > 100) throw std::out_of_range("Temp");
    return Temp{static_cast<int>(i)};
  }
};

namespace keyed_map_test {

namespace {

namespace cm = Data::IntMap::CharMap2;
namespace em = Data::IntMap::EnumMap2;
namespace es = Data::IntSet::EnumSet2;
using platform::show;

// With p = 11, the precedence of a function argument, a record is printed in parentheses; show
// gives the bare form.
std::string showAt(int p, const auto& v) {
  std::string o;
  platform::showsPrec(o, p, v);
  return o;
}

TEST(CharMap, PrintsRecordFormWithCodePointKeys) {
  // The pairs go in with b first, but print in key order as code points: 97 for a, then 98 for b.
  auto m = cm::fromList<int>({{U'b', 2}, {U'a', 1}});
  EXPECT_EQ(show(m), "CharMap {unCharMap = fromList [(97,1),(98,2)]}");
  EXPECT_EQ(showAt(11, m), "(CharMap {unCharMap = fromList [(97,1),(98,2)]})");
  EXPECT_EQ(show(cm::empty<int>()), "CharMap {unCharMap = fromList []}");
  // keysSet gives the bare integers, while keys on the next line gives them back as characters.
  EXPECT_EQ(platform::intset::toList(cm::keysSet(m)), (std::vector<std::int64_t>{97, 98}));
  EXPECT_EQ(cm::keys(m), (std::vector<char32_t>{U'a', U'b'}));
}

TEST(CharMap, ReadsBackThroughParenthesesAndOnlyUpToPrecedence11) {
  auto m = cm::fromList<int>({{U'a', 1}});
  const std::u32string bare = U"CharMap {unCharMap = fromList [(97,1)]}";
  // Record syntax still reads at precedence 11 but not at 12, where it needs parentheses. Inside
  // these the precedence starts afresh, so the doubly wrapped text below reads at 12.
  for (int p : {0, 10, 11}) {
    auto r = platform::readsPrec<cm::CharMap<int>>(p, bare);
    ASSERT_EQ(r.size(), 1u) << p;
    EXPECT_EQ(r[0].first, m);
  }
  EXPECT_TRUE((platform::readsPrec<cm::CharMap<int>>(12, bare).empty()));
  EXPECT_EQ((platform::readsPrec<cm::CharMap<int>>(12, U"((" + bare + U"))").size()), 1u);
  // A trailing comma, a wrong field name and a value that isn't an int each give an empty list of
  // readings, not an exception.
  for (const char32_t* bad : {U"CharMap {unCharMap = fromList [(97,1)],}", U"CharMap {un = fromList []}",
                              U"CharMap {unCharMap = fromList [(97,x)]}"})
    EXPECT_TRUE(platform::readsPrec<cm::CharMap<int>>(0, bad).empty());
}

TEST(CharMap, CombinesInTheDocumentedArgumentOrder) {
  using P = std::pair<char32_t, std::string>;
  auto a = cm::fromList<std::string>({P{U'x', "a"}});
  auto b = cm::fromList<std::string>({P{U'x', "b"}, P{U'y', "c"}});
  // On a shared key the earlier map wins, so x keeps "a" from the first one.
  EXPECT_EQ(cm::lookup(U'x', cm::unions<cm::CharKeys, std::string>({a, b})), "a");
  auto cat = [](const std::string& l, const std::string& r) { return l + r; };
  EXPECT_EQ(cm::lookup(U'x', cm::unionsWith(cat, std::vector{a, b})), "ab");
  // The function receives the newer value first: with "1" stored, the second pair calls cat("2",
  // "1"), which gives "21".
  auto later = cm::fromListWith<std::string>(cat, {P{U'k', "1"}, P{U'k', "2"}});
  EXPECT_EQ(cm::lookup(U'k', later), "21");
  auto withKey = cm::fromListWithKey<std::string>(
      [](char32_t k, const std::string& n, const std::string& o) { return std::string(1, char(k)) + n + o; },
      {P{U'k', "1"}, P{U'k', "2"}});
  EXPECT_EQ(cm::lookup(U'k', withKey), "k21");
  // The key z is absent from a, so there is no old value to return. The sizes below show that the
  // insertion gives a new map of 2 and leaves a at 1.
  auto [old, m2] = cm::insertLookupWithKey([](char32_t, const std::string& n, const std::string&) { return n; },
                                            U'z', std::string("new"), a);
  EXPECT_FALSE(old);
  EXPECT_EQ(cm::size(m2), 2u);
  EXPECT_EQ(cm::size(a), 1u);
}

TEST(EnumMap, NegativeKeysComeFirstAndKeysConvertOnlyWhenExamined) {
  auto m = em::fromList<Temp, int>({{Temp{5}, 50}, {Temp{-3}, -30}, {Temp{-1}, -10}});
  EXPECT_EQ(show(m), "EnumMap {unEnumMap = fromList [(-3,-30),(-1,-10),(5,50)]}");
  toEnumCalls = 0;
  // The callback takes its key as auto and ignores it, so no key is converted: -30 - 10 + 50 = 10
  // with the counter still at 0.
  int sum = em::foldWithKey([](auto, int v, int acc) { return v + acc; }, 0, m);
  EXPECT_EQ(sum, 10);
  EXPECT_EQ(toEnumCalls, 0);
  auto as = em::assocs(m);
  EXPECT_EQ(toEnumCalls, 0);
  ASSERT_EQ(as.size(), 3u);
  // Only get() converts, and only the key it is called on, so the counter reaches 1 and not 3.
  EXPECT_EQ(as[0].first.get(), Temp{-3});
  EXPECT_EQ(toEnumCalls, 1);
  // A bare integer map may hold integers the key type rejects: only examining them fails.
  auto bad = em::enumMap<Temp>(platform::intmap::fromList<int>({{200, 1}}));
  auto keys = em::keys(bad);
  // keys has already returned normally; 200 exceeds the limit of 100 in toEnum, so the exception
  // appears only here.
  EXPECT_THROW((void)keys[0].get(), std::out_of_range);
}

TEST(EnumSet, PrintsReadsAndTakesRawIntegersInNotMember) {
  auto s = es::fromList<Temp>({Temp{4}, Temp{1}});
  EXPECT_EQ(show(s), "EnumSet {unEnumSet = fromList [1,4]}");
  EXPECT_EQ(showAt(11, s), "(EnumSet {unEnumSet = fromList [1,4]})");
  EXPECT_EQ(show(es::empty<Temp>()), "EnumSet {unEnumSet = fromList []}");
  // The argument is the raw integer 4, not Temp{4}.
  EXPECT_FALSE(es::notMember(4, s));
  EXPECT_TRUE(es::notMember(3, s));
  auto r = platform::readsPrec<es::EnumSet<Temp>>(0, platform::detail::fromUtf8Text(show(s)));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].first, s);
  // Splitting {1, 4} at 1 leaves nothing below and only 4 above.
  auto [lo, hit, hi] = es::splitMember(Temp{1}, s);
  EXPECT_TRUE(hit);
  EXPECT_TRUE(es::null(lo));
  EXPECT_EQ(es::size(hi), 1u);
  // Both elements map to 0 and merge into one.
  EXPECT_EQ(es::size(es::map([](Temp) { return Temp{0}; }, s)), 1u);
  EXPECT_TRUE(es::null(es::unions<Temp>({})));
}

TEST(EnumMap, FoldsValuesAndCombinesAsUnion) {
  auto empty = em::empty<Temp, int>();
  EXPECT_TRUE(platform::null(empty));
  EXPECT_EQ(platform::length(empty), 0);
  EXPECT_EQ(platform::sum(empty), 0);
  EXPECT_EQ(platform::product(empty), 1);
  EXPECT_TRUE(platform::toList(empty).empty());
  for (auto [f, text] : std::initializer_list<std::pair<std::function<void()>, std::string>>{
           {[&] { (void)platform::maximum(empty); }, "maximum: empty structure"},
           {[&] { (void)platform::minimum(empty); }, "minimum: empty structure"},
           {[&] { (void)platform::foldr1(std::plus<int>(), empty); }, "foldr1: empty structure"},
           {[&] { (void)platform::foldl1(std::plus<int>(), empty); }, "foldl1: empty structure"}}) {
    // ADD_FAILURE records a failure without throwing, so a fold that wrongly returns is reported
    // and the loop goes on to the next case.
    try {
      f();
      ADD_FAILURE() << text;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), text);
    }
  }
  // Equal under the value ordering but distinguishable: the smallest key's value wins.
  using P = std::pair<int, char>;
  // The comparisons look only at the int, so (5, 'b') and (5, 'a') tie and the char reveals which
  // one was kept. Key 1 holds 'a'.
  struct ByFirst {
    P p;
    bool operator<(const ByFirst& o) const { return p.first < o.p.first; }
    bool operator<=(const ByFirst& o) const { return p.first <= o.p.first; }
    bool operator>=(const ByFirst& o) const { return p.first >= o.p.first; }
    bool operator>(const ByFirst& o) const { return p.first > o.p.first; }
  };
  auto ties = em::fromList<Temp, ByFirst>({{Temp{2}, {{5, 'b'}}}, {Temp{1}, {{5, 'a'}}}});
  EXPECT_EQ(platform::maximum(ties).p.second, 'a');
  auto m = em::fromList<Temp, int>({{Temp{2}, 3}, {Temp{-1}, 4}});
  // Key -1 comes before 2, so the fold computes "4" + ("3" + ""), which is "43".
  EXPECT_EQ(platform::foldr([](int v, std::string acc) { return std::to_string(v) + acc; }, std::string(), m), "43");
  EXPECT_EQ(platform::fmap([](int v) { return v * 10; }, m), (em::fromList<Temp, int>({{Temp{2}, 30}, {Temp{-1}, 40}})));
  // Combining is union, so repeating a map changes nothing; a count of zero is an error rather
  // than an empty map.
  EXPECT_EQ(platform::stimes(3, m), m);
  EXPECT_THROW((void)platform::stimes(0, m), platform::Error);
  // The left operand wins on a shared key: key 2 keeps 3, not 9.
  EXPECT_EQ(platform::combine(m, em::singleton(Temp{2}, 9)), m);
  auto s = es::fromList<Temp>({Temp{1}});
  EXPECT_EQ(platform::stimes(3, s), s);
  EXPECT_THROW((void)platform::stimes(0, s), platform::Error);
}

}  // namespace

}  // namespace keyed_map_test
