// platform/SomeMany.hpp — `some` and `many` (one or more, zero or more
// results) of an applicative with a choice, and the application with a
// deferred operand they are built on.
//
//   using namespace platform;
//   some(std::optional<int>());                       // Nothing
//   many(std::optional<int>());                       // Just []
//   using Parser = StateT<std::string, MaybeF, char>;
//   runStateT(many(digit), std::string("123ab"));     // Just ("123", "ab"), digit a Parser
//
// The knot. `some v` is `(:) <$> v <*> many v` and `many v` is
// `some v <|> pure []`: two deferred cells (platform::Lazy) that refer to
// each other through weak edges. `<*>` takes the many-cell unforced, through
// `DeferredApply<P>`: a monad binds the left operand first and forces the
// cell only in the continuation, so Nothing, a Left, an empty list decide
// without it; a wrapper passes the cell on to its payload's own deferred
// application (Backwards as its payload's left operand); any other
// applicative forces it. The knot ends where v fails; on a value that never
// fails a cell demands itself, and platform::Error "<<loop>>" is raised.
//
// Values that run later. In a monad whose bind waits until the value runs
// (functions of an input: ReaderT, StateT, RWST, the continuation-passing
// writer and RWST, IO, and the transformers over them), the knot would close
// once per repetition at run time, one C++ frame deeper each time. There
// `many v` is the monad's loop, in constant stack: run v; after a result go
// on from where it left, after a failure (the choice's second operand)
// finish with the results so far. The results, their order and the effects
// are the knot's; a v that never fails keeps running. `some v` is
// `(:) <$> v <*>` that loop.
//
// Which of the two a monad takes is decided by its type where that tells
// (`BindTimingOf`, platform/Classes.hpp), so only that one is compiled; for
// other monads a probe at run time chooses.
//
// `detail::someMany<F, P>(v, wantSome, choose)` is the one definition, for
// the platform's Alternative (here) and for other choice classes: F's fmap,
// P's pure, `<*>` and loop, and `choose` the choice, of two deferred
// operands (the Alternative's `<|>` forces both, left first) or of two
// computed ones.
//
// Thread-safety: all operations are pure; the values built are immutable.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Foldable.hpp>
#include <platform/Lazy.hpp>
#include <platform/Node.hpp>
#include <platform/Wrappers.hpp>
#include <platform/combinators/Alt.hpp>
#include <platform/combinators/Backwards.hpp>
#include <platform/combinators/Compose.hpp>
#include <platform/combinators/Lift.hpp>
#include <platform/combinators/Product.hpp>
#include <platform/combinators/Reverse.hpp>
#include <platform/combinators/ZipList.hpp>
#include <platform/trans/IdentityT.hpp>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

/// F's liftA2 with one operand deferred: `liftRight(f, x, ly)` and
/// `liftLeft(f, lx, y)` give `liftA2(f, x, y)`, forcing the deferred operand
/// only where F needs it. An instance gives both; the mixin's defaults bind
/// (a monad whose bind runs at once) or force.
template <class F, class = void>
struct DeferredApply;

namespace detail {
/// Whether F's bind leaves its continuation for the value's run: probed once per F.
/// `bindTiming<F>()` is what F's type tells (platform/Classes.hpp), Unknown where the
/// probe decides.
template <class F>
bool bindsLater() {
  static const bool later = [] {
    bool called = false;
    auto r = Monad<F>::bind(Applicative<F>::pure(unit), [&called](const Unit&) {
      called = true;
      return Applicative<F>::pure(unit);
    });
    static_cast<void>(r);
    return !called;
  }();
  return later;
}
template <class F>
constexpr BindTiming bindTiming() {
  if constexpr (IsMonad<F>)
    return BindTimingOf<F>::value;
  else
    return BindTiming::Unknown;
}
/// f with its left or right argument fixed.
template <class Fn, class A>
struct WithLeft {
  Fn f;
  A a;
  template <class C>
  auto operator()(const C& c) const {
    return f(a, c);
  }
};
template <class Fn>
struct Flipped {
  Fn f;
  template <class C, class A>
  auto operator()(const C& c, const A& a) const {
    return f(a, c);
  }
};
/// A deferred operand seen through `get` (a wrapper's payload, a component).
template <class Y, class Get>
auto deferredPart(const Lazy<Y>& ly, Get get) {
  using Z = std::decay_t<decltype(get(ly.force()))>;
  return Lazy<Z>::defer([ly, get] { return Z(get(ly.force())); });
}
}  // namespace detail

