/*
 * Checks that the operations in Do agree with the class operations on lists, and gives worked
 * results for ZipList and optional. Concepts probe at compile time which operations a type admits,
 * so the assertions can state where one is absent. The last test covers fail, which yields the
 * empty value.
 */
#include <Varnis/Do.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace DoTest {

namespace Do = Varnis::Do;
namespace C = Data::Functor::Bind::Class;
using L = std::vector<int>;
using Z = platform::ZipList<int>;

template <class X>
concept CanThen = requires(const X& x) { Do::then(x, x); };
template <class X>
concept CanKeepRight = requires(const X& x) { Do::keepRight(x, x); };
template <class X>
concept CanBind = requires(const X& x) { Do::bind(x, [](const auto& a) { return X{a}; }); };

// `>>` needs Bind although it uses only Apply's part: a type with Apply alone has `*>` but not `>>`.
static_assert(CanKeepRight<Z> && !CanThen<Z> && !CanBind<Z>);
static_assert(CanKeepRight<platform::Const<std::string, int>> && !CanThen<platform::Const<std::string, int>>);
static_assert(CanKeepRight<L> && CanThen<L>);

TEST(Do, EachOperationIsTheClassOperation) {
  const L xs{1, 2}, ys{10, 20, 30};
  auto k = [](int x) { return L{x, -x}; };
  EXPECT_EQ(Do::bind(xs, k), C::bind(xs, k));
  EXPECT_EQ(Do::then(xs, ys), C::apRight(xs, ys));
  EXPECT_EQ(Do::keepRight(xs, ys), C::apRight(xs, ys));
  EXPECT_EQ(Do::keepLeft(xs, ys), C::apLeft(xs, ys));
  const std::vector<std::function<int(int)>> fs{[](int x) { return x + 1; }, [](int x) { return x * 3; }};
  EXPECT_EQ(Do::apply(fs, xs), C::ap(fs, xs));
  // Each function runs over the whole list before the next one: 1+1, 2+1, then 1*3, 2*3.
  EXPECT_EQ(Do::apply(fs, xs), (L{2, 3, 3, 6}));
  // Over an Apply without a unit: ZipList pairs position by position.
  const Z zs{{1, 2, 3}}, ws{{7, 8}};
  // The result is as long as the shorter operand, so the 3 in zs has no partner and is dropped.
  EXPECT_EQ(Do::keepRight(zs, ws).getZipList, (L{7, 8}));
  EXPECT_EQ(Do::keepLeft(zs, ws).getZipList, (L{1, 2}));
  EXPECT_EQ(Do::bind(std::optional<int>(4), [](int x) { return x > 3 ? std::optional<int>(x / 2) : std::nullopt; }),
            std::optional<int>(2));
}

TEST(Do, FailIsZeroAndNeverReadsItsMessage) {
  EXPECT_EQ((Do::fail<platform::MaybeF, int>(std::string("no parse"))), std::nullopt);
  // Forcing this value would throw, and evaluated() below confirms that it was left unforced.
  auto unreadable = platform::Lazy<std::string>::defer([]() -> std::string { throw std::runtime_error("read"); });
  EXPECT_TRUE((Do::fail<platform::ListF, int>(unreadable).empty()));
  EXPECT_FALSE(unreadable.evaluated());
}

}  // namespace DoTest
