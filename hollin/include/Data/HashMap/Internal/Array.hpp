// Data/HashMap/Internal/Array.hpp — the small arrays under the hash map's
// nodes: immutable `Array<T>` and mutable `MArray<T>` of element slots.
//
// A slot holds an element or the filler `undefinedElem`; reading the filler
// as a value throws `platform::Error` "Data.HashMap.Internal.Array: Undefined
// element" with its call-site record. Element arguments are `Elem<T>`, which
// converts from a `T` and from `undefinedElem`; `index` gives the value,
// `indexRaw` (`index#`) the slot as stored.
//
//   namespace A = Data::HashMap::Internal::Array;
//   A::Array<int> a = A::fromList<int>(3, {1, 2});   // slot 2 is the filler
//   A::length(a);                                   // 3
//   A::index(a, 0);                                 // 1; index(a, 2) throws
//   A::MArray<int> m = A::thaw(a, 0, 2);
//   A::write(m, 1, 7);
//   A::Array<int> b = A::unsafeFreeze(m);           // [1,7]
//
// Every exported operation checks its indices, offsets, counts and list
// lengths and throws `platform::Error` with a message naming the operation;
// `unsafeThaw` and `unsafeUpdateM` refuse an array that has another holder.
// The map's own walks do not go through these checks.
//
// Ownership: an `Array` is a shared handle to one allocation (a count and the
// slots); copies share it. An `MArray` belongs to the code that made it until
// it is frozen.
// Thread-safety: an `Array` may be read by any number of threads; an
// `MArray` is confined to one.
#pragma once

#include <hollin/export.hpp>
#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::HashMap::Internal::Array {

/// The filler of freshly allocated slots.
struct UndefinedElem {};
inline constexpr UndefinedElem undefinedElem{};

/// Raises "Data.HashMap.Internal.Array: Undefined element".
[[noreturn]] HOLLIN_API void undefinedElemError();
/// Raises a misuse error of the array operation `op`.
[[noreturn]] HOLLIN_API void arrayError(const char* op, const std::string& what);

/// One slot: an element, or the filler.
template <class T>
class Elem {
 public:
  Elem(UndefinedElem) noexcept {}
  Elem(const T& x) : v_(x) {}
  Elem(T&& x) : v_(std::move(x)) {}
  template <class U>
    requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::decay_t<U>, T> &&
             !std::is_same_v<std::decay_t<U>, UndefinedElem> && !std::is_same_v<std::decay_t<U>, Elem>)
  Elem(U&& x) : v_(std::in_place, std::forward<U>(x)) {}

  bool isUndefined() const noexcept { return !v_; }
  /// The element; the filler raises its error.
  const T& force() const {
    if (!v_) undefinedElemError();
    return *v_;
  }
  friend bool operator==(const Elem&, const Elem&) = default;

 private:
  std::optional<T> v_;
};

namespace detail {
template <class T>
struct Block {
  std::atomic<std::uint32_t> refs{1};
  std::uint32_t len = 0;
  Elem<T>* slots() noexcept { return reinterpret_cast<Elem<T>*>(this + 1); }
  static_assert(alignof(Elem<T>) <= 8, "array elements are at most 8-aligned");

