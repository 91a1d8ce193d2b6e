// The package key of this library, used in its generic metadata and type records.
#include <Data/Bifunctor/Conventions.hpp>

namespace Data::Bifunctor::Conventions {

const std::string& packageKey() {
  static const std::string key = "pennick-5.6.1";
  return key;
}

}  // namespace Data::Bifunctor::Conventions
