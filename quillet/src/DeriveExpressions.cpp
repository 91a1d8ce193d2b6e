// Derived operations of the expressions and their parts.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

QUILLET_DERIVE_VARIANT_NO_NULLARY(Exp)
QUILLET_DERIVE_VARIANT_NO_NULLARY(Body)
QUILLET_DERIVE_VARIANT_NO_NULLARY(Guard)
QUILLET_DERIVE_VARIANT_NO_NULLARY(Stmt)
QUILLET_DERIVE_VARIANT_NO_NULLARY(Range)
QUILLET_DERIVE_PRODUCT(Match)
QUILLET_DERIVE_PRODUCT(Clause)
