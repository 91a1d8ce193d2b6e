// The memory of trie nodes: size classes, and the freed nodes each thread
// keeps for its next allocations (detail/Node.hpp).
//
// A persistent insertion copies the path to its key, two to five nodes of a
// few hundred bytes, and the versions a program drops free theirs: a thread
// that keeps making and dropping versions allocates and frees the same few
// classes over and over. The thread's kept nodes serve those allocations
// with a pop off a list. They are bounded by bytes, not by count, so that
// the paths of a batch of versions dropped together (a thousand versions of
// a large map free about a megabyte and a half) are all kept, while a thread
// never holds more than `keptBytesMax` in freed nodes.
//
// The lists hang off one block per thread, made when the thread first frees
// a node; the thread-local pointer to it is trivial, so reaching it is a
// plain load (initial-exec: the library is loaded with the program), and
// `ReleaseNodes`, made with the block, hands every kept node back to the
// general allocator when the thread ends (nodes freed later in its exit go
// there directly). Under AddressSanitizer a kept node is poisoned until it
// is handed out again, so that a use after free is still caught.
#include <Data/HashMap/Internal/detail/Node.hpp>

#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HOLLIN_NODES_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HOLLIN_NODES_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HOLLIN_NODES_POISON(p, n) ((void)(p), (void)(n))
#define HOLLIN_NODES_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Data::HashMap::Internal::detail {

namespace {

constexpr std::size_t classBytes(std::size_t c) noexcept { return 16 * c + 8; }
/// Up to 1,592 bytes: a full node with 32 inline leaves of 32 bytes.
constexpr std::size_t keptClasses = 100;
/// What a thread keeps of its freed nodes, all classes together.
constexpr std::size_t keptBytesMax = std::size_t{2} << 20;

struct FreeNode {
  FreeNode* next;
};
struct KeptNodes {
  FreeNode* head[keptClasses] = {};
  std::size_t bytes = 0;
};

[[gnu::tls_model("initial-exec")]] thread_local KeptNodes* keptNodes = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local bool keptNodesClosed = false;

struct ReleaseNodes {
  KeptNodes* kept;
  ~ReleaseNodes() {
    keptNodesClosed = true;
    keptNodes = nullptr;
    for (std::size_t c = 0; c < keptClasses; ++c)
      for (FreeNode* f = kept->head[c]; f;) {
        HOLLIN_NODES_UNPOISON(f, classBytes(c));
        ::operator delete(std::exchange(f, f->next));
      }
    delete kept;
  }
};

/// The thread's kept nodes, made on its first free; null once it is ending.
[[gnu::noinline]] KeptNodes* openKeptNodes() noexcept {
  if (keptNodesClosed) return nullptr;
  try {
    thread_local ReleaseNodes release{new KeptNodes};
    keptNodes = release.kept;
  } catch (...) {
    return nullptr;  // no room for the lists: nodes go to the general allocator
  }
  return keptNodes;
}

}  // namespace

void* allocate(std::size_t bytes) {
  const std::size_t c = nodeClass(bytes);
  if (c >= keptClasses) return ::operator new(bytes);
  if (KeptNodes* k = keptNodes)
    if (FreeNode* f = k->head[c]) {
      HOLLIN_NODES_UNPOISON(f, classBytes(c));
      k->head[c] = f->next;
      k->bytes -= classBytes(c);
      return f;
    }
  return ::operator new(classBytes(c));
}

void deallocate(void* p, std::size_t bytes) noexcept {
  const std::size_t c = nodeClass(bytes);
  if (c < keptClasses) {
    KeptNodes* k = keptNodes;
    if (!k) k = openKeptNodes();
    if (k && k->bytes + classBytes(c) <= keptBytesMax) {
      k->head[c] = new (p) FreeNode{k->head[c]};
      k->bytes += classBytes(c);
      HOLLIN_NODES_POISON(p, classBytes(c));
      return;
    }
  }
  ::operator delete(p);
}

}  // namespace Data::HashMap::Internal::detail

#undef HOLLIN_NODES_POISON
#undef HOLLIN_NODES_UNPOISON
