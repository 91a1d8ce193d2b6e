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
// The recording holds the intermediate values type-erased (shared, immutable
// `detail::Value`s); the replay is a loop over an explicit stack compiled in
// the library, and a recording is freed without recursion, so traversals of
// any length and nesting run in constant C++ stack. Inside the replay p's
// values hold erased components: each element's result is brought in with
// one `bimap` and the whole result taken out with one more.
//
// Thread-safety: recordings are immutable once built and may be shared; all
// functions are pure.
#pragma once

#include <Data/Biapplicative.hpp>

#include <platform/Foldable.hpp>

#include <pennick/export.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Data::Biapplicative {

namespace detail {

struct Link;

/// An erased immutable value; callable when it stands where a recorded
/// function is applied (its `call` says how, and how to call the result).
struct Value {
  std::shared_ptr<const void> held;
  const Link* call = nullptr;
  Value operator()(const Value& x) const;
};
/// How a held function is applied to an erased argument, and the link for its result.
struct Link {
  Value (*apply)(const void* fn, const Value& x);
  const Link* next;
};
inline Value Value::operator()(const Value& x) const {
  Value r = call->apply(held.get(), x);
  r.call = call->next;
  return r;
}

template <class T>
Value box(T v) {
  return Value{std::make_shared<const T>(std::move(v)), nullptr};
}
template <class T>
const T& unbox(const Value& v) {
  return *static_cast<const T*>(v.held.get());
}

using Fn1 = std::function<Value(const Value&)>;
using Fn2 = std::function<Value(const Value&, const Value&)>;

/// One node of a recording. The children of `Map` (left), `Ap` (left the
/// functions, right the argument) and `LiftA2` (left, right).
struct PENNICK_API MagNode {
  enum class Kind { Pure, Map, Ap, LiftA2, One };
  Kind kind;
  std::shared_ptr<const MagNode> left, right;
  Value value;  // Pure: the result; One: the element
  Fn1 map;
  Fn2 lift;
  Value (*apply)(const void*, const Value&) = nullptr;  // Ap: how the functions apply
  MagNode(Kind k) : kind(k) {}
  MagNode(const MagNode&) = delete;
  MagNode& operator=(const MagNode&) = delete;
  ~MagNode();  // frees the children iteratively
};
using NodeRef = std::shared_ptr<const MagNode>;

/// p's operations over erased components; `Box` holds a p Value Value.
using Box = std::shared_ptr<const void>;
struct Ops {
  virtual Box pure(const Value& a, const Value& b) const = 0;
  virtual Box map(const Fn1& f, const Fn1& g, const Box& p) const = 0;
  virtual Box ap(const Box& fs, const Box& xs) const = 0;
  virtual Box lift(const Fn2& f, const Fn2& g, const Box& x, const Box& y) const = 0;
  virtual Box one(const Value& element, const Link* callB, const Link* callC) const = 0;

 protected:
  ~Ops() = default;
};

/// Replays the two readings x and y in lockstep; raises std::logic_error if their shapes differ.
PENNICK_API Box replay(const MagNode& x, const MagNode& y, const Ops& ops);

PENNICK_API NodeRef makeNode(MagNode::Kind k, NodeRef left, NodeRef right);

template <class Fn, class X, class R>
Value applyTyped(const void* fn, const Value& x) {
  return box<R>((*static_cast<const Fn*>(fn))(unbox<X>(x)));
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
  auto n = std::make_shared<detail::MagNode>(detail::MagNode::Kind::One);
  n->value = detail::box<A>(a);
  return {std::move(n)};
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
    using R = std::decay_t<std::invoke_result_t<Fn&, const X&>>;
    auto n = D::makeNode(D::MagNode::Kind::Map, m.node, nullptr);
    const_cast<D::MagNode&>(*n).map = [f = std::decay_t<Fn>(f)](const D::Value& v) { return D::box<R>(f(D::unbox<X>(v))); };
    return Data::Biapplicative::Mag<A, B, R>{std::move(n)};
  }
};

