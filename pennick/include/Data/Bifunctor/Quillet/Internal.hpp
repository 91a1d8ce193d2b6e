// Data/Bifunctor/Quillet/Internal.hpp — the vocabulary of the compile-time
// deriver of Data/Bifunctor/Quillet.hpp: the global names its generated code
// refers to, the four constant methods that head every generated method
// body, and small helpers over syntax types and kinds.
//
//   namespace I = Data::Bifunctor::Quillet::Internal;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   const S::Name& n = I::bimapValName();        // "bimap", a value of base:Data.Bifunctor
//   I::bimapConst(42, f, g, x);                   // 42: the other arguments only tie types
//   I::canRealizeKindStar(S::SigT{S::VarT{a}, S::VarT{k}});   // IsKindVar{k}
//   auto [head, args] = I::unapplyTy(either_a_b);             // (ConT Either, [a, b])
//
// Every name is a `NameG` (namespace, package, module), so generated code
// means the one entity wherever it is spliced. The four constant-method names
// carry this library's package identifier (`packageId()`, the rule of
// docs/packages.md).
//
// Failures: `varTToName` of a type that is not a variable throws
// `platform::Error` "Not a type variable!" with its call-site record;
// `isInTypeFamilyApp` and `newNameList` pass on the host's failures. Every
// other helper is total.
//
// Thread-safety: the names are immutable constants built on first use; the
// helpers are pure functions (the two `Q` helpers are as thread-safe as the
// host that runs them).
#pragma once

#include <Language/Haskell/Quillet/Datatype/Substitution.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <pennick/export.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace Data::Bifunctor::Quillet::Internal {

namespace S = Language::Haskell::Quillet::Syntax;
using S::Name;
using S::Type;

/// This library's package identifier: "pennick-0.1.0.0-" and 16 hex digits.
PENNICK_API const std::string& packageId();

// ---- quoted global names -------------------------------------------------------------------------

PENNICK_API const Name& functorTypeName();
PENNICK_API const Name& foldableTypeName();
PENNICK_API const Name& traversableTypeName();
PENNICK_API const Name& bifunctorTypeName();
PENNICK_API const Name& bifoldableTypeName();
PENNICK_API const Name& bitraversableTypeName();
PENNICK_API const Name& wrapMonadDataName();
PENNICK_API const Name& dualDataName();
PENNICK_API const Name& endoDataName();
PENNICK_API const Name& fmapValName();
PENNICK_API const Name& foldrValName();
PENNICK_API const Name& foldMapValName();
PENNICK_API const Name& traverseValName();
PENNICK_API const Name& bimapValName();
PENNICK_API const Name& bifoldrValName();
PENNICK_API const Name& bifoldMapValName();
PENNICK_API const Name& bitraverseValName();
PENNICK_API const Name& pureValName();
/// The operator "<*>".
PENNICK_API const Name& apValName();
PENNICK_API const Name& liftA2ValName();
PENNICK_API const Name& mappendValName();
PENNICK_API const Name& memptyValName();
/// The operator ".".
PENNICK_API const Name& composeValName();
PENNICK_API const Name& flipValName();
PENNICK_API const Name& idValName();
PENNICK_API const Name& errorValName();
PENNICK_API const Name& coerceValName();
PENNICK_API const Name& seqValName();
PENNICK_API const Name& unwrapMonadValName();
PENNICK_API const Name& appEndoValName();
PENNICK_API const Name& getDualValName();
PENNICK_API const Name& bimapConstValName();
PENNICK_API const Name& bifoldrConstValName();
PENNICK_API const Name& bifoldMapConstValName();
PENNICK_API const Name& bitraverseConstValName();

// ---- constant methods ----------------------------------------------------------------------------

/// The result; the two functions and the structure are not used.
template <class R, class F, class G, class T>
R bimapConst(R result, const F&, const G&, const T&) {
  return result;
}
/// The result; the combining functions, initial value and structure are not used.
template <class R, class F, class G, class Z, class T>
R bifoldrConst(R result, const F&, const G&, const Z&, const T&) {
  return result;
}
template <class R, class F, class G, class T>
R bifoldMapConst(R result, const F&, const G&, const T&) {
  return result;
}
template <class R, class F, class G, class T>
R bitraverseConst(R result, const F&, const G&, const T&) {
  return result;
}

// ---- kinds ---------------------------------------------------------------------------------------

struct NotKindStar {
  friend bool operator==(const NotKindStar&, const NotKindStar&) = default;
};
struct KindStar {
  friend bool operator==(const KindStar&, const KindStar&) = default;
};
/// The type's kind is this kind variable, which may be taken as star.
struct IsKindVar {
  Name name;
  friend bool operator==(const IsKindVar& a, const IsKindVar& b) { return a.name == b.name; }
};
/// Whether a type can have kind star (equality is structural).
using StarKindStatus = std::variant<NotKindStar, KindStar, IsKindVar>;

