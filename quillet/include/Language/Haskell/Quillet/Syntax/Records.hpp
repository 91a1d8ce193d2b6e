// Language/Haskell/Quillet/Syntax/Records.hpp — the records of the syntax
// tree: literals, expressions, patterns, types, declarations and their parts.
// Include <Language/Haskell/Quillet/Syntax.hpp> rather than this file.
//
// Every type with several constructors is a handle (one pointer) to an
// immutable shared node. Build a value from a constructor's payload, fields
// in declaration order; take it apart by constructor number or payload type:
//
//   Exp e = AppE{VarE{f}, LitE{IntegerL{1}}};
//   e.ctor();                       // 4, the constructor number (from 1)
//   if (auto app = e.as<AppE>()) use(app->fun, app->arg);
//   std::visit(visitor, e.variant());
//   Pat w = WildP{};                // nullary constructors are shared values
//
// Single-constructor types (`Clause`, `Match`, `Bang`, ...) are plain structs;
// enumerations are enum classes. Each payload and product names its
// constructor (`ctorName`) and fields (`fieldNames`) and gives its fields as
// a tuple of references (`fields()`), in declaration order.
//
// Equality, ordering and printing as data (declared at the end) are derived
// from these descriptions and compiled in the library. Ordering compares
// constructor numbers first, then the fields in order. Deep values of any
// shape compare, print and are freed without deep recursion.
//
// Thread-safety: values are immutable; any thread may read, copy, compare
// and print them at any time.
#pragma once

#include <Language/Haskell/Quillet/Syntax/Fwd.hpp>
#include <Language/Haskell/Quillet/Syntax/Names.hpp>
#include <Language/Haskell/Quillet/Syntax/detail/Derived.hpp>
#include <Language/Haskell/Quillet/Syntax/detail/Handle.hpp>

#include <platform/Foreign.hpp>
#include <platform/Integer.hpp>
#include <platform/Values.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

// ---- enumerations ----------------------------------------------------------

/// Whether explicit type application can instantiate a binder.
QUILLET_ENUM(Specificity, SpecifiedSpec, InferredSpec)
/// The role of a type parameter.
QUILLET_ENUM(Role, NominalR, RepresentationalR, PhantomR, InferR)
/// Unpacking as the source writes it.
QUILLET_ENUM(SourceUnpackedness, NoSourceUnpackedness, SourceNoUnpack, SourceUnpack)
/// Strictness as the source writes it.
QUILLET_ENUM(SourceStrictness, NoSourceStrictness, SourceLazy, SourceStrict)
/// Strictness as the compiler decided it.
QUILLET_ENUM(DecidedStrictness, DecidedLazy, DecidedStrict, DecidedUnpack)
/// The overlap mode of an instance.
QUILLET_ENUM(Overlap, Overlappable, Overlapping, Overlaps, Incoherent)
/// The associativity of an operator.
QUILLET_ENUM(FixityDirection, InfixL, InfixR, InfixN)
/// A calling convention of a foreign declaration.
QUILLET_ENUM(Callconv, CCall, StdCall, CApi, Prim, JavaScript)
/// The safety level of a foreign import.
QUILLET_ENUM(Safety, Unsafe, Safe, Interruptible)
/// The kind of an inlining pragma.
QUILLET_ENUM(Inline, NoInline, Inline, Inlinable)
/// How a name behaves when rules match.
QUILLET_ENUM(RuleMatch, ConLike, FunLike)

/// The printed name of a calling convention or safety level in lower case,
/// as source text writes it ("ccall", "capi", "interruptible", ...).
QUILLET_API std::string_view lowerName(Callconv c) noexcept;
QUILLET_API std::string_view lowerName(Safety s) noexcept;

// ---- variant handles -------------------------------------------------------

struct CharL; struct StringL; struct IntegerL; struct RationalL; struct IntPrimL; struct WordPrimL; struct FloatPrimL; struct DoublePrimL; struct StringPrimL; struct BytesPrimL; struct CharPrimL;
template <>
struct detail::CtorsOf<Lit> {
  using type = detail::Ctors<CharL, StringL, IntegerL, RationalL, IntPrimL, WordPrimL, FloatPrimL, DoublePrimL, StringPrimL, BytesPrimL, CharPrimL>;
};
/// A literal.
class Lit : public detail::Handle<Lit> {
 public:
  using Handle::Handle;
};

struct VarE; struct ConE; struct LitE; struct AppE; struct AppTypeE; struct InfixE; struct UInfixE; struct ParensE; struct LamE; struct LamCaseE; struct LamCasesE; struct TupE; struct UnboxedTupE; struct UnboxedSumE; struct CondE; struct MultiIfE; struct LetE; struct CaseE; struct DoE; struct MDoE; struct CompE; struct ArithSeqE; struct ListE; struct SigE; struct RecConE; struct RecUpdE; struct StaticE; struct UnboundVarE; struct LabelE; struct ImplicitParamVarE; struct GetFieldE; struct ProjectionE;
template <>
struct detail::CtorsOf<Exp> {
  using type = detail::Ctors<VarE, ConE, LitE, AppE, AppTypeE, InfixE, UInfixE, ParensE, LamE, LamCaseE, LamCasesE, TupE, UnboxedTupE, UnboxedSumE, CondE, MultiIfE, LetE, CaseE, DoE, MDoE, CompE, ArithSeqE, ListE, SigE, RecConE, RecUpdE, StaticE, UnboundVarE, LabelE, ImplicitParamVarE, GetFieldE, ProjectionE>;
};
/// An expression.
class Exp : public detail::Handle<Exp> {
 public:
  using Handle::Handle;
};

struct GuardedB; struct NormalB;
template <>
struct detail::CtorsOf<Body> {
  using type = detail::Ctors<GuardedB, NormalB>;
};
/// A right-hand side.
class Body : public detail::Handle<Body> {
 public:
  using Handle::Handle;
};

struct NormalG; struct PatG;
template <>
struct detail::CtorsOf<Guard> {
  using type = detail::Ctors<NormalG, PatG>;
};
/// A guard.
class Guard : public detail::Handle<Guard> {
 public:
  using Handle::Handle;
};

