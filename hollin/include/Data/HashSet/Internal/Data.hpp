// Data/HashSet/Internal/Data.hpp — the reflective instance of sets.
//
// To generic code a set is one constructor, "fromList", applied to one
// field: the list of its elements in map order. Rebuilding one goes through
// `fromList`, so elements a transformation makes equal merge.
//
//   namespace PD = platform::data;
//   using S = Data::HashSet::Internal::HashSet<std::int64_t>;
//   PD::constrName(PD::toConstr(s));                                  // U"fromList"
//   PD::dataTypeName(Data::HashSet::Internal::hashSetDataType());     // U"Data.HashSet.Internal.HashSet"
//
// `gunfold` accepts a constructor of index 1 and raises "gunfold" for any
// other index; `gmapQi` answers only index 0; `dataCast1` answers for the
// type constructor `HashSet` itself, with the element type's record.
//
// Thread-safety: the records and descriptors are constants built once.
#pragma once

#include <Data/HashMap/Internal/Data.hpp>
#include <Data/HashSet/Internal.hpp>

namespace Data::HashSet::Internal {

/// "Data.HashSet.Internal.HashSet" with its one constructor.
HOLLIN_API platform::data::DataType hashSetDataType();
/// "fromList": prefix, no field labels, index 1 of `hashSetDataType`.
HOLLIN_API platform::data::Constr fromListConstr();
/// The type constructor "HashSet" of "Data.HashSet.Internal" in hollin's
/// package, of one argument, unapplied.
HOLLIN_API platform::data::TypeRep hashSetTyConRep();

namespace detail {
/// Raises "gunfold" with its call-site record.
[[noreturn]] HOLLIN_API void gunfoldError();

template <class A>
struct SetShape {
  using S = HashSet<A>;
  using Elems = std::vector<A>;
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    return {std::any(toList(std::any_cast<const S&>(x)).vector())};
  }
  static std::any build(std::size_t, std::vector<std::any>&& f) { return fromList<A>(std::any_cast<const Elems&>(f[0])); }
  static platform::data::TypeRep typeRep() {
    static const platform::data::TypeRep r = platform::data::mkTrApp(hashSetTyConRep(), platform::data::typeRepOf<A>());
    return r;
  }
  static const platform::data::AlgShape& shape() {
    static const platform::data::AlgShape s{&hashSetDataType,
                                            &typeRep,
                                            {{platform::data::AlgShape::DataRef{&platform::data::dataOf<Elems>(), nullptr}}},
                                            &ctorOf,
                                            &fieldsOf,
                                            &build,
                                            &platform::data::dataOf<A>(),
                                            &hashSetTyConRep};
    return s;
  }
  static void refuse() { gunfoldError(); }
  static const platform::data::Data& record() {
    static const platform::data::Data d = HM::detail::FromListRecord<SetShape>::withGunfold([](platform::data::Data&) {});
    return d;
  }
};
}  // namespace detail

}  // namespace Data::HashSet::Internal

template <platform::data::HasData A>
  requires platform::IsHashable<A> && std::equality_comparable<A>
struct platform::data::DataOf<::Data::HashSet::Internal::HashSet<A>> {
  static const platform::data::Data& get() { return ::Data::HashSet::Internal::detail::SetShape<A>::record(); }
};
