// Data/Stream/Monadic.hpp — monadic streams: producers, transformers, zips
// and consumers in any monad, fused into one loop.
//
// A stream (see Monadic/Types.hpp) is a step function and a seed. Producers
// build one, transformers wrap one step function in another, zips drive
// several in lock step and consumers run one to a result. Every operation
// works in any monad of the platform class framework: it uses the monad's
// `pure` (return) and `bind` (>>=), and the consumers run the monad's
// constant-stack `loop`, so a stream of any length runs in constant C++ stack.
// Producers name the monad first: `fromList<BoxF>(xs)`.
//
//   using namespace Data::Stream::Monadic;
//   auto s = map([](std::int64_t x) { return 2 * x; },
//                filter([](std::int64_t x) { return x % 2 == 0; }, enumFromTo_int<BoxF>(1, 10)));
//   unBox(foldl_([](std::int64_t a, std::int64_t x) { return a + x; }, std::int64_t{0}, s));   // 60
//
// Stepping rules worth knowing: a transformer's step runs at most one input
// step and never loops, so a dropped element, or a switch between joined or
// nested streams, is answered with `Skip`; a zip of n streams takes n steps
// per element. The right folds and `toList` run every step first and then
// apply f from the last element back (without recursion).
//
// C++ is strict: a step value is built when its step runs, so the lazy and the
// forcing twins of an operation (`foldl` / `foldl_`, `scanl` / `scanl_`, ...)
// are one code path; `map f` then `length` calls f on every element.
// Failures: "empty stream" and "negative index (n)" as `platform::Error` with
// the call stacks of Monadic/Errors.hpp. The operations that take the caller's
// call stack take it as a defaulted last argument.
// Thread-safety: streams are immutable values; any thread may run any stream
// whose functions are safe to call from it.
#pragma once

#include <Data/Stream/Monadic/Errors.hpp>
#include <Data/Stream/Monadic/Types.hpp>
#include <platform/Enum.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <cstring>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

namespace Data::Stream::Monadic {

namespace detail {

template <class M, class X>
auto ret(X&& x) {
  return platform::Applicative<M>::pure(std::decay_t<X>(std::forward<X>(x)));
}
template <class M, class X, class K>
auto bind(const X& m, K&& k) {
  return platform::Monad<M>::bind(m, std::forward<K>(k));
}
template <class M, class A>
using Act = platform::Ap<M, A>;
/// The element type of an action's result.
template <class X>
using ResultOf = platform::ArgOf<X>;

/// The consumer loop's step result: go on with an L, or finish with an R.
/// It answers as the platform's `Either` does (and converts to it), with
/// plain fields where both types allow, so that a loop keeps them in registers.
template <class T>
inline constexpr bool plainValue = std::is_trivially_copy_constructible_v<T> &&
                                   std::is_trivially_destructible_v<T> && std::is_default_constructible_v<T>;
template <class L, class R, bool Plain = plainValue<L> && plainValue<R>>
class Next {
 public:
  template <class X>
  Next(platform::LeftValue<X> l) : right_(false), l_(std::move(l.value)) {}
  template <class X>
  Next(platform::RightValue<X> r) : right_(true), r_(std::move(r.value)) {}
  bool isLeft() const noexcept { return !right_; }
  bool isRight() const noexcept { return right_; }
  const L& left() const { return l_; }
  const R& right() const { return r_; }
  L& left() { return l_; }
  R& right() { return r_; }
  operator platform::Either<L, R>() const {
    return right_ ? platform::Either<L, R>(platform::Right(r_)) : platform::Either<L, R>(platform::Left(l_));
  }

 private:
  bool right_;
  L l_{};
  R r_{};
};
template <class L, class R>
class Next<L, R, false> : public platform::Either<L, R> {
 public:
  using platform::Either<L, R>::Either;
};

/// An optional value kept as plain fields (a flag and the value) where the
/// type allows, so that the compiler keeps it in registers; std::optional
/// otherwise.
template <class T>
class PlainOptional {
 public:
  PlainOptional() = default;
  PlainOptional(std::nullopt_t) {}
  PlainOptional(T v) : has_(true), v_(std::move(v)) {}
  explicit operator bool() const noexcept { return has_; }
  bool has_value() const noexcept { return has_; }
  const T& operator*() const { return v_; }
  const T* operator->() const { return &v_; }

 private:
  bool has_ = false;
  T v_{};
};
template <class T>
using Optional = std::conditional_t<plainValue<T>, PlainOptional<T>, std::optional<T>>;

/// A pair as a plain aggregate (std::pair keeps the compiler from holding
/// a state in registers).
template <class X, class Y>
struct Pair {
  X first;
  Y second;
};

/// The state of a two-way zip: both states and the first stream's element
/// while the second stream steps (a plain aggregate, for registers).
template <class SA, class SB, class H>
struct ZipState {
  SA first;
  SB second;
  H held;
};

/// A loop variable: a plain variable where the type allows, an optional
/// (re-emplaced at each step) for types that cannot be assigned.
template <class T, bool Plain = plainValue<T> && std::is_move_assignable_v<T>>
class LoopVar {
 public:
  explicit LoopVar(T v) : v_(std::move(v)) {}
  T& operator*() { return v_; }
  template <class X>
  void emplace(X&& x) {
    v_ = std::forward<X>(x);
  }

 private:
  T v_;
};
template <class T>
class LoopVar<T, false> {
 public:
  explicit LoopVar(T v) : v_(std::move(v)) {}
  T& operator*() { return *v_; }
  template <class X>
  void emplace(X&& x) {
    v_.emplace(std::forward<X>(x));
  }

 private:
  std::optional<T> v_;
};

/// Wrapping machine arithmetic (no undefined overflow).
inline std::int64_t inc(std::int64_t i) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(i) + 1u); }
inline std::int64_t dec(std::int64_t i) { return static_cast<std::int64_t>(static_cast<std::uint64_t>(i) - 1u); }
/// x + y, wrapping round for the signed machine integers (the other types
/// add as they do).
template <class T>
T plus(const T& x, const T& y) {
  if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(static_cast<U>(x) + static_cast<U>(y)));
  } else {
    return T(x + y);
  }
}

/// A copyable, assignable holder of a value whose type may not be assignable
/// (a stream with a capturing lambda); states must be assignable for the loop.
template <class T>
class Held {
 public:
  Held(T v) : v_(std::move(v)) {}
  Held(const Held&) = default;
  Held(Held&&) = default;
  Held& operator=(const Held& o) {
    if (this != &o) v_.emplace(*o.v_);
    return *this;
  }
  Held& operator=(Held&& o) {
    if (this != &o) v_.emplace(std::move(*o.v_));
    return *this;
  }
  const T& get() const { return *v_; }

 private:
  std::optional<T> v_;
};

/// The state of a nested stream: the outer state alone (between inner
/// streams), or the inner stream's step function and state with the outer
/// state to go back to. Plain fields where every part is trivially copyable
/// (the step function kept as its bytes, so the state stays assignable);
/// an `Either` otherwise.
template <class S, class IF, class IS,
          bool Plain = plainValue<S> && plainValue<IS> && std::is_trivially_copyable_v<IF> &&
                       std::is_trivially_destructible_v<IF>>
class NestState {
  using Inner = std::tuple<Held<IF>, IS, S>;

 public:
  static NestState outer(S s) { return NestState(platform::Either<S, Inner>(platform::Left(std::move(s)))); }
  static NestState inner(const IF& g, IS u, S s) {
    return NestState(platform::Either<S, Inner>(platform::Right(Inner(g, std::move(u), std::move(s)))));
  }
  bool isOuter() const { return e_.isLeft(); }
  const S& outerState() const { return isOuter() ? e_.left() : std::get<2>(e_.right()); }
  const IF& innerStep() const { return std::get<0>(e_.right()).get(); }
  const IS& innerState() const { return std::get<1>(e_.right()); }

 private:
  explicit NestState(platform::Either<S, Inner> e) : e_(std::move(e)) {}
  platform::Either<S, Inner> e_;
};
template <class S, class IF, class IS>
class NestState<S, IF, IS, true> {
 public:
  NestState() = default;
  static NestState outer(S s) {
    NestState n;
    n.s_ = std::move(s);
    return n;
  }
  static NestState inner(const IF& g, IS u, S s) {
    NestState n;
    n.inner_ = true;
    if constexpr (direct)
      n.g_ = g;
    else
      std::memcpy(n.g_.bytes, static_cast<const void*>(&g), sizeof(IF));
    n.u_ = std::move(u);
    n.s_ = std::move(s);
    return n;
  }
  bool isOuter() const { return !inner_; }
  const S& outerState() const { return s_; }
  const IF& innerStep() const {
    if constexpr (direct)
      return g_;
    else
      return *std::launder(reinterpret_cast<const IF*>(g_.bytes));
  }
  const IS& innerState() const { return u_; }

 private:
  // A step function that can be assigned is kept as itself (so that the
  // compiler can keep the whole state in registers), any other as its bytes.
  static constexpr bool direct = std::is_copy_assignable_v<IF> && std::is_default_constructible_v<IF>;
  struct Bytes {
    alignas(IF) unsigned char bytes[sizeof(IF)];
  };
  bool inner_ = false;
  S s_{};
  IS u_{};
  std::conditional_t<direct, IF, Bytes> g_{};
};

/// A persistent list of the elements met so far, newest first; released
/// through a loop so that a long chain does not recurse.
template <class A>
class Chain {
  struct Node {
    A head;
    std::shared_ptr<const Node> tail;
  };

 public:
  Chain() = default;
  Chain(const Chain&) = default;
  Chain(Chain&&) noexcept = default;
  Chain& operator=(const Chain& o) {
    Chain keep = std::move(*this);
    node_ = o.node_;
    return *this;
  }
  Chain& operator=(Chain&& o) noexcept {
    Chain keep = std::move(*this);
    node_ = std::move(o.node_);
    return *this;
  }
  ~Chain() {
    while (node_ && node_.use_count() == 1) {
      std::shared_ptr<const Node> next = node_->tail;
      node_ = std::move(next);
    }
  }
  Chain push(A x) const {
    Chain c;
    c.node_ = std::make_shared<const Node>(Node{std::move(x), node_});
    return c;
  }
  bool empty() const { return !node_; }
  const A& head() const { return node_->head; }
  Chain tail() const {
    Chain c;
    c.node_ = node_->tail;
    return c;
  }
  std::vector<A> toVectorReversed() const {
    std::vector<A> out;
    for (const Node* n = node_.get(); n; n = n->tail.get()) out.push_back(n->head);
    return std::vector<A>(out.rbegin(), out.rend());
  }

