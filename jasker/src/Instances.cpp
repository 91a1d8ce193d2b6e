// The binary form, the reflective record and lifting.
#include <Data/Scientific/Instances.hpp>

#include "Internal.hpp"

#include <any>

using ::Data::Scientific::Scientific;

// The coefficient must come first, because get reads the two integers back in this order.
platform::Builder platform::Binary<Scientific>::put(const Scientific& s) {
  return append(platform::Binary<platform::Integer>::put(s.coefficient),
                platform::Binary<platform::Integer>::put(platform::Integer(s.base10Exponent)));
}

platform::Get<Scientific> platform::Binary<Scientific>::get() {
  return platform::liftA2(
      [](const platform::Integer& c, const platform::Integer& e) {
        // The exponent is taken modulo 2^64 and reinterpreted as signed, so -1 passes through 2^64
        // - 1 and comes back as -1. The pair is stored as read, without normalising.
        return Scientific{c, static_cast<std::int64_t>(e.wrapToUInt64())};
      },
      platform::Binary<platform::Integer>::get(), platform::Binary<platform::Integer>::get());
}

namespace {

namespace D = platform::data;

// The field order here must match fieldsOf, build and the child list in the shape below.
D::DataType scientificType() {
  static const D::DataType t =
      D::mkDataType("Data.Scientific.Scientific", {{"Scientific", {"coefficient", "base10Exponent"}}});
  return t;
}
D::TypeRep scientificRep() {
  static const D::TyConRecord rec{::Data::Scientific::packageId(), "Data.Scientific", "Scientific", 0};
  static const D::TypeRep r = D::mkTrCon(rec);
  return r;
}
std::size_t ctorOf(const std::any&) { return 0; }
// Copies both fields out, the exponent as std::int64_t and not as Integer. An x that holds another
// type throws std::bad_any_cast.
std::vector<std::any> fieldsOf(const std::any& x) {
  const auto& s = std::any_cast<const Scientific&>(x);
  return {std::any(s.coefficient), std::any(s.base10Exponent)};
}
// The index is ignored because there is one constructor. f needs two elements of exactly these
// types; std::any does not convert, so a plain int as exponent throws.
std::any build(std::size_t, std::vector<std::any>&& f) {
  return Scientific{std::any_cast<const platform::Integer&>(f[0]), std::any_cast<std::int64_t>(f[1])};
}

}  // namespace

const platform::data::Data& platform::data::DataOf<Scientific>::get() {
  // The child descriptors, Integer then std::int64_t, describe the fields by position. The types
  // are erased, so the compiler does not notice a mismatch with fieldsOf or build.
  static const AlgShape shape{&scientificType,
                              &scientificRep,
                              {{AlgShape::DataRef{&dataOf<platform::Integer>(), nullptr},
                                AlgShape::DataRef{&dataOf<std::int64_t>(), nullptr}}},
                              &ctorOf,
                              &fieldsOf,
                              &build};
  static const Data d = algebraicData(shape);
  return d;
}

namespace S = Language::Haskell::Quillet::Syntax;

S::Q<S::Exp> S::Lift<Scientific>::lift(const Scientific& s) {
  // The global name is the same for every value, so it is built once. The package id is widened
  // char by char, which suits ASCII only.
  static const S::Name con = [] {
    const std::string& id = ::Data::Scientific::packageId();
    return S::mkNameG_d(std::u32string(id.begin(), id.end()), U"Data.Scientific", U"Scientific");
  }();
  // Application takes one argument at a time, so the constructor is applied to the coefficient
  // first and that result to the exponent, which is widened because the literal holds an Integer.
  S::Exp f = S::AppE{S::ConE{con}, S::LitE{S::IntegerL{s.coefficient}}};
  return S::pure(S::Exp(S::AppE{std::move(f), S::LitE{S::IntegerL{platform::Integer(s.base10Exponent)}}}));
}