template <class F>
struct DeferredApplyDefaults {
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    using R = decltype(Applicative<F>::liftA2(f, x, ly.force()));
    constexpr BindTiming timing = detail::bindTiming<F>();
    if constexpr (timing == BindTiming::AtOnce) {
      return R(bindFirst(f, x, ly));
    } else {
      if constexpr (timing == BindTiming::Unknown && IsMonad<F>) {
        if (!detail::bindsLater<F>()) return R(bindFirst(f, x, ly));
      }
      return R(Applicative<F>::liftA2(f, x, ly.force()));
    }
  }
  /// x's value first, the deferred operand forced only in the continuation.
  template <class Fn, class X, class Y>
  static auto bindFirst(const Fn& f, const X& x, const Lazy<Y>& ly) {
    return Monad<F>::bind(x, [f, ly](const ArgOf<X>& a) {
      return Functor<F>::fmap(detail::WithLeft<Fn, ArgOf<X>>{f, a}, ly.force());
    });
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    return Applicative<F>::liftA2(f, lx.force(), y);
  }
  /// `<*>` with the argument deferred.
  template <class FF, class Y>
  static auto apply(const FF& ff, const Lazy<Y>& ly) {
    return DeferredApply<F>::liftRight([](const auto& g, const auto& a) { return g(a); }, ff, ly);
  }
};
template <class F, class>
struct DeferredApply : DeferredApplyDefaults<F> {};

/// An absent value on the other side decides without the deferred operand.
template <>
struct DeferredApply<MaybeF> : DeferredApplyDefaults<MaybeF> {
  template <class Fn, class X, class C>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const std::optional<C>& y) {
    using R = decltype(Applicative<MaybeF>::liftA2(f, lx.force(), y));
    return y ? Applicative<MaybeF>::liftA2(f, lx.force(), y) : R();
  }
};
template <>
struct DeferredApply<ListF> : DeferredApplyDefaults<ListF> {
  template <class Fn, class X, class C>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const std::vector<C>& y) {
    using R = decltype(Applicative<ListF>::liftA2(f, lx.force(), y));
    return y.empty() ? R() : Applicative<ListF>::liftA2(f, lx.force(), y);
  }
};
template <class Tag>
  requires std::is_same_v<Tag, FirstMF> || std::is_same_v<Tag, LastMF>
struct DeferredApply<Tag> : DeferredApplyDefaults<Tag> {
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    using R = decltype(Applicative<Tag>::liftA2(f, lx.force(), y));
    return detail::fieldOf(y) ? Applicative<Tag>::liftA2(f, lx.force(), y) : R{};
  }
};

/// A finite empty list on the other side ends the zip without the deferred operand.
template <>
struct DeferredApply<ZipListF> : DeferredApplyDefaults<ZipListF> {
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    using R = decltype(Applicative<ZipListF>::liftA2(f, x, ly.force()));
    return x.getZipList.empty() && !x.forever ? R{} : Applicative<ZipListF>::liftA2(f, x, ly.force());
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    using R = decltype(Applicative<ZipListF>::liftA2(f, lx.force(), y));
    return y.getZipList.empty() && !y.forever ? R{} : Applicative<ZipListF>::liftA2(f, lx.force(), y);
  }
};

/// IdentityT, Reverse and the monoid Alt: the payload's deferred application, in the same order.
template <class W>
  requires(std::is_same_v<W, IdentityTF<detail::PayloadOf<W>>> || std::is_same_v<W, ReverseF<detail::PayloadOf<W>>> ||
           std::is_same_v<W, AltF<detail::PayloadOf<W>>>) &&
          IsApplicative<W>
struct DeferredApply<W> : DeferredApplyDefaults<W> {
  using In = DeferredApply<detail::PayloadOf<W>>;
  using Wr = detail::WrapperOf<W>;
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    auto r = In::liftRight(f, Wr::unwrap(x), detail::deferredPart(ly, [](const Y& y) { return Wr::unwrap(y); }));
    return Wr::template wrap<ArgOf<decltype(r)>>(std::move(r));
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    auto r = In::liftLeft(f, detail::deferredPart(lx, [](const X& x) { return Wr::unwrap(x); }), Wr::unwrap(y));
    return Wr::template wrap<ArgOf<decltype(r)>>(std::move(r));
  }
};
/// The payload's deferred application with the operands exchanged (the right one's effects first).
template <class F>
  requires IsApplicative<F>
