#include <platform/Error.hpp>
#include <platform/Lazy.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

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
