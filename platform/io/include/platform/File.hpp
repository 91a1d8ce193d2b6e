// platform/File.hpp — reading a whole file as text.
//
// `readFile` reads every byte of the named file and decodes it as UTF-8
// into characters. It is the one whole-file read of the suite: compile-time
// code that reads files (`quoteFile`, ...) calls it.
//
//   std::u32string text = platform::readFile(U"notes.txt");
//
// Failures throw `IOError` with the file name as its file name:
//  - a name that holds a NUL character (kind InvalidArgument; never opened,
//    so no shorter path is read in its place);
//  - a file that cannot be opened (NoSuchThing when it does not exist) or
//    read (a directory, a read error);
//  - bytes that are not UTF-8 (kind InvalidArgument, "invalid byte sequence"
//    and the offset of the first bad byte). Encoded surrogates and overlong
//    forms count as invalid.
//
// Thread-safety: a plain function; the file may be changed by others while
// it is read.
#pragma once

#include <platform_io/export.hpp>

#include <string>
#include <string_view>

namespace platform {

/// The whole contents of the named file, decoded from UTF-8.
PLATFORM_IO_API std::u32string readFile(std::u32string_view path);

/// The characters of UTF-8 bytes that came from `name` (a file, a process),
/// decoded as strictly as `readFile` decodes; bytes that are not UTF-8 throw
/// `IOError` (kind InvalidArgument, the given location, "invalid byte
/// sequence at offset N", `name` as its file name).
PLATFORM_IO_API std::u32string decodeUtf8OrThrow(std::string_view bytes, const std::string& location,
                                                 const std::string& name);

}  // namespace platform
