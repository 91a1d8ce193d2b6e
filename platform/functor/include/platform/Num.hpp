// platform/Num.hpp — the numeric class `Num` (plus, minus, times, negate,
// abs, signum, fromInteger from the platform Integer) and complex numbers
// with strict components.
//
// An instance gives plus, times, abs, signum, fromInteger and one of minus
// and negate; `NumDefaults<T>` gives the other. Machine integers wrap, as the
// served language's fixed-width types do (the arithmetic runs on the unsigned
// type, so no signed overflow happens in C++); `fromInteger` keeps the low
// bits. The one-field wrappers over a number (Identity, Down, Sum, Product,
// Min, Max, Const, Tagged) are numbers through their field.
//
//   platform::Num<std::int64_t>::plus(INT64_MAX, 1);              // INT64_MIN
//   platform::Complex<double> z{3, 4};
//   platform::Num<platform::Complex<double>>::abs(z);              // 5 :+ 0
//   platform::show(z);                                             // "3.0 :+ 4.0"
//   platform::realPart(z);                                         // 3.0
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Integer.hpp>
#include <platform/Wrappers.hpp>

#include <cmath>
#include <concepts>
#include <type_traits>

namespace platform {

template <class T, class = void>
struct Num;

template <class T>
concept IsNum = requires(const T& x, const Integer& n) {
  { Num<T>::plus(x, x) } -> std::same_as<T>;
  { Num<T>::minus(x, x) } -> std::same_as<T>;
  { Num<T>::times(x, x) } -> std::same_as<T>;
  { Num<T>::negate(x) } -> std::same_as<T>;
  { Num<T>::abs(x) } -> std::same_as<T>;
  { Num<T>::signum(x) } -> std::same_as<T>;
  { Num<T>::fromInteger(n) } -> std::same_as<T>;
};

template <class T>
struct NumDefaults {
  static T minus(const T& x, const T& y) { return Num<T>::plus(x, Num<T>::negate(y)); }
  static T negate(const T& x) { return Num<T>::minus(Num<T>::fromInteger(Integer(std::int64_t{0})), x); }
};

template <class T>
  requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
struct Num<T> {
  // Unsigned arithmetic at least as wide as `unsigned`: narrower operands
  // would be promoted to `int`, whose product of two 16-bit values overflows.
  using U = std::common_type_t<std::make_unsigned_t<T>, unsigned>;
  static T plus(T x, T y) { return static_cast<T>(static_cast<U>(x) + static_cast<U>(y)); }
  static T minus(T x, T y) { return static_cast<T>(static_cast<U>(x) - static_cast<U>(y)); }
  static T times(T x, T y) { return static_cast<T>(static_cast<U>(x) * static_cast<U>(y)); }
  static T negate(T x) { return static_cast<T>(U(0) - static_cast<U>(x)); }
  static T abs(T x) { return x < 0 ? negate(x) : x; }
  static T signum(T x) { return static_cast<T>(x > 0 ? 1 : x < 0 ? -1 : 0); }
  static T fromInteger(const Integer& n) { return static_cast<T>(n.wrapToUInt64()); }
};
template <class T>
  requires std::is_floating_point_v<T>
struct Num<T> {
  static T plus(T x, T y) { return x + y; }
  static T minus(T x, T y) { return x - y; }
  static T times(T x, T y) { return x * y; }
  static T negate(T x) { return -x; }
  static T abs(T x) { return std::fabs(x); }
  /// The sign, and the argument itself for zeros and NaN.
  static T signum(T x) { return x > 0 ? T(1) : x < 0 ? T(-1) : x; }
  static T fromInteger(const Integer& n) { return static_cast<T>(n.toDouble()); }
};
template <>
struct Num<Integer> {
  static Integer plus(const Integer& x, const Integer& y) { return x + y; }
  static Integer minus(const Integer& x, const Integer& y) { return x - y; }
  static Integer times(const Integer& x, const Integer& y) { return x * y; }
  static Integer negate(const Integer& x) { return -x; }
  static Integer abs(const Integer& x) { return Integer::abs(x); }
  static Integer signum(const Integer& x) { return Integer(std::int64_t{x.signum()}); }
  static Integer fromInteger(const Integer& n) { return n; }
};

namespace detail {
/// Num of a one-field wrapper through its field; make builds the wrapper.
template <class W, class A, class Make>
struct NumVia {
  static const A& get(const W& w) { return fieldOf(w); }
  static W plus(const W& x, const W& y) { return Make{}(Num<A>::plus(get(x), get(y))); }
  static W minus(const W& x, const W& y) { return Make{}(Num<A>::minus(get(x), get(y))); }
  static W times(const W& x, const W& y) { return Make{}(Num<A>::times(get(x), get(y))); }
  static W negate(const W& x) { return Make{}(Num<A>::negate(get(x))); }
  static W abs(const W& x) { return Make{}(Num<A>::abs(get(x))); }
  static W signum(const W& x) { return Make{}(Num<A>::signum(get(x))); }
  static W fromInteger(const Integer& n) { return Make{}(Num<A>::fromInteger(n)); }
};
template <class W>
struct Wrap {
  template <class A>
  W operator()(A a) const {
    return W{std::move(a)};
  }
};
}  // namespace detail
template <class T>
  requires(detail::OneFieldWrapper<T> && IsNum<ArgOf<T>>)
struct Num<T> : detail::NumVia<T, ArgOf<T>, detail::Wrap<T>> {};
template <class A>
  requires IsNum<A>
struct Num<Identity<A>> : detail::NumVia<Identity<A>, A, detail::Wrap<Identity<A>>> {};
template <class C, class B>
  requires IsNum<C>
struct Num<Const<C, B>> : detail::NumVia<Const<C, B>, C, detail::Wrap<Const<C, B>>> {};
template <class S, class B>
  requires IsNum<B>
struct Num<Tagged<S, B>> : detail::NumVia<Tagged<S, B>, B, detail::Wrap<Tagged<S, B>>> {};

// ---- complex numbers -------------------------------------------------------------------------

/// realPart :+ imagPart; both components are values (strict).
template <class A>
struct Complex {
  A realPart;
  A imagPart;
  friend bool operator==(const Complex&, const Complex&) = default;
};
template <class A>
const A& realPart(const Complex<A>& z) {
  return z.realPart;
}
template <class A>
const A& imagPart(const Complex<A>& z) {
  return z.imagPart;
}
struct ComplexF {
  template <class A>
  using ap = Complex<A>;
};
template <class A>
struct TyConOf<Complex<A>> {
  using type = ComplexF;
  using arg = A;
};

/// Over floating-point components: abs is the magnitude (scaled, so no
/// intermediate overflows), signum the direction (0 for 0).
template <class A>
  requires std::is_floating_point_v<A>
struct Num<Complex<A>> {
  using Z = Complex<A>;
  static Z plus(const Z& x, const Z& y) { return {x.realPart + y.realPart, x.imagPart + y.imagPart}; }
  static Z minus(const Z& x, const Z& y) { return {x.realPart - y.realPart, x.imagPart - y.imagPart}; }
  static Z times(const Z& x, const Z& y) {
    return {x.realPart * y.realPart - x.imagPart * y.imagPart, x.realPart * y.imagPart + x.imagPart * y.realPart};
  }
  static Z negate(const Z& x) { return {-x.realPart, -x.imagPart}; }
  static Z abs(const Z& x) { return {std::hypot(x.realPart, x.imagPart), A(0)}; }
  static Z signum(const Z& x) {
    if (x.realPart == 0 && x.imagPart == 0) return {A(0), A(0)};
    const A r = std::hypot(x.realPart, x.imagPart);
    return {x.realPart / r, x.imagPart / r};
  }
  static Z fromInteger(const Integer& n) { return {Num<A>::fromInteger(n), A(0)}; }
};

template <>
struct Functor<ComplexF> : FunctorDefaults<ComplexF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const Complex<A>& z) {
    auto re = f(z.realPart);
    return Complex<decltype(re)>{std::move(re), f(z.imagPart)};
  }
};
template <>
struct Foldable<ComplexF> : FoldableDefaults<ComplexF> {
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Complex<A>& c) {
    return f(c.realPart, f(c.imagPart, std::move(z)));
  }
};
template <>
struct Traversable<ComplexF> : TraversableDefaults<ComplexF> {
  template <class G, class Fn, class A>
  static auto traverse(Fn&& f, const Complex<A>& z) {
    using B = detail::ResArg<Fn, A>;
    auto re = f(z.realPart);
    auto im = f(z.imagPart);
    return Applicative<G>::liftA2([](const B& x, const B& y) { return Complex<B>{x, y}; }, re, im);
  }
};
/// Both components alike: pure x is x :+ x, application componentwise.
template <>
struct Applicative<ComplexF> : ApplicativeDefaults<ComplexF> {
  template <class A>
  static Complex<A> pure(A a) {
    return {a, a};
  }
  template <class Fn, class A, class C>
  static auto liftA2(Fn&& f, const Complex<A>& x, const Complex<C>& y) {
    auto re = f(x.realPart, y.realPart);
    return Complex<decltype(re)>{std::move(re), f(x.imagPart, y.imagPart)};
  }
};
template <>
struct Monad<ComplexF> : MonadDefaults<ComplexF> {
  /// The real part of k's result at the real part, the imaginary one at the imaginary part.
  template <class A, class K>
  static auto bind(const Complex<A>& m, K&& k) {
    auto re = k(m.realPart).realPart;
    return Complex<decltype(re)>{std::move(re), k(m.imagPart).imagPart};
  }
  template <class StepFn, class A>
  static auto loop(StepFn&& step, A a) {
    using R = std::decay_t<std::invoke_result_t<StepFn&, const A&>>;
    using B = std::decay_t<decltype(std::declval<R&>().realPart.right())>;
    auto run = [&step](A x, bool real) {
      for (;;) {
        R r = step(x);
        const auto& s = real ? r.realPart : r.imagPart;
        if (s.isRight()) return B(s.right());
        x = s.left();
      }
    };
    B re = run(a, true);
    return Complex<B>{std::move(re), run(std::move(a), false)};
  }
};
/// "x :+ y", the constructor of precedence 6, both components at 7.
template <class A>
  requires Showable<A>
struct Show<Complex<A>> {
  static void showsPrec(std::string& out, int d, const Complex<A>& z) {
    showParen(out, d > 6, [&] {
      platform::showsPrec(out, 7, z.realPart);
      out += " :+ ";
      platform::showsPrec(out, 7, z.imagPart);
    });
  }
};
template <class A>
  requires Readable<A>
struct Read<Complex<A>> {
  static Parses<Complex<A>> readsPrec(int d, ReadCursor at) {
    return parens<Complex<A>>(d, at, [](int p, ReadCursor c) {
      return readInfixCon<Complex<A>, A, A>(p, c, 6, ":+", [](A x, A y) { return Complex<A>{std::move(x), std::move(y)}; });
    });
  }
};

}  // namespace platform
