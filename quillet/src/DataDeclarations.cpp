// Reflective instances of declarations and of reified information.
#include "DataDerive.hpp"

QUILLET_DATA_RECORD_OF(Dec)
QUILLET_DATA_RECORD_OF(Info)
