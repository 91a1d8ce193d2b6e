// Language/Haskell/Quillet/Syntax/Lift.hpp — turning values into syntax that
// rebuilds them.
//
// `Lift<T>` is the lifting class: `Lift<T>::lift(x)` is a quotation
// computation giving an expression that, compiled and run, rebuilds a value
// equal to x; `Lift<T>::liftTyped(x)` is the same computation as typed code.
// The free functions `lift` and `liftTyped` find the instance from the
// argument. Instances are given here for integers of every width (and
// `platform::Integer`), `bool`, `char32_t`, `float`, `double`,
// `platform::Rational`, `platform::Unit`, `std::optional`, `platform::Either`,
// `std::vector` (lists), `std::u32string` (a list of characters),
// `platform::NonEmpty`, `std::pair` and `std::tuple` of 2 to 7 components,
// the unboxed forms below, and byte arrays. Another type gets lifting by
// specialising `Lift<T>` with the two static functions; deriving from
// `LiftByExp<T>` supplies `liftTyped` from `lift`.
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::lift(std::optional<std::int64_t>(1)));
//   platform::show(e);   // "AppE (ConE Tolvane.Maybe.Just) (LitE (IntegerL 1))"
//
// Lifting asks the host for nothing; parts are lifted first to last.
//
// Thread-safety: pure functions returning immutable computations.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Code.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <platform/Integer.hpp>
#include <platform/Values.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

/// The lifting class; see the file comment.
template <class T, class Enable = void>
struct Lift;

template <class T>
concept Liftable = requires(const T& x) {
  { Lift<T>::lift(x) } -> std::same_as<Q<Exp>>;
  { Lift<T>::liftTyped(x) } -> std::same_as<Code<T>>;
};

template <Liftable T>
Q<Exp> lift(const T& x) {
  return Lift<T>::lift(x);
}
template <Liftable T>
Code<T> liftTyped(const T& x) {
  return Lift<T>::liftTyped(x);
}

/// Mixin: `liftTyped` as the expression of `lift`, re-labelled as typed.
template <class T>
struct LiftByExp {
  static Code<T> liftTyped(const T& x) { return unsafeCodeCoerce<T>(Lift<T>::lift(x)); }
};
/// Mixin: `lift` as the untyped expression inside `liftTyped`.
template <class T>
struct LiftByCode {
  static Q<Exp> lift(const T& x) { return unTypeCode(Lift<T>::liftTyped(x)); }
};

// ---- the unboxed and primitive forms ----------------------------------

/// An unboxed machine integer (`Int#`).
struct IntPrim {
  std::int64_t value;
};
/// An unboxed machine word (`Word#`).
struct WordPrim {
  std::uint64_t value;
};
/// An unboxed single float (`Float#`).
struct FloatPrim {
  float value;
};
/// An unboxed double float (`Double#`).
struct DoublePrim {
  double value;
};
/// An unboxed character (`Char#`).
struct CharPrim {
  char32_t value;
};
/// A raw address of zero-terminated bytes (`Addr#`).
struct AddrPrim {
  const std::uint8_t* address;
};
/// An unboxed tuple of 0 to 7 components.
template <class... Ts>
struct UnboxedTuple {
  std::tuple<Ts...> components;
};
/// An unboxed sum of 2 to 7 alternatives: the value of one alternative.
template <class... Ts>
struct UnboxedSum {
  using Alternatives = std::variant<Ts...>;
  Alternatives value;
};
/// A byte array of the run time.
struct ByteArray {
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const ByteArray&, const ByteArray&) = default;
};

/// A new byte array holding the n bytes that start at the address.
QUILLET_API ByteArray addrToByteArray(std::int64_t n, const std::uint8_t* address);
/// The global name of `addrToByteArray`.
QUILLET_API const Name& addrToByteArrayName();

/// `LitE (StringL s)`.
QUILLET_API Q<Exp> liftString(std::u32string s);

