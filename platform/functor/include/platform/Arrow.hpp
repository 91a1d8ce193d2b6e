// platform/Arrow.hpp — functions as a functor, applicative and monad (the
// reader: every action reads one shared argument), and the category and
// arrow classes (Category, Arrow, ArrowApply, ArrowChoice, ArrowLoop,
// ArrowZero, ArrowPlus) for functions and Kleisli arrows.
//
// A function value is a `std::function<B(A)>`; its one-argument tag is
// `FunctionF<A>` (fixed argument), its two-argument tag `FunctionA`. A
// Kleisli arrow `Kleisli<M, A, B>` wraps a function from A to M<B> for a
// monad tag M; its tag is `KleisliA<M>`.
//
//   auto f = platform::fmap([](int x) { return x + 1; }, std::function<int(int)>([](int x) { return x * 2; }));
//   f(5);                                                              // 11
//   auto g = platform::fanout(std::function<int(int)>(inc), std::function<bool(int)>(isEven));
//   g(3);                                                              // (4, false)
//   auto h = platform::loop(std::function<std::pair<int, platform::Lazy<int>>(std::pair<int, platform::Lazy<int>>)>(
//       [](auto p) { return std::pair(p.first + 1, p.second); }));
//   h(1);                                                              // 2
//
// The class methods (word names for the operators, docs/names.md):
//   Category:    id<A>(), compose(g, f) (`.`, g after f); free andThen(f, g) (`>>>`)
//   Arrow:       arr(h), first<D>(a), second<D>(a), split(f, g) (`***`), fanout(f, g) (`&&&`)
//   ArrowChoice: left<D>(a), right<D>(a), choose(f, g) (`+++`), fanin(f, g) (`|||`)
//   ArrowApply:  app<B, C>()       ArrowLoop: loop(a)
//   ArrowZero:   zeroArrow<A, B>() ArrowPlus: plusA(f, g) (`<+>`)
// The type of the component an arrow passes through untouched (D) is given,
// as C++ needs it for the result type. `ArrowDefaults` gives second, split
// and fanout from arr and first (and first from split); `ArrowChoiceDefaults`
// gives right, choose and fanin from left (and left from choose), as the
// served language's class defaults do.
//
// ArrowLoop feeds the second output component back as the second input,
// through a `platform::Lazy` cell: the arrow's second components are
// `Lazy<D>`. Forcing the fed-back value while the arrow still computes it
// raises platform::Error "<<loop>>" (no hang).
//
// Thread-safety: arrows are immutable values; running one from several
// threads is safe when the functions inside are.
#pragma once

#include <platform/Bifunctor.hpp>
#include <platform/Lazy.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// ---- tags --------------------------------------------------------------------------------

/// Functions from A, a one-argument constructor in their result.
template <class A>
struct FunctionF {
  template <class B>
  using ap = std::function<B(A)>;
};
/// Functions as a two-argument constructor (argument, result).
struct FunctionA {
  template <class A, class B>
  using ap2 = std::function<B(A)>;
};

/// A function from A to an action M<B> of the monad with tag M.
template <class M, class A, class B>
struct Kleisli {
  std::function<Ap<M, B>(A)> runKleisli;
  Ap<M, B> operator()(const A& a) const { return runKleisli(a); }
};
template <class M>
struct KleisliA {
  template <class A, class B>
  using ap2 = Kleisli<M, A, B>;
};

template <class A, class B>
struct TyConOf<std::function<B(A)>> {
  using type = FunctionF<A>;
  using arg = B;
};
template <class A, class B>
struct TyCon2Of<std::function<B(A)>> {
  using type = FunctionA;
  using first = A;
  using second = B;
};
template <class M, class A, class B>
struct TyCon2Of<Kleisli<M, A, B>> {
  using type = KleisliA<M>;
  using first = A;
  using second = B;
};

template <class X>
using SourceOf = typename TyCon2Of<std::remove_cvref_t<X>>::first;
template <class X>
using TargetOf = typename TyCon2Of<std::remove_cvref_t<X>>::second;

// ---- functions as a functor, applicative and monad: the shared argument --------------------------

