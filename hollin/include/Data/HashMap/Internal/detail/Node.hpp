// Data/HashMap/Internal/detail/Node.hpp — the memory form of the trie nodes.
//
// Every node is one allocation: an 8-byte header (reference count, kind,
// record count) followed by the node's words and, inline and sized exactly,
// its children or records (but for the room a sparse branch grown by
// in-place insertion keeps after them: `roomy`, below):
//
//   Empty          header                                (one static node)
//   BitmapIndexed  ([base]) header (count), bitmap (4 bytes), inline-leaf map (4 bytes),
//                  handles[popcount - count], inline leaves[count]
//   Leaf           header, hash, key, value
//   Full           (base) header (count), bitmap (all 32 bits), inline-leaf map, handles[32 - count],
//                  inline leaves[count]
//   Collision      header, hash, count (8 bytes), records[count]
//
// A `Full` node is laid out as a sparse one with every bit set, so that a
// lookup steps through both kinds with the same code; the word before its
// header (and before a sparse node's whose spare byte is `withBase`) names
// the branch whose children it borrows, if any
// (detail/Trie.hpp, "full nodes and the nodes they borrow from"). Children
// other than inline leaves are `HashMap<K, V>` handles (one pointer each), in
// sub-key order. Nothing here
// allocates on lookup or calls a virtual function.
//
// Inline leaves: when a record is trivially copyable and small, the leaf
// children of a branch are not allocations of their own but leaf nodes
// stored at the end of the branch, after its handles, in sub-key order, so
// a lookup ends in the memory of the last branch it read. The branch keeps
// no handle to them: a child's bit in the inline-leaf map says it is one,
// and its place among the leaves is the count of the map's bits below it
// (the place of a handle, the count of the other bits below). An inline
// leaf has no count of its own: its header is marked `inlineLeaf` and its
// count field holds its distance from the branch's header in 8-byte words,
// and every handle made from it (the children's view hands out such leaves)
// holds and counts on the branch. Copying a branch thus copies its leaves as
// bytes and rewrites nothing in them but the distances of the leaves that
// moved.
#pragma once

#include <hollin/export.hpp>
#include <platform/Node.hpp>
#include <platform/Threads.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Data::HashMap::Internal {

/// The five node kinds, in constructor order.
enum class Kind : std::uint8_t { Empty = 0, BitmapIndexed = 1, Leaf = 2, Full = 3, Collision = 4 };

namespace detail {

struct Header {
  mutable std::atomic<std::uint32_t> refs;
  Kind kind;
  std::uint8_t spare;    // inlineLeaf for a leaf stored inside its branch, withBase
                         // for a sparse branch with a base word, else 0
  std::uint16_t count;  // inline leaves of a branch, an inline leaf's
                        // distance to its branch in words (a Collision
                        // keeps its count in a word of its own)
};
static_assert(sizeof(Header) == 8);
// The lookup reads kind, spare byte and count as one little-endian word.
static_assert(offsetof(Header, kind) == 4 && offsetof(Header, spare) == 5 && offsetof(Header, count) == 6);

/// The one `Empty` node, shared by maps of every type; never counted.
HOLLIN_API extern constinit Header emptyNode;

inline constexpr std::uint8_t inlineLeaf = 1;
/// The spare byte of a sparse branch preceded by a base word, as a `Full`
/// node always is (detail/Trie.hpp).
inline constexpr std::uint8_t withBase = 2;

/// The spare byte of a sparse branch grown in place by insertion into a map
/// handed over: its block has room for contents of `roomFor(bytes)` bytes,
/// `bytes` being what its contents take now (see below).
inline constexpr std::uint8_t roomy = 4;

/// The node whose count stands for `h`: the branch of an inline leaf, else `h`.
inline Header* owner(const Header* h) noexcept {
  const char* b = reinterpret_cast<const char*>(h);
  if (h->spare == inlineLeaf) b -= std::size_t{h->count} * 8;
  return const_cast<Header*>(reinterpret_cast<const Header*>(b));
}
// The counts are atomic, but while the process has a single thread they are
// read and written plainly (platform::singleThreaded): a locked add per
// child dominates copying a path otherwise.
using platform::singleThreaded;
/// One more count on the node h itself (not the static `Empty`, not an inline leaf).
inline void countUp(const Header* h, bool single = singleThreaded()) noexcept { platform::countUp(h->refs, single); }
/// One count fewer on the node h itself; true when it was the last.
inline bool countDown(const Header* h, bool single = singleThreaded()) noexcept {
  return platform::countDown(h->refs, single);
}
/// The count of h as a plain word: only while one thread runs.
inline std::uint32_t& plainCount(const Header* h) noexcept {
  static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));
  return *reinterpret_cast<std::uint32_t*>(&h->refs);
}
inline void retain(const Header* h) noexcept {
  if (h != &emptyNode) countUp(owner(h));
}
/// True when `h` is held only by the caller (the static `Empty` and inline
/// leaves never are).
inline bool unique(const Header* h) noexcept {
  return h != &emptyNode && h->spare != inlineLeaf && h->refs.load(std::memory_order_acquire) == 1;
}

