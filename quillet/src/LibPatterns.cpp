// The builders of literals, patterns, statements, ranges, bodies and guards.
#include "Build.hpp"

namespace Language::Haskell::Quillet::Lib::Internal {

#define QUILLET_GROUP_PAT(definition) definition
#define QUILLET_GROUP_EXP(definition)
#define QUILLET_GROUP_DEC(definition)
#define QUILLET_GROUP_TYPE(definition)
#define QUILLET_GROUP_CON(definition)
#include QUILLET_BUILDER_TABLE
#undef QUILLET_GROUP_PAT
#undef QUILLET_GROUP_EXP
#undef QUILLET_GROUP_DEC
#undef QUILLET_GROUP_TYPE
#undef QUILLET_GROUP_CON

}  // namespace Language::Haskell::Quillet::Lib::Internal
