#include <Parvish/ByteString/Builder/Internal/Write.hpp>

#include <platform/Node.hpp>
#include <platform/Threads.hpp>

#include <algorithm>
#include <atomic>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

namespace Parvish::ByteString::Builder::Internal::Write {

namespace detail {

void negativeBound(std::int64_t bound) {
  throw platform::Error("Parvish.ByteString.Builder.Internal.Write: negative write bound " + std::to_string(bound));
}

void boundOverflow(std::int64_t a, std::int64_t b) {
  throw platform::Error("Parvish.ByteString.Builder.Internal.Write: the write bounds " + std::to_string(a) +
                        " and " + std::to_string(b) + " add up to more than a signed 64-bit integer holds");
}

void dataDependentBound(std::string_view caller) {
  std::string text = "getBound' called from ";
  text += caller;
  text += ": write bound is not data-independent.";
  throw platform::Error(std::move(text),
                        platform::CallSite{"error", PARVISH_PACKAGE_ID, "Parvish.ByteString.Builder.Internal.Write",
                                           "./Parvish/ByteString/Builder/Internal/Write", 121, 24, 121, 29});
}

}  // namespace detail

platform::Builder fromWrite(const Write<>& w) { return fromWrite<AnyPokeFn>(w); }

namespace {
// A run of pokes, executed left to right: the erased forms' combinations and lists.
//
// A node holds its pokes in one array of fixed capacity, filled from the front; a value is
// the node and how many of its pokes it runs. Combining a value that runs all the pokes its
// node holds so far appends the right operand in place, if there is room, no other value
// has appended first (the slot is claimed with one atomic step, a plain one while the
// process has one thread, so sharing values between threads is safe; a slot is written
// once, before any value that runs it exists, and never moved) and the operand is not
// itself a run. Otherwise the left operand becomes the first
// poke of a new node of twice its length. Combining one at a time is thus amortised constant
// time, whichever side grows, and nothing is ever copied but the operands' own handles. A
// poke that is itself a run is entered, not called (each slot records whether it is one), so
// running a run nested to any depth takes constant machine stack, and nodes are freed
// through the platform's work list.
struct RunPoke;
struct PokeRun : platform::Node {
  // A poke and, when it is itself a run, that run (held by `f`), found once when stored.
  struct Slot {
    AnyPokeFn f;
    const RunPoke* inner;
  };
  explicit PokeRun(std::size_t capacity)
      : capacity(capacity), slots(static_cast<Slot*>(::operator new(capacity * sizeof(Slot)))) {}
  ~PokeRun() override {
    const std::size_t n = filled.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < n; ++i) slots[i].~Slot();
    ::operator delete(slots);
  }
  // Puts f (whose run is `inner`, or null) in slot i if it is the next free one; false if the
  // node is full or taken there.
  bool claim(std::size_t i, AnyPokeFn& f, const RunPoke* inner) const {
    if (i >= capacity || !platform::claim(filled, i, i + 1)) return false;
    Slot* s = new (&slots[i]) Slot{std::move(f), nullptr};
    if (inner) s->inner = s->f.target<RunPoke>();
    return true;
  }
  const std::size_t capacity;
  Slot* const slots;
  mutable std::atomic<std::size_t> filled{0};
  // The handles (`RunRef`s) to this node; together they hold one count of the node.
  mutable std::atomic<std::uint32_t> handles{0};
};

// A handle to a node, counted on the node's own handle count, which (like the claim) is
// updated plainly while the process has one thread: a fold makes and drops one handle a
// step. The last handle gives up the node's count, freeing it through the platform's work
// list.
class RunRef {
 public:
  // The first handle to a node nobody holds yet.
  explicit RunRef(const PokeRun* run) noexcept : run_(run) {
    run_->retain();
    run_->handles.store(1, std::memory_order_relaxed);
  }
  RunRef(const RunRef& o) noexcept : run_(o.run_) { platform::countUp(run_->handles); }
  RunRef(RunRef&& o) noexcept : run_(std::exchange(o.run_, nullptr)) {}
  RunRef& operator=(const RunRef&) = delete;
  ~RunRef() {
    if (run_ && platform::countDown(run_->handles)) run_->release();
  }
  const PokeRun* operator->() const noexcept { return run_; }

