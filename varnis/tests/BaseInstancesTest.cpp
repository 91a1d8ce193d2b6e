// Apply and Bind of the base types and containers: keyed maps intersect and
// bind on the diagonal, the first Left wins, pairs and constants combine
// their first components left to right, complex numbers go part by part,
// effects run left to right.
#include <Data/Functor/Apply.hpp>
#include <Data/Functor/Bind.hpp>

#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace base_instances_test {

namespace C = Data::Functor::Bind::Class;
namespace H = Data::HashMap::Internal;
namespace S = Language::Haskell::Quillet::Syntax;
using platform::Either;
using platform::Left;
using platform::Right;
using Pairs = std::vector<std::pair<std::int64_t, std::int64_t>>;
using IFn = std::function<std::int64_t(std::int64_t)>;

// The three keyed maps, built from the same pairs and read back in key order.
struct OrdMaps {
  template <class V>
  static platform::Map<std::int64_t, V> make(const std::vector<std::pair<std::int64_t, V>>& ps) {
    return platform::ordmap::fromList(ps);
  }
  template <class V>
  static std::vector<std::pair<std::int64_t, V>> list(const platform::Map<std::int64_t, V>& m) {
    return platform::ordmap::toAscList(m);
  }
};
struct IntMaps {
  template <class V>
  static platform::IntMap<V> make(const std::vector<std::pair<std::int64_t, V>>& ps) {
    return platform::intmap::fromList<V>(ps);
  }
  template <class V>
  static std::vector<std::pair<std::int64_t, V>> list(const platform::IntMap<V>& m) {
    return platform::intmap::toAscList(m);
  }
};
struct HashMaps {
  template <class V>
  static H::HashMap<std::int64_t, V> make(const std::vector<std::pair<std::int64_t, V>>& ps) {
    return H::fromList<std::int64_t, V>(ps);
  }
  // Flattens the map into pairs and sorts them by key, so the result can be compared with the
  // ascending lists of the two other maps.
  template <class V>
  static std::vector<std::pair<std::int64_t, V>> list(const H::HashMap<std::int64_t, V>& m) {
    std::vector<std::pair<std::int64_t, V>> out;
    for (const auto& r : H::toList(m)) out.emplace_back(r.key, r.value);
    // The order of a hash map's entries need not be key order. Without the sort, equal maps could
    // compare unequal in MapResults. Keys in a map are unique, so comparing the first components
    // settles the order.
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }
};

// Every operation of a keyed map, read back as ascending lists.
struct MapResults {
  Pairs ap, apRight, apLeft, liftF2, bind, join;
  // The defaulted comparison goes through all six lists, so the random test can compare two kinds
  // of map with one check.
  friend bool operator==(const MapResults&, const MapResults&) = default;
};
// Runs the six operations on maps built by M, which supplies make and list as OrdMaps, IntMaps and
// HashMaps do. Because the input pairs and the output lists have the same types for each M, any
// difference between two results comes from the map and its instances. The vector images must not
// be empty, since an index is taken modulo its size.
template <class M>
MapResults runAll(const Pairs& a, const Pairs& b, const std::vector<Pairs>& images) {
  std::vector<std::pair<std::int64_t, IFn>> fs;
  // Each value v becomes a function that puts v in front of its argument: v = 20 applied to 3
  // gives 20003. With arguments from 0 to 999 the two operands stay readable in the result, so a
  // mismatch shows which values were paired.
  for (const auto& [k, v] : a) fs.emplace_back(k, [v](std::int64_t x) { return v * 1000 + x; });
  auto ma = M::make(a);
  auto mb = M::make(b);
  // The image of a value is picked by the value modulo the number of images: with seven images, 15
  // picks index 1. The choice depends on the value alone, so bind and the hand-built nested map
  // below see the same inner maps.
  auto image = [&images](std::int64_t v) { return M::make(images[static_cast<std::size_t>(v) % images.size()]); };
  using Img = decltype(image(0));
  // Applies image to each value beforehand. Joining this map must then give the same list as bind
  // on ma, which ties the two operations together.
  std::vector<std::pair<std::int64_t, Img>> nested;
  for (const auto& [k, v] : a) nested.emplace_back(k, image(v));
  // Subtraction is used for liftF2 because it is not commutative: 20 and 3 give 17, while swapped
  // operands would give -17.
  return {M::list(C::ap(M::make(fs), mb)),
          M::list(C::apRight(ma, mb)),
          M::list(C::apLeft(ma, mb)),
          M::list(C::liftF2([](std::int64_t x, std::int64_t y) { return x - y; }, ma, mb)),
          M::list(C::bind(ma, image)),
          M::list(C::join(M::make(nested)))};
}

