// Language/Haskell/Quillet/Datatype/Internal.hpp — two fixed names of
// built-in type constructors.
//
//   namespace I = Language::Haskell::Quillet::Datatype::Internal;
//   I::eqTypeName();     // "~": global, type namespace, "Tolvane-prim", module "Tolvane.Types"
//   I::starKindName();   // "*": global, type namespace, "Tolvane-prim", module "Tolvane.Prim"
//
// A name equals `eqTypeName()` only when it is global, in the
// type-constructor namespace, with that package and that module: a plain or
// module-qualified "~" does not.
//
// Thread-safety: shared constants built on first use.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Names.hpp>

#include <dovrin/export.hpp>

namespace Language::Haskell::Quillet::Datatype::Internal {

/// The equality type constructor `~`.
DOVRIN_API const Syntax::Name& eqTypeName();
/// The kind of ordinary types, `*`.
DOVRIN_API const Syntax::Name& starKindName();

}  // namespace Language::Haskell::Quillet::Datatype::Internal
