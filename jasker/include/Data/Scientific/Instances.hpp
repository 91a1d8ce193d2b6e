// Data/Scientific/Instances.hpp — the binary form, the reflective view and
// lifting into syntax of `Data::Scientific::Scientific`.
//
// Binary form: the coefficient, then the exponent widened to an integer,
// each in the platform's `Integer` form (5 bytes from -2^31 to 2^31-1,
// otherwise tag, sign, 8-byte count and magnitude bytes), as stored: never
// normalised. (15, -1) is 00 00 00 00 0F 00 FF FF FF FF. Reading trusts no
// count for allocation; input that ends early fails with "not enough bytes".
//
// Reflection: the algebraic type "Data.Scientific.Scientific" with one
// constructor "Scientific" (fields "coefficient" and "base10Exponent").
// Lifting: `Scientific c e` as the constructor applied to two integer
// literals, the constructor a global data name in jasker's package.
//
//   using namespace Data::Scientific;
//   platform::encode(scientific(15, -1));
//   namespace S = Language::Haskell::Quillet::Syntax;
//   S::runQIO(S::lift(scientific(-7, 3)));   // AppE (AppE (ConE ...Scientific) (LitE (IntegerL (-7)))) (LitE (IntegerL 3))
//
// Thread-safety: pure; the descriptors are built once on first use.
#pragma once

#include <Data/Scientific.hpp>
#include <Language/Haskell/Quillet/Syntax/Lift.hpp>
#include <jasker/export.hpp>
#include <platform/Binary.hpp>
#include <platform/Data.hpp>

template <>
struct JASKER_API platform::Binary<::Data::Scientific::Scientific>
    : platform::BinaryDefaults<::Data::Scientific::Scientific> {
  static platform::Builder put(const ::Data::Scientific::Scientific& s);
  static platform::Get<::Data::Scientific::Scientific> get();
};

template <>
struct platform::data::DataOf<::Data::Scientific::Scientific> {
  JASKER_API static const Data& get();
};

template <>
struct Language::Haskell::Quillet::Syntax::Lift<::Data::Scientific::Scientific>
    : Language::Haskell::Quillet::Syntax::LiftByExp<::Data::Scientific::Scientific> {
  JASKER_API static Q<Exp> lift(const ::Data::Scientific::Scientific& s);
};
