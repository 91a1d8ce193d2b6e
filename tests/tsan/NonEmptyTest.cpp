// A non-empty list's tail changed in place by one thread after another
// thread read the same array through a copy it has let go.
#include <platform/Values.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace nonempty_tsan_test {

using platform::NonEmpty;

TEST(NonEmptyTsan, ATailChangedInPlaceAfterAnotherThreadDroppedItsCopy) {
  for (int round = 0; round < 20; ++round) {
    auto* mine = new NonEmpty<std::string>{"head", {"first element, too long to be kept inline", "second element"}};
    std::atomic<bool> dropped{false};  // relaxed: orders nothing by itself
    std::thread b([copy = *mine, &dropped]() mutable {
      while (!dropped.load(std::memory_order_relaxed)) std::this_thread::yield();
      // The array is this copy's alone now: the change may be made in place.
      copy.tail.pop_back();
      copy.tail.push_back("replaced");
      EXPECT_EQ(copy.tail.size(), 2u);
      EXPECT_EQ(copy.tail[1], "replaced");
      EXPECT_EQ(copy.tail[0], "first element, too long to be kept inline");
    });
    std::size_t read = mine->tail[1].size() + mine->tail[0].size();
    EXPECT_EQ(read, 55u);
    delete mine;
    dropped.store(true, std::memory_order_relaxed);
    b.join();
  }
}

}  // namespace nonempty_tsan_test
