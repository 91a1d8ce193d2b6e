// Every input kept under tests/fuzz/inputs/<target>/ (those the fuzzers
// found and the hostile texts of past faults) runs through its target.
#include "Targets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(FuzzInputs, EveryKeptInputRunsThroughItsTarget) {
  const std::filesystem::path root = SUITE_FUZZ_INPUTS;
  for (const auto& t : suite_fuzz::targets()) {
    const auto dir = root / t.name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(f.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(f.path().string());
      t.run(bytes);
    }
  }
}

}  // namespace
