// Derived operations of the reified information and documentation locations.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

QUILLET_DERIVE_VARIANT_NO_NULLARY(Info)
QUILLET_DERIVE_VARIANT(DocLoc)
