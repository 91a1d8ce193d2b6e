// Data/Bifunctor/Conventions.hpp — what every wrapper type of this library
// shares: its text entry (datatype, module, constructor and field names,
// newtype or data), the derived and lifted writers and readers of the record
// form "C {f = x}" and the prefix form "C x y", and the type records of its
// types and promoted constructors with this library's package key.
//
//   namespace C = Data::Bifunctor::Conventions;
//   const C::WrapperInfo& flip = C::wrapperInfo(C::Wrapper::Flip);   // "Flip", "runFlip"
//   std::string out;
//   C::showsRecord(platform::ShowsPrecOf<int>{}, flip, out, 11, 3);  // "(Flip {runFlip = 3})"
//   C::readsRecord<Box>(platform::ReadsPrecOf<int>{}, flip, make, 11, at);  // bare text accepted at 11
//
// The derived reader of the record form takes the text bare up to surrounding
// precedence 11 (the lifted one up to 10, as the platform's `readsRecordWith`);
// every form accepts any number of enclosing parentheses.
//
// Thread-safety: the tables are immutable; all functions are pure.
#pragma once

#include <platform/Lifted.hpp>

#include <pennick/export.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace Data::Bifunctor::Conventions {

/// The package key written in generic metadata and type records.
PENNICK_API const std::string& packageKey();

/// The wrapper types, in the order of their table.
enum class Wrapper { Biap, Biff, Clown, Fix, Flip, Join, Joker, Product, Sum, Tannen, WrappedBifunctor };

/// A wrapper's text entry and generic metadata. `constructors` holds one name
/// (two for Sum: "L2", "R2"); `field` is empty for the data wrappers.
struct WrapperInfo {
  std::string_view datatype;
  std::string_view module;
  std::string_view constructors[2];
  std::string_view field;
  bool newtype;  // also: record form; clear for Product and Sum (prefix form)
};
PENNICK_API const WrapperInfo& wrapperInfo(Wrapper w);

/// A run-time type record: name (a promoted constructor with a leading
/// apostrophe), module and package key.
struct TypeRecord {
  std::string name;
  std::string module;
  std::string package;
  friend bool operator==(const TypeRecord&, const TypeRecord&) = default;
};
PENNICK_API TypeRecord typeRecord(Wrapper w);
/// The record of constructor i of w promoted to the type level ("'Biap").
PENNICK_API TypeRecord promotedRecord(Wrapper w, int i = 0);

// ---- writers ---------------------------------------------------------------------------------------

/// The record form, the field by sp at precedence 0; parentheses when d >= 11.
/// Serves the derived Show (sp the field's showsPrec) and the lifted ones.
template <class Sp, class A>
void showsRecord(Sp&& sp, const WrapperInfo& w, std::string& out, int d, const A& x) {
  platform::showsRecordWith(sp, w.constructors[0], w.field, out, d, x);
}
/// The prefix form with two fields, each at precedence 11 (Product's "Pair x y").
template <class Sp1, class Sp2, class A, class B>
void showsPrefix2(Sp1&& sp1, Sp2&& sp2, std::string_view con, std::string& out, int d, const A& x, const B& y) {
  platform::showsBinaryWith(sp1, sp2, con, out, d, x, y);
}
/// The prefix form with one field (Sum's "L2 x", "R2 x").
template <class Sp, class A>
void showsPrefix1(Sp&& sp, std::string_view con, std::string& out, int d, const A& x) {
  platform::showsUnaryWith(sp, con, out, d, x);
}

// ---- readers ---------------------------------------------------------------------------------------

/// The derived reader of the record form: bare up to precedence 11, in
/// parentheses above; the field by rp at precedence 0, given to cons.
template <class Rp, class Cons>
auto readsRecord(Rp&& rp, const WrapperInfo& w, Cons&& cons, int d, platform::ReadCursor at) {
  return platform::readsRecordWith(rp, w.constructors[0], w.field, cons, d == 11 ? 10 : d, at);
}
/// The lifted reader of the record form: bare up to precedence 10.
template <class Rp, class Cons>
auto liftReadsRecord(Rp&& rp, const WrapperInfo& w, Cons&& cons, int d, platform::ReadCursor at) {
  return platform::readsRecordWith(rp, w.constructors[0], w.field, cons, d, at);
}

}  // namespace Data::Bifunctor::Conventions
