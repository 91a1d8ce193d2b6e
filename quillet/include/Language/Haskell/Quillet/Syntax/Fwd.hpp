// Language/Haskell/Quillet/Syntax/Fwd.hpp — declarations of every record type
// of the syntax tree, for headers that only name them in signatures.
//
// Variant types (several constructors) are handle classes, single-constructor
// types are structs, enumerations are enum classes; `TyVarBndr` is the one
// parameterised type, used at `platform::Unit` and at `Specificity`.
//
// Thread-safety: declarations only.
#pragma once

#include <platform/Values.hpp>

#include <cstdint>

namespace Language::Haskell::Quillet::Syntax {

// Names and locations.
struct OccName;
struct ModName;
struct PkgName;
struct Module;
enum class NameSpace : std::uint8_t;
class NameFlavour;
struct Name;
enum class NameIs : std::uint8_t;
struct Loc;
struct ModuleInfo;
class AnnLookup;

// Literals and bytes.
class Lit;
class Bytes;

// Expressions and their parts.
class Exp;
struct Match;
struct Clause;
class Body;
class Guard;
class Stmt;
class Range;

// Patterns.
class Pat;

// Types and binders.
class Type;
template <class Flag>
class TyVarBndr;
enum class Specificity : std::uint8_t;
using TyVarBndrUnit = TyVarBndr<platform::Unit>;
using TyVarBndrSpec = TyVarBndr<Specificity>;
class TyLit;
struct TypeFamilyHead;
class FamilyResultSig;
struct InjectivityAnn;
enum class Role : std::uint8_t;

// Declarations and their parts.
class Dec;
class Con;
struct Bang;
enum class SourceUnpackedness : std::uint8_t;
enum class SourceStrictness : std::uint8_t;
enum class DecidedStrictness : std::uint8_t;
struct DerivClause;
class DerivStrategy;
struct TySynEqn;
struct FunDep;
enum class Overlap : std::uint8_t;
struct Fixity;
enum class FixityDirection : std::uint8_t;

// Foreign declarations, pragmas, pattern synonyms.
class Foreign;
enum class Callconv : std::uint8_t;
enum class Safety : std::uint8_t;
class Pragma;
enum class Inline : std::uint8_t;
enum class RuleMatch : std::uint8_t;
class Phases;
class RuleBndr;
class AnnTarget;
class PatSynDir;
class PatSynArgs;

// Reified information and documentation locations.
class Info;
class DocLoc;

}  // namespace Language::Haskell::Quillet::Syntax
