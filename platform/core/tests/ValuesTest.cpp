#include <platform/Error.hpp>
#include <platform/Values.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <compare>
#include <limits>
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
  EXPECT_EQ(std::as_const(rest).data(), xs.data() + 1);  // the same array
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
  const int* before = std::as_const(own).data();
  own.push_back(3);
  own.emplace_back(4);
  EXPECT_EQ(std::as_const(own).data(), before);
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
  const N rest1 = n.suffix(1);
  EXPECT_EQ(rest1.tail.data(), n.tail.data() + 1);
}

// Runs `op` on a std::vector and on SharedVectors holding the same
// elements: one that shares its array with a copy and a slice (which must
// not see the change), and one that holds its array alone.
template <class Op>
void changeLikeAVector(const char* what, Op op) {
  using S = platform::SharedVector<std::string>;
  const std::vector<std::string> start{"a", "b", "c", "d"};
  std::vector<std::string> want = start;
  op(want);

  S shared(start);
  const S copy = shared;
  const S rest = copy.slice(1);
  op(shared);
  EXPECT_EQ(shared.toVector(), want) << what;
  EXPECT_EQ(copy.toVector(), start) << what;
  EXPECT_EQ(rest.toVector(), (std::vector<std::string>{"b", "c", "d"})) << what;
  EXPECT_EQ(shared.size(), want.size()) << what;

  S alone(start);
  op(alone);
  EXPECT_EQ(alone.toVector(), want) << what;

  S suffix = S(start).slice(1);  // held alone, from an offset into its array
  std::vector<std::string> wantSuffix(start.begin() + 1, start.end());
  op(suffix);
  op(wantSuffix);
  EXPECT_EQ(suffix.toVector(), wantSuffix) << what;
}

// The whole vector interface, changing accessors included: a list that
// shares its array copies it first.
TEST(Values, SharedVectorChangesElementsAsAVectorDoes) {
  using Str = std::string;
  changeLikeAVector("back() =", [](auto& v) { v.back() = "z"; });
  changeLikeAVector("front() =", [](auto& v) { v.front() += "!"; });
  changeLikeAVector("[i] =", [](auto& v) { v[1] = "y"; });
  changeLikeAVector("at(i) =", [](auto& v) { v.at(2) = "x"; });
  changeLikeAVector("data()[i] =", [](auto& v) { v.data()[0] = "w"; });
  changeLikeAVector("through iterators", [](auto& v) {
    for (auto& x : v) x += x;
  });
  changeLikeAVector("reverse iterators", [](auto& v) { *v.rbegin() = "last"; });
  changeLikeAVector("std::reverse", [](auto& v) { std::reverse(v.begin(), v.end()); });
  changeLikeAVector("assign(n, x)", [](auto& v) { v.assign(3, Str("q")); });
  changeLikeAVector("assign(n, own element)", [](auto& v) { v.assign(5, v[0]); });
  changeLikeAVector("assign(first, last)", [](auto& v) {
    const std::vector<Str> src{"k", "l"};
    v.assign(src.begin(), src.end());
  });
  changeLikeAVector("assign({..})", [](auto& v) { v.assign({"m"}); });
  changeLikeAVector("= {..}", [](auto& v) { v = {"n", "o"}; });
  changeLikeAVector("insert in the middle", [](auto& v) { v.insert(v.begin() + 1, "i"); });
  changeLikeAVector("insert own element", [](auto& v) { v.insert(v.begin(), v.back()); });
  changeLikeAVector("push_back own element", [](auto& v) {
    v.shrink_to_fit();
    v.push_back(v[0]);
  });
  changeLikeAVector("insert n at the end", [](auto& v) { v.insert(v.end(), 2, Str("e")); });
  changeLikeAVector("insert a range", [](auto& v) {
    const Str src[] = {"r", "s"};
    *v.insert(v.begin() + 2, std::begin(src), std::end(src)) += "+";
  });
  changeLikeAVector("emplace", [](auto& v) { v.emplace(v.begin() + 3, 2, 'p'); });
  changeLikeAVector("emplace_back =", [](auto& v) { v.emplace_back("t") = "u"; });
  changeLikeAVector("erase one", [](auto& v) { *v.erase(v.begin() + 1) = "after"; });
  changeLikeAVector("erase a range", [](auto& v) { v.erase(v.begin(), v.begin() + 2); });
  changeLikeAVector("erase the end", [](auto& v) { v.erase(v.begin() + 1, v.end()); });
  changeLikeAVector("resize(n, x)", [](auto& v) { v.resize(6, Str("f")); });
  changeLikeAVector("resize smaller, pop_back", [](auto& v) {
    v.resize(2);
    v.pop_back();
    v.push_back("g");
  });
  changeLikeAVector("clear", [](auto& v) {
    v.clear();
    v.push_back("h");
  });
  changeLikeAVector("swap", [](auto& v) {
    std::remove_reference_t<decltype(v)> other{"j"};
    swap(v, other);
    other.front() = "gone";
  });
  changeLikeAVector("std::erase_if", [](auto& v) { erase_if(v, [](const Str& x) { return x < "c"; }); });

  // elements without assignment: the middle changes build a fresh array
  struct Fixed {
    const int v;
    bool operator==(const Fixed&) const = default;
  };
  platform::SharedVector<Fixed> fs{{1}, {2}, {3}};
  fs.insert(fs.begin() + 1, Fixed{9});
  fs.erase(fs.begin());
  fs.emplace(fs.begin() + 1, Fixed{8});
  EXPECT_EQ(fs.toVector(), (std::vector<Fixed>{{9}, {8}, {2}, {3}}));
}