 private:
  const PokeRun* run_;
};

// Every combination makes one `RunPoke`, which the erased form keeps in a block of its own
// (a handle with a reference count does not fit its inline storage), and usually frees the
// one before it. Freed blocks are kept per thread, at most kKeptHandles of them, so a fold
// reuses the same few blocks instead of going to the allocator each step; a block may be
// freed on another thread than the one that made it, and the kept ones go back to the
// allocator when the thread ends. Under AddressSanitizer every block goes to the allocator,
// so a stale handle is still caught. All blocks are of one size: RunPoke's. The list's
// variables are trivial, so reaching them is a plain load (initial-exec: the library is
// loaded with the program); `ReleaseKept`, made when the first block is kept, empties the
// list when the thread ends.
#if !defined(__SANITIZE_ADDRESS__)
struct KeptCell {
  KeptCell* next;
};
constexpr int kKeptHandles = 16;
enum class KeptState : unsigned char { Unused, Open, Closed };
[[gnu::tls_model("initial-exec")]] thread_local KeptCell* keptHead = nullptr;
[[gnu::tls_model("initial-exec")]] thread_local int keptCount = 0;
[[gnu::tls_model("initial-exec")]] thread_local KeptState keptState = KeptState::Unused;
struct ReleaseKept {
  ~ReleaseKept() {
    keptState = KeptState::Closed;
    while (keptHead) ::operator delete(std::exchange(keptHead, keptHead->next));
    keptCount = 0;
  }
};
[[gnu::noinline]] void openKept() {
  thread_local ReleaseKept release;
  (void)release;
  keptState = KeptState::Open;
}

void* takeHandle(std::size_t bytes) {
  if (KeptCell* c = keptHead) {
    keptHead = c->next;
    --keptCount;
    return c;
  }
  return ::operator new(bytes);
}
void giveHandle(void* p) noexcept {
  if (keptState == KeptState::Unused) openKept();
  if (keptState == KeptState::Open && keptCount < kKeptHandles) {
    keptHead = new (p) KeptCell{keptHead};
    ++keptCount;
    return;
  }
  ::operator delete(p);
}
#else
void* takeHandle(std::size_t bytes) { return ::operator new(bytes); }
void giveHandle(void* p) noexcept { ::operator delete(p); }
#endif

struct RunPoke final {
  static void* operator new(std::size_t bytes) { return takeHandle(bytes); }
  static void operator delete(void* p) noexcept { giveHandle(p); }

  RunRef run;
  std::size_t count;
  std::uint8_t* operator()(std::uint8_t* p) const {
    struct Frame {
      const PokeRun::Slot* at;
      const PokeRun::Slot* end;
    };
    // A flat run is one loop; a stack is made only when a poke is itself a run.
    Frame top{run->slots, run->slots + count};
    std::vector<Frame> outer;
    for (;;) {
      if (top.at == top.end) {
        if (outer.empty()) return p;
        top = outer.back();
        outer.pop_back();
        continue;
      }
      const PokeRun::Slot& s = *top.at++;
      if (const RunPoke* inner = s.inner) {
        outer.push_back(top);
        top = {inner->run->slots, inner->run->slots + inner->count};
      } else {
        p = s.f(p);
      }
    }
  }
};

// The run `f` holds, or null; cheap for a poke that is not one (RunPoke has internal linkage,
// so its one type record is told apart by address).
const RunPoke* runOf(const AnyPokeFn& f) {
  return &f.target_type() == &typeid(RunPoke) ? f.target<RunPoke>() : nullptr;
}

// A new node for `left` then `right`, of twice the left operand's length (at least 4).
AnyPokeFn startRun(AnyPokeFn left, const RunPoke* leftRun, AnyPokeFn right, const RunPoke* rightRun) {
  RunRef run(new PokeRun(std::max<std::size_t>(4, 2 * (leftRun ? leftRun->count : 1))));
  run->claim(0, left, leftRun);
  run->claim(1, right, rightRun);
  return RunPoke{std::move(run), 2};
}

// `a` then `right`; `right` is moved from where it is stored. A run never goes into a free
// slot of an existing node: it may be, or hold, that node (`w <> w`, `stimes`), and a node
// holding itself would never be freed; a fresh node may hold anything.
AnyPokeFn appendPoke(const AnyPokeFn& a, AnyPokeFn& right) {
  const auto* r = a.target<RunPoke>();
  const RunPoke* rightRun = runOf(right);
  if (r && !rightRun && r->run->claim(r->count, right, nullptr)) return RunPoke{r->run, r->count + 1};
  return startRun(a, r, std::move(right), rightRun);
}
// The same with a left operand the caller gives up: when its node has room, its own handle
// is extended in place (the handle belongs to this erased function alone, since copying an
// erased function copies the handle), so no handle is made and no count changes.
AnyPokeFn appendPoke(AnyPokeFn&& a, AnyPokeFn& right) {
  auto* r = a.target<RunPoke>();
  const RunPoke* rightRun = runOf(right);
  if (r && !rightRun && r->run->claim(r->count, right, nullptr)) {
    ++r->count;
    return std::move(a);
  }
  return startRun(std::move(a), r, std::move(right), rightRun);
}
// The four ways of giving the operands: copied, or moved when given up.
template <class A, class B>
AnyPokeFn appendAny(A&& a, B&& b) {
  if constexpr (std::is_const_v<std::remove_reference_t<B>> || std::is_lvalue_reference_v<B>) {
    AnyPokeFn right = b;
    return appendPoke(std::forward<A>(a), right);
  } else {
    return appendPoke(std::forward<A>(a), b);
  }
}

template <class T, class Get>
AnyPokeFn listPoke(const std::vector<T>& xs, Get get) {
  RunRef run(new PokeRun(std::max<std::size_t>(1, xs.size())));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    AnyPokeFn f = get(xs[i]);
    const RunPoke* inner = runOf(f);
    run->claim(i, f, inner);
  }
  return RunPoke{std::move(run), xs.size()};
}
}  // namespace

}  // namespace Parvish::ByteString::Builder::Internal::Write

