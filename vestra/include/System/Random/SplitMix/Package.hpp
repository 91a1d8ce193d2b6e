// System/Random/SplitMix/Package.hpp — the package identifier of vestra, as
// call-site records carry it (rule: docs/packages.md).
//
//   System::Random::SplitMix::packageId();   // "vestra-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <vestra/export.hpp>

#include <string>

namespace System::Random::SplitMix {

inline constexpr const char* packageName = "vestra";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
VESTRA_API const std::string& packageId();

}  // namespace System::Random::SplitMix
