/*
 * Gives the options interface its one out-of-line function, a constant.
 */
#include <platform/RegexOptions.hpp>

namespace platform {

int regexOptionsInterfaceVersion() noexcept { return 2; }

}  // namespace platform
