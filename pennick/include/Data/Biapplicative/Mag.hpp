// Data/Biapplicative/Mag.hpp — the recording applicative `Mag` and the
// traversals that run inside any biapplicative: `traverseBia`,
// `sequenceBia`, `traverseBiaWith`, `smash` and the specialised forms.
//
// A traversal can only run inside a one-argument applicative. Run inside
// `MagF<A, B>` with `one<A, B>` as its element function, it records how it
// combined its elements: one node per use of the applicative (`Pure`, `Map`,
// `Ap`, `LiftA2`, and `One` for an element), nothing simplified. `smash`
// replays two readings of the recording (at the two result types) in
// lockstep into a biapplicative p: `Pure` as `bipure`, `Map` as `bimap`,
// `Ap` as `biapply`, `LiftA2` as `biliftA2`, and each `One` as f of its
// element, f called once per element in the traversal's order.
//
//   using namespace Data::Biapplicative;
//   std::vector<std::pair<int, int>> ps{{1, 10}, {2, 20}};
//   sequenceBia<platform::ListF>(ps);                              // ([1, 2], [10, 20])
//   traverseBia<platform::ListF>([](int x) { return std::pair(x, -x); }, std::vector{1, 2});
//
// A recording "read at any result type" is a generic callable:
// `rec.template operator()<X>()` gives the `Mag<A, X, T<X>>`; a traversal
// given to `traverseBiaWith` is a generic callable
// `trav.template operator()<G>(fn, source)` for every applicative tag G.
//
// The recording holds the intermediate values type-erased (`detail::Value`:
// up to 8 bytes in place, larger ones shared and immutable). A recording's
// nodes live in one arena per recording and are freed with it; nodes built
// outside a traversal get an arena each. Where the two result types are the
// same, one reading serves as both. The replay is a loop over an explicit
// stack compiled in the library, so traversals of any length and nesting run
// in constant C++ stack. Inside the replay p's values hold erased
// components: each element's result is brought in with one `bimap` and the
// whole result taken out with one more. The functions handed to p hold
// the recording and the replay's links, so a p that runs them later (an
// action) may be run after the traversal has returned.
//
// A list (std::vector) traversed into pairs, `Arg`, `Const`, `Tagged` or
// the tuples of 3 to 7 is not recorded: those biapplicatives combine position
// by position, so `traverseBia` and `sequenceBia` build the result vectors directly,
// calling f once per element in order, with the result the replay gives.
// `traverseBiaWith` always records and replays.
//
// Thread-safety: recordings are immutable once built and may be shared; all
// functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>

#include <platform/Foldable.hpp>

#include <platform/Node.hpp>

#include <pennick/export.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Biapplicative {

namespace detail {

struct Link;
struct Value;

/// How an erased value's representation is copied, moved and destroyed.
struct ValueOps {
  void (*copy)(void* to, const void* from);
  void (*move)(void* to, void* from) noexcept;
  void (*destroy)(void* at) noexcept;
  bool trivial;  // destroy does nothing
};

/// A value of up to 8 bytes that moves without throwing is held in place;
/// a larger one is held once, shared, in a counted box.
template <class T>
inline constexpr bool kHeldInPlace =
    sizeof(T) <= 8 && alignof(T) <= 8 && std::is_nothrow_move_constructible_v<T>;
template <class T>
using Boxed = platform::ValueNode<T>;
template <class T>
using Held = std::conditional_t<kHeldInPlace<T>, T, platform::Ref<const Boxed<T>>>;
template <class S>
void copyHeld(void* to, const void* from) {
  ::new (to) S(*static_cast<const S*>(from));
}
template <class S>
void moveHeld(void* to, void* from) noexcept {
  ::new (to) S(std::move(*static_cast<S*>(from)));
  static_cast<S*>(from)->~S();
}
template <class S>
void destroyHeld(void* at) noexcept {
  static_cast<S*>(at)->~S();
}
template <class S>
inline constexpr ValueOps kOpsOf{&copyHeld<S>, &moveHeld<S>, &destroyHeld<S>, std::is_trivially_destructible_v<S>};

/// An erased immutable value; callable when it stands where a recorded
/// function is applied (its `call` says how, and how to call the result).
struct Value {
  const ValueOps* ops = nullptr;
  alignas(8) unsigned char held[8];
  const Link* call = nullptr;

