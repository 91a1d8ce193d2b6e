// Data/UUID/Types/Internal/Package.hpp — the package identifier of nuvial,
// as lifted global names and call-site records carry it (rule:
// docs/packages.md).
//
//   Data::UUID::Types::Internal::packageId();   // "nuvial-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <nuvial/export.hpp>

#include <string>

namespace Data::UUID::Types::Internal {

inline constexpr const char* packageName = "nuvial";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
NUVIAL_API const std::string& packageId();

}  // namespace Data::UUID::Types::Internal
