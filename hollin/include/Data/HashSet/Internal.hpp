// Data/HashSet/Internal.hpp — the persistent hash set: a `HashMap` from the
// elements to the one unit value, and nothing else.
//
// A set is its map (`asMap`): converting either way costs nothing, and the
// set operations are the map's, with the set's own walks for filtering,
// folds and the list view. Elements come in map order (hash words compared
// five bits at a time from the lowest, collision records in their order),
// which every fold, list, printed form and reflective view follows.
//
//   namespace S = Data::HashSet::Internal;
//   S::HashSet<std::int64_t> s = S::fromList<std::int64_t>({3, 1, 2, 1});
//   S::member(std::int64_t(2), s);                         // true
//   S::HashSet<std::int64_t> t = S::insert(std::int64_t(1), s);
//   t.node() == s.node();                                   // true: 1 was there, alone in its leaf
//   platform::show(S::fromList<char32_t>({U'a'}));          // "fromList \"a\""
//   platform::read<S::HashSet<std::int64_t>>("(fromList [1,2])");
//
// Every operation returns a new set sharing what did not change; inserting
// an element present alone in its leaf, or deleting an absent one, returns
// the set itself. `fromList` and `map` build their own trie in place (no
// path is copied per element); the results are those of one insertion
// after another: of equal elements the first stays when it sits alone in a
// leaf, the last when it sits in a collision.
//
// The set is Foldable (tag `HashSetF`), a Semigroup (union) and Monoid,
// compares (`==`, `<=>`: hash words first, not the elements' order),
// hashes, prints and reads as "fromList [...]" with the element type's list
// form, and evaluates deeply (`rnf`). Reflection and lifting are in
// Data/HashSet/Internal/Data.hpp and Lift.hpp.
//
// Thread-safety: sets are immutable values; every operation is pure.
#pragma once

#include <Data/HashMap/Internal.hpp>

