/*
 * Derives the package identifier from its name and version.
 */
#include <Text/Regex/ZOVI/Package.hpp>

#include <platform/Package.hpp>

#include <cstdint>

namespace Text::Regex::ZOVI {

// Made once, on the first call, then shared by reference.
const std::string& packageId() {
  static const std::string id = platform::packageIdentifier(packageName, packageVersion);
  return id;
}

}  // namespace Text::Regex::ZOVI
