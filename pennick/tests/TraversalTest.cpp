// The recording applicative and the traversals run inside a biapplicative.
#include <Data/Biapplicative/Mag.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace traversal_test {

namespace BA = Data::Biapplicative;
using V = std::vector<int>;
using PI = std::pair<int, int>;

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

// A right-nested traversal over a shared cons list: 10^5 elements recorded,
// replayed and freed without recursion per element.
template <class B>
struct Cons {
  B head;
  std::shared_ptr<const Cons> tail;
};
template <class B>
using List = std::shared_ptr<const Cons<B>>;

struct ConsTrav {
  template <class G, class Fn>
  auto operator()(Fn&& fn, const std::vector<int>& xs) const {
    using B = platform::ArgOf<std::invoke_result_t<Fn&, const int&>>;
    auto acc = platform::Applicative<G>::pure(List<B>());
    for (auto it = xs.rbegin(); it != xs.rend(); ++it)
      acc = platform::Applicative<G>::liftA2(
          [](const B& b, const List<B>& rest) { return std::make_shared<const Cons<B>>(Cons<B>{b, rest}); }, fn(*it),
          acc);
    return acc;
  }
};
template <class B>
void release(List<B> l) {
  while (l && l.use_count() == 1) l = std::move(const_cast<Cons<B>&>(*l).tail);
}

TEST(Traversal, LongRecordingsInConstantStack) {
  const int n = 100000;
  std::vector<int> xs(n);
  for (int i = 0; i < n; ++i) xs[i] = i;
  int calls = 0;
  auto r = BA::traverseBiaWith<int>(
      ConsTrav{}, [&calls](int x) {
        ++calls;
        return std::pair(x, x % 7);
      },
      xs);
  EXPECT_EQ(calls, n);
  long long sum = 0, count = 0;
  for (auto l = r.first; l; l = l->tail) sum += l->head, ++count;
  EXPECT_EQ(count, n);
  EXPECT_EQ(sum, static_cast<long long>(n) * (n - 1) / 2);
  EXPECT_EQ(r.first->head, 0);
  EXPECT_EQ(r.second->tail->head, 1);
  release(std::move(r.first));
  release(std::move(r.second));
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