template <class R>
struct Functor<FunctionF<R>> : FunctorDefaults<FunctionF<R>> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const std::function<A(R)>& g) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&>>;
    return std::function<B(R)>([f = std::decay_t<Fn>(f), g](R r) { return f(g(std::move(r))); });
  }
};
template <class R>
struct Applicative<FunctionF<R>> : ApplicativeDefaults<FunctionF<R>> {
  template <class A>
  static std::function<A(R)> pure(A a) {
    return [a = std::move(a)](R) { return a; };
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const std::function<A(R)>& x, const std::function<C(R)>& y) {
    using B = std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>;
    return std::function<B(R)>([f = std::decay_t<Fn>(f), x, y](R r) {
      A a = x(r);  // the first action reads first
      return f(a, y(std::move(r)));
    });
  }
};
template <class R>
struct Monad<FunctionF<R>> : MonadDefaults<FunctionF<R>> {
  template <class A, class K>
  static auto bind(const std::function<A(R)>& m, K&& k) {
    using Res = std::decay_t<std::invoke_result_t<K&, const A&>>;  // std::function<B(R)>
    return Res([m, k = std::decay_t<K>(k)](R r) { return k(m(r))(r); });
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using Res = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;  // std::function<Step<A, B>(R)>
    using B = std::decay_t<decltype(std::declval<std::invoke_result_t<Res&, R>>().right())>;
    return std::function<B(R)>([step = std::decay_t<StepFn>(step), a](R r) {
      A cur = a;
      for (;;) {
        auto s = step(cur)(r);
        if (s.isRight()) return B(std::move(s.right()));
        cur = std::move(s.left());
      }
    });
  }
};

// ---- the classes ------------------------------------------------------------------------------------

template <class C, class = void>
struct Category;
template <class C, class = void>
struct Arrow;
template <class C, class = void>
struct ArrowApply;
template <class C, class = void>
struct ArrowChoice;
template <class C, class = void>
struct ArrowLoop;
template <class C, class = void>
struct ArrowZero;
template <class C, class = void>
struct ArrowPlus;

namespace detail {
struct ProbeC {};
}  // namespace detail

template <class C>
concept IsCategory = requires(const Ap2<C, detail::ProbeA, detail::ProbeB>& f,
                              const Ap2<C, detail::ProbeB, detail::ProbeC>& g) {
  { Category<C>::template id<detail::ProbeA>() } -> std::same_as<Ap2<C, detail::ProbeA, detail::ProbeA>>;
  { Category<C>::compose(g, f) } -> std::same_as<Ap2<C, detail::ProbeA, detail::ProbeC>>;
};
template <class C>
concept IsArrow = IsCategory<C> && requires(const Ap2<C, detail::ProbeA, detail::ProbeB>& f, detail::ProbeFn h) {
  { Arrow<C>::arr(h) } -> std::same_as<Ap2<C, detail::ProbeA, detail::ProbeB>>;
  {
    Arrow<C>::template first<detail::ProbeC>(f)
  } -> std::same_as<Ap2<C, std::pair<detail::ProbeA, detail::ProbeC>, std::pair<detail::ProbeB, detail::ProbeC>>>;
  {
    Arrow<C>::template second<detail::ProbeC>(f)
  } -> std::same_as<Ap2<C, std::pair<detail::ProbeC, detail::ProbeA>, std::pair<detail::ProbeC, detail::ProbeB>>>;
  { Arrow<C>::split(f, f) } -> std::same_as<Ap2<C, std::pair<detail::ProbeA, detail::ProbeA>, std::pair<detail::ProbeB, detail::ProbeB>>>;
  { Arrow<C>::fanout(f, f) } -> std::same_as<Ap2<C, detail::ProbeA, std::pair<detail::ProbeB, detail::ProbeB>>>;
};
template <class C>
concept IsArrowChoice = IsArrow<C> && requires(const Ap2<C, detail::ProbeA, detail::ProbeB>& f) {
  {
    ArrowChoice<C>::template left<detail::ProbeC>(f)
  } -> std::same_as<Ap2<C, Either<detail::ProbeA, detail::ProbeC>, Either<detail::ProbeB, detail::ProbeC>>>;
  {
    ArrowChoice<C>::template right<detail::ProbeC>(f)
  } -> std::same_as<Ap2<C, Either<detail::ProbeC, detail::ProbeA>, Either<detail::ProbeC, detail::ProbeB>>>;
  { ArrowChoice<C>::choose(f, f) } -> std::same_as<Ap2<C, Either<detail::ProbeA, detail::ProbeA>, Either<detail::ProbeB, detail::ProbeB>>>;
  { ArrowChoice<C>::fanin(f, f) } -> std::same_as<Ap2<C, Either<detail::ProbeA, detail::ProbeA>, detail::ProbeB>>;
};
template <class C>
concept IsArrowApply = IsArrow<C> && requires {
  {
    ArrowApply<C>::template app<detail::ProbeA, detail::ProbeB>()
  } -> std::same_as<Ap2<C, std::pair<Ap2<C, detail::ProbeA, detail::ProbeB>, detail::ProbeA>, detail::ProbeB>>;
};
template <class C>
concept IsArrowLoop =
    IsArrow<C> && requires(const Ap2<C, std::pair<detail::ProbeA, Lazy<detail::ProbeC>>, std::pair<detail::ProbeB, Lazy<detail::ProbeC>>>& f) {
      { ArrowLoop<C>::loop(f) } -> std::same_as<Ap2<C, detail::ProbeA, detail::ProbeB>>;
    };
