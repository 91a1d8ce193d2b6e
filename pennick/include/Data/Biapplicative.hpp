// Data/Biapplicative.hpp — the two-argument counterpart of an applicative
// functor: a Bifunctor whose two sides can be filled with plain values and
// whose values combine side by side.
//
// A two-argument constructor is the platform's tag with `ap2<A, B>`; an
// instance specialises `Biapplicative<P>`, inherits `BiapplicativeDefaults<P>`
// and gives `bipure` and at least one of `biapply` (`<<*>>`) and `biliftA2`:
// each default is written through the other, so an instance that gives
// neither fails to compile (the two defaults' return types depend on each
// other). `bithen` (`*>>`) and `bikeepLeft` (`<<*`) go through `biliftA2`.
//
//   using namespace Data::Biapplicative;
//   auto fs = std::pair([](int x) { return x + 1; }, [](int y) { return y * 2; });
//   biapply(fs, std::pair(1, 2));                                  // (2, 4)
//   bipure<platform::PairF2>(1, 'c');                              // (1, 'c')
//   biliftA2(std::plus<>{}, std::minus<>{}, std::pair(1, 5), std::pair(2, 3));  // (3, 2)
//
// Instances: pairs, tuples of 3 to 7 (the leading components combined by
// their Monoid, the left operand's on the left), Arg, Const (the second
// function is never called) and Tagged (the first is never called).
// Values are strict: a pair's components are evaluated when the pair is.
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Bifunctor.hpp>
#include <platform/Wrappers.hpp>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Data::Biapplicative {

using platform::Ap2;
using platform::TyCon2;

template <class P, class = void>
struct Biapplicative;

namespace detail {
struct ProbeA {};
struct ProbeB {};
struct ProbeFn {
  ProbeB operator()(const ProbeA&) const { return {}; }
};
struct ProbeFn2 {
  ProbeB operator()(const ProbeA&, const ProbeA&) const { return {}; }
};
/// The function returning its first (second) argument.
struct KeepFirst {
  template <class X, class Y>
  X operator()(const X& x, const Y&) const {
    return x;
  }
};
/// Reached only through the defaults' own probe overloads: an instance that
/// declares a method of that name hides them.
struct DefaultProbe {};
struct DefaultMark {};
template <class P>
concept OwnsBiapply = !requires {
  { Biapplicative<P>::biapply(DefaultProbe{}, DefaultProbe{}) } -> std::same_as<DefaultMark>;
};
template <class P>
concept OwnsBiliftA2 = !requires {
  { Biapplicative<P>::biliftA2(DefaultProbe{}, DefaultProbe{}, DefaultProbe{}, DefaultProbe{}) } -> std::same_as<DefaultMark>;
};
template <class P>
inline constexpr bool givesNeither = false;
struct KeepSecond {
  template <class X, class Y>
  Y operator()(const X&, const Y& y) const {
    return y;
  }
};
}  // namespace detail

template <class P>
concept IsBiapplicative =
    platform::IsBifunctor<P> &&
    requires(const Ap2<P, detail::ProbeA, detail::ProbeA>& x, const Ap2<P, detail::ProbeFn, detail::ProbeFn>& fs,
             detail::ProbeFn2 g) {
      { Biapplicative<P>::bipure(detail::ProbeA{}, detail::ProbeA{}) } -> std::same_as<Ap2<P, detail::ProbeA, detail::ProbeA>>;
      { Biapplicative<P>::biapply(fs, x) } -> std::same_as<Ap2<P, detail::ProbeB, detail::ProbeB>>;
      { Biapplicative<P>::biliftA2(g, g, x, x) } -> std::same_as<Ap2<P, detail::ProbeB, detail::ProbeB>>;
      { Biapplicative<P>::bithen(x, x) } -> std::same_as<Ap2<P, detail::ProbeA, detail::ProbeA>>;
      { Biapplicative<P>::bikeepLeft(x, x) } -> std::same_as<Ap2<P, detail::ProbeA, detail::ProbeA>>;
    };