struct DeferredApply<BackwardsF<F>> : DeferredApplyDefaults<BackwardsF<F>> {
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    auto r = DeferredApply<F>::liftLeft(detail::Flipped<Fn>{f}, detail::deferredPart(ly, [](const Y& y) { return y.forwards; }),
                                        x.forwards);
    return Backwards<F, ArgOf<decltype(r)>>{std::move(r)};
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    auto r = DeferredApply<F>::liftRight(detail::Flipped<Fn>{f}, y.forwards,
                                         detail::deferredPart(lx, [](const X& x) { return x.forwards; }));
    return Backwards<F, ArgOf<decltype(r)>>{std::move(r)};
  }
};
/// The outer functor's deferred application; the inner values combine as usual.
template <class F, class G>
  requires IsApplicative<F> && IsApplicative<G>
struct DeferredApply<ComposeF<F, G>> : DeferredApplyDefaults<ComposeF<F, G>> {
  template <class Fn>
  struct Inner {
    Fn f;
    template <class GA, class GC>
    auto operator()(const GA& ga, const GC& gc) const {
      return Applicative<G>::liftA2(f, ga, gc);
    }
  };
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    auto r = DeferredApply<F>::liftRight(Inner<Fn>{f}, x.getCompose, detail::deferredPart(ly, [](const Y& y) { return y.getCompose; }));
    return Compose<F, G, ArgOf<ArgOf<decltype(r)>>>{std::move(r)};
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    auto r = DeferredApply<F>::liftLeft(Inner<Fn>{f}, detail::deferredPart(lx, [](const X& x) { return x.getCompose; }), y.getCompose);
    return Compose<F, G, ArgOf<ArgOf<decltype(r)>>>{std::move(r)};
  }
};
/// Beside an Other the result is an Other whatever the deferred operand is:
/// F's deferred application, a Pure operand taken as F's pure.
template <class F>
  requires IsApplicative<F>
struct DeferredApply<LiftF<F>> : DeferredApplyDefaults<LiftF<F>> {
  template <class Y>
  static auto lowered(const Lazy<Y>& ly) {
    return detail::deferredPart(ly, [](const Y& y) { return y.isPure() ? Applicative<F>::pure(y.pureValue()) : y.other(); });
  }
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    using R = decltype(Applicative<LiftF<F>>::liftA2(f, x, ly.force()));
    if (x.isPure()) return Applicative<LiftF<F>>::liftA2(f, x, ly.force());
    return R::Other(DeferredApply<F>::liftRight(f, x.other(), lowered(ly)));
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    using R = decltype(Applicative<LiftF<F>>::liftA2(f, lx.force(), y));
    if (y.isPure()) return Applicative<LiftF<F>>::liftA2(f, lx.force(), y);
    return R::Other(DeferredApply<F>::liftLeft(f, lowered(lx), y.other()));
  }
};
/// Each component's deferred application on its part of the operand.
template <class F, class G>
  requires IsApplicative<F> && IsApplicative<G>
struct DeferredApply<functor::ProductF<F, G>> : DeferredApplyDefaults<functor::ProductF<F, G>> {
  template <class Fn, class X, class Y>
  static auto liftRight(const Fn& f, const X& x, const Lazy<Y>& ly) {
    auto a = DeferredApply<F>::liftRight(f, x.first, detail::deferredPart(ly, [](const Y& y) { return y.first; }));
    auto b = DeferredApply<G>::liftRight(f, x.second, detail::deferredPart(ly, [](const Y& y) { return y.second; }));
    return functor::Product<F, G, ArgOf<decltype(a)>>{std::move(a), std::move(b)};
  }
  template <class Fn, class X, class Y>
  static auto liftLeft(const Fn& f, const Lazy<X>& lx, const Y& y) {
    auto a = DeferredApply<F>::liftLeft(f, detail::deferredPart(lx, [](const X& x) { return x.first; }), y.first);
    auto b = DeferredApply<G>::liftLeft(f, detail::deferredPart(lx, [](const X& x) { return x.second; }), y.second);
    return functor::Product<F, G, ArgOf<decltype(a)>>{std::move(a), std::move(b)};
  }
};

