// The engine behind the generated syntax builders (Lib/Internal.hpp): runs
// the computation arguments of a node in order and hands the results to a
// maker. Private to the library.
#pragma once

#include <Language/Haskell/Quillet/Lib/Internal.hpp>

#include <cstddef>
#include <new>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Lib::Internal::detail {

/// Whether an argument is run (a `Q`, or a vector or optional of such).
template <class T>
struct IsRun : std::false_type {};
template <class T>
struct IsRun<Q<T>> : std::true_type {};
template <class T>
struct IsRun<std::vector<T>> : IsRun<T> {};
template <class T>
struct IsRun<std::optional<T>> : IsRun<T> {};

/// Runs one argument as a step of the node's computation: a computation is
/// awaited, a vector of them element by element in a loop, an optional one
/// when present (a plain value is copied by `runInto`, below).
template <class T>
struct RunResult {
  using type = T;
};
template <class T>
struct RunResult<Q<T>> {
  using type = T;
};
template <class T>
struct RunResult<std::vector<T>> {
  using type = std::vector<typename RunResult<T>::type>;
};
template <class T>
struct RunResult<std::optional<T>> {
  using type = std::optional<typename RunResult<T>::type>;
};
template <class T>
using RunResultT = typename RunResult<T>::type;

struct Run {
  template <class T>
  static platform::Deep<T> arg(Quasi& h, const Q<T>& q) {
    return q.step(h);
  }
  template <class A>
    requires IsRun<A>::value
  static platform::Deep<RunResultT<std::vector<A>>> arg(Quasi& h, const std::vector<A>& xs) {
    RunResultT<std::vector<A>> rs;
    rs.reserve(xs.size());
    for (const A& x : xs) rs.push_back(co_await arg(h, x));
    co_return rs;
  }
  template <class A>
    requires IsRun<A>::value
  static platform::Deep<RunResultT<std::optional<A>>> arg(Quasi& h, const std::optional<A>& x) {
    if (!x) co_return RunResultT<std::optional<A>>();
    RunResultT<A> r = co_await arg(h, *x);
    co_return RunResultT<std::optional<A>>(std::move(r));
  }
};

/// Runs one argument, making its result at `where`: a step of its own for
/// what is run, a copy (no step) for a plain value. One such step per
/// argument type, shared by every builder that takes it.
template <class A>
  requires IsRun<A>::value
platform::Deep<platform::Unit> runInto(Quasi& h, const A& a, void* where) {
  // Awaited first, placed after: nothing is made while the argument runs
  // (or when it fails).
  RunResultT<A> r = co_await Run::arg(h, a);
  ::new (where) RunResultT<A>(std::move(r));
  co_return platform::unit;
}
/// A computation's result made at `where`: at once when the computation is
/// a plain function (its step is done when made), else in a step of its own.
template <class T>
platform::Deep<platform::Unit> awaitInto(platform::Deep<T> step, void* where) {
  T r = co_await step;
  ::new (where) T(std::move(r));
  co_return platform::unit;
}
template <class T>
platform::Deep<platform::Unit> runInto(Quasi& h, const Q<T>& q, void* where) {
  platform::Deep<T> step = q.step(h);
  if (!step.await_ready()) return awaitInto(std::move(step), where);
  ::new (where) T(step.await_resume());
  return platform::Deep<platform::Unit>(platform::unit);
}
template <class A>
  requires(!IsRun<A>::value)
platform::Deep<platform::Unit> runInto(Quasi&, const A& a, void* where) {
  ::new (where) A(a);
  return platform::Deep<platform::Unit>(platform::unit);
}

/// One argument of a node, boxed: one class per argument type, shared by
/// every builder that takes it.
struct ArgBox {
  virtual ~ArgBox() = default;
  /// Runs the argument, making its result at `where`.
  virtual platform::Deep<platform::Unit> run(Quasi& h, void* where) const = 0;
  /// Destroys the result made at `where`.
  virtual void drop(void* where) const noexcept = 0;
};
template <class A>
struct ArgOf final : ArgBox {
  explicit ArgOf(A&& a) : arg(std::move(a)) {}
  platform::Deep<platform::Unit> run(Quasi& h, void* where) const override { return runInto(h, arg, where); }
  void drop(void* where) const noexcept override { static_cast<RunResultT<A>*>(where)->~RunResultT<A>(); }
  A arg;
};

/// The most arguments a builder takes.
inline constexpr std::size_t kMaxArgs = 6;

