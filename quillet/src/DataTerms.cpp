// Reflective instance of expressions, the largest of the syntax types.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

QUILLET_DATA_RECORD_OF(Exp)