struct BindS; struct LetS; struct NoBindS; struct ParS; struct RecS;
template <>
struct detail::CtorsOf<Stmt> {
  using type = detail::Ctors<BindS, LetS, NoBindS, ParS, RecS>;
};
/// A statement of a do block or comprehension.
class Stmt : public detail::Handle<Stmt> {
 public:
  using Handle::Handle;
};

struct FromR; struct FromThenR; struct FromToR; struct FromThenToR;
template <>
struct detail::CtorsOf<Range> {
  using type = detail::Ctors<FromR, FromThenR, FromToR, FromThenToR>;
};
/// An arithmetic sequence.
class Range : public detail::Handle<Range> {
 public:
  using Handle::Handle;
};

struct LitP; struct VarP; struct TupP; struct UnboxedTupP; struct UnboxedSumP; struct ConP; struct InfixP; struct UInfixP; struct ParensP; struct TildeP; struct BangP; struct AsP; struct WildP; struct RecP; struct ListP; struct SigP; struct ViewP;
template <>
struct detail::CtorsOf<Pat> {
  using type = detail::Ctors<LitP, VarP, TupP, UnboxedTupP, UnboxedSumP, ConP, InfixP, UInfixP, ParensP, TildeP, BangP, AsP, WildP, RecP, ListP, SigP, ViewP>;
};
/// A pattern.
class Pat : public detail::Handle<Pat> {
 public:
  using Handle::Handle;
};

struct ForallT; struct ForallVisT; struct AppT; struct AppKindT; struct SigT; struct VarT; struct ConT; struct PromotedT; struct InfixT; struct UInfixT; struct PromotedInfixT; struct PromotedUInfixT; struct ParensT; struct TupleT; struct UnboxedTupleT; struct UnboxedSumT; struct ArrowT; struct MulArrowT; struct EqualityT; struct ListT; struct PromotedTupleT; struct PromotedNilT; struct PromotedConsT; struct StarT; struct ConstraintT; struct LitT; struct WildCardT; struct ImplicitParamT;
template <>
struct detail::CtorsOf<Type> {
  using type = detail::Ctors<ForallT, ForallVisT, AppT, AppKindT, SigT, VarT, ConT, PromotedT, InfixT, UInfixT, PromotedInfixT, PromotedUInfixT, ParensT, TupleT, UnboxedTupleT, UnboxedSumT, ArrowT, MulArrowT, EqualityT, ListT, PromotedTupleT, PromotedNilT, PromotedConsT, StarT, ConstraintT, LitT, WildCardT, ImplicitParamT>;
};
/// A type (also a kind).
class Type : public detail::Handle<Type> {
 public:
  using Handle::Handle;
};

struct NumTyLit; struct StrTyLit; struct CharTyLit;
template <>
struct detail::CtorsOf<TyLit> {
  using type = detail::Ctors<NumTyLit, StrTyLit, CharTyLit>;
};
/// A type-level literal.
class TyLit : public detail::Handle<TyLit> {
 public:
  using Handle::Handle;
};

struct NoSig; struct KindSig; struct TyVarSig;
template <>
struct detail::CtorsOf<FamilyResultSig> {
  using type = detail::Ctors<NoSig, KindSig, TyVarSig>;
};
/// The result signature of a family head.
class FamilyResultSig : public detail::Handle<FamilyResultSig> {
 public:
  using Handle::Handle;
};

struct FunD; struct ValD; struct DataD; struct NewtypeD; struct TySynD; struct ClassD; struct InstanceD; struct SigD; struct KiSigD; struct ForeignD; struct InfixD; struct DefaultD; struct PragmaD; struct DataFamilyD; struct DataInstD; struct NewtypeInstD; struct TySynInstD; struct OpenTypeFamilyD; struct ClosedTypeFamilyD; struct RoleAnnotD; struct StandaloneDerivD; struct DefaultSigD; struct PatSynD; struct PatSynSigD; struct ImplicitParamBindD;
template <>
struct detail::CtorsOf<Dec> {
  using type = detail::Ctors<FunD, ValD, DataD, NewtypeD, TySynD, ClassD, InstanceD, SigD, KiSigD, ForeignD, InfixD, DefaultD, PragmaD, DataFamilyD, DataInstD, NewtypeInstD, TySynInstD, OpenTypeFamilyD, ClosedTypeFamilyD, RoleAnnotD, StandaloneDerivD, DefaultSigD, PatSynD, PatSynSigD, ImplicitParamBindD>;
};
/// A declaration.
class Dec : public detail::Handle<Dec> {
 public:
  using Handle::Handle;
};

struct NormalC; struct RecC; struct InfixC; struct ForallC; struct GadtC; struct RecGadtC;
template <>
struct detail::CtorsOf<Con> {
  using type = detail::Ctors<NormalC, RecC, InfixC, ForallC, GadtC, RecGadtC>;
};
/// A data constructor declaration.
class Con : public detail::Handle<Con> {
 public:
  using Handle::Handle;
};

struct StockStrategy; struct AnyclassStrategy; struct NewtypeStrategy; struct ViaStrategy;
template <>
struct detail::CtorsOf<DerivStrategy> {
  using type = detail::Ctors<StockStrategy, AnyclassStrategy, NewtypeStrategy, ViaStrategy>;
};
/// A deriving strategy.
class DerivStrategy : public detail::Handle<DerivStrategy> {
 public:
  using Handle::Handle;
};

struct ImportF; struct ExportF;
template <>
struct detail::CtorsOf<Foreign> {
  using type = detail::Ctors<ImportF, ExportF>;
};
/// A foreign import or export.
class Foreign : public detail::Handle<Foreign> {
 public:
  using Handle::Handle;
};

