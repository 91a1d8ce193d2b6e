/*
 * Implements strict byte strings, which are slices sharing an owned block, and the operations of
 * lazy ones built on them. Blocks made here hold the count and the bytes together, and small ones
 * are taken from a per-thread list of freed cells. Repeating and joining settle the total length
 * first, then write into one fresh block. The lazy operations walk a sequence chunk by chunk
 * through unconsChunk and share slices of the existing chunks. Comparison treats bytes as unsigned
 * and ignores where chunks begin and end.
 */
#include <platform/ByteString.hpp>
#include <platform/LazyByteString.hpp>

#include <algorithm>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BYTES_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BYTES_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BYTES_POISON(p, n) ((void)(p), (void)(n))
#define BYTES_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform {

ByteString ByteString::fromForeignPtr(const ForeignPtr<const std::uint8_t>& fp, std::int64_t offset,
                                      std::int64_t length) {
  // Negative values must be refused first, because the casts below would turn them into huge
  // unsigned numbers. The length is compared with what remains after the offset, so no sum can
  // overflow. If the pointer does not know its block size, the caller answers for the bounds.
  if (offset < 0 || length < 0) raise("ByteString.fromForeignPtr: negative offset or length");
  if (fp.knowsBlockSize() && (static_cast<std::uint64_t>(offset) > fp.blockBytes() ||
                              static_cast<std::uint64_t>(length) > fp.blockBytes() - offset))
    raise("ByteString.fromForeignPtr: slice outside the block");
  ByteString r;
  // An empty slice takes no share in the owner, so it does not keep the block alive.
  if (length > 0) {
    r.owner_ = fp.owner();
    r.p_ = fp.get() + offset;
    r.n_ = length;
  }
  return r;
}

