// The recording applicative and the traversals run inside a biapplicative.
#include <Data/Biapplicative/Mag.hpp>
#include <Data/Bifunctor/Tannen.hpp>

#include <gtest/gtest.h>

#include <platform/IO.hpp>

#include <suite_test/SmallStack.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace traversal_test {

namespace BA = Data::Biapplicative;
using V = std::vector<int>;
using PI = std::pair<int, int>;

/// A biapplicative whose results run later (actions of pairs): the action
/// is run after traverseBia has returned and its recording is gone.
TEST(Traversal, DeferredTargetsRunAfterReturning) {
  using Act = Data::Bifunctor::Tannen::Tannen<platform::IOF, platform::PairF2, int, int>;
  V calls;
  auto f = [&calls](int x) {
    return Act{platform::io::action([&calls, x] {
      calls.push_back(x);
      return std::pair(x, -x);
    })};
  };
  std::optional<decltype(BA::traverseBia(f, V{}))> r;
  r.emplace(BA::traverseBia(f, V{1, 2, 3, 4}));
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(r->runTannen.run(), std::pair(V{1, 2, 3, 4}, V{-1, -2, -3, -4}));
  EXPECT_EQ(calls, (V{1, 2, 3, 4}));
}

TEST(Traversal, SequenceAndTraverseLists) {
  EXPECT_EQ(BA::sequenceBia(std::vector<PI>{{1, 10}, {2, 20}}), std::pair(V{1, 2}, V{10, 20}));
  EXPECT_EQ(BA::sequenceBia(std::vector<PI>{}), std::pair(V{}, V{}));
  int calls = 0;
  auto f = [&calls](int x) {
    ++calls;
    return std::pair(x, std::to_string(x));
  };
  auto r = BA::traverseBia(f, V{3, 4, 5});
  EXPECT_EQ(r.first, (V{3, 4, 5}));
  EXPECT_EQ(r.second, (std::vector<std::string>{"3", "4", "5"}));
  EXPECT_EQ(calls, 3);
  // triples: the monoid parts are appended in traversal order
  auto t = BA::traverseBia([](int x) { return std::tuple(V{x}, x * 10, -x); }, V{1, 2});
  EXPECT_EQ(t, std::tuple(V{1, 2}, V{10, 20}, V{-1, -2}));
}

TEST(Traversal, ConstAndTagged) {
  auto c = BA::traverseBia([](int x) { return platform::Const<int, char>{x}; }, V{1, 2});
  EXPECT_EQ(c.getConst, (V{1, 2}));
  auto t = BA::traverseBia([](int x) { return platform::Tagged<char, int>{x * 3}; }, V{1, 2});
  EXPECT_EQ(t.unTagged, (V{3, 6}));
  auto o = BA::traverseBia([](int x) { return std::pair(x, x + 1); }, std::optional<int>(4));
  EXPECT_EQ(o, std::pair(std::optional<int>(4), std::optional<int>(5)));
}

// A traversal combining with *> and <* (Mag's then and keepLeft), over a triple
// source, replayed keeping the dropped part's contribution.
struct ThenTrav {
  template <class G, class Fn>
  auto operator()(Fn&& fn, const std::tuple<int, int, int>& s) const {
    auto a = fn(std::get<0>(s));
    auto b = fn(std::get<1>(s));
    auto c = fn(std::get<2>(s));
    return platform::Applicative<G>::keepLeft(platform::Applicative<G>::then(a, b), c);
  }
};

TEST(Traversal, ThenAndKeepLeftKeepTheDroppedContribution) {
  auto f = [](int x) { return std::tuple(V{x}, x, -x); };
  auto r = BA::traverseBiaWith<int>(ThenTrav{}, f, std::tuple(1, 2, 3));
  EXPECT_EQ(r, std::tuple(V{1, 2, 3}, 2, -2));
}

/// The list traversal run through the recording and its replay, whatever
/// the target: traverseBia builds lists into pairs, Arg, Const, Tagged and
/// tuples directly.
struct Recorded {
  template <class G, class Fn>
  auto operator()(Fn&& fn, const std::vector<int>& xs) const {
    return platform::Traversable<platform::ListF>::template traverse<G>(fn, xs);
  }
};

// The list traversal nests its liftA2s to the left, one per element: a long
// recording is made, replayed and freed without recursion per element; the
// direct build of the same list agrees.
TEST(Traversal, LongRecordingsInConstantStack) {
  suite_test::onSmallStack([] {
    const int n = 1000000;
    std::vector<int> xs(n);
    for (int i = 0; i < n; ++i) xs[i] = i;
    int calls = 0;
    bool inOrder = true;
    auto f = [&calls, &inOrder](int x) {
      inOrder = inOrder && x == calls;
      ++calls;
      return std::pair(x, x % 7 == 0);
    };
    auto r = BA::traverseBiaWith<int>(Recorded{}, f, xs);
    EXPECT_EQ(calls, n);
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(r.first, xs);
    ASSERT_EQ(r.second.size(), std::size_t(n));
    EXPECT_TRUE(r.second[0] && !r.second[1] && r.second[7]);
    EXPECT_EQ(r.second[n - 1], (n - 1) % 7 == 0);
    calls = 0;
    EXPECT_EQ(BA::traverseBia(f, xs), r);
    EXPECT_EQ(calls, n);
    EXPECT_TRUE(inOrder);
  });
}