/// Where each result of a node's run is made in the run's block of results,
/// one after the other, each at its alignment; and the block's size.
struct ResultLayout {
  std::size_t at[kMaxArgs] = {};
  std::size_t bytes = 0;
};
template <class... X>
constexpr ResultLayout layoutOf() {
  ResultLayout l;
  const std::size_t sizes[] = {sizeof(X)..., 0};
  const std::size_t aligns[] = {alignof(X)..., 1};
  for (std::size_t i = 0; i < sizeof...(X); ++i) {
    l.bytes = (l.bytes + aligns[i] - 1) / aligns[i] * aligns[i];
    l.at[i] = l.bytes;
    l.bytes += sizes[i];
  }
  return l;
}
template <class... Args>
inline constexpr ResultLayout kLayout = layoutOf<RunResultT<Args>...>();

/// A node's arguments, kept in its computation and shared by every run of
/// it, where their results go, and the function that makes the node of
/// them: the only code of its own a builder has, besides the function that
/// boxes its arguments.
template <class R>
struct NodeArgs {
  std::unique_ptr<const ArgBox> args[kMaxArgs];
  std::size_t count = 0;
  const ResultLayout* layout = nullptr;
  R (*finish)(std::byte* results, const ResultLayout& layout) = nullptr;
};

/// The result made at `where`, known to be an X (one function per result type).
template <class X>
X&& takeResult(std::byte* where) noexcept {
  return std::move(*std::launder(reinterpret_cast<X*>(where)));
}

/// Make of a run's results, taken from their places in order.
template <class R, class Make, class Args, class I = std::make_index_sequence<std::tuple_size_v<Args>>>
struct Finish;
template <class R, class Make, class... Args, std::size_t... I>
struct Finish<R, Make, std::tuple<Args...>, std::index_sequence<I...>> {
  static R run(std::byte* results, const ResultLayout& layout) {
    return R(Make{}(takeResult<RunResultT<Args>>(results + layout.at[I])...));
  }
};

/// The results of one run of a node: their block (in the run's frame when
/// it is small enough, the usual case) and how many of them are made; they
/// are destroyed with it, whether the run ended or failed.
template <class R>
class RunResults {
 public:
  explicit RunResults(const NodeArgs<R>& node) : node_(node) {
    if (node.layout->bytes > sizeof(local_)) heap_.reset(new std::byte[node.layout->bytes]);
  }
  RunResults(const RunResults&) = delete;
  RunResults& operator=(const RunResults&) = delete;
  ~RunResults() {
    for (std::size_t i = made_; i-- > 0;) node_.args[i]->drop(at(i));
  }
  std::byte* block() noexcept { return heap_ ? heap_.get() : local_; }
  std::byte* at(std::size_t i) noexcept { return block() + node_.layout->at[i]; }
  /// The next result is made.
  void made() noexcept { ++made_; }

 private:
  const NodeArgs<R>& node_;
  std::size_t made_ = 0;
  std::unique_ptr<std::byte[]> heap_;
  alignas(std::max_align_t) std::byte local_[48];  // six handles, or two vectors
};

/// Runs the arguments in order (one after the other, left to right) and
/// gives the node: one step for every builder of the same result type.
template <class R>
platform::Deep<R> runNode(Quasi& h, const NodeArgs<R>& node) {
  RunResults<R> results(node);
  for (std::size_t i = 0; i < node.count; ++i) {
    (void)co_await node.args[i]->run(h, results.at(i));
    results.made();
  }
  co_return node.finish(results.block(), *node.layout);
}

/// The step function of a node's computation (one type per result type),
/// holding the node's arguments.
template <class R>
struct NodeStep {
  NodeArgs<R> node;
  platform::Deep<R> operator()(Quasi& h) const { return runNode<R>(h, node); }
};

/// The computation that runs `args` in order and yields Make of the results.
/// A node of plain arguments alone runs nothing: it is made once, here, and
/// each run gives it (the makers are plain constructions that never fail),
/// without a step of its own to compile and to run.
template <class R, class Make, class... Args>
Q<R> build(Args... args) {
  if constexpr ((IsRun<Args>::value || ...)) {
    static_assert(sizeof...(Args) <= kMaxArgs);
    static_assert(((alignof(RunResultT<Args>) <= alignof(std::max_align_t)) && ...));
    NodeStep<R> step;
    ((step.node.args[step.node.count++] = std::unique_ptr<const ArgBox>(new ArgOf<Args>(std::move(args)))), ...);
    step.node.layout = &kLayout<Args...>;
    step.node.finish = &Finish<R, Make, std::tuple<Args...>>::run;
    return Q<R>::fromDeep(std::move(step));
  } else {
    return pure(R(Make{}(std::move(args)...)));
  }
}

