// Language/Haskell/Quillet/Datatype/TyVarBndr.hpp — building, taking apart,
// mapping and traversing the type-variable binders of the syntax tree
// (`PlainTV` name flag, `KindedTV` name flag kind) over any flag type, so
// that no other code matches on the two forms itself.
//
//   namespace B = Language::Haskell::Quillet::Datatype::TyVarBndr;
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::TyVarBndrSpec b = B::kindedTVSpecified(a, S::Type(S::StarT{}));
//   B::tvName(b);                                     // a
//   B::tvKind(B::plainTVFlag(a, platform::unit));     // StarT: a plain binder's kind
//   S::TyVarBndrUnit u = B::mapTVFlag([](S::Specificity) { return platform::unit; }, b);
//   // effects in the order name, flag, kind, over any applicative of the class framework:
//   std::optional<S::TyVarBndrSpec> r = B::traverseTV<platform::MaybeF>(onName, onFlag, onKind, b);
//
// The traversals take the applicative (or monad) as a tag of the class
// framework (platform/Classes.hpp): `traverseTV` uses its `liftA2` and
// `apply`, `traverseTVName` and `traverseTVFlag` its `fmap`,
// `traverseTVKind` its `fmap` and `pure`; the monadic maps `mapMTV*` use
// `bind` and `pure`. A plain binder has no kind: the kind function or
// action is never called on it, and an operation that leaves a binder
// untouched gives back the binder it was given (sharing its node).
//
// Thread-safety: pure functions over immutable values; a traversal's effects
// are those of the actions passed in.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Classes.hpp>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Language::Haskell::Quillet::Datatype::TyVarBndr {

// ---- constructors -------------------------------------------------------------------

template <class Flag>
Syntax::TyVarBndr<Flag> plainTVFlag(Syntax::Name name, Flag flag) {
  return Syntax::PlainTV<Flag>{std::move(name), std::move(flag)};
}
inline Syntax::TyVarBndrSpec plainTVInferred(Syntax::Name name) {
  return plainTVFlag(std::move(name), Syntax::Specificity::InferredSpec);
}
inline Syntax::TyVarBndrSpec plainTVSpecified(Syntax::Name name) {
  return plainTVFlag(std::move(name), Syntax::Specificity::SpecifiedSpec);
}
template <class Flag>
Syntax::TyVarBndr<Flag> kindedTVFlag(Syntax::Name name, Flag flag, Syntax::Type kind) {
  return Syntax::KindedTV<Flag>{std::move(name), std::move(flag), std::move(kind)};
}
inline Syntax::TyVarBndrSpec kindedTVInferred(Syntax::Name name, Syntax::Type kind) {
  return kindedTVFlag(std::move(name), Syntax::Specificity::InferredSpec, std::move(kind));
}
inline Syntax::TyVarBndrSpec kindedTVSpecified(Syntax::Name name, Syntax::Type kind) {
  return kindedTVFlag(std::move(name), Syntax::Specificity::SpecifiedSpec, std::move(kind));
}

// ---- eliminator and selectors ----------------------------------------------------------

/// `plain(name)` for a `PlainTV`, `kinded(name, kind)` for a `KindedTV`; the
/// flag is not passed on.
template <class Flag, class Plain, class Kinded>
auto elimTV(Plain&& plain, Kinded&& kinded, const Syntax::TyVarBndr<Flag>& b)
    -> std::invoke_result_t<Plain&, const Syntax::Name&> {
  if (const auto* p = b.template as<Syntax::PlainTV<Flag>>()) return plain(p->name);
  const auto* k = b.template as<Syntax::KindedTV<Flag>>();
  return kinded(k->name, k->kind);
}

template <class Flag>
const Syntax::Name& tvName(const Syntax::TyVarBndr<Flag>& b) {
  if (const auto* p = b.template as<Syntax::PlainTV<Flag>>()) return p->name;
  return b.template as<Syntax::KindedTV<Flag>>()->name;
}
/// The kind of a `KindedTV`; `StarT` for a `PlainTV`.
template <class Flag>
Syntax::Type tvKind(const Syntax::TyVarBndr<Flag>& b) {
  if (const auto* k = b.template as<Syntax::KindedTV<Flag>>()) return k->kind;
  return Syntax::StarT{};
}

// ---- pure maps ------------------------------------------------------------------------------

