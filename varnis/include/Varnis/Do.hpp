// Varnis/Do.hpp — the operations a do block is written with, bound to this
// library's classes instead of the platform's Monad and Applicative: a
// block written with them sequences through Bind and Apply and needs no
// unit, and its failed match is Plus's `zero`.
//
//   namespace Do = Varnis::Do;
//   Do::bind(std::optional<int>(4), [](int x) { return half(x); });    // >>=
//   Do::then(readHeader, readBody);                                    // >>  (needs Bind)
//   Do::keepRight(platform::ZipList<int>{...}, zs);                    // *>  (Apply is enough)
//   Do::fail<platform::MaybeF, int>("no parse");                       // Nothing
//
// | served language | here        | needs  | is                     |
// |-----------------|-------------|--------|------------------------|
// | `>>=`           | `bind`      | Bind   | Bind's `bind` (`>>-`)  |
// | `>>`            | `then`      | Bind   | Apply's `apRight` (`.>`) |
// | `<*>`           | `apply`     | Apply  | Apply's `ap` (`<.>`)   |
// | `*>`            | `keepRight` | Apply  | Apply's `apRight`      |
// | `<*`            | `keepLeft`  | Apply  | Apply's `apLeft` (`<.`) |
// | `fail`          | `fail`      | Plus   | Plus's `zero`          |
//
// Each is the class operation itself, with its arguments, result and
// evaluation. `then` and `keepRight` do the same, but `then` asks for a Bind
// instance, so a type with Apply alone can use `keepRight` and not `then`.
// `fail` never looks at its message (any type: a `platform::Lazy` text is
// never forced).
// Thread-safety: as the operations they stand for.
#pragma once

#include <Data/Functor/Bind/Class.hpp>
#include <Data/Functor/Plus.hpp>

#include <utility>

namespace Varnis::Do {

namespace C = Data::Functor::Bind::Class;
using platform::TyCon;

/// `>>=`.
template <class X, class K>
  requires C::IsBind<TyCon<X>>
auto bind(const X& m, K&& k) {
  return C::Bind<TyCon<X>>::bind(m, std::forward<K>(k));
}
/// `>>`: both effects, the second's results; only for a Bind.
template <class X, class Y>
  requires C::IsBind<TyCon<X>>
auto then(const X& a, const Y& b) {
  return C::Apply<TyCon<X>>::apRight(a, b);
}
/// `<*>`.
template <class FF, class X>
  requires C::IsApply<TyCon<X>>
auto apply(const FF& ff, const X& x) {
  return C::Apply<TyCon<X>>::ap(ff, x);
}
/// `*>`.
template <class X, class Y>
  requires C::IsApply<TyCon<X>>
auto keepRight(const X& a, const Y& b) {
  return C::Apply<TyCon<X>>::apRight(a, b);
}
/// `<*`.
template <class X, class Y>
  requires C::IsApply<TyCon<X>>
auto keepLeft(const X& a, const Y& b) {
  return C::Apply<TyCon<X>>::apLeft(a, b);
}

/// A failed match: Plus's `zero`. The message is never looked at.
template <class F, class A, class Message>
  requires Data::Functor::Plus::IsPlus<F>
platform::Ap<F, A> fail(const Message&) {
  return Data::Functor::Plus::Plus<F>::template zero<A>();
}

}  // namespace Varnis::Do
