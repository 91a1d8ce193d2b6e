// Generic representation views: paths of choices, field products, metadata
// and round trips between values and their representations.
#include "Support.hpp"

#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Generic.hpp>

#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <bitset>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace generic_test {

namespace S = Language::Haskell::Quillet::Syntax;
namespace G = S::Generic;
using platform::Integer;
using platform::Rational;

namespace {

using quillet_test::nm;

// The choices of a representation from the outside in: 'L' for L1, 'R' for R1.
template <class R>
void pathInto(const R&, std::string&) {}
// This overload is more specialised than the catch-all above, so it is chosen for as long as the
// representation is a Sum. The catch-all ends the recursion at the constructor's fields and adds
// nothing.
template <class A, class B>
void pathInto(const G::Sum<A, B>& s, std::string& out) {
  // l1() gives null when the left choice was not taken, and then the right one must be present,
  // which is why r1() is dereferenced without a test.
  if (const A* a = s.l1()) {
    out += 'L';
    pathInto(*a, out);
  } else {
    out += 'R';
    pathInto(*s.r1(), out);
  }
}
// For example, the second of three enumerators lies to the right and then to the left, which gives
// "RL".
template <class T>
std::string pathOf(const T& v) {
  std::string out;
  pathInto(G::from(v), out);
  return out;
}

// The path of every constructor, read from the metadata wrappers of the shape.
template <class X>
struct ShapePaths;
// The datatype wrapper is not a choice, so the path passes through unchanged.
template <class M, class X>
struct ShapePaths<G::M1<G::DatatypeLevel, M, X>> {
  static void add(const std::string& at, std::map<std::string, std::string>& out) { ShapePaths<X>::add(at, out); }
};
// Both halves are visited, each with a longer copy of the path. This differs from pathInto, which
// follows only the branch a value took.
template <class A, class B>
struct ShapePaths<G::Sum<A, B>> {
  static void add(const std::string& at, std::map<std::string, std::string>& out) {
    ShapePaths<A>::add(at + "L", out);
    ShapePaths<B>::add(at + "R", out);
  }
};
// The recursion stops at the constructor without entering its fields, so no specialisation for
// fields is needed. A repeated constructor name would overwrite the earlier entry and make the map
// smaller.
template <class M, class X>
struct ShapePaths<G::M1<G::ConstructorLevel, M, X>> {
  static void add(const std::string& at, std::map<std::string, std::string>& out) {
    out[std::string(M::info.name)] = at;
  }
};
// This needs no value of T, because the shape is known from the type alone. The map is sorted by
// constructor name and not by constructor position.
template <class T>
std::map<std::string, std::string> shapePaths() {
  std::map<std::string, std::string> out;
  ShapePaths<G::Shape<T>>::add("", out);
  return out;
}

TEST(GenericPaths, EnumerationsFollowTheBalancedSplit) {
  using FD = S::FixityDirection;
  // Three alternatives split into one and two, so the first is a single step away and the others
  // take two steps.
  EXPECT_EQ(pathOf(FD::InfixL), "L");
  EXPECT_EQ(pathOf(FD::InfixR), "RL");
  EXPECT_EQ(pathOf(FD::InfixN), "RR");
  using CC = S::Callconv;
  // Five split into two and three, and the three into one and two. That gives LL and LR on the
  // left, and RL, RRL and RRR on the right.
  const std::vector<std::pair<CC, std::string>> cc = {
      {CC::CCall, "LL"}, {CC::StdCall, "LR"}, {CC::CApi, "RL"}, {CC::Prim, "RRL"}, {CC::JavaScript, "RRR"}};
  for (const auto& [c, p] : cc) EXPECT_EQ(pathOf(c), p) << S::ctorName(c);
  for (const auto& [c, p] : cc) EXPECT_EQ(G::to<CC>(G::from(c)), c);
  // Rep carries no metadata wrappers: an enumerator without fields is plain U1 under its choices.
  static_assert(std::is_same_v<G::Rep<FD>, G::Sum<G::U1, G::Sum<G::U1, G::U1>>>);
}

// Eleven split into five and six, five into two and three, and six into three and three. A group
// of three puts its first member one step higher than the other two, which is why IntegerL has a
// path of three letters and RationalL one of four.
TEST(GenericPaths, AllElevenLiterals) {
  const std::vector<std::pair<S::Lit, std::string>> cases = {
      {S::CharL{U'c'}, "LLL"},
      {S::StringL{U"s"}, "LLR"},
      {S::IntegerL{Integer(1)}, "LRL"},
      {S::RationalL{Rational(1, 2)}, "LRRL"},
      {S::IntPrimL{Integer(2)}, "LRRR"},
      {S::WordPrimL{Integer(3)}, "RLL"},
      {S::FloatPrimL{Rational(1, 4)}, "RLRL"},
      {S::DoublePrimL{Rational(1, 8)}, "RLRR"},
      {S::StringPrimL{{1, 2}}, "RRL"},
      {S::BytesPrimL{S::Bytes::copy({7})}, "RRRL"},
      {S::CharPrimL{U'p'}, "RRRR"},
  };
  for (const auto& [lit, p] : cases) {
    EXPECT_EQ(pathOf(lit), p) << platform::show(lit);
    EXPECT_EQ(G::to<S::Lit>(G::from(lit)), lit);
  }
}

TEST(GenericPaths, ExpressionsAreFiveChoicesDeepInBinaryOrder) {
  const auto paths = shapePaths<S::Exp>();
  // These are assertions because the loop below looks up constructors 1 to 32. The size of the map
  // also shows that the 32 names are distinct.
  ASSERT_EQ(G::constructorCount<S::Exp>(), 32u);
  ASSERT_EQ(paths.size(), 32u);
  for (std::size_t i = 1; i <= 32; ++i) {
    // Constructors count from 1, and since 32 is two to the fifth, the path is i - 1 written in
    // five bits with 0 as L and 1 as R. Number 17 gives 16, which is 10000 and so RLLLL, the path
    // expected for LetE below.
    std::string expected = std::bitset<5>(i - 1).to_string();
    for (char& c : expected) c = c == '0' ? 'L' : 'R';
    EXPECT_EQ(paths.at(std::string(G::constructor<S::Exp>(i).name)), expected) << i;
  }
  const S::Exp x = S::VarE{nm(U"x")};
  // The paths above come from the shape, these from real values. The first, the seventeenth and
  // the last constructor tie the two together.
  EXPECT_EQ(pathOf(x), "LLLLL");
  EXPECT_EQ(pathOf(S::Exp(S::LetE{{}, x})), "RLLLL");
  EXPECT_EQ(pathOf(S::Exp(S::ProjectionE{{U"a", {}}})), "RRRRR");
}

TEST(GenericPaths, PatternsAndDeclarations) {
  EXPECT_EQ(pathOf(S::Pat(S::WildP{})), "RRLL");
  const auto pats = shapePaths<S::Pat>();
  // Halving 17 patterns gives 8 and 9, and only the larger side leads on through 5 and 3 to a last
  // pair five steps down. The names come out in alphabetical order because the map is sorted by
  // them.
  std::vector<std::string> deepest;
  for (const auto& [name, p] : pats)
    if (p.size() == 5) deepest.push_back(name);
  EXPECT_EQ(deepest, (std::vector<std::string>{"SigP", "ViewP"}));

  const S::Type t = S::ConT{nm(U"T")};
  // The number of declarations is not a power of two, so path lengths differ: FunD takes four
  // steps and DataD five.
  EXPECT_EQ(pathOf(S::Dec(S::FunD{nm(U"f"), {}})), "LLLL");
  EXPECT_EQ(pathOf(S::Dec(S::DataD{{}, nm(U"D"), {}, std::nullopt, {}, {}})), "LLLRR");
  EXPECT_EQ(pathOf(S::Dec(S::SigD{nm(U"f"), t})), "LRLRL");
  EXPECT_EQ(pathOf(S::Dec(S::InstanceD{std::nullopt, {}, t, {}})), "LRLL");

  EXPECT_EQ(pathOf(S::PatSynDir(S::Unidir{})), "L");
  EXPECT_EQ(pathOf(S::PatSynDir(S::ImplBidir{})), "RL");
  EXPECT_EQ(pathOf(S::PatSynDir(S::ExplBidir{{}})), "RR");
}

// Only the Sum specialisation is defined, so taking a half of anything else fails to compile.
template <class X>
struct Halves;
template <class A, class B>
struct Halves<G::Sum<A, B>> {
  using L = A;
  using R = B;
};
template <class X>
using LeftOf = typename Halves<X>::L;
template <class X>
using RightOf = typename Halves<X>::R;

// The aliases go one level down at a time, because L1 and R1 are made on the exact Sum type of
// their level.
TEST(GenericPaths, ToFollowsThePathToTheRightConstructor) {
  // SigD (8th, LRLRL) and InstanceD (7th, LRLL) built from hand-made
  // representations.
  using R0 = G::Rep<S::Dec>;
  using R1 = LeftOf<R0>;   // L
  using R2 = RightOf<R1>;  // LR
  using R3 = LeftOf<R2>;   // LRL
  using R4 = RightOf<R3>;  // LRLR
  const S::Type t = S::ConT{nm(U"T")};
  // Read from the outside in, the calls spell the path LRLRL; the braces inside hold the two
  // fields of SigD.
  const R0 sig = R0::L1(R1::R1(R2::L1(R3::R1(R4::L1({nm(U"f"), t})))));
  // InstanceD has four fields, which split two and two: overlap with context, then type with
  // declarations.
  const R0 inst = R0::L1(R1::R1(R2::L1(R3::L1({{S::Overlap::Overlaps, {t}}, {t, {}}}))));
  const S::Dec sigD = G::to<S::Dec>(sig);
  const S::Dec instD = G::to<S::Dec>(inst);
  // These must hold before as<S::SigD>() is dereferenced below.
  ASSERT_TRUE(sigD.is<S::SigD>());
  ASSERT_TRUE(instD.is<S::InstanceD>());
  EXPECT_EQ(sigD, S::Dec(S::SigD{nm(U"f"), t}));
  EXPECT_EQ(instD, S::Dec(S::InstanceD{S::Overlap::Overlaps, {t}, t, {}}));
  // Comparing nodes shows that the rebuilt declaration holds the same type node that was put in,
  // not merely an equal one.
  EXPECT_EQ(sigD.as<S::SigD>()->type.node(), t.node());
  EXPECT_TRUE(G::from(sigD) == sig);
  EXPECT_TRUE(G::from(instD) == inst);
}

TEST(GenericProducts, FieldsSplitByTheSameRule) {
  // Three fields: the first with the pair of the other two.
  const S::Exp a = S::VarE{nm(U"a")}, b = S::VarE{nm(U"b")}, c = S::VarE{nm(U"c")};
  const G::Rep<S::Exp> r = G::from(S::Exp(S::CondE{a, b, c}));
  // The fifteenth constructor is 14 in five bits, 01110, hence the chain l1, r1, r1, r1, l1. The
  // result refers into r, so r has to stay a named object.
  const auto& cond = *r.l1()->r1()->r1()->r1()->l1();  // 15th: LRRRL
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(cond)>, G::Prod<S::Exp, G::Prod<S::Exp, S::Exp>>>);
  EXPECT_EQ(cond.left.node(), a.node());
  EXPECT_EQ(cond.right.left.node(), b.node());
  EXPECT_EQ(cond.right.right.node(), c.node());