/// The defaults: `biapply` from `biliftA2` and `biliftA2` from `bimap` and
/// `biapply`; an instance gives at least one of the two (checked when a
/// default is used: an instance declaring neither fails to compile).
template <class P>
struct BiapplicativeDefaults {
  template <class FS, class X>
  static auto biapply(const FS& fs, const X& x) {
    if constexpr (detail::OwnsBiliftA2<P>) {
      auto app = [](const auto& f, const auto& a) { return f(a); };
      return Biapplicative<P>::biliftA2(app, app, fs, x);
    } else {
      static_assert(detail::givesNeither<P>, "a Biapplicative instance gives biapply or biliftA2");
    }
  }
  template <class Fn, class Gn, class X, class Y>
  static auto biliftA2(Fn&& f, Gn&& g, const X& x, const Y& y) {
    if constexpr (detail::OwnsBiapply<P>) {
      using A = typename platform::TyCon2Of<Y>::first;
      using B = typename platform::TyCon2Of<Y>::second;
      // the functions are copied in: a p that applies them later has them
      auto curried = platform::Bifunctor<P>::bimap(
          [f](const auto& a) { return [f, a](const A& b) { return f(a, b); }; },
          [g](const auto& a) { return [g, a](const B& b) { return g(a, b); }; }, x);
      return Biapplicative<P>::biapply(curried, y);
    } else {
      static_assert(detail::givesNeither<P>, "a Biapplicative instance gives biapply or biliftA2");
    }
  }
  // Found only while the instance does not declare a method of the same name.
  static detail::DefaultMark biapply(detail::DefaultProbe, detail::DefaultProbe) { return {}; }
  static detail::DefaultMark biliftA2(detail::DefaultProbe, detail::DefaultProbe, detail::DefaultProbe,
                                      detail::DefaultProbe) {
    return {};
  }
  /// `*>>`: both contributions, the second's values.
  template <class X, class Y>
  static auto bithen(const X& x, const Y& y) {
    return Biapplicative<P>::biliftA2(detail::KeepSecond{}, detail::KeepSecond{}, x, y);
  }
  /// `<<*`: both contributions, the first's values.
  template <class X, class Y>
  static auto bikeepLeft(const X& x, const Y& y) {
    return Biapplicative<P>::biliftA2(detail::KeepFirst{}, detail::KeepFirst{}, x, y);
  }
};

// ---- free functions ----------------------------------------------------------------------

template <class P, class A, class B>
  requires IsBiapplicative<P>
auto bipure(A&& a, B&& b) {
  return Biapplicative<P>::bipure(std::decay_t<A>(std::forward<A>(a)), std::decay_t<B>(std::forward<B>(b)));
}
/// `<<*>>`.
template <class FS, class X>
  requires IsBiapplicative<TyCon2<X>>
auto biapply(const FS& fs, const X& x) {
  return Biapplicative<TyCon2<X>>::biapply(fs, x);
}
template <class Fn, class Gn, class X, class Y>
  requires IsBiapplicative<TyCon2<X>>
auto biliftA2(Fn&& f, Gn&& g, const X& x, const Y& y) {
  return Biapplicative<TyCon2<X>>::biliftA2(f, g, x, y);
}
/// `*>>`.
template <class X, class Y>
  requires IsBiapplicative<TyCon2<X>>
auto bithen(const X& x, const Y& y) {
  return Biapplicative<TyCon2<X>>::bithen(x, y);
}
/// `<<*`.
template <class X, class Y>
  requires IsBiapplicative<TyCon2<X>>
auto bikeepLeft(const X& x, const Y& y) {
  return Biapplicative<TyCon2<X>>::bikeepLeft(x, y);
}
/// `<<$>>`: plain application.
template <class Fn, class X>
auto biapplyPlain(Fn&& f, X&& x) {
  return f(std::forward<X>(x));
}
/// `<<**>>`: x combined first, the functions second.
template <class X, class FS>
  requires IsBiapplicative<TyCon2<X>>
auto biapplyFlipped(const X& x, const FS& fs) {
  auto rev = [](const auto& a, const auto& f) { return f(a); };
  return Biapplicative<TyCon2<X>>::biliftA2(rev, rev, x, fs);
}
template <class Fn, class Gn, class X, class Y, class Z>
  requires IsBiapplicative<TyCon2<X>>