  Value() noexcept = default;
  Value(const Value& o) : ops(o.ops), call(o.call) {
    if (ops) ops->copy(held, o.held);
  }
  Value(Value&& o) noexcept : ops(std::exchange(o.ops, nullptr)), call(o.call) {
    if (ops) ops->move(held, o.held);
  }
  Value& operator=(Value o) noexcept {
    this->~Value();
    return *::new (this) Value(std::move(o));
  }
  ~Value() {
    if (ops) ops->destroy(held);
  }
  Value operator()(const Value& x) const;
};
/// How a held function is applied to an erased argument, and the link for its result.
struct Link {
  Value (*apply)(const Value& fn, const Value& x);
  const Link* next;
};
inline Value Value::operator()(const Value& x) const {
  Value r = call->apply(*this, x);
  r.call = call->next;
  return r;
}

template <class T>
Value box(T v) {
  Value r;
  if constexpr (kHeldInPlace<T>)
    ::new (r.held) T(std::move(v));
  else
    ::new (r.held) platform::Ref<const Boxed<T>>(platform::makeRef<const Boxed<T>>(std::move(v)));
  r.ops = &kOpsOf<Held<T>>;
  return r;
}
template <class T>
const T& unbox(const Value& v) {
  if constexpr (kHeldInPlace<T>)
    return *std::launder(reinterpret_cast<const T*>(v.held));
  else
    return (*std::launder(reinterpret_cast<const platform::Ref<const Boxed<T>>*>(v.held)))->value;
}

/// One node of a recording. The children of `Map` (left), `Ap` (left the
/// functions, right the argument) and `LiftA2` (left, right). Nodes live in
/// an `Arena` and point at their children without counting.
struct PENNICK_API MagNode {
  enum class Kind : unsigned char { Pure, Map, Ap, LiftA2, One };
  Kind kind;
  const MagNode* left = nullptr;
  const MagNode* right = nullptr;
  union {
    Value (*map)(const MagNode&, const Value&);
    Value (*lift)(const MagNode&, const Value&, const Value&);
    Value (*apply)(const Value& fn, const Value& x);
  } op{};
  explicit MagNode(Kind k) : kind(k) {}
  MagNode(const MagNode&) = delete;
  MagNode& operator=(const MagNode&) = delete;
};
/// `Pure` (the result) and `One` (the element).
struct ValueNode final : MagNode {
  Value value;
  ValueNode(Kind k, Value v) : MagNode(k), value(std::move(v)) {}
};
/// `Map` and `LiftA2`: the recorded function.
template <class F>
struct FnNode final : MagNode {
  F f;
  FnNode(Kind k, F fn) : MagNode(k), f(std::move(fn)) {}
};

/// The nodes of recordings made together, freed together. A node's children
/// are in its own arena or in one it keeps; an arena keeps only arenas older
/// than itself, so nothing keeps itself alive, and a chain of arenas is
/// released through the platform's work list, not by recursion.
class PENNICK_API Arena final : public platform::Node {
 public:
  Arena();
  ~Arena() override;
  /// The memory for a node of this size.
  void* allocate(std::size_t size, std::size_t align);
  /// A node whose destructor is to run when the arena goes.
  void adopt(MagNode* n, void (*destroyer)(MagNode*)) { owned_.emplace_back(n, destroyer); }
  std::uint64_t serial() const { return serial_; }

  /// This thread's current arena, if a recording is being made.
  static Arena* current() noexcept;
  /// The arena a new node over these children goes to (the current arena,
  /// or a new one), keeping the children's arenas alive.
  static platform::Ref<const Arena> forNode(const Arena* a, const Arena* b);
  /// Keeps other alive while this arena is; other must be older than this
  /// one (made before it), so that arenas never keep each other.
  void keep(const Arena* other);

 private:
  std::uint64_t serial_;
  std::vector<std::pair<MagNode*, void (*)(MagNode*)>> owned_;
  std::vector<std::pair<void*, std::size_t>> blocks_;  // from std::malloc, with their sizes
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::vector<platform::Ref<const Arena>> kept_;
};

/// While alive, the nodes made on this thread go to one fresh arena.
class PENNICK_API ArenaScope {
 public:
  ArenaScope();
  ~ArenaScope();
  ArenaScope(const ArenaScope&) = delete;
  ArenaScope& operator=(const ArenaScope&) = delete;