  // Six fields (DataD): (f1 :*: (f2 :*: f3)) :*: (f4 :*: (f5 :*: f6)).
  const S::Dec d = S::DataD{{}, nm(U"D"), {}, S::Type(S::StarT{}), {}, {}};
  const G::Rep<S::Dec> dr = G::from(d);
  // The steps l1, l1, l1, r1, r1 are the path LLLRR that DataD has in the test above.
  const auto& data = *dr.l1()->l1()->l1()->r1()->r1();
  using Six = G::Prod<G::Prod<std::vector<S::Type>, G::Prod<S::Name, std::vector<S::TyVarBndrUnit>>>,
                      G::Prod<std::optional<S::Type>, G::Prod<std::vector<S::Con>, std::vector<S::DerivClause>>>>;
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(data)>, Six>);
  // The second field sits in the first half, at the left of its inner pair. The fourth field is
  // alone at the left of the second half.
  EXPECT_EQ(data.left.right.left, nm(U"D"));
  EXPECT_EQ(data.right.left, std::optional<S::Type>(S::StarT{}));

  // FunD: four times L1 around its two fields.
  const G::Rep<S::Dec> fr = G::from(S::Dec(S::FunD{nm(U"f"), {}}));
  const auto& fun = *fr.l1()->l1()->l1()->l1();
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(fun)>, G::Prod<S::Name, std::vector<S::Clause>>>);
  EXPECT_EQ(fun.left, nm(U"f"));

  // A nullary constructor: its path around U1.
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(*G::from(S::Pat(S::WildP{})).r1()->r1()->l1()->l1())>,
                               G::U1>);
}

