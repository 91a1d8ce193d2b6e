// Fix: chains over Either, endless streams over pairs built layer by layer, text, long chains freed.
#include <Data/Bifunctor/Fix.hpp>
#include <Data/Bifunctor/Flip.hpp>

#include "Recording.hpp"

#include <platform/IO.hpp>

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fix_test {

/// A layer with a nested value and an element at once: Fix over it is a
/// non-empty list whose head is the outermost element.
template <class X, class A>
struct Node {
  std::optional<X> next;
  A value;
  friend bool operator==(const Node&, const Node&) = default;
  friend auto operator<=>(const Node&, const Node&) = default;
};
struct NodeF2 {
  template <class X, class A>
  using ap2 = Node<X, A>;
};
/// Two elements with an optional nested value, traversed through `apply`
/// (the nested value, then the two elements).
template <class X, class A>
struct Twin {
  std::optional<X> next;
  A first;
  A second;
};
struct TwinF2 {
  template <class X, class A>
  using ap2 = Twin<X, A>;
};

}  // namespace fix_test

template <class X, class A>
struct platform::TyCon2Of<fix_test::Node<X, A>> {
  using type = fix_test::NodeF2;
  using first = X;
  using second = A;
};
template <>
struct platform::Bifunctor<fix_test::NodeF2> : platform::BifunctorDefaults<fix_test::NodeF2> {
  template <class Fn, class Gn, class X, class A>
  static auto bimap(Fn&& f, Gn&& g, const fix_test::Node<X, A>& n) {
    using Y = std::decay_t<std::invoke_result_t<Fn&, const X&>>;
    return fix_test::Node<Y, std::decay_t<std::invoke_result_t<Gn&, const A&>>>{
        n.next ? std::optional<Y>(f(*n.next)) : std::nullopt, g(n.value)};
  }
};
template <class X, class A>
struct platform::TyCon2Of<fix_test::Twin<X, A>> {
  using type = fix_test::TwinF2;
  using first = X;
  using second = A;
};
template <>
struct platform::Bifunctor<fix_test::TwinF2> : platform::BifunctorDefaults<fix_test::TwinF2> {
  template <class Fn, class Gn, class X, class A>
  static auto bimap(Fn&& f, Gn&& g, const fix_test::Twin<X, A>& n) {
    using Y = std::decay_t<std::invoke_result_t<Fn&, const X&>>;
    return fix_test::Twin<Y, std::decay_t<std::invoke_result_t<Gn&, const A&>>>{
        n.next ? std::optional<Y>(f(*n.next)) : std::nullopt, g(n.first), g(n.second)};
  }
};
template <>
struct platform::Bifoldable<fix_test::TwinF2> : platform::BifoldableDefaults<fix_test::TwinF2> {
  template <class Fn, class Gn, class X, class A>
  static auto bifoldMap(Fn&& f, Gn&& g, const fix_test::Twin<X, A>& n) {
    using M = std::decay_t<std::invoke_result_t<Gn&, const A&>>;
    M m = n.next ? M(f(*n.next)) : Monoid<M>::mempty();
    return Semigroup<M>::combine(Semigroup<M>::combine(m, g(n.first)), g(n.second));
  }
};
template <>
struct platform::Bitraversable<fix_test::TwinF2> : platform::BitraversableDefaults<fix_test::TwinF2> {
  template <class G, class Fn, class Gn, class X, class A>
  static auto bitraverse(Fn&& f, Gn&& g, const fix_test::Twin<X, A>& n) {
    using Y = ArgOf<std::invoke_result_t<Fn&, const X&>>;
    using B = ArgOf<std::invoke_result_t<Gn&, const A&>>;
    using R = fix_test::Twin<Y, B>;
    auto next = n.next ? Functor<G>::fmap([](const Y& y) { return std::optional<Y>(y); }, f(*n.next))
                       : Applicative<G>::pure(std::optional<Y>());
    auto make = [](const std::optional<Y>& y) {
      return [y](const B& a) { return std::function<R(const B&)>([y, a](const B& b) { return R{y, a, b}; }); };
    };
    return Applicative<G>::apply(Applicative<G>::apply(Functor<G>::fmap(make, next), g(n.first)), g(n.second));
  }
};
/// The nested value first, then the element.
template <>
struct platform::Bifoldable<fix_test::NodeF2> : platform::BifoldableDefaults<fix_test::NodeF2> {
  template <class Fn, class Gn, class X, class A>
  static auto bifoldMap(Fn&& f, Gn&& g, const fix_test::Node<X, A>& n) {
    using M = std::decay_t<std::invoke_result_t<Gn&, const A&>>;
    M m = n.next ? M(f(*n.next)) : Monoid<M>::mempty();
    return Semigroup<M>::combine(m, g(n.value));
  }
};
/// The nested value's effects first, then the element's.
template <>
struct platform::Bitraversable<fix_test::NodeF2> : platform::BitraversableDefaults<fix_test::NodeF2> {
  template <class G, class Fn, class Gn, class X, class A>
  static auto bitraverse(Fn&& f, Gn&& g, const fix_test::Node<X, A>& n) {
    using Y = ArgOf<std::invoke_result_t<Fn&, const X&>>;
    using B = ArgOf<std::invoke_result_t<Gn&, const A&>>;
    using R = fix_test::Node<Y, B>;
    auto gb = g(n.value);
    if (!n.next) return Functor<G>::fmap([](const B& b) { return R{std::nullopt, b}; }, gb);
    return Applicative<G>::liftA2([](const Y& y, const B& b) { return R{y, b}; }, f(*n.next), gb);
  }
};
template <>
struct platform::Eq2<fix_test::NodeF2> {
  template <class E1, class E2, class X, class A, class Y, class B>
  static bool liftEq2(E1&& e1, E2&& e2, const fix_test::Node<X, A>& x, const fix_test::Node<Y, B>& y) {
    if (x.next.has_value() != y.next.has_value()) return false;
    return (!x.next || e1(*x.next, *y.next)) && e2(x.value, y.value);
  }
};
/// Lexicographic: the nested value first.
template <>
struct platform::Ord2<fix_test::NodeF2> {
  template <class C1, class C2, class X, class A, class Y, class B>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const fix_test::Node<X, A>& x, const fix_test::Node<Y, B>& y) {
    if (x.next.has_value() != y.next.has_value()) return x.next ? Ordering::GT : Ordering::LT;
    if (x.next) {
      const Ordering o = c1(*x.next, *y.next);
      if (o != Ordering::EQ) return o;
    }
    return c2(x.value, y.value);
  }
};
template <>
struct platform::Show2<fix_test::NodeF2> : platform::Show2Defaults<fix_test::NodeF2> {
  template <class Sp1, class Sl1, class Sp2, class Sl2, class X, class A>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int, const fix_test::Node<X, A>& n) {
    out += "<";
    if (n.next) sp1(out, 11, *n.next);
    out += "|";
    sp2(out, 11, n.value);
    out += ">";
  }
};

