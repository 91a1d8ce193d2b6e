// Data/IntSet/EnumSet2.hpp — sets of enumerable values, stored as the
// platform's IntSet of enumeration numbers.
//
// `EnumSet<E>` is a record of one field, `unEnumSet`, the IntSet itself.
// Elements go in through `Data::Enum<E>::fromEnum`; members handed back are
// `Data::EnumKey<E>` values that call `toEnum` only when examined. Note that
// `notMember` takes the stored integer, not an element.
//
//   using namespace Data::IntSet::EnumSet2;
//   EnumSet<Pos> s = fromList<Pos>({Pos{4}, Pos{1}});
//   platform::show(s);          // "EnumSet {unEnumSet = fromList [1,4]}"
//
// Thread-safety: sets are immutable; any thread may use any set at any time.
#pragma once

#include <Data/detail/Enum.hpp>
#include <platform/ContainerClasses.hpp>
#include <platform/IntSet.hpp>

#include <string_view>
#include <tuple>
#include <vector>

namespace Data::IntSet::EnumSet2 {

// Forwards set operations to the platform's integer set, turning elements into integers on entry
// and putting each resulting set back into the one-field record. Functions supplied by the caller
// receive an EnumKey built from the stored integer, so a conversion back to E happens only if they
// ask for one. Operations leave their arguments unchanged and return new sets. The platform
// specialisations at the end add text output, parsing and combination by union.
template <class E>
struct EnumSet {
  platform::IntSet un;
  friend bool operator==(const EnumSet&, const EnumSet&) = default;
  friend auto operator<=>(const EnumSet& a, const EnumSet& b) { return a.un <=> b.un; }
};

namespace is = platform::intset;
using Int = std::int64_t;

// E appears in no parameter, so callers must name it. Nothing checks that the integers in the set
// correspond to values of E.
template <class E> EnumSet<E> enumSet(platform::IntSet s) noexcept { return EnumSet<E>{std::move(s)}; }
template <class E> const platform::IntSet& unEnumSet(const EnumSet<E>& s) noexcept { return s.un; }

template <class E> bool null(const EnumSet<E>& s) noexcept { return is::null(s.un); }
template <class E> std::size_t size(const EnumSet<E>& s) noexcept { return is::size(s.un); }
// Only fromEnum is needed to test membership; toEnum is never called.
template <class E> bool member(const E& e, const EnumSet<E>& s) { return is::member(Enum<E>::fromEnum(e), s.un); }
/// Takes the stored integer itself, unconverted.
template <class E> bool notMember(Int i, const EnumSet<E>& s) noexcept { return !is::member(i, s.un); }
template <class E> bool isSubsetOf(const EnumSet<E>& a, const EnumSet<E>& b) { return is::isSubsetOf(a.un, b.un); }
template <class E> bool isProperSubsetOf(const EnumSet<E>& a, const EnumSet<E>& b) { return is::isProperSubsetOf(a.un, b.un); }
template <class E> EnumSet<E> empty() { return {}; }
template <class E> EnumSet<E> singleton(const E& e) { return enumSet<E>(is::singleton(Enum<E>::fromEnum(e))); }
template <class E> EnumSet<E> insert(const E& e, const EnumSet<E>& s) { return enumSet<E>(is::insert(Enum<E>::fromEnum(e), s.un)); }
template <class E> EnumSet<E> delete_(const E& e, const EnumSet<E>& s) { return enumSet<E>(is::delete_(Enum<E>::fromEnum(e), s.un)); }
template <class E> EnumSet<E> union_(const EnumSet<E>& a, const EnumSet<E>& b) { return enumSet<E>(is::union_(a.un, b.un)); }
// Starts from an empty set and adds the sets from left to right, so an empty vector gives an empty
// set.
template <class E> EnumSet<E> unions(const std::vector<EnumSet<E>>& ss) {
  platform::IntSet r;
  for (const auto& s : ss) r = is::union_(r, s.un);
  return enumSet<E>(std::move(r));
}
template <class E> EnumSet<E> difference(const EnumSet<E>& a, const EnumSet<E>& b) { return enumSet<E>(is::difference(a.un, b.un)); }
template <class E> EnumSet<E> without(const EnumSet<E>& a, const EnumSet<E>& b) { return difference(a, b); }
template <class E> EnumSet<E> intersection(const EnumSet<E>& a, const EnumSet<E>& b) { return enumSet<E>(is::intersection(a.un, b.un)); }
// The predicate is handed an EnumKey, not an E. One declared to take E triggers the implicit
// conversion, and so toEnum, for each member it is called on; one with an `auto` parameter sees
// the EnumKey itself.
template <class E, class P> EnumSet<E> filter(P p, const EnumSet<E>& s) {
  return enumSet<E>(is::filter([&p](Int i) { return p(EnumKey<E>(i)); }, s.un));
}
// The predicate gets an EnumKey as in filter, and both halves come from a single call.
template <class E, class P> std::pair<EnumSet<E>, EnumSet<E>> partition(P p, const EnumSet<E>& s) {
  auto [a, b] = is::partition([&p](Int i) { return p(EnumKey<E>(i)); }, s.un);
  return {enumSet<E>(std::move(a)), enumSet<E>(std::move(b))};
}
template <class E> std::pair<EnumSet<E>, EnumSet<E>> split(const E& e, const EnumSet<E>& s) {
  auto [a, b] = is::split(Enum<E>::fromEnum(e), s.un);
  return {enumSet<E>(std::move(a)), enumSet<E>(std::move(b))};
}
// The middle result tells whether `e` was in the set, which split does not report.
template <class E> std::tuple<EnumSet<E>, bool, EnumSet<E>> splitMember(const E& e, const EnumSet<E>& s) {
  auto [a, m, b] = is::splitMember(Enum<E>::fromEnum(e), s.un);
  return {enumSet<E>(std::move(a)), m, enumSet<E>(std::move(b))};
}
/// The function's results become the members (two results alike become one).
template <class E, class F> EnumSet<E> map(F f, const EnumSet<E>& s) {
  // Results pass through fromEnum before being stored, so members merge when their numbers are
  // equal, whatever equality E defines. The result is again a set of E; a function into another
  // enumeration does not fit.
  return enumSet<E>(is::map([&f](Int i) { return Enum<E>::fromEnum(f(EnumKey<E>(i))); }, s.un));
}
// A right fold: for members 1 and 4 the result is f(1, f(4, z)). The accumulator is moved into
// each call, so a large one is not copied here, and its type is that of `z`.
template <class E, class F, class B> B fold(F f, B z, const EnumSet<E>& s) {
  return is::foldr([&f](Int i, B acc) { return f(EnumKey<E>(i), std::move(acc)); }, std::move(z), s.un);
}
// Wraps the integers in ascending order without calling toEnum, so a number that toEnum rejects
// raises its error only when that key is examined.
template <class E> std::vector<EnumKey<E>> elems(const EnumSet<E>& s) {
  std::vector<EnumKey<E>> r;
  for (Int i : is::toAscList(s.un)) r.emplace_back(i);
  return r;
}
template <class E> std::vector<EnumKey<E>> toList(const EnumSet<E>& s) { return elems(s); }
template <class E> std::vector<EnumKey<E>> toAscList(const EnumSet<E>& s) { return elems(s); }
// Keeps order and duplicates; removing repeats is left to the set builder.
template <class E> std::vector<Int> convertIn(const std::vector<E>& es) {
  std::vector<Int> r;
  r.reserve(es.size());
  for (const E& e : es) r.push_back(Enum<E>::fromEnum(e));
  return r;
}
template <class E> EnumSet<E> fromList(const std::vector<E>& es) { return enumSet<E>(is::fromList(convertIn(es))); }
// The elements must ascend by their fromEnum numbers, which may differ from the order that E's own
// comparison gives.
template <class E> EnumSet<E> fromAscList(const std::vector<E>& es) { return enumSet<E>(is::fromAscList(convertIn(es))); }
// Takes the same path as fromAscList, so a repeated element is treated just as it is there.
template <class E> EnumSet<E> fromDistinctAscList(const std::vector<E>& es) { return fromAscList(es); }
// Shows the stored integers, not the elements.
template <class E> std::string showTree(const EnumSet<E>& s) { return is::showTree(s.un); }
template <class E> std::string showTreeWith(bool hang, bool wide, const EnumSet<E>& s) { return is::showTreeWith(hang, wide, s.un); }

}  // namespace Data::IntSet::EnumSet2

