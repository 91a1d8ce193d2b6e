// dovrin: datatype introspection.
#include "tour.hpp"

// guide: begin
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Datatype/Reify.hpp>
#include <Language/Haskell/Quillet/Ppr.hpp>
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <cstdio>

int dovrinProgram() {
  namespace D = Language::Haskell::Quillet::Datatype;
  namespace S = Language::Haskell::Quillet::Syntax;
  // data Shape a = Circle Double | Rect { width :: a, height :: a }
  const S::Name a = S::mkName(U"a");
  const S::Bang lazy{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
  const S::Dec shape = S::DataD{
      {}, S::mkName(U"Shape"), {S::PlainTV{a, platform::unit}}, std::nullopt,
      {S::NormalC{S::mkName(U"Circle"), {{lazy, S::ConT{S::mkName(U"Double")}}}},
       S::RecC{S::mkName(U"Rect"), {{S::mkName(U"width"), lazy, S::VarT{a}}, {S::mkName(U"height"), lazy, S::VarT{a}}}}},
      {}};
  // A stand-in compiler that knows the declaration answers the reifying questions.
  S::StandInHost host;
  host.addDeclaration(shape);
  const D::DatatypeInfo info = S::runQ(host, D::reifyDatatype(S::mkName(U"Shape")));
  std::printf("%s: %s with %zu constructors\n", platform::toUtf8(S::nameBase(info.datatypeName)).c_str(),
              platform::show(info.datatypeVariant).c_str(), info.datatypeCons.size());
  for (const D::ConstructorInfo& c : info.datatypeCons) {
    std::printf("  %s:", platform::toUtf8(S::nameBase(c.constructorName)).c_str());
    for (const S::Type& t : c.constructorFields) std::printf(" %s", Language::Haskell::Quillet::Ppr::pprint(t).c_str());
    std::printf("\n");
  }
  // A selector leads to its constructor; the type applied to its variables:
  const D::ConstructorInfo rect = S::runQ(host, D::reifyRecord(S::mkName(U"height")));
  std::printf("height belongs to %s; the type is %s\n", platform::toUtf8(S::nameBase(rect.constructorName)).c_str(),
              Language::Haskell::Quillet::Ppr::pprint(D::datatypeType(info)).c_str());
  // A constructor the type does not have is a platform::Error.
  try {
    D::lookupByConstructorName(S::mkName(U"Square"), info);
  } catch (const platform::Error& e) {
    std::printf("%s\n", e.text().c_str());
  }
  return 0;
}
// guide: end

void tourDovrin() {
  tourHeading("dovrin", "datatype introspection", "dovrin.cpp");
  dovrinProgram();
  // Substitution in a type: a := Int in Shape a.
  namespace D = Language::Haskell::Quillet::Datatype;
  namespace S = Language::Haskell::Quillet::Syntax;
  const S::Type shapeA = S::AppT{S::ConT{S::mkName(U"Shape")}, S::VarT{S::mkName(U"a")}};
  const S::Type shapeInt = D::applySubstitution(
      platform::ordmap::singleton(S::mkName(U"a"), S::Type(S::ConT{S::mkName(U"Int")})), shapeA);
  std::printf("Shape a with a := Int: %s; free variables of Shape a: %zu\n",
              Language::Haskell::Quillet::Ppr::pprint(shapeInt).c_str(), D::freeVariables(shapeA).size());
}
