// Data/Array/Unboxed.hpp — immutable unboxed arrays and the operations on
// immutable arrays (see Data/Array/Base.hpp for the guide).
//
//   auto a = Data::Array::Unboxed::listArray<Data::Array::Unboxed::UArray<int, bool>>({0, 2}, {true, false, true});
//
// Thread-safety: immutable arrays may be read from any thread.
#pragma once

#include <Data/Array/Base.hpp>

namespace Data::Array::Unboxed {
using Base::accum;
using Base::accumArray;
using Base::amap;
using Base::array;
using Base::assocs;
using Base::at;
using Base::bounds;
using Base::elems;
using Base::IArray;
using Base::indices;
using Base::ixmap;
using Base::listArray;
using Base::numElements;
using Base::replace;
using Base::UArray;
}  // namespace Data::Array::Unboxed
