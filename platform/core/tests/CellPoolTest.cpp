#include "../src/CellPool.hpp"

#include <platform/Node.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace cell_pool_test {

namespace {

// The general allocator, counting the blocks handed out and not yet back.
struct Counted {
  static inline std::atomic<long> live{0};
  static void* allocate(std::size_t bytes) {
    ++live;
    return ::operator new(bytes);
  }
  static void deallocate(void* p, std::size_t bytes) noexcept {
    --live;
    ::operator delete(p, bytes);
  }
};

// Classes of 8, 24, 40, 56 and 72 bytes; a thread keeps at most 256 bytes.
using Pool = platform::detail::CellPool<Counted, 72, 256>;

// Runs f on a thread of its own, so that it starts with empty lists and its
// lists are handed back when it returns.
template <class F>
void onThread(F f) {
  std::thread(f).join();
}

TEST(CellPool, AFreedBlockServesTheNextRequestOfItsClass) {
  struct Case {
    std::size_t freed, kept, asked;
    bool reused;
  };
  const Case cases[] = {
      {24, 24, 24, true},  {24, 24, 9, true},  {40, 40, 25, true}, {48, 56, 56, true}, {48, 56, 57, false},
      {48, 56, 40, false}, {72, 72, 65, true}, {1, 8, 8, true},    {0, 8, 1, true},
      {73, 0, 73, false},  // beyond the largest class: never kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "freed " << c.freed << ", asked " << c.asked);
    onThread([&] {
      void* p = Pool::take(c.freed);
      std::memset(p, 0xab, c.freed);
      Pool::give(p, c.freed);
      EXPECT_EQ(Pool::keptBytes(), c.kept);
      EXPECT_EQ(Counted::live, c.kept ? 1 : 0);
      void* q = Pool::take(c.asked);
      std::memset(q, 0xcd, c.asked);
      if (c.kept) {
        EXPECT_EQ(p == q, c.reused);
      }
      Pool::give(q, c.asked);
    });
    EXPECT_EQ(Counted::live, 0);
  }
}

TEST(CellPool, AThreadKeepsNoMoreThanItsCap) {
  onThread([] {
    std::vector<void*> blocks;
    for (int i = 0; i < 20; ++i) blocks.push_back(Pool::take(48));
    EXPECT_EQ(Counted::live, 20);
    for (void* p : blocks) Pool::give(p, 48);
    EXPECT_EQ(Pool::keptBytes(), 224u);  // four blocks of 56; 280 would pass the cap
    EXPECT_EQ(Counted::live, 4);
    // The kept blocks serve the next four requests of their class; the fifth is new.
    blocks.clear();
    for (int i = 0; i < 5; ++i) blocks.push_back(Pool::take(41));
    EXPECT_EQ(Pool::keptBytes(), 0u);
    EXPECT_EQ(Counted::live, 5);
    for (void* p : blocks) Pool::give(p, 41);
  });
  EXPECT_EQ(Counted::live, 0);
}

TEST(CellPool, ABlockFreedOnAnotherThreadJoinsThatThreadsLists) {
  void* made = nullptr;
  onThread([&] { made = Pool::take(32); });
  EXPECT_EQ(Counted::live, 1);
  onThread([&] {
    Pool::give(made, 32);
    EXPECT_EQ(Pool::keptBytes(), 40u);
    void* again = Pool::take(32);
    EXPECT_EQ(again, made);
    Pool::give(again, 32);
  });
  EXPECT_EQ(Counted::live, 0);
}

TEST(CellPool, BlocksFreedDuringTheThreadsExitGoBackDirectly) {
  // Made before the thread first keeps a block, so destroyed after its lists
  // are handed back.
  struct Late {
    void* p = nullptr;
    ~Late() { Pool::give(p, 16); }
  };
  onThread([] {
    thread_local Late late;
    late.p = Pool::take(16);
    Pool::give(Pool::take(16), 16);
  });
  EXPECT_EQ(Counted::live, 0);
}

// Node types of several sizes made on one thread and freed on another, all
// sharing pieces: every value reads back as made.
struct Leaf : platform::Node {
  explicit Leaf(int v) : v(v) {}
  int v;
};
struct Pair : platform::Node {
  Pair(platform::Ref<const Leaf> a, platform::Ref<const Leaf> b, std::int64_t tag) : a(std::move(a)), b(std::move(b)), tag(tag) {}
  platform::Ref<const Leaf> a, b;
  std::int64_t tag;
};
struct alignas(64) Wide : platform::Node {
  explicit Wide(int v) : v(v) {}
  int v;
};

TEST(NodeCells, CellsMadeOnOneThreadAreFreedOnAnother) {
  std::vector<platform::Ref<const Pair>> pairs;
  std::vector<platform::Ref<const Wide>> wides;
  platform::Ref<const Leaf> shared;
  onThread([&] {
    shared = platform::makeRef<const Leaf>(-1);
    for (int i = 0; i < 1000; ++i) {
      pairs.push_back(platform::makeRef<const Pair>(platform::makeRef<const Leaf>(i), shared, i * 3));
      wides.push_back(platform::makeRef<const Wide>(i));
    }
  });
  std::thread a([&] {
    for (int i = 0; i < 1000; i += 2) pairs[i] = nullptr;
  });
  std::thread b([&] {
    for (int i = 1; i < 1000; i += 2) pairs[i] = nullptr;
  });
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wides[i].get()) % 64, 0u);
    EXPECT_EQ(wides[i]->v, i);
  }
  a.join();
  b.join();
  EXPECT_EQ(shared->useCount(), 1u);
}

}  // namespace

}  // namespace cell_pool_test
