#include <Text/Regex/ZOVI/Package.hpp>

#include <platform/Hashable.hpp>

#include <cstdint>
#include <cstdio>

namespace Text::Regex::ZOVI {

const std::string& packageId() {
  static const std::string id = [] {
    const std::string base = std::string(packageName) + "-" + packageVersion;
    const auto h = static_cast<std::uint64_t>(platform::hashBytes(
        platform::defaultSalt, reinterpret_cast<const std::uint8_t*>(base.data()), static_cast<std::int64_t>(base.size())));
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return base + "-" + hex;
  }();
  return id;
}

}  // namespace Text::Regex::ZOVI