/// A `VarT` without signature, or a `SigT` whose kind is `StarT`.
PENNICK_API bool hasKindStar(const Type& t);
PENNICK_API StarKindStatus canRealizeKindStar(const Type& t);
PENNICK_API std::optional<Name> starKindStatusToName(const StarKindStatus& s);
PENNICK_API std::vector<Name> catKindVarNames(const std::vector<StarKindStatus>& ss);
PENNICK_API bool isStarOrVar(const Type& k);
/// The kind of a `SigT`; `StarT` for every other type.
PENNICK_API Type tyKind(const Type& t);
PENNICK_API std::vector<Type> uncurryKind(const Type& k);
/// The free variables of the kind's parts when it has n arrows and every part
/// is star or a variable.
PENNICK_API std::optional<std::vector<Name>> hasKindVarChain(std::int64_t n, const Type& t);

// ---- type variables ------------------------------------------------------------------------------

PENNICK_API std::optional<Name> varTToName_maybe(const Type& t);
/// Throws "Not a type variable!" (with its call site) for other types.
PENNICK_API Name varTToName(const Type& t);
PENNICK_API bool isTyVar(const Type& t);
/// One outer signature removed.
PENNICK_API Type unSigT(const Type& t);

// ---- building and taking apart -------------------------------------------------------------------

PENNICK_API Type applyClass(const Name& cls, const Name& var);
PENNICK_API Type applyTy(Type head, const std::vector<Type>& args);
PENNICK_API Type applyTyCon(const Name& con, const std::vector<Type>& args);
/// The head and the arguments of an application (signatures and
/// parentheses stepped through, infix applications split).
PENNICK_API std::pair<Type, std::vector<Type>> unapplyTy(const Type& t);
/// The loop of `unapplyTy` from a head candidate, a current type and the
/// arguments collected so far.
PENNICK_API std::pair<Type, std::vector<Type>> unapplyTy_go(Type head, Type current, std::vector<Type> args);
/// The contexts and the argument and result types of a function type.
PENNICK_API std::pair<std::vector<Type>, std::vector<Type>> uncurryTy(const Type& t);

// ---- substitution --------------------------------------------------------------------------------

PENNICK_API Type applySubstitutionKind(const Language::Haskell::Quillet::Datatype::Substitution& s, const Type& t);
PENNICK_API Type substNameWithKind(const Name& n, const Type& k, const Type& t);
PENNICK_API Type substNamesWithKindStar(const std::vector<Name>& ns, const Type& t);

// ---- name tests ----------------------------------------------------------------------------------

/// Whether a `VarT` of the names occurs through applications and signatures.
PENNICK_API bool mentionsName(const Type& t, const std::vector<Name>& ns);
PENNICK_API bool predMentionsName(const Type& pred, const std::vector<Name>& ns);
/// Whether no value occurs twice (the walk stops at the first repeat).
template <class T>
bool allDistinct(const std::vector<T>& xs) {
  std::set<T> seen;
  for (const T& x : xs)
    if (!seen.insert(x).second) return false;
  return true;
}
/// Whether the dropped types are distinct variables that no remaining type mentions.
PENNICK_API bool canEtaReduce(const std::vector<Type>& remaining, const std::vector<Type>& dropped);

// ---- compiler questions --------------------------------------------------------------------------

/// Whether the head is a type family one of whose first (binder count)
/// arguments mentions one of the names.
PENNICK_API S::Q<bool> isInTypeFamilyApp(std::vector<Name> names, Type fun, std::vector<Type> args);
/// Fresh names prefix1 .. prefixN, asked for in that order.
PENNICK_API S::Q<std::vector<Name>> newNameList(std::u32string prefix, std::int64_t n);

// ---- lists in step with flags --------------------------------------------------------------------

template <class T>
std::vector<T> filterByList(const std::vector<bool>& flags, const std::vector<T>& xs) {
  std::vector<T> out;
  for (std::size_t i = 0; i < flags.size() && i < xs.size(); ++i)
    if (flags[i]) out.push_back(xs[i]);
  return out;
}
template <class T>
std::vector<T> filterByLists(const std::vector<bool>& flags, const std::vector<T>& xs, const std::vector<T>& ys) {
  std::vector<T> out;
  for (std::size_t i = 0; i < flags.size() && i < xs.size() && i < ys.size(); ++i)
    out.push_back(flags[i] ? xs[i] : ys[i]);
  return out;
}
template <class T>
std::pair<std::vector<T>, std::vector<T>> partitionByList(const std::vector<bool>& flags, const std::vector<T>& xs) {
  std::pair<std::vector<T>, std::vector<T>> out;
  for (std::size_t i = 0; i < flags.size() && i < xs.size(); ++i) (flags[i] ? out.first : out.second).push_back(xs[i]);
  return out;
}
template <class A, class B, class C>
const C& thd3(const std::tuple<A, B, C>& t) {
  return std::get<2>(t);
}
template <class T>
std::optional<std::pair<std::vector<T>, T>> unsnoc(std::vector<T> xs) {
  if (xs.empty()) return std::nullopt;
  T last = std::move(xs.back());
  xs.pop_back();
  return std::make_pair(std::move(xs), std::move(last));
}

}  // namespace Data::Bifunctor::Quillet::Internal
