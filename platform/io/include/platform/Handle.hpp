// platform/Handle.hpp — file handles: raw byte transfer, text-mode reading
// and writing (UTF-8), the standard streams, handle states, and the
// input/output error record.
//
// `Handle` owns a C stream (or borrows one); `hGetBuf` reads up to n bytes
// into a buffer and reports how many it stored (fewer at end of input, 0 at
// its end); `hPutBuf` writes all n bytes. Failures throw `IOError`.
//
//   auto h = platform::Handle::open("data.bin", platform::IOMode::Write);
//   platform::hPutBuf(h, bytes, 16);
//   h.close();
//
// States. A handle is open, semi-closed or closed. `hGetContentsLazy` turns
// an open, readable handle semi-closed: its remaining contents now belong to
// the returned `ContentsReader`, which decodes them as UTF-8 on demand and
// closes the handle when it reaches the end of the input, and also when a
// read or decoding error stops it (the error is raised after the close).
// Every other read of a semi-closed or closed handle is refused.
//
//   auto h = platform::Handle::open("notes.txt", platform::IOMode::Read);
//   platform::ContentsReader r = platform::hGetContentsLazy(h);   // h: semi-closed
//   while (auto chunk = r.next()) use(*chunk);                     // h: closed at the end
//
// The standard streams are the process-wide handles `stdinHandle()` and
// `stdoutHandle()` (borrowed: closing them only marks them closed, the C
// streams stay usable by other code). `hPutStr` writes characters as UTF-8.
//
// Text mode here means UTF-8 decoding and encoding; line ends are kept as
// they are (no translation).
//
// Thread-safety: a Handle, and a reader of it, is used by one thread at a
// time; the standard handles too. A reader refers to its handle, which must
// stay where it is (not moved) while the reader is in use.
#pragma once

#include <platform/Error.hpp>
#include <platform_io/export.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class IOErrorType { AlreadyExists, NoSuchThing, ResourceBusy, ResourceExhausted, EOF_, IllegalOperation,
                         PermissionDenied, UserError, InvalidArgument, OtherError };

class Handle;
class ContentsReader;
/// The whole-contents read: the readable-handle check under the name
/// "hGetContents", then the handle becomes semi-closed and the reader of
/// its remaining contents is returned.
PLATFORM_IO_API ContentsReader hGetContentsLazy(Handle& h);

/// The input/output error record: handle (by its name), kind, location,
/// description, error number and file name.
class PLATFORM_IO_API IOError : public Error {
 public:
  IOError(std::optional<std::string> handle, IOErrorType kind, std::string location, std::string description,
          std::optional<int> errnum = std::nullopt, std::optional<std::string> filename = std::nullopt);
  ~IOError() override;

  const std::optional<std::string>& handle() const noexcept { return handle_; }
  IOErrorType kind() const noexcept { return kind_; }
  const std::string& location() const noexcept { return location_; }
  const std::string& description() const noexcept { return description_; }
  const std::optional<int>& errnum() const noexcept { return errnum_; }
  const std::optional<std::string>& filename() const noexcept { return filename_; }

 private:
  std::optional<std::string> handle_;
  IOErrorType kind_;
  std::string location_, description_;
  std::optional<int> errnum_;
  std::optional<std::string> filename_;
};

enum class IOMode { Read, Write, Append, ReadWrite };

/// Open; semi-closed (the remaining contents belong to one pending
/// whole-contents read); closed.
enum class HandleState : std::uint8_t { Open, SemiClosed, Closed };

class PLATFORM_IO_API Handle {
 public:
  /// Opens a file in binary mode; throws IOError on failure, and for a
  /// path that holds a NUL byte (kind InvalidArgument; nothing is opened).
  /// The output modes make a missing file: Write empties an existing one,
  /// Append and ReadWrite keep its contents (ReadWrite starts at its start).
  static Handle open(const std::string& path, IOMode mode);
  /// Borrows a stream the caller keeps owning (stdin, a tmpfile...),
  /// usable for reading and writing.
  static Handle borrow(std::FILE* f, std::string name);
  /// Borrows a stream for the given mode only.
  static Handle borrow(std::FILE* f, std::string name, IOMode mode);

