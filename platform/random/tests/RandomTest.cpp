// The random-number classes over a counting pure generator and a logging
// stateful one.
#include <platform/Random.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A pure generator whose n-th draw is n * 0x100000001 (low and high halves differ).
struct Counter {
  // The count of draws already taken, so a generator starting at 0 gives 1 * 0x100000001 first.
  std::uint64_t n = 0;
  friend bool operator==(const Counter&, const Counter&) = default;
};

// A stateful generator in the identity monad: draws from a shared log in order.
struct Logged {
  // Copies of a generator share this log, so draws made through a copy held by a continuation are
  // still recorded in the one sequence. It must point to a vector before the first draw.
  std::shared_ptr<std::vector<std::uint64_t>> drawn;
};

// A type drawn from two words: (first, second).
struct Two {
  std::uint64_t a, b;
  friend bool operator==(const Two&, const Two&) = default;
};

}  // namespace

template <>
struct platform::random::RandomGen<Counter> : platform::random::RandomGenDefaults<Counter> {
  static std::pair<std::uint64_t, Counter> genWord64(const Counter& g) {
    // The argument stays unchanged and the successor is returned beside the word. While n + 1 fits
    // in 32 bits, the product holds it in both halves: n = 4 gives 0x500000005.
    return {(g.n + 1) * 0x100000001ULL, Counter{g.n + 1}};
  }
};
template <>
struct platform::random::StatefulGen<Logged, platform::IdentityF>
    : platform::random::StatefulGenDefaults<Logged, platform::IdentityF> {
  static platform::Identity<std::uint64_t> uniformWord64(const Logged& g) {
    // The size is read before the push, so an empty log yields 0xa0 and the next draw 0xa1.
    const std::uint64_t w = 0xa0 + g.drawn->size();
    g.drawn->push_back(w);
    return {w};
  }
};
template <>
struct platform::random::Uniform<Two> {
  template <class M, class Gen>
  static platform::Ap<M, Two> uniformM(const Gen& g) {
    // Nesting the second draw inside the continuation of the first fixes the order: a is drawn
    // before b in whatever monad M is. The lambda holds g by value because a monad such as state
    // may run it after this call has returned and the reference is gone.
    return platform::Monad<M>::bind(platform::random::uniformWord64<M>(g), [g](std::uint64_t a) {
      return platform::Functor<M>::fmap([a](std::uint64_t b) { return Two{a, b}; },
                                        platform::random::uniformWord64<M>(g));
    });
  }
};
template <>
struct platform::random::Random<Two> : platform::random::RandomByUniform<Two> {
  template <class G>
  static std::pair<Two, G> randomR(const std::pair<Two, Two>&, const G& g) {
    // The bounds are ignored, so a ranged draw equals an unranged one from the same generator.
    return random(g);
  }
};

namespace {

using namespace platform::random;

TEST(Random, PureGeneratorAndStateAdapter) {
  EXPECT_EQ(genWord64(Counter{}), std::make_pair(std::uint64_t{0x100000001ULL}, Counter{1}));
  // The fifth word is 0x500000005, whose low half is 5; a 32-bit draw still uses up one whole
  // step.
  EXPECT_EQ(genWord32(Counter{4}), std::make_pair(std::uint32_t{5}, Counter{5}));
  auto [w, g] = runStateGen(Counter{}, [](const StateGenM<Counter>& h) {
    return platform::Monad<platform::StateF<Counter>>::bind(
        uniformWord64<platform::StateF<Counter>>(h),
        [h](std::uint64_t a) {
          return platform::Functor<platform::StateF<Counter>>::fmap(
              [a](std::uint32_t b) { return a + b; }, uniformWord32<platform::StateF<Counter>>(h));
        });
  });
  // The first draw contributes 0x100000001 and the second, cut to 32 bits, contributes 2.
  EXPECT_EQ(w, 0x100000001ULL + 2);
  EXPECT_EQ(g, Counter{2});
  EXPECT_EQ(runStateGen_(Counter{7}, [](const StateGenM<Counter>& h) {
              return uniformWord64<platform::StateF<Counter>>(h);
            }),
            8 * 0x100000001ULL);
}

TEST(Random, UniformInAnyMonad) {
  Logged gen{std::make_shared<std::vector<std::uint64_t>>()};
  const platform::Identity<Two> t = uniformM<Two, platform::IdentityF>(gen);
  EXPECT_EQ(t.runIdentity, (Two{0xa0, 0xa1}));
  EXPECT_EQ(*gen.drawn, (std::vector<std::uint64_t>{0xa0, 0xa1}));
  // The third draw on the same log, after the two made for t.
  EXPECT_EQ(uniformWord32<platform::IdentityF>(gen).runIdentity, 0xa2u);
}

TEST(Random, RandomAndEndlessSequences) {
  const Counter g{10};
  const auto [t, next] = random<Two>(g);
  EXPECT_EQ(t, (Two{11 * 0x100000001ULL, 12 * 0x100000001ULL}));
  EXPECT_EQ(next, Counter{12});
  // Even a reversed range gives the plain draw.
  EXPECT_EQ(randomR(std::pair<Two, Two>{{9, 9}, {1, 1}}, g), random<Two>(g));

  const Endless<Two, Counter> xs = randoms<Two>(g);
  EXPECT_EQ(xs.state(), g);  // nothing drawn yet
  EXPECT_EQ(xs.head(), t);
  EXPECT_EQ(xs.tail().head(), random<Two>(next).first);
  const std::vector<Two> three = xs.take(3);
  ASSERT_EQ(three.size(), 3u);
  // Each element takes two draws, so the element at index 2 starts from 10 + 2 * 2 = 14.
  EXPECT_EQ(three[2], random<Two>(Counter{14}).first);
  EXPECT_TRUE(xs.take(0).empty());
  // A negative count gives an empty prefix, just as zero does.
  EXPECT_TRUE(xs.take(-1).empty());
  EXPECT_EQ(randomRs(std::pair<Two, Two>{{0, 0}, {0, 0}}, g).take(3), three);
  auto [first, rest] = xs.uncons();
  EXPECT_EQ(first, t);
  EXPECT_EQ(rest.state(), next);
  // a long prefix runs in constant stack and keeps nothing behind
  EXPECT_EQ(xs.take(100000).back(), random<Two>(Counter{10 + 2 * 99999}).first);
}

}  // namespace
