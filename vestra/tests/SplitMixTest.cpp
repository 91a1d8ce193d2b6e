// The 64-bit generator: the reference values, the bit recipes of every
// draw, the bounded and unbounded draws, splitting, text forms and the
// process-wide generator.
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace split_mix_test {

namespace {

namespace SM = System::Random::SplitMix;
using SM::SMGen;
using platform::Integer;

// The multiplicative inverse of an odd word modulo 2^64 (Newton's iteration).
constexpr std::uint64_t inverse(std::uint64_t a) {
  // For odd a the guess x = a is right in three bits. The rounds double that to 6, 12, 24, 48 and
  // 96, so the word is exact after five and the sixth changes nothing.
  std::uint64_t x = a;
  for (int i = 0; i < 6; ++i) x *= 2 - a * x;
  return x;
}
// avalanche64 undone: x ^ (x >> 33) is its own inverse on 64 bits.
constexpr std::uint64_t unavalanche64(std::uint64_t z) {
  // The steps run in the reverse order of the mixing, each multiplication being undone by the
  // inverse of its constant.
  z ^= z >> 33;
  z *= inverse(0xc4ceb9fe1a85ec53ULL);
  z ^= z >> 33;
  z *= inverse(0xff51afd7ed558ccdULL);
  return z ^ (z >> 33);
}
// A generator whose next output is w.
constexpr SMGen yielding(std::uint64_t w) { return SMGen{unavalanche64(w) - 1, 1}; }
// Checked at compile time, since the tests built on yielding mean nothing if this is not a true
// inverse.
static_assert(SM::avalanche64(unavalanche64(0x0123456789abcdefULL)) == 0x0123456789abcdefULL);

// Moves the seed on by n gammas, wrapping, and leaves gamma as it was.
SMGen steps(SMGen g, int n) {
  for (int i = 0; i < n; ++i) g = SM::nextWord64(g).second;
  return g;
}

TEST(SplitMix, ReferenceValues) {
  const SMGen g = SM::mkSMGen(0);
  EXPECT_EQ(g.seed, 0u);
  EXPECT_EQ(g.gamma, 16294208416658607535ULL);
  EXPECT_EQ(g.gamma, SM::oddGamma64(0x9e3779b97f4a7c15ULL));
  auto [w1, g1] = SM::nextWord64(g);
  auto [w2, g2] = SM::nextWord64(g1);
  EXPECT_EQ(w1, 0x9474f0eb06d79fd8ULL);
  EXPECT_EQ(w2, 0xf89e0ce996962508ULL);
  // The seed started at 0, so two steps leave 2 * gamma modulo 2^64.
  EXPECT_EQ(g2, (SMGen{2 * g.gamma, g.gamma}));
  // Zero is a fixed point of the mixing, so a seed plus gamma that wraps to 0 gives the output 0.
  EXPECT_EQ(SM::avalanche64(0), 0u);
}

TEST(SplitMix, GammaFixUp) {
  // A mixed word with few bit changes gets the alternating mask; gamma stays odd.
  for (std::uint64_t z = 0; z < 4096; ++z) {
    const std::uint64_t g = SM::avalancheMix13(z) | 1;
    // The popcount measures how often neighbouring bits differ. For g = 1 it is 1, below 24, so
    // the result is 0xaaaaaaaaaaaaaaab; the mask's lowest bit is 0, which keeps the word odd.
    const std::uint64_t want = std::popcount(g ^ (g >> 1)) < 24 ? g ^ 0xaaaaaaaaaaaaaaaaULL : g;
    ASSERT_EQ(SM::oddGamma64(z), want);
    ASSERT_EQ(SM::oddGamma64(z) & 1, 1u);
  }
}

TEST(SplitMix, EveryDrawTakesBitsOfOneStep) {
  // The last generator is built directly from its fields, so the recipes are also checked away
  // from mkSMGen's seeding.
  for (SMGen g : {SM::mkSMGen(0), SM::mkSMGen(42), SMGen{5, 7}}) {
    auto [w, next] = SM::nextWord64(g);
    // A 32-bit draw takes the low half and drops the high one, still spending a whole step.
    EXPECT_EQ(SM::nextWord32(g), std::make_pair(static_cast<std::uint32_t>(w), next));
    EXPECT_EQ(SM::nextTwoWord32(g),
              std::make_tuple(static_cast<std::uint32_t>(w >> 32), static_cast<std::uint32_t>(w), next));
    EXPECT_EQ(SM::nextInt(g), std::make_pair(static_cast<std::int64_t>(w), next));
    // The shift leaves 53 bits, which a double holds exactly, and the divisor is 2^53. No rounding
    // occurs, so exact comparison is sound.
    EXPECT_EQ(SM::nextDouble(g).first, static_cast<double>(w >> 11) / 9007199254740992.0);
    // The float comes from the low half alone: its upper 24 bits over 2^24.
    EXPECT_EQ(SM::nextFloat(g).first, static_cast<float>((w & 0xffffffffu) >> 8) / 16777216.0f);
    EXPECT_EQ(SM::nextDouble(g).second, next);
    EXPECT_EQ(SM::nextFloat(g).second, next);
  }
}

// Both generators are pure generators of the platform's random-number
// class, drawing as their own word functions do (the 32-bit one's
// genWord32 is one step, not half of a two-step 64-bit draw).
TEST(SplitMix, PlatformRandomGen) {
  namespace R = platform::random;
  namespace SM32 = System::Random::SplitMix32;
  static_assert(R::IsRandomGen<SMGen> && R::IsRandomGen<SM32::SMGen>);
  for (std::uint64_t s : {0ULL, 42ULL}) {
    const SMGen g = SM::mkSMGen(s);
    EXPECT_EQ(R::genWord64(g), SM::nextWord64(g));
    EXPECT_EQ(R::genWord32(g), SM::nextWord32(g));
    const SM32::SMGen h = SM32::mkSMGen(static_cast<std::uint32_t>(s));
    EXPECT_EQ(R::genWord64(h), SM32::nextWord64(h));
    // The 32-bit generator must move by one step here and by two on the line above.
    EXPECT_EQ(R::genWord32(h), SM32::nextWord32(h));
  }
  // through the state adapter: two draws, each from the generator the last left
  const SMGen g = SM::mkSMGen(7);
  const auto [w1, g1] = SM::nextWord64(g);
  const auto [w2, g2] = SM::nextWord64(g1);
  using St = platform::StateF<SMGen>;
  // The program draws a, then b from the state that a left, and returns their xor along with the
  // final generator.
  const auto [ws, end] = R::runStateGen(g, [](const R::StateGenM<SMGen>& h) {
    return platform::bind(R::uniformWord64<St>(h), [h](std::uint64_t a) {
      return platform::fmap([a](std::uint64_t b) { return a ^ b; }, R::uniformWord64<St>(h));
    });
  });
  EXPECT_EQ(ws, w1 ^ w2);
  // Xor does not show which word came first, but the end state proves that exactly two steps were
  // taken.
  EXPECT_EQ(end, g2);
}

TEST(SplitMix, FloatingDrawsStayBelowOne) {
  const SMGen top = yielding(~std::uint64_t{0});
  EXPECT_EQ(SM::nextWord64(top).first, ~std::uint64_t{0});
  // All ones shifted right by 11 is 2^53 - 1, which scales to the largest double below 1.
  EXPECT_EQ(SM::nextDouble(top).first, 1.0 - 0x1.0p-53);
  EXPECT_EQ(SM::nextFloat(top).first, 1.0f - 0x1.0p-24f);
  EXPECT_EQ(SM::nextDouble(yielding(0)).first, 0.0);
  // The low half is 0xff, which the shift by 8 clears; the ones in the high half must have no
  // effect.
  EXPECT_EQ(SM::nextFloat(yielding(0xffffffff000000ffULL)).first, 0.0f);
}

TEST(SplitMix, SeedingAndSplitting) {
  // Gamma 4 is made odd by setting its lowest bit, while the 5 on the next line is kept as it is.
  EXPECT_EQ(SM::seedSMGen(7, 4), (SMGen{7, 5}));
  EXPECT_EQ(SM::seedSMGen(7, 5), (SMGen{7, 5}));
  EXPECT_EQ(SM::seedSMGen_({7, 4}), (SMGen{7, 5}));
  EXPECT_EQ(SM::unseedSMGen(SM::seedSMGen(7, 4)), std::make_pair(std::uint64_t{7}, std::uint64_t{5}));
  const SMGen g = SM::mkSMGen(99);
  auto [a, b] = SM::splitSMGen(g);
  // One half of the split continues the parent two steps on, so drawing from the parent again
  // would repeat outputs that the split has used.
  EXPECT_EQ(a, steps(g, 2));
  EXPECT_EQ(b, (SMGen{SM::avalanche64(g.seed + g.gamma), SM::oddGamma64(g.seed + 2 * g.gamma)}));
}

TEST(SplitMix, BoundedDraws) {
  const SMGen g = SM::mkSMGen(3);
  // range 0 in the 64-bit form: mask 0, exactly one step
  EXPECT_EQ(SM::bitmaskWithRejection64_(0, g), std::make_pair(std::uint64_t{0}, steps(g, 1)));
  EXPECT_EQ(SM::bitmaskWithRejection64(1, g), std::make_pair(std::uint64_t{0}, steps(g, 1)));
  // range 0 in the 32-bit form: mask 1, steps until an output's lowest bit is 0
  for (std::uint64_t s = 0; s < 64; ++s) {
    SMGen h = SM::mkSMGen(s), want = h;
    for (;;) {
      auto [w, next] = SM::nextWord64(want);
      want = next;
      if ((w & 1) == 0) break;
    }
    // Comparing the generator as well as the value checks that every rejected output cost exactly
    // one step.
    ASSERT_EQ(SM::bitmaskWithRejection32_(0, h), std::make_pair(std::uint32_t{0}, want));
    ASSERT_EQ(SM::bitmaskWithRejection32(1, h), std::make_pair(std::uint32_t{0}, want));
  }
  // full ranges never reject
  EXPECT_EQ(SM::bitmaskWithRejection64_(~std::uint64_t{0}, g), SM::nextWord64(g));
  EXPECT_EQ(SM::bitmaskWithRejection32_(0xffffffffu, g), SM::nextWord32(g));
  // The bounds cover different rejection rates. Bound 2 rejects nothing; 1000 masks to 1023 and
  // redraws 24 of the 1024 values; the last needs all 64 bits and rejects almost half.
  for (std::uint64_t n : {2ULL, 3ULL, 6ULL, 1000ULL, (1ULL << 40) + 1, 0x8000000000000001ULL}) {
    SMGen h = g;
    for (int i = 0; i < 200; ++i) {
      auto [v, next] = SM::bitmaskWithRejection64(n, h);
      ASSERT_LT(v, n);
      h = next;
      // Setting bit 1 keeps the truncated bound at 2 or more: 2^40 + 1 truncates to 1 and becomes
      // 3. A bound of 0 would raise.
      auto [u, next32] = SM::bitmaskWithRejection32(static_cast<std::uint32_t>(n | 2), h);
      ASSERT_LT(u, static_cast<std::uint32_t>(n | 2));
      h = next32;
    }
  }
}

TEST(SplitMix, ZeroBoundRaisesWithCallSite) {
  struct Case {
    int width;
    const char* text;
    int line;
  };
  // The two forms report different lines but share the column and module checked below.
  for (const Case& c : {Case{32, "bitmaskWithRejection32 0", 294}, Case{64, "bitmaskWithRejection64 0", 308}}) {
    try {
      if (c.width == 32)
        SM::bitmaskWithRejection32(0, SM::mkSMGen(0));
      else
        SM::bitmaskWithRejection64(0, SM::mkSMGen(0));
      // Reached only when the call returns without raising. An exception of another type would
      // escape the handler and be reported by the test framework.
      ADD_FAILURE() << c.text;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), c.text);
      ASSERT_TRUE(e.callSite());
      EXPECT_EQ(e.callSite()->module, "System.Random.SplitMix");
      EXPECT_EQ(e.callSite()->line, c.line);
      EXPECT_EQ(e.callSite()->column, 28);
      // Searching backwards from position 0 can match only at the start, so this is a prefix test
      // and whatever follows the last hyphen is free.
      EXPECT_EQ(e.callSite()->package.rfind("vestra-0.1.0.0-", 0), 0u);
    }
  }
}

