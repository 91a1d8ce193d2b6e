#include <platform/RegexOptions.hpp>

namespace platform {

int regexOptionsInterfaceVersion() noexcept { return 1; }

}  // namespace platform
