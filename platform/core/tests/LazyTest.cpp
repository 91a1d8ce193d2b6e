#include <platform/Error.hpp>
#include <platform/Lazy.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lazy_test {

namespace {

TEST(Lazy, ComputesOnceAndShares) {
  int runs = 0;
  auto x = platform::Lazy<int>::defer([&] { return ++runs * 10; });
  EXPECT_FALSE(x.evaluated());
  auto y = x;  // copies share the cell
  EXPECT_EQ(y.force(), 10);
  EXPECT_EQ(x.force(), 10);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(platform::force(x), 10);
  EXPECT_EQ(platform::force(42), 42);  // identity on plain values
  // A value type the cell's own flags could be mistaken for.
  auto b = platform::Lazy<bool>::defer([&] { return ++runs > 1; });
  EXPECT_TRUE(b.force());
  EXPECT_FALSE(platform::Lazy<bool>(false).force());
}

TEST(Lazy, KeepsTheExceptionAndRaisesItAgain) {
  int runs = 0;
  auto x = platform::Lazy<int>::defer([&]() -> int {
    ++runs;
    throw platform::Error("boom");
  });
  for (int i = 0; i < 3; ++i) EXPECT_THROW(x.force(), platform::Error);
  EXPECT_EQ(runs, 1);
}

// What a computation holds is released once it has run, whether it gave a
// value or threw; a retrying cell keeps it for the next force.
TEST(Lazy, ReleasesItsComputationOnceItHasRun) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    auto held = std::make_shared<int>(3);
    std::weak_ptr<int> watch = held;
    auto x = platform::Lazy<int>::defer([held = std::move(held), fails]() -> int {
      if (fails) throw platform::Error("boom");
      return *held;
    });
    EXPECT_FALSE(watch.expired());
    if (fails)
      EXPECT_THROW(x.force(), platform::Error);
    else
      EXPECT_EQ(x.force(), 3);
    EXPECT_TRUE(watch.expired());
  }
  auto held = std::make_shared<int>(4);
  std::weak_ptr<int> watch = held;
  auto r = platform::Lazy<int>::deferRetrying([held = std::move(held)] { return *held; });
  EXPECT_EQ(r.force(), 4);
  EXPECT_FALSE(watch.expired());
}

// A million cells, each holding the one before (in its computation, or in
// its value once forced), are freed one after another, not one inside the other.
struct Link {
  int depth;
  std::vector<platform::Lazy<Link>> before;
};
TEST(Lazy, LongChainsAreFreedOnAFlatStack) {
  constexpr int n = 1000000;
  {
    platform::Lazy<int> c(0);
    for (int i = 0; i < n; ++i) c = platform::Lazy<int>::defer([c] { return c.force() + 1; });
    EXPECT_FALSE(c.evaluated());
  }
  platform::Lazy<Link> c(Link{0, {}});
  for (int i = 1; i <= n; ++i) c = platform::Lazy<Link>(Link{i, {c}});
  EXPECT_EQ(c.force().depth, n);
  EXPECT_EQ(c.force().before[0].force().depth, n - 1);
}

TEST(Lazy, SelfReferenceIsAnErrorNotADeadlock) {
  std::shared_ptr<platform::Lazy<int>> self;
  auto x = std::make_shared<platform::Lazy<int>>(
      platform::Lazy<int>::defer([&] { return self->force() + 1; }));
  self = x;
  try {
    x->force();
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "<<loop>>");
  }
  self.reset();
}

// Two cells whose computations force each other, started on two threads:
// the thread whose wait would close the cycle gets "<<loop>>", the other
// then sees that error through the cell it waits for. Neither waits for ever.
TEST(Lazy, ACycleAcrossThreadsIsAnErrorNotADeadlock) {
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> started{0};
    std::shared_ptr<platform::Lazy<int>> a, b;
    auto body = [&](std::shared_ptr<platform::Lazy<int>>& other) {
      return [&] {
        ++started;
        while (started.load() < 2) std::this_thread::yield();
        return other->force() + 1;
      };
    };
    a = std::make_shared<platform::Lazy<int>>(platform::Lazy<int>::defer(body(b)));
    b = std::make_shared<platform::Lazy<int>>(platform::Lazy<int>::defer(body(a)));
    std::string ea, eb;
    auto run = [](const platform::Lazy<int>& x, std::string& out) {
      try {
        x.force();
      } catch (const platform::Error& e) {
        out = e.text();
      }
    };
    std::thread ta([&] { run(*a, ea); }), tb([&] { run(*b, eb); });
    ta.join();
    tb.join();
    EXPECT_EQ(ea, "<<loop>>");
    EXPECT_EQ(eb, "<<loop>>");
  }
}

// A cycle through three cells on three threads, closed by a third thread.
TEST(Lazy, ALongerCycleAcrossThreadsIsFoundToo) {
  std::vector<std::shared_ptr<platform::Lazy<int>>> cells(3);
  std::atomic<int> started{0};
  for (int i = 0; i < 3; ++i)
    cells[i] = std::make_shared<platform::Lazy<int>>(platform::Lazy<int>::defer([&, i] {
      ++started;
      while (started.load() < 3) std::this_thread::yield();
      return cells[(i + 1) % 3]->force();
    }));
  std::atomic<int> loops{0};
  std::vector<std::thread> ts;
  for (int i = 0; i < 3; ++i)
    ts.emplace_back([&, i] {
      try {
        cells[i]->force();
      } catch (const platform::Error& e) {
        if (e.text() == "<<loop>>") ++loops;
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(loops.load(), 3);
  cells.clear();
}

TEST(Lazy, ARetryingCellKeepsItsValueButNoFailure) {
  std::atomic<int> runs{0};
  std::atomic<bool> ready{false};
  auto x = platform::Lazy<int>::deferRetrying([&]() -> int {
    ++runs;
    if (!ready) throw platform::Error("not yet");
    return 5;
  });
  EXPECT_THROW(x.force(), platform::Error);
  EXPECT_THROW(x.force(), platform::Error);
  ready = true;
  EXPECT_EQ(x.force(), 5);
  EXPECT_EQ(x.force(), 5);
  EXPECT_EQ(runs.load(), 3);
  EXPECT_TRUE(x.evaluated());
}

TEST(Lazy, ManyThreadsSeeOneResult) {
  std::atomic<int> runs{0};
  auto x = platform::Lazy<int>::defer([&] {
    ++runs;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 7;
  });
  std::vector<std::thread> ts;
  std::atomic<int> sum{0};
  for (int i = 0; i < 8; ++i) ts.emplace_back([&] { sum += x.force(); });
  for (auto& t : ts) t.join();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(sum.load(), 56);
}

}  // namespace

}  // namespace lazy_test