TEST(GenericProducts, LeavesAreTheRecordsOwnFieldValues) {
  const S::Exp f = S::VarE{nm(U"f")}, x = S::LitE{S::IntegerL{Integer(1)}};
  const S::Exp app = S::AppE{f, x};
  const G::Rep<S::Exp> r = G::from(app);
  // The fourth constructor is 3 in five bits, 00011, so the path ends in two right steps.
  const auto& pair = *r.l1()->l1()->l1()->r1()->r1();  // 4th: LLLRR
  EXPECT_EQ(pair.left.node(), f.node());
  EXPECT_EQ(pair.right.node(), x.node());
  // The round trip keeps the nodes of both operands, so rebuilding an application does not rebuild
  // what it is applied to.
  const S::Exp back = G::to<S::Exp>(G::from(app));
  EXPECT_EQ(back.as<S::AppE>()->fun.node(), f.node());
  EXPECT_EQ(back.as<S::AppE>()->arg.node(), x.node());

  // Nullary constructors come back as their shared values.
  EXPECT_EQ(G::to<S::Pat>(G::from(S::Pat(S::WildP{}))).node(), S::Pat(S::WildP{}).node());
  EXPECT_EQ(G::to<S::Type>(G::from(S::Type(S::ArrowT{}))).node(), S::Type(S::ArrowT{}).node());
  // ... and their representations are one shared constant.
  const G::Rep<S::Pat> w1 = G::from(S::Pat(S::WildP{})), w2 = G::from(S::Pat(S::WildP{}));
  // r1() returns a pointer, so this compares addresses: two separate calls to from share the same
  // stored right side. The next line compares contents.
  EXPECT_EQ(w1.r1(), w2.r1());
  EXPECT_TRUE(w1 == w2);
  EXPECT_EQ(G::from(S::Callconv::Prim).r1(), G::from(S::Callconv::Prim).r1());
}

