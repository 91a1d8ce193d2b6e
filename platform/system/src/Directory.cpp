#include <platform/Directory.hpp>
#include <platform/File.hpp>
#include <platform/FilePath.hpp>
#include <platform/Handle.hpp>
#include <platform/Utf8.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The stat of the path, following links; false on any error, and for a
// name that the system would cut short at a NUL character.
bool statOf(const std::u32string& path, struct stat& st) noexcept {
  try {
    if (path.empty() || path.find(U'\0') != std::u32string::npos) return false;
    return ::stat(toUtf8(path).c_str(), &st) == 0;
  } catch (...) {
    return false;  // out of memory while encoding: the test answers false
  }
}

}  // namespace

std::u32string getCurrentDirectory() {
  std::vector<char> buf(256);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) break;
    const int e = errno;
    if (e != ERANGE)
      throw IOError(std::nullopt, e == ENOENT ? IOErrorType::NoSuchThing : IOErrorType::OtherError,
                    "getCurrentDirectory", std::strerror(e), e);
    buf.resize(buf.size() * 2);
  }
  const std::string_view bytes(buf.data());
  // Linux answers "(unreachable)..." for a directory outside the process's root.
  if (bytes.empty() || bytes.front() != '/')
    throw IOError(std::nullopt, IOErrorType::NoSuchThing, "getCurrentDirectory", "the directory is unreachable");
  return decodeUtf8OrThrow(bytes, "getCurrentDirectory", std::string(bytes));
}

bool doesDirectoryExist(const std::u32string& path) noexcept {
  struct stat st;
  return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool doesFileExist(const std::u32string& path) noexcept {
  struct stat st;
  return statOf(path, st) && !S_ISDIR(st.st_mode);
}

std::optional<std::u32string> findExecutable(const std::u32string& name) {
  if (name.empty() || name.find(U'/') != std::u32string::npos || name.find(U'\0') != std::u32string::npos)
    return std::nullopt;
  const char* env = std::getenv("PATH");
  if (!env) return std::nullopt;
  const std::string_view path(env);
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = path.find(':', start);
    const std::string_view dir = path.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
    // Only absolute directories: an empty or relative entry names a place
    // under whatever the current directory is. An entry that is not UTF-8
    // cannot be named as characters and is skipped too.
    if (!dir.empty() && dir.front() == '/') {
      const std::u32string d = fromUtf8(dir);
      if (toUtf8(d) == dir) {
        const std::u32string candidate = filepath::combine(d, name);
        const std::string bytes = toUtf8(candidate);
        struct stat st;
        if (::stat(bytes.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(bytes.c_str(), X_OK) == 0)
          return candidate;
      }
    }
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return std::nullopt;
}

}  // namespace platform