 private:
  platform::Ref<Arena> arena_;
  Arena* outer_;
};

/// A node and the arena that keeps it.
struct NodeRef {
  const MagNode* node = nullptr;
  platform::Ref<const Arena> arena;
  const MagNode& operator*() const { return *node; }
};
template <class N>
void destroyNode(MagNode* n) {
  static_cast<N*>(n)->~N();
}
template <class N, class... Args>
NodeRef makeNode(const NodeRef* a, const NodeRef* b, Args&&... args) {
  const Arena* aa = a ? a->arena.get() : nullptr;
  const Arena* ba = b ? b->arena.get() : nullptr;
  Arena* cur = Arena::current();
  platform::Ref<const Arena> held =
      cur && (!aa || aa == cur) && (!ba || ba == cur) ? platform::Ref<const Arena>(cur) : Arena::forNode(aa, ba);
  auto& ar = const_cast<Arena&>(*held);
  N* n = ::new (ar.allocate(sizeof(N), alignof(N))) N(std::forward<Args>(args)...);
  if constexpr (std::is_same_v<N, ValueNode>) {
    if (!n->value.ops->trivial) ar.adopt(n, &destroyNode<N>);
  } else if constexpr (!std::is_trivially_destructible_v<N>) {
    ar.adopt(n, &destroyNode<N>);
  }
  n->left = a ? a->node : nullptr;
  n->right = b ? b->node : nullptr;
  return {n, std::move(held)};
}

/// p's operations over erased components, on a stack of p values the
/// implementation keeps: `pure` and `one` push, `map` replaces the top,
/// `ap` and `lift` combine the top two (the earlier below).
struct Ops {
  virtual void pure(const Value& a, const Value& b) = 0;
  virtual void one(const Value& element, const Link* callB, const Link* callC) = 0;
  virtual void map(const MagNode& x, const MagNode& y, const Link* callX, const Link* callY) = 0;
  virtual void ap() = 0;
  virtual void lift(const MagNode& x, const MagNode& y, const Link* callX, const Link* callY) = 0;

 protected:
  ~Ops() = default;
};

/// Replays the two readings x and y in lockstep, leaving one p value on the
/// stack; raises std::logic_error if their shapes differ. The links through
/// which recorded functions are applied go to links, an arena made for the
/// replay that keeps the recording's arenas: every function the replay hands
/// to p holds it (see `Keep`), so p may call them after the replay is over.
PENNICK_API void replay(const MagNode& x, const MagNode& y, Ops& ops, Arena& links);

/// A fresh arena for a replay's links, keeping the arenas of the readings.
inline platform::Ref<Arena> linksFor(std::initializer_list<const Arena*> readings) {
  auto links = platform::makeRef<Arena>();
  for (const Arena* a : readings) links->keep(a);
  return links;
}

/// What the functions handed to p hold: the replay's links and, through
/// them, the recording's nodes.
using Keep = platform::Ref<const Arena>;

/// The function a recorded `Map` (`LiftA2`) node applies, over erased
/// values, its results applied through call. keep holds the node and call.
inline auto mapReading(const MagNode& n, const Link* call, Keep keep) {
  return [&n, call, keep = std::move(keep)](const Value& v) {
    Value r = n.op.map(n, v);
    r.call = call;
    return r;
  };
}
inline auto liftReading(const MagNode& n, const Link* call, Keep keep) {
  return [&n, call, keep = std::move(keep)](const Value& a, const Value& b) {
    Value r = n.op.lift(n, a, b);
    r.call = call;
    return r;
  };
}
/// The element result b, its results applied through call.
template <class B>
auto elementReading(const Link* call, Keep keep) {
  return [call, keep = std::move(keep)](const B& b) {
    Value v = box<B>(b);
    v.call = call;
    return v;
  };
}
/// The identity, holding keep: a pure value that is a recorded function
/// (its link applied later) is brought in through it.
inline auto holding(const Keep& keep) {
  return [keep](const Value& v) { return v; };
}

template <class Fn, class X, class R>
Value applyTyped(const Value& fn, const Value& x) {
  return box<R>(unbox<Fn>(fn)(unbox<X>(x)));
}
template <class F, class X, class R>
Value mapTyped(const MagNode& n, const Value& x) {
  return box<R>(static_cast<const FnNode<F>&>(n).f(unbox<X>(x)));
}
template <class F, class X, class Y, class R>
Value liftTyped(const MagNode& n, const Value& x, const Value& y) {
  return box<R>(static_cast<const FnNode<F>&>(n).f(unbox<X>(x), unbox<Y>(y)));
}
}  // namespace detail

