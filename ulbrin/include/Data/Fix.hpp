// Data/Fix.hpp — the least fixed point of a functor and its recursion schemes.
//
// `Fix<F>` is one layer `Ap<F, Fix<F>>` (for the optional functor `MaybeF`,
// a `std::optional<Fix<MaybeF>>`) whose element positions hold further
// `Fix` values. A `Fix` is a one-pointer handle to a shared immutable cell
// holding its layer; the layer may be given at once or deferred (what
// `unfoldFix` builds), so infinite and on-demand structures are values too.
//
//   using platform::MaybeF;
//   using N = Data::Fix::Fix<MaybeF>;                  // the natural numbers
//   N two = N(std::optional<N>(N(std::optional<N>(N(std::nullopt)))));
//   auto count = [](const std::optional<int>& l) { return l ? *l + 1 : 0; };
//   Data::Fix::cata(count, two);                        // 2
//   auto down = [](int n) { return n == 0 ? std::optional<int>() : std::optional<int>(n - 1); };
//   Data::Fix::ana(down, 3);                            // a Fix of 4 layers, built on demand
//   Data::Fix::hylo(count, down, 3);                    // 3, no Fix built
//   platform::show(two);                                // "Fix (Just (Fix (Just (Fix Nothing))))"
//
// Schemes: `foldFix`/`cata`, `unfoldFix`/`ana`, `refold`/`hylo`, `hoistFix`,
// `hoistFix_` (the served `hoistFix'`), `foldFixM`/`cataM` (post-order
// effects), `unfoldFixM`/`anaM` (pre-order effects), `refoldM`/`hyloM`. Each
// builds its recursive step once per call and shares it over all layers (by
// reference; through one shared copy of the functions where its results may
// run after the scheme returns: a lazy algebra's deferred layers, the
// monadic schemes' continuations in a monad such as an environment's, the
// unfolds' and hoists' deferred layers, where a function without state,
// a lambda without captures or a plain function, is copied into each layer
// instead). An algebra taking its layer as `platform::Lazy<Ap<F, A>>` gets
// it deferred (ignoring it evaluates nothing; asking for it folds every
// child of the layer); an algebra taking the layer itself gets it with the
// children already folded. The result type of an
// algebra is read from its call operator; for a generic lambda give it
// explicitly: `cata<int>(alg, x)`.
//
// Instances: `==`, `<=>` (through the layer's `Eq1` / `Ord1`; `maxOf` gives
// the second of two equal values, `minOf` the first), `platform::Show`
// ("Fix " and the layer at precedence 11, parenthesised above 10),
// `platform::Read` (the identifier "Fix" as one whole lexeme, then the
// layer at 11; every parse kept), `platform::Hashable` (exactly the layer's
// lifted hash: nothing is mixed in for the wrapper), `platform::NFData`.
//
// Depth: every recursive walk (the schemes, comparing, printing, reading,
// hashing, deep evaluation) runs its steps through `detail::deep`, which
// moves the rest of a walk onto a stack segment of the same thread when
// the current stack is used up (after 256 KiB of the thread's own stack,
// then 56 MiB of each segment), so a structure of 1,000,000 layers is
// folded, compared and printed on a default stack. A thread keeps the
// segments it has used (mapped on first need, 64 MiB of address space
// each, the pages the deepest walk touched) for its later walks, and
// releases them when it ends; a walk starts no thread and maps nothing
// once its thread has gone as deep before. A step of cata takes five
// layers, one of hylo two, the lower ones in the top one's frame: a
// fraction of the calls and returns of one step a layer, which is what a
// walk deeper than the caches waits on. A step on a segment, once run,
// prefetches the stack a page above it, the frames the walk returns into
// next. A `Fix` is released through the platform's node work list, never
// by recursion. Under ThreadSanitizer each segment is announced to it as
// a fiber of its own (its reports show the walk's own stack) and holds
// 512 KiB of a walk, so that no stack it keeps outgrows its limit.
//
// Thread-safety: values are immutable and may be shared between threads; a
// deferred layer is computed once, by the first thread to ask, as a platform
// `Lazy` is (others wait; a layer that needs itself raises "<<loop>>"). A
// walk runs wholly on its caller's thread, segments included, so a deferred
// value that a walk's inner part asks for while its outer part computes it
// raises "<<loop>>" however deep the walk is.
#pragma once

#include <ulbrin/export.hpp>