/// The same form with the name and flag mapped and, for a `KindedTV`, the
/// kind; the flag function may change the flag type.
template <class Flag, class FN, class FF, class FK>
auto mapTV(FN&& onName, FF&& onFlag, FK&& onKind, const Syntax::TyVarBndr<Flag>& b)
    -> Syntax::TyVarBndr<std::decay_t<std::invoke_result_t<FF&, const Flag&>>> {
  using New = std::decay_t<std::invoke_result_t<FF&, const Flag&>>;
  if (const auto* p = b.template as<Syntax::PlainTV<Flag>>()) return Syntax::PlainTV<New>{onName(p->name), onFlag(p->flag)};
  const auto* k = b.template as<Syntax::KindedTV<Flag>>();
  return Syntax::KindedTV<New>{onName(k->name), onFlag(k->flag), onKind(k->kind)};
}
template <class Flag, class FN>
Syntax::TyVarBndr<Flag> mapTVName(FN&& onName, const Syntax::TyVarBndr<Flag>& b) {
  if (const auto* p = b.template as<Syntax::PlainTV<Flag>>()) return Syntax::PlainTV<Flag>{onName(p->name), p->flag};
  const auto* k = b.template as<Syntax::KindedTV<Flag>>();
  return Syntax::KindedTV<Flag>{onName(k->name), k->flag, k->kind};
}
/// The flag map of the binder's functor instance; name and kind kept.
template <class Flag, class FF>
auto mapTVFlag(FF&& onFlag, const Syntax::TyVarBndr<Flag>& b) {
  return Syntax::fmap(std::forward<FF>(onFlag), b);
}
/// A `KindedTV` with its kind mapped; a `PlainTV` given back unchanged.
template <class Flag, class FK>
Syntax::TyVarBndr<Flag> mapTVKind(FK&& onKind, const Syntax::TyVarBndr<Flag>& b) {
  const auto* k = b.template as<Syntax::KindedTV<Flag>>();
  if (!k) return b;
  return Syntax::KindedTV<Flag>{k->name, k->flag, onKind(k->kind)};
}
/// Every binder with its flag replaced, in order.
template <class New, class Flag>
std::vector<Syntax::TyVarBndr<New>> changeTVFlags(const New& flag, const std::vector<Syntax::TyVarBndr<Flag>>& bs) {
  std::vector<Syntax::TyVarBndr<New>> out;
  out.reserve(bs.size());
  for (const auto& b : bs) out.push_back(Syntax::replaceFlag(flag, b));
  return out;
}

// ---- effectful traversals over an applicative tag ---------------------------------------------

namespace detail {
template <class F, class Act, class X>
using ResultArg = platform::ArgOf<std::invoke_result_t<Act&, const X&>>;
template <class Flag>
const Flag& flagOf(const Syntax::TyVarBndr<Flag>& b) {
  if (const auto* p = b.template as<Syntax::PlainTV<Flag>>()) return p->flag;
  return b.template as<Syntax::KindedTV<Flag>>()->flag;
}
}  // namespace detail

/// Effects in the order name, flag, kind (no kind action on a `PlainTV`):
/// `liftA2` of the constructor over the name and flag actions, then, for a
/// `KindedTV`, `apply` of that to the kind action.
template <class F, class Flag, class FN, class FF, class FK>
auto traverseTV(FN&& onName, FF&& onFlag, FK&& onKind, const Syntax::TyVarBndr<Flag>& b)
    -> platform::Ap<F, Syntax::TyVarBndr<detail::ResultArg<F, FF, Flag>>> {
  using New = detail::ResultArg<F, FF, Flag>;
  using A = platform::Applicative<F>;
  if (const auto* p = b.template as<Syntax::PlainTV<Flag>>())
    return A::liftA2([](const Syntax::Name& n, const New& f) { return Syntax::TyVarBndr<New>(Syntax::PlainTV<New>{n, f}); },
                     onName(p->name), onFlag(p->flag));
  const auto* k = b.template as<Syntax::KindedTV<Flag>>();
  auto waiting = A::liftA2(
      [](const Syntax::Name& n, const New& f) {
        return std::function<Syntax::TyVarBndr<New>(const Syntax::Type&)>(
            [n, f](const Syntax::Type& kind) { return Syntax::TyVarBndr<New>(Syntax::KindedTV<New>{n, f, kind}); });
      },
      onName(k->name), onFlag(k->flag));
  return A::apply(waiting, onKind(k->kind));
}
/// `fmap` of the rebuilding over the name action.
template <class F, class Flag, class FN>
platform::Ap<F, Syntax::TyVarBndr<Flag>> traverseTVName(FN&& onName, const Syntax::TyVarBndr<Flag>& b) {
  return platform::Functor<F>::fmap([b](const Syntax::Name& n) { return mapTVName([&n](const Syntax::Name&) { return n; }, b); },
                                    onName(tvName(b)));
}
/// `fmap` of the rebuilding over the flag action.
template <class F, class Flag, class FF>
auto traverseTVFlag(FF&& onFlag, const Syntax::TyVarBndr<Flag>& b)
    -> platform::Ap<F, Syntax::TyVarBndr<detail::ResultArg<F, FF, Flag>>> {
  using New = detail::ResultArg<F, FF, Flag>;
  return platform::Functor<F>::fmap(
      [b](const New& f) { return mapTVFlag([&f](const Flag&) { return f; }, b); }, onFlag(detail::flagOf(b)));
}
/// `pure` of a `PlainTV` (the action is not run); for a `KindedTV`, `fmap`
/// of the rebuilding over the kind action.
template <class F, class Flag, class FK>
platform::Ap<F, Syntax::TyVarBndr<Flag>> traverseTVKind(FK&& onKind, const Syntax::TyVarBndr<Flag>& b) {
  const auto* k = b.template as<Syntax::KindedTV<Flag>>();
  if (!k) return platform::Applicative<F>::pure(b);
  return platform::Functor<F>::fmap(
      [n = k->name, f = k->flag](const Syntax::Type& kind) { return Syntax::TyVarBndr<Flag>(Syntax::KindedTV<Flag>{n, f, kind}); },
      onKind(k->kind));
}

