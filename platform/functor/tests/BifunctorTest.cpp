// Bifunctor, Bitraversable, Foldable1 and Bifoldable1: laws on random
// values, the visiting order, the defaults, and long folds in small stacks.
#include <platform/Foldable1.hpp>

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace bifunctor_test {

using namespace platform;

/// Runs body on a thread with a 256 KiB stack.
inline void onSmallStack(const std::function<void()>& body) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // The size has to be in the attributes before pthread_create reads them; changing it afterwards
  // does not affect a running thread.
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t th;
  // The lambda captures nothing, so it converts to the plain function pointer that pthread_create
  // takes. The body travels through the void pointer instead.
  auto run = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  // The const_cast is there only because the parameter is a void pointer; run casts back to const
  // before calling.
  ASSERT_EQ(pthread_create(&th, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
  // The thread holds only a pointer to body, so the caller's object must outlive it. Joining here
  // ensures that, and also makes the checks in body finish before the test goes on.
  pthread_join(th, nullptr);
  pthread_attr_destroy(&attr);
}

auto inc = [](std::int64_t x) { return x + 1; };
auto dbl = [](std::int64_t x) { return x * 2; };
auto neg = [](bool b) { return !b; };
auto len = [](const std::string& s) { return std::int64_t(s.size()); };
// Generic, so the same object can stand for the identity at both positions even where their types
// differ.
auto idf = [](const auto& x) { return x; };
auto wrapId = [](const auto& x) { return Identity<std::decay_t<decltype(x)>>{x}; };

TEST(Bifunctor, KeepsIdentityAndCompositionOnRandomValues) {
  // The fixed seed gives the same 200 rounds on every run, so a failure can be repeated.
  std::mt19937_64 gen(68);
  for (int i = 0; i < 200; ++i) {
    // The remainder is converted to signed before 500 is taken off, since an unsigned subtraction
    // would wrap. The range is -500 to 499.
    const std::int64_t a = std::int64_t(gen() % 1000) - 500;
    const std::int64_t b = std::int64_t(gen() % 1000);
    // One bit picks the side of the Either and also fills the tuple's bool, so both sides are
    // exercised over the rounds.
    const bool flag = gen() & 1;
    const Either<std::int64_t, std::int64_t> e = flag ? Either<std::int64_t, std::int64_t>(Left(a))
                                                      : Either<std::int64_t, std::int64_t>(Right(b));
    const std::pair<std::int64_t, std::int64_t> p(a, b);
    // Only the last two positions are mapped; the string and the bool have to come through
    // unchanged.
    const std::tuple<std::string, bool, std::int64_t, std::int64_t> t("k", flag, a, b);
    const Const<std::int64_t, std::int64_t> c{a};
    // Generic so that one set of laws serves all four shapes. For the Either only one of the two
    // functions applies in a round, and for Const only the first.
    auto check = [](const auto& x) {
      EXPECT_EQ(bimap(idf, idf, x), x);
      // The two positions use opposite orders, so a mix-up shows: 3 gives inc(dbl(3)) = 7 in the
      // first and dbl(inc(3)) = 8 in the second.
      auto composed = bimap([](std::int64_t v) { return inc(dbl(v)); }, [](std::int64_t v) { return dbl(inc(v)); }, x);
      // The inner bimap runs first, so its functions are the ones applied first in composed.
      EXPECT_EQ(composed, bimap(inc, dbl, bimap(dbl, inc, x)));
      EXPECT_EQ(first(inc, x), bimap(inc, idf, x));
      EXPECT_EQ(second(dbl, x), bimap(idf, dbl, x));
      // bitraverse in Identity is bimap.
      auto viaId = bitraverse([](std::int64_t v) { return Identity<std::int64_t>{inc(v)}; },
                              [](std::int64_t v) { return Identity<std::int64_t>{dbl(v)}; }, x);
      // Identity adds no effect, so unwrapping it must leave just the two mapped values.
      EXPECT_EQ(viaId.runIdentity, bimap(inc, dbl, x));
    };
    check(e);
    check(p);
    check(t);
    check(c);
  }
}

TEST(Bifunctor, ChangesTypesPerPosition) {
  auto p = bimap(len, neg, std::pair<std::string, bool>("abc", true));
  EXPECT_EQ(p, (std::pair<std::int64_t, bool>(3, false)));
  // second works on the last position, whatever the tuple's length, so the bool flips and the
  // earlier four stay.
  auto t = second(neg, std::tuple<int, int, char, std::string, bool>(1, 2, 'c', "x", false));
  EXPECT_EQ(t, (std::tuple<int, int, char, std::string, bool>(1, 2, 'c', "x", true)));
  // first works on the position before the last, which is index 5 here. The string "ab" becomes
  // its length 2.
  auto t7 = first(len, std::tuple<int, int, int, int, int, std::string, int>(1, 2, 3, 4, 5, "ab", 7));
  EXPECT_EQ(std::get<5>(t7), 2);
  // Const holds a value for the first position only, so neg has nothing to act on although its
  // type must still fit.
  auto c = bimap(len, neg, Const<std::string, bool>{"four"});
  EXPECT_EQ(c.getConst, 4);
}

TEST(Bitraversable, VisitsTheFirstPositionFirst) {
  std::vector<std::string> seen;
  // f and g log before returning, so seen records the order of calls and not just the order in the
  // result.
  auto f = [&seen](std::int64_t a) {
    seen.push_back("f" + std::to_string(a));
    return std::optional<std::int64_t>(a);
  };
  auto g = [&seen](std::int64_t b) {
    seen.push_back("g" + std::to_string(b));
    return std::optional<std::int64_t>(b);
  };
  // The results are dropped on purpose; only the entries added to seen matter here.
  bitraverse(f, g, std::pair<std::int64_t, std::int64_t>(1, 2));
  bitraverse(f, g, std::tuple<int, std::int64_t, std::int64_t>(0, 3, 4));
  EXPECT_EQ(seen, (std::vector<std::string>{"f1", "g2", "f3", "g4"}));
  // The effects combine left to right: in the list applicative every pairing, first positions outermost.
  auto all = bitraverse([](std::int64_t a) { return std::vector<std::int64_t>{a, a + 10}; },
                        [](std::int64_t b) { return std::vector<std::int64_t>{b, -b}; },
                        std::pair<std::int64_t, std::int64_t>(1, 2));
  // The first position varies slowest: 1 is paired with 2 and -2 before 11 is.
  EXPECT_EQ(all, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 2}, {1, -2}, {11, 2}, {11, -2}}));
  // A failing effect fails the whole; Const keeps its value and never calls g.
  auto none = bitraverse([](std::int64_t) { return std::optional<std::int64_t>(); }, g,
                         Either<std::int64_t, std::int64_t>(Left(std::int64_t{5})));
  EXPECT_FALSE(none.has_value());
  // The throw would expose any call of this function. Its return type is spelled out because a
  // body that only throws would be deduced as void.
  auto kept = bitraverse(f, [](std::int64_t) -> std::optional<std::int64_t> { throw 0; },
                         Const<std::int64_t, std::int64_t>{9});
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->getConst, 9);
  // The effects are already in the pair, so no functions are passed: two present values give one
  // present pair.
  auto seq = bisequenceA(std::pair<std::optional<int>, std::optional<int>>(1, 2));
  EXPECT_EQ(seq, (std::optional<std::pair<int, int>>(std::pair<int, int>(1, 2))));
}

