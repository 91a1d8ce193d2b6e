/*
 * Moves bytes and UTF-8 text between callers and C streams, and turns failures into IOError. A
 * null f_ means closed, while semiClosed_ marks a stream whose remaining input belongs to a
 * ContentsReader. The byte and string functions pass a state and mode check before touching the
 * stream. hGetContentsLazy passes it too, then sets semiClosed_; from there on the check refuses
 * other transfers, and the reader uses the stream directly.
 */
#include <platform/Handle.hpp>
#include <platform/Utf8.hpp>

#include "Utf8Decode.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {
std::string kindText(IOErrorType k) {
  switch (k) {
    case IOErrorType::AlreadyExists: return "already exists";
    case IOErrorType::NoSuchThing: return "does not exist";
    case IOErrorType::ResourceBusy: return "resource busy";
    case IOErrorType::ResourceExhausted: return "resource exhausted";
    case IOErrorType::EOF_: return "end of file";
    case IOErrorType::IllegalOperation: return "illegal operation";
    case IOErrorType::PermissionDenied: return "permission denied";
    case IOErrorType::UserError: return "user error";
    case IOErrorType::InvalidArgument: return "invalid argument";
    case IOErrorType::OtherError: break;
  }
  return "failed";
}
// A name as the text shows it: a NUL byte as "\0", so that the text is
// not cut short where it is read as a C string.
std::string shown(const std::string& name) {
  std::string s;
  for (char c : name) {
    if (c == '\0') s += "\\0";
    else s += c;
  }
  return s;
}
// The file name wins over the handle name. A missing file x gives "x: openFile: does not exist (No
// such file or directory)".
std::string render(const std::optional<std::string>& h, IOErrorType k, const std::string& loc, const std::string& d,
                   const std::optional<std::string>& file) {
  std::string s;
  if (file) s += shown(*file) + ": ";
  else if (h) s += shown(*h) + ": ";
  s += loc + ": " + kindText(k);
  if (!d.empty()) s += " (" + d + ")";
  return s;
}
// Call it right after the failed operation: errno is saved first because copying the name or
// calling strerror may change it.
[[noreturn]] void fromErrno(const Handle& h, const char* loc) {
  const int e = errno;
  throw IOError(h.name(), IOErrorType::OtherError, loc, std::strerror(e), e);
}
[[noreturn]] void illegal(const Handle& h, const char* loc, const char* what) {
  throw IOError(h.name(), IOErrorType::IllegalOperation, loc, what);
}
// Closed and semi-closed handles refuse every transfer.
void checkUsable(const Handle& h, const char* loc) {
  if (h.state() == HandleState::Closed) illegal(h, loc, "handle is closed");
  if (h.state() == HandleState::SemiClosed) illegal(h, loc, "handle is semi-closed");
}
}  // namespace

IOError::IOError(std::optional<std::string> handle, IOErrorType kind, std::string location, std::string description,
                 std::optional<int> errnum, std::optional<std::string> filename)
    : Error(render(handle, kind, location, description, filename)),
      handle_(std::move(handle)),
      kind_(kind),
      location_(std::move(location)),
      description_(std::move(description)),
      errnum_(errnum),
      filename_(std::move(filename)) {}
IOError::~IOError() = default;

Handle Handle::open(const std::string& path, IOMode mode) {
  // The system would stop the name at a NUL and open a shorter path.
  if (path.find('\0') != std::string::npos)
    throw IOError(std::nullopt, IOErrorType::InvalidArgument, "openFile", "file name holds a NUL character",
                  std::nullopt, path);
  std::FILE* f = nullptr;
  if (mode == IOMode::ReadWrite) {
    // Opened for output, so made when missing, as "wb" and "ab" do; unlike
    // "w+b" it keeps what the file holds ("r+b" alone fails on a new file).
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
    // On failure f stays null and the descriptor has no owner, so it is closed here; errno is kept
    // across the close for the report below.
    if (fd >= 0 && !(f = ::fdopen(fd, "r+b"))) {
      const int e = errno;
      ::close(fd);
      errno = e;
    }
  } else {
    f = std::fopen(path.c_str(), mode == IOMode::Read ? "rb" : mode == IOMode::Write ? "wb" : "ab");
  }
  if (!f) {
    const int e = errno;
    throw IOError(std::nullopt, e == ENOENT ? IOErrorType::NoSuchThing : IOErrorType::OtherError, "openFile",
                  std::strerror(e), e, path);
  }
  return Handle(f, path, true, mode);
}

// Not owned, so neither close() nor the destructor calls fclose on f.
Handle Handle::borrow(std::FILE* f, std::string name) { return Handle(f, std::move(name), false, IOMode::ReadWrite); }
Handle Handle::borrow(std::FILE* f, std::string name, IOMode mode) { return Handle(f, std::move(name), false, mode); }

// The source is left with a null f_, so it counts as closed and its destructor leaves the stream
// alone. A semi-closed state moves along.
Handle::Handle(Handle&& o) noexcept
    : f_(std::exchange(o.f_, nullptr)),
      name_(std::move(o.name_)),
      owned_(o.owned_),
      mode_(o.mode_),
      semiClosed_(std::exchange(o.semiClosed_, false)) {}
