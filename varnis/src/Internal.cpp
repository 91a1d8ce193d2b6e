// The out-of-line part of Varnis/Internal.hpp.
#include <Varnis/Internal.hpp>

#include <platform/Error.hpp>

namespace Varnis::Internal {

void absurdV1() { platform::raise("Varnis: an operation reached a value of V1, which has no values"); }

}  // namespace Varnis::Internal