namespace fix_test {

namespace X = Data::Bifunctor::Fix;
using platform::Either;
using platform::EitherF2;
using platform::PairF2;
using Chain = X::Fix<EitherF2, int>;
using Layer = Either<Chain, int>;
using Stream = X::Fix<PairF2, char32_t>;

Chain end(int x) { return X::In<EitherF2, int>(Layer(platform::Right(x))); }
Chain more(Chain c) { return X::In<EitherF2, int>(Layer(platform::Left(std::move(c)))); }
/// n Left layers around Right x, built without recursion.
Chain chain(int n, int x) {
  Chain c = end(x);
  for (int i = 0; i < n; ++i) c = more(std::move(c));
  return c;
}
/// The element of the layer at depth n (0: the outermost).
template <class T>
auto elementAt(T s, int n) {
  for (int i = 0; i < n; ++i) s = T(s.out().first);
  return s.out().second;
}

TEST(Fix, ChainsOverEither) {
  const Chain x = chain(2, 3);
  EXPECT_EQ(platform::fmap([](int v) { return v + 1; }, x), chain(2, 4));
  EXPECT_EQ(platform::toList(x), std::vector<int>{3});
  EXPECT_EQ(platform::length(x), 1);
  EXPECT_EQ(platform::sum(x), 3);
  EXPECT_FALSE(platform::null(x));
  const auto positive = [](int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; };
  EXPECT_EQ((platform::traverse(positive, x)), std::optional(x));
  EXPECT_EQ(platform::traverse(positive, chain(2, 0)), std::nullopt);
  EXPECT_FALSE(platform::eq1(end(1), more(end(1))));
  EXPECT_TRUE(platform::eq1(chain(3, 1), chain(3, 1)));
  EXPECT_EQ(platform::compare(more(end(9)), end(1)), platform::Ordering::LT);  // Left before Right
  EXPECT_EQ(platform::compare1(more(end(9)), end(1)), platform::Ordering::LT);
  EXPECT_EQ(platform::compare1(chain(1, 2), chain(1, 1)), platform::Ordering::GT);
  EXPECT_TRUE(end(1) == end(1) && end(1) != end(2) && end(1) < end(2));
  // out of In v is v itself; the generic view is the layer
  const Layer v(platform::Right(5));
  EXPECT_EQ((X::In<EitherF2, int>(v).out()), v);
  using G = platform::generic::Generic<Chain>;
  EXPECT_EQ(G::to(G::from(x)), x);
  EXPECT_EQ(suite_test::errorText([] { Chain{}.out(); }), "Data.Bifunctor.Fix: a value without a layer");
}

using List = X::Fix<NodeF2, int>;
/// The list whose outermost element is xs[0].
List list(const std::vector<int>& xs) {
  List l = X::In<NodeF2, int>({std::nullopt, xs.back()});
  for (std::size_t i = xs.size() - 1; i-- > 0;) l = X::In<NodeF2, int>({l, xs[i]});
  return l;
}

/// Layers holding a nested value and an element at once: the work lists
/// give what the nested definitions give.
TEST(Fix, LayersWithBothPositionsAnswerAsTheNestedDefinitions) {
  struct Case {
    std::vector<int> x, y;
    platform::Ordering order;
  };
  const std::vector<Case> cases = {
      {{1, 5}, {2, 5}, platform::Ordering::LT},     // the nested values equal: the elements decide
      {{1, 5}, {2, 4}, platform::Ordering::GT},     // the nested values decide, though consulted first
      {{1, 2, 3}, {1, 2, 3}, platform::Ordering::EQ},
      {{1, 2, 3}, {1, 2, 4}, platform::Ordering::LT},
      {{9, 2}, {1, 2, 3}, platform::Ordering::LT},  // shorter nesting first
  };
  for (const Case& c : cases) {
    const List x = list(c.x), y = list(c.y);
    EXPECT_EQ(platform::compare(x, y), c.order) << c.x.size();
    EXPECT_EQ(platform::compare1(x, y), c.order) << c.x.size();
    EXPECT_EQ(x == y, c.order == platform::Ordering::EQ);
    EXPECT_EQ(platform::eq1(x, y), c.order == platform::Ordering::EQ);
  }
  EXPECT_EQ(platform::toList(list({1, 2, 3})), (std::vector<int>{3, 2, 1}));  // the nested elements first
  std::string s;
  platform::showsPrec1(s, 0, list({1, 2}));
  EXPECT_EQ(s, "In {out = <(In {out = <|2>})|1>}");
  EXPECT_EQ(platform::sum(list(std::vector<int>(50000, 2))), 100000);
}

TEST(Fix, TextsReadBack) {
  EXPECT_EQ(recording::shownAt(10, end(1)), "In {out = Right 1}");
  EXPECT_EQ(recording::shownAt(11, end(1)), "(In {out = Right 1})");
  EXPECT_EQ(platform::show(more(end(1))), "In {out = Left (In {out = Right 1})}");
  std::string lifted, lifted11;
  platform::showsPrec1(lifted, 0, more(end(1)));
  platform::showsPrec1(lifted11, 11, end(1));
  EXPECT_EQ(lifted, "In {out = Left (In {out = Right 1})}");
  EXPECT_EQ(lifted11, "(In {out = Right 1})");
  // a layer whose computation fails: the record's opening is written first
  const Chain failing = X::deferIn<EitherF2, int>([]() -> Layer { throw std::runtime_error("layer failed"); });
  for (bool viaLifted : {false, true}) {
    std::string out;
    EXPECT_THROW(viaLifted ? platform::showsPrec1(out, 11, failing) : platform::showsPrec(out, 11, failing), std::runtime_error);
    EXPECT_EQ(out, "(In {out = ");
  }
  struct Case {
    std::string text;
    int d;
    std::optional<Chain> derived, lifted;
  };
  const std::string deep = [] {
    std::string t;
    for (int i = 0; i < 100000; ++i) t += "In {out = Left (";
    return t + "In {out = Right 1}" + std::string(100000, ')');
  }();
  const std::vector<Case> cases = {
      {"In {out = Right 1}", 0, end(1), end(1)},
      {"In {out = Right 1}", 11, end(1), std::nullopt},
      {"((In {out = Right 1}))", 11, end(1), end(1)},
      {"In {out = Left (In {out = Right 1})}", 0, more(end(1)), more(end(1))},
      // the argument of Left bare at 11: the derived reader only
      {"In {out = Left In {out = Right 1}}", 0, more(end(1)), std::nullopt},
      {"In {out Right 1}", 0, std::nullopt, std::nullopt},
      {deep, 0, std::nullopt, std::nullopt},  // past the reader's nesting limit: no parse
      {std::string(100000, '('), 0, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    auto d = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec<Chain>(c.d, at); });
    auto l = recording::fullParses(c.text, [&](platform::ReadCursor at) { return platform::readsPrec1<Chain>(c.d, at); });
    EXPECT_EQ(d, c.derived ? std::vector<Chain>{*c.derived} : std::vector<Chain>{}) << c.text.substr(0, 40) << c.d;
    EXPECT_EQ(l, c.lifted ? std::vector<Chain>{*c.lifted} : std::vector<Chain>{}) << c.text.substr(0, 40) << c.d;
  }
}

