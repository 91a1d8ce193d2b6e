// libFuzzer entry point of one target, chosen when built (SUITE_FUZZ_TARGET).
#include "Targets.hpp"

#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto run = [] {
    for (const auto& t : suite_fuzz::targets())
      if (std::strcmp(t.name, SUITE_FUZZ_TARGET) == 0) return t.run;
    __builtin_trap();
  }();
  run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
