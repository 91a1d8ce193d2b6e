// Text/Regex/ZOVI/Package.hpp — the package identifier of ostrel, as the
// call-site records of its errors carry it (rule: docs/packages.md).
//
//   Text::Regex::ZOVI::packageId();   // "ostrel-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant computed on first use.
#pragma once

#include <ostrel/export.hpp>

#include <string>

namespace Text::Regex::ZOVI {

inline constexpr const char* packageName = "ostrel";
inline constexpr const char* packageVersion = "0.1.0.0";

/// "<name>-<version>-<build hash>".
OSTREL_API const std::string& packageId();

}  // namespace Text::Regex::ZOVI
