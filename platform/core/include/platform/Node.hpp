// platform/Node.hpp — the base of every immutable, shared, tree-shaped value.
//
// A `Node` carries an intrusive atomic reference count; `Ref<T>` is the
// owning handle. Values are built once and never change, so a node may be
// shared by any number of holders on any threads. Releasing the last
// reference frees the node through a per-thread work list: a chain of
// 100,000 nodes is freed iteratively, never by deep recursion. Values of
// other kinds join the same list through `freeFlat`.
//
//   struct Cell : platform::Node { int v; platform::Ref<const Cell> next; };
//   auto c = platform::makeRef<Cell>();
//
// Thread-safety: reference counting is atomic; nodes are immutable.
//
// Memory: `new` of a node type takes its cell from the library. Small cells
// come from lists each thread keeps of the cells it has freed, by size; a
// cell freed on another thread than the one that made it joins the freeing
// thread's lists, and each thread's lists (a bounded number of bytes) are
// handed back to the general allocator when it ends. A node type may still
// declare its own operator new and delete. Make nodes with `new T` or
// `makeRef<T>`; the last `Ref` to go frees them. A node type whose
// constructor passes `Node::Adopted` is made with its first reference
// counted: hand it to `Ref<T>::adopt` at once.
#pragma once

#include <platform_core/export.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace platform {

class PLATFORM_CORE_API Node {
 public:
  Node() noexcept = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node();

  // The cells of every node type (see Memory above). Over-aligned types go
  // to the general allocator.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* p, std::size_t bytes) noexcept;
  static void* operator new(std::size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
  // Out of line: the global sized forms are declared only where the
  // compiler enables sized deallocation (clang before 19 does not by default).
  static void operator delete(void* p, std::size_t bytes, std::align_val_t align) noexcept;
  static void* operator new(std::size_t, void* at) noexcept { return at; }
  static void operator delete(void*, void*) noexcept {}

  void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  /// A holder that finds the count at one holds the only reference: no
  /// other thread can reach the node to count it up, so the node goes
  /// without the locked decrement (the acquire load sees the writes of the
  /// thread that let its own reference go).
  void release() const noexcept {
    if (refs_.load(std::memory_order_acquire) == 1 || refs_.fetch_sub(1, std::memory_order_acq_rel) == 1)
      destroy(this);
  }
  std::uint32_t useCount() const noexcept { return refs_.load(std::memory_order_relaxed); }
  /// One holder only: the test before changing a node in place. An acquire
  /// load, so the change comes after the reads that other threads made
  /// through references they have let go.
  bool unique() const noexcept { return refs_.load(std::memory_order_acquire) == 1; }

 protected:
  /// Made with its first reference counted already, for `Ref<T>::adopt` to
  /// take over: a node that is handed to one `Ref` as soon as it is made
  /// then takes no atomic update for it.
  struct Adopted {};
  explicit Node(Adopted) noexcept : refs_(1) {}

 private:
  // Deletes `n`; nodes released while a deletion runs on this thread are
  // queued and deleted by the outermost call, one after another.
  static void destroy(const Node* n) noexcept;
  mutable std::atomic<std::uint32_t> refs_{0};
};

/// Owning handle to a node; copying shares, never copies, the node.
template <class T>
class Ref {
 public:
  constexpr Ref() noexcept = default;
  constexpr Ref(std::nullptr_t) noexcept {}
  explicit Ref(T* p) noexcept : p_(p) {
    if (p_) p_->retain();
  }
  Ref(const Ref& o) noexcept : p_(o.p_) {
    if (p_) p_->retain();
  }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  /// Takes over the reference a node made through `Node(Node::Adopted)`
  /// counts already (nothing is counted here); p is given to no other Ref.
  static Ref adopt(T* p) noexcept {
    Ref r;
    r.p_ = p;
    return r;
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) noexcept : p_(o.get()) {
    if (p_) p_->retain();
  }
  ~Ref() {
    if (p_) p_->release();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* get() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> makeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

/// A node holding one value, built in place: the shared cell of a value
/// whose chains (values holding values of their own kind through such
/// cells) are freed through the work list. `makeRef<const ValueNode<T>>(x)`.
template <class T>
struct ValueNode final : Node {
  template <class... Args>
  explicit ValueNode(Args&&... args) : value(std::forward<Args>(args)...) {}
  T value;
};

/// Frees `p` by `free(p)` on the work list that deletes nodes: when this
/// thread is already deleting a node or running such a free, `p` waits until
/// that outer call has done, so values holding values of their own kind, to
/// any depth and through nodes, are freed with a flat stack. For the shared
/// values of a library's own that are not nodes; `p` must stay valid until it
/// is freed.
PLATFORM_CORE_API void freeFlat(void* p, void (*free)(void*) noexcept) noexcept;
/// True while this thread deletes a node or runs a `freeFlat`: a value
/// handed to `freeFlat` now is freed later.
PLATFORM_CORE_API bool freeingFlat() noexcept;

}  // namespace platform
