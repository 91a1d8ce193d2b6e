// The combinators that run lists of computations, recovery, fixed points
// and computations that run others themselves, nested a million deep (or a
// million long) on the test's own thread: they run and are freed in constant
// call depth, in the order they are written.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <suite_test/SmallStack.hpp>

namespace deep_compute_test {

namespace S = Language::Haskell::Quillet::Syntax;

namespace {

using Stamp = std::int64_t;
using QS = S::Q<Stamp>;

constexpr int kMillion = 1000000;

// A run's effects: every tick takes the next stamp; combining two results
// checks that the left one's effects came first. -1 is the empty result.
struct Effects {
  Stamp next = 0;
  bool ordered = true;

  QS tick() {
    return QS([this](S::Quasi&) { return next++; });
  }
  std::function<Stamp(Stamp, Stamp)> op() {
    return [this](Stamp a, Stamp b) {
      if (a < 0) return b;
      if (b < 0) return a;
      if (a >= b) ordered = false;
      return b;
    };
  }
};

struct Shape {
  const char* name;
  // One more level around q, and how many ticks it adds.
  std::function<QS(Effects&, const QS&)> wrap;
  Stamp ticks;
};

std::vector<Shape> shapes() {
  return {
      {"sconcat", [](Effects& r, const QS& q) { return S::sconcat(platform::NonEmpty<QS>{q, {r.tick()}}, r.op()); },
       1},
      {"mconcat", [](Effects& r, const QS& q) { return S::mconcat<Stamp>({q, r.tick()}, r.op(), -1); }, 1},
      {"stimes", [](Effects& r, const QS& q) { return S::stimes(1, q, r.op()); }, 0},
      {"sequenceQ",
       [](Effects& r, const QS& q) {
         auto op = r.op();
         return S::fmap([op](const std::vector<Stamp>& v) { return op(v[0], v[1]); },
                        S::sequenceQ<S::Q>(std::vector<QS>{q, r.tick()}));
       },
       1},
      {"recover", [](Effects&, const QS& q) { return S::recover(S::pure(Stamp(-7)), q); }, 0},
      {"mfix", [](Effects&, const QS& q) { return S::mfix<Stamp>([q](const platform::Lazy<Stamp>&) { return q; }); },
       0},
  };
}

// Runs levels of the shapes picked by `at` around a computation whose main
// part fails and whose handler ticks, then frees them. The result is the
// last stamp taken.
void runNested(const std::vector<Shape>& all, int n, const std::function<std::size_t(int)>& at) {
  Effects r;
  S::StandInHost h;
  Stamp ticks = 1;
  {
    QS q = S::recover(r.tick(), S::fail<Stamp>(U"bottom"));
    for (int i = 0; i < n; ++i) {
      const Shape& s = all[at(i)];
      q = s.wrap(r, q);
      ticks += s.ticks;
    }
    EXPECT_EQ(S::runQ(h, q), ticks - 1);
  }  // q, n computations deep, is freed here
  EXPECT_EQ(r.next, ticks);
  EXPECT_TRUE(r.ordered);
}

void runEachShape(int n) {
  const std::vector<Shape> all = shapes();
  for (std::size_t k = 0; k < all.size(); ++k) {
    SCOPED_TRACE(all[k].name);
    runNested(all, n, [k](int) { return k; });
  }
}

void runShapesInTurn(int n) {
  const std::vector<Shape> all = shapes();
  runNested(all, n, [&all](int i) { return std::size_t(i) % all.size(); });
}

TEST(DeepCompute, ShallowNestingsGiveTheirResults) {
  for (int n : {0, 1, 2, 5}) runEachShape(n);
  runShapesInTurn(13);
}

// Deeper than a small stack holds with a frame or more per level.
TEST(DeepCompute, AHundredThousandLevelsOfEachShapeOnASmallStack) {
  suite_test::onSmallStack([] { runEachShape(100000); });
}

// A million levels on the test's own thread (the default stack), the shapes
// taking turns; about 20 s under the sanitizers.
TEST(DeepCompute, AMillionLevelsOfTheShapesInTurn) { runShapesInTurn(kMillion); }

// Each shape alone a million deep: about two minutes under the sanitizers,
// run on demand with --gtest_also_run_disabled_tests.
TEST(DeepCompute, DISABLED_AMillionLevelsOfEachShape) { runEachShape(kMillion); }

// A failure raised in every main computation of a chain of recoveries, each
// handled by the one around it: the failed branch's reports are dropped.
TEST(DeepCompute, FailuresHandledAtEveryLevel) {
  suite_test::onSmallStack([] {
    S::StandInHost h;
    QS q = S::pure(Stamp(0));
    const int n = 30000;
    for (int i = 0; i < n; ++i)
      q = S::recover(S::pure(Stamp(i + 1)), S::then(q, S::then(S::reportWarning(U"dropped"), S::fail<Stamp>(U"no"))));
    EXPECT_EQ(S::runQ(h, q), n);
    EXPECT_TRUE(h.reports().empty());
  });
}

// A million computations in one list, or one computation a million times.
TEST(DeepCompute, AMillionLongRunsInOrder) {
  Effects r;
  S::StandInHost h;
  std::vector<QS> xs;
  xs.reserve(kMillion);
  for (int i = 0; i < kMillion; ++i) xs.push_back(r.tick());

  const std::vector<Stamp> all = S::runQ(h, S::sequenceQ<S::Q>(xs));
  ASSERT_EQ(all.size(), std::size_t(kMillion));
  for (int i = 0; i < kMillion; ++i) ASSERT_EQ(all[i], i);

  EXPECT_EQ(S::runQ(h, S::mconcat<Stamp>(xs, r.op(), -1)), 2 * Stamp(kMillion) - 1);
  EXPECT_EQ(S::runQ(h, S::sconcat(platform::NonEmpty<QS>{r.tick(), xs}, r.op())), 3 * Stamp(kMillion));
  EXPECT_EQ(S::runQ(h, S::stimes(kMillion, r.tick(), r.op())), 4 * Stamp(kMillion));
  EXPECT_TRUE(r.ordered);
}

// A function given to `Q` that runs another computation itself keeps its own
// frame while the inner run goes on: nested too deep for the thread's stack,
// the inner run refuses with an error instead of overflowing it.
TEST(DeepCompute, RunsInsideFunctionsNestUntilTheStackIsLowThenFail) {
  S::StandInHost h;
  // The deepest level a run reached (counted from the top).
  thread_local int level = 0;
  thread_local int deepest = 0;
  auto around = [](const QS& q) {
    return QS([q](S::Quasi& host) {
      deepest = std::max(deepest, ++level);
      struct Leave {
        ~Leave() { --level; }
      } leave;
      return q.run(host) + 1;
    });
  };
  QS shallow = S::pure(Stamp(0));
  for (int i = 0; i < 1000; ++i) shallow = around(shallow);
  EXPECT_EQ(S::runQ(h, shallow), 1000);

  QS deep = S::pure(Stamp(0));
  for (int i = 0; i < kMillion; ++i) deep = around(deep);
  auto refuses = [&] {
    try {
      S::runQ(h, deep);
      ADD_FAILURE() << "a million nested runs gave a result";
    } catch (const platform::Error& e) {
      EXPECT_NE(std::string(e.what()).find("nested too deep"), std::string::npos) << e.what();
    }
  };
  refuses();
  EXPECT_GT(deepest, 2000);  // most of the stack was used first
  suite_test::onSmallStack([&] {
    refuses();
    EXPECT_GT(deepest, 50);
  });
  // The same through unQ, the computation as a plain function.
  EXPECT_THROW(deep.unQ()(h), platform::Error);
  // Built from bind instead, the same levels run to the end.
  QS bound = S::pure(Stamp(0));
  for (int i = 0; i < 100000; ++i) bound = S::bind(bound, [](Stamp s) { return S::pure(s + 1); });
  EXPECT_EQ(S::runQ(h, bound), 100000);
}

}  // namespace

}  // namespace deep_compute_test
