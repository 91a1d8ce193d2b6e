// platform/Set.hpp — persistent ordered sets.
//
// `Set<T>` is the key set of a Map<T, Unit>: ascending order of T's
// ordering everywhere, updates in O(log n) that share the rest of the set.
// Operations live in namespace `platform::ordset`:
//
//   using namespace platform;
//   Set<char32_t> s = ordset::fromList<char32_t>({U'c', U'a', U'b', U'a'});
//   ordset::toList(s);                 // {'a', 'b', 'c'}
//   show(s);                           // "fromList \"abc\"" (T's own list form)
//   ordset::member(U'b', s);           // true
//
// findMin/findMax on the empty set throw platform::Error(kIntMapEmpty);
// `fromAscList` builds what `fromList` builds, whatever the input order.
//
// Thread-safety: sets are immutable; concurrent use of one set is safe.
#pragma once

#include <platform/Map.hpp>

#include <compare>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class Set {
 public:
  using Members = Map<T, Unit>;

  class iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using iterator_category = std::input_iterator_tag;
    using pointer = const T*;
    using reference = const T&;
    iterator() = default;
    explicit iterator(typename Members::iterator i) : i_(std::move(i)) {}
    const T& operator*() const noexcept { return i_->first; }
    const T* operator->() const noexcept { return &i_->first; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    void operator++(int) { ++i_; }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.i_ == b.i_; }

   private:
    typename Members::iterator i_;
  };

  Set() noexcept = default;
  explicit Set(Members m) noexcept : m_(std::move(m)) {}
  const Members& members() const noexcept { return m_; }
  bool empty() const noexcept { return m_.empty(); }
  iterator begin() const { return iterator(m_.begin()); }
  iterator end() const { return iterator(m_.end()); }

  friend bool operator==(const Set& a, const Set& b)
    requires std::equality_comparable<T>
  {
    return a.m_ == b.m_;
  }
  /// Lexicographic over the ascending members.
  friend auto operator<=>(const Set& a, const Set& b)
    requires requires(const T& x) { x < x; }
  {
    using R = std::common_comparison_category_t<std::strong_ordering, detail::wb::Compare3<T>>;
    return detail::wb::lexicographic<R>(a.begin(), a.end(), b.begin(), b.end(),
                                        [](const T& x, const T& y) -> R { return detail::wb::compare3(x, y); });
  }

 private:
  Members m_;
};

