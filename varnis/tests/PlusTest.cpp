// Plus: the identity of the choice, psum, gzero, and IO's zero with its call site.
#include <Data/Functor/Plus.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace plus_test {
/// A record of an optional field and a list field, with its one-parameter view.
template <class A>
struct MaybeAndList {
  std::optional<A> first;
  std::vector<A> rest;
  friend bool operator==(const MaybeAndList&, const MaybeAndList&) = default;
};
// The constructor without its element type, which is what instances are keyed on; ap puts the type
// back.
struct MaybeAndListF {
  template <class A>
  using ap = MaybeAndList<A>;
};
}  // namespace plus_test

// Lets a function that is handed a MaybeAndList<A> find both the constructor and the element type
// from the value's type alone.
template <class A>
struct platform::TyConOf<plus_test::MaybeAndList<A>> {
  using type = plus_test::MaybeAndListF;
  using arg = A;
};
// Rep1F and Rep1 describe the same shape, once without and once with the element type, and must
// agree: the optional on the left, the list on the right. gzero and galt work on this shape, so
// the order of the parts here has to match from1 and to1.
template <>
struct platform::generic::Generic1<plus_test::MaybeAndListF> {
  using Rep1F = ProdF<Rec1F<platform::MaybeF>, Rec1F<platform::ListF>>;
  template <class A>
  using Rep1 = Prod<Rec1<platform::MaybeF, A>, Rec1<platform::ListF, A>>;
  // Each field gets its own Rec1 wrapper, hence the inner braces.
  template <class A>
  static Rep1<A> from1(const plus_test::MaybeAndList<A>& x) {
    return {{x.first}, {x.rest}};
  }
  // Inverse of from1: it takes the wrappers off again in the same left-to-right order.
  template <class A>
  static plus_test::MaybeAndList<A> to1(const Rep1<A>& r) {
    return {r.left.unRec1, r.right.unRec1};
  }
};

