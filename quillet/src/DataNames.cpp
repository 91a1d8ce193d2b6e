// Reflective instances of the name components, modules, name spaces and
// locations.
#include <Language/Haskell/Quillet/Syntax/detail/DataDerive.hpp>

QUILLET_DATA_INSTANCE(OccName)
QUILLET_DATA_INSTANCE(ModName)
QUILLET_DATA_INSTANCE(PkgName)
QUILLET_DATA_INSTANCE(Module)
QUILLET_DATA_INSTANCE(NameSpace)
QUILLET_DATA_INSTANCE(Loc)
QUILLET_DATA_INSTANCE(ModuleInfo)
