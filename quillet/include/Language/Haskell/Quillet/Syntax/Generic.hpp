// Language/Haskell/Quillet/Syntax/Generic.hpp — generic representation views
// of the syntax records and of the names, locations and reified information.
//
// Code written once for every record type can take a value apart into a
// uniform representation, look at it with the help of metadata, and build a
// value back:
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   namespace G = S::Generic;
//
//   S::Exp e = S::AppE{S::VarE{f}, S::VarE{x}};
//   G::Rep<S::Exp> r = G::from(e);     // L1 L1 L1 R1 R1 around (fun :*: arg)
//   S::Exp back = G::to<S::Exp>(r);     // == e, holding the very same field nodes
//   G::datatype<S::Exp>().name;         // "Exp"
//   G::constructor<S::Exp>(4).name;     // "AppE"
//
// The representation of a type with constructors C1..Cn is a tree of binary
// choices (`Sum`, holding `L1` or `R1`): the first floor(n/2) constructors
// lie on the left, the rest on the right, each half split the same way. A
// constructor's fields form a tree of pairs (`Prod`, the `:*:` of the
// served language) split by the same rule; no fields give `U1`; a field
// leaf is the field value itself. A type with one constructor has no choice
// at all, so a one-field single-constructor record (`OccName`, `ModuleInfo`)
// is represented by its field.
//
// The blocks themselves (choices, pairs, `U1`, wrappers and metadata) are
// the platform's (platform/GenericRep.hpp), shared with other types' views.
//
// Metadata is read from types: `Shape<T>` is the representation type with
// its wrappers `M1<Level, Meta, X>` (type, constructor and field level) and
// field leaves `K1<F>`; `Rep<T>` is `Shape<T>` with those wrappers removed,
// the type of the run-time value. The same metadata is available as plain
// values through `datatype<T>()`, `constructor<T>(i)` and `selector<T>(i, j)`
// (constructor and field numbers counted from 1).
//
// Everything here is templates over the records' own descriptions; include
// this header only where generic views are used.
//
// Thread-safety: all functions are pure; representations are values that may
// be shared and read by any number of threads.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/GenericRep.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Language::Haskell::Quillet::Syntax::Generic {

// ---- the building blocks, shared with every generic view ---------------------------

using platform::generic::ConstructorInfo;
using platform::generic::ConstructorLevel;
using platform::generic::DatatypeInfo;
using platform::generic::DatatypeLevel;
using platform::generic::DecidedStrictness;
using platform::generic::FieldLevel;
using platform::generic::Fixity;
using platform::generic::K1;
using platform::generic::M1;
using platform::generic::Prod;
using platform::generic::SelectorInfo;
using platform::generic::SourceStrictness;
using platform::generic::SourceUnpackedness;
using platform::generic::Sum;
using platform::generic::U1;

