// Data/Bifunctor/Quillet/detail/Deriver.hpp — the steps of the deriver behind
// Data/Bifunctor/Quillet.hpp, for its tests and for code that builds on them:
// the instance head, the fold over a field's type, the case alternatives and
// the lambda over all constructors. Not part of the stable interface.
//
// The fold is compiled in the library for the three result types below
// (`BimapField`, `FoldField`, `std::u32string`).
//
// Thread-safety: as Data/Bifunctor/Quillet.hpp.
#pragma once

#include <Data/Bifunctor/Quillet.hpp>
#include <Data/Bifunctor/Quillet/Internal.hpp>

#include <Language/Haskell/Quillet/Datatype/Records.hpp>

#include <platform/Node.hpp>

#include <functional>
#include <type_traits>
#include <map>
#include <utility>
#include <variant>
#include <vector>

namespace Data::Bifunctor::Quillet::detail {

using S::Match;
using S::Type;
using Language::Haskell::Quillet::Datatype::ConstructorInfo;
using Language::Haskell::Quillet::Datatype::DatatypeVariant;

/// From each mapped type variable to the lambda parameter that maps it.
using VariableMap = std::map<Name, Name>;

/// The parameter of a mapped variable; a missing key throws `platform::Error`.
PENNICK_API const Name& parameterOf(const VariableMap& m, const Name& v);

// ---- instance head -------------------------------------------------------------------------------

/// The instance context and instance type of the class for a type, or a
/// failure in `Q` with the message of the first failing check.
PENNICK_API Q<std::pair<std::vector<Type>, Type>> makeInstanceHead(BiClass cls, Name typeName,
                                                                    std::vector<Type> datatypeContext,
                                                                    std::vector<Type> instTypes,
                                                                    DatatypeVariant variant);
/// What `makeInstanceHead` yields, and the synonym-expanded instance types it checked.
struct InstanceHead {
  std::vector<Type> context;
  Type type;
  std::vector<Type> expandedInstTypes;
};
PENNICK_API Q<InstanceHead> makeInstanceHeadExpanded(BiClass cls, Name typeName, std::vector<Type> datatypeContext,
                                                     std::vector<Type> instTypes, DatatypeVariant variant);

template <class A>
Q<A> misplacedVariableError(const Name& con);
template <class A>
Q<A> functionFieldError(const Name& con);
template <class A>
Q<A> contravariantVariableError(const Name& con);
PENNICK_API std::u32string misplacedVariableText(const Name& con);
PENNICK_API std::u32string functionFieldText(const Name& con);
PENNICK_API std::u32string contravariantVariableText(const Name& con);
template <class A>
Q<A> misplacedVariableError(const Name& con) {
  return S::fail<A>(misplacedVariableText(con));
}
template <class A>
Q<A> functionFieldError(const Name& con) {
  return S::fail<A>(functionFieldText(con));
}
template <class A>
Q<A> contravariantVariableError(const Name& con) {
  return S::fail<A>(contravariantVariableText(con));
}

// ---- field-type fold -----------------------------------------------------------------------------

struct Boxed {
  std::int64_t arity;
  friend bool operator==(const Boxed&, const Boxed&) = default;
};
struct Unboxed {
  std::int64_t arity;
  friend bool operator==(const Unboxed&, const Unboxed&) = default;
};
using TupleSort = std::variant<Boxed, Unboxed>;

/// The eight cases of the fold, in order.
template <class A>
struct FFoldType {
  A ft_triv;
  std::function<A(const Name&)> ft_var;
  std::function<A(const Name&)> ft_co_var;
  std::function<A(A, A)> ft_fun;
  std::function<A(TupleSort, std::vector<A>)> ft_tup;
  std::function<A(std::vector<std::pair<Type, A>>)> ft_ty_app;
  A ft_bad_app;
  std::function<A(std::vector<S::TyVarBndrSpec>, A)> ft_forall;
};

/// Synonyms expanded, then the type folded (the results are built, not run).
template <class A>
PENNICK_API Q<A> foldFieldType(VariableMap vars, FFoldType<A> cases, Type t);
/// Every field expanded first, then each folded, in field order.
template <class A>
PENNICK_API Q<std::vector<A>> foldConstructorFields(VariableMap vars, FFoldType<A> cases, ConstructorInfo con);

/// A field under `bimap`: the value's expression to the transformed one.
/// A shared handle: the functions of nested field types hold each other, and
/// copying one shares it, releasing a deep chain frees it without recursion.
class BimapField {
 public:
  BimapField() = default;
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, BimapField> && std::is_invocable_r_v<Q<Exp>, const F&, Exp>)
  BimapField(F f) {  // NOLINT: implicit, like the function it holds
    auto node = platform::makeRef<FnNode>();
    node->fn = std::move(f);
    node_ = std::move(node);
  }
  Q<Exp> operator()(Exp x) const { return node_->fn(std::move(x)); }

