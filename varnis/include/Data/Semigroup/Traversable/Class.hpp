// Data/Semigroup/Traversable/Class.hpp — traversals of structures that are
// never empty, needing of the effect only an `Apply` (no `pure`): the class
// `Traversable1` (`traverse1`, `sequence1`) and its two-argument
// counterpart `Bitraversable1` (`bitraverse1`, `bisequence1`), with their
// instances.
//
//   namespace T = Data::Semigroup::Traversable::Class;
//   auto half = [](int x) { return x % 2 ? std::nullopt : std::optional<int>(x / 2); };
//   T::traverse1(half, platform::NonEmpty<int>{2, {4, 6}});          // Just (1 :| [2, 3])
//   T::bisequence1(std::pair(std::optional(1), std::optional(2)));    // Just (1, 2)
//
// Both are traits over the platform's tags with the effect's tag F as the
// first template argument of their methods (`Traversable1<T>::traverse1<F>
// (g, t)`); the free functions find F from g's result (or the structure's
// elements), or take it explicitly: `traverse1<F>(g, t)`. The concepts
// include the superclasses: `IsTraversable1<T>` needs T's platform
// Foldable1 and Traversable, `IsBitraversable1<P>` P's Bifoldable1 and
// Bitraversable.
//
// Of the effect's Apply only `fmap` and `ap` (`<.>`) are used, and a
// one-element structure is traversed with `fmap` alone. Every instance puts
// the earlier part of the structure on the left of `<.>`; which effect runs
// first is the Apply's business (`Backwards` runs its right operand first).
// `NonEmpty` nests to the right, g x1 <.> (g x2 <.> (... g xn)); `Tree` is
// root first, then each child's whole subtree in order; `Reverse` runs
// through the Apply of `Backwards`, last element's effect first, and keeps
// the elements' order. The walks of `NonEmpty` and `Tree` use no recursion
// per element: g is called on the elements in order, then the `<.>`s are
// built from the last element back (the nesting, and so the order of the
// effects, are those above). A `NonEmpty` of n elements or a tree of n nodes
// costs n calls of g, n of fmap and n - 1 of `<.>`; a NonEmpty's partial
// rests fill one buffer in place (copied only where an effect extends the
// same rest twice), a tree's children are shared lists, so nothing is
// rebuilt per element. The NonEmpty walk hands each partial rest to `<.>`
// as an rvalue: an Apply that passes it on as such (optional values do)
// lets a rest that alone holds its buffer append without atomic operations,
// and the buffer becomes the result's tail.
//
// Writing an instance: inherit `Traversable1Defaults<T>` and give
// `traverse1` or `sequence1` (each default calls the other).
//
// Thread-safety: all operations are pure; g is called, never stored.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Bind/Class/Combinators.hpp>
#include <Data/Functor/Bind/Class/Containers.hpp>
#include <Data/Functor/Bind/Class/Generic.hpp>
#include <platform/Foldable1.hpp>
#include <platform/GenericClasses.hpp>
#include <platform/GenericConsumers.hpp>
#include <platform/Node.hpp>
#include <platform/Tree.hpp>
#include <platform/combinators/Sum.hpp>
#include <platform/trans/IdentityT.hpp>
#include <Data/Bifunctor/Biff.hpp>
#include <Data/Bifunctor/Clown.hpp>
#include <Data/Bifunctor/Flip.hpp>
#include <Data/Bifunctor/Join.hpp>
#include <Data/Bifunctor/Joker.hpp>
#include <Data/Bifunctor/Product.hpp>
#include <Data/Bifunctor/Tannen.hpp>
#include <Data/Bifunctor/Wrapped.hpp>

#include <algorithm>
#include <atomic>
#include <concepts>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace Data::Semigroup::Traversable::Class {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;
namespace BC = Data::Functor::Bind::Class;

template <class T, class = void>
struct Traversable1;

template <class T>
concept IsTraversable1 =
    platform::IsFoldable1<T> && platform::IsTraversable<T> &&
    requires(const Ap<T, platform::detail::ProbeA>& t, std::optional<platform::detail::ProbeB> (*f)(const platform::detail::ProbeA&),
             const Ap<T, std::optional<platform::detail::ProbeB>>& s) {
      { Traversable1<T>::template traverse1<platform::MaybeF>(f, t) } -> std::same_as<std::optional<Ap<T, platform::detail::ProbeB>>>;
      { Traversable1<T>::template sequence1<platform::MaybeF>(s) } -> std::same_as<std::optional<Ap<T, platform::detail::ProbeB>>>;
    };