// ---- makers ----

/// The constructor C given the fields in order.
template <class C>
struct Mk {
  template <class... X>
  C operator()(X&&... x) const {
    return C{std::forward<X>(x)...};
  }
};

/// Outer wrapping one Inner node made of the fields.
template <class Outer>
struct Nest {
  template <class Inner>
  struct Of {
    template <class... X>
    Outer operator()(X&&... x) const {
      return Outer{Inner{std::forward<X>(x)...}};
    }
  };
};

/// The one result itself.
struct Same {
  template <class X>
  std::decay_t<X> operator()(X&& x) const {
    return std::forward<X>(x);
  }
};

struct NormalGuarded {
  GuardedExp operator()(Exp g, Exp e) const { return {Guard(NormalG{std::move(g)}), std::move(e)}; }
};
struct PatternGuarded {
  GuardedExp operator()(std::vector<Stmt> ss, Exp e) const { return {Guard(PatG{std::move(ss)}), std::move(e)}; }
};
struct RecordField {
  VarBangType operator()(Name n, BangType bt) const {
    return {std::move(n), std::move(bt.first), std::move(bt.second)};
  }
};
/// Patterns were run before types.
struct ConPattern {
  Pat operator()(Name con, std::vector<Pat> ps, std::vector<Type> ts) const {
    return ConP{std::move(con), std::move(ts), std::move(ps)};
  }
};
/// Binders, declarations, context were run in this order.
struct ClassDecl {
  Dec operator()(std::vector<TyVarBndrUnit> bs, std::vector<Dec> ds, Cxt c, Name n, std::vector<FunDep> deps) const {
    return ClassD{std::move(c), std::move(n), std::move(bs), std::move(deps), std::move(ds)};
  }
};
/// Context, declarations, instance type were run in this order.
struct InstanceDecl {
  Dec operator()(Cxt c, std::vector<Dec> ds, Type t, std::optional<Overlap> ov) const {
    return InstanceD{ov, std::move(c), std::move(t), std::move(ds)};
  }
};
/// Pattern, declarations, body were run in this order.
struct ValueDecl {
  Dec operator()(Pat p, std::vector<Dec> ds, Body b) const { return ValD{std::move(p), std::move(b), std::move(ds)}; }
};
struct EqualityPred {
  Pred operator()(Type l, Type r, Type eq) const {
    return AppT{Type(AppT{std::move(eq), std::move(l)}), std::move(r)};
  }
};
/// The class name applied to the types from left to right.
struct ClassPred {
  Pred operator()(Name cls, std::vector<Type> ts) const {
    Type t = ConT{std::move(cls)};
    for (Type& a : ts) t = AppT{std::move(t), std::move(a)};
    return t;
  }
};
struct ClosedFamily {
  Dec operator()(Name n, std::vector<TyVarBndrUnit> bs, FamilyResultSig res, std::optional<InjectivityAnn> inj,
                 std::vector<TySynEqn> eqns) const {
    return ClosedTypeFamilyD{TypeFamilyHead{std::move(n), std::move(bs), std::move(res), std::move(inj)},
                             std::move(eqns)};
  }
};

}  // namespace Language::Haskell::Quillet::Lib::Internal::detail

/// Definitions of one group of the table (used by the library's sources).
#define QUILLET_UNPAREN(...) __VA_ARGS__
#define QUILLET_DEFINE_BUILDER(R, name, make, params, args) \
  Q<R> name params { return detail::build<R, detail::make> args; }
#define QUILLET_DEFINE_PLAIN(R, name, C, params, args) \
  R name params { return R(C{QUILLET_UNPAREN args}); }
#define QUILLET_BUILDER(group, ...) QUILLET_GROUP_##group(QUILLET_DEFINE_BUILDER(__VA_ARGS__))
#define QUILLET_PLAIN(group, ...) QUILLET_GROUP_##group(QUILLET_DEFINE_PLAIN(__VA_ARGS__))
#define QUILLET_BUILDER_TABLE <Language/Haskell/Quillet/Lib/detail/InternalBuilders.inc>
