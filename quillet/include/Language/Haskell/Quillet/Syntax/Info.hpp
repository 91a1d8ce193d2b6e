// Language/Haskell/Quillet/Syntax/Info.hpp — reified information (what a
// name in scope denotes, as the host describes it) and documentation
// locations. Include <Language/Haskell/Quillet/Syntax.hpp> rather than this file.
//
//   Info i = VarI{mkName(U"x"), ConT{mkName(U"Int")}, std::nullopt};
//   platform::show(i);   // "VarI x (ConT Int) Nothing"
//
// Thread-safety: immutable values; any thread may read them.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Records.hpp>

namespace Language::Haskell::Quillet::Syntax {

// Info
/// a class and its instances
struct ClassI {
  Dec dec;
  std::vector<Dec> instances;
  QUILLET_FIELDS(ClassI, dec, instances)
};
/// a class method: name, type, class
struct ClassOpI {
  Name name;
  Type type;
  Name cls;
  QUILLET_FIELDS(ClassOpI, name, type, cls)
};
/// a type constructor
struct TyConI {
  Dec dec;
  QUILLET_FIELDS(TyConI, dec)
};
/// a family and its instances
struct FamilyI {
  Dec dec;
  std::vector<Dec> instances;
  QUILLET_FIELDS(FamilyI, dec, instances)
};
/// a primitive type constructor: name, arity, unlifted
struct PrimTyConI {
  Name name;
  std::int64_t arity;
  bool unlifted;
  QUILLET_FIELDS(PrimTyConI, name, arity, unlifted)
};
/// a data constructor: name, type, parent type
struct DataConI {
  Name name;
  Type type;
  Name parent;
  QUILLET_FIELDS(DataConI, name, type, parent)
};
/// a pattern synonym
struct PatSynI {
  Name name;
  Type type;
  QUILLET_FIELDS(PatSynI, name, type)
};
/// a variable, with its declaration if known
struct VarI {
  Name name;
  Type type;
  std::optional<Dec> dec;
  QUILLET_FIELDS(VarI, name, type, dec)
};
/// a type variable and the type it stands for
struct TyVarI {
  Name name;
  Type type;
  QUILLET_FIELDS(TyVarI, name, type)
};

// DocLoc
/// the module being compiled
struct ModuleDoc {
  QUILLET_FIELDS(ModuleDoc)
};
/// the declaration of a name
struct DeclDoc {
  Name name;
  QUILLET_FIELDS(DeclDoc, name)
};
/// argument `position` of a function or constructor
struct ArgDoc {
  Name name;
  std::int64_t position;
  QUILLET_FIELDS(ArgDoc, name, position)
};
/// the instance with this head
struct InstDoc {
  Type type;
  QUILLET_FIELDS(InstDoc, type)
};

QUILLET_DECLARE_ORD(Info)
QUILLET_DECLARE_ORD(DocLoc)
namespace detail {
extern template struct QUILLET_API VariantNode<Info>;
extern template struct QUILLET_API VariantNode<DocLoc>;
template <>
QUILLET_API const VariantNode<DocLoc>* nullaryNode<DocLoc>(std::size_t) noexcept;
}  // namespace detail
}  // namespace Language::Haskell::Quillet::Syntax

QUILLET_DECLARE_SHOW(Info)
QUILLET_DECLARE_SHOW(DocLoc)
