#include <Data/Fix.hpp>

#include <platform/Arrow.hpp>
#include <platform/Bifunctor.hpp>
#include <platform/State.hpp>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fix_test {

using platform::ListF;
using platform::MaybeF;
namespace F = Data::Fix;
using Nat = F::Fix<MaybeF>;
using Rose = F::Fix<ListF>;
using Log = std::vector<std::string>;
using Logged = std::pair<Log, std::int64_t>;

Nat zero() { return Nat(std::optional<Nat>()); }
Nat succ(Nat n) { return Nat(std::optional<Nat>(std::move(n))); }
Nat nat(int n) {
  Nat x = zero();
  for (int i = 0; i < n; ++i) x = succ(x);
  return x;
}
std::int64_t count(const std::optional<std::int64_t>& l) { return l ? *l + 1 : 0; }
std::optional<std::int64_t> down(std::int64_t n) {
  return n == 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(n - 1);
}
Rose node(std::vector<Rose> cs) { return Rose(std::move(cs)); }
std::int64_t countNodes(const std::vector<std::int64_t>& cs) {
  std::int64_t n = 1;
  for (auto c : cs) n += c;
  return n;
}

TEST(FixSchemes, FoldUnfoldRefoldAgree) {
  std::mt19937 rng(7);
  for (int i = 0; i < 40; ++i) {
    std::int64_t seed = rng() % 200;
    std::int64_t viaFix = F::cata(count, F::ana(down, seed));
    EXPECT_EQ(viaFix, seed);
    EXPECT_EQ(F::hylo(count, down, seed), viaFix);
    EXPECT_EQ(F::refold<std::int64_t>([](const std::optional<std::int64_t>& l) { return l ? *l + 1 : 0; }, down, seed),
              viaFix);
  }
  EXPECT_EQ(F::cata(count, nat(5)), 5);
}

TEST(FixSchemes, LazyAlgebraAndUnendingCoalgebra) {
  // An algebra that ignores its deferred layer touches nothing.
  Nat undefinedLayer(platform::Lazy<std::optional<Nat>>::defer([]() -> std::optional<Nat> {
    throw platform::Error("undefined");
  }));
  auto ignore = [](const platform::Lazy<std::optional<int>>&) { return 42; };
  EXPECT_EQ(F::cata(ignore, undefinedLayer), 42);
  EXPECT_THROW(F::cata(count, undefinedLayer), platform::Error);
  // A lazy result built from the deferred layer may be forced after cata
  // has returned and its algebra is gone.
  using LazyCount = platform::Lazy<std::int64_t>;
  LazyCount later = F::cata(
      [](const platform::Lazy<std::optional<LazyCount>>& l) {
        return LazyCount::defer([l] { return l.force() ? l.force()->force() + 1 : 0; });
      },
      nat(5));
  EXPECT_EQ(later.force(), 5);
  // An unending unfold can be read layer by layer.
  Nat inf = F::ana([](std::int64_t n) { return std::optional<std::int64_t>(n + 1); }, std::int64_t{0});
  Nat x = inf;
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(x.unFix().has_value());
    x = *x.unFix();
  }
}

