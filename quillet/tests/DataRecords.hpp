// Helpers shared by the tests of the reflective records of the recursive
// syntax types: recording folds and unfolds, field-record look-ups, the
// shared index error and a few small values.
#pragma once

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Data.hpp>

#include <platform/Utf8.hpp>

#include <functional>
#include <string>

namespace quillet_data_test {

namespace S = Language::Haskell::Quillet::Syntax;
using namespace platform::data;

// z(C) for the constructor function, k(R,inner) for each step, R the type
// the field's record represents.
inline std::string rep(const Data& d) { return showTypeRep(d.typeRep(d)); }
// Starts the text with the constructor's own name, taken from the partial application before it
// has received a field.
inline const FoldZ recordZ = [](const Partial& p) { return std::any("z(" + platform::toUtf8(p.constr().name()) + ")"); };
// Wraps the new field around the text so far, so the last field ends up outermost: a constructor
// with fields Name, Type reads k(Type,k(Name,z(...))). The field's value is ignored.
inline const FoldK recordK = [](const Data& f, const std::any& acc, const std::any&) {
  return std::any("k(" + rep(f) + "," + std::any_cast<std::string>(acc) + ")");
};
// Writes the same text as recordK, without a value to look at, so folds and unfolds can be checked
// against one notation.
inline const UnfoldK recordUnK = [](const Data& f, const std::any& acc) {
  return std::any("k(" + rep(f) + "," + std::any_cast<std::string>(acc) + ")");
};
// Answers with the record's address, so tests compare identity rather than content. Casts must
// name const Data* exactly.
inline const GenericQ recordOf = [](const Data& f, const std::any&) { return std::any(&f); };

inline std::string unfoldWith(const Data& d, const Constr& c) {
  return std::any_cast<std::string>(d.gunfold(d, recordUnK, recordZ, c));
}
template <class T>
std::string unfold(std::int64_t index) {
  // The index alone matters here: the name "?" and the empty field list are fillers, which lets a
  // test ask for indices such as 0 or -1 that no real constructor has.
  return unfoldWith(dataOf<T>(), mkConstrTag(S::dataTypeOf(static_cast<const T*>(nullptr)), U"?", index, {},
                                             Fixity::Prefix));
}
template <class T>
std::string fold(const T& x) {
  const Data& d = dataOf<T>();
  return std::any_cast<std::string>(d.gfoldl(d, recordK, recordZ, std::any(x)));
}
template <class T>
inline const Data* fieldRecord(const T& x, std::int64_t i) {
  // Fields count from zero.
  const Data& d = dataOf<T>();
  return std::any_cast<const Data*>(d.gmapQi(d, i, recordOf, std::any(x)));
}

/// Two values of type T, held as `std::any`, are equal.
template <class T>
bool sameValue(const std::any& a, const std::any& b) {
  return std::any_cast<const T&>(a) == std::any_cast<const T&>(b);
}

// False when the call returns normally. An exception that is not a platform::Error passes through
// to the caller.
inline bool isIndexError(const std::function<void()>& call) {
  try {
    call();
  } catch (const platform::Error& e) {
    const platform::Error& shared = gmapQiIndexError();
    // The call site is tested for presence before its parts are read.
    return std::string(e.what()) == shared.what() && e.callSite() && e.callSite()->function == "fromJust" &&
           e.callSite()->package == "base" && e.callSite()->module == "Data.Data" && e.callSite()->line == 370 &&
           e.callSite()->column == 51 && e.callSite()->endColumn == 59;
  }
  return false;
}

// The two names must differ, since tests replace one by the other and look for the change.
inline const S::Name n = S::mkName(U"n");
inline const S::Name m = S::mkName(U"m");
// The values below are built from those above, so their order matters.
inline const S::Type t = S::ConT{n};
inline const S::Exp e = S::VarE{n};
inline const S::Pat p = S::VarP{n};
inline const S::Body body = S::NormalB{e};
inline const S::Clause clause{{p}, body, {}};
inline const S::Dec dec = S::SigD{n, t};
inline const S::Con con = S::NormalC{n, {}};
inline const S::Bang bang{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::SourceStrict};
inline const S::TyVarBndrUnit plain = S::PlainTV{n, platform::Unit{}};
inline const S::TyVarBndrSpec kindedSpec = S::KindedTV{n, S::Specificity::InferredSpec, S::Type(S::StarT{})};
inline const S::DerivClause deriv{S::DerivStrategy(S::StockStrategy{}), {t}};

}  // namespace quillet_data_test