 private:
  std::shared_ptr<const Node> node_;
};

/// Runs a pure stream's steps from state `seed`, giving each element and
/// nothing else to `sink` (which answers whether to go on); true when the
/// stream reached `Done`, false when the sink stopped it. A step function
/// may drive its own steps (a member `driveBox(seed, sink)`): nested and
/// zipped streams do, so that their parts stay separate loop variables
/// instead of one state value rebuilt at every step. Lists and integer
/// ranges also hand out a cursor (`cursor(state)`: `done`, `get`, `advance`,
/// `remaining`), so that a filter searches for its next element in a loop of
/// its own and a zip of two of them runs one counted loop. Either way the steps
/// and the calls of the user's functions run in the order of the step
/// functions; a pure `Skip` is unobservable, so only the elements reach
/// the sink.
template <class A, class F, class S, class Sink>
inline bool driveBox(const F& step, const S& seed, Sink& sink) {
  if constexpr (requires { step.driveBox(seed, sink); }) {
    return step.driveBox(seed, sink);
  } else {
    LoopVar<S> s(seed);
    for (;;) {
      const Step<S, A> r = step(*s).unBox;
      if (r.isDone()) return true;
      s.emplace(r.state());
      if (r.isYield() && !sink(r.element())) return false;
    }
  }
}

/// The consumer loop: runs the step function from the seed; `Skip` goes on
/// with the accumulator unchanged; `onYield(acc, x)` and `onDone(acc)` give
/// the loop's next action (an `Either` of the accumulator to go on with, or
/// the result R). The state goes on from the step's own.
template <class R, class Str, class Acc, class OnYield, class OnDone>
auto runLoop(const Str& str, Acc acc0, OnYield onYield, OnDone onDone) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using N = detail::Next<Acc, R>;
  if constexpr (std::is_same_v<M, BoxF>) {
    // The box monad's loop written out, so that the state and the
    // accumulator stay in registers across the steps.
    detail::LoopVar<Acc> acc(std::move(acc0));
    std::optional<R> result;
    auto sink = [&](const A& x) __attribute__((always_inline)) {
      // The accumulator is moved on (it is set again, or not used again),
      // so that a growing one is not copied at every element.
      N n = onYield(std::move(*acc), x).unBox;
      if (n.isRight()) {
        result.emplace(std::move(n.right()));
        return false;
      }
      acc.emplace(std::move(n.left()));
      return true;
    };
    if (!driveBox<A>(str.step, str.seed, sink)) return Box<R>{std::move(*result)};
    N n = onDone(*acc).unBox;
    return Box<R>{std::move(n.right())};
  } else {
    using LS = std::pair<S, Acc>;
    using E = detail::Next<LS, R>;
    using F = decltype(str.step);
    struct LoopStep {
      F step;
      OnYield onYield;
      OnDone onDone;
      static Act<M, E> resume(const S& s, const N& n) {
        if (n.isRight()) return ret<M>(E(platform::Right(n.right())));
        return ret<M>(E(platform::Left(LS(s, n.left()))));
      }
      Act<M, E> operator()(const LS& ls) const {
        return detail::bind<M>(step(ls.first), [this, acc = ls.second](const Step<S, A>& r) -> Act<M, E> {
          if (r.isYield())
            return detail::bind<M>(onYield(acc, r.element()), [s = r.state()](const N& n) { return resume(s, n); });
          if (r.isSkip()) return ret<M>(E(platform::Left(LS(r.state(), acc))));
          return detail::bind<M>(onDone(acc), [](const N& n) { return ret<M>(E(platform::Right(n.right()))); });
        });
      }
    };
    return platform::Monad<M>::loop(LoopStep{str.step, std::move(onYield), std::move(onDone)},
                                    LS(str.seed, std::move(acc0)));
  }
}

/// Goes on with accumulator a.
template <class M, class R, class Acc>
auto goOn(Acc a) {
  return ret<M>(detail::Next<Acc, R>(platform::Left(std::move(a))));
}
/// Finishes with r.
template <class M, class Acc, class R>
auto finish(R r) {
  return ret<M>(detail::Next<Acc, R>(platform::Right(std::move(r))));
}

/// Collects every element, newest first, after running the whole stream.
template <class Str>
auto collect(const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using C = Chain<A>;
  return runLoop<C>(
      str, C(), [](const C& c, const A& x) { return goOn<M, C>(c.push(x)); },
      [](const C& c) { return finish<M, C>(c); });
}

/// foldChain in any monad, through its loop.
template <class M, class F, class A, class Z>
auto foldChainLoop(F f, Chain<A> c, Z z) {
  using LS = std::pair<Chain<A>, Z>;
  using E = detail::Next<LS, Z>;
  return platform::Monad<M>::loop(
      [f](const LS& ls) -> Act<M, E> {
        if (ls.first.empty()) return ret<M>(E(platform::Right(ls.second)));
        return detail::bind<M>(f(ls.first.head(), ls.second), [rest = ls.first.tail()](const Z& r) {
          return ret<M>(E(platform::Left(LS(rest, r))));
        });
      },
      LS(std::move(c), std::move(z)));
}
/// Applies f from the newest element of `c` back to the oldest, starting from z.
template <class M, class F, class A, class Z>
auto foldChain(F f, Chain<A> c, Z z) {
  if constexpr (std::is_same_v<M, BoxF>) {
    // The pure loop moves the folded rest on instead of copying it.
    for (; !c.empty(); c = c.tail()) z = Z(f(c.head(), std::move(z)).unBox);
    return Box<Z>{std::move(z)};
  } else {
    return foldChainLoop<M>(std::move(f), std::move(c), std::move(z));
  }
}

}  // namespace detail

// ==== the stream model ===========================================================

/// A stream of monad M2 whose steps are those of `str` sent through `nat`, a
/// transformation of any action of the source monad into one of M2.
template <class M2, class Nat, IsStream Str>
auto trans(Nat nat, const Str& str) {
  using A = ElemOf<Str>;
  using S = StateOf<Str>;
  return makeStream<M2, A>([nat, step = str.step](const S& s) { return nat(step(s)); }, str.seed);
}

// ==== element access and trimming ========================================================

/// A stream of the one element x.
template <class M, class A>
auto singleton(A x) {
  using St = Step<bool, A>;
  return makeStream<M, A>(
      [y = St(Yield(x, false))](bool b) { return detail::ret<M>(b ? y : St(Done)); }, true);
}

/// The first element; "empty stream" when there is none.
template <IsStream Str>
auto head(const Str& str, const platform::CallStack& caller = {}) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using U = platform::Unit;
  return detail::runLoop<A>(
      str, U{}, [](U, const A& x) { return detail::finish<M, U>(x); },
      [caller](U) -> detail::Act<M, detail::Next<U, A>> {
        detail::raiseEmpty(detail::Site::head, caller);
      });
}

/// The last element; "empty stream" when there is none.
template <IsStream Str>
auto last(const Str& str, const platform::CallStack& caller = {}) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using O = std::optional<A>;
  return detail::runLoop<A>(
      str, O(), [](const O&, const A& x) { return detail::goOn<M, A>(O(x)); },
      [caller](const O& o) -> detail::Act<M, detail::Next<O, A>> {
        if (!o) detail::raiseEmpty(detail::Site::last, caller);
        return detail::finish<M, O>(*o);
      });
}

/// `!!`: the element at index i (from 0). A negative index raises
/// "negative index (i)" at once, before any step.
template <IsStream Str>
auto index(const Str& str, std::int64_t i, const platform::CallStack& caller = {}) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  if (i < 0) detail::raiseNegativeIndex(i, caller);
  return detail::runLoop<A>(
      str, i,
      [](std::int64_t k, const A& x) -> detail::Act<M, detail::Next<std::int64_t, A>> {
        if (k == 0) return detail::finish<M, std::int64_t>(x);
        return detail::goOn<M, A>(k - 1);
      },
      [caller](std::int64_t) -> detail::Act<M, detail::Next<std::int64_t, A>> {
        detail::raiseEmpty(detail::Site::indexPastEnd, caller);
      });
}

/// `!?`: the element at index i, or nothing (a negative index runs the whole stream).
template <IsStream Str>
auto indexMaybe(const Str& str, std::int64_t i) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using R = std::optional<A>;
  return detail::runLoop<R>(
      str, i,
      [](std::int64_t k, const A& x) -> detail::Act<M, detail::Next<std::int64_t, R>> {
        if (k == 0) return detail::finish<M, std::int64_t>(R(x));
        return detail::goOn<M, R>(detail::dec(k));
      },
      [](std::int64_t) { return detail::finish<M, std::int64_t>(R()); });
}

/// Whether the stream has no element (stops at the first).
template <IsStream Str>
auto null(const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using U = platform::Unit;
  return detail::runLoop<bool>(
      str, U{}, [](U, const A&) { return detail::finish<M, U>(false); },
      [](U) { return detail::finish<M, U>(true); });
}

/// All elements but the last; "empty stream" (raised at the input's end) for an empty input.
template <IsStream Str>
auto init(const Str& str, const platform::CallStack& caller = {}) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = std::pair<std::optional<A>, S>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [step = str.step, caller](const T& t) {
        return detail::bind<M>(step(t.second), [held = t.first, caller](const Step<S, A>& r) {
          if (r.isYield()) {
            if (!held) return detail::ret<M>(St(Skip(T(r.element(), r.state()))));
            return detail::ret<M>(St(Yield(*held, T(r.element(), r.state()))));
          }
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(held, r.state()))));
          if (!held) detail::raiseEmpty(detail::Site::init, caller);
          return detail::ret<M>(St(Done));
        });
      },
      T(std::nullopt, str.seed));
}

/// All elements but the first; "empty stream" (raised at the input's end) for an empty input.
template <IsStream Str>
auto tail(const Str& str, const platform::CallStack& caller = {}) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = platform::Either<S, S>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [step = str.step, caller](const T& t) {
        bool first = t.isLeft();
        return detail::bind<M>(step(first ? t.left() : t.right()), [first, caller](const Step<S, A>& r) {
          if (first) {
            if (r.isYield()) return detail::ret<M>(St(Skip(T(platform::Right(r.state())))));
            if (r.isSkip()) return detail::ret<M>(St(Skip(T(platform::Left(r.state())))));
            detail::raiseEmpty(detail::Site::tail, caller);
          }
          if (r.isYield()) return detail::ret<M>(St(Yield(r.element(), T(platform::Right(r.state())))));
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(platform::Right(r.state())))));
          return detail::ret<M>(St(Done));
        });
      },
      T(platform::Left(str.seed)));
}

