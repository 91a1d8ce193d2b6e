// The known names of built-in type constructors.
#include <Language/Haskell/Quillet/Datatype/Internal.hpp>

namespace Language::Haskell::Quillet::Datatype::Internal {

namespace {
// Builds the global names of the equality constructor and the star kind, each once on its first
// call, and returns references that stay valid until static objects are destroyed.
constexpr std::u32string_view primPackage = U"Tolvane-prim";
}  // namespace

const Syntax::Name& eqTypeName() {
  static const Syntax::Name n = Syntax::mkNameG_tc(primPackage, U"Tolvane.Types", U"~");
  return n;
}

const Syntax::Name& starKindName() {
  static const Syntax::Name n = Syntax::mkNameG_tc(primPackage, U"Tolvane.Prim", U"*");
  return n;
}

}  // namespace Language::Haskell::Quillet::Datatype::Internal
