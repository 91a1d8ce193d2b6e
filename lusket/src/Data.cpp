// The reflective view of the two records, filled by the platform's engine
// from one shape per record.
#include <Network/URI/Data.hpp>
#include <Network/URI/Package.hpp>

namespace PD = platform::data;

namespace Network::URI {

// Describes the two records to the engine for generic data: each gets a type constructor, a list
// of field names, a type representation and a shape that ties these to functions taking a value
// apart and building it again. Each get() makes its shape and Data once, on the first call, and
// returns a reference that stays valid afterwards. Field order is the shared contract: names,
// field types, splitting and building must agree position by position.
const PD::TyConRecord& uriTyCon() {
  static const PD::TyConRecord tc{packageId(), "Network.URI", "URI", 0};
  return tc;
}
const PD::TyConRecord& uriAuthTyCon() {
  static const PD::TyConRecord tc{packageId(), "Network.URI", "URIAuth", 0};
  return tc;
}

namespace {

// ---- URIAuth ----

PD::DataType authType() {
  static const PD::DataType dt =
      PD::mkDataType("Network.URI.URIAuth", {{"URIAuth", {"uriUserInfo", "uriRegName", "uriPort"}}});
  return dt;
}
PD::TypeRep authRep() {
  static const PD::TypeRep r = PD::mkTrCon(uriAuthTyCon());
  return r;
}
// Serves both shapes: each record has one constructor, so the index is 0 whatever the value.
std::size_t onlyCtor(const std::any&) { return 0; }
std::vector<std::any> authFields(const std::any& x) {
  const auto& a = std::any_cast<const URIAuth&>(x);
  return {std::any(a.uriUserInfo), std::any(a.uriRegName), std::any(a.uriPort)};
}
// The index is ignored, as there is one constructor to build. f needs at least three elements
// because the subscripts are unchecked, and each must hold exactly a std::u32string or any_cast
// throws.
std::any authBuild(std::size_t, std::vector<std::any>&& f) {
  return URIAuth{std::any_cast<const std::u32string&>(f[0]), std::any_cast<const std::u32string&>(f[1]),
                 std::any_cast<const std::u32string&>(f[2])};
}

// ---- URI ----

PD::DataType uriType() {
  static const PD::DataType dt = PD::mkDataType(
      "Network.URI.URI", {{"URI", {"uriScheme", "uriAuthority", "uriPath", "uriQuery", "uriFragment"}}});
  return dt;
}
PD::TypeRep uriRep() {
  static const PD::TypeRep r = PD::mkTrCon(uriTyCon());
  return r;
}
std::vector<std::any> uriFields(const std::any& x) {
  const auto& u = std::any_cast<const URI&>(x);
  return {std::any(u.uriScheme), std::any(u.uriAuthority), std::any(u.uriPath), std::any(u.uriQuery),
          std::any(u.uriFragment)};
}
// Slot 1 must hold a std::optional<URIAuth> even when there is no authority; a bare URIAuth or an
// empty any makes the cast throw.
std::any uriBuild(std::size_t, std::vector<std::any>&& f) {
  return URI{std::any_cast<const std::u32string&>(f[0]), std::any_cast<const std::optional<URIAuth>&>(f[1]),
             std::any_cast<const std::u32string&>(f[2]), std::any_cast<const std::u32string&>(f[3]),
             std::any_cast<const std::u32string&>(f[4])};
}

// The shapes store the address of this function, so building a shape does not itself ask for the
// field's Data.
const PD::Data& stringData() { return PD::dataOf<std::u32string>(); }
const PD::Data& authorityData() { return PD::dataOf<std::optional<URIAuth>>(); }

}  // namespace
}  // namespace Network::URI

const PD::Data& PD::DataOf<::Network::URI::URIAuth>::get() {
  namespace N = ::Network::URI;
  static const AlgShape shape{&N::authType, &N::authRep,
                              {{AlgShape::DataRef{nullptr, &N::stringData}, AlgShape::DataRef{nullptr, &N::stringData},
                                AlgShape::DataRef{nullptr, &N::stringData}}},
                              &N::onlyCtor, &N::authFields, &N::authBuild};
  static const Data d = algebraicData(shape);
  return d;
}

const PD::Data& PD::DataOf<::Network::URI::URI>::get() {
  namespace N = ::Network::URI;
  static const AlgShape shape{
      &N::uriType, &N::uriRep,
      {{AlgShape::DataRef{nullptr, &N::stringData}, AlgShape::DataRef{nullptr, &N::authorityData},
        AlgShape::DataRef{nullptr, &N::stringData}, AlgShape::DataRef{nullptr, &N::stringData},
        AlgShape::DataRef{nullptr, &N::stringData}}},
      &N::onlyCtor, &N::uriFields, &N::uriBuild};
  static const Data d = algebraicData(shape);
  return d;
}