/// The stream without its first n elements; one `Skip` more when the count is spent.
template <IsStream Str>
auto drop(std::int64_t n, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = std::pair<S, std::optional<std::int64_t>>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [step = str.step](const T& t) {
        if (t.second) {
          std::int64_t k = *t.second;
          if (k <= 0) return detail::ret<M>(St(Skip(T(t.first, std::nullopt))));
          return detail::bind<M>(step(t.first), [k](const Step<S, A>& r) {
            if (r.isYield()) return detail::ret<M>(St(Skip(T(r.state(), k - 1))));
            if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), k))));
            return detail::ret<M>(St(Done));
          });
        }
        return detail::bind<M>(step(t.first), [](const Step<S, A>& r) {
          if (r.isYield()) return detail::ret<M>(St(Yield(r.element(), T(r.state(), std::nullopt))));
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), std::nullopt))));
          return detail::ret<M>(St(Done));
        });
      },
      T(str.seed, n));
}

// ==== folds =================================================================================

/// Left fold with a monadic step: f(accumulator, element) gives an action.
template <class F, class Z, IsStream Str>
auto foldlM(F f, Z z, const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using E = detail::Next<Z, Z>;
  return detail::runLoop<Z>(
      str, std::move(z),
      [f](Z a, const A& x) {
        if constexpr (std::is_same_v<M, BoxF>)
          return detail::goOn<M, Z>(Z(f(std::move(a), x).unBox));
        else
          return detail::bind<M>(f(std::move(a), x), [](const Z& a2) { return detail::ret<M>(E(platform::Left(a2))); });
      },
      [](const Z& a) { return detail::finish<M, Z>(a); });
}
template <class F, class Z, IsStream Str>
auto foldM(F f, Z z, const Str& str) {
  return foldlM(std::move(f), std::move(z), str);
}
/// The forcing twins share the lazy members' code (C++ accumulators are values).
template <class F, class Z, IsStream Str>
auto foldlM_(F f, Z z, const Str& str) {
  return foldlM(std::move(f), std::move(z), str);
}
template <class F, class Z, IsStream Str>
auto foldM_(F f, Z z, const Str& str) {
  return foldlM(std::move(f), std::move(z), str);
}

/// Left fold with a pure step.
template <class F, class Z, IsStream Str>
auto foldl(F f, Z z, const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  return detail::runLoop<Z>(
      str, std::move(z), [f](Z a, const A& x) { return detail::goOn<M, Z>(Z(f(std::move(a), x))); },
      [](const Z& a) { return detail::finish<M, Z>(a); });
}
template <class F, class Z, IsStream Str>
auto foldl_(F f, Z z, const Str& str) {
  return foldl(std::move(f), std::move(z), str);
}

namespace detail {
/// The one-element left fold; `raise` reports the empty stream.
template <class F, class Str, class Raise>
auto foldl1With(F f, const Str& str, Raise raise) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using O = std::optional<A>;
  using E = detail::Next<O, A>;
  return runLoop<A>(
      str, O(),
      [f](O a, const A& x) -> Act<M, E> {
        if (!a) return goOn<M, A>(O(x));
        if constexpr (std::is_same_v<M, BoxF>)
          return goOn<M, A>(O(f(std::move(*a), x).unBox));
        else
          return detail::bind<M>(f(std::move(*a), x), [](const A& a2) { return ret<M>(E(platform::Left(O(a2)))); });
      },
      [raise](const O& a) -> Act<M, E> {
        if (!a) raise();
        return finish<M, O>(*a);
      });
}
template <class M, class F>
auto pureStep(F f) {
  return [f](auto a, const auto& x) { return ret<M>(f(std::move(a), x)); };
}
}  // namespace detail

template <class F, IsStream Str>
auto foldl1M(F f, const Str& str, const platform::CallStack& caller = {}) {
  return detail::foldl1With(std::move(f), str, [caller] { detail::raiseEmpty(detail::Site::foldl1M, caller); });
}
template <class F, IsStream Str>
auto foldl1M_(F f, const Str& str, const platform::CallStack& caller = {}) {
  return detail::foldl1With(std::move(f), str, [caller] { detail::raiseEmpty(detail::Site::foldl1M_, caller); });
}
template <class F, IsStream Str>
auto fold1M(F f, const Str& str) {
  return detail::foldl1With(std::move(f), str, [] { detail::raiseEmptyFixed(detail::Fixed::fold1M); });
}
template <class F, IsStream Str>
auto fold1M_(F f, const Str& str) {
  return detail::foldl1With(std::move(f), str, [] { detail::raiseEmptyFixed(detail::Fixed::fold1M_); });
}
template <class F, IsStream Str>
auto foldl1(F f, const Str& str) {
  return detail::foldl1With(detail::pureStep<MonadOf<Str>>(std::move(f)), str,
                            [] { detail::raiseEmptyFixed(detail::Fixed::foldl1); });
}
template <class F, IsStream Str>
auto foldl1_(F f, const Str& str) {
  return detail::foldl1With(detail::pureStep<MonadOf<Str>>(std::move(f)), str,
                            [] { detail::raiseEmptyFixed(detail::Fixed::foldl1_); });
}

/// Right fold with a monadic step f(element, folded rest): every step of the
/// stream runs first, then f from the last element back.
template <class F, class Z, IsStream Str>
auto foldrM(F f, Z z, const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  return detail::bind<M>(detail::collect(str), [f, z](const detail::Chain<A>& c) {
    return detail::foldChain<M>(f, c, z);
  });
}
template <class F, class Z, IsStream Str>
auto foldr(F f, Z z, const Str& str) {
  using M = MonadOf<Str>;
  return foldrM([f](const auto& x, Z r) { return detail::ret<M>(Z(f(x, std::move(r)))); }, std::move(z), str);
}

namespace detail {
template <class F, class Str, class Raise>
auto foldr1With(F f, const Str& str, Raise raise) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  return detail::bind<M>(collect(str), [f, raise](const Chain<A>& c) {
    if (c.empty()) raise();
    return foldChain<M>(f, c.tail(), c.head());
  });
}
}  // namespace detail

template <class F, IsStream Str>
auto foldr1M(F f, const Str& str, const platform::CallStack& caller = {}) {
  return detail::foldr1With(std::move(f), str, [caller] { detail::raiseEmpty(detail::Site::foldr1M, caller); });
}
template <class F, IsStream Str>
auto foldr1(F f, const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  return detail::foldr1With([f](const A& x, A r) { return detail::ret<M>(A(f(x, std::move(r)))); }, str,
                            [] { detail::raiseEmptyFixed(detail::Fixed::foldr1); });
}

/// The number of elements (machine counter, wrapping).
template <IsStream Str>
auto length(const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  return detail::runLoop<std::int64_t>(
      str, std::int64_t{0},
      [](std::int64_t n, const A&) { return detail::goOn<M, std::int64_t>(detail::inc(n)); },
      [](std::int64_t n) { return detail::finish<M, std::int64_t>(n); });
}

/// The elements in stream order, after the whole stream has run.
template <IsStream Str>
auto toList(const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  return detail::bind<M>(detail::collect(str),
                         [](const detail::Chain<A>& c) { return detail::ret<M>(c.toVectorReversed()); });
}

namespace detail {
template <bool Stop, class Str>
auto boolFold(const Str& str) {
  using M = MonadOf<Str>;
  using U = platform::Unit;
  using E = detail::Next<U, bool>;
  return runLoop<bool>(
      str, U{},
      [](U, bool x) -> Act<M, E> {
        if (x == Stop) return finish<M, U>(Stop);
        return goOn<M, bool>(U{});
      },
      [](U) { return finish<M, U>(!Stop); });
}
}  // namespace detail

/// `and`: stops at the first `false`.
template <IsStream Str>
auto and_(const Str& str) {
  return detail::boolFold<false>(str);
}
/// `or`: stops at the first `true`.
template <IsStream Str>
auto or_(const Str& str) {
  return detail::boolFold<true>(str);
}

/// Runs the whole stream for its effects.
template <IsStream Str>
auto consume(const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using U = platform::Unit;
  return detail::runLoop<U>(
      str, U{}, [](U, const A&) { return detail::goOn<M, U>(U{}); },
      [](U) { return detail::finish<M, U>(U{}); });
}

// ==== searches and comparisons ================================================================

/// Whether some element equals v (v == x, v on the left); stops at the first.
template <class V, IsStream Str>
auto elem(V v, const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using U = platform::Unit;
  using E = detail::Next<U, bool>;
  return detail::runLoop<bool>(
      str, U{},
      [v](U, const A& x) -> detail::Act<M, E> {
        if (v == x) return detail::finish<M, U>(true);
        return detail::goOn<M, bool>(U{});
      },
      [](U) { return detail::finish<M, U>(false); });
}
template <class V, IsStream Str>
auto notElem(V v, const Str& str) {
  using M = MonadOf<Str>;
  return detail::bind<M>(elem(std::move(v), str), [](bool b) { return detail::ret<M>(!b); });
}

/// The first element whose predicate action gives true.
template <class P, IsStream Str>
auto findM(P p, const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using U = platform::Unit;
  using R = std::optional<A>;
  using E = detail::Next<U, R>;
  return detail::runLoop<R>(
      str, U{},
      [p](U, const A& x) {
        return detail::bind<M>(p(x), [x](bool b) {
          return b ? detail::ret<M>(E(platform::Right(R(x)))) : detail::ret<M>(E(platform::Left(U{})));
        });
      },
      [](U) { return detail::finish<M, U>(R()); });
}
template <class P, IsStream Str>
auto find(P p, const Str& str) {
  using M = MonadOf<Str>;
  return findM([p](const auto& x) { return detail::ret<M>(bool(p(x))); }, str);
}

/// The position (counting elements from 0) of the first element whose predicate action gives true.
template <class P, IsStream Str>
auto findIndexM(P p, const Str& str) {
  using M = MonadOf<Str>;
  using A = ElemOf<Str>;
  using R = std::optional<std::int64_t>;
  using E = detail::Next<std::int64_t, R>;
  return detail::runLoop<R>(
      str, std::int64_t{0},
      [p](std::int64_t i, const A& x) {
        return detail::bind<M>(p(x), [i](bool b) {
          return b ? detail::ret<M>(E(platform::Right(R(i))))
                   : detail::ret<M>(E(platform::Left(detail::inc(i))));
        });
      },
      [](std::int64_t) { return detail::finish<M, std::int64_t>(R()); });
}
template <class P, IsStream Str>
auto findIndex(P p, const Str& str) {
  using M = MonadOf<Str>;
  return findIndexM([p](const auto& x) { return detail::ret<M>(bool(p(x))); }, str);
}

