// Language/Haskell/Quillet/Datatype/Compat.hpp — declaration builders with
// short, fixed argument lists, a fixity lookup that never fails, builders
// and recognisers of constraints and arrow kinds, the spine of a type
// application, and the field strictness of a syntax bang.
//
//   namespace D = Language::Haskell::Quillet::Datatype;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Q<S::Dec> d = D::dataDCompat(S::pure(std::vector<S::Type>{}), t, {}, {con}, {eqName, showName});
//   // DataD [] t [] Nothing [con] [DerivClause Nothing [ConT Eq, ConT Show]]
//   D::asClassPred(D::classPred(showName, {S::Type(S::VarT{a})}));   // (Show, [VarT a])
//   auto [head, args] = D::splitTypeApp(ty);                          // head and arguments, in order
//   S::runQ(host, D::reifyFixityCompat(op));   // the fixity, infixl 9 when none is declared,
//                                              // nothing when the name does not resolve
//
// The builders run their computations in argument order (context, then the
// constructors in list order); a failing computation stops the build.
//
// Thread-safety: pure functions; the `Q` computations are as thread-safe as
// the host that runs them.
#pragma once

#include <Language/Haskell/Quillet/Datatype/Records.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Datatype {

// ---- declaration builders ------------------------------------------------------------

/// `DataD` context name binders `Nothing` constructors, deriving the classes
/// in one clause without strategy (no clause at all for no classes).
DOVRIN_API Syntax::Q<Syntax::Dec> dataDCompat(Syntax::Q<std::vector<Type>> context, Name name,
                                              std::vector<TyVarBndrUnit> binders,
                                              std::vector<Syntax::Q<Syntax::Con>> constructors,
                                              std::vector<Name> classes);
/// `NewtypeD` context name binders `Nothing` constructor, deriving as `dataDCompat`.
DOVRIN_API Syntax::Q<Syntax::Dec> newtypeDCompat(Syntax::Q<std::vector<Type>> context, Name name,
                                                 std::vector<TyVarBndrUnit> binders,
                                                 Syntax::Q<Syntax::Con> constructor, std::vector<Name> classes);
/// `TySynInstD` of one equation: the binders (when a list is given), then
/// `ConT name` applied to the arguments, then the right-hand side, run in
/// that order.
DOVRIN_API Syntax::Q<Syntax::Dec> tySynInstDCompat(Name name,
                                                   std::optional<std::vector<Syntax::Q<TyVarBndrUnit>>> binders,
                                                   std::vector<Syntax::Q<Type>> arguments, Syntax::Q<Type> rhs);
/// Always present: a computation without effects giving `PragmaD (LineP line file)`.
DOVRIN_API std::optional<Syntax::Q<Syntax::Dec>> pragLineDCompat(std::int64_t line, std::u32string file);

// ---- fixity lookup ----------------------------------------------------------------------

/// The declared fixity; `defaultFixity` (infixl 9) when the name has none;
/// nothing when the query fails (the failure is recovered from).
DOVRIN_API Syntax::Q<std::optional<Syntax::Fixity>> reifyFixityCompat(Name name);

// ---- constraints, kinds and type applications ----------------------------------------------

/// `ConT name` applied to the arguments, left-nested with `AppT`.
DOVRIN_API Type classPred(Name name, const std::vector<Type>& arguments);
/// The class name and the ordinary arguments of a class constraint (kind
/// arguments dropped, parentheses looked through); nothing for another head
/// or for the equality constructor `~`.
DOVRIN_API std::optional<std::pair<Name, std::vector<Type>>> asClassPred(const Type& t);
/// `AppT (AppT EqualityT a) b`.
DOVRIN_API Type equalPred(Type a, Type b);
/// The two sides of exactly `AppT (AppT c a) b` with c `EqualityT` or
/// `ConT` of the equality name; nothing otherwise (no parentheses or
/// signatures are looked through).
DOVRIN_API std::optional<std::pair<Type, Type>> asEqualPred(const Type& t);
/// `AppT (AppT ArrowT a) b`.
DOVRIN_API Type arrowKCompat(Type a, Type b);
/// The head of a type application and its arguments in application order;
/// parentheses are looked through, anywhere on the function side.
DOVRIN_API std::pair<Type, std::vector<TypeArg>> splitTypeApp(const Type& t);
/// `AppT f t` for `TANormal t`, `AppKindT f k` for `TyArg k`.
DOVRIN_API Type applyTypeArg(Type f, const TypeArg& arg);
/// The type of a `TANormal`; nothing for a `TyArg`.
DOVRIN_API std::optional<Type> normalTypeArg(const TypeArg& arg);
/// The field strictness a syntax bang declares.
DOVRIN_API FieldStrictness bangFieldStrictness(const Syntax::Bang& bang);

}  // namespace Language::Haskell::Quillet::Datatype
