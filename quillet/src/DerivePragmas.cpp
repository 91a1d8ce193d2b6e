// Derived operations of the foreign declarations, pragmas and pattern synonyms.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

QUILLET_DERIVE_VARIANT_NO_NULLARY(Foreign)
QUILLET_DERIVE_VARIANT_NO_NULLARY(Pragma)
QUILLET_DERIVE_VARIANT(Phases)
QUILLET_DERIVE_VARIANT_NO_NULLARY(RuleBndr)
QUILLET_DERIVE_VARIANT(AnnTarget)
QUILLET_DERIVE_VARIANT(PatSynDir)
QUILLET_DERIVE_VARIANT_NO_NULLARY(PatSynArgs)

namespace Language::Haskell::Quillet::Syntax {

// The enumerator's value is the index, so the table must keep the order of Callconv and cover all
// its values.
std::string_view lowerName(Callconv c) noexcept {
  static constexpr std::string_view names[] = {"ccall", "stdcall", "capi", "prim", "javascript"};
  return names[static_cast<std::size_t>(c)];
}
std::string_view lowerName(Safety s) noexcept {
  static constexpr std::string_view names[] = {"unsafe", "safe", "interruptible"};
  return names[static_cast<std::size_t>(s)];
}

}  // namespace Language::Haskell::Quillet::Syntax
