// Language/Haskell/Quillet/Syntax/LiftData.hpp — lifting any value that has
// a reflective description (platform/Reflect.hpp), without a `Lift` instance.
//
// The walk goes constructor by constructor: integers, rationals and
// characters become literals; an algebraic constructor becomes its head
// applied to its fields, each walked in turn. The head's name comes from
// the constructor's name text: "(:)" and "[]" are the built-in list
// constructors, a text starting with "(" a unit or tuple constructor, a
// text starting like a variable (an operator character other than ':',
// '_', or a lower-case or other letter) a variable of the type's module, and
// anything else a data constructor of that module.
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::Exp e = S::runQIO(S::liftData(std::optional<char32_t>(U'x')));
//   // AppE (ConE Tolvane.Maybe.Just) (LitE (CharL 'x'))
//
// `dataToExpQ` and `dataToPatQ` take an override, a generic function that
// may answer for any value inside (it is asked first, at every depth) with
// `std::optional<Q<Exp>>` / `std::optional<Q<Pat>>`.
//
// Errors: a head that is no data constructor or variable throws
// platform::Error "Can't construct an expression from name <name>"; a
// pattern head that is no data constructor, "Can't construct a pattern from
// name <name>" — both when the computation runs.
//
// Thread-safety: pure functions returning immutable computations.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Q.hpp>

#include <platform/Reflect.hpp>

#include <optional>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

/// The head name of an algebraic constructor of a type.
QUILLET_API Name constrHeadName(const std::u32string& text, const platform::reflect::TyCon& tycon);

namespace detail {
QUILLET_API Q<Exp> expHead(const Name& n);
QUILLET_API Q<Exp> expApply(Q<Exp> head, std::vector<Q<Exp>> args);
QUILLET_API Q<Pat> patApply(const Name& n, std::vector<Q<Pat>> args);
}  // namespace detail

/// The traversal: the override first; then literals through mkLit and
/// algebraic constructors through appCon(mkCon(head), fields).
template <class R, platform::reflect::Reflective T, class MkCon, class MkLit, class AppCon, class Override>
R dataToQa(const MkCon& mkCon, const MkLit& mkLit, const AppCon& appCon, const Override& override_, const T& v) {
  using platform::reflect::ConstrRep;
  if (std::optional<R> r = override_(v)) return std::move(*r);
  platform::reflect::Constr c = platform::reflect::toConstr(v);
  switch (c.rep) {
    case ConstrRep::Integer: return mkLit(Lit(IntegerL{std::move(c.integer)}));
    case ConstrRep::Fractional: return mkLit(Lit(RationalL{std::move(c.fractional)}));
    case ConstrRep::Character: return mkLit(Lit(CharL{c.character}));
    case ConstrRep::Algebraic: break;
  }
  Name head = constrHeadName(c.name, platform::reflect::Data<T>::typeRepTyCon());
  std::vector<R> args = platform::reflect::gmapQ<R>(
      v, [&](const auto& field) { return dataToQa<R>(mkCon, mkLit, appCon, override_, field); });
  return appCon(mkCon(head), std::move(args));
}

template <platform::reflect::Reflective T, class Override>
Q<Exp> dataToExpQ(const Override& override_, const T& v) {
  return dataToQa<Q<Exp>>([](const Name& n) { return detail::expHead(n); },
                          [](Lit l) { return pure(Exp(LitE{std::move(l)})); },
                          [](Q<Exp> head, std::vector<Q<Exp>> args) { return detail::expApply(std::move(head), std::move(args)); },
                          override_, v);
}

template <platform::reflect::Reflective T>
Q<Exp> liftData(const T& v) {
  return dataToExpQ([](const auto&) { return std::optional<Q<Exp>>(); }, v);
}

template <platform::reflect::Reflective T, class Override>
Q<Pat> dataToPatQ(const Override& override_, const T& v) {
  return dataToQa<Q<Pat>>([](const Name& n) { return n; },
                          [](Lit l) { return pure(Pat(LitP{std::move(l)})); },
                          [](const Name& n, std::vector<Q<Pat>> args) { return detail::patApply(n, std::move(args)); },
                          override_, v);
}

}  // namespace Language::Haskell::Quillet::Syntax
