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
#include "KeptNodes.hpp"

#include <new>
#include <utility>

namespace Data::HashMap::Internal::detail {

[[gnu::tls_model("initial-exec")]] thread_local KeptNodes* keptNodes = nullptr;

namespace {

/// What a thread keeps of its freed nodes, all classes together.
constexpr std::size_t keptBytesMax = std::size_t{2} << 20;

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
  if (void* p = popKept(c)) return p;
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

