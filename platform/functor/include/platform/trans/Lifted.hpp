// platform/trans/Lifted.hpp — the lifted equality, order and text (Eq1,
// Ord1, Show1) of the transformers that wrap an inner action: MaybeT,
// ListT, ExceptT and ErrorT. Each is the inner monad's lifted operation
// over the payload's own (optional values, lists, Either); the text is the constructor
// name applied to the inner value, as `MaybeT (Just (Just 1))`.
// (IdentityT's come with its header.)
//
//   platform::eq1(platform::MaybeT<platform::ListF, int>{{1}}, platform::MaybeT<platform::ListF, int>{{1}});   // true
//
// Thread-safety: all functions are pure.
#pragma once

#include <platform/Lifted.hpp>
#include <platform/trans/ExceptT.hpp>
#include <platform/trans/ErrorT.hpp>
#include <platform/trans/ListT.hpp>
#include <platform/trans/MaybeT.hpp>

namespace platform {

namespace detail {
/// The inner value of each wrapping transformer, its payload's tag and its name.
template <class T>
struct InnerOf;
template <class M>
struct InnerOf<MaybeTF<M>> {
  using Outer = M;
  using Payload = MaybeF;
  static constexpr const char* name = "MaybeT";
  template <class A>
  static const auto& inner(const MaybeT<M, A>& x) {
    return x.runMaybeT;
  }
};
template <class M>
struct InnerOf<ListTF<M>> {
  using Outer = M;
  using Payload = ListF;
  static constexpr const char* name = "ListT";
  template <class A>
  static const auto& inner(const ListT<M, A>& x) {
    return x.runListT;
  }
};
template <class Kind, class E, class M>
struct InnerOf<EitherTF<Kind, E, M>> {
  using Outer = M;
  using Payload = EitherF<E>;
  static constexpr const char* name = Kind::name;
  template <class A>
  static const auto& inner(const EitherT<Kind, E, M, A>& x) {
    return x.run;
  }
};
template <class T>
concept WrapsInnerAction = requires { InnerOf<T>::name; };
}  // namespace detail

template <class T>
struct Eq1<T, std::enable_if_t<detail::WrapsInnerAction<T> && IsEq1<typename detail::InnerOf<T>::Outer> &&
                               IsEq1<typename detail::InnerOf<T>::Payload>>> {
  template <class Eq, class X, class Y>
  static bool liftEq(Eq&& eq, const X& x, const Y& y) {
    using I = detail::InnerOf<T>;
    return Eq1<typename I::Outer>::liftEq(
        [&eq](const auto& a, const auto& b) { return Eq1<typename I::Payload>::liftEq(eq, a, b); }, I::inner(x),
        I::inner(y));
  }
};
template <class T>
struct Ord1<T, std::enable_if_t<detail::WrapsInnerAction<T> && IsOrd1<typename detail::InnerOf<T>::Outer> &&
                                IsOrd1<typename detail::InnerOf<T>::Payload>>> {
  template <class Cmp, class X, class Y>
  static Ordering liftCompare(Cmp&& cmp, const X& x, const Y& y) {
    using I = detail::InnerOf<T>;
    return Ord1<typename I::Outer>::liftCompare(
        [&cmp](const auto& a, const auto& b) { return Ord1<typename I::Payload>::liftCompare(cmp, a, b); }, I::inner(x),
        I::inner(y));
  }
};
template <class T>
struct Show1<T, std::enable_if_t<detail::WrapsInnerAction<T> && IsShow1<typename detail::InnerOf<T>::Outer> &&
                                 IsShow1<typename detail::InnerOf<T>::Payload>>> : Show1Defaults<T> {
  template <class Sp, class Sl, class X>
  static void liftShowsPrec(Sp&& sp, Sl&& sl, std::string& out, int d, const X& x) {
    using I = detail::InnerOf<T>;
    using P = typename I::Payload;
    auto spP = [&](std::string& o, int p, const auto& v) { Show1<P>::liftShowsPrec(sp, sl, o, p, v); };
    auto slP = [&](std::string& o, const auto& vs) { Show1<P>::liftShowList(sp, sl, o, vs); };
    showsUnaryWith([&](std::string& o, int p, const auto& m) { Show1<typename I::Outer>::liftShowsPrec(spP, slP, o, p, m); },
                   I::name, out, d, I::inner(x));
  }
};

}  // namespace platform
