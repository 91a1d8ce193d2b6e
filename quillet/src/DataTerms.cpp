// Reflective instance of expressions, the largest of the syntax types.
#include "DataDerive.hpp"

QUILLET_DATA_RECORD_OF(Exp)
