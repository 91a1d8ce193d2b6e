#include <platform/Error.hpp>

namespace platform {

Error::Error(std::string text) : text_(std::move(text)) {}
Error::Error(std::string text, CallSite site) : text_(std::move(text)), site_(std::move(site)) {}
Error::~Error() = default;

void raise(std::string text) { throw Error(std::move(text)); }

void recordSelectorError(std::string_view field) {
  throw Error("No match in record selector " + std::string(field));
}

}  // namespace platform
