// Data/Array/Storable.hpp — mutable arrays in pinned memory, so that foreign
// code can be handed a raw pointer to the elements.
//
// StorableArray<I, E> holds its elements one after another in the layout of
// platform::Storable<E>, in memory that never moves. It is an MArray:
// readArray, writeArray, getElems ... work on it; `withStorableArray` hands
// the address of element 0 to a function, `touchStorableArray` keeps the
// memory alive up to a point, and `unsafeForeignPtrToStorableArray` views
// memory the caller already owns.
//
//   auto a = MArray<StorableArray<int, double>>::newArray({0, 9}, 1.5);
//   double s = withStorableArray(a, [](double* p) { return p[0] + p[9]; });   // 3.0
//
// Thread-safety: no locking; one element access is one load or store.
#pragma once

#include <Data/Array/Base.hpp>
#include <platform/Foreign.hpp>

namespace Data::Array::Storable {

using platform::Bounds;

template <class I, class E>
class StorableArray {
 public:
  using index_type = I;
  using elem_type = E;
  StorableArray(I lo, I hi, std::int64_t n, platform::ForeignPtr<E> fp)
      : lo_(std::move(lo)), hi_(std::move(hi)), n_(n), fp_(std::move(fp)) {}
  const I& lower() const noexcept { return lo_; }
  const I& upper() const noexcept { return hi_; }
  Bounds<I> bounds() const { return {lo_, hi_}; }
  std::int64_t count() const noexcept { return n_; }
  const platform::ForeignPtr<E>& foreignPtr() const noexcept { return fp_; }
  E unsafeRead(std::int64_t k) const noexcept { return platform::Storable<E>::peekElemOff(fp_.get(), k); }
  void unsafeWrite(std::int64_t k, const E& v) const noexcept {
    platform::Storable<E>::pokeElemOff(fp_.get(), k, v);
  }

 private:
  I lo_, hi_;
  std::int64_t n_;
  platform::ForeignPtr<E> fp_;
};

CRANDEL_API std::int64_t storableBytes(std::int64_t n, std::int64_t size);

/// Runs f with the address of element 0, the memory kept alive meanwhile.
template <class I, class E, class F>
decltype(auto) withStorableArray(const StorableArray<I, E>& a, F&& f) {
  const auto keep = a.foreignPtr();
  return f(keep.get());
}
/// Keeps the memory alive at least until here. The array's own reference
/// already does so while the array is held, so this marks the point only.
template <class I, class E>
void touchStorableArray(const StorableArray<I, E>& a) {
  (void)a;
}
/// The memory behind fp seen as an array over the bounds; nothing is checked.
template <class I, class E>
StorableArray<I, E> unsafeForeignPtrToStorableArray(platform::ForeignPtr<E> fp, const Bounds<I>& b) {
  return StorableArray<I, E>(b.first, b.second, platform::rangeSize(b), std::move(fp));
}

}  // namespace Data::Array::Storable

template <class I, class E>
struct Data::Array::Base::MArray<Data::Array::Storable::StorableArray<I, E>>
    : Data::Array::Base::detail::KindOf<Data::Array::Storable::StorableArray, I, E> {
  using M = Data::Array::Storable::StorableArray<I, E>;

  static Bounds<I> getBounds(const M& m) { return m.bounds(); }
  static std::int64_t getNumElements(const M& m) noexcept { return m.count(); }
  static E unsafeRead(const M& m, std::int64_t k) noexcept { return m.unsafeRead(k); }
  static void unsafeWrite(const M& m, std::int64_t k, const E& v) noexcept { m.unsafeWrite(k, v); }
  static M unsafeNewArray_(const Bounds<I>& b) {
    const std::int64_t n = platform::rangeSize(b);
    const std::int64_t bytes = Data::Array::Storable::storableBytes(n, platform::Storable<E>::sizeOf());
    return M(b.first, b.second, n, platform::mallocForeignPtrBytes<E>(bytes));
  }
  static M newArray_(const Bounds<I>& b) { return unsafeNewArray_(b); }
  static M newArray(const Bounds<I>& b, const E& v) {
    M m = unsafeNewArray_(b);
    for (std::int64_t k = 0; k < m.count(); ++k) m.unsafeWrite(k, v);
    return m;
  }
};
