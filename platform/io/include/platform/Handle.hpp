// platform/Handle.hpp — file handles for raw byte transfer, and the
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
// Thread-safety: a Handle is used by one thread at a time.
#pragma once

#include <platform/Error.hpp>
#include <platform_io/export.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace platform {

enum class IOErrorType { AlreadyExists, NoSuchThing, ResourceBusy, ResourceExhausted, EOF_, IllegalOperation,
                         PermissionDenied, UserError, InvalidArgument, OtherError };

class Handle;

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

class PLATFORM_IO_API Handle {
 public:
  /// Opens a file in binary mode; throws IOError on failure.
  static Handle open(const std::string& path, IOMode mode);
  /// Borrows a stream the caller keeps owning (stdin, a tmpfile...).
  static Handle borrow(std::FILE* f, std::string name);

  Handle(Handle&& o) noexcept;
  Handle& operator=(Handle&& o) noexcept;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle();

  void close();
  bool isClosed() const noexcept { return f_ == nullptr; }
  const std::string& name() const noexcept { return name_; }
  std::FILE* stream() const noexcept { return f_; }

 private:
  Handle(std::FILE* f, std::string name, bool owned) : f_(f), name_(std::move(name)), owned_(owned) {}
  std::FILE* f_;
  std::string name_;
  bool owned_;
};

/// Reads up to n bytes into buf; returns how many were stored (0 at end of input).
PLATFORM_IO_API std::int64_t hGetBuf(Handle& h, void* buf, std::int64_t n);
/// Writes all n bytes of buf.
PLATFORM_IO_API void hPutBuf(Handle& h, const void* buf, std::int64_t n);

}  // namespace platform
