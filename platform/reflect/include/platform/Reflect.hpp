// platform/Reflect.hpp — reflective descriptions of values.
//
// `Data<T>` describes the values of T constructor by constructor, so that
// generic code can walk any described value without knowing its type:
//
//   toConstr(v)       the constructor of v: its kind (algebraic, integer,
//                     fractional, character), its name text ("Just", "(:)",
//                     "[]", "(,)", ":|") and, for the three literal kinds,
//                     the number or character it carries;
//   gmapQ(v, f)       f applied to each immediate field of v, in declaration
//                     order (f is generic: it receives each field at its own
//                     described type);
//   typeRepTyCon()    the type constructor of T with the package and module
//                     that define it.
//
//   using namespace platform::reflect;
//   toConstr(std::optional<int>(3)).name;                  // U"Just"
//   gmapQ<int>(std::optional<int>(3), [](const auto& f) { return 1; });   // {1}
//
// Descriptions are given here for integers, `Integer`, `Rational`, floating
// values, characters, `bool`, `Unit`, `std::optional`, `Either`, lists
// (`std::vector`, `SharedVector`, and `std::u32string` as a list of
// characters), `NonEmpty`,
// `std::pair` and `std::tuple`. Another type is described by specialising
// `Data<T>` with the three static functions.
//
// Thread-safety: pure functions over immutable descriptions.
#pragma once

#include <platform/Integer.hpp>
#include <platform/Values.hpp>
#include <platform_reflect/export.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::reflect {

/// The kind of a constructor, in this order.
enum class ConstrRep : std::uint8_t { Algebraic, Integer, Fractional, Character };

/// A constructor description.
struct Constr {
  ConstrRep rep = ConstrRep::Algebraic;
  std::u32string name;
  platform::Integer integer;        // for ConstrRep::Integer
  platform::Rational fractional;    // for ConstrRep::Fractional
  char32_t character = 0;           // for ConstrRep::Character

  static Constr algebraic(std::u32string name) { return Constr{ConstrRep::Algebraic, std::move(name), {}, {}, 0}; }
  static Constr ofInteger(platform::Integer n) { return Constr{ConstrRep::Integer, {}, std::move(n), {}, 0}; }
  static Constr ofFractional(platform::Rational r) { return Constr{ConstrRep::Fractional, {}, {}, std::move(r), 0}; }
  static Constr ofChar(char32_t c) { return Constr{ConstrRep::Character, {}, {}, {}, c}; }
};

/// A type constructor and where it is defined.
struct TyCon {
  std::u32string package;
  std::u32string module;
  std::u32string name;
};

/// The reflective description of T; specialise it to describe a type.
template <class T, class Enable = void>
struct Data;

template <class T>
concept Reflective = requires(const T& x) {
  { Data<T>::toConstr(x) } -> std::same_as<Constr>;
  { Data<T>::typeRepTyCon() } -> std::same_as<TyCon>;
};

template <Reflective T>
Constr toConstr(const T& x) {
  return Data<T>::toConstr(x);
}
template <Reflective T>
TyCon typeRepTyCon(const T&) {
  return Data<T>::typeRepTyCon();
}
/// f applied to each immediate field of x, in order.
template <class R, Reflective T, class F>
std::vector<R> gmapQ(const T& x, F&& f) {
  std::vector<R> out;
  Data<T>::fields(x, [&](const auto& field) { out.push_back(f(field)); });
  return out;
}

/// Whether the character may occur in an operator symbol.
PLATFORM_REFLECT_API bool okSymChar(char32_t c) noexcept;

namespace detail {
/// A description with no fields (literals and nullary constructors).
struct NoFields {
  template <class T, class F>
  static void fields(const T&, F&&) {}
};
inline TyCon prim(std::u32string name) { return TyCon{U"Tolvane-prim", U"Tolvane.Types", std::move(name)}; }
}  // namespace detail

// ---- descriptions of the standard types ---------------------------------

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char32_t> && !std::same_as<T, char16_t> &&
           !std::same_as<T, char8_t> && !std::same_as<T, wchar_t> && !std::same_as<T, char>)
struct Data<T> : detail::NoFields {
  static Constr toConstr(const T& x) {
    if constexpr (std::is_signed_v<T>)
      return Constr::ofInteger(platform::Integer(static_cast<std::int64_t>(x)));
    else
      return Constr::ofInteger(platform::Integer(static_cast<std::uint64_t>(x)));
  }
  static TyCon typeRepTyCon() { return detail::prim(std::is_signed_v<T> ? U"Int" : U"Word"); }
};
template <>
struct Data<platform::Integer> : detail::NoFields {
  static Constr toConstr(const platform::Integer& x) { return Constr::ofInteger(x); }
  static TyCon typeRepTyCon() { return TyCon{U"Tolvane-bignum", U"Tolvane.Num.Integer", U"Integer"}; }
};
template <>
struct Data<platform::Rational> : detail::NoFields {
  static Constr toConstr(const platform::Rational& x) { return Constr::ofFractional(x); }
  static TyCon typeRepTyCon() { return TyCon{U"base", U"Tolvane.Real", U"Ratio"}; }
};
template <std::floating_point T>
struct Data<T> : detail::NoFields {
  static Constr toConstr(const T& x) { return Constr::ofFractional(platform::Rational::fromDouble(double(x))); }
  static TyCon typeRepTyCon() { return detail::prim(std::is_same_v<T, float> ? U"Float" : U"Double"); }
};
template <>
struct Data<char32_t> : detail::NoFields {
  static Constr toConstr(const char32_t& c) { return Constr::ofChar(c); }
  static TyCon typeRepTyCon() { return detail::prim(U"Char"); }
};
template <>
struct Data<bool> : detail::NoFields {
  static Constr toConstr(const bool& b) { return Constr::algebraic(b ? U"True" : U"False"); }
  static TyCon typeRepTyCon() { return detail::prim(U"Bool"); }
};
template <>
struct Data<platform::Unit> : detail::NoFields {
  static Constr toConstr(const platform::Unit&) { return Constr::algebraic(U"()"); }
  static TyCon typeRepTyCon() { return TyCon{U"Tolvane-prim", U"Tolvane.Tuple", U"Unit"}; }
};

