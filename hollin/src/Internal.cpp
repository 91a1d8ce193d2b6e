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

void internalErrorAt(const std::string& text, int line, int column, int endColumn) {
  platform::CallSite s = site(line, column);
  s.endColumn = endColumn;
  throw platform::Error(text, s);
}

// The platform's pattern-match failure: its text is the location of the
// unmatched definition.
void patternMatchFail(const char* location) { throw platform::Error(location); }

void testBottomError() { internalErrorAt("Data.HashMap.alterF internal error: hit test_bottom", 1283, 15, 20); }
void bogusError() { internalErrorAt("Data.HashMap.alterF internal error: hit bogus#", 1288, 12, 17); }

void keyNotFound(const platform::CallStack& caller) {
  auto here = std::source_location::current();
  platform::raise("Data.HashMap.Internal.(!): key not found",
                  site(static_cast<int>(here.line()), static_cast<int>(here.column())), caller);
}

template struct detail::Trie<std::int64_t, std::int64_t>;
template struct detail::Trie<std::u32string, std::int64_t>;
template struct detail::Walks<std::int64_t, std::int64_t>;
template struct detail::Walks<std::u32string, std::int64_t>;
template struct detail::Intersect<std::int64_t, std::int64_t, std::int64_t, std::int64_t, detail::KeepFirst>;
template struct detail::Intersect<std::u32string, std::int64_t, std::int64_t, std::int64_t, detail::KeepFirst>;

}  // namespace Data::HashMap::Internal