// A writable reference handed out keeps the array its list's own: a copy
// taken afterwards, or a slice, does not see a change made through it.
TEST(Values, SharedVectorCopiesDoNotSeeWritesThroughEarlierReferences) {
  using S = platform::SharedVector<int>;
  S a{1, 2, 3};
  a.reserve(8);
  int& first = a[0];
  int* const it = a.begin();
  const S b = a;
  const S tail = a.slice(1);
  first = 9;
  it[2] = 7;
  EXPECT_EQ(b.toVector(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(tail.toVector(), (std::vector<int>{2, 3}));
  EXPECT_EQ(a.toVector(), (std::vector<int>{9, 2, 7}));
  a.push_back(4);  // in place, within its room: the references stay a's
  first = 8;
  EXPECT_EQ(a.front(), 8);
  EXPECT_EQ(b.front(), 1);

  // a fresh array shares again
  a.assign({5, 6});
  const S c = a;
  EXPECT_EQ(c.data(), std::as_const(a).data());

  // moved out into a vector without a copy when held alone
  S alone{1, 2, 3};
  const int* at = std::as_const(alone).data();
  std::vector<int> v = std::move(alone);
  EXPECT_EQ(v.data(), at);
  EXPECT_TRUE(alone.empty());
}

// A value holding lists of its own kind: built and let go at a depth of
// 1,000,000 in constant stack (the arrays are freed through the node work list).
TEST(Values, SharedVectorsOfTheirOwnKindAtAnyDepth) {
  struct Rose {
    int v;
    platform::SharedVector<Rose> kids;
  };
  Rose deep{0, {}};
  for (int i = 1; i <= 1000000; ++i) {
    Rose up{i, {}};
    up.kids.push_back(std::move(deep));
    deep = std::move(up);
  }
  const Rose copy = deep;  // shares the top array only
  EXPECT_EQ(copy.kids.data(), std::as_const(deep).kids.data());
  EXPECT_EQ(copy.kids[0].v, 999999);
}

// Equality compares elements even where two lists share one array.
TEST(Values, SharedVectorEqualityComparesSharedElements) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const platform::NonEmpty<double> x{1.0, {nan}};
  const auto y = x;
  EXPECT_FALSE(x == y);
  EXPECT_FALSE(x == x);
  EXPECT_TRUE(x != x.suffix(1));
  const platform::SharedVector<double> s{nan};
  EXPECT_FALSE(s == s);
  EXPECT_FALSE(s == s.slice(0));
  EXPECT_TRUE(s.slice(1) == s.slice(1));  // both empty
  EXPECT_EQ(x.tail <=> y.tail, std::partial_ordering::unordered);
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