struct InlineP; struct OpaqueP; struct SpecialiseP; struct SpecialiseInstP; struct RuleP; struct AnnP; struct LineP; struct CompleteP;
template <>
struct detail::CtorsOf<Pragma> {
  using type = detail::Ctors<InlineP, OpaqueP, SpecialiseP, SpecialiseInstP, RuleP, AnnP, LineP, CompleteP>;
};
/// A pragma.
class Pragma : public detail::Handle<Pragma> {
 public:
  using Handle::Handle;
};

struct AllPhases; struct FromPhase; struct BeforePhase;
template <>
struct detail::CtorsOf<Phases> {
  using type = detail::Ctors<AllPhases, FromPhase, BeforePhase>;
};
/// The phases in which a pragma is active.
class Phases : public detail::Handle<Phases> {
 public:
  using Handle::Handle;
};

struct RuleVar; struct TypedRuleVar;
template <>
struct detail::CtorsOf<RuleBndr> {
  using type = detail::Ctors<RuleVar, TypedRuleVar>;
};
/// A term binder of a rewrite rule.
class RuleBndr : public detail::Handle<RuleBndr> {
 public:
  using Handle::Handle;
};

struct ModuleAnnotation; struct TypeAnnotation; struct ValueAnnotation;
template <>
struct detail::CtorsOf<AnnTarget> {
  using type = detail::Ctors<ModuleAnnotation, TypeAnnotation, ValueAnnotation>;
};
/// What an annotation applies to.
class AnnTarget : public detail::Handle<AnnTarget> {
 public:
  using Handle::Handle;
};

struct Unidir; struct ImplBidir; struct ExplBidir;
template <>
struct detail::CtorsOf<PatSynDir> {
  using type = detail::Ctors<Unidir, ImplBidir, ExplBidir>;
};
/// The direction of a pattern synonym.
class PatSynDir : public detail::Handle<PatSynDir> {
 public:
  using Handle::Handle;
};

struct PrefixPatSyn; struct InfixPatSyn; struct RecordPatSyn;
template <>
struct detail::CtorsOf<PatSynArgs> {
  using type = detail::Ctors<PrefixPatSyn, InfixPatSyn, RecordPatSyn>;
};
/// The arguments of a pattern synonym.
class PatSynArgs : public detail::Handle<PatSynArgs> {
 public:
  using Handle::Handle;
};

struct ClassI; struct ClassOpI; struct TyConI; struct FamilyI; struct PrimTyConI; struct DataConI; struct PatSynI; struct VarI; struct TyVarI;
template <>
struct detail::CtorsOf<Info> {
  using type = detail::Ctors<ClassI, ClassOpI, TyConI, FamilyI, PrimTyConI, DataConI, PatSynI, VarI, TyVarI>;
};
/// What a name in scope denotes (the host's answer to reification).
class Info : public detail::Handle<Info> {
 public:
  using Handle::Handle;
};

struct ModuleDoc; struct DeclDoc; struct ArgDoc; struct InstDoc;
template <>
struct detail::CtorsOf<DocLoc> {
  using type = detail::Ctors<ModuleDoc, DeclDoc, ArgDoc, InstDoc>;
};
/// The place a documentation text belongs to.
class DocLoc : public detail::Handle<DocLoc> {
 public:
  using Handle::Handle;
};

template <class Flag>
struct PlainTV;
template <class Flag>
struct KindedTV;
template <class Flag>
struct detail::CtorsOf<TyVarBndr<Flag>> {
  using type = detail::Ctors<PlainTV<Flag>, KindedTV<Flag>>;
};
/// A type-variable binder with a flag: `platform::Unit` in ordinary binders
/// (`TyVarBndrUnit`), `Specificity` in those of `ForallT` and `ForallC`
/// (`TyVarBndrSpec`).
template <class Flag>
class TyVarBndr : public detail::Handle<TyVarBndr<Flag>> {
 public:
  using detail::Handle<TyVarBndr<Flag>>::Handle;
};

// ---- byte slices -----------------------------------------------------------

/// The pointer type of `bytesPtr`: bytes with their owner and block size.
using ForeignPtr = platform::ForeignPtr<const std::uint8_t>;

/// A slice of immutable memory: `bytesSize` bytes from `bytesOffset` past the
/// address of `bytesPtr`. The slice must lie inside the block: building one
/// that does not throws platform::Error. Compares and prints by the bytes it
/// covers, never by address.
class Bytes {
 public:
  QUILLET_API Bytes(ForeignPtr ptr, std::uint64_t offset, std::uint64_t size);
  /// A slice over a fresh copy of `bytes`.
  QUILLET_API static Bytes copy(const std::vector<std::uint8_t>& bytes);

  const ForeignPtr& bytesPtr() const noexcept { return ptr_; }
  std::uint64_t bytesOffset() const noexcept { return offset_; }
  std::uint64_t bytesSize() const noexcept { return size_; }
  /// The first byte of the slice.
  const std::uint8_t* data() const noexcept { return ptr_.get() + offset_; }

  static constexpr std::string_view ctorName = "Bytes";
  static constexpr std::string_view fieldNames = "bytesPtr, bytesOffset, bytesSize";
  auto fields() const noexcept { return std::tie(ptr_, offset_, size_); }

 private:
  ForeignPtr ptr_;
  std::uint64_t offset_;
  std::uint64_t size_;
};

QUILLET_API bool eqBytes(const Bytes& a, const Bytes& b);
QUILLET_API platform::Ordering compareBytes(const Bytes& a, const Bytes& b);
/// The C library's memcmp on two readable blocks of `n` bytes.
QUILLET_API std::int32_t memcmp(const void* a, const void* b, std::size_t n);

// ---- single-constructor records --------------------------------------------

