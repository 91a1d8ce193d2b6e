// Data/Array/IO.hpp — mutable arrays used from input/output code, and the
// transfer of byte arrays to and from file handles.
//
// IOUArray<I, E> is STUArray<I, E> and IOArray<I, E> is STArray<I, E>:
// the same records, the same operations (Data/Array/Base.hpp). Here are the
// conversions under their input/output names and the two handle transfers:
//
//   auto buf = MArray<IOUArray<int, std::uint8_t>>::newArray({0, 4095}, 0);
//   auto h = platform::Handle::open("in.bin", platform::IOMode::Read);
//   std::int64_t got = hGetArray(h, buf, 4096);   // bytes stored from offset 0
//
// hGetArray and hPutArray go through a temporary buffer of exactly the
// transferred size; a count below 0 or above the element count throws
// platform::IOError (kind InvalidArgument, description
// "illegal buffer size N"). A count of 0 touches nothing.
//
// Thread-safety: as for the mutable arrays; the handle is used by one
// thread at a time.
#pragma once

#include <Data/Array/Base.hpp>
#include <platform/Handle.hpp>

namespace Data::Array::IO {

using Base::IOArray;
template <class I, class E>
using IOUArray = Base::STUArray<I, E>;

/// The same array seen with element type E2 (see castSTUArray).
template <class E2, class I, class E>
IOUArray<I, E2> castIOUArray(const IOUArray<I, E>& m) {
  return Base::castSTUArray<E2>(m);
}
template <class I, class E>
IOUArray<I, E> unsafeThawIOUArray(const Base::UArray<I, E>& a) {
  return Base::unsafeThawSTUArray(a);
}
template <class I, class E>
IOUArray<I, E> thawIOUArray(const Base::UArray<I, E>& a) {
  return Base::thawSTUArray(a);
}
template <class I, class E>
Base::UArray<I, E> unsafeFreezeIOUArray(const IOUArray<I, E>& m) {
  return Base::unsafeFreezeSTUArray(m);
}
template <class I, class E>
Base::UArray<I, E> freezeIOUArray(const IOUArray<I, E>& m) {
  return Base::freezeSTUArray(m);
}
using Base::freezeIOArray;
using Base::thawIOArray;
using Base::unsafeFreezeIOArray;
using Base::unsafeThawIOArray;

namespace detail {
CRANDEL_API std::int64_t getBytes(platform::Handle& h, std::byte* data, std::int64_t n, std::int64_t count);
CRANDEL_API void putBytes(platform::Handle& h, const std::byte* data, std::int64_t n, std::int64_t count);
}  // namespace detail

/// Reads up to `count` bytes from h into offsets 0.. of the array; returns
/// how many were read. Bytes beyond those keep their values.
template <class I>
std::int64_t hGetArray(platform::Handle& h, const IOUArray<I, std::uint8_t>& arr, std::int64_t count) {
  return detail::getBytes(h, arr.bytes().data(), arr.count(), count);
}
/// Writes the array's bytes at offsets 0 .. count - 1 to h.
template <class I>
void hPutArray(platform::Handle& h, const IOUArray<I, std::uint8_t>& arr, std::int64_t count) {
  detail::putBytes(h, arr.bytes().data(), arr.count(), count);
}

}  // namespace Data::Array::IO
