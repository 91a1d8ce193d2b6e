// Control/Comonad/Package.hpp — morrek's package identifier (docs/packages.md:
// "morrek-<version>-<build hash>"), carried by the library's type
// representations and the call-site records of its errors.
//
//   Control::Comonad::packageId();   // "morrek-0.1.0.0-" and 16 hex digits
//
// Thread-safety: a constant made on first use.
#pragma once

#include <morrek/export.hpp>

#include <string>

namespace Control::Comonad {

MORREK_API const std::string& packageId();

}  // namespace Control::Comonad
