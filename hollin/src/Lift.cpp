// Lifting the small arrays: the `fromList'` call that rebuilds one.
#include <Data/HashMap/Internal/Lift.hpp>
#include <Data/HashMap/Internal/Package.hpp>

namespace Data::HashMap::Internal::detail {

namespace S = Language::Haskell::Quillet::Syntax;

const S::Name& arrayFromListName() {
  static const S::Name n = [] {
    const std::string& id = packageId();
    return S::mkNameG_v(std::u32string(id.begin(), id.end()), U"Data.HashMap.Internal.Array", U"fromList'");
  }();
  return n;
}

S::Q<S::Exp> liftArray(std::uint64_t n, std::vector<S::Q<S::Exp>> items) {
  S::Exp call = S::AppE{S::VarE{arrayFromListName()}, S::LitE{S::IntegerL{platform::Integer(n)}}};
  return S::fmap([call](S::Exp list) -> S::Exp { return S::AppE{call, std::move(list)}; },
                 S::detail::liftList(std::move(items)));
}

}  // namespace Data::HashMap::Internal::detail
