// Package identifiers: the library, its version and the hash of the two.
#include <platform/Hashable.hpp>
#include <platform/Package.hpp>

#include <cstdio>

namespace platform {

std::string packageIdentifier(std::string_view library, std::string_view version) {
  std::string base = std::string(library) + "-" + std::string(version);
  const auto h = static_cast<std::uint64_t>(
      hashBytes(defaultSalt, reinterpret_cast<const std::uint8_t*>(base.data()), static_cast<std::int64_t>(base.size())));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return base + "-" + hex;
}

}  // namespace platform
