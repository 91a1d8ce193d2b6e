// Language/Haskell/Quillet/Syntax/DataBinder.hpp — the reflective instance
// record of type-variable binders over any flag type.
//
// `TyVarBndr` takes its flag type as a parameter, so its record is built
// from the flag's record: the flag field travels with that record, the name
// with the `Name` record and the kind with the `Type` record. The records of
// the two flags the syntax tree uses are ready-made constants
// (`dataOf<TyVarBndrUnit>()`, `dataOf<TyVarBndrSpec>()`, declared in
// Syntax/Data.hpp); this header gives the record for every other flag type
// with a record of its own, and the building function itself:
//
//   namespace S = Language::Haskell::Quillet::Syntax;
//   using namespace platform::data;
//   const Data& d = dataOf<S::TyVarBndr<bool>>();         // built once
//   showTypeRep(d.typeRep(d));                            // "TyVarBndr Bool"
//   // a fresh record over a flag record of the caller's (kept alive by it)
//   std::shared_ptr<const Data> r = S::tyVarBndrData<bool>(dataOf<bool>());
//
// Every binder record shares one type descriptor and the two constructor
// descriptors `PlainTV` and `KindedTV`, whatever the flag; `dataCast1` gives
// the cast at the flag's record when asked for the type constructor
// `TyVarBndr`, and nothing otherwise.
//
// Thread-safety: records are immutable; `dataOf` builds each once, whichever
// threads ask; `tyVarBndrData` builds a new record on every call.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Data.hpp>

#include <any>
#include <memory>
#include <tuple>
#include <variant>
#include <vector>

namespace Language::Haskell::Quillet::Syntax {

namespace detail {
/// Binders of flag type F taken apart into their fields and built back.
template <class F>
struct BinderValues {
  static std::size_t ctorOf(const std::any& x) { return std::any_cast<const TyVarBndr<F>&>(x).ctor() - 1; }
  static std::vector<std::any> fieldsOf(const std::any& x) {
    return std::visit(
        [](const auto& p) {
          return std::apply([](const auto&... f) { return std::vector<std::any>{std::any(f)...}; }, p.fields());
        },
        std::any_cast<const TyVarBndr<F>&>(x).variant());
  }
  static std::any build(std::size_t ctor, std::vector<std::any>&& f) {
    const Name& n = std::any_cast<const Name&>(f[0]);
    const F& flag = std::any_cast<const F&>(f[1]);
    if (ctor == 0) return TyVarBndr<F>(PlainTV<F>{n, flag});
    return TyVarBndr<F>(KindedTV<F>{n, flag, std::any_cast<const Type&>(f[2])});
  }
  static constexpr BinderOps ops{&ctorOf, &fieldsOf, &build};
};
}  // namespace detail

/// A new binder record whose flag fields travel with `flag`, the record of
/// the flag type F; `flag` must outlive the record.
template <class F>
std::shared_ptr<const platform::data::Data> tyVarBndrData(const platform::data::Data& flag) {
  return detail::tyVarBndrRecord(flag, detail::BinderValues<F>::ops);
}

}  // namespace Language::Haskell::Quillet::Syntax

/// The binder record at any flag type with a record, built once.
template <platform::data::HasData F>
struct platform::data::DataOf<::Language::Haskell::Quillet::Syntax::TyVarBndr<F>> {
  static const Data& get() {
    // a constant: never freed, like the records it refers to
    static const auto* kept =
        new std::shared_ptr<const Data>(::Language::Haskell::Quillet::Syntax::tyVarBndrData<F>(dataOf<F>()));
    return **kept;
  }
};
