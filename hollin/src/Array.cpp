// Out-of-line parts of the small arrays: their errors and the package
// identifier of the library.
#include <Data/HashMap/Internal/Array.hpp>
#include <Data/HashMap/Internal/Package.hpp>

#include <platform/Package.hpp>


namespace Data::HashMap::Internal {

const std::string& packageId() {
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

}  // namespace Data::HashMap::Internal

namespace Data::HashMap::Internal::Array {

void undefinedElemError() {
  throw platform::Error("Data.HashMap.Internal.Array: Undefined element",
                        platform::CallSite{"error", packageId(), "Data.HashMap.Internal.Array",
                                           "./Data/HashMap/Internal/Array", 437, 17, 437, 22});
}

void arrayError(const char* op, const std::string& what) {
  throw platform::Error(std::string("Data.HashMap.Internal.Array.") + op + ": " + what);
}

}  // namespace Data::HashMap::Internal::Array