namespace detail {
QUILLET_API Q<Exp> liftLit(Lit l);
QUILLET_API Q<Exp> liftCon(const Name& n);
QUILLET_API Q<Exp> liftIntegral(platform::Integer n);
QUILLET_API Q<Exp> liftChar(char32_t c);
QUILLET_API Q<Exp> liftDouble(double d);
QUILLET_API Q<Exp> liftFloat(float f);
QUILLET_API Q<Exp> liftApplied(const Name& con, const Q<Exp>& arg);
QUILLET_API Q<Exp> liftList(std::vector<Q<Exp>> items);
QUILLET_API Q<Exp> liftNonEmpty(const Q<Exp>& head, const Q<Exp>& tail);
QUILLET_API Q<Exp> liftTuple(std::vector<Q<Exp>> items, bool boxed);
QUILLET_API Q<Exp> liftSum(const Q<Exp>& payload, std::int64_t alt, std::int64_t arity);
QUILLET_API Q<Exp> liftByteArray(const ByteArray& a);
QUILLET_API Q<Exp> liftAddr(const std::uint8_t* address);

template <class T, class Xs>
std::vector<Q<Exp>> liftEach(const Xs& xs) {
  std::vector<Q<Exp>> out;
  out.reserve(xs.size());
  for (const T& x : xs) out.push_back(Lift<T>::lift(x));
  return out;
}
template <class Tuple>
std::vector<Q<Exp>> liftComponents(const Tuple& t) {
  return std::apply([](const auto&... c) { return std::vector<Q<Exp>>{Lift<std::decay_t<decltype(c)>>::lift(c)...}; },
                    t);
}
}  // namespace detail

// ---- instances ----------------------------------------------------------

template <>
struct Lift<platform::Integer> : LiftByExp<platform::Integer> {
  static Q<Exp> lift(const platform::Integer& x) { return detail::liftIntegral(x); }
};

/// Integers of every width: the same value as an unbounded integer.
template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char32_t> && !std::same_as<T, char16_t> &&
           !std::same_as<T, char8_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char>)
struct Lift<T> : LiftByExp<T> {
  static Q<Exp> lift(const T& x) {
    if constexpr (std::is_signed_v<T>)
      return detail::liftIntegral(platform::Integer(static_cast<std::int64_t>(x)));
    else
      return detail::liftIntegral(platform::Integer(static_cast<std::uint64_t>(x)));
  }
};

template <>
struct Lift<bool> : LiftByExp<bool> {
  static Q<Exp> lift(const bool& b) { return detail::liftCon(b ? trueName() : falseName()); }
};
template <>
struct Lift<char32_t> : LiftByExp<char32_t> {
  static Q<Exp> lift(const char32_t& c) { return detail::liftChar(c); }
};
template <>
struct Lift<double> : LiftByExp<double> {
  static Q<Exp> lift(const double& d) { return detail::liftDouble(d); }
};
template <>
struct Lift<float> : LiftByExp<float> {
  static Q<Exp> lift(const float& f) { return detail::liftFloat(f); }
};
template <>
struct Lift<platform::Rational> : LiftByExp<platform::Rational> {
  static Q<Exp> lift(const platform::Rational& r) { return detail::liftLit(RationalL{r}); }
};
template <>
struct Lift<platform::Unit> : LiftByExp<platform::Unit> {
  static Q<Exp> lift(const platform::Unit&) { return detail::liftCon(tupleDataName(0)); }
};

template <Liftable T>
struct Lift<std::optional<T>> : LiftByExp<std::optional<T>> {
  static Q<Exp> lift(const std::optional<T>& x) {
    if (!x) return detail::liftCon(nothingName());
    return detail::liftApplied(justName(), Lift<T>::lift(*x));
  }
};

template <Liftable L, Liftable R>
struct Lift<platform::Either<L, R>> : LiftByExp<platform::Either<L, R>> {
  static Q<Exp> lift(const platform::Either<L, R>& x) {
    if (x.isLeft()) return detail::liftApplied(leftName(), Lift<L>::lift(x.left()));
    return detail::liftApplied(rightName(), Lift<R>::lift(x.right()));
  }
};

template <Liftable T>
struct Lift<std::vector<T>> : LiftByExp<std::vector<T>> {
  static Q<Exp> lift(const std::vector<T>& xs) { return detail::liftList(detail::liftEach<T>(xs)); }
};
/// NonEmpty's tail: a list like any other.
template <Liftable T>
struct Lift<platform::SharedVector<T>> : LiftByExp<platform::SharedVector<T>> {
  static Q<Exp> lift(const platform::SharedVector<T>& xs) { return detail::liftList(detail::liftEach<T>(xs)); }
};