// Lists into pairs, Arg, Const, Tagged and tuples are built without a recording: the same
// result, of the same type, with f called once per element in order (and
// the tuples' leading parts appended in that order), an f that throws
// stopping both at the same element.
TEST(Traversal, DirectListBuildsMatchTheReplay) {
  auto agree = [](auto f, const V& xs) {
    V direct, replayed;
    auto logging = [&f](V& log) {
      return [&f, &log](int x) {
        log.push_back(x);
        return f(x);
      };
    };
    auto d = BA::traverseBia(logging(direct), xs);
    auto r = BA::traverseBiaWith<int>(Recorded{}, logging(replayed), xs);
    static_assert(std::is_same_v<decltype(d), decltype(r)>);
    EXPECT_EQ(direct, xs);
    EXPECT_EQ(replayed, xs);
    return std::pair(d, r);
  };
  for (const V& xs : {V{}, V{7}, V{3, 1, 4, 1, 5}}) {
    SCOPED_TRACE(xs.size());
    auto [p, pr] = agree([](int x) { return std::pair(x, std::to_string(x)); }, xs);
    EXPECT_EQ(p, pr);
    auto [a, ar] = agree([](int x) { return platform::Arg<int, char>{x, char('a' + x)}; }, xs);
    EXPECT_EQ(a.value, ar.value);
    EXPECT_EQ(a.payload, ar.payload);
    auto [c, cr] = agree([](int x) { return platform::Const<int, char>{x}; }, xs);
    EXPECT_EQ(c, cr);
    auto [g, gr] = agree([](int x) { return platform::Tagged<char, int>{x * 3}; }, xs);
    EXPECT_EQ(g, gr);
    auto [t, tr] = agree([](int x) { return std::tuple(V{x}, V{-x, x}, x * 10, std::to_string(x)); }, xs);
    EXPECT_EQ(t, tr);
    V lead;
    for (int x : xs) lead.push_back(x);
    EXPECT_EQ(std::get<0>(t), lead);
  }
  auto sequenced = BA::sequenceBia(std::vector<std::tuple<V, int, char>>{{V{1}, 2, 'x'}, {V{3}, 4, 'y'}});
  EXPECT_EQ(sequenced, std::tuple(V{1, 3}, V{2, 4}, std::vector<char>{'x', 'y'}));

  auto throwsAt3 = [](V& log) {
    return [&log](int x) {
      log.push_back(x);
      if (x == 3) throw std::runtime_error("three");
      return std::pair(x, x);
    };
  };
  V direct, replayed;
  EXPECT_THROW(BA::traverseBia(throwsAt3(direct), V{1, 2, 3, 4}), std::runtime_error);
  EXPECT_THROW(BA::traverseBiaWith<int>(Recorded{}, throwsAt3(replayed), V{1, 2, 3, 4}), std::runtime_error);
  EXPECT_EQ(direct, (V{1, 2, 3}));
  EXPECT_EQ(replayed, direct);
}

// Recordings built by hand, outside any traversal: each node is kept by an
// arena of its own, and a long chain of them is replayed and freed without
// recursion; a recording shared by two replays gives both the same result.
TEST(Traversal, RecordingsBuiltOutsideATraversal) {
  suite_test::onSmallStack([] {
    using G = BA::MagF<int, int>;
    const int n = 100000;
    auto m = platform::Applicative<G>::pure(0LL);
    for (int i = 1; i <= n; ++i)
      m = platform::Applicative<G>::liftA2([](long long acc, int x) { return acc + x; }, m, BA::one<int, int>(i));
    auto rec = [&m]<class X>() { return m; };
    auto f = [](int x) { return std::pair(x, 2 * x); };
    const long long total = static_cast<long long>(n) * (n + 1) / 2;
    EXPECT_EQ(BA::smash<int>(f, rec), std::pair(total, 2 * total));
    EXPECT_EQ(BA::smash<int>(f, rec), std::pair(total, 2 * total));
  });
}

// A traversal that itself runs a traversal inside a biapplicative while it
// is being recorded: the inner recording's arena ends with it.
struct NestedTrav {
  template <class G, class Fn>
  auto operator()(Fn&& fn, const std::vector<int>& xs) const {
    auto inner = BA::sequenceBia(std::vector<PI>{{1, 10}, {2, 20}});
    std::vector<int> shifted;
    for (int x : xs) shifted.push_back(x + inner.first.back() * inner.second.front());
    return platform::Traversable<platform::ListF>::template traverse<G>(fn, shifted);
  }
};

TEST(Traversal, TraversalInsideARecording) {
  auto r = BA::traverseBiaWith<int>(NestedTrav{}, [](int x) { return std::pair(x, std::to_string(x)); }, V{1, 2});
  EXPECT_EQ(r, std::pair(V{21, 22}, std::vector<std::string>{"21", "22"}));
}

TEST(Traversal, SpecialisedForms) {
  int calls = 0;
  auto f = [&calls](int x) {
    ++calls;
    return std::pair(x, x * 2);
  };
  EXPECT_EQ(BA::traverseBiaMaybe(f, std::optional<int>()), std::pair(std::optional<int>(), std::optional<int>()));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(BA::traverseBiaMaybe(f, std::optional<int>(3)), std::pair(std::optional<int>(3), std::optional<int>(6)));
  EXPECT_EQ(calls, 1);
  using E = platform::Either<std::string, int>;
  auto l = BA::traverseBiaEither(f, E(platform::Left(std::string("no"))));
  EXPECT_TRUE(l.first.isLeft() && l.second.isLeft());
  EXPECT_EQ(l.second.left(), "no");
  auto rr = BA::traverseBiaEither(f, E(platform::Right(4)));
  EXPECT_EQ(rr.second.right(), 8);
  EXPECT_EQ(BA::traverseBiaIdentity(f, platform::Identity<int>{5}).second.runIdentity, 10);
  EXPECT_EQ(BA::traverseBiaPair(f, std::pair('k', 6)), std::pair(std::pair('k', 6), std::pair('k', 12)));
}

}  // namespace traversal_test