template <std::size_t Align>
constexpr std::size_t roundUp(std::size_t n) noexcept {
  return (n + Align - 1) / Align * Align;
}

// ---- node memory ------------------------------------------------------------------
//
// Nodes are allocated in size classes 16 bytes apart, class c holding 16c + 8
// bytes: the sizes the general allocator hands out for those requests anyway,
// so the memory a node takes is what an exact request took. Each thread
// keeps the nodes it frees, per class, up to a budget of bytes for all
// classes together (src/Nodes.cpp), for its next allocations: copying a path
// after older versions were dropped takes its nodes from there, not from the
// general allocator. A node may be freed on another thread than the one that
// made it (a kept node is an ordinary block of the general allocator); a
// thread's kept nodes go back to the general allocator when it ends. A node
// may go to a class below the one it came from (a branch whose inline leaves
// were taken out in place): its block is then larger than the class asks.

/// The size class of a node of `bytes` bytes: class c holds 16c + 8 bytes.
constexpr std::size_t nodeClass(std::size_t bytes) noexcept { return bytes <= 8 ? 0 : (bytes - 8 + 15) / 16; }
/// Whether a node of `bytes` bytes leaves a word of its size class spare.
constexpr bool sizeClassFits(std::size_t bytes) noexcept { return nodeClass(bytes) == nodeClass(bytes + 8); }
/// Room kept in a sparse branch grown by insertion into a map handed over
/// (`roomy`): its block is sized on a ladder of sizes, each half again the
/// one below and at least 64 bytes more, so that most insertions into it move records within the
/// block instead of taking a new one and copying. `roomFor(bytes)` is the
/// rung at or above `bytes`; a roomy node's block holds at least the rung of
/// its contents, which stays true as it grows within its rung or shrinks in
/// place. Copies of a node, and nodes built any other way, are exact.
inline constexpr std::size_t roomRungs = 160;
inline constexpr auto roomTable = [] {
  struct Table {
    std::uint16_t bytes[roomRungs];
  } t{};
  std::size_t rung = 56;
  for (std::size_t c = 0; c < roomRungs; ++c) {
    while (16 * c + 8 > rung) rung = 16 * nodeClass(rung * 3 / 2 > rung + 64 ? rung * 3 / 2 : rung + 64) + 8;
    t.bytes[c] = static_cast<std::uint16_t>(rung);
  }
  return t;
}();
/// The block size of a roomy node whose contents take `bytes` bytes (at most
/// the size of a branch of 32 inline leaves of 64 bytes).
constexpr std::size_t roomFor(std::size_t bytes) noexcept { return roomTable.bytes[nodeClass(bytes)]; }
static_assert(roomFor(48) == 56 && roomFor(57) == 120 && roomFor(16 + 64 * 32) >= 16 + 64 * 32);

/// A block for a node of `bytes` bytes.
HOLLIN_API void* allocate(std::size_t bytes);
/// Frees the node p. `bytes`: its size as its contents give it (at most what
/// it was allocated with).
HOLLIN_API void deallocate(void* p, std::size_t bytes) noexcept;
/// How the walks take a node's block: through `allocate`. (The library's
/// own insertion takes them with the thread's kept nodes popped inline.)
struct ThroughAllocate {
  static void* take(std::size_t bytes) { return allocate(bytes); }
};

}  // namespace detail
}  // namespace Data::HashMap::Internal
