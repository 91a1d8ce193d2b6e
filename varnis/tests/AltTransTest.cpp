// Alt of the transformers and functor combinators: both alternatives from the
// same environment, state and output; failure channels and their errors.
#include <Data/Functor/Alt.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace alt_trans_test {

namespace A = Data::Functor::Alt;
using V = std::vector<int>;
using platform::Either;
using platform::Left;
using platform::Right;

TEST(AltTrans, SameEnvironmentAndState) {
  std::vector<int> seen;
  using Rd = platform::ReaderT<int, platform::MaybeF, int>;
  // Both readers log the environment each time they run, so `seen` records which alternatives ran
  // and with what.
  Rd none([&seen](const int& e) { return seen.push_back(e), std::optional<int>(); });
  Rd some([&seen](const int& e) { return seen.push_back(e), std::optional<int>(e * 2); });
  EXPECT_EQ(A::alt(none, some).run(5), std::optional<int>(10));
  // Two entries, both 5: the first alternative ran and failed, then the second got the same
  // environment.
  EXPECT_EQ(seen, (V{5, 5}));
  // Cleared so that the next check counts only its own runs.
  seen.clear();
  EXPECT_EQ(A::alt(some, none).run(3), std::optional<int>(6));
  EXPECT_EQ(seen, (V{3}));  // the second alternative is not run
  using St = platform::StateT<int, platform::MaybeF, char>;
  St fails([](int) { return std::optional<std::pair<char, int>>(); });
  St works([](int s) { return std::optional<std::pair<char, int>>({'w', s + 1}); });
  // The second alternative starts from the original state 4, not from anything the first one left,
  // and so ends in state 5.
  EXPECT_EQ(A::alt(fails, works).run(4), (std::optional<std::pair<char, int>>({'w', 5})));
  using CW = platform::CpsWriterT<V, platform::MaybeF, int>;
  // The function receives the output written so far and returns it extended. `keep` hands w back
  // unchanged, so it writes nothing itself.
  CW keep = platform::mkWriterT<V, platform::MaybeF, int>([](V w) { return std::optional<std::pair<int, V>>({1, w}); });
  CW drop = platform::mkWriterT<V, platform::MaybeF, int>([](V) { return std::optional<std::pair<int, V>>(); });
  // The starting output `{9}` reaches `keep` intact although `drop` ran first and failed.
  EXPECT_EQ(A::alt(drop, keep).run(V{9}), (std::optional<std::pair<int, V>>({1, V{9}})));
  using W = platform::WriterT<V, platform::ListF, int>;
  // The choice is the inner list's, so the pairs are appended and each keeps its own output; the
  // outputs are not merged.
  EXPECT_EQ(A::alt(W{{{1, V{1}}}}, W{{{2, V{2}}}}).runWriterT, (std::vector<std::pair<int, V>>{{1, V{1}}, {2, V{2}}}));
}

TEST(AltTrans, FailureChannels) {
  int ran = 0;
  // Counts how often the wrapped action is really run, whatever optional it yields.
  auto counted = [&ran](std::optional<int> r) { return platform::MaybeT<platform::IOF, int>{platform::io::action([&ran, r] { return ++ran, r; })}; };
  EXPECT_EQ(A::alt(counted(1), counted(2)).runMaybeT.run(), std::optional<int>(1));
  // A present value ends the choice, so the second action is not run.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(A::alt(counted(std::nullopt), counted(2)).runMaybeT.run(), std::optional<int>(2));
  using EI = platform::Either<V, int>;
  using Ex = platform::ExceptT<V, platform::IdentityF, int>;
  using Er = platform::ErrorT<V, platform::IdentityF, int>;
  // m and n are the two alternatives; `except` and `error` are the results expected from ExceptT
  // and ErrorT for that same pair.
  struct Row {
    EI m, n, except, error;
  };
  // The transformers differ only in the first row, where both sides fail: ExceptT appends the
  // errors to `{1, 2}`, while ErrorT keeps the later one, `{2}`. In the other rows the single
  // success wins on either side.
  for (const Row& r : {Row{Left(V{1}), Left(V{2}), Left(V{1, 2}), Left(V{2})}, Row{Left(V{1}), Right(5), Right(5), Right(5)},
                       Row{Right(3), Left(V{2}), Right(3), Right(3)}}) {
    EXPECT_EQ(A::alt(Ex{{r.m}}, Ex{{r.n}}).run.runIdentity, r.except);
    EXPECT_EQ(A::alt(Er{{r.m}}, Er{{r.n}}).run.runIdentity, r.error);
  }
  using LT = platform::ListT<platform::MaybeF, int>;
  // The lists are joined inside the optional. A choice made by Maybe itself would have stopped at
  // `{1, 2}`.
  EXPECT_EQ(A::alt(LT{V{1, 2}}, LT{V{3}}).runListT, std::optional<V>(V{1, 2, 3}));
}

