#include <Parvish/ByteString/Builder/Internal/Write.hpp>

#include <platform/Node.hpp>

#include <algorithm>
#include <atomic>
#include <new>
#include <string>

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
// node holds so far appends the right operand in place, if there is room and no other value
// has appended first (the slot is claimed with one atomic step, so sharing values between
// threads is safe; a slot is written once, before any value that runs it exists, and never
// moved). Otherwise the left operand becomes the first poke of a new node of twice its
// length. Combining one at a time is thus amortised constant time, whichever side grows, and
// nothing is ever copied but the operands' own handles. A poke that is itself a run is
// entered, not called, so running a run nested to any depth takes constant machine stack,
// and nodes are freed through the platform's work list.
struct PokeRun : platform::Node {
  explicit PokeRun(std::size_t capacity)
      : capacity(capacity), slots(static_cast<AnyPokeFn*>(::operator new(capacity * sizeof(AnyPokeFn)))) {}
  ~PokeRun() override {
    const std::size_t n = filled.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < n; ++i) slots[i].~AnyPokeFn();
    ::operator delete(slots);
  }
  // Puts f in slot i if it is the next free one; false if the node is full or taken there.
  bool claim(std::size_t i, AnyPokeFn& f) const {
    std::size_t expected = i;
    if (i >= capacity || !filled.compare_exchange_strong(expected, i + 1, std::memory_order_acq_rel)) return false;
    new (&slots[i]) AnyPokeFn(std::move(f));
    return true;
  }
  const std::size_t capacity;
  AnyPokeFn* const slots;
  mutable std::atomic<std::size_t> filled{0};
};

struct RunPoke {
  platform::Ref<const PokeRun> run;
  std::size_t count;
  std::uint8_t* operator()(std::uint8_t* p) const {
    struct Frame {
      const AnyPokeFn* at;
      const AnyPokeFn* end;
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
      const AnyPokeFn& f = *top.at++;
      if (const auto* inner = f.target<RunPoke>()) {
        outer.push_back(top);
        top = {inner->run->slots, inner->run->slots + inner->count};
      } else {
        p = f(p);
      }
    }
  }
};

AnyPokeFn appendPoke(const AnyPokeFn& a, const AnyPokeFn& b) {
  AnyPokeFn right = b;
  const auto* r = a.target<RunPoke>();
  if (r && r->run->claim(r->count, right)) return RunPoke{r->run, r->count + 1};
  const std::size_t length = r ? r->count : 1;
  auto run = platform::makeRef<PokeRun>(std::max<std::size_t>(4, 2 * length));
  AnyPokeFn left = a;
  run->claim(0, left);
  run->claim(1, right);
  return RunPoke{std::move(run), 2};
}

template <class T, class Get>
AnyPokeFn listPoke(const std::vector<T>& xs, Get get) {
  auto run = platform::makeRef<PokeRun>(std::max<std::size_t>(1, xs.size()));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    AnyPokeFn f = get(xs[i]);
    run->claim(i, f);
  }
  return RunPoke{std::move(run), xs.size()};
}
}  // namespace

}  // namespace Parvish::ByteString::Builder::Internal::Write

namespace W_ = Parvish::ByteString::Builder::Internal::Write;

W_::Write<> platform::Semigroup<W_::Write<>>::combine(const W& a, const W& b) {
  return W(W_::detail::addBounds(a.bound(), b.bound()), W_::Poke<>(W_::appendPoke(a.poke().runPoke(), b.poke().runPoke())));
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
  return P(W_::appendPoke(a.runPoke(), b.runPoke()));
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
