// Network/URI/Data.hpp — the reflective view of the URI records on the
// platform's engine (platform/Data.hpp).
//
// Each record has one type descriptor ("Network.URI.URI",
// "Network.URI.URIAuth") with one prefix constructor ("URI", "URIAuth",
// index 1) labelled with its field names, and a type representation named
// "URI" / "URIAuth" in module "Network.URI" of lusket's package. The
// traversals hand every text field over with the platform's record of a
// string, and `uriAuthority` with the platform's record of an optional value
// over the `URIAuth` record.
//
//   namespace N = Network::URI;
//   using namespace platform::data;
//   const Data& d = dataOf<N::URI>();
//   std::vector<std::any> r = d.gmapQ(d, query, std::any(N::nullURI()));   // five results
//   dataTypeName(dataTypeOf(N::nullURI()));                              // U"Network.URI.URI"
//   d.gmapQi(d, 5, query, std::any(N::nullURI()));    // throws "Maybe.fromJust: Nothing"
//
// The monadic maps in typed form are in <platform/DataMonad.hpp>.
// Everything is compiled in the library; this header only declares.
//
// Thread-safety: descriptors and records are immutable constants, built on
// first use once, whichever threads ask.
#pragma once

#include <Network/URI.hpp>

#include <platform/Data.hpp>

template <>
struct platform::data::DataOf<::Network::URI::URI> {
  LUSKET_API static const Data& get();
};
template <>
struct platform::data::DataOf<::Network::URI::URIAuth> {
  LUSKET_API static const Data& get();
};

namespace Network::URI {

/// The type-constructor records ("URI" / "URIAuth" of "Network.URI").
LUSKET_API const platform::data::TyConRecord& uriTyCon();
LUSKET_API const platform::data::TyConRecord& uriAuthTyCon();

}  // namespace Network::URI