TEST(KeyedMaps, IntersectAndBindOnTheDiagonal) {
  // Key 2 is the one key the two maps share, so each of the four applying operations must return a
  // single entry under it. Keys 1 and 3 check that entries found on one side alone are dropped.
  const Pairs a{{1, 10}, {2, 20}}, b{{2, 3}, {3, 4}};
  // The image of 10 has key 1; the image of 20 has keys 1 and 3 but not 2.
  const std::vector<Pairs> images{{{1, 7}}, {{1, 8}, {3, 9}}};
  for (const MapResults& r : {runAll<OrdMaps>(a, b, images), runAll<IntMaps>(a, b, images), runAll<HashMaps>(a, b, images)}) {
    EXPECT_EQ(r.ap, (Pairs{{2, 20003}}));
    EXPECT_EQ(r.apRight, (Pairs{{2, 3}}));
    EXPECT_EQ(r.apLeft, (Pairs{{2, 20}}));
    EXPECT_EQ(r.liftF2, (Pairs{{2, 17}}));
    // Key 1 survives because the image of its value 10 has an entry at key 1, and that entry's
    // value, 7, becomes the result.
    EXPECT_EQ(r.bind, (Pairs{{1, 7}}));  // key 2 dropped: its image lacks it
    EXPECT_EQ(r.join, (Pairs{{1, 7}}));
  }
}

// Checks the maps against each other instead of against fixed answers. Random pairs may repeat a
// key, so the three fromList functions must also settle duplicates in the same way for the results
// to agree.
TEST(KeyedMaps, RandomMapsAgreeAcrossTheThreeMaps) {
  // The fixed seed makes the generator produce the same number sequence on each run, so a failing
  // round can be repeated.
  std::mt19937_64 gen(81);
  // Keys are centred on zero so that negative ones occur too: a range of 5 gives -2 to 2. Values
  // stay within 0 to 999, which keeps them usable as an index in runAll and keeps v * 1000 + x
  // unambiguous. The range must be positive, as it is a divisor.
  auto randomPairs = [&gen](std::size_t n, std::int64_t range) {
    Pairs ps;
    for (std::size_t i = 0; i < n; ++i)
      ps.emplace_back(static_cast<std::int64_t>(gen() % static_cast<std::uint64_t>(range)) - range / 2,
                      static_cast<std::int64_t>(gen() % 1000));
    return ps;
  };
  for (int round = 0; round < 15; ++round) {
    const std::size_t n = 1 + gen() % 120;
    // The range runs from 2 to 601 while a map gets 1 to 120 pairs. Small ranges give many
    // duplicates and shared keys, large ones give sparse maps with few keys in common.
    const std::int64_t range = 2 + static_cast<std::int64_t>(gen() % 600);
    std::vector<Pairs> images;
    // An image may have no entries at all, in which case a key bound to it has to disappear from
    // the result.
    for (int i = 0; i < 7; ++i) images.push_back(randomPairs(gen() % 40, range));
    Pairs a = randomPairs(n, range), b = randomPairs(n, range);
    // The ordered map's results serve as the yardstick for the other two, and the round number is
    // printed when they differ.
    MapResults o = runAll<OrdMaps>(a, b, images);
    EXPECT_EQ(o, runAll<IntMaps>(a, b, images)) << "round " << round;
    EXPECT_EQ(o, runAll<HashMaps>(a, b, images)) << "round " << round;
  }
}