TEST(SplitMix, UnboundedDraws) {
  const SMGen g = SM::mkSMGen(11);
  EXPECT_EQ(SM::nextInteger(5, 5, g), std::make_pair(Integer(5), g));
  EXPECT_EQ(SM::nextInteger(9, 3, g), SM::nextInteger(3, 9, g));
  // One digit: the same draw as the bounded one of that range.
  for (std::uint64_t d : {1ULL, 2ULL, 6ULL, 1000ULL, 0x7fffffffffffffffULL}) {
    auto [v, next] = SM::bitmaskWithRejection64_(d, g);
    // The draw is made on the difference d and the lower bound is added back, so both calls must
    // also end in the same generator.
    EXPECT_EQ(SM::nextInteger(Integer(-7), Integer(-7) + Integer(d), g),
              std::make_pair(Integer(-7) + Integer(v), next));
  }
  // A difference of 2^64 - 1: one word per candidate, all ones, never rejected.
  const Integer big = Integer(~std::uint64_t{0});
  EXPECT_EQ(SM::nextInteger(0, big, g), std::make_pair(Integer(SM::nextWord64(g).first), steps(g, 1)));
  // A difference of exactly 2^64: two words per candidate, the first masked to its lowest bit.
  const Integer two64 = big + Integer(1);
  SMGen h = g;
  Integer want;
  for (;;) {
    auto [hi, h1] = SM::nextWord64(h);
    auto [lo, h2] = SM::nextWord64(h1);
    h = h2;
    // The sum can exceed 64 bits, hence the Integer arithmetic. A candidate with the high bit set
    // is kept only when lo is 0.
    want = Integer::shiftLeft(Integer(hi & 1), 64) + Integer(lo);
    if (want <= two64) break;
  }
  // The bounds -1 and 2^64 - 1 are exactly 2^64 apart, so the expected value is the accepted
  // candidate moved down by one.
  EXPECT_EQ(SM::nextInteger(Integer(-1), two64 - Integer(1), g), std::make_pair(want - Integer(1), h));
  // Wide ranges of either sign stay inside their bounds.
  const Integer lo = -Integer::pow(10, 40), hi = Integer::pow(10, 30);
  h = g;
  for (int i = 0; i < 100; ++i) {
    // The larger bound is passed first on purpose. The difference of about 10^40 needs 133 bits,
    // hence three words per candidate.
    auto [v, next] = SM::nextInteger(hi, lo, h);
    ASSERT_TRUE(v >= lo && v <= hi);
    h = next;
  }
}

