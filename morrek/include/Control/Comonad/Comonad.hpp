// Control/Comonad/Comonad.hpp — the comonad class: a value in a context from
// which the value at the focus is read (`extract`), and over which a
// context-consuming function runs at every position (`extend`).
//
// A comonad is a trait `Comonad<W>` over the platform class framework's tag
// W, with the platform's `Functor<W>` as its superclass (the concept
// `IsComonad<W>` checks both). An instance gives `extract` and one of
// `extend` and `duplicate`, and inherits the other from `ComonadDefaults<W>`:
//
//   template <> struct Comonad<MyF> : ComonadDefaults<MyF> {
//     template <class A> static A extract(const My<A>& w) { ... }
//     template <class A> static auto duplicate(const My<A>& w) { ... }
//   };
//
// The two defaults are defined through each other, so an instance that gives
// neither does not compile (the deduced result type of each default needs the
// other's): the loop is caught at compile time, never run.
//
//   auto p = std::pair(3, 4);
//   Control::Comonad::duplicate(p);                                  // (3, (3, 4))
//   Control::Comonad::extend([](auto& q) { return q.second + 1; }, p); // (3, 5)
//
// Word names of the operators (docs/names.md): `=>>` extendFlipped, `<<=`
// extend, `=<=` cokleisliCompose (right to left), `=>=` cokleisliThen (left
// to right). `wfix` and `cfix` tie their knots through `platform::Lazy`: the
// functions see the context of their fixed points as lazy cells (see "knots"
// below for the one form and its limits).
//
// Thread-safety: all operations are pure; callables handed in are copied
// into the closures and values that keep them.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Lazy.hpp>
#include <platform/combinators/Sum.hpp>

#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Control::Comonad {

using platform::Ap;
using platform::ArgOf;
using platform::TyCon;

template <class W, class = void>
struct Comonad;

namespace detail {
template <class W>
struct ProbeCo {
  platform::detail::ProbeB operator()(const Ap<W, platform::detail::ProbeA>&) const { return {}; }
};
}  // namespace detail

template <class W>
concept IsComonad = platform::IsFunctor<W> && requires(const Ap<W, platform::detail::ProbeA>& w,
                                                       detail::ProbeCo<W> f) {
  { Comonad<W>::extract(w) } -> std::same_as<platform::detail::ProbeA>;
  { Comonad<W>::duplicate(w) } -> std::same_as<Ap<W, Ap<W, platform::detail::ProbeA>>>;
  { Comonad<W>::extend(f, w) } -> std::same_as<Ap<W, platform::detail::ProbeB>>;
};

/// extend f = fmap f . duplicate; duplicate = extend id.
template <class W>
struct ComonadDefaults {
  template <class Fn, class X>
  static auto extend(Fn&& f, const X& w) {
    return platform::Functor<W>::fmap(std::forward<Fn>(f), Comonad<W>::duplicate(w));
  }
  template <class X>
  static auto duplicate(const X& w) {
    return Comonad<W>::extend([](const X& x) { return x; }, w);
  }
};

// ---- the methods and combinators -------------------------------------------------------

template <class X>
  requires IsComonad<TyCon<X>>
ArgOf<X> extract(const X& w) {
  return Comonad<TyCon<X>>::extract(w);
}
template <class X>
  requires IsComonad<TyCon<X>>
auto duplicate(const X& w) {
  return Comonad<TyCon<X>>::duplicate(w);
}
/// `<<=` is this operation too.
template <class Fn, class X>
  requires IsComonad<TyCon<X>>
auto extend(Fn&& f, const X& w) {
  return Comonad<TyCon<X>>::extend(std::forward<Fn>(f), w);
}
/// `=>>`: extend with the arguments exchanged.
template <class X, class Fn>
  requires IsComonad<TyCon<X>>
auto extendFlipped(const X& w, Fn&& f) {
  return Comonad<TyCon<X>>::extend(std::forward<Fn>(f), w);
}
/// `=<=`: (f =<= g) w = f (extend g w).
template <class F, class G>
auto cokleisliCompose(F f, G g) {
  return [f = std::move(f), g = std::move(g)](const auto& w) { return f(extend(g, w)); };
}
/// `=>=`: (f =>= g) w = g (extend f w).
template <class F, class G>
auto cokleisliThen(F f, G g) {
  return cokleisliCompose(std::move(g), std::move(f));
}
/// liftW f = extend (f . extract).
template <class Fn, class X>
  requires IsComonad<TyCon<X>>
auto liftW(Fn f, const X& w) {
  return extend([f = std::move(f)](const X& v) { return f(extract(v)); }, w);
}