TEST(Fix, StreamsOverPairsAreBuiltWhenReached) {
  const Stream xs = platform::pure<X::FixF<PairF2>>(U'x');
  EXPECT_EQ(elementAt(xs, 0), U'x');
  EXPECT_EQ(elementAt(xs, 1000), U'x');
  const auto up = [](char32_t c) { return char32_t(c - U'a' + U'A'); };
  const auto ys = platform::fmap(up, xs);
  EXPECT_EQ(elementAt(ys, 1000), U'X');
  // (In (fs, f)) <*> (In (xs, x)) is In (fs <*> xs, f x)
  using Fn = std::function<int(int)>;
  const auto fs = platform::pure<X::FixF<PairF2>>(Fn([](int v) { return v * 2; }));
  const X::Fix<PairF2, int> ns = X::In<PairF2, int>({platform::pure<X::FixF<PairF2>>(5), 4});
  const auto got = platform::apply(fs, ns);
  EXPECT_EQ(got.out().second, 8);
  EXPECT_EQ(elementAt(got, 1), 10);
  EXPECT_EQ(elementAt(got, 500), 10);
  EXPECT_EQ(elementAt(platform::liftA2(std::plus<>{}, ns, ns), 3), 10);
}

/// null and elem stop at the element that decides, as the defaults do: an
/// endless stream whose layers hold their element before the nested stream
/// (pairs flipped) is answered, and finite values answer as before.
TEST(Fix, NullAndElemStopAtTheDecidingElement) {
  using FlipPair = Data::Bifunctor::Flip::FlipF2<PairF2>;
  using Ahead = X::Fix<FlipPair, int>;
  const Ahead sevens = platform::pure<X::FixF<FlipPair>>(7);
  // 1, 2, 3, then sevens forever
  Ahead counted = sevens;
  for (int v : {3, 2, 1}) counted = X::In<FlipPair, int>(Data::Bifunctor::Flip::Flip<PairF2, Ahead, int>{std::pair(v, counted)});
  struct Row {
    const char* what;
    bool got, want;
  };
  const std::vector<Row> rows = {
      {"null of an endless stream", platform::null(sevens), false},
      {"elem at its first layer", platform::elem(7, sevens), true},
      {"elem past three layers", platform::elem(7, counted), true},
      {"elem in a later layer", platform::elem(3, counted), true},
      {"null of a chain", platform::null(chain(3, 1)), false},
      {"elem of a chain's element", platform::elem(1, chain(3, 1)), true},
      {"elem of another value", platform::elem(2, chain(3, 1)), false},
      {"elem in a list of layers", platform::elem(2, list({1, 2, 3})), true},
      {"elem missing from the list", platform::elem(4, list({1, 2, 3})), false},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
}

/// One call of p's method per layer reached; nothing before a layer is reached.
TEST(Fix, OneCallOfPPerLayerReached) {
  using recording::RecF2;
  using R = X::Fix<RecF2, int>;
  auto walk = [](R s, int n) {
    for (int i = 0; i < n; ++i) s = R(s.out().a);
    return s.out().b;
  };
  recording::take();
  const R ones = platform::pure<X::FixF<RecF2>>(1);
  const R twos = platform::fmap([](int v) { return v + 1; }, ones);
  const R sums = platform::apply(platform::fmap([](int v) { return std::function<int(int)>([v](int w) { return v + w; }); }, ones), twos);
  EXPECT_TRUE(recording::take().empty());  // all three return at once
  EXPECT_EQ(walk(ones, 9), 1);
  EXPECT_EQ(recording::take(), std::vector<std::string>(10, "bipure"));
  EXPECT_EQ(walk(twos, 4), 2);  // five layers of twos over layers of ones already built
  EXPECT_EQ(recording::take(), std::vector<std::string>(5, "bimap"));
  EXPECT_EQ(walk(twos, 11), 2);  // layers 5 to 9 over built ones, 10 and 11 over new ones
  EXPECT_EQ(recording::take(), (std::vector<std::string>{"bimap", "bimap", "bimap", "bimap", "bimap", "bipure", "bimap",
                                                         "bipure", "bimap"}));
  EXPECT_EQ(walk(twos, 4), 2);  // already built: no call
  EXPECT_TRUE(recording::take().empty());
  EXPECT_EQ(walk(sums, 0), 3);
  const auto calls = recording::take();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "biliftA2"), 1);
}

