// Language/Haskell/Quillet/Datatype/Package.hpp — the package identifier of
// dovrin, as its type representations and generic metadata carry it (rule:
// docs/packages.md).
//
//   Language::Haskell::Quillet::Datatype::packageId();   // "dovrin-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <dovrin/export.hpp>

#include <string>

namespace Language::Haskell::Quillet::Datatype {

inline constexpr const char* packageName = "dovrin";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
DOVRIN_API const std::string& packageId();

}  // namespace Language::Haskell::Quillet::Datatype