TEST(AltTrans, Combinators) {
  using L = platform::Lift<platform::ListF, int>;
  // A `Pure` wins over an `Other` from either side, even over one that holds elements. Only two
  // `Other` values fall through to the inner functor's choice, here list append.
  EXPECT_EQ(A::alt(L::Pure(1), L::Other({5})), L::Pure(1));
  EXPECT_EQ(A::alt(L::Other({5}), L::Pure(2)), L::Pure(2));
  EXPECT_EQ(A::alt(L::Other({5}), L::Other({6})), L::Other({5, 6}));
  using Pr = platform::functor::Product<platform::MaybeF, platform::ListF, int>;
  // Each component chooses for itself: Maybe skips the empty side and takes 3, and the lists are
  // appended.
  EXPECT_EQ(A::alt(Pr{std::nullopt, {1}}, Pr{3, {2}}), (Pr{3, {1, 2}}));
  using Co = platform::Compose<platform::MaybeF, platform::ListF, int>;
  // Only the outer functor chooses: the first optional is present, so `{2}` is dropped.
  EXPECT_EQ(A::alt(Co{V{1}}, Co{V{2}}), Co{V{1}});
  using B = platform::Backwards<platform::ListF, int>;
  // Backwards and Reverse do not turn the choice around: the alternatives are still joined left to
  // right.
  EXPECT_EQ(A::alt(B{{1}}, B{{2}}), (B{{1, 2}}));
  using R = platform::Reverse<platform::ListF, int>;
  EXPECT_EQ(A::alt(R{{1}}, R{{2}}), (R{{1, 2}}));
  using I = platform::IdentityT<platform::ListF, int>;
  EXPECT_EQ(A::alt(I{{1}}, I{{2}}), (I{{1, 2}}));
  EXPECT_EQ(A::many<platform::MaybeTF<platform::IdentityF>>(platform::MaybeT<platform::IdentityF, int>{{std::nullopt}})
                .runMaybeT.runIdentity,
            std::optional<V>(V{}));
}

// ---- some and many over the transformers and combinators ------------------------------------------

using In = std::string_view;
using Chars = std::vector<char>;
/// One digit of the input, over the choice M.
template <class M>
platform::StateT<In, M, char> digit() {
  // Takes one digit off the front and leaves the rest as the new state. Failure is M's own
  // `empty`, so the same parser serves Maybe (one answer) and the list (all answers). The state is
  // a view, so the text must outlive the result.
  return platform::StateT<In, M, char>([](In s) {
    using R = std::pair<char, In>;
    // The emptiness test must come first, since `s[0]` on an empty view is undefined.
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') return platform::pure<M>(R(s[0], s.substr(1)));
    return platform::Alternative<M>::template empty<R>();
  });
}

TEST(AltTrans, SomeAndManyOfAStateParser) {
  using St = platform::StateTF<In, platform::MaybeF>;
  using Got = std::optional<std::pair<Chars, In>>;
  // Fails on any input, so a parser built on it cannot consume anything.
  const auto never = platform::StateT<In, platform::MaybeF, char>([](In) { return std::optional<std::pair<char, In>>(); });
  struct Case {
    const char* name;
    platform::StateT<In, platform::MaybeF, Chars> p;
    In input;
    Got want;
  };
  // On "123ab" the digits are taken until 'a' fails, and the state from before that failure, "ab",
  // is kept. Where nothing matches, `many` hands the input back whole and `some` fails.
  const Case cases[] = {
      {"many digits", A::many<St>(digit<platform::MaybeF>()), "123ab", Got({Chars{'1', '2', '3'}, "ab"})},
      {"some digit", A::some<St>(digit<platform::MaybeF>()), "9x", Got({Chars{'9'}, "x"})},
      {"some of none", A::some<St>(digit<platform::MaybeF>()), "x", std::nullopt},
      {"many of a failing parser", A::many<St>(never), "12", Got({Chars{}, "12"})},
  };
  for (const Case& c : cases) EXPECT_EQ(c.p.run(c.input), c.want) << c.name;
  using SL = platform::StateTF<In, platform::ListF>;
  // With the list, each stopping point is an answer: two digits, one, then none. The longest comes
  // first because `many` puts the results of `some` before the empty fallback.
  EXPECT_EQ(A::many<SL>(digit<platform::ListF>()).run("12"),
            (std::vector<std::pair<Chars, In>>{{Chars{'1', '2'}, ""}, {Chars{'1'}, "2"}, {Chars{}, "12"}}));
  // A named string, because the parser's state is a view into it and is still held by `all`
  // afterwards.
  const std::string digits(100000, '3');  // one loop iteration per digit, no frame
  const auto all = A::many<St>(digit<platform::MaybeF>()).run(digits);
  // Must be an ASSERT: the next line dereferences the optional.
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->first.size(), digits.size());
}

