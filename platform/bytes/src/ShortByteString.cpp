#include <platform/ShortByteString.hpp>

#include <cstddef>
#include <cstdint>
#include <new>

namespace platform {

namespace detail {
namespace {
// The shared empty block: a header and one zero word of storage. Its count
// starts far above anything reachable, so it is never freed.
struct EmptyShort {
  ShortBlock header;
  std::uint64_t word;
};
constinit EmptyShort emptyShort{{std::int64_t{1} << 62, 0}, 0};
}  // namespace

ShortBlock* shortEmptyBlock() noexcept { return &emptyShort.header; }
void shortFree(ShortBlock* b) noexcept {
  if (b != &emptyShort.header) ::operator delete(b);
}
}  // namespace detail

detail::ShortBlock* ShortByteString::allocate(std::int64_t n) {
  if (n < 0) raise("ShortByteString: negative size " + std::to_string(n));
  if (n == 0) {
    auto* e = detail::shortEmptyBlock();
    e->refs.fetch_add(1, std::memory_order_relaxed);
    return e;
  }
  // The header, the bytes and the padding fit a block size below this.
  static_assert(detail::kMaxLength + std::int64_t{sizeof(detail::ShortBlock)} + detail::kShortPadding + 8 <= PTRDIFF_MAX);
  if (n > detail::kMaxLength) throw std::bad_alloc();
  const auto storage = static_cast<std::size_t>(detail::shortStorageBytes(n));
  // operator new aligns to 16, so the bytes after the 16-byte header lie on
  // an 8-byte boundary.
  void* raw = ::operator new(sizeof(detail::ShortBlock) + storage);
  auto* b = new (raw) detail::ShortBlock{{1}, n};
  // Bytes past the end read as zero: from the word that holds the last byte.
  const auto from = static_cast<std::size_t>(n - 1) / 8 * 8;
  std::memset(b->bytes() + from, 0, storage - from);
  return b;
}

ShortByteString ShortByteString::pack(std::string_view bytes) {
  return create(static_cast<std::int64_t>(bytes.size()),
                [&](std::uint8_t* d) { std::memcpy(d, bytes.data(), bytes.size()); });
}
ShortByteString ShortByteString::pack(const std::vector<std::uint8_t>& bytes) {
  return create(static_cast<std::int64_t>(bytes.size()),
                [&](std::uint8_t* d) { std::memcpy(d, bytes.data(), bytes.size()); });
}
ShortByteString ShortByteString::replicate(std::int64_t n, const ShortByteString& s) {
  if (n <= 0 || s.null()) return {};
  return create(detail::replicatedLength(n, s.length()),
                [&](std::uint8_t* d) { detail::fillRepeated(d, s.data(), s.length(), n); });
}
ShortByteString ShortByteString::fromByteString(const ByteString& s) { return pack(s.view()); }
ByteString ShortByteString::toByteString() const { return ByteString::copy(data(), length()); }

ShortByteString append(const ShortByteString& a, const ShortByteString& b) {
  return ShortByteString::concat({a, b});
}

ShortByteString ShortByteString::concat(const std::vector<ShortByteString>& xs) {
  std::int64_t total = 0;
  for (const auto& x : xs) total = detail::addLengths(total, x.length());
  return create(total, [&](std::uint8_t* d) {
    for (const auto& x : xs) {
      std::memcpy(d, x.data(), static_cast<std::size_t>(x.length()));
      d += x.length();
    }
  });
}

}  // namespace platform
