// Reflective instances of the parts of declarations: deriving strategies and
// clauses, foreign declarations, rule binders, annotation targets, data
// constructors, family heads, pattern-synonym arguments and directions,
// functional dependencies and pragmas.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

QUILLET_DATA_RECORD_OF(DerivStrategy)
QUILLET_DATA_RECORD_OF(Foreign)
QUILLET_DATA_RECORD_OF(RuleBndr)
QUILLET_DATA_RECORD_OF(DerivClause)
QUILLET_DATA_RECORD_OF(AnnTarget)
QUILLET_DATA_RECORD_OF(Con)
QUILLET_DATA_RECORD_OF(InjectivityAnn)
QUILLET_DATA_RECORD_OF(TypeFamilyHead)
QUILLET_DATA_RECORD_OF(PatSynArgs)
QUILLET_DATA_RECORD_OF(FunDep)
QUILLET_DATA_RECORD_OF(PatSynDir)
QUILLET_DATA_RECORD_OF(Pragma)
