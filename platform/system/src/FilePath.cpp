/*
 * Joins paths purely as strings, without asking the file system; combine uses isAbsolute to decide
 * whether the second path replaces the first.
 */
#include <platform/FilePath.hpp>

namespace platform::filepath {

bool isAbsolute(const std::u32string& path) noexcept { return !path.empty() && path.front() == U'/'; }

std::u32string combine(const std::u32string& a, const std::u32string& b) {
  if (isAbsolute(b) || a.empty()) return b;
  if (a.back() == U'/') return a + b;
  std::u32string r;
  r.reserve(a.size() + 1 + b.size());
  r += a;
  r += U'/';
  r += b;
  return r;
}

}  // namespace platform::filepath