namespace detail {

using namespace ::Language::Haskell::Quillet::Syntax::detail;

/// The types that have a view, with their datatype names.
template <class T>
struct ViewName;
#define QUILLET_GENERIC_VIEW(T)                  \
  template <>                                    \
  struct ViewName<::Language::Haskell::Quillet::Syntax::T> { \
    static constexpr std::string_view name = #T;               \
  };
#define QUILLET_GENERIC_VIEWS(X)                                                                            \
  X(OccName) X(ModName) X(PkgName) X(Module) X(NameSpace) X(NameFlavour) X(Name) X(Loc) X(ModuleInfo)       \
  X(AnnLookup) X(Info) X(DocLoc) X(Lit) X(Bytes) X(Exp) X(Match) X(Clause) X(Body) X(Guard) X(Stmt)        \
  X(Range) X(Pat) X(Type) X(Specificity) X(TyLit) X(TypeFamilyHead) X(FamilyResultSig) X(InjectivityAnn)  \
  X(Role) X(Dec) X(Con) X(Bang) X(SourceUnpackedness) X(SourceStrictness) X(DecidedStrictness)             \
  X(DerivClause) X(DerivStrategy) X(TySynEqn) X(FunDep) X(Overlap) X(Fixity) X(FixityDirection)            \
  X(Foreign) X(Callconv) X(Safety) X(Pragma) X(Inline) X(RuleMatch) X(Phases) X(RuleBndr) X(AnnTarget)     \
  X(PatSynDir) X(PatSynArgs)
QUILLET_GENERIC_VIEWS(QUILLET_GENERIC_VIEW)
#undef QUILLET_GENERIC_VIEWS
#undef QUILLET_GENERIC_VIEW
template <class Flag>
struct ViewName<TyVarBndr<Flag>> {
  static constexpr std::string_view name = "TyVarBndr";
};

template <class T>
concept Viewable = requires { ViewName<T>::name; };
template <class T>
concept IsHandle = requires { typename CtorsOf<T>::type; };
template <class T>
concept IsEnum = std::is_enum_v<T>;

template <class E>
constexpr std::string_view enumCtorName(std::size_t i) noexcept {
  return ctorName(static_cast<E>(i));
}

/// A constructor of an enumeration, described like a payload without fields.
template <class E, std::size_t I>
struct EnumCtor {
  static constexpr std::string_view ctorName = enumCtorName<E>(I);
  auto fields() const noexcept { return std::tuple<>(); }
};

template <class T>
constexpr std::size_t ctorCount() noexcept {
  if constexpr (IsHandle<T>)
    return CtorsOf<T>::type::size;
  else if constexpr (IsEnum<T>)
    return ctorCount(T{});
  else
    return 1;
}

template <class T, class L>
struct NthCtor;
template <class T, class... Cs>
struct NthCtor<T, Ctors<Cs...>> {
  template <std::size_t I>
  using at = std::tuple_element_t<I, std::tuple<Cs...>>;
};

/// The payload (constructor description) of constructor I (from 0) of T.
template <class T, std::size_t I>
struct PayloadT {
  using type = T;  // a product: the record itself
};
template <IsHandle T, std::size_t I>
struct PayloadT<T, I> {
  using type = typename NthCtor<T, typename CtorsOf<T>::type>::template at<I>;
};
template <IsEnum T, std::size_t I>
struct PayloadT<T, I> {
  using type = EnumCtor<T, I>;
};
template <class T, std::size_t I>
using Payload = typename PayloadT<T, I>::type;

template <class P, std::size_t J>
using FieldType = std::remove_cvref_t<std::tuple_element_t<J, decltype(std::declval<const P&>().fields())>>;

template <class P>
constexpr bool isRecordCtor = std::is_same_v<P, Bytes> || requires { requires P::recordNotation; };
template <class P>
constexpr bool isStrictCtor = std::is_same_v<P, NameU> || std::is_same_v<P, NameL>;
template <class T>
constexpr bool isNewtype = std::is_same_v<T, OccName> || std::is_same_v<T, ModName> || std::is_same_v<T, PkgName>;

}  // namespace detail

/// The types that have a generic view.
template <class T>
concept HasView = detail::Viewable<T>;

// ---- metadata carried by the wrappers ----------------------------------------------

template <HasView T>
struct DatatypeMeta {
  static constexpr DatatypeInfo info{detail::ViewName<T>::name, "Language.Haskell.Quillet.Syntax", "quillet",
                                     detail::isNewtype<T>};
};

/// Constructor I (from 1) of T.
template <HasView T, std::size_t I>
struct ConstructorMeta {
  using Payload = detail::Payload<T, I - 1>;
  static constexpr ConstructorInfo info{Payload::ctorName, Fixity::Prefix, detail::isRecordCtor<Payload>,
                                        detail::arity<Payload>};
};

/// Field J (from 1) of constructor I (from 1) of T.
template <HasView T, std::size_t I, std::size_t J>
struct SelectorMeta {
  using Payload = detail::Payload<T, I - 1>;
  static constexpr bool strict = detail::isStrictCtor<Payload>;
  static constexpr SelectorInfo info{
      detail::isRecordCtor<Payload> ? std::optional<std::string_view>(detail::nthName(Payload::fieldNames, J - 1))
                                    : std::nullopt,
      SourceUnpackedness::NoSourceUnpackedness,
      strict ? SourceStrictness::SourceStrict : SourceStrictness::NoSourceStrictness,
      strict ? DecidedStrictness::DecidedStrict : DecidedStrictness::DecidedLazy};
};