/// A string is a list of characters: a `ListE` of `CharL` (see `liftString`
/// for the string literal).
template <>
struct Lift<std::u32string> : LiftByExp<std::u32string> {
  static Q<Exp> lift(const std::u32string& s) {
    std::vector<Q<Exp>> items;
    items.reserve(s.size());
    for (char32_t c : s) items.push_back(detail::liftChar(c));
    return detail::liftList(std::move(items));
  }
};

template <Liftable T>
struct Lift<platform::NonEmpty<T>> : LiftByExp<platform::NonEmpty<T>> {
  static Q<Exp> lift(const platform::NonEmpty<T>& xs) {
    return detail::liftNonEmpty(Lift<T>::lift(xs.head), Lift<platform::SharedVector<T>>::lift(xs.tail));
  }
};

template <Liftable A, Liftable B>
struct Lift<std::pair<A, B>> : LiftByExp<std::pair<A, B>> {
  static Q<Exp> lift(const std::pair<A, B>& p) {
    return detail::liftTuple({Lift<A>::lift(p.first), Lift<B>::lift(p.second)}, true);
  }
};

template <Liftable... Ts>
  requires(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 7)
struct Lift<std::tuple<Ts...>> : LiftByExp<std::tuple<Ts...>> {
  static Q<Exp> lift(const std::tuple<Ts...>& t) { return detail::liftTuple(detail::liftComponents(t), true); }
};

/// The empty unboxed tuple lifts as the constructor "(##)"; others as
/// `UnboxedTupE`.
template <Liftable... Ts>
  requires(sizeof...(Ts) <= 7)
struct Lift<UnboxedTuple<Ts...>> : LiftByExp<UnboxedTuple<Ts...>> {
  static Q<Exp> lift(const UnboxedTuple<Ts...>& t) {
    if constexpr (sizeof...(Ts) == 0)
      return detail::liftCon(unboxedTupleDataName(0));
    else
      return detail::liftTuple(detail::liftComponents(t.components), false);
  }
};

template <Liftable... Ts>
  requires(sizeof...(Ts) >= 2 && sizeof...(Ts) <= 7)
struct Lift<UnboxedSum<Ts...>> : LiftByExp<UnboxedSum<Ts...>> {
  static Q<Exp> lift(const UnboxedSum<Ts...>& s) {
    const auto alt = static_cast<std::int64_t>(s.value.index()) + 1;
    Q<Exp> payload = std::visit([](const auto& y) { return Lift<std::decay_t<decltype(y)>>::lift(y); }, s.value);
    return detail::liftSum(payload, alt, static_cast<std::int64_t>(sizeof...(Ts)));
  }
};

template <>
struct Lift<IntPrim> : LiftByExp<IntPrim> {
  static Q<Exp> lift(const IntPrim& x) { return detail::liftLit(IntPrimL{platform::Integer(x.value)}); }
};
template <>
struct Lift<WordPrim> : LiftByExp<WordPrim> {
  static Q<Exp> lift(const WordPrim& x) { return detail::liftLit(WordPrimL{platform::Integer(x.value)}); }
};
template <>
struct Lift<FloatPrim> : LiftByExp<FloatPrim> {
  static Q<Exp> lift(const FloatPrim& x) { return detail::liftLit(FloatPrimL{platform::Rational::fromFloat(x.value)}); }
};
template <>
struct Lift<DoublePrim> : LiftByExp<DoublePrim> {
  static Q<Exp> lift(const DoublePrim& x) {
    return detail::liftLit(DoublePrimL{platform::Rational::fromDouble(x.value)});
  }
};
template <>
struct Lift<CharPrim> : LiftByExp<CharPrim> {
  static Q<Exp> lift(const CharPrim& x) { return detail::liftLit(CharPrimL{x.value}); }
};
template <>
struct Lift<AddrPrim> : LiftByExp<AddrPrim> {
  static Q<Exp> lift(const AddrPrim& x) { return detail::liftAddr(x.address); }
};
template <>
struct Lift<ByteArray> : LiftByExp<ByteArray> {
  static Q<Exp> lift(const ByteArray& a) { return detail::liftByteArray(a); }
};

}  // namespace Language::Haskell::Quillet::Syntax