namespace detail {
using BC::detail::IdFn;
/// The element type of the effect g gives for an element.
template <class G, class A>
using Elem = ArgOf<std::decay_t<std::invoke_result_t<G&, const A&>>>;
/// The effect's tag of g's results.
template <class G, class A>
using EffectOf = TyCon<std::decay_t<std::invoke_result_t<G&, const A&>>>;

/// The partial results of a walk: a shared list, its first element first.
template <class B>
using List = platform::Ref<const platform::detail::Cons<B>>;
template <class B>
std::vector<B> toVector(const List<B>& l) {
  std::vector<B> out;
  for (const platform::detail::Cons<B>* p = l.get(); p; p = p->tail.get()) out.push_back(p->head);
  return out;
}
template <class B>
struct One {
  List<B> operator()(const B& b) const { return platform::makeRef<const platform::detail::Cons<B>>(b, List<B>{}); }
};
template <class B>
struct ConsOnto {
  B head;
  List<B> operator()(const List<B>& tail) const { return platform::makeRef<const platform::detail::Cons<B>>(head, tail); }
};
template <class B>
struct Cons {
  ConsOnto<B> operator()(const B& b) const { return {b}; }
};
/// The rest of a NonEmpty while its walk is built from the end: the
/// elements, last first, in slots [0, len) of a buffer with room for the
/// whole rest. Who may write where:
/// - a suffix handed over as an rvalue whose buffer it alone holds (count
///   1) appends in place with plain stores: nobody else can see the buffer;
///   slots beyond its length left by a longer suffix since released are
///   dropped first;
/// - any other suffix claims the next slot by compare-and-swap and writes it
///   before the longer suffix exists, so values may be shared across
///   threads; a suffix extended a second time (an effect with several
///   results, or one run twice) is copied first, so every value keeps
///   seeing its own elements.
/// The slots are a vector reserved to the whole rest and never reallocated:
/// readers go through `base`, only the claiming writer (or the sole owner)
/// touches the vector itself, and the last step of a walk that owns the
/// buffer alone takes the vector over as the result's tail.
template <class B>
struct SlotBuffer : platform::Node {
  explicit SlotBuffer(std::size_t c) : base(reserved(slots, c)), cap(c) {}
  static B* reserved(std::vector<B>& v, std::size_t c) {
    v.reserve(c);
    return v.data();
  }
  mutable std::vector<B> slots;
  B* const base;
  const std::size_t cap;
  mutable std::atomic<std::size_t> claimed{0};
};
template <class B>
struct Suffix {
  platform::Ref<const SlotBuffer<B>> buf;
  std::size_t len = 0;
};
/// The vector of a suffix's buffer when the suffix is its only holder,
/// trimmed to the suffix's length; null when the buffer is shared.
template <class B>
std::vector<B>* ownedSlots(const Suffix<B>& s) {
  // An acquire load: it pairs with the releases of the holders gone before,
  // so their reads are ordered before the changes below.
  if (!s.buf->unique()) return nullptr;
  std::vector<B>& v = s.buf->slots;
  if (v.size() > s.len) {
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(s.len), v.end());
    s.buf->claimed.store(s.len, std::memory_order_relaxed);
  }
  return &v;
}
/// The suffix with b in front of tail, tail's buffer shared; a tail given
/// up as an rvalue hands its handle on.
template <class B, class S>
Suffix<B> extendShared(B&& b, S&& tail) {
  const SlotBuffer<B>& in = *tail.buf;
  const std::size_t len = tail.len;
  std::size_t expect = len;
  if (len < in.cap && in.claimed.compare_exchange_strong(expect, len + 1, std::memory_order_acq_rel)) {
    try {
      in.slots.push_back(std::move(b));
    } catch (...) {
      in.claimed.store(len, std::memory_order_release);
      throw;
    }
    return {std::forward<S>(tail).buf, len + 1};
  }
  auto out = platform::makeRef<const SlotBuffer<B>>(std::max(in.cap, len + 1));
  out->slots.insert(out->slots.end(), in.base, in.base + len);
  out->slots.push_back(std::move(b));
  out->claimed.store(len + 1, std::memory_order_release);
  return {std::move(out), len + 1};
}
template <class B>
Suffix<B> extend(B b, const Suffix<B>& tail) {
  return extendShared(std::move(b), tail);
}
/// As above, tail given up: a buffer it alone holds is appended to in place
/// (the check and the store inline, the rest out of the loop's way).
template <class B>
Suffix<B> extendOwnedOrShared(B&& b, Suffix<B>&& tail) {
  if (std::vector<B>* v = ownedSlots(tail); v && tail.len < tail.buf->cap) {
    v->push_back(std::move(b));
    tail.buf->claimed.store(tail.len + 1, std::memory_order_relaxed);
    return {std::move(tail.buf), tail.len + 1};
  }
  return extendShared(std::move(b), std::move(tail));
}
template <class B>
inline Suffix<B> extend(B b, Suffix<B>&& tail) {
  const SlotBuffer<B>& in = *tail.buf;
  if (in.unique()) {
    if (const std::size_t len = tail.len; in.claimed.load(std::memory_order_relaxed) == len && len < in.cap) {
      in.slots.push_back(std::move(b));
      in.claimed.store(len + 1, std::memory_order_relaxed);
      return {std::move(tail.buf), len + 1};
    }
  }
  return extendOwnedOrShared(std::move(b), std::move(tail));
}
template <class B>
struct SuffixOne {
  std::size_t cap;
  Suffix<B> operator()(const B& b) const { return extend(b, Suffix<B>{platform::makeRef<const SlotBuffer<B>>(cap), 0}); }
};
template <class S, class B>
concept SuffixOf = std::same_as<std::remove_cvref_t<S>, Suffix<B>>;
template <class B>
struct SuffixOnto {
  B head;
  template <SuffixOf<B> S>
  Suffix<B> operator()(S&& tail) const& {
    return extend(B(head), std::forward<S>(tail));
  }
  template <SuffixOf<B> S>
  Suffix<B> operator()(S&& tail) && {
    return extend(std::move(head), std::forward<S>(tail));
  }
};
template <class B>
struct SuffixCons {
  SuffixOnto<B> operator()(const B& b) const { return {b}; }
};
template <class B>
struct NonEmptyOnto {
  B head;
  platform::NonEmpty<B> operator()(const Suffix<B>& rest) const& { return {head, copied(rest)}; }
  platform::NonEmpty<B> operator()(const Suffix<B>& rest) && { return {std::move(head), copied(rest)}; }
  platform::NonEmpty<B> operator()(Suffix<B>&& rest) const& { return {head, taken(std::move(rest))}; }
  platform::NonEmpty<B> operator()(Suffix<B>&& rest) && { return {std::move(head), taken(std::move(rest))}; }
  static std::vector<B> copied(const Suffix<B>& rest) {
    return std::vector<B>(std::make_reverse_iterator(rest.buf->base + rest.len), std::make_reverse_iterator(rest.buf->base));
  }
  /// A buffer held by rest alone becomes the tail, reversed in place.
  static std::vector<B> taken(Suffix<B>&& rest) {
    std::vector<B>* v = ownedSlots(rest);
    if (!v) return copied(rest);
    std::vector<B> out = std::move(*v);
    rest.buf->claimed.store(0, std::memory_order_relaxed);
    rest.buf = nullptr;
    std::reverse(out.begin(), out.end());
    return out;
  }
};
template <class B>
struct NonEmptyCons {
  NonEmptyOnto<B> operator()(const B& b) const { return {b}; }
};
template <class F>
struct IsPairF : std::false_type {};
template <class W>
struct IsPairF<platform::PairF<W>> : std::true_type {
  using log = W;
};
/// A NonEmpty's walk: fmap cons e1 <.> (fmap cons e2 <.> (... fmap one en)).
/// The rest built so far is handed to `<.>` as an rvalue: an Apply that
/// passes it on as such lets it move instead of being shared.
template <class F, class B>
auto walkNonEmptyApply(std::vector<Ap<F, B>>&& es) {
  if (es.size() == 1) return platform::Functor<F>::fmap([](const B& b) { return platform::NonEmpty<B>{b, {}}; }, es.front());
  const std::size_t n = es.size();
  auto acc = platform::Functor<F>::fmap(SuffixOne<B>{n - 1}, es[n - 1]);
  for (std::size_t i = n - 1; --i > 0;)
    acc = BC::Apply<F>::ap(platform::Functor<F>::fmap(SuffixCons<B>{}, es[i]), std::move(acc));
  return BC::Apply<F>::ap(platform::Functor<F>::fmap(NonEmptyCons<B>{}, es[0]), std::move(acc));
}
template <class F, class B>
auto walkNonEmptyFast(std::vector<Ap<F, B>>&& es) {
  if constexpr (IsPairF<F>::value) {
    // A writer: (w1 <> (w2 <> (... <> wn)), the values), the logs through
    // their semigroup's sconcat (one pass for lists) instead of a `<.>` per
    // element copying the growing right-hand log.
    using W = typename IsPairF<F>::log;
    platform::NonEmpty<W> logs{std::move(es.front().first), {}};
    platform::NonEmpty<B> values{std::move(es.front().second), {}};
    logs.tail.reserve(es.size() - 1);
    values.tail.reserve(es.size() - 1);
    for (std::size_t i = 1; i < es.size(); ++i) {
      logs.tail.push_back(std::move(es[i].first));
      values.tail.push_back(std::move(es[i].second));
    }
    return std::pair<W, platform::NonEmpty<B>>(platform::Semigroup<W>::sconcat(logs), std::move(values));
  } else {
    return walkNonEmptyApply<F, B>(std::move(es));
  }
}