auto biliftA3(Fn&& f, Gn&& g, const X& x, const Y& y, const Z& z) {
  using P = TyCon2<X>;
  using A2 = typename platform::TyCon2Of<Y>::first;
  using B2 = typename platform::TyCon2Of<Y>::second;
  using A3 = typename platform::TyCon2Of<Z>::first;
  using B3 = typename platform::TyCon2Of<Z>::second;
  auto h = [&f](const auto& a, const A2& b) { return [&f, a, b](const A3& c) { return f(a, b, c); }; };
  auto k = [&g](const auto& a, const B2& b) { return [&g, a, b](const B3& c) { return g(a, b, c); }; };
  return Biapplicative<P>::biapply(Biapplicative<P>::biliftA2(h, k, x, y), z);
}

// ---- instances -------------------------------------------------------------------------------

template <>
struct Biapplicative<platform::PairF2> : BiapplicativeDefaults<platform::PairF2> {
  template <class A, class B>
  static std::pair<A, B> bipure(A a, B b) {
    return {std::move(a), std::move(b)};
  }
  template <class F, class G, class A, class B>
  static auto biapply(const std::pair<F, G>& fs, const std::pair<A, B>& x) {
    auto c = fs.first(x.first);
    auto d = fs.second(x.second);
    return std::pair<decltype(c), decltype(d)>(std::move(c), std::move(d));
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&& h, Gn&& k, const std::pair<A, B>& x, const std::pair<C, D>& y) {
    auto e = h(x.first, y.first);
    auto f = k(x.second, y.second);
    return std::pair<decltype(e), decltype(f)>(std::move(e), std::move(f));
  }
  template <class A, class B, class C, class D>
  static std::pair<C, D> bithen(const std::pair<A, B>&, const std::pair<C, D>& y) {
    return y;
  }
  template <class A, class B, class C, class D>
  static std::pair<A, B> bikeepLeft(const std::pair<A, B>& x, const std::pair<C, D>&) {
    return x;
  }
};

namespace detail {
template <class... L, class X, class Y, std::size_t... I>
std::tuple<L...> leads(const X& x, const Y& y, std::index_sequence<I...>) {
  return std::tuple<L...>(platform::Semigroup<L>::combine(std::get<I>(x), std::get<I>(y))...);
}
template <class... L, class A, class B, class X, class Y>
std::tuple<L..., A, B> combined(const X& x, const Y& y, A a, B b) {
  return std::tuple_cat(leads<L...>(x, y, std::index_sequence_for<L...>{}), std::tuple<A, B>(std::move(a), std::move(b)));
}
}  // namespace detail

/// Tuples of 3 to 7: leading components by their Monoid, position by position.
template <class... L>
  requires(platform::IsMonoid<L> && ...)
struct Biapplicative<platform::TupleF2<L...>> : BiapplicativeDefaults<platform::TupleF2<L...>> {
  static constexpr std::size_t n = sizeof...(L);
  template <class A, class B>
  static std::tuple<L..., A, B> bipure(A a, B b) {
    return std::tuple<L..., A, B>(platform::Monoid<L>::mempty()..., std::move(a), std::move(b));
  }
  template <class F, class G, class A, class B>
  static auto biapply(const std::tuple<L..., F, G>& fs, const std::tuple<L..., A, B>& x) {
    auto c = std::get<n>(fs)(std::get<n>(x));
    auto d = std::get<n + 1>(fs)(std::get<n + 1>(x));
    return detail::combined<L...>(fs, x, std::move(c), std::move(d));
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&& h, Gn&& k, const std::tuple<L..., A, B>& x, const std::tuple<L..., C, D>& y) {
    auto e = h(std::get<n>(x), std::get<n>(y));
    auto f = k(std::get<n + 1>(x), std::get<n + 1>(y));
    return detail::combined<L...>(x, y, std::move(e), std::move(f));
  }
  template <class A, class B, class C, class D>
  static std::tuple<L..., C, D> bithen(const std::tuple<L..., A, B>& x, const std::tuple<L..., C, D>& y) {
    return detail::combined<L...>(x, y, std::get<n>(y), std::get<n + 1>(y));
  }
  template <class A, class B, class C, class D>
  static std::tuple<L..., A, B> bikeepLeft(const std::tuple<L..., A, B>& x, const std::tuple<L..., C, D>& y) {
    return detail::combined<L...>(x, y, std::get<n>(x), std::get<n + 1>(x));
  }
};

