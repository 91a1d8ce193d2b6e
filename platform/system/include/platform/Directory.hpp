// platform/Directory.hpp — the current directory, existence tests and the
// lookup of executables on the search path.
//
//   std::u32string cwd = platform::getCurrentDirectory();
//   bool repo = platform::doesDirectoryExist(platform::filepath::combine(cwd, U".git"));
//   std::optional<std::u32string> git = platform::findExecutable(U"git");   // "/usr/bin/git"
//
// Paths are character strings, written to the system as UTF-8. The tests
// follow symbolic links and never fail: any error (a missing file, a
// denied search, a name that holds a NUL character) answers false.
//
// `findExecutable` reads PATH when it is called and answers the absolute
// path of the first directory's entry that is a regular file the process
// may execute. It skips empty and relative PATH entries: the shell reads
// those as the current directory (or a directory below it), so a file of
// whatever tree the process happens to run in would be taken for the tool.
// An unset PATH finds nothing; a name that is empty, holds a "/" or a NUL
// character finds nothing.
//
// Thread-safety: plain functions; the file system and the environment may
// be changed by others while they run.
#pragma once

#include <platform_system/export.hpp>

#include <optional>
#include <string>

namespace platform {

/// The working directory of the process; throws `IOError` when it cannot
/// be determined (it was removed, a denied search, a name that is not UTF-8).
PLATFORM_SYSTEM_API std::u32string getCurrentDirectory();
/// True when a directory exists at the path.
PLATFORM_SYSTEM_API bool doesDirectoryExist(const std::u32string& path) noexcept;
/// True when something that is not a directory exists at the path.
PLATFORM_SYSTEM_API bool doesFileExist(const std::u32string& path) noexcept;
/// The absolute path of the executable named `name` on PATH; see above.
PLATFORM_SYSTEM_API std::optional<std::u32string> findExecutable(const std::u32string& name);

}  // namespace platform