namespace Data::HashSet::Internal {

namespace HM = ::Data::HashMap::Internal;
using platform::Unit;

/// The set: the map of its elements to the unit value.
template <class A>
struct HashSet {
  using value_type = A;
  using Map = HM::HashMap<A, Unit>;
  Map asMap;
  /// The root node (identity).
  const HM::detail::Header* node() const noexcept { return asMap.node(); }
};

// ---- conversions ----------------------------------------------------------------------------

template <class A>
const HM::HashMap<A, Unit>& asMap(const HashSet<A>& s) noexcept {
  return s.asMap;
}
template <class A>
const HM::HashMap<A, Unit>& toMap(const HashSet<A>& s) noexcept {
  return s.asMap;
}
template <class A>
HashSet<A> fromMap(HM::HashMap<A, Unit> m) noexcept {
  return HashSet<A>{std::move(m)};
}
/// The keys of m, same trie and stored hashes; no key is hashed again.
template <class A, class V>
HashSet<A> keysSet(const HM::HashMap<A, V>& m) {
  return HashSet<A>{HM::replace(platform::unit, m)};
}

// ---- point operations ---------------------------------------------------------------------------

template <class A>
HashSet<A> empty() noexcept {
  return {};
}
template <class A>
HashSet<A> singleton(A x) {
  HM::Hash h = HM::hash(x);
  return HashSet<A>{HM::HashMap<A, Unit>::Leaf(h, {std::move(x), platform::unit})};
}
template <class A>
bool null(const HashSet<A>& s) noexcept {
  return s.asMap.kind() == HM::Kind::Empty;
}
template <class A>
std::int64_t size(const HashSet<A>& s) noexcept {
  return HM::size(s.asMap);
}
template <class A>
bool member(const A& x, const HashSet<A>& s) {
  return HM::lookupRaw(x, s.asMap) != nullptr;
}
/// The set with x; the set itself when an equal element sits alone in its leaf.
template <class A>
HashSet<A> insert(const A& x, const HashSet<A>& s) {
  return HashSet<A>{HM::insert_(HM::hash(x), x, platform::unit, s.asMap)};
}
/// The set without x; the set itself when x is absent.
template <class A>
HashSet<A> delete_(const A& x, const HashSet<A>& s) {
  return HashSet<A>{HM::delete__(HM::hash(x), x, s.asMap)};
}

// ---- combining --------------------------------------------------------------------------------------

/// Every element of either; of equal elements a's stays, except that a leaf
/// of b takes the place of its equal in a collision of a.
template <class A>
HashSet<A> union_(const HashSet<A>& a, const HashSet<A>& b) {
  return HashSet<A>{HM::union_(a.asMap, b.asMap)};
}
/// The union from the left, each step on the sets so far.
template <class Sets, class S = std::remove_cvref_t<decltype(*std::begin(std::declval<const Sets&>()))>>
S unions(const Sets& ss) {
  S acc;
  for (const S& s : ss) acc = union_(acc, s);
  return acc;
}
template <class A>
HashSet<A> difference(const HashSet<A>& a, const HashSet<A>& b) {
  return HashSet<A>{HM::difference(a.asMap, b.asMap)};
}
/// The elements of both, as a holds them.
template <class A>
HashSet<A> intersection(const HashSet<A>& a, const HashSet<A>& b) {
  return HashSet<A>{HM::intersection(a.asMap, b.asMap)};
}
template <class A>
bool isSubsetOf(const HashSet<A>& a, const HashSet<A>& b) {
  return HM::isSubmapOfBy([](const Unit&, const Unit&) { return true; }, a.asMap, b.asMap);
}

// ---- building --------------------------------------------------------------------------------------

/// The set of the elements of a range: the trie that inserting them in order
/// leaves, built in one pass (Data/HashMap/Internal/detail/Bulk.hpp) when the
/// range holds elements of type A.
template <class A, class Xs>
HashSet<A> fromList(const Xs& xs) {
  if constexpr (HM::detail::readsInPlace<A, Xs>()) {
    return HashSet<A>{HM::detail::Bulk<A, Unit, HM::detail::SetElems<A>>::template build<HM::detail::StoreAsIs>(xs)};
  } else {
    HM::HashMap<A, Unit> acc;
    for (const auto& x : xs) acc = HM::unsafeInsert<A, Unit>(x, platform::unit, std::move(acc));
    return HashSet<A>{std::move(acc)};
  }
}
template <class A>
HashSet<A> fromList(std::initializer_list<A> xs) {
  return fromList<A, std::initializer_list<A>>(xs);
}
/// f of every element, in map order, into a trie of its own; equal images
/// merge as `fromList` merges equal elements.
template <class A, class F, class B = std::decay_t<std::invoke_result_t<F&, const A&>>>
HashSet<B> map(F&& f, const HashSet<A>& s) {
  HM::HashMap<B, Unit> acc;
  for (HM::detail::RecordWalk<A, Unit> w(s.asMap); w.current(); w.next())
    acc = HM::unsafeInsert<B, Unit>(f(w.current()->key), platform::unit, std::move(acc));
  return HashSet<B>{std::move(acc)};
}
/// The elements for which p holds, p called once each in map order; a kept
/// leaf is shared, every kept branch rebuilt.
template <class A, class P>
HashSet<A> filter(P&& p, const HashSet<A>& s) {
  return HashSet<A>{HM::filterWithKey([&p](const A& x, const Unit&) { return bool(p(x)); }, s.asMap)};
}

// ---- folds and the list view --------------------------------------------------------------------------

/// The right fold f(x, rest) in map order; rest is a `platform::Lazy<B>`
/// computed only if f forces it (a function taking a plain B gets the
/// strict fold).
template <class A, class F, class B>
B foldr(F&& f, B z, const HashSet<A>& s) {
  if constexpr (std::is_invocable_v<F&, const A&, const platform::Lazy<B>&>)
    return HM::foldrWithKey([&f](const A& x, const Unit&, const platform::Lazy<B>& rest) -> B { return f(x, rest); },
                            std::move(z), s.asMap);
  else
    return HM::foldrWithKey_([&f](const A& x, const Unit&, B acc) -> B { return f(x, std::move(acc)); }, std::move(z),
                             s.asMap);
}
/// The left fold f(acc, x); acc is a `platform::Lazy<B>` when f takes one.
template <class A, class F, class B>
B foldl(F&& f, B z, const HashSet<A>& s) {
  if constexpr (std::is_invocable_v<F&, const platform::Lazy<B>&, const A&>)
    return HM::foldlWithKey([&f](const platform::Lazy<B>& acc, const A& x, const Unit&) -> B { return f(acc, x); },
                            std::move(z), s.asMap);
  else
    return HM::foldlWithKey_([&f](B acc, const A& x, const Unit&) -> B { return f(std::move(acc), x); }, std::move(z),
                             s.asMap);
}
/// f(x, acc) from the last element in map order to the first.
template <class A, class F, class B>
B foldr_(F&& f, B z, const HashSet<A>& s) {
  return HM::foldrWithKey_([&f](const A& x, const Unit&, B acc) -> B { return f(x, std::move(acc)); }, std::move(z),
                           s.asMap);
}
/// acc = f(acc, x) in map order.
template <class A, class F, class B>
B foldl_(F&& f, B z, const HashSet<A>& s) {
  for (HM::detail::RecordWalk<A, Unit> w(s.asMap); w.current(); w.next()) z = f(std::move(z), w.current()->key);
  return z;
}
/// The elements in map order, on demand; the view holds the set.
template <class A>
HM::MapView<A, Unit, HM::detail::KeyOf> toList(const HashSet<A>& s) {
  return HM::keys(s.asMap);
}

// ---- comparison, hashing, deep evaluation ------------------------------------------------------------

/// The same elements: a shape walk, no element hashed or looked up.
template <class A>
  requires std::equality_comparable<A>
bool operator==(const HashSet<A>& a, const HashSet<A>& b) {
  return HM::equalKeys(a.asMap, b.asMap);
}
/// eq(element of a, element of b) over the two sequences of leaves and
/// collisions; the element types may differ.
template <class Eq, class A, class B>
bool liftEq(Eq&& eq, const HashSet<A>& a, const HashSet<B>& b) {
  return HM::equalKeys1(eq, a.asMap, b.asMap);
}
namespace detail {
struct UnitCompare {
  platform::Ordering operator()(const Unit&, const Unit&) const noexcept { return platform::Ordering::EQ; }
};
}  // namespace detail
/// Hash words first (unsigned), a leaf before a collision, then c on the elements.
template <class C, class A, class B>
platform::Ordering liftCompare(C&& c, const HashSet<A>& a, const HashSet<B>& b) {
  return HM::cmp(c, detail::UnitCompare{}, a.asMap, b.asMap);
}
template <class A>
platform::Ordering compare(const HashSet<A>& a, const HashSet<A>& b) {
  return liftCompare([](const A& x, const A& y) { return platform::compare(x, y); }, a, b);
}
template <class A>
  requires std::three_way_comparable<A>
std::weak_ordering operator<=>(const HashSet<A>& a, const HashSet<A>& b) {
  platform::Ordering o = compare(a, b);
  return o == platform::Ordering::LT   ? std::weak_ordering::less
         : o == platform::Ordering::GT ? std::weak_ordering::greater
                                       : std::weak_ordering::equivalent;
}
/// h(salt, element) for every element, the unit values hashed as the unit type hashes.
template <class Hs, class A>
std::int64_t liftHashWithSalt(Hs&& h, std::int64_t salt, const HashSet<A>& s) {
  return HM::liftHashWithSalt2(h, [](std::int64_t t, const Unit& u) { return platform::Hashable<Unit>::hashWithSalt(t, u); },
                               salt, s.asMap);
}
template <class R, class A>
platform::Unit liftRnf(R&& r, const HashSet<A>& s) {
  return HM::liftRnf2(r, [](const Unit&) {}, s.asMap);
}
template <class A>
platform::Unit rnf(const HashSet<A>& s) {
  return HM::liftRnf2(HM::detail::DeepForce{}, [](const Unit&) {}, s.asMap);
}

// ---- text ------------------------------------------------------------------------------------------

/// "fromList " and sl(out, elements in map order), in parentheses above
/// precedence 10.
template <class SL, class A>
void liftShowsPrec(SL&& sl, std::string& out, int d, const HashSet<A>& s) {
  if (d > 10) out += '(';
  out += "fromList ";
  sl(out, toList(s).vector());
  if (d > 10) out += ')';
}
/// "[s1,s2,...]", each set through `liftShowsPrec` at precedence 0.
template <class SL, class A>
void liftShowList(SL&& sl, std::string& out, const std::vector<HashSet<A>>& ss) {
  out += '[';
  for (std::size_t i = 0; i < ss.size(); ++i) {
    if (i) out += ',';
    liftShowsPrec(sl, out, 0, ss[i]);
  }
  out += ']';
}
namespace detail {
struct ShowListStd {
  template <class A>
  void operator()(std::string& out, const std::vector<A>& xs) const {
    platform::showList(out, xs);
  }
};
/// "fromList" and the element type's list form, in any number of
/// parentheses, the bare form only at precedence 10 or less.
template <class A>
platform::Parses<HashSet<A>> readSet(int d, platform::ReadCursor at) {
  using S = HashSet<A>;
  return platform::parens<S>(d, at, [](int p, platform::ReadCursor c) {
    platform::Parses<S> out;
    if (p > 10) return out;
    std::optional<platform::Lexeme> word = platform::lexToken(c);
    if (!word || word->text != U"fromList") return out;
    for (auto& [xs, rest] : platform::readList<A>(word->next)) out.emplace_back(fromList<A>(xs), rest);
    return out;
  });
}
}  // namespace detail

/// The set as a one-argument constructor.
struct HashSetF {
  template <class A>
  using ap = HashSet<A>;
};

}  // namespace Data::HashSet::Internal

