// The records: datatypeType, the ready-made strictness values, printing as
// data, equality and ordering, reading DatatypeVariant, generic views.
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Datatype/Generic.hpp>
#include <Language/Haskell/Quillet/Datatype/Package.hpp>

#include <gtest/gtest.h>

#include <platform/Read.hpp>
#include <platform/Show.hpp>

#include <string>
#include <vector>

namespace records_test {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;
namespace G = D::Generic;

// mkName reads a dotted text as a qualified name, so M.f becomes f in module M. The ordering test
// uses mkNameS where a plain name is wanted explicitly.
S::Name nm(const char32_t* s) { return S::mkName(s); }
S::Type var(const char32_t* s) { return S::VarT{nm(s)}; }
S::Type star() { return S::StarT{}; }

// The two fields differ in type and strictness, and the second field name carries a number, so
// swapped or dropped elements show up in the printed text and in the round trips.
D::ConstructorInfo recordCon() {
  return D::ConstructorInfo{nm(U"MkT"),
                            {S::PlainTV<platform::Unit>{nm(U"a"), platform::unit}},
                            {},
                            {var(U"a"), S::Type(S::ConT{nm(U"Int")})},
                            {D::notStrictAnnot, D::unpackedAnnot},
                            D::RecordConstructor{{nm(U"x"), S::mkNameU(U"y", 7)}}};
}
// The values are given by position: context, name, binders, instance types, variant, constructors.
// Several of these are lists, so a changed order of the members could still compile here.
D::DatatypeInfo emptyInfo(D::DatatypeVariant v) { return D::DatatypeInfo{{}, nm(U"T"), {}, {}, v, {}}; }

TEST(Records, DatatypeTypeAppliesTheNameToTheInstanceTypesWithoutOneOuterSignature) {
  const S::Type k1 = var(U"k1"), k2 = var(U"k2");
  // The instance types are applied from left to right, so a and b give (T a) b. A signature is
  // removed once per argument: (a :: k1) :: k2 becomes a :: k1 and keeps the inner one.
  struct Case {
    std::vector<S::Type> inst;
    S::Type expected;
  } cases[] = {
      {{}, S::ConT{nm(U"T")}},
      {{S::SigT{var(U"a"), star()}, var(U"b")}, S::AppT{S::AppT{S::ConT{nm(U"T")}, var(U"a")}, var(U"b")}},
      {{S::SigT{S::SigT{var(U"a"), k1}, k2}}, S::AppT{S::ConT{nm(U"T")}, S::SigT{var(U"a"), k1}}},
  };
  for (const Case& c : cases) {
    D::DatatypeInfo info = emptyInfo(D::DatatypeVariant::Datatype);
    info.datatypeInstTypes = c.inst;
    EXPECT_EQ(D::datatypeType(info), c.expected) << platform::show(D::datatypeType(info));
  }
}

TEST(Records, ReadyMadeStrictnessValues) {
  EXPECT_EQ(D::isStrictAnnot, (D::FieldStrictness{D::UnspecifiedUnpackedness, D::Strict}));
  EXPECT_EQ(D::notStrictAnnot, (D::FieldStrictness{D::UnspecifiedUnpackedness, D::UnspecifiedStrictness}));
  EXPECT_EQ(D::unpackedAnnot, (D::FieldStrictness{D::Unpack, D::Strict}));
  // These two differ in unpackedness alone; both are strict.
  EXPECT_NE(D::isStrictAnnot, D::unpackedAnnot);
}

// The precedence decides on parentheses as in Haskell's showsPrec: 11 is the position of a
// function argument, where a constructor applied to something needs them, and 10 is the highest
// level where it does not. showsPrec appends to the string, hence the empty start.
std::string showAt(int p, const auto& v) {
  std::string out;
  platform::showsPrec(out, p, v);
  return out;
}

TEST(Records, PrintingAsData) {
  const D::DatatypeInfo empty = emptyInfo(D::DatatypeVariant::Newtype);
  const std::string emptyText =
      "DatatypeInfo {datatypeContext = [], datatypeName = T, datatypeVars = [], datatypeInstTypes = [], "
      "datatypeVariant = Newtype, datatypeCons = []}";
  EXPECT_EQ(platform::show(empty), emptyText);
  // Record syntax is wrapped at 11 too, as derived Show instances do.
  EXPECT_EQ(showAt(11, empty), "(" + emptyText + ")");

  D::DatatypeInfo full = empty;
  full.datatypeCons = {recordCon()};
  // List elements and record fields are printed without an outer precedence, so neither the nested
  // ConstructorInfo nor RecordConstructor [x,y_7] gets parentheses. The number of a name follows
  // its text after an underscore.
  EXPECT_EQ(platform::show(full),
            "DatatypeInfo {datatypeContext = [], datatypeName = T, datatypeVars = [], datatypeInstTypes = [], "
            "datatypeVariant = Newtype, datatypeCons = [ConstructorInfo {constructorName = MkT, "
            "constructorVars = [PlainTV a ()], constructorContext = [], constructorFields = [VarT a,ConT Int], "
            "constructorStrictness = [FieldStrictness {fieldUnpackedness = UnspecifiedUnpackedness, "
            "fieldStrictness = UnspecifiedStrictness},FieldStrictness {fieldUnpackedness = Unpack, "
            "fieldStrictness = Strict}], constructorVariant = RecordConstructor [x,y_7]}]}");

  // A record constructor without fields still has an argument, the empty list, so it is
  // parenthesised at 11. Constructors with no argument are not, at any precedence tried below.
  const D::ConstructorVariant none = D::RecordConstructor{{}};
  struct Case {
    std::string got, expected;
  } cases[] = {
      {showAt(11, none), "(RecordConstructor [])"},
      {showAt(10, none), "RecordConstructor []"},
      {showAt(11, D::ConstructorVariant(D::NormalConstructor{})), "NormalConstructor"},
      {showAt(11, D::ConstructorVariant(D::InfixConstructor{})), "InfixConstructor"},
      {showAt(11, D::Lazy), "Lazy"},
      {showAt(11, D::DatatypeVariant::TypeData), "TypeData"},
      {showAt(11, D::NoUnpack), "NoUnpack"},
      {showAt(11, D::unpackedAnnot), "(FieldStrictness {fieldUnpackedness = Unpack, fieldStrictness = Strict})"},
      {platform::show(D::ConstructorVariant(D::RecordConstructor{{S::mkName(U"M.f")}})), "RecordConstructor [M.f]"},
      {platform::show(std::vector<D::Strictness>{D::Lazy, D::Strict}), "[Lazy,Strict]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Records, EqualityAndOrdering) {
  D::DatatypeInfo a = emptyInfo(D::DatatypeVariant::Datatype), b = a;
  EXPECT_EQ(a, b);
  b.datatypeCons = {recordCon()};
  EXPECT_NE(a, b);
  // Undoes the change to the constructors, so that the next inequality can come from the context
  // alone.
  b = a;
  b.datatypeContext = {var(U"c")};
  EXPECT_NE(a, b);
  D::ConstructorInfo c = recordCon(), d = c;
  EXPECT_EQ(c, d);
  d.constructorVariant = D::NormalConstructor{};
  EXPECT_NE(c, d);

  // Variants are ordered by constructor first: normal, infix, record. Between two records the
  // lists of names decide, and an empty list comes before a longer one.
  const D::ConstructorVariant normal = D::NormalConstructor{}, infix = D::InfixConstructor{};
  const D::ConstructorVariant none = D::RecordConstructor{{}};
  const D::ConstructorVariant plainZ = D::RecordConstructor{{S::mkNameS(U"z")}};
  const D::ConstructorVariant qualA = D::RecordConstructor{{S::mkName(U"M.a")}};
  EXPECT_LT(normal, infix);
  EXPECT_LT(infix, none);
  EXPECT_LT(none, plainZ);
  EXPECT_LT(plainZ, qualA);  // flavour first: a plain name before a qualified one, whatever the text
  // The first member decides: NoUnpack is less than Unpack, although Strict is greater than
  // UnspecifiedStrictness in the second.
  EXPECT_LT((D::FieldStrictness{D::NoUnpack, D::Strict}), (D::FieldStrictness{D::Unpack, D::UnspecifiedStrictness}));
  EXPECT_LT(D::DatatypeVariant::NewtypeInstance, D::DatatypeVariant::TypeData);
  EXPECT_LT(D::UnspecifiedStrictness, D::Lazy);

  // Equal to plainZ but built separately, so the two have different nodes. Comparing nodes shows
  // which of two equal arguments was returned, which == could not tell.
  const D::ConstructorVariant x = D::RecordConstructor{{S::mkNameS(U"z")}};
  EXPECT_EQ(platform::maxOf(x, plainZ).node(), plainZ.node());  // ties: max gives the second
  EXPECT_EQ(platform::minOf(x, plainZ).node(), x.node());       // and min the first
}

TEST(Records, ReadingDatatypeVariant) {
  using V = D::DatatypeVariant;
  // The result is a list of pairs of a value and the unread rest of the text. An empty list means
  // no parse.
  auto parses = [](int p, const char32_t* text) { return platform::readsPrec<V>(p, std::u32string_view(text)); };
  auto one = parses(11, U"Newtype");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].first, V::Newtype);
  EXPECT_TRUE(one[0].second.empty());
  // Newtype is a prefix of this text. A single result shows that the whole word is read, without a
  // second parse that stops after Newtype.
  auto inst = parses(0, U"NewtypeInstance");
  ASSERT_EQ(inst.size(), 1u);
  EXPECT_EQ(inst[0].first, V::NewtypeInstance);
  EXPECT_TRUE(parses(0, U"datatype").empty());
  EXPECT_TRUE(parses(0, U"DatatypeX").empty());
  // Parentheses may be nested and surrounded by spaces. The rest begins right after the last
  // closing one, so its leading space is kept.
  auto nested = parses(11, U" ( ( TypeData ) ) rest");
  ASSERT_EQ(nested.size(), 1u);
  EXPECT_EQ(nested[0].first, V::TypeData);
  EXPECT_EQ(nested[0].second, U" rest");
  // Unlike readsPrec, read has to use up the whole text; blanks at either end are allowed.
  EXPECT_EQ(platform::read<std::vector<V>>(U" [ Datatype , DataInstance ] "),
            (std::vector<V>{V::Datatype, V::DataInstance}));
  EXPECT_TRUE(platform::read<std::vector<V>>(U"[]").empty());
}

// T must be named for to, because a representation does not determine its type: two enumerations
// of the same size can share one.
template <class T>
void roundTrip(const T& x) {
  EXPECT_EQ(G::to<T>(G::from(x)), x) << platform::show(x);
}

TEST(Records, GenericViews) {
  for (auto v : {D::DatatypeVariant::Datatype, D::DatatypeVariant::Newtype, D::DatatypeVariant::DataInstance,
                 D::DatatypeVariant::NewtypeInstance, D::DatatypeVariant::TypeData})
    roundTrip(v);
  for (auto u : {D::UnspecifiedUnpackedness, D::NoUnpack, D::Unpack}) roundTrip(u);
  for (auto s : {D::UnspecifiedStrictness, D::Lazy, D::Strict}) roundTrip(s);
  // The casts give the elements of the braced list one common type, which the loop needs, and they
  // make roundTrip work on ConstructorVariant instead of on a single alternative.
  for (const D::ConstructorVariant& v : {D::ConstructorVariant(D::NormalConstructor{}),
                                         D::ConstructorVariant(D::InfixConstructor{}),
                                         D::ConstructorVariant(D::RecordConstructor{{nm(U"x")}})})
    roundTrip(v);
  roundTrip(D::unpackedAnnot);
  roundTrip(recordCon());
  D::DatatypeInfo info = emptyInfo(D::DatatypeVariant::DataInstance);
  info.datatypeCons = {recordCon()};
  roundTrip(info);

  // A sum is halved at each level with the smaller half on the left. Five constructors split into
  // 2 and 3, so the fifth is reached by R1, R1, R1 and the first by L1, L1.
  const auto typeData = G::from(D::DatatypeVariant::TypeData);
  ASSERT_TRUE(typeData.isR1() && typeData.r1()->isR1() && typeData.r1()->r1()->isR1());
  const auto datatype = G::from(D::DatatypeVariant::Datatype);
  ASSERT_TRUE(datatype.isL1() && datatype.l1()->isL1());
  static_assert(std::is_same_v<G::Rep<D::FieldStrictness>, G::Prod<D::Unpackedness, D::Strictness>>);
  static_assert(std::is_same_v<G::Rep<D::ConstructorVariant>,
                               G::Sum<G::U1, G::Sum<G::U1, std::vector<S::Name>>>>);
  // Products are halved in the same way: six fields give 3 and 3, and each three gives 1 and 2.
  // The sixth field is therefore right.right.right, as read below.
  static_assert(
      std::is_same_v<G::Rep<D::ConstructorInfo>,
                     G::Prod<G::Prod<S::Name, G::Prod<std::vector<S::TyVarBndrUnit>, std::vector<S::Type>>>,
                             G::Prod<std::vector<S::Type>, G::Prod<std::vector<D::FieldStrictness>, D::ConstructorVariant>>>>);
  const auto rec = G::from(recordCon());
  EXPECT_EQ(rec.left.left, nm(U"MkT"));
  EXPECT_EQ(rec.right.right.right, recordCon().constructorVariant);

  const auto dt = G::datatype<D::Strictness>();
  EXPECT_EQ(dt.name, "Strictness");
  EXPECT_EQ(dt.module, "Language.Haskell.Quillet.Datatype");
  EXPECT_EQ(dt.package, D::packageId());
  // rfind with position 0 tests for a prefix, so whatever follows the last dash may change freely.
  EXPECT_EQ(D::packageId().rfind("dovrin-0.1.0.0-", 0), 0u);
  EXPECT_FALSE(dt.isNewtype);
  // Constructors and selectors are counted from 1. RecordConstructor is not itself written with
  // record syntax despite its name, so it reports isRecord as false and its one field has no
  // selector name.
  EXPECT_TRUE(G::constructor<D::DatatypeInfo>(1).isRecord);
  EXPECT_FALSE(G::constructor<D::ConstructorVariant>(3).isRecord);
  EXPECT_EQ(G::constructor<D::DatatypeVariant>(4).name, "NewtypeInstance");
  EXPECT_EQ(G::selector<D::ConstructorInfo>(1, 6).name, std::optional<std::string_view>("constructorVariant"));
  EXPECT_EQ(G::selector<D::ConstructorVariant>(3, 1).name, std::nullopt);
  // Strictness has three constructors, so 4 is the first index past the end.
  EXPECT_THROW(G::constructor<D::Strictness>(4), std::out_of_range);
}

}  // namespace records_test
