// The 32-bit generator: what differs from the 64-bit one.
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace split_mix32_test {

namespace {

namespace SM32 = System::Random::SplitMix32;
using SM32::SMGen;
using platform::Integer;

// Newton's iteration for the inverse of an odd a modulo 2^32; an even a has no inverse. The first
// guess x = a is already right in its low three bits, because an odd square is 1 modulo 8, and
// each round doubles the correct bits: 3, 6, 12, 24, 48. The unsigned arithmetic wraps, as the
// modulus needs.
constexpr std::uint32_t inverse(std::uint32_t a) {
  std::uint32_t x = a;
  for (int i = 0; i < 5; ++i) x *= 2 - a * x;
  return x;
}
// avalanche32 undone (x ^ (x >> 13) is undone by x ^ (x >> 13) ^ (x >> 26)).
constexpr std::uint32_t unavalanche32(std::uint32_t z) {
  // Undoes the last mixing step first. A shift by 16 is half the word, so applying the same step
  // twice restores z.
  z ^= z >> 16;
  z *= inverse(0xc2b2ae35U);
  // Two terms are enough here because a third would shift by 39, past the 32 bits of the word.
  z ^= (z >> 13) ^ (z >> 26);
  z *= inverse(0x85ebca6bU);
  return z ^ (z >> 16);
}
// A step adds gamma to the seed and mixes the sum, so with gamma 1 the seed is one less than the
// word that mixes to w. For a preimage of 0 the subtraction wraps to all ones and the step wraps
// back.
constexpr SMGen yielding(std::uint32_t w) { return SMGen{unavalanche32(w) - 1, 1}; }
static_assert(SM32::avalanche32(unavalanche32(0x89abcdefU)) == 0x89abcdefU);

// Discards the outputs and keeps the state, so tests can check how many steps a draw used. With n
// = 0 it returns g unchanged.
SMGen steps(SMGen g, int n) {
  for (int i = 0; i < n; ++i) g = SM32::nextWord32(g).second;
  return g;
}

TEST(SplitMix32, ReferenceValues) {
  const SMGen g = SM32::mkSMGen(0);
  EXPECT_EQ(g.seed, 0u);
  EXPECT_EQ(g.gamma, 0x7452d6d9u);
  auto [w1, g1] = SM32::nextWord32(g);
  auto [w2, g2] = SM32::nextWord32(g1);
  EXPECT_EQ(w1, 0xa937c296u);
  EXPECT_EQ(w2, 0xbc48f3b1u);
  // A 64-bit draw costs two steps here, with the first output as the high half. Swapping the
  // halves would keep the final state but change the value.
  EXPECT_EQ(SM32::nextWord64(g), std::make_pair((std::uint64_t{w1} << 32) | w2, g2));
  EXPECT_EQ(SM32::nextTwoWord32(g), std::make_tuple(w1, w2, g2));
  // The top bit of w1 is set, so this also pins the reading of the 64 bits as a negative number.
  EXPECT_EQ(SM32::nextInt(g), std::make_pair(static_cast<std::int64_t>((std::uint64_t{w1} << 32) | w2), g2));
}

TEST(SplitMix32, FloatingDraws) {
  const SMGen top = yielding(0xffffffffu);
  // The float keeps the top 24 bits: 0xffffffff >> 8 is 2^24 - 1, which scales to the largest
  // float below 1.
  EXPECT_EQ(SM32::nextFloat(top), std::make_pair(1.0f - 0x1.0p-24f, steps(top, 1)));
  EXPECT_EQ(SM32::nextFloat(yielding(0xff)).first, 0.0f);
  // nextDouble takes two steps: with gamma 0 (the aggregate stores it as
  // given) both outputs are all ones.
  const SMGen both{unavalanche32(0xffffffffu), 0};
  // A zero gamma leaves the seed in place, so the preimage is stored without the minus one that
  // yielding needs.
  EXPECT_EQ(SM32::nextWord64(both).first, ~std::uint64_t{0});
  EXPECT_EQ(SM32::nextDouble(both).first, 1.0 - 0x1.0p-53);
  const SMGen g = SM32::mkSMGen(5);
  auto [w, next] = SM32::nextWord64(g);
  EXPECT_EQ(SM32::nextDouble(g), std::make_pair(static_cast<double>(w >> 11) * 0x1.0p-53, next));
}

TEST(SplitMix32, SplittingAndSeeding) {
  const SMGen g = SM32::mkSMGen(1234);
  auto [a, b] = SM32::splitSMGen(g);
  // The first half of a split is the parent moved on by two steps; the other half takes its seed
  // from the first step and its gamma from the second.
  EXPECT_EQ(a, steps(g, 2));
  EXPECT_EQ(b, (SMGen{SM32::avalanche32(g.seed + g.gamma),
                      SM32::oddGamma32(static_cast<std::uint32_t>(g.seed + 2 * g.gamma))}));
  // The even gamma 4 has its lowest bit set and is stored as 5, which is also what unseeding
  // returns.
  EXPECT_EQ(SM32::seedSMGen(7, 4), (SMGen{7, 5}));
  EXPECT_EQ(SM32::unseedSMGen(SM32::seedSMGen_({7, 4})), std::make_pair(7u, 5u));
}

TEST(SplitMix32, BoundedDraws) {
  for (std::uint32_t s = 0; s < 64; ++s) {
    const SMGen h = SM32::mkSMGen(s);
    SMGen one = h, pair = h;
    for (;;) {  // single steps until an even output
      auto [w, next] = SM32::nextWord32(one);
      one = next;
      if ((w & 1) == 0) break;
    }
    for (;;) {  // pairs of steps until the second output of a pair is even
      auto [w, next] = SM32::nextWord64(pair);
      pair = next;
      if ((w & 1) == 0) break;
    }
    // The form with the underscore takes an inclusive maximum and the other an exclusive bound, so
    // 0 here and 1 on the next line ask for the same draw.
    ASSERT_EQ(SM32::bitmaskWithRejection32_(0, h), std::make_pair(0u, one));
    ASSERT_EQ(SM32::bitmaskWithRejection32(1, h), std::make_pair(0u, one));
    // The low half of a 64-bit draw is the second output, so a rejection costs two steps.
    ASSERT_EQ(SM32::bitmaskWithRejection64_(0, h), std::make_pair(std::uint64_t{0}, pair));
    ASSERT_EQ(SM32::bitmaskWithRejection64(1, h), std::make_pair(std::uint64_t{0}, pair));
  }
  const SMGen g = SM32::mkSMGen(8);
  EXPECT_EQ(SM32::bitmaskWithRejection32_(0xffffffffu, g), SM32::nextWord32(g));
  EXPECT_EQ(SM32::bitmaskWithRejection64_(~std::uint64_t{0}, g), SM32::nextWord64(g));
  SMGen h = g;
  for (int i = 0; i < 300; ++i) {
    // Bound 7 means a maximum of 6 and a three-bit mask, so only the masked value 7 is drawn
    // again.
    auto [v, n1] = SM32::bitmaskWithRejection32(7, h);
    auto [u, n2] = SM32::bitmaskWithRejection64((1ULL << 33) + 1, n1);
    ASSERT_LT(v, 7u);
    ASSERT_LT(u, (1ULL << 33) + 1);
    h = n2;
  }
}

TEST(SplitMix32, ZeroBoundRaisesWithCallSite) {
  try {
    SM32::bitmaskWithRejection32(0, SM32::mkSMGen(0));
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "bitmaskWithRejection32 0");
    // The assertion leaves the test when there is no call site, before the lines below dereference
    // it.
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->module, "System.Random.SplitMix32");
    EXPECT_EQ(std::make_pair(e.callSite()->line, e.callSite()->column), std::make_pair(276, 28));
  }
  try {
    SM32::bitmaskWithRejection64(0, SM32::mkSMGen(0));
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "bitmaskWithRejection64 0");
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(std::make_pair(e.callSite()->line, e.callSite()->column), std::make_pair(289, 28));
  }
}

