// The declaration, pragma and deriving builders.
#include "Build.hpp"

namespace Language::Haskell::Quillet::Lib::Internal {

#define QUILLET_GROUP_PAT(definition)
#define QUILLET_GROUP_EXP(definition)
#define QUILLET_GROUP_DEC(definition) definition
#define QUILLET_GROUP_TYPE(definition)
#define QUILLET_GROUP_CON(definition)
#include QUILLET_BUILDER_TABLE

}  // namespace Language::Haskell::Quillet::Lib::Internal
