// Lifting the small arrays: the `fromList'` call that rebuilds one.
#include <Data/HashMap/Internal/Lift.hpp>
#include <Data/HashMap/Internal/Package.hpp>

#include <array>

namespace Data::HashMap::Internal::detail {

namespace S = Language::Haskell::Quillet::Syntax;

// Syntax for rebuilding arrays and trie nodes is assembled here bottom up: items become a list, an
// array call takes that list, and a node constructor takes what was lifted below it. The global
// names involved are made once and shared by reference.
const S::Name& arrayFromListName() {
  static const S::Name n = [] {
    const std::string& id = packageId();
    return S::mkNameG_v(std::u32string(id.begin(), id.end()), U"Data.HashMap.Internal.Array", U"fromList'");
  }();
  return n;
}

S::Q<S::Exp> liftArray(std::uint64_t n, std::vector<S::Q<S::Exp>> items) {
  // The count is applied first and the list later, inside `fmap`: two items 1 and 2 give
  // `fromList' 2 [1,2]`.
  S::Exp call = S::AppE{S::VarE{arrayFromListName()}, S::LitE{S::IntegerL{platform::Integer(n)}}};
  return S::fmap([call](S::Exp list) -> S::Exp { return S::AppE{call, std::move(list)}; },
                 S::detail::liftList(std::move(items)));
}

const S::Name& nodeConName(int kind) {
  static const std::array<S::Name, 6> names = [] {
    const std::string& id = packageId();
    std::u32string pkg(id.begin(), id.end());
    // The order must match the numbering of `Kind`, which `liftNode` casts to an index. "L" at 5
    // is asked for by number in `liftLeafRecord`.
    const char32_t* texts[6] = {U"Empty", U"BitmapIndexed", U"Leaf", U"Full", U"Collision", U"L"};
    return std::array<S::Name, 6>{S::mkNameG_d(pkg, U"Data.HashMap.Internal", texts[0]),
                                  S::mkNameG_d(pkg, U"Data.HashMap.Internal", texts[1]),
                                  S::mkNameG_d(pkg, U"Data.HashMap.Internal", texts[2]),
                                  S::mkNameG_d(pkg, U"Data.HashMap.Internal", texts[3]),
                                  S::mkNameG_d(pkg, U"Data.HashMap.Internal", texts[4]),
                                  S::mkNameG_d(pkg, U"Data.HashMap.Internal", texts[5])};
  }();
  // There is no range check: `kind` has to lie in 0..5.
  return names[kind];
}

namespace {
const S::Name& strictApplyName() {
  static const S::Name n = S::mkNameG_v(U"base", U"Tolvane.Base", U"$!");
  return n;
}
S::Exp word(std::uint64_t w) { return S::LitE{S::IntegerL{platform::Integer(w)}}; }
}  // namespace

S::Q<S::Exp> liftLeafRecord(const S::Q<S::Exp>& key, const S::Q<S::Exp>& value) {
  return S::liftA2(
      [](S::Exp k, S::Exp v) -> S::Exp {
        // Builds the infix form `L k $! v`, so the spliced code forces the value before the leaf
        // record is made.
        return S::InfixE{S::Exp(S::AppE{S::ConE{nodeConName(5)}, std::move(k)}), S::VarE{strictApplyName()},
                         std::move(v)};
      },
      key, value);
}

S::Q<S::Exp> liftNode(Kind kind, std::uint64_t w, const S::Q<S::Exp>& inner) {
  // An empty node has no fields, so `inner` must already be the whole expression; `w` is ignored
  // here and for a full node.
  if (kind == Kind::Empty) return inner;
  const S::Exp con = S::ConE{nodeConName(static_cast<int>(kind))};
  if (kind == Kind::Full) return S::fmap([con](S::Exp a) -> S::Exp { return S::AppE{con, std::move(a)}; }, inner);
  // The remaining kinds carry a word before their contents: a `BitmapIndexed` with w = 5 becomes
  // `BitmapIndexed 5 inner`.
  const S::Exp head = S::AppE{con, word(w)};
  return S::fmap([head](S::Exp a) -> S::Exp { return S::AppE{head, std::move(a)}; }, inner);
}

}  // namespace Data::HashMap::Internal::detail
