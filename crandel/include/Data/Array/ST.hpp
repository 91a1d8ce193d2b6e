// Data/Array/ST.hpp — mutable arrays owned by one computation, and running
// such a computation to an immutable array (see Data/Array/Base.hpp).
//
//   auto a = Data::Array::ST::runSTUArray([] {
//     auto m = Data::Array::Base::MArray<Data::Array::ST::STUArray<int, char32_t>>::newArray({0, 1}, U'x');
//     return m;
//   });
//
// Thread-safety: a mutable array is used by one thread at a time.
#pragma once

#include <Data/Array/Base.hpp>

namespace Data::Array::ST {
using Base::castSTUArray;
using Base::freeze;
using Base::getAssocs;
using Base::getBounds;
using Base::getElems;
using Base::getNumElements;
using Base::mapArray;
using Base::mapIndices;
using Base::MArray;
using Base::newListArray;
using Base::readArray;
using Base::runSTArray;
using Base::runSTUArray;
using Base::STArray;
using Base::STUArray;
using Base::thaw;
using Base::writeArray;
}  // namespace Data::Array::ST
