// Reflective instances of declarations and of reified information.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

QUILLET_DATA_RECORD_OF(Dec)
QUILLET_DATA_RECORD_OF(Info)