template <class C>
concept IsArrowZero = IsArrow<C> && requires {
  { ArrowZero<C>::template zeroArrow<detail::ProbeA, detail::ProbeB>() } -> std::same_as<Ap2<C, detail::ProbeA, detail::ProbeB>>;
};
template <class C>
concept IsArrowPlus = IsArrowZero<C> && requires(const Ap2<C, detail::ProbeA, detail::ProbeB>& f) {
  { ArrowPlus<C>::plusA(f, f) } -> std::same_as<Ap2<C, detail::ProbeA, detail::ProbeB>>;
};

namespace detail {
/// The argument (without reference and const) and result of a callable
/// taking one argument, as for a function arrow.
template <class Fn>
struct Signature;
template <class R, class A>
struct Signature<std::function<R(A)>> {
  using arg = std::decay_t<A>;
  using res = std::decay_t<R>;
};
template <class H>
using SigOf = Signature<decltype(std::function(std::declval<std::decay_t<H>&>()))>;

template <class A, class B>
std::pair<B, A> swapPair(const std::pair<A, B>& p) {
  return {p.second, p.first};
}
template <class A, class B>
Either<B, A> mirror(const Either<A, B>& e) {
  return e.isLeft() ? Either<B, A>(Right(e.left())) : Either<B, A>(Left(e.right()));
}
}  // namespace detail

/// second, split and fanout from arr and first; first from split (an
/// instance gives first or split: each default calls the other).
template <class C>
struct ArrowDefaults {
  using Cat = Category<C>;
  /// f *** id.
  template <class D, class F>
  static auto first(const F& f) {
    return Arrow<C>::split(f, Cat::template id<D>());
  }
  /// arr swap >>> first f >>> arr swap.
  template <class D, class F>
  static auto second(const F& f) {
    using A = SourceOf<F>;
    using B = TargetOf<F>;
    auto sw = Arrow<C>::arr([](const std::pair<D, A>& p) { return detail::swapPair(p); });
    auto back = Arrow<C>::arr([](const std::pair<B, D>& p) { return detail::swapPair(p); });
    return Cat::compose(back, Cat::compose(Arrow<C>::template first<D>(f), sw));
  }
  /// first f >>> second g.
  template <class F, class G>
  static auto split(const F& f, const G& g) {
    using B = TargetOf<F>;
    using A2 = SourceOf<G>;
    return Cat::compose(Arrow<C>::template second<B>(g), Arrow<C>::template first<A2>(f));
  }
  /// arr (\b -> (b, b)) >>> f *** g.
  template <class F, class G>
  static auto fanout(const F& f, const G& g) {
    using A = SourceOf<F>;
    auto dup = Arrow<C>::arr([](const A& a) { return std::pair<A, A>(a, a); });
    return Cat::compose(Arrow<C>::split(f, g), dup);
  }
};