Handle& Handle::operator=(Handle&& o) noexcept {
  // Without this test a self-move would close the stream and then keep the dead pointer.
  if (this != &o) {
    if (f_ && owned_) std::fclose(f_);
    f_ = std::exchange(o.f_, nullptr);
    name_ = std::move(o.name_);
    owned_ = o.owned_;
    mode_ = o.mode_;
    semiClosed_ = std::exchange(o.semiClosed_, false);
  }
  return *this;
}
Handle::~Handle() {
  if (f_ && owned_) std::fclose(f_);
}

void Handle::close() {
  if (f_ && owned_) std::fclose(f_);
  // Nulling f_ makes a second close, and the destructor after it, do nothing.
  f_ = nullptr;
  semiClosed_ = false;
}

Handle& stdinHandle() {
  static Handle h = Handle::borrow(stdin, "<stdin>", IOMode::Read);
  return h;
}
Handle& stdoutHandle() {
  static Handle h = Handle::borrow(stdout, "<stdout>", IOMode::Write);
  return h;
}

void checkReadableHandle(const Handle& h, const char* operation) {
  checkUsable(h, operation);
  if (h.mode() != IOMode::Read && h.mode() != IOMode::ReadWrite) illegal(h, operation, "handle is not open for reading");
}
void checkWritableHandle(const Handle& h, const char* operation) {
  checkUsable(h, operation);
  if (h.mode() == IOMode::Read) illegal(h, operation, "handle is not open for writing");
}

std::int64_t hGetBuf(Handle& h, void* buf, std::int64_t n) {
  // Returns before the check, so a zero or negative n succeeds even on a closed handle; a negative
  // one would become huge as size_t.
  if (n <= 0) return 0;
  checkReadableHandle(h, "hGetBuf");
  const std::size_t r = std::fread(buf, 1, static_cast<std::size_t>(n), h.stream());
  if (r < static_cast<std::size_t>(n) && std::ferror(h.stream())) fromErrno(h, "hGetBuf");
  return static_cast<std::int64_t>(r);
}

void hPutBuf(Handle& h, const void* buf, std::int64_t n) {
  if (n <= 0) return;
  checkWritableHandle(h, "hPutBuf");
  if (std::fwrite(buf, 1, static_cast<std::size_t>(n), h.stream()) != static_cast<std::size_t>(n))
    fromErrno(h, "hPutBuf");
}

// ---- text mode ---------------------------------------------------------------------------

ContentsReader hGetContentsLazy(Handle& h) {
  // Also keeps the reader unique: a second call finds the handle semi-closed and throws.
  checkReadableHandle(h, "hGetContents");
  h.semiClosed_ = true;
  return ContentsReader(h);
}

// The source is marked done, so its next() returns nullopt without touching the handle.
ContentsReader::ContentsReader(ContentsReader&& o) noexcept
    : h_(o.h_), pending_(std::move(o.pending_)), offset_(o.offset_), done_(std::exchange(o.done_, true)) {}
// Leaves the handle alone: a reader dropped early leaves it semi-closed until its owner closes it.
ContentsReader::~ContentsReader() = default;

void ContentsReader::fail(IOErrorType kind, std::string description, std::optional<int> errnum) {
  done_ = true;
  std::string name = h_->name();
  h_->close();
  throw IOError(std::move(name), kind, "hGetContents", std::move(description), errnum);
}

std::optional<std::u32string> ContentsReader::next() {
  char buf[1 << 16];
  // A handle closed while its contents were pending ends them there.
  if (!done_ && h_->isClosed()) done_ = true;
  while (!done_) {
    errno = 0;
    const std::size_t got = std::fread(buf, 1, sizeof buf, h_->stream());
    if (got < sizeof buf && std::ferror(h_->stream())) {
      const int e = errno;
      fail(IOErrorType::OtherError, e ? std::strerror(e) : "read error", e ? std::optional<int>(e) : std::nullopt);
    }
    // Only a read of 0 bytes is final. For the input bytes x, C3 the first read yields x, and C3
    // waits in pending_ with offset_ at 1; the next read is empty, so C3 is a cut character and
    // fails at offset 1 + 0.
    const bool final = got == 0;
    pending_.append(buf, got);
    std::u32string out;
    const detail::Utf8Prefix r = detail::decodeUtf8Prefix(pending_, final, out);
    if (!r.ok)
      fail(IOErrorType::InvalidArgument, "invalid byte sequence at offset " + std::to_string(offset_ + r.used),
           std::nullopt);
    offset_ += r.used;
    pending_.erase(0, r.used);
    if (final) {
      done_ = true;
      h_->close();
    }
    // No characters yet, as when a read gave only the start of one: read again rather than return
    // an empty chunk.
    if (!out.empty()) return out;
  }
  return std::nullopt;
}

void hPutStr(Handle& h, std::u32string_view s) {
  // Checked before the empty test, so unlike hPutBuf with n = 0, an empty string still throws on a
  // closed handle.
  checkWritableHandle(h, "hPutStr");
  const std::string bytes = toUtf8(s);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), h.stream()) != bytes.size()) fromErrno(h, "hPutStr");
}

void hFlush(Handle& h) {
  checkWritableHandle(h, "hFlush");
  // The stream may hold back written bytes, so a write error can first show up here.
  if (std::fflush(h.stream()) != 0) fromErrno(h, "hFlush");
}

}  // namespace platform
