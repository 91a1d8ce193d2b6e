// The type, kind, binder and strictness builders.
#include "Build.hpp"

namespace Language::Haskell::Quillet::Lib::Internal {

// Only the type group is expanded here, so including the table defines no builder of another
// group.
#define QUILLET_GROUP_PAT(definition)
#define QUILLET_GROUP_EXP(definition)
#define QUILLET_GROUP_DEC(definition)
#define QUILLET_GROUP_TYPE(definition) definition
#define QUILLET_GROUP_CON(definition)
#include QUILLET_BUILDER_TABLE
#undef QUILLET_GROUP_PAT
#undef QUILLET_GROUP_EXP
#undef QUILLET_GROUP_DEC
#undef QUILLET_GROUP_TYPE
#undef QUILLET_GROUP_CON

Q<TyLit> numTyLit(platform::Integer n, std::source_location where) {
  // The check runs at the call, before any computation exists. Zero is accepted, and just a number
  // below zero throws.
  if (n.signum() < 0) throw platform::Error("Negative type-level number: " + n.toString(), builderCallSite(where));
  return pure(TyLit(NumTyLit{std::move(n)}));
}

}  // namespace Language::Haskell::Quillet::Lib::Internal
