// Lazily produced match lists read and let go by several threads: the
// batches one thread read through its own handle are freed by another.
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine_NC.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace matchlist_tsan_test {

namespace Z = Text::Regex::ZOVI;
using Z::RirIZO::MatchArray;
using Z::RirIZO::MatchList;

// Batches of one whole match each, at 0, 1, ..., n - 1.
MatchList counting(int n) {
  auto next = std::make_shared<int>(0);
  return MatchList::fromProducer([next, n]() {
    std::vector<MatchArray> out;
    if (*next < n) out.push_back(Z::RirIZO::wholeMatch(*next, *next + 1));
    ++*next;
    return out;
  });
}

TEST(MatchListTsan, AListFreedAfterAnotherThreadReadItsLaterBatchesThroughItsOwnHandle) {
  for (int round = 0; round < 20; ++round) {
    auto* head = new MatchList(counting(4));
    ASSERT_TRUE(head->batch().rest);
    auto* later = new MatchList(*head->batch().rest);  // the second batch on: the other thread's alone
    std::atomic<bool> dropped{false};                  // relaxed: orders nothing by itself
    std::thread b([later, &dropped] {
      EXPECT_EQ(later->toVector().size(), 3u);  // produces the later batches
      delete later;
      dropped.store(true, std::memory_order_relaxed);
    });
    while (!dropped.load(std::memory_order_relaxed)) std::this_thread::yield();
    delete head;  // frees the whole chain, the batches the other thread made and read included
    b.join();
  }
}

TEST(MatchListTsan, ThreadsReadOneRegexsListAndTheLastToLetGoFreesIt) {
  auto parsed = Z::ReadRegex::parseRegex(U"a(b|c)");
  ASSERT_TRUE(parsed.isRight());
  const Z::Common::Regex r =
      Z::ZOVI::patternToRegex(parsed.right(), Z::Common::CompOption{true, false, true, true, false},
                              Z::Common::ExecOption{false});
  std::u32string text;
  for (int i = 0; i < 500; ++i) text += U"abxac";
  for (int round = 0; round < 4; ++round) {
    std::vector<std::thread> ts;
    std::vector<std::size_t> seen(8);
    {
      const MatchList ms = Z::RirIZO::Engine_NC::execMatch(r, 0, U'\n', std::u32string_view(text));
      for (std::size_t t = 0; t < seen.size(); ++t)
        ts.emplace_back([ms, &seen, t] { seen[t] = ms.toVector().size(); });
    }  // the threads' copies are the list's last handles
    for (auto& t : ts) t.join();
    for (std::size_t s : seen) EXPECT_EQ(s, 1000u);
  }
}

}  // namespace matchlist_tsan_test
