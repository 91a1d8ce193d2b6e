// Derived operations of the declaration parts.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

// Expands the engine's macros for the smaller parts of declarations, using separate forms for
// variants and for products.
QUILLET_DERIVE_VARIANT_NO_NULLARY(Con)
QUILLET_DERIVE_VARIANT(DerivStrategy)
QUILLET_DERIVE_PRODUCT(Bang)
QUILLET_DERIVE_PRODUCT(DerivClause)
QUILLET_DERIVE_PRODUCT(TySynEqn)
QUILLET_DERIVE_PRODUCT(FunDep)
QUILLET_DERIVE_PRODUCT(Fixity)
