#include <platform/Node.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace node_test {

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

// A node made with its first reference counted, handed to one Ref: shared
// and released as one that makeRef made, and freed once, by the last Ref.
struct AdoptedCell : platform::Node {
  explicit AdoptedCell(int* freed) : platform::Node(Adopted{}), freed(freed) {}
  ~AdoptedCell() override { ++*freed; }
  int* freed;
};

TEST(Node, AnAdoptedNodeIsCountedOnceAndFreedByItsLastRef) {
  int freed = 0;
  {
    auto a = platform::Ref<const AdoptedCell>::adopt(new AdoptedCell(&freed));
    EXPECT_EQ(a->useCount(), 1u);
    auto b = a;
    EXPECT_EQ(a->useCount(), 2u);
    a = nullptr;
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(b->useCount(), 1u);
  }
  EXPECT_EQ(freed, 1);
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

struct Tree : platform::Node {
  Tree(platform::Ref<const Tree> l, platform::Ref<const Tree> r) : left(std::move(l)), right(std::move(r)) {}
  platform::Ref<const Tree> left, right;
};
platform::Ref<const Tree> tree(int depth) {
  if (depth == 0) return nullptr;
  return platform::makeRef<const Tree>(tree(depth - 1), tree(depth - 1));
}

// A thread-local holder made before the thread first frees a tree is
// destroyed after the thread's other objects: freeing its tree then must
// still work (this was a use after free of the per-thread queue).
TEST(Node, TreesFreedByThreadLocalDestructorsAtThreadExit) {
  struct Holder {
    platform::Ref<const Tree> t;
    ~Holder() { t = nullptr; }
  };
  std::thread([] {
    thread_local Holder holder;
    holder.t = tree(10);
    tree(6);  // a first tree freed by the running thread
  }).join();
}

}  // namespace

}  // namespace node_test