namespace detail {
/// Walks two streams in lock step by elements; `cmp(x, y)` gives nothing to
/// go on or the answer; `firstLonger` / `secondLonger` / `same` the answers at the ends.
template <class R, class Cmp, class StrA, class StrB>
auto lockStep(Cmp cmp, const StrA& a, const StrB& b, R firstLonger, R secondLonger, R same) {
  using M = MonadOf<StrA>;
  using SA = StateOf<StrA>;
  using SB = StateOf<StrB>;
  using A = ElemOf<StrA>;
  using B = ElemOf<StrB>;
  // (first state, second state, held element of the first, first ended)
  using LS = std::tuple<SA, SB, std::optional<A>, bool>;
  using E = detail::Next<LS, R>;
  return platform::Monad<M>::loop(
      [cmp, sa = a.step, sb = b.step, firstLonger, secondLonger, same](const LS& ls) -> Act<M, E> {
        const auto& [s1, s2, held, ended] = ls;
        if (ended) {
          return detail::bind<M>(sb(s2), [s1, same, secondLonger](const Step<SB, B>& r) {
            if (r.isSkip()) return ret<M>(E(platform::Left(LS(s1, r.state(), std::nullopt, true))));
            return ret<M>(E(platform::Right(r.isYield() ? secondLonger : same)));
          });
        }
        if (!held) {
          return detail::bind<M>(sa(s1), [s1, s2](const Step<SA, A>& r) {
            if (r.isYield()) return ret<M>(E(platform::Left(LS(r.state(), s2, r.element(), false))));
            if (r.isSkip()) return ret<M>(E(platform::Left(LS(r.state(), s2, std::nullopt, false))));
            return ret<M>(E(platform::Left(LS(s1, s2, std::nullopt, true))));
          });
        }
        return detail::bind<M>(sb(s2), [cmp, s1, x = *held, firstLonger](const Step<SB, B>& r) {
          if (r.isSkip()) return ret<M>(E(platform::Left(LS(s1, r.state(), x, false))));
          if (r.isDone()) return ret<M>(E(platform::Right(firstLonger)));
          std::optional<R> answer = cmp(x, r.element());
          if (answer) return ret<M>(E(platform::Right(*answer)));
          return ret<M>(E(platform::Left(LS(s1, r.state(), std::nullopt, false))));
        });
      },
      LS(a.seed, b.seed, std::nullopt, false));
}
}  // namespace detail

/// Whether the two streams have equal elements (eq(x, y), the first stream's element first).
template <class Eq, IsStream StrA, IsStream StrB>
auto eqBy(Eq eq, const StrA& a, const StrB& b) {
  return detail::lockStep<bool>(
      [eq](const auto& x, const auto& y) { return eq(x, y) ? std::optional<bool>() : std::optional<bool>(false); }, a,
      b, false, false, true);
}
/// The lexicographic comparison of the two streams by cmp (giving `platform::Ordering`).
template <class Cmp, IsStream StrA, IsStream StrB>
auto cmpBy(Cmp cmp, const StrA& a, const StrB& b) {
  using O = platform::Ordering;
  return detail::lockStep<O>(
      [cmp](const auto& x, const auto& y) {
        O o = cmp(x, y);
        return o == O::EQ ? std::optional<O>() : std::optional<O>(o);
      },
      a, b, O::GT, O::LT, O::EQ);
}

// ==== list and range producers ===================================================================

namespace detail {
/// The shared elements of a list, one after another in memory.
template <class A>
struct ListCells {
  std::shared_ptr<const std::vector<A>> cells;
  explicit ListCells(std::vector<A> xs) : cells(std::make_shared<const std::vector<A>>(std::move(xs))) {}
  const A* data() const { return cells->data(); }
};
/// `std::vector<bool>` keeps bits, so booleans are copied out into an array.
template <>
struct ListCells<bool> {
  std::shared_ptr<const bool[]> cells;
  explicit ListCells(const std::vector<bool>& xs) : cells(copy(xs)) {}
  const bool* data() const { return cells.get(); }

 private:
  static std::shared_ptr<const bool[]> copy(const std::vector<bool>& xs) {
    std::shared_ptr<bool[]> out(new bool[xs.size()]);
    std::copy(xs.begin(), xs.end(), out.get());
    return out;
  }
};

/// The step function of `fromList`: owns the shared list and keeps its
/// elements' address and count beside it, so that a loop reads them once.
template <class M, class A>
struct ListStep {
  using St = Step<std::size_t, A>;
  std::size_t size;
  ListCells<A> list;
  const A* data;
  explicit ListStep(std::vector<A> xs) : size(xs.size()), list(std::move(xs)), data(list.data()) {}
  Act<M, St> operator()(std::size_t i) const {
    if (i < size) return detail::ret<M>(St(Yield(data[i], i + 1)));
    return detail::ret<M>(St(Done));
  }
  template <class Sink>
  [[gnu::always_inline]] bool driveBox(std::size_t i, Sink& sink) const {
    for (; i < size; ++i)
      if (!sink(data[i])) return false;
    return true;
  }
  /// The pure run one element at a time.
  struct Cursor {
    const A* at;
    const A* end;
    bool done() const { return at == end; }
    std::uint64_t remaining() const { return static_cast<std::uint64_t>(end - at); }
    const A& get() const { return *at; }
    void advance() { ++at; }
  };
  Optional<Cursor> cursor(std::size_t i) const { return Cursor{data + (i < size ? i : size), data + size}; }
};
}  // namespace detail

/// The elements of a list, in order (the list is shared by every run).
template <class M, class A>
auto fromList(std::vector<A> xs) {
  return makeStream<M, A>(detail::ListStep<M, A>(std::move(xs)), std::size_t{0});
}

/// The first n elements of a list (fewer when it is shorter).
template <class M, class A>
auto fromListN(std::int64_t n, std::vector<A> xs) {
  using T = std::pair<std::size_t, std::int64_t>;
  using St = Step<T, A>;
  auto list = std::make_shared<const std::vector<A>>(std::move(xs));
  return makeStream<M, A>(
      [list, done = detail::ret<M>(St(Done))](const T& t) {
        if (t.second <= 0 || t.first >= list->size()) return done;
        return detail::ret<M>(St(Yield((*list)[t.first], T(t.first + 1, t.second - 1))));
      },
      T(0, n));
}

namespace detail {
/// The stream of an enumeration cursor.
template <class M, class A, class Cursor>
auto fromCursor(Cursor c) {
  using St = Step<Cursor, A>;
  return makeStream<M, A>(
      [done = ret<M>(St(Done))](const Cursor& k) {
        auto next = k.uncons();
        if (!next) return done;
        return ret<M>(St(Yield(std::move(next->first), std::move(next->second))));
      },
      std::move(c));
}

/// The step function of `integralRange`: the state is the next element, or
/// nothing after y.
template <class M, class T>
struct RangeStep {
  using O = Optional<T>;
  using St = Step<O, T>;
  T y;
  Act<M, St> operator()(const O& o) const {
    if (!o) return detail::ret<M>(St(Done));
    T z = *o;
    if (z == y) return detail::ret<M>(St(Yield(z, O())));
    if (z < y) return detail::ret<M>(St(Yield(z, O(static_cast<T>(z + T(1))))));
    return detail::ret<M>(St(Done));
  }
  /// The pure run: a counted loop.
  template <class Sink>
  [[gnu::always_inline]] bool driveBox(const O& o, Sink& sink) const {
    if (!o || !(*o == y || *o < y)) return true;
    if constexpr (std::is_integral_v<T>) {
      if (y < std::numeric_limits<T>::max()) [[likely]] {
        // y + 1 exists: the loop of a hand-written for.
        for (T z = *o; z <= y; ++z)
          if (!sink(z)) return false;
        return true;
      }
    }
    // Any other integral type (a big integer) counts with its own + and 1.
    for (T z = *o;; z = static_cast<T>(z + T(1))) {
      if (!sink(z)) return false;
      if (!(z < y)) return true;  // (z < y: the next element exists)
    }
  }
  /// The pure run one element at a time: z is the element, `end` the one
  /// after y (wrapping round at the type's largest value).
  struct Cursor {
    T z;
    T end;
    bool done() const { return z == end; }
    std::uint64_t remaining() const {
      using U = std::make_unsigned_t<T>;
      return static_cast<U>(static_cast<U>(end) - static_cast<U>(z));
    }
    const T& get() const { return z; }
    void advance() { z = wrapInc(z); }
    static T wrapInc(T x) { return static_cast<T>(static_cast<std::make_unsigned_t<T>>(x) + 1u); }
  };
  /// The cursor at state o; none for a range over every value of the type
  /// (its end would be its first element).
  Optional<Cursor> cursor(const O& o) const
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && sizeof(T) <= sizeof(std::uint64_t))
  {
    const T end = Cursor::wrapInc(y);
    if (!o || *o > y) return Cursor{end, end};
    if (*o == end) return std::nullopt;
    return Cursor{*o, end};
  }
};

/// x, x + 1, ..., y without computing the element after y.
template <class M, class T>
auto integralRange(T x, T y) {
  return makeStream<M, T>(RangeStep<M, T>{y}, Optional<T>(x));
}
}  // namespace detail

/// The range that the element type's enumeration counts from x to y (a lazy cursor).
template <class M, platform::IsEnum T>
auto enumFromTo(T x, T y) {
  return detail::fromCursor<M, T>(platform::Enum<T>::enumFromTo(x, y));
}
/// The range x, y, ... up to z of the element type's enumeration.
template <class M, platform::IsEnum T>
auto enumFromThenTo(T x, T y, T z) {
  return detail::fromCursor<M, T>(platform::Enum<T>::enumFromThenTo(x, y, z));
}
/// x, x + 1, ..., y over an integral type; stops at y, even at the type's largest value.
template <class M, class T>
auto enumFromTo_small(T x, T y) {
  return detail::integralRange<M>(x, y);
}
template <class M, class T>
auto enumFromTo_intlike(T x, T y) {
  return detail::integralRange<M>(x, y);
}
template <class M, class T>
auto enumFromTo_big_int(T x, T y) {
  return detail::integralRange<M>(x, y);
}
template <class M, class T>
auto enumFromTo_big_word(T x, T y) {
  return detail::integralRange<M>(x, y);
}
/// x, x + 1, ..., y over machine integers.
template <class M>
auto enumFromTo_int(std::int64_t x, std::int64_t y) {
  return detail::integralRange<M>(x, y);
}
/// Every character with a code from x's to y's.
template <class M>
auto enumFromTo_char(char32_t x, char32_t y) {
  using St = Step<std::int64_t, char32_t>;
  std::int64_t last = static_cast<std::int64_t>(static_cast<std::uint32_t>(y));
  return makeStream<M, char32_t>(
      [last, done = detail::ret<M>(St(Done))](std::int64_t c) {
        if (c <= last) return detail::ret<M>(St(Yield(static_cast<char32_t>(c), c + 1)));
        return done;
      },
      static_cast<std::int64_t>(static_cast<std::uint32_t>(x)));
}
/// n, n + 1, ... while at most m + 1/2; element k is k + n (counted, not summed).
template <class M, class T>
auto enumFromTo_double(T n, T m) {
  using St = Step<T, T>;
  T lim = m + T(1) / T(2);
  return makeStream<M, T>(
      [n, lim, done = detail::ret<M>(St(Done))](const T& k) {
        T e = k + n;
        if (e <= lim) return detail::ret<M>(St(Yield(e, T(k + T(1)))));
        return done;
      },
      T(0));
}
/// x, x + y, x + y + y, ...: exactly n elements (machine integers wrap round,
/// and the sum after the last element is never a fault).
template <class M, class T>
auto enumFromStepN(T x, T y, std::int64_t n) {
  using P = std::pair<T, std::int64_t>;
  using St = Step<P, T>;
  return makeStream<M, T>(
      [y, done = detail::ret<M>(St(Done))](const P& p) {
        if (p.second <= 0) return done;
        return detail::ret<M>(St(Yield(p.first, P(detail::plus(p.first, y), p.second - 1))));
      },
      P(x, n));
}