/// right, choose and fanin from left, and left from choose, as the class
/// defaults give them (an instance gives left or choose).
template <class C>
struct ArrowChoiceDefaults {
  using Cat = Category<C>;
  /// f +++ id.
  template <class D, class F>
  static auto left(const F& f) {
    return ArrowChoice<C>::choose(f, Cat::template id<D>());
  }
  /// arr mirror >>> left f >>> arr mirror.
  template <class D, class F>
  static auto right(const F& f) {
    using A = SourceOf<F>;
    using B = TargetOf<F>;
    auto in = Arrow<C>::arr([](const Either<D, A>& e) { return detail::mirror(e); });
    auto out = Arrow<C>::arr([](const Either<B, D>& e) { return detail::mirror(e); });
    return Cat::compose(out, Cat::compose(ArrowChoice<C>::template left<D>(f), in));
  }
  /// left f >>> right g.
  template <class F, class G>
  static auto choose(const F& f, const G& g) {
    using B = TargetOf<F>;
    using A2 = SourceOf<G>;
    return Cat::compose(ArrowChoice<C>::template right<B>(g), ArrowChoice<C>::template left<A2>(f));
  }
  /// f +++ g >>> arr untag.
  template <class F, class G>
  static auto fanin(const F& f, const G& g) {
    using B = TargetOf<F>;
    auto untag = Arrow<C>::arr([](const Either<B, B>& e) { return e.isLeft() ? e.left() : e.right(); });
    return Cat::compose(untag, ArrowChoice<C>::choose(f, g));
  }
};

// ---- free functions --------------------------------------------------------------------------------

template <class C, class A>
  requires IsCategory<C>
Ap2<C, A, A> id() {
  return Category<C>::template id<A>();
}
/// `.` (and `<<<`): g after f.
template <class G, class F>
  requires IsCategory<TyCon2<F>>
auto compose(const G& g, const F& f) {
  return Category<TyCon2<F>>::compose(g, f);
}
/// `>>>`: f, then g.
template <class F, class G>
  requires IsCategory<TyCon2<F>>
auto andThen(const F& f, const G& g) {
  return Category<TyCon2<F>>::compose(g, f);
}
template <class C, class H>
  requires IsArrow<C>
auto arr(H&& h) {
  return Arrow<C>::arr(std::forward<H>(h));
}
/// The arrow's `first`: f on the first component, D passed through.
template <class D, class F>
  requires IsArrow<TyCon2<F>>
auto first(const F& f) {
  return Arrow<TyCon2<F>>::template first<D>(f);
}
template <class D, class F>
  requires IsArrow<TyCon2<F>>
auto second(const F& f) {
  return Arrow<TyCon2<F>>::template second<D>(f);
}
/// `***`.
template <class F, class G>
  requires IsArrow<TyCon2<F>>
auto split(const F& f, const G& g) {
  return Arrow<TyCon2<F>>::split(f, g);
}
/// `&&&`.
template <class F, class G>
  requires IsArrow<TyCon2<F>>
auto fanout(const F& f, const G& g) {
  return Arrow<TyCon2<F>>::fanout(f, g);
}
template <class D, class F>
  requires IsArrowChoice<TyCon2<F>>
auto left(const F& f) {
  return ArrowChoice<TyCon2<F>>::template left<D>(f);
}
template <class D, class F>
  requires IsArrowChoice<TyCon2<F>>
auto right(const F& f) {
  return ArrowChoice<TyCon2<F>>::template right<D>(f);
}
/// `+++`.
template <class F, class G>
  requires IsArrowChoice<TyCon2<F>>
auto choose(const F& f, const G& g) {
  return ArrowChoice<TyCon2<F>>::choose(f, g);
}
/// `|||`.
template <class F, class G>
  requires IsArrowChoice<TyCon2<F>>
auto fanin(const F& f, const G& g) {
  return ArrowChoice<TyCon2<F>>::fanin(f, g);
}
template <class C, class B, class D>
  requires IsArrowApply<C>
auto app() {
  return ArrowApply<C>::template app<B, D>();
}
/// The arrow's loop: the second output fed back as the second input.
template <class F>
  requires IsArrowLoop<TyCon2<F>>
auto loop(const F& f) {
  return ArrowLoop<TyCon2<F>>::loop(f);
}
template <class C, class A, class B>
  requires IsArrowZero<C>
Ap2<C, A, B> zeroArrow() {
  return ArrowZero<C>::template zeroArrow<A, B>();
}
/// `<+>`.
template <class F>
  requires IsArrowPlus<TyCon2<F>>