// A record with one field is represented by that field itself, without a product around it, so
// from on an OccName yields the string. Name has two fields and stays a product, whose parts keep
// their own types and are not opened further.
TEST(GenericProducts, SingleFieldRecordsAreTransparent) {
  static_assert(std::is_same_v<G::Rep<S::OccName>, std::u32string>);
  static_assert(std::is_same_v<G::Rep<S::ModName>, std::u32string>);
  static_assert(std::is_same_v<G::Rep<S::PkgName>, std::u32string>);
  static_assert(std::is_same_v<G::Rep<S::ModuleInfo>, std::vector<S::Module>>);
  static_assert(std::is_same_v<G::Rep<S::Name>, G::Prod<S::OccName, S::NameFlavour>>);
  EXPECT_EQ(G::from(S::mkOccName(U"x")), U"x");
  EXPECT_EQ(G::to<S::ModName>(U"Data.Map"), S::mkModName(U"Data.Map"));
  const S::ModuleInfo info{{S::Module{S::mkPkgName(U"p"), S::mkModName(U"M")}}};
  EXPECT_EQ(G::to<S::ModuleInfo>(G::from(info)), info);
}

TEST(GenericProducts, BytesAreCheckedWhenRebuilt) {
  const S::Bytes b = S::Bytes::copy({1, 2, 3});
  // The product nests as one field and then a pair, so right.left is the offset and right.right
  // the size.
  const G::Rep<S::Bytes> r = G::from(b);
  EXPECT_EQ(r.right.left, 0u);
  EXPECT_EQ(r.right.right, 3u);
  EXPECT_EQ(G::to<S::Bytes>(r), b);
  // An offset of 2 and a size of 5 would reach 7 elements into a buffer that was filled with 3, so
  // to must refuse it with platform::Error.
  const G::Rep<S::Bytes> bad{r.left, {2, 5}};
  EXPECT_THROW((void)G::to<S::Bytes>(bad), platform::Error);
}

