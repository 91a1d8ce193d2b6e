// Language/Haskell/Quillet/Syntax/Names.hpp — names, the built-in names,
// source locations, module information and annotation lookups.
//
// A `Name` is an occurrence name (the text of an identifier or operator) and
// a flavour telling how it is bound: not at all (`NameS`), by a module
// qualifier as written (`NameQ`), by a unique number (`NameU`, `NameL`), or
// globally by namespace, package and module (`NameG`).
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Name n = S::mkName(U"Data.Map.insert");   // NameQ: module Data.Map, occurrence insert
//   S::nameBase(n);                               // U"insert"
//   S::showName_(S::NameIs::Infix, n);            // U"`Data.Map.insert`"
//   S::showName(S::tupleDataName(2));             // U"Tolvane.Tuple.(,)"
//   platform::show(n);                            // "Data.Map.insert" (names print bare)
//
// Names order by flavour first and only on equal flavours by text: every
// plain name sorts before every qualified one.
//
// Thread-safety: all values are immutable; every function is pure and may be
// called from any thread. The built-in names are shared constants built on
// first use.
#pragma once

#include <Language/Haskell/Quillet/Syntax/detail/Derived.hpp>
#include <Language/Haskell/Quillet/Syntax/detail/Handle.hpp>

#include <platform/Integer.hpp>
#include <platform/Values.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

// ---- the parts of a name -------------------------------------------------

/// The occurrence name: the bare text of an identifier or operator.
struct OccName {
  std::u32string text;
  QUILLET_FIELDS(OccName, text)
};
/// A module name in dotted form.
struct ModName {
  std::u32string text;
  QUILLET_FIELDS(ModName, text)
};
/// A package name.
struct PkgName {
  std::u32string text;
  QUILLET_FIELDS(PkgName, text)
};
/// A module of a package.
struct Module {
  PkgName package;
  ModName name;
  QUILLET_FIELDS(Module, package, name)
};

QUILLET_ENUM(NameSpace, VarName, DataName, TcClsName)

class NameFlavour;
struct NameS;
struct NameQ;
struct NameU;
struct NameL;
struct NameG;
template <>
struct detail::CtorsOf<NameFlavour> {
  using type = detail::Ctors<NameS, NameQ, NameU, NameL, NameG>;
};

/// How a name is bound.
class NameFlavour : public detail::Handle<NameFlavour> {
 public:
  using Handle::Handle;
};

/// A plain name, carrying no binding information.
struct NameS {
  QUILLET_FIELDS(NameS)
};
/// Qualified by a module name as written.
struct NameQ {
  ModName module;
  QUILLET_FIELDS(NameQ, module)
};
/// Made unique by a number.
struct NameU {
  platform::Integer unique;
  QUILLET_FIELDS(NameU, unique)
};
/// A second unique flavour: renders like `NameU`, never equals one.
struct NameL {
  platform::Integer unique;
  QUILLET_FIELDS(NameL, unique)
};
/// A global name: the entity of a namespace in a module of a package.
struct NameG {
  NameSpace space;
  PkgName package;
  ModName module;
  QUILLET_FIELDS(NameG, space, package, module)
};

/// A name: occurrence and flavour. Equality compares both; ordering is by
/// flavour first, then occurrence; printing as data writes `showName`.
struct Name {
  OccName occ;
  NameFlavour flavour;
  QUILLET_FIELDS(Name, occ, flavour)
};

/// Where a rendered name will stand: alone, applied as a prefix function,
/// or between two operands.
enum class NameIs : std::uint8_t { Alone, Applied, Infix };

// ---- construction --------------------------------------------------------

/// Splits a string into a plain or qualified name: the qualifier is cut at
/// the rightmost dot (not the last character) whose left part is a valid
/// module name ("M.x.y" gives module M, occurrence "x.y"; "a.b.c" stays plain).
QUILLET_API Name mkName(std::u32string_view s);
QUILLET_API Name mkNameS(std::u32string_view occ);
QUILLET_API Name mkNameU(std::u32string_view occ, platform::Integer u);
QUILLET_API Name mkNameL(std::u32string_view occ, platform::Integer u);
QUILLET_API Name mkNameG(NameSpace ns, std::u32string_view package, std::u32string_view module,
                         std::u32string_view occ);
QUILLET_API Name mkNameG_v(std::u32string_view package, std::u32string_view module,
                           std::u32string_view occ);
QUILLET_API Name mkNameG_d(std::u32string_view package, std::u32string_view module,
                           std::u32string_view occ);
QUILLET_API Name mkNameG_tc(std::u32string_view package, std::u32string_view module,
                            std::u32string_view occ);
inline OccName mkOccName(std::u32string s) { return {std::move(s)}; }
inline ModName mkModName(std::u32string s) { return {std::move(s)}; }
inline PkgName mkPkgName(std::u32string s) { return {std::move(s)}; }

// ---- accessors -----------------------------------------------------------

inline const std::u32string& occString(const OccName& o) noexcept { return o.text; }
inline const std::u32string& modString(const ModName& m) noexcept { return m.text; }
inline const std::u32string& pkgString(const PkgName& p) noexcept { return p.text; }
/// The occurrence string, whatever the flavour.
inline const std::u32string& nameBase(const Name& n) noexcept { return n.occ.text; }
/// The module string of a `NameQ` or `NameG` name.
QUILLET_API std::optional<std::u32string> nameModule(const Name& n);
/// The package string of a `NameG` name.
QUILLET_API std::optional<std::u32string> namePackage(const Name& n);
/// The namespace of a `NameG` name.
QUILLET_API std::optional<NameSpace> nameSpace(const Name& n);

