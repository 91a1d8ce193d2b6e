// Derived operations of the types and binders.
#include <Language/Haskell/Quillet/Syntax/detail/Engine.hpp>

#include <Language/Haskell/Quillet/Syntax.hpp>

// Expands the engine's macros for types, type literals and family heads, with a separate expansion
// for each of the two binder types.
QUILLET_DERIVE_VARIANT(Type)
QUILLET_DERIVE_VARIANT_NO_NULLARY(TyLit)
QUILLET_DERIVE_VARIANT(FamilyResultSig)
QUILLET_DERIVE_VARIANT_NO_NULLARY(TyVarBndrUnit)
QUILLET_DERIVE_VARIANT_NO_NULLARY(TyVarBndrSpec)
QUILLET_DERIVE_PRODUCT(InjectivityAnn)
QUILLET_DERIVE_PRODUCT(TypeFamilyHead)