// A one-argument type whose Foldable gives only foldMap.
template <class A>
struct Bag {
  std::vector<A> items;
};
struct BagF {
  template <class A>
  using ap = Bag<A>;
};
// Declared early because the instances below name it in their bodies, while its definition comes
// further down.
inline std::vector<std::string>& calls();

}  // namespace bifunctor_test

// Leads from Bag<A> back to its tag and element type, the reverse of BagF::ap. It stands outside
// bifunctor_test because a specialization must be declared in a namespace that encloses the
// platform template.
template <class A>
struct platform::TyConOf<bifunctor_test::Bag<A>> {
  using type = bifunctor_test::BagF;
  using arg = A;
};
// Supplies foldMap alone and inherits the other folds, so the log can show that they all come down
// to this method.
template <>
struct platform::Foldable<bifunctor_test::BagF> : platform::FoldableDefaults<bifunctor_test::BagF> {
  template <class Fn, class A>
  static auto foldMap(Fn&& f, const bifunctor_test::Bag<A>& b) {
    bifunctor_test::calls().push_back("foldMap");
    using M = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    // An empty bag returns this value unchanged, which is why M has to be a monoid and not just a
    // semigroup.
    M acc = platform::Monoid<M>::mempty();
    // Counting down with i-- > 0 stops before the unsigned index wraps. For three items it visits
    // 2, 1, 0 and builds f(x0) with (f(x1) with (f(x2) with empty)). So f is called on the last
    // item first, though the combined order is left to right.
    for (std::size_t i = b.items.size(); i-- > 0;) acc = platform::Semigroup<M>::combine(f(b.items[i]), acc);
    return acc;
  }
};

