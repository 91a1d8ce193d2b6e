// Reflective instances of patterns and of the term parts: matches, clauses,
// bodies, guards, statements and ranges.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

QUILLET_DATA_RECORD_OF(Pat)
QUILLET_DATA_RECORD_OF(Match)
QUILLET_DATA_RECORD_OF(Clause)
QUILLET_DATA_RECORD_OF(Body)
QUILLET_DATA_RECORD_OF(Guard)
QUILLET_DATA_RECORD_OF(Stmt)
QUILLET_DATA_RECORD_OF(Range)
