// Data/Bifunctor/Conventions.hpp — what every wrapper type of this library
// shares: the package key of its generic metadata and type records.
//
//   Data::Bifunctor::Conventions::packageKey();   // "pennick-5.6.1"
//
// Thread-safety: the constants are immutable.
#pragma once

#include <pennick/export.hpp>

#include <string>

namespace Data::Bifunctor::Conventions {

/// The package key written in generic metadata and type records.
PENNICK_API const std::string& packageKey();

}  // namespace Data::Bifunctor::Conventions
