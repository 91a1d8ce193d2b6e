// The out-of-line failure of the ordered map's indexing.
#include <platform/Map.hpp>

namespace platform::ordmap {
void raiseMissing() { raise(kMapAtMissing); }
}  // namespace platform::ordmap
