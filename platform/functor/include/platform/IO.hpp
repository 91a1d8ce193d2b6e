// platform/IO.hpp — input/output actions: shared values that do nothing
// until run, with Functor, Applicative and Monad, and a catch-all choice.
//
//   using namespace platform;
//   IO<int> read = io::action([] { return askUser(); });
//   IO<int> twice = fmap([](int n) { return n * 2; }, read);   // nothing has run yet
//   IO<int> safe = io::orElse(twice, pure<IOF>(0));            // any exception of twice: 0
//   int n = safe.run();                                        // runs the effects, in order
//
// Running. `run()` walks the action with a loop and a stack of its own, so
// a chain of any length (a million `then`s, or a `loop` of a million
// iterations) runs on a small C++ stack; releasing a long chain loops too.
// Effects run in the order of the operands: the left operand of `apply`,
// `liftA2`, `then` and `keepLeft` first, then the right; `bind` runs its
// action and then the action its continuation gives.
//
// Choice. `io::orElse(a, b)` runs a; if a (or anything a's binds run)
// throws, of any type (`std::bad_alloc`, an `int`, `platform::Error`), the
// exception is discarded and b runs in its place; b's result or exception
// is the result. A thread's cancellation (`pthread_cancel`, `pthread_exit`)
// unwinds with `abi::__forced_unwind`: that one is always let through, since
// swallowing it would abort the process, so a thread cancelled inside a
// still ends. C++ has no asynchronous exceptions, so no masking is involved.
//
// `fail` (MonadFail) is the action that throws platform::Error with its text;
// over a semigroup (monoid) result, actions combine by running both in order.
//
// Thread-safety: actions are immutable and may be shared and run on any
// number of threads at once; what their effects touch is theirs to guard.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Error.hpp>
#include <platform/Node.hpp>
#include <platform/detail/CountedFn.hpp>
#include <platform_functor/export.hpp>

#include <functional>
#include <memory>
#include <utility>

namespace platform {

namespace detail {
/// A result of any type, shared.
using IOBox = BoxRef;

/// One node of an action, untyped; a shared node, released (with every
/// node only it holds) through the nodes' work list, never recursively.
struct PLATFORM_FUNCTOR_API IONode : Node {
  enum class Kind : unsigned char { Pure, Effect, Bind, Then, Map, Map2, OrElse };
  explicit IONode(Kind k) : kind(k) {}
  ~IONode() override;

  Kind kind;
  IOBox value;                                                // Pure
  CountedFn<IOBox()> effect;                                  // Effect
  Ref<const IONode> first;                                    // Bind, Then, Map, Map2, OrElse
  Ref<const IONode> second;                                   // Then, Map2, OrElse (the handler)
  CountedFn<Ref<const IONode>(const IOBox&)> next;            // Bind
  CountedFn<IOBox(const IOBox&)> map;                         // Map
  CountedFn<IOBox(const IOBox&, const IOBox&)> map2;          // Map2
};
using IORef = Ref<const IONode>;

/// Runs an action to its result (or its exception).
PLATFORM_FUNCTOR_API IOBox runIO(const IORef& action);

}  // namespace detail

template <class A>
class IO {
 public:
  using value_type = A;
  explicit IO(detail::IORef node) : node_(std::move(node)) {}
  /// Runs the action's effects and gives its result (or throws its exception).
  A run() const { return detail::unboxValue<A>(detail::runIO(node_)); }
  const detail::IORef& node() const { return node_; }