namespace W_ = Parvish::ByteString::Builder::Internal::Write;

W_::Write<> platform::Semigroup<W_::Write<>>::combine(const W& a, const W& b) {
  return W(W_::detail::addBounds(a.bound(), b.bound()), W_::Poke<>(W_::appendAny(a.poke().runPoke(), b.poke().runPoke())));
}
W_::Write<> platform::Semigroup<W_::Write<>>::combine(W&& a, const W& b) {
  const std::int64_t bound = W_::detail::addBounds(a.bound(), b.bound());
  return W(bound, W_::Poke<>(W_::appendAny(std::move(a).poke().runPoke(), b.poke().runPoke())));
}
W_::Write<> platform::Semigroup<W_::Write<>>::combine(W&& a, W&& b) {
  const std::int64_t bound = W_::detail::addBounds(a.bound(), b.bound());
  return W(bound, W_::Poke<>(W_::appendAny(std::move(a).poke().runPoke(), std::move(b).poke().runPoke())));
}
W_::Write<> platform::Semigroup<W_::Write<>>::sconcat(const platform::NonEmpty<W>& xs) {
  std::vector<W> all;
  all.reserve(xs.tail.size() + 1);
  all.push_back(xs.head);
  all.insert(all.end(), xs.tail.begin(), xs.tail.end());
  return platform::Monoid<W>::mconcat(all);
}
W_::Write<> platform::Monoid<W_::Write<>>::mconcat(const std::vector<W>& xs) {
  std::int64_t bound = 0;
  for (const auto& x : xs) bound = W_::detail::addBounds(bound, x.bound());
  return W(bound, W_::Poke<>(W_::listPoke(xs, [](const W& w) { return w.poke().runPoke(); })));
}
W_::Poke<> platform::Semigroup<W_::Poke<>>::combine(const P& a, const P& b) {
  return P(W_::appendAny(a.runPoke(), b.runPoke()));
}
W_::Poke<> platform::Semigroup<W_::Poke<>>::combine(P&& a, const P& b) {
  return P(W_::appendAny(std::move(a).runPoke(), b.runPoke()));
}
W_::Poke<> platform::Semigroup<W_::Poke<>>::combine(P&& a, P&& b) {
  return P(W_::appendAny(std::move(a).runPoke(), std::move(b).runPoke()));
}
W_::Poke<> platform::Semigroup<W_::Poke<>>::sconcat(const platform::NonEmpty<P>& xs) {
  std::vector<P> all;
  all.reserve(xs.tail.size() + 1);
  all.push_back(xs.head);
  all.insert(all.end(), xs.tail.begin(), xs.tail.end());
  return platform::Monoid<P>::mconcat(all);
}
W_::Poke<> platform::Monoid<W_::Poke<>>::mconcat(const std::vector<P>& xs) {
  return P(W_::listPoke(xs, [](const P& p) { return p.runPoke(); }));
}
