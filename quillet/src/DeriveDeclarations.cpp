// Derived operations of the declarations.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

QUILLET_DERIVE_VARIANT_NO_NULLARY(Dec)