template <class B>
struct Leaf {
  platform::Tree<B> operator()(const B& b) const { return platform::Tree<B>::node(b, {}); }
};
template <class B>
struct NodeOnto {
  B label;
  platform::Tree<B> operator()(const List<platform::Tree<B>>& kids) const {
    return platform::Tree<B>::node(label, toVector(kids));
  }
};
template <class B>
struct Node {
  NodeOnto<B> operator()(const B& b) const { return {b}; }
};

/// A tree's walk: g on the labels in pre-order, then the nodes combined from
/// the last one in pre-order back. A node's children are finished last child
/// first, each joined onto its parent's pending list of children, so a
/// parent's children nest to the right exactly as a NonEmpty's elements.
template <class F, class G, class A>
auto walkTree(const G& g, const platform::Tree<A>& t) {
  using B = Elem<G, A>;
  using TB = platform::Tree<B>;
  using R = Ap<F, TB>;
  using Kids = Ap<F, List<TB>>;
  std::vector<const platform::Tree<A>*> order;
  std::vector<std::size_t> parent;
  std::vector<Ap<F, B>> effects;
  std::vector<const platform::Tree<A>*> stack{&t};
  std::vector<std::size_t> stackParent{static_cast<std::size_t>(-1)};
  while (!stack.empty()) {
    const platform::Tree<A>* n = stack.back();
    std::size_t p = stackParent.back();
    stack.pop_back();
    stackParent.pop_back();
    const std::size_t i = order.size();
    order.push_back(n);
    parent.push_back(p);
    effects.push_back(g(n->rootLabel()));
    const auto& kids = n->subForest();
    for (std::size_t k = kids.size(); k-- > 0;) {
      stack.push_back(&kids[k]);
      stackParent.push_back(i);
    }
  }
  std::vector<std::optional<Kids>> pending(order.size());
  std::optional<R> done;
  for (std::size_t i = order.size(); i-- > 0;) {
    R here = pending[i] ? BC::Apply<F>::ap(platform::Functor<F>::fmap(Node<B>{}, effects[i]), *pending[i])
                        : platform::Functor<F>::fmap(Leaf<B>{}, effects[i]);
    pending[i].reset();
    effects.pop_back();
    if (i == 0) {
      done.emplace(std::move(here));
      break;
    }
    auto& up = pending[parent[i]];
    if (up)
      up.emplace(BC::Apply<F>::ap(platform::Functor<F>::fmap(Cons<TB>{}, here), *up));
    else
      up.emplace(platform::Functor<F>::fmap(One<TB>{}, here));
  }
  return std::move(*done);
}

