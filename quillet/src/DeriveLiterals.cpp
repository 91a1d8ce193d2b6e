// Derived operations of the literals.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

QUILLET_DERIVE_VARIANT_NO_NULLARY(Lit)

#include <platform/Error.hpp>
#include <platform/Utf8.hpp>

#include <cstring>

namespace Language::Haskell::Quillet::Syntax {

Bytes::Bytes(ForeignPtr ptr, std::uint64_t offset, std::uint64_t size)
    : ptr_(std::move(ptr)), offset_(offset), size_(size) {
  // The slice must lie inside the block, or reading it would leave the block.
  // A pointer of unknown block size admits only the empty slice at its start.
  const std::uint64_t block = ptr_.knowsBlockSize() ? ptr_.blockBytes() : 0;
  if (offset_ > block || size_ > block - offset_ || (size_ > 0 && !ptr_.get()))
    platform::raise("Bytes: the slice (offset " + std::to_string(offset_) + ", size " + std::to_string(size_) +
                    ") does not lie inside its block of " +
                    (ptr_.knowsBlockSize() ? std::to_string(block) + " bytes" : std::string("unknown size")));
}

Bytes Bytes::copy(const std::vector<std::uint8_t>& bytes) {
  return Bytes(platform::copyForeignBytes(bytes.data(), bytes.size()), 0, bytes.size());
}

std::int32_t memcmp(const void* a, const void* b, std::size_t n) {
  return n == 0 ? 0 : std::memcmp(a, b, n);
}

platform::Ordering compareBytes(const Bytes& a, const Bytes& b) {
  if (a.bytesSize() == 0 && b.bytesSize() == 0) return platform::Ordering::EQ;
  // Both owners stay alive for the read: the records hold them.
  const std::uint64_t n = std::min(a.bytesSize(), b.bytesSize());
  const int r = Syntax::memcmp(a.data(), b.data(), static_cast<std::size_t>(n));
  if (r < 0) return platform::Ordering::LT;
  if (r > 0) return platform::Ordering::GT;
  return a.bytesSize() < b.bytesSize()   ? platform::Ordering::LT
         : a.bytesSize() > b.bytesSize() ? platform::Ordering::GT
                                         : platform::Ordering::EQ;
}

bool eqBytes(const Bytes& a, const Bytes& b) {
  if (a.bytesSize() != b.bytesSize()) return false;
  if (a.bytesPtr().get() == b.bytesPtr().get() && a.bytesOffset() == b.bytesOffset()) return true;
  return compareBytes(a, b) == platform::Ordering::EQ;
}

bool operator==(const Bytes& a, const Bytes& b) { return eqBytes(a, b); }
std::strong_ordering operator<=>(const Bytes& a, const Bytes& b) {
  switch (compareBytes(a, b)) {
    case platform::Ordering::LT:
      return std::strong_ordering::less;
    case platform::Ordering::GT:
      return std::strong_ordering::greater;
    default:
      return std::strong_ordering::equal;
  }
}

namespace detail {
int compareBytesStep(const Bytes& a, const Bytes& b) {
  auto o = compareBytes(a, b);
  return o == platform::Ordering::LT ? -1 : o == platform::Ordering::GT ? 1 : 0;
}
bool eqBytesStep(const Bytes& a, const Bytes& b) { return eqBytes(a, b); }

// The bytes decoded as text in the locale's encoding, taken to be UTF-8: a
// malformed sequence becomes U+FFFD; a zero byte does not end the text.
void showBytes(std::string& out, const Bytes& b) {
  std::string_view raw(reinterpret_cast<const char*>(b.data()), static_cast<std::size_t>(b.bytesSize()));
  out += platform::toUtf8(platform::fromUtf8(raw));
}
}  // namespace detail

}  // namespace Language::Haskell::Quillet::Syntax

void platform::Show<Language::Haskell::Quillet::Syntax::Bytes>::showsPrec(
    std::string& out, int, const Language::Haskell::Quillet::Syntax::Bytes& v) {
  Language::Haskell::Quillet::Syntax::detail::showBytes(out, v);
}
