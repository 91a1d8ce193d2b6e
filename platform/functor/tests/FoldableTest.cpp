/*
 * Checks folding over containers, first through a small list-backed structure that supplies a
 * right fold and inherits every other operation, then through the library's own instances. The
 * type-to-constructor mapping and the fold instance are specialised in the library's namespace
 * between two openings of the test namespace, ahead of the tests that rely on them.
 * Non-commutative functions such as subtraction and bracketed text make element order and grouping
 * visible in the results. Empty structures are covered too, both where a neutral value exists and
 * where an error text is expected.
 */
#include <platform/Foldable.hpp>

#include <gtest/gtest.h>

#include <suite_test/ErrorText.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace foldable_test {

namespace {

using namespace platform;
using suite_test::errorText;

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string r;
  for (std::string_view p : parts) r.append(p);
  return r;
}

// A structure whose Foldable instance gives foldr alone.
template <class A>
struct Bag {
  std::vector<A> items;
};
struct BagF {
  template <class A>
  using ap = Bag<A>;
};
// Values equal under the ordering but told apart by their tag.
struct Tagged {
  // Both comparisons look at key alone, so two values with different tags can be equal; a test
  // must read tag to learn which of them was returned.
  int key;
  char tag;
  friend bool operator==(const Tagged& a, const Tagged& b) { return a.key == b.key; }
  friend auto operator<=>(const Tagged& a, const Tagged& b) { return a.key <=> b.key; }
};

}  // namespace

}  // namespace foldable_test

template <class A>
struct platform::TyConOf<foldable_test::Bag<A>> {
  using type = foldable_test::BagF;
  using arg = A;
};
template <>
struct platform::Foldable<foldable_test::BagF> : platform::FoldableDefaults<foldable_test::BagF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const foldable_test::Bag<A>& b) {
    // Walks from the last element to the first. The test compares i before the decrement takes
    // effect, so the unsigned index stops cleanly at zero and an empty bag returns z untouched.
    // For {3, 1, 2}, f sees 2 with z, then 1, then 3.
    for (std::size_t i = b.items.size(); i-- > 0;) z = f(b.items[i], std::move(z));
    return z;
  }
};

namespace foldable_test {

// Being foldable must not require a mapping operation: this type has the one and lacks the other.
static_assert(platform::IsFoldable<BagF> && !platform::IsFunctor<BagF>);

namespace {

TEST(Foldable, DefaultsFromFoldrAlone) {
  Bag<int> b{{3, 1, 2}};
  Bag<int> none{};
  auto str = [](int x) { return std::to_string(x); };
  EXPECT_EQ(fold(Bag<std::string>{{"a", "b"}}), "ab");
  EXPECT_EQ(foldMap(str, b), "312");
  EXPECT_EQ(foldMap_(str, b), "312");
  EXPECT_EQ(foldr([](int x, const std::string& acc) { return cat({"(", std::to_string(x), acc, ")"}); }, std::string("z"), b),
            "(3(1(2z)))");
  EXPECT_EQ(foldl([](const std::string& acc, int x) { return cat({"(", acc, std::to_string(x), ")"}); }, std::string("z"), b),
            "(((z3)1)2)");
  // Left fold: 0, 3, 31, 312. The right fold below starts at the other end with the same
  // arithmetic: 0, 2, 21, 213.
  EXPECT_EQ(foldl_([](int acc, int x) { return acc * 10 + x; }, 0, b), 312);
  EXPECT_EQ(foldr_([](int x, int acc) { return acc * 10 + x; }, 0, b), 213);
  // Subtraction tells the groupings apart: 3 - (1 - 2) is 4, while (3 - 1) - 2 is 0.
  EXPECT_EQ(foldr1([](int x, int acc) { return x - acc; }, b), 3 - (1 - 2));
  EXPECT_EQ(foldl1([](int acc, int x) { return acc - x; }, b), (3 - 1) - 2);
  EXPECT_EQ(toList(b), (std::vector<int>{3, 1, 2}));
  EXPECT_FALSE(null(b));
  EXPECT_TRUE(null(none));
  EXPECT_EQ(length(b), 3);
  EXPECT_EQ(length(none), 0);
  EXPECT_TRUE(elem(2, b));
  EXPECT_FALSE(elem(5, b));
  EXPECT_EQ(maximum(b), 3);
  EXPECT_EQ(minimum(b), 1);
  EXPECT_EQ(sum(b), 6);
  EXPECT_EQ(product(b), 6);
  EXPECT_EQ(sum(none), 0);
  EXPECT_EQ(product(none), 1);
  EXPECT_TRUE(toList(none).empty());
  // Among equal extremes the first one is kept.
  Bag<Tagged> ties{{{1, 'a'}, {2, 'b'}, {2, 'c'}, {1, 'd'}}};
  // Key 2 is held by 'b' and 'c', key 1 by 'a' and 'd'; a fold that replaced its candidate on
  // equality would give 'c' and 'd' instead.
  EXPECT_EQ(maximum(ties).tag, 'b');
  EXPECT_EQ(minimum(ties).tag, 'a');
}

TEST(Foldable, EmptyStructureTexts) {
  Bag<int> none{};
  auto first = [](int a, int) { return a; };
  EXPECT_EQ(errorText([&] { foldr1(first, none); }), "foldr1: empty structure");
  EXPECT_EQ(errorText([&] { foldl1(first, none); }), "foldl1: empty structure");
  EXPECT_EQ(errorText([&] { maximum(none); }), "maximum: empty structure");
  EXPECT_EQ(errorText([&] { minimum(std::vector<int>{}); }), "minimum: empty structure");
}

TEST(Foldable, Instances) {
  using E = Either<std::string, int>;
  EXPECT_EQ(sum(std::optional<int>(4)), 4);
  EXPECT_EQ(length(std::optional<int>()), 0);
  EXPECT_EQ(length(E(Left(std::string("x")))), 0);
  EXPECT_EQ(toList(E(Right(3))), std::vector<int>{3});
  EXPECT_EQ(toList(NonEmpty<int>{1, {2, 3}}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(maximum(NonEmpty<int>{1, {7, 3}}), 7);
  EXPECT_EQ(length(Const<std::string, int>{"abc"}), 0);
  EXPECT_EQ(sum(Identity<int>{5}), 5);
  // Bifoldable: keys first, values second.
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(bifold(P{"k", "v"}), "kv");
  auto tagL = [](const std::string& s) { return cat({"L", s}); };
  auto tagR = [](const std::string& s) { return cat({"R", s}); };
  EXPECT_EQ(bifoldMap(tagL, tagR, Either<std::string, std::string>(Right(std::string("x")))), "Rx");
  // The accumulator goes through the first component and then the second: "z", "z<a", "z<a>b".
  EXPECT_EQ(bifoldl([](std::string acc, const std::string& a) { return acc + "<" + a; },
                    [](std::string acc, const std::string& b) { return acc + ">" + b; }, std::string("z"),
                    P{"a", "b"}),
            "z<a>b");
}

}  // namespace

}  // namespace foldable_test
