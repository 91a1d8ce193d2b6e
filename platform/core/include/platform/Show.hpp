// platform/Show.hpp — printing values as data, with the served language's
// conventions in one place.
//
// `showsPrec(out, p, v)` appends the text of `v` printed at precedence `p`
// (0: no parentheses needed; 11: argument of a constructor application) to
// `out`, front to back, so a whole tree prints in time linear in its text.
// `show(v)` is `showsPrec` at 0 into a fresh string. The text is UTF-8.
//
// A type becomes printable by specialising `platform::Show<T>` with
//   static void showsPrec(std::string& out, int p, const T& v);
// and, optionally, `showList` for the text of a list of T. The helpers
// `showCon` and `showRecord` write constructor and record notation.
//
//   struct P { int x; };
//   template <> struct platform::Show<P> {
//     static void showsPrec(std::string& o, int p, const P& v) { showCon(o, p, "P", v.x); }
//   };
//   platform::show(std::vector<P>{{-1}});   // "[P (-1)]"
//
// Thread-safety: printing is pure.
#pragma once

#include <platform/Integer.hpp>
#include <platform/Values.hpp>
#include <platform_core/export.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

template <class T, class = void>
struct Show;  // specialise for each printable type

template <class T>
concept Showable = requires(std::string& o, const T& v) { Show<T>::showsPrec(o, 0, v); };

template <class T>
void showsPrec(std::string& out, int p, const T& v) {
  Show<T>::showsPrec(out, p, v);
}

template <class T>
std::string show(const T& v) {
  std::string s;
  Show<T>::showsPrec(s, 0, v);
  return s;
}

/// Appends "[a,b,...]" with each element at precedence 0.
template <class It>
void showListWith(std::string& out, It first, It last) {
  out += '[';
  for (It i = first; i != last; ++i) {
    if (i != first) out += ',';
    showsPrec(out, 0, *i);
  }
  out += ']';
}

/// The element type's list printer: `Show<T>::showList` where it exists.
template <class T>
void showList(std::string& out, const std::vector<T>& xs) {
  if constexpr (requires { Show<T>::showList(out, xs); })
    Show<T>::showList(out, xs);
  else
    showListWith(out, xs.begin(), xs.end());
}

// ---- primitives, out of line --------------------------------------------

/// Signed decimal; a negative value is parenthesised when p > 6.
PLATFORM_CORE_API void showSigned(std::string& out, int p, std::int64_t v);
PLATFORM_CORE_API void showUnsigned(std::string& out, std::uint64_t v);
PLATFORM_CORE_API void showInteger(std::string& out, int p, const Integer& v);
/// n % d with both sides at precedence 8; parenthesised when p > 7.
PLATFORM_CORE_API void showRational(std::string& out, int p, const Rational& v);
/// The shortest text that reads back, in the served language's spelling:
/// fixed notation from 0.1 up to (not including) 10^7, exponent notation
/// otherwise ("0.1", "1234567.0", "1.0e-2", "1.0e7", "Infinity", "NaN").
/// Negative values, -0.0 and -Infinity included, are parenthesised when
/// p > 6. The digits are those of `floatToDigits`: the shortest that read
/// back to the value, the nearest of those (1e23 prints as "1.0e23").
PLATFORM_CORE_API void showDouble(std::string& out, int p, double v);
PLATFORM_CORE_API void showFloat(std::string& out, int p, float v);

/// The shortest decimal digits of a floating-point magnitude, the ones its
/// text is made of: |v| = 0.d1 d2 ... dn * 10^exponent, d1 > 0 (zero gives
/// digits {0} and exponent 0). The digits lie strictly inside the interval
/// of values that round to v; when the last digit could go either way the
/// nearer one is taken, and an exact tie takes the upper one. The sign of
/// `v` is ignored; NaN and the infinities throw `platform::Error`.
struct FloatDigits {
  std::vector<int> digits;
  int exponent = 0;
  friend bool operator==(const FloatDigits&, const FloatDigits&) = default;
};
PLATFORM_CORE_API FloatDigits floatToDigits(double v);
PLATFORM_CORE_API FloatDigits floatToDigits(float v);
namespace detail {
/// The same digits by exact arithmetic alone: the reference the fast way
/// is checked against.
PLATFORM_CORE_API FloatDigits floatToDigitsExact(double v);
PLATFORM_CORE_API FloatDigits floatToDigitsExact(float v);
}  // namespace detail
/// A character literal: 'a', '\n', '\'' ...
PLATFORM_CORE_API void showCharLiteral(std::string& out, char32_t c);
/// A string literal with the served language's escapes, including the
/// "\&" separators after numeric escapes and "\SO" before 'H'.
PLATFORM_CORE_API void showStringLiteral(std::string& out, std::u32string_view s);
/// The escaped body of a literal (no quotes); `quote` is the delimiter
/// that needs a backslash ('"' for strings, '\'' for characters).
PLATFORM_CORE_API void showLiteralChars(std::string& out, std::u32string_view s, char32_t quote);

// ---- notation helpers ---------------------------------------------------