template <>
struct platform::Functor<bifunctor_test::BagF> : platform::FunctorDefaults<bifunctor_test::BagF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const bifunctor_test::Bag<A>& b) {
    bifunctor_test::calls().push_back("fmap");
    // The vector's own fmap does the work, so only this outer call is logged.
    return bifunctor_test::Bag<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{platform::fmap(f, b.items)};
  }
};
template <>
struct platform::Traversable<bifunctor_test::BagF> : platform::TraversableDefaults<bifunctor_test::BagF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const bifunctor_test::Bag<A>& b) {
    bifunctor_test::calls().push_back("traverse");
    using B = platform::ArgOf<std::invoke_result_t<Fn&, const A&>>;
    // The vector is traversed first, giving a vector of B inside the effect G. The outer fmap then
    // wraps it as a Bag without leaving G, so a failure in G passes through.
    return platform::Functor<G>::fmap([](const std::vector<B>& v) { return bifunctor_test::Bag<B>{v}; },
                                      platform::traverse(f, b.items));
  }
};

namespace bifunctor_test {

TEST(Traversable, DefaultsGoThroughFmapAndTraverseAlone) {
  // The log is shared by the tests of this program, so it is emptied before anything is counted.
  calls().clear();
  const Bag<std::optional<std::int64_t>> bag{{1, 2}};
  // replace has no method here and goes through fmap, which accounts for the first log entry.
  EXPECT_EQ(platform::replace(std::int64_t{0}, bag).items, (std::vector<std::int64_t>{0, 0}));
  EXPECT_EQ(platform::sequenceA(bag)->items, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(platform::sequence(bag)->items, (std::vector<std::int64_t>{1, 2}));
  // One missing element makes the whole result missing, although the first element is present.
  EXPECT_FALSE(platform::sequenceA(Bag<std::optional<std::int64_t>>{{1, std::nullopt}}).has_value());
  // One entry per call above. The fmap inside traverse belongs to the optional and not to Bag, so
  // it adds none.
  EXPECT_EQ(calls(), (std::vector<std::string>{"fmap", "traverse", "traverse", "traverse"}));
}

// A two-argument type whose instances give only the methods the defaults
// are written in terms of, and record every call.
template <class A, class B>
struct Rec {
  A a;
  B b;
  friend bool operator==(const Rec&, const Rec&) = default;
};
struct RecF2 {
  template <class A, class B>
  using ap2 = Rec<A, B>;
};
// A local static in an inline function is one object for the whole program, made on first use.
// Both the instances and the tests reach the same log through it.
inline std::vector<std::string>& calls() {
  static std::vector<std::string> log;
  return log;
}

}  // namespace bifunctor_test

template <class A, class B>
struct platform::TyCon2Of<bifunctor_test::Rec<A, B>> {
  using type = bifunctor_test::RecF2;
  using first = A;
  using second = B;
};
// Gives only bimap, so first and second have to come from the defaults.
template <>
struct platform::Bifunctor<bifunctor_test::RecF2> : platform::BifunctorDefaults<bifunctor_test::RecF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bimap(Fn&& f, Gn&& g, const bifunctor_test::Rec<A, B>& r) {
    bifunctor_test::calls().push_back("bimap");
    // Named so that decltype can supply the new field types. The separate statements also fix the
    // order: f runs before g.
    auto a = f(r.a);
    auto b = g(r.b);
    return bifunctor_test::Rec<decltype(a), decltype(b)>{a, b};
  }
};
template <>
struct platform::Bifoldable<bifunctor_test::RecF2> : platform::BifoldableDefaults<bifunctor_test::RecF2> {
  template <class Fn, class Gn, class A, class B>
  static auto bifoldMap(Fn&& f, Gn&& g, const bifunctor_test::Rec<A, B>& r) {
    bifunctor_test::calls().push_back("bifoldMap");
    auto m = f(r.a);
    // No empty value is needed, since a Rec has exactly one value at each position. This is what
    // lets it serve the non-empty fold below as well.
    return platform::Semigroup<decltype(m)>::combine(m, g(r.b));
  }
};
// Adds nothing of its own; bifoldMap1 comes from the defaults and is seen below to reach
// bifoldMap.
template <>
struct platform::Bifoldable1<bifunctor_test::RecF2> : platform::Bifoldable1Defaults<bifunctor_test::RecF2> {};

