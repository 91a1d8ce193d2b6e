// Reflective instances of byte blobs, literals, fixities, strictness and the
// pragma, calling-convention and role enumerations.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

QUILLET_DATA_INSTANCE(Bytes)
QUILLET_DATA_INSTANCE(Lit)
QUILLET_DATA_INSTANCE(TyLit)
QUILLET_DATA_INSTANCE(Fixity)
QUILLET_DATA_INSTANCE(FixityDirection)
QUILLET_DATA_INSTANCE(Bang)
QUILLET_DATA_INSTANCE(SourceUnpackedness)
QUILLET_DATA_INSTANCE(SourceStrictness)
QUILLET_DATA_INSTANCE(DecidedStrictness)
QUILLET_DATA_INSTANCE(Phases)
QUILLET_DATA_INSTANCE(RuleMatch)
QUILLET_DATA_INSTANCE(Inline)
QUILLET_DATA_INSTANCE(Safety)
QUILLET_DATA_INSTANCE(Callconv)
QUILLET_DATA_INSTANCE(Overlap)
QUILLET_DATA_INSTANCE(Role)
QUILLET_DATA_INSTANCE(Specificity)
