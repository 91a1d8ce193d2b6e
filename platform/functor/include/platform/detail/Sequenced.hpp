// platform/detail/Sequenced.hpp — computations that thread a context (a
// state, an environment, the output so far) through their steps, held as a
// graph of shared nodes and run by a loop with a stack of frames of its own.
//
// The function-shaped monads over the identity functor (`State`, and
// `StateT`, `ReaderT`, `RWST` and the continuation-passing `WriterT` and
// `RWST` over `Identity`) keep their values as such graphs: `bind` makes a
// node, it runs nothing; running walks the graph. A bind nested on the left
// keeps its continuation in a frame; one nested on the right replaces its
// frame by the node its continuation gives. Either way a chain of any depth
// runs on a small C++ stack, its frames in blocks on the heap (the first few
// inside the runner itself). A run starts as plain nested calls, as fast as
// closures calling closures, and goes on in the loop from the node it
// reaches 32 calls deep, so short programs pay nothing for the loop.
// Nodes are released through the nodes' work list, never recursively.
//
//   using C = int;                                         // the context: a counter
//   auto tick = seqLeaf<C, int>([](C& c) { return c++; });
//   auto two = seqBind<C, int>(tick, [tick](const int& a) {
//     return seqMap<C, int>(tick, [a](const int& b) { return a + b; });
//   });
//   C c = 5;
//   runSeq(*two, c);                                       // 11, and c == 7
//
// A node of type `SeqNode<C, A>` yields an A. Leaves call their function
// with the context (which they may change); pure nodes give their value.
// Values pass from a step to its frame by a typed slot in the frame, so
// nothing is boxed. An exception of a step ends the run, releasing its
// frames.
// Thread-safety: nodes are immutable and may be run on any number of
// threads at once; each run has its own context and frames.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Node.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::detail {

template <class C>
class SeqRun;

/// A node of a sequenced computation, untyped in its result.
template <class C>
struct SeqBase : Node {
  /// Starts this node in run r: gives its value to r's top frame, or pushes
  /// a frame and names the node to run next. `own` is the run's only handle
  /// of this node when nothing else holds it (a node a continuation just
  /// made), else null; a frame that needs the node keeps it.
  virtual void enter(SeqRun<C>& r, Ref<const SeqBase<C>>&& own) const = 0;
};
/// A sequenced computation yielding an A.
template <class C, class A>
struct SeqNode : SeqBase<C> {
  /// Runs this node by C++ calls, at most `depth` nested (then on the loop).
  virtual A direct(C& ctx, unsigned depth) const = 0;
};
template <class C, class A>
using SeqRef = Ref<const SeqNode<C, A>>;
/// The result types of a monad's bind with k and of its loop with step. The instances
/// over step graphs spell their return types with these, so that asking for a return type
/// (as the class concepts do) builds no graph.
template <class K, class A>
using BindValue = ArgOf<std::invoke_result_t<K&, const A&>>;
template <class StepFn, class A>
using LoopValue = std::decay_t<decltype(std::declval<ArgOf<std::invoke_result_t<StepFn&, const A&>>&>().right())>;

/// The value type of a node handle.
template <class R>
struct SeqValueOf;
template <class C, class A>
struct SeqValueOf<Ref<const SeqNode<C, A>>> {
  using type = A;
};

/// What is left to do once the step above it has its value.
template <class C>
struct SeqFrame {
  SeqFrame() = default;
  SeqFrame(const SeqFrame&) = delete;
  SeqFrame& operator=(const SeqFrame&) = delete;
  virtual ~SeqFrame() = default;
  /// Its slot holds the value: consume it (pop, then give or name the next node).
  virtual void fire(SeqRun<C>& r) = 0;
  SeqFrame* below = nullptr;
  std::uint32_t block = 0;  // where the frame starts in the run's blocks
  std::size_t at = 0;
};
template <class C, class A>
struct SeqSlot : SeqFrame<C> {
  std::optional<A> slot;
};