TEST(KeyedMaps, HashMapJoin) {
  using M = H::HashMap<std::int64_t, std::int64_t>;
  std::vector<std::pair<std::int64_t, M>> nested;
  // The inner map under k holds 3 * k at its own key and a 0 at the next key. Join must read the
  // inner map under k at k alone, so the zero that the map under 998 holds for key 999 must not
  // replace 2997.
  for (std::int64_t k = 0; k < 2000; ++k) nested.emplace_back(k, H::fromList<std::int64_t, std::int64_t>({{k, 3 * k}, {k + 1, 0}}));
  M joined = C::join(H::fromList<std::int64_t, M>(nested));
  // Key 2000 occurs inside the inner map under 1999 but is no outer key, so a join that united the
  // inner maps would give 2001 entries.
  EXPECT_EQ(H::size(joined), 2000);
  for (std::int64_t k : {0, 1, 999, 1999}) EXPECT_EQ(H::lookup(k, joined), std::optional<std::int64_t>(3 * k));
  EXPECT_TRUE(H::null(C::join(H::HashMap<std::int64_t, M>())));
}

TEST(Either, TheFirstLeftWins) {
  using E = Either<std::string, int>;
  const E x = Right(1), y = Right(2), la = Left(std::string("a")), lb = Left(std::string("b"));
  // One pair of operands, followed by the results expected from the three operations on them.
  struct Row {
    E a, b, apRight, apLeft, liftF2;
  };
  // The rows cover the four combinations of Right and Left. In the last one both sides are Left,
  // and the result must be "a", the left operand's.
  for (const Row& r : {Row{x, y, y, x, Right(3)}, Row{x, lb, lb, lb, lb}, Row{la, y, la, la, la}, Row{la, lb, la, la, la}}) {
    EXPECT_EQ(C::apRight(r.a, r.b), r.apRight);
    EXPECT_EQ(C::apLeft(r.a, r.b), r.apLeft);
    EXPECT_EQ(C::liftF2([](int p, int q) { return p + q; }, r.a, r.b), r.liftF2);
    // Turns the first operand into one that holds a function: a Right(1) becomes a Right of the
    // function, while a Left passes through unchanged. That lets ap be checked on the same rows.
    const auto ff = C::returning(r.a, [](int p) { return std::function<int(int)>([p](int q) { return p * 10 + q; }); });
    // When liftF2 is expected to give a Left, ap must give that same Left. Otherwise the operands
    // are 1 and 2, and 1 * 10 + 2 makes 12.
    EXPECT_EQ(C::ap(ff, r.b), r.liftF2.isLeft() ? r.liftF2 : E(Right(12)));
  }
  // Yields a Right or a Left depending on the value: 2 becomes Right(4), 1 becomes Left("small").
  // Bind must pass on either outcome as it is.
  auto k = [](int v) { return v > 1 ? E(Right(v * 2)) : E(Left(std::string("small"))); };
  EXPECT_EQ(C::bind(y, k), E(Right(4)));
  EXPECT_EQ(C::bind(x, k), E(Left(std::string("small"))));
  EXPECT_EQ(C::bind(la, k), la);
  // A Right around a Left collapses to the inner Left, and an outer Left keeps its message while
  // its type loses one layer.
  EXPECT_EQ(C::join(Either<std::string, E>(Right(lb))), lb);
  EXPECT_EQ(C::join(Either<std::string, E>(Left(std::string("o")))), E(Left(std::string("o"))));
}

TEST(OptionalValues, NothingStopsEverything) {
  int called = 0;
  auto add = [&called](int a, int b) { return ++called, a + b; };
  EXPECT_EQ(C::liftF2(add, std::optional<int>(), std::optional<int>(2)), std::nullopt);
  EXPECT_EQ(C::liftF2(add, std::optional<int>(1), std::optional<int>()), std::nullopt);
  // The count is read before the call with two present values, so it proves that an empty operand
  // on either side keeps the function from running.
  EXPECT_EQ(called, 0);
  EXPECT_EQ(C::liftF2(add, std::optional<int>(1), std::optional<int>(2)), std::optional<int>(3));
  using F1 = platform::monoid::First<int>;
  using L1 = platform::monoid::Last<int>;
  // The wrapper's own preference for a first value plays no part here: apRight returns the content
  // of the right operand, 2.
  EXPECT_EQ(C::apRight(F1{1}, F1{2}), F1{2});
  // The right operand gives no value to apLeft's result, yet its being empty still empties the
  // whole result.
  EXPECT_EQ(C::apLeft(L1{1}, L1{}), L1{});
  EXPECT_EQ(C::bind(F1{4}, [](int x) { return F1{x + 1}; }), F1{5});
  EXPECT_EQ(C::join(platform::monoid::Last<L1>{L1{7}}), L1{7});
}

