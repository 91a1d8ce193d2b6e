// Deep walks of Data.Fix, which move onto stack segments of their own
// thread, from several threads at once, and the sanitizer's view of the
// stack once a walk has come back.
#include <Data/Fix.hpp>

#include <platform/Classes.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace fix_tsan_test {

namespace F = Data::Fix;
using Nat = F::Fix<platform::MaybeF>;

Nat nat(int n) {
  Nat x = Nat(std::optional<Nat>());
  for (int i = 0; i < n; ++i) x = Nat(std::optional<Nat>(std::move(x)));
  return x;
}
std::int64_t count(const std::optional<std::int64_t>& l) { return l ? *l + 1 : 0; }

constexpr int kLayers = 100000;
// Enough to move onto one segment, short of what a thread sanitizer
// without the segments announced to it crashes on.
constexpr int kOneHop = 20000;

TEST(FixTsan, EightThreadsFoldDeepValuesOnTheirOwnSegments) {
  const Nat shared = nat(kLayers);
  const Nat other = nat(kLayers);
  std::vector<std::thread> ts;
  std::vector<std::int64_t> folded(8);
  std::vector<int> equal(8);
  for (std::size_t t = 0; t < folded.size(); ++t)
    ts.emplace_back([&, t] {
      // The second walk runs on the segments the first one left.
      folded[t] = F::cata(count, shared) + F::cata(count, shared);
      equal[t] = t % 2 ? shared == other : other == shared;
    });
  for (auto& t : ts) t.join();
  for (std::size_t t = 0; t < folded.size(); ++t) {
    EXPECT_EQ(folded[t], 2 * kLayers);
    EXPECT_EQ(equal[t], 1);
  }
}

int racy = 0;
[[gnu::noinline]] void racyWrite() { racy = 1; }

// A deep walk on this thread, then a write that races with another
// thread's: the report must show this thread's stack as it is, with no
// frame of the walk left in it.
[[gnu::noinline]] void walkThenRace() {
  if (F::cata(count, nat(kOneHop)) != kOneHop) std::abort();
  std::atomic<bool> written{false};  // relaxed: orders nothing by itself
  std::thread other([&] {
    racyWrite();
    written.store(true, std::memory_order_relaxed);
  });
  while (!written.load(std::memory_order_relaxed)) std::this_thread::yield();
  racyWrite();
  other.join();
  std::exit(0);  // the sanitizer makes the status 66 once it has reported
}

TEST(FixTsan, AStackAfterADeepWalkIsTheThreadsOwn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(walkThenRace(), testing::ExitedWithCode(66),
              "Write of size 4 at [^\n]* by main thread:\n +#0 [^\n]*racyWrite[^\n]*\n +#1 [^\n]*walkThenRace");
}

}  // namespace fix_tsan_test