// ==== unfolds and iteration ====================================================================

/// The elements the generator's action gives (an optional (element, next seed)) until it gives nothing.
template <class M, class G, class Seed>
auto unfoldrM(G gen, Seed seed) {
  using R = detail::ResultOf<std::invoke_result_t<G&, const Seed&>>;
  using A = typename R::value_type::first_type;
  using St = Step<Seed, A>;
  return makeStream<M, A>(
      [gen](const Seed& s) {
        return detail::bind<M>(gen(s), [](const R& r) {
          if (!r) return detail::ret<M>(St(Done));
          return detail::ret<M>(St(Yield(r->first, r->second)));
        });
      },
      std::move(seed));
}
template <class M, class G, class Seed>
auto unfoldr(G gen, Seed seed) {
  return unfoldrM<M>([gen](const Seed& s) { return detail::ret<M>(gen(s)); }, std::move(seed));
}

/// At most n elements of the generator's action.
template <class M, class G, class Seed>
auto unfoldrNM(std::int64_t n, G gen, Seed seed) {
  using R = detail::ResultOf<std::invoke_result_t<G&, const Seed&>>;
  using A = typename R::value_type::first_type;
  using T = std::pair<Seed, std::int64_t>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [gen, done = detail::ret<M>(St(Done))](const T& t) {
        if (t.second <= 0) return done;
        return detail::bind<M>(gen(t.first), [c = t.second - 1](const R& r) {
          if (!r) return detail::ret<M>(St(Done));
          return detail::ret<M>(St(Yield(r->first, T(r->second, c))));
        });
      },
      T(std::move(seed), n));
}
template <class M, class G, class Seed>
auto unfoldrN(std::int64_t n, G gen, Seed seed) {
  return unfoldrNM<M>(n, [gen](const Seed& s) { return detail::ret<M>(gen(s)); }, std::move(seed));
}

/// Exactly n elements of a generator whose action always gives (element, next seed).
template <class M, class G, class Seed>
auto unfoldrExactNM(std::int64_t n, G gen, Seed seed) {
  using R = detail::ResultOf<std::invoke_result_t<G&, const Seed&>>;
  using A = typename R::first_type;
  using T = std::pair<Seed, std::int64_t>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [gen, done = detail::ret<M>(St(Done))](const T& t) {
        if (t.second <= 0) return done;
        return detail::bind<M>(gen(t.first), [c = t.second - 1](const R& r) {
          return detail::ret<M>(St(Yield(r.first, T(r.second, c))));
        });
      },
      T(std::move(seed), n));
}
template <class M, class G, class Seed>
auto unfoldrExactN(std::int64_t n, G gen, Seed seed) {
  return unfoldrExactNM<M>(n, [gen](const Seed& s) { return detail::ret<M>(gen(s)); }, std::move(seed));
}

/// x, f x, f (f x), ...: n elements; the action of f runs n - 1 times.
template <class M, class F, class A>
auto iterateNM(std::int64_t n, F f, A x) {
  using T = std::pair<A, std::int64_t>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [n, f, done = detail::ret<M>(St(Done))](const T& t) {
        std::int64_t c = t.second;
        if (c <= 0) return done;
        if (c == n) return detail::ret<M>(St(Yield(t.first, T(t.first, c - 1))));
        return detail::bind<M>(f(t.first), [c](const A& a) { return detail::ret<M>(St(Yield(a, T(a, c - 1)))); });
      },
      T(std::move(x), n));
}
template <class M, class F, class A>
auto iterateN(std::int64_t n, F f, A x) {
  return iterateNM<M>(n, [f](const A& a) { return detail::ret<M>(A(f(a))); }, std::move(x));
}

// ==== scans ==========================================================================================

namespace detail {
/// The prescan (`Post` false: the accumulator before each input) or the
/// postscan (`Post` true: after it) of a monadic f.
template <bool Post, class M, class SF, class F, class S, class A, class Z>
struct ScanStep {
  using T = detail::Pair<S, Z>;
  using St = Step<T, Z>;
  SF step;
  F f;
  Act<M, St> done;
  Act<M, St> operator()(const T& t) const {
    return detail::bind<M>(step(t.first), [this, x = t.second](const Step<S, A>& r) {
      if (r.isYield())
        return detail::bind<M>(f(x, r.element()), [x, s = r.state()](const Z& z2) {
          return detail::ret<M>(St(Yield(Post ? z2 : x, T(s, z2))));
        });
      if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), x))));
      return done;
    });
  }
  /// The pure run: the accumulator is a loop variable beside the input's.
  template <class Sink>
  bool driveBox(const T& t, Sink& sink) const {
    LoopVar<Z> acc(t.second);
    auto next = [&](const A& x) __attribute__((always_inline)) {
      Z z2 = f(*acc, x).unBox;
      if constexpr (Post) {
        acc.emplace(z2);
        return sink(*acc);
      } else {
        Z before = *acc;
        acc.emplace(std::move(z2));
        return sink(before);
      }
    };
    return detail::driveBox<A>(step, t.first, next);
  }
};
template <bool Post, class F, class Z, class Str>
auto scanWith(F f, Z z, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using Fn = ScanStep<Post, M, decltype(str.step), F, S, A, Z>;
  return makeStream<M, Z>(Fn{str.step, std::move(f), ret<M>(typename Fn::St(Done))}, typename Fn::T{str.seed, std::move(z)});
}
template <class M, class F>
auto pureAcc(F f) {
  return [f](const auto& a, const auto& x) {
    using Z = std::decay_t<decltype(a)>;
    return ret<M>(Z(f(a, x)));
  };
}

template <class F, class Z, class Str>
auto scanlWith(F f, Z z, const Str& str) {
  using M = MonadOf<Str>;
  auto post = scanWith<true>(std::move(f), z, str);
  using PS = StateOf<decltype(post)>;
  using T = platform::Either<bool, PS>;
  using St = Step<T, Z>;
  return makeStream<M, Z>(
      [pstep = post.step, first = St(Yield(z, T(platform::Left(false)))),
       toPost = ret<M>(St(Skip(T(platform::Right(post.seed))))), done = ret<M>(St(Done))](const T& t) {
        if (t.isLeft()) return t.left() ? ret<M>(first) : toPost;
        return detail::bind<M>(pstep(t.right()), [done](const Step<PS, Z>& r) {
          if (r.isYield()) return ret<M>(St(Yield(r.element(), T(platform::Right(r.state())))));
          if (r.isSkip()) return ret<M>(St(Skip(T(platform::Right(r.state())))));
          return done;
        });
      },
      T(platform::Left(true)));
}

template <class F, class Str>
auto scanl1With(F f, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = std::pair<S, std::optional<A>>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [step = str.step, f, done = ret<M>(St(Done))](const T& t) {
        return detail::bind<M>(step(t.first), [f, acc = t.second, done](const Step<S, A>& r) {
          if (r.isYield()) {
            if (!acc) return ret<M>(St(Yield(r.element(), T(r.state(), r.element()))));
            return detail::bind<M>(f(*acc, r.element()),
                                   [s = r.state()](const A& z) { return ret<M>(St(Yield(z, T(s, z)))); });
          }
          if (r.isSkip()) return ret<M>(St(Skip(T(r.state(), acc))));
          return done;
        });
      },
      T(str.seed, std::nullopt));
}
}  // namespace detail

// The sixteen scans; a forcing twin (trailing underscore) shares its lazy member's code.
#define FENNIS_SCAN(name, impl, pureF)                                          \
  template <class F, class Z, IsStream Str>                                     \
  auto name(F f, Z z, const Str& str) {                                         \
    return impl(pureF, std::move(z), str);                                      \
  }
#define FENNIS_PURE detail::pureAcc<MonadOf<Str>>(std::move(f))
#define FENNIS_MONADIC std::move(f)
FENNIS_SCAN(prescanlM, detail::scanWith<false>, FENNIS_MONADIC)
FENNIS_SCAN(prescanlM_, detail::scanWith<false>, FENNIS_MONADIC)
FENNIS_SCAN(prescanl, detail::scanWith<false>, FENNIS_PURE)
FENNIS_SCAN(prescanl_, detail::scanWith<false>, FENNIS_PURE)
FENNIS_SCAN(postscanlM, detail::scanWith<true>, FENNIS_MONADIC)
FENNIS_SCAN(postscanlM_, detail::scanWith<true>, FENNIS_MONADIC)
FENNIS_SCAN(postscanl, detail::scanWith<true>, FENNIS_PURE)
FENNIS_SCAN(postscanl_, detail::scanWith<true>, FENNIS_PURE)
FENNIS_SCAN(scanlM, detail::scanlWith, FENNIS_MONADIC)
FENNIS_SCAN(scanlM_, detail::scanlWith, FENNIS_MONADIC)
FENNIS_SCAN(scanl, detail::scanlWith, FENNIS_PURE)
FENNIS_SCAN(scanl_, detail::scanlWith, FENNIS_PURE)
#undef FENNIS_SCAN
#define FENNIS_SCAN1(name, pureF)                                               \
  template <class F, IsStream Str>                                              \
  auto name(F f, const Str& str) {                                              \
    return detail::scanl1With(pureF, str);                                      \
  }