#include <platform/Classes.hpp>
#include <platform/Error.hpp>
#include <platform/Foldable.hpp>
#include <platform/Hashable.hpp>
#include <platform/Hashable1.hpp>
#include <platform/Lazy.hpp>
#include <platform/Lifted.hpp>
#include <platform/Node.hpp>
#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <atomic>
#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <thread>
#include <utility>

namespace Data::Fix {

template <class F>
class Fix;

namespace detail {

/// The lowest stack address the walk on this thread may reach before it
/// moves on to a fresh segment; all ones until the thread's first guarded
/// step sets it. Read inline on every step (initial-exec: no lookup call).
extern ULBRIN_API __thread std::uintptr_t deepFloor __attribute__((tls_model("initial-exec")));
/// Below this stack address a step, once run, prefetches the frames the
/// walk returns into next (see prefetchUnwind): on a segment, all of it
/// but its top page; on the thread's own stack, nowhere (a walk there
/// keeps to a budget the caches hold). A variable of its own, so that a
/// step does not keep the address of deepFloor across its children.
extern ULBRIN_API __thread std::uintptr_t deepPrefetchBelow __attribute__((tls_model("initial-exec")));
/// The slow side of the stack check: sets the thread's floor on its first
/// guarded step; true when the walk has reached it.
ULBRIN_API bool stackLow() noexcept;
/// Runs body to its end on this thread's next stack segment, passing its
/// exception on.
ULBRIN_API void onFreshSegment(const std::function<void()>& body);
/// The constructor's name as a whole lexeme.
ULBRIN_API bool isFixName(std::u32string_view text) noexcept;

/// The stack pointer where it is one instruction away (no frame pointer
/// is set up for it), else the frame's address.
[[gnu::always_inline]] inline std::uintptr_t stackHere() noexcept {
#if defined(__x86_64__)
  std::uintptr_t sp;
  asm volatile("movq %%rsp, %0" : "=r"(sp));
  return sp;
#else
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
}

/// After a step has run on a segment: asks for the stack a page above,
/// the frames the walk returns into some dozens of layers later. A walk
/// unwinding from deeper than the caches hold otherwise waits for each
/// frame in turn (a return needs its frame's return address, and returns
/// this deep are not predicted), and the processor's own prefetching does
/// not run ahead of that.
[[gnu::always_inline]] inline void prefetchUnwind() noexcept {
  const std::uintptr_t sp = stackHere();
  if (sp < deepPrefetchBelow) __builtin_prefetch(reinterpret_cast<const char*>(sp) + 4096);
}

/// Runs a step, then prefetchUnwind.
template <class Fn, class... Args>
[[gnu::always_inline]] inline auto runStep(Fn& fn, Args&... args) -> std::invoke_result_t<Fn&, Args&...> {
  using R = std::invoke_result_t<Fn&, Args&...>;
  if constexpr (std::is_void_v<R>) {
    fn(args...);
    prefetchUnwind();
  } else {
    R r = fn(args...);
    prefetchUnwind();
    return r;
  }
}

/// The step of a walk that finds the stack check failing: the thread's
/// first guarded step (which sets its floor and runs here), or one that
/// moves the rest of the walk onto the next segment. Out of line and apart
/// from `deep`, so that a layer's frame keeps nothing for it.
template <class Fn, class... Args>
[[gnu::noinline, gnu::cold]] auto deepSlow(Fn fn, Args... args) -> std::invoke_result_t<Fn&, Args&...> {
  using R = std::invoke_result_t<Fn&, Args&...>;
  if (!stackLow()) return fn(args...);
  if constexpr (std::is_void_v<R>) {
    onFreshSegment([&] { fn(args...); });
  } else {
    std::optional<R> r;
    onFreshSegment([&] { r.emplace(fn(args...)); });
    return std::move(*r);
  }
}

/// deepSlow for deepStep, the step made here: a step object built in
/// deepStep for the jump would take room in every layer's frame.
template <class Step, class... Args>
[[gnu::noinline, gnu::cold]] auto deepStepSlow(Args... args) -> std::invoke_result_t<Step&, Args&...> {
  return deepSlow(Step{}, std::move(args)...);
}

/// One step of a deep walk: run here, or on the next segment when this
/// stack is used up. Never inlined into the step it runs, so that a walk
/// takes one frame of its own size per step (a recursion inlined into
/// itself takes frames of several layers' worth of room, used or not; a
/// step that takes several layers says how many, see CataGo).
/// The step is taken by value (a lambda of one or two references comes in
/// registers), and the slow side is a jump that passes it on the same way.
template <class Fn>
[[gnu::noinline]] auto deep(Fn fn) -> std::invoke_result_t<Fn&> {
  if (stackHere() > deepFloor) [[likely]]
    return runStep(fn);
  return deepSlow(std::move(fn));
}

/// `deep` for a step given as a function object of no state, `Step{}(args...)`,
/// with its arguments (a pointer each, say) in registers: the recursion's
/// own steps, whose frames then hold nothing for the call itself, where a
/// closure of two captures is built in the caller's frame first.
template <class Step, class... Args>
  requires(std::is_empty_v<Step> && std::is_trivially_default_constructible_v<Step>)
[[gnu::noinline]] auto deepStep(Args... args) -> std::invoke_result_t<Step&, Args&...> {
  if (stackHere() > deepFloor) [[likely]] {
    Step step;
    return runStep(step, args...);
  }
  return deepStepSlow<Step>(std::move(args)...);
}

/// One `Fix` layer, held in the cell itself: the finished layer, or the
/// computation that gives it, or the exception it threw. A deferred layer
/// is computed once, as a platform `Lazy` is: by the first thread to ask,
/// others waiting for it, a layer that needs itself raising "<<loop>>"
/// (also across threads: the cell takes part in the platform's wait-for
/// graph), the exception kept and thrown again to every later caller.
/// Holding it here, not in a separate `Lazy`, keeps a layer to one small
/// allocation: a walk over computed layers reads one cell per layer.
template <class F>
class FixCell : public platform::Node {
 public:
  using Layer = platform::Ap<F, Fix<F>>;
  explicit FixCell(Layer l) : state_(Done) { new (&body_.layer) Layer(std::move(l)); }
  ~FixCell() override {
    const int s = state_.load(std::memory_order_acquire);
    if (s == Done) body_.layer.~Layer();
    if (s == Failed) body_.error.~exception_ptr();
  }