/// A recording: element type A, elements' result type B, overall result T.
template <class A, class B, class T>
struct Mag {
  detail::NodeRef node;
};
template <class A, class B>
struct MagF {
  template <class T>
  using ap = Mag<A, B, T>;
};

/// The element function of a recording run: one element.
template <class A, class B>
Mag<A, B, B> one(const A& a) {
  using N = detail::ValueNode;
  return {detail::makeNode<N>(nullptr, nullptr, N::Kind::One, detail::box<A>(a))};
}

}  // namespace Data::Biapplicative

template <class A, class B, class T>
struct platform::TyConOf<Data::Biapplicative::Mag<A, B, T>> {
  using type = Data::Biapplicative::MagF<A, B>;
  using arg = T;
};

template <class A, class B>
struct platform::Functor<Data::Biapplicative::MagF<A, B>> : platform::FunctorDefaults<Data::Biapplicative::MagF<A, B>> {
  template <class Fn, class X>
  static auto fmap(Fn&& f, const Data::Biapplicative::Mag<A, B, X>& m) {
    namespace D = Data::Biapplicative::detail;
    using F = std::decay_t<Fn>;
    using R = std::decay_t<std::invoke_result_t<Fn&, const X&>>;
    auto n = D::makeNode<D::FnNode<F>>(&m.node, nullptr, D::MagNode::Kind::Map, F(std::forward<Fn>(f)));
    const_cast<D::MagNode*>(n.node)->op.map = &D::mapTyped<F, X, R>;
    return Data::Biapplicative::Mag<A, B, R>{std::move(n)};
  }
};

template <class A, class B>
struct platform::Applicative<Data::Biapplicative::MagF<A, B>>
    : platform::ApplicativeDefaults<Data::Biapplicative::MagF<A, B>> {
  template <class T>
  static Data::Biapplicative::Mag<A, B, T> pure(T t) {
    namespace D = Data::Biapplicative::detail;
    return {D::makeNode<D::ValueNode>(nullptr, nullptr, D::MagNode::Kind::Pure, D::box<T>(std::move(t)))};
  }
  template <class FnT, class X>
  static auto apply(const Data::Biapplicative::Mag<A, B, FnT>& fs, const Data::Biapplicative::Mag<A, B, X>& x) {
    namespace D = Data::Biapplicative::detail;
    using R = std::decay_t<std::invoke_result_t<const FnT&, const X&>>;
    auto n = D::makeNode<D::MagNode>(&fs.node, &x.node, D::MagNode::Kind::Ap);
    const_cast<D::MagNode*>(n.node)->op.apply = &D::applyTyped<FnT, X, R>;
    return Data::Biapplicative::Mag<A, B, R>{std::move(n)};
  }
  template <class Fn, class X, class Y>
  static auto liftA2(Fn&& f, const Data::Biapplicative::Mag<A, B, X>& x, const Data::Biapplicative::Mag<A, B, Y>& y) {
    namespace D = Data::Biapplicative::detail;
    using F = std::decay_t<Fn>;
    using R = std::decay_t<std::invoke_result_t<Fn&, const X&, const Y&>>;
    auto n = D::makeNode<D::FnNode<F>>(&x.node, &y.node, D::MagNode::Kind::LiftA2, F(std::forward<Fn>(f)));
    const_cast<D::MagNode*>(n.node)->op.lift = &D::liftTyped<F, X, Y, R>;
    return Data::Biapplicative::Mag<A, B, R>{std::move(n)};
  }
  /// `*>`: the first part mapped to the function returning its argument, applied to the second.
  template <class X, class Y>
  static auto then(const Data::Biapplicative::Mag<A, B, X>& x, const Data::Biapplicative::Mag<A, B, Y>& y) {
    auto second = platform::Functor<Data::Biapplicative::MagF<A, B>>::fmap(
        [](const X&) { return [](const Y& b) { return b; }; }, x);
    return apply(second, y);
  }
  template <class X, class Y>
  static auto keepLeft(const Data::Biapplicative::Mag<A, B, X>& x, const Data::Biapplicative::Mag<A, B, Y>& y) {
    return liftA2([](const X& a, const Y&) { return a; }, x, y);
  }
};