F plusA(const F& f, const F& g) {
  return ArrowPlus<TyCon2<F>>::plusA(f, g);
}

// ---- functions ------------------------------------------------------------------------------------

template <>
struct Category<FunctionA> {
  template <class A>
  static std::function<A(A)> id() {
    return [](A a) { return a; };
  }
  template <class A, class B, class D>
  static std::function<D(A)> compose(const std::function<D(B)>& g, const std::function<B(A)>& f) {
    return [g, f](A a) { return g(f(std::move(a))); };
  }
};
template <>
struct Arrow<FunctionA> : ArrowDefaults<FunctionA> {
  template <class H>
  static auto arr(H&& h) {
    return std::function<typename detail::SigOf<H>::res(typename detail::SigOf<H>::arg)>(std::forward<H>(h));
  }
  template <class D, class A, class B>
  static std::function<std::pair<B, D>(std::pair<A, D>)> first(const std::function<B(A)>& f) {
    return [f](std::pair<A, D> p) { return std::pair<B, D>(f(std::move(p.first)), std::move(p.second)); };
  }
  template <class D, class A, class B>
  static std::function<std::pair<D, B>(std::pair<D, A>)> second(const std::function<B(A)>& f) {
    return [f](std::pair<D, A> p) { return std::pair<D, B>(std::move(p.first), f(std::move(p.second))); };
  }
  /// f on the first component, then g on the second.
  template <class A, class B, class A2, class B2>
  static std::function<std::pair<B, B2>(std::pair<A, A2>)> split(const std::function<B(A)>& f,
                                                                 const std::function<B2(A2)>& g) {
    return [f, g](std::pair<A, A2> p) {
      B b = f(std::move(p.first));
      return std::pair<B, B2>(std::move(b), g(std::move(p.second)));
    };
  }
  template <class A, class B, class B2>
  static std::function<std::pair<B, B2>(A)> fanout(const std::function<B(A)>& f, const std::function<B2(A)>& g) {
    return [f, g](A a) {
      B b = f(a);
      return std::pair<B, B2>(std::move(b), g(std::move(a)));
    };
  }
};
template <>
struct ArrowChoice<FunctionA> : ArrowChoiceDefaults<FunctionA> {
  template <class D, class A, class B>
  static std::function<Either<B, D>(Either<A, D>)> left(const std::function<B(A)>& f) {
    return [f](Either<A, D> e) { return e.isLeft() ? Either<B, D>(Left(f(e.left()))) : Either<B, D>(Right(e.right())); };
  }
  template <class D, class A, class B>
  static std::function<Either<D, B>(Either<D, A>)> right(const std::function<B(A)>& f) {
    return [f](Either<D, A> e) { return e.isRight() ? Either<D, B>(Right(f(e.right()))) : Either<D, B>(Left(e.left())); };
  }
  template <class A, class B, class A2, class B2>
  static std::function<Either<B, B2>(Either<A, A2>)> choose(const std::function<B(A)>& f,
                                                            const std::function<B2(A2)>& g) {
    return [f, g](Either<A, A2> e) {
      return e.isLeft() ? Either<B, B2>(Left(f(e.left()))) : Either<B, B2>(Right(g(e.right())));
    };
  }
  template <class A, class A2, class B>
  static std::function<B(Either<A, A2>)> fanin(const std::function<B(A)>& f, const std::function<B(A2)>& g) {
    return [f, g](Either<A, A2> e) { return e.isLeft() ? f(e.left()) : g(e.right()); };
  }
};
template <>
struct ArrowApply<FunctionA> {
  template <class B, class D>
  static std::function<D(std::pair<std::function<D(B)>, B>)> app() {
    return [](std::pair<std::function<D(B)>, B> p) { return p.first(std::move(p.second)); };
  }
};

namespace detail {
/// The knot of the arrow loop: the fed-back value, once the arrow has given it.
template <class D>
struct LoopKnot {
  std::optional<Lazy<D>> fed;
};
/// Runs run(input with the fed-back Lazy) and ties the knot; the fed-back
/// cell refers to the knot until it is forced (or the knot is the cell
/// itself, which is then left untied: forcing it is a loop).
template <class D, class Run>
auto tieLoop(Run&& run) {
  auto knot = std::make_shared<LoopKnot<D>>();
  Lazy<D> d = Lazy<D>::defer([knot]() -> D {
    if (!knot->fed) detail::throwLazyLoop();
    Lazy<D> next = *knot->fed;
    knot->fed.reset();
    return next.force();
  });
  auto out = run(d);
  if (!out.second.identical(d)) knot->fed = out.second;
  return out;
}
}  // namespace detail