TEST(SplitMix32, UnboundedDrawsUseThirtyTwoBitDigits) {
  const SMGen g = SM32::mkSMGen(21);
  // Equal bounds leave one possible value, so the generator comes back unmoved.
  EXPECT_EQ(SM32::nextInteger(4, 4, g), std::make_pair(Integer(4), g));
  EXPECT_EQ(SM32::nextInteger(9, -3, g), SM32::nextInteger(-3, 9, g));
  // 2^32 - 1: one output per candidate, never rejected.
  EXPECT_EQ(SM32::nextInteger(0, Integer(0xffffffffu), g),
            std::make_pair(Integer(SM32::nextWord32(g).first), steps(g, 1)));
  // 2^32: two outputs per candidate, the first masked to its lowest bit.
  SMGen h = g;
  Integer want;
  for (;;) {
    auto [hi, h1] = SM32::nextWord32(h);
    auto [lo, h2] = SM32::nextWord32(h1);
    h = h2;
    // The masked pair spans 33 bits. A clear high bit is accepted, while a set one passes only
    // when lo is 0, giving exactly 2^32.
    want = Integer(std::uint64_t{hi & 1u} << 32 | lo);
    if (want <= Integer(1ULL << 32)) break;
  }
  EXPECT_EQ(SM32::nextInteger(0, Integer(1ULL << 32), g), std::make_pair(want, h));
  // Three digits.
  const Integer top = Integer::pow(2, 70);
  h = g;
  for (int i = 0; i < 50; ++i) {
    // The top digit of 2^70 is 2^(70 - 64) = 64, above two full 32-bit digits.
    auto [v, next] = SM32::nextInteger(0, top, h);
    ASSERT_TRUE(v >= Integer(0) && v <= top);
    h = next;
  }
}

TEST(SplitMix32, TextForms) {
  EXPECT_EQ(platform::show(SMGen{1, 3}), "SMGen 1 3");
  std::string at11;
  platform::showsPrec(at11, 11, SMGen{1, 3});
  EXPECT_EQ(at11, "(SMGen 1 3)");
  // 4294967299 is 2^32 + 3, so the seed wraps to 3.
  EXPECT_EQ(platform::read<SMGen>("SMGen 4294967299 3"), (SMGen{3, 3}));
  EXPECT_FALSE(platform::readMaybe<SMGen>("SMGen 1 2"));
  EXPECT_TRUE(platform::readsPrec<SMGen>(11, U"SMGen 1 3").empty());
  EXPECT_EQ(platform::read<SMGen>(platform::show(SM32::mkSMGen(9))), SM32::mkSMGen(9));
}

TEST(SplitMix32, ProcessWideGenerator) {
  EXPECT_EQ(SM32::initSMGen().gamma & 1, 1u);
  std::mutex m;
  std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      // Each thread gathers its generators locally and locks only to merge them, so the calls to
      // newSMGen can overlap.
      std::vector<SMGen> mine;
      for (int i = 0; i < 200; ++i) mine.push_back(SM32::newSMGen());
      std::lock_guard lock(m);
      for (const SMGen& g : mine) seen.insert(SM32::unseedSMGen(g));
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(seen.size(), 8u * 200u);
}

}  // namespace

}  // namespace split_mix32_test