// ---- shapes and representation types -------------------------------------------------

namespace detail {

template <class T, std::size_t I, std::size_t Lo, std::size_t K>
struct ProdShapeT {
  using type = Prod<typename ProdShapeT<T, I, Lo, K / 2>::type, typename ProdShapeT<T, I, Lo + K / 2, K - K / 2>::type>;
};
template <class T, std::size_t I, std::size_t Lo>
struct ProdShapeT<T, I, Lo, 0> {
  using type = U1;
};
template <class T, std::size_t I, std::size_t Lo>
struct ProdShapeT<T, I, Lo, 1> {
  using type = M1<FieldLevel, SelectorMeta<T, I + 1, Lo + 1>, K1<FieldType<Payload<T, I>, Lo>>>;
};

template <class T, std::size_t Lo, std::size_t N>
struct SumShapeT {
  using type = Sum<typename SumShapeT<T, Lo, N / 2>::type, typename SumShapeT<T, Lo + N / 2, N - N / 2>::type>;
};
template <class T, std::size_t Lo>
struct SumShapeT<T, Lo, 1> {
  using type = M1<ConstructorLevel, ConstructorMeta<T, Lo + 1>,
                  typename ProdShapeT<T, Lo, 0, arity<Payload<T, Lo>>>::type>;
};

}  // namespace detail

/// The representation type of T with its metadata wrappers.
template <HasView T>
using Shape = M1<DatatypeLevel, DatatypeMeta<T>, typename detail::SumShapeT<T, 0, detail::ctorCount<T>()>::type>;
using platform::generic::Strip;
/// The run-time representation of a value of T.
template <HasView T>
using Rep = Strip<Shape<T>>;

// ---- the two conversions ----------------------------------------------------------------

namespace detail {

template <class T, std::size_t Lo, std::size_t N>
using SumRep = Strip<typename SumShapeT<T, Lo, N>::type>;
template <class T, std::size_t I>
using CtorRep = SumRep<T, I, 1>;

/// The constructor's fields (a tuple of references) arranged as pairs.
template <class T, std::size_t I, std::size_t Lo, std::size_t K, class Refs>
Strip<typename ProdShapeT<T, I, Lo, K>::type> buildProd(const Refs& refs) {
  if constexpr (K == 0)
    return U1{};
  else if constexpr (K == 1)
    return std::get<Lo>(refs);
  else
    return {buildProd<T, I, Lo, K / 2>(refs), buildProd<T, I, Lo + K / 2, K - K / 2>(refs)};
}

/// Puts the representation of constructor I under its path of choices.
template <class T, std::size_t Lo, std::size_t N, std::size_t I>
SumRep<T, Lo, N> inject(CtorRep<T, I> v) {
  if constexpr (N == 1) {
    return v;
  } else {
    constexpr std::size_t m = N / 2;
    if constexpr (I < Lo + m)
      return SumRep<T, Lo, N>::L1(inject<T, Lo, m, I>(std::move(v)));
    else
      return SumRep<T, Lo, N>::R1(inject<T, Lo + m, N - m, I>(std::move(v)));
  }
}

template <class T, std::size_t I>
const Payload<T, I>& payloadOf(const T& x) {
  if constexpr (IsHandle<T>) {
    return *x.template as<Payload<T, I>>();
  } else if constexpr (IsEnum<T>) {
    static constexpr Payload<T, I> none{};
    (void)x;
    return none;
  } else {
    return x;
  }
}

template <class T, std::size_t I>
Rep<T> fromCtor(const T& x) {
  using P = Payload<T, I>;
  constexpr std::size_t n = ctorCount<T>();
  if constexpr (arity<P> == 0) {
    static const Rep<T> shared = inject<T, 0, n, I>(U1{});
    return shared;
  } else {
    return inject<T, 0, n, I>(buildProd<T, I, 0, arity<P>>(payloadOf<T, I>(x).fields()));
  }
}

template <class T>
std::size_t ctorIndex(const T& x) noexcept {
  if constexpr (IsHandle<T>)
    return x.ctor() - 1;
  else if constexpr (IsEnum<T>)
    return static_cast<std::size_t>(x);
  else
    return 0;
}

/// The fields held by a constructor's product, as a tuple of references.
template <class T, std::size_t I, std::size_t Lo, std::size_t K>
auto collect(const Strip<typename ProdShapeT<T, I, Lo, K>::type>& r) {
  if constexpr (K == 0)
    return std::tuple<>();
  else if constexpr (K == 1)
    return std::tie(r);
  else
    return std::tuple_cat(collect<T, I, Lo, K / 2>(r.left), collect<T, I, Lo + K / 2, K - K / 2>(r.right));
}

template <class T, std::size_t I>
T toCtor(const CtorRep<T, I>& r) {
  using P = Payload<T, I>;
  if constexpr (IsEnum<T>) {
    (void)r;
    return static_cast<T>(I);
  } else {
    auto refs = collect<T, I, 0, arity<P>>(r);
    return [&]<std::size_t... J>(std::index_sequence<J...>) -> T {
      if constexpr (IsHandle<T>)
        return T(P{std::get<J>(refs)...});
      else
        return T{std::get<J>(refs)...};
    }(std::make_index_sequence<arity<P>>{});
  }
}

template <class T, std::size_t Lo, std::size_t N>
T toSum(const SumRep<T, Lo, N>& r) {
  if constexpr (N == 1) {
    return toCtor<T, Lo>(r);
  } else {
    constexpr std::size_t m = N / 2;
    if (const auto* a = r.l1()) return toSum<T, Lo, m>(*a);
    return toSum<T, Lo + m, N - m>(*r.r1());
  }
}

}  // namespace detail

