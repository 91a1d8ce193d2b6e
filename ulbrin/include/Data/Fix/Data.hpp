// Data/Fix/Data.hpp — the reflective record and type representations of
// `Data::Fix::Fix` (and the representations of `Mu`, `Nu`).
//
// `platform::data::dataOf<Fix<F>>()` is the record of one algebraic
// constructor "Fix" (index 1, prefix, field "unFix") of the data type
// "Data.Fix.Fix"; its one field is the layer, described by the layer
// type's own record. `gmapQi` with an index other than 0 raises the
// platform's shared index error. The type representation is "Fix" applied
// to the functor's. `platform::generic::Generic<Fix<F>>` is the generic
// view (`from` gives the layer, `to` wraps one). The type constructors'
// records with their kinds:
//
//   auto& d = platform::data::dataOf<Data::Fix::Fix<platform::MaybeF>>();
//   platform::data::showTypeRep(d.typeRep(d));     // "Fix Maybe"
//   Data::Fix::typeCon(Data::Fix::TypeCon::PromotedNu).kind;  // "(a -> f a) -> a -> Nu f"
//
// Thread-safety: the descriptors are constants made once.
#pragma once

#include <Data/Fix.hpp>

#include <platform/Data.hpp>
#include <platform/GenericRep.hpp>

#include <any>
#include <string_view>
#include <vector>

namespace Data::Fix {

/// The module's type constructors.
enum class TypeCon { Fix, PromotedFix, Mu, Nu, PromotedNu };
/// A type constructor's record, its kind written out and its number of
/// kind variables.
struct TypeConInfo {
  const platform::data::TyConRecord* record;
  std::string_view kind;
  int kindVariables;
};
ULBRIN_API const TypeConInfo& typeCon(TypeCon c);
/// The data type descriptor "Data.Fix.Fix".
ULBRIN_API platform::data::DataType fixDataType();
/// The generic view's metadata of the type "Fix" (a newtype of module
/// "Data.Fix" in ulbrin's package).
ULBRIN_API platform::generic::DatatypeInfo fixDatatypeInfo();

namespace generic {
struct DatatypeMeta {
  static platform::generic::DatatypeInfo info() { return fixDatatypeInfo(); }
};
struct ConstructorMeta {
  static constexpr platform::generic::ConstructorInfo info{"Fix", platform::generic::Fixity::Prefix, true, 1};
};
struct SelectorMeta {
  static constexpr platform::generic::SelectorInfo info{"unFix",
                                                        platform::generic::SourceUnpackedness::NoSourceUnpackedness,
                                                        platform::generic::SourceStrictness::NoSourceStrictness,
                                                        platform::generic::DecidedStrictness::DecidedLazy};
};
}  // namespace generic

namespace detail {
/// t without its last type argument (the functor of a probe `F Int`).
ULBRIN_API platform::data::TypeRep withoutLastArg(const platform::data::TypeRep& t);

template <class F>
struct FixShape {
  using T = Fix<F>;
  using Layer = platform::Ap<F, T>;
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) { return {std::any(std::any_cast<const T&>(x).unFix())}; }
  static std::any build(std::size_t, std::vector<std::any>&& f) { return T(std::any_cast<const Layer&>(f[0])); }
  static const platform::data::Data& layerData() { return platform::data::dataOf<Layer>(); }
  static platform::data::TypeRep typeRep() {
    static const platform::data::TypeRep r =
        platform::data::mkTrApp(platform::data::mkTrCon(*typeCon(TypeCon::Fix).record),
                                withoutLastArg(platform::data::typeRepOf<platform::Ap<F, std::int64_t>>()));
    return r;
  }
  static const platform::data::AlgShape& shape() {
    static const platform::data::AlgShape s{
        &fixDataType, &typeRep, {{platform::data::AlgShape::DataRef{nullptr, &layerData}}}, &ctorOf, &fieldsOf,
        &build};
    return s;
  }
};
}  // namespace detail

}  // namespace Data::Fix

template <class F>
struct platform::data::DataOf<::Data::Fix::Fix<F>> {
  static const platform::data::Data& get() {
    static const platform::data::Data d = platform::data::algebraicData(::Data::Fix::detail::FixShape<F>::shape());
    return d;
  }
};

/// The generic view: one constructor with one field, the layer.
template <class F>
struct platform::generic::Generic<::Data::Fix::Fix<F>> {
  using T = ::Data::Fix::Fix<F>;
  using Rep = platform::Ap<F, T>;
  using Shape =
      M1<DatatypeLevel, ::Data::Fix::generic::DatatypeMeta,
         M1<ConstructorLevel, ::Data::Fix::generic::ConstructorMeta,
            M1<FieldLevel, ::Data::Fix::generic::SelectorMeta, K1<Rep>>>>;
  static Rep from(const T& x) { return x.unFix(); }
  static T to(const Rep& r) { return T(r); }
};
