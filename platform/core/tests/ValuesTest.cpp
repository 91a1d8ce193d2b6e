#include <platform/Error.hpp>
#include <platform/Values.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace values_test {

namespace {

// Equal under comparison, told apart by `tag`.
struct Tagged {
  int key;
  int tag;
  friend auto operator<=>(const Tagged& a, const Tagged& b) { return a.key <=> b.key; }
};

TEST(Values, MaxGivesTheSecondAndMinTheFirstOnATie) {
  const Tagged a{1, 1}, b{1, 2}, c{2, 3};
  EXPECT_EQ(platform::maxOf(a, b).tag, 2);
  EXPECT_EQ(platform::minOf(a, b).tag, 1);
  EXPECT_EQ(platform::maxOf(c, a).tag, 3);
  EXPECT_EQ(platform::minOf(c, a).tag, 1);
}

TEST(Values, OrderingsFollowConstructorOrder) {
  using platform::Ordering;
  EXPECT_EQ(platform::compare(1, 2), Ordering::LT);
  EXPECT_EQ(platform::compare(2, 2), Ordering::EQ);
  EXPECT_LT(Ordering::LT, Ordering::EQ);
  EXPECT_LT(Ordering::EQ, Ordering::GT);

  using E = platform::Either<int, int>;
  const E l9 = platform::Left(9), r0 = platform::Right(0), r1 = platform::Right(1);
  EXPECT_LT(l9, r0);  // every Left before every Right
  EXPECT_LT(r0, r1);
  EXPECT_EQ(l9, E(platform::Left(9)));
  EXPECT_EQ(l9.either([](int x) { return x; }, [](int x) { return -x; }), 9);

  using N = platform::NonEmpty<int>;
  EXPECT_LT((N{1, {5}}), (N{2, {}}));
  EXPECT_LT((N{1, {}}), (N{1, {0}}));  // a proper prefix first
  EXPECT_EQ((N{1, {2, 3}}).toVector(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ((N{1, {2, 3}})[2], 3);
}

// Copies and slices share one array; a change to one that shares copies it
// first, so no other list ever sees it.
TEST(Values, SharedVectorSharesAndCopiesOnChange) {
  using S = platform::SharedVector<int>;
  const S xs{1, 2, 3, 4};
  S rest = xs.slice(1);
  EXPECT_EQ(rest, (S{2, 3, 4}));
  EXPECT_EQ(rest.data(), xs.data() + 1);  // the same array
  EXPECT_TRUE(xs.slice(4).empty());
  EXPECT_TRUE(xs.slice(9).empty());
  EXPECT_EQ(xs.slice(1, 2), (S{2, 3}));

  rest.push_back(5);
  S mid = xs.slice(1, 2);
  mid.insert(mid.end(), {7, 8});
  S front = xs.slice(0, 1);
  front.insert(front.begin(), 0);
  const std::pair<S, std::vector<int>> rows[] = {
      {xs, {1, 2, 3, 4}}, {rest, {2, 3, 4, 5}}, {mid, {2, 3, 7, 8}}, {front, {0, 1}}};
  for (const auto& [got, want] : rows) EXPECT_EQ(got.toVector(), want);

  // held alone, a list grows in place
  S own{1, 2};
  own.reserve(8);
  const int* before = own.data();
  own.push_back(3);
  own.emplace_back(4);
  EXPECT_EQ(own.data(), before);
  own.pop_back();
  own.resize(5);
  EXPECT_EQ(own.toVector(), (std::vector<int>{1, 2, 3, 0, 0}));

  EXPECT_LT((S{1, 2}), (S{1, 3}));
  EXPECT_LT((S{1}), (S{1, 0}));
  std::vector<int> v = xs;  // a copy as a vector
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_THROW((void)xs.at(4), std::out_of_range);

  using N = platform::NonEmpty<int>;
  const N n{1, {2, 3}};
  EXPECT_EQ(n.suffix(1), (N{2, {3}}));
  EXPECT_EQ(n.suffix(2), (N{3, {}}));
  EXPECT_EQ(n.suffix(1).tail.data(), n.tail.data() + 1);
}

TEST(Error, CarriesItsTextAndCallSite) {
  try {
    platform::raise("Data.Strict.Maybe.fromJust: Nothing");
    FAIL();
  } catch (const std::exception& e) {  // caught as a standard exception too
    EXPECT_STREQ(e.what(), "Data.Strict.Maybe.fromJust: Nothing");
    EXPECT_FALSE(dynamic_cast<const platform::Error&>(e).callSite());
  }
  const platform::CallSite site{"f", "main", "Main", "Main.hs", 3, 7};
  const platform::Error e("boom", site);
  EXPECT_EQ(e.text(), "boom");
  ASSERT_TRUE(e.callSite());
  EXPECT_EQ(*e.callSite(), site);
}

TEST(Error, CallStacksPushTheRaisingEntryUnlessFrozen) {
  using platform::CallSite;
  using platform::CallStack;
  const CallSite top{"error", "fennis", "Data.Stream.Monadic", "src/Data/Stream/Monadic", 274, 27, 274, 32};
  const CallSite caller{"head", "main", "Main", "app/Main", 9, 3, 9, 7};
  const CallStack stack = CallStack().push(caller);
  auto raised = [&](const CallStack& s) {
    try {
      platform::raise("empty stream", top, s);
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), "empty stream");
      return e.callStack();
    }
    ADD_FAILURE() << "nothing raised";
    return CallStack();
  };
  // Defaulted caller: the one entry; a live caller: the entry on top of it.
  EXPECT_EQ(raised({}).entries(), std::vector<CallSite>{top});
  EXPECT_EQ(raised(stack).entries(), (std::vector<CallSite>{top, caller}));
  // A frozen stack passes on exactly as it is, frozen.
  const CallStack frozen = stack.freeze();
  EXPECT_EQ(raised(frozen), frozen);
  EXPECT_TRUE(raised(frozen).frozen());
  EXPECT_EQ(raised(CallStack().freeze()).entries(), std::vector<CallSite>{});
  // The innermost entry is the error's call site; the end position is kept.
  const platform::Error e("x", stack.push(top));
  ASSERT_TRUE(e.callSite());
  EXPECT_EQ(e.callSite()->endColumn, 32);
  EXPECT_EQ(platform::prettyCallStack(e.callStack()),
            "  error, called at src/Data/Stream/Monadic:274:27 in fennis:Data.Stream.Monadic\n"
            "  head, called at app/Main:9:3 in main:Main");
}

}  // namespace

}  // namespace values_test
