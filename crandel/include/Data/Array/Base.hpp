// Data/Array/Base.hpp — arrays indexed by any index type: unboxed and boxed,
// immutable and mutable, with the two array classes and the operations
// written once over them.
//
// What is here
//   UArray<I, E>     immutable unboxed array: elements packed in one shared
//                    byte array (bool: one bit each), element access is a
//                    plain load.
//   STUArray<I, E>   mutable unboxed array. A value is a handle: copies share
//                    the storage, `==` tells whether two handles share it.
//                    IOUArray<I, E> is the same type (see Data/Array/IO.hpp).
//   Array<I, E>      immutable boxed array (any element type).
//   STArray<I, E>    mutable boxed array; IOArray<I, E> is the same type.
//   IArray<A>, MArray<M>   the array classes: traits with the class
//                    operations (`unsafeAt`, `unsafeRead`, ... by zero-based
//                    offset). The checked operations (`array`, `at`, `replace`,
//                    `readArray`, `writeArray`, ...) are written once over them.
//
// Reading the printed form back: Data/Array/Read.hpp (readIArray and the
// platform::Read instances). Input/output arrays and handle transfer:
// Data/Array/IO.hpp; arrays in pinned memory: Data/Array/Storable.hpp.
//
// Element types of the unboxed arrays: bool, char32_t, the signed and
// unsigned integers of 8, 16, 32 and 64 bits, float, double, any pointer
// (object or function) and platform::StablePtr. Element k lies at byte
// k * width in native order; bool element k is bit k & 63 of the 64-bit word
// k >> 6. Storage is always a whole number of 8-byte words.
//
// State threads: a computation that builds a mutable array and hands it
// back frozen is an ordinary C++ function that owns the mutable array; the
// mutable array never escapes. `runSTUArray(f)` / `runSTArray(f)` run `f` and
// freeze its result without a copy. Actions of the served language's monads
// are plain calls here: they happen when called, in statement order.
//
//   using namespace Data::Array::Base;
//   auto squares = runSTUArray([] {
//     auto m = MArray<STUArray<int, std::int64_t>>::newArray({1, 10}, 0);
//     for (int i = 1; i <= 10; ++i) writeArray(m, i, std::int64_t(i) * i);
//     return m;
//   });
//   at(squares, 3);                     // 9
//   platform::show(squares);            // "array (1,10) [(1,1),(2,4),...]"
//
// Errors are platform::Error with these texts: "Negative range size",
// "Error in array index; K not in range [0..N)",
// "MArray: undefined array element",
// "Data.Array.Base.safe_scale: Overflow; scale: W, n: N" and
// "Data.Array.Base: value out of the element type's range".
//
// Values for unboxed elements may be of another arithmetic type than the
// element: they convert as C++ converts them, except that a floating-point
// value (NaN included) whose integer part an integer element cannot hold
// raises the last error instead of being undefined.
//
// Thread-safety: immutable arrays may be read from any number of threads.
// Mutable arrays are not synchronised: one thread at a time.
#pragma once

