// Derived operations of the name, location and annotation-lookup types.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax/Names.hpp>

#include <platform/Utf8.hpp>

QUILLET_DERIVE_PRODUCT(OccName)
QUILLET_DERIVE_PRODUCT(ModName)
QUILLET_DERIVE_PRODUCT(PkgName)
QUILLET_DERIVE_PRODUCT(Module)
QUILLET_DERIVE_VARIANT(NameFlavour)
QUILLET_DERIVE_PRODUCT(Loc)
QUILLET_DERIVE_PRODUCT(ModuleInfo)
QUILLET_DERIVE_VARIANT_NO_NULLARY(AnnLookup)

namespace Language::Haskell::Quillet::Syntax {

// Names order by flavour first; they print as their source text.
bool operator==(const Name& a, const Name& b) { return detail::compareTop(a, b, true) == 0; }
std::strong_ordering operator<=>(const Name& a, const Name& b) {
  return detail::toStrong(detail::compareTop(a, b, false));
}

void detail::appendUtf8Name(std::string& out, const Name& n) {
  for (char32_t c : showName(n)) platform::appendUtf8(out, c);
}

}  // namespace Language::Haskell::Quillet::Syntax

void platform::Show<Language::Haskell::Quillet::Syntax::Name>::showsPrec(
    std::string& out, int, const Language::Haskell::Quillet::Syntax::Name& v) {
  Language::Haskell::Quillet::Syntax::detail::appendUtf8Name(out, v);
}
