/*
 * Builds a package identifier by hashing the joined name and version, then appending that hash to
 * the same text.
 */
#include <platform/Hashable.hpp>
#include <platform/PackageId.hpp>

#include <cstdio>

namespace platform {

std::string packageIdentifier(std::string_view name, std::string_view version) {
  std::string base = std::string(name) + "-" + std::string(version);
  const auto h = static_cast<std::uint64_t>(
      hashBytes(defaultSalt, reinterpret_cast<const std::uint8_t*>(base.data()), static_cast<std::int64_t>(base.size())));
  // Room for 16 digits and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return base + "-" + hex;
}

}  // namespace platform