/// Wraps a value in a one-field structure.
template <class W, class B>
struct WrapWith {
  template <class X>
  auto operator()(const X& x) const {
    return platform::detail::WrapperOf<W>::template wrap<B>(x);
  }
};
template <template <class> class W>
struct Newtype {
  template <class X>
  W<X> operator()(const X& x) const {
    return W<X>{x};
  }
};
}  // namespace detail

/// traverse1 g = sequence1 . fmap g (the structure's own fmap); sequence1 = traverse1 id.
template <class T>
struct Traversable1Defaults {
  template <class F, class G, class X>
  static auto traverse1(G&& g, const X& x) {
    return Traversable1<T>::template sequence1<F>(platform::Functor<T>::fmap(std::forward<G>(g), x));
  }
  template <class F, class X>
  static auto sequence1(const X& x) {
    return Traversable1<T>::template traverse1<F>(detail::IdFn{}, x);
  }
};

// ---- the class operations ----------------------------------------------------------------------

/// traverse1(g, t), the effect's tag found from g's result; traverse1<F>(g, t) names it.
template <class F = void, class G, class X>
auto traverse1(G&& g, const X& x) {
  using E = std::conditional_t<std::is_void_v<F>, detail::EffectOf<G, ArgOf<X>>, F>;
  return Traversable1<TyCon<X>>::template traverse1<E>(std::forward<G>(g), x);
}
template <class F = void, class X>
auto sequence1(const X& x) {
  using E = std::conditional_t<std::is_void_v<F>, TyCon<ArgOf<X>>, F>;
  return Traversable1<TyCon<X>>::template sequence1<E>(x);
}

// ---- instances -----------------------------------------------------------------------------------

template <>
struct Traversable1<platform::NonEmptyF> : Traversable1Defaults<platform::NonEmptyF> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::NonEmpty<A>& xs) {
    using B = detail::Elem<G, A>;
    std::vector<Ap<F, B>> es;
    es.reserve(xs.size());
    es.push_back(g(xs.head));
    for (const A& x : xs.tail) es.push_back(g(x));
    return detail::walkNonEmptyFast<F, B>(std::move(es));
  }
};
template <>
struct Traversable1<platform::TreeF> : Traversable1Defaults<platform::TreeF> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::Tree<A>& t) {
    return detail::walkTree<F>(g, t);
  }
};

/// Wrappers of one value: fmap of the wrapper over g of the value.
template <>
struct Traversable1<platform::IdentityF> : Traversable1Defaults<platform::IdentityF> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::Identity<A>& x) {
    return platform::Functor<F>::fmap(detail::Newtype<platform::Identity>{}, g(x.runIdentity));
  }
};
template <class S>
struct Traversable1<platform::TaggedF<S>> : Traversable1Defaults<platform::TaggedF<S>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::Tagged<S, A>& x) {
    using B = detail::Elem<G, A>;
    return platform::Functor<F>::fmap([](const B& b) { return platform::Tagged<S, B>{b}; }, g(x.unTagged));
  }
};
template <>
struct Traversable1<platform::generic::Par1F> : Traversable1Defaults<platform::generic::Par1F> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::generic::Par1<A>& x) {
    return platform::Functor<F>::fmap(detail::Newtype<platform::generic::Par1>{}, g(x.unPar1));
  }
};
/// Dual, Sum, Product, First, Last, Min, Max.
template <template <class> class W>
  requires BC::detail::kSemigroupWrapper<W>
struct Traversable1<platform::NewtypeF<W>> : Traversable1Defaults<platform::NewtypeF<W>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const W<A>& x) {
    return platform::Functor<F>::fmap(detail::Newtype<W>{}, g(platform::detail::fieldOf(x)));
  }
};
/// (fmap (:+) (g re)) <.> (g im): the real part on the left.
template <>
struct Traversable1<platform::ComplexF> : Traversable1Defaults<platform::ComplexF> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::Complex<A>& z) {
    using B = detail::Elem<G, A>;
    auto mk = [](const B& re) { return [re](const B& im) { return platform::Complex<B>{re, im}; }; };
    return BC::Apply<F>::ap(platform::Functor<F>::fmap(mk, g(z.realPart)), g(z.imagPart));
  }
};
/// The second component only; the first is kept.
template <class C>
struct Traversable1<platform::PairF<C>> : Traversable1Defaults<platform::PairF<C>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const std::pair<C, A>& p) {
    using B = detail::Elem<G, A>;
    return platform::Functor<F>::fmap([c = p.first](const B& b) { return std::pair<C, B>(c, b); }, g(p.second));
  }
};