/// An alternative of a case: `pat body where decs`.
struct Match {
  Pat pat;
  Body body;
  std::vector<Dec> decs;
  QUILLET_FIELDS(Match, pat, body, decs)
};
/// An equation of a function: `pats body where decs`.
struct Clause {
  std::vector<Pat> pats;
  Body body;
  std::vector<Dec> decs;
  QUILLET_FIELDS(Clause, pats, body, decs)
};
/// An injectivity annotation: `result -> params`.
struct InjectivityAnn {
  Name result;
  std::vector<Name> params;
  QUILLET_FIELDS(InjectivityAnn, result, params)
};
/// The head of a type family.
struct TypeFamilyHead {
  Name name;
  std::vector<TyVarBndrUnit> binders;
  FamilyResultSig result;
  std::optional<InjectivityAnn> injectivity;
  QUILLET_FIELDS(TypeFamilyHead, name, binders, result, injectivity)
};
/// The strictness and unpacking a source writes for a field.
struct Bang {
  SourceUnpackedness unpackedness;
  SourceStrictness strictness;
  QUILLET_FIELDS(Bang, unpackedness, strictness)
};
/// `deriving strategy (classes)`.
struct DerivClause {
  std::optional<DerivStrategy> strategy;
  std::vector<Type> classes;
  QUILLET_FIELDS(DerivClause, strategy, classes)
};
/// A type-family equation: `forall binders. lhs = rhs`.
struct TySynEqn {
  std::optional<std::vector<TyVarBndrUnit>> binders;
  Type lhs;
  Type rhs;
  QUILLET_FIELDS(TySynEqn, binders, lhs, rhs)
};
/// A functional dependency: `from -> to`.
struct FunDep {
  std::vector<Name> from;
  std::vector<Name> to;
  QUILLET_FIELDS(FunDep, from, to)
};
/// An operator's fixity: precedence and direction.
struct Fixity {
  std::int64_t precedence;
  FixityDirection direction;
  QUILLET_FIELDS(Fixity, precedence, direction)
};

/// The highest precedence of an operator.
inline constexpr std::int64_t maxPrecedence = 9;
/// The fixity of an operator without a fixity declaration: `infixl 9`.
inline constexpr Fixity defaultFixity{9, FixityDirection::InfixL};

// ---- constructors ----------------------------------------------------------

template <class Flag>
struct PlainTV {
  Name name;
  Flag flag;
  QUILLET_FIELDS(PlainTV, name, flag)
};
template <class Flag>
struct KindedTV {
  Name name;
  Flag flag;
  Type kind;
  QUILLET_FIELDS(KindedTV, name, flag, kind)
};
template <class Flag>
PlainTV(Name, Flag) -> PlainTV<Flag>;
template <class Flag>
KindedTV(Name, Flag, Type) -> KindedTV<Flag>;

/// Maps a binder's flag; name and kind are shared.
template <class F, class Flag>
auto fmap(F&& f, const TyVarBndr<Flag>& b) -> TyVarBndr<std::decay_t<decltype(f(std::declval<const Flag&>()))>> {
  if (auto p = b.template as<PlainTV<Flag>>()) return PlainTV{p->name, f(p->flag)};
  auto k = b.template as<KindedTV<Flag>>();
  return KindedTV{k->name, f(k->flag), k->kind};
}
/// Replaces a binder's flag (`<$`).
template <class New, class Flag>
TyVarBndr<New> replaceFlag(const New& flag, const TyVarBndr<Flag>& b) {
  return fmap([&](const Flag&) { return flag; }, b);
}

// Lit
/// a character literal
struct CharL {
  char32_t c;
  QUILLET_FIELDS(CharL, c)
};
/// a string literal
struct StringL {
  std::u32string s;
  QUILLET_FIELDS(StringL, s)
};
/// an integral literal; the sign belongs to the value
struct IntegerL {
  platform::Integer n;
  QUILLET_FIELDS(IntegerL, n)
};
/// a fractional literal, held exactly
struct RationalL {
  platform::Rational r;
  QUILLET_FIELDS(RationalL, r)
};
/// an unboxed machine-integer literal
struct IntPrimL {
  platform::Integer n;
  QUILLET_FIELDS(IntPrimL, n)
};
/// an unboxed machine-word literal
struct WordPrimL {
  platform::Integer n;
  QUILLET_FIELDS(WordPrimL, n)
};
/// an unboxed single-precision literal, held exactly
struct FloatPrimL {
  platform::Rational r;
  QUILLET_FIELDS(FloatPrimL, r)
};
/// an unboxed double-precision literal, held exactly
struct DoublePrimL {
  platform::Rational r;
  QUILLET_FIELDS(DoublePrimL, r)
};
/// a primitive string literal, as its bytes
struct StringPrimL {
  std::vector<std::uint8_t> bytes;
  QUILLET_FIELDS(StringPrimL, bytes)
};
/// a primitive byte-array literal, as a slice of memory
struct BytesPrimL {
  Bytes bytes;
  QUILLET_FIELDS(BytesPrimL, bytes)
};
/// an unboxed character literal
struct CharPrimL {
  char32_t c;
  QUILLET_FIELDS(CharPrimL, c)
};

