// Network/URI/Generic.hpp — the generic representation of the URI records:
// one constructor each, so no choice; the fields nested as pairs.
//
//   Rep<URI>     = ((uriScheme, uriAuthority), (uriPath, (uriQuery, uriFragment)))
//   Rep<URIAuth> = (uriUserInfo, (uriRegName, uriPort))
//
//   namespace G = Network::URI::Generic;
//   G::Rep<Network::URI::URI> r = G::from(u);
//   r.left.left;                                  // the scheme
//   Network::URI::URI back = G::to<Network::URI::URI>(r);   // == u
//   G::selector<Network::URI::URI>(3).name;        // "uriPath"
//
// The blocks are the platform's (platform/GenericRep.hpp). Metadata: the
// datatype (bare name, module "Network.URI", lusket's package), the one
// record constructor, and one selector per field (numbered from 1).
//
// Thread-safety: pure functions over immutable values.
#pragma once

#include <Network/URI.hpp>
#include <Network/URI/Package.hpp>

#include <platform/GenericRep.hpp>

#include <cstddef>
#include <iterator>

namespace Network::URI::Generic {

using platform::generic::ConstructorInfo;
using platform::generic::DatatypeInfo;
using platform::generic::Prod;
using platform::generic::SelectorInfo;

template <class T>
struct RepOf;
template <>
struct RepOf<URIAuth> {
  using type = Prod<std::u32string, Prod<std::u32string, std::u32string>>;
};
template <>
struct RepOf<URI> {
  using type = Prod<Prod<std::u32string, std::optional<URIAuth>>,
                    Prod<std::u32string, Prod<std::u32string, std::u32string>>>;
};
/// The representation type of a record.
template <class T>
using Rep = typename RepOf<T>::type;

inline Rep<URIAuth> from(const URIAuth& a) { return {a.uriUserInfo, {a.uriRegName, a.uriPort}}; }
inline Rep<URI> from(const URI& u) {
  return {{u.uriScheme, u.uriAuthority}, {u.uriPath, {u.uriQuery, u.uriFragment}}};
}

template <class T>
T to(const Rep<T>& r);
template <>
inline URIAuth to<URIAuth>(const Rep<URIAuth>& r) {
  return URIAuth{r.left, r.right.left, r.right.right};
}
template <>
inline URI to<URI>(const Rep<URI>& r) {
  return URI{r.left.left, r.left.right, r.right.left, r.right.right.left, r.right.right.right};
}

namespace detail {
template <class T>
struct Meta;
template <>
struct Meta<URIAuth> {
  static constexpr std::string_view name = "URIAuth";
  static constexpr std::string_view fields[] = {"uriUserInfo", "uriRegName", "uriPort"};
};
template <>
struct Meta<URI> {
  static constexpr std::string_view name = "URI";
  static constexpr std::string_view fields[] = {"uriScheme", "uriAuthority", "uriPath", "uriQuery",
                                                "uriFragment"};
};
}  // namespace detail

template <class T>
DatatypeInfo datatype() {
  return DatatypeInfo{detail::Meta<T>::name, "Network.URI", packageId(), false};
}
template <class T>
ConstructorInfo constructor() {
  return ConstructorInfo{detail::Meta<T>::name, platform::generic::Fixity::Prefix, true,
                         std::size(detail::Meta<T>::fields)};
}
/// The selector of field j (from 1); j must be a field number of T.
template <class T>
SelectorInfo selector(std::size_t j) {
  return SelectorInfo{detail::Meta<T>::fields[j - 1], platform::generic::SourceUnpackedness::NoSourceUnpackedness,
                      platform::generic::SourceStrictness::NoSourceStrictness,
                      platform::generic::DecidedStrictness::DecidedLazy};
}

}  // namespace Network::URI::Generic
