// Shared pieces of the printer's sources.
#pragma once

#include <Language/Haskell/Quillet/Ppr.hpp>

#include <platform/Show.hpp>

#include <algorithm>

namespace Language::Haskell::Quillet::Ppr::tok {

// One-character marks shared by the field, pattern and strictness printers.
inline PprLib::Doc tilde() {
  static const PprLib::Doc d = PprLib::char_(U'~');
  return d;
}
inline PprLib::Doc bang() {
  static const PprLib::Doc d = PprLib::char_(U'!');
  return d;
}
inline PprLib::Doc t(const char* s) { return PprLib::text(std::string_view(s)); }

}  // namespace Language::Haskell::Quillet::Ppr::tok