namespace ordset {

template <class T>
bool null(const Set<T>& s) noexcept {
  return s.empty();
}
template <class T>
std::size_t size(const Set<T>& s) noexcept {
  return ordmap::size(s.members());
}
template <class T>
bool member(const T& x, const Set<T>& s) {
  return ordmap::member(x, s.members());
}
template <class T>
bool notMember(const T& x, const Set<T>& s) {
  return !member(x, s);
}
template <class T>
Set<T> empty() {
  return {};
}
template <class T>
Set<T> singleton(const T& x) {
  return Set<T>(ordmap::singleton(x, Unit{}));
}
template <class T>
Set<T> insert(const T& x, const Set<T>& s) {
  if (member(x, s)) return s;
  return Set<T>(ordmap::insert(x, Unit{}, s.members()));
}
/// `delete`.
template <class T>
Set<T> delete_(const T& x, const Set<T>& s) {
  return Set<T>(ordmap::delete_(x, s.members()));
}
/// `union`.
template <class T>
Set<T> union_(const Set<T>& a, const Set<T>& b) {
  return Set<T>(ordmap::union_(a.members(), b.members()));
}
template <class T>
Set<T> unions(const std::vector<Set<T>>& ss) {
  Set<T> acc;
  for (const auto& s : ss) acc = union_(acc, s);
  return acc;
}
/// `\\`.
template <class T>
Set<T> difference(const Set<T>& a, const Set<T>& b) {
  return Set<T>(ordmap::difference(a.members(), b.members()));
}
template <class T>
Set<T> intersection(const Set<T>& a, const Set<T>& b) {
  return Set<T>(ordmap::intersection(a.members(), b.members()));
}
template <class T>
bool isSubsetOf(const Set<T>& a, const Set<T>& b) {
  return ordmap::isSubmapOf(a.members(), b.members());
}
template <class T>
bool isProperSubsetOf(const Set<T>& a, const Set<T>& b) {
  return size(a) < size(b) && isSubsetOf(a, b);
}
template <class P, class T>
Set<T> filter(P&& pred, const Set<T>& s) {
  return Set<T>(ordmap::filterWithKey([&](const T& x, Unit) -> bool { return pred(x); }, s.members()));
}
/// (members that pass, members that fail).
template <class P, class T>
std::pair<Set<T>, Set<T>> partition(P&& pred, const Set<T>& s) {
  return {filter(pred, s), filter([&](const T& x) -> bool { return !pred(x); }, s)};
}
template <class T>
std::vector<T> toAscList(const Set<T>& s) {
  return std::vector<T>(s.begin(), s.end());
}
template <class T>
std::vector<T> toList(const Set<T>& s) {
  return toAscList(s);
}
template <class T>
std::vector<T> elems(const Set<T>& s) {
  return toAscList(s);
}
template <class T>
Set<T> fromList(const std::vector<T>& xs) {
  Set<T> s;
  for (const T& x : xs) s = insert(x, s);
  return s;
}
template <class T>
Set<T> fromList(std::initializer_list<T> xs) {
  return fromList(std::vector<T>(xs));
}
/// What fromList builds, for any input order.
template <class T>
Set<T> fromAscList(const std::vector<T>& xs) {
  return fromList(xs);
}
template <class T>
Set<T> fromDistinctAscList(const std::vector<T>& xs) {
  return fromList(xs);
}
/// The set of the results; members with equal results become one.
template <class F, class T>
auto map(F&& f, const Set<T>& s) {
  using B = std::decay_t<std::invoke_result_t<F&, const T&>>;
  std::vector<B> out;
  for (const T& x : s) out.push_back(f(x));
  return fromList(out);
}
/// Right fold: f(member, acc), the smallest member outermost.
template <class F, class B, class T>
B foldr(F&& f, B z, const Set<T>& s) {
  return ordmap::foldrWithKey([&](const T& x, Unit, B acc) { return f(x, std::move(acc)); }, std::move(z), s.members());
}
/// Left fold: f(acc, member), ascending.
template <class F, class B, class T>
B foldl(F&& f, B z, const Set<T>& s) {
  return ordmap::foldlWithKey([&](B acc, const T& x, Unit) { return f(std::move(acc), x); }, std::move(z), s.members());
}
/// (members below x, members above x).
template <class T>
std::pair<Set<T>, Set<T>> split(const T& x, const Set<T>& s) {
  auto [a, b] = ordmap::split(x, s.members());
  return {Set<T>(std::move(a)), Set<T>(std::move(b))};
}
/// (members below x, whether x is a member, members above x).
template <class T>
std::tuple<Set<T>, bool, Set<T>> splitMember(const T& x, const Set<T>& s) {
  auto [a, f, b] = ordmap::splitLookup(x, s.members());
  return {Set<T>(std::move(a)), f.has_value(), Set<T>(std::move(b))};
}
template <class T>
std::optional<T> lookupMin(const Set<T>& s) {
  auto e = ordmap::lookupMin(s.members());
  return e ? std::optional<T>(e->first) : std::nullopt;
}
template <class T>
std::optional<T> lookupMax(const Set<T>& s) {
  auto e = ordmap::lookupMax(s.members());
  return e ? std::optional<T>(e->first) : std::nullopt;
}
/// Throw platform::Error(kIntMapEmpty) on the empty set.
template <class T>
T findMin(const Set<T>& s) {
  return ordmap::findMin(s.members()).first;
}
template <class T>
T findMax(const Set<T>& s) {
  return ordmap::findMax(s.members()).first;
}
template <class T>
Set<T> deleteMin(const Set<T>& s) {
  return Set<T>(ordmap::deleteMin(s.members()));
}
template <class T>
Set<T> deleteMax(const Set<T>& s) {
  return Set<T>(ordmap::deleteMax(s.members()));
}
template <class T>
std::optional<std::pair<T, Set<T>>> minView(const Set<T>& s) {
  if (s.empty()) return std::nullopt;
  return std::pair<T, Set<T>>(findMin(s), deleteMin(s));
}
template <class T>
std::optional<std::pair<T, Set<T>>> maxView(const Set<T>& s) {
  if (s.empty()) return std::nullopt;
  return std::pair<T, Set<T>>(findMax(s), deleteMax(s));
}

}  // namespace ordset

template <class K, class V>
Set<K> ordmap::keysSet(const Map<K, V>& m) {
  return Set<K>(ordmap::map([](const V&) { return Unit{}; }, m));
}

/// "fromList " and the members in T's list form, in parentheses at 11 and above.
template <class T>
struct Show<Set<T>> {
  static void showsPrec(std::string& o, int p, const Set<T>& s) {
    showParen(o, p > 10, [&] {
      o += "fromList ";
      platform::showList(o, ordset::toList(s));
    });
  }
};
template <class T>
struct Read<Set<T>> {
  static Parses<Set<T>> readsPrec(int d, ReadCursor at) {
    return parens<Set<T>>(d, at, [](int p, ReadCursor c) {
      return readCon<Set<T>, std::vector<T>>(p, c, "fromList", [](std::vector<T> xs) { return ordset::fromList(xs); });
    });
  }
};

}  // namespace platform
