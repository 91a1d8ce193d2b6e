// Control/Comonad/Trans/detail/Functions.hpp — what the store and traced
// transformers do to their stored functions: compose after, and apply
// position-wise (the function applicative's <*>).
//
// A function made from others (by fmap, <*>, extend, duplicate, censor, ...)
// keeps them in a shared node (`Kept`): copies share it, and a chain of a
// million such functions is released through platform::Node's work list,
// never by a destructor call per link on the stack. Running such a chain
// nests as deep as it was built.
#pragma once

#include <Control/Comonad/Comonad.hpp>

#include <platform/Classes.hpp>
#include <platform/Node.hpp>

#include <functional>
#include <type_traits>
#include <utility>

namespace Control::Comonad::Trans::detail {
/// A value held in a shared node, for the closures made from it.
template <class T>
class Kept {
 public:
  explicit Kept(T v) : c_(platform::makeRef<const Cell>(std::move(v))) {}
  const T& operator*() const noexcept { return c_->value; }

 private:
  using Cell = platform::ValueNode<T>;
  platform::Ref<const Cell> c_;
};
/// The stored function h, composed with g: s -> g (h s).
template <class S, class G, class A>
auto after(const G& g, const std::function<A(S)>& h) {
  using B = std::decay_t<std::invoke_result_t<const G&, const A&>>;
  return std::function<B(S)>([g, k = Kept(h)](S s) { return g((*k)(std::move(s))); });
}
/// The function applicative's <*>: s -> f s (g s).
template <class S, class F, class A>
auto applyAt(const std::function<F(S)>& f, const std::function<A(S)>& g) {
  using B = std::decay_t<std::invoke_result_t<const F&, const A&>>;
  return std::function<B(S)>([k = Kept(std::pair(f, g))](const S& s) { return (*k).first(s)((*k).second(s)); });
}
/// apF as a function of the first stored function: g -> applyAt(f, g).
template <class S, class A>
struct ApplyTo {
  template <class F>
  auto operator()(const std::function<F(S)>& f) const {
    return [f](const std::function<A(S)>& g) { return applyAt(f, g); };
  }
};
/// W's focus of the stored functions: a reference into a plain Identity
/// (no copy of the function), W's extract otherwise.
template <class W, class X>
decltype(auto) focus(const X& wf) {
  if constexpr (std::is_same_v<W, platform::IdentityF>)
    return (wf.runIdentity);
  else
    return Control::Comonad::Comonad<W>::extract(wf);
}
/// The argument type S of a stored function std::function<A(S)>.
template <class Fn>
struct StoredArg;
template <class A, class S>
struct StoredArg<std::function<A(S)>> {
  using type = S;
};
/// W's fmap of (g after) over the stored functions.
template <class W, class G, class X>
auto mapStored(G&& g, const X& wf) {
  return platform::Functor<W>::fmap([g = std::decay_t<G>(g)](const auto& h) { return after(g, h); }, wf);
}
/// W's fmap over the stored functions of the constant function of b.
template <class W, class B, class X>
auto constStored(const B& b, const X& wf) {
  using S = typename StoredArg<platform::ArgOf<X>>::type;
  return platform::Functor<W>::fmap([b](const auto&) { return std::function<B(S)>([b](const S&) { return b; }); }, wf);
}
/// The functions of ff applied position-wise to those of x through W's fmap
/// and the given zip (W's <*> or <@>).
template <class W, class Zip, class FF, class X>
auto zipStored(Zip&& zip, const FF& ff, const X& x) {
  using S = typename StoredArg<platform::ArgOf<X>>::type;
  using A = std::invoke_result_t<platform::ArgOf<X>, S>;
  return zip(platform::Functor<W>::fmap(ApplyTo<S, A>{}, ff), x);
}
}  // namespace Control::Comonad::Trans::detail