TEST(FixSchemes, PureSchemesStepOrderWithEveryKindOfFunction) {
  // hylo: each seed unfolded before its children (pre-order), each layer
  // folded after them (post-order), left to right; the same from algebras
  // and coalgebras that hold state (called where they are, not copies),
  // that hold none, and plain functions, and from seeds of every kind.
  Log log;
  auto split = [&log](const std::string& s) {
    log.push_back("u" + s);
    return s.size() > 1 ? std::vector<std::string>{s.substr(0, s.size() / 2), s.substr(s.size() / 2)}
                        : std::vector<std::string>{};
  };
  auto join = [&log](const std::vector<std::int64_t>& cs) {
    log.push_back("f" + std::to_string(cs.size()));
    return countNodes(cs);
  };
  EXPECT_EQ(F::hylo(join, split, std::string("abc")), 5);
  EXPECT_EQ(log, (Log{"uabc", "ua", "f0", "ubc", "ub", "f0", "uc", "f0", "f2", "f2"}));
  const auto splitNoState = [](const std::string& s) {
    return s.size() > 1 ? std::vector<std::string>{s.substr(0, s.size() / 2), s.substr(s.size() / 2)}
                        : std::vector<std::string>{};
  };
  const auto countNoState = [](const std::vector<std::int64_t>& cs) { return countNodes(cs); };
  EXPECT_EQ(F::hylo(countNoState, splitNoState, std::string("abcdefg")), 13);
  EXPECT_EQ(F::hylo(countNodes, splitNoState, std::string("abcdefg")), 13);
  EXPECT_EQ(F::hylo(countNoState, [](std::int64_t d) { return d > 0 ? std::vector<std::int64_t>{d - 1, d - 1} : std::vector<std::int64_t>{}; },
                    std::int64_t{4}),
            31);
  // cata: post-order, left to right, the same three ways.
  log.clear();
  Rose t = node({node({}), node({node({}), node({})})});
  EXPECT_EQ(F::cata(join, t), 5);
  EXPECT_EQ(log, (Log{"f0", "f0", "f0", "f2", "f2"}));
  EXPECT_EQ(F::cata(countNoState, t), 5);
  EXPECT_EQ(F::cata(countNodes, t), 5);
}

// A function object that cannot be copied: a scheme calls it where it is.
struct LoggedSplit {
  Log* log;
  explicit LoggedSplit(Log* l) : log(l) {}
  LoggedSplit(const LoggedSplit&) = delete;
  LoggedSplit& operator=(const LoggedSplit&) = delete;
  // Children d-1 and d-2 (one child 0 at 1): leaves at odd and even depths.
  std::vector<std::int64_t> operator()(std::int64_t d) const {
    log->push_back("u" + std::to_string(d));
    if (d == 0) return {};
    if (d == 1) return {0};
    return {d - 1, d - 2};
  }
};
struct LoggedCount {
  Log* log;
  explicit LoggedCount(Log* l) : log(l) {}
  LoggedCount(const LoggedCount&) = delete;
  LoggedCount& operator=(const LoggedCount&) = delete;
  std::int64_t operator()(const std::vector<std::int64_t>& cs) const {
    const std::int64_t n = countNodes(cs);
    log->push_back("f" + std::to_string(n));
    return n;
  }
};

TEST(FixSchemes, StepOrderIsTheDirectRecursionsAtEveryDepth) {
  // Layers are folded several a step, the lower ones within the top one's
  // frame: at every depth, over steps' bounds, each layer is still unfolded
  // before its children and folded after them, left to right, by the one
  // function given.
  for (std::int64_t d : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    SCOPED_TRACE(d);
    Log expected, got;
    LoggedSplit splitRef(&expected), split(&got);
    LoggedCount countRef(&expected), join(&got);
    std::function<std::int64_t(std::int64_t)> direct = [&](std::int64_t s) {
      std::vector<std::int64_t> cs;
      for (std::int64_t c : splitRef(s)) cs.push_back(direct(c));
      return countRef(cs);
    };
    const std::int64_t n = direct(d);
    EXPECT_EQ(F::hylo(join, split, d), n);
    EXPECT_EQ(got, expected);
    // cata over the same tree: the folds alone, in the same order.
    std::function<Rose(std::int64_t)> build = [&](std::int64_t s) {
      std::vector<Rose> cs;
      for (std::int64_t c : LoggedSplit(&expected)(s)) cs.push_back(build(c));
      return node(std::move(cs));
    };
    const Rose t = build(d);
    Log folds;
    for (const std::string& e : got)
      if (e[0] == 'f') folds.push_back(e);
    got.clear();
    EXPECT_EQ(F::cata(join, t), n);
    EXPECT_EQ(got, folds);
  }
}

