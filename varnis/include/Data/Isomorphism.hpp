// Data/Isomorphism.hpp — an arrow paired with one in the other direction.
//
//   namespace I = Data::Isomorphism;
//   using Fn = std::function<int(int)>;
//   I::Iso<platform::FunctionA, int, int> shift{Fn([](int x) { return x + 1; }), Fn([](int x) { return x - 1; })};
//   I::embed(Data::Groupoid::inv(shift))(5);              // 4
//
// `Iso<K, A, B>` holds `embed` (K<A, B>) and `project` (K<B, A>). Over a
// Semigroupoid K it is a Semigroupoid (embeds composed one way, projects the
// other) and a Groupoid (`inv` exchanges the two); over a Category K, a
// Category (tag `IsoA<K>`).
// Thread-safety: arrows are immutable values.
#pragma once

#include <Data/Groupoid.hpp>

namespace Data::Isomorphism {

template <class K, class A, class B>
struct Iso {
  platform::Ap2<K, A, B> embed;
  platform::Ap2<K, B, A> project;
};
template <class K>
struct IsoA {
  template <class A, class B>
  using ap2 = Iso<K, A, B>;
};

template <class K, class A, class B>
const platform::Ap2<K, A, B>& embed(const Iso<K, A, B>& x) {
  return x.embed;
}
template <class K, class A, class B>
const platform::Ap2<K, B, A>& project(const Iso<K, A, B>& x) {
  return x.project;
}

}  // namespace Data::Isomorphism

namespace platform {
template <class K, class A, class B>
struct TyCon2Of<Data::Isomorphism::Iso<K, A, B>> {
  using type = Data::Isomorphism::IsoA<K>;
  using first = A;
  using second = B;
};
template <class K>
struct Category<Data::Isomorphism::IsoA<K>, std::enable_if_t<IsCategory<K>>> {
  template <class A>
  static Data::Isomorphism::Iso<K, A, A> id() {
    return {Category<K>::template id<A>(), Category<K>::template id<A>()};
  }
  template <class A, class B, class C>
  static Data::Isomorphism::Iso<K, A, C> compose(const Data::Isomorphism::Iso<K, B, C>& f,
                                                 const Data::Isomorphism::Iso<K, A, B>& g) {
    return {Category<K>::compose(f.embed, g.embed), Category<K>::compose(g.project, f.project)};
  }
};
}  // namespace platform

namespace Data::Semigroupoid {
/// f's embed after g's; g's project after f's.
template <class K>
struct Semigroupoid<Isomorphism::IsoA<K>, std::enable_if_t<IsSemigroupoid<K>>> {
  template <class A, class B, class C>
  static Isomorphism::Iso<K, A, C> o(const Isomorphism::Iso<K, B, C>& f, const Isomorphism::Iso<K, A, B>& g) {
    return {Semigroupoid<K>::o(f.embed, g.embed), Semigroupoid<K>::o(g.project, f.project)};
  }
};
}  // namespace Data::Semigroupoid

namespace Data::Groupoid {
/// The two arrows exchanged.
template <class K>
struct Groupoid<Isomorphism::IsoA<K>, std::enable_if_t<Semigroupoid::IsSemigroupoid<K>>> {
  template <class A, class B>
  static Isomorphism::Iso<K, B, A> inv(const Isomorphism::Iso<K, A, B>& x) {
    return {x.project, x.embed};
  }
};
}  // namespace Data::Groupoid