template <>
struct ArrowLoop<FunctionA> {
  template <class B, class C, class D>
  static std::function<C(B)> loop(const std::function<std::pair<C, Lazy<D>>(std::pair<B, Lazy<D>>)>& f) {
    return [f](B b) {
      return detail::tieLoop<D>([&](const Lazy<D>& d) { return f(std::pair<B, Lazy<D>>(std::move(b), d)); }).first;
    };
  }
};

// ---- Kleisli arrows ---------------------------------------------------------------------------------

template <class M>
  requires IsMonad<M>
struct Category<KleisliA<M>> {
  template <class A>
  static Kleisli<M, A, A> id() {
    return {[](A a) { return Applicative<M>::pure(std::move(a)); }};
  }
  template <class A, class B, class D>
  static Kleisli<M, A, D> compose(const Kleisli<M, B, D>& g, const Kleisli<M, A, B>& f) {
    return {[g, f](A a) { return Monad<M>::bind(f.runKleisli(std::move(a)), g.runKleisli); }};
  }
};
template <class M>
  requires IsMonad<M>
struct Arrow<KleisliA<M>> : ArrowDefaults<KleisliA<M>> {
  template <class H>
  static auto arr(H&& h) {
    using A = typename detail::SigOf<H>::arg;
    using B = typename detail::SigOf<H>::res;
    return Kleisli<M, A, B>{[h = std::decay_t<H>(h)](A a) { return Applicative<M>::pure(B(h(std::move(a)))); }};
  }
  template <class D, class A, class B>
  static Kleisli<M, std::pair<A, D>, std::pair<B, D>> first(const Kleisli<M, A, B>& f) {
    return {[f](std::pair<A, D> p) {
      return Functor<M>::fmap([d = std::move(p.second)](const B& b) { return std::pair<B, D>(b, d); },
                              f.runKleisli(std::move(p.first)));
    }};
  }
  template <class D, class A, class B>
  static Kleisli<M, std::pair<D, A>, std::pair<D, B>> second(const Kleisli<M, A, B>& f) {
    return {[f](std::pair<D, A> p) {
      return Functor<M>::fmap([d = std::move(p.first)](const B& b) { return std::pair<D, B>(d, b); },
                              f.runKleisli(std::move(p.second)));
    }};
  }
};
template <class M>
  requires IsMonad<M>
struct ArrowChoice<KleisliA<M>> : ArrowChoiceDefaults<KleisliA<M>> {
  template <class D, class A, class B>
  static Kleisli<M, Either<A, D>, Either<B, D>> left(const Kleisli<M, A, B>& f) {
    return {[f](Either<A, D> e) {
      using E = Either<B, D>;
      if (e.isRight()) return Applicative<M>::pure(E(Right(e.right())));
      return Functor<M>::fmap([](const B& b) { return E(Left(b)); }, f.runKleisli(e.left()));
    }};
  }
};
template <class M>
  requires IsMonad<M>
struct ArrowApply<KleisliA<M>> {
  template <class B, class D>
  static Kleisli<M, std::pair<Kleisli<M, B, D>, B>, D> app() {
    return {[](std::pair<Kleisli<M, B, D>, B> p) { return p.first.runKleisli(std::move(p.second)); }};
  }
};
template <class M>
  requires IsMonadPlus<M>
struct ArrowZero<KleisliA<M>> {
  template <class A, class B>
  static Kleisli<M, A, B> zeroArrow() {
    return {[](A) { return MonadPlus<M>::template mzero<B>(); }};
  }
};
template <class M>
  requires IsMonadPlus<M>
struct ArrowPlus<KleisliA<M>> {
  template <class A, class B>
  static Kleisli<M, A, B> plusA(const Kleisli<M, A, B>& f, const Kleisli<M, A, B>& g) {
    return {[f, g](A a) {
      auto x = f.runKleisli(a);
      return MonadPlus<M>::mplus(x, g.runKleisli(std::move(a)));
    }};
  }
};

}  // namespace platform