FENNIS_SCAN1(scanl1M, FENNIS_MONADIC)
FENNIS_SCAN1(scanl1M_, FENNIS_MONADIC)
FENNIS_SCAN1(scanl1, FENNIS_PURE)
FENNIS_SCAN1(scanl1_, FENNIS_PURE)
#undef FENNIS_SCAN1
#undef FENNIS_PURE
#undef FENNIS_MONADIC

// ==== filters and slicing by predicate =========================================================

namespace detail {
template <class M, class P>
auto purePred(P p) {
  return [p](const auto& x) { return ret<M>(bool(p(x))); };
}
/// Keeps the elements whose predicate action holds; a failing one gives
/// `Skip` (`Stop` false) or ends the stream (`Stop` true).
template <bool Stop, class M, class SF, class P, class S, class A>
struct FilterStep {
  using St = Step<S, A>;
  SF step;
  P p;
  Act<M, St> done;
  Act<M, St> operator()(const S& s) const {
    return detail::bind<M>(step(s), [this](const St& r) {
      if (!r.isYield()) return r.isSkip() ? detail::ret<M>(r) : done;
      return detail::bind<M>(p(r.element()), [r, d = done](bool b) {
        if (b) return detail::ret<M>(r);
        return Stop ? d : detail::ret<M>(St(Skip(r.state())));
      });
    });
  }
  template <class Sink>
  bool driveBox(const S& s, Sink& sink) const {
    if constexpr (!Stop && requires { step.cursor(s); }) {
      // An inner loop of its own finds the next kept element.
      auto start = step.cursor(s);
      if (start) {
        // The search is written out twice (before the first element and
        // after each kept one), so that the compiler can carry what the
        // predicate found over to the next search.
        auto c = *start;
        while (!c.done() && !p(c.get()).unBox) c.advance();
        while (!c.done()) {
          if (!sink(c.get())) return false;
          c.advance();
          while (!c.done() && !p(c.get()).unBox) c.advance();
        }
        return true;
      }
    }
    bool stopped = false;
    auto keep = [&](const A& x) __attribute__((always_inline)) {
      if (p(x).unBox) return sink(x);
      stopped = Stop;
      return !Stop;
    };
    return detail::driveBox<A>(step, s, keep) || stopped;
  }
};
template <bool Stop, class P, class Str>
auto filterWith(P p, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using Fn = FilterStep<Stop, M, decltype(str.step), P, S, A>;
  return makeStream<M, A>(Fn{str.step, std::move(p), ret<M>(Step<S, A>(Done))}, str.seed);
}
}  // namespace detail

template <class P, IsStream Str>
auto filterM(P p, const Str& str) {
  return detail::filterWith<false>(std::move(p), str);
}
template <class P, IsStream Str>
auto filter(P p, const Str& str) {
  return detail::filterWith<false>(detail::purePred<MonadOf<Str>>(std::move(p)), str);
}
template <class P, IsStream Str>
auto takeWhileM(P p, const Str& str) {
  return detail::filterWith<true>(std::move(p), str);
}
template <class P, IsStream Str>
auto takeWhile(P p, const Str& str) {
  return detail::filterWith<true>(detail::purePred<MonadOf<Str>>(std::move(p)), str);
}

/// The state of `dropWhile`: still dropping, an element to deliver next, or dropping over.
template <class S, class A>
class DropWhile {
 public:
  enum class Tag : std::uint8_t { Drop, Yield, Next };
  static DropWhile drop(S s) { return DropWhile(Tag::Drop, std::nullopt, std::move(s)); }
  static DropWhile yield(A x, S s) { return DropWhile(Tag::Yield, std::move(x), std::move(s)); }
  static DropWhile next(S s) { return DropWhile(Tag::Next, std::nullopt, std::move(s)); }
  Tag tag() const noexcept { return tag_; }
  const A& element() const { return *x_; }
  const S& state() const { return s_; }

 private:
  DropWhile(Tag t, std::optional<A> x, S s) : tag_(t), x_(std::move(x)), s_(std::move(s)) {}
  Tag tag_;
  std::optional<A> x_;
  S s_;
};
template <class A, class S>
DropWhile<S, A> DropWhile_Drop(S s) {
  return DropWhile<S, A>::drop(std::move(s));
}
template <class A, class S>
DropWhile<S, A> DropWhile_Yield(A x, S s) {
  return DropWhile<S, A>::yield(std::move(x), std::move(s));
}
template <class A, class S>
DropWhile<S, A> DropWhile_Next(S s) {
  return DropWhile<S, A>::next(std::move(s));
}
template <>
struct TypeRepOf<DropWhile> {
  static constexpr TypeName tyCon{package, moduleName, "DropWhile"};
  static constexpr std::array<std::string_view, 3> constructors{"'DropWhile_Drop", "'DropWhile_Yield",
                                                                "'DropWhile_Next"};
};
template <>
struct TypeRepOf<Stream> {
  static constexpr TypeName tyCon{package, moduleName, "Stream"};
  static constexpr std::array<std::string_view, 1> constructors{"'Stream"};
};

/// The elements from the first that fails the predicate's action on; each of
/// them takes two steps (a `Skip`, then its `Yield`).
template <class P, IsStream Str>
auto dropWhileM(P p, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using D = DropWhile<S, A>;
  using St = Step<D, A>;
  return makeStream<M, A>(
      [step = str.step, p, done = detail::ret<M>(St(Done))](const D& d) {
        switch (d.tag()) {
          case D::Tag::Drop:
            return detail::bind<M>(step(d.state()), [p, done](const Step<S, A>& r) {
              if (r.isDone()) return done;
              if (r.isSkip()) return detail::ret<M>(St(Skip(D::drop(r.state()))));
              return detail::bind<M>(p(r.element()), [r](bool b) {
                return detail::ret<M>(St(Skip(b ? D::drop(r.state()) : D::yield(r.element(), r.state()))));
              });
            });
          case D::Tag::Yield: return detail::ret<M>(St(Yield(d.element(), D::next(d.state()))));
          case D::Tag::Next: break;
        }
        return detail::bind<M>(step(d.state()), [](const Step<S, A>& r) {
          if (r.isDone()) return detail::ret<M>(St(Done));
          if (r.isSkip()) return detail::ret<M>(St(Skip(D::next(r.state()))));
          return detail::ret<M>(St(Skip(D::yield(r.element(), r.state()))));
        });
      },
      D::drop(str.seed));
}
template <class P, IsStream Str>
auto dropWhile(P p, const Str& str) {
  return dropWhileM(detail::purePred<MonadOf<Str>>(std::move(p)), str);
}

/// Drops each element equal (new == remembered) to the one delivered before it.
template <IsStream Str>
auto uniq(const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = std::pair<std::optional<A>, S>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [step = str.step, done = detail::ret<M>(St(Done))](const T& t) {
        return detail::bind<M>(step(t.second), [p = t.first, done](const Step<S, A>& r) {
          if (r.isDone()) return done;
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(p, r.state()))));
          if (p && r.element() == *p) return detail::ret<M>(St(Skip(T(p, r.state()))));
          return detail::ret<M>(St(Yield(r.element(), T(r.element(), r.state()))));
        });
      },
      T(std::nullopt, str.seed));
}

/// The present results of f's action on each element.
template <class F, IsStream Str>
auto mapMaybeM(F f, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using O = detail::ResultOf<std::invoke_result_t<F&, const A&>>;
  using B = typename O::value_type;
  using St = Step<S, B>;
  return makeStream<M, B>(
      [step = str.step, f, done = detail::ret<M>(St(Done))](const S& s) {
        return detail::bind<M>(step(s), [f, done](const Step<S, A>& r) {
          if (r.isDone()) return done;
          if (r.isSkip()) return detail::ret<M>(St(Skip(r.state())));
          return detail::bind<M>(f(r.element()), [s2 = r.state()](const O& o) {
            return o ? detail::ret<M>(St(Yield(*o, s2))) : detail::ret<M>(St(Skip(s2)));
          });
        });
      },
      str.seed);
}
template <class F, IsStream Str>
auto mapMaybe(F f, const Str& str) {
  using M = MonadOf<Str>;
  return mapMaybeM([f](const auto& x) { return detail::ret<M>(f(x)); }, str);
}
template <IsStream Str>
auto catMaybes(const Str& str) {
  using M = MonadOf<Str>;
  return mapMaybeM([](const auto& x) { return detail::ret<M>(x); }, str);
}

// ==== nested streams ====================================================================

namespace detail {
/// The step function of `concatMapM`: outer step `step`, f giving the inner streams.
template <class M, class OF, class F, class S, class A, class Inner>
struct ConcatMapStep {
  using IS = StateOf<Inner>;
  using B = ElemOf<Inner>;
  using IF = decltype(std::declval<Inner&>().step);
  using T = NestState<S, IF, IS>;
  using St = Step<T, B>;
  OF step;
  F f;
  Act<M, St> done;

  Act<M, St> operator()(const T& t) const {
    if (t.isOuter()) {
      return detail::bind<M>(step(t.outerState()), [this](const Step<S, A>& r) {
        if (r.isDone()) return done;
        if (r.isSkip()) return detail::ret<M>(St(Skip(T::outer(r.state()))));
        return detail::bind<M>(f(r.element()), [s2 = r.state()](const Inner& in) {
          return detail::ret<M>(St(Skip(T::inner(in.step, in.seed, s2))));
        });
      });
    }
    return detail::bind<M>(t.innerStep()(t.innerState()), [g = t.innerStep(), outer = t.outerState()](const Step<IS, B>& r) {
      if (r.isYield()) return detail::ret<M>(St(Yield(r.element(), T::inner(g, r.state(), outer))));
      if (r.isSkip()) return detail::ret<M>(St(Skip(T::inner(g, r.state(), outer))));
      return detail::ret<M>(St(Skip(T::outer(outer))));
    });
  }

  /// The pure run: two nested loops, the inner stream's step function and
  /// state as loop variables of the inner one.
  template <class Sink>
  bool driveBox(const T& t, Sink& sink) const {
    if (!t.isOuter() && !detail::driveBox<B>(t.innerStep(), t.innerState(), sink)) return false;
    auto open = [&](const A& x) __attribute__((always_inline)) {
      const Inner in = f(x).unBox;
      return detail::driveBox<B>(in.step, in.seed, sink);
    };
    return detail::driveBox<A>(step, t.outerState(), open);
  }
};
}  // namespace detail