TEST(SplitMix, TextForms) {
  EXPECT_EQ(platform::show(SM::mkSMGen(0)), "SMGen 0 16294208416658607535");
  std::string at11;
  // Precedence 11 is that of a function argument, where a constructor with fields needs
  // parentheses.
  platform::showsPrec(at11, 11, SMGen{1, 3});
  EXPECT_EQ(at11, "(SMGen 1 3)");
  EXPECT_EQ(platform::show(std::vector<SMGen>{{1, 3}, {5, 7}}), "[SMGen 1 3,SMGen 5 7]");

  EXPECT_EQ(platform::read<SMGen>(platform::show(SM::mkSMGen(0))), SM::mkSMGen(0));
  EXPECT_FALSE(platform::readMaybe<SMGen>("SMGen 1 2"));
  EXPECT_EQ(platform::read<SMGen>(" ( SMGen 1 3 ) "), (SMGen{1, 3}));
  // The number is 2^64 + 1, so the seed wraps to 1 instead of failing to parse.
  EXPECT_EQ(platform::read<SMGen>("SMGen 18446744073709551617 3"), (SMGen{1, 3}));
  EXPECT_EQ(platform::read<SMGen>("SMGen (-1) 3"), (SMGen{~std::uint64_t{0}, 3}));
  // A negative field is accepted only in parentheses, as on the line above.
  EXPECT_FALSE(platform::readMaybe<SMGen>("SMGen -1 3"));
  EXPECT_FALSE(platform::readMaybe<SMGen>("SMGenn 1 3"));
  EXPECT_EQ(platform::read<std::vector<SMGen>>("[SMGen 1 3, (SMGen 5 7)]"), (std::vector<SMGen>{{1, 3}, {5, 7}}));

  EXPECT_TRUE(platform::readsPrec<SMGen>(11, U"SMGen 1 3").empty());
  auto paren = platform::readsPrec<SMGen>(11, U"(SMGen 1 3) rest");
  // Stops the test before paren[0] is read from an empty result.
  ASSERT_EQ(paren.size(), 1u);
  EXPECT_EQ(paren[0].first, (SMGen{1, 3}));
  // The unread text comes back untouched, with its leading space.
  EXPECT_EQ(paren[0].second, U" rest");
}

TEST(SplitMix, ProcessWideGenerator) {
  const SMGen fresh = SM::initSMGen();
  EXPECT_EQ(fresh.gamma & 1, 1u);
  std::mutex m;
  std::set<std::pair<std::uint64_t, std::uint64_t>> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      std::vector<SMGen> mine;
      // Drawing happens outside the lock, so the eight threads really compete for the shared
      // generator.
      for (int i = 0; i < 500; ++i) mine.push_back(SM::newSMGen());
      std::lock_guard lock(m);
      for (const SMGen& g : mine) seen.insert(SM::unseedSMGen(g));
    });
  // Joining every thread first is what allows seen to be read below without the mutex.
  for (auto& t : threads) t.join();
  // A set drops duplicates, so one pair handed out twice would leave fewer than 4000 entries.
  EXPECT_EQ(seen.size(), 8u * 500u);
  for (const auto& [s, gamma] : seen) ASSERT_EQ(gamma & 1, 1u);
}

}  // namespace

}  // namespace split_mix_test