  const Layer& get() const {
    if (state_.load(std::memory_order_acquire) == Done) return body_.layer;
    return wait();
  }
  bool evaluated() const noexcept { return state_.load(std::memory_order_acquire) == Done; }

 protected:
  // Deferred: make() gives the layer. Counted as held by the one Ref that
  // Fix::deferred adopts it into.
  FixCell() : platform::Node(platform::Node::Adopted{}) {}
  /// Whether make() has run (its computation is then released).
  bool made() const noexcept { return state_.load(std::memory_order_acquire) != Suspended; }

  /// Whether a computation of type Make may wait in the room the layer
  /// takes once it is made: make() moves it out before it builds the layer.
  template <class Make>
  static constexpr bool fitsInBody = sizeof(Make) <= sizeof(Layer) && alignof(Make) <= alignof(Layer) &&
                                     std::is_nothrow_move_constructible_v<Make>;
  void* bodyRoom() const noexcept { return &body_.room; }

 private:
  enum State : int { Suspended, Running, Done, Failed };

  // The deferred layer's computation, run at most once; it releases what
  // the computation holds, whether it returns or throws.
  virtual Layer make() const { throw platform::Error("Data.Fix: internal error: no layer"); }

  // Out of line: a walk over computed layers inlines get() and keeps its
  // frames small.
  [[gnu::noinline]] const Layer& wait() const {
    int s = Suspended;
    // The common case first: nobody has asked yet, so this thread runs it.
    if (state_.compare_exchange_strong(s, Running, std::memory_order_acq_rel)) [[likely]]
      return run();
    for (;;) {
      switch (s) {
        case Done:
          return body_.layer;
        case Failed:
          std::rethrow_exception(body_.error);
        case Suspended:
          if (state_.compare_exchange_strong(s, Running, std::memory_order_acq_rel)) return run();
          continue;
        default:
          if (!platform::detail::beginWait(runner_)) platform::detail::throwLazyLoop();
          state_.wait(Running, std::memory_order_acquire);
          platform::detail::endWait();
      }
      s = state_.load(std::memory_order_acquire);
    }
  }

  // Only the thread that moved the state to Running gets here.
  const Layer& run() const {
    runner_.store(std::this_thread::get_id(), std::memory_order_release);
    State end = Done;
    try {
      new (&body_.layer) Layer(make());
    } catch (...) {
      new (&body_.error) std::exception_ptr(std::current_exception());
      end = Failed;
    }
    runner_.store(std::thread::id{}, std::memory_order_release);
    state_.store(end, std::memory_order_release);
    state_.notify_all();
    if (end == Failed) std::rethrow_exception(body_.error);
    return body_.layer;
  }

