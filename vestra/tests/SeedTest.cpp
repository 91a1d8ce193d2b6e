// The system seed source: the device, a short read, no device, the fold.
#include <System/Random/SplitMix/Init.hpp>
#include <System/Random/SplitMix32.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace seed_test {

namespace {

TEST(Seed, DeviceGivesIndependentWords) {
  // Two equal 64-bit reads of the device would be a one-in-2^64 event.
  const std::uint64_t a = System::Random::SplitMix::Init::initialSeed();
  const std::uint64_t b = System::Random::SplitMix::Init::initialSeed();
  EXPECT_NE(a, b);
  EXPECT_NE(splitmix_init_from("/dev/urandom"), splitmix_init_from("/dev/urandom"));
}

TEST(Seed, ShortReadGivesTheFixedWord) {
  char path[] = "/tmp/vestra-seed-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "1234567", 7), 7);  // one byte short
  close(fd);
  EXPECT_EQ(splitmix_init_from(path), 0xfeed1000u);
  EXPECT_EQ(splitmix_init_from(path), 0xfeed1000u);
  std::FILE* f = std::fopen(path, "w");  // now empty
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(splitmix_init_from(path), 0xfeed1000u);
  std::remove(path);
}

TEST(Seed, NoDeviceMixesTimeClockAndProcess) {
  const std::uint64_t s = splitmix_init_from("/nonexistent/vestra-device");
  // The high half is the process id xor the clock's bits 16 and up (a test
  // process has used far less than 2^16 seconds of processor time).
  const std::uint64_t high = s >> 32;
  EXPECT_LT(high ^ static_cast<std::uint32_t>(getpid()), 1u << 16);
  EXPECT_NE(s, 0xfeed1000u);
}

TEST(Seed, TimeMixTable) {
  struct Case {
    std::uint64_t sec, usec, clk;
    std::uint32_t pid;
    std::uint64_t want;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {1700000000, 123456, 0, 0, 1700000000u ^ 123456u},
      {0, 0, 1, 0, 0x10000},
      {0, 0, 0, 0x1234, 0x123400000000ULL},
      // a failed clock (all ones) shifted left by 16; bits shifted out are lost
      {0, 0, ~std::uint64_t{0}, 0, 0xffffffffffff0000ULL},
      {0, 0, 0, 0xffffffffu, 0xffffffff00000000ULL},
      {5, 5, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(splitmix_time_mix(c.sec, c.usec, c.clk, c.pid), c.want) << c.sec;
}

TEST(Seed, FoldToThirtyTwoBits) {
  namespace SM32 = System::Random::SplitMix32;
  EXPECT_EQ(SM32::detail::foldSeed(0x1234567812345678ULL), 0u);
  EXPECT_EQ(SM32::detail::foldSeed(0x00000001ffffffffULL), 0xfffffffeu);
  EXPECT_EQ(SM32::mkSMGen(SM32::detail::foldSeed(0xabcdabcdabcdabcdULL)), SM32::mkSMGen(0));
}

}  // namespace

}  // namespace seed_test
