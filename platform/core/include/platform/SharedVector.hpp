// platform/SharedVector.hpp — a list held in one shared array, with the
// reading and building interface of std::vector.
//
// Copies share the array, and so do slices: `xs.slice(i)` is the list from
// index i on, in O(1), as byte strings share their slices. Building works as
// on a vector (push_back, insert, reserve, ...): a list that holds its array
// alone grows in place, one that shares it copies its own elements first, so
// no change is ever seen through another list. NonEmpty's tail is one, so
// that the suffixes of a non-empty list share its elements.
//
//   platform::SharedVector<int> xs{1, 2, 3};
//   auto rest = xs.slice(1);           // [2, 3], the same array
//   rest.push_back(4);                 // rest copies first: xs is still [1, 2, 3]
//   std::vector<int> v = rest;         // a copy as a std::vector
//
// Thread-safety: a value is never changed through another value; concurrent
// reads and copies are safe, a change needs the one value to itself, as with
// std::vector.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class SharedVector {
 public:
  using value_type = T;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = const T&;
  using const_reference = const T&;
  using pointer = const T*;
  using const_pointer = const T*;
  using iterator = const T*;
  using const_iterator = const T*;
  using reverse_iterator = std::reverse_iterator<const T*>;
  using const_reverse_iterator = std::reverse_iterator<const T*>;

  SharedVector() noexcept = default;
  /// Takes the vector's elements (moved in, not copied, from an rvalue).
  SharedVector(std::vector<T> v) { adopt(std::move(v)); }
  SharedVector(std::initializer_list<T> xs) : SharedVector(std::vector<T>(xs)) {}
  template <std::input_iterator It>
  SharedVector(It first, It last) : SharedVector(std::vector<T>(first, last)) {}
  SharedVector(size_type n, const T& x) : SharedVector(std::vector<T>(n, x)) {}

  SharedVector(const SharedVector&) = default;
  SharedVector& operator=(const SharedVector&) = default;
  SharedVector(SharedVector&& o) noexcept
      : buf_(std::move(o.buf_)), data_(std::exchange(o.data_, nullptr)), len_(std::exchange(o.len_, 0)) {}
  SharedVector& operator=(SharedVector&& o) noexcept {
    buf_ = std::move(o.buf_);
    data_ = std::exchange(o.data_, nullptr);
    len_ = std::exchange(o.len_, 0);
    return *this;
  }

  // ---- reading ----
  size_type size() const noexcept { return len_; }
  bool empty() const noexcept { return len_ == 0; }
  const T* data() const noexcept { return data_; }
  const T* begin() const noexcept { return data_; }
  const T* end() const noexcept { return data_ + len_; }
  const T* cbegin() const noexcept { return begin(); }
  const T* cend() const noexcept { return end(); }
  reverse_iterator rbegin() const noexcept { return reverse_iterator(end()); }
  reverse_iterator rend() const noexcept { return reverse_iterator(begin()); }
  const T& operator[](size_type i) const { return data_[i]; }
  const T& at(size_type i) const {
    if (i >= len_) throw std::out_of_range("SharedVector::at");
    return data_[i];
  }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[len_ - 1]; }

  /// The elements from `from` on (at most `count` of them), sharing the array.
  SharedVector slice(size_type from, size_type count = size_type(-1)) const {
    SharedVector out;
    if (from >= len_) return out;
    out.buf_ = buf_;
    out.data_ = data_ + from;
    out.len_ = std::min(count, len_ - from);
    return out;
  }
  std::vector<T> toVector() const { return std::vector<T>(begin(), end()); }
  operator std::vector<T>() const { return toVector(); }

  // ---- building: in place when the array is held by this value alone ----
  void reserve(size_type n) {
    edit([n](std::vector<T>& v, size_type off) { v.reserve(off + n); });
  }
  void push_back(const T& x) {
    edit([&x](std::vector<T>& v, size_type) { v.push_back(x); });
  }
  void push_back(T&& x) {
    edit([&x](std::vector<T>& v, size_type) { v.push_back(std::move(x)); });
  }
  template <class... Args>
  const T& emplace_back(Args&&... args) {
    edit([&](std::vector<T>& v, size_type) { v.emplace_back(std::forward<Args>(args)...); });
    return back();
  }
  void pop_back() { --len_; }
  void clear() noexcept { *this = SharedVector(); }
  /// At the end, appends in place when the array is held alone; elsewhere
  /// builds a fresh array (so elements need not be assignable).
  template <std::input_iterator It>
  const T* insert(const T* pos, It first, It last) {
    const size_type at = static_cast<size_type>(pos - data_);
    if (at == len_) {
      edit([&](std::vector<T>& v, size_type) {
        for (; first != last; ++first) v.push_back(*first);
      });
    } else {
      std::vector<T> out;
      out.reserve(len_ + 1);
      for (const T* p = begin(); p != pos; ++p) out.push_back(*p);
      for (; first != last; ++first) out.push_back(*first);
      for (const T* p = pos; p != end(); ++p) out.push_back(*p);
      *this = SharedVector(std::move(out));
    }
    return data_ + at;
  }
  const T* insert(const T* pos, const T& x) { return insert(pos, &x, &x + 1); }
  const T* insert(const T* pos, std::initializer_list<T> xs) { return insert(pos, xs.begin(), xs.end()); }
  template <std::input_iterator It>
  void assign(It first, It last) {
    *this = SharedVector(first, last);
  }
  void resize(size_type n) {
    if (n <= len_) {
      len_ = n;
      if (n == 0) clear();
      return;
    }
    edit([n](std::vector<T>& v, size_type off) { v.resize(off + n); });
  }
  void swap(SharedVector& o) noexcept {
    std::swap(buf_, o.buf_);
    std::swap(data_, o.data_);
    std::swap(len_, o.len_);
  }

  friend bool operator==(const SharedVector& a, const SharedVector& b) {
    return a.len_ == b.len_ && (a.data_ == b.data_ || std::equal(a.begin(), a.end(), b.begin()));
  }
  friend auto operator<=>(const SharedVector& a, const SharedVector& b)
    requires std::three_way_comparable<T>
  {
    return std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  void adopt(std::vector<T>&& v) {
    if (v.empty() && v.capacity() == 0) return;
    buf_ = std::make_shared<std::vector<T>>(std::move(v));
    data_ = buf_->data();
    len_ = buf_->size();
  }
  /// Runs fn on a vector held by this value alone whose elements from `off`
  /// on are this list's, then takes the list to be those elements again.
  template <class Fn>
  void edit(Fn&& fn) {
    size_type off = 0;
    if (buf_ && buf_.use_count() == 1) {
      off = static_cast<size_type>(data_ - buf_->data());
      while (buf_->size() > off + len_) buf_->pop_back();  // what pop_back left behind
    } else {
      auto fresh = std::make_shared<std::vector<T>>();
      fresh->reserve(len_ + 1);
      for (const T& x : *this) fresh->push_back(x);  // no assignment asked of T
      buf_ = std::move(fresh);
    }
    fn(*buf_, off);
    data_ = buf_->data() + off;
    len_ = buf_->size() - off;
  }

  std::shared_ptr<std::vector<T>> buf_;
  const T* data_ = nullptr;
  size_type len_ = 0;
};

}  // namespace platform