std::vector<std::string> halves(const std::string& s) {
  return s.size() > 1 ? std::vector<std::string>{s.substr(0, s.size() / 2), s.substr(s.size() / 2)}
                      : std::vector<std::string>{};
}

TEST(FixSchemes, UnfoldComputesEachLayerOnceWhenFirstAskedWithEveryKindOfFunction) {
  // A coalgebra with state: its one copy is called once per layer, when
  // the layer is first asked for (after ana has returned), and released
  // once every layer is computed.
  auto asked = std::make_shared<Log>();
  Rose t = [&] {
    auto split = [asked](const std::string& s) {
      asked->push_back(s);
      return halves(s);
    };
    return F::ana(split, std::string("abc"));
  }();
  EXPECT_TRUE(asked->empty());
  const Rose& right = t.unFix().at(1);
  right.unFix();
  right.unFix();
  EXPECT_EQ(*asked, (Log{"abc", "bc"}));
  EXPECT_EQ(F::cata(countNodes, t), 5);
  EXPECT_EQ(*asked, (Log{"abc", "bc", "a", "b", "c"}));
  EXPECT_EQ(asked.use_count(), 1);
  // Without state, and a plain function: the same layers.
  const auto splitNoState = [](const std::string& s) { return halves(s); };
  EXPECT_TRUE(F::ana(splitNoState, std::string("abcdefg")) == F::ana(halves, std::string("abcdefg")));
  EXPECT_EQ(F::cata(countNodes, F::ana(halves, std::string("abcdefg"))), 13);
}

TEST(FixSchemes, HoistConvertsEveryLayer) {
  auto toList = [](const auto& m) {
    using A = typename std::decay_t<decltype(m)>::value_type;
    return m ? std::vector<A>{*m} : std::vector<A>{};
  };
  Rose r = F::hoistFix<ListF>(toList, nat(3));
  Rose r2 = F::hoistFix_<ListF>(toList, nat(3));
  Rose expected = node({node({node({node({})})})});
  EXPECT_TRUE(r == expected);
  EXPECT_TRUE(r2 == expected);
}

TEST(FixDeep, HoistsOfHoists) {
  // 100,000 hoists, each over the last: a layer of the outermost asks for
  // the layer below it, and that for the one below, before it is made.
  auto same = [](const auto& l) { return l; };
  Nat a = nat(3), b = nat(3);
  for (int i = 0; i < 100000; ++i) {
    a = F::hoistFix<MaybeF>(same, a);
    b = F::hoistFix_<MaybeF>(same, b);
  }
  EXPECT_EQ(F::cata(count, a), 3);
  EXPECT_EQ(F::cata(count, b), 3);
}

TEST(FixSchemes, MonadicEffectOrders) {
  // left subtree, right subtree, then the node
  Rose t = node({node({}), node({node({})})});
  int next = 0;
  auto label = [&next](const std::vector<std::int64_t>& cs) -> Logged {
    std::string s = "n" + std::to_string(next++) + "(";
    for (auto c : cs) s += std::to_string(c) + ",";
    return {Log{s + ")"}, std::int64_t(cs.size())};
  };
  Logged post = F::cataM(label, t);
  EXPECT_EQ(post.first, (Log{"n0()", "n1()", "n2(0,)", "n3(0,1,)"}));

  // the node, then the left subtree, then the right
  auto grow = [](std::int64_t depth) -> std::pair<Log, std::vector<std::int64_t>> {
    std::vector<std::int64_t> cs;
    if (depth < 2) cs = {depth + 1, depth + 1};
    return {Log{"u" + std::to_string(depth)}, cs};
  };
  auto pre = F::anaM(grow, std::int64_t{0});
  EXPECT_EQ(pre.first, (Log{"u0", "u1", "u2", "u2", "u1", "u2", "u2"}));
  EXPECT_EQ(F::cata([](const std::vector<std::int64_t>& cs) {
              std::int64_t n = 1;
              for (auto c : cs) n += c;
              return n;
            }, pre.second),
            7);

  // unfolding step before the children, folding step after them
  auto fold = [](const std::vector<std::int64_t>& cs) -> Logged {
    return {Log{"f" + std::to_string(cs.size())}, std::int64_t(cs.size())};
  };
  auto both = F::hyloM(fold, grow, std::int64_t{1});
  EXPECT_EQ(both.first, (Log{"u1", "u2", "f0", "u2", "f0", "f2"}));
}