  // The layer when Done, the exception when Failed; before, the room a
  // deferred cell may keep its computation in.
  union Body {
    Body() {}
    ~Body() {}
    Layer layer;
    std::exception_ptr error;
    alignas(Layer) unsigned char room[sizeof(Layer)];
  };

  // The state and the layer first, together: a walk over computed layers
  // reads these and nothing else of the cell.
  mutable std::atomic<int> state_{Suspended};
  // Written only by run(), before the state leaves Running.
  mutable Body body_;
  mutable platform::detail::Runner runner_;
};

/// A deferred layer and its computation in one allocation: the computation
/// in the layer's own room where it fits, else beside it.
template <class F, class Make>
class DeferredFixCell final : public FixCell<F> {
  static constexpr bool kInBody = FixCell<F>::template fitsInBody<Make>;

 public:
  explicit DeferredFixCell(Make m) { new (room()) Make(std::move(m)); }
  ~DeferredFixCell() override {
    if (!this->made()) slot()->~Make();
  }

 private:
  using Layer = platform::Ap<F, Fix<F>>;
  Layer make() const override {
    Make* const p = slot();
    if constexpr (kInBody) {
      // Out of the room first: the layer is built there.
      Make fn(std::move(*p));
      p->~Make();
      return fn();
    } else {
      struct Drop {
        Make* p;
        ~Drop() { p->~Make(); }
      } drop{p};
      return (*p)();
    }
  }
  // Where the computation is made, and the computation there.
  void* room() const noexcept {
    if constexpr (kInBody)
      return this->bodyRoom();
    else
      return &own_;
  }
  Make* slot() const noexcept { return std::launder(static_cast<Make*>(room())); }
  struct NoRoom {};
  struct Room {
    alignas(Make) unsigned char bytes[sizeof(Make)];
  };
  [[no_unique_address]] mutable std::conditional_t<kInBody, NoRoom, Room> own_;
};

/// The signature of a non-generic callable: its result and first parameter.
template <class T>
struct Sig : Sig<decltype(&T::operator())> {};
template <class R, class A>
struct Sig<R (*)(A)> {
  using result = R;
  using arg = std::decay_t<A>;
};
template <class R, class A>
struct Sig<R(A)> : Sig<R (*)(A)> {};
template <class C, class R, class A>
struct Sig<R (C::*)(A) const> : Sig<R (*)(A)> {};
template <class C, class R, class A>
struct Sig<R (C::*)(A)> : Sig<R (*)(A)> {};
template <class R, class A>
struct Sig<std::function<R(A)>> : Sig<R (*)(A)> {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsLazy : std::false_type {};
template <class T>
struct IsLazy<platform::Lazy<T>> : std::true_type {};

/// Marks a result type to be read from the algebra.
struct FromAlgebra {};
template <class Given, class Alg>
using AlgResult =
    std::conditional_t<std::is_same_v<Given, FromAlgebra>, typename Sig<std::decay_t<Alg>>::result, Given>;

}  // namespace detail

/// One layer of F around further `Fix` values; see the file comment.
template <class F>
class Fix {
 public:
  using Layer = platform::Ap<F, Fix<F>>;

  /// Wraps a finished layer: the layer itself, or a braced list of it
  /// (`Fix({a, b})`), or `std::nullopt` for an optional layer. Nothing
  /// else converts to it here, so that asking whether a `Fix` is made from
  /// some other value (a pair's or an optional's constructors do) never
  /// comes back to the same question through the layer's constructors.
  template <class L = Layer>
    requires(std::is_same_v<std::remove_cvref_t<L>, Layer> ||
             (std::is_same_v<std::remove_cvref_t<L>, std::nullopt_t> && detail::IsOptional<Layer>::value))
  explicit Fix(L&& layer) : cell_(platform::makeRef<detail::FixCell<F>>(Layer(std::forward<L>(layer)))) {}
  /// Wraps a layer computed when first asked for.
  template <class L>
    requires std::is_same_v<std::remove_cvref_t<L>, platform::Lazy<Layer>>
  explicit Fix(L&& layer) : Fix(deferred([l = platform::Lazy<Layer>(std::forward<L>(layer))] { return l.force(); })) {}
  /// Wraps the layer make() gives when first asked for (make runs at most
  /// once).
  template <class Make>
  static Fix deferred(Make make) {
    return Fix(platform::Ref<const detail::FixCell<F>>::adopt(new detail::DeferredFixCell<F, Make>(std::move(make))));
  }

