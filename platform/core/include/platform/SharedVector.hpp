// platform/SharedVector.hpp — a list held in one shared array, with the
// interface of std::vector.
//
// Copies share the array, and so do slices: `xs.slice(i)` is the list from
// index i on, in O(1), as byte strings share their slices. Everything else
// works as on a std::vector: building (push_back, insert, erase, resize,
// assign, ...) and changing elements through `[i]`, `at`, `front`, `back`,
// `data` and the iterators. A list that shares its array copies its own
// elements first, on any change and on any non-const access (as implicitly
// shared containers detach), so no change is ever seen through another list;
// one that holds its array alone changes it in place.
//
//   platform::SharedVector<int> xs{1, 2, 3};
//   auto rest = xs.slice(1);           // [2, 3], the same array
//   rest.push_back(4);                 // rest copies first: xs is still [1, 2, 3]
//   rest[0] = 7;                       // rest's own array now: [7, 3, 4]
//   std::vector<int> v = rest;         // a copy as a std::vector
//
// References. Once a non-const access has handed out a reference, a pointer
// or an iterator into a list (insert, erase and emplace_back return one too),
// the array stays that list's own: copies and slices of it copy the
// elements, as a std::vector's copies do, until the list gets a fresh array
// (assign, clear, or growing past its room). References into a list that
// holds its array alone follow std::vector's rules; a list that shares its
// array moves to a copy on its first change or non-const access, and const
// references taken from it before then point into the other lists' array.
// Read through const references (cbegin, std::as_const) to keep sharing.
//
// Thread-safety: concurrent reads and copies through const references are
// safe. Every non-const member counts as a change (it may copy a shared
// array), so it needs the list to itself, as std::vector's changes do. A list
// changes its array in place only when an acquire load finds it the array's
// only holder, so the change comes after every read that other threads made
// through copies they have let go.
#pragma once

#include <platform/Node.hpp>

#include <atomic>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

/// The array of a SharedVector: a node, so that holders count it as they
/// count every shared value, and the last one frees it through the node
/// work list.
template <class T>
struct SharedArray final : Node {
  explicit SharedArray(std::vector<T>&& v) noexcept : Node(Adopted{}), items(std::move(v)) {}
  SharedArray(const T* first, const T* last) : Node(Adopted{}), items(first, last) {}
  std::vector<T> items;
  /// Set once a writable reference into `items` was handed out: the array is
  /// then its one list's alone (copies of the list copy it).
  std::atomic<bool> lent{false};
};

/// `<=>` where the type has one, else from `<`, as std::vector compares.
struct SynthThreeWay {
  template <class U>
  constexpr auto operator()(const U& a, const U& b) const {
    if constexpr (std::three_way_comparable<U>)
      return a <=> b;
    else
      return a < b ? std::weak_ordering::less : b < a ? std::weak_ordering::greater : std::weak_ordering::equivalent;
  }
};

}  // namespace detail

template <class T>
class SharedVector {
 public:
  using value_type = T;
  using allocator_type = std::allocator<T>;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = T&;
  using const_reference = const T&;
  using pointer = T*;
  using const_pointer = const T*;
  using iterator = T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<T*>;
  using const_reverse_iterator = std::reverse_iterator<const T*>;

  SharedVector() noexcept = default;
  /// Takes the vector's elements (moved in, not copied, from an rvalue).
  SharedVector(std::vector<T> v) { adopt(std::move(v)); }
  SharedVector(std::initializer_list<T> xs) : SharedVector(std::vector<T>(xs)) {}
  template <std::input_iterator It>
  SharedVector(It first, It last) : SharedVector(std::vector<T>(first, last)) {}
  explicit SharedVector(size_type n) : SharedVector(std::vector<T>(n)) {}
  SharedVector(size_type n, const T& x) : SharedVector(std::vector<T>(n, x)) {}

  SharedVector(const SharedVector& o) {
    if (o.lent())
      copyOf(o.data_, o.len_);
    else
      share(o);
  }
  SharedVector& operator=(const SharedVector& o) {
    if (this != &o) {
      SharedVector copy(o);
      swap(copy);
    }
    return *this;
  }
  SharedVector(SharedVector&& o) noexcept
      : buf_(std::move(o.buf_)), data_(std::exchange(o.data_, nullptr)), len_(std::exchange(o.len_, 0)) {}
  SharedVector& operator=(SharedVector&& o) noexcept {
    SharedVector moved(std::move(o));
    swap(moved);
    return *this;
  }
  SharedVector& operator=(std::initializer_list<T> xs) {
    assign(xs);
    return *this;
  }