/// The frames' memory: a stack of blocks, the first inside the runner.
class SeqBlocks {
 public:
  SeqBlocks() = default;
  SeqBlocks(const SeqBlocks&) = delete;
  SeqBlocks& operator=(const SeqBlocks&) = delete;
  void* take(std::size_t bytes, std::size_t align, std::uint32_t& block, std::size_t& at) {
    for (;;) {
      std::byte* base = block_ == 0 ? first_ : blocks_[block_ - 1].mem.get();
      std::size_t cap = block_ == 0 ? kFirst : blocks_[block_ - 1].size;
      auto addr = reinterpret_cast<std::uintptr_t>(base + used_);
      std::size_t start = used_ + ((align - addr % align) % align);
      if (start + bytes <= cap) {
        block = block_;
        at = used_;
        used_ = start + bytes;
        return base + start;
      }
      next(bytes + align);
    }
  }
  void give(std::uint32_t block, std::size_t at) noexcept {
    block_ = block;
    used_ = at;
  }

 private:
  static constexpr std::size_t kFirst = 512;
  static constexpr std::size_t kBlock = std::size_t(64) << 10;
  struct Block {
    std::unique_ptr<std::byte[]> mem;
    std::size_t size;
  };
  void next(std::size_t need) {
    if (block_ < blocks_.size() && blocks_[block_].size < need) blocks_[block_] = Block{};  // unused: replaced
    if (block_ == blocks_.size()) blocks_.push_back(Block{});
    Block& b = blocks_[block_];
    if (!b.mem) {
      b.size = need > kBlock ? need : kBlock;
      b.mem.reset(new std::byte[b.size]);
    }
    ++block_;
    used_ = 0;
  }
  alignas(std::max_align_t) std::byte first_[kFirst];
  std::vector<Block> blocks_;  // block i > 0 is blocks_[i - 1]
  std::uint32_t block_ = 0;
  std::size_t used_ = 0;
};

/// One run: the context, the frames and the node to enter next.
template <class C>
class SeqRun {
 public:
  explicit SeqRun(C& context) : ctx(context) {}
  SeqRun(const SeqRun&) = delete;
  SeqRun& operator=(const SeqRun&) = delete;
  ~SeqRun() {
    while (top_) pop();
  }
  C& ctx;

  template <class Fr, class... Args>
  Fr& push(Args&&... args) {
    const Place at = place(sizeof(Fr), alignof(Fr));
    Fr* f;
    try {
      f = new (at.mem) Fr(std::forward<Args>(args)...);
    } catch (...) {
      blocks_.give(at.block, at.at);
      throw;
    }
    link(f, at);
    return *f;
  }
  void pop() noexcept {
    SeqFrame<C>* f = top_;
    top_ = f->below;
    std::uint32_t block = f->block;
    std::size_t at = f->at;
    f->~SeqFrame();
    blocks_.give(block, at);
  }
  /// The value of the node just run, for the top frame (which waits for an A).
  template <class A>
  void give(A a) {
    static_cast<SeqSlot<C, A>*>(top_)->slot.emplace(std::move(a));
  }
  /// The node to run next: one that a frame's node holds, or a new one.
  void go(const SeqBase<C>* n) noexcept { next_ = n; }
  void go(Ref<const SeqBase<C>>&& n) noexcept {
    held_ = std::move(n);
    next_ = held_.get();
  }

  template <class A>
  A run(const SeqNode<C, A>& n) {
    struct Done final : SeqSlot<C, A> {
      void fire(SeqRun<C>&) override {}
    };
    Done& done = push<Done>();
    n.enter(*this, nullptr);
    for (;;) {
      if (next_) {
        const SeqBase<C>* n1 = std::exchange(next_, nullptr);
        n1->enter(*this, std::move(held_));
      } else if (top_ == &done) {
        return std::move(*done.slot);
      } else {
        top_->fire(*this);
      }
    }
  }

 private:
  // push's steps that do not depend on the frame's type: the frame's memory
  // and its link on top of the stack.
  struct Place {
    void* mem;
    std::uint32_t block;
    std::size_t at;
  };
  Place place(std::size_t bytes, std::size_t align) {
    Place p;
    p.mem = blocks_.take(bytes, align, p.block, p.at);
    return p;
  }
  void link(SeqFrame<C>* f, const Place& p) noexcept {
    f->below = top_;
    f->block = p.block;
    f->at = p.at;
    top_ = f;
  }