/// The case analysis of a functor sum: l on InL, r on InR.
template <class L, class R, class F, class G, class A>
auto coproduct(L&& l, R&& r, const platform::functor::Sum<F, G, A>& s) {
  return s.isLeft() ? l(s.left()) : r(s.right());
}

// ---- knots ------------------------------------------------------------------------------------------
//
// The knots (`wfix`, `cfix`, and `kfix` of ComonadApply.hpp) take functions
// of a context of lazy cells, `W<Lazy<A>>`: a cell holds the fixed point at
// its position and is computed when first forced. A function that forces
// its own cell raises platform::Error "<<loop>>" (platform::Lazy's loop
// error), never hangs.
//
// A knot whose context is the result itself (cfix, kfix, and wfix's focus)
// is built for the comonads of one position (`OnePosition<W>`: Identity,
// Tagged, IdentityT over such a comonad), where its shape is known before
// its value: the context is `pure` of the one cell, and the cell's
// computation holds that context (a strong self-edge, dropped as soon as the
// cell is forced; a knot never forced keeps its one cell alive: a
// documented leak of one cell). For comonads of several positions a strict
// context cannot be its own extension, so cfix and kfix are not offered;
// wfix there computes each refocused context's fixed point in a cell of its
// own, as its definition reads, the focus's cell being the result's own: a
// function demanding the focus of its own context again gets the loop error;
// one demanding another position's cell ties that position's knot (one
// level deeper per position so demanded).

/// Opt-in: W has exactly one position (so `pure` gives every shape).
template <class W, class = void>
struct OnePosition : std::false_type {};

namespace detail {
template <class W, class A, class Fn>
Ap<W, platform::Lazy<A>> knot(Fn f) {
  using Ctx = Ap<W, platform::Lazy<A>>;
  auto box = std::make_shared<std::optional<Ctx>>();
  auto cell = platform::Lazy<A>::defer([box, f = std::move(f)] { return f(**box); });
  box->emplace(platform::Applicative<W>::pure(cell));
  return **box;
}
template <class A, class X>
A wfixAt(const X& w) {
  using W = TyCon<X>;
  if constexpr (OnePosition<W>::value) {
    // The focus's context of fixed points is the result's own context.
    return extract(knot<W, A>(extract(w))).force();
  } else {
    // Each position's fixed point in a cell of its own. The focus's cell is
    // the result's: it computes extract w of this very context, so a demand
    // of the focus while it is being computed is the cell's loop error. The
    // other cells start a knot of their own when forced. The knot holds the
    // context only while the focus is computed (no cycle outlives wfix).
    using Cell = platform::Lazy<A>;
    using Ctx = Ap<W, Cell>;
    struct Knot {
      std::vector<Cell> made;  // in extend's order, until the focus is found
      std::size_t focus = static_cast<std::size_t>(-1);
      std::optional<Ctx> fixes;
    };
    auto k = std::make_shared<Knot>();
    struct Untie {  // whatever happens, the knot holds no cell once wfix returns
      Knot& k;
      ~Untie() {
        k.made.clear();
        k.fixes.reset();
      }
    } untie{*k};
    Ctx fixes = extend(
        [k](const X& v) {
          const std::size_t at = k->made.size();
          Cell c = Cell::defer([v, k, at]() -> A {
            if (at == k->focus && k->fixes) return extract(v)(*k->fixes);
            return wfixAt<A>(v);
          });
          k->made.push_back(c);
          return c;
        },
        w);
    const Cell focus = extract(fixes);
    for (std::size_t i = 0; i < k->made.size(); ++i)
      if (k->made[i].identical(focus)) k->focus = i;
    k->made.clear();
    if (k->focus == static_cast<std::size_t>(-1)) return extract(w)(fixes);
    k->fixes.emplace(std::move(fixes));
    return focus.force();
  }
}
}  // namespace detail

/// wfix w = extract w (extend wfix w). The functions in w take the context of
/// fixed points as lazy cells (`W<Lazy<A>>`, as std::function values).
template <class X>
  requires IsComonad<TyCon<X>>
auto wfix(const X& w) {
  using A = std::decay_t<typename ArgOf<X>::result_type>;
  return detail::wfixAt<A>(w);
}

/// cfix f = x where x = extend f x: one shared self-referential context,
/// for a comonad of one position; f takes it as lazy cells.
template <class W, class A, class Fn>
  requires IsComonad<W> && OnePosition<W>::value
Ap<W, A> cfix(Fn f) {
  return platform::Functor<W>::fmap([](const platform::Lazy<A>& c) { return c.force(); },
                                    detail::knot<W, A>(std::move(f)));
}

}  // namespace Control::Comonad