namespace bifunctor_test {

TEST(Bifunctor, DefaultsGoThroughTheInstancesOwnMethods) {
  calls().clear();
  const Rec<std::int64_t, std::string> r{4, "xy"};
  EXPECT_EQ(first(inc, r), (Rec<std::int64_t, std::string>{5, "xy"}));
  EXPECT_EQ(second(len, r), (Rec<std::int64_t, std::int64_t>{4, 2}));
  // One bimap for each of the two calls, with the other position left alone.
  EXPECT_EQ(calls(), (std::vector<std::string>{"bimap", "bimap"}));
  calls().clear();
  // The branch must be chosen at compile time, because std::to_string does not accept a
  // std::string.
  auto show = [](const auto& x) {
    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>)
      return x;
    else
      return std::to_string(x);
  };
  // The second position is folded first: "." becomes "xy.", then "4xy.".
  EXPECT_EQ(bifoldr([](std::int64_t a, std::string acc) { return std::to_string(a) + acc; },
                    [](const std::string& b, std::string acc) { return b + acc; }, std::string("."), r),
            "4xy.");
  // The left fold starts with the first position: "." becomes ".4", then ".4xy".
  EXPECT_EQ(bifoldl([](std::string acc, std::int64_t a) { return acc + std::to_string(a); },
                    [](std::string acc, const std::string& b) { return acc + b; }, std::string("."), r),
            ".4xy");
  EXPECT_EQ(bifold(Rec<std::string, std::string>{"p", "q"}), "pq");
  EXPECT_EQ(bifoldMap1(show, show, r), "4xy");
  for (const std::string& c : calls()) EXPECT_EQ(c, "bifoldMap");
  // Four folds with one call each. The count also keeps the loop above from passing on an empty
  // log.
  EXPECT_EQ(calls().size(), 4u);
}

TEST(Foldable, DefaultsGoThroughFoldMapAlone) {
  calls().clear();
  const Bag<std::int64_t> bag{{3, 1, 3, 2}};
  // Each step appends, so the text shows the order in which a right fold consumes the items: 2, 3,
  // 1, 3.
  EXPECT_EQ(platform::foldr([](std::int64_t x, std::string acc) { return acc + std::to_string(x); }, std::string(), bag),
            "2313");
  EXPECT_EQ(platform::foldl([](std::string acc, std::int64_t x) { return acc + std::to_string(x); }, std::string(), bag),
            "3132");
  EXPECT_EQ(platform::toList(bag), (std::vector<std::int64_t>{3, 1, 3, 2}));
  EXPECT_FALSE(platform::null(bag));
  EXPECT_TRUE(platform::null(Bag<std::int64_t>{}));
  EXPECT_EQ(platform::length(bag), 4);
  EXPECT_TRUE(platform::elem(2, bag));
  EXPECT_EQ(platform::maximum(bag), 3);
  EXPECT_EQ(platform::sum(bag), 9);
  EXPECT_EQ(platform::product(bag), 18);
  // With no element there is no starting value to return, so the fold raises an error, as minimum
  // does below.
  EXPECT_THROW(platform::foldr1([](std::int64_t a, std::int64_t b) { return a - b; }, Bag<std::int64_t>{}), Error);
  EXPECT_THROW(platform::minimum(Bag<std::int64_t>{}), Error);
  // Subtraction reveals the grouping. To the right it gives 3 - (1 - 1) = 3, while grouping to the
  // left would give 3 - 1 - 3 - 2 = -3.
  EXPECT_EQ(platform::foldr1([](std::int64_t a, std::int64_t b) { return a - b; }, bag), 3 - (1 - (3 - 2)));
  for (const std::string& c : calls()) EXPECT_EQ(c, "foldMap");
  // The loop above would also pass on an empty log, so this makes sure that something was
  // recorded.
  EXPECT_FALSE(calls().empty());
}

