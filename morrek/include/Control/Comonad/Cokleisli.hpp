// Control/Comonad/Cokleisli.hpp — co-Kleisli arrows: a function that
// consumes a whole comonadic context W<A> and gives one B.
//
// `Cokleisli<W, A, B>` holds the function (`runCokleisli`) and nothing
// else. In its result it is a Functor, Applicative and Monad (tag
// `CokleisliF<W, A>`: every action reads the same context); over a comonad W
// it is a Category, Arrow, ArrowApply and ArrowChoice (tag `CokleisliA<W>`),
// whose composition runs the first arrow at every position with `extend`
// before the second consumes the contexts of results.
//
//   // NonEmpty's comonad: Control/Comonad/Instances.hpp (or Control/Comonad.hpp)
//   using C = Control::Comonad::Cokleisli<platform::NonEmptyF, int, int>;
//   C sum{[](const platform::NonEmpty<int>& s) { ... }}, head{[](const platform::NonEmpty<int>& s) { return s.head; }};
//   platform::compose(head, sum).runCokleisli(platform::NonEmpty<int>{1, {2, 3}});   // 6
//
// `left f` gives what the platform's `leftApp` gives: a focus holding Left b runs f on a
// context of the same shape holding b everywhere; a focus holding Right d
// gives Right d and f never runs. ArrowLoop is given for the comonads of one
// position (the knot's shape is known; see the knots in Comonad.hpp).
// Thread-safety: arrows are immutable values; running one from several
// threads is safe when the functions inside are.
#pragma once

#include <Control/Comonad/Comonad.hpp>

#include <platform/Arrow.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Control::Comonad {

template <class W, class A, class B>
struct Cokleisli {
  std::function<B(const Ap<W, A>&)> runCokleisli;
  B operator()(const Ap<W, A>& w) const { return runCokleisli(w); }
};
/// A co-Kleisli arrow from W<A>, a one-argument constructor in its result.
template <class W, class A>
struct CokleisliF {
  template <class B>
  using ap = Cokleisli<W, A, B>;
};
/// Co-Kleisli arrows of W as a two-argument constructor (source, target).
template <class W>
struct CokleisliA {
  template <class A, class B>
  using ap2 = Cokleisli<W, A, B>;
};

}  // namespace Control::Comonad

