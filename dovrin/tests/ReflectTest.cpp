// The reflective descriptors and instance records of the records.
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Datatype/Data.hpp>
#include <Language/Haskell/Quillet/Datatype/Package.hpp>

#include <gtest/gtest.h>

#include <platform/DataMonad.hpp>
#include <platform/Utf8.hpp>

#include <string>
#include <vector>

namespace reflect_test {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;
using namespace platform::data;

// z(C) for the constructor function, k(R,inner) for each step, R the type
// the field's record represents.
std::string rep(const Data& d) { return showTypeRep(d.typeRep(d)); }
// The seed of a fold or unfold is the constructor's name as a string, and the steps wrap further
// text around it. Both steps must return a std::any holding std::string, or the cast in the next
// step throws.
const FoldZ recordZ = [](const Partial& p) { return std::any("z(" + platform::toUtf8(p.constr().name()) + ")"); };
const FoldK recordK = [](const Data& f, const std::any& acc, const std::any&) {
  return std::any("k(" + rep(f) + "," + std::any_cast<std::string>(acc) + ")");
};
// Builds the same text as recordK but has no field value to receive. This lets a fold and an
// unfold of one type be compared with the same expected string.
const UnfoldK recordUnK = [](const Data& f, const std::any& acc) {
  return std::any("k(" + rep(f) + "," + std::any_cast<std::string>(acc) + ")");
};

// The constructor is made with the name "?", so the name in the result has to come from the type's
// own table, found by index. No value of T is needed, and dataTypeOf is passed an empty one.
template <class T>
std::string unfold(std::int64_t index) {
  const Data& d = dataOf<T>();
  const Constr c = mkConstrTag(d.dataTypeOf(d, {}), U"?", index, {}, Fixity::Prefix);
  return std::any_cast<std::string>(d.gunfold(d, recordUnK, recordZ, c));
}
// Takes a ready-made constructor, which may belong to another type.
template <class T>
std::string unfoldWith(const Constr& c) {
  const Data& d = dataOf<T>();
  return std::any_cast<std::string>(d.gunfold(d, recordUnK, recordZ, c));
}
// The records take themselves as their first argument, so a call always names d twice. The value
// goes in as a std::any holding exactly T.
template <class T>
std::string fold(const T& x) {
  const Data& d = dataOf<T>();
  return std::any_cast<std::string>(d.gfoldl(d, recordK, recordZ, std::any(x)));
}
std::vector<std::u32string> names(const DataType& dt) {
  std::vector<std::u32string> out;
  for (const Constr& c : dt.constrs()) out.push_back(c.name());
  return out;
}

S::Name nm(const char32_t* s) { return S::mkName(s); }
// These three constants build on one another, and objects at namespace scope are initialised in
// the order of their definitions, so fs has to stay before ci and ci before di.
const D::FieldStrictness fs{D::NoUnpack, D::Lazy};
const D::ConstructorInfo ci{nm(U"C"), {}, {}, {S::Type(S::VarT{nm(U"a")})}, {fs}, D::RecordConstructor{{nm(U"x")}}};
const D::DatatypeInfo di{{}, nm(U"T"), {}, {}, D::DatatypeVariant::Newtype, {ci}};

TEST(Reflect, Descriptors) {
  const Constr lazy = D::toConstr(D::Lazy);
  EXPECT_EQ(lazy.name(), U"Lazy");
  // Indices of constructors start at 1, which makes Lazy, the second, number 2.
  EXPECT_EQ(constrIndex(lazy), 2);
  EXPECT_TRUE(lazy.fields().empty());
  EXPECT_EQ(lazy.fixity(), Fixity::Prefix);
  EXPECT_EQ(lazy.dataType().name(), U"Language.Haskell.Quillet.Datatype.Strictness");
  // The description belongs to the type: asking through Strict gives the same one as asking
  // through Lazy.
  EXPECT_EQ(D::dataTypeOf(D::Strict), lazy.dataType());
  EXPECT_EQ(names(D::dataTypeOf(D::DatatypeVariant::Datatype)),
            (std::vector<std::u32string>{U"Datatype", U"Newtype", U"DataInstance", U"NewtypeInstance", U"TypeData"}));
  // The list starts at 0 and the constructor index at 1, hence the i - 1.
  for (std::int64_t i = 1; i <= 5; ++i) EXPECT_EQ(constrIndex(D::dataTypeOf(D::DatatypeVariant::Datatype).constrs()[i - 1]), i);
  EXPECT_EQ(names(D::dataTypeOf(ci.constructorVariant)),
            (std::vector<std::u32string>{U"NormalConstructor", U"InfixConstructor", U"RecordConstructor"}));
  // The names held by a RecordConstructor are its data, not labels of its own field, so no field
  // labels are reported.
  EXPECT_TRUE(D::toConstr(ci.constructorVariant).fields().empty());
  EXPECT_EQ(D::toConstr(ci).fields(),
            (std::vector<std::u32string>{U"constructorName", U"constructorVars", U"constructorContext",
                                         U"constructorFields", U"constructorStrictness", U"constructorVariant"}));
  EXPECT_EQ(D::toConstr(di).fields().front(), U"datatypeContext");
  EXPECT_EQ(D::toConstr(fs).fields(), (std::vector<std::u32string>{U"fieldUnpackedness", U"fieldStrictness"}));

  // seven distinct, stable representations in dovrin's package
  const TypeRep reps[] = {typeRepOf<D::DatatypeInfo>(), typeRepOf<D::ConstructorInfo>(), typeRepOf<D::FieldStrictness>(),
                          typeRepOf<D::Unpackedness>(), typeRepOf<D::Strictness>(),      typeRepOf<D::ConstructorVariant>(),
                          typeRepOf<D::DatatypeVariant>()};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(reps[i].tyCon()->package, D::packageId());
    EXPECT_EQ(reps[i].tyCon()->module, "Language.Haskell.Quillet.Datatype");
    // Comparing with the earlier entries alone covers each pair once.
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(reps[i] == reps[j]);
    EXPECT_FALSE(reps[i] == typeRepOf<S::Name>());
  }
  EXPECT_EQ(showTypeRep(reps[4]), "Strictness");
  EXPECT_EQ(typeRepOf<D::Strictness>(), reps[4]);
  // dataCast1 and dataCast2 are meant for types with one or two type parameters. These types have
  // none, so both must give nothing.
  for (const Data* d : {&dataOf<D::DatatypeInfo>(), &dataOf<D::Strictness>(), &dataOf<D::ConstructorVariant>()}) {
    EXPECT_FALSE(d->dataCast1(*d, typeRepOf<D::Strictness>(), [](const Data&) { return std::any(); }));
    EXPECT_FALSE(d->dataCast2(*d, typeRepOf<D::Strictness>(), [](const Data&) { return std::any(); }));
  }
}

