#include <platform/Node.hpp>
#include <platform/detail/CountedFn.hpp>

#include "CellPool.hpp"

#include <cstddef>
#include <vector>

namespace platform {

Node::~Node() = default;

void Node::operator delete(void* p, std::size_t bytes, std::align_val_t align) noexcept {
  ::operator delete(p, bytes, align);
}

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every cell is a block of its own from the general
// allocator, freed at once, so that a use after free or a leaked node is
// still reported.
void* Node::operator new(std::size_t bytes) { return ::operator new(bytes); }
void Node::operator delete(void* p, std::size_t bytes) noexcept { ::operator delete(p, bytes); }
#else
namespace {
// Cells up to 264 bytes: the nodes the suite makes by the thousand are 24 to
// 192 bytes (a balanced-tree node of a character set is 48). A thread keeps
// up to 8 KiB of them, more than a pattern's compile makes and drops at a
// time. A larger store does not pay: when a large value is freed, the cells
// it keeps lie scattered among the general allocator's free blocks, and the
// work after it ran slower (a megabyte made unions of integer maps and
// appends to long strings a fifth to a third slower).
using Cells = detail::CellPool<detail::GeneralHeap, 264, std::size_t{8} << 10>;
}  // namespace

void* Node::operator new(std::size_t bytes) { return Cells::take(bytes); }
void Node::operator delete(void* p, std::size_t bytes) noexcept { Cells::give(p, bytes); }
#endif

namespace {
// A value waiting to be freed: a node to delete, or what `freeFlat` was
// handed.
struct Pending {
  void* p;
  void (*free)(void*) noexcept;
};
void deleteNode(void* p) noexcept { delete static_cast<const Node*>(p); }

// Values waiting to be freed: a few in place, the rest on the heap.
class Queue {
 public:
  bool empty() const noexcept { return n_ == 0 && more_.empty(); }
  void push(Pending m) {
    if (more_.empty() && n_ < kInPlace)
      few_[n_++] = m;
    else
      pushMore(m);
  }
  Pending pop() noexcept {
    if (!more_.empty()) {
      const Pending m = more_.back();
      more_.pop_back();
      return m;
    }
    return few_[--n_];
  }

 private:
  [[gnu::noinline]] void pushMore(Pending m) { more_.push_back(m); }

  static constexpr std::size_t kInPlace = 32;
  Pending few_[kInPlace];
  std::size_t n_ = 0;
  std::vector<Pending> more_;
};

// The queue of the outermost free running on this thread, if any.
// It lives on the stack of that call and the thread only keeps a plain
// pointer to it: nothing here is a thread-local object with a destructor, so
// nodes released by static or thread-local destructors, after the thread's
// own objects are gone, are freed the same way.
thread_local Queue* pending = nullptr;

// The outermost call: frees m and everything its freeing queues. Kept out
// of line so that the nested calls, the most of them, only test and push.
[[gnu::noinline]] void freeAll(Pending m) noexcept {
  Queue queue;
  pending = &queue;
  m.free(m.p);
  while (!queue.empty()) {
    const Pending n = queue.pop();
    n.free(n.p);
  }
  pending = nullptr;
}
}  // namespace

void Node::destroy(const Node* n) noexcept {
  // Deleting a node releases its children; a child whose count reaches zero
  // while this thread is already deleting is queued here instead of being
  // deleted inside its parent's destructor, so the stack stays flat.
  const Pending m{const_cast<Node*>(n), &deleteNode};
  if (Queue* queue = pending) {
    queue->push(m);
    return;
  }
  freeAll(m);
}

void freeFlat(void* p, void (*free)(void*) noexcept) noexcept {
  if (Queue* queue = pending) {
    queue->push({p, free});
    return;
  }
  freeAll({p, free});
}

bool freeingFlat() noexcept { return pending != nullptr; }

namespace detail {

Counted::~Counted() = default;

void Counted::release() const noexcept {
  // As Node::release: a count of one is the caller's own reference.
  if (refs_.load(std::memory_order_acquire) == 1 || refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace detail

}  // namespace platform