// ---- rendering -----------------------------------------------------------

/// The name as source text: `showName_(NameIs::Alone, n)`.
QUILLET_API std::u32string showName(const Name& n);
/// The name as source text placed for `is`: operators are parenthesised
/// when applied, identifiers back-quoted when infix.
QUILLET_API std::u32string showName_(NameIs is, const Name& n);

// ---- comparison helpers --------------------------------------------------

constexpr bool cmpEq(platform::Ordering o) noexcept { return o == platform::Ordering::EQ; }
constexpr platform::Ordering thenCmp(platform::Ordering a, platform::Ordering b) noexcept {
  return a == platform::Ordering::EQ ? b : a;
}

// ---- built-in names (shared constants, built on first use) ---------------

QUILLET_API const Name& trueName();
QUILLET_API const Name& falseName();
QUILLET_API const Name& oneName();
QUILLET_API const Name& manyName();
QUILLET_API const Name& nothingName();
QUILLET_API const Name& justName();
QUILLET_API const Name& leftName();
QUILLET_API const Name& rightName();
QUILLET_API const Name& nonemptyName();

/// The largest arity of a tuple or unboxed-sum name (2^20): the name of a
/// larger one would be megabytes of commas or bars, so the builders below
/// throw platform::Error beyond it.
inline constexpr std::int64_t kMaxNameArity = std::int64_t{1} << 20;

/// Boxed and unboxed tuple names of any arity up to kMaxNameArity: "Solo"/
/// "Solo#" for 1, "(,)"/"(#,#)" for 2, "()"/"(##)" for 0 and below.
QUILLET_API Name tupleDataName(std::int64_t n);
QUILLET_API Name tupleTypeName(std::int64_t n);
QUILLET_API Name unboxedTupleDataName(std::int64_t n);
QUILLET_API Name unboxedTupleTypeName(std::int64_t n);
QUILLET_API Name mk_tup_name(std::int64_t n, NameSpace space, bool boxed);
/// Alternative `alt` of the unboxed sum of `arity`; throws platform::Error
/// unless 0 < alt <= arity and 2 <= arity <= kMaxNameArity.
QUILLET_API Name unboxedSumDataName(std::int64_t alt, std::int64_t arity);
/// The unboxed sum type of `arity`; throws platform::Error unless
/// 2 <= arity <= kMaxNameArity.
QUILLET_API Name unboxedSumTypeName(std::int64_t arity);

// ---- locations, module information, annotation lookups -------------------

/// A source location; prints in record notation.
struct Loc {
  std::u32string loc_filename;
  std::u32string loc_package;
  std::u32string loc_module;
  std::pair<std::int64_t, std::int64_t> loc_start;  // line, column
  std::pair<std::int64_t, std::int64_t> loc_end;
  static constexpr bool recordNotation = true;
  QUILLET_FIELDS(Loc, loc_filename, loc_package, loc_module, loc_start, loc_end)
};

/// A module's information: the modules it imports.
struct ModuleInfo {
  std::vector<Module> modules;
  QUILLET_FIELDS(ModuleInfo, modules)
};

class AnnLookup;
struct AnnLookupModule;
struct AnnLookupName;
template <>
struct detail::CtorsOf<AnnLookup> {
  using type = detail::Ctors<AnnLookupModule, AnnLookupName>;
};
/// The target of an annotation lookup: a whole module or one named entity.
class AnnLookup : public detail::Handle<AnnLookup> {
 public:
  using Handle::Handle;
};
struct AnnLookupModule {
  Module module;
  QUILLET_FIELDS(AnnLookupModule, module)
};
struct AnnLookupName {
  Name name;
  QUILLET_FIELDS(AnnLookupName, name)
};

QUILLET_DECLARE_ORD(OccName)
QUILLET_DECLARE_ORD(ModName)
QUILLET_DECLARE_ORD(PkgName)
QUILLET_DECLARE_ORD(Module)
QUILLET_DECLARE_ORD(NameFlavour)
QUILLET_DECLARE_ORD(Name)
QUILLET_DECLARE_ORD(Loc)
QUILLET_DECLARE_ORD(ModuleInfo)
QUILLET_DECLARE_ORD(AnnLookup)

namespace detail {
extern template struct QUILLET_API VariantNode<NameFlavour>;
extern template struct QUILLET_API VariantNode<AnnLookup>;
template <>
QUILLET_API const VariantNode<NameFlavour>* nullaryNode<NameFlavour>(std::size_t) noexcept;
}  // namespace detail

}  // namespace Language::Haskell::Quillet::Syntax

QUILLET_DECLARE_SHOW(OccName)
QUILLET_DECLARE_SHOW(ModName)
QUILLET_DECLARE_SHOW(PkgName)
QUILLET_DECLARE_SHOW(Module)
QUILLET_DECLARE_SHOW(NameFlavour)
QUILLET_DECLARE_SHOW(Name)
QUILLET_DECLARE_SHOW(Loc)
QUILLET_DECLARE_SHOW(ModuleInfo)
QUILLET_DECLARE_SHOW(AnnLookup)