namespace detail {
/// x : xs, as a plain assignable function object.
template <class A>
struct PrependTo {
  A x;
  std::vector<A> operator()(const std::vector<A>& xs) const {
    std::vector<A> out;
    out.reserve(xs.size() + 1);
    out.push_back(x);
    out.insert(out.end(), xs.begin(), xs.end());
    return out;
  }
};
struct Prepend {
  template <class A>
  PrependTo<A> operator()(const A& x) const {
    return {x};
  }
};

/// many v as P's loop: v, then again from where it left, until the choice takes the end.
template <class F, class P, class X, class Choose>
auto manyByLoop(const X& v, const Choose& choose) {
  using A = ArgOf<X>;
  using Acc = std::pair<std::size_t, Ref<const Cons<A>>>;  // the results so far, the last first
  using St = Step<Acc, Acc>;
  using L = Ap<F, St>;
  auto step = [v, choose](const Acc& acc) {
    const L more = Functor<F>::fmap(
        [acc](const A& a) { return St(Left(Acc(acc.first + 1, makeRef<const Cons<A>>(a, acc.second)))); }, v);
    return L(choose.values(more, L(Applicative<P>::pure(St(Right(acc))))));
  };
  return Functor<F>::fmap([](const Acc& acc) { return consToVector(acc.second, acc.first); },
                          Monad<P>::loop(step, Acc(0, nullptr)));
}

/// The knot of some and many: two deferred cells that refer to each other
/// through weak edges (this call's handle keeps both alive while one is forced).
template <class P, class L, class Conses, class Choose>
L tieSomeMany(const Conses& conses, const Choose& choose, bool wantSome) {
  struct Cells {
    std::optional<Lazy<L>> some, many;
  };
  auto cells = std::make_shared<Cells>();
  std::weak_ptr<const Cells> weak = cells;
  const Lazy<L> none(L(Applicative<P>::pure(ArgOf<L>{})));
  cells->some = Lazy<L>::defer([weak, conses] { return L(DeferredApply<P>::apply(conses, *weak.lock()->many)); });
  cells->many = Lazy<L>::defer([weak, none, choose] { return L(choose(*weak.lock()->some, none)); });
  return L(wantSome ? cells->some->force() : cells->many->force());
}

/// many v as P's loop; some v its results after one of v's.
template <class F, class P, class L, class X, class Conses, class Choose>
L someManyByLoop(const X& v, const Conses& conses, const Choose& choose, bool wantSome) {
  L many(manyByLoop<F, P>(v, choose));
  return wantSome ? L(Applicative<P>::apply(conses, many)) : many;
}

/// some (wantSome) or many of v: F's fmap, P's pure, `<*>` and loop,
/// `choose(la, lb)` the choice of two deferred operands and
/// `choose.values(a, b)` that of two computed ones (the same choice).
template <class F, class P, class X, class Choose>
auto someMany(const X& v, bool wantSome, const Choose& choose) {
  using L = Ap<F, std::vector<ArgOf<X>>>;
  const auto conses = Functor<F>::fmap(Prepend{}, v);
  constexpr BindTiming timing = bindTiming<P>();
  if constexpr (timing == BindTiming::Later) {
    return someManyByLoop<F, P, L>(v, conses, choose, wantSome);
  } else {
    if constexpr (timing == BindTiming::Unknown && IsMonad<P>) {
      if (bindsLater<P>()) return someManyByLoop<F, P, L>(v, conses, choose, wantSome);
    }
    return tieSomeMany<P, L>(conses, choose, wantSome);
  }
}

/// The Alternative's choice of two deferred operands: both forced, left first.
template <class F>
struct AlternativeChoice {
  template <class X>
  X operator()(const Lazy<X>& a, const Lazy<X>& b) const {
    const X& x = a.force();
    return Alternative<F>::alt(x, b.force());
  }
  template <class X>
  X values(const X& a, const X& b) const {
    return Alternative<F>::alt(a, b);
  }
};
}  // namespace detail

/// One or more results of v: `(:) <$> v <*> many v`.
template <class X>
  requires IsAlternative<TyCon<X>>
auto some(const X& v) {
  return detail::someMany<TyCon<X>, TyCon<X>>(v, true, detail::AlternativeChoice<TyCon<X>>{});
}
/// Zero or more results of v: `some v <|> pure []`.
template <class X>
  requires IsAlternative<TyCon<X>>
auto many(const X& v) {
  return detail::someMany<TyCon<X>, TyCon<X>>(v, false, detail::AlternativeChoice<TyCon<X>>{});
}

}  // namespace platform
