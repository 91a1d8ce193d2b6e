// The one rule shared by every 32-bit draw made from a 64-bit one.
#include <platform/Random.hpp>

namespace platform::random::detail {

std::uint32_t word32Of(std::uint64_t w) noexcept { return static_cast<std::uint32_t>(w); }

}  // namespace platform::random::detail