TEST(FixSchemes, MonadicSchemesRunLaterInAnEnvironment) {
  // In the environment monad (functions of an environment) the schemes
  // return values that run after the scheme, and the temporary algebra and
  // coalgebra passed to it, are gone.
  using Reader = std::function<std::int64_t(std::int64_t)>;
  using Grow = std::function<std::vector<std::int64_t>(std::int64_t)>;
  Rose t = node({node({}), node({node({})})});
  Reader total = F::cataM(
      [](const std::vector<std::int64_t>& cs) -> Reader {
        std::int64_t n = 0;
        for (auto c : cs) n += c;
        return [n](std::int64_t r) { return n + r; };
      },
      t);
  EXPECT_EQ(total(3), 12);  // four nodes, 3 each
  auto grow = [](std::int64_t d) -> Grow {
    return [d](std::int64_t limit) { return d < limit ? std::vector<std::int64_t>{d + 1, d + 1} : std::vector<std::int64_t>{}; };
  };
  std::function<Rose(std::int64_t)> built = F::anaM(grow, std::int64_t{0});
  EXPECT_EQ(F::cata(countNodes, built(2)), 7);
  Reader counted = F::hyloM(
      [](const std::vector<std::int64_t>& cs) -> Reader {
        std::int64_t n = 1;
        for (auto c : cs) n += c;
        return [n](std::int64_t) { return n; };
      },
      grow, std::int64_t{0});
  EXPECT_EQ(counted(3), 15);
}

TEST(FixDeep, MillionLayersBuiltFoldedComparedReleased) {
  const std::int64_t n = 1000000;
  {
    Nat big = nat(int(n));
    EXPECT_EQ(F::cata(count, big), n);
    EXPECT_EQ(F::cata([](const std::optional<std::int64_t>& l) { return l ? *l + 1 : std::int64_t{0}; }, big), n);
    Nat other = F::ana(down, n);
    EXPECT_TRUE(big == other);
    EXPECT_EQ(big <=> other, std::strong_ordering::equal);
    EXPECT_EQ(F::hylo(count, down, n), n);
    platform::NFData<Nat>::rnf(other);
    EXPECT_EQ(platform::Hashable<Nat>::hash(big), platform::Hashable<Nat>::hash(other));
  }
}

TEST(FixDeep, MillionLayersThroughFunctionsWithoutStateAndSeedsOfEachKind) {
  // Algebras and coalgebras without state (folds of such algebras: the
  // test above), seeds passed on by copy (a number) and by address (a
  // class with a copy constructor of its own).
  const std::int64_t n = 1000000;
  struct Seed {
    std::int64_t k;
    explicit Seed(std::int64_t v) : k(v) {}
    Seed(const Seed& o) : k(o.k) {}
  };
  const auto countNoState = [](const std::optional<std::int64_t>& l) { return l ? *l + 1 : std::int64_t{0}; };
  const auto downNoState = [](std::int64_t k) { return k == 0 ? std::optional<std::int64_t>() : std::optional<std::int64_t>(k - 1); };
  const auto downSeed = [](const Seed& s) { return s.k == 0 ? std::optional<Seed>() : std::optional<Seed>(Seed(s.k - 1)); };
  EXPECT_EQ(F::hylo(countNoState, downNoState, n), n);
  EXPECT_EQ(F::hylo(countNoState, downSeed, Seed(n)), n);
  // Failing deep on a segment (20,000 layers: see the next test): the
  // exception reaches the caller and the next walk runs as before.
  struct Bottom {};
  const auto failAtBottom = [](const Seed& s) {
    if (s.k == 0) throw Bottom{};
    return std::optional<Seed>(Seed(s.k - 1));
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_THROW(F::hylo(countNoState, failAtBottom, Seed(20000)), Bottom);
    EXPECT_EQ(F::hylo(countNoState, downSeed, Seed(20000)), 20000);
  }
}

