// Derived operations of the patterns.
#include "Engine.hpp"

#include <Language/Haskell/Quillet/Syntax.hpp>

QUILLET_DERIVE_VARIANT(Pat)