// ---- monadic maps over a monad tag ---------------------------------------------------------------

/// Binds the name action, then the flag action, then (for a `KindedTV`) the
/// kind action, and returns the rebuilt binder.
template <class M, class Flag, class FN, class FF, class FK>
auto mapMTV(FN onName, FF onFlag, FK onKind, const Syntax::TyVarBndr<Flag>& b)
    -> platform::Ap<M, Syntax::TyVarBndr<detail::ResultArg<M, FF, Flag>>> {
  using New = detail::ResultArg<M, FF, Flag>;
  using R = platform::Ap<M, Syntax::TyVarBndr<New>>;
  return platform::Monad<M>::bind(onName(tvName(b)), [=](const Syntax::Name& n) -> R {
    return platform::Monad<M>::bind(onFlag(detail::flagOf(b)), [=](const New& f) -> R {
      const auto* k = b.template as<Syntax::KindedTV<Flag>>();
      if (!k) return platform::Applicative<M>::pure(Syntax::TyVarBndr<New>(Syntax::PlainTV<New>{n, f}));
      return platform::Monad<M>::bind(onKind(k->kind), [=](const Syntax::Type& kind) -> R {
        return platform::Applicative<M>::pure(Syntax::TyVarBndr<New>(Syntax::KindedTV<New>{n, f, kind}));
      });
    });
  });
}
template <class M, class Flag, class FN>
platform::Ap<M, Syntax::TyVarBndr<Flag>> mapMTVName(FN onName, const Syntax::TyVarBndr<Flag>& b) {
  return platform::Monad<M>::bind(onName(tvName(b)), [b](const Syntax::Name& n) {
    return platform::Applicative<M>::pure(mapTVName([&n](const Syntax::Name&) { return n; }, b));
  });
}
template <class M, class Flag, class FF>
auto mapMTVFlag(FF onFlag, const Syntax::TyVarBndr<Flag>& b)
    -> platform::Ap<M, Syntax::TyVarBndr<detail::ResultArg<M, FF, Flag>>> {
  using New = detail::ResultArg<M, FF, Flag>;
  return platform::Monad<M>::bind(onFlag(detail::flagOf(b)), [b](const New& f) {
    return platform::Applicative<M>::pure(mapTVFlag([&f](const Flag&) { return f; }, b));
  });
}
/// `pure` of a `PlainTV` (the action is not run); for a `KindedTV`, one bind
/// of the kind action.
template <class M, class Flag, class FK>
platform::Ap<M, Syntax::TyVarBndr<Flag>> mapMTVKind(FK onKind, const Syntax::TyVarBndr<Flag>& b) {
  const auto* k = b.template as<Syntax::KindedTV<Flag>>();
  if (!k) return platform::Applicative<M>::pure(b);
  return platform::Monad<M>::bind(onKind(k->kind), [n = k->name, f = k->flag](const Syntax::Type& kind) {
    return platform::Applicative<M>::pure(Syntax::TyVarBndr<Flag>(Syntax::KindedTV<Flag>{n, f, kind}));
  });
}

}  // namespace Language::Haskell::Quillet::Datatype::TyVarBndr