TEST(GenericMetadata, DatatypesAndNewtypeFlags) {
  const auto exp = G::datatype<S::Exp>();
  EXPECT_EQ(exp.name, "Exp");
  EXPECT_EQ(exp.module, "Language.Haskell.Quillet.Syntax");
  EXPECT_EQ(exp.package, "quillet");
  EXPECT_EQ(G::datatype<S::TyVarBndrSpec>().name, "TyVarBndr");
  EXPECT_EQ(G::datatype<S::FixityDirection>().name, "FixityDirection");
  EXPECT_EQ(G::datatype<S::Fixity>().name, "Fixity");
  EXPECT_EQ(G::datatype<S::SourceStrictness>().name, "SourceStrictness");
  // The newtype flag is not the same as having one field: ModuleInfo is transparent in its
  // representation, yet its flag is false.
  const std::vector<std::pair<G::DatatypeInfo, bool>> flags = {
      {G::datatype<S::OccName>(), true},     {G::datatype<S::ModName>(), true},
      {G::datatype<S::PkgName>(), true},     {G::datatype<S::ModuleInfo>(), false},
      {G::datatype<S::Name>(), false},       {G::datatype<S::Exp>(), false},
      {G::datatype<S::Bytes>(), false},      {G::datatype<S::Loc>(), false},
      {G::datatype<S::NameSpace>(), false},  {G::datatype<S::Info>(), false},
  };
  for (const auto& [d, isNewtype] : flags) EXPECT_EQ(d.isNewtype, isNewtype) << d.name;
  // The type-level wrapper carries the same values.
  using Top = G::Shape<S::OccName>;
  // The wrappers nest from the datatype through constructor 1 to field 1 of constructor 1, with
  // the stored type innermost. Numbers in the metadata types start at 1, as in the lookup
  // functions.
  static_assert(std::is_same_v<Top, G::M1<G::DatatypeLevel, G::DatatypeMeta<S::OccName>,
                                          G::M1<G::ConstructorLevel, G::ConstructorMeta<S::OccName, 1>,
                                                G::M1<G::FieldLevel, G::SelectorMeta<S::OccName, 1, 1>,
                                                      G::K1<std::u32string>>>>>);
  static_assert(G::DatatypeMeta<S::OccName>::info.isNewtype);
  static_assert(G::SelectorMeta<S::NameFlavour, 3, 1>::info.sourceStrictness == G::SourceStrictness::SourceStrict);
}