/// The concatenation of the streams that f's action gives for each element;
/// one `Skip` opens each inner stream and one closes it.
template <class F, IsStream Str>
auto concatMapM(F f, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using Inner = detail::ResultOf<std::invoke_result_t<F&, const A&>>;
  using Fn = detail::ConcatMapStep<M, decltype(str.step), F, S, A, Inner>;
  return makeStream<M, typename Fn::B>(Fn{str.step, std::move(f), detail::ret<M>(typename Fn::St(Done))},
                                      Fn::T::outer(str.seed));
}
template <class F, IsStream Str>
auto concatMap(F f, const Str& str) {
  using M = MonadOf<Str>;
  return concatMapM([f](const auto& x) { return detail::ret<M>(f(x)); }, str);
}

/// Steps, with the one inner step function h, the inner state that mk's action gives for each element.
template <class Mk, class H, IsStream Str>
auto flatten(Mk mk, H h, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using IS = detail::ResultOf<std::invoke_result_t<Mk&, const A&>>;
  using IStep = detail::ResultOf<std::invoke_result_t<H&, const IS&>>;
  using B = std::decay_t<decltype(std::declval<const IStep&>().element())>;
  using T = platform::Either<S, std::pair<IS, S>>;
  using St = Step<T, B>;
  return makeStream<M, B>(
      [step = str.step, mk, h, done = detail::ret<M>(St(Done))](const T& t) {
        if (t.isLeft()) {
          return detail::bind<M>(step(t.left()), [mk, done](const Step<S, A>& r) {
            if (r.isDone()) return done;
            if (r.isSkip()) return detail::ret<M>(St(Skip(T(platform::Left(r.state())))));
            return detail::bind<M>(mk(r.element()), [s2 = r.state()](const IS& is) {
              return detail::ret<M>(St(Skip(T(platform::Right(std::pair<IS, S>(is, s2))))));
            });
          });
        }
        const auto& [u, outer] = t.right();
        return detail::bind<M>(h(u), [outer](const IStep& r) {
          using P = std::pair<IS, S>;
          if (r.isYield()) return detail::ret<M>(St(Yield(r.element(), T(platform::Right(P(r.state(), outer))))));
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(platform::Right(P(r.state(), outer))))));
          return detail::ret<M>(St(Skip(T(platform::Left(outer)))));
        });
      },
      T(platform::Left(str.seed)));
}

// ==== zips =====================================================================================

namespace detail {
/// The step function of `zipWithM`.
template <class M, class FA, class FB, class F, class SA, class SB, class A, class B>
struct ZipStep {
  using R = ResultOf<std::invoke_result_t<const F&, const A&, const B&>>;
  using T = ZipState<SA, SB, Optional<A>>;
  using St = Step<T, R>;
  F f;
  FA sa;
  FB sb;
  Act<M, St> operator()(const T& t) const {
    const auto& [s1, s2, held] = t;
    if (!held) {
      return detail::bind<M>(sa(s1), [s2](const Step<SA, A>& r) {
        if (r.isYield()) return detail::ret<M>(St(Skip(T(r.state(), s2, r.element()))));
        if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), s2, std::nullopt))));
        return detail::ret<M>(St(Done));
      });
    }
    return detail::bind<M>(sb(s2), [this, s1, x = *held](const Step<SB, B>& r) {
      if (r.isYield())
        return detail::bind<M>(f(x, r.element()), [s1, s2 = r.state()](const R& z) {
          return detail::ret<M>(St(Yield(z, T(s1, s2, std::nullopt))));
        });
      if (r.isSkip()) return detail::ret<M>(St(Skip(T(s1, r.state(), x))));
      return detail::ret<M>(St(Done));
    });
  }
  /// The pure run: both states are loop variables; the second stream steps
  /// until it yields after each element of the first.
  template <class Sink>
  bool driveBox(const T& t, Sink& sink) const {
    if constexpr (requires { sa.cursor(t.first); sb.cursor(t.second); }) {
      // Two inputs that count their elements: one loop over the shorter
      // count, one index for both.
      auto ca = sa.cursor(t.first);
      auto cb = sb.cursor(t.second);
      if (ca && cb && !t.held) {
        auto a = *ca;
        auto b = *cb;
        for (auto k = std::min<std::uint64_t>(a.remaining(), b.remaining()); k != 0; --k) {
          if (!sink(f(a.get(), b.get()).unBox)) return false;
          a.advance();
          b.advance();
        }
        return true;
      }
    }
    LoopVar<SA> s1(t.first);
    LoopVar<SB> s2(t.second);
    Optional<A> held = t.held;
    for (;;) {
      if (!held) {
        const Step<SA, A> r = sa(*s1).unBox;
        if (r.isDone()) return true;
        s1.emplace(r.state());
        if (r.isSkip()) continue;
        held = r.element();
      }
      const Step<SB, B> q = sb(*s2).unBox;
      if (q.isDone()) return true;
      s2.emplace(q.state());
      if (q.isSkip()) continue;
      const A x = *held;
      held = std::nullopt;
      if (!sink(f(x, q.element()).unBox)) return false;
    }
  }
};
}  // namespace detail

/// The elements of f's action over the two streams' elements in lock step; two steps per element.
template <class F, IsStream StrA, IsStream StrB>
auto zipWithM(F f, const StrA& a, const StrB& b) {
  using M = MonadOf<StrA>;
  using Fn = detail::ZipStep<M, decltype(a.step), decltype(b.step), F, StateOf<StrA>, StateOf<StrB>, ElemOf<StrA>,
                             ElemOf<StrB>>;
  using T = typename Fn::T;
  return makeStream<M, typename Fn::R>(Fn{std::move(f), a.step, b.step}, T(a.seed, b.seed, std::nullopt));
}
template <class F, IsStream StrA, IsStream StrB>
auto zipWith(F f, const StrA& a, const StrB& b) {
  using M = MonadOf<StrA>;
  return zipWithM([f](const auto& x, const auto& y) { return detail::ret<M>(f(x, y)); }, a, b);
}
template <IsStream StrA, IsStream StrB>
auto zip(const StrA& a, const StrB& b) {
  using M = MonadOf<StrA>;
  return zipWithM([](const auto& x, const auto& y) { return detail::ret<M>(std::pair(x, y)); }, a, b);
}

/// Three streams in lock step; three steps per element.
template <class F, IsStream StrA, IsStream StrB, IsStream StrC>
auto zipWith3M(F f, const StrA& a, const StrB& b, const StrC& c) {
  using M = MonadOf<StrA>;
  using SA = StateOf<StrA>;
  using SB = StateOf<StrB>;
  using SC = StateOf<StrC>;
  using A = ElemOf<StrA>;
  using B = ElemOf<StrB>;
  using C = ElemOf<StrC>;
  using R = detail::ResultOf<std::invoke_result_t<F&, const A&, const B&, const C&>>;
  using Slot = std::optional<std::pair<A, std::optional<B>>>;
  using T = std::tuple<SA, SB, SC, Slot>;
  using St = Step<T, R>;
  return makeStream<M, R>(
      [f, sa = a.step, sb = b.step, sc = c.step, done = detail::ret<M>(St(Done))](const T& t) {
        const auto& [s1, s2, s3, slot] = t;
        if (!slot) {
          return detail::bind<M>(sa(s1), [s2, s3, done](const Step<SA, A>& r) {
            if (r.isYield())
              return detail::ret<M>(St(Skip(T(r.state(), s2, s3, Slot(std::pair(r.element(), std::optional<B>()))))));
            if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), s2, s3, Slot()))));
            return done;
          });
        }
        if (!slot->second) {
          return detail::bind<M>(sb(s2), [s1, s3, x = slot->first, done](const Step<SB, B>& r) {
            if (r.isYield())
              return detail::ret<M>(St(Skip(T(s1, r.state(), s3, Slot(std::pair(x, std::optional<B>(r.element())))))));
            if (r.isSkip()) return detail::ret<M>(St(Skip(T(s1, r.state(), s3, Slot(std::pair(x, std::optional<B>()))))));
            return done;
          });
        }
        return detail::bind<M>(sc(s3), [f, s1, s2, held = *slot, done](const Step<SC, C>& r) {
          if (r.isYield())
            return detail::bind<M>(f(held.first, *held.second, r.element()), [s1, s2, s3n = r.state()](const R& w) {
              return detail::ret<M>(St(Yield(w, T(s1, s2, s3n, Slot()))));
            });
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(s1, s2, r.state(), Slot(held)))));
          return done;
        });
      },
      T(a.seed, b.seed, c.seed, Slot()));
}
template <class F, IsStream StrA, IsStream StrB, IsStream StrC>
auto zipWith3(F f, const StrA& a, const StrB& b, const StrC& c) {
  using M = MonadOf<StrA>;
  return zipWith3M([f](const auto& x, const auto& y, const auto& z) { return detail::ret<M>(f(x, y, z)); }, a, b, c);
}
template <IsStream StrA, IsStream StrB, IsStream StrC>
auto zip3(const StrA& a, const StrB& b, const StrC& c) {
  using M = MonadOf<StrA>;
  return zipWith3M(
      [](const auto& x, const auto& y, const auto& z) { return detail::ret<M>(std::tuple(x, y, z)); }, a, b, c);
}

namespace detail {
/// The outer combining action of a nested zip: f over the two inner tuples' components.
template <class F>
auto spread(F f) {
  return [f](const auto& p, const auto& q) { return std::apply([&](const auto&... xs) { return f(xs...); }, std::tuple_cat(p, q)); };
}
template <class M, class F>
auto pureN(F f) {
  return [f](const auto&... xs) { return ret<M>(f(xs...)); };
}
template <class M>
auto tupleN() {
  return [](const auto&... xs) { return ret<M>(std::tuple(xs...)); };
}
}  // namespace detail