TEST(FixDeep, ValueNeedingItselfThroughAWalkIsALoop) {
  // A deferred count whose walk reaches a layer that asks for the count
  // again: "<<loop>>", whether the walk stays on this thread's stack (10
  // layers) or goes on past its budget on a segment (20,000 layers; an
  // exception thrown much deeper on a segment goes past what the address
  // sanitizer can clean up after). Either way the layer is asked for on
  // this thread.
  for (int depth : {10, 20000}) {
    SCOPED_TRACE(depth);
    auto total = std::make_shared<std::optional<platform::Lazy<std::int64_t>>>();
    std::weak_ptr<std::optional<platform::Lazy<std::int64_t>>> weak = total;
    auto askedOn = std::make_shared<std::thread::id>();
    Nat bottom(platform::Lazy<std::optional<Nat>>::defer([weak, askedOn]() -> std::optional<Nat> {
      *askedOn = std::this_thread::get_id();
      (*weak.lock())->force();
      return std::nullopt;
    }));
    Nat top = bottom;
    for (int i = 0; i < depth; ++i) top = succ(top);
    total->emplace(platform::Lazy<std::int64_t>::defer([top] { return F::cata(count, top); }));
    try {
      (*total)->force();
      ADD_FAILURE() << "no loop reported";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), "<<loop>>");
    }
    EXPECT_EQ(*askedOn, std::this_thread::get_id());
    // The bottom layer keeps the failure; asking again reports it again.
    EXPECT_THROW(bottom.unFix(), platform::Error);
  }
  // A layer that needs itself.
  auto knot = std::make_shared<std::optional<Nat>>();
  std::weak_ptr<std::optional<Nat>> weak = knot;
  knot->emplace(platform::Lazy<std::optional<Nat>>::defer([weak] { return (*weak.lock())->unFix(); }));
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      (*knot)->unFix();
      ADD_FAILURE() << "no loop reported";
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), "<<loop>>");
    }
  }
}

// What a deferred layer's computation reports to the test: how often it
// ran, and (its use count) whether the computation still holds it.
struct Probe {
  std::atomic<int> runs{0};
  std::optional<Nat> result;
  bool fail = false;
};
// The computation: the probe, and Extra beside it (nothing: it waits in the
// room of the finished layer; a block of bytes: it is held beside it).
template <class Extra>
struct ProbedLayer {
  std::shared_ptr<Probe> probe;
  [[no_unique_address]] Extra extra{};
  std::optional<Nat> operator()() const {
    probe->runs.fetch_add(1);
    if (probe->fail) throw platform::Error("layer failed");
    return probe->result;
  }
};
struct NoExtra {};
using Padding = std::array<char, 64>;
static_assert(sizeof(F::detail::DeferredFixCell<MaybeF, ProbedLayer<NoExtra>>) == sizeof(F::detail::FixCell<MaybeF>));
static_assert(sizeof(F::detail::DeferredFixCell<MaybeF, ProbedLayer<Padding>>) > sizeof(F::detail::FixCell<MaybeF>));

