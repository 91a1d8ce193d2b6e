// Data/Text/Short/Package.hpp — the package identifier of quenby, as global
// names and call-site records carry it (rule: docs/packages.md).
//
//   Data::Text::Short::Internal::packageId();   // "quenby-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <quenby/export.hpp>

#include <string>

namespace Data::Text::Short::Internal {

inline constexpr const char* packageName = "quenby";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
QUENBY_API const std::string& packageId();

}  // namespace Data::Text::Short::Internal
