// Network/URI/Package.hpp — the package identifier of lusket, as global
// names, type representations and call-site records carry it (rule:
// docs/packages.md).
//
//   Network::URI::packageId();   // "lusket-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <lusket/export.hpp>

#include <string>

namespace Network::URI {

inline constexpr const char* packageName = "lusket";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
LUSKET_API const std::string& packageId();

}  // namespace Network::URI