/// The folds, comparisons and writers hold at depths far past the stack's:
/// each layer is handled on a work list.
TEST(Fix, DeepChainsFoldCompareAndShow) {
  constexpr int n = 100000;
  const Chain c = chain(n, 4), d = chain(n, 5);
  EXPECT_EQ(platform::sum(c), 4);
  EXPECT_EQ(platform::length(c), 1);
  EXPECT_EQ(platform::toList(d), std::vector<int>{5});
  EXPECT_TRUE(c == c);
  EXPECT_FALSE(c == d);
  EXPECT_TRUE(c < d);
  EXPECT_TRUE(platform::eq1(c, c));
  EXPECT_FALSE(platform::eq1(c, d));
  EXPECT_EQ(platform::compare1(d, c), platform::Ordering::GT);
  const std::size_t size = n * std::string("In {out = Left (").size() + std::string("In {out = Right 4}").size() + n * 2;
  const std::string shown = platform::show(c);
  EXPECT_EQ(shown.size(), size);
  EXPECT_EQ(shown.substr(0, 32), "In {out = Left (In {out = Left (");
  EXPECT_EQ(shown.find("Right 4}"), std::size_t{n} * 16 + 10);
  std::string lifted;
  platform::showsPrec1(lifted, 0, c);
  EXPECT_EQ(lifted, shown);
}