  /// The layer (computed now if it was deferred).
  const Layer& unFix() const { return cell_->get(); }
  /// The layer, still deferred if it was.
  platform::Lazy<Layer> layer() const {
    if (cell_->evaluated()) return platform::Lazy<Layer>(cell_->get());
    return platform::Lazy<Layer>::defer([cell = cell_] { return cell->get(); });
  }
  /// The same cell (copies share it).
  bool sameAs(const Fix& o) const noexcept { return cell_ == o.cell_; }

 private:
  explicit Fix(platform::Ref<const detail::FixCell<F>> cell) : cell_(std::move(cell)) {}
  platform::Ref<const detail::FixCell<F>> cell_;
};

template <class F>
Fix<F> wrapFix(platform::Ap<F, Fix<F>> layer) {
  return Fix<F>(std::move(layer));
}
template <class F>
const platform::Ap<F, Fix<F>>& unwrapFix(const Fix<F>& x) {
  return x.unFix();
}

// ---- folds and unfolds ---------------------------------------------------------------------------

namespace detail {

/// A scheme's function as its steps hold it: by reference, or, for a
/// function object without state (a lambda with no captures), as nothing
/// at all, made where it is called. A step of a stateless algebra then
/// keeps no pointer to it in its frame.
template <class Fn>
struct FnHold {
  const Fn& fn;
  explicit FnHold(const Fn& f) : fn(f) {}
  const Fn& get() const noexcept { return fn; }
};
template <class Fn>
  requires(std::is_empty_v<Fn> && std::is_trivially_default_constructible_v<Fn> && std::is_trivially_copyable_v<Fn>)
struct FnHold<Fn> {
  explicit FnHold(const Fn&) {}
  static Fn get() noexcept { return Fn{}; }
};

/// How a scheme's step hands a value to `deepStep` for the next layer:
/// itself (a reference or nothing), or the layer's seed. A trivially
/// copyable value of one register goes as a copy, anything else as a
/// pointer: one register either way, where a struct passed by value would
/// be built in the frame first, and a seed copied leaves nothing of this
/// layer that the next one reads.
template <class T>
auto passArg(const T& x) noexcept {
  if constexpr (std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*))
    return x;
  else
    return &x;
}
template <class T>
const T& takeArg(const T& x) noexcept {
  return x;
}
template <class T>
const T& takeArg(const T* x) noexcept {
  return *x;
}

// The steps of cata and hylo take several layers each: the step's own
// layer and, in the same frame, the layers below it down to a depth
// (`Inline<k>`: a layer with k more below it in the frame), whose children
// are the next steps. A deep walk then makes a fraction of the calls and
// returns of one step a layer, in frames that keep what their layers need
// across the calls below them, and checks its stack once a step. Past the
// caches each return waits for its frame: with steps of five list layers
// (a frame of a few words) cata walks 10^6 layers in about 40% of the time
// steps of one take, hylo with steps of two (a frame that keeps both
// layers the coalgebra gave) in about 60%; more layers a step do not make
// hylo faster.
template <class F, class A, class Alg>
struct CataGo {
  [[no_unique_address]] FnHold<Alg> alg;
  A operator()(const Fix<F>& x) const {
    return deepStep<Step>(passArg(*this), passArg(x));
  }
  template <int K>
  struct Inline {
    [[no_unique_address]] FnHold<Alg> alg;
    A operator()(const Fix<F>& x) const {
      if constexpr (K == 0)
        return alg.get()(platform::fmap(CataGo{alg}, x.unFix()));
      else
        return alg.get()(platform::fmap(Inline<K - 1>{alg}, x.unFix()));
    }
  };
  struct Step {
    auto operator()(auto go, auto y) const -> A {
      const CataGo& self = takeArg<CataGo>(go);
      return self.alg.get()(platform::fmap(Inline<3>{self.alg}, takeArg<Fix<F>>(y).unFix()));
    }
  };
};

/// The fold for an algebra that takes its layer deferred: the layer is
/// mapped, and each child folded, only when alg asks, which may be after
/// the fold has returned (alg's result may hold the deferred layer), so the
/// deferred layers share a copy of alg.
template <class F, class A, class Alg>
struct LazyCataGo {
  std::shared_ptr<const Alg> alg;
  A operator()(const Fix<F>& x) const {
    using Arg = typename Sig<Alg>::arg;
    return deep([&] { return (*alg)(Arg::defer([self = *this, x] { return platform::fmap(self, x.unFix()); })); });
  }
};

/// A scheme's function as the deferred layers it builds hold it (they may
/// be computed after the scheme has returned): one shared copy, or, for a
/// function without state (a lambda without captures, a plain function),
/// the function itself in every layer, where a copy is the same function
/// and no count is kept.
template <class Fn>
struct SharedFn {
  std::shared_ptr<const Fn> fn;
  explicit SharedFn(Fn f) : fn(std::make_shared<const Fn>(std::move(f))) {}
  const Fn& get() const noexcept { return *fn; }
};
template <class Fn>
  requires((std::is_empty_v<Fn> || std::is_pointer_v<Fn>) && std::is_trivially_copyable_v<Fn>)
struct SharedFn<Fn> {
  [[no_unique_address]] Fn fn;
  explicit SharedFn(Fn f) : fn(f) {}
  const Fn& get() const noexcept { return fn; }
};

template <class S, class Coalg>
struct AnaGo {
  [[no_unique_address]] SharedFn<Coalg> coalg;
  using Layer = std::decay_t<std::invoke_result_t<const Coalg&, const S&>>;
  using F = platform::TyCon<Layer>;
  // A layer's computation: the step (coalg counted once per layer, if it
  // is counted at all) and the layer's seed.
  struct Unfold {
    AnaGo go;
    S seed;
    auto operator()() const { return platform::fmap(go, go.coalg.get()(seed)); }
  };
  Fix<F> operator()(const S& s) const { return Fix<F>::deferred(Unfold{*this, s}); }
};

template <class B, class S, class Alg, class Coalg>
struct HyloGo {
  [[no_unique_address]] FnHold<Alg> alg;
  [[no_unique_address]] FnHold<Coalg> coalg;
  B operator()(const S& s) const {
    return deepStep<Step>(passArg(*this), passArg(s));
  }
  // Two layers a step (see CataGo): a child's layer in its parent's step.
  struct Inline {
    [[no_unique_address]] HyloGo go;
    B operator()(const S& s) const { return go.alg.get()(platform::fmap(go, go.coalg.get()(s))); }
  };
  struct Step {
    auto operator()(auto go, auto t) const -> B {
      const HyloGo& self = takeArg<HyloGo>(go);
      return self.alg.get()(platform::fmap(Inline{self}, self.coalg.get()(takeArg<S>(t))));
    }
  };
};

}  // namespace detail

/// The fold: each layer, its children already folded, to alg. The result
/// type is alg's (give it for a generic lambda).
template <class A = detail::FromAlgebra, class Alg, class F>
auto foldFix(const Alg& alg, const Fix<F>& x) {
  using R = detail::AlgResult<A, Alg>;
  using Stored = std::decay_t<Alg>;
  if constexpr (detail::IsLazy<typename detail::Sig<Stored>::arg>::value)
    return detail::LazyCataGo<F, R, Stored>{std::make_shared<const Stored>(alg)}(x);
  else
    return detail::CataGo<F, R, Alg>{detail::FnHold<Alg>(alg)}(x);
}
template <class A = detail::FromAlgebra, class Alg, class F>
auto cata(const Alg& alg, const Fix<F>& x) {
  return foldFix<A>(alg, x);
}

/// The unfold: a `Fix` whose layers coalg gives on demand (an unending
/// coalgebra gives an infinite value whose first layers can be read).
template <class Coalg, class S>
auto unfoldFix(Coalg coalg, const S& seed) {
  return detail::AnaGo<S, Coalg>{detail::SharedFn<Coalg>(std::move(coalg))}(seed);
}
template <class Coalg, class S>
auto ana(Coalg coalg, const S& seed) {
  return unfoldFix(std::move(coalg), seed);
}

/// The unfold then the fold, with no `Fix` built between them.
template <class B = detail::FromAlgebra, class Alg, class Coalg, class S>
auto refold(const Alg& alg, const Coalg& coalg, const S& seed) {
  using R = detail::AlgResult<B, Alg>;
  return detail::HyloGo<R, S, Alg, Coalg>{detail::FnHold<Alg>(alg), detail::FnHold<Coalg>(coalg)}(seed);
}
template <class B = detail::FromAlgebra, class Alg, class Coalg, class S>
auto hylo(const Alg& alg, const Coalg& coalg, const S& seed) {
  return refold<B>(alg, coalg, seed);
}

/// Changes the base functor: the children are converted first, then nt
/// (polymorphic in the element type) is applied to the mapped layer. Each
/// converted layer is computed when first asked for.
template <class G, class Nt, class F>
Fix<G> hoistFix(Nt nt, const Fix<F>& x) {
  struct Go {
    [[no_unique_address]] detail::SharedFn<Nt> nt;
    Fix<G> operator()(const Fix<F>& y) const {
      // deep: a layer of a hoisted hoist asks for the layer below it first
      return Fix<G>::deferred(
          [self = *this, y] { return detail::deep([&] { return self.nt.get()(platform::fmap(self, y.unFix())); }); });
    }
  };
  return Go{detail::SharedFn<Nt>(std::move(nt))}(x);
}
/// As hoistFix, with nt applied first and the children converted in the
/// target functor (the served `hoistFix'`).
template <class G, class Nt, class F>
Fix<G> hoistFix_(Nt nt, const Fix<F>& x) {
  struct Go {
    [[no_unique_address]] detail::SharedFn<Nt> nt;
    Fix<G> operator()(const Fix<F>& y) const {
      return Fix<G>::deferred([self = *this, y] {
        return detail::deep([&] { return platform::Functor<G>::fmap(self, self.nt.get()(y.unFix())); });
      });
    }
  };
  return Go{detail::SharedFn<Nt>(std::move(nt))}(x);
}

// ---- monadic schemes -------------------------------------------------------------------------------

// The monadic schemes' steps hold their functions shared: a monad whose
// values are run later (a function of an environment, a state transformer)
// runs the steps' continuations after the scheme has returned.

/// The monadic fold: for each child in traversal order all effects of its
/// subtree, then alg on the layer of results (post-order). The monad is
/// read from alg's result type (give the result type `Ap<M, A>` for a
/// generic lambda).
template <class MA = detail::FromAlgebra, class Alg, class F>
auto foldFixM(const Alg& alg, const Fix<F>& x) {
  using R = std::decay_t<detail::AlgResult<MA, Alg>>;
  using M = platform::TyCon<R>;
  using StoredAlg = std::decay_t<Alg>;
  struct Go {
    std::shared_ptr<const StoredAlg> alg;
    R operator()(const Fix<F>& y) const {
      return detail::deep([&]() -> R {
        return platform::Monad<M>::bind(platform::Traversable<F>::template traverse<M>(*this, y.unFix()),
                                        [self = *this](const auto& layer) -> R { return (*self.alg)(layer); });
      });
    }
  };
  return Go{std::make_shared<const StoredAlg>(alg)}(x);
}
template <class MA = detail::FromAlgebra, class Alg, class F>
auto cataM(const Alg& alg, const Fix<F>& x) {
  return foldFixM<MA>(alg, x);
}

/// The monadic unfold: coalg on the seed, then each child's whole unfold in
/// traversal order (pre-order), then the layer wrapped.
template <class Coalg, class S>
auto unfoldFixM(const Coalg& coalg, const S& seed) {
  using R = std::decay_t<std::invoke_result_t<const Coalg&, const S&>>;
  using M = platform::TyCon<R>;
  using L = platform::ArgOf<R>;
  using F = platform::TyCon<L>;
  using Out = platform::Ap<M, Fix<F>>;
  using StoredCoalg = std::decay_t<Coalg>;
  struct Go {
    std::shared_ptr<const StoredCoalg> coalg;
    Out operator()(const S& s) const {
      return detail::deep([&]() -> Out {
        auto children = platform::Monad<M>::bind((*coalg)(s), [self = *this](const L& layer) {
          return platform::Traversable<F>::template traverse<M>(self, layer);
        });
        return platform::Monad<M>::bind(children, [](const platform::Ap<F, Fix<F>>& layer) -> Out {
          return platform::Applicative<M>::pure(Fix<F>(layer));
        });
      });
    }
  };
  return Go{std::make_shared<const StoredCoalg>(coalg)}(seed);
}
template <class Coalg, class S>
auto anaM(const Coalg& coalg, const S& seed) {
  return unfoldFixM(coalg, seed);
}

/// The monadic refold: coalg on the seed, every child's refold in traversal
/// order, then alg on the layer of results; no `Fix` built.
template <class MB = detail::FromAlgebra, class Alg, class Coalg, class S>
auto refoldM(const Alg& alg, const Coalg& coalg, const S& seed) {
  using Out = std::decay_t<detail::AlgResult<MB, Alg>>;
  using R = std::decay_t<std::invoke_result_t<const Coalg&, const S&>>;
  using M = platform::TyCon<R>;
  using L = platform::ArgOf<R>;
  using F = platform::TyCon<L>;
  struct Fns {
    std::decay_t<Alg> alg;
    std::decay_t<Coalg> coalg;
  };
  struct Go {
    std::shared_ptr<const Fns> fns;
    Out operator()(const S& s) const {
      return detail::deep([&]() -> Out {
        auto results = platform::Monad<M>::bind(fns->coalg(s), [self = *this](const L& layer) {
          return platform::Traversable<F>::template traverse<M>(self, layer);
        });
        return platform::Monad<M>::bind(results, [self = *this](const auto& layer) -> Out { return self.fns->alg(layer); });
      });
    }
  };
  return Go{std::make_shared<const Fns>(Fns{alg, coalg})}(seed);
}
template <class MB = detail::FromAlgebra, class Alg, class Coalg, class S>
auto hyloM(const Alg& alg, const Coalg& coalg, const S& seed) {
  return refoldM<MB>(alg, coalg, seed);
}

// ---- equality and order ---------------------------------------------------------------------------

template <class F>
  requires platform::IsEq1<F>
bool operator==(const Fix<F>& x, const Fix<F>& y) {
  return detail::deep([&] {
    return platform::Eq1<F>::liftEq([](const Fix<F>& a, const Fix<F>& b) { return a == b; }, x.unFix(), y.unFix());
  });
}

template <class F>
  requires platform::IsOrd1<F>
std::strong_ordering operator<=>(const Fix<F>& x, const Fix<F>& y) {
  platform::Ordering o = detail::deep([&] {
    return platform::Ord1<F>::liftCompare(
        [](const Fix<F>& a, const Fix<F>& b) { return platform::toOrdering(a <=> b); }, x.unFix(), y.unFix());
  });
  return o == platform::Ordering::LT   ? std::strong_ordering::less
         : o == platform::Ordering::GT ? std::strong_ordering::greater
                                       : std::strong_ordering::equal;
}

}  // namespace Data::Fix

