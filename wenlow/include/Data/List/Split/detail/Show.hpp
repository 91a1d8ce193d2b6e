// Printing the policies and chunks as data (included by Data/List/Split/Internals.hpp).
#pragma once

// Alone, it pulls in the whole interface (which includes it back at its end).
#include <Data/List/Split/Internals.hpp>

namespace Data::List::Split::Internals {
inline const char* policyName(DelimPolicy p) noexcept {
  static const char* const names[] = {"Drop", "Keep", "KeepLeft", "KeepRight"};
  return names[static_cast<int>(p)];
}
inline const char* policyName(CondensePolicy p) noexcept {
  static const char* const names[] = {"Condense", "DropBlankFields", "KeepBlankFields"};
  return names[static_cast<int>(p)];
}
inline const char* policyName(EndPolicy p) noexcept {
  static const char* const names[] = {"DropBlank", "KeepBlank"};
  return names[static_cast<int>(p)];
}
}  // namespace Data::List::Split::Internals

template <class P>
struct platform::Show<P, std::enable_if_t<std::is_same_v<P, Data::List::Split::Internals::DelimPolicy> ||
                                          std::is_same_v<P, Data::List::Split::Internals::CondensePolicy> ||
                                          std::is_same_v<P, Data::List::Split::Internals::EndPolicy>>> {
  static void showsPrec(std::string& o, int, P p) { o += Data::List::Split::Internals::policyName(p); }
};

template <class T>
struct platform::Show<Data::List::Split::Internals::Chunk<T>, std::enable_if_t<platform::Showable<T>>> {
  /// "Delim xs" or "Text xs", the list at precedence 11.
  static void showsPrec(std::string& o, int p, const Data::List::Split::Internals::Chunk<T>& c) {
    platform::showCon(o, p, c.kind == Data::List::Split::Internals::ChunkKind::Delim ? "Delim" : "Text", c.elems);
  }
};