template <>
struct Biapplicative<platform::ArgF2> : BiapplicativeDefaults<platform::ArgF2> {
  template <class A, class B>
  static platform::Arg<A, B> bipure(A a, B b) {
    return {std::move(a), std::move(b)};
  }
  template <class F, class G, class A, class B>
  static auto biapply(const platform::Arg<F, G>& fs, const platform::Arg<A, B>& x) {
    auto c = fs.value(x.value);
    auto d = fs.payload(x.payload);
    return platform::Arg<decltype(c), decltype(d)>{std::move(c), std::move(d)};
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&& h, Gn&& k, const platform::Arg<A, B>& x, const platform::Arg<C, D>& y) {
    auto e = h(x.value, y.value);
    auto f = k(x.payload, y.payload);
    return platform::Arg<decltype(e), decltype(f)>{std::move(e), std::move(f)};
  }
  template <class A, class B, class C, class D>
  static platform::Arg<C, D> bithen(const platform::Arg<A, B>&, const platform::Arg<C, D>& y) {
    return y;
  }
  template <class A, class B, class C, class D>
  static platform::Arg<A, B> bikeepLeft(const platform::Arg<A, B>& x, const platform::Arg<C, D>&) {
    return x;
  }
};

/// Const keeps its first side; the second side's functions are never called.
template <>
struct Biapplicative<platform::ConstF2> : BiapplicativeDefaults<platform::ConstF2> {
  template <class A, class B>
  static platform::Const<A, B> bipure(A a, B) {
    return {std::move(a)};
  }
  template <class F, class G, class A, class B>
  static auto biapply(const platform::Const<F, G>& fs, const platform::Const<A, B>& x) {
    auto c = fs.getConst(x.getConst);
    return platform::Const<decltype(c), std::decay_t<std::invoke_result_t<const G&, const B&>>>{std::move(c)};
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&& h, Gn&&, const platform::Const<A, B>& x, const platform::Const<C, D>& y) {
    auto e = h(x.getConst, y.getConst);
    return platform::Const<decltype(e), std::decay_t<std::invoke_result_t<Gn&, const B&, const D&>>>{std::move(e)};
  }
  template <class A, class B, class C, class D>
  static platform::Const<C, D> bithen(const platform::Const<A, B>&, const platform::Const<C, D>& y) {
    return y;
  }
  template <class A, class B, class C, class D>
  static platform::Const<A, B> bikeepLeft(const platform::Const<A, B>& x, const platform::Const<C, D>&) {
    return x;
  }
};

/// Tagged keeps its second side; the first side's functions are never called.
template <>
struct Biapplicative<platform::TaggedF2> : BiapplicativeDefaults<platform::TaggedF2> {
  template <class A, class B>
  static platform::Tagged<A, B> bipure(A, B b) {
    return {std::move(b)};
  }
  template <class F, class G, class A, class B>
  static auto biapply(const platform::Tagged<F, G>& fs, const platform::Tagged<A, B>& x) {
    auto d = fs.unTagged(x.unTagged);
    return platform::Tagged<std::decay_t<std::invoke_result_t<const F&, const A&>>, decltype(d)>{std::move(d)};
  }
  template <class Fn, class Gn, class A, class B, class C, class D>
  static auto biliftA2(Fn&&, Gn&& k, const platform::Tagged<A, B>& x, const platform::Tagged<C, D>& y) {
    auto f = k(x.unTagged, y.unTagged);
    return platform::Tagged<std::decay_t<std::invoke_result_t<Fn&, const A&, const C&>>, decltype(f)>{std::move(f)};
  }
  template <class A, class B, class C, class D>
  static platform::Tagged<C, D> bithen(const platform::Tagged<A, B>&, const platform::Tagged<C, D>& y) {
    return y;
  }
  template <class A, class B, class C, class D>
  static platform::Tagged<A, B> bikeepLeft(const platform::Tagged<A, B>& x, const platform::Tagged<C, D>&) {
    return x;
  }
};

}  // namespace Data::Biapplicative