namespace {

// Small created blocks (the count and up to about 100 bytes) come from cells
// of one size. Each thread keeps up to 32 freed cells for its next small
// strings; a thread's kept cells go back to the general allocator when it
// ends, and cells freed after that (later in its exit) go straight there.
// A cell may be freed on another thread than the one that made it. Under
// AddressSanitizer a kept cell is poisoned until it is handed out again.
constexpr std::size_t kCellBytes = 128;
// At 128 bytes a cell, a thread holds back at most 4096 bytes.
constexpr int kKeptCells = 32;

// The link is stored inside the freed cell itself, so the list needs no memory of its own.
struct Cell {
  Cell* next;
};

// The library is loaded with the program, so its thread-locals take the
// initial-exec model: a plain load, not a call per access.
[[gnu::tls_model("initial-exec")]] thread_local bool cellsClosed = false;

struct KeptCells {
  Cell* head = nullptr;
  int count = 0;
  ~KeptCells() {
    // Set before the list is emptied, so that blocks freed later in the thread's exit do not touch
    // a destroyed list. The flag is a plain bool without a destructor and can still be read then.
    cellsClosed = true;
    while (head) {
      Cell* c = head;
      // The link lies in the poisoned cell, so the poison must go before next is read.
      BYTES_UNPOISON(c, kCellBytes);
      head = c->next;
      ::operator delete(c);
    }
  }
};

[[gnu::tls_model("initial-exec")]] thread_local KeptCells keptCells;

void* takeBlock(std::size_t bytes) {
  if (bytes > kCellBytes) return ::operator new(bytes);
  if (!cellsClosed) {
    KeptCells& k = keptCells;
    if (Cell* c = k.head) {
      BYTES_UNPOISON(c, kCellBytes);
      k.head = c->next;
      --k.count;
      return c;
    }
  }
  // A whole cell is allocated even for a request of 10 bytes, so that giveBlock can keep any block
  // of this class and hand it out for any other small size.
  return ::operator new(kCellBytes);
}

// The size must be the one passed to takeBlock, since it alone decides whether the block is a full
// cell. Larger blocks, and cells beyond the kept number, go to the general allocator.
void giveBlock(void* p, std::size_t bytes) noexcept {
  if (bytes <= kCellBytes && !cellsClosed) {
    KeptCells& k = keptCells;
    if (k.count < kKeptCells) {
      Cell* c = static_cast<Cell*>(p);
      c->next = k.head;
      k.head = c;
      ++k.count;
      // Poisoning comes last, after the link has been written into the cell.
      BYTES_POISON(c, kCellBytes);
      return;
    }
  }
  ::operator delete(p);
}

// Lets the shared pointer's single allocation, count and bytes together, go through takeBlock.
template <class T>
struct CellAllocator {
  using value_type = T;
  CellAllocator() = default;
  // The library rebinds the allocator to its own block type and needs this conversion.
  template <class U>
  CellAllocator(const CellAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(takeBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { giveBlock(p, n * sizeof(T)); }
  // There is no state, so any instance may free what another allocated.
  friend bool operator==(const CellAllocator&, const CellAllocator&) noexcept { return true; }
};

}  // namespace

// The contents are indeterminate until written, so the caller must fill them before anyone reads.
// A length of 0 still allocates one byte.
ByteString ByteString::uninitialised(std::int64_t n) {
  if (n < 0) raise("mallocForeignPtrBytes: size must be >= 0");
  if (n > detail::kMaxLength) throw std::bad_alloc();
  auto block = std::allocate_shared_for_overwrite<std::uint8_t[]>(CellAllocator<std::uint8_t>(),
                                                                   n > 0 ? static_cast<std::size_t>(n) : 1);
  ByteString r;
  // The address is read before the next line moves the block away.
  r.p_ = block.get();
  r.owner_ = std::move(block);
  r.n_ = n;
  return r;
}

std::int64_t ByteString::checkedUsed(std::int64_t used, std::int64_t n) {
  if (used < 0 || used > n) raise("ByteString.createUpTo: fill reported a length outside the buffer");
  return used;
}

ByteString ByteString::copy(const std::uint8_t* p, std::int64_t n) {
  // Returning here means p is not read for an empty input and may then be null.
  if (n <= 0) return {};
  return create(n, [&](std::uint8_t* d) { std::memcpy(d, p, static_cast<std::size_t>(n)); });
}
ByteString ByteString::pack(std::string_view s) {
  return copy(reinterpret_cast<const std::uint8_t*>(s.data()), static_cast<std::int64_t>(s.size()));
}
ByteString ByteString::pack(const std::vector<std::uint8_t>& bytes) {
  return copy(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}
ByteString ByteString::replicate(std::int64_t n, const ByteString& s) {
  if (n <= 0 || s.null()) return {};
  return create(detail::replicatedLength(n, s.n_), [&](std::uint8_t* d) { detail::fillRepeated(d, s.p_, s.n_, n); });
}

namespace detail {
std::int64_t replicatedLength(std::int64_t n, std::int64_t len) {
  std::int64_t r;
  // The builtin reports a product that does not fit instead of wrapping: 2^62 copies of 2 bytes
  // make 2^63, one past the largest length.
  if (__builtin_mul_overflow(n, len, &r)) raise("replicate: size overflow");
  return r;
}
// Needs n of at least 1 and a product that replicatedLength has accepted. For 3 bytes and n = 5,
// the filled part grows from 3 to 6, 12 and 15. Each round copies no more than is already written,
// so source and target do not overlap, as memcpy requires.
void fillRepeated(std::uint8_t* d, const std::uint8_t* src, std::int64_t len, std::int64_t n) noexcept {
  // One copy, then the bytes written so far doubled until all are there.
  const std::int64_t total = n * len;
  std::memcpy(d, src, static_cast<std::size_t>(len));
  for (std::int64_t done = len; done < total;) {
    const std::int64_t k = std::min(done, total - done);
    std::memcpy(d + done, d, static_cast<std::size_t>(k));
    done += k;
  }
}
}  // namespace detail

std::uint8_t ByteString::index(std::int64_t i) const {
  if (i < 0 || i >= n_)
    raise("index: index " + std::to_string(i) + " outside a byte string of length " + std::to_string(n_));
  return p_[i];
}

ByteString append(const ByteString& a, const ByteString& b) {
  if (a.null()) return b;
  if (b.null()) return a;
  return ByteString::concat({a, b});
}

// One pass adds up the lengths and notes the non-empty strings, a second copies. When just one
// string has bytes, it is returned itself and shares its block.
ByteString ByteString::concat(const std::vector<ByteString>& xs) {
  std::int64_t total = 0;
  const ByteString* only = nullptr;
  int nonEmpty = 0;
  for (const auto& x : xs) {
    total = detail::addLengths(total, x.n_);
    if (x.n_ > 0) only = &x, ++nonEmpty;
  }
  if (nonEmpty == 0) return {};
  if (nonEmpty == 1) return *only;
  return create(total, [&](std::uint8_t* d) {
    for (const auto& x : xs) {
      if (x.n_ > 0) std::memcpy(d, x.p_, static_cast<std::size_t>(x.n_));
      d += x.n_;
    }
  });
}

std::strong_ordering compareBytes(const std::uint8_t* a, std::int64_t na, const std::uint8_t* b,
                                  std::int64_t nb) noexcept {
  const std::int64_t m = std::min(na, nb);
  // Equal pointers mean an equal common prefix, so only the lengths are left to decide. "ab" comes
  // before "abc" because the first two bytes agree and 2 < 3.
  if (m > 0 && a != b) {
    const int c = std::memcmp(a, b, static_cast<std::size_t>(m));
    if (c != 0) return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return na <=> nb;
}

std::strong_ordering operator<=>(const ByteString& a, const ByteString& b) noexcept {
  return compareBytes(a.p_, a.n_, b.p_, b.n_);
}

void showBytesLiteral(std::string& out, const std::uint8_t* p, std::int64_t n) {
  // Each byte becomes the character with the same number, 0 to 255; nothing is decoded as UTF-8.
  std::u32string chars(p, p + n);
  showStringLiteral(out, chars);
}

// ---- lazy byte strings ------------------------------------------------------

LazyByteString LazyByteString::packChunks(std::int64_t chunkSize, const std::vector<std::uint8_t>& bytes) {
  if (chunkSize < 1) raise("packChunks: chunk size must be at least 1");
  std::vector<ByteString> cs;
  const std::int64_t n = static_cast<std::int64_t>(bytes.size());
  // With a chunk size of 32, 70 bytes give chunks of 32, 32 and 6.
  for (std::int64_t i = 0; i < n; i += chunkSize)
    cs.push_back(ByteString::copy(bytes.data() + i, std::min(chunkSize, n - i)));
  return fromChunks(cs);
}

ByteString LazyByteString::toStrict() const { return ByteString::concat(toChunks()); }

std::vector<std::uint8_t> LazyByteString::unpack() const {
  std::vector<std::uint8_t> out;
  for (const auto& c : toChunks()) out.insert(out.end(), c.data(), c.data() + c.length());
  return out;
}

// All chunks are collected before they are counted, so the whole string is in memory at once and
// an endless source does not end.
std::int64_t LazyByteString::length() const {
  std::int64_t n = 0;
  for (const auto& c : toChunks()) n += c.length();
  return n;
}

Ordering LazyByteString::compareLength(std::int64_t n) const {
  LazyByteString cur = *this;
  std::int64_t seen = 0;
  while (auto u = cur.unconsChunk()) {
    seen += u->first.length();
    if (seen > n) return Ordering::GT;
    cur = std::move(u->second);
  }
  return seen == n ? Ordering::EQ : Ordering::LT;
}

std::optional<std::pair<std::uint8_t, LazyByteString>> LazyByteString::uncons() const {
  auto u = unconsChunk();
  if (!u) return std::nullopt;
  const ByteString& c = u->first;
  // Chunks are never empty, so index 0 exists. After a one-byte chunk, drop(1) leaves nothing and
  // chunk returns the rest alone.
  return std::pair<std::uint8_t, LazyByteString>(c.unsafeIndex(0), chunk(c.drop(1), std::move(u->second)));
}

// Runs its chunks at the call, not later. From chunks of 2, 3 and 4 bytes, take(4) keeps 2 and
// then 2 more; k goes 4, 2, -1, and the third chunk is not asked for.
LazyByteString LazyByteString::take(std::int64_t k) const {
  std::vector<ByteString> kept;
  LazyByteString cur = *this;
  while (k > 0) {
    auto u = cur.unconsChunk();
    if (!u) break;
    kept.push_back(u->first.take(k));
    k -= u->first.length();
    cur = std::move(u->second);
  }
  return fromChunks(kept);
}

LazyByteString LazyByteString::drop(std::int64_t k) const {
  LazyByteString cur = *this;
  while (k > 0) {
    auto u = cur.unconsChunk();
    if (!u) return {};
    // A chunk of exactly k bytes is not split here: k falls to 0 and the rest is returned
    // uninspected. From chunks of 2 and 3 bytes, drop(4) leaves the last byte.
    if (u->first.length() > k) return chunk(u->first.drop(k), std::move(u->second));
    k -= u->first.length();
    cur = std::move(u->second);
  }
  return cur;
}

LazyByteString append(const LazyByteString& a, const LazyByteString& b) {
  // Suspended, so a is not inspected by the call either. Each forcing passes on one chunk of a,
  // and once a has ended the result is b itself.
  return LazyByteString::defer([a, b]() -> LazyByteString {
    auto u = a.unconsChunk();
    if (!u) return b;
    return LazyByteString::chunk(u->first, append(u->second, b));
  });
}

LazyByteString LazyByteString::concat(const std::vector<LazyByteString>& xs) {
  LazyByteString r;
  // Going from the right puts each sequence directly under one append; nesting to the left would
  // pass the first chunks through every later append.
  for (auto i = xs.rbegin(); i != xs.rend(); ++i) r = append(*i, r);
  return r;
}

namespace {
// Walks two chunk sequences byte range by byte range.
std::strong_ordering compareLazy(const LazyByteString& a, const LazyByteString& b) {
  LazyByteString x = a, y = b;
  ByteString cx, cy;
  for (;;) {
    if (cx.null()) {
      if (auto u = x.unconsChunk()) cx = u->first, x = u->second;
    }
    if (cy.null()) {
      if (auto u = y.unconsChunk()) cy = u->first, y = u->second;
    }
    // A piece still empty after the refill means its sequence has ended. Both ended gives equal;
    // otherwise the one with bytes left is greater.
    if (cx.null() || cy.null()) return !cx.null() <=> !cy.null();
    // Only the shorter piece's length is compared, then both move on. For "ab","c" against
    // "a","bd", the rounds compare a with a, b with b and c with d, which gives less.
    const std::int64_t m = std::min(cx.length(), cy.length());
    auto c = compareBytes(cx.data(), m, cy.data(), m);
    if (c != 0) return c;
    cx = cx.drop(m);
    cy = cy.drop(m);
  }
}
}  // namespace

// Lengths are not compared first, since that would run both sequences to the end; this stops at
// the first difference.
bool operator==(const LazyByteString& a, const LazyByteString& b) { return compareLazy(a, b) == 0; }
std::strong_ordering operator<=>(const LazyByteString& a, const LazyByteString& b) { return compareLazy(a, b); }

}  // namespace platform
