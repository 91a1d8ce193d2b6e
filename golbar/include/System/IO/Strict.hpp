// System/IO/Strict.hpp — whole-input reads that finish before they return.
//
// Each operation reads everything that is left of its input, decoding
// UTF-8, before it returns, so no handle is left half read and no result
// reads more later. The handle read from is closed when the operation
// returns, and also when a read or decoding error stops it (the error is
// then raised, and no partial text is returned).
//
//   auto h = platform::Handle::open("notes.txt", platform::IOMode::Read);
//   std::u32string text = System::IO::Strict::hGetContents(h);   // h is closed now
//   System::IO::Strict::readFile(U"notes.txt");                   // the file is closed again
//   System::IO::Strict::interact([](const std::u32string& in) { return upper(in); });
//
// Failures throw `platform::IOError`: a handle that is closed, semi-closed
// or not open for reading is refused before anything is read ("hGetContents:
// illegal operation (handle is closed)" and the like); a file that cannot be
// opened fails as `Handle::open` fails; bytes that are not UTF-8 fail with
// "invalid byte sequence at offset N".
//
// Thread-safety: the handle, and standard input and output, are used by one
// thread at a time.
#pragma once

#include <golbar/export.hpp>

#include <platform/Handle.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace System::IO::Strict {

/// The whole remaining contents of `h`; `h` is closed afterwards.
GOLBAR_API std::u32string hGetContents(platform::Handle& h);
/// `hGetContents` of standard input.
GOLBAR_API std::u32string getContents();
/// The whole contents of the file at `path` (opened for reading, closed
/// again before the call returns). A path holding a NUL character is
/// refused (kind InvalidArgument) without opening anything.
GOLBAR_API std::u32string readFile(std::u32string_view path);
/// Reads all of standard input, then writes f of it to standard output
/// (flushed), adding nothing; nothing is written when the read fails.
GOLBAR_API void interact(const std::function<std::u32string(const std::u32string&)>& f);

}  // namespace System::IO::Strict
