// Control/Comonad/Instances.hpp — the comonad and comonad-application
// instances of the platform's types.
//
// Comonad: pairs (PairF<E>), Arg (ArgF<E>), functions from a monoid
// (FunctionF<M>), Identity, Tagged, IdentityT over a comonad, rose trees,
// NonEmpty, and the functor Sum of two comonads. ComonadApply: pairs over a
// semigroup, NonEmpty, functions from a monoid, Identity, trees, IdentityT
// over a ComonadApply.
//
//   Control::Comonad::extend([](const platform::NonEmpty<int>& s) { return 1 + s.tail.size(); },
//                            platform::NonEmpty<int>{1, {2, 3}});       // [3, 2, 1]
//
// NonEmpty's extend calls f once per position, on each suffix, longest
// first; the suffixes share the list's elements (NonEmpty::suffix), so
// extend and duplicate are linear. The tree's duplicate walks the tree with a work list (any depth).
// Thread-safety: all operations are pure.
#pragma once

#include <Control/Comonad/ComonadApply.hpp>

#include <platform/Arrow.hpp>
#include <platform/Tree.hpp>
#include <platform/Wrappers.hpp>
#include <platform/trans/IdentityT.hpp>

#include <functional>
#include <utility>
#include <vector>

namespace Control::Comonad {

// ---- pairs: the first component is an environment ---------------------------------------------

template <class E>
struct Comonad<platform::PairF<E>> : ComonadDefaults<platform::PairF<E>> {
  template <class A>
  static A extract(const std::pair<E, A>& p) {
    return p.second;
  }
  template <class A>
  static std::pair<E, std::pair<E, A>> duplicate(const std::pair<E, A>& p) {
    return {p.first, p};
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const std::pair<E, A>& p) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const std::pair<E, A>&>>;
    return std::pair<E, B>(p.first, f(p));
  }
};

template <class E>
struct ComonadApply<platform::PairF<E>, std::enable_if_t<platform::IsSemigroup<E>>>
    : ComonadApplyDefaults<platform::PairF<E>> {
  template <class F, class A>
  static auto zipApply(const std::pair<E, F>& f, const std::pair<E, A>& x) {
    using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
    return std::pair<E, B>(platform::Semigroup<E>::combine(f.first, x.first), f.second(x.second));
  }
  template <class A, class B>
  static std::pair<E, B> zipRight(const std::pair<E, A>& a, const std::pair<E, B>& b) {
    return {platform::Semigroup<E>::combine(a.first, b.first), b.second};
  }
  template <class A, class B>
  static std::pair<E, A> zipLeft(const std::pair<E, A>& a, const std::pair<E, B>& b) {
    return {platform::Semigroup<E>::combine(a.first, b.first), a.second};
  }
};

// ---- Arg: the key stays, the value is the focus ------------------------------------------------

template <class K>
struct Comonad<platform::ArgF<K>> : ComonadDefaults<platform::ArgF<K>> {
  template <class A>
  static A extract(const platform::Arg<K, A>& w) {
    return w.payload;
  }
  template <class A>
  static platform::Arg<K, platform::Arg<K, A>> duplicate(const platform::Arg<K, A>& w) {
    return {w.value, w};
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::Arg<K, A>& w) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const platform::Arg<K, A>&>>;
    return platform::Arg<K, B>{w.value, f(w)};
  }
};

// ---- functions from a monoid: the focus is at mempty -------------------------------------------

template <class M>
struct Comonad<platform::FunctionF<M>, std::enable_if_t<platform::IsMonoid<M>>>
    : ComonadDefaults<platform::FunctionF<M>> {
  template <class A>
  static A extract(const std::function<A(M)>& g) {
    return g(platform::Monoid<M>::mempty());
  }
  /// \m -> \x -> g (m <> x)
  template <class A>
  static auto duplicate(const std::function<A(M)>& g) {
    using G = std::function<A(M)>;
    return std::function<G(M)>([g](M m) {
      return G([g, m = std::move(m)](M x) { return g(platform::Monoid<M>::mappend(m, x)); });
    });
  }
  /// \m -> f (\x -> g (m <> x))
  template <class Fn, class A>
  static auto extend(Fn&& f, const std::function<A(M)>& g) {
    using G = std::function<A(M)>;
    using B = std::decay_t<std::invoke_result_t<Fn&, const G&>>;
    return std::function<B(M)>([f = std::decay_t<Fn>(f), g](M m) {
      return f(G([g, m = std::move(m)](M x) { return g(platform::Monoid<M>::mappend(m, x)); }));
    });
  }
};