#include <crandel/export.hpp>
#include <platform/Error.hpp>
#include <platform/Ix.hpp>
#include <platform/Node.hpp>
#include <platform/Show.hpp>
#include <platform/StablePtr.hpp>
#include <platform/Values.hpp>

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Array::Base {

using platform::Bounds;
using platform::Ix;

// ---- errors ----------------------------------------------------------------

/// "Negative range size".
[[noreturn]] CRANDEL_API void negRangeSizeError(std::source_location at = std::source_location::current());
/// "Error in array index; K not in range [0..N)".
[[noreturn]] CRANDEL_API void indexError(std::int64_t k, std::int64_t n,
                                         std::source_location at = std::source_location::current());
/// "MArray: undefined array element".
[[noreturn]] CRANDEL_API void undefinedElementError(std::source_location at = std::source_location::current());
/// Boxed arrays' own errors (negative slot count, slot left unset by `array`).
[[noreturn]] CRANDEL_API void boxedNegRangeError();
[[noreturn]] CRANDEL_API void boxedUndefinedError();
/// A record whose count does not fit its storage (direct construction).
[[noreturn]] CRANDEL_API void badRecordError();
/// "Data.Array.Base: value out of the element type's range".
[[noreturn]] CRANDEL_API void elemRangeError();

/// Raises "Data.Array.Base.safe_scale: Overflow; scale: W, n: COUNT".
[[noreturn]] CRANDEL_API void safe_scale_overflow_2(std::int64_t count);
[[noreturn]] CRANDEL_API void safe_scale_overflow_4(std::int64_t count);
[[noreturn]] CRANDEL_API void safe_scale_overflow_8(std::int64_t count);
/// scale * n, or the overflow error when n > (2^63 - 1) / scale.
/// A zero scale gives 0.
CRANDEL_API std::int64_t safe_scale(std::int64_t scale, std::int64_t n);

inline std::int64_t fLOAT_SCALE(std::int64_t n) {
  if (n > 0x1FFFFFFFFFFFFFFF) safe_scale_overflow_4(n);
  return n * 4;
}
inline std::int64_t dOUBLE_SCALE(std::int64_t n) {
  if (n > 0x0FFFFFFFFFFFFFFF) safe_scale_overflow_8(n);
  return n * 8;
}
inline std::int64_t wORD_SCALE(std::int64_t n) { return dOUBLE_SCALE(n); }

// ---- bit addressing of packed booleans ---------------------------------------

/// Bytes for n bits: (n + 7) >> 3, without overflow for large n.
constexpr std::int64_t bOOL_SCALE(std::int64_t n) noexcept { return (n >> 3) + ((n & 7) != 0); }
constexpr std::int64_t bOOL_INDEX(std::int64_t k) noexcept { return k >> 6; }
constexpr std::uint64_t bOOL_BIT(std::int64_t k) noexcept { return std::uint64_t{1} << (k & 63); }
constexpr std::uint64_t bOOL_NOT_BIT(std::int64_t k) noexcept { return ~bOOL_BIT(k); }

// ---- range checks --------------------------------------------------------------

/// rangeSize of the bounds; "Negative range size" when negative.
template <class I>
std::int64_t safeRangeSize(const Bounds<I>& b) {
  const std::int64_t r = platform::rangeSize(b);
  if (r < 0) negRangeSizeError();
  return r;
}

namespace detail {
template <class I>
concept ConsecutiveIndex = requires(const I& l, const I& u) {
  { platform::Ix<I>::distance(l, u) } -> std::same_as<std::uint64_t>;
};
/// For consecutive indices: the offsets below this limit are exactly those of
/// indices inside the bounds that are also below the element count, so one
/// unsigned comparison of i - lower against it decides the common case (an
/// index below the lower bound wraps to a large distance). The limit only
/// depends on the record, so a loop over one array computes it once.
template <class I>
std::uint64_t fastIndexLimit(const Bounds<I>& b, std::int64_t n) noexcept {
  if (b.second < b.first || n <= 0) return 0;
  const std::uint64_t span = platform::Ix<I>::distance(b.first, b.second);  // rangeSize - 1
  return span >= static_cast<std::uint64_t>(n) ? static_cast<std::uint64_t>(n) : span + 1;
}
}  // namespace detail

/// The offset of `i`, checked against the real element count `n`.
template <class I>
std::int64_t safeIndex(const Bounds<I>& b, std::int64_t n, const I& i) {
  if constexpr (detail::ConsecutiveIndex<I>) {
    const std::uint64_t d = platform::Ix<I>::distance(b.first, i);
    if (d < detail::fastIndexLimit(b, n)) [[likely]]
      return static_cast<std::int64_t>(d);
  }
  // Everything else, with its errors in order: outside the bounds, then
  // outside the element count.
  const std::int64_t k = platform::index(b, i);
  if (k < 0 || k >= n) indexError(k, n);
  return k;
}

/// The undefined element: demanding it raises "MArray: undefined array element".
template <class E>
[[noreturn]] E arrEleBottom() {
  undefinedElementError();
}

// ---- byte storage -----------------------------------------------------------------

namespace detail {
struct ByteBlock {
  std::atomic<std::int64_t> refs;
  std::int64_t size;  // bytes asked for; the block holds whole 8-byte words
};
static_assert(sizeof(ByteBlock) == 16);
/// A block of `size` bytes (size >= 0), zero-filled up to the next word.
CRANDEL_API ByteBlock* allocBytes(std::int64_t size);
/// The same block, its bytes (up to the next word) left for the caller to write.
CRANDEL_API ByteBlock* allocBytesForOverwrite(std::int64_t size);
CRANDEL_API void freeBytes(ByteBlock* b) noexcept;
CRANDEL_API ByteBlock* emptyBytes() noexcept;
}  // namespace detail

/// Shared byte storage of the unboxed arrays. Copies share the block;
/// the block is freed with its last holder.
class ByteArray {
 public:
  ByteArray() noexcept : b_(detail::emptyBytes()) { retain(); }
  /// Fresh storage of `size` bytes, zero-filled.
  explicit ByteArray(std::int64_t size) : b_(detail::allocBytes(size)) {}
  struct ForOverwrite {};
  /// Fresh storage of `size` bytes whose every byte, up to the next whole
  /// word, the caller writes before the storage is read.
  ByteArray(std::int64_t size, ForOverwrite) : b_(detail::allocBytesForOverwrite(size)) {}
  /// Bytes of the storage behind the recorded size: whole 8-byte words.
  std::int64_t wordBytes() const noexcept { return (size() + 7) / 8 * 8; }
  ByteArray(const ByteArray& o) noexcept : b_(o.b_) { retain(); }
  ByteArray(ByteArray&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  ByteArray& operator=(ByteArray o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~ByteArray() {
    if (b_ && b_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) detail::freeBytes(b_);
  }

  /// The recorded size in bytes (the storage behind it is rounded up to words).
  std::int64_t size() const noexcept { return b_->size; }
  std::byte* data() const noexcept { return reinterpret_cast<std::byte*>(b_ + 1); }
  /// A new block with the same size and bytes.
  ByteArray copy() const {
    ByteArray r(size());
    if (size() > 0) std::memcpy(r.data(), data(), static_cast<std::size_t>(size()));
    return r;
  }
  bool sameStorage(const ByteArray& o) const noexcept { return b_ == o.b_; }

 private:
  void retain() noexcept { b_->refs.fetch_add(1, std::memory_order_relaxed); }
  detail::ByteBlock* b_;
};

// ---- element encodings ----------------------------------------------------------------

template <class E>
concept UnboxedScalar =
    (std::is_same_v<E, char32_t> || std::is_same_v<E, float> || std::is_same_v<E, double> ||
     std::is_same_v<E, platform::StablePtr> || std::is_pointer_v<E> ||
     (std::is_integral_v<E> && !std::is_same_v<E, bool> && !std::is_same_v<E, char> &&
      !std::is_same_v<E, wchar_t> && !std::is_same_v<E, char8_t> && !std::is_same_v<E, char16_t>)) &&
    std::is_trivially_copyable_v<E> && (sizeof(E) == 1 || sizeof(E) == 2 || sizeof(E) == 4 || sizeof(E) == 8);

template <class E>
concept UnboxedElem = UnboxedScalar<E> || std::is_same_v<E, bool>;

/// How an element type lies in the byte array: one template for every
/// byte-aligned type, one specialisation for packed booleans.
template <class E>
struct Unboxed {
  static_assert(UnboxedScalar<E>, "not an unboxed element type");
  static constexpr std::int64_t width = sizeof(E);

  /// Bytes for n elements, with the overflow guard of the width and the
  /// negative-count test (in that order), before any storage is asked for.
  static std::int64_t byteSize(std::int64_t n) {
    if constexpr (width == 2) {
      if (n > 0x3FFFFFFFFFFFFFFF) safe_scale_overflow_2(n);
    } else if constexpr (width == 4) {
      if (n > 0x1FFFFFFFFFFFFFFF) safe_scale_overflow_4(n);
    } else if constexpr (width == 8) {
      if (n > 0x0FFFFFFFFFFFFFFF) safe_scale_overflow_8(n);
    }
    if (n < 0) negRangeSizeError();
    return n * width;
  }
  /// How many elements `bytes` bytes hold.
  static constexpr std::int64_t capacity(std::int64_t bytes) noexcept { return bytes / width; }

  // Storage is word-aligned, so elements are read and written as E: a typed
  // store, which the compiler knows cannot change the array record (a byte
  // store could, and would make it reload the storage pointer after each one).
  static E load(const std::byte* d, std::int64_t k) noexcept { return reinterpret_cast<const E*>(d)[k]; }
  static void store(std::byte* d, std::int64_t k, E v) noexcept { reinterpret_cast<E*>(d)[k] = v; }
  /// Every element of n set to v, in ascending order.
  static void fill(std::byte* d, std::int64_t n, E v) noexcept {
    for (std::int64_t k = 0; k < n; ++k) store(d, k, v);
  }
};

template <>
struct Unboxed<bool> {
  static std::int64_t byteSize(std::int64_t n) {
    if (n < 0) negRangeSizeError();
    return bOOL_SCALE(n);
  }
  static constexpr std::int64_t capacity(std::int64_t bytes) noexcept {
    return bytes > std::numeric_limits<std::int64_t>::max() / 8 ? std::numeric_limits<std::int64_t>::max()
                                                                 : bytes * 8;
  }
  // Storage is word-aligned and a whole number of words, so the word of
  // bit k is addressed as a 64-bit word: a typed access, which the compiler
  // knows cannot change the array record itself.
  static const std::uint64_t* words(const std::byte* d) noexcept {
    return reinterpret_cast<const std::uint64_t*>(d);
  }
  static bool load(const std::byte* d, std::int64_t k) noexcept {
    return (words(d)[bOOL_INDEX(k)] & bOOL_BIT(k)) != 0;
  }
  static void store(std::byte* d, std::int64_t k, bool v) noexcept {
    std::uint64_t& w = reinterpret_cast<std::uint64_t*>(d)[bOOL_INDEX(k)];
    w = v ? (w | bOOL_BIT(k)) : (w & bOOL_NOT_BIT(k));
  }
  /// One byte fill over the whole recorded size: 0xFF for true, 0x00 for false.
  static void fillBytes(std::byte* d, std::int64_t bytes, bool v) noexcept {
    if (bytes > 0) std::memset(d, v ? 0xFF : 0x00, static_cast<std::size_t>(bytes));
  }
};

namespace detail {
/// A value given for an unboxed element of type E, converted: as it is when
/// of type E, checked when a floating value goes to an integer element (the
/// one conversion whose failure would be undefined).
template <class E, class V>
E toElem(const V& v) {
  if constexpr (std::is_same_v<V, E>) {
    return v;
  } else if constexpr (std::is_floating_point_v<V> && std::is_integral_v<E> && !std::is_same_v<E, bool>) {
    // Integer parts in [lo, 2^digits) fit; the bounds are powers of two (exact).
    constexpr int digits = std::numeric_limits<E>::digits;
    const V top = static_cast<V>(std::uint64_t{1} << (digits - 1)) * 2;
    const V lo = std::is_signed_v<E> ? -top : V(0);
    if (!(v < top && (v >= lo || v > lo - 1))) elemRangeError();
    return static_cast<E>(v);
  } else {
    return static_cast<E>(v);
  }
}
}  // namespace detail

// ---- the records -------------------------------------------------------------------------

namespace detail {
/// The fields every array record holds, in order: lower bound, upper
/// bound, storage, element count.
template <class I, class S>
class Record {
 public:
  using index_type = I;

  const I& lower() const noexcept { return lo_; }
  const I& upper() const noexcept { return hi_; }
  Bounds<I> bounds() const { return {lo_, hi_}; }
  std::int64_t count() const noexcept { return n_; }

 protected:
  Record(I lo, I hi, S s, std::int64_t n) : lo_(std::move(lo)), hi_(std::move(hi)), s_(std::move(s)), n_(n) {}
  I lo_, hi_;
  S s_;
  std::int64_t n_;
};

/// Unboxed records: the count must fit the storage.
template <class I, class E>
class URecord : public Record<I, ByteArray> {
  static_assert(UnboxedElem<E>, "unboxed arrays take an unboxed element type");

 public:
  using elem_type = E;
  /// Builds the record from its four fields.
  URecord(I lower, I upper, std::int64_t count, ByteArray bytes)
      : Record<I, ByteArray>(std::move(lower), std::move(upper), std::move(bytes), count) {
    if (this->n_ < 0 || Unboxed<E>::capacity(this->s_.size()) < this->n_) badRecordError();
  }
  const ByteArray& bytes() const noexcept { return this->s_; }
};
}  // namespace detail

/// Immutable unboxed array.
template <class I, class E>
class UArray : public detail::URecord<I, E> {
 public:
  using detail::URecord<I, E>::URecord;
  /// Element at offset k, unchecked.
  E unsafeAt(std::int64_t k) const noexcept { return Unboxed<E>::load(this->s_.data(), k); }
};

/// Mutable unboxed array (a handle: copies share the storage).
template <class I, class E>
class STUArray : public detail::URecord<I, E> {
 public:
  using detail::URecord<I, E>::URecord;
  E unsafeRead(std::int64_t k) const noexcept { return Unboxed<E>::load(this->s_.data(), k); }
  void unsafeWrite(std::int64_t k, E v) const noexcept { Unboxed<E>::store(this->s_.data(), k, v); }

  /// True when both handles hold the same storage.
  friend bool operator==(const STUArray& a, const STUArray& b) noexcept {
    return a.s_.sameStorage(b.s_);
  }
};

// ---- boxed records --------------------------------------------------------------------

namespace detail {
/// A boxed slot: a value, or one of the two undefined fillers.
template <class E>
struct Slot {
  std::optional<E> value;
  bool arrayFiller = false;  // unset by `array` (boxed error) rather than `newArray_`
  const E& get() const {
    if (!value) {
      if (arrayFiller) boxedUndefinedError();
      undefinedElementError();
    }
    return *value;
  }
};
/// The slots of a boxed array.
template <class E>
struct Slots : std::vector<Slot<E>> {
  using Base = std::vector<Slot<E>>;
  using Base::Base;
  Slots() = default;
  Slots(const Slots&) = default;
  Slots(Slots&&) noexcept = default;
  Slots& operator=(const Slots&) = default;
  Slots& operator=(Slots&&) noexcept = default;
  // Elements that may hold boxed arrays of their own (to any depth) are
  // freed on the platform's work list, one array after another: the
  // outermost free clears its slots at once, a nested one hands its slots
  // to the list (freed here if no room can be had for them).
  ~Slots() {
    if constexpr (!std::is_trivially_destructible_v<E>) {
      if (this->empty()) return;
      if (platform::freeingFlat()) {
        if (auto* held = new (std::nothrow) Base(std::move(static_cast<Base&>(*this))))
          platform::freeFlat(held, [](void* q) noexcept { delete static_cast<Base*>(q); });
        return;
      }
      platform::freeFlat(this, [](void* q) noexcept { static_cast<Base*>(q)->clear(); });
    }
  }
};
}  // namespace detail

/// Immutable boxed array: any element type.
template <class I, class E>
class Array : public detail::Record<I, std::shared_ptr<const detail::Slots<E>>> {
 public:
  using elem_type = E;
  // Built by the library's operations.
  Array(I lo, I hi, std::int64_t n, std::shared_ptr<const detail::Slots<E>> s)
      : detail::Record<I, std::shared_ptr<const detail::Slots<E>>>(std::move(lo), std::move(hi), std::move(s), n) {}
  const std::shared_ptr<const detail::Slots<E>>& slots() const noexcept { return this->s_; }
  const E& unsafeAt(std::int64_t k) const { return (*this->s_)[static_cast<std::size_t>(k)].get(); }
};

/// Mutable boxed array (a handle: copies share the slots).
template <class I, class E>
class STArray : public detail::Record<I, std::shared_ptr<detail::Slots<E>>> {
 public:
  using elem_type = E;
  STArray(I lo, I hi, std::int64_t n, std::shared_ptr<detail::Slots<E>> s)
      : detail::Record<I, std::shared_ptr<detail::Slots<E>>>(std::move(lo), std::move(hi), std::move(s), n) {}
  const std::shared_ptr<detail::Slots<E>>& slots() const noexcept { return this->s_; }
  /// The slot's value; a slot never written raises "MArray: undefined array element".
  const E& unsafeRead(std::int64_t k) const { return (*this->s_)[static_cast<std::size_t>(k)].get(); }
  void unsafeWrite(std::int64_t k, E v) const { (*this->s_)[static_cast<std::size_t>(k)].value = std::move(v); }

  friend bool operator==(const STArray& a, const STArray& b) noexcept { return a.s_ == b.s_; }
};

/// The input/output forms are the same records.
template <class I, class E>
using IOArray = STArray<I, E>;

// ---- the array classes ---------------------------------------------------------------
//
// IArray<A> for an immutable array type A, MArray<M> for a mutable one. An
// instance gives:
//   IArray: index_type, elem_type, rebind<E2> (same kind, other element),
//     reindex<I2> (same kind, other index), bounds, numElements,
//     unsafeArray(bounds, pairs), unsafeAt(a, k), unsafeReplace(a, pairs),
//     unsafeAccum(f, a, pairs), unsafeAccumArray(f, init, bounds, pairs).
//   MArray: index_type, elem_type, rebind, reindex, getBounds,
//     getNumElements, newArray(bounds, v), newArray_(bounds),
//     unsafeNewArray_(bounds), unsafeRead(m, k), unsafeWrite(m, k, v).
// `pairs` is any range of (offset, value) pairs, walked once in order.
// IArrayDefaults and MArrayDefaults give the optional operations to user
// instances.

template <class A>
struct IArray;
template <class M>
struct MArray;

template <class A>
concept IArrayType = requires { typename IArray<A>::index_type; };
template <class M>
concept MArrayType = requires { typename MArray<M>::index_type; };

namespace detail {
/// The type members every instance of the array classes gives.
template <template <class, class> class T, class I, class E>
struct KindOf {
  using index_type = I;
  using elem_type = E;
  template <class E2>
  using rebind = T<I, E2>;
  template <class I2>
  using reindex = T<I2, E>;
};
}  // namespace detail

template <class I, class E>
struct IArray<UArray<I, E>> : detail::KindOf<UArray, I, E> {
  using A = UArray<I, E>;
  using U = Unboxed<E>;

  static Bounds<I> bounds(const A& a) { return a.bounds(); }
  static std::int64_t numElements(const A& a) noexcept { return a.count(); }
  static E unsafeAt(const A& a, std::int64_t k) noexcept { return a.unsafeAt(k); }

  template <class Pairs>
  static A unsafeArray(const Bounds<I>& b, Pairs&& pairs) {
    const std::int64_t n = platform::rangeSize(b);
    ByteArray bytes(U::byteSize(n));  // zero: the zero value of every member
    std::byte* d = bytes.data();
    for (auto&& p : pairs) U::store(d, p.first, detail::toElem<E>(p.second));
    return A(b.first, b.second, n, std::move(bytes));
  }
  template <class Pairs>
  static A unsafeReplace(const A& a, Pairs&& pairs) {
    ByteArray bytes = a.bytes().copy();
    std::byte* d = bytes.data();
    for (auto&& p : pairs) U::store(d, p.first, detail::toElem<E>(p.second));
    return A(a.lower(), a.upper(), a.count(), std::move(bytes));
  }
  template <class F, class Pairs>
  static A unsafeAccum(F&& f, const A& a, Pairs&& pairs) {
    ByteArray bytes = a.bytes().copy();
    std::byte* d = bytes.data();
    for (auto&& p : pairs) {
      const std::int64_t k = p.first;
      U::store(d, k, detail::toElem<E>(f(U::load(d, k), p.second)));
    }
    return A(a.lower(), a.upper(), a.count(), std::move(bytes));
  }
  template <class F, class Pairs>
  static A unsafeAccumArray(F&& f, E init, const Bounds<I>& b, Pairs&& pairs) {
    const std::int64_t n = platform::rangeSize(b);
    ByteArray bytes(U::byteSize(n));
    std::byte* d = bytes.data();
    if constexpr (std::is_same_v<E, bool>)
      U::fillBytes(d, bytes.size(), init);
    else
      U::fill(d, n, init);
    for (auto&& p : pairs) {
      const std::int64_t k = p.first;
      U::store(d, k, detail::toElem<E>(f(U::load(d, k), p.second)));
    }
    return A(b.first, b.second, n, std::move(bytes));
  }
};

template <class I, class E>
struct MArray<STUArray<I, E>> : detail::KindOf<STUArray, I, E> {
  using M = STUArray<I, E>;
  using U = Unboxed<E>;

  static Bounds<I> getBounds(const M& m) { return m.bounds(); }
  static std::int64_t getNumElements(const M& m) noexcept { return m.count(); }
  static E unsafeRead(const M& m, std::int64_t k) noexcept { return m.unsafeRead(k); }
  static void unsafeWrite(const M& m, std::int64_t k, E v) noexcept { m.unsafeWrite(k, v); }

  /// Storage for the bounds' count; contents zero (the storage is always
  /// cleared, so a fresh array never shows stale memory).
  static M unsafeNewArray_(const Bounds<I>& b) {
    const std::int64_t n = platform::rangeSize(b);
    return M(b.first, b.second, n, ByteArray(U::byteSize(n)));
  }
  /// Every element zero (false, +0.0, code point 0, null).
  static M newArray_(const Bounds<I>& b) { return unsafeNewArray_(b); }
  /// Every element `v`.
  static M newArray(const Bounds<I>& b, E v) {
    M m = unsafeNewArray_(b);
    if constexpr (std::is_same_v<E, bool>)
      U::fillBytes(m.bytes().data(), m.bytes().size(), v);
    else
      U::fill(m.bytes().data(), m.count(), v);
    return m;
  }
};

template <class I, class E>
struct IArray<Array<I, E>> : detail::KindOf<Array, I, E> {
  using A = Array<I, E>;

  static std::int64_t slotCount(const Bounds<I>& b) {
    const std::int64_t n = platform::rangeSize(b);
    if (n < 0) boxedNegRangeError();
    return n;
  }
  static Bounds<I> bounds(const A& a) { return a.bounds(); }
  static std::int64_t numElements(const A& a) noexcept { return a.count(); }
  static const E& unsafeAt(const A& a, std::int64_t k) { return a.unsafeAt(k); }

  template <class Pairs>
  static A unsafeArray(const Bounds<I>& b, Pairs&& pairs) {
    const std::int64_t n = slotCount(b);
    auto s = std::make_shared<detail::Slots<E>>(static_cast<std::size_t>(n), detail::Slot<E>{std::nullopt, true});
    for (auto&& p : pairs) (*s)[static_cast<std::size_t>(p.first)].value = p.second;
    return A(b.first, b.second, n, std::move(s));
  }
  template <class Pairs>
  static A unsafeReplace(const A& a, Pairs&& pairs) {
    auto s = std::make_shared<detail::Slots<E>>(*a.slots());
    for (auto&& p : pairs) (*s)[static_cast<std::size_t>(p.first)].value = p.second;
    return A(a.lower(), a.upper(), a.count(), std::move(s));
  }
  template <class F, class Pairs>
  static A unsafeAccum(F&& f, const A& a, Pairs&& pairs) {
    auto s = std::make_shared<detail::Slots<E>>(*a.slots());
    for (auto&& p : pairs) {
      auto& slot = (*s)[static_cast<std::size_t>(p.first)];
      slot.value = f(slot.get(), p.second);
    }
    return A(a.lower(), a.upper(), a.count(), std::move(s));
  }
  template <class F, class Pairs>
  static A unsafeAccumArray(F&& f, const E& init, const Bounds<I>& b, Pairs&& pairs) {
    const std::int64_t n = slotCount(b);
    auto s = std::make_shared<detail::Slots<E>>(static_cast<std::size_t>(n), detail::Slot<E>{init, false});
    for (auto&& p : pairs) {
      auto& slot = (*s)[static_cast<std::size_t>(p.first)];
      slot.value = f(*slot.value, p.second);
    }
    return A(b.first, b.second, n, std::move(s));
  }
};

template <class I, class E>
struct MArray<STArray<I, E>> : detail::KindOf<STArray, I, E> {
  using M = STArray<I, E>;

  static Bounds<I> getBounds(const M& m) { return m.bounds(); }
  static std::int64_t getNumElements(const M& m) noexcept { return m.count(); }
  static const E& unsafeRead(const M& m, std::int64_t k) { return m.unsafeRead(k); }
  static void unsafeWrite(const M& m, std::int64_t k, E v) { m.unsafeWrite(k, std::move(v)); }

  static M newArray(const Bounds<I>& b, const E& v) {
    const std::int64_t n = IArray<Array<I, E>>::slotCount(b);
    return M(b.first, b.second, n,
             std::make_shared<detail::Slots<E>>(static_cast<std::size_t>(n), detail::Slot<E>{v, false}));
  }
  /// Every slot undefined: reading one raises "MArray: undefined array element".
  static M newArray_(const Bounds<I>& b) {
    const std::int64_t n = IArray<Array<I, E>>::slotCount(b);
    return M(b.first, b.second, n, std::make_shared<detail::Slots<E>>(static_cast<std::size_t>(n)));
  }
  static M unsafeNewArray_(const Bounds<I>& b) { return newArray_(b); }
};

// ---- defaults for user instances ----------------------------------------------------

/// Derive `IArray<A>` from this to take the default unsafeReplace,
/// unsafeAccum and unsafeAccumArray; `Self` is the instance itself. They
/// work on a boxed scratch copy and build the result with listArray.
template <class Self, class A>
struct IArrayDefaults {
  template <class Pairs>
  static A unsafeReplace(const A& a, Pairs&& pairs) {
    auto scratch = scratchOf(a);
    for (auto&& p : pairs) scratch[static_cast<std::size_t>(p.first)] = p.second;
    return build(Self::bounds(a), scratch);
  }
  template <class F, class Pairs>
  static A unsafeAccum(F&& f, const A& a, Pairs&& pairs) {
    auto scratch = scratchOf(a);
    for (auto&& p : pairs) {
      auto& x = scratch[static_cast<std::size_t>(p.first)];
      x = f(x, p.second);
    }
    return build(Self::bounds(a), scratch);
  }
  template <class F, class E, class B, class Pairs>
  static A unsafeAccumArray(F&& f, const E& init, const B& b, Pairs&& pairs) {
    const std::int64_t n = platform::rangeSize(b);
    if (n < 0) boxedNegRangeError();
    std::vector<typename Self::elem_type> scratch(static_cast<std::size_t>(n), init);
    for (auto&& p : pairs) {
      auto& x = scratch[static_cast<std::size_t>(p.first)];
      x = f(x, p.second);
    }
    return build(b, scratch);
  }

 private:
  static auto scratchOf(const A& a) {
    const std::int64_t n = platform::rangeSize(Self::bounds(a));
    if (n < 0) boxedNegRangeError();
    std::vector<typename Self::elem_type> s;
    s.reserve(static_cast<std::size_t>(n));
    for (std::int64_t k = 0; k < n; ++k) s.push_back(Self::unsafeAt(a, k));
    return s;
  }
  template <class B, class Xs>
  static A build(const B& b, const Xs& xs) {
    std::vector<std::pair<std::int64_t, typename Self::elem_type>> ps;
    const std::int64_t n = safeRangeSize(b);
    for (std::int64_t k = 0; k < n && k < static_cast<std::int64_t>(xs.size()); ++k)
      ps.emplace_back(k, xs[static_cast<std::size_t>(k)]);
    return Self::unsafeArray(b, ps);
  }
};

/// Derive `MArray<M>` from this to take the default newArray (from the
/// instance's unsafeNewArray_); I is the index type.
template <class Self, class M, class I>
struct MArrayDefaults {
  template <class E>
  static M newArray(const Bounds<I>& b, const E& v) {
    const std::int64_t n = safeRangeSize(b);
    M m = Self::unsafeNewArray_(b);
    for (std::int64_t k = 0; k < n; ++k) Self::unsafeWrite(m, k, v);
    return m;
  }
};

// ---- immutable operations ---------------------------------------------------------------

template <class A>
Bounds<typename IArray<A>::index_type> bounds(const A& a) {
  return IArray<A>::bounds(a);
}
template <class A>
std::int64_t numElements(const A& a) {
  return IArray<A>::numElements(a);
}

namespace detail {
/// (index, value) pairs turned into checked (offset, value) pairs as they are walked.
template <class I, class Pairs>
struct CheckedPairs {
  const Bounds<I>& b;
  std::int64_t n;
  const Pairs& src;
  struct Iter {
    const CheckedPairs* self;
    decltype(std::begin(std::declval<const Pairs&>())) it;
    auto operator*() const {
      const auto& p = *it;
      return std::pair<std::int64_t, std::decay_t<decltype(p.second)>>(safeIndex(self->b, self->n, p.first),
                                                                        p.second);
    }
    Iter& operator++() {
      ++it;
      return *this;
    }
    bool operator!=(const Iter& o) const { return it != o.it; }
  };
  Iter begin() const { return {this, std::begin(src)}; }
  Iter end() const { return {this, std::end(src)}; }
};
/// Offsets 0.. paired with the elements of a list, up to n.
template <class Xs>
struct CountedPairs {
  std::int64_t n;
  const Xs& src;
  struct Iter {
    std::int64_t k, n;
    decltype(std::begin(std::declval<const Xs&>())) it, last;
    auto operator*() const { return std::pair<std::int64_t, std::decay_t<decltype(*it)>>(k, *it); }
    Iter& operator++() {
      ++it;
      ++k;
      return *this;
    }
    bool operator!=(const Iter&) const { return k < n && it != last; }
  };
  Iter begin() const { return {0, n, std::begin(src), std::end(src)}; }
  Iter end() const { return {n, n, std::end(src), std::end(src)}; }
};
}  // namespace detail

/// An immutable array from (index, element) pairs; a later pair wins;
/// unnamed unboxed elements are zero.
template <class A, class Pairs = std::initializer_list<
                       std::pair<typename IArray<A>::index_type, typename IArray<A>::elem_type>>>
A array(const Bounds<typename IArray<A>::index_type>& b, const Pairs& pairs) {
  const std::int64_t n = safeRangeSize(b);
  return IArray<A>::unsafeArray(b, detail::CheckedPairs<typename IArray<A>::index_type, Pairs>{b, n, pairs});
}

namespace detail {
template <class A>
struct IsUArray : std::false_type {};
template <class I, class E>
struct IsUArray<UArray<I, E>> : std::true_type {};

/// listArray into unboxed storage from a list that knows its length: the
/// first min(n, length) elements in one pass with one exit test (one copy
/// when the list is contiguous storage of the element type; booleans a word
/// at a time), then zero for the rest of the storage.
template <class A, class Xs>
A listUArray(const Bounds<typename IArray<A>::index_type>& b, std::int64_t n, const Xs& xs) {
  using E = typename IArray<A>::elem_type;
  using U = Unboxed<E>;
  ByteArray bytes(U::byteSize(n), ByteArray::ForOverwrite{});
  std::byte* const d = bytes.data();
  const auto len = static_cast<std::int64_t>(std::ranges::size(xs));
  const std::int64_t m = len < n ? len : n;
  std::int64_t written;  // bytes written from the start of the storage
  if constexpr (std::is_same_v<E, bool>) {
    auto* words = reinterpret_cast<std::uint64_t*>(d);
    auto it = std::ranges::begin(xs);
    std::int64_t k = 0;
    for (; k < m; k += 64) {
      const std::int64_t bits = m - k < 64 ? m - k : 64;
      std::uint64_t w = 0;
      for (std::int64_t j = 0; j < bits; ++j, ++it) w |= std::uint64_t{static_cast<bool>(*it)} << j;
      words[k >> 6] = w;
    }
    written = (m + 63) / 64 * 8;
  } else if constexpr (std::ranges::contiguous_range<const Xs&> &&
                       std::is_same_v<std::remove_cv_t<std::ranges::range_value_t<const Xs&>>, E>) {
    if (m > 0) std::memcpy(d, std::ranges::data(xs), static_cast<std::size_t>(m) * sizeof(E));
    written = m * static_cast<std::int64_t>(sizeof(E));
  } else {
    auto it = std::ranges::begin(xs);
    for (std::int64_t k = 0; k < m; ++k, ++it) U::store(d, k, toElem<E>(*it));
    written = m * static_cast<std::int64_t>(sizeof(E));
  }
  if (written < bytes.wordBytes()) std::memset(d + written, 0, static_cast<std::size_t>(bytes.wordBytes() - written));
  return A(b.first, b.second, n, std::move(bytes));
}
}  // namespace detail

/// An immutable array from a list of elements in index order; stops at the
/// shorter of list and range.
template <class A, class Xs = std::initializer_list<typename IArray<A>::elem_type>>
A listArray(const Bounds<typename IArray<A>::index_type>& b, const Xs& xs) {
  const std::int64_t n = safeRangeSize(b);
  if constexpr (detail::IsUArray<A>::value && std::ranges::sized_range<const Xs&>)
    return detail::listUArray<A>(b, n, xs);
  else
    return IArray<A>::unsafeArray(b, detail::CountedPairs<Xs>{n, xs});
}

/// Every element starts at `init`; each pair (i, v) in order makes element i f(old, v).
template <class A, class F, class V = typename IArray<A>::elem_type,
          class Pairs = std::initializer_list<std::pair<typename IArray<A>::index_type, V>>>
A accumArray(F&& f, const typename IArray<A>::elem_type& init, const Bounds<typename IArray<A>::index_type>& b,
             const Pairs& pairs) {
  const std::int64_t n = safeRangeSize(b);
  return IArray<A>::unsafeAccumArray(std::forward<F>(f), init, b,
                                     detail::CheckedPairs<typename IArray<A>::index_type, Pairs>{b, n, pairs});
}

/// The element at index i (the served language's `!`).
template <class A>
auto at(const A& a, const typename IArray<A>::index_type& i) {
  return IArray<A>::unsafeAt(a, safeIndex(IArray<A>::bounds(a), IArray<A>::numElements(a), i));
}

template <class A>
std::vector<typename IArray<A>::index_type> indices(const A& a) {
  return platform::range(IArray<A>::bounds(a));
}

namespace detail {
/// The elements at offsets 0 .. n - 1, read in order.
template <class E, class Read>
std::vector<E> collect(std::int64_t n, Read&& read) {
  std::vector<E> out;
  if (n <= 0) return out;
  out.reserve(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) out.push_back(read(k));
  return out;
}
/// (index, element) for every index of the bounds, each offset checked.
template <class I, class E, class Read>
std::vector<std::pair<I, E>> collectAssocs(const Bounds<I>& b, std::int64_t n, Read&& read) {
  std::vector<std::pair<I, E>> out;
  for (const I& i : platform::range(b)) out.emplace_back(i, read(safeIndex(b, n, i)));
  return out;
}
}  // namespace detail

template <class A>
std::vector<typename IArray<A>::elem_type> elems(const A& a) {
  return detail::collect<typename IArray<A>::elem_type>(IArray<A>::numElements(a),
                                                        [&](std::int64_t k) { return IArray<A>::unsafeAt(a, k); });
}

template <class A>
std::vector<std::pair<typename IArray<A>::index_type, typename IArray<A>::elem_type>> assocs(const A& a) {
  return detail::collectAssocs<typename IArray<A>::index_type, typename IArray<A>::elem_type>(
      IArray<A>::bounds(a), IArray<A>::numElements(a), [&](std::int64_t k) { return IArray<A>::unsafeAt(a, k); });
}

/// Maps every element; the result has the same kind and bounds.
template <class A, class F>
auto amap(F&& f, const A& a) {
  using E2 = std::decay_t<std::invoke_result_t<F&, typename IArray<A>::elem_type>>;
  using R = typename IArray<A>::template rebind<E2>;
  const std::int64_t n = IArray<A>::numElements(a);
  std::vector<std::pair<std::int64_t, E2>> ps;
  ps.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
  for (std::int64_t k = 0; k < n; ++k) ps.emplace_back(k, f(IArray<A>::unsafeAt(a, k)));
  return IArray<R>::unsafeArray(IArray<A>::bounds(a), ps);
}

/// The array over bounds b whose element i is src's element g(i).
template <class I, class G, class A>
auto ixmap(const Bounds<I>& b, G&& g, const A& src) {
  using R = typename IArray<A>::template reindex<I>;
  using E = typename IArray<A>::elem_type;
  const std::int64_t n = safeRangeSize(b);
  std::vector<std::pair<std::int64_t, E>> ps;
  for (const I& i : platform::range(b)) ps.emplace_back(safeIndex(b, n, i), at(src, g(i)));
  return IArray<R>::unsafeArray(b, ps);
}

/// A new array with the given (index, element) pairs replaced (the served
/// language's `//`); a later pair wins.
template <class A, class Pairs = std::initializer_list<
                       std::pair<typename IArray<A>::index_type, typename IArray<A>::elem_type>>>
A replace(const A& a, const Pairs& pairs) {
  const auto b = IArray<A>::bounds(a);
  return IArray<A>::unsafeReplace(
      a, detail::CheckedPairs<typename IArray<A>::index_type, Pairs>{b, IArray<A>::numElements(a), pairs});
}

/// A new array where each pair (i, v) in order makes element i f(old, v).
template <class A, class F,
          class Pairs = std::initializer_list<std::pair<typename IArray<A>::index_type, typename IArray<A>::elem_type>>>
A accum(F&& f, const A& a, const Pairs& pairs) {
  const auto b = IArray<A>::bounds(a);
  return IArray<A>::unsafeAccum(
      std::forward<F>(f), a,
      detail::CheckedPairs<typename IArray<A>::index_type, Pairs>{b, IArray<A>::numElements(a), pairs});
}

// ---- mutable operations ----------------------------------------------------------------

template <class M>
Bounds<typename MArray<M>::index_type> getBounds(const M& m) {
  return MArray<M>::getBounds(m);
}
template <class M>
std::int64_t getNumElements(const M& m) {
  return MArray<M>::getNumElements(m);
}

template <class M>
typename MArray<M>::elem_type readArray(const M& m, const typename MArray<M>::index_type& i) {
  return MArray<M>::unsafeRead(m, safeIndex(MArray<M>::getBounds(m), MArray<M>::getNumElements(m), i));
}
template <class M>
void writeArray(const M& m, const typename MArray<M>::index_type& i, typename MArray<M>::elem_type e) {
  MArray<M>::unsafeWrite(m, safeIndex(MArray<M>::getBounds(m), MArray<M>::getNumElements(m), i), std::move(e));
}

template <class M>
std::vector<typename MArray<M>::elem_type> getElems(const M& m) {
  return detail::collect<typename MArray<M>::elem_type>(MArray<M>::getNumElements(m),
                                                        [&](std::int64_t k) { return MArray<M>::unsafeRead(m, k); });
}

template <class M>
std::vector<std::pair<typename MArray<M>::index_type, typename MArray<M>::elem_type>> getAssocs(const M& m) {
  return detail::collectAssocs<typename MArray<M>::index_type, typename MArray<M>::elem_type>(
      MArray<M>::getBounds(m), MArray<M>::getNumElements(m),
      [&](std::int64_t k) { return MArray<M>::unsafeRead(m, k); });
}

/// A new mutable array of f applied to every element; the source is unchanged.
template <class M, class F>
auto mapArray(F&& f, const M& m) {
  using E2 = std::decay_t<std::invoke_result_t<F&, typename MArray<M>::elem_type>>;
  using R = typename MArray<M>::template rebind<E2>;
  const auto b = MArray<M>::getBounds(m);
  const std::int64_t n = MArray<M>::getNumElements(m);
  R r = MArray<R>::newArray_(b);
  for (std::int64_t k = 0; k < n; ++k) MArray<R>::unsafeWrite(r, k, f(MArray<M>::unsafeRead(m, k)));
  return r;
}

/// A new mutable array over b whose element i is m's element g(i).
template <class I, class G, class M>
auto mapIndices(const Bounds<I>& b, G&& g, const M& m) {
  using R = typename MArray<M>::template reindex<I>;
  R r = MArray<R>::newArray_(b);
  const std::int64_t n = MArray<R>::getNumElements(r);
  for (const I& i : platform::range(b)) {
    auto e = readArray(m, g(i));
    MArray<R>::unsafeWrite(r, safeIndex(b, n, i), std::move(e));
  }
  return r;
}

namespace detail {
/// write(k, x) for the first n elements x of the list. Exactly the cells
/// needed are examined: the end is not tested once n elements are written,
/// so a list read as it is walked (a stream) loses nothing past them.
template <class Xs, class Write>
void writeList(std::int64_t n, const Xs& xs, Write&& write) {
  if (n <= 0) return;
  auto it = std::begin(xs);
  const auto last = std::end(xs);
  for (std::int64_t k = 0; k < n && it != last; ++k, ++it) write(k, *it);
}
}  // namespace detail

/// A new mutable array holding the list's elements in index order (the rest
/// at the instance's newArray_ contents).
template <class M, class Xs = std::initializer_list<typename MArray<M>::elem_type>>
M newListArray(const Bounds<typename MArray<M>::index_type>& b, const Xs& xs) {
  M m = MArray<M>::newArray_(b);
  detail::writeList(safeRangeSize(b), xs, [&](std::int64_t k, auto&& x) {
    MArray<M>::unsafeWrite(m, k, detail::toElem<typename MArray<M>::elem_type>(x));
  });
  return m;
}

// ---- conversions ----------------------------------------------------------------------------

/// A snapshot of any mutable array as any immutable array, element by element.
template <class A, class M>
A freeze(const M& m) {
  const auto b = MArray<M>::getBounds(m);
  const std::int64_t n = MArray<M>::getNumElements(m);
  const auto xs = detail::collect<typename IArray<A>::elem_type>(
      n, [&](std::int64_t k) { return MArray<M>::unsafeRead(m, k); });
  return listArray<A>(b, xs);
}
/// The generic form copies, like freeze.
template <class A, class M>
A unsafeFreeze(const M& m) {
  return freeze<A>(m);
}
/// A new mutable array holding the immutable array's elements.
template <class M, class A>
M thaw(const A& a) {
  const auto b = IArray<A>::bounds(a);
  M m = MArray<M>::newArray_(b);
  const std::int64_t n = safeRangeSize(b);
  for (std::int64_t k = 0; k < n; ++k) MArray<M>::unsafeWrite(m, k, IArray<A>::unsafeAt(a, k));
  return m;
}
/// The generic form copies, like thaw.
template <class M, class A>
M unsafeThaw(const A& a) {
  return thaw<M>(a);
}

/// Copies of the whole storage in one block.
template <class I, class E>
UArray<I, E> freezeSTUArray(const STUArray<I, E>& m) {
  return UArray<I, E>(m.lower(), m.upper(), m.count(), m.bytes().copy());
}
template <class I, class E>
STUArray<I, E> thawSTUArray(const UArray<I, E>& a) {
  return STUArray<I, E>(a.lower(), a.upper(), a.count(), a.bytes().copy());
}
/// Views sharing the storage: writes through the mutable one show in the other.
template <class I, class E>
UArray<I, E> unsafeFreezeSTUArray(const STUArray<I, E>& m) {
  return UArray<I, E>(m.lower(), m.upper(), m.count(), m.bytes());
}
template <class I, class E>
STUArray<I, E> unsafeThawSTUArray(const UArray<I, E>& a) {
  return STUArray<I, E>(a.lower(), a.upper(), a.count(), a.bytes());
}

/// The same storage seen with element type E2. Bounds stay; the count stays
/// unless the storage holds fewer E2 elements, in which case it becomes that
/// number, so no checked access can reach past the storage.
template <class E2, class I, class E>
STUArray<I, E2> castSTUArray(const STUArray<I, E>& m) {
  const std::int64_t cap = Unboxed<E2>::capacity(m.bytes().size());
  return STUArray<I, E2>(m.lower(), m.upper(), m.count() < cap ? m.count() : cap, m.bytes());
}

/// Runs a computation that builds a mutable array and freezes its result
/// without a copy.
template <class F>
auto runSTUArray(F&& f) {
  auto m = f();
  return unsafeFreezeSTUArray(m);
}
template <class I, class E>
Array<I, E> unsafeFreezeSTArray(const STArray<I, E>& m) {
  return Array<I, E>(m.lower(), m.upper(), m.count(), m.slots());
}
template <class F>
auto runSTArray(F&& f) {
  auto m = f();
  return unsafeFreezeSTArray(m);
}

/// Boxed conversions: copies slot by slot, or views sharing the slots.
template <class I, class E>
STArray<I, E> thawIOArray(const Array<I, E>& a) {
  return STArray<I, E>(a.lower(), a.upper(), a.count(), std::make_shared<detail::Slots<E>>(*a.slots()));
}
template <class I, class E>
STArray<I, E> unsafeThawIOArray(const Array<I, E>& a) {
  return STArray<I, E>(a.lower(), a.upper(), a.count(),
                       std::const_pointer_cast<detail::Slots<E>>(a.slots()));
}
template <class I, class E>
Array<I, E> freezeIOArray(const STArray<I, E>& m) {
  return Array<I, E>(m.lower(), m.upper(), m.count(), std::make_shared<const detail::Slots<E>>(*m.slots()));
}
template <class I, class E>
Array<I, E> unsafeFreezeIOArray(const STArray<I, E>& m) {
  return unsafeFreezeSTArray(m);
}

// ---- state-thread builders --------------------------------------------------------------

/// A boxed mutable array holding the list's elements; unfilled slots undefined.
template <class I, class E, class Xs = std::initializer_list<E>>
STArray<I, E> listArrayST(const Bounds<I>& b, const Xs& xs) {
  STArray<I, E> m = MArray<STArray<I, E>>::newArray_(b);
  detail::writeList(m.count(), xs, [&](std::int64_t k, auto&& x) { m.unsafeWrite(k, x); });
  return m;
}
/// An unboxed mutable array holding the list's elements; the rest zero.
template <class I, class E, class Xs = std::initializer_list<E>>
STUArray<I, E> listUArrayST(const Bounds<I>& b, const Xs& xs) {
  return newListArray<STUArray<I, E>>(b, xs);
}
/// The unboxed unsafeArray from an initial value.
template <class I, class E, class Pairs>
UArray<I, E> unsafeArrayUArray(const Bounds<I>& b, const Pairs& pairs, E init) {
  auto m = MArray<STUArray<I, E>>::newArray(b, init);
  for (auto&& p : pairs) m.unsafeWrite(p.first, detail::toElem<E>(p.second));
  return unsafeFreezeSTUArray(m);
}
template <class I, class E, class F, class Pairs>
UArray<I, E> unsafeAccumArrayUArray(F&& f, E init, const Bounds<I>& b, const Pairs& pairs) {
  auto m = MArray<STUArray<I, E>>::newArray(b, init);
  for (auto&& p : pairs) m.unsafeWrite(p.first, detail::toElem<E>(f(m.unsafeRead(p.first), p.second)));
  return unsafeFreezeSTUArray(m);
}
template <class I, class E, class F, class Pairs>
STArray<I, E> unsafeAccumArrayST(F&& f, const E& init, const Bounds<I>& b, const Pairs& pairs) {
  auto m = MArray<STArray<I, E>>::newArray(b, init);
  for (auto&& p : pairs) m.unsafeWrite(p.first, f(m.unsafeRead(p.first), p.second));
  return m;
}
/// Storage for the bounds' count with a caller-given byte rule g(n).
template <class E, class I, class G>
STUArray<I, E> unsafeNewArraySTUArray_(const Bounds<I>& b, G&& g) {
  const std::int64_t n = platform::rangeSize(b);
  if (n < 0) negRangeSizeError();
  return STUArray<I, E>(b.first, b.second, n, ByteArray(g(n)));
}
/// Copy, then write each pair through the mutable copy.
template <class I, class E, class Pairs>
UArray<I, E> unsafeReplaceUArray(const UArray<I, E>& a, const Pairs& pairs) {
  auto m = thawSTUArray(a);
  for (auto&& p : pairs) m.unsafeWrite(p.first, detail::toElem<E>(p.second));
  return unsafeFreezeSTUArray(m);
}
template <class I, class E, class F, class Pairs>
UArray<I, E> unsafeAccumUArray(F&& f, const UArray<I, E>& a, const Pairs& pairs) {
  auto m = thawSTUArray(a);
  for (auto&& p : pairs) m.unsafeWrite(p.first, detail::toElem<E>(f(m.unsafeRead(p.first), p.second)));
  return unsafeFreezeSTUArray(m);
}
/// Boxed mutable copies of any immutable array with pairs applied.
template <class A, class Pairs>
auto unsafeReplaceST(const A& a, const Pairs& pairs) {
  using I = typename IArray<A>::index_type;
  using E = typename IArray<A>::elem_type;
  const auto b = IArray<A>::bounds(a);
  auto m = MArray<STArray<I, E>>::newArray_(b);
  for (std::int64_t k = 0; k < m.count(); ++k) m.unsafeWrite(k, IArray<A>::unsafeAt(a, k));
  for (auto&& p : pairs) m.unsafeWrite(p.first, p.second);
  return m;
}
template <class A, class F, class Pairs>
auto unsafeAccumST(F&& f, const A& a, const Pairs& pairs) {
  auto m = unsafeReplaceST(a, std::initializer_list<std::pair<std::int64_t, typename IArray<A>::elem_type>>{});
  for (auto&& p : pairs) m.unsafeWrite(p.first, f(m.unsafeRead(p.first), p.second));
  return m;
}

// ---- equality, ordering, text ----------------------------------------------------------

namespace detail {
template <class T>
platform::Ordering cmpValue(const T& a, const T& b) {
  if (a < b) return platform::Ordering::LT;
  if (a == b) return platform::Ordering::EQ;
  return platform::Ordering::GT;
}
inline std::weak_ordering toWeak(platform::Ordering o) {
  return o == platform::Ordering::LT   ? std::weak_ordering::less
         : o == platform::Ordering::EQ ? std::weak_ordering::equivalent
                                       : std::weak_ordering::greater;
}
}  // namespace detail

/// Empty arrays are equal whatever their bounds; otherwise bounds, then elements.
template <class I, class E>
bool eqUArray(const UArray<I, E>& a, const UArray<I, E>& b) {
  const std::int64_t n = a.count();
  if (n == 0) return b.count() == 0;
  if (!(a.lower() == b.lower()) || !(a.upper() == b.upper())) return false;
  if (b.count() != n) return false;  // same bounds, fewer elements seen (a cast view)
  for (std::int64_t k = 0; k < n; ++k)
    if (!(a.unsafeAt(k) == b.unsafeAt(k))) return false;
  return true;
}

/// Lexicographic order of the (index, element) lists.
template <class I, class E>
platform::Ordering cmpUArray(const UArray<I, E>& a, const UArray<I, E>& b) {
  const auto xs = assocs(a), ys = assocs(b);
  std::size_t k = 0;
  for (; k < xs.size() && k < ys.size(); ++k) {
    auto o = detail::cmpValue(xs[k].first, ys[k].first);
    if (o == platform::Ordering::EQ) o = detail::cmpValue(xs[k].second, ys[k].second);
    if (o != platform::Ordering::EQ) return o;
  }
  return detail::cmpValue(xs.size(), ys.size());
}

/// The same order for Int-indexed arrays, without building lists.
template <class E>
platform::Ordering cmpIntUArray(const UArray<std::int64_t, E>& a, const UArray<std::int64_t, E>& b) {
  const std::int64_t n1 = a.count(), n2 = b.count();
  if (n1 == 0) return n2 == 0 ? platform::Ordering::EQ : platform::Ordering::LT;
  if (n2 == 0) return platform::Ordering::GT;
  if (a.lower() != b.lower()) return detail::cmpValue(a.lower(), b.lower());
  for (std::int64_t k = 0; k < n1 && k < n2; ++k) {
    const auto o = detail::cmpValue(a.unsafeAt(k), b.unsafeAt(k));
    if (o != platform::Ordering::EQ) return o;
  }
  return detail::cmpValue(a.upper(), b.upper());
}

template <class I, class E>
bool operator==(const UArray<I, E>& a, const UArray<I, E>& b) {
  return eqUArray(a, b);
}
template <class I, class E>
std::weak_ordering operator<=>(const UArray<I, E>& a, const UArray<I, E>& b) {
  return detail::toWeak(cmpUArray(a, b));
}

/// "array (l,u) [(i,e),...]", parenthesised when p > 10; any immutable array.
template <class A>
void showsIArray(std::string& out, int p, const A& a) {
  platform::showParen(out, p > 10, [&] {
    out += "array ";
    platform::showsPrec(out, 0, IArray<A>::bounds(a));
    out += ' ';
    const auto xs = assocs(a);
    platform::showListWith(out, xs.begin(), xs.end());
  });
}

}  // namespace Data::Array::Base

template <class I, class E>
struct platform::Show<::Data::Array::Base::UArray<I, E>> {
  static void showsPrec(std::string& o, int p, const ::Data::Array::Base::UArray<I, E>& a) {
    ::Data::Array::Base::showsIArray(o, p, a);
  }
};
template <class I, class E>
struct platform::Show<::Data::Array::Base::Array<I, E>> {
  static void showsPrec(std::string& o, int p, const ::Data::Array::Base::Array<I, E>& a) {
    ::Data::Array::Base::showsIArray(o, p, a);
  }
};