// Exp
/// a variable
struct VarE {
  Name name;
  QUILLET_FIELDS(VarE, name)
};
/// a data constructor
struct ConE {
  Name name;
  QUILLET_FIELDS(ConE, name)
};
/// a literal
struct LitE {
  Lit lit;
  QUILLET_FIELDS(LitE, lit)
};
/// `fun arg`
struct AppE {
  Exp fun;
  Exp arg;
  QUILLET_FIELDS(AppE, fun, arg)
};
/// `exp @type`
struct AppTypeE {
  Exp exp;
  Type type;
  QUILLET_FIELDS(AppTypeE, exp, type)
};
/// an infix application or section, grouping resolved
struct InfixE {
  std::optional<Exp> left;
  Exp op;
  std::optional<Exp> right;
  QUILLET_FIELDS(InfixE, left, op, right)
};
/// an infix application left to fixity resolution
struct UInfixE {
  Exp left;
  Exp op;
  Exp right;
  QUILLET_FIELDS(UInfixE, left, op, right)
};
/// `(exp)`
struct ParensE {
  Exp exp;
  QUILLET_FIELDS(ParensE, exp)
};
/// `\\pats -> body`
struct LamE {
  std::vector<Pat> pats;
  Exp body;
  QUILLET_FIELDS(LamE, pats, body)
};
/// `\\case { matches }`
struct LamCaseE {
  std::vector<Match> matches;
  QUILLET_FIELDS(LamCaseE, matches)
};
/// `\\cases { clauses }`
struct LamCasesE {
  std::vector<Clause> clauses;
  QUILLET_FIELDS(LamCasesE, clauses)
};
/// a boxed tuple; a missing component makes a section
struct TupE {
  std::vector<std::optional<Exp>> items;
  QUILLET_FIELDS(TupE, items)
};
/// an unboxed tuple
struct UnboxedTupE {
  std::vector<std::optional<Exp>> items;
  QUILLET_FIELDS(UnboxedTupE, items)
};
/// alternative `alt` (from 1) of `arity`
struct UnboxedSumE {
  Exp exp;
  std::int64_t alt;
  std::int64_t arity;
  QUILLET_FIELDS(UnboxedSumE, exp, alt, arity)
};
/// `if cond then thenExp else elseExp`
struct CondE {
  Exp cond;
  Exp thenExp;
  Exp elseExp;
  QUILLET_FIELDS(CondE, cond, thenExp, elseExp)
};
/// `if | guard -> exp ...`
struct MultiIfE {
  std::vector<std::pair<Guard, Exp>> alts;
  QUILLET_FIELDS(MultiIfE, alts)
};
/// `let decs in body`
struct LetE {
  std::vector<Dec> decs;
  Exp body;
  QUILLET_FIELDS(LetE, decs, body)
};
/// `case scrutinee of matches`
struct CaseE {
  Exp scrutinee;
  std::vector<Match> matches;
  QUILLET_FIELDS(CaseE, scrutinee, matches)
};
/// a do block, qualified when a module is given
struct DoE {
  std::optional<ModName> module;
  std::vector<Stmt> stmts;
  QUILLET_FIELDS(DoE, module, stmts)
};
/// a recursive do block
struct MDoE {
  std::optional<ModName> module;
  std::vector<Stmt> stmts;
  QUILLET_FIELDS(MDoE, module, stmts)
};
/// a list comprehension: the last statement is the result
struct CompE {
  std::vector<Stmt> stmts;
  QUILLET_FIELDS(CompE, stmts)
};
/// an arithmetic sequence
struct ArithSeqE {
  Range range;
  QUILLET_FIELDS(ArithSeqE, range)
};
/// `[items]`
struct ListE {
  std::vector<Exp> items;
  QUILLET_FIELDS(ListE, items)
};
/// `exp :: type`
struct SigE {
  Exp exp;
  Type type;
  QUILLET_FIELDS(SigE, exp, type)
};
/// `con { field = exp, ... }`
struct RecConE {
  Name con;
  std::vector<std::pair<Name, Exp>> fieldExps;
  QUILLET_FIELDS(RecConE, con, fieldExps)
};
/// `record { field = exp, ... }`
struct RecUpdE {
  Exp record;
  std::vector<std::pair<Name, Exp>> fieldExps;
  QUILLET_FIELDS(RecUpdE, record, fieldExps)
};
/// `static exp`
struct StaticE {
  Exp exp;
  QUILLET_FIELDS(StaticE, exp)
};
/// a variable not in scope
struct UnboundVarE {
  Name name;
  QUILLET_FIELDS(UnboundVarE, name)
};
/// an overloaded label, without its marker
struct LabelE {
  std::u32string label;
  QUILLET_FIELDS(LabelE, label)
};
/// an implicit parameter, without its marker
struct ImplicitParamVarE {
  std::u32string name;
  QUILLET_FIELDS(ImplicitParamVarE, name)
};
/// `record.field`
struct GetFieldE {
  Exp record;
  std::u32string field;
  QUILLET_FIELDS(GetFieldE, record, field)
};
/// a projection section `(.a.b)`
struct ProjectionE {
  platform::NonEmpty<std::u32string> path;
  QUILLET_FIELDS(ProjectionE, path)
};

// Body
/// guarded right-hand sides
struct GuardedB {
  std::vector<std::pair<Guard, Exp>> alts;
  QUILLET_FIELDS(GuardedB, alts)
};
/// an unguarded right-hand side
struct NormalB {
  Exp exp;
  QUILLET_FIELDS(NormalB, exp)
};

// Guard
/// a boolean guard
struct NormalG {
  Exp exp;
  QUILLET_FIELDS(NormalG, exp)
};
/// a pattern guard
struct PatG {
  std::vector<Stmt> stmts;
  QUILLET_FIELDS(PatG, stmts)
};

// Stmt
/// `pat <- exp`
struct BindS {
  Pat pat;
  Exp exp;
  QUILLET_FIELDS(BindS, pat, exp)
};
/// `let decs`
struct LetS {
  std::vector<Dec> decs;
  QUILLET_FIELDS(LetS, decs)
};
/// an expression statement
struct NoBindS {
  Exp exp;
  QUILLET_FIELDS(NoBindS, exp)
};
/// parallel branches
struct ParS {
  std::vector<std::vector<Stmt>> branches;
  QUILLET_FIELDS(ParS, branches)
};
/// `rec { stmts }`
struct RecS {
  std::vector<Stmt> stmts;
  QUILLET_FIELDS(RecS, stmts)
};

// Range
/// `[from ..]`
struct FromR {
  Exp from;
  QUILLET_FIELDS(FromR, from)
};
/// `[from, then ..]`
struct FromThenR {
  Exp from;
  Exp then;
  QUILLET_FIELDS(FromThenR, from, then)
};
/// `[from .. to]`
struct FromToR {
  Exp from;
  Exp to;
  QUILLET_FIELDS(FromToR, from, to)
};
/// `[from, then .. to]`
struct FromThenToR {
  Exp from;
  Exp then;
  Exp to;
  QUILLET_FIELDS(FromThenToR, from, then, to)
};

