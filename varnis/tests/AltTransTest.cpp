// Alt of the transformers and functor combinators: both alternatives from the
// same environment, state and output; failure channels and their errors.
#include <Data/Functor/Alt.hpp>

#include <gtest/gtest.h>

#include <string>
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
  Rd none([&seen](const int& e) { return seen.push_back(e), std::optional<int>(); });
  Rd some([&seen](const int& e) { return seen.push_back(e), std::optional<int>(e * 2); });
  EXPECT_EQ(A::alt(none, some).run(5), std::optional<int>(10));
  EXPECT_EQ(seen, (V{5, 5}));
  seen.clear();
  EXPECT_EQ(A::alt(some, none).run(3), std::optional<int>(6));
  EXPECT_EQ(seen, (V{3}));  // the second alternative is not run
  using St = platform::StateT<int, platform::MaybeF, char>;
  St fails([](int) { return std::optional<std::pair<char, int>>(); });
  St works([](int s) { return std::optional<std::pair<char, int>>({'w', s + 1}); });
  EXPECT_EQ(A::alt(fails, works).run(4), (std::optional<std::pair<char, int>>({'w', 5})));
  using CW = platform::CpsWriterT<V, platform::MaybeF, int>;
  CW keep = platform::mkWriterT<V, platform::MaybeF, int>([](V w) { return std::optional<std::pair<int, V>>({1, w}); });
  CW drop = platform::mkWriterT<V, platform::MaybeF, int>([](V) { return std::optional<std::pair<int, V>>(); });
  EXPECT_EQ(A::alt(drop, keep).run(V{9}), (std::optional<std::pair<int, V>>({1, V{9}})));
  using W = platform::WriterT<V, platform::ListF, int>;
  EXPECT_EQ(A::alt(W{{{1, V{1}}}}, W{{{2, V{2}}}}).runWriterT, (std::vector<std::pair<int, V>>{{1, V{1}}, {2, V{2}}}));
}

TEST(AltTrans, FailureChannels) {
  int ran = 0;
  auto counted = [&ran](std::optional<int> r) { return platform::MaybeT<platform::IOF, int>{platform::io::action([&ran, r] { return ++ran, r; })}; };
  EXPECT_EQ(A::alt(counted(1), counted(2)).runMaybeT.run(), std::optional<int>(1));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(A::alt(counted(std::nullopt), counted(2)).runMaybeT.run(), std::optional<int>(2));
  using EI = platform::Either<V, int>;
  using Ex = platform::ExceptT<V, platform::IdentityF, int>;
  using Er = platform::ErrorT<V, platform::IdentityF, int>;
  struct Row {
    EI m, n, except, error;
  };
  for (const Row& r : {Row{Left(V{1}), Left(V{2}), Left(V{1, 2}), Left(V{2})}, Row{Left(V{1}), Right(5), Right(5), Right(5)},
                       Row{Right(3), Left(V{2}), Right(3), Right(3)}}) {
    EXPECT_EQ(A::alt(Ex{{r.m}}, Ex{{r.n}}).run.runIdentity, r.except);
    EXPECT_EQ(A::alt(Er{{r.m}}, Er{{r.n}}).run.runIdentity, r.error);
  }
  using LT = platform::ListT<platform::MaybeF, int>;
  EXPECT_EQ(A::alt(LT{V{1, 2}}, LT{V{3}}).runListT, std::optional<V>(V{1, 2, 3}));
}

TEST(AltTrans, Combinators) {
  using L = platform::Lift<platform::ListF, int>;
  EXPECT_EQ(A::alt(L::Pure(1), L::Other({5})), L::Pure(1));
  EXPECT_EQ(A::alt(L::Other({5}), L::Pure(2)), L::Pure(2));
  EXPECT_EQ(A::alt(L::Other({5}), L::Other({6})), L::Other({5, 6}));
  using Pr = platform::functor::Product<platform::MaybeF, platform::ListF, int>;
  EXPECT_EQ(A::alt(Pr{std::nullopt, {1}}, Pr{3, {2}}), (Pr{3, {1, 2}}));
  using Co = platform::Compose<platform::MaybeF, platform::ListF, int>;
  EXPECT_EQ(A::alt(Co{V{1}}, Co{V{2}}), Co{V{1}});
  using B = platform::Backwards<platform::ListF, int>;
  EXPECT_EQ(A::alt(B{{1}}, B{{2}}), (B{{1, 2}}));
  using R = platform::Reverse<platform::ListF, int>;
  EXPECT_EQ(A::alt(R{{1}}, R{{2}}), (R{{1, 2}}));
  using I = platform::IdentityT<platform::ListF, int>;
  EXPECT_EQ(A::alt(I{{1}}, I{{2}}), (I{{1, 2}}));
  EXPECT_EQ(A::many<platform::MaybeTF<platform::IdentityF>>(platform::MaybeT<platform::IdentityF, int>{{std::nullopt}})
                .runMaybeT.runIdentity,
            std::optional<V>(V{}));
}

}  // namespace alt_trans_test
