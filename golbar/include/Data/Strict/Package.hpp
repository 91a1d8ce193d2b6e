// Data/Strict/Package.hpp — the package identifier of golbar, as call-site
// records and type representations carry it (rule: docs/packages.md).
//
//   Data::Strict::packageId();   // "golbar-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <golbar/export.hpp>

#include <string>

namespace Data::Strict {

inline constexpr const char* packageName = "golbar";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
GOLBAR_API const std::string& packageId();

}  // namespace Data::Strict
