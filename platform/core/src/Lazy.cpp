#include <platform/Error.hpp>
#include <platform/Lazy.hpp>

namespace platform::detail {

void throwLazyLoop() { throw Error("<<loop>>"); }

}  // namespace platform::detail