// The set walks of the common element types are compiled once in the library.
namespace Data::HashMap::Internal {
extern template struct HOLLIN_API detail::Trie<std::int64_t, platform::Unit>;
extern template struct HOLLIN_API detail::Trie<std::u32string, platform::Unit>;
extern template struct HOLLIN_API detail::Walks<std::int64_t, platform::Unit>;
extern template struct HOLLIN_API detail::Walks<std::u32string, platform::Unit>;
extern template struct HOLLIN_API detail::Intersect<std::int64_t, platform::Unit, platform::Unit, platform::Unit, detail::KeepFirst>;
extern template struct HOLLIN_API detail::Intersect<std::u32string, platform::Unit, platform::Unit, platform::Unit, detail::KeepFirst>;
}  // namespace Data::HashMap::Internal

// ---- instances ----------------------------------------------------------------------------------------

namespace platform {

template <class A>
struct TyConOf<::Data::HashSet::Internal::HashSet<A>> {
  using type = ::Data::HashSet::Internal::HashSetF;
  using arg = A;
};

template <>
struct Foldable<::Data::HashSet::Internal::HashSetF> : FoldableDefaults<::Data::HashSet::Internal::HashSetF> {
  template <class A>
  using Set = ::Data::HashSet::Internal::HashSet<A>;