template <class Extra>
void deferredLayerOnceAndReleased() {
  const Nat child = zero();
  auto probe = [&](bool fail) {
    auto p = std::make_shared<Probe>();
    p->result.emplace(child);
    p->fail = fail;
    return p;
  };
  {  // never asked for: nothing runs, the computation goes with the cell
    auto p = probe(false);
    {
      Nat x = Nat::deferred(ProbedLayer<Extra>{p});
      EXPECT_EQ(p.use_count(), 2);
    }
    EXPECT_EQ(p.use_count(), 1);
    EXPECT_EQ(p->runs, 0);
  }
  {  // asked for by several threads at once: run once, released once run
    auto p = probe(false);
    Nat x = Nat::deferred(ProbedLayer<Extra>{p});
    std::vector<std::thread> threads;
    std::vector<const Nat*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = &*x.unFix(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(p->runs, 1);
    EXPECT_EQ(p.use_count(), 1);
    for (const Nat* s : seen) EXPECT_TRUE(s->sameAs(child));
  }
  {  // a failure is kept and raised to every later caller, on any thread
    auto p = probe(true);
    Nat x = Nat::deferred(ProbedLayer<Extra>{p});
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        x.unFix();
        ADD_FAILURE() << "no failure raised";
      } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), "layer failed");
      }
    }
    std::thread([&] { EXPECT_THROW(x.unFix(), platform::Error); }).join();
    EXPECT_EQ(p->runs, 1);
    EXPECT_EQ(p.use_count(), 1);
  }
}

TEST(FixCell, DeferredLayerRunsOnceAndReleasesItsComputation) {
  {
    SCOPED_TRACE("computation held in the layer's room");
    deferredLayerOnceAndReleased<NoExtra>();
  }
  {
    SCOPED_TRACE("computation held beside the layer");
    deferredLayerOnceAndReleased<Padding>();
  }
}

TEST(FixInstances, EqualityAndOrderTieRule) {
  Nat a = nat(2), b = nat(2), c = nat(3);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a != b);
  EXPECT_TRUE(a != c);
  EXPECT_TRUE(a < c);
  EXPECT_TRUE(zero() < a);
  EXPECT_TRUE(platform::maxOf(a, b).sameAs(b));
  EXPECT_TRUE(platform::minOf(a, b).sameAs(a));
  EXPECT_TRUE(node({node({})}) < node({node({}), node({})}));
}

TEST(FixInstances, TextForms) {
  Nat one = succ(zero());
  EXPECT_EQ(platform::show(one), "Fix (Just (Fix Nothing))");
  std::string at10, at11;
  platform::showsPrec(at10, 10, one);
  platform::showsPrec(at11, 11, one);
  EXPECT_EQ(at10, "Fix (Just (Fix Nothing))");
  EXPECT_EQ(at11, "(Fix (Just (Fix Nothing)))");
  EXPECT_EQ(platform::show(std::vector<Nat>{zero(), one}), "[Fix Nothing,Fix (Just (Fix Nothing))]");

  struct Case {
    const char* text;
    int prec;
    bool ok;
  };
  for (const Case& c : {Case{"Fix (Just (Fix Nothing))", 0, true}, Case{"  Fix (Just (Fix Nothing))  ", 0, true},
                        Case{"((Fix (Just (Fix Nothing))))", 0, true}, Case{"(Fix (Just (Fix Nothing)))", 11, true},
                        Case{"Fix (Just (Fix Nothing))", 11, false}, Case{"fix (Just (Fix Nothing))", 0, false},
                        Case{"Fixx (Just (Fix Nothing))", 0, false}, Case{"Fix Just (Fix Nothing)", 0, false}}) {
    SCOPED_TRACE(c.text);
    std::u32string text;
    for (const char* p = c.text; *p; ++p) text += char32_t(*p);
    auto parses = platform::readsPrec<Nat>(c.prec, std::u32string_view(text));
    bool whole = false;
    for (auto& [v, rest] : parses) {
      if (rest.find_first_not_of(U' ') == std::u32string_view::npos) {
        whole = true;
        EXPECT_TRUE(v == one);
      }
    }
    EXPECT_EQ(whole, c.ok);
  }
}

