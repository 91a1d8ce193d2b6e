// Data/HashMap/Internal/detail/Lifted.hpp — the map's lifted forms
// (detail/Compare.hpp, detail/Text.hpp) as instances of the platform's lifted
// classes: Eq1, Ord1, Show1, Read1, Hashable1, NFData1 over the values (the
// key type's own operations for the keys), and Eq2, Ord2, Show2, Hashable2,
// NFData2 over keys and values. Included by Data/HashMap/Internal.hpp.
//
// Thread-safety: pure functions.
#pragma once

#include <platform/Hashable1.hpp>
#include <platform/Lifted.hpp>

namespace platform {

// Specialised on the tag `HashMapF<K>`, not on the map type, because the class describes a
// one-argument constructor: K is fixed here and the value type is left for each call to deduce.
template <class K>
struct Eq1<::Data::HashMap::Internal::HashMapF<K>> {
  // V and W are deduced separately, so the two maps may hold different value types as long as `eq`
  // can compare them; the key type must be the same.
  template <class Eq, class V, class W>
  static bool liftEq(Eq&& eq, const ::Data::HashMap::Internal::HashMap<K, V>& a,
                     const ::Data::HashMap::Internal::HashMap<K, W>& b) {
    // The full qualification matters: a bare `liftEq` would find this member first and call itself
    // without end. `eq` is passed by name, hence as an lvalue, so it is not handed over as
    // something to move from.
    return ::Data::HashMap::Internal::liftEq(eq, a, b);
  }
};
template <class K>
struct Ord1<::Data::HashMap::Internal::HashMapF<K>> {
  template <class Cmp, class V, class W>
  static Ordering liftCompare(Cmp&& cmp, const ::Data::HashMap::Internal::HashMap<K, V>& a,
                              const ::Data::HashMap::Internal::HashMap<K, W>& b) {
    return ::Data::HashMap::Internal::liftCompare(cmp, a, b);
  }
};
template <class K>
struct Show1<::Data::HashMap::Internal::HashMapF<K>> {
  // The unnamed parameter keeps the signature in step with the class, which supplies a shower for
  // lists of values as well; the map's form needs only `sp`, the shower of one value.
  template <class Sp, class Sl, class V>
  static void liftShowsPrec(Sp&& sp, Sl&&, std::string& out, int d, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    ::Data::HashMap::Internal::liftShowsPrec(sp, out, d, m);
  }
  // The elements of the list are whole maps, so here too the values go through `sp` and the list
  // shower is dropped.
  template <class Sp, class Sl, class V>
  static void liftShowList(Sp&& sp, Sl&&, std::string& out,
                           const std::vector<::Data::HashMap::Internal::HashMap<K, V>>& ms) {
    ::Data::HashMap::Internal::liftShowList(sp, out, ms);
  }
};
template <class K>
struct Read1<::Data::HashMap::Internal::HashMapF<K>> {
  template <class Rp, class Rl>
  static auto liftReadsPrec(Rp&& rp, Rl&&, int d, ReadCursor at) {
    // K is spelled out because the arguments are only the value reader, the precedence and the
    // cursor: no map is passed from which it could be deduced.
    return ::Data::HashMap::Internal::liftReadsPrec<K>(rp, d, at);
  }
  template <class Rp, class Rl>
  static auto liftReadList(Rp&& rp, Rl&&, ReadCursor at) {
    return ::Data::HashMap::Internal::liftReadList<K>(rp, at);
  }
};
template <class K>
struct Hashable1<::Data::HashMap::Internal::HashMapF<K>> {
  template <class H, class V>
  static std::int64_t liftHashWithSalt(H&& h, std::int64_t s, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::liftHashWithSalt(h, s, m);
  }
};
template <class K>
struct NFData1<::Data::HashMap::Internal::HashMapF<K>> {
  template <class F, class V>
  static Unit liftRnf(F&& f, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::liftRnf(f, m);
  }
};

// A full specialisation, since this tag fixes neither argument: key and value types are both
// deduced per call, and functions come in pairs, the one for keys first.
template <>
struct Eq2<::Data::HashMap::Internal::HashMapF2> {
  // Even the key types may differ between the maps, so `e1` has to compare a K1 with a K2.
  template <class E1, class E2, class K1, class V1, class K2, class V2>
  static bool liftEq2(E1&& e1, E2&& e2, const ::Data::HashMap::Internal::HashMap<K1, V1>& a,
                      const ::Data::HashMap::Internal::HashMap<K2, V2>& b) {
    return ::Data::HashMap::Internal::liftEq2(e1, e2, a, b);
  }
};
template <>
struct Ord2<::Data::HashMap::Internal::HashMapF2> {
  template <class C1, class C2, class K1, class V1, class K2, class V2>
  static Ordering liftCompare2(C1&& c1, C2&& c2, const ::Data::HashMap::Internal::HashMap<K1, V1>& a,
                               const ::Data::HashMap::Internal::HashMap<K2, V2>& b) {
    return ::Data::HashMap::Internal::liftCompare2(c1, c2, a, b);
  }
};
template <>
struct Show2<::Data::HashMap::Internal::HashMapF2> {
  // Of the four functions received, `sp1` and `sp2` go on and both list showers are ignored.
  template <class Sp1, class Sl1, class Sp2, class Sl2, class K, class V>
  static void liftShowsPrec2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out, int d,
                             const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    ::Data::HashMap::Internal::liftShowsPrec2(sp1, sp2, out, d, m);
  }
  template <class Sp1, class Sl1, class Sp2, class Sl2, class K, class V>
  static void liftShowList2(Sp1&& sp1, Sl1&&, Sp2&& sp2, Sl2&&, std::string& out,
                            const std::vector<::Data::HashMap::Internal::HashMap<K, V>>& ms) {
    ::Data::HashMap::Internal::liftShowList2(sp1, sp2, out, ms);
  }
};
template <>
struct Hashable2<::Data::HashMap::Internal::HashMapF2> {
  template <class H1, class H2, class K, class V>
  static std::int64_t liftHashWithSalt2(H1&& h1, H2&& h2, std::int64_t s,
                                        const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::liftHashWithSalt2(h1, h2, s, m);
  }
};
template <>
struct NFData2<::Data::HashMap::Internal::HashMapF2> {
  template <class F1, class F2, class K, class V>
  static Unit liftRnf2(F1&& f1, F2&& f2, const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    return ::Data::HashMap::Internal::liftRnf2(f1, f2, m);
  }
};
// Has to follow the `NFData2` specialisation above: its body names that instance with no
// dependence on K or V, so the specialisation must be declared before this use.
template <class K, class V>
struct NFData<::Data::HashMap::Internal::HashMap<K, V>> {
  static Unit rnf(const ::Data::HashMap::Internal::HashMap<K, V>& m) {
    // The plain instance is the two-argument one with the same reducer given twice, once for keys
    // and once for values. `detail` here is the platform's namespace, not the map's.
    return NFData2<::Data::HashMap::Internal::HashMapF2>::liftRnf2(detail::DeepRnf{}, detail::DeepRnf{}, m);
  }
};

}  // namespace platform
