// The combinators that run lists of computations, recovery, fixed points
// and computations that run others themselves, nested a million deep (or a
// million long) on the test's own thread: they run and are freed in constant
// call depth, in the order they are written.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  // The innermost computation, and one more level around q.
  std::function<QS(Effects&)> base;
  std::function<QS(Effects&, const QS&)> wrap;
  // The result of n levels, and how many ticks they take.
  std::function<Stamp(int)> result;
  std::function<Stamp(int)> ticks;
};

Stamp same(int n) { return n; }
Stamp zero(int) { return 0; }
Stamp one(int) { return 1; }
Stamp onePlus(int n) { return Stamp(n) + 1; }

QS plusOne(const QS& q) {
  return S::fmap([](Stamp s) { return s + 1; }, q);
}

std::vector<Shape> nested() {
  return {
      {"sconcat", [](Effects& r) { return r.tick(); },
       [](Effects& r, const QS& q) { return S::sconcat(platform::NonEmpty<QS>{q, {r.tick()}}, r.op()); }, same, onePlus},
      {"mconcat", [](Effects& r) { return r.tick(); },
       [](Effects& r, const QS& q) { return S::mconcat<Stamp>({q, r.tick()}, r.op(), -1); }, same, onePlus},
      {"stimes", [](Effects& r) { return r.tick(); }, [](Effects& r, const QS& q) { return S::stimes(1, q, r.op()); }, zero,
       one},
      {"sequenceQ", [](Effects& r) { return r.tick(); },
       [](Effects& r, const QS& q) {
         auto op = r.op();
         return S::fmap([op](const std::vector<Stamp>& v) { return op(v[0], v[1]); },
                        S::sequenceQ<S::Q>(std::vector<QS>{q, r.tick()}));
       },
       same, onePlus},
      // The innermost main computation fails; its handler gives the stamp.
      {"recover", [](Effects& r) { return S::recover(r.tick(), S::fail<Stamp>(U"bottom")); },
       [](Effects&, const QS& q) { return S::recover(S::pure(Stamp(-7)), plusOne(q)); }, same, one},
      {"mfix", [](Effects& r) { return r.tick(); },
       [](Effects&, const QS& q) { return S::mfix<Stamp>([q](const platform::Lazy<Stamp>&) { return plusOne(q); }); },
       same, one},
  };
}

void runNested(const Shape& s, int n) {
  Effects r;
  S::StandInHost h;
  {
    QS q = s.base(r);
    for (int i = 0; i < n; ++i) q = s.wrap(r, q);
    EXPECT_EQ(S::runQ(h, q), s.result(n)) << s.name;
  }  // q, n computations deep, is freed here
  EXPECT_EQ(r.next, s.ticks(n)) << s.name;
  EXPECT_TRUE(r.ordered) << s.name;
}

TEST(DeepCompute, ShallowNestingsGiveTheirResults) {
  for (const Shape& s : nested())
    for (int n : {0, 1, 2, 5}) runNested(s, n);
}

// Each shape nested a million deep on the test's own thread (the default
// stack).
TEST(DeepCompute, AMillionLevelsOfEachShape) {
  for (const Shape& s : nested()) runNested(s, kMillion);
}

// A failure raised in every main computation of a chain of recoveries, each
// handled by the one around it: the failed branch's reports are dropped.
TEST(DeepCompute, FailuresHandledAtEveryLevel) {
  S::StandInHost h;
  QS q = S::pure(Stamp(0));
  const int n = 100000;
  for (int i = 0; i < n; ++i)
    q = S::recover(S::pure(Stamp(i + 1)), S::then(q, S::then(S::reportWarning(U"dropped"), S::fail<Stamp>(U"no"))));
  EXPECT_EQ(S::runQ(h, q), n);
  EXPECT_TRUE(h.reports().empty());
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
  auto around = [](const QS& q) { return QS([q](S::Quasi& host) { return q.run(host) + 1; }); };
  QS shallow = S::pure(Stamp(0));
  for (int i = 0; i < 1000; ++i) shallow = around(shallow);
  EXPECT_EQ(S::runQ(h, shallow), 1000);

  QS deep = S::pure(Stamp(0));
  for (int i = 0; i < kMillion; ++i) deep = around(deep);
  try {
    S::runQ(h, deep);
    ADD_FAILURE() << "a million nested runs gave a result";
  } catch (const platform::Error& e) {
    EXPECT_NE(std::string(e.what()).find("nested too deep"), std::string::npos) << e.what();
  }
  // The same through unQ, the computation as a plain function.
  EXPECT_THROW(deep.unQ()(h), platform::Error);
}

}  // namespace

}  // namespace deep_compute_test