/// Constructor application: "C f1 f2", each field at precedence 11,
/// parenthesised when p >= 11; a constructor without fields is its name.
template <class... Fs>
void showCon(std::string& out, int p, std::string_view name, const Fs&... fields) {
  if constexpr (sizeof...(Fs) == 0) {
    out += name;
  } else {
    const bool paren = p >= 11;
    if (paren) out += '(';
    out += name;
    ((out += ' ', showsPrec(out, 11, fields)), ...);
    if (paren) out += ')';
  }
}

/// One named field for `showRecord`.
template <class T>
struct FieldRef {
  std::string_view name;
  const T& value;
};
template <class T>
FieldRef<T> field(std::string_view name, const T& v) {
  return {name, v};
}

/// Record notation: "C {f = x, g = y}", values at precedence 0,
/// parenthesised when p >= 11.
template <class... Ts>
void showRecord(std::string& out, int p, std::string_view name, const FieldRef<Ts>&... fs) {
  const bool paren = p >= 11;
  if (paren) out += '(';
  out += name;
  out += " {";
  bool first = true;
  ((out += first ? "" : ", ", first = false, out += fs.name, out += " = ", showsPrec(out, 0, fs.value)),
   ...);
  out += '}';
  if (paren) out += ')';
}

/// Wraps `body` in parentheses when `paren` holds (the served language's showParen).
template <class F>
void showParen(std::string& out, bool paren, F&& body) {
  if (paren) out += '(';
  body();
  if (paren) out += ')';
}

// ---- instances for the standard value types -----------------------------

template <>
struct Show<bool> {
  static void showsPrec(std::string& o, int, bool b) { o += b ? "True" : "False"; }
};
template <class T>
  requires(std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, wchar_t> && !std::is_same_v<T, bool>)
struct Show<T> {
  static void showsPrec(std::string& o, int p, T v) { showSigned(o, p, v); }
};
template <class T>
  requires(std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool> &&
           !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
           !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>)
struct Show<T> {
  static void showsPrec(std::string& o, int, T v) { showUnsigned(o, v); }
};
template <>
struct Show<Integer> {
  static void showsPrec(std::string& o, int p, const Integer& v) { showInteger(o, p, v); }
};
template <>
struct Show<Rational> {
  static void showsPrec(std::string& o, int p, const Rational& v) { showRational(o, p, v); }
};
template <>
struct Show<double> {
  static void showsPrec(std::string& o, int p, double v) { showDouble(o, p, v); }
};
template <>
struct Show<float> {
  static void showsPrec(std::string& o, int p, float v) { showFloat(o, p, v); }
};
template <>
struct Show<char32_t> {
  static void showsPrec(std::string& o, int, char32_t c) { showCharLiteral(o, c); }
  static void showList(std::string& o, const std::vector<char32_t>& s) {
    showStringLiteral(o, std::u32string_view(s.data(), s.size()));
  }
};
template <>
struct Show<std::u32string> {
  static void showsPrec(std::string& o, int, const std::u32string& s) { showStringLiteral(o, s); }
};
template <>
struct Show<Unit> {
  static void showsPrec(std::string& o, int, Unit) { o += "()"; }
};
template <>
struct Show<Ordering> {
  static void showsPrec(std::string& o, int, Ordering v) {
    o += v == Ordering::LT ? "LT" : v == Ordering::EQ ? "EQ" : "GT";
  }
};
template <class T>
struct Show<std::vector<T>> {
  static void showsPrec(std::string& o, int, const std::vector<T>& v) { showList(o, v); }
};
/// NonEmpty's tail prints as the list it is.
template <class T>
struct Show<SharedVector<T>> {
  static void showsPrec(std::string& o, int, const SharedVector<T>& v) {
    if constexpr (requires(const std::vector<T>& xs) { Show<T>::showList(o, xs); })
      Show<T>::showList(o, v.toVector());
    else
      showListWith(o, v.begin(), v.end());
  }
};
template <class T>
struct Show<std::optional<T>> {
  static void showsPrec(std::string& o, int p, const std::optional<T>& v) {
    if (!v)
      o += "Nothing";
    else
      showCon(o, p, "Just", *v);
  }
};
template <class L, class R>
struct Show<Either<L, R>> {
  static void showsPrec(std::string& o, int p, const Either<L, R>& v) {
    if (v.isLeft())
      showCon(o, p, "Left", v.left());
    else
      showCon(o, p, "Right", v.right());
  }
};
template <class A, class B>
struct Show<std::pair<A, B>> {
  static void showsPrec(std::string& o, int, const std::pair<A, B>& v) {
    o += '(';
    platform::showsPrec(o, 0, v.first);
    o += ',';
    platform::showsPrec(o, 0, v.second);
    o += ')';
  }
};
template <class... Ts>
struct Show<std::tuple<Ts...>> {
  static void showsPrec(std::string& o, int, const std::tuple<Ts...>& v) {
    o += '(';
    std::apply(
        [&](const Ts&... xs) {
          bool first = true;
          ((o += first ? "" : ",", first = false, platform::showsPrec(o, 0, xs)), ...);
        },
        v);
    o += ')';
  }
};
template <class T>
struct Show<NonEmpty<T>> {
  static void showsPrec(std::string& o, int p, const NonEmpty<T>& v) {
    showParen(o, p > 5, [&] {
      platform::showsPrec(o, 6, v.head);
      o += " :| ";
      platform::showsPrec(o, 6, v.tail);
    });
  }
};

}  // namespace platform
