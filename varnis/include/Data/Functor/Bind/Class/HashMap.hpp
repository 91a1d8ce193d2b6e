// Data/Functor/Bind/Class/HashMap.hpp — Apply and Bind for hollin's
// persistent hash map (Data::HashMap::Internal::HashMap).
//
// As for the ordered maps: `ap` intersects the keys, the first map's
// function applied to the second map's value; `bind` keeps each key k of
// the map whose image holds k, with the image's value there:
//
//   namespace C = Data::Functor::Bind::Class;
//   namespace H = Data::HashMap::Internal;
//   auto m = H::fromList<std::int64_t, std::int64_t>({{1, 1}, {2, 2}});
//   C::bind(m, [](std::int64_t v) { return H::fromList<std::int64_t, std::int64_t>({{v, 10 * v}}); });
//   // fromList [(1,10),(2,20)]
//
// `bind` walks the trie's nodes in array order (leaves, the children of
// bitmap-indexed and full nodes, the records of collision nodes) and builds
// its result in the same walk: the surviving entries keep their hashes and
// their places, so nothing is hashed again for insertion and no list of
// pairs is built on the way. `.>`, `<.` and liftF2 are the class defaults
// (the hash map's fmap, then `ap`); `join` is bind with the identity.
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Data/HashMap/Internal.hpp>

namespace Data::Functor::Bind::Class {

template <class K>
struct Apply<::Data::HashMap::Internal::HashMapF<K>> : ApplyDefaults<::Data::HashMap::Internal::HashMapF<K>> {
  template <class FF, class A>
  static auto ap(const ::Data::HashMap::Internal::HashMap<K, FF>& ff, const ::Data::HashMap::Internal::HashMap<K, A>& x) {
    return ::Data::HashMap::Internal::intersectionWith([](const FF& f, const A& a) { return f(a); }, ff, x);
  }
};
template <class K>
struct Bind<::Data::HashMap::Internal::HashMapF<K>> : BindDefaults<::Data::HashMap::Internal::HashMapF<K>> {
  template <class A, class Kf>
  static auto bind(const ::Data::HashMap::Internal::HashMap<K, A>& m, Kf&& k) {
    using B = ArgOf<detail::Res<Kf, A>>;
    return ::Data::HashMap::Internal::mapMaybeWithKey(
        [&k](const K& key, const A& a) {
          const auto& image = k(a);  // no copy when k gives a reference
          const B* found = ::Data::HashMap::Internal::lookupRaw(key, image);
          return found ? std::optional<B>(*found) : std::optional<B>();
        },
        m);
  }
};

}  // namespace Data::Functor::Bind::Class