/// The representation of a value: the path of choices to its constructor
/// around the pairs of its fields. Nullary constructors give a shared constant.
template <HasView T>
Rep<T> from(const T& x) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    static constexpr Rep<T> (*table[])(const T&) = {&detail::fromCtor<T, I>...};
    return table[detail::ctorIndex(x)](x);
  }(std::make_index_sequence<detail::ctorCount<T>()>{});
}

/// The value a representation describes, built by its constructor (a nullary
/// constructor gives its shared value; `Bytes` checks its slice as usual).
template <HasView T>
T to(const Rep<T>& r) {
  return detail::toSum<T, 0, detail::ctorCount<T>()>(r);
}

// ---- metadata as values -------------------------------------------------------------------

template <HasView T>
constexpr DatatypeInfo datatype() noexcept {
  return DatatypeMeta<T>::info;
}
template <HasView T>
constexpr std::size_t constructorCount() noexcept {
  return detail::ctorCount<T>();
}
/// Constructor i (from 1) of T; throws std::out_of_range for other numbers.
template <HasView T>
constexpr ConstructorInfo constructor(std::size_t i) {
  constexpr auto table = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<ConstructorInfo, sizeof...(I)>{ConstructorMeta<T, I + 1>::info...};
  }(std::make_index_sequence<detail::ctorCount<T>()>{});
  return table.at(i - 1);
}
namespace detail {
template <class T, std::size_t I>
constexpr SelectorInfo selectorOf(std::size_t j) {
  constexpr auto table = []<std::size_t... J>(std::index_sequence<J...>) {
    return std::array<SelectorInfo, sizeof...(J)>{SelectorMeta<T, I, J + 1>::info...};
  }(std::make_index_sequence<arity<Payload<T, I - 1>>>{});
  return table.at(j - 1);
}
}  // namespace detail

/// Field j (from 1) of constructor i (from 1) of T; throws std::out_of_range
/// for other numbers.
template <HasView T>
constexpr SelectorInfo selector(std::size_t i, std::size_t j) {
  constexpr auto table = []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<SelectorInfo (*)(std::size_t), sizeof...(I)>{&detail::selectorOf<T, I + 1>...};
  }(std::make_index_sequence<detail::ctorCount<T>()>{});
  return table.at(i - 1)(j);
}

}  // namespace Language::Haskell::Quillet::Syntax::Generic
