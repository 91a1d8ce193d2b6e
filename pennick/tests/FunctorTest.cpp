// The transformation classes of two-argument functors, their defaults and biliftM, biliftW.
#include <Data/Bifunctor/Functor.hpp>

#include <gtest/gtest.h>

#include <platform/Bifunctor.hpp>

#include <utility>

namespace functor_test {

namespace BF = Data::Bifunctor::Functor;

// t p a b holds one p a b (the identity transformer); four instances, each
// giving one method of each default pair, counting its calls.
template <class P, class A, class B>
struct Lift {
  // The stored value has the type that the tag P yields for A and B; for PairF2, int and char it
  // is a pair that can be written {1, 'a'}.
  platform::Ap2<P, A, B> inner;
  friend bool operator==(const Lift&, const Lift&) = default;
};
// Turns Lift<P, ...> into a two-argument tag of its own, so that a Lift can be the p of another
// Lift. bijoin and biduplicate depend on this nesting.
template <class P>
struct LiftF2 {
  template <class A, class B>
  using ap2 = Lift<P, A, B>;
};
// One counter per method. A test reads them to see which path a default took, since the identity
// transformer gives equal values by either path.
struct Counts {
  int bibind = 0, bijoin = 0, bireturn = 0, biextend = 0, biduplicate = 0, biextract = 0, bifmap = 0;
};
// Shared by both families of instances, so a test must reset it with counts = {} before each part
// it measures; otherwise calls from the part before would be added in.
inline Counts counts;

// Which does not affect the type apT produces. It only makes LiftT<ByJoin> and LiftT<ByBind>
// distinct, so the same Lift values can carry two different sets of instances.
template <class Which>
struct LiftT {
  template <class P>
  using apT = LiftF2<P>;
};
struct ByJoin {};
struct ByBind {};

template <class P, class A, class B>
Lift<P, A, B> lift(platform::Ap2<P, A, B> p) {
  return {std::move(p)};
}
// The tag of a p value's constructor, recovered from a Lift.
template <class X>
struct InnerOf;
// Takes a Lift type apart into its tag and arguments, which biduplicate needs in order to name the
// type one level deeper.
template <class P, class A, class B>
struct InnerOf<Lift<P, A, B>> {
  using tag = P;
  using a = A;
  using b = B;
};

/// Swaps a pair's components (a transformation from pairs to flipped pairs, kept as pairs here).
struct SwapNT {
  // The call operator is a template because a transformation has to work for whatever component
  // types the pair has, not for one fixed A and B.
  template <class A, class B>
  std::pair<B, A> operator()(const std::pair<A, B>& p) const {
    return {p.second, p.first};
  }
};

}  // namespace functor_test

// The inverse of LiftF2::ap2: from a Lift type back to its tag and two arguments. The instances
// below read it whenever a p value is itself a Lift, as happens when a function returning a Lift
// is mapped with bifmap.
template <class P, class A, class B>
struct platform::TyCon2Of<functor_test::Lift<P, A, B>> {
  using type = functor_test::LiftF2<P>;
  using first = A;
  using second = B;
};

// Partial over W, so both tags share this bifmap and its counter.
template <class W>
struct Data::Bifunctor::Functor::BifunctorFunctor<functor_test::LiftT<W>> {
  template <class F>
  static auto bifmap(F f) {
    // The count rises when the returned closure is applied, not when bifmap is called; the
    // laziness check on biliftM relies on that.
    return [f = std::move(f)](const auto& x) {
      ++functor_test::counts.bifmap;
      auto q = f(x.inner);
      using Q = platform::TyCon2<decltype(q)>;
      // The result type is worked out from q, since f may change the tag and the arguments: SwapNT
      // on an (int, char) pair leads to a Lift over (char, int).
      return functor_test::Lift<Q, typename platform::TyCon2Of<decltype(q)>::first,
                                typename platform::TyCon2Of<decltype(q)>::second>{q};
    };
  }
};
// Supplies bireturn and bijoin and inherits the rest, so a bibind through this tag exercises the
// default. The specialization must come before the ByBind one, which names it.
template <>
struct Data::Bifunctor::Functor::BifunctorMonad<functor_test::LiftT<functor_test::ByJoin>>
    : Data::Bifunctor::Functor::BifunctorMonadDefaults<functor_test::LiftT<functor_test::ByJoin>> {
  static auto bireturn() {
    return [](const auto& p) {
      ++functor_test::counts.bireturn;
      using P = std::remove_cvref_t<decltype(p)>;
      return functor_test::Lift<platform::TyCon2<P>, typename platform::TyCon2Of<P>::first,
                                typename platform::TyCon2Of<P>::second>{p};
    };
  }
  static auto bijoin() {
    return [](const auto& tt) {
      ++functor_test::counts.bijoin;
      // Dropping the outer layer is the whole join: the inner of a Lift<LiftF2<P>, A, B> already
      // is a Lift<P, A, B>.
      return tt.inner;
    };
  }
};
// The opposite half of the pair: bibind is given here and bijoin comes from the defaults.
template <>
struct Data::Bifunctor::Functor::BifunctorMonad<functor_test::LiftT<functor_test::ByBind>>
    : Data::Bifunctor::Functor::BifunctorMonadDefaults<functor_test::LiftT<functor_test::ByBind>> {
  static auto bireturn() {
    // Forwarding keeps one bireturn counter for both tags.
    return BifunctorMonad<functor_test::LiftT<functor_test::ByJoin>>::bireturn();
  }
  template <class F>
  static auto bibind(F f) {
    return [f = std::move(f)](const auto& x) {
      ++functor_test::counts.bibind;
      // f already returns a Lift, so its result is passed on without another layer.
      return f(x.inner);
    };
  }
};
template <>
struct Data::Bifunctor::Functor::BifunctorComonad<functor_test::LiftT<functor_test::ByJoin>>
    : Data::Bifunctor::Functor::BifunctorComonadDefaults<functor_test::LiftT<functor_test::ByJoin>> {
  static auto biextract() {
    return [](const auto& w) {
      ++functor_test::counts.biextract;
      return w.inner;
    };
  }
  static auto biduplicate() {
    return [](const auto& w) {
      ++functor_test::counts.biduplicate;
      using W = std::remove_cvref_t<decltype(w)>;
      // The whole w becomes the inner value, so the new tag is LiftF2 of the old one while both
      // arguments stay the same.
      return functor_test::Lift<functor_test::LiftF2<typename functor_test::InnerOf<W>::tag>,
                                typename functor_test::InnerOf<W>::a, typename functor_test::InnerOf<W>::b>{w};
    };
  }
};
template <>
struct Data::Bifunctor::Functor::BifunctorComonad<functor_test::LiftT<functor_test::ByBind>>
    : Data::Bifunctor::Functor::BifunctorComonadDefaults<functor_test::LiftT<functor_test::ByBind>> {
  static auto biextract() {
    return BifunctorComonad<functor_test::LiftT<functor_test::ByJoin>>::biextract();
  }
  template <class F>
  static auto biextend(F f) {
    return [f = std::move(f)](const auto& w) {
      ++functor_test::counts.biextend;
      // f receives the Lift itself and returns a plain p value, which is why the result is wrapped
      // again here, unlike in bibind.
      auto q = f(w);
      using Q = decltype(q);
      return functor_test::Lift<platform::TyCon2<Q>, typename platform::TyCon2Of<Q>::first,
                                typename platform::TyCon2Of<Q>::second>{q};
    };
  }
};