namespace Data::Biapplicative {

namespace detail {
/// p's operations on the replay's stack of p values, compiled once per p:
/// only the element's, `one`, depends on the element and result types.
template <class P>
struct OpsOn : Ops {
  using PV = Ap2<P, Value, Value>;
  Keep keep;
  std::vector<PV> stack;
  explicit OpsOn(Keep k) : keep(std::move(k)) {}
  PV take() {
    PV p = std::move(stack.back());
    stack.pop_back();
    return p;
  }
  void pure(const Value& a, const Value& b) override {
    PV p = Biapplicative<P>::bipure(a, b);
    stack.push_back(a.call || b.call ? platform::Bifunctor<P>::bimap(holding(keep), holding(keep), p) : std::move(p));
  }
  void map(const MagNode& x, const MagNode& y, const Link* cx, const Link* cy) override {
    PV p = take();
    stack.push_back(platform::Bifunctor<P>::bimap(mapReading(x, cx, keep), mapReading(y, cy, keep), p));
  }
  void ap() override {
    PV xs = take();
    PV fs = take();
    stack.push_back(Biapplicative<P>::biapply(fs, xs));
  }
  void lift(const MagNode& x, const MagNode& y, const Link* cx, const Link* cy) override {
    PV b = take();
    PV a = take();
    stack.push_back(Biapplicative<P>::biliftA2(liftReading(x, cx, keep), liftReading(y, cy, keep), a, b));
  }