/// No value of V1 exists, so neither returns.
template <>
struct Traversable1<platform::generic::V1F> {
  template <class F, class G, class X>
  [[noreturn]] static Ap<F, platform::generic::V1> traverse1(G&&, const X&) {
    Varnis::Internal::absurdV1();
  }
  template <class F, class X>
  [[noreturn]] static Ap<F, platform::generic::V1> sequence1(const X&) {
    Varnis::Internal::absurdV1();
  }
};

/// Wrappers of one traversable structure (the monoid wrapper Alt, IdentityT,
/// Backwards, Rec1): fmap of the wrapper over the inner traversal, effects in
/// the inner structure's order.
template <class W>
  requires(std::is_same_v<W, platform::AltF<typename platform::detail::WrapperOf<W>::inner>> ||
           std::is_same_v<W, platform::IdentityTF<typename platform::detail::WrapperOf<W>::inner>> ||
           std::is_same_v<W, platform::BackwardsF<typename platform::detail::WrapperOf<W>::inner>> ||
           std::is_same_v<W, platform::generic::Rec1F<typename platform::detail::WrapperOf<W>::inner>>)
struct Traversable1<W> : Traversable1Defaults<W> {
  using In = typename platform::detail::WrapperOf<W>::inner;
  template <class F, class G, class X>
  static auto traverse1(G&& g, const X& x) {
    return platform::Functor<F>::fmap(detail::WrapWith<W, detail::Elem<G, ArgOf<X>>>{},
                                      Traversable1<In>::template traverse1<F>(g, platform::detail::WrapperOf<W>::unwrap(x)));
  }
};

/// The inner traversal run with the Apply of Backwards: the last element's
/// effect first; the elements keep their order.
template <class In>
struct Traversable1<platform::ReverseF<In>> : Traversable1Defaults<platform::ReverseF<In>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::Reverse<In, A>& x) {
    using B = detail::Elem<G, A>;
    auto back = Traversable1<In>::template traverse1<platform::BackwardsF<F>>(
        [&g](const A& a) { return platform::Backwards<F, B>{g(a)}; }, x.getReverse);
    return platform::Functor<F>::fmap([](const Ap<In, B>& y) { return platform::Reverse<In, B>{y}; }, back.forwards);
  }
};

template <class In>
struct Traversable1<platform::LiftF<In>> : Traversable1Defaults<platform::LiftF<In>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::Lift<In, A>& x) {
    using B = detail::Elem<G, A>;
    using L = platform::Lift<In, B>;
    if (x.isPure()) return platform::Functor<F>::fmap([](const B& b) { return L::Pure(b); }, g(x.pureValue()));
    return platform::Functor<F>::fmap([](const Ap<In, B>& y) { return L::Other(y); },
                                      Traversable1<In>::template traverse1<F>(g, x.other()));
  }
};

namespace detail {
/// The outer traversal with, as its element function, the inner traversal of g.
template <class F, class Outer, class Inner, class G, class X>
auto traverseComposed(const G& g, const X& x) {
  return Traversable1<Outer>::template traverse1<F>(
      [&g](const auto& inner) { return Traversable1<Inner>::template traverse1<F>(g, inner); }, x);
}
}  // namespace detail

template <class O, class I>
struct Traversable1<platform::ComposeF<O, I>> : Traversable1Defaults<platform::ComposeF<O, I>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::Compose<O, I, A>& x) {
    using B = detail::Elem<G, A>;
    return platform::Functor<F>::fmap([](const auto& y) { return platform::Compose<O, I, B>{y}; },
                                      detail::traverseComposed<F, O, I>(g, x.getCompose));
  }
};
template <class O, class I>
struct Traversable1<platform::generic::Comp1F<O, I>> : Traversable1Defaults<platform::generic::Comp1F<O, I>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::generic::Comp1<O, I, A>& x) {
    using B = detail::Elem<G, A>;
    return platform::Functor<F>::fmap([](const auto& y) { return platform::generic::Comp1<O, I, B>{y}; },
                                      detail::traverseComposed<F, O, I>(g, x.unComp1));
  }
};

namespace detail {
/// (fmap pair (left's traversal)) <.> (right's traversal).
template <class F, class L, class R, class Mk, class G, class X, class Y>
auto traverseBoth(const G& g, const X& l, const Y& r, Mk mk) {
  auto left = Traversable1<L>::template traverse1<F>(g, l);
  auto right = Traversable1<R>::template traverse1<F>(g, r);
  using LB = ArgOf<decltype(left)>;
  using RB = ArgOf<decltype(right)>;
  return BC::Apply<F>::ap(
      platform::Functor<F>::fmap([mk](const LB& a) { return [mk, a](const RB& b) { return mk(a, b); }; }, left), right);
}
}  // namespace detail

