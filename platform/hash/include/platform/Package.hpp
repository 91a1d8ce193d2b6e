// platform/Package.hpp — the package identifier of a library, by the rule
// of docs/packages.md: "<library>-<version>-<build hash>", the build hash
// being `hashBytes` at `defaultSalt` of the UTF-8 text "<library>-<version>"
// as 16 lower-case hexadecimal digits.
//
//   platform::packageIdentifier("nuvial", "0.1.0.0");   // "nuvial-0.1.0.0-" and 16 hex digits
//
// A library keeps its own identifier as a constant made on first use.
// Thread-safety: a pure function.
#pragma once

#include <platform_hash/export.hpp>

#include <string>
#include <string_view>

namespace platform {

PLATFORM_HASH_API std::string packageIdentifier(std::string_view library, std::string_view version);

}  // namespace platform