// Pat
/// a literal pattern
struct LitP {
  Lit lit;
  QUILLET_FIELDS(LitP, lit)
};
/// a variable pattern
struct VarP {
  Name name;
  QUILLET_FIELDS(VarP, name)
};
/// a boxed tuple pattern
struct TupP {
  std::vector<Pat> pats;
  QUILLET_FIELDS(TupP, pats)
};
/// an unboxed tuple pattern
struct UnboxedTupP {
  std::vector<Pat> pats;
  QUILLET_FIELDS(UnboxedTupP, pats)
};
/// alternative `alt` (from 1) of `arity`
struct UnboxedSumP {
  Pat pat;
  std::int64_t alt;
  std::int64_t arity;
  QUILLET_FIELDS(UnboxedSumP, pat, alt, arity)
};
/// `con @types pats`
struct ConP {
  Name con;
  std::vector<Type> types;
  std::vector<Pat> pats;
  QUILLET_FIELDS(ConP, con, types, pats)
};
/// `left con right`, grouping resolved
struct InfixP {
  Pat left;
  Name con;
  Pat right;
  QUILLET_FIELDS(InfixP, left, con, right)
};
/// `left con right`, left to fixity resolution
struct UInfixP {
  Pat left;
  Name con;
  Pat right;
  QUILLET_FIELDS(UInfixP, left, con, right)
};
/// `(pat)`
struct ParensP {
  Pat pat;
  QUILLET_FIELDS(ParensP, pat)
};
/// `~pat`
struct TildeP {
  Pat pat;
  QUILLET_FIELDS(TildeP, pat)
};
/// `!pat`
struct BangP {
  Pat pat;
  QUILLET_FIELDS(BangP, pat)
};
/// `name@pat`
struct AsP {
  Name name;
  Pat pat;
  QUILLET_FIELDS(AsP, name, pat)
};
/// `_`
struct WildP {
  QUILLET_FIELDS(WildP)
};
/// `con { field = pat, ... }`
struct RecP {
  Name con;
  std::vector<std::pair<Name, Pat>> fieldPats;
  QUILLET_FIELDS(RecP, con, fieldPats)
};
/// `[pats]`
struct ListP {
  std::vector<Pat> pats;
  QUILLET_FIELDS(ListP, pats)
};
/// `pat :: type`
struct SigP {
  Pat pat;
  Type type;
  QUILLET_FIELDS(SigP, pat, type)
};
/// `view -> pat`
struct ViewP {
  Exp view;
  Pat pat;
  QUILLET_FIELDS(ViewP, view, pat)
};

// Type
/// `forall binders. context => body`
struct ForallT {
  std::vector<TyVarBndrSpec> binders;
  std::vector<Type> context;
  Type body;
  QUILLET_FIELDS(ForallT, binders, context, body)
};
/// `forall binders -> body`
struct ForallVisT {
  std::vector<TyVarBndrUnit> binders;
  Type body;
  QUILLET_FIELDS(ForallVisT, binders, body)
};
/// `fun arg`
struct AppT {
  Type fun;
  Type arg;
  QUILLET_FIELDS(AppT, fun, arg)
};
/// `type @kind`
struct AppKindT {
  Type type;
  Type kind;
  QUILLET_FIELDS(AppKindT, type, kind)
};
/// `type :: kind`
struct SigT {
  Type type;
  Type kind;
  QUILLET_FIELDS(SigT, type, kind)
};
/// a type variable
struct VarT {
  Name name;
  QUILLET_FIELDS(VarT, name)
};
/// a type constructor, family or class
struct ConT {
  Name name;
  QUILLET_FIELDS(ConT, name)
};
/// a promoted data constructor
struct PromotedT {
  Name name;
  QUILLET_FIELDS(PromotedT, name)
};
/// `left op right`, grouping resolved
struct InfixT {
  Type left;
  Name op;
  Type right;
  QUILLET_FIELDS(InfixT, left, op, right)
};
/// `left op right`, left to fixity resolution
struct UInfixT {
  Type left;
  Name op;
  Type right;
  QUILLET_FIELDS(UInfixT, left, op, right)
};
/// `left ':op right`, grouping resolved
struct PromotedInfixT {
  Type left;
  Name op;
  Type right;
  QUILLET_FIELDS(PromotedInfixT, left, op, right)
};
/// `left ':op right`, left to fixity resolution
struct PromotedUInfixT {
  Type left;
  Name op;
  Type right;
  QUILLET_FIELDS(PromotedUInfixT, left, op, right)
};
/// `(type)`
struct ParensT {
  Type type;
  QUILLET_FIELDS(ParensT, type)
};
/// the boxed tuple type of an arity
struct TupleT {
  std::int64_t arity;
  QUILLET_FIELDS(TupleT, arity)
};
/// the unboxed tuple type of an arity
struct UnboxedTupleT {
  std::int64_t arity;
  QUILLET_FIELDS(UnboxedTupleT, arity)
};
/// the unboxed sum type of an arity
struct UnboxedSumT {
  std::int64_t arity;
  QUILLET_FIELDS(UnboxedSumT, arity)
};
/// `->`
struct ArrowT {
  QUILLET_FIELDS(ArrowT)
};
/// the arrow taking a multiplicity
struct MulArrowT {
  QUILLET_FIELDS(MulArrowT)
};
/// `~`
struct EqualityT {
  QUILLET_FIELDS(EqualityT)
};
/// `[]`
struct ListT {
  QUILLET_FIELDS(ListT)
};
/// a promoted tuple constructor of an arity
struct PromotedTupleT {
  std::int64_t arity;
  QUILLET_FIELDS(PromotedTupleT, arity)
};
/// `'[]`
struct PromotedNilT {
  QUILLET_FIELDS(PromotedNilT)
};
/// `'(:)`
struct PromotedConsT {
  QUILLET_FIELDS(PromotedConsT)
};
/// the kind of ordinary types
struct StarT {
  QUILLET_FIELDS(StarT)
};
/// the kind of constraints
struct ConstraintT {
  QUILLET_FIELDS(ConstraintT)
};
/// a type-level literal
struct LitT {
  TyLit lit;
  QUILLET_FIELDS(LitT, lit)
};
/// `_`
struct WildCardT {
  QUILLET_FIELDS(WildCardT)
};
/// `?name :: type`
struct ImplicitParamT {
  std::u32string name;
  Type type;
  QUILLET_FIELDS(ImplicitParamT, name, type)
};