template <class L, class R>
struct Traversable1<platform::functor::ProductF<L, R>> : Traversable1Defaults<platform::functor::ProductF<L, R>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::functor::Product<L, R, A>& x) {
    using B = detail::Elem<G, A>;
    return detail::traverseBoth<F, L, R>(g, x.first, x.second, [](const Ap<L, B>& a, const Ap<R, B>& b) {
      return platform::functor::Product<L, R, B>{a, b};
    });
  }
};
template <class L, class R>
struct Traversable1<platform::generic::ProdF<L, R>> : Traversable1Defaults<platform::generic::ProdF<L, R>> {
  template <class F, class G, class X>
  static auto traverse1(G&& g, const X& x) {
    using A = ArgOf<X>;
    using B = detail::Elem<G, A>;
    using Out = Ap<platform::generic::ProdF<L, R>, B>;
    return detail::traverseBoth<F, L, R>(g, x.left, x.right,
                                         [](const Ap<L, B>& a, const Ap<R, B>& b) { return Out{a, b}; });
  }
};

template <class L, class R>
struct Traversable1<platform::functor::SumF<L, R>> : Traversable1Defaults<platform::functor::SumF<L, R>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const platform::functor::Sum<L, R, A>& x) {
    using B = detail::Elem<G, A>;
    using S = platform::functor::Sum<L, R, B>;
    if (x.isLeft())
      return platform::Functor<F>::fmap([](const Ap<L, B>& a) { return S::InL(a); },
                                        Traversable1<L>::template traverse1<F>(g, x.left()));
    return platform::Functor<F>::fmap([](const Ap<R, B>& b) { return S::InR(b); },
                                      Traversable1<R>::template traverse1<F>(g, x.right()));
  }
};
template <class L, class R>
struct Traversable1<platform::generic::SumF<L, R>> : Traversable1Defaults<platform::generic::SumF<L, R>> {
  template <class F, class G, class X>
  static auto traverse1(G&& g, const X& x) {
    using B = detail::Elem<G, ArgOf<X>>;
    using S = Ap<platform::generic::SumF<L, R>, B>;
    if (x.isL1())
      return platform::Functor<F>::fmap([](const Ap<L, B>& a) { return S::L1(a); },
                                        Traversable1<L>::template traverse1<F>(g, *x.l1()));
    return platform::Functor<F>::fmap([](const Ap<R, B>& b) { return S::R1(b); },
                                      Traversable1<R>::template traverse1<F>(g, *x.r1()));
  }
};

// ---- Bitraversable1 ---------------------------------------------------------------------------------

template <class P, class = void>
struct Bitraversable1;

template <class P>
concept IsBitraversable1 =
    platform::IsBifoldable1<P> && platform::IsBitraversable<P> &&
    requires(const platform::Ap2<P, platform::detail::ProbeA, platform::detail::ProbeA>& p,
             std::optional<platform::detail::ProbeB> (*f)(const platform::detail::ProbeA&)) {
      {
        Bitraversable1<P>::template bitraverse1<platform::MaybeF>(f, f, p)
      } -> std::same_as<std::optional<platform::Ap2<P, platform::detail::ProbeB, platform::detail::ProbeB>>>;
    };

/// bitraverse1 u v = bisequence1 . bimap u v (u first); bisequence1 = bitraverse1 id id.
template <class P>
struct Bitraversable1Defaults {
  template <class F, class U, class V, class X>
  static auto bitraverse1(U&& u, V&& v, const X& x) {
    return Bitraversable1<P>::template bisequence1<F>(platform::Bifunctor<P>::bimap(std::forward<U>(u), std::forward<V>(v), x));
  }
  template <class F, class X>
  static auto bisequence1(const X& x) {
    return Bitraversable1<P>::template bitraverse1<F>(detail::IdFn{}, detail::IdFn{}, x);
  }
};

/// bitraverse1(u, v, t), the effect's tag found from u's result; bitraverse1<F>(u, v, t) names it.
template <class F = void, class U, class V, class X>
auto bitraverse1(U&& u, V&& v, const X& x) {
  using E = std::conditional_t<std::is_void_v<F>, detail::EffectOf<U, typename platform::TyCon2Of<X>::first>, F>;
  return Bitraversable1<platform::TyCon2<X>>::template bitraverse1<E>(std::forward<U>(u), std::forward<V>(v), x);
}
template <class F = void, class X>
auto bisequence1(const X& x) {
  using E = std::conditional_t<std::is_void_v<F>, TyCon<typename platform::TyCon2Of<X>::first>, F>;
  return Bitraversable1<platform::TyCon2<X>>::template bisequence1<E>(x);
}