namespace functor_test {

using J = LiftT<ByJoin>;
using Bd = LiftT<ByBind>;
using LP = Lift<platform::PairF2, int, char>;
using LCP = Lift<platform::PairF2, char, int>;

static_assert(BF::IsBifunctorMonad<J> && BF::IsBifunctorMonad<Bd>);
static_assert(BF::IsBifunctorComonad<J> && BF::IsBifunctorComonad<Bd>);

TEST(Transformations, MonadDefaults) {
  counts = {};
  LP x{{1, 'a'}};
  // only bireturn and bijoin: bibind f is bijoin after bifmap f
  auto toT = [](const std::pair<int, char>& p) { return Lift<platform::PairF2, char, int>{{p.second, p.first}}; };
  // bifmap first produces a Lift holding a Lift of ('a', 1), then bijoin removes the outer layer.
  // One count on each shows the default took exactly this path.
  auto viaJoin = BF::bibind<J>(toT)(x);
  EXPECT_EQ(viaJoin, (LCP{{'a', 1}}));
  EXPECT_EQ(counts.bifmap, 1);
  EXPECT_EQ(counts.bijoin, 1);
  // only bibind: bijoin is bibind of the identity
  counts = {};
  Lift<LiftF2<platform::PairF2>, int, char> tt{x};
  EXPECT_EQ(BF::bijoin<Bd>()(tt), x);
  EXPECT_EQ(counts.bibind, 1);
}

TEST(Transformations, BiliftMCallsBibindOnceAndBireturnPerValue) {
  counts = {};
  // The swapped pair is wrapped by bireturn inside a single bibind, hence one count of each.
  auto r = BF::biliftM<Bd>(SwapNT{})(LP{{1, 'a'}});
  EXPECT_EQ(r, (LCP{{'a', 1}}));
  EXPECT_EQ(counts.bibind, 1);
  EXPECT_EQ(counts.bireturn, 1);
  // the work happens when the transformation is applied
  counts = {};
  auto lifted = BF::biliftM<J>(SwapNT{});
  // Building the lifted function must not touch any of the methods; the counts begin when it is
  // applied to a value.
  EXPECT_EQ(counts.bireturn + counts.bijoin + counts.bifmap, 0);
  EXPECT_EQ(lifted(LP{{2, 'b'}}), (LCP{{'b', 2}}));
  EXPECT_EQ(counts.bireturn, 1);
}

TEST(Transformations, ComonadDefaultsAndBiliftW) {
  counts = {};
  LP x{{1, 'a'}};
  // only biextract and biduplicate: biextend f is bifmap f after biduplicate
  auto fromT = [](const auto& w) { return SwapNT{}(w.inner); };
  EXPECT_EQ(BF::biextend<J>(fromT)(x), (LCP{{'a', 1}}));
  EXPECT_EQ(counts.biduplicate, 1);
  EXPECT_EQ(counts.bifmap, 1);
  // only biextend: biduplicate is biextend of the identity
  counts = {};
  // The default passes the identity to biextend, so the layer it adds holds x itself.
  EXPECT_EQ(BF::biduplicate<Bd>()(x).inner, x);
  EXPECT_EQ(counts.biextend, 1);
  counts = {};
  // The dual of biliftM: one biextend, inside which biextract takes the pair out before SwapNT
  // swaps it.
  EXPECT_EQ(BF::biliftW<Bd>(SwapNT{})(x), (LCP{{'a', 1}}));
  EXPECT_EQ(counts.biextend, 1);
  EXPECT_EQ(counts.biextract, 1);
}

}  // namespace functor_test
