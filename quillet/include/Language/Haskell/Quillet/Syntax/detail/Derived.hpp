// Language/Haskell/Quillet/Syntax/detail/Derived.hpp — declarations of the
// derived operations (equality, ordering, printing as data) of one record
// type. The definitions are compiled once, in the library. Not for direct
// inclusion.
#pragma once

#include <quillet/export.hpp>

#include <platform/Show.hpp>
#include <platform/Values.hpp>

#include <compare>
#include <string>
#include <type_traits>

/// Declares `==` and `<=>` of a record type (inside its namespace).
#define QUILLET_DECLARE_ORD(T)                                    \
  QUILLET_API bool operator==(const T& a, const T& b);            \
  QUILLET_API std::strong_ordering operator<=>(const T& a, const T& b);

/// Declares the printer as data of a record type (at global scope).
#define QUILLET_DECLARE_SHOW(T)                                                        \
  template <>                                                                          \
  struct QUILLET_API platform::Show<::Language::Haskell::Quillet::Syntax::T> {          \
    static void showsPrec(std::string& out, int p,                                     \
                          const ::Language::Haskell::Quillet::Syntax::T& v);           \
  };

namespace Language::Haskell::Quillet::Syntax::detail {
template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
  { ctorName(e) } -> std::convertible_to<std::string_view>;
};
}  // namespace Language::Haskell::Quillet::Syntax::detail

/// Enumerations print as their constructor name at every precedence.
template <::Language::Haskell::Quillet::Syntax::detail::DescribedEnum E>
struct platform::Show<E> {
  static void showsPrec(std::string& out, int, E v) { out += ctorName(v); }
};
