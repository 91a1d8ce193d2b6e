// Text/EditDistance/ArrayUtilities.hpp — character arrays and element access
// through an array's own bounds.
//
// `stringToArray(s, n)` copies a string into a new unboxed mutable array of
// code points indexed 1 to n (crandel's `STUArray`). The primed accessors
// fetch an array's bounds once and hand back a function that reads or writes
// by index; the unprimed ones fetch the bounds on every call. An index is
// turned into an offset without comparing it with the bounds, but an offset
// outside the array is refused with crandel's index error
// ("Error in array index; K not in range [0..N)") instead of reaching memory
// outside it.
//
//   using namespace Text::EditDistance::ArrayUtilities;
//   CharArray a = stringToArray(U"abc", 3);   // bounds (1, 3)
//   auto at = unsafeReadArray_(a);
//   at(2);                                     // U'b'
//
// Thread-safety: an array belongs to the one computation that made it; the
// accessors take no locks.
#pragma once

#include <Data/Array/Base.hpp>
#include <kelvath/export.hpp>

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Text::EditDistance::ArrayUtilities {

/// A character array indexed by machine integers.
using CharArray = Data::Array::Base::STUArray<std::int64_t, char32_t>;

namespace detail {
template <class T>
constexpr bool isIntegralPair = false;
template <class A, class B>
constexpr bool isIntegralPair<std::pair<A, B>> = std::is_integral_v<A> && std::is_integral_v<B>;

/// The offset of `i` in the bounds (l, u), whether or not `i` lies inside
/// them: i - l for integers, (i1 - l1) * (u2 - l2 + 1) + (i2 - l2) for
/// pairs, in wrapping 64-bit arithmetic; other index types by `unsafeIndex`.
template <class I>
std::int64_t rawOffset(const I& l, const I& u, const I& i) {
  auto w = [](auto x) { return static_cast<std::uint64_t>(x); };
  if constexpr (std::is_integral_v<I>) {
    return static_cast<std::int64_t>(w(i) - w(l));
  } else if constexpr (isIntegralPair<I>) {
    const std::uint64_t row = w(i.first) - w(l.first), width = w(u.second) - w(l.second) + 1;
    return static_cast<std::int64_t>(row * width + (w(i.second) - w(l.second)));
  } else {
    return platform::Ix<I>::unsafeIndex(l, u, i);
  }
}

template <class M>
std::int64_t offset(const M& arr, const platform::Bounds<typename Data::Array::Base::MArray<M>::index_type>& b,
                    const typename Data::Array::Base::MArray<M>::index_type& i) {
  using I = typename Data::Array::Base::MArray<M>::index_type;
  const std::int64_t n = Data::Array::Base::MArray<M>::getNumElements(arr);
  const std::int64_t k = rawOffset<I>(b.first, b.second, i);
  if (k < 0 || k >= n) Data::Array::Base::indexError(k, n);
  return k;
}
}  // namespace detail

/// Fetches the bounds of `arr` once; gives a reader: index -> element.
template <class M>
auto unsafeReadArray_(const M& arr) {
  using A = Data::Array::Base::MArray<M>;
  return [arr, b = A::getBounds(arr)](const typename A::index_type& i) {
    return A::unsafeRead(arr, detail::offset(arr, b, i));
  };
}

/// The element of `arr` at index `i`.
template <class M>
auto unsafeReadArray(const M& arr, const typename Data::Array::Base::MArray<M>::index_type& i) {
  return unsafeReadArray_(arr)(i);
}

/// Fetches the bounds of `arr` once; gives a writer: (index, element) -> nothing.
template <class M>
auto unsafeWriteArray_(const M& arr) {
  using A = Data::Array::Base::MArray<M>;
  return [arr, b = A::getBounds(arr)](const typename A::index_type& i, typename A::elem_type e) {
    A::unsafeWrite(arr, detail::offset(arr, b, i), e);
  };
}

/// Stores `e` in `arr` at index `i`.
template <class M>
void unsafeWriteArray(const M& arr, const typename Data::Array::Base::MArray<M>::index_type& i,
                      typename Data::Array::Base::MArray<M>::elem_type e) {
  unsafeWriteArray_(arr)(i, e);
}

/// A new array with bounds (1, n) holding the characters of `s` at 1, 2, ...
/// and code point 0 after them; max(n, 0) elements. Errors: crandel's
/// "Data.Array.Base.safe_scale: Overflow; scale: 4, n: N" when n exceeds
/// 2^61 - 1; a message naming the function when `s` is longer than the array
/// or the array could not be allocated on this machine at all.
KELVATH_API CharArray stringToArray(std::u32string_view s, std::int64_t n);

}  // namespace Text::EditDistance::ArrayUtilities