template <Reflective T>
struct Data<std::optional<T>> {
  static Constr toConstr(const std::optional<T>& x) { return Constr::algebraic(x ? U"Just" : U"Nothing"); }
  template <class F>
  static void fields(const std::optional<T>& x, F&& f) {
    if (x) f(*x);
  }
  static TyCon typeRepTyCon() { return TyCon{U"base", U"Tolvane.Maybe", U"Maybe"}; }
};

template <Reflective L, Reflective R>
struct Data<platform::Either<L, R>> {
  static Constr toConstr(const platform::Either<L, R>& x) { return Constr::algebraic(x.isLeft() ? U"Left" : U"Right"); }
  template <class F>
  static void fields(const platform::Either<L, R>& x, F&& f) {
    if (x.isLeft())
      f(x.left());
    else
      f(x.right());
  }
  static TyCon typeRepTyCon() { return TyCon{U"base", U"Data.Either", U"Either"}; }
};

/// Lists: "(:)" with the head and the rest of the list, or "[]".
template <Reflective T>
struct Data<std::vector<T>> {
  static Constr toConstr(const std::vector<T>& xs) { return Constr::algebraic(xs.empty() ? U"[]" : U"(:)"); }
  template <class F>
  static void fields(const std::vector<T>& xs, F&& f) {
    if (xs.empty()) return;
    f(xs.front());
    f(std::vector<T>(xs.begin() + 1, xs.end()));
  }
  static TyCon typeRepTyCon() { return TyCon{U"Tolvane-prim", U"Tolvane.Types", U"List"}; }
};
/// NonEmpty's tail: the list it is; the rest shares its array.
template <Reflective T>
struct Data<platform::SharedVector<T>> {
  static Constr toConstr(const platform::SharedVector<T>& xs) {
    return Constr::algebraic(xs.empty() ? U"[]" : U"(:)");
  }
  template <class F>
  static void fields(const platform::SharedVector<T>& xs, F&& f) {
    if (xs.empty()) return;
    f(xs.front());
    f(xs.slice(1));
  }
  static TyCon typeRepTyCon() { return Data<std::vector<T>>::typeRepTyCon(); }
};
template <>
struct Data<std::u32string> {
  static Constr toConstr(const std::u32string& s) { return Constr::algebraic(s.empty() ? U"[]" : U"(:)"); }
  template <class F>
  static void fields(const std::u32string& s, F&& f) {
    if (s.empty()) return;
    f(s.front());
    f(s.substr(1));
  }
  static TyCon typeRepTyCon() { return TyCon{U"Tolvane-prim", U"Tolvane.Types", U"List"}; }
};

template <Reflective T>
struct Data<platform::NonEmpty<T>> {
  static Constr toConstr(const platform::NonEmpty<T>&) { return Constr::algebraic(U":|"); }
  template <class F>
  static void fields(const platform::NonEmpty<T>& xs, F&& f) {
    f(xs.head);
    f(xs.tail.toVector());
  }
  static TyCon typeRepTyCon() { return TyCon{U"base", U"Tolvane.Base", U"NonEmpty"}; }
};

namespace detail {
inline std::u32string tupleText(std::size_t n) {
  std::u32string s(n + 1, U',');
  s.front() = U'(';
  s.back() = U')';
  return s;
}
}  // namespace detail

template <Reflective A, Reflective B>
struct Data<std::pair<A, B>> {
  static Constr toConstr(const std::pair<A, B>&) { return Constr::algebraic(detail::tupleText(2)); }
  template <class F>
  static void fields(const std::pair<A, B>& p, F&& f) {
    f(p.first);
    f(p.second);
  }
  static TyCon typeRepTyCon() { return TyCon{U"Tolvane-prim", U"Tolvane.Tuple", U"Tuple2"}; }
};

template <Reflective... Ts>
  requires(sizeof...(Ts) >= 2)
struct Data<std::tuple<Ts...>> {
  static Constr toConstr(const std::tuple<Ts...>&) { return Constr::algebraic(detail::tupleText(sizeof...(Ts))); }
  template <class F>
  static void fields(const std::tuple<Ts...>& t, F&& f) {
    std::apply([&](const auto&... c) { (f(c), ...); }, t);
  }
  static TyCon typeRepTyCon() {
    std::u32string name = U"Tuple";
    name.push_back(U'0' + char32_t(sizeof...(Ts)));
    return TyCon{U"Tolvane-prim", U"Tolvane.Tuple", std::move(name)};
  }
};

}  // namespace platform::reflect