  // ---- reading ----
  size_type size() const noexcept { return len_; }
  bool empty() const noexcept { return len_ == 0; }
  size_type max_size() const noexcept { return size_type(PTRDIFF_MAX) / sizeof(T); }
  /// The elements this list can hold before its array must grow (its size
  /// while it shares the array, since a change copies it).
  size_type capacity() const noexcept {
    return owned() ? buf_->items.capacity() - offset() : len_;
  }
  allocator_type get_allocator() const noexcept { return {}; }
  const T* data() const noexcept { return data_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + len_; }
  const T* cbegin() const noexcept { return begin(); }
  const T* cend() const noexcept { return end(); }
  const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const noexcept { return rbegin(); }
  const_reverse_iterator crend() const noexcept { return rend(); }
  const T& operator[](size_type i) const { return data_[i]; }
  const T& at(size_type i) const {
    if (i >= len_) throwRange();
    return data_[i];
  }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[len_ - 1]; }

  // ---- writable access: the array becomes this list's own first ----
  T* data() { return writable(); }
  T* begin() { return writable(); }
  T* end() { return writable() + len_; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  T& operator[](size_type i) { return writable()[i]; }
  T& at(size_type i) {
    if (i >= len_) throwRange();
    return writable()[i];
  }
  T& front() { return writable()[0]; }
  T& back() { return writable()[len_ - 1]; }

  /// The elements from `from` on (at most `count` of them), sharing the array.
  SharedVector slice(size_type from, size_type count = size_type(-1)) const {
    SharedVector out;
    if (from >= len_) return out;
    if (count > len_ - from) count = len_ - from;
    if (lent()) {
      out.copyOf(data_ + from, count);
      return out;
    }
    out.buf_ = buf_;
    out.data_ = data_ + from;
    out.len_ = count;
    return out;
  }
  std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
  operator std::vector<T>() const& { return toVector(); }
  /// Hands the array over when it is this list's alone and starts with the
  /// list's first element (references into it then point into the vector);
  /// otherwise a copy.
  operator std::vector<T>() && {
    if (!owned() || data_ != buf_->items.data()) return toVector();
    std::vector<T> out = std::move(trimmed());
    SharedVector().swap(*this);
    return out;
  }

  // ---- changing: in place when the array is held by this list alone ----
  void reserve(size_type n) {
    if (n <= capacity()) return;
    edit(n - len_, [n](std::vector<T>& v, size_type off) { v.reserve(off + n); });
  }
  void shrink_to_fit() {
    if (!owned() || (data_ == buf_->items.data() && buf_->items.capacity() == len_)) return;
    std::vector<T> v = std::move(*this);
    v.shrink_to_fit();
    adopt(std::move(v));
  }
  void push_back(const T& x) {
    edit(1, [&x](std::vector<T>& v, size_type) { v.push_back(x); });
  }
  void push_back(T&& x) {
    edit(1, [&x](std::vector<T>& v, size_type) { v.push_back(std::move(x)); });
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    edit(1, [&](std::vector<T>& v, size_type) { v.emplace_back(std::forward<Args>(args)...); });
    return back();
  }
  /// Appends a range's elements (what std::vector calls append_range).
  template <class R>
  void append_range(R&& r) {
    using std::begin, std::end;
    auto first = begin(r);
    auto last = end(r);
    if constexpr (std::forward_iterator<decltype(first)>) {
      const auto n = static_cast<size_type>(std::distance(first, last));
      edit(n, [&](std::vector<T>& v, size_type) {
        grow(v, v.size() + n);
        for (; first != last; ++first) v.push_back(*first);
      });
    } else {
      edit(0, [&](std::vector<T>& v, size_type) {
        for (; first != last; ++first) v.push_back(*first);
      });
    }
  }
  void pop_back() {
    if (owned() && data_ + len_ == buf_->items.data() + buf_->items.size()) buf_->items.pop_back();
    --len_;
  }
  void clear() noexcept {
    if (owned() && data_ == buf_->items.data()) {
      buf_->items.clear();
      buf_->lent.store(false, std::memory_order_relaxed);
      len_ = 0;
    } else {
      SharedVector().swap(*this);
    }
  }
  void resize(size_type n) {
    if (n <= len_) return shrinkTo(n);
    edit(n - len_, [n](std::vector<T>& v, size_type off) { v.resize(off + n); });
  }
  void resize(size_type n, const T& x) {
    if (n <= len_) return shrinkTo(n);
    const T value(x);  // x may be one of this list's elements
    edit(n - len_, [&](std::vector<T>& v, size_type off) {
      grow(v, off + n);
      while (v.size() < off + n) v.push_back(value);
    });
  }

  /// At the end appends in place when the array is held alone; elsewhere
  /// inserts in place too when the elements are assignable (as std::vector
  /// needs them to be), or else builds a fresh array.
  template <std::input_iterator It>
  T* insert(const T* pos, It first, It last) {
    const size_type at = indexOf(pos);
    if (at == len_) {
      append_range(Range<It>{first, last});
    } else if (assignable() && owned()) {
      if constexpr (assignable())
        edit(0, [&](std::vector<T>& v, size_type off) { v.insert(v.begin() + difference_type(off + at), first, last); });
    } else {
      rebuild(at, at, [&](std::vector<T>& out) {
        for (; first != last; ++first) out.push_back(*first);
      });
    }
    return writable() + at;
  }
  T* insert(const T* pos, const T& x) { return emplace(pos, x); }
  T* insert(const T* pos, T&& x) { return emplace(pos, std::move(x)); }
  T* insert(const T* pos, size_type n, const T& x) {
    const size_type at = indexOf(pos);
    if (at != len_ && assignable() && owned()) {
      if constexpr (assignable())
        edit(0, [&](std::vector<T>& v, size_type off) { v.insert(v.begin() + difference_type(off + at), n, x); });
    } else {
      const T value(x);  // x may be one of this list's elements
      const auto fill = [&](std::vector<T>& out) {
        for (size_type i = 0; i < n; ++i) out.push_back(value);
      };
      if (at == len_)
        edit(n, [&](std::vector<T>& v, size_type) {
          grow(v, v.size() + n);
          fill(v);
        });
      else
        rebuild(at, at, fill);
    }
    return writable() + at;
  }
  T* insert(const T* pos, std::initializer_list<T> xs) { return insert(pos, xs.begin(), xs.end()); }
  template <class... Args>
  T* emplace(const T* pos, Args&&... args) {
    const size_type at = indexOf(pos);
    if (at == len_) {  // std::vector's emplace_back takes arguments that are this list's elements
      edit(1, [&](std::vector<T>& v, size_type) { v.emplace_back(std::forward<Args>(args)...); });
    } else if (assignable() && owned()) {
      if constexpr (assignable())
        edit(1, [&](std::vector<T>& v, size_type off) {
          v.emplace(v.begin() + difference_type(off + at), std::forward<Args>(args)...);
        });
    } else {
      rebuild(at, at, [&](std::vector<T>& out) { out.emplace_back(std::forward<Args>(args)...); });
    }
    return writable() + at;
  }
  T* erase(const T* pos) { return erase(pos, pos + 1); }
  T* erase(const T* first, const T* last) {
    const size_type from = indexOf(first), to = indexOf(last);
    if (to == len_) {
      shrinkTo(from);
    } else if (from != to && assignable() && owned()) {
      if constexpr (assignable())
        edit(0, [&](std::vector<T>& v, size_type off) {
          v.erase(v.begin() + difference_type(off + from), v.begin() + difference_type(off + to));
        });
    } else if (from != to) {
      rebuild(from, to, [](std::vector<T>&) {});
    }
    return writable() + from;
  }

  template <std::input_iterator It>
  void assign(It first, It last) {
    SharedVector(first, last).swap(*this);
  }
  void assign(size_type n, const T& x) { SharedVector(n, x).swap(*this); }
  void assign(std::initializer_list<T> xs) { SharedVector(xs).swap(*this); }

  void swap(SharedVector& o) noexcept {
    std::swap(buf_, o.buf_);
    std::swap(data_, o.data_);
    std::swap(len_, o.len_);
  }
  friend void swap(SharedVector& a, SharedVector& b) noexcept { a.swap(b); }

  /// std::erase and std::erase_if of std::vector: the count removed.
  template <class U>
  friend size_type erase(SharedVector& v, const U& x) {
    return erase_if(v, [&x](const T& e) { return e == x; });
  }
  template <class Pred>
  friend size_type erase_if(SharedVector& v, Pred pred) {
    std::vector<T> kept;
    for (const T& e : std::as_const(v))
      if (!pred(e)) kept.push_back(e);
    const size_type removed = v.size() - kept.size();
    if (removed) SharedVector(std::move(kept)).swap(v);
    return removed;
  }

  /// Element by element, as std::vector compares (so a NaN is unequal to
  /// itself even where two lists share it).
  friend bool operator==(const SharedVector& a, const SharedVector& b) {
    if (a.len_ != b.len_) return false;
    for (size_type i = 0; i < a.len_; ++i)
      if (!(a.data_[i] == b.data_[i])) return false;
    return true;
  }
  friend auto operator<=>(const SharedVector& a, const SharedVector& b)
    requires requires(const T& x) { x < x; }
  {
    using R = decltype(detail::SynthThreeWay{}(*a.data_, *b.data_));
    const size_type n = a.len_ < b.len_ ? a.len_ : b.len_;
    for (size_type i = 0; i < n; ++i)
      if (R c = detail::SynthThreeWay{}(a.data_[i], b.data_[i]); c != 0) return c;
    return R(a.len_ <=> b.len_);
  }

 private:
  template <class It>
  struct Range {
    It first, last;
    It begin() const { return first; }
    It end() const { return last; }
  };

  [[noreturn]] static void throwRange() { throw std::out_of_range("SharedVector::at"); }
  size_type indexOf(const T* p) const noexcept { return static_cast<size_type>(p - data_); }
  size_type offset() const noexcept { return static_cast<size_type>(data_ - buf_->items.data()); }
  /// Held by this list alone (an acquire load: see Thread-safety above).
  bool owned() const noexcept { return buf_ && buf_->unique(); }
  bool lent() const noexcept { return buf_ && buf_->lent.load(std::memory_order_relaxed); }
  /// Changing the middle in place needs the array alone and what
  /// std::vector's insert and erase ask of the elements.
  static constexpr bool assignable() noexcept {
    return std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T> && std::is_move_assignable_v<T>;
  }
  static void grow(std::vector<T>& v, size_type need) {
    if (v.capacity() < need) v.reserve(need > 2 * v.capacity() ? need : 2 * v.capacity());
  }

  void adopt(std::vector<T>&& v) {
    if (v.empty() && v.capacity() == 0) {
      SharedVector().swap(*this);
      return;
    }
    buf_ = Ref<detail::SharedArray<T>>::adopt(new detail::SharedArray<T>(std::move(v)));
    data_ = buf_->items.data();
    len_ = buf_->items.size();
  }
  /// A fresh array of its own holding a copy of [first, first + n).
  void copyOf(const T* first, size_type n) {
    if (n == 0) return;
    buf_ = Ref<detail::SharedArray<T>>::adopt(new detail::SharedArray<T>(first, first + n));
    data_ = buf_->items.data();
    len_ = n;
  }
  void share(const SharedVector& o) noexcept {
    buf_ = o.buf_;
    data_ = o.data_;
    len_ = o.len_;
  }
  /// The array, held alone, without what pop_back and slices left after
  /// this list's elements.
  std::vector<T>& trimmed() {
    std::vector<T>& v = buf_->items;
    const size_type stop = offset() + len_;
    while (v.size() > stop) v.pop_back();  // no assignment asked of T
    return v;
  }
  /// This list's elements in an array of its own, copied first if shared.
  T* writable() {
    if (len_ == 0) return data_;
    if (!owned()) {
      std::vector<T> own;
      own.reserve(len_);
      for (const T& x : std::as_const(*this)) own.push_back(x);
      adopt(std::move(own));
    }
    if (!buf_->lent.load(std::memory_order_relaxed)) buf_->lent.store(true, std::memory_order_relaxed);
    return data_;
  }
  /// Runs fn on a vector held by this list alone whose elements from `off`
  /// on are this list's (copied into a fresh one with room for `extra` more
  /// when the array is shared), then takes the list to be those elements
  /// again, even when fn throws. Growing past the room lets go of every
  /// reference handed out, as on a std::vector.
  template <class Fn>
  void edit(size_type extra, Fn&& fn) {
    Ref<detail::SharedArray<T>> old;  // fn's arguments may be elements of the shared array
    if (!owned()) {
      std::vector<T> fresh;
      fresh.reserve(len_ + extra);
      for (const T& x : std::as_const(*this)) fresh.push_back(x);  // no assignment asked of T
      old = std::exchange(buf_, Ref<detail::SharedArray<T>>::adopt(new detail::SharedArray<T>(std::move(fresh))));
      data_ = buf_->items.data();
    }
    std::vector<T>& v = trimmed();
    struct Sync {
      SharedVector& s;
      std::vector<T>& v;
      size_type off;
      const T* before;
      ~Sync() {
        s.data_ = v.data() + off;
        s.len_ = v.size() - off;
        if (v.data() != before) s.buf_->lent.store(false, std::memory_order_relaxed);
      }
    } sync{*this, v, offset(), v.data()};
    fn(v, sync.off);
  }
  void shrinkTo(size_type n) {
    if (n >= len_) return;
    if (owned()) {
      std::vector<T>& v = trimmed();
      const size_type off = offset();
      while (v.size() > off + n) v.pop_back();
    }
    len_ = n;
  }
  /// A fresh array: elements [0, from), what fill adds, elements [to, size).
  template <class Fill>
  void rebuild(size_type from, size_type to, Fill&& fill) {
    std::vector<T> out;
    out.reserve(len_ - (to - from) + 1);
    for (size_type i = 0; i < from; ++i) out.push_back(data_[i]);
    fill(out);
    for (size_type i = to; i < len_; ++i) out.push_back(data_[i]);
    adopt(std::move(out));
  }
  Ref<detail::SharedArray<T>> buf_;
  T* data_ = nullptr;
  size_type len_ = 0;
};

}  // namespace platform