TEST(GenericMetadata, ConstructorsAndSelectors) {
  const auto app = G::constructor<S::Exp>(4);
  EXPECT_EQ(app.name, "AppE");
  EXPECT_EQ(app.fixity, G::Fixity::Prefix);
  EXPECT_FALSE(app.isRecord);
  EXPECT_EQ(app.fieldCount, 2u);
  // The C++ record has members called fun and arg, but the described constructor is positional, so
  // its selectors have no name.
  EXPECT_EQ(G::selector<S::Exp>(4, 2).name, std::nullopt);
  EXPECT_EQ(G::selector<S::Exp>(4, 2).sourceUnpackedness, G::SourceUnpackedness::NoSourceUnpackedness);
  EXPECT_EQ(G::selector<S::Exp>(4, 2).sourceStrictness, G::SourceStrictness::NoSourceStrictness);
  EXPECT_EQ(G::selector<S::Exp>(4, 2).decidedStrictness, G::DecidedStrictness::DecidedLazy);
  EXPECT_EQ(G::constructor<S::Callconv>(4).name, "Prim");
  // WildP is number 13 and has no fields, which is why asking for its first selector throws
  // further down.
  EXPECT_EQ(G::constructor<S::Pat>(13).fieldCount, 0u);

  // Constructors described as records report a name for each field. These names belong to the
  // metadata and are matched literally.
  const auto bytes = G::constructor<S::Bytes>(1);
  EXPECT_TRUE(bytes.isRecord);
  EXPECT_EQ(G::selector<S::Bytes>(1, 1).name, "bytesPtr");
  EXPECT_EQ(G::selector<S::Bytes>(1, 2).name, "bytesOffset");
  EXPECT_EQ(G::selector<S::Bytes>(1, 3).name, "bytesSize");
  EXPECT_TRUE(G::constructor<S::Loc>(1).isRecord);
  EXPECT_EQ(G::selector<S::Loc>(1, 4).name, "loc_start");
  EXPECT_FALSE(G::constructor<S::Name>(1).isRecord);
  EXPECT_FALSE(G::constructor<S::Match>(1).isRecord);

  // Strict fields: only the unique numbers of NameU and NameL.
  for (std::size_t i : {3u, 4u}) {
    EXPECT_EQ(G::selector<S::NameFlavour>(i, 1).sourceStrictness, G::SourceStrictness::SourceStrict);
    EXPECT_EQ(G::selector<S::NameFlavour>(i, 1).decidedStrictness, G::DecidedStrictness::DecidedStrict);
  }
  EXPECT_EQ(G::selector<S::NameFlavour>(5, 2).sourceStrictness, G::SourceStrictness::NoSourceStrictness);

  // Each request is just past the end: there are 32 expressions, AppE has two fields, and WildP
  // has none. A wrong index is reported as std::out_of_range, unlike the platform::Error for bad
  // contents.
  EXPECT_THROW((void)G::constructor<S::Exp>(33), std::out_of_range);
  EXPECT_THROW((void)G::selector<S::Exp>(4, 3), std::out_of_range);
  EXPECT_THROW((void)G::selector<S::Pat>(13, 1), std::out_of_range);

  // Both namespaces declare enumerations under these names, one for metadata and one for syntax.
  // They must stay separate types, or a value of one could pass unnoticed for the other.
  static_assert(!std::is_same_v<G::SourceStrictness, S::SourceStrictness>);
  static_assert(!std::is_same_v<G::DecidedStrictness, S::DecidedStrictness>);
  static_assert(!std::is_same_v<G::SourceUnpackedness, S::SourceUnpackedness>);
}

}  // namespace

// ---- round trips over many record types (one source instantiates the views once) ----

