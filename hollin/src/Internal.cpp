// Out-of-line parts of the trie: the shared empty node, the errors, and the
// walks of the common key and value types.
#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Package.hpp>

#include <source_location>

namespace Data::HashMap::Internal {

namespace detail {
constinit Header emptyNode{{1}, Kind::Empty, 0, 0};
}  // namespace detail

namespace {
platform::CallSite site(int line, int column) {
  return platform::CallSite{"error", packageId(), "Data.HashMap.Internal", "./Data/HashMap/Internal",
                            line, column, line, column + 5};
}
}  // namespace

void internalError(const std::string& text, int line) { throw platform::Error(text, site(line, 1)); }

void keyNotFound(const platform::CallStack& caller) {
  auto here = std::source_location::current();
  platform::raise("Data.HashMap.Internal.(!): key not found",
                  site(static_cast<int>(here.line()), static_cast<int>(here.column())), caller);
}

template struct detail::Trie<std::int64_t, std::int64_t>;
template struct detail::Trie<std::u32string, std::int64_t>;

}  // namespace Data::HashMap::Internal
