// The set's reflective descriptors, its `gunfold` failure, the name its
// lifting uses, and the set walks of the common element types.
#include <Data/HashMap/Internal/Package.hpp>
#include <Data/HashSet/Internal/Data.hpp>
#include <Data/HashSet/Internal/Lift.hpp>

namespace Data::HashSet::Internal {

namespace PD = platform::data;
namespace S = Language::Haskell::Quillet::Syntax;

// The descriptors and the lifted name are built on first use and kept in function-local statics,
// each drawing on the one before it: the constructor comes from the data type, the type
// representation from its record. Both the record and the name take their package from the map's
// `packageId`, so sets and maps report the same one.
PD::DataType hashSetDataType() {
  static const PD::DataType dt = PD::mkDataType("Data.HashSet.Internal.HashSet", {PD::ConstrSpec{"fromList"}});
  return dt;
}

PD::Constr fromListConstr() {
  static const PD::Constr c = hashSetDataType().constrs()[0];
  return c;
}

PD::TypeRep hashSetTyConRep() {
  static const PD::TyConRecord tc{HM::packageId(), "Data.HashSet.Internal", "HashSet", 1};
  static const PD::TypeRep r = PD::mkTrCon(tc);
  return r;
}

void detail::gunfoldError() {
  throw platform::Error("gunfold", platform::CallSite{"error", HM::packageId(), "Data.HashSet.Internal",
                                                      "./Data/HashSet/Internal", 234, 14, 234, 19});
}

const S::Name& detail::hashSetConName() {
  static const S::Name n = [] {
    const std::string& id = HM::packageId();
    // The range constructor widens the identifier byte by byte, which is right only while it is
    // plain ASCII.
    return S::mkNameG_d(std::u32string(id.begin(), id.end()), U"Data.HashSet.Internal", U"HashSet");
  }();
  return n;
}

S::Q<S::Exp> detail::liftSet(const S::Q<S::Exp>& map) {
  const S::Exp con = S::ConE{hashSetConName()};
  // `con` is captured by value because the computation may run after this function has returned.
  return S::fmap([con](S::Exp m) -> S::Exp { return S::AppE{con, std::move(m)}; }, map);
}

}  // namespace Data::HashSet::Internal

namespace Data::HashMap::Internal {
// A set is a map to `Unit`, so these are map walks with `Unit` values, for 64-bit and text
// elements.
template struct detail::Trie<std::int64_t, platform::Unit>;
template struct detail::Trie<std::u32string, platform::Unit>;
template struct detail::Walks<std::int64_t, platform::Unit>;
template struct detail::Walks<std::u32string, platform::Unit>;
template struct detail::Intersect<std::int64_t, platform::Unit, platform::Unit, platform::Unit, detail::KeepFirst>;
template struct detail::Intersect<std::u32string, platform::Unit, platform::Unit, platform::Unit, detail::KeepFirst>;
}  // namespace Data::HashMap::Internal