TEST(AltTrans, SomeAndManyOfFailingWrappedValues) {
  using platform::MaybeF;
  using Rd = platform::ReaderT<int, MaybeF, int>;
  const Rd never([](const int&) { return std::optional<int>(); });
  using RdF = platform::ReaderTF<int, MaybeF>;
  // `many` of a value that fails at once is the functor's unit holding an empty list, so the
  // checks below show what that unit looks like in each wrapper.
  EXPECT_EQ(A::many<RdF>(never).run(1), std::optional<V>(V{}));
  EXPECT_EQ(A::some<RdF>(never).run(1), std::nullopt);
  using I = platform::IdentityT<MaybeF, int>;
  EXPECT_EQ(A::many<platform::IdentityTF<MaybeF>>(I{std::nullopt}), (platform::IdentityT<MaybeF, V>{V{}}));
  using C = platform::Compose<MaybeF, platform::ListF, int>;
  // The unit goes through both layers: a present optional holding a list with one element, the
  // empty list.
  EXPECT_EQ((A::many<platform::ComposeF<MaybeF, platform::ListF>>(C{std::nullopt})),
            (platform::Compose<MaybeF, platform::ListF, V>{std::vector<V>{V{}}}));
  using B = platform::Backwards<MaybeF, int>;
  EXPECT_EQ(A::many<platform::BackwardsF<MaybeF>>(B{std::nullopt}), (platform::Backwards<MaybeF, V>{V{}}));
  EXPECT_EQ(A::some<platform::BackwardsF<MaybeF>>(B{std::nullopt}), (platform::Backwards<MaybeF, V>{std::nullopt}));
  using R = platform::Reverse<MaybeF, int>;
  EXPECT_EQ(A::many<platform::ReverseF<MaybeF>>(R{std::nullopt}), (platform::Reverse<MaybeF, V>{V{}}));
  using L = platform::Lift<MaybeF, int>;
  using LV = platform::Lift<MaybeF, V>;
  // The result is a `Pure`, not an `Other` around a present optional, as that is Lift's own unit.
  EXPECT_EQ(A::many<platform::LiftF<MaybeF>>(L::Other(std::nullopt)), LV::Pure(V{}));
  using Pr = platform::functor::Product<MaybeF, platform::ListF, int>;
  // Each component runs its own `many`: the failing optional becomes a present empty list, and the
  // empty list becomes a list with one empty list.
  EXPECT_EQ((A::many<platform::functor::ProductF<MaybeF, platform::ListF>>(Pr{std::nullopt, {}})),
            (platform::functor::Product<MaybeF, platform::ListF, V>{V{}, {V{}}}));
  using W = platform::WriterT<V, MaybeF, int>;
  using WF = platform::WriterTF<V, MaybeF>;
  // The first V is the empty result list, the second the empty output that comes with the unit.
  EXPECT_EQ(A::many<WF>(W{std::nullopt}).runWriterT, (std::optional<std::pair<V, V>>({V{}, V{}})));
  using WA = ::Data::Functor::Bind::Class::WrappedApplicative<MaybeF, int>;
  using WAV = ::Data::Functor::Bind::Class::WrappedApplicative<MaybeF, V>;
  EXPECT_EQ(A::many<::Data::Functor::Bind::Class::WrappedApplicativeF<MaybeF>>(WA{std::nullopt}), WAV{V{}});
  // MaybeT over IO: an action run until it gives Nothing.
  auto left = std::make_shared<int>(3);
  // The post-decrement yields the old value, so the runs give 3, 2, 1 and then Nothing at zero.
  // The count is shared and used up, so a second run of the whole would start from zero.
  const platform::MaybeT<platform::IOF, int> countDown{
      platform::io::action([left] { return *left > 0 ? std::optional<int>((*left)--) : std::nullopt; })};
  using MIO = platform::MaybeTF<platform::IOF>;
  // The loop is ended by MaybeT's Nothing, not by an exception as with plain IO.
  EXPECT_EQ(A::many<MIO>(countDown).runMaybeT.run(), std::optional<V>(V{3, 2, 1}));
}

}  // namespace alt_trans_test