  SeqFrame<C>* top_ = nullptr;
  const SeqBase<C>* next_ = nullptr;
  Ref<const SeqBase<C>> held_;  // next_ when only the run holds it
  SeqBlocks blocks_;
};

/// Runs n with the context ctx on the loop.
template <class C, class A>
A runSeqLoop(const SeqNode<C, A>& n, C& ctx) {
  SeqRun<C> r(ctx);
  return r.run(n);
}
/// How deep a run nests C++ calls before it goes on in the loop: a short
/// program runs as plain calls, a deep one on the loop's own stack.
inline constexpr unsigned kSeqDirectDepth = 32;
/// Runs n with the context ctx (which its steps may change) to its value.
template <class C, class A>
A runSeq(const SeqNode<C, A>& n, C& ctx) {
  return n.direct(ctx, kSeqDirectDepth);
}

// ---- the nodes ---------------------------------------------------------------------------

template <class C, class A>
struct SeqPure final : SeqNode<C, A> {
  explicit SeqPure(A a) : value(std::move(a)) {}
  void enter(SeqRun<C>& r, Ref<const SeqBase<C>>&&) const override { r.give(A(value)); }
  A direct(C&, unsigned) const override { return value; }
  A value;
};
/// g : C& -> A, free to change the context.
template <class C, class A, class G>
struct SeqLeaf final : SeqNode<C, A> {
  explicit SeqLeaf(G fn) : g(std::move(fn)) {}
  void enter(SeqRun<C>& r, Ref<const SeqBase<C>>&&) const override { r.give(A(g(r.ctx))); }
  A direct(C& ctx, unsigned) const override { return A(g(ctx)); }
  G g;
};
/// A frame of a node's, waiting for an A: it keeps the node when the run was its only
/// holder. One class per context and value, whatever the node's type (`of` gives it back).
template <class C, class A>
struct SeqHeld : SeqSlot<C, A> {
  SeqHeld(const SeqBase<C>* n, Ref<const SeqBase<C>>&& holder) : node(n), own(std::move(holder)) {}
  template <class N>
  const N* of() const noexcept {
    return static_cast<const N*>(node);
  }
  const SeqBase<C>* node;
  Ref<const SeqBase<C>> own;
};
/// k : const A& -> SeqRef<C, B>.
template <class C, class A, class B, class K>
struct SeqBind final : SeqNode<C, B> {
  SeqBind(SeqRef<C, A> m, K next) : first(std::move(m)), k(std::move(next)) {}
  struct Frame final : SeqHeld<C, A> {
    using SeqHeld<C, A>::SeqHeld;
    void fire(SeqRun<C>& r) override {
      Ref<const SeqBase<C>> n = this->template of<SeqBind>()->k(*this->slot);
      r.pop();
      r.go(std::move(n));
    }
  };
  void enter(SeqRun<C>& r, Ref<const SeqBase<C>>&& own) const override {
    r.template push<Frame>(this, std::move(own));
    r.go(first.get());
  }
  B direct(C& ctx, unsigned depth) const override {
    if (depth == 0) return runSeqLoop(*this, ctx);
    SeqRef<C, B> n = k(first->direct(ctx, depth - 1));
    return n->direct(ctx, depth - 1);
  }
  SeqRef<C, A> first;
  K k;
};
/// f : const A& -> B.
template <class C, class A, class B, class F>
struct SeqMap final : SeqNode<C, B> {
  SeqMap(SeqRef<C, A> m, F fn) : first(std::move(m)), f(std::move(fn)) {}
  struct Frame final : SeqHeld<C, A> {
    using SeqHeld<C, A>::SeqHeld;
    void fire(SeqRun<C>& r) override {
      B b(this->template of<SeqMap>()->f(*this->slot));
      r.pop();
      r.give(std::move(b));
    }
  };
  void enter(SeqRun<C>& r, Ref<const SeqBase<C>>&& own) const override {
    r.template push<Frame>(this, std::move(own));
    r.go(first.get());
  }
  B direct(C& ctx, unsigned depth) const override {
    if (depth == 0) return runSeqLoop(*this, ctx);
    return B(f(first->direct(ctx, depth - 1)));
  }
  SeqRef<C, A> first;
  F f;
};
/// first, then the node k : const A& -> (a SeqRef<C, D>, or a node this one holds) gives,
/// then p : (const A&, const D&) -> B on both values.
template <class C, class A, class D, class B, class K, class P>
struct SeqBindWith final : SeqNode<C, B> {
  SeqBindWith(SeqRef<C, A> m, K next, P pair) : first(std::move(m)), k(std::move(next)), p(std::move(pair)) {}
  struct Second final : SeqHeld<C, D> {
    Second(const SeqBindWith* n, Ref<const SeqBase<C>>&& holder, A value)
        : SeqHeld<C, D>(n, std::move(holder)), a(std::move(value)) {}
    void fire(SeqRun<C>& r) override {
      B b(this->template of<SeqBindWith>()->p(a, *this->slot));
      r.pop();
      r.give(std::move(b));
    }
    A a;
  };
  struct First final : SeqHeld<C, A> {
    using SeqHeld<C, A>::SeqHeld;
    void fire(SeqRun<C>& r) override {
      const SeqBindWith* n = this->template of<SeqBindWith>();
      auto next = n->k(*this->slot);
      Ref<const SeqBase<C>> o = std::move(this->own);
      A a = std::move(*this->slot);
      r.pop();
      r.template push<Second>(n, std::move(o), std::move(a));
      r.go(std::move(next));
    }
  };
  void enter(SeqRun<C>& r, Ref<const SeqBase<C>>&& own) const override {
    r.template push<First>(this, std::move(own));
    r.go(first.get());
  }
  B direct(C& ctx, unsigned depth) const override {
    if (depth == 0) return runSeqLoop(*this, ctx);
    A a = first->direct(ctx, depth - 1);
    auto n = k(a);
    D d = n->direct(ctx, depth - 1);
    return B(p(a, d));
  }
  SeqRef<C, A> first;
  K k;
  P p;
};

