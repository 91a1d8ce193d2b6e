// The instance head of a derived two-argument class: the checks of a type's
// shape and kinds, the instance context and the instance type.
#include <Data/Bifunctor/Quillet/detail/Deriver.hpp>

#include <Language/Haskell/Quillet/Datatype/Resolve.hpp>
#include <Language/Haskell/Quillet/Datatype/Substitution.hpp>
#include <Language/Haskell/Quillet/Ppr.hpp>

#include <platform/Utf8.hpp>

namespace Data::Bifunctor::Quillet::detail {

namespace D = Language::Haskell::Quillet::Datatype;
namespace I = Internal;

namespace {

// The two names are references, so the objects they refer to must outlive this struct.
// `occurrence` is the plain spelling used in messages.
struct ClassNames {
  const Name& instanceClass;
  const Name& oneArgumentClass;
  std::u32string occurrence;
};

ClassNames classNames(BiClass c) {
  switch (c) {
    case BiClass::Bifunctor:
      return {I::bifunctorTypeName(), I::functorTypeName(), U"Bifunctor"};
    case BiClass::Bifoldable:
      return {I::bifoldableTypeName(), I::foldableTypeName(), U"Bifoldable"};
    case BiClass::Bitraversable:
      break;
  }
  return {I::bitraversableTypeName(), I::traversableTypeName(), U"Bitraversable"};
}

// Shared by three failures: fewer than two arguments, a last argument whose kind cannot be star,
// and one whose kind is still not star after substitution.
std::u32string kindText(const std::u32string& c, const Name& typeName) {
  return U"Cannot derive well-kinded instance of form \u2018" + c + U" " + U"(" + S::nameBase(typeName) + U" ..." +
         U")" + U"\u2018\n\tClass " + c + U" expects an argument of kind * -> * -> *";
}
std::u32string typeDataText(const Name& typeName) {
  return U"Cannot derive instance for \u2018" + S::nameBase(typeName) +
         U"\u2018, which is a \u2018type data\u2018 declaration";
}
std::u32string printed(const Type& t) { return platform::fromUtf8(Language::Haskell::Quillet::Ppr::pprint(t)); }
// Prints the finished instance type, so it can be called only once step 9 has built that type.
std::u32string dataContextText(const Type& instanceType, const Name& typeName) {
  return U"Can't make a derived instance of \u2018" + printed(instanceType) + U"\u2018:\n\tData type \u2018" +
         S::nameBase(typeName) + U"\u2018 must not have a class context involving the last type argument(s)";
}
std::u32string etaText(const Type& instanceType) {
  return U"Cannot eta-reduce to an instance of form \n\tinstance (...) => " + printed(instanceType);
}

// Keeps length and order, which lets the caller split the result at the same index as the input.
std::vector<Type> substAll(const std::vector<Name>& ns, const std::vector<Type>& ts) {
  std::vector<Type> out;
  out.reserve(ts.size());
  for (const Type& t : ts) out.push_back(I::substNamesWithKindStar(ns, t));
  return out;
}

/// The checks and the head, from the instance types with synonyms expanded.
Q<InstanceHead> headFromExpanded(BiClass cls, Name typeName, std::vector<Type> datatypeContext,
                                 std::vector<Type> instTypes, DatatypeVariant variant, std::vector<Type> expanded) {
  const ClassNames names = classNames(cls);
  const std::int64_t n = static_cast<std::int64_t>(expanded.size());
  const std::int64_t r = n - 2;
  // Splits the arguments into those that stay in the head and the two that are dropped: three
  // arguments give r = 1 and keep = 1. With one argument r is -1 and keep is 0, and the check
  // below fails before anything is split.
  const std::size_t keep = r > 0 ? static_cast<std::size_t>(r) : 0;
  // Steps 2 and 3: kind statuses of the last two (all when fewer), the first check.
  if (r < 0) return S::fail<InstanceHead>(kindText(names.occurrence, typeName));
  std::vector<I::StarKindStatus> statuses;
  for (std::size_t i = keep; i < expanded.size(); ++i) statuses.push_back(I::canRealizeKindStar(expanded[i]));
  for (const I::StarKindStatus& s : statuses)
    if (std::holds_alternative<I::NotKindStar>(s)) return S::fail<InstanceHead>(kindText(names.occurrence, typeName));
  // Step 4: the dropped kind variables become star.
  const std::vector<Name> droppedKindVars = I::catKindVarNames(statuses);
  // The substitution covers all arguments, not just the dropped ones, because a kind variable of a
  // dropped argument may also occur in a remaining one.
  const std::vector<Type> substituted = substAll(droppedKindVars, expanded);
  const std::vector<Type> remaining(substituted.begin(), substituted.begin() + static_cast<std::ptrdiff_t>(keep));
  const std::vector<Type> dropped(substituted.begin() + static_cast<std::ptrdiff_t>(keep), substituted.end());
  // Step 5: the second kind check.
  for (const Type& t : dropped)
    if (!I::hasKindStar(t)) return S::fail<InstanceHead>(kindText(names.occurrence, typeName));
  // Step 6: constraints on the remaining arguments.
  std::vector<Type> context;
  // Kind variables that step 6 forces to star. They must be made star in the head as well (step 7)
  // and in the eta check (step 11), or the context and the head would disagree on kinds.
  std::vector<Name> specialised;
  for (const Type& t : remaining) {
    if (!I::isTyVar(t)) continue;
    // Only plain type variables get constraints. Deriving Bifunctor, a remaining f of kind * -> *
    // adds Functor f, and a p of kind * -> * -> * adds Bifunctor p; the shorter chain is tried
    // first.
    if (std::optional<std::vector<Name>> ks = I::hasKindVarChain(1, t)) {
      context.push_back(I::applyClass(names.oneArgumentClass, I::varTToName(t)));
      specialised.insert(specialised.end(), ks->begin(), ks->end());
    } else if (std::optional<std::vector<Name>> ks2 = I::hasKindVarChain(2, t)) {
      context.push_back(I::applyClass(names.instanceClass, I::varTToName(t)));
      specialised.insert(specialised.end(), ks2->begin(), ks2->end());
    }
  }
  // Step 7: the remaining arguments as written, kind variables made star.
  std::vector<Name> united = droppedKindVars;
  // Adds each name once, after the dropped ones, so a variable found by both steps is not listed
  // twice.
  for (const Name& s : specialised)
    if (std::find(united.begin(), united.end(), s) == united.end()) united.push_back(s);
  std::vector<Type> remainingSource;
  // Reads the types before synonym expansion, so the head shows them as the declaration spelled
  // them. Index i fits both lists because expansion is one for one and in order.
  for (std::size_t i = 0; i < keep; ++i) remainingSource.push_back(I::substNamesWithKindStar(united, instTypes[i]));
  // Step 8: the variant.
  bool plain = true;
  switch (variant) {
    case DatatypeVariant::Datatype:
    case DatatypeVariant::Newtype:
      break;
    case DatatypeVariant::DataInstance:
    case DatatypeVariant::NewtypeInstance:
      // Instances of a data family keep their kind signatures, since such instances can differ in
      // kind alone; for ordinary types the signatures are stripped below.
      plain = false;
      break;
    // A type data declaration has no term-level constructors, so there is nothing to match on. The
    // kind checks come earlier, so their message wins when both apply.
    case DatatypeVariant::TypeData:
      return S::fail<InstanceHead>(typeDataText(typeName));
  }
  // Step 9: the instance type.
  if (plain)
    for (Type& t : remainingSource) t = I::unSigT(t);
  // Only the remaining arguments appear: T a b c gives Bifunctor (T a).
  const Type instanceType = S::AppT{S::ConT{names.instanceClass}, I::applyTyCon(typeName, remainingSource)};
  // Step 10: the datatype context must leave the dropped variables alone.
  const std::vector<Name> droppedVars = D::freeVariables(dropped);
  for (const Type& pred : datatypeContext)
    if (I::predMentionsName(pred, droppedVars)) return S::fail<InstanceHead>(dataContextText(instanceType, typeName));
  // Step 11: eta reduction.
  if (!I::canEtaReduce(substAll(specialised, remaining), dropped)) return S::fail<InstanceHead>(etaText(instanceType));
  // The result carries the expanded types in full, dropped ones included and without the star
  // substitutions.
  return S::pure(InstanceHead{std::move(context), instanceType, std::move(expanded)});
}

}  // namespace

Q<InstanceHead> makeInstanceHeadExpanded(BiClass cls, Name typeName, std::vector<Type> datatypeContext,
                                         std::vector<Type> instTypes, DatatypeVariant variant) {
  // Step 1: synonyms expanded in every instance type, in order.
  std::vector<Q<Type>> expansions;
  expansions.reserve(instTypes.size());
  for (const Type& t : instTypes) expansions.push_back(D::resolveTypeSynonyms(t));
  // The continuation receives the expanded types while its capture keeps the written ones, because
  // `headFromExpanded` checks the former and builds the head from the latter.
  return S::bind(S::sequenceQ<Q>(std::move(expansions)),
                 [cls, typeName = std::move(typeName), datatypeContext = std::move(datatypeContext),
                  instTypes = std::move(instTypes), variant](std::vector<Type> expanded) {
                   return headFromExpanded(cls, typeName, datatypeContext, instTypes, variant, std::move(expanded));
                 });
}

Q<std::pair<std::vector<Type>, Type>> makeInstanceHead(BiClass cls, Name typeName, std::vector<Type> datatypeContext,
                                                       std::vector<Type> instTypes, DatatypeVariant variant) {
  // Runs the same checks and discards the expanded types, for callers that need only context and
  // head.
  return S::fmap([](InstanceHead h) { return std::make_pair(std::move(h.context), std::move(h.type)); },
                 makeInstanceHeadExpanded(cls, std::move(typeName), std::move(datatypeContext),
                                          std::move(instTypes), variant));
}

std::u32string misplacedVariableText(const Name& con) {
  return U"Constructor \u2018" + S::nameBase(con) + U"\u2018 must only use its last two type variable(s) within" +
         U" the last two argument(s) of a data type";
}
// Function types rule out folding and traversing, whereas `bimapCases` can map through them.
std::u32string functionFieldText(const Name& con) {
  return U"Constructor \u2018" + S::nameBase(con) + U"\u2018 must not contain function types";
}
// The rule is about variance and not about arrows as such: a in a -> Int breaks it, while a in (a
// -> Int) -> Int does not.
std::u32string contravariantVariableText(const Name& con) {
  return U"Constructor \u2018" + S::nameBase(con) +
         U"\u2018 must not use the last type variable(s) in a function argument";
}

}  // namespace Data::Bifunctor::Quillet::detail