namespace platform {
template <class E>
struct Show<::Data::IntSet::EnumSet2::EnumSet<E>> {
  // Members print as their integers, so E needs no Show.
  static void showsPrec(std::string& o, int p, const ::Data::IntSet::EnumSet2::EnumSet<E>& s) {
    showRecord(o, p, "EnumSet", field("unEnumSet", s.un));
  }
};
template <class E>
struct Read<::Data::IntSet::EnumSet2::EnumSet<E>> {
  using T = ::Data::IntSet::EnumSet2::EnumSet<E>;
  // Accepts the record form that Show writes and stores the integers as read. toEnum is not
  // called, so a number with no matching E is not noticed while parsing.
  static Parses<T> readsPrec(int d, ReadCursor at) {
    return parens<T>(d, at, [](int p, ReadCursor c) {
      return readRecord<T, IntSet>(p, c, "EnumSet", {"unEnumSet"}, [](IntSet s) { return T{std::move(s)}; });
    });
  }
};
// Combination is union_ itself, and the Monoid below adds the empty set as its neutral element.
template <class E>
struct Semigroup<::Data::IntSet::EnumSet2::EnumSet<E>>
    : detail::UnionSemigroup<::Data::IntSet::EnumSet2::EnumSet<E>, &::Data::IntSet::EnumSet2::union_<E>> {};
template <class E>
struct Monoid<::Data::IntSet::EnumSet2::EnumSet<E>> : detail::EmptyMonoid<::Data::IntSet::EnumSet2::EnumSet<E>> {};
}  // namespace platform
