// platform/FilePath.hpp — joining POSIX paths.
//
// `combine(a, b)` is the path join `a </> b`: an absolute `b` (one that
// starts with "/") stands alone; an empty `a` gives `b`; otherwise the two
// are put together with one "/" between them, none added when `a` already
// ends with one. Nothing else is normalised.
//
//   platform::filepath::combine(U"/src", U".git");     // U"/src/.git"
//   platform::filepath::combine(U"/src/", U"HEAD");    // U"/src/HEAD"
//   platform::filepath::combine(U"/src", U"/etc");     // U"/etc"
//
// Thread-safety: a pure function.
#pragma once

#include <platform_system/export.hpp>

#include <string>

namespace platform::filepath {

/// Whether the path is absolute (starts with "/").
PLATFORM_SYSTEM_API bool isAbsolute(const std::u32string& path) noexcept;
/// The path join `a </> b`; see the file comment.
PLATFORM_SYSTEM_API std::u32string combine(const std::u32string& a, const std::u32string& b);

}  // namespace platform::filepath
