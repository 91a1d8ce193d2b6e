// Data/UUID/Types.hpp — 128-bit universally unique identifiers: the names a
// program uses, taken from Data/UUID/Types/Internal.hpp (which documents
// them) into the namespace `Data::UUID::Types`.
//
//   using namespace Data::UUID::Types;
//   auto u = fromString(U"6ba7b810-9dad-11d1-80b4-00c04fd430c8");
//   if (u) std::printf("%.36s\n", toASCIIBytes(*u).view().data());   // 36 bytes, not terminated
//   null(nil);                                                                // true
//
// The class instances are headers of their own, so that a program using
// identifiers does not compile the syntax tree with them: lifting into
// syntax (Internal/Lift.hpp), the reflective instance (Internal/Data.hpp)
// and random version-4 identifiers (Internal/Random.hpp).
//
// Thread-safety: as in Internal.hpp: values are immutable, functions pure.
#pragma once

#include <Data/UUID/Types/Internal.hpp>

namespace Data::UUID::Types {

using Internal::UUID;
using Internal::UnpackedUUID;
using Internal::nil;
using Internal::null;
using Internal::toWords;
using Internal::fromWords;
using Internal::toWords64;
using Internal::fromWords64;
using Internal::pack;
using Internal::unpack;
using Internal::toList;
using Internal::toByteString;
using Internal::fromByteString;
using Internal::toString;
using Internal::toASCIIBytes;
using Internal::toLazyASCIIBytes;
using Internal::toText;
using Internal::fromString;
using Internal::fromASCIIBytes;
using Internal::fromLazyASCIIBytes;
using Internal::fromText;

}  // namespace Data::UUID::Types