  static Block* make(std::size_t n, const Elem<T>& fill) {
    void* mem = ::operator new(sizeof(Block) + n * sizeof(Elem<T>));
    Block* b = new (mem) Block;
    std::size_t i = 0;
    try {
      for (; i < n; ++i) new (b->slots() + i) Elem<T>(fill);
    } catch (...) {
      for (std::size_t j = 0; j < i; ++j) b->slots()[j].~Elem<T>();
      ::operator delete(mem);
      throw;
    }
    b->len = static_cast<std::uint32_t>(n);
    return b;
  }
  static void retain(Block* b) noexcept {
    if (b) b->refs.fetch_add(1, std::memory_order_relaxed);
  }
  static void release(Block* b) noexcept {
    if (b && b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      for (std::uint32_t i = 0; i < b->len; ++i) b->slots()[i].~Elem<T>();
      b->~Block();
      ::operator delete(b);
    }
  }
};
template <class T>
class Handle {
 public:
  Handle() : b_(Block<T>::make(0, undefinedElem)) {}
  explicit Handle(Block<T>* b) noexcept : b_(b) {}
  Handle(const Handle& o) noexcept : b_(o.b_) { Block<T>::retain(b_); }
  Handle(Handle&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  Handle& operator=(Handle o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  ~Handle() { Block<T>::release(b_); }
  Block<T>* block() const noexcept { return b_; }

 private:
  Block<T>* b_;
};
}  // namespace detail

/// An immutable array of slots.
template <class T>
class Array : private detail::Handle<T> {
 public:
  using value_type = T;
  Array() = default;  // the empty array
  explicit Array(detail::Block<T>* b) noexcept : detail::Handle<T>(b) {}
  using detail::Handle<T>::block;
  std::size_t size() const noexcept { return block()->len; }
  const Elem<T>* begin() const noexcept { return block()->slots(); }
  const Elem<T>* end() const noexcept { return block()->slots() + block()->len; }
};

/// A mutable array of slots, owned by the code that made it.
template <class T>
class MArray : private detail::Handle<T> {
 public:
  using value_type = T;
  explicit MArray(detail::Block<T>* b) noexcept : detail::Handle<T>(b) {}
  using detail::Handle<T>::block;
  std::size_t size() const noexcept { return block()->len; }
};

namespace detail {
inline void checkIndex(const char* op, std::int64_t i, std::size_t n) {
  if (i < 0 || static_cast<std::uint64_t>(i) >= n)
    arrayError(op, "index " + std::to_string(i) + " out of range [0.." + std::to_string(n) + ")");
}
inline void checkRange(const char* op, std::int64_t o, std::int64_t c, std::size_t n) {
  if (o < 0 || c < 0 || static_cast<std::uint64_t>(o) + static_cast<std::uint64_t>(c) > n)
    arrayError(op, "range " + std::to_string(o) + "+" + std::to_string(c) + " outside [0.." + std::to_string(n) + ")");
}
inline void checkCount(const char* op, std::int64_t c) {
  if (c < 0 || c > 0xFFFFFFFFLL) arrayError(op, "bad count " + std::to_string(c));
}
template <class T>
Array<T> copyOf(const Array<T>&, std::size_t n, const Elem<T>& fill) {
  auto* b = Block<T>::make(n, fill);
  return Array<T>(b);
}
}  // namespace detail

// ---- size, access -------------------------------------------------------

template <class T>
std::int64_t length(const Array<T>& a) noexcept {
  return static_cast<std::int64_t>(a.size());
}
template <class T>
std::int64_t lengthM(const MArray<T>& a) noexcept {
  return static_cast<std::int64_t>(a.size());
}
/// The element at i; the filler raises its error.
template <class T>
const T& index(const Array<T>& a, std::int64_t i) {
  detail::checkIndex("index", i, a.size());
  return a.block()->slots()[i].force();
}
/// `index#`: the slot at i as stored.
template <class T>
const Elem<T>& indexRaw(const Array<T>& a, std::int64_t i) {
  detail::checkIndex("index#", i, a.size());
  return a.block()->slots()[i];
}
template <class T>
Elem<T> indexM(const Array<T>& a, std::int64_t i) {
  detail::checkIndex("indexM", i, a.size());
  return a.block()->slots()[i];
}
template <class T>
Elem<T> read(const MArray<T>& a, std::int64_t i) {
  detail::checkIndex("read", i, a.size());
  return a.block()->slots()[i];
}
template <class T>
void write(const MArray<T>& a, std::int64_t i, Elem<T> e) {
  detail::checkIndex("write", i, a.size());
  a.block()->slots()[i] = std::move(e);
}

// ---- creation and conversion ----------------------------------------------

template <class T>
MArray<T> new_(std::int64_t m, const Elem<T>& e) {
  detail::checkCount("new", m);
  return MArray<T>(detail::Block<T>::make(static_cast<std::size_t>(m), e));
}
/// `new_` (spelled `new__`, since `new` is `new_`): m slots of the filler.
template <class T>
MArray<T> new__(std::int64_t m) {
  return new_<T>(m, undefinedElem);
}
template <class T>
Array<T> singleton(Elem<T> e) {
  return Array<T>(detail::Block<T>::make(1, e));
}
template <class T>
Array<T> singletonM(Elem<T> e) {
  return singleton<T>(std::move(e));
}
template <class T>
Array<T> pair(Elem<T> x, Elem<T> y) {
  auto* b = detail::Block<T>::make(2, x);
  b->slots()[1] = std::move(y);
  return Array<T>(b);
}
/// m slots holding the list's elements in order; a shorter list leaves the
/// filler in the rest, a longer one is an error.
template <class T>
Array<T> fromList(std::int64_t m, std::vector<Elem<T>> xs) {
  detail::checkCount("fromList", m);
  if (xs.size() > static_cast<std::uint64_t>(m))
    arrayError("fromList", "list of " + std::to_string(xs.size()) + " elements for " + std::to_string(m) + " slots");
  auto* b = detail::Block<T>::make(static_cast<std::size_t>(m), undefinedElem);
  Array<T> out(b);
  for (std::size_t j = 0; j < xs.size(); ++j) b->slots()[j] = std::move(xs[j]);
  return out;
}
/// `fromList'`: as `fromList`, every element evaluated (a filler raises).
template <class T>
Array<T> fromList_(std::int64_t m, std::vector<Elem<T>> xs) {
  for (const Elem<T>& x : xs) x.force();
  return fromList<T>(m, std::move(xs));
}
template <class T>
Array<T> unsafeFreeze(MArray<T> m) {
  auto* b = m.block();
  detail::Block<T>::retain(b);
  return Array<T>(b);
}
template <class F>
auto run(F&& f) {
  auto m = std::forward<F>(f)();
  return unsafeFreeze(std::move(m));
}
/// The array's own storage as mutable; refused while another holder shares it.
template <class T>
MArray<T> unsafeThaw(const Array<T>& a) {
  if (a.block()->refs.load(std::memory_order_acquire) != 1) arrayError("unsafeThaw", "array is shared");
  auto* b = a.block();
  detail::Block<T>::retain(b);
  return MArray<T>(b);
}
template <class T>
MArray<T> thaw(const Array<T>& a, std::int64_t o, std::int64_t c) {
  detail::checkRange("thaw", o, c, a.size());
  auto* b = detail::Block<T>::make(static_cast<std::size_t>(c), undefinedElem);
  MArray<T> out(b);
  for (std::int64_t j = 0; j < c; ++j) b->slots()[j] = a.block()->slots()[o + j];
  return out;
}
template <class T>
Array<T> trim(const MArray<T>& m, std::int64_t c) {
  detail::checkRange("trim", 0, c, m.size());
  auto* b = detail::Block<T>::make(static_cast<std::size_t>(c), undefinedElem);
  Array<T> out(b);
  for (std::int64_t j = 0; j < c; ++j) b->slots()[j] = m.block()->slots()[j];
  return out;
}
template <class T>
MArray<T> shrink(MArray<T> m, std::int64_t c) {
  detail::checkRange("shrink", 0, c, m.size());
  auto* b = m.block();
  for (std::uint32_t j = static_cast<std::uint32_t>(c); j < b->len; ++j) b->slots()[j].~Elem<T>();
  b->len = static_cast<std::uint32_t>(c);
  return m;
}
template <class T>
std::vector<Elem<T>> toList(const Array<T>& a) {
  return std::vector<Elem<T>>(a.begin(), a.end());
}

// ---- copying and editing ---------------------------------------------------

template <class T>
void copy(const Array<T>& src, std::int64_t so, const MArray<T>& dst, std::int64_t dof, std::int64_t c) {
  detail::checkRange("copy", so, c, src.size());
  detail::checkRange("copy", dof, c, dst.size());
  for (std::int64_t j = 0; j < c; ++j) dst.block()->slots()[dof + j] = src.block()->slots()[so + j];
}
/// Overlapping ranges of one array are copied as if through a buffer.
template <class T>
void copyM(const MArray<T>& src, std::int64_t so, const MArray<T>& dst, std::int64_t dof, std::int64_t c) {
  detail::checkRange("copyM", so, c, src.size());
  detail::checkRange("copyM", dof, c, dst.size());
  Elem<T>* s = src.block()->slots();
  Elem<T>* d = dst.block()->slots();
  if (s + so < d + dof)
    for (std::int64_t j = c; j-- > 0;) d[dof + j] = s[so + j];
  else
    for (std::int64_t j = 0; j < c; ++j) d[dof + j] = s[so + j];
}
template <class T>
Array<T> insert(const Array<T>& a, std::int64_t i, Elem<T> e) {
  std::size_t n = a.size();
  if (i < 0 || static_cast<std::uint64_t>(i) > n)
    arrayError("insert", "index " + std::to_string(i) + " out of range [0.." + std::to_string(n) + "]");
  auto* b = detail::Block<T>::make(n + 1, e);
  Array<T> out(b);
  for (std::int64_t j = 0; j < i; ++j) b->slots()[j] = a.block()->slots()[j];
  for (std::size_t j = i; j < n; ++j) b->slots()[j + 1] = a.block()->slots()[j];
  return out;
}
template <class T>
Array<T> insertM(const Array<T>& a, std::int64_t i, Elem<T> e) {
  return insert(a, i, std::move(e));
}
template <class T>
Array<T> snoc(const Array<T>& a, Elem<T> e) {
  return insert(a, static_cast<std::int64_t>(a.size()), std::move(e));
}
/// `delete` (a C++ keyword): the array without slot i.
template <class T>
Array<T> delete_(const Array<T>& a, std::int64_t i) {
  detail::checkIndex("delete", i, a.size());
  std::size_t n = a.size();
  auto* b = detail::Block<T>::make(n - 1, undefinedElem);
  Array<T> out(b);
  for (std::int64_t j = 0; j < i; ++j) b->slots()[j] = a.block()->slots()[j];
  for (std::size_t j = i + 1; j < n; ++j) b->slots()[j - 1] = a.block()->slots()[j];
  return out;
}
template <class T>
Array<T> update(const Array<T>& a, std::int64_t i, Elem<T> e) {
  detail::checkIndex("update", i, a.size());
  MArray<T> m = thaw(a, 0, static_cast<std::int64_t>(a.size()));
  m.block()->slots()[i] = std::move(e);
  return unsafeFreeze(std::move(m));
}
/// `updateWith'`: slot i replaced by f of its element (a filler raises).
template <class T, class F>
Array<T> updateWith_(const Array<T>& a, std::int64_t i, F&& f) {
  detail::checkIndex("updateWith'", i, a.size());
  T x = std::forward<F>(f)(a.block()->slots()[i].force());
  return update(a, i, Elem<T>(std::move(x)));
}
/// Writes slot i of the array itself; refused while another holder shares it.
template <class T>
void unsafeUpdateM(const Array<T>& a, std::int64_t i, Elem<T> e) {
  detail::checkIndex("unsafeUpdateM", i, a.size());
  if (a.block()->refs.load(std::memory_order_acquire) != 1) arrayError("unsafeUpdateM", "array is shared");
  a.block()->slots()[i] = std::move(e);
}
/// f applied to every element, in index order (a filler raises).
template <class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
Array<B> map(F&& f, const Array<T>& a) {
  auto* b = detail::Block<B>::make(a.size(), undefinedElem);
  Array<B> out(b);
  for (std::size_t j = 0; j < a.size(); ++j) b->slots()[j] = Elem<B>(f(a.block()->slots()[j].force()));
  return out;
}
template <class F, class T>
auto map_(F&& f, const Array<T>& a) {
  return map(std::forward<F>(f), a);
}

// ---- folds, predicates, comparisons ---------------------------------------------

template <class F, class Z, class T>
Z foldl_(F&& f, Z z, const Array<T>& a) {
  for (const Elem<T>& e : a) z = f(std::move(z), e.force());
  return z;
}
template <class F, class Z, class T>
Z foldl(F&& f, Z z, const Array<T>& a) {
  return foldl_(std::forward<F>(f), std::move(z), a);
}
template <class F, class Z, class T>
Z foldr_(F&& f, Z z, const Array<T>& a) {
  for (std::size_t j = a.size(); j-- > 0;) z = f(a.block()->slots()[j].force(), std::move(z));
  return z;
}
template <class F, class Z, class T>
Z foldr(F&& f, Z z, const Array<T>& a) {
  return foldr_(std::forward<F>(f), std::move(z), a);
}
/// f e0 <> (f e1 <> (... <> f en-1)) with the given append; `empty` for none.
template <class M, class Append, class F, class T>
M foldMap(Append&& append, M empty, F&& f, const Array<T>& a) {
  std::size_t n = a.size();
  if (n == 0) return empty;
  M acc = f(a.block()->slots()[n - 1].force());
  for (std::size_t j = n - 1; j-- > 0;) acc = append(f(a.block()->slots()[j].force()), std::move(acc));
  return acc;
}
template <class P, class T>
bool all(P&& p, const Array<T>& a) {
  for (const Elem<T>& e : a)
    if (!p(e.force())) return false;
  return true;
}
template <class Eq, class T, class U>
bool sameArray1(Eq&& eq, const Array<T>& a, const Array<U>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t j = 0; j < a.size(); ++j)
    if (!eq(a.block()->slots()[j].force(), b.block()->slots()[j].force())) return false;
  return true;
}
template <class T>
bool unsafeSameArray(const Array<T>& a, const Array<T>& b) noexcept {
  return a.block() == b.block();
}

// ---- traversals ------------------------------------------------------------------

/// f run on every element in index order (`traverseST`, `traverseIO`: the
/// actions act directly); the array of the results.
template <class F, class T, class B = std::decay_t<std::invoke_result_t<F&, const T&>>>
Array<B> traverseST(F&& f, const Array<T>& a) {
  return map(std::forward<F>(f), a);
}
template <class F, class T>
auto traverseIO(F&& f, const Array<T>& a) {
  return traverseST(std::forward<F>(f), a);
}

/// Deep evaluation: `rnf` applied to every element in index order.
template <class F, class T>
void liftRnfArray(F&& rnf, const Array<T>& a) {
  for (const Elem<T>& e : a) rnf(e.force());
}

}  // namespace Data::HashMap::Internal::Array

namespace platform {
/// `show`: the elements' list rendering; the precedence is ignored.
template <class T>
struct Show<Data::HashMap::Internal::Array::Array<T>> {
  static void showsPrec(std::string& out, int, const Data::HashMap::Internal::Array::Array<T>& a) {
    std::vector<T> xs;
    xs.reserve(a.size());
    for (const auto& e : a) xs.push_back(e.force());
    platform::showList(out, xs);
  }
};
}  // namespace platform
