#include <platform/Handle.hpp>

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
std::string render(const std::optional<std::string>& h, IOErrorType k, const std::string& loc, const std::string& d,
                   const std::optional<std::string>& file) {
  std::string s;
  if (file) s += *file + ": ";
  else if (h) s += *h + ": ";
  s += loc + ": " + kindText(k);
  if (!d.empty()) s += " (" + d + ")";
  return s;
}
[[noreturn]] void fromErrno(const Handle& h, const char* loc) {
  const int e = errno;
  throw IOError(h.name(), IOErrorType::OtherError, loc, std::strerror(e), e);
}
[[noreturn]] void closedHandle(const Handle& h, const char* loc) {
  throw IOError(h.name(), IOErrorType::IllegalOperation, loc, "handle is closed");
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
  const char* m = mode == IOMode::Read ? "rb" : mode == IOMode::Write ? "wb" : mode == IOMode::Append ? "ab" : "r+b";
  std::FILE* f = std::fopen(path.c_str(), m);
  if (!f) {
    const int e = errno;
    throw IOError(std::nullopt, e == ENOENT ? IOErrorType::NoSuchThing : IOErrorType::OtherError, "openFile",
                  std::strerror(e), e, path);
  }
  return Handle(f, path, true);
}

Handle Handle::borrow(std::FILE* f, std::string name) { return Handle(f, std::move(name), false); }

Handle::Handle(Handle&& o) noexcept : f_(std::exchange(o.f_, nullptr)), name_(std::move(o.name_)), owned_(o.owned_) {}
Handle& Handle::operator=(Handle&& o) noexcept {
  if (this != &o) {
    if (f_ && owned_) std::fclose(f_);
    f_ = std::exchange(o.f_, nullptr);
    name_ = std::move(o.name_);
    owned_ = o.owned_;
  }
  return *this;
}
Handle::~Handle() {
  if (f_ && owned_) std::fclose(f_);
}

void Handle::close() {
  if (f_ && owned_) std::fclose(f_);
  f_ = nullptr;
}

std::int64_t hGetBuf(Handle& h, void* buf, std::int64_t n) {
  if (n <= 0) return 0;
  if (h.isClosed()) closedHandle(h, "hGetBuf");
  const std::size_t r = std::fread(buf, 1, static_cast<std::size_t>(n), h.stream());
  if (r < static_cast<std::size_t>(n) && std::ferror(h.stream())) fromErrno(h, "hGetBuf");
  return static_cast<std::int64_t>(r);
}

void hPutBuf(Handle& h, const void* buf, std::int64_t n) {
  if (n <= 0) return;
  if (h.isClosed()) closedHandle(h, "hPutBuf");
  if (std::fwrite(buf, 1, static_cast<std::size_t>(n), h.stream()) != static_cast<std::size_t>(n))
    fromErrno(h, "hPutBuf");
}

}  // namespace platform