 private:
  detail::IORef node_;
};

struct IOF {
  template <class A>
  using ap = IO<A>;
};
template <>
struct BindTimingOf<IOF> : BindsLater {};
template <class A>
struct TyConOf<IO<A>> {
  using type = IOF;
  using arg = A;
};

namespace detail {
inline IORef ioNode(IONode::Kind k, IORef first = nullptr, IORef second = nullptr) {
  auto n = makeRef<IONode>(k);
  n->first = std::move(first);
  n->second = std::move(second);
  return n;
}
}  // namespace detail

namespace io {
/// The action that calls f when run and gives its result.
template <class Fn>
auto action(Fn f) {
  using A = std::decay_t<std::invoke_result_t<Fn&>>;
  auto n = makeRef<detail::IONode>(detail::IONode::Kind::Effect);
  if constexpr (std::is_void_v<A>) {
    n->effect = [f = std::move(f)]() mutable {
      f();
      return detail::boxValue(unit);
    };
    return IO<Unit>(std::move(n));
  } else {
    n->effect = [f = std::move(f)]() mutable { return detail::boxValue<A>(f()); };
    return IO<A>(std::move(n));
  }
}
/// The action that throws e when run.
template <class A, class E>
IO<A> throwIO(E e) {
  auto n = makeRef<detail::IONode>(detail::IONode::Kind::Effect);
  n->effect = [e = std::move(e)]() -> detail::IOBox { throw e; };
  return IO<A>(std::move(n));
}
/// Runs first; on any exception of it (except a thread's cancellation),
/// discards the exception and runs second instead.
template <class A>
IO<A> orElse(const IO<A>& first, const IO<A>& second) {
  return IO<A>(detail::ioNode(detail::IONode::Kind::OrElse, first.node(), second.node()));
}
}  // namespace io

template <>
struct Functor<IOF> : FunctorDefaults<IOF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const IO<A>& x) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    auto n = makeRef<detail::IONode>(detail::IONode::Kind::Map);
    n->first = x.node();
    n->map = [f = std::decay_t<Fn>(f)](const detail::IOBox& a) { return detail::boxValue<B>(f(detail::unboxValue<A>(a))); };
    return IO<B>(std::move(n));
  }
};
template <>
struct Applicative<IOF> : ApplicativeDefaults<IOF> {
  template <class A>
  static IO<A> pure(A a) {
    auto n = makeRef<detail::IONode>(detail::IONode::Kind::Pure);
    n->value = detail::boxValue<A>(std::move(a));
    return IO<A>(std::move(n));
  }
  /// Runs x, then y, then f on both results.
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const IO<A>& x, const IO<C>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    auto n = makeRef<detail::IONode>(detail::IONode::Kind::Map2);
    n->first = x.node();
    n->second = y.node();
    n->map2 = [f = std::decay_t<Fn>(f)](const detail::IOBox& a, const detail::IOBox& c) {
      return detail::boxValue<B>(f(detail::unboxValue<A>(a), detail::unboxValue<C>(c)));
    };
    return IO<B>(std::move(n));
  }
  template <class A, class C>
  static IO<C> then(const IO<A>& x, const IO<C>& y) {
    return IO<C>(detail::ioNode(detail::IONode::Kind::Then, x.node(), y.node()));
  }
};
namespace detail {
template <class A, class B, class St, class S>
IO<B> ioLoop(const CountedRef<const BoxOf<S>>& step, A a);
}  // namespace detail

template <>
struct Monad<IOF> : MonadDefaults<IOF> {
  template <class A, class K>
  static auto bind(const IO<A>& m, K&& k) {
    using R = std::decay_t<std::invoke_result_t<K&, const A&>>;
    auto n = makeRef<detail::IONode>(detail::IONode::Kind::Bind);
    n->first = m.node();
    n->next = [k = std::decay_t<K>(k)](const detail::IOBox& a) { return R(k(detail::unboxValue<A>(a))).node(); };
    return R(std::move(n));
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A seed) {
    using St = ArgOf<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<St&>().right())>;
    using S = std::decay_t<StepFn>;
    const detail::CountedRef<const detail::BoxOf<S>> s(new detail::BoxOf<S>(std::forward<StepFn>(step)));
    return detail::ioLoop<A, B, St>(s, std::move(seed));
  }
};

/// Both actions, in order, their results combined.
template <class A>
struct Semigroup<IO<A>, std::enable_if_t<IsSemigroup<A>>> : SemigroupDefaults<IO<A>> {
  static IO<A> combine(const IO<A>& x, const IO<A>& y) {
    return Applicative<IOF>::liftA2([](const A& a, const A& b) { return A(Semigroup<A>::combine(a, b)); }, x, y);
  }
};
template <class A>
struct Monoid<IO<A>, std::enable_if_t<IsMonoid<A>>> : MonoidDefaults<IO<A>> {
  static IO<A> mempty() { return Applicative<IOF>::pure(Monoid<A>::mempty()); }
};

/// `fail`: the action that throws platform::Error with the text when run.
template <>
struct MonadFail<IOF> {
  template <class A>
  static IO<A> fail(const std::string& text) {
    return io::throwIO<A>(Error(text));
  }
};

namespace detail {
template <class A, class B, class St, class S>
IO<B> ioLoop(const CountedRef<const BoxOf<S>>& step, A a) {
  return Monad<IOF>::bind(step->value(a), [step](const St& r) {
    return r.isLeft() ? ioLoop<A, B, St>(step, r.left()) : Applicative<IOF>::pure(B(r.right()));
  });
}
}  // namespace detail

}  // namespace platform
