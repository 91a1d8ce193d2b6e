// Data/Semigroup/Bitraversable.hpp — the Bitraversable1 class with
// `bifoldMap1Default`, a non-empty two-argument fold through the traversal.
//
//   namespace B = Data::Semigroup::Bitraversable;
//   auto one = [](int x) { return std::vector<int>{x}; };
//   B::bifoldMap1Default(one, one, std::pair(1, 2));    // 1 2
//
// The images of u (first-position values) and v (second-position values)
// are joined with `<>` in the order of bitraverse1, through the Apply of
// `Const` over their semigroup.
//
// Thread-safety: all operations are pure.
#pragma once

#include <Data/Semigroup/Traversable/Class.hpp>

namespace Data::Semigroup::Bitraversable {

using Traversable::Class::bisequence1;
using Traversable::Class::bitraverse1;
using Traversable::Class::Bitraversable1;
using Traversable::Class::IsBitraversable1;

template <class U, class V, class X>
auto bifoldMap1Default(U&& u, V&& v, const X& x) {
  using A = typename platform::TyCon2Of<X>::first;
  using B = typename platform::TyCon2Of<X>::second;
  using M = std::decay_t<std::invoke_result_t<U&, const A&>>;
  static_assert(platform::IsSemigroup<M>, "bifoldMap1Default: the images need a semigroup");
  using C = platform::Const<M, platform::Unit>;
  auto r = Bitraversable1<platform::TyCon2<X>>::template bitraverse1<platform::ConstF<M>>(
      [&u](const A& a) { return C{u(a)}; }, [&v](const B& b) { return C{M(v(b))}; }, x);
  return r.getConst;
}

}  // namespace Data::Semigroup::Bitraversable