/// traverse at a depth far past the stack's, in the nested definition's
/// effect order, f called once per element in that order.
TEST(Fix, TraverseHoldsAtAnyDepthInTheNestedEffectOrder) {
  const auto positive = [](int v) { return v > 0 ? std::optional<int>(v) : std::nullopt; };
  const Chain c = chain(1000000, 3);
  const auto got = platform::traverse(positive, c);
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(*got == c);
  // failing at the end or in the middle; layers holding a nested value and an element at once
  constexpr int n = 100000;
  EXPECT_EQ(platform::traverse(positive, chain(n, 0)), std::nullopt);
  std::vector<int> ones(n, 1);
  const auto doubled = platform::traverse([](int v) { return std::optional<int>(2 * v); }, list(ones));
  ASSERT_TRUE(doubled.has_value());
  EXPECT_EQ(platform::sum(*doubled), 2 * n);
  ones[n / 2] = 0;
  EXPECT_EQ(platform::traverse(positive, list(ones)), std::nullopt);
  // the derived forms go through traverse
  const Chain shorter = chain(n, 3);
  const X::Fix<EitherF2, std::optional<int>> maybes = platform::fmap(positive, shorter);
  EXPECT_TRUE(*platform::sequenceA(maybes) == shorter);
  EXPECT_TRUE(*platform::sequence(maybes) == shorter);
  EXPECT_TRUE(*platform::mapM(positive, shorter) == shorter);

  // a writer: its log is the effect order, the nested elements first
  std::vector<int> calls;
  const auto logged = [&calls](int v) {
    calls.push_back(v);
    return std::pair(std::vector<int>{v}, v * 10);
  };
  const auto w = platform::traverse(logged, list({1, 2, 3}));
  EXPECT_EQ(w.first, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(calls, w.first);
  EXPECT_TRUE(w.second == list({10, 20, 30}));
  // lists: the outer element varies fastest, as liftA2 over the nested results gives
  const auto both = platform::traverse([](int v) { return std::vector<int>{v, -v}; }, list({1, 2}));
  const std::vector<List> expected{list({1, 2}), list({-1, 2}), list({1, -2}), list({-1, -2})};
  EXPECT_TRUE(both == expected);
}

/// traverse into an applicative whose results run later: the action is run
/// after traverse has returned and everything it made but the action is gone.
TEST(Fix, TraverseIntoDeferredEffectsRunsAfterReturning) {
  std::vector<int> calls;
  const auto logged = [&calls](int v) {
    return platform::io::action([&calls, v] {
      calls.push_back(v);
      return v * 10;
    });
  };
  std::optional<platform::IO<List>> act;
  {
    const List l = list({1, 2, 3, 4});
    act.emplace(platform::traverse(logged, l));
  }
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(act->run() == list({10, 20, 30, 40}));
  EXPECT_EQ(calls, (std::vector<int>{4, 3, 2, 1}));
  // run again: the same effects once more, over chains too
  EXPECT_TRUE(act->run() == list({10, 20, 30, 40}));
  EXPECT_EQ(calls.size(), 8u);
  calls.clear();
  std::optional<platform::IO<Chain>> chained;
  chained.emplace(platform::traverse(logged, chain(5, 7)));
  EXPECT_TRUE(chained->run() == platform::fmap([](int v) { return v * 10; }, chain(5, 7)));
  EXPECT_EQ(calls, (std::vector<int>{7}));
  // layers traversed through apply: the recorded functions are applied as the action runs
  using Twins = X::Fix<TwinF2, int>;
  calls.clear();
  std::optional<platform::IO<X::Fix<TwinF2, int>>> twins;
  {
    Twins t = X::In<TwinF2, int>({std::nullopt, 5, 6});
    for (int i = 2; i > 0; --i) t = X::In<TwinF2, int>({t, 2 * i - 1, 2 * i});
    twins.emplace(platform::traverse(logged, t));
  }
  EXPECT_TRUE(calls.empty());
  std::vector<int> read;
  for (std::optional<Twins> at = twins->run(); at; at = at->out().next) {
    read.push_back(at->out().first);
    read.push_back(at->out().second);
  }
  EXPECT_EQ(read, (std::vector<int>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(calls, (std::vector<int>{5, 6, 3, 4, 1, 2}));
}

TEST(Fix, LongChainsAreFreedWithoutRecursion) {
  {
    Chain c = chain(100000, 7);
    Chain at = c;
    int depth = 0;
    while (at.out().isLeft()) {
      at = Chain(at.out().left());
      ++depth;
    }
    EXPECT_EQ(depth, 100000);
    EXPECT_EQ(at.out().right(), 7);
  }
  {
    // a stream forced to depth 100000, then dropped
    Stream xs = platform::pure<X::FixF<PairF2>>(U'y');
    Stream s = xs;
    for (int i = 0; i < 100000; ++i) s = Stream(s.out().first);
    EXPECT_EQ(s.out().second, U'y');
  }
  {
    auto ys = platform::fmap([](char32_t c) { return c; }, platform::pure<X::FixF<PairF2>>(U'z'));
    EXPECT_EQ(elementAt(ys, 100000), U'z');
  }
}

}  // namespace fix_test
