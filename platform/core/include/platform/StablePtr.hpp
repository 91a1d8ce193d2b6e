// platform/StablePtr.hpp — a stable handle to a value held by the run-time
// layer: an opaque 64-bit word, 0 for "no value". Arrays store it as is.
//
//   platform::StablePtr p{42};
//
// Thread-safety: a plain value.
#pragma once

#include <compare>
#include <cstdint>

namespace platform {

struct StablePtr {
  std::uint64_t handle = 0;
  friend constexpr bool operator==(StablePtr, StablePtr) noexcept = default;
  friend constexpr auto operator<=>(StablePtr, StablePtr) noexcept = default;
};

}  // namespace platform