  Handle(Handle&& o) noexcept;
  Handle& operator=(Handle&& o) noexcept;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle();

  /// Closes the stream (an owned one) and marks the handle closed.
  void close();
  bool isClosed() const noexcept { return f_ == nullptr; }
  HandleState state() const noexcept {
    return f_ == nullptr ? HandleState::Closed : semiClosed_ ? HandleState::SemiClosed : HandleState::Open;
  }
  IOMode mode() const noexcept { return mode_; }
  const std::string& name() const noexcept { return name_; }
  std::FILE* stream() const noexcept { return f_; }

 private:
  friend class ContentsReader;
  friend ContentsReader hGetContentsLazy(Handle& h);
  Handle(std::FILE* f, std::string name, bool owned, IOMode mode)
      : f_(f), name_(std::move(name)), owned_(owned), mode_(mode) {}
  std::FILE* f_;
  std::string name_;
  bool owned_;
  IOMode mode_;
  bool semiClosed_ = false;
};

/// The process's standard input and output as handles (made on first use).
PLATFORM_IO_API Handle& stdinHandle();
PLATFORM_IO_API Handle& stdoutHandle();

/// The readable-handle check: throws IOError (kind IllegalOperation, the
/// location `operation`) for a closed handle ("handle is closed"), a
/// semi-closed one ("handle is semi-closed") and one not open for reading
/// ("handle is not open for reading").
PLATFORM_IO_API void checkReadableHandle(const Handle& h, const char* operation);
/// The same for writing ("handle is not open for writing").
PLATFORM_IO_API void checkWritableHandle(const Handle& h, const char* operation);

/// Reads up to n bytes into buf; returns how many were stored (0 at end of input).
/// For n > 0 the handle passes the readable-handle check under "hGetBuf".
PLATFORM_IO_API std::int64_t hGetBuf(Handle& h, void* buf, std::int64_t n);
/// Writes all n bytes of buf; for n > 0 the handle passes the
/// writable-handle check under "hPutBuf".
PLATFORM_IO_API void hPutBuf(Handle& h, const void* buf, std::int64_t n);

/// The remaining contents of a semi-closed handle, decoded from UTF-8 and
/// handed out in chunks as they are read. Reaching the end of the input,
/// or an error, closes the handle; bytes that are not UTF-8 throw IOError
/// (kind InvalidArgument, "invalid byte sequence at offset N", N counted
/// from where the read started).
class PLATFORM_IO_API ContentsReader {
 public:
  ContentsReader(ContentsReader&& o) noexcept;
  ContentsReader& operator=(ContentsReader&&) = delete;
  ContentsReader(const ContentsReader&) = delete;
  ContentsReader& operator=(const ContentsReader&) = delete;
  ~ContentsReader();

  /// The next characters (never an empty chunk), or nullopt at the end of
  /// the input (and from then on), where the handle is closed. A handle
  /// closed by its owner in the meantime ends the contents there.
  std::optional<std::u32string> next();

 private:
  friend ContentsReader hGetContentsLazy(Handle& h);
  explicit ContentsReader(Handle& h) : h_(&h) {}
  [[noreturn]] void fail(IOErrorType kind, std::string description, std::optional<int> errnum);
  Handle* h_;
  std::string pending_;        // the bytes of a character cut by the end of a read
  std::uint64_t offset_ = 0;   // bytes decoded before `pending_`
  bool done_ = false;
};


/// Writes the characters as UTF-8 (after the writable-handle check under
/// the name "hPutStr").
PLATFORM_IO_API void hPutStr(Handle& h, std::u32string_view s);
/// Hands buffered output to the system.
PLATFORM_IO_API void hFlush(Handle& h);

}  // namespace platform
