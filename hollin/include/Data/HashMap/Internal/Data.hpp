// Data/HashMap/Internal/Data.hpp — the reflective instance of maps.
//
// To generic code a map is one constructor, "fromList", applied to one
// field: the list of its entries as pairs in `toList` order. Folding a map
// hands over that list; rebuilding one (`gunfold`, `gmapT`, `gmapM`, ...)
// goes through `fromList`, so keys that a transformation makes equal merge.
//
//   namespace PD = platform::data;
//   using M = H::HashMap<std::int64_t, std::int64_t>;
//   PD::constrName(PD::toConstr(m));                   // U"fromList"
//   PD::dataTypeName(H::hashMapDataType());            // U"Data.HashMap.Internal.HashMap"
//   M same = PD::gmapT<M>([](const PD::Data&, const std::any& x) { return x; }, m);
//
// `gunfold` accepts a constructor of index 1 (of any algebraic type) and
// raises "gunfold" for any other index; `gmapQi` answers only index 0.
// `dataCast1` answers for the type constructor `HashMap K`, handing f the
// value's record; `dataCast2` answers for `HashMap` itself and hands f the
// record of the pair (K, V), whose two fields carry the key's and the
// value's records.
//
// Thread-safety: the records and descriptors are constants built once.
#pragma once

#include <Data/HashMap/Internal.hpp>
#include <platform/Data.hpp>

namespace Data::HashMap::Internal {

/// "Data.HashMap.Internal.HashMap" with its one constructor.
HOLLIN_API platform::data::DataType hashMapDataType();
/// "fromList": prefix, no field labels, index 1 of `hashMapDataType`.
HOLLIN_API platform::data::Constr fromListConstr();
/// The type constructor "HashMap" of "Data.HashMap.Internal" in hollin's
/// package, of two arguments, unapplied.
HOLLIN_API platform::data::TypeRep hashMapTyConRep();

namespace detail {
/// Raises "gunfold" with its call-site record.
[[noreturn]] HOLLIN_API void gunfoldError();

/// The record of a container seen as the one constructor "fromList" over a
/// list: the engine's record from `Shape::shape()`, whose `gunfold` calls
/// `Shape::refuse()` for any constructor index but 1.
template <class Shape>
struct FromListRecord {
  static const platform::data::Data& engine() {
    static const platform::data::Data d = platform::data::algebraicData(Shape::shape());
    return d;
  }
  static std::any gunfold(const platform::data::Data& self, const platform::data::UnfoldK& k,
                          const platform::data::FoldZ& z, const platform::data::Constr& c) {
    if (platform::data::constrIndex(c) != 1) Shape::refuse();
    return engine().gunfold(self, k, z, c);
  }
  /// The engine's record with this `gunfold`, then changed by edit.
  template <class Edit>
  static platform::data::Data withGunfold(Edit&& edit) {
    platform::data::Data r = engine();
    r.gunfold = &gunfold;
    edit(r);
    return r;
  }
};

template <class K, class V>
struct MapShape {
  using M = HashMap<K, V>;
  using Pairs = std::vector<std::pair<K, V>>;
  static std::size_t ctorOf(const std::any&) { return 0; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    return {std::any(platform::IsList<M>::toList(std::any_cast<const M&>(x)))};
  }
  static std::any build(std::size_t, std::vector<std::any>&& f) {
    return fromList<K, V>(std::any_cast<const Pairs&>(f[0]));
  }
  static platform::data::TypeRep typeRep() {
    static const platform::data::TypeRep r =
        platform::data::mkTrApp(keyApplied(), platform::data::typeRepOf<V>());
    return r;
  }
  static platform::data::TypeRep keyApplied() {
    static const platform::data::TypeRep r = platform::data::mkTrApp(hashMapTyConRep(), platform::data::typeRepOf<K>());
    return r;
  }
  static const platform::data::AlgShape& shape() {
    static const platform::data::AlgShape s{&hashMapDataType,
                                            &typeRep,
                                            {{platform::data::AlgShape::DataRef{&platform::data::dataOf<Pairs>(), nullptr}}},
                                            &ctorOf,
                                            &fieldsOf,
                                            &build,
                                            &platform::data::dataOf<V>(),
                                            &keyApplied};
    return s;
  }
  static void refuse() { gunfoldError(); }
  static std::optional<std::any> dataCast2(const platform::data::Data&, const platform::data::TypeRep& t,
                                           const platform::data::Cast1& f) {
    if (!platform::data::sameTypeRep(t, hashMapTyConRep())) return std::nullopt;
    return f(platform::data::dataOf<std::pair<K, V>>());
  }
  static const platform::data::Data& record() {
    static const platform::data::Data d =
        FromListRecord<MapShape>::withGunfold([](platform::data::Data& r) { r.dataCast2 = &dataCast2; });
    return d;
  }
};
}  // namespace detail

}  // namespace Data::HashMap::Internal

template <platform::data::HasData K, platform::data::HasData V>
  requires platform::IsHashable<K> && std::equality_comparable<K>
struct platform::data::DataOf<::Data::HashMap::Internal::HashMap<K, V>> {
  static const platform::data::Data& get() { return ::Data::HashMap::Internal::detail::MapShape<K, V>::record(); }
};