 private:
  struct FnNode final : platform::Node {
    std::function<Q<Exp>(Exp)> fn;
  };
  platform::Ref<const FnNode> node_;
};
/// A field under the folds and the traversal: whether it mentions a mapped
/// variable, and the function expression applied to the field.
using FoldField = Q<std::pair<bool, Exp>>;

extern template PENNICK_API Q<BimapField> foldFieldType(VariableMap, FFoldType<BimapField>, Type);
extern template PENNICK_API Q<FoldField> foldFieldType(VariableMap, FFoldType<FoldField>, Type);
extern template PENNICK_API Q<std::u32string> foldFieldType(VariableMap, FFoldType<std::u32string>, Type);
extern template PENNICK_API Q<std::vector<BimapField>> foldConstructorFields(VariableMap, FFoldType<BimapField>,
                                                                             ConstructorInfo);
extern template PENNICK_API Q<std::vector<FoldField>> foldConstructorFields(VariableMap, FFoldType<FoldField>,
                                                                            ConstructorInfo);
extern template PENNICK_API Q<std::vector<std::u32string>> foldConstructorFields(VariableMap,
                                                                                 FFoldType<std::u32string>,
                                                                                 ConstructorInfo);

// ---- case alternatives ---------------------------------------------------------------------------

PENNICK_API FFoldType<BimapField> bimapCases(const VariableMap& vars, const Name& con);
PENNICK_API FFoldType<FoldField> bifoldrCases(const VariableMap& vars, const Name& con);
PENNICK_API FFoldType<FoldField> bifoldMapCases(const VariableMap& vars, const Name& con);
PENNICK_API FFoldType<FoldField> bitraverseCases(const VariableMap& vars, const Name& con);

/// \_n -> body (VarE _n)
PENNICK_API Q<Exp> freshLambda(std::function<Q<Exp>(Exp)> body);
/// \_n1 n2 -> body (VarE _n1) (VarE n2)
PENNICK_API Q<Exp> freshLambda2(std::function<Q<Exp>(Exp, Exp)> body);

/// Rebuilds from the constructor name and the fields' computations.
using AllFieldsCombiner = std::function<Q<Exp>(const Name&, std::vector<Q<Exp>>)>;
/// Combines the rebuilding function and the flagged fields' expressions.
using MentioningCombiner = std::function<Exp(Exp, std::vector<Exp>)>;
PENNICK_API Q<Exp> bimapCombiner(const Name& con, std::vector<Q<Exp>> fields);
PENNICK_API Q<Match> matchAllFields(AllFieldsCombiner combine, Name con, std::vector<BimapField> fs);
PENNICK_API Q<Match> matchMentioningFields(MentioningCombiner combine, Name con,
                                           std::vector<std::pair<bool, Exp>> fields);
PENNICK_API Q<Exp> caseOnTuple(std::function<Q<Match>(Name)> matchBuilder, TupleSort sort, Exp scrutinee);
PENNICK_API Exp foldrChain(Exp z, std::vector<Exp> es);
PENNICK_API Exp mappendChain(std::vector<Exp> es);
PENNICK_API Exp applicativeRebuild(Exp rebuild, std::vector<Exp> es);

PENNICK_API const Name& mapFunctionName(std::int64_t n);
PENNICK_API const Name& foldrFunctionName(std::int64_t n);
PENNICK_API const Name& foldMapFunctionName(std::int64_t n);
PENNICK_API const Name& traverseFunctionName(std::int64_t n);
/// Throws "Unsupported arity: " and the count, with its call site.
[[noreturn]] PENNICK_API void unsupportedArity(std::int64_t n);

/// The case alternative of one constructor.
PENNICK_API Q<Match> matchForConstructor(BiFun fun, Name z, VariableMap vars, ConstructorInfo con);

// ---- the lambda over all constructors ------------------------------------------------------------

PENNICK_API Q<platform::Unit> checkExistentialContext(BiFun fun, const VariableMap& vars, const ConstructorInfo& con);
PENNICK_API Q<Exp> makeBiFunForCons(BiFun fun, Options opts, Name typeName, std::vector<Type> instTypes,
                                    std::vector<ConstructorInfo> cons);
PENNICK_API Q<std::vector<Dec>> deriveBiClassInstance(BiClass cls, Options opts, Name name);
PENNICK_API Q<Exp> makeBiFunExpr(BiFun fun, Options opts, Name name);

}  // namespace Data::Bifunctor::Quillet::detail
