// Data/Semigroupoid/Dual.hpp — the arrows of a semigroupoid reversed (not the
// monoid wrapper platform::Dual).
//
//   namespace D = Data::Semigroupoid::Dual;
//   D::Dual<platform::FunctionA, int, int> inc{[](int x) { return x + 1; }}, dbl{[](int x) { return x * 2; }};
//   Data::Semigroupoid::o(inc, dbl).getDual(5);          // 12: dbl after inc
//
// A `Dual<K, A, B>` holds an arrow K<B, A>. Its Semigroupoid composes the
// held arrows the other way round (`o (Dual f) (Dual g)` is `Dual (g o f)`),
// its Category and Groupoid are those of K likewise reversed (tag
// `DualA<K>`).
// Thread-safety: arrows are immutable values.
#pragma once

#include <Data/Groupoid.hpp>

namespace Data::Semigroupoid::Dual {

template <class K, class A, class B>
struct Dual {
  platform::Ap2<K, B, A> getDual;
};
template <class K>
struct DualA {
  template <class A, class B>
  using ap2 = Dual<K, A, B>;
};

}  // namespace Data::Semigroupoid::Dual

namespace platform {
template <class K, class A, class B>
struct TyCon2Of<Data::Semigroupoid::Dual::Dual<K, A, B>> {
  using type = Data::Semigroupoid::Dual::DualA<K>;
  using first = A;
  using second = B;
};
template <class K>
struct Category<Data::Semigroupoid::Dual::DualA<K>, std::enable_if_t<IsCategory<K>>> {
  template <class A>
  static Data::Semigroupoid::Dual::Dual<K, A, A> id() {
    return {Category<K>::template id<A>()};
  }
  template <class A, class B, class C>
  static Data::Semigroupoid::Dual::Dual<K, A, C> compose(const Data::Semigroupoid::Dual::Dual<K, B, C>& f,
                                                         const Data::Semigroupoid::Dual::Dual<K, A, B>& g) {
    return {Category<K>::compose(g.getDual, f.getDual)};
  }
};
}  // namespace platform

namespace Data::Semigroupoid {
/// K's o on g's arrow, then f's: the arguments exchanged.
template <class K>
struct Semigroupoid<Dual::DualA<K>, std::enable_if_t<IsSemigroupoid<K>>> {
  template <class A, class B, class C>
  static Dual::Dual<K, A, C> o(const Dual::Dual<K, B, C>& f, const Dual::Dual<K, A, B>& g) {
    return {Semigroupoid<K>::o(g.getDual, f.getDual)};
  }
};
}  // namespace Data::Semigroupoid

namespace Data::Groupoid {
template <class K>
struct Groupoid<Semigroupoid::Dual::DualA<K>, std::enable_if_t<IsGroupoid<K>>> {
  template <class A, class B>
  static Semigroupoid::Dual::Dual<K, B, A> inv(const Semigroupoid::Dual::Dual<K, A, B>& x) {
    return {Groupoid<K>::inv(x.getDual)};
  }
};
}  // namespace Data::Groupoid
