// The sentinels of the value-strict interface, with their call-site records.
#include <Data/HashMap/Internal/Package.hpp>
#include <Data/HashMap/Internal/Strict.hpp>

namespace Data::HashMap::Internal::Strict::detail {

namespace {
// The sentinels differ only in text and position, and all throw through `raiseAt`. It uses `line`
// for both start and end, so a span stays on one line: 344, 15, 20 reads as 344:15 to 344:20.
[[noreturn]] void raiseAt(const char* text, int line, int column, int endColumn) {
  throw platform::Error(text, platform::CallSite{"error", packageId(), "Data.HashMap.Internal.Strict",
                                                 "./Data/HashMap/Internal/Strict", line, column, line, endColumn});
}
}  // namespace

// These positions are part of the error's call-site record, independent of where this source puts
// the calls.
void testBottomError() { raiseAt("Data.HashMap.alterF internal error: hit test_bottom", 344, 15, 20); }
void bogusError() { raiseAt("Data.HashMap.alterF internal error: hit bogus#", 347, 12, 17); }
void impossibleAdjustError() { raiseAt("Data.HashMap.alterF internal error: impossible adjust", 350, 20, 25); }

}  // namespace Data::HashMap::Internal::Strict::detail