template <class M>
struct ComonadApply<platform::FunctionF<M>, std::enable_if_t<platform::IsMonoid<M>>>
    : ComonadApplyDefaults<platform::FunctionF<M>> {
  template <class F, class A>
  static auto zipApply(const std::function<F(M)>& f, const std::function<A(M)>& x) {
    return platform::Applicative<platform::FunctionF<M>>::apply(f, x);
  }
  template <class A, class B>
  static auto zipRight(const std::function<A(M)>& a, const std::function<B(M)>& b) {
    return platform::Applicative<platform::FunctionF<M>>::then(a, b);
  }
  template <class A, class B>
  static auto zipLeft(const std::function<A(M)>& a, const std::function<B(M)>& b) {
    return platform::Applicative<platform::FunctionF<M>>::keepLeft(a, b);
  }
};

// ---- Identity and Tagged: one position ---------------------------------------------------------

template <>
struct Comonad<platform::IdentityF> : ComonadDefaults<platform::IdentityF> {
  template <class A>
  static A extract(const platform::Identity<A>& w) {
    return w.runIdentity;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::Identity<A>& w) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const platform::Identity<A>&>>;
    return platform::Identity<B>{f(w)};
  }
};

template <>
struct ComonadApply<platform::IdentityF> : ComonadApplyDefaults<platform::IdentityF> {
  template <class A, class B>
  static platform::Identity<B> zipRight(const platform::Identity<A>&, const platform::Identity<B>& b) {
    return b;
  }
  template <class A, class B>
  static platform::Identity<A> zipLeft(const platform::Identity<A>& a, const platform::Identity<B>&) {
    return a;
  }
};

template <class S>
struct Comonad<platform::TaggedF<S>> : ComonadDefaults<platform::TaggedF<S>> {
  template <class A>
  static A extract(const platform::Tagged<S, A>& w) {
    return w.unTagged;
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::Tagged<S, A>& w) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const platform::Tagged<S, A>&>>;
    return platform::Tagged<S, B>{f(w)};
  }
};

template <>
struct OnePosition<platform::IdentityF> : std::true_type {};
template <class S>
struct OnePosition<platform::TaggedF<S>> : std::true_type {};
template <class M>
struct OnePosition<platform::IdentityTF<M>, std::enable_if_t<OnePosition<M>::value>> : std::true_type {};

// ---- IdentityT over a comonad -------------------------------------------------------------------

template <class M>
struct Comonad<platform::IdentityTF<M>, std::enable_if_t<IsComonad<M>>>
    : ComonadDefaults<platform::IdentityTF<M>> {
  template <class A>
  static A extract(const platform::IdentityT<M, A>& w) {
    return Comonad<M>::extract(w.runIdentityT);
  }
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::IdentityT<M, A>& w) {
    auto r = Comonad<M>::extend(
        [f = std::decay_t<Fn>(f)](const Ap<M, A>& y) { return f(platform::IdentityT<M, A>{y}); }, w.runIdentityT);
    return platform::IdentityT<M, ArgOf<decltype(r)>>{std::move(r)};
  }
};

/// Zips the wrapped values with M's `<@>`; `@>` and `<@` are the class
/// defaults over M's fmap and `<@>` (not M's own `@>` and `<@`).
template <class M>
struct ComonadApply<platform::IdentityTF<M>, std::enable_if_t<IsComonadApply<M>>>
    : ComonadApplyDefaults<platform::IdentityTF<M>> {
  template <class F, class A>
  static auto zipApply(const platform::IdentityT<M, F>& f, const platform::IdentityT<M, A>& x) {
    auto r = ComonadApply<M>::zipApply(f.runIdentityT, x.runIdentityT);
    return platform::IdentityT<M, ArgOf<decltype(r)>>{std::move(r)};
  }
};

// ---- rose trees: every node refocused ----------------------------------------------------------

