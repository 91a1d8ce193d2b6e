/*
 * Checks that IO values are descriptions which do nothing until run, and that running them keeps
 * the order of effects. Small actions write to a log or bump a counter, so the tests can see what
 * ran, how often and in which order. Further tests cover the choice between two actions when the
 * first throws, a thread that ends inside the first action, and chains long enough to exhaust a
 * small stack if running or releasing them recursed.
 */
#include <platform/Error.hpp>
#include <platform/Foldable.hpp>
#include <platform/IO.hpp>

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <suite_test/SmallStack.hpp>
#include <vector>

namespace io_test {

namespace {

using namespace platform;
using suite_test::onSmallStack;
using Log = std::vector<std::string>;

static_assert(IsMonadFail<IOF> && !IsAlternative<IOF>);

// The log is captured by reference and must outlive every run of the action; the text and the
// value are copied into it.
IO<int> note(Log& log, std::string what, int v) {
  return io::action([&log, what, v] {
    log.push_back(what);
    return v;
  });
}

TEST(IOActions, NothingRunsUntilRunAndEffectsRunInOperandOrder) {
  Log log;
  IO<int> a = note(log, "a", 1);
  IO<int> b = note(log, "b", 2);
  IO<int> sum = liftA2([](int x, int y) { return x * 10 + y; }, a, b);
  // The continuation refers to b by reference, which holds because b lives until the end of the
  // test. The result is 1 + 2.
  IO<int> chained = platform::bind(a, [&](int x) { return fmap([x](int y) { return x + y; }, b); });
  IO<int> right = then(a, b);
  IO<int> left = keepLeft(a, b);
  IO<int> applied = platform::apply(fmap([](int x) { return std::function<int(int)>([x](int y) { return x - y; }); }, a), b);
  EXPECT_TRUE(log.empty());
  struct Case {
    IO<int> action;
    int result;
  };
  // Five ways of combining a and b must leave the same log, even where one result is dropped:
  // right gives 2 and left gives 1, yet both effects happen. The log is cleared before each run so
  // that entries do not add up.
  for (const Case& c : {Case{sum, 12}, Case{chained, 3}, Case{right, 2}, Case{left, 1}, Case{applied, -1}}) {
    log.clear();
    EXPECT_EQ(c.action.run(), c.result);
    EXPECT_EQ(log, (Log{"a", "b"}));
  }
  log.clear();
  EXPECT_EQ(sum.run() + sum.run(), 24);  // an action runs again each time
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(platform::join(pure<IOF>(pure<IOF>(5))).run(), 5);
  log.clear();
  EXPECT_EQ(combine(fmap([](int x) { return std::to_string(x); }, a), fmap([](int y) { return std::to_string(y); }, b)).run(),
            "12");
  EXPECT_EQ(log, (Log{"a", "b"}));
  EXPECT_EQ(mempty<IO<std::string>>().run(), "");
  // `replace` keeps its value: the action runs after the argument is gone.
  IO<int> replaced = replace(std::stoi("7"), pure<IOF>(1));
  EXPECT_EQ(replaced.run(), 7);
}

TEST(IOActions, ChoiceDiscardsAnyExceptionOfTheFirstAction) {
  struct Case {
    const char* name;
    IO<int> first;
  };
  const Case cases[] = {
      {"bad_alloc", io::throwIO<int>(std::bad_alloc())},
      {"int", io::throwIO<int>(7)},
      {"platform::Error", io::throwIO<int>(Error("boom"))},
      {"inside a bind", platform::bind(pure<IOF>(1), [](int) { return io::throwIO<int>(std::string("deep")); })},
      {"inside a mapping", fmap([](int) -> int { throw 1.5; }, pure<IOF>(1))},
  };
  for (const Case& c : cases) {
    int secondRuns = 0;
    // The result depends on the count: a first run gives 100, a second would give 200, so the
    // value alone reveals a repeated fallback.
    IO<int> second = io::action([&secondRuns] { return ++secondRuns * 100; });
    EXPECT_EQ(io::orElse(c.first, second).run(), 100) << c.name;
    EXPECT_EQ(secondRuns, 1) << c.name;
  }
  Log log;
  EXPECT_EQ(io::orElse(pure<IOF>(1), note(log, "second", 2)).run(), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(io::orElse((fail<IOF, int>("no")), pure<IOF>(3)).run(), 3);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_THROW((fail<IOF, int>("no")).run(), Error);
  // Both fail: the second's exception comes through.
  EXPECT_THROW(io::orElse(io::throwIO<int>(1), io::throwIO<int>(std::string("second"))).run(), std::string);
  // What follows the choice is not covered by it.
  IO<int> after = platform::bind(io::orElse(pure<IOF>(1), pure<IOF>(2)), [](int) { return io::throwIO<int>(3); });
  // The inner choice succeeds with 1, then the continuation throws 3. An outer choice around the
  // whole action catches that and gives 9, whereas running the action by itself lets the int out.
  EXPECT_EQ(io::orElse(after, pure<IOF>(9)).run(), 9);
  EXPECT_THROW(after.run(), int);
  // Nested: the inner handler catches first.
  EXPECT_EQ(io::orElse(io::orElse(io::throwIO<int>(1), pure<IOF>(2)), pure<IOF>(3)).run(), 2);
}

/// Starts a thread running body and waits for it to end; true when it ended.
bool threadEnds(void* (*body)(void*), void* arg) {
  pthread_t t;
  if (pthread_create(&t, nullptr, body, arg) != 0) return false;
  return pthread_join(t, nullptr) == 0;
}

TEST(IOActions, CancelledThreadInsideTheFirstActionStillEnds) {
  // These are static because the thread body is a lambda without captures, as its conversion to a
  // plain function pointer demands. They are reset below since static values survive a repeated
  // run of the test.
  static std::atomic<int> secondRuns{0};
  static std::atomic<bool> pastRun{false};
  secondRuns = 0;
  pastRun = false;
  auto body = +[](void* how) -> void* {
    IO<int> first = io::action([how]() -> int {
      // A null argument ends the thread through pthread_exit, any other through cancellation. With
      // glibc both unwind the stack by a special exception, and a catch-all handler that swallows
      // it aborts the process.
      if (how == nullptr) pthread_exit(nullptr);
      pthread_cancel(pthread_self());
      // A cancellation request takes effect at a cancellation point, so the loop keeps offering
      // one. It never finishes normally, which is why the lambda needs no return after it.
      for (;;) pthread_testcancel();
    });
    IO<int> second = io::action([] { return ++secondRuns; });
    io::orElse(first, second).run();
    pastRun = true;
    return nullptr;
  };
  // Only the address matters: it is non-null and so selects the cancelling branch.
  static int cancel = 1;
  EXPECT_TRUE(threadEnds(body, nullptr));
  EXPECT_TRUE(threadEnds(body, &cancel));
  // The ending of the thread must not count as a failure of the first action: the fallback stays
  // unrun, and control never gets past the choice.
  EXPECT_EQ(secondRuns.load(), 0);
  EXPECT_FALSE(pastRun.load());
}

TEST(IOActions, LongChainsRunAndAreReleasedOnASmallStack) {
  static constexpr int kLength = 50000;  // one C++ frame per link would need far more than 256 KiB
  onSmallStack([] {
    int count = 0;
    IO<Unit> tick = io::action([&count] { ++count; });
    IO<Unit> right = pure<IOF>(unit);
    // Nests to the right, so the remaining work sits in the second operand; the two loops after it
    // nest to the left, where the innermost action has to run first. All three chains are
    // destroyed when this lambda ends, still on the small stack.
    for (int i = 0; i < kLength; ++i) right = then(tick, right);  // tick >> (tick >> (... >> pure ()))
    right.run();
    EXPECT_EQ(count, kLength);
    IO<int> left = pure<IOF>(0);
    for (int i = 0; i < kLength; ++i) left = fmap([](int n) { return n + 1; }, left);  // ((0 + 1) + 1) ...
    EXPECT_EQ(left.run(), kLength);
    IO<int> binds = pure<IOF>(0);
    for (int i = 0; i < kLength; ++i) binds = platform::bind(binds, [](int n) { return pure<IOF>(n + 1); });
    EXPECT_EQ(binds.run(), kLength);
    // Left carries the next state and Right ends the loop. Starting from 2 the states are 2, 1, 0,
    // and then the result is 42.
    auto step = [](int n) { return pure<IOF>(n == 0 ? Step<int, int>(Right(42)) : Step<int, int>(Left(n - 1))); };
    EXPECT_EQ(platform::loop(step, kLength).run(), 42);
    std::vector<int> xs(10000, 1);
    EXPECT_EQ(fmap([](const std::vector<int>& v) { return v.size(); },
                   platform::traverse([](int x) { return pure<IOF>(x); }, xs))
                  .run(),
              xs.size());
  });
}

}  // namespace

}  // namespace io_test