template <class A, class B>
struct platform::Applicative<Data::Biapplicative::MagF<A, B>>
    : platform::ApplicativeDefaults<Data::Biapplicative::MagF<A, B>> {
  template <class T>
  static Data::Biapplicative::Mag<A, B, T> pure(T t) {
    namespace D = Data::Biapplicative::detail;
    auto n = std::make_shared<D::MagNode>(D::MagNode::Kind::Pure);
    n->value = D::box<T>(std::move(t));
    return {std::move(n)};
  }
  template <class FnT, class X>
  static auto apply(const Data::Biapplicative::Mag<A, B, FnT>& fs, const Data::Biapplicative::Mag<A, B, X>& x) {
    namespace D = Data::Biapplicative::detail;
    using R = std::decay_t<std::invoke_result_t<const FnT&, const X&>>;
    auto n = D::makeNode(D::MagNode::Kind::Ap, fs.node, x.node);
    const_cast<D::MagNode&>(*n).apply = &D::applyTyped<FnT, X, R>;
    return Data::Biapplicative::Mag<A, B, R>{std::move(n)};
  }
  template <class Fn, class X, class Y>
  static auto liftA2(Fn&& f, const Data::Biapplicative::Mag<A, B, X>& x, const Data::Biapplicative::Mag<A, B, Y>& y) {
    namespace D = Data::Biapplicative::detail;
    using R = std::decay_t<std::invoke_result_t<Fn&, const X&, const Y&>>;
    auto n = D::makeNode(D::MagNode::Kind::LiftA2, x.node, y.node);
    const_cast<D::MagNode&>(*n).lift = [f = std::decay_t<Fn>(f)](const D::Value& a, const D::Value& b) {
      return D::box<R>(f(D::unbox<X>(a), D::unbox<Y>(b)));
    };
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
template <class P, class F, class A, class B, class C>
struct OpsFor final : Ops {
  using PV = Ap2<P, Value, Value>;
  const F& f;
  explicit OpsFor(const F& fn) : f(fn) {}
  static Box hold(PV p) { return std::make_shared<const PV>(std::move(p)); }
  static const PV& get(const Box& b) { return *static_cast<const PV*>(b.get()); }
  Box pure(const Value& a, const Value& b) const override { return hold(Biapplicative<P>::bipure(a, b)); }
  Box map(const Fn1& g, const Fn1& h, const Box& p) const override {
    return hold(platform::Bifunctor<P>::bimap(g, h, get(p)));
  }
  Box ap(const Box& fs, const Box& xs) const override { return hold(Biapplicative<P>::biapply(get(fs), get(xs))); }
  Box lift(const Fn2& g, const Fn2& h, const Box& x, const Box& y) const override {
    return hold(Biapplicative<P>::biliftA2(g, h, get(x), get(y)));
  }
  Box one(const Value& e, const Link* cb, const Link* cc) const override {
    return hold(platform::Bifunctor<P>::bimap(
        [cb](const B& b) {
          Value v = box<B>(b);
          v.call = cb;
          return v;
        },
        [cc](const C& c) {
          Value v = box<C>(c);
          v.call = cc;
          return v;
        },
        f(unbox<A>(e))));
  }
};
}  // namespace detail

/// Replays a recording (a generic callable: `rec.template operator()<X>()`
/// gives it read at result type X) into the biapplicative of f's results.
template <class A, class F, class Rec>
auto smash(const F& f, const Rec& rec) {
  using PBC = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  using P = TyCon2<PBC>;
  using B = typename platform::TyCon2Of<PBC>::first;
  using C = typename platform::TyCon2Of<PBC>::second;
  auto mb = rec.template operator()<B>();
  auto mc = rec.template operator()<C>();
  using TB = platform::ArgOf<decltype(mb)>;
  using TC = platform::ArgOf<decltype(mc)>;
  detail::OpsFor<P, F, A, B, C> ops(f);
  auto result = detail::replay(*mb.node, *mc.node, ops);
  return platform::Bifunctor<P>::bimap([](const detail::Value& v) { return detail::unbox<TB>(v); },
                                       [](const detail::Value& v) { return detail::unbox<TC>(v); },
                                       detail::OpsFor<P, F, A, B, C>::get(result));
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

/// The container's traverse, run inside the biapplicative of f's results.
template <class T, class F, class S>
auto traverseBia(const F& f, const S& s) {
  using A = platform::ArgOf<S>;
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
