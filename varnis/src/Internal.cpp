// The out-of-line part of Varnis/Internal.hpp.
#include <Varnis/Internal.hpp>

#include <platform/Error.hpp>
#include <platform/Package.hpp>

namespace Varnis::Internal {

const std::string& packageId() {
  // Built once on the first call and kept until exit, so the returned reference stays valid.
  static const std::string id = platform::packageIdentifier("varnis", "0.1.0.0");
  return id;
}

void raiseZero() {
  // The call site is fixed here, so the error names the same place whichever C++ code raised it.
  platform::raise("zero", platform::CallSite("error", packageId(), "Data.Functor.Plus", "src/Data/Functor/Plus.hs", 128, 10,
                                             128, 15));
}

void absurdV1() { platform::raise("Varnis: an operation reached a value of V1, which has no values"); }

}  // namespace Varnis::Internal