// TyLit
/// a natural number
struct NumTyLit {
  platform::Integer n;
  QUILLET_FIELDS(NumTyLit, n)
};
/// a symbol
struct StrTyLit {
  std::u32string s;
  QUILLET_FIELDS(StrTyLit, s)
};
/// a character
struct CharTyLit {
  char32_t c;
  QUILLET_FIELDS(CharTyLit, c)
};

// FamilyResultSig
/// no signature
struct NoSig {
  QUILLET_FIELDS(NoSig)
};
/// a result kind
struct KindSig {
  Type kind;
  QUILLET_FIELDS(KindSig, kind)
};
/// a named result variable
struct TyVarSig {
  TyVarBndrUnit binder;
  QUILLET_FIELDS(TyVarSig, binder)
};

// Dec
/// a function by its clauses
struct FunD {
  Name name;
  std::vector<Clause> clauses;
  QUILLET_FIELDS(FunD, name, clauses)
};
/// `pat = body where decs`
struct ValD {
  Pat pat;
  Body body;
  std::vector<Dec> decs;
  QUILLET_FIELDS(ValD, pat, body, decs)
};
/// a data type
struct DataD {
  std::vector<Type> context;
  Name name;
  std::vector<TyVarBndrUnit> binders;
  std::optional<Type> kind;
  std::vector<Con> cons;
  std::vector<DerivClause> derivs;
  QUILLET_FIELDS(DataD, context, name, binders, kind, cons, derivs)
};
/// a newtype
struct NewtypeD {
  std::vector<Type> context;
  Name name;
  std::vector<TyVarBndrUnit> binders;
  std::optional<Type> kind;
  Con con;
  std::vector<DerivClause> derivs;
  QUILLET_FIELDS(NewtypeD, context, name, binders, kind, con, derivs)
};
/// a type synonym
struct TySynD {
  Name name;
  std::vector<TyVarBndrUnit> binders;
  Type type;
  QUILLET_FIELDS(TySynD, name, binders, type)
};
/// a class
struct ClassD {
  std::vector<Type> context;
  Name name;
  std::vector<TyVarBndrUnit> binders;
  std::vector<FunDep> funDeps;
  std::vector<Dec> decs;
  QUILLET_FIELDS(ClassD, context, name, binders, funDeps, decs)
};
/// an instance
struct InstanceD {
  std::optional<Overlap> overlap;
  std::vector<Type> context;
  Type head;
  std::vector<Dec> decs;
  QUILLET_FIELDS(InstanceD, overlap, context, head, decs)
};
/// `name :: type`
struct SigD {
  Name name;
  Type type;
  QUILLET_FIELDS(SigD, name, type)
};
/// `type name :: kind`
struct KiSigD {
  Name name;
  Type kind;
  QUILLET_FIELDS(KiSigD, name, kind)
};
/// a foreign import or export
struct ForeignD {
  Foreign foreign;
  QUILLET_FIELDS(ForeignD, foreign)
};
/// a fixity declaration
struct InfixD {
  Fixity fixity;
  Name name;
  QUILLET_FIELDS(InfixD, fixity, name)
};
/// `default (types)`
struct DefaultD {
  std::vector<Type> types;
  QUILLET_FIELDS(DefaultD, types)
};
/// a pragma
struct PragmaD {
  Pragma pragma;
  QUILLET_FIELDS(PragmaD, pragma)
};
/// a data family
struct DataFamilyD {
  Name name;
  std::vector<TyVarBndrUnit> binders;
  std::optional<Type> kind;
  QUILLET_FIELDS(DataFamilyD, name, binders, kind)
};
/// a data instance
struct DataInstD {
  std::vector<Type> context;
  std::optional<std::vector<TyVarBndrUnit>> binders;
  Type head;
  std::optional<Type> kind;
  std::vector<Con> cons;
  std::vector<DerivClause> derivs;
  QUILLET_FIELDS(DataInstD, context, binders, head, kind, cons, derivs)
};
/// a newtype instance
struct NewtypeInstD {
  std::vector<Type> context;
  std::optional<std::vector<TyVarBndrUnit>> binders;
  Type head;
  std::optional<Type> kind;
  Con con;
  std::vector<DerivClause> derivs;
  QUILLET_FIELDS(NewtypeInstD, context, binders, head, kind, con, derivs)
};
/// a type-family instance
struct TySynInstD {
  TySynEqn eqn;
  QUILLET_FIELDS(TySynInstD, eqn)
};
/// an open type family
struct OpenTypeFamilyD {
  TypeFamilyHead head;
  QUILLET_FIELDS(OpenTypeFamilyD, head)
};
/// a closed type family
struct ClosedTypeFamilyD {
  TypeFamilyHead head;
  std::vector<TySynEqn> eqns;
  QUILLET_FIELDS(ClosedTypeFamilyD, head, eqns)
};
/// `type role name roles`
struct RoleAnnotD {
  Name name;
  std::vector<Role> roles;
  QUILLET_FIELDS(RoleAnnotD, name, roles)
};
/// `deriving strategy instance context => head`
struct StandaloneDerivD {
  std::optional<DerivStrategy> strategy;
  std::vector<Type> context;
  Type head;
  QUILLET_FIELDS(StandaloneDerivD, strategy, context, head)
};
/// `default name :: type`
struct DefaultSigD {
  Name name;
  Type type;
  QUILLET_FIELDS(DefaultSigD, name, type)
};
/// `pattern name args dir pat`
struct PatSynD {
  Name name;
  PatSynArgs args;
  PatSynDir dir;
  Pat pat;
  QUILLET_FIELDS(PatSynD, name, args, dir, pat)
};
/// `pattern name :: type`
struct PatSynSigD {
  Name name;
  Type type;
  QUILLET_FIELDS(PatSynSigD, name, type)
};
/// `?name = exp`
struct ImplicitParamBindD {
  std::u32string name;
  Exp exp;
  QUILLET_FIELDS(ImplicitParamBindD, name, exp)
};

