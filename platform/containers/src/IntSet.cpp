// The integer set: the key set of IntMap<Unit>, compiled once here.
#include <platform/IntSet.hpp>

namespace platform {

namespace {
using M = IntSet::Members;
M keep(const IntSet& s) { return s.members(); }
}  // namespace

namespace intmap {
// The key is taken but not used, so the error has the same text whichever key was missing.
void raiseMissing(Key) { raise(kIntMapAtMissing); }
void raiseEmpty() { raise(kIntMapEmpty); }
}  // namespace intmap

// Compares the two ascending walks key by key, leaving tree shape out of it. The last line tells a
// shorter set from an equal one: {1} against {1,2} leaves j short of its end and gives false.
bool operator==(const IntSet& a, const IntSet& b) noexcept {
  auto i = a.begin(), j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (*i != *j) return false;
  return i == a.end() && j == b.end();
}
// Lexicographic over the ascending keys, so the first difference decides before length counts:
// {1,3} is greater than {1,2,9}, while {1} is less than {1,2}.
std::strong_ordering operator<=>(const IntSet& a, const IntSet& b) noexcept {
  auto i = a.begin(), j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (*i != *j) return *i <=> *j;
  // The shared run of keys was equal, so a set with keys left over has the other as a proper
  // prefix and is the greater one.
  if (i != a.end()) return std::strong_ordering::greater;
  if (j != b.end()) return std::strong_ordering::less;
  return std::strong_ordering::equal;
}

namespace intset {

bool null(const IntSet& s) noexcept { return s.empty(); }
std::size_t size(const IntSet& s) noexcept { return intmap::size(s.members()); }
bool member(Key k, const IntSet& s) noexcept { return intmap::member(k, s.members()); }
bool notMember(Key k, const IntSet& s) noexcept { return !member(k, s); }
bool isSubsetOf(const IntSet& a, const IntSet& b) { return intmap::isSubmapOf(a.members(), b.members()); }
bool isProperSubsetOf(const IntSet& a, const IntSet& b) {
  return intmap::isProperSubmapOf(a.members(), b.members());
}

IntSet empty() { return {}; }
IntSet singleton(Key k) { return IntSet(intmap::singleton(k, Unit{})); }
IntSet insert(Key k, const IntSet& s) {
  // A present member leaves the set itself unchanged.
  if (member(k, s)) return s;
  return IntSet(intmap::insert(k, Unit{}, s.members()));
}
IntSet delete_(Key k, const IntSet& s) { return IntSet(intmap::delete_(k, s.members())); }

IntSet union_(const IntSet& a, const IntSet& b) { return IntSet(intmap::union_(a.members(), b.members())); }
IntSet unions(const std::vector<IntSet>& ss) {
  // The fold starts from the empty set, which is also the result for an empty vector.
  IntSet acc;
  for (const IntSet& s : ss) acc = union_(acc, s);
  return acc;
}
IntSet difference(const IntSet& a, const IntSet& b) {
  return IntSet(intmap::difference(a.members(), b.members()));
}
IntSet intersection(const IntSet& a, const IntSet& b) {
  return IntSet(intmap::intersection(a.members(), b.members()));
}

std::pair<IntSet, IntSet> split(Key k, const IntSet& s) {
  auto [lt, gt] = intmap::split(k, s.members());
  return {IntSet(std::move(lt)), IntSet(std::move(gt))};
}
std::tuple<IntSet, bool, IntSet> splitMember(Key k, const IntSet& s) {
  auto [lt, v, gt] = intmap::splitLookup(k, s.members());
  // The value found is a Unit and says nothing itself; has_value alone tells whether k was a
  // member. k is in neither half.
  return {IntSet(std::move(lt)), v.has_value(), IntSet(std::move(gt))};
}

std::vector<Key> toAscList(const IntSet& s) { return std::vector<Key>(s.begin(), s.end()); }
std::vector<Key> toList(const IntSet& s) { return toAscList(s); }
std::vector<Key> elems(const IntSet& s) { return toAscList(s); }
std::vector<Key> toDescList(const IntSet& s) {
  std::vector<Key> out = toAscList(s);
  return std::vector<Key>(out.rbegin(), out.rend());
}
IntSet fromList(const std::vector<Key>& ks) {
  M m;
  // Keys may come in any order, and a repeated key lands on the entry it already has, so it adds
  // nothing.
  for (Key k : ks) m = intmap::insert(k, Unit{}, m);
  return IntSet(std::move(m));
}
// Goes through the general inserts, so the result does not depend on the list really being
// ascending.
IntSet fromAscList(const std::vector<Key>& ks) { return fromList(ks); }
IntSet fromDistinctAscList(const std::vector<Key>& ks) {
  intmap::Pairs<Unit> ps;
  ps.reserve(ks.size());
  for (Key k : ks) ps.emplace_back(k, Unit{});
  return IntSet(intmap::fromDistinctAscList(ps));
}

std::optional<Key> lookupMin(const IntSet& s) noexcept {
  // An empty set has no first element, so begin() must not be dereferenced.
  if (s.empty()) return std::nullopt;
  return *s.begin();
}
std::optional<Key> lookupMax(const IntSet& s) noexcept {
  // The rightmost tip has the greatest word, which is the greatest signed key because words are
  // stored with the sign bit flipped; toKey flips it back. An empty tree gives null.
  const auto* t = detail::trie::edge(s.members().root().get(), true);
  if (!t) return std::nullopt;
  return detail::trie::toKey(t->word);
}
Key findMin(const IntSet& s) {
  // The check comes before the dereference below, since lookupMin gives nullopt for an empty set.
  if (s.empty()) intmap::raiseEmpty();
  return *lookupMin(s);
}
Key findMax(const IntSet& s) {
  if (s.empty()) intmap::raiseEmpty();
  return *lookupMax(s);
}
IntSet deleteMin(const IntSet& s) { return IntSet(intmap::deleteMin(keep(s))); }
IntSet deleteMax(const IntSet& s) { return IntSet(intmap::deleteMax(keep(s))); }
std::optional<std::pair<Key, IntSet>> minView(const IntSet& s) {
  if (s.empty()) return std::nullopt;
  return std::pair<Key, IntSet>(*lookupMin(s), deleteMin(s));
}
std::optional<std::pair<Key, IntSet>> maxView(const IntSet& s) {
  if (s.empty()) return std::nullopt;
  return std::pair<Key, IntSet>(*lookupMax(s), deleteMax(s));
}

std::string showTreeWith(bool hang, bool wide, const IntSet& s) {
  // The tree drawing is shared with the map; this callback labels a tip with its key alone, as a
  // Unit value has nothing to show.
  return intmap::detail::drawTree(hang, wide, s.members().root().get(),
                                  [](std::string& o, const detail::trie::Tip<Unit>& t) {
                                    showSigned(o, 0, detail::trie::toKey(t.word));
                                  });
}
std::string showTree(const IntSet& s) { return showTreeWith(true, false, s); }

}  // namespace intset

void Show<IntSet>::showsPrec(std::string& o, int p, const IntSet& s) {
  // Constructor application binds at 10, so a context of 11, such as an argument position, gets
  // parentheses.
  showParen(o, p > 10, [&] {
    o += "fromList [";
    bool first = true;
    for (std::int64_t k : s) {
      if (!first) o += ',';
      first = false;
      showSigned(o, 0, k);
    }
    o += ']';
  });
}

Parses<IntSet> Read<IntSet>::readsPrec(int p, ReadCursor at) {
  return parens<IntSet>(p, at, [](int p, ReadCursor c) {
    // The parsed list goes through fromList, so text with unordered or repeated keys is accepted
    // too.
    return readCon<IntSet, std::vector<std::int64_t>>(p, c, "fromList",
                                                      [](std::vector<std::int64_t> ks) { return intset::fromList(ks); });
  });
}

}  // namespace platform
