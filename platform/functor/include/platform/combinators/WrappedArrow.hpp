// platform/combinators/WrappedArrow.hpp — an arrow with a fixed input type
// B, seen as an applicative in its output: mapping composes `arr f` after
// the arrow; combining runs both arrows on the same input (`fanout`) and
// joins their outputs.
//
//   using namespace platform;
//   using W = WrappedArrow<FunctionA, int, int>;
//   W twice{std::function<int(int)>([](int x) { return x * 2; })};
//   W succ{std::function<int(int)>([](int x) { return x + 1; })};
//   liftA2([](int a, int b) { return a * 100 + b; }, twice, succ).unwrapArrow(5);   // 1006
//
// Alternative comes from ArrowZero and ArrowPlus (`zeroArrow`, `plusA`).
// The wrapper has its payload's layout. Thread-safety: as the arrow's values.
#pragma once

#include <platform/Arrow.hpp>

namespace platform {

template <class Arr, class B, class C>
struct WrappedArrow {
  Ap2<Arr, B, C> unwrapArrow;
};
template <class Arr, class B>
struct WrappedArrowF {
  template <class C>
  using ap = WrappedArrow<Arr, B, C>;
};
template <class Arr, class B, class C>
struct TyConOf<WrappedArrow<Arr, B, C>> {
  using type = WrappedArrowF<Arr, B>;
  using arg = C;
};

template <class Arr, class B>
struct Functor<WrappedArrowF<Arr, B>, std::enable_if_t<IsArrow<Arr>>> : FunctorDefaults<WrappedArrowF<Arr, B>> {
  template <class Fn, class C>
  static auto fmap(Fn&& f, const WrappedArrow<Arr, B, C>& x) {
    using D = std::decay_t<std::invoke_result_t<Fn&, const C&>>;
    auto after = Arrow<Arr>::arr(std::function<D(C)>([f = std::decay_t<Fn>(f)](C c) { return D(f(c)); }));
    return WrappedArrow<Arr, B, D>{Category<Arr>::compose(after, x.unwrapArrow)};
  }
};
template <class Arr, class B>
struct Applicative<WrappedArrowF<Arr, B>, std::enable_if_t<IsArrow<Arr>>> : ApplicativeDefaults<WrappedArrowF<Arr, B>> {
  template <class C>
  static WrappedArrow<Arr, B, C> pure(C c) {
    return {Arrow<Arr>::arr(std::function<C(B)>([c = std::move(c)](B) { return c; }))};
  }
  /// Both arrows on the same input, then f of the two outputs.
  template <class Fn, class C, class C2>
  static auto liftA2(Fn&& f, const WrappedArrow<Arr, B, C>& x, const WrappedArrow<Arr, B, C2>& y) {
    using D = std::decay_t<std::invoke_result_t<Fn&, const C&, const C2&>>;
    auto join = Arrow<Arr>::arr(std::function<D(std::pair<C, C2>)>(
        [f = std::decay_t<Fn>(f)](std::pair<C, C2> p) { return D(f(p.first, p.second)); }));
    return WrappedArrow<Arr, B, D>{Category<Arr>::compose(join, Arrow<Arr>::fanout(x.unwrapArrow, y.unwrapArrow))};
  }
};
template <class Arr, class B>
struct Alternative<WrappedArrowF<Arr, B>, std::enable_if_t<IsArrowPlus<Arr>>> {
  template <class C>
  static WrappedArrow<Arr, B, C> empty() {
    return {ArrowZero<Arr>::template zeroArrow<B, C>()};
  }
  template <class C>
  static WrappedArrow<Arr, B, C> alt(const WrappedArrow<Arr, B, C>& a, const WrappedArrow<Arr, B, C>& b) {
    return {ArrowPlus<Arr>::plusA(a.unwrapArrow, b.unwrapArrow)};
  }
};

}  // namespace platform