// Con
/// `name fields`
struct NormalC {
  Name name;
  std::vector<std::pair<Bang, Type>> bangTypes;
  QUILLET_FIELDS(NormalC, name, bangTypes)
};
/// `name { field :: type, ... }`
struct RecC {
  Name name;
  std::vector<std::tuple<Name, Bang, Type>> varBangTypes;
  QUILLET_FIELDS(RecC, name, varBangTypes)
};
/// `left name right`
struct InfixC {
  std::pair<Bang, Type> left;
  Name name;
  std::pair<Bang, Type> right;
  QUILLET_FIELDS(InfixC, left, name, right)
};
/// `forall binders. context => con`
struct ForallC {
  std::vector<TyVarBndrSpec> binders;
  std::vector<Type> context;
  Con con;
  QUILLET_FIELDS(ForallC, binders, context, con)
};
/// `names :: fields -> result`
struct GadtC {
  std::vector<Name> names;
  std::vector<std::pair<Bang, Type>> bangTypes;
  Type result;
  QUILLET_FIELDS(GadtC, names, bangTypes, result)
};
/// `names :: { fields } -> result`
struct RecGadtC {
  std::vector<Name> names;
  std::vector<std::tuple<Name, Bang, Type>> varBangTypes;
  Type result;
  QUILLET_FIELDS(RecGadtC, names, varBangTypes, result)
};

// DerivStrategy
/// `stock`
struct StockStrategy {
  QUILLET_FIELDS(StockStrategy)
};
/// `anyclass`
struct AnyclassStrategy {
  QUILLET_FIELDS(AnyclassStrategy)
};
/// `newtype`
struct NewtypeStrategy {
  QUILLET_FIELDS(NewtypeStrategy)
};
/// `via type`
struct ViaStrategy {
  Type type;
  QUILLET_FIELDS(ViaStrategy, type)
};

// Foreign
/// `foreign import callconv safety "entity" name :: type`
struct ImportF {
  Callconv callconv;
  Safety safety;
  std::u32string entity;
  Name name;
  Type type;
  QUILLET_FIELDS(ImportF, callconv, safety, entity, name, type)
};
/// `foreign export callconv "entity" name :: type`
struct ExportF {
  Callconv callconv;
  std::u32string entity;
  Name name;
  Type type;
  QUILLET_FIELDS(ExportF, callconv, entity, name, type)
};

// Pragma
/// an inlining pragma
struct InlineP {
  Name name;
  Inline inlining;
  RuleMatch ruleMatch;
  Phases phases;
  QUILLET_FIELDS(InlineP, name, inlining, ruleMatch, phases)
};
/// an opaque pragma
struct OpaqueP {
  Name name;
  QUILLET_FIELDS(OpaqueP, name)
};
/// a specialisation pragma
struct SpecialiseP {
  Name name;
  Type type;
  std::optional<Inline> inlining;
  Phases phases;
  QUILLET_FIELDS(SpecialiseP, name, type, inlining, phases)
};
/// an instance specialisation pragma
struct SpecialiseInstP {
  Type type;
  QUILLET_FIELDS(SpecialiseInstP, type)
};
/// a rewrite rule
struct RuleP {
  std::u32string name;
  std::optional<std::vector<TyVarBndrUnit>> typeBinders;
  std::vector<RuleBndr> binders;
  Exp lhs;
  Exp rhs;
  Phases phases;
  QUILLET_FIELDS(RuleP, name, typeBinders, binders, lhs, rhs, phases)
};
/// an annotation
struct AnnP {
  AnnTarget target;
  Exp exp;
  QUILLET_FIELDS(AnnP, target, exp)
};
/// a line pragma
struct LineP {
  std::int64_t line;
  std::u32string file;
  QUILLET_FIELDS(LineP, line, file)
};
/// a completeness pragma
struct CompleteP {
  std::vector<Name> names;
  std::optional<Name> type;
  QUILLET_FIELDS(CompleteP, names, type)
};

// Phases
/// every phase
struct AllPhases {
  QUILLET_FIELDS(AllPhases)
};
/// from a phase on
struct FromPhase {
  std::int64_t phase;
  QUILLET_FIELDS(FromPhase, phase)
};
/// before a phase
struct BeforePhase {
  std::int64_t phase;
  QUILLET_FIELDS(BeforePhase, phase)
};

// RuleBndr
/// an untyped rule variable
struct RuleVar {
  Name name;
  QUILLET_FIELDS(RuleVar, name)
};
/// `(name :: type)`
struct TypedRuleVar {
  Name name;
  Type type;
  QUILLET_FIELDS(TypedRuleVar, name, type)
};

// AnnTarget
/// the module
struct ModuleAnnotation {
  QUILLET_FIELDS(ModuleAnnotation)
};
/// a type
struct TypeAnnotation {
  Name name;
  QUILLET_FIELDS(TypeAnnotation, name)
};
/// a value
struct ValueAnnotation {
  Name name;
  QUILLET_FIELDS(ValueAnnotation, name)
};

// PatSynDir
/// matching only
struct Unidir {
  QUILLET_FIELDS(Unidir)
};
/// also an expression, from its pattern
struct ImplBidir {
  QUILLET_FIELDS(ImplBidir)
};
/// also an expression, by explicit clauses
struct ExplBidir {
  std::vector<Clause> clauses;
  QUILLET_FIELDS(ExplBidir, clauses)
};

// PatSynArgs
/// prefix arguments
struct PrefixPatSyn {
  std::vector<Name> args;
  QUILLET_FIELDS(PrefixPatSyn, args)
};
/// `left name right`
struct InfixPatSyn {
  Name left;
  Name right;
  QUILLET_FIELDS(InfixPatSyn, left, right)
};
/// record selectors
struct RecordPatSyn {
  std::vector<Name> selectors;
  QUILLET_FIELDS(RecordPatSyn, selectors)
};

}  // namespace Language::Haskell::Quillet::Syntax

#include <Language/Haskell/Quillet/Syntax/Instances.hpp>