namespace detail {
/// (fmap mk (ea)) <.> (eb), mk taking the two new values.
template <class F, class EA, class EB, class Mk>
auto both(const EA& ea, const EB& eb, Mk mk) {
  using A = ArgOf<EA>;
  using B = ArgOf<EB>;
  return BC::Apply<F>::ap(platform::Functor<F>::fmap([mk](const A& a) { return [mk, a](const B& b) { return mk(a, b); }; }, ea),
                          eb);
}
template <class U, class A>
using Res1 = ArgOf<std::decay_t<std::invoke_result_t<U&, const A&>>>;
/// The new type of a phantom position: what the unused function would give
/// for it, or the type itself where that function does not take it.
template <class U, class A, class = void>
struct PhantomT {
  using type = A;
};
template <class U, class A>
struct PhantomT<U, A, std::enable_if_t<std::is_invocable_v<U&, const A&>>> {
  using type = Res1<U, A>;
};
template <class U, class A>
using Phantom = typename PhantomT<U, A>::type;
}  // namespace detail

template <>
struct Bitraversable1<platform::ArgF2> : Bitraversable1Defaults<platform::ArgF2> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const platform::Arg<A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    return detail::both<F>(u(x.value), v(x.payload), [](const C& c, const D& d) { return platform::Arg<C, D>{c, d}; });
  }
};
template <>
struct Bitraversable1<platform::EitherF2> : Bitraversable1Defaults<platform::EitherF2> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const platform::Either<A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    using E = platform::Either<C, D>;
    if (x.isLeft()) return platform::Functor<F>::fmap([](const C& c) { return E(platform::Left(c)); }, u(x.left()));
    return platform::Functor<F>::fmap([](const D& d) { return E(platform::Right(d)); }, v(x.right()));
  }
};
template <>
struct Bitraversable1<platform::PairF2> : Bitraversable1Defaults<platform::PairF2> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const std::pair<A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    return detail::both<F>(u(x.first), v(x.second), [](const C& c, const D& d) { return std::pair<C, D>(c, d); });
  }
};
/// Tuples of 3 to 5: the leading components kept, never passed to u or v.
template <class... L>
  requires(sizeof...(L) >= 1 && sizeof...(L) <= 3)
struct Bitraversable1<platform::TupleF2<L...>> : Bitraversable1Defaults<platform::TupleF2<L...>> {
  template <class F, class U, class V, class X>
  static auto bitraverse1(U&& u, V&& v, const X& x) {
    constexpr std::size_t n = sizeof...(L);
    using A = std::tuple_element_t<n, X>;
    using B = std::tuple_element_t<n + 1, X>;
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    auto lead = leading(x, std::make_index_sequence<n>{});
    return detail::both<F>(u(std::get<n>(x)), v(std::get<n + 1>(x)),
                           [lead](const C& c, const D& d) { return std::tuple_cat(lead, std::tuple<C, D>(c, d)); });
  }
  template <class X, std::size_t... I>
  static std::tuple<L...> leading(const X& x, std::index_sequence<I...>) {
    return {std::get<I>(x)...};
  }
};
template <>
struct Bitraversable1<platform::ConstF2> : Bitraversable1Defaults<platform::ConstF2> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&&, const platform::Const<A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Phantom<V, B>;
    return platform::Functor<F>::fmap([](const C& c) { return platform::Const<C, D>{c}; }, u(x.getConst));
  }
};
template <>
struct Bitraversable1<platform::TaggedF2> : Bitraversable1Defaults<platform::TaggedF2> {
  template <class F, class U, class V, class S, class B>
  static auto bitraverse1(U&&, V&& v, const platform::Tagged<S, B>& x) {
    using T = detail::Phantom<U, S>;
    using D = detail::Res1<V, B>;
    return platform::Functor<F>::fmap([](const D& d) { return platform::Tagged<T, D>{d}; }, v(x.unTagged));
  }
};

// ---- the two-argument wrappers of pennick ----------------------------------------------------------

/// (fmap Pair (p's traversal)) <.> (q's traversal).
template <class P, class Q>
struct Bitraversable1<::Data::Bifunctor::Product::ProductF2<P, Q>>
    : Bitraversable1Defaults<::Data::Bifunctor::Product::ProductF2<P, Q>> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const ::Data::Bifunctor::Product::Product<P, Q, A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    using Out = ::Data::Bifunctor::Product::Product<P, Q, C, D>;
    return detail::both<F>(Bitraversable1<P>::template bitraverse1<F>(u, v, x.first),
                           Bitraversable1<Q>::template bitraverse1<F>(u, v, x.second),
                           [](const platform::Ap2<P, C, D>& l, const platform::Ap2<Q, C, D>& r) { return Out{l, r}; });
  }
};
/// p's traversal with f's traverse1 u and g's traverse1 v.
template <class P, class FF, class GG>
struct Bitraversable1<::Data::Bifunctor::Biff::BiffF2<P, FF, GG>>
    : Bitraversable1Defaults<::Data::Bifunctor::Biff::BiffF2<P, FF, GG>> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const ::Data::Bifunctor::Biff::Biff<P, FF, GG, A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    auto r = Bitraversable1<P>::template bitraverse1<F>(
        [&u](const Ap<FF, A>& fa) { return Traversable1<FF>::template traverse1<F>(u, fa); },
        [&v](const Ap<GG, B>& gb) { return Traversable1<GG>::template traverse1<F>(v, gb); }, x.runBiff);
    return platform::Functor<F>::fmap(
        [](const platform::Ap2<P, Ap<FF, C>, Ap<GG, D>>& y) { return ::Data::Bifunctor::Biff::Biff<P, FF, GG, C, D>{y}; }, r);
  }
};
/// f's traversal with p's bitraverse1 u v as its element function.
template <class FF, class P>
struct Bitraversable1<::Data::Bifunctor::Tannen::TannenF2<FF, P>>
    : Bitraversable1Defaults<::Data::Bifunctor::Tannen::TannenF2<FF, P>> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const ::Data::Bifunctor::Tannen::Tannen<FF, P, A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    auto r = Traversable1<FF>::template traverse1<F>(
        [&u, &v](const platform::Ap2<P, A, B>& p) { return Bitraversable1<P>::template bitraverse1<F>(u, v, p); },
        x.runTannen);
    return platform::Functor<F>::fmap(
        [](const Ap<FF, platform::Ap2<P, C, D>>& y) { return ::Data::Bifunctor::Tannen::Tannen<FF, P, C, D>{y}; }, r);
  }
};

