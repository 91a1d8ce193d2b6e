#include <platform/ShortByteString.hpp>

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
  const auto words = (static_cast<std::uint64_t>(n) + 7) / 8;
  // operator new aligns to 16, so the bytes after the 16-byte header lie on
  // an 8-byte boundary.
  void* raw = ::operator new(sizeof(detail::ShortBlock) + words * 8);
  auto* b = new (raw) detail::ShortBlock{{1}, n};
  std::memset(b->bytes() + (words - 1) * 8, 0, 8);  // bytes past the end read as zero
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
ShortByteString ShortByteString::fromByteString(const ByteString& s) { return pack(s.view()); }
ByteString ShortByteString::toByteString() const { return ByteString::copy(data(), length()); }

ShortByteString append(const ShortByteString& a, const ShortByteString& b) {
  return ShortByteString::concat({a, b});
}

ShortByteString ShortByteString::concat(const std::vector<ShortByteString>& xs) {
  std::int64_t total = 0;
  for (const auto& x : xs) total += x.length();
  return create(total, [&](std::uint8_t* d) {
    for (const auto& x : xs) {
      std::memcpy(d, x.data(), static_cast<std::size_t>(x.length()));
      d += x.length();
    }
  });
}

}  // namespace platform
