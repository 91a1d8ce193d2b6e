/*
 * Tests ErasedFn, a handle that holds a callable of some type behind a fixed signature. Plain
 * lambdas, captures of several sizes and a function pointer are called through it and through
 * copies. Counter keeps a tally of its living objects, which shows when a held callable is shared
 * and when it is destroyed. The remaining tests cover argument passing, state that changes between
 * calls, and the empty handle.
 */
#include <platform/detail/ErasedFn.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace erased_fn_test {

namespace {

using platform::detail::ErasedFn;

// Counts the live copies of a callable and answers through its state.
struct Counter {
  // Copying and moving count up like this constructor, and a moved-from object counts until it is
  // destroyed, so the tally is the number of objects in existence. The int must outlive them all.
  explicit Counter(int* live, std::string tag) : live(live), tag(std::move(tag)) { ++*live; }
  Counter(const Counter& o) : live(o.live), tag(o.tag) { ++*live; }
  Counter(Counter&& o) noexcept : live(o.live), tag(std::move(o.tag)) { ++*live; }
  ~Counter() { --*live; }
  std::string operator()(int n) const { return tag + std::to_string(n); }
  int* live;
  std::string tag;
};

TEST(ErasedFn, CallsEveryKindOfCallableWithItsState) {
  int a = 1, b = 2, c = 3;
  const std::string s = "s";
  struct Row {
    const char* what;
    ErasedFn<int(int)> f;
    // The result expected for the argument 3; the three pointers, for one, give 3 * (1 + 2 + 3) =
    // 18.
    int at3;
  } rows[] = {
      {"capturing nothing", [](int n) { return n * 2; }, 6},
      {"two references (in place)", [&a, &b](int n) { return n + a + b; }, 6},
      {"three pointers (a cell)", [pa = &a, pb = &b, pc = &c](int n) { return n * (*pa + *pb + *pc); }, 18},
      {"a string (a cell)", [s](int n) { return n + int(s.size()); }, 4},
      {"a function pointer", +[](int n) { return -n; }, -3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(bool(r.f));
    EXPECT_EQ(r.f(3), r.at3);
    const ErasedFn<int(int)> copy = r.f;
    EXPECT_EQ(copy(3), r.at3);
  }
  // references stay references: the callable sees later changes
  a = 10;
  // With a = 10 the second row gives 3 + 10 + 2 and the third 1 * (10 + 2 + 3), both 15.
  EXPECT_EQ(rows[1].f(3), 15);
  EXPECT_EQ(rows[2].f(1), 15);
}

TEST(ErasedFn, CopiesShareOneCellFreedWithTheLast) {
  int live = 0;
  {
    // The temporary Counter is gone when the statement ends, so the one left is the one held by f.
    ErasedFn<std::string(int)> f = Counter(&live, "n");
    EXPECT_EQ(live, 1);
    {
      ErasedFn<std::string(int)> g = f;
      ErasedFn<std::string(int)> h;
      h = g;
      EXPECT_EQ(live, 1);  // shared, not copied
      EXPECT_EQ(h(7), "n7");
      // Emptying the first handle must not free the callable, as g and h still hold it.
      f = ErasedFn<std::string(int)>();
      EXPECT_FALSE(bool(f));
      EXPECT_EQ(live, 1);
    }
    // f is still in scope but empty, so the end of g and h alone brings the tally to zero.
    EXPECT_EQ(live, 0);
  }
  EXPECT_EQ(live, 0);
}

TEST(ErasedFn, ForwardsReferencesAndMovesAndReturnsNothing) {
  std::string out;
  ErasedFn<void(std::string&, const std::string&)> append = [](std::string& to, const std::string& s) { to += s; };
  append(out, "ab");
  append(out, "c");
  EXPECT_EQ(out, "abc");
  // A unique_ptr cannot be copied, so this compiles only if the argument is moved all the way to
  // the callable.
  ErasedFn<std::size_t(std::unique_ptr<int>)> take = [](std::unique_ptr<int> p) { return std::size_t(*p); };
  EXPECT_EQ(take(std::make_unique<int>(5)), 5u);
  // a stateful callable is called through a const handle, as a std::function is
  int calls = 0;
  // The count k lives inside the held callable and must survive from call to call, giving 1 and
  // then 2, while calls is changed through its reference.
  const ErasedFn<int()> next = [&calls, k = 0]() mutable { ++calls; return ++k; };
  EXPECT_EQ(next(), 1);
  EXPECT_EQ(next(), 2);
  EXPECT_EQ(calls, 2);
}

TEST(ErasedFn, AnEmptyFunctionIsFalseAndItsCallFails) {
  const ErasedFn<int(int)> none;
  EXPECT_FALSE(none);
  try {
    none(1);
    // Reached only if the empty call returns; the test would otherwise pass without an error
    // having been thrown.
    ADD_FAILURE() << "no error";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "empty function called");
  }
  EXPECT_TRUE(ErasedFn<int(int)>([](int n) { return n; }));
}

}  // namespace

}  // namespace erased_fn_test
