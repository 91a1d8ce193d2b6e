// Freed blocks of one size kept by each thread for its next allocations of
// that size: the pattern and core-pattern nodes, made and freed by the
// hundred while a pattern compiles, come from here instead of the general
// allocator's slower paths (their frees arrive in long runs of one size).
//
// Each thread keeps at most `Keep` blocks. A block freed on another thread
// than the one that made it joins the freeing thread's cache. The blocks a
// thread keeps are freed when it ends; a block freed after that (by a
// static or thread-local destructor) goes straight back to the allocator.
// Under AddressSanitizer a kept block is poisoned, so a stale access to a
// freed node is still reported until the block is handed out again.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define OSTREL_BLOCK_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define OSTREL_BLOCK_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define OSTREL_BLOCK_POISON(p, n) ((void)(p), (void)(n))
#define OSTREL_BLOCK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Text::Regex::ZOVI::detail {

template <std::size_t Size, std::size_t Keep>
class BlockCache {
  static_assert(Size >= sizeof(void*));

 public:
  static void* take() {
    State& s = state();
    if (Free* f = s.head) {
      OSTREL_BLOCK_UNPOISON(f, Size);
      s.head = f->next;
      --s.count;
      return f;
    }
    return ::operator new(Size);
  }
  static void give(void* p) noexcept {
    State& s = state();
    if (s.closed || s.count == Keep) {
      ::operator delete(p, Size);
      return;
    }
    if (!s.drained) {
      s.drained = true;
      drainAtExit();
    }
    Free* f = ::new (p) Free{s.head};
    s.head = f;
    ++s.count;
    OSTREL_BLOCK_POISON(f, Size);
  }

 private:
  struct Free {
    Free* next;
  };
  // Trivially destructible, so it may be used at any point of the thread's
  // life, its exit included.
  struct State {
    Free* head = nullptr;
    std::size_t count = 0;
    bool drained = false;  // the thread's exit will free the kept blocks
    bool closed = false;   // it has: keep nothing more
  };
  static State& state() noexcept {
    thread_local State s;
    return s;
  }
  struct Drain {
    Drain() = default;
    Drain(const Drain&) = delete;
    Drain& operator=(const Drain&) = delete;
    ~Drain() {
      State& s = state();
      s.closed = true;
      while (Free* f = s.head) {
        OSTREL_BLOCK_UNPOISON(f, Size);
        s.head = f->next;
        ::operator delete(static_cast<void*>(f), Size);
      }
      s.count = 0;
    }
  };
  static void drainAtExit() {
    thread_local Drain d;
    (void)d;
  }
};

/// An allocator for `std::allocate_shared` of the construction's shared
/// tables: single objects come from the BlockCache of their size.
template <class T>
struct CachedAllocator {
  using value_type = T;
  static constexpr std::size_t kKeep = 256;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

  CachedAllocator() noexcept = default;
  template <class U>
  CachedAllocator(const CachedAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n == 1) return static_cast<T*>(BlockCache<sizeof(T), kKeep>::take());
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n == 1)
      BlockCache<sizeof(T), kKeep>::give(p);
    else
      std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  friend bool operator==(const CachedAllocator&, const CachedAllocator<U>&) noexcept {
    return true;
  }
};

/// std::make_shared through CachedAllocator.
template <class T, class... Args>
std::shared_ptr<T> makeCachedShared(Args&&... args) {
  return std::allocate_shared<T>(CachedAllocator<std::remove_const_t<T>>(), std::forward<Args>(args)...);
}

}  // namespace Text::Regex::ZOVI::detail

#undef OSTREL_BLOCK_POISON
#undef OSTREL_BLOCK_UNPOISON