namespace plus_test {

namespace P = Data::Functor::Plus;
namespace A = Data::Functor::Alt;
using V = std::vector<int>;

static_assert(P::IsPlus<platform::MaybeF> && P::IsPlus<platform::ListF> && P::IsPlus<platform::IOF> &&
              P::IsPlus<platform::ProxyF> && P::IsPlus<platform::SeqF> && P::IsPlus<platform::IntMapF> &&
              P::IsPlus<platform::MapF<int>> && P::IsPlus<Data::HashMap::Internal::HashMapF<int>>);
// Identity and NonEmpty hold at least one element and Either<int> would need an int to fail with,
// so none of them has an empty value to offer as zero.
static_assert(!P::IsPlus<platform::IdentityF> && !P::IsPlus<platform::EitherF<int>> && !P::IsPlus<platform::NonEmptyF> &&
              !P::IsPlus<platform::NewtypeF<platform::First>>);
static_assert(P::IsPlus<platform::FirstMF> && P::IsPlus<platform::generic::U1F> && P::IsPlus<platform::generic::K1F<V>> &&
              P::IsPlus<platform::generic::Rec1F<platform::ListF>>);
static_assert(P::IsPlus<platform::ReaderTF<int, platform::MaybeF>> && P::IsPlus<platform::StateTF<int, platform::MaybeF>> &&
              P::IsPlus<platform::WriterTF<V, platform::MaybeF>> && P::IsPlus<platform::CpsWriterTF<V, platform::MaybeF>> &&
              P::IsPlus<platform::RWSTF<int, V, int, platform::MaybeF>> && P::IsPlus<platform::CpsRWSTF<int, V, int, platform::MaybeF>>);
// ExceptT builds its zero from an empty error, so the list V qualifies as the error type and int
// does not, although MaybeF underneath has a zero of its own.
static_assert(P::IsPlus<platform::MaybeTF<platform::ListF>> && P::IsPlus<platform::ExceptTF<V, platform::MaybeF>> &&
              !P::IsPlus<platform::ExceptTF<int, platform::MaybeF>> && P::IsPlus<platform::ListTF<platform::MaybeF>>);
static_assert(P::IsPlus<platform::LiftF<platform::ListF>> && P::IsPlus<platform::functor::ProductF<platform::MaybeF, platform::ListF>> &&
              P::IsPlus<platform::ComposeF<platform::ListF, platform::MaybeF>> && P::IsPlus<platform::IdentityTF<platform::ListF>>);

// The zero stands on the left in some checks and on the right in others, since an identity has to
// give way on both sides.
TEST(Plus, ZeroIsTheIdentity) {
  const std::optional<int> j(1);
  EXPECT_EQ(A::alt(P::zero<platform::MaybeF, int>(), j), j);
  EXPECT_EQ(A::alt(j, P::zero<platform::MaybeF, int>()), j);
  EXPECT_EQ(A::alt(P::zero<platform::ListF, int>(), V{1}), (V{1}));
  auto m = platform::ordmap::fromList<int, int>({{1, 2}});
  EXPECT_EQ(A::alt(m, P::zero<platform::MapF<int>, int>()), m);
  // First prefers its left operand and Last its right one, so the zero is put on the preferred
  // side each time: it must still yield to the 3.
  EXPECT_EQ(A::alt(P::zero<platform::FirstMF, int>(), platform::monoid::First<int>{3}), platform::monoid::First<int>{3});
  EXPECT_EQ(A::alt(platform::monoid::Last<int>{3}, P::zero<platform::LastMF, int>()), platform::monoid::Last<int>{3});
  EXPECT_EQ(platform::seq::length(P::zero<platform::SeqF, int>()), 0u);
}

TEST(Plus, Psum) {
  // With no alternatives to fold, the result is zero itself.
  EXPECT_EQ(P::psum(std::vector<std::optional<int>>{}), std::nullopt);
  EXPECT_EQ(P::psum(std::vector<std::optional<int>>{std::nullopt, 1, 2}), std::optional<int>(1));
  EXPECT_EQ(P::psum(std::vector<V>{{1}, {}, {2, 3}}), (V{1, 2, 3}));
  // Key 1 is in both maps and keeps the value 1 of the earlier map a; key 2 comes from b alone.
  auto a = platform::ordmap::fromList<int, int>({{1, 1}}), b = platform::ordmap::fromList<int, int>({{1, 2}, {2, 2}});
  EXPECT_EQ(platform::ordmap::toAscList(P::psum(std::vector<platform::Map<int, int>>{a, b})),
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
  // 10^5 IO alternatives, all but the last failing: a loop, and IO's own loop when run.
  std::vector<platform::IO<int>> actions(100000, platform::io::action([]() -> int { throw std::runtime_error("no"); }));
  // Only this last action succeeds, so the run has to get past 99,999 failures before it returns
  // 7. One nested call per alternative could exhaust the stack at this size.
  actions.back() = platform::io::action([] { return 7; });
  EXPECT_EQ(P::psum(actions).run(), 7);
}

TEST(Plus, IOZeroRaisesZeroWithItsCallSite) {
  auto zero = P::zero<platform::IOF, int>();
  // Running zero fails, so the choice goes on to the second action.
  EXPECT_EQ(A::alt(zero, platform::io::action([] { return 1; })).run(), 1);
  try {
    // The runtime_error of the first action is swallowed by the choice, and what escapes is the
    // error of the last alternative, zero. That is why the handler catches platform::Error.
    A::alt(platform::io::action([]() -> int { throw std::runtime_error("a"); }), zero).run();
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "zero");
    // An ASSERT, because the next line reads entry 0 and must not be reached when the stack is
    // empty.
    ASSERT_EQ(e.callStack().entries().size(), 1u);
    const platform::CallSite& s = e.callStack().entries()[0];
    EXPECT_EQ(s.function, "error");
    EXPECT_EQ(s.package, Varnis::Internal::packageId());
    // rfind with start position 0 can match only at the front, so this is a prefix test; the rest
    // of the id is left open.
    EXPECT_EQ(s.package.rfind("varnis-0.1.0.0-", 0), 0u);
    EXPECT_EQ(s.module, "Data.Functor.Plus");
    EXPECT_EQ(s.file, "src/Data/Functor/Plus.hs");
    // Start line and column, then end line and column. The end column is one past the last
    // character: the five letters of "error" from column 10 end at 15.
    EXPECT_EQ(std::vector<int>({s.line, s.column, s.endLine, s.endColumn}), (std::vector<int>{128, 10, 128, 15}));
  }
  // An empty psum is IO's zero, so running it raises rather than returning a default int.
  EXPECT_THROW(P::psum(std::vector<platform::IO<int>>{}).run(), platform::Error);
}

TEST(Plus, TransformerAndCombinatorZeros) {
  EXPECT_EQ((P::zero<platform::ReaderTF<int, platform::MaybeF>, int>().run(5)), std::nullopt);
  EXPECT_EQ((P::zero<platform::StateTF<int, platform::MaybeF>, int>().run(5)), std::nullopt);
  EXPECT_EQ((P::zero<platform::RWSTF<int, V, int, platform::MaybeF>, int>().run(1, 2)), std::nullopt);
  // The zero comes from the error type, not from the Maybe underneath: the optional is engaged and
  // holds Left of an empty V. Replacing it by Maybe's own nullopt would fail this check.
  EXPECT_EQ((P::zero<platform::ExceptTF<V, platform::MaybeF>, int>().run),
            (std::optional<platform::Either<V, int>>(platform::Either<V, int>(platform::Left(V{})))));
  // In the same way this is a list with one element that is nullopt, not an empty list.
  EXPECT_EQ((P::zero<platform::MaybeTF<platform::ListF>, int>().runMaybeT), (std::vector<std::optional<int>>{std::nullopt}));
  EXPECT_EQ((P::zero<platform::ErrorTF<std::string, platform::MaybeF>, int>().run),
            (std::optional<platform::Either<std::string, int>>(platform::Either<std::string, int>(platform::Left(std::string())))));
  using KA = platform::KleisliA<platform::ListF>;
  using WA = platform::WrappedArrow<KA, int, int>;
  // Gives its argument two times, so the number of copies in a result tells how many arrows
  // contributed.
  const WA twice{{[](int x) { return std::vector<int>{x, x}; }}};
  EXPECT_EQ(A::alt(P::zero<platform::WrappedArrowF<KA, int>, int>(), twice).unwrapArrow(3), (V{3, 3}));
  // The choice is made pointwise: both arrows get the 1 and their lists {1, 1} and {1, 1} are
  // appended.
  EXPECT_EQ(A::alt(twice, twice).unwrapArrow(1), (V{1, 1, 1, 1}));
  auto lifted = P::zero<platform::LiftF<platform::ListF>, int>();  // Other []
  // Has to hold before other() is read on the next line.
  ASSERT_FALSE(lifted.isPure());
  EXPECT_TRUE(lifted.other().empty());
  auto prod = (P::zero<platform::functor::ProductF<platform::MaybeF, platform::ListF>, int>());
  EXPECT_EQ(prod.first, std::nullopt);
  EXPECT_TRUE(prod.second.empty());
}

TEST(Plus, GenericZeroAndChoice) {
  using ML = MaybeAndList<int>;
  EXPECT_EQ((P::gzero<MaybeAndListF, int>()), (ML{std::nullopt, {}}));
  // Each field makes its own choice: the missing optional yields to 2, while the lists are
  // appended to {1, 3}.
  EXPECT_EQ(A::galt(ML{std::nullopt, {1}}, ML{2, {3}}), (ML{2, {1, 3}}));
  // The left 4 wins the optional field, yet the right list is still taken, so one field's winner
  // does not decide the other.
  EXPECT_EQ(A::galt(ML{4, {}}, ML{2, {3}}), (ML{4, {3}}));
}

}  // namespace plus_test