namespace platform {

template <class W, class A, class B>
struct TyConOf<Control::Comonad::Cokleisli<W, A, B>> {
  using type = Control::Comonad::CokleisliF<W, A>;
  using arg = B;
};
template <class W, class A, class B>
struct TyCon2Of<Control::Comonad::Cokleisli<W, A, B>> {
  using type = Control::Comonad::CokleisliA<W>;
  using first = A;
  using second = B;
};

// ---- in the result: every action reads one context --------------------------------------------

template <class W, class A>
struct Functor<Control::Comonad::CokleisliF<W, A>> : FunctorDefaults<Control::Comonad::CokleisliF<W, A>> {
  template <class Fn, class B>
  static auto fmap(Fn&& p, const Control::Comonad::Cokleisli<W, A, B>& k) {
    using C = std::decay_t<std::invoke_result_t<Fn&, const B&>>;
    return Control::Comonad::Cokleisli<W, A, C>{[p = std::decay_t<Fn>(p), k](const Ap<W, A>& w) { return p(k(w)); }};
  }
  /// x <$ k: x, whatever the context.
  template <class C, class B>
  static Control::Comonad::Cokleisli<W, A, C> replace(const C& x, const Control::Comonad::Cokleisli<W, A, B>&) {
    return {[x](const Ap<W, A>&) { return x; }};
  }
};
template <class W, class A>
struct Applicative<Control::Comonad::CokleisliF<W, A>> : ApplicativeDefaults<Control::Comonad::CokleisliF<W, A>> {
  template <class B>
  static Control::Comonad::Cokleisli<W, A, B> pure(B x) {
    return {[x = std::move(x)](const Ap<W, A>&) { return x; }};
  }
  template <class Fn, class B, class C>
  static auto liftA2(Fn&& p, const Control::Comonad::Cokleisli<W, A, B>& f, const Control::Comonad::Cokleisli<W, A, C>& g) {
    using D = std::decay_t<std::invoke_result_t<Fn&, const B&, const C&>>;
    return Control::Comonad::Cokleisli<W, A, D>{[p = std::decay_t<Fn>(p), f, g](const Ap<W, A>& w) {
      B x = f(w);  // the first arrow runs first
      return p(x, g(w));
    }};
  }
  /// f *> g: g's result; f is not run.
  template <class B, class C>
  static Control::Comonad::Cokleisli<W, A, C> then(const Control::Comonad::Cokleisli<W, A, B>&,
                                                   const Control::Comonad::Cokleisli<W, A, C>& g) {
    return g;
  }
  template <class B, class C>
  static Control::Comonad::Cokleisli<W, A, B> keepLeft(const Control::Comonad::Cokleisli<W, A, B>& f,
                                                       const Control::Comonad::Cokleisli<W, A, C>&) {
    return f;
  }
};
template <class W, class A>
struct Monad<Control::Comonad::CokleisliF<W, A>> : MonadDefaults<Control::Comonad::CokleisliF<W, A>> {
  /// k >>= m: m's arrow for k's result, run on the same context.
  template <class B, class K>
  static auto bind(const Control::Comonad::Cokleisli<W, A, B>& k, K&& m) {
    using Res = std::decay_t<std::invoke_result_t<K&, const B&>>;
    return Res{[k, m = std::decay_t<K>(m)](const Ap<W, A>& w) { return m(k(w))(w); }};
  }
  template <class StepFn, class S>
  static auto loop(StepFn&& step, S seed) {
    using Res = std::decay_t<std::invoke_result_t<StepFn&, const S&>>;
    using B = std::decay_t<decltype(std::declval<std::invoke_result_t<Res&, const Ap<W, A>&>>().right())>;
    return Control::Comonad::Cokleisli<W, A, B>{[step = std::decay_t<StepFn>(step), seed](const Ap<W, A>& w) {
      S cur = seed;
      for (;;) {
        auto s = step(cur)(w);
        if (s.isRight()) return B(std::move(s.right()));
        cur = std::move(s.left());
      }
    }};
  }
};

// ---- over a comonad: the arrow classes --------------------------------------------------------

template <class W>
struct Category<Control::Comonad::CokleisliA<W>, std::enable_if_t<Control::Comonad::IsComonad<W>>> {
  /// id: the value at the focus.
  template <class A>
  static Control::Comonad::Cokleisli<W, A, A> id() {
    return {[](const Ap<W, A>& w) { return Control::Comonad::Comonad<W>::extract(w); }};
  }
  /// f . g: g at every position, then f on the context of results.
  template <class A, class B, class C>
  static Control::Comonad::Cokleisli<W, A, C> compose(const Control::Comonad::Cokleisli<W, B, C>& f,
                                                      const Control::Comonad::Cokleisli<W, A, B>& g) {
    return {[f, g](const Ap<W, A>& w) { return f(Control::Comonad::Comonad<W>::extend(g.runCokleisli, w)); }};
  }
};
template <class W>
struct Arrow<Control::Comonad::CokleisliA<W>, std::enable_if_t<Control::Comonad::IsComonad<W>>>
    : ArrowDefaults<Control::Comonad::CokleisliA<W>> {
  using Cat = Category<Control::Comonad::CokleisliA<W>>;
  /// arr p: p of the value at the focus.
  template <class H>
  static auto arr(H&& h) {
    using Sig = detail::SigOf<H>;
    using A = typename Sig::arg;
    using B = typename Sig::res;
    return Control::Comonad::Cokleisli<W, A, B>{
        [h = std::decay_t<H>(h)](const Ap<W, A>& w) { return h(Control::Comonad::Comonad<W>::extract(w)); }};
  }
  template <class D, class A, class B>
  static auto first(const Control::Comonad::Cokleisli<W, A, B>& f) {
    return split(f, Cat::template id<D>());
  }
  template <class D, class A, class B>
  static auto second(const Control::Comonad::Cokleisli<W, A, B>& f) {
    return split(Cat::template id<D>(), f);
  }
  /// f *** g: f on the context of first components, g on that of the second.
  template <class A, class B, class A2, class B2>
  static Control::Comonad::Cokleisli<W, std::pair<A, A2>, std::pair<B, B2>> split(
      const Control::Comonad::Cokleisli<W, A, B>& f, const Control::Comonad::Cokleisli<W, A2, B2>& g) {
    return {[f, g](const Ap<W, std::pair<A, A2>>& w) {
      auto firsts = Functor<W>::fmap([](const std::pair<A, A2>& p) { return p.first; }, w);
      auto seconds = Functor<W>::fmap([](const std::pair<A, A2>& p) { return p.second; }, w);
      return std::pair<B, B2>(f(firsts), g(seconds));
    }};
  }
  /// f &&& g: both on the same context.
  template <class A, class B, class B2>
  static Control::Comonad::Cokleisli<W, A, std::pair<B, B2>> fanout(const Control::Comonad::Cokleisli<W, A, B>& f,
                                                                    const Control::Comonad::Cokleisli<W, A, B2>& g) {
    return {[f, g](const Ap<W, A>& w) { return std::pair<B, B2>(f(w), g(w)); }};
  }
};
template <class W>
struct ArrowApply<Control::Comonad::CokleisliA<W>, std::enable_if_t<Control::Comonad::IsComonad<W>>> {
  /// app: the arrow at the focus, run on the context of second components.
  template <class B, class C>
  static Control::Comonad::Cokleisli<W, std::pair<Control::Comonad::Cokleisli<W, B, C>, B>, C> app() {
    using P = std::pair<Control::Comonad::Cokleisli<W, B, C>, B>;
    return {[](const Ap<W, P>& w) {
      auto k = Control::Comonad::Comonad<W>::extract(w).first;
      return k(Functor<W>::fmap([](const P& p) { return p.second; }, w));
    }};
  }
};
template <class W>
struct ArrowChoice<Control::Comonad::CokleisliA<W>, std::enable_if_t<Control::Comonad::IsComonad<W>>>
    : ArrowChoiceDefaults<Control::Comonad::CokleisliA<W>> {
  /// The outcome of the platform's `leftApp` (arr choose >>> app), computed
  /// directly: through the strict `extend` of the composition, leftApp would
  /// run f at every position, where only the focus's result is kept.
  template <class D, class A, class B>
  static Control::Comonad::Cokleisli<W, Either<A, D>, Either<B, D>> left(const Control::Comonad::Cokleisli<W, A, B>& f) {
    return {[f](const Ap<W, Either<A, D>>& w) {
      const Either<A, D> focus = Control::Comonad::Comonad<W>::extract(w);
      if (!focus.isLeft()) return Either<B, D>(Right(focus.right()));
      A b = focus.left();
      return Either<B, D>(Left(f(Functor<W>::fmap([b](const Either<A, D>&) { return b; }, w))));
    }};
  }
};

/// loop f for a comonad of one position (Control::Comonad::OnePosition):
/// the second output component is fed back as the second input, through a
/// Lazy cell; f forcing it before it is computed raises "<<loop>>". The
/// fed-back cell's computation holds the run's result, which may hold the
/// cell again (a lazy first output reading it): the cycle ends when those
/// cells are forced; cells never forced stay alive (a documented leak).
template <class W>
struct ArrowLoop<Control::Comonad::CokleisliA<W>,
                 std::enable_if_t<Control::Comonad::IsComonad<W> && Control::Comonad::OnePosition<W>::value>> {
  template <class A, class B, class D>
  static Control::Comonad::Cokleisli<W, A, B> loop(
      const Control::Comonad::Cokleisli<W, std::pair<A, Lazy<D>>, std::pair<B, Lazy<D>>>& f) {
    return {[f](const Ap<W, A>& w) {
      using Out = std::pair<B, Lazy<D>>;
      auto box = std::make_shared<std::optional<Lazy<Out>>>();
      Lazy<D> fed = Lazy<D>::defer([box] { return (**box).force().second.force(); });
      Lazy<Out> out = Lazy<Out>::defer([f, w, fed] {
        return f(Functor<W>::fmap([fed](const A& a) { return std::pair<A, Lazy<D>>(a, fed); }, w));
      });
      box->emplace(out);
      return out.force().first;
    }};
  }
};

}  // namespace platform