TEST(Pairs, FirstComponentsCombineLeftToRight) {
  using P = std::pair<std::string, int>;
  // The strings are joined as "a" then "b", and the function from the left pair doubles 4 to 8.
  EXPECT_EQ(C::ap(std::pair<std::string, IFn>{"a", [](std::int64_t x) { return x * 2; }}, P{"b", 4}),
            (std::pair<std::string, std::int64_t>{"ab", 8}));
  EXPECT_EQ(C::apRight(P{"a", 1}, P{"b", 2}), (P{"ab", 2}));
  EXPECT_EQ(C::apLeft(P{"a", 1}, P{"b", 2}), (P{"ab", 1}));  // both logs, the first value
  EXPECT_EQ(C::liftF2([](int x, int y) { return x - y; }, P{"a", 5}, P{"b", 2}), (P{"ab", 3}));
  int calls = 0;
  // The outer string comes before the one that the function returns, so "a" and "k" give "ak". The
  // function must run once although both parts of its result are used, which the counter below
  // checks.
  EXPECT_EQ(C::bind(P{"a", 3}, [&calls](int x) { return ++calls, P{"k", x * x}; }), (P{"ak", 9}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(C::join(std::pair<std::string, P>{"o", P{"i", 1}}), (P{"oi", 1}));
}

TEST(Constants, CombineAndNeverCallTheFunction) {
  using K = platform::Const<std::string, int>;
  using KC = platform::Constant<std::string, int>;
  // Throws if it is called, so the checks below would fail instead of quietly ignoring a call. The
  // constants store a string and no int, so there is nothing to call it with.
  auto never = [](int, int) -> int { throw std::logic_error("called"); };
  EXPECT_EQ(C::liftF2(never, K{"a"}, K{"b"}).getConst, "ab");
  EXPECT_EQ(C::liftF2(never, KC{"a"}, KC{"b"}).getConstant, "ab");
  EXPECT_EQ(C::apRight(K{"a"}, K{"b"}), K{"ab"});
  // Both strings are kept here too: apLeft and apRight differ in the value they keep, and a
  // constant has none.
  EXPECT_EQ(C::apLeft(K{"a"}, K{"b"}), K{"ab"});
  EXPECT_EQ(C::ap(platform::Const<std::string, IFn>{"a"}, K{"b"}).getConst, "ab");
}

TEST(Complex, PartByPartTheRealPartFirst) {
  using Z = platform::Complex<int>;
  std::string order;
  // Builds a function that records its letter when it runs and adds one to its argument. The
  // letters in order then show which part was worked out first.
  auto tag = [&order](char c) { return std::function<int(int)>([&order, c](int x) { return order += c, x + 1; }); };
  auto r = C::ap(platform::Complex<std::function<int(int)>>{tag('r'), tag('i')}, Z{1, 2});
  EXPECT_EQ(r, (Z{2, 3}));
  EXPECT_EQ(order, "ri");
  // The real part of the result comes from the image of the real part, {1, 10}, and the imaginary
  // part from the image of the imaginary part, {2, 20}. That leaves 1 and 20.
  EXPECT_EQ(C::bind(Z{1, 2}, [](int x) { return Z{x, 10 * x}; }), (Z{1, 20}));  // the diagonal
  EXPECT_EQ(C::apRight(Z{1, 2}, Z{3, 4}), (Z{3, 4}));
  EXPECT_EQ(C::apLeft(Z{1, 2}, Z{3, 4}), (Z{1, 2}));
  EXPECT_EQ(C::liftF2([](int a, int b) { return a * b; }, Z{2, 3}, Z{4, 5}), (Z{8, 15}));
  EXPECT_EQ(C::join(platform::Complex<Z>{Z{1, 2}, Z{3, 4}}), (Z{1, 4}));
}

TEST(Sequences, EveryFunctionOnEveryElement) {
  namespace sq = platform::seq;
  // The right sequence is repeated once for each element on the left, so 3 and 2 elements give 6.
  // In apLeft below, each left element is instead repeated as often as the right side is long.
  EXPECT_EQ(sq::toList(C::apRight(sq::fromList({1, 2, 3}), sq::fromList({'a', 'b'}))),
            (std::vector<char>{'a', 'b', 'a', 'b', 'a', 'b'}));
  EXPECT_EQ(sq::toList(C::apLeft(sq::fromList({1, 2}), sq::fromList({'a', 'b', 'c'}))), (std::vector<int>{1, 1, 1, 2, 2, 2}));
  // The functions form the outer loop: x + 1 goes over both values first and gives 2 and 3, then x
  // * 10 gives 10 and 20.
  auto fs = sq::fromList<IFn>({[](std::int64_t x) { return x + 1; }, [](std::int64_t x) { return x * 10; }});
  EXPECT_EQ(sq::toList(C::ap(fs, sq::fromList<std::int64_t>({1, 2}))), (std::vector<std::int64_t>{2, 3, 10, 20}));
  // Returns x copies of x, so the argument must not be negative. For 0 the sequence is empty and
  // adds nothing to the bound result.
  auto k = [](int x) { return sq::fromList(std::vector<int>(static_cast<std::size_t>(x), x)); };
  EXPECT_EQ(sq::toList(C::bind(sq::fromList({1, 2, 0, 3}), k)), (std::vector<int>{1, 2, 2, 3, 3, 3}));
  EXPECT_EQ(sq::toList(C::join(sq::fromList({sq::fromList({1}), sq::fromList<int>({}), sq::fromList({2, 3})}))),
            (std::vector<int>{1, 2, 3}));
}

TEST(Lists, CombinationsAndZips) {
  auto pairUp = [](int x, char c) { return std::pair<int, char>(x, c); };
  EXPECT_EQ(C::liftF2(pairUp, std::vector<int>{1, 2}, std::vector<char>{'a', 'b'}),
            (std::vector<std::pair<int, char>>{{1, 'a'}, {1, 'b'}, {2, 'a'}, {2, 'b'}}));
  // Zipping pairs elements by position and stops at the shorter list, so 3 has no partner and is
  // dropped.
  auto z = C::liftF2([](int a, int b) { return a + b; }, platform::ZipList<int>{{1, 2, 3}}, platform::ZipList<int>{{10, 20}});
  EXPECT_EQ(z.getZipList, (std::vector<int>{11, 22}));
  platform::NonEmpty<IFn> nfs{[](std::int64_t x) { return x + 1; }, {[](std::int64_t x) { return x * 10; }}};
  auto ne = C::ap(nfs, platform::NonEmpty<std::int64_t>{1, {2}});
  EXPECT_EQ(ne.toVector(), (std::vector<std::int64_t>{2, 3, 10, 20}));
  EXPECT_EQ(C::apRight(platform::NonEmpty<int>{1, {2}}, platform::NonEmpty<int>{7, {8}}).toVector(),
            (std::vector<int>{7, 8, 7, 8}));
  EXPECT_EQ(C::bind(platform::NonEmpty<int>{1, {2}}, [](int x) { return platform::NonEmpty<int>{x, {-x}}; }).toVector(),
            (std::vector<int>{1, -1, 2, -2}));
}

TEST(Trees, ThePlatformsApplicationAndBind) {
  using T = platform::Tree<int>;
  const T a = T::node(1, {T::node(2, {})}), b = T::node(10, {T::node(20, {})});
  auto plus = [](int x, int y) { return x + y; };
  // The tree results are compared with the platform's own functions rather than with written-out
  // trees. The test shows that the two agree and leaves the shape of the result to the platform.
  EXPECT_EQ(C::liftF2(plus, a, b), platform::liftA2(plus, a, b));
  auto k = [](int x) { return T::node(x, {T::node(-x, {})}); };
  EXPECT_EQ(C::bind(a, k), platform::bind(a, k));
  EXPECT_EQ(C::join(platform::Tree<T>::node(a, {platform::Tree<T>::node(b, {})})),
            platform::join(platform::Tree<T>::node(a, {platform::Tree<T>::node(b, {})})));
}

TEST(Effects, LeftToRight) {
  std::string log;
  // Makes an action that appends its letter to the log and yields its number, both at the time it
  // is run.
  auto act = [&log](char c, int v) { return platform::io::action([&log, c, v] { return log += c, v; }); };
  auto both = C::liftF2([](int x, int y) { return x * 10 + y; }, act('a', 1), act('b', 2));
  EXPECT_EQ(log, "");  // nothing runs before the action does
  EXPECT_EQ(both.run(), 12);
  EXPECT_EQ(log, "ab");
  log.clear();
  // Running the joined action first runs the outer one, which logs 'o' and returns another action,
  // and then runs that one, which logs 'i' and yields 5.
  EXPECT_EQ(C::join(platform::io::action([&] { return log += 'o', act('i', 5); })).run(), 5);
  EXPECT_EQ(log, "oi");

  S::StandInHost host;
  auto warn = [](std::u32string m) { return S::reportWarning(std::move(m)); };
  // The warning is still the effect of fq, but its Unit result is replaced by a function that
  // returns 7. Running ap therefore has to report "first" and "second" before it yields 7.
  auto fq = S::fmap([](platform::Unit) { return std::function<int(platform::Unit)>([](platform::Unit) { return 7; }); },
                    warn(U"first"));
  EXPECT_EQ(S::runQ(host, C::ap(fq, warn(U"second"))), 7);
  // The outer action reports and then returns the inner warning unrun. Join is what makes the
  // inner one run, after the outer.
  S::runQ(host, C::join(S::then(warn(U"outer"), S::pure(warn(U"inner")))));
  S::runQ(host, C::apRight(warn(U"left"), warn(U"right")));
  std::vector<std::u32string> texts;
  // The same host serves all three runs, so its reports pile up in order. The error flag is left
  // out of the comparison.
  for (const auto& [isError, text] : host.reports()) texts.push_back(text);
  EXPECT_EQ(texts, (std::vector<std::u32string>{U"first", U"second", U"outer", U"inner", U"left", U"right"}));
}

TEST(Functions, ReadTheArgumentOnceForEachPart) {
  using F2 = std::function<std::function<int(int)>(int)>;
  F2 f = [](int a) { return std::function<int(int)>([a](int b) { return a * 10 + b; }); };
  // Join passes the one argument twice: f(3)(3) is 3 * 10 + 3, or 33.
  EXPECT_EQ(C::join(f)(3), 33);
  std::function<int(int)> inc = [](int r) { return r + 1 ; }, dbl = [](int r) { return r * 2; };
  // Both functions read the same argument: inc(5) is 6, dbl(5) is 10, and 6 - 10 gives -4.
  EXPECT_EQ(C::liftF2([](int x, int y) { return x - y; }, inc, dbl)(5), -4);
  // The argument 4 is used by inc, which gives 5, and then again by the function returned, which
  // multiplies 5 by 4.
  EXPECT_EQ(C::bind(inc, [](int x) { return std::function<int(int)>([x](int r) { return x * r; }); })(4), 20);
}

TEST(OneValueWrappers, ThePlatformsOwn) {
  using platform::Dual;
  using platform::Identity;
  // Dual does not turn the operands around here: the result is 5 - 2, not 2 - 5.
  EXPECT_EQ(C::liftF2([](int a, int b) { return a - b; }, Dual<int>{5}, Dual<int>{2}), Dual<int>{3});
  EXPECT_EQ(C::join(Identity<Identity<int>>{{4}}), Identity<int>{4});
  EXPECT_EQ(C::bind(platform::Down<int>{2}, [](int x) { return platform::Down<int>{x + 1}; }), platform::Down<int>{3});
  using T = platform::Tagged<char, int>;
  EXPECT_EQ(C::liftF2([](int a, int b) { return a + b; }, T{1}, T{2}), T{3});
  platform::Proxy<int> p;
  // A proxy holds no values, so the function must not be called, and the throw would reveal it if
  // it were.
  EXPECT_EQ(C::liftF2([](int, int) -> int { throw std::logic_error("called"); }, p, p), p);
  EXPECT_EQ(C::join(platform::Proxy<platform::Proxy<int>>{}), p);
}

}  // namespace base_instances_test
