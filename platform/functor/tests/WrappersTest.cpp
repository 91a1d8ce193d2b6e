// The standard wrappers: their text forms, orders, semigroups and classes.
#include <platform/Wrappers.hpp>

#include <gtest/gtest.h>

namespace wrappers_test {

using namespace platform;

// Renders `x` at precedence `d`; the tests use 0 for a value standing alone and 11 for one in
// argument position, where a constructor with arguments needs parentheses.
template <class X>
std::string shown(int d, const X& x) {
  std::string out;
  showsPrec(out, d, x);
  return out;
}
// Returns each parse of `text` at precedence `d` that uses up the whole input. An empty result
// means no complete parse, and more than one element means the text is ambiguous.
template <class X>
std::vector<X> readWhole(const std::string& text, int d) {
  std::u32string t = detail::fromUtf8Text(text);
  detail::ReadState st(t);
  std::vector<X> out;
  for (auto& [x, rest] : platform::readsPrec<X>(d, ReadCursor(st, 0)))
    if (atEnd(rest)) out.push_back(x);
  return out;
}

TEST(Wrappers, TextFormsReadBack) {
  // Takes a value through both directions at both precedences. Comparing the parses with a
  // one-element vector demands exactly one complete reading, not just that the right one is among
  // them.
  auto check = [](const auto& x, const std::string& at0, const std::string& at11) {
    using X = std::decay_t<decltype(x)>;
    EXPECT_EQ(shown(0, x), at0);
    EXPECT_EQ(shown(11, x), at11);
    EXPECT_EQ(readWhole<X>(at0, 0), std::vector<X>{x}) << at0;
    EXPECT_EQ(readWhole<X>(at11, 11), std::vector<X>{x}) << at11;
    std::string lifted;
    // Only types for which `showsPrec1` compiles take this branch; for them the lifted form must
    // give the same text as the plain one.
    if constexpr (requires { showsPrec1(lifted, 11, x); }) {
      showsPrec1(lifted, 11, x);
      EXPECT_EQ(lifted, at11);
    }
  };
  check(Sum<std::int64_t>{-1}, "Sum {getSum = -1}", "(Sum {getSum = -1})");
  check(Product<std::int64_t>{2}, "Product {getProduct = 2}", "(Product {getProduct = 2})");
  check(Min<std::int64_t>{2}, "Min {getMin = 2}", "(Min {getMin = 2})");
  check(Max<std::int64_t>{2}, "Max {getMax = 2}", "(Max {getMax = 2})");
  check(Dual<std::u32string>{U"d"}, "Dual {getDual = \"d\"}", "(Dual {getDual = \"d\"})");
  check(First<std::int64_t>{1}, "First {getFirst = 1}", "(First {getFirst = 1})");
  check(Last<std::int64_t>{1}, "Last {getLast = 1}", "(Last {getLast = 1})");
  // Unlike the record forms above, the prefix form puts the negative number itself in parentheses,
  // as it is a constructor argument.
  check(Down<std::int64_t>{-1}, "Down (-1)", "(Down (-1))");
  check(Solo<std::int64_t>{3}, "MkSolo 3", "(MkSolo 3)");
  check(Tagged<bool, std::int64_t>{4}, "Tagged 4", "(Tagged 4)");
  check(Arg<std::int64_t, bool>{1, true}, "Arg 1 True", "(Arg 1 True)");
  // Without arguments there is nothing to group, so the text is the same at 0 and at 11.
  check(Proxy<int>{}, "Proxy", "Proxy");
  // The `monoid` versions hold an optional value, hence the `Just` and `Nothing` inside the
  // braces.
  check(monoid::First<std::int64_t>{5}, "First {getFirst = Just 5}", "(First {getFirst = Just 5})");
  check(monoid::Last<std::int64_t>{}, "Last {getLast = Nothing}", "(Last {getLast = Nothing})");
  // The derived reader takes a record form bare at 11, a prefix form not.
  EXPECT_EQ(readWhole<Sum<std::int64_t>>("Sum {getSum = 1}", 11).size(), 1u);
  EXPECT_TRUE(readWhole<Down<std::int64_t>>("Down 1", 11).empty());
  // The field's "=" is missing, so no parse may succeed.
  EXPECT_TRUE(readWhole<Sum<std::int64_t>>("Sum {getSum 1}", 0).empty());
}

TEST(Wrappers, OrdersAndSemigroups) {
  // `Down` reverses the order of what it holds, so the larger 2 comes first.
  EXPECT_LT(Down<int>{2}, Down<int>{1});
  EXPECT_EQ(compare1(Down<int>{2}, Down<int>{1}), Ordering::LT);
  // Equality of `Arg` looks at the first component only; the differing payloads do not count.
  EXPECT_EQ((Arg<int, std::string>{1, "x"}), (Arg<int, std::string>{1, "y"}));
  EXPECT_LT((Arg<int, std::string>{1, "z"}), (Arg<int, std::string>{2, "a"}));
  EXPECT_TRUE((eq2(Arg<int, int>{1, 5}, Arg<int, int>{1, 6})));
  EXPECT_EQ((compare2(Arg<int, int>{2, 0}, Arg<int, int>{1, 9})), Ordering::GT);
  EXPECT_TRUE((eq1(Tagged<bool, int>{3}, Tagged<bool, int>{3})));
  // `Dual` swaps the operands, so "b" is put before "a".
  EXPECT_EQ(combine(Dual<std::string>{"a"}, Dual<std::string>{"b"}).getDual, "ba");
  EXPECT_EQ(combine(First<int>{1}, First<int>{2}).getFirst, 1);
  EXPECT_EQ(combine(Last<int>{1}, Last<int>{2}).getLast, 2);
  // Empty entries are passed over: the leading one does not win, and 2 is taken ahead of 3. The
  // next line mirrors this from the right end.
  EXPECT_EQ(mconcat(std::vector<monoid::First<int>>{{}, {2}, {3}}).getFirst, 2);
  EXPECT_EQ(mconcat(std::vector<monoid::Last<int>>{{1}, {2}, {}}).getLast, 2);
  EXPECT_EQ(combine(Identity<std::string>{"p"}, Identity<std::string>{"q"}).runIdentity, "pq");
  EXPECT_EQ((combine(Const<std::string, int>{"p"}, Const<std::string, int>{"q"}).getConst), "pq");
  // This `First` always holds a value and has no neutral element, so zero repetitions have no
  // result and must throw.
  EXPECT_THROW(stimes(0, First<int>{1}), Error);
}

TEST(Wrappers, ClassesOverTheirConstructors) {
  EXPECT_EQ(fmap([](int x) { return x + 1; }, Sum<int>{1}), Sum<int>{2});
  EXPECT_EQ(bind(Solo<int>{2}, [](int x) { return Solo<std::string>{std::to_string(x)}; }).getSolo, "2");
  EXPECT_EQ(pure<NewtypeF<Down>>(3), Down<int>{3});
  // A `Left` goes round again with its value and a `Right` ends the loop: 0 to 4 each pass on n +
  // 1, then 5 is returned.
  auto counted = loop([](int n) { return Max<Step<int, int>>{n < 5 ? Step<int, int>(Left(n + 1)) : Step<int, int>(Right(n))}; }, 0);
  EXPECT_EQ(counted.getMax, 5);
  EXPECT_EQ(foldMap1([](int x) { return std::to_string(x); }, Dual<int>{7}), "7");
  EXPECT_EQ(traverse([](int x) { return std::optional<int>(x * 2); }, Product<int>{4}), std::optional<Product<int>>(Product<int>{8}));
  EXPECT_EQ(fmap([](int x) { return x * 2; }, monoid::First<int>{4}).getFirst, 8);
  EXPECT_EQ(length(monoid::Last<int>{}), 0);
  // Tagged and Arg as two-argument functors; Tagged never calls the first function.
  auto t = bimap([](int) -> bool { throw 0; }, [](int b) { return b + 1; }, Tagged<int, int>{1});
  EXPECT_EQ(t.unTagged, 2);
  auto a = bimap([](int x) { return x * 10; }, [](int y) { return -y; }, Arg<int, int>{1, 2});
  // The fields are compared one by one because equality of `Arg` would not notice a wrong payload.
  EXPECT_EQ(a.value, 10);
  EXPECT_EQ(a.payload, -2);
  // The first component's text comes before the second's, so the joined result is "12" and not
  // "21".
  EXPECT_EQ(bifoldMap1([](int x) { return std::to_string(x); }, [](int y) { return std::to_string(y); }, Arg<int, int>{1, 2}), "12");
  auto trav = bitraverse([](int x) { return std::optional<int>(x); }, [](int y) { return std::optional<int>(y + 1); }, Arg<int, int>{1, 2});
  // Stops the test on an empty result, since the next line dereferences it.
  ASSERT_TRUE(trav);
  EXPECT_EQ(trav->payload, 3);
  EXPECT_EQ(fmap([](int x) { return x; }, Proxy<int>{}), Proxy<int>{});
  EXPECT_TRUE(null(Proxy<int>{}));
}

}  // namespace wrappers_test
