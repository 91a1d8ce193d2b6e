// Data/HashMap/Internal/Package.hpp — the package identifier of hollin, as
// global names and call-site records carry it (rule: docs/packages.md).
//
//   Data::HashMap::Internal::packageId();   // "hollin-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <hollin/export.hpp>

#include <string>

namespace Data::HashMap::Internal {

inline constexpr const char* packageName = "hollin";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
HOLLIN_API const std::string& packageId();

}  // namespace Data::HashMap::Internal