  /// f of each element, grouped to the right as the trie groups them; `mempty` only for the empty set.
  template <class Fn, class A, class Mo = std::decay_t<std::invoke_result_t<Fn&, const A&>>>
  static Mo foldMap(Fn&& f, const Set<A>& s) {
    return ::Data::HashMap::Internal::foldMapWithKey([&f](const A& x, const Unit&) -> Mo { return f(x); }, s.asMap);
  }
  template <class A>
  static A fold(const Set<A>& s) {
    return ::Data::HashMap::Internal::foldMapWithKey([](const A& x, const Unit&) -> const A& { return x; }, s.asMap);
  }
  template <class Fn, class B, class A>
  static B foldr(Fn&& f, B z, const Set<A>& s) {
    return ::Data::HashSet::Internal::foldr(f, std::move(z), s);
  }
  template <class Fn, class B, class A>
  static B foldr_(Fn&& f, B z, const Set<A>& s) {
    return ::Data::HashSet::Internal::foldr_(f, std::move(z), s);
  }
  template <class Fn, class B, class A>
  static B foldl(Fn&& f, B z, const Set<A>& s) {
    return ::Data::HashSet::Internal::foldl(f, std::move(z), s);
  }
  template <class Fn, class B, class A>
  static B foldl_(Fn&& f, B z, const Set<A>& s) {
    return ::Data::HashSet::Internal::foldl_(f, std::move(z), s);
  }
  template <class A>
  static std::vector<A> toList(const Set<A>& s) {
    return ::Data::HashSet::Internal::toList(s).vector();
  }
  template <class A>
  static bool null(const Set<A>& s) {
    return ::Data::HashSet::Internal::null(s);
  }
  template <class A>
  static std::int64_t length(const Set<A>& s) {
    return ::Data::HashSet::Internal::size(s);
  }
  /// Walks the elements and stops at the first equal to x (x on the left); no hashing.
  template <class X, class A>
  static bool elem(const X& x, const Set<A>& s) {
    for (const A& y : ::Data::HashSet::Internal::toList(s))
      if (x == y) return true;
    return false;
  }
};

/// `<>` is the union; repetition is that of an idempotent monoid.
template <class A>
struct Semigroup<::Data::HashSet::Internal::HashSet<A>> {
  using Set = ::Data::HashSet::Internal::HashSet<A>;
  static Set combine(const Set& a, const Set& b) { return ::Data::HashSet::Internal::union_(a, b); }
  /// s1 <> (s2 <> (... <> sn)).
  static Set sconcat(const NonEmpty<Set>& xs) { return ::Data::HashMap::Internal::detail::combineRight(xs, &combine); }
  static Set stimes(std::int64_t n, const Set& x) { return stimesIdempotentMonoid(n, x); }
};
template <class A>
struct Monoid<::Data::HashSet::Internal::HashSet<A>> : MonoidDefaults<::Data::HashSet::Internal::HashSet<A>> {
  static ::Data::HashSet::Internal::HashSet<A> mempty() noexcept { return {}; }
};

/// The map's instance hash with the unit values: each leaf mixes its stored
/// hash word, collisions their sorted element hashes.
template <IsHashable A>
struct Hashable<::Data::HashSet::Internal::HashSet<A>> : HashableDefaults<::Data::HashSet::Internal::HashSet<A>> {
  static std::int64_t hashWithSalt(std::int64_t s, const ::Data::HashSet::Internal::HashSet<A>& x) {
    return Hashable<::Data::HashMap::Internal::HashMap<A, Unit>>::hashWithSalt(s, x.asMap);
  }
};

template <Showable A>
struct Show<::Data::HashSet::Internal::HashSet<A>> {
  static void showsPrec(std::string& out, int d, const ::Data::HashSet::Internal::HashSet<A>& s) {
    ::Data::HashSet::Internal::liftShowsPrec(::Data::HashSet::Internal::detail::ShowListStd{}, out, d, s);
  }
};

template <Readable A>
struct Read<::Data::HashSet::Internal::HashSet<A>> {
  static Parses<::Data::HashSet::Internal::HashSet<A>> readsPrec(int d, ReadCursor at) {
    return ::Data::HashSet::Internal::detail::readSet<A>(d, at);
  }
};

/// Items are the elements; `fromListN` ignores its count.
template <class A>
struct IsList<::Data::HashSet::Internal::HashSet<A>> {
  using Item = A;
  using Set = ::Data::HashSet::Internal::HashSet<A>;
  static Set fromList(const std::vector<A>& xs) { return ::Data::HashSet::Internal::fromList<A>(xs); }
  static Set fromListN(std::int64_t, const std::vector<A>& xs) { return fromList(xs); }
  static std::vector<A> toList(const Set& s) { return ::Data::HashSet::Internal::toList(s).vector(); }
};

// ---- the lifted classes: the set's lifted forms as instances ----------------------------------------------

template <>
struct Eq1<::Data::HashSet::Internal::HashSetF> {
  template <class Eq, class A, class B>
  static bool liftEq(Eq&& eq, const ::Data::HashSet::Internal::HashSet<A>& a, const ::Data::HashSet::Internal::HashSet<B>& b) {
    return ::Data::HashSet::Internal::liftEq(eq, a, b);
  }
};
template <>
struct Ord1<::Data::HashSet::Internal::HashSetF> {
  template <class Cmp, class A, class B>
  static Ordering liftCompare(Cmp&& cmp, const ::Data::HashSet::Internal::HashSet<A>& a,
                              const ::Data::HashSet::Internal::HashSet<B>& b) {
    return ::Data::HashSet::Internal::liftCompare(cmp, a, b);
  }
};
/// "fromList " and the elements by the given list printer.
template <>
struct Show1<::Data::HashSet::Internal::HashSetF> {
  template <class Sp, class Sl, class A>
  static void liftShowsPrec(Sp&&, Sl&& sl, std::string& out, int d, const ::Data::HashSet::Internal::HashSet<A>& s) {
    ::Data::HashSet::Internal::liftShowsPrec(sl, out, d, s);
  }
  template <class Sp, class Sl, class A>
  static void liftShowList(Sp&&, Sl&& sl, std::string& out, const std::vector<::Data::HashSet::Internal::HashSet<A>>& ss) {
    ::Data::HashSet::Internal::liftShowList(sl, out, ss);
  }
};
template <>
struct Hashable1<::Data::HashSet::Internal::HashSetF> {
  template <class H, class A>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t salt, const ::Data::HashSet::Internal::HashSet<A>& s) {
    return ::Data::HashSet::Internal::liftHashWithSalt(h, salt, s);
  }
};
template <>
struct NFData1<::Data::HashSet::Internal::HashSetF> {
  template <class F, class A>
  static Unit liftRnf(F&& f, const ::Data::HashSet::Internal::HashSet<A>& s) {
    return ::Data::HashSet::Internal::liftRnf(f, s);
  }
};
template <class A>
struct NFData<::Data::HashSet::Internal::HashSet<A>> {
  static Unit rnf(const ::Data::HashSet::Internal::HashSet<A>& s) {
    return NFData1<::Data::HashSet::Internal::HashSetF>::liftRnf(detail::DeepRnf{}, s);
  }
};

}  // namespace platform