namespace {

using quillet_test::nm;

// Checking both directions catches different faults: the first comparison finds a value rebuilt
// wrongly, the second finds a representation that changes when taken again.
template <class T>
void expectRoundTrip(const T& v) {
  const G::Rep<T> r = G::from(v);
  const T back = G::to<T>(r);
  EXPECT_EQ(back, v) << platform::show(v);
  EXPECT_TRUE(G::from(back) == r) << platform::show(v);
}

TEST(GenericRoundTrips, ToAfterFromGivesTheValueBack) {
  const S::Name f = nm(U"f"), x = nm(U"x");
  const S::Type t = S::AppT{S::ConT{nm(U"Maybe")}, S::VarT{nm(U"a")}};
  const S::Exp e = S::LamE{{S::VarP{x}}, S::InfixE{S::Exp(S::VarE{x}), S::VarE{nm(U"+")}, std::nullopt}};
  // The list mixes records with one, two and three fields, an empty list and a left operand with a
  // missing right one.
  for (const S::Exp& v : std::vector<S::Exp>{
           S::VarE{f}, S::AppE{S::VarE{f}, S::VarE{x}}, e, S::LetE{{S::Dec(S::FunD{f, {}})}, S::VarE{f}},
           S::CondE{S::VarE{x}, S::LitE{S::CharL{U'a'}}, S::LitE{S::StringL{U"b"}}},
           S::ProjectionE{{U"a", {U"b"}}}, S::SigE{S::VarE{x}, t}, S::ListE{}})
    expectRoundTrip(v);
  for (const S::Pat& v : std::vector<S::Pat>{S::WildP{}, S::SigP{S::WildP{}, t}, S::ViewP{e, S::VarP{x}},
                                             S::ConP{f, {t}, {S::WildP{}}}})
    expectRoundTrip(v);
  for (const S::Type& v : std::vector<S::Type>{t, S::StarT{}, S::ArrowT{}, S::ImplicitParamT{U"p", t},
                                               S::ForallT{{S::TyVarBndrSpec(S::PlainTV<S::Specificity>{
                                                              x, S::Specificity::InferredSpec})},
                                                          {},
                                                          t}})
    expectRoundTrip(v);
  // DataD fills its context and its variables but leaves the kind and the deriving clauses empty,
  // so both states pass through one product of six fields.
  for (const S::Dec& v :
       std::vector<S::Dec>{S::FunD{f, {S::Clause{{S::WildP{}}, S::NormalB{e}, {}}}}, S::SigD{f, t},
                           S::InstanceD{S::Overlap::Incoherent, {t}, t, {}},
                           S::DataD{{t}, f, {S::TyVarBndrUnit(S::KindedTV<platform::Unit>{x, {}, S::StarT{}})},
                                    std::nullopt, {S::Con(S::NormalC{f, {}})}, {}},
                           S::ImplicitParamBindD{U"p", e}})
    expectRoundTrip(v);
  // The flavours range from no fields to the three of NameG, so the rebuild is tried on U1, on a
  // bare field and on a product.
  for (const S::NameFlavour& v : std::vector<S::NameFlavour>{
           S::NameS{}, S::NameQ{S::mkModName(U"M")}, S::NameU{Integer(7)}, S::NameL{Integer(8)},
           S::NameG{S::NameSpace::DataName, S::mkPkgName(U"p"), S::mkModName(U"M")}})
    expectRoundTrip(v);
  expectRoundTrip(S::mkNameG_v(U"base", U"Tolvane.Base", U"id"));
  expectRoundTrip(S::Loc{U"a.hs", U"main", U"Main", {1, 2}, {3, 4}});
  expectRoundTrip(S::AnnLookup(S::AnnLookupName{f}));
  // Info and DocLoc are built explicitly here so that the sum type, with its choices, is what gets
  // deduced.
  expectRoundTrip(S::Info(S::VarI{f, t, std::nullopt}));
  expectRoundTrip(S::Info(S::TyVarI{x, t}));
  expectRoundTrip(S::DocLoc(S::ArgDoc{f, 2}));
  expectRoundTrip(S::DocLoc(S::ModuleDoc{}));
  expectRoundTrip(S::Bang{S::SourceUnpackedness::SourceUnpack, S::SourceStrictness::SourceLazy});
  expectRoundTrip(S::PatSynDir(S::ExplBidir{{S::Clause{{}, S::NormalB{e}, {}}}}));
  expectRoundTrip(S::Fixity{6, S::FixityDirection::InfixR});
  // For an enumeration the representation holds nothing but choices, so the path alone must bring
  // the enumerator back.
  expectRoundTrip(S::NameSpace::TcClsName);
  expectRoundTrip(S::Role::PhantomR);
  expectRoundTrip(S::mkPkgName(U"quillet"));
}

}  // namespace

}  // namespace generic_test
