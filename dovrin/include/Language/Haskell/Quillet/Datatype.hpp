// Language/Haskell/Quillet/Datatype.hpp — datatype introspection: the
// uniform records of data type declarations, the compatibility builders and
// recognisers, and type substitution with free variables.
//
//   #include <Language/Haskell/Quillet/Datatype.hpp>
//   namespace D = Language::Haskell::Quillet::Datatype;
//   namespace S = Language::Haskell::Quillet::Syntax;
//
//   D::DatatypeInfo info{{}, S::mkName(U"Proxy"), {S::PlainTV{a, platform::unit}},
//                        {S::Type(S::VarT{a})}, D::DatatypeVariant::Datatype, {}};
//   D::datatypeType(info);                              // AppT (ConT Proxy) (VarT a)
//   D::applySubstitution(platform::ordmap::singleton(a, S::Type(S::ConT{intName})),
//                        D::datatypeType(info));          // AppT (ConT Proxy) (ConT Int)
//   platform::show(info.datatypeVariant);               // "Datatype"
//
// The binder helpers are in <Language/Haskell/Quillet/Datatype/TyVarBndr.hpp>,
// the known names in <Language/Haskell/Quillet/Datatype/Internal.hpp>, the
// generic views and reflective records of the records in
// <Language/Haskell/Quillet/Datatype/Generic.hpp> and
// <Language/Haskell/Quillet/Datatype/Data.hpp>.
//
// Thread-safety: values are immutable and every function is pure (the `Q`
// computations are as thread-safe as the host running them).
#pragma once

#include <Language/Haskell/Quillet/Datatype/Compat.hpp>
#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Datatype/Substitution.hpp>
