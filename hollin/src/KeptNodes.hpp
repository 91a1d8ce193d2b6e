// The freed nodes each thread keeps for its next allocations (src/Nodes.cpp),
// seen from the library's own sources: the pop that serves an allocation
// from them, inline, for the walks compiled in the library (src/Insert.cpp).
// Nothing here is exported: users' code allocates through `allocate`.
#pragma once

#include <Data/HashMap/Internal/detail/Node.hpp>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HOLLIN_NODES_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HOLLIN_NODES_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HOLLIN_NODES_POISON(p, n) ((void)(p), (void)(n))
#define HOLLIN_NODES_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Data::HashMap::Internal::detail {

constexpr std::size_t classBytes(std::size_t c) noexcept { return 16 * c + 8; }
/// Up to 1,592 bytes: a full node with 32 inline leaves of 32 bytes.
inline constexpr std::size_t keptClasses = 100;

struct FreeNode {
  FreeNode* next;
};
struct KeptNodes {
  FreeNode* head[keptClasses] = {};
  std::size_t bytes = 0;
};

/// The calling thread's kept nodes; null until it first frees a node, and
/// again once it is ending (owned by the thread: src/Nodes.cpp).
[[gnu::tls_model("initial-exec")]] extern thread_local KeptNodes* keptNodes;

/// A kept node of class c for the calling thread, or null. The node after it
/// on the list is asked for at once: the lists hold nodes freed a while ago,
/// whose memory is no longer in the caches, and a path copy pops several of
/// one class, each pop reading the link in the node before.
[[gnu::always_inline]] inline void* popKept(std::size_t c) noexcept {
  if (KeptNodes* k = keptNodes)
    if (FreeNode* f = k->head[c]) {
      HOLLIN_NODES_UNPOISON(f, classBytes(c));
      k->head[c] = f->next;
      __builtin_prefetch(f->next, 1);
      k->bytes -= classBytes(c);
      return f;
    }
  return nullptr;
}

/// `allocate` with the pop inline: the library's walks that allocate a node
/// per level take their blocks through this.
struct KeptFirst {
  [[gnu::always_inline]] static void* take(std::size_t bytes) {
    const std::size_t c = nodeClass(bytes);
    if (c < keptClasses)
      if (void* p = popKept(c)) return p;
    return allocate(bytes);
  }
};

}  // namespace Data::HashMap::Internal::detail
