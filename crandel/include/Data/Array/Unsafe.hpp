// Data/Array/Unsafe.hpp — the conversions that share storage instead of
// copying it: after them the old and the new value are one array.
//
//   auto frozen = Data::Array::Unsafe::unsafeFreezeSTUArray(m);   // no copy
//
// Thread-safety: as for the arrays converted.
#pragma once

#include <Data/Array/Base.hpp>

namespace Data::Array::Unsafe {
using Base::castSTUArray;
using Base::unsafeFreeze;
using Base::unsafeFreezeIOArray;
using Base::unsafeFreezeSTUArray;
using Base::unsafeThaw;
using Base::unsafeThawIOArray;
using Base::unsafeThawSTUArray;
}  // namespace Data::Array::Unsafe