TEST(FixInstances, HeldInPairsAndReadAsAWholeText) {
  static_assert(std::is_copy_constructible_v<std::pair<Nat, int>>);
  static_assert(!std::is_constructible_v<Nat, Rose> && !std::is_constructible_v<Nat, int>);
  EXPECT_TRUE(Nat(std::nullopt) == zero());
  EXPECT_TRUE(Rose({node({}), node({})}) == node({node({}), node({})}));
  Nat z = succ(zero());
  std::pair<Nat, int> copied(z, 1);
  std::pair<Nat, int> moved(std::move(z), 2);
  EXPECT_TRUE(copied.first == moved.first);
  std::vector<std::pair<Nat, int>> held{copied, moved};
  EXPECT_TRUE(held[1].first.sameAs(moved.first));
  EXPECT_TRUE(platform::read<Nat>(std::string_view("Fix (Just (Fix Nothing))")) == copied.first);
  const auto read = platform::read<std::pair<Nat, int>>(std::string_view("(Fix Nothing,3)"));
  EXPECT_TRUE(read.first == zero());
  EXPECT_THROW(platform::read<Nat>(std::string_view("Fix")), platform::Error);
}

TEST(FixInstances, DeepTextReadsBackWithinTheReadersNestingBound) {
  // Two nesting levels of the reader a layer: 400 layers read back, 1,000
  // print but stop the reading with the reader's depth error.
  for (int layers : {400, 1000}) {
    SCOPED_TRACE(layers);
    const Nat x = nat(layers);
    const std::string text = platform::show(x);
    if (2 * layers + 1 <= platform::kReadNestingLimit) {
      EXPECT_TRUE(platform::read<Nat>(std::string_view(text)) == x);
    } else {
      try {
        platform::read<Nat>(std::string_view(text));
        ADD_FAILURE() << "read a value past the nesting bound";
      } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), platform::kReadTooDeep);
      }
    }
  }
}

TEST(FixInstances, HashIsTheLayersLiftedHash) {
  Nat one = succ(zero());
  using H = platform::Hashable<Nat>;
  EXPECT_EQ(H::hash(one), H::hashWithSalt(platform::defaultSalt, one));
  for (std::int64_t s : {std::int64_t(0), std::int64_t(17), std::int64_t(-5)})
    EXPECT_EQ(H::hashWithSalt(s, one),
              platform::Hashable1<MaybeF>::liftHashWithSalt(platform::HashWithSaltOf<Nat>{}, s, one.unFix()));
  EXPECT_NE(H::hash(one), H::hash(zero()));
}

TEST(FixDeep, SegmentsServeManyWalksInTurnAndAfterAnError) {
  // A spine past this thread's stack budget over many leaves: every walk
  // goes on on a segment, each from the segment's start again. An algebra
  // failing deep on a segment leaves it fit for the next walks; another
  // thread walks on segments of its own.
  const int spine = 20000, leaves = 3000;
  std::vector<Rose> many(leaves, node({}));
  Rose t = node(std::move(many));
  for (int i = 0; i < spine; ++i) t = node({t});
  struct Fails {};
  auto failAtLeaves = [](const std::vector<std::int64_t>& cs) -> std::int64_t {
    if (cs.empty()) throw Fails{};
    return countNodes(cs);
  };
  for (int round = 0; round < 3; ++round) {
    EXPECT_THROW(F::cata(failAtLeaves, t), Fails);
    EXPECT_EQ(F::cata(countNodes, t), spine + 1 + leaves);
  }
  std::int64_t onOther = 0;
  std::thread([&] { onOther = F::hylo(count, down, std::int64_t{100000}); }).join();
  EXPECT_EQ(onOther, 100000);
}

TEST(FixDeep, MillionLayersFoldedInTheStateMonad) {
  // The fold's continuations run after it returns, inside runState, nested as deep as the
  // structure: the innermost layer's step first, each seeing the state the one below left.
  const std::int64_t n = 1000000;
  using St = platform::State<std::int64_t, std::int64_t>;
  auto step = [](const std::optional<std::int64_t>& l) -> St {
    std::int64_t here = l ? *l + 1 : 0;
    return St([here](std::int64_t s) { return std::pair<std::int64_t, std::int64_t>(here, here == s ? s + 1 : -1); });
  };
  EXPECT_EQ(platform::runState(F::cataM(step, nat(int(n))), std::int64_t{0}), (std::pair<std::int64_t, std::int64_t>(n, n + 1)));
}

}  // namespace fix_test
