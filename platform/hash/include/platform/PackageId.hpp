// platform/PackageId.hpp — package identifiers as global names and call-site
// records carry them (the rule of docs/packages.md).
//
//   platform::packageIdentifier("quenby", "0.1.0.0");   // "quenby-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a pure function.
#pragma once

#include <platform_hash/export.hpp>

#include <string>
#include <string_view>

namespace platform {

/// "<name>-<version>-<hash>": the hash is `hashBytes` at `defaultSalt` of
/// "<name>-<version>", as 16 lower-case hexadecimal digits.
PLATFORM_HASH_API std::string packageIdentifier(std::string_view name, std::string_view version);

}  // namespace platform