// ---- text, hashing, deep evaluation -----------------------------------------------------------------

template <class F>
  requires platform::IsShow1<F>
struct platform::Show<Data::Fix::Fix<F>> {
  using T = Data::Fix::Fix<F>;
  static void showsPrec(std::string& out, int d, const T& x) {
    Data::Fix::detail::deep([&] {
      if (d > 10) out += '(';
      out += "Fix ";
      platform::Show1<F>::liftShowsPrec(ShowsPrecOf<T>{}, ShowListOf<T>{}, out, 11, x.unFix());
      if (d > 10) out += ')';
    });
  }
};

template <class F>
  requires platform::IsRead1<F>
struct platform::Read<Data::Fix::Fix<F>> {
  using T = Data::Fix::Fix<F>;
  static Parses<T> readsPrec(int d, ReadCursor at) {
    return Data::Fix::detail::deep([&] {
      return parens<T>(d, at, [](int p, ReadCursor c) {
        Parses<T> out;
        if (p > 10) return out;
        std::optional<Lexeme> l = lexToken(c);
        if (!l || !Data::Fix::detail::isFixName(l->text)) return out;
        for (auto& [layer, rest] : Read1<F>::liftReadsPrec(ReadsPrecOf<T>{}, ReadListOf<T>{}, 11, l->next))
          out.emplace_back(T(std::move(layer)), rest);
        return out;
      });
    });
  }
};

template <class F>
  requires requires(const platform::Ap<F, Data::Fix::Fix<F>>& l) {
    platform::Hashable1<F>::liftHashWithSalt(platform::HashWithSaltOf<Data::Fix::Fix<F>>{}, std::int64_t{}, l);
  }
struct platform::Hashable<Data::Fix::Fix<F>> {
  using T = Data::Fix::Fix<F>;
  static std::int64_t hashWithSalt(std::int64_t s, const T& x) {
    return Data::Fix::detail::deep(
        [&] { return platform::Hashable1<F>::liftHashWithSalt(HashWithSaltOf<T>{}, s, x.unFix()); });
  }
  static std::int64_t hash(const T& x) { return hashWithSalt(defaultSalt, x); }
};

template <class F>
  requires platform::IsNFData1<F>
struct platform::NFData<Data::Fix::Fix<F>> {
  using T = Data::Fix::Fix<F>;
  static Unit rnf(const T& x) {
    return Data::Fix::detail::deep([&] {
      return platform::NFData1<F>::liftRnf([](const T& c) { NFData<T>::rnf(c); }, x.unFix());
    });
  }
};
