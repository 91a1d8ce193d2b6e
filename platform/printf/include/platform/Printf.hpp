// platform/Printf.hpp — formatted printing into strings: format directives
// with flags, width and precision, and the class of printable arguments.
//
// A format is text with directives "%[flags][width][.precision]c": flags are
// any of "-" (left-adjust in the field), "0" (pad with zeros), "+", " "
// and "#" (kept in the `FieldFormat` for the argument's formatter); width and
// precision are decimal numbers; "%%" is one "%". The conversion character
// and any modifiers before it are read by the argument's `parseFormat`,
// whose default takes the next character as the conversion and no
// modifiers. Each directive consumes one argument, formatted by its
// `formatArg`.
//
// Failures throw `platform::Error` with the platform's texts:
// "printf: formatting string ended prematurely" (a format that ends inside a
// directive, or arguments left over), "printf: argument list ended
// prematurely" (a directive without an argument) and "printf: bad
// formatting char 'd'" (a conversion the argument does not take).
//
//   platform::printfString(U"[%-5s|%.2s]", std::u32string(U"ab"), std::u32string(U"xyz"));  // U"[ab   |xy]"
//
// An argument type becomes printable by specialising `PrintfArg<T>` with
// `static FieldFormatter formatArg(const T&)`; inherit `PrintfArgDefaults<T>`
// for `parseFormat`. Strings (`formatString`: conversions 's' and 'v') and
// characters (`formatChar`: 'c' and 'v') are given.
//
// Thread-safety: pure functions.
#pragma once

#include <platform_printf/export.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FormatAdjustment : std::uint8_t { LeftAdjust, ZeroPad };
enum class FormatSign : std::uint8_t { SignPlus, SignSpace };

/// One directive as the argument's formatter sees it.
struct FieldFormat {
  std::optional<std::int64_t> fmtWidth;
  std::optional<std::int64_t> fmtPrecision;
  std::optional<FormatAdjustment> fmtAdjust;
  std::optional<FormatSign> fmtSign;
  bool fmtAlternate = false;
  std::u32string fmtModifiers;
  char32_t fmtChar = 0;
};

/// What `parseFormat` read: the modifiers, the conversion character, and the
/// rest of the format after it.
struct FormatParse {
  std::u32string fpModifiers;
  char32_t fpChar = 0;
  std::u32string_view fpRest;
};

/// Appends the formatted field to the output.
using FieldFormatter = std::function<void(const FieldFormat&, std::u32string& out)>;

/// Throw the texts above.
[[noreturn]] PLATFORM_PRINTF_API void errorShortFormat();
[[noreturn]] PLATFORM_PRINTF_API void errorMissingArgument();
[[noreturn]] PLATFORM_PRINTF_API void errorBadFormat(char32_t c);

/// The string formatter: conversions 's' and 'v'; the precision keeps at
/// most that many characters, the width pads with spaces (on the right when
/// left-adjusted, with zeros on the left for the "0" flag).
PLATFORM_PRINTF_API FieldFormatter formatString(std::u32string s);
/// The character formatter: conversions 'c' and 'v', padded as a string.
PLATFORM_PRINTF_API FieldFormatter formatChar(char32_t c);
/// The default `parseFormat`: the first character is the conversion; an
/// empty format throws the short-format error.
PLATFORM_PRINTF_API FormatParse defaultParseFormat(std::u32string_view format);

template <class T, class = void>
struct PrintfArg;

template <class T>
struct PrintfArgDefaults {
  static FormatParse parseFormat(const T&, std::u32string_view format) { return defaultParseFormat(format); }
};

template <>
struct PrintfArg<std::u32string> : PrintfArgDefaults<std::u32string> {
  static FieldFormatter formatArg(const std::u32string& s) { return formatString(s); }
};
template <>
struct PrintfArg<char32_t> : PrintfArgDefaults<char32_t> {
  static FieldFormatter formatArg(char32_t c) { return formatChar(c); }
};

/// An argument with its class operations, type erased.
struct PrintfValue {
  FieldFormatter format;
  std::function<FormatParse(std::u32string_view)> parse;
};

template <class T>
PrintfValue printfValue(const T& x) {
  return PrintfValue{PrintfArg<T>::formatArg(x),
                     [x](std::u32string_view f) { return PrintfArg<T>::parseFormat(x, f); }};
}

/// The format with its directives replaced by the arguments, in order.
PLATFORM_PRINTF_API std::u32string vprintfString(std::u32string_view format, const std::vector<PrintfValue>& args);

template <class... Ts>
std::u32string printfString(std::u32string_view format, const Ts&... args) {
  return vprintfString(format, std::vector<PrintfValue>{printfValue(args)...});
}

}  // namespace platform