TEST(Reflect, UnfoldAndFold) {
  const std::string rc = "k(List Name,z(RecordConstructor))";
  // The outermost k is the last field, since each step wraps the result of the fields before it.
  // An index outside the range selects the last constructor: 0, 6 and -1 all give TypeData. A type
  // with a single constructor does not look at the index, so even the constructor Lazy of another
  // type unfolds a FieldStrictness.
  struct Case {
    std::string got, expected;
  } cases[] = {
      {unfold<D::DatatypeVariant>(4), "z(NewtypeInstance)"},
      {unfold<D::DatatypeVariant>(0), "z(TypeData)"},
      {unfold<D::DatatypeVariant>(5), "z(TypeData)"},
      {unfold<D::DatatypeVariant>(6), "z(TypeData)"},
      {unfold<D::DatatypeVariant>(-1), "z(TypeData)"},
      {unfold<D::ConstructorVariant>(3), rc},
      {unfold<D::ConstructorVariant>(0), rc},
      {unfold<D::ConstructorVariant>(9), rc},
      {unfold<D::ConstructorVariant>(2), "z(InfixConstructor)"},
      {unfold<D::Unpackedness>(7), "z(Unpack)"},
      {unfoldWith<D::FieldStrictness>(D::toConstr(D::Lazy)), "k(Strictness,k(Unpackedness,z(FieldStrictness)))"},
      {unfold<D::ConstructorInfo>(1),
       "k(ConstructorVariant,k(List FieldStrictness,k(List Type,k(List Type,k(List (TyVarBndr Unit),k(Name,z(ConstructorInfo)))))))"},
      {unfold<D::DatatypeInfo>(3),
       "k(List ConstructorInfo,k(DatatypeVariant,k(List Type,k(List (TyVarBndr Unit),k(Name,k(List Type,z(DatatypeInfo)))))))"},
      {fold(di), "k(List ConstructorInfo,k(DatatypeVariant,k(List Type,k(List (TyVarBndr Unit),k(Name,k(List Type,z(DatatypeInfo)))))))"},
      {fold(ci.constructorVariant), rc},
      {fold(D::Lazy), "z(Lazy)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  const Data& st = dataOf<D::Strictness>();
  // A constructor of a primitive type stands for a literal and has no index, so unfolding with it
  // throws instead of falling back to the last constructor.
  const DataType ints = mkPrimType("Prelude.Int", DataRep::IntRep);
  EXPECT_THROW(st.gunfold(st, recordUnK, recordZ, mkIntegralConstr(ints, 1)), platform::Error);
}

TEST(Reflect, Queries) {
  const GenericQ which = [](const Data& f, const std::any&) { return std::any(rep(f)); };
  const Data& d = dataOf<D::DatatypeInfo>();
  // Children are counted from 0, unlike constructors, so 5 is the last of the six fields.
  EXPECT_EQ(std::any_cast<std::string>(d.gmapQi(d, 5, which, std::any(di))), "List ConstructorInfo");
  // Compares both the message and the recorded call site with those of gmapQiIndexError. An
  // exception of another type is not caught here and fails the test by itself.
  auto fails = [&](const Data& r, std::int64_t i, const std::any& x) {
    try {
      r.gmapQi(r, i, which, x);
    } catch (const platform::Error& e) {
      EXPECT_STREQ(e.what(), gmapQiIndexError().what());
      // The call site is dereferenced on the next lines, so the check has to stop the lambda when
      // there is none.
      ASSERT_TRUE(e.callSite());
      EXPECT_EQ(*e.callSite(), *gmapQiIndexError().callSite());
      EXPECT_EQ(e.callSite()->function, "fromJust");
      return;
    }
    ADD_FAILURE() << "no failure at index " << i;
  };
  fails(d, 6, std::any(di));
  fails(d, -1, std::any(di));
  const Data& v = dataOf<D::ConstructorVariant>();
  // The valid indices depend on the value and not just on its type: a RecordConstructor has one
  // child, at 0, while a NormalConstructor has none and fails already there.
  EXPECT_EQ(std::any_cast<std::string>(v.gmapQi(v, 0, which, std::any(ci.constructorVariant))), "List Name");
  fails(v, 1, std::any(ci.constructorVariant));
  fails(v, 0, std::any(D::ConstructorVariant(D::NormalConstructor{})));
  fails(dataOf<D::Strictness>(), 0, std::any(D::Lazy));
  fails(dataOf<D::DatatypeVariant>(), 0, std::any(D::DatatypeVariant::TypeData));

  EXPECT_TRUE(gmapQ(dataOf<D::Unpackedness>(), which, std::any(D::Unpack)).empty());
  const Data& f = dataOf<D::FieldStrictness>();
  const std::vector<std::any> two = gmapQ(f, which, std::any(fs));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(two[0]), "Unpackedness");
  const Data& c = dataOf<D::ConstructorInfo>();
  EXPECT_EQ(gmapQ(c, which, std::any(ci)).size(), 6u);

  // field results 1 (unpackedness) and 2 (strictness), seed 100, subtraction
  const GenericQ one2 = [](const Data& r, const std::any&) {
    // dataOf gives the same object each time for one type, so comparing addresses works as a test
    // for the type.
    return std::any(&r == &dataOf<D::Unpackedness>() ? 1 : 2);
  };
  // Subtraction is neither commutative nor associative, so the two folds must differ. From the
  // left it is (100 - 1) - 2 = 97, from the right 1 - (2 - 100) = 99.
  const Combine minus = [](const std::any& a, const std::any& b) { return std::any(std::any_cast<int>(a) - std::any_cast<int>(b)); };
  EXPECT_EQ(std::any_cast<int>(f.gmapQl(f, minus, std::any(100), one2, std::any(fs))), 97);
  EXPECT_EQ(std::any_cast<int>(f.gmapQr(f, minus, std::any(100), one2, std::any(fs))), 99);
}

TEST(Reflect, Maps) {
  // A transformation has to return a std::any of the type it was given, which is why other types
  // get x back unchanged.
  const GenericT strictOnly = [](const Data& r, const std::any& x) {
    if (&r == &dataOf<D::Strictness>()) return std::any(D::Strict);
    return x;
  };
  EXPECT_EQ(gmapT(strictOnly, fs), (D::FieldStrictness{D::NoUnpack, D::Strict}));
  const Data& v = dataOf<D::ConstructorVariant>();
  const D::ConstructorVariant infix = D::InfixConstructor{};
  // With no children there is nothing to rebuild, so the result shares the node of the original
  // instead of holding an equal copy.
  EXPECT_EQ(std::any_cast<D::ConstructorVariant>(v.gmapT(v, strictOnly, std::any(infix))).node(), infix.node());

  // Fails on anything but a Strictness. gmapMp needs at least one child to succeed and keeps the
  // failed ones as they were, so NoUnpack stays while Lazy becomes Strict.
  auto onStrictness = [](const Data& r, const std::any&) -> std::optional<std::any> {
    if (&r != &dataOf<D::Strictness>()) return std::nullopt;
    return std::any(D::Strict);
  };
  auto anything = [](const Data&, const std::any& x) { return std::optional<std::any>(x); };
  EXPECT_EQ(gmapMp<platform::MaybeF>(onStrictness, fs), std::optional<D::FieldStrictness>({D::NoUnpack, D::Strict}));
  EXPECT_EQ(gmapMo<platform::MaybeF>(anything, fs), std::optional<D::FieldStrictness>(fs));
  // Without children no step can succeed, so gmapMp and gmapMo both fail even with a function that
  // accepts everything.
  EXPECT_EQ(gmapMp<platform::MaybeF>(anything, D::Strict), std::nullopt);
  EXPECT_EQ(gmapMo<platform::MaybeF>(anything, D::Unpack), std::nullopt);
  EXPECT_EQ(gmapMp<platform::MaybeF>(anything, D::DatatypeVariant::TypeData), std::nullopt);
  EXPECT_EQ(gmapMp<platform::MaybeF>(anything, D::ConstructorVariant(D::NormalConstructor{})), std::nullopt);
  // gmapM asks that no child fails, not that one succeeds. A value without children therefore
  // comes back unchanged, where the two functions above give nothing.
  EXPECT_EQ(gmapM<platform::MaybeF>(anything, ci), std::optional<D::ConstructorInfo>(ci));
  EXPECT_EQ(gmapM<platform::MaybeF>(anything, D::DatatypeVariant::Newtype), std::optional<D::DatatypeVariant>(D::DatatypeVariant::Newtype));
}

}  // namespace reflect_test