 protected:
  ~OpsOn() = default;
};
/// The element's operation: f (erased, called through call) of the element,
/// its two results brought in with one bimap. Compiled once per p, element
/// type and result type R of f, whatever function the caller gives.
template <class P, class A, class R>
struct OpsFor final : OpsOn<P> {
  using B = typename platform::TyCon2Of<R>::first;
  using C = typename platform::TyCon2Of<R>::second;
  const void* f;
  R (*call)(const void* f, const A& a);
  OpsFor(const void* fn, R (*c)(const void*, const A&), Keep k) : OpsOn<P>(std::move(k)), f(fn), call(c) {}
  void one(const Value& e, const Link* cb, const Link* cc) override {
    this->stack.push_back(platform::Bifunctor<P>::bimap(elementReading<B>(cb, this->keep),
                                                        elementReading<C>(cc, this->keep), call(f, unbox<A>(e))));
  }
};
/// The erased value taken out at the end of a replay.
template <class T>
struct UnboxAs {
  T operator()(const Value& v) const { return unbox<T>(v); }
};
/// Replays the readings x and y (their result types TB and TC) into p, f
/// called through call once per element.
template <class P, class A, class R, class TB, class TC>
auto replayInto(const NodeRef& x, const NodeRef& y, const void* f, R (*call)(const void*, const A&)) {
  const auto links = linksFor({x.arena.get(), y.arena.get()});
  OpsFor<P, A, R> ops(f, call, Keep(links.get()));
  replay(*x, *y, ops, *links);
  return platform::Bifunctor<P>::bimap(UnboxAs<TB>{}, UnboxAs<TC>{}, ops.stack.back());
}
/// Calls the function an erased replay was given, of type F (const or not).
template <class F, class A, class R>
R callErased(const void* f, const A& a) {
  return (*static_cast<F*>(const_cast<void*>(f)))(a);
}
}  // namespace detail

/// Replays a recording (a generic callable: `rec.template operator()<X>()`
/// gives it read at result type X) into the biapplicative of f's results.
template <class A, class F, class Rec>
auto smash(const F& f, const Rec& rec) {
  using PBC = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using P = TyCon2<PBC>;
  using B = typename platform::TyCon2Of<PBC>::first;
  using C = typename platform::TyCon2Of<PBC>::second;
  // Where the two result types are one, a single reading serves as both.
  std::optional<detail::ArenaScope> scope(std::in_place);
  auto mb = rec.template operator()<B>();
  auto mc = [&] {
    if constexpr (std::is_same_v<B, C>)
      return mb;
    else
      return rec.template operator()<C>();
  }();
  scope.reset();
  using TB = platform::ArgOf<decltype(mb)>;
  using TC = platform::ArgOf<decltype(mc)>;
  return detail::replayInto<P, A, PBC, TB, TC>(mb.node, mc.node, static_cast<const void*>(std::addressof(f)),
                                               &detail::callErased<const F, A, PBC>);
}

/// Runs trav (`trav.template operator()<G>(fn, s)` for any applicative tag G)
/// once per reading inside the recording applicative, then replays it.
template <class A, class Trav, class F, class S>
auto traverseBiaWith(const Trav& trav, const F& f, const S& s) {
  auto rec = [&trav, &s]<class X>() { return trav.template operator()<MagF<A, X>>(&one<A, X>, s); };
  return smash<A>(f, rec);
}

namespace detail {
template <class T>
struct TraverseOf {
  template <class G, class Fn, class S>
  auto operator()(Fn&& fn, const S& s) const {
    return platform::Traversable<T>::template traverse<G>(fn, s);
  }
};
}  // namespace detail

namespace detail {
/// The platform's biapplicatives that combine position by position and
/// never look inside the functions they are given: a list traversed into
/// one of them is built directly, into vectors reserved up front, with
/// the same calls of f in the same order and the same result as the replay.
template <class P>
inline constexpr bool kBuiltDirectly = false;
template <>
inline constexpr bool kBuiltDirectly<platform::PairF2> = true;
template <>
inline constexpr bool kBuiltDirectly<platform::ArgF2> = true;
template <>
inline constexpr bool kBuiltDirectly<platform::ConstF2> = true;
template <>
inline constexpr bool kBuiltDirectly<platform::TaggedF2> = true;
template <class... L>
inline constexpr bool kBuiltDirectly<platform::TupleF2<L...>> = IsBiapplicative<platform::TupleF2<L...>>;

template <class PBC, class F, class A, class... L>
auto traverseListDirectly(std::type_identity<std::tuple<L...>>, const F& f, const std::vector<A>& xs) {
  using P = TyCon2<PBC>;
  using B = typename platform::TyCon2Of<PBC>::first;
  using C = typename platform::TyCon2Of<PBC>::second;
  std::vector<B> bs;
  std::vector<C> cs;
  // Const keeps its first side only, Tagged its second
  if constexpr (!std::is_same_v<P, platform::TaggedF2>) bs.reserve(xs.size());
  if constexpr (!std::is_same_v<P, platform::ConstF2>) cs.reserve(xs.size());
  // the leading parts of tuples as the replay combines them: from mempty,
  // each element's appended after f has been called for it
  [[maybe_unused]] std::tuple<L...> leads{platform::Monoid<L>::mempty()...};
  for (const A& x : xs) {
    PBC r = f(x);
    if constexpr (std::is_same_v<P, platform::PairF2>) {
      bs.push_back(std::move(r.first));
      cs.push_back(std::move(r.second));
    } else if constexpr (std::is_same_v<P, platform::ArgF2>) {
      bs.push_back(std::move(r.value));
      cs.push_back(std::move(r.payload));
    } else if constexpr (std::is_same_v<P, platform::ConstF2>) {
      bs.push_back(std::move(r.getConst));
    } else if constexpr (std::is_same_v<P, platform::TaggedF2>) {
      cs.push_back(std::move(r.unTagged));
    } else {
      leads = detail::leads<L...>(leads, r, std::index_sequence_for<L...>{});
      bs.push_back(std::move(std::get<sizeof...(L)>(r)));
      cs.push_back(std::move(std::get<sizeof...(L) + 1>(r)));
    }
  }
  if constexpr (std::is_same_v<P, platform::PairF2>)
    return std::pair<std::vector<B>, std::vector<C>>(std::move(bs), std::move(cs));
  else if constexpr (std::is_same_v<P, platform::ArgF2>)
    return platform::Arg<std::vector<B>, std::vector<C>>{std::move(bs), std::move(cs)};
  else if constexpr (std::is_same_v<P, platform::ConstF2>)
    return platform::Const<std::vector<B>, std::vector<C>>{std::move(bs)};
  else if constexpr (std::is_same_v<P, platform::TaggedF2>)
    return platform::Tagged<std::vector<B>, std::vector<C>>{std::move(cs)};
  else
    return std::tuple_cat(std::move(leads), std::tuple<std::vector<B>, std::vector<C>>(std::move(bs), std::move(cs)));
}
/// The leading parts of a biapplicative result: those of a tuple, none otherwise.
template <class PBC>
struct LeadsOf {
  using type = std::tuple<>;
};
template <class... T>
  requires(sizeof...(T) >= 3)
struct LeadsOf<std::tuple<T...>> {
  template <std::size_t... I>
  static auto first(std::index_sequence<I...>) -> std::tuple<std::tuple_element_t<I, std::tuple<T...>>...>;
  using type = decltype(first(std::make_index_sequence<sizeof...(T) - 2>{}));
};
}  // namespace detail

/// The container's traverse, run inside the biapplicative of f's results.
template <class T, class F, class S>
auto traverseBia(const F& f, const S& s) {
  using A = platform::ArgOf<S>;
  using PBC = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  if constexpr (std::is_same_v<T, platform::ListF> && std::is_same_v<S, std::vector<A>> &&
                detail::kBuiltDirectly<TyCon2<PBC>>)
    return detail::traverseListDirectly<PBC>(std::type_identity<typename detail::LeadsOf<PBC>::type>{}, f, s);
  else
    return traverseBiaWith<A>(detail::TraverseOf<T>{}, f, s);
}
template <class F, class S>
  requires platform::IsTraversable<platform::TyCon<S>>
auto traverseBia(const F& f, const S& s) {
  return traverseBia<platform::TyCon<S>>(f, s);
}
/// A container of biapplicative values turned into one holding two containers.
template <class T, class S>
auto sequenceBia(const S& s) {
  return traverseBia<T>([](const platform::ArgOf<S>& p) { return p; }, s);
}
template <class S>
  requires platform::IsTraversable<platform::TyCon<S>>
auto sequenceBia(const S& s) {
  return sequenceBia<platform::TyCon<S>>(s);
}

// ---- the specialised forms -------------------------------------------------------------------

template <class F, class A>
auto traverseBiaMaybe(const F& f, const std::optional<A>& m) {
  using PBC = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using P = TyCon2<PBC>;
  using B = typename platform::TyCon2Of<PBC>::first;
  using C = typename platform::TyCon2Of<PBC>::second;
  if (!m) return Biapplicative<P>::bipure(std::optional<B>(), std::optional<C>());
  return platform::Bifunctor<P>::bimap([](const B& b) { return std::optional<B>(b); },
                                       [](const C& c) { return std::optional<C>(c); }, f(*m));
}
template <class F, class E, class A>
auto traverseBiaEither(const F& f, const platform::Either<E, A>& e) {
  using PBC = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using P = TyCon2<PBC>;
  using B = typename platform::TyCon2Of<PBC>::first;
  using C = typename platform::TyCon2Of<PBC>::second;
  if (e.isLeft())
    return Biapplicative<P>::bipure(platform::Either<E, B>(platform::Left(e.left())),
                                    platform::Either<E, C>(platform::Left(e.left())));
  return platform::Bifunctor<P>::bimap([](const B& b) { return platform::Either<E, B>(platform::Right(b)); },
                                       [](const C& c) { return platform::Either<E, C>(platform::Right(c)); },
                                       f(e.right()));
}
template <class F, class A>
auto traverseBiaIdentity(const F& f, const platform::Identity<A>& x) {
  using PBC = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using B = typename platform::TyCon2Of<PBC>::first;
  using C = typename platform::TyCon2Of<PBC>::second;
  return platform::Bifunctor<TyCon2<PBC>>::bimap([](const B& b) { return platform::Identity<B>{b}; },
                                                 [](const C& c) { return platform::Identity<C>{c}; },
                                                 f(x.runIdentity));
}
template <class F, class E, class A>
auto traverseBiaPair(const F& f, const std::pair<E, A>& p) {
  using PBC = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using B = typename platform::TyCon2Of<PBC>::first;
  using C = typename platform::TyCon2Of<PBC>::second;
  return platform::Bifunctor<TyCon2<PBC>>::bimap([e = p.first](const B& b) { return std::pair<E, B>(e, b); },
                                                 [e = p.first](const C& c) { return std::pair<E, C>(e, c); },
                                                 f(p.second));
}

}  // namespace Data::Biapplicative
