// Language/Haskell/Quillet/Datatype/Resolve.hpp — what needs the compiler's
// knowledge of names: expanding type synonyms, unifying types, and grouping
// unresolved infix type applications by their operators' fixities.
//
//   namespace D = Language::Haskell::Quillet::Datatype;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   // type Pair a = (a, a)
//   S::runQ(host, D::resolveTypeSynonyms(S::AppT{S::ConT{pair}, S::ConT{intName}}));   // (Int, Int)
//   S::runQ(host, D::unifyTypes({maybeA, maybeInt}));      // {a ↦ Int}
//   S::runQ(host, D::resolveInfixT(chain));                // a + b * c as (+) a ((*) b c)
//   D::showFixity(S::Fixity{6, S::FixityDirection::InfixL});   // "infixl 6"
//
// Expansion asks the host about every applied constructor and operator
// (`qReify` under `qRecover`: a name the host cannot answer for stays as it
// is). A synonym is expanded when given at least as many ordinary arguments
// as it has parameters; visible kind arguments are dropped by the
// expansion. A synonym whose expansion leads back to itself is not a type
// (a compiler rejects it); such an answer would expand for ever, so
// expansions are counted along the way from the root of the type to each
// place (the expansions at that place and at every place enclosing it),
// and past `maxSynonymExpansions` (10000) more than the type's own nesting
// depth (so that `P (P (... a))` nested to any depth expands) the
// computation fails with "resolveTypeSynonyms: too many synonym expansions
// (more than 10000) at " and the name being expanded.
//
// Unification is first order: variables unify with any type they do not
// occur in, applications part by part, kind signatures are looked through,
// and everything else (quantified types included) must be equal.
//
// Infix resolution asks for each operator's fixity once, left to right
// (`infixl 9` for an operator without one), and groups the chain as the
// fixities say: after grouping two operands the new group is compared
// again with the operators to its left, so `a + b * c - d` (+ and - infixl
// 6, * infixl 7) is `(a + (b * c)) - d`. Operators that cannot be mixed
// (equal precedence with different directions, or non-associative) fail
// with "Precedence parsing error: cannot mix ‘+’ [infixl 6] and ‘++’
// [infixr 6] in the same infix type expression".
//
// Failures go through `Q`'s failure: reported as an error, then the host
// fails. Every walk runs on an explicit work list, so types nested to any
// depth are handled in constant stack.
//
// Thread-safety: pure apart from the host's questions; the computations are
// as thread-safe as the host running them.
#pragma once

#include <Language/Haskell/Quillet/Datatype/Substitution.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace Language::Haskell::Quillet::Datatype {

/// The number of synonym expansions at and around one place, beyond the
/// nesting depth of the type expanded, after which expansion gives up (a
/// synonym that leads back to itself).
inline constexpr std::size_t maxSynonymExpansions = 10000;

/// The type with its type synonyms expanded everywhere.
DOVRIN_API Syntax::Q<Type> resolveTypeSynonyms(Type t);
/// `resolveTypeSynonyms` for a kind.
DOVRIN_API Syntax::Q<Type> resolveKindSynonyms(Type k);
/// `resolveTypeSynonyms` for a constraint.
DOVRIN_API Syntax::Q<Type> resolvePredSynonyms(Type p);

/// One substitution making every type of the list equal to the first,
/// after their synonyms are expanded; fails with "Unable to unify types "
/// and the first pair that cannot be made equal.
DOVRIN_API Syntax::Q<Substitution> unifyTypes(std::vector<Type> types);

/// The type with every infix application made an ordinary application
/// (unresolved chains grouped by fixity) and every `ParensT` dropped.
DOVRIN_API Syntax::Q<Type> resolveInfixT(Type t);

/// "infixl 6", "infixr 5", "infix -1".
DOVRIN_API std::string showFixity(const Syntax::Fixity& f);
/// "infixl", "infixr", "infix".
DOVRIN_API std::string showFixityDirection(Syntax::FixityDirection d);

}  // namespace Language::Haskell::Quillet::Datatype
