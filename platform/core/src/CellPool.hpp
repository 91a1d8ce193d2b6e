// The memory of small node cells: each thread keeps the cells it frees, in
// lists by size class, and serves its next allocations of that class from
// them.
//
// Values are built and dropped in bursts: a pattern's compile or a set's
// rebuild makes a hundred to a few thousand cells of a handful of sizes and
// frees them together a moment later. The general allocator keeps only a
// few freed blocks of a size per thread and sends the rest down its slower
// paths; here a free is a push and the next allocation a pop.
//
// - Classes are 16 bytes apart: class c holds blocks of 16c + 8 bytes and
//   serves the requests of 16c - 7 to 16c + 8 bytes (class 0: up to 8), up
//   to `MaxCell`. Larger requests go straight to `Upstream`. (The general
//   allocator adds an 8-byte header and rounds to 16: a block of 16c + 8
//   takes the same room there as any request of its class would have.)
// - Every block is a block of its own from `Upstream`: a thread that misses
//   asks for one block, and a kept block can be handed back at any time. (A
//   block carved from a shared chunk could not: blocks move between threads,
//   so no thread could ever tell when a chunk is free again.)
// - A thread keeps at most `KeepBytes`; a block freed beyond that goes back
//   to `Upstream`.
// - A block freed on another thread than the one that made it joins the
//   freeing thread's lists.
// - The lists are handed back to `Upstream` when the thread ends; a block
//   freed later in the thread's exit (by a static or thread-local destructor)
//   goes there directly.
//
// `Upstream` provides `static void* allocate(std::size_t)` and
// `static void deallocate(void*, std::size_t) noexcept`. Each instantiation
// has its own per-thread state.
#pragma once

#include <cstddef>
#include <new>

namespace platform::detail {

/// The general allocator.
struct GeneralHeap {
  static void* allocate(std::size_t bytes) { return ::operator new(bytes); }
  static void deallocate(void* p, std::size_t bytes) noexcept { ::operator delete(p, bytes); }
};

template <class Upstream, std::size_t MaxCell, std::size_t KeepBytes>
class CellPool {
  static_assert(MaxCell % 16 == 8);
  static_assert(KeepBytes >= MaxCell);

 public:
  static constexpr std::size_t kClasses = MaxCell / 16 + 1;

  /// A block of at least `bytes` bytes, aligned as by operator new.
  static void* take(std::size_t bytes) {
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) return Upstream::allocate(bytes);
    Lists& k = lists;
    if (Free* f = k.head[c]) {
      k.head[c] = f->next;
      k.bytes -= blockBytes(c);
      return f;
    }
    return Upstream::allocate(blockBytes(c));
  }

  /// Frees a block `take(bytes)` returned, on this thread or any other.
  static void give(void* p, std::size_t bytes) noexcept {
    const std::size_t c = classOf(bytes);
    if (c >= kClasses) return Upstream::deallocate(p, bytes);
    Lists& k = lists;
    if (k.bytes + blockBytes(c) > k.limit) return giveSlow(p, c);
    keep(k, p, c);
  }

  /// The bytes the calling thread keeps.
  static std::size_t keptBytes() noexcept { return lists.bytes; }

 private:
  static constexpr std::size_t classOf(std::size_t bytes) noexcept { return (bytes + 7) / 16; }
  static constexpr std::size_t blockBytes(std::size_t c) noexcept { return 16 * c + 8; }

  struct Free {
    Free* next;
  };
  // Trivially destructible, so that it may be used at any point of the
  // thread's life, its exit included. `limit` is 0 until the thread first
  // keeps a block (which arranges the hand-back at its exit), and again once
  // the hand-back has run.
  struct Lists {
    Free* head[kClasses];
    std::size_t bytes;
    std::size_t limit;
    bool closed;
  };
  static thread_local constinit inline Lists lists{};

  struct HandBack {
    HandBack() = default;
    HandBack(const HandBack&) = delete;
    HandBack& operator=(const HandBack&) = delete;
    ~HandBack() {
      Lists& k = lists;
      k.closed = true;
      k.limit = 0;
      for (std::size_t c = 0; c < kClasses; ++c)
        while (Free* f = k.head[c]) {
          k.head[c] = f->next;
          Upstream::deallocate(f, blockBytes(c));
        }
      k.bytes = 0;
    }
  };

  static void keep(Lists& k, void* p, std::size_t c) noexcept {
    k.head[c] = ::new (p) Free{k.head[c]};
    k.bytes += blockBytes(c);
  }

  [[gnu::noinline]] static void giveSlow(void* p, std::size_t c) noexcept {
    Lists& k = lists;
    if (k.limit == 0 && !k.closed) {
      // The thread's first kept block: its exit will hand the lists back.
      thread_local HandBack handBack;
      (void)handBack;
      k.limit = KeepBytes;
      if (k.bytes + blockBytes(c) <= k.limit) return keep(k, p, c);
    }
    Upstream::deallocate(p, blockBytes(c));
  }
};

}  // namespace platform::detail
