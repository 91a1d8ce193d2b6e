// Language/Haskell/Quillet/Syntax/Q.hpp — the quotation monad and the
// compile-time operations.
//
// A `Q<A>` is a compile-time computation: given any host (a `Quasi`), it
// performs its requests on that host and gives an `A`. It holds nothing but
// a shared function, is immutable, and may be run any number of times
// against any number of hosts; every effect is a request to the host that
// runs it. Effects happen in the order the computation is written: `bind`,
// `then`, `liftA2` and the operations below run their parts left to right.
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Q<S::Name> q = S::bind(S::newName(U"x"), [](S::Name x) {
//     return S::then(S::reportWarning(U"made " + S::showName(x)), S::pure(x));
//   });
//   S::Name x = S::runQ(S::ioQuasi(), q);    // direct interpreter: x_0, one report line
//
// Operators have word names: `<$>` fmap, `<$` replace, `<*>` apply, `*>` and
// `>>` then, `<*` keepLeft, `>>=` bind, `<>` append (docs/names.md).
// Results of no interest are `platform::Unit`.
//
// Thread-safety: `Q` values are immutable and may be shared between threads;
// running one is as thread-safe as the host it runs against.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Names.hpp>
#include <Language/Haskell/Quillet/Syntax/Quasi.hpp>

#include <platform/Deep.hpp>
#include <platform/Error.hpp>
#include <platform/Lazy.hpp>
#include <platform/Node.hpp>
#include <platform/Values.hpp>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

namespace detail {
/// The shared node behind a `Q`: a plain function of the host, or a
/// computation awaiting the computations it is made of (`step`). Nodes are
/// freed through the per-thread work list of platform::Node, so a chain of
/// a million nested computations is freed without deep recursion.
template <class A>
struct QNode : platform::Node {
  std::function<A(Quasi&)> fn;
  /// The node's run as a step: a plain function's call, or (`QStepNode`)
  /// the computation that awaits the parts.
  virtual platform::Deep<A> step(Quasi& h) const { return platform::Deep<A>(fn(h)); }
};

/// Marks a run of a computation on this thread. A run that starts while
/// another is going on (a function that runs a computation itself) nests
/// on the machine stack: it raises an error when the thread's stack is too
/// low for it, rather than overflowing.
class QUILLET_API RunScope {
 public:
  RunScope();
  ~RunScope();
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
};

/// Runs a step to its end inside a `RunScope`.
template <class A>
A runStep(platform::Deep<A> step) {
  const RunScope scope;
  return std::move(step).run();
}

/// The node of a computation made of a step function f: one small class per
/// function, the plain form (`fn`) one function object per result type.
template <class A, class F>
struct QStepNode final : QNode<A> {
  explicit QStepNode(F g) : f(std::move(g)) {}
  platform::Deep<A> step(Quasi& h) const override { return f(h); }
  F f;
};

/// The plain form of a stepped node: runs its step to the end.
template <class A>
struct RunNodeStep {
  const QNode<A>* node;
  A operator()(Quasi& h) const { return runStep(node->step(h)); }
};
}  // namespace detail

/// A compile-time computation giving an `A` when run against a host.
///
/// The combinators below (`fmap`, `liftA2`, `then`, `bind`, the semigroup
/// and monoid operations, `sequenceQ`, `recover`, `mfix`, ... and the
/// syntax builders) await the computations they are made of instead of
/// calling them, so running a computation nested a million deep takes
/// constant call depth. A function given to the constructor runs as a
/// plain call; when it runs another computation itself (`run`), that run
/// keeps the function's frame on the machine stack, so such runs nest only
/// as deep as the thread's stack allows and then fail with an error.
/// (`recover` nests to any depth on a host that awaits its steps, as the
/// stand-in host does: `Quasi::qRecoverStep`.)
template <class A>
class Q {
 public:
  using value_type = A;
  using Fn = std::function<A(Quasi&)>;
  using Step = std::function<platform::Deep<A>(Quasi&)>;

  template <class F>
    requires std::is_invocable_r_v<A, const F&, Quasi&>
  explicit Q(F f) : node_(plain(Fn(std::move(f)))) {}
  /// The computation whose run is the `platform::Deep` computation f makes
  /// of the host; f and what it captures live as long as the `Q`.
  template <class F>
    requires std::is_invocable_r_v<platform::Deep<A>, const F&, Quasi&>
  static Q fromDeep(F f) {
    auto node = platform::makeRef<detail::QStepNode<A, F>>(std::move(f));
    node->fn = detail::RunNodeStep<A>{node.get()};
    return Q(platform::Ref<detail::QNode<A>>(std::move(node)));
  }

  /// Runs the computation against the host. Called by a function that is
  /// itself a step of a running computation, the inner run nests on the
  /// machine stack; it fails with `platform::Error` when the thread's stack
  /// has no room left for it (compose with `bind` instead, or `fromDeep`).
  A run(Quasi& host) const {
    const detail::RunScope scope;
    return step(host).run();
  }
  /// The computation as a step of an enclosing `platform::Deep` computation.
  platform::Deep<A> step(Quasi& host) const { return node_->step(host); }
  /// The computation itself.
  const Fn& unQ() const { return node_->fn; }

 private:
  explicit Q(platform::Ref<detail::QNode<A>> n) : node_(std::move(n)) {}
  static platform::Ref<detail::QNode<A>> plain(Fn fn) {
    auto node = platform::makeRef<detail::QNode<A>>();
    node->fn = std::move(fn);
    return node;
  }
  platform::Ref<const detail::QNode<A>> node_;
};

/// Runs a computation against a host and gives its result.
template <class A>
A runQ(Quasi& host, const Q<A>& q) {
  return q.run(host);
}

// ---- functor, applicative, monad ----------------------------------------

/// `pure` (and `return`): gives the value, asking the host nothing.
template <class A>
Q<std::decay_t<A>> pure(A&& x) {
  return Q<std::decay_t<A>>([x = std::forward<A>(x)](Quasi&) { return x; });
}
template <class A>
Q<std::decay_t<A>> return_(A&& x) {
  return pure(std::forward<A>(x));
}

template <class F, class A>
auto fmap(F f, const Q<A>& q) -> Q<std::invoke_result_t<const F&, A>> {
  using B = std::invoke_result_t<const F&, A>;
  return Q<B>::fromDeep([f = std::move(f), q](Quasi& h) -> platform::Deep<B> {
    A x = co_await q.step(h);
    co_return f(std::move(x));
  });
}

/// `<$`: runs q and gives x instead of its result.
template <class B, class A>
Q<std::decay_t<B>> replace(B&& x, const Q<A>& q) {
  using R = std::decay_t<B>;
  return Q<R>::fromDeep([x = std::forward<B>(x), q](Quasi& h) -> platform::Deep<R> {
    (void)co_await q.step(h);
    co_return x;
  });
}

/// Runs a, then b, and combines the results with f.
template <class F, class A, class B>
auto liftA2(F f, const Q<A>& a, const Q<B>& b) -> Q<std::invoke_result_t<const F&, A, B>> {
  using C = std::invoke_result_t<const F&, A, B>;
  return Q<C>::fromDeep([f = std::move(f), a, b](Quasi& h) -> platform::Deep<C> {
    A x = co_await a.step(h);
    B y = co_await b.step(h);
    co_return f(std::move(x), std::move(y));
  });
}

/// `<*>`: runs the function computation, then the argument's.
template <class F, class A>
auto apply(const Q<F>& qf, const Q<A>& qa) -> Q<std::invoke_result_t<const F&, A>> {
  return liftA2([](const F& f, A a) { return f(std::move(a)); }, qf, qa);
}

/// `*>` and `>>`: runs a, then b, and gives b's result.
template <class A, class B>
Q<B> then(const Q<A>& a, const Q<B>& b) {
  return Q<B>::fromDeep([a, b](Quasi& h) -> platform::Deep<B> {
    (void)co_await a.step(h);
    co_return co_await b.step(h);
  });
}

/// `<*`: runs a, then b, and gives a's result.
template <class A, class B>
Q<A> keepLeft(const Q<A>& a, const Q<B>& b) {
  return liftA2([](A x, const B&) { return x; }, a, b);
}

/// `>>=`: runs q, then the computation k makes of its result, on the same host.
template <class A, class K>
auto bind(const Q<A>& q, K k) -> std::invoke_result_t<const K&, A> {
  using QB = std::invoke_result_t<const K&, A>;
  using B = typename QB::value_type;
  return QB::fromDeep([q, k = std::move(k)](Quasi& h) -> platform::Deep<B> {
    A x = co_await q.step(h);
    const QB next = k(std::move(x));
    co_return co_await next.step(h);
  });
}

/// `fail`: reports the message as an error, then fails through the host's
/// own failure with "Q monad failure".
template <class A = platform::Unit>
Q<A> fail(std::u32string message) {
  return Q<A>([message = std::move(message)](Quasi& h) -> A {
    h.qReport(true, message);
    h.fail(U"Q monad failure");
    platform::raise("fail: the host's failure returned");  // a host must not return from fail
  });
}

/// `liftIO` (also `runIO`): runs the action through the host's `qRunIO`.
template <class A>
Q<A> liftIO(IO<A> io) {
  return Q<A>([io = std::move(io)](Quasi& h) -> A {
    std::optional<A> r;
    h.qRunIO([&] { r.emplace(io.run()); });
    if (!r) platform::raise("qRunIO: the host did not run the action");
    return std::move(*r);
  });
}
template <class A>
Q<A> runIO(IO<A> io) {
  return liftIO(std::move(io));
}

namespace detail {
/// The one-slot cell behind `mfix`: filled once, after the body has run on
/// its thread (the cell's runner). A read blocks until the cell is filled;
/// it throws `FixIOException` instead when it could never end: on the
/// body's own thread, on a thread the body waits for, or once the body has
/// ended without a result.
template <class A>
class FixCell {
 public:
  explicit FixCell(std::thread::id body) { runner_.store(body); }
  A read() const {
    std::unique_lock lock(m_);
    for (;;) {
      if (value_) return *value_;
      if (abandoned_ || !platform::detail::beginWait(runner_)) throw FixIOException();
      cv_.wait(lock);
      platform::detail::endWait();
    }
  }
  void fill(const A& v) {
    std::lock_guard lock(m_);
    value_.emplace(v);
    runner_.store(std::thread::id{});
    cv_.notify_all();
  }
  /// The body ended without a result: waiting readers fail.
  void abandon() noexcept {
    std::lock_guard lock(m_);
    if (value_) return;
    abandoned_ = true;
    runner_.store(std::thread::id{});
    cv_.notify_all();
  }

 private:
  mutable std::mutex m_;
  mutable std::condition_variable cv_;
  platform::detail::Runner runner_;
  std::optional<A> value_;
  bool abandoned_ = false;
};

/// Abandons the cell when the body ends without a result.
template <class A>
struct AbandonFix {
  FixCell<A>& cell;
  ~AbandonFix() { cell.abandon(); }  // no effect once filled
};
}  // namespace detail

/// `mfix`: feeds the computation's own result back to f as a deferred value.
/// f may store its argument in what it builds. Demanding the argument on
/// another thread while f runs waits for f's result; demanding it on f's
/// own thread before f has finished (a read that could never end) throws
/// `FixIOException` and leaves the value to be read again later. The cell
/// is made, read and filled through the host's `qRunIO`.
///
/// A result that holds its own deferred value is a reference cycle; break it
/// (for example by clearing the field) when the knot is no longer needed.
template <class A, class F>
  requires std::is_invocable_r_v<Q<A>, const F&, const platform::Lazy<A>&>
Q<A> mfix(F f) {
  return Q<A>::fromDeep([f = std::move(f)](Quasi& h) -> platform::Deep<A> {
    const std::thread::id runner = std::this_thread::get_id();
    std::shared_ptr<detail::FixCell<A>> cell;
    h.qRunIO([&] { cell = std::make_shared<detail::FixCell<A>>(runner); });
    std::optional<platform::Lazy<A>> arg;
    h.qRunIO([&] { arg.emplace(platform::Lazy<A>::deferRetrying([cell] { return cell->read(); })); });
    if (!cell || !arg) platform::raise("qRunIO: the host did not run the action");
    const detail::AbandonFix<A> abandon{*cell};
    const Q<A> body = f(*arg);
    A r = co_await body.step(h);
    h.qRunIO([&] { cell->fill(r); });
    co_return r;
  });
}

namespace detail {
/// Runs the computations of a list (a vector or a non-empty list) first to
/// last as steps of the enclosing run and gives their results in order.
template <class List, class A = typename std::decay_t<decltype(std::declval<const List&>()[0])>::value_type>
platform::Deep<std::vector<A>> runEach(Quasi& h, const List& xs) {
  std::vector<A> rs;
  rs.reserve(xs.size());
  for (std::size_t i = 0; i < xs.size(); ++i) {
    auto r = co_await xs[i].step(h);
    rs.push_back(std::move(r));
  }
  co_return rs;
}
}  // namespace detail

// ---- semigroup and monoid (given the element type's operations) ---------

/// `<>`: runs a, then b, and combines the results with the element's `<>`.
template <class A, class Op>
Q<A> append(const Q<A>& a, const Q<A>& b, Op op) {
  return liftA2(std::move(op), a, b);
}

/// `sconcat`: x1 <> (x2 <> (... <> xn)); the computations run first to last.
template <class A, class Op>
Q<A> sconcat(const platform::NonEmpty<Q<A>>& xs, Op op) {
  return Q<A>::fromDeep([xs, op = std::move(op)](Quasi& h) -> platform::Deep<A> {
    std::vector<A> rs = co_await detail::runEach(h, xs);
    A acc = std::move(rs.back());
    for (std::size_t i = rs.size() - 1; i-- > 0;) acc = op(std::move(rs[i]), std::move(acc));
    co_return acc;
  });
}

/// `stimes`: x's computation runs n times and the results are combined with
/// `<>`; n must be positive.
template <class A, class Op>
Q<A> stimes(std::int64_t n, const Q<A>& x, Op op) {
  if (n <= 0) platform::raise("stimes: positive multiplier expected");
  return Q<A>::fromDeep([n, x, op = std::move(op)](Quasi& h) -> platform::Deep<A> {
    A acc = co_await x.step(h);
    for (std::int64_t i = 1; i < n; ++i) {
      A next = co_await x.step(h);
      acc = op(std::move(acc), std::move(next));
    }
    co_return acc;
  });
}

/// `mempty`: the element's `mempty`, asking the host nothing.
template <class A>
Q<A> mempty(A empty) {
  return pure(std::move(empty));
}

/// `mappend`: the same as `append`.
template <class A, class Op>
Q<A> mappend(const Q<A>& a, const Q<A>& b, Op op) {
  return append(a, b, std::move(op));
}

/// `mconcat`: x1 <> (x2 <> (... (xn <> mempty))); the empty list gives
/// `mempty`. The computations run first to last.
template <class A, class Op>
Q<A> mconcat(const std::vector<Q<A>>& xs, Op op, A empty) {
  return Q<A>::fromDeep([xs, op = std::move(op), empty = std::move(empty)](Quasi& h) -> platform::Deep<A> {
    std::vector<A> rs = co_await detail::runEach(h, xs);
    A acc = empty;
    for (std::size_t i = rs.size(); i-- > 0;) acc = op(std::move(rs[i]), std::move(acc));
    co_return acc;
  });
}

// ---- the monads this module sequences -----------------------------------

/// The monad operations of `Q` and `IO`, for code written over either
/// (typed code, `sequenceQ`).
template <template <class> class M>
struct Monadic;

template <>
struct Monadic<Q> {
  template <class A>
  static Q<std::decay_t<A>> pure(A&& x) {
    return Syntax::pure(std::forward<A>(x));
  }
  template <class A, class K>
  static auto bind(const Q<A>& m, K k) {
    return Syntax::bind(m, std::move(k));
  }
  template <class A, class B>
  static Q<B> then(const Q<A>& a, const Q<B>& b) {
    return Syntax::then(a, b);
  }
  template <class A>
  static Q<std::vector<A>> sequence(std::vector<Q<A>> xs) {
    return Q<std::vector<A>>::fromDeep(
        [xs = std::move(xs)](Quasi& h) -> platform::Deep<std::vector<A>> { return detail::runEach(h, xs); });
  }
};

template <>
struct Monadic<IO> {
  template <class A>
  static IO<std::decay_t<A>> pure(A&& x) {
    return IO<std::decay_t<A>>([x = std::forward<A>(x)] { return x; });
  }
  template <class A, class K>
  static auto bind(const IO<A>& m, K k) -> std::invoke_result_t<const K&, A> {
    using IB = std::invoke_result_t<const K&, A>;
    return IB([m, k = std::move(k)] { return k(m.run()).run(); });
  }
  template <class A, class B>
  static IO<B> then(const IO<A>& a, const IO<B>& b) {
    return IO<B>([a, b] {
      a.run();
      return b.run();
    });
  }
  template <class A>
  static IO<std::vector<A>> sequence(std::vector<IO<A>> xs) {
    return IO<std::vector<A>>([xs = std::move(xs)] {
      std::vector<A> rs;
      rs.reserve(xs.size());
      for (const IO<A>& x : xs) rs.push_back(x.run());
      return rs;
    });
  }
};

/// `sequenceQ`: runs the computations first to last and gives their results
/// in the same order; an empty list gives the empty list.
template <template <class> class M, class A>
M<std::vector<A>> sequenceQ(std::vector<M<A>> xs) {
  return Monadic<M>::sequence(std::move(xs));
}

// ---- compile-time operations ---------------------------------------------

/// A fresh name from the host (`qNewName`).
QUILLET_API Q<Name> newName(std::u32string s);

QUILLET_API Q<platform::Unit> report(bool isError, std::u32string message);
QUILLET_API Q<platform::Unit> reportError(std::u32string message);
QUILLET_API Q<platform::Unit> reportWarning(std::u32string message);

namespace detail {
/// Runs q as a step and keeps its result in r.
template <class A>
platform::Deep<platform::Unit> stepInto(Quasi& h, const Q<A>& q, std::optional<A>& r) {
  A x = co_await q.step(h);
  r.emplace(std::move(x));
  co_return platform::unit;
}
}  // namespace detail

/// Runs `main`; when it fails, runs `handler` and gives its result instead.
template <class A>
Q<A> recover(const Q<A>& handler, const Q<A>& main) {
  return Q<A>::fromDeep([handler, main](Quasi& h) -> platform::Deep<A> {
    std::optional<A> r;
    const Quasi::RecoverStep onHandler = [&] { return detail::stepInto(h, handler, r); };
    const Quasi::RecoverStep onMain = [&] { return detail::stepInto(h, main, r); };
    platform::Deep<platform::Unit> recovered = h.qRecoverStep(onHandler, onMain);
    (void)co_await recovered;
    if (!r) platform::raise("qRecover: the host ran neither computation");
    co_return std::move(*r);
  });
}

QUILLET_API Q<std::optional<Name>> lookupName(bool typeNamespace, std::u32string text);
QUILLET_API Q<std::optional<Name>> lookupTypeName(std::u32string text);
QUILLET_API Q<std::optional<Name>> lookupValueName(std::u32string text);
QUILLET_API Q<Info> reify(Name n);
QUILLET_API Q<std::optional<Fixity>> reifyFixity(Name n);
QUILLET_API Q<Type> reifyType(Name n);
QUILLET_API Q<std::vector<Dec>> reifyInstances(Name n, std::vector<Type> types);
QUILLET_API Q<std::vector<Role>> reifyRoles(Name n);
QUILLET_API Q<ModuleInfo> reifyModule(Module m);
QUILLET_API Q<std::vector<DecidedStrictness>> reifyConStrictness(Name n);
QUILLET_API Q<Loc> location();
QUILLET_API Q<std::u32string> getPackageRoot();
QUILLET_API Q<platform::Unit> addDependentFile(std::u32string path);
QUILLET_API Q<std::u32string> addTempFile(std::u32string suffix);
QUILLET_API Q<platform::Unit> addTopDecls(std::vector<Dec> decs);
QUILLET_API Q<platform::Unit> addForeignFilePath(ForeignSourceLanguage lang, std::u32string path);
QUILLET_API Q<platform::Unit> addModFinalizer(Q<platform::Unit> finalizer);
QUILLET_API Q<platform::Unit> addCorePlugin(std::u32string plugin);
QUILLET_API Q<bool> isExtEnabled(std::u32string extension);
QUILLET_API Q<std::vector<std::u32string>> extsEnabled();
QUILLET_API Q<platform::Unit> putDoc(DocLoc place, std::u32string doc);
QUILLET_API Q<std::optional<std::u32string>> getDoc(DocLoc place);

/// The annotations of payload type `A` on the target.
template <class A>
Q<std::vector<A>> reifyAnnotations(AnnLookup target) {
  return Q<std::vector<A>>([target = std::move(target)](Quasi& h) {
    std::vector<A> out;
    for (const std::any& a : h.qReifyAnnotations(std::type_index(typeid(A)), target))
      out.push_back(std::any_cast<const A&>(a));
    return out;
  });
}
/// The value that `putQ` stored for type `A`, if any.
template <class A>
Q<std::optional<A>> getQ() {
  return Q<std::optional<A>>([](Quasi& h) -> std::optional<A> {
    std::optional<std::any> v = h.qGetQ(std::type_index(typeid(A)));
    if (!v) return std::nullopt;
    return std::any_cast<const A&>(*v);
  });
}
/// Stores the value in the host under its type.
template <class A>
Q<platform::Unit> putQ(A value) {
  return Q<platform::Unit>([value = std::move(value)](Quasi& h) {
    h.qPutQ(std::type_index(typeid(A)), std::any(value));
    return platform::unit;
  });
}

/// The file-name suffix of a foreign-source language ("c", "cpp", "m",
/// "mm", "s", "a").
QUILLET_API std::u32string foreignSourceSuffix(ForeignSourceLanguage lang);
/// Writes the source to a new temporary file from the host (`qAddTempFile`),
/// through `qRunIO`, and registers it (`qAddForeignFilePath`), in that order.
QUILLET_API Q<platform::Unit> addForeignSource(ForeignSourceLanguage lang, std::u32string source);
/// The same operation as `addForeignSource`.
QUILLET_API Q<platform::Unit> addForeignFile(ForeignSourceLanguage lang, std::u32string source);
/// An absolute path unchanged (asking nothing); a relative one joined to the
/// package root.
QUILLET_API Q<std::u32string> makeRelativeToProject(std::u32string path);
/// The empty list of declarations, asking the host nothing.
QUILLET_API Q<std::vector<Dec>> newDeclarationGroup();
/// Whether the host knows at least one instance.
QUILLET_API Q<bool> isInstance(Name n, std::vector<Type> types);

}  // namespace Language::Haskell::Quillet::Syntax
