// Derived operations of the patterns.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

QUILLET_DERIVE_VARIANT(Pat)