template <>
struct Comonad<platform::TreeF> : ComonadDefaults<platform::TreeF> {
  template <class A>
  static A extract(const platform::Tree<A>& t) {
    return t.rootLabel();
  }
  /// Node t (map duplicate children), built bottom-up from a work list.
  template <class A>
  static platform::Tree<platform::Tree<A>> duplicate(const platform::Tree<A>& t) {
    using T = platform::Tree<A>;
    using TT = platform::Tree<T>;
    struct Frame {
      const T* node;
      std::size_t next;
      std::vector<TT> kids;
    };
    std::vector<Frame> stack;
    stack.push_back({&t, 0, {}});
    for (;;) {
      Frame& f = stack.back();
      if (f.next < f.node->subForest().size()) {
        const T* c = &f.node->subForest()[f.next++];
        stack.push_back({c, 0, {}});
        continue;
      }
      TT built = TT::node(*f.node, std::move(f.kids));
      stack.pop_back();
      if (stack.empty()) return built;
      stack.back().kids.push_back(std::move(built));
    }
  }
};

template <>
struct ComonadApply<platform::TreeF> : ComonadApplyDefaults<platform::TreeF> {
  template <class A, class B>
  static auto zipRight(const platform::Tree<A>& a, const platform::Tree<B>& b) {
    return platform::Applicative<platform::TreeF>::then(a, b);
  }
  template <class A, class B>
  static auto zipLeft(const platform::Tree<A>& a, const platform::Tree<B>& b) {
    return platform::Applicative<platform::TreeF>::keepLeft(a, b);
  }
};

// ---- NonEmpty: the suffixes, longest first ------------------------------------------------------

template <>
struct Comonad<platform::NonEmptyF> : ComonadDefaults<platform::NonEmptyF> {
  template <class A>
  static A extract(const platform::NonEmpty<A>& w) {
    return w.head;
  }
  /// [f [x1..xn], f [x2..xn], ..., f [xn]]: one call of f per position, in order.
  template <class Fn, class A>
  static auto extend(Fn&& f, const platform::NonEmpty<A>& w) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const platform::NonEmpty<A>&>>;
    platform::NonEmpty<B> out{f(w), {}};
    out.tail.reserve(w.tail.size());
    // The suffixes share one array: w's, or one copy of it where w's tail
    // lent out a writable reference (then its own alone).
    const platform::NonEmpty<A> whole = w;
    for (std::size_t i = 1; i < whole.size(); ++i) out.tail.push_back(f(whole.suffix(i)));
    return out;
  }
};

/// fs <@> xs: every f of fs, in order, on every x of xs (the monad's bind).
template <>
struct ComonadApply<platform::NonEmptyF> : ComonadApplyDefaults<platform::NonEmptyF> {
  template <class F, class A>
  static auto zipApply(const platform::NonEmpty<F>& fs, const platform::NonEmpty<A>& xs) {
    using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
    std::vector<B> all;
    all.reserve((fs.tail.size() + 1) * (xs.tail.size() + 1));
    auto each = [&](const F& f) {
      all.push_back(f(xs.head));
      for (const A& x : xs.tail) all.push_back(f(x));
    };
    each(fs.head);
    for (const F& f : fs.tail) each(f);
    B head = std::move(all.front());
    all.erase(all.begin());
    return platform::NonEmpty<B>{std::move(head), std::move(all)};
  }
};

// ---- the functor sum of two comonads: the branch is kept ----------------------------------------

template <class F, class G>
struct Comonad<platform::functor::SumF<F, G>, std::enable_if_t<IsComonad<F> && IsComonad<G>>>
    : ComonadDefaults<platform::functor::SumF<F, G>> {
  template <class A>
  static A extract(const platform::functor::Sum<F, G, A>& s) {
    return s.isLeft() ? Comonad<F>::extract(s.left()) : Comonad<G>::extract(s.right());
  }
  template <class K, class A>
  static auto extend(K&& k, const platform::functor::Sum<F, G, A>& s) {
    using S = platform::functor::Sum<F, G, A>;
    using B = std::decay_t<std::invoke_result_t<K&, const S&>>;
    using R = platform::functor::Sum<F, G, B>;
    if (s.isLeft())
      return R::InL(Comonad<F>::extend([k = std::decay_t<K>(k)](const Ap<F, A>& y) { return k(S::InL(y)); }, s.left()));
    return R::InR(Comonad<G>::extend([k = std::decay_t<K>(k)](const Ap<G, A>& z) { return k(S::InR(z)); }, s.right()));
  }
};

}  // namespace Control::Comonad
