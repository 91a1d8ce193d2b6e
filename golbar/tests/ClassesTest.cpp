/*
 * Checks that toStrict and toLazy carry values between lazy and strict forms without loss. Static
 * assertions pin result types at compile time, and the tests then cover sums, pairs, generic
 * one-parameter views, byte strings, texts and monad transformers. Plain data is mostly converted
 * there and back and compared with the original, while transformers built from functions are
 * compared by running them.
 */
#include <Data/Strict/Classes.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace classes_test {

namespace {

namespace C = Data::Strict::Classes;
namespace SM = Data::Strict::Maybe;
namespace SE = Data::Strict::Either;
namespace ST = Data::Strict::Tuple;
namespace SH = Data::Strict::These;
using I = std::int64_t;

// Each side fixes the other: the result types of both directions.
static_assert(std::is_same_v<decltype(C::toStrict(std::optional<I>())), SM::Maybe<I>>);
// The operand of decltype is not evaluated, so nothing is converted at run time; a wrong result
// type stops the build.
static_assert(std::is_same_v<decltype(C::toLazy(SM::Maybe<I>())), std::optional<I>>);
static_assert(std::is_same_v<decltype(C::toLazy(ST::Pair<I, bool>{})), std::pair<I, bool>>);
static_assert(std::is_same_v<decltype(C::toStrict(platform::LazyByteString())), platform::ByteString>);
static_assert(std::is_same_v<decltype(C::toLazy(platform::Text())), platform::LazyText>);

TEST(StrictClasses, TheFourTypesBothWays) {
  // The fixed seed gives the same sequence on every run, so a failing round can be reproduced;
  // adding or reordering draws changes the later values.
  std::mt19937_64 gen(102);
  for (int i = 0; i < 100; ++i) {
    const I x = static_cast<I>(gen()), y = static_cast<I>(gen());
    const std::optional<I> m = gen() % 2 ? std::optional<I>(x) : std::nullopt;
    EXPECT_EQ(C::toLazy(C::toStrict(m)), m);
    EXPECT_EQ(C::toStrict(m).isJust(), m.has_value());
    const std::pair<I, I> p{x, y};
    EXPECT_EQ(C::toLazy(C::toStrict(p)), p);
    EXPECT_EQ(C::toStrict(p), (ST::Pair<I, I>{x, y}));
    const platform::Either<I, I> e = gen() % 2 ? platform::Either<I, I>(platform::Left(x)) : platform::Right(y);
    EXPECT_EQ(C::toLazy(C::toStrict(e)), e);
    EXPECT_EQ(C::toStrict(e).isLeft(), e.isLeft());
    const unsigned k = gen() % 3;
    const platform::These<I, I> t = k == 0 ? platform::These<I, I>(platform::This(x))
                                    : k == 1 ? platform::These<I, I>(platform::That(y))
                                             : platform::These<I, I>(platform::TheseBoth(x, y));
    EXPECT_EQ(C::toLazy(C::toStrict(t)), t);
    // Ties the strict constructor numbering to k: 0 for This, 1 for That, 2 for both. Renumbering
    // the strict constructors breaks this check even if the round trip still holds.
    EXPECT_EQ(static_cast<int>(C::toStrict(t).ctor()), static_cast<int>(k));
  }
}

// The lazy and the strict form have the same one-parameter view.
TEST(StrictClasses, LazyAndStrictShareTheirOneParameterViews) {
  namespace G = platform::generic;
  const std::vector<platform::Either<I, I>> sums{platform::Left(I{1}), platform::Right(I{2})};
  for (const auto& e : sums)
    EXPECT_EQ(G::Generic1<platform::EitherF<I>>::from1(e), G::Generic1<SE::EitherF<I>>::from1(C::toStrict(e)));
  const std::pair<I, I> p{3, 4};
  EXPECT_EQ(G::Generic1<platform::PairF<I>>::from1(p), G::Generic1<ST::PairF<I>>::from1(C::toStrict(p)));
  using GE = G::Generic1<platform::EitherF<I>>;
  // sums[1] is Right 2: from1 gives its view, fmap adds 1 to the value inside, and to1 rebuilds
  // Right 3.
  EXPECT_EQ(GE::to1(platform::Functor<GE::Rep1F>::fmap([](I y) { return y + 1; }, GE::from1(sums[1]))),
            (platform::Either<I, I>(platform::Right(I{3}))));
  EXPECT_EQ(G::Generic1<platform::PairF<I>>::to1(G::Generic1<platform::PairF<I>>::from1(p)), p);
}

TEST(StrictClasses, BytesAndTexts) {
  const platform::LazyByteString chunks =
      platform::LazyByteString::packChunks(2, std::vector<std::uint8_t>{1, 2, 3, 4, 5});
  const platform::ByteString whole = C::toStrict(chunks);
  EXPECT_EQ(whole, platform::ByteString::pack(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  // Comparing unpacked bytes keeps the check independent of how the lazy form is chunked.
  EXPECT_EQ(C::toLazy(whole).unpack(), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(C::toStrict(platform::LazyByteString()).length(), 0);
  const platform::LazyText text = platform::LazyText::pack(U"strict");
  EXPECT_EQ(C::toStrict(text), platform::Text::pack(U"strict"));
  EXPECT_EQ(C::toLazy(C::toStrict(text)).toStrict(), platform::Text::pack(U"strict"));
}

TEST(StrictClasses, TransformersAreRelabelledNotRun) {
  using M = platform::IdentityF;
  // The lambda holds this counter by reference, so it must outlive the transformers that run it.
  int runs = 0;
  const platform::StateT<I, M, I> lazy([&runs](I s) {
    ++runs;
    return platform::Identity<std::pair<I, I>>{{s * 2, s + 1}};
  });
  const auto strict = C::toStrict(lazy);
  static_assert(std::is_same_v<std::decay_t<decltype(strict)>, platform::StateT<I, M, I, platform::StrictVariant>>);
  EXPECT_EQ(runs, 0);  // nothing runs while relabelling
  EXPECT_EQ(platform::runStateT(strict, I{5}).runIdentity, (std::pair<I, I>{10, 6}));
  EXPECT_EQ(platform::runStateT(C::toLazy(strict), I{5}).runIdentity, (std::pair<I, I>{10, 6}));
  // One run came through strict and one through its conversion back to lazy, so both still call
  // the original lambda.
  EXPECT_EQ(runs, 2);

  const platform::WriterT<std::u32string, M, I> w{platform::Identity<std::pair<I, std::u32string>>{{1, U"log"}}};
  EXPECT_EQ(C::toLazy(C::toStrict(w)), w);

  using R = platform::RWST<I, std::u32string, I, M, I>;
  // This wraps a function, so it is checked by running it: r = 2 and s = 3 give the result 5,
  // state 3 and output w.
  const R rw([](const I& r, I s) { return platform::Identity<std::tuple<I, I, std::u32string>>{{r + s, s, U"w"}}; });
  const auto rs = C::toStrict(rw);
  static_assert(std::is_same_v<std::decay_t<decltype(rs)>, platform::RWST<I, std::u32string, I, M, I, platform::StrictVariant>>);
  EXPECT_EQ(C::toLazy(rs).run(2, 3).runIdentity, (std::tuple<I, I, std::u32string>{5, 3, U"w"}));
}

}  // namespace

}  // namespace classes_test