/// p's traversal with the two functions exchanged: p's order of parts decides.
template <class P>
struct Bitraversable1<::Data::Bifunctor::Flip::FlipF2<P>> : Bitraversable1Defaults<::Data::Bifunctor::Flip::FlipF2<P>> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const ::Data::Bifunctor::Flip::Flip<P, A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    return platform::Functor<F>::fmap([](const platform::Ap2<P, D, C>& y) { return ::Data::Bifunctor::Flip::Flip<P, C, D>{y}; },
                                      Bitraversable1<P>::template bitraverse1<F>(v, u, x.runFlip));
  }
};
template <class P>
struct Bitraversable1<::Data::Bifunctor::Wrapped::WrappedF2<P>>
    : Bitraversable1Defaults<::Data::Bifunctor::Wrapped::WrappedF2<P>> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&& v, const ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Res1<V, B>;
    return platform::Functor<F>::fmap(
        [](const platform::Ap2<P, C, D>& y) { return ::Data::Bifunctor::Wrapped::WrappedBifunctor<P, C, D>{y}; },
        Bitraversable1<P>::template bitraverse1<F>(u, v, x.unwrapBifunctor));
  }
};
/// f's traversal with u; v is not used.
template <class FF>
struct Bitraversable1<::Data::Bifunctor::Clown::ClownF2<FF>> : Bitraversable1Defaults<::Data::Bifunctor::Clown::ClownF2<FF>> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&& u, V&&, const ::Data::Bifunctor::Clown::Clown<FF, A, B>& x) {
    using C = detail::Res1<U, A>;
    using D = detail::Phantom<V, B>;
    return platform::Functor<F>::fmap([](const Ap<FF, C>& y) { return ::Data::Bifunctor::Clown::Clown<FF, C, D>{y}; },
                                      Traversable1<FF>::template traverse1<F>(u, x.runClown));
  }
};
/// g's traversal with v; u is not used.
template <class GG>
struct Bitraversable1<::Data::Bifunctor::Joker::JokerF2<GG>> : Bitraversable1Defaults<::Data::Bifunctor::Joker::JokerF2<GG>> {
  template <class F, class U, class V, class A, class B>
  static auto bitraverse1(U&&, V&& v, const ::Data::Bifunctor::Joker::Joker<GG, A, B>& x) {
    using C = detail::Phantom<U, A>;
    using D = detail::Res1<V, B>;
    return platform::Functor<F>::fmap([](const Ap<GG, D>& y) { return ::Data::Bifunctor::Joker::Joker<GG, C, D>{y}; },
                                      Traversable1<GG>::template traverse1<F>(v, x.runJoker));
  }
};

/// Joker g a as a one-argument structure: g's traversal.
template <class GG, class A0>
struct Traversable1<::Data::Bifunctor::Joker::JokerF<GG, A0>> : Traversable1Defaults<::Data::Bifunctor::Joker::JokerF<GG, A0>> {
  template <class F, class G, class B>
  static auto traverse1(G&& g, const ::Data::Bifunctor::Joker::Joker<GG, A0, B>& x) {
    using D = detail::Elem<G, B>;
    return platform::Functor<F>::fmap([](const Ap<GG, D>& y) { return ::Data::Bifunctor::Joker::Joker<GG, A0, D>{y}; },
                                      Traversable1<GG>::template traverse1<F>(g, x.runJoker));
  }
};
/// Join p: p's bitraverse1 with g on both sides; sequence1 is p's own bisequence1.
template <class P>
struct Traversable1<::Data::Bifunctor::Join::JoinF<P>> {
  template <class F, class G, class A>
  static auto traverse1(G&& g, const ::Data::Bifunctor::Join::Join<P, A>& x) {
    using B = detail::Elem<G, A>;
    return platform::Functor<F>::fmap([](const platform::Ap2<P, B, B>& y) { return ::Data::Bifunctor::Join::Join<P, B>{y}; },
                                      Bitraversable1<P>::template bitraverse1<F>(g, g, x.runJoin));
  }
  template <class F, class X>
  static auto sequence1(const X& x) {
    using B = ArgOf<ArgOf<X>>;
    return platform::Functor<F>::fmap([](const platform::Ap2<P, B, B>& y) { return ::Data::Bifunctor::Join::Join<P, B>{y}; },
                                      Bitraversable1<P>::template bisequence1<F>(x.runJoin));
  }
};

}  // namespace Data::Semigroup::Traversable::Class