TEST(Foldable1, FoldsNonEmptyStructuresGroupedToTheRight) {
  const NonEmpty<std::int64_t> xs{3, {9, 4, 9}};
  // Max is only combined here and needs no smallest value, because the structure has at least one
  // element.
  EXPECT_EQ(foldMap1([](std::int64_t x) { return Max<std::int64_t>{x}; }, xs).getMax, 9);
  EXPECT_EQ(fold1(NonEmpty<std::string>{"a", {"b", "c"}}), "abc");
  EXPECT_EQ(toNonEmpty(Identity<int>{7}), (NonEmpty<int>{7, {}}));
  // Only the last component counts as an element of a pair or tuple; the string is skipped.
  EXPECT_EQ(toNonEmpty(std::pair<std::string, int>("x", 2)), (NonEmpty<int>{2, {}}));
  EXPECT_EQ(foldMap1([](int x) { return std::to_string(x); }, std::tuple<char, char, int>('a', 'b', 5)), "5");
  // The grouping shows with a non-associative-looking record of the combinations.
  std::vector<std::string> order;
  // The log follows the calls of the function, so the head 3 must come first and the repeated 9
  // must appear twice.
  foldMap1([&order](std::int64_t x) {
    order.push_back(std::to_string(x));
    return std::to_string(x);
  }, xs);
  EXPECT_EQ(order, (std::vector<std::string>{"3", "9", "4", "9"}));
  EXPECT_EQ(bifoldMap1([](int a) { return std::to_string(a); }, [](int b) { return std::to_string(-b); },
                       std::pair<int, int>(1, 2)),
            "1-2");
  // An Either holds one side only, so its value is returned without any combining.
  EXPECT_EQ(bifold1(Either<std::string, std::string>(Right(std::string("r")))), "r");
  // The leading 0 lies outside the two folded positions, so only "u" and "v" are joined.
  EXPECT_EQ(bifold1(std::tuple<int, std::string, std::string>(0, "u", "v")), "uv");
  EXPECT_EQ(bifold1(Const<std::string, int>{"c"}), "c");
}

TEST(Foldable1, LongFoldsRunInASmallStack) {
  // The stack has 262144 bytes for about a million elements, so even one byte of stack per element
  // would overflow it. The folds have to keep their pending work on the heap.
  onSmallStack([] {
    std::vector<std::int64_t> big(1000000, 1);
    // The head is added to the million in big, hence the expected 1000001.
    const NonEmpty<std::int64_t> ne{1, big};
    EXPECT_EQ(foldMap1([](std::int64_t x) { return Sum<std::int64_t>{x}; }, ne).getSum, 1000001);
    // The default through foldMap1 (function composition, applied on a work list).
    const NonEmpty<std::int64_t> back = Foldable1Defaults<NonEmptyF>::toNonEmpty(ne);
    EXPECT_EQ(back.size(), 1000001u);
    // The right folds from foldMap (function composition) of a long structure.
    const Bag<std::int64_t> bag{big};
    // Bag gives only foldMap, so this right fold is the inherited one, built from a million
    // composed functions.
    EXPECT_EQ(platform::foldr([](std::int64_t x, std::int64_t acc) { return x + acc; }, std::int64_t{0}, bag), 1000000);
    // The second position goes first: 2 - 0 = 2, then 5 + 2 = 7.
    EXPECT_EQ(bifoldr([](std::int64_t a, std::int64_t acc) { return a + acc; },
                      [](std::int64_t b, std::int64_t acc) { return b - acc; }, std::int64_t{0},
                      Rec<std::int64_t, std::int64_t>{5, 2}),
              7);
  });
}

}  // namespace bifunctor_test