template <class C, class A>
SeqRef<C, A> seqPure(A a) {
  return SeqRef<C, A>(new SeqPure<C, A>(std::move(a)));
}
template <class C, class A, class G>
SeqRef<C, A> seqLeaf(G g) {
  return SeqRef<C, A>(new SeqLeaf<C, A, G>(std::move(g)));
}
/// A leaf of f : C -> (A, C), the context's next value the second.
template <class C, class A, class F>
SeqRef<C, A> seqStep(F f) {
  return seqLeaf<C, A>([f = std::move(f)](C& c) {
    std::pair<A, C> p = f(std::move(c));
    c = std::move(p.second);
    return std::move(p.first);
  });
}
/// k : const A& -> SeqRef<C, B>.
template <class C, class A, class K>
auto seqBind(SeqRef<C, A> m, K k) {
  using B = typename SeqValueOf<std::decay_t<std::invoke_result_t<K&, const A&>>>::type;
  return SeqRef<C, B>(new SeqBind<C, A, B, K>(std::move(m), std::move(k)));
}
/// k : const A& -> SeqRef<C, D>; p : (const A&, const D&) -> B.
template <class C, class A, class K, class P>
auto seqBindWith(SeqRef<C, A> m, K k, P p) {
  using D = typename SeqValueOf<std::decay_t<std::invoke_result_t<K&, const A&>>>::type;
  using B = std::decay_t<std::invoke_result_t<P&, const A&, const D&>>;
  return SeqRef<C, B>(new SeqBindWith<C, A, D, B, K, P>(std::move(m), std::move(k), std::move(p)));
}
template <class C, class A, class F>
auto seqMap(SeqRef<C, A> m, F f) {
  using B = std::decay_t<std::invoke_result_t<F&, const A&>>;
  return SeqRef<C, B>(new SeqMap<C, A, B, F>(std::move(m), std::move(f)));
}
/// x, then y, then f : (const A&, const D&) -> B on both values.
template <class C, class A, class D, class F>
auto seqMap2(SeqRef<C, A> x, SeqRef<C, D> y, F f) {
  using B = std::decay_t<std::invoke_result_t<F&, const A&, const D&>>;
  auto second = [y = std::move(y)](const A&) { return y.get(); };
  return SeqRef<C, B>(new SeqBindWith<C, A, D, B, decltype(second), F>(std::move(x), std::move(second), std::move(f)));
}

}  // namespace platform::detail
