// Compiled by the build test only: each bad literal below must stop the
// build with its message, while the good ones beside them compile.
#include <Network/URI/Literal.hpp>

using namespace Network::URI::Literals;

const Network::URI::URI& good = "foo://h/p"_uri;
const Network::URI::URI& goodRelative = "/p"_relativeReference;
const Network::URI::URI& badURI = "/p"_uri;
const Network::URI::URI& badRelative = "foo:p"_relativeReference;