template <class F, IsStream A1, IsStream A2, IsStream A3, IsStream A4>
auto zipWith4M(F f, const A1& a, const A2& b, const A3& c, const A4& d) {
  return zipWithM(detail::spread(std::move(f)), zip(a, b), zip(c, d));
}
template <class F, IsStream A1, IsStream A2, IsStream A3, IsStream A4>
auto zipWith4(F f, const A1& a, const A2& b, const A3& c, const A4& d) {
  return zipWith4M(detail::pureN<MonadOf<A1>>(std::move(f)), a, b, c, d);
}
template <IsStream A1, IsStream A2, IsStream A3, IsStream A4>
auto zip4(const A1& a, const A2& b, const A3& c, const A4& d) {
  return zipWith4M(detail::tupleN<MonadOf<A1>>(), a, b, c, d);
}
template <class F, IsStream A1, IsStream A2, IsStream A3, IsStream A4, IsStream A5>
auto zipWith5M(F f, const A1& a, const A2& b, const A3& c, const A4& d, const A5& e) {
  return zipWithM(detail::spread(std::move(f)), zip3(a, b, c), zip(d, e));
}
template <class F, IsStream A1, IsStream A2, IsStream A3, IsStream A4, IsStream A5>
auto zipWith5(F f, const A1& a, const A2& b, const A3& c, const A4& d, const A5& e) {
  return zipWith5M(detail::pureN<MonadOf<A1>>(std::move(f)), a, b, c, d, e);
}
template <IsStream A1, IsStream A2, IsStream A3, IsStream A4, IsStream A5>
auto zip5(const A1& a, const A2& b, const A3& c, const A4& d, const A5& e) {
  return zipWith5M(detail::tupleN<MonadOf<A1>>(), a, b, c, d, e);
}
template <class F, IsStream A1, IsStream A2, IsStream A3, IsStream A4, IsStream A5, IsStream A6>
auto zipWith6M(F f, const A1& a, const A2& b, const A3& c, const A4& d, const A5& e, const A6& g) {
  return zipWithM(detail::spread(std::move(f)), zip3(a, b, c), zip3(d, e, g));
}
template <class F, IsStream A1, IsStream A2, IsStream A3, IsStream A4, IsStream A5, IsStream A6>
auto zipWith6(F f, const A1& a, const A2& b, const A3& c, const A4& d, const A5& e, const A6& g) {
  return zipWith6M(detail::pureN<MonadOf<A1>>(std::move(f)), a, b, c, d, e, g);
}
template <IsStream A1, IsStream A2, IsStream A3, IsStream A4, IsStream A5, IsStream A6>
auto zip6(const A1& a, const A2& b, const A3& c, const A4& d, const A5& e, const A6& g) {
  return zipWith6M(detail::tupleN<MonadOf<A1>>(), a, b, c, d, e, g);
}

// ==== maps and indexing ==================================================================

namespace detail {
/// The step function of `map`.
template <class M, class SF, class F, class S, class A>
struct MapStep {
  using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using St = Step<S, B>;
  SF step;
  F f;
  Act<M, St> done;
  Act<M, St> operator()(const S& s) const {
    return detail::bind<M>(step(s), [this](const Step<S, A>& r) {
      if (r.isYield()) return detail::ret<M>(St(Yield(B(f(r.element())), r.state())));
      if (r.isSkip()) return detail::ret<M>(St(Skip(r.state())));
      return done;
    });
  }
  template <class Sink>
  bool driveBox(const S& s, Sink& sink) const {
    auto apply = [&](const A& x) __attribute__((always_inline)) { return sink(B(f(x))); };
    return detail::driveBox<A>(step, s, apply);
  }
};
}  // namespace detail

/// The results of f's action on each element.
template <class F, IsStream Str>
auto mapM(F f, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using B = detail::ResultOf<std::invoke_result_t<F&, const A&>>;
  using St = Step<S, B>;
  return makeStream<M, B>(
      [step = str.step, f, done = detail::ret<M>(St(Done))](const S& s) {
        return detail::bind<M>(step(s), [f, done](const Step<S, A>& r) {
          if (r.isDone()) return done;
          if (r.isSkip()) return detail::ret<M>(St(Skip(r.state())));
          return detail::bind<M>(f(r.element()), [s2 = r.state()](const B& b) { return detail::ret<M>(St(Yield(b, s2))); });
        });
      },
      str.seed);
}
/// f applied to each element (C++ calls f at each step).
template <class F, IsStream Str>
auto map(F f, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using Fn = detail::MapStep<M, decltype(str.step), F, S, A>;
  return makeStream<M, typename Fn::B>(Fn{str.step, std::move(f), detail::ret<M>(typename Fn::St(Done))}, str.seed);
}
/// The `Functor` of streams.
template <class F, IsStream Str>
auto fmap(F f, const Str& str) {
  return map(std::move(f), str);
}
/// `<$`: every element replaced by v.
template <class V, IsStream Str>
auto replace(V v, const Str& str) {
  return map([v](const auto&) { return v; }, str);
}
/// Runs f's action on each element, in order, after the step that produced it.
template <class F, IsStream Str>
auto mapM_(F f, const Str& str) {
  return consume(mapM(std::move(f), str));
}
/// Each element with its position from 0.
template <IsStream Str>
auto indexed(const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = std::pair<S, std::int64_t>;
  using B = std::pair<std::int64_t, A>;
  using St = Step<T, B>;
  return makeStream<M, B>(
      [step = str.step, done = detail::ret<M>(St(Done))](const T& t) {
        return detail::bind<M>(step(t.first), [i = t.second, done](const Step<S, A>& r) {
          if (r.isYield()) return detail::ret<M>(St(Yield(B(i, r.element()), T(r.state(), detail::inc(i)))));
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), i))));
          return done;
        });
      },
      T(str.seed, 0));
}
/// Each element with a position counting down from n - 1.
template <IsStream Str>
auto indexedR(std::int64_t n, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = std::pair<S, std::int64_t>;
  using B = std::pair<std::int64_t, A>;
  using St = Step<T, B>;
  return makeStream<M, B>(
      [step = str.step, done = detail::ret<M>(St(Done))](const T& t) {
        return detail::bind<M>(step(t.first), [i = t.second, done](const Step<S, A>& r) {
          std::int64_t j = detail::dec(i);
          if (r.isYield()) return detail::ret<M>(St(Yield(B(j, r.element()), T(r.state(), j))));
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), i))));
          return done;
        });
      },
      T(str.seed, n));
}
/// The contents of a stream of boxes.
template <IsStream Str>
auto unbox(const Str& str) {
  return map([](const auto& b) { return b.unBox; }, str);
}

// ==== slices, joins and generation ========================================================

/// The first n elements; the input is not stepped once n are given.
template <IsStream Str>
auto take(std::int64_t n, const Str& str) {
  using M = MonadOf<Str>;
  using S = StateOf<Str>;
  using A = ElemOf<Str>;
  using T = std::pair<S, std::int64_t>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [step = str.step, n, done = detail::ret<M>(St(Done))](const T& t) {
        if (t.second >= n) return done;
        return detail::bind<M>(step(t.first), [j = t.second](const Step<S, A>& r) {
          if (r.isYield()) return detail::ret<M>(St(Yield(r.element(), T(r.state(), j + 1))));
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(r.state(), j))));
          return detail::ret<M>(St(Done));
        });
      },
      T(str.seed, 0));
}
/// The elements at positions i to i + n - 1.
template <IsStream Str>
auto slice(std::int64_t i, std::int64_t n, const Str& str) {
  return take(n, drop(i, str));
}
/// `++`: a's elements, then b's; one `Skip` at the switch.
template <IsStream StrA, IsStream StrB>
auto append(const StrA& a, const StrB& b) {
  using M = MonadOf<StrA>;
  using SA = StateOf<StrA>;
  using SB = StateOf<StrB>;
  using A = ElemOf<StrA>;
  using T = platform::Either<SA, SB>;
  using St = Step<T, A>;
  return makeStream<M, A>(
      [sa = a.step, sb = b.step, toSecond = detail::ret<M>(St(Skip(T(platform::Right(b.seed))))),
       done = detail::ret<M>(St(Done))](const T& t) {
        if (t.isLeft()) {
          return detail::bind<M>(sa(t.left()), [toSecond](const Step<SA, A>& r) {
            if (r.isYield()) return detail::ret<M>(St(Yield(r.element(), T(platform::Left(r.state())))));
            if (r.isSkip()) return detail::ret<M>(St(Skip(T(platform::Left(r.state())))));
            return toSecond;
          });
        }
        return detail::bind<M>(sb(t.right()), [done](const Step<SB, A>& r) {
          if (r.isYield()) return detail::ret<M>(St(Yield(r.element(), T(platform::Right(r.state())))));
          if (r.isSkip()) return detail::ret<M>(St(Skip(T(platform::Right(r.state())))));
          return done;
        });
      },
      T(platform::Left(a.seed)));
}
/// x, then the stream.
template <class A, IsStream Str>
auto cons(A x, const Str& str) {
  return append(singleton<MonadOf<Str>>(ElemOf<Str>(std::move(x))), str);
}
/// The stream, then x.
template <IsStream Str, class A>
auto snoc(const Str& str, A x) {
  return append(str, singleton<MonadOf<Str>>(ElemOf<Str>(std::move(x))));
}
/// The stream of no element.
template <class M, class A>
auto empty() {
  using St = Step<platform::Unit, A>;
  return makeStream<M, A>([done = detail::ret<M>(St(Done))](platform::Unit) { return done; }, platform::Unit{});
}
/// The results of f's action on 0, 1, ..., n - 1, in order.
template <class M, class F>
auto generateM(std::int64_t n, F f) {
  using B = detail::ResultOf<std::invoke_result_t<F&, std::int64_t>>;
  using St = Step<std::int64_t, B>;
  return makeStream<M, B>(
      [n, f, done = detail::ret<M>(St(Done))](std::int64_t j) {
        if (j >= n) return done;
        return detail::bind<M>(f(j), [j](const B& y) { return detail::ret<M>(St(Yield(y, j + 1))); });
      },
      std::int64_t{0});
}
/// f 0, f 1, ..., f (n - 1).
template <class M, class F>
auto generate(std::int64_t n, F f) {
  using B = std::decay_t<std::invoke_result_t<F&, std::int64_t>>;
  using St = Step<std::int64_t, B>;
  return makeStream<M, B>(
      [n, f, done = detail::ret<M>(St(Done))](std::int64_t j) {
        if (j >= n) return done;
        return detail::ret<M>(St(Yield(B(f(j)), j + 1)));
      },
      std::int64_t{0});
}
/// n runs of the action p.
template <class M, class P>
auto replicateM(std::int64_t n, P p) {
  using B = detail::ResultOf<P>;
  using St = Step<std::int64_t, B>;
  return makeStream<M, B>(
      [p, done = detail::ret<M>(St(Done))](std::int64_t k) {
        if (k <= 0) return done;
        return detail::bind<M>(p, [k](const B& y) { return detail::ret<M>(St(Yield(y, k - 1))); });
      },
      n);
}
/// n copies of x.
template <class M, class A>
auto replicate(std::int64_t n, A x) {
  using St = Step<std::int64_t, A>;
  return makeStream<M, A>(
      [x, done = detail::ret<M>(St(Done))](std::int64_t k) {
        if (k <= 0) return done;
        return detail::ret<M>(St(Yield(x, k - 1)));
      },
      n);
}

/// Runs f's action over the two streams' elements in lock step, for its effects.
template <class F, IsStream StrA, IsStream StrB>
auto zipWithM_(F f, const StrA& a, const StrB& b) {
  return consume(zipWithM(std::move(f), a, b));
}

}  // namespace Data::Stream::Monadic
