// A comonad instance giving extract alone. Its extend and duplicate would be
// the defaults, each defined through the other, so using either must stop
// the build. Compiled with GIVE_DUPLICATE the instance is complete and the
// file compiles, which shows that nothing else in it stops the build.
#include <Control/Comonad/Comonad.hpp>

namespace comonad_without_method {
template <class A>
struct Box {
  A value;
};
struct BoxF {
  template <class A>
  using ap = Box<A>;
};
}  // namespace comonad_without_method

template <class A>
struct platform::TyConOf<comonad_without_method::Box<A>> {
  using type = comonad_without_method::BoxF;
  using arg = A;
};
template <>
struct platform::Functor<comonad_without_method::BoxF> : platform::FunctorDefaults<comonad_without_method::BoxF> {
  template <class Fn, class A>
  static auto fmap(Fn&& f, const comonad_without_method::Box<A>& b) {
    return comonad_without_method::Box<std::decay_t<std::invoke_result_t<Fn&, const A&>>>{f(b.value)};
  }
};
template <>
struct Control::Comonad::Comonad<comonad_without_method::BoxF> : Control::Comonad::ComonadDefaults<comonad_without_method::BoxF> {
  template <class A>
  static A extract(const comonad_without_method::Box<A>& b) {
    return b.value;
  }
#ifdef GIVE_DUPLICATE
  template <class A>
  static comonad_without_method::Box<comonad_without_method::Box<A>> duplicate(const comonad_without_method::Box<A>& b) {
    return {b};
  }
#endif
};

int main() {
  const comonad_without_method::Box<int> b{1};
  const auto d = Control::Comonad::duplicate(b);
  const auto e = Control::Comonad::extend([](const comonad_without_method::Box<int>& w) { return w.value + 1; }, b);
  return d.value.value + e.value == 3 ? 0 : 1;
}
