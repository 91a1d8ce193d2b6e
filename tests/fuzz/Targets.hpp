// The fuzz targets: each feeds one reader or parser of the suite an
// arbitrary byte string. A target must never crash, hang or leak on any
// input; a platform::Error is an expected outcome and is caught inside.
// They are run by libFuzzer (scripts/fuzz) and, on the inputs kept in
// tests/fuzz/inputs/<target>/, by the regression test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace suite_fuzz {

struct Target {
  const char* name;
  void (*run)(std::string_view bytes);
};

/// Every target, by name.
const std::vector<Target>& targets();

}  // namespace suite_fuzz
