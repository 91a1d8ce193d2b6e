// Handle transfer of byte arrays through one temporary buffer per call.
#include <Data/Array/IO.hpp>

#include <cstring>
#include <memory>

namespace Data::Array::IO::detail {

namespace {
// A negative count is shown in parentheses, so -1 reads "illegal buffer size (-1)".
[[noreturn]] void illegalSize(const platform::Handle& h, const char* loc, std::int64_t count) {
  std::string d = "illegal buffer size ";
  if (count < 0) d += '(';
  d += std::to_string(count);
  if (count < 0) d += ')';
  throw platform::IOError(h.name(), platform::IOErrorType::InvalidArgument, loc, d);
}
}  // namespace

std::int64_t getBytes(platform::Handle& h, std::byte* data, std::int64_t n, std::int64_t count) {
  // A zero count returns before the handle is touched, whatever n is.
  if (count == 0) return 0;
  // n is the room in data, in bytes; checking here keeps the copy below within it.
  if (count < 0 || count > n) illegalSize(h, "hGetArray", count);
  auto buf = std::make_unique_for_overwrite<std::byte[]>(static_cast<std::size_t>(count));
  const std::int64_t r = platform::hGetBuf(h, buf.get(), count);
  // Only the r bytes received are copied, so after a short read the rest of data keeps its old
  // contents.
  if (r > 0) std::memcpy(data, buf.get(), static_cast<std::size_t>(r));
  return r;
}

void putBytes(platform::Handle& h, const std::byte* data, std::int64_t n, std::int64_t count) {
  if (count == 0) return;
  if (count < 0 || count > n) illegalSize(h, "hPutArray", count);
  auto buf = std::make_unique_for_overwrite<std::byte[]>(static_cast<std::size_t>(count));
  // The bytes are copied first, so hPutBuf reads from the temporary buffer and not from the
  // array's storage.
  std::memcpy(buf.get(), data, static_cast<std::size_t>(count));
  platform::hPutBuf(h, buf.get(), count);
}

}  // namespace Data::Array::IO::detail

#include <Data/Array/Storable.hpp>

namespace Data::Array::Storable {

std::int64_t storableBytes(std::int64_t n, std::int64_t size) {
  std::int64_t b;
  if (__builtin_mul_overflow(n, size, &b)) platform::raise("mallocForeignPtrBytes: size does not fit in Int");
  // With a positive size, a negative n arrives here: n = -1 and size = 8 give -8, which does not
  // overflow.
  if (b < 0) platform::raise("mallocForeignPtrBytes: size must be >= 0");
  return b;
}

}  // namespace Data::Array::Storable
