// Data/HashMap/Internal/detail/Node.hpp — the memory form of the trie nodes.
//
// Every node is one allocation: an 8-byte header (reference count, kind,
// record count) followed by the node's words and, inline and sized exactly,
// its children or records:
//
//   Empty          header                                (one static node)
//   BitmapIndexed  header, bitmap (4 bytes + 4 spare), children[popcount]
//   Leaf           header, hash, key, value
//   Full           header, bitmap (all 32 bits), children[32]
//   Collision      header (count), hash, records[count]
//
// A `Full` node is laid out as a sparse one with every bit set, so that a
// lookup steps through both kinds with the same code. Children are
// `HashMap<K, V>` handles (one pointer each). Nothing here
// allocates on lookup or calls a virtual function.
#pragma once

#include <hollin/export.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace Data::HashMap::Internal {

/// The five node kinds, in constructor order.
enum class Kind : std::uint8_t { Empty = 0, BitmapIndexed = 1, Leaf = 2, Full = 3, Collision = 4 };

namespace detail {

struct Header {
  mutable std::atomic<std::uint32_t> refs;
  Kind kind;
  std::uint8_t spare;
  std::uint16_t count;  // records of a Collision
};
static_assert(sizeof(Header) == 8);

/// The one `Empty` node, shared by maps of every type; never counted.
HOLLIN_API extern constinit Header emptyNode;

inline void retain(const Header* h) noexcept {
  if (h != &emptyNode) h->refs.fetch_add(1, std::memory_order_relaxed);
}
/// True when `h` is held only by the caller (the static `Empty` never is).
inline bool unique(const Header* h) noexcept {
  return h != &emptyNode && h->refs.load(std::memory_order_acquire) == 1;
}

template <std::size_t Align>
constexpr std::size_t roundUp(std::size_t n) noexcept {
  return (n + Align - 1) / Align * Align;
}

inline void* allocate(std::size_t bytes) { return ::operator new(bytes); }
inline void deallocate(void* p) noexcept { ::operator delete(p); }

}  // namespace detail
}  // namespace Data::HashMap::Internal
