#include <platform/Node.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Cell : platform::Node {
  explicit Cell(platform::Ref<const Cell> n) : next(std::move(n)) {}
  platform::Ref<const Cell> next;
};

TEST(Node, SharingCountsReferences) {
  auto a = platform::makeRef<const Cell>(nullptr);
  {
    auto b = a;
    EXPECT_EQ(a->useCount(), 2u);
  }
  EXPECT_EQ(a->useCount(), 1u);
}

TEST(Node, ADeepChainIsFreedWithoutDeepRecursion) {
  // Run on a thread with a small stack: recursive release would overflow it.
  auto build_and_drop = [] {
    platform::Ref<const Cell> head;
    for (int i = 0; i < 100000; ++i) head = platform::makeRef<const Cell>(std::move(head));
  };
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 256 * 1024);
  pthread_t t;
  auto fn = +[](void* f) -> void* {
    (*static_cast<decltype(build_and_drop)*>(f))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&t, &attr, fn, &build_and_drop), 0);
  pthread_join(t, nullptr);
  pthread_attr_destroy(&attr);
}

}  // namespace
