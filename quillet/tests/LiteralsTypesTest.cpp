// Literals, byte slices, types, binders and declaration parts: printing as
// data, equality and ordering.
#include "Support.hpp"

#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Error.hpp>
#include <platform/Show.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace literals_types_test {

namespace S = Language::Haskell::Quillet::Syntax;
using platform::Integer;
using platform::Rational;

namespace {

using quillet_test::expectAscending;
using quillet_test::nm;
using quillet_test::showAt;

// Each literal is printed twice: at the lowest precedence, and at 11, the level of a constructor's
// argument, where every row must gain parentheses.
TEST(Literals, PrintingAsData) {
  struct Case {
    S::Lit lit;
    std::string at0;
  };
  // A negative field gets its own parentheses because it is printed as an argument. In "\200\&1",
  // U+00C8 is decimal 200 and the \& keeps the digit 1 from being read as part of the escape;
  // \SO\&H likewise keeps \SO and H from reading as \SOH. The BytesPrimL row passes an explicit
  // length, 11 characters of "BytesPrimL " plus 3 bytes, since a plain C string would stop at the
  // zero byte.
  const std::vector<Case> cases = {
      {S::IntegerL{-5}, "IntegerL (-5)"},
      {S::RationalL{Rational(1, 2)}, "RationalL (1 % 2)"},
      {S::RationalL{Rational(-1, 2)}, "RationalL ((-1) % 2)"},
      {S::StringPrimL{{104, 105}}, "StringPrimL [104,105]"},
      {S::CharL{U'a'}, "CharL 'a'"},
      {S::CharL{U'\''}, "CharL '\\''"},
      {S::StringL{U"a\"b"}, "StringL \"a\\\"b\""},
      {S::StringL{U"\u00c81"}, "StringL \"\\200\\&1\""},
      {S::StringL{U"\x0eH"}, "StringL \"\\SO\\&H\""},
      {S::WordPrimL{Integer::pow(2, 70)}, "WordPrimL 1180591620717411303424"},
      {S::DoublePrimL{Rational(3)}, "DoublePrimL (3 % 1)"},
      {S::CharPrimL{U'\n'}, "CharPrimL '\\n'"},
      {S::BytesPrimL{S::Bytes::copy({'h', 0, 'i'})}, std::string("BytesPrimL h\0i", 14)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::show(c.lit), c.at0);
    EXPECT_EQ(showAt(11, c.lit), "(" + c.at0 + ")");
  }
  // A zero byte does not end the text.
  EXPECT_EQ(platform::show(S::Lit(S::BytesPrimL{S::Bytes::copy({'h', 0, 'i'})})), std::string("BytesPrimL h\0i", 14));
}

TEST(Literals, OrderByConstructorThenField) {
  // The list is written in the expected ascending order, so a new entry has to go where its
  // constructor and then its field place it. Characters go by code point ('Z' is 90, 'a' is 97)
  // and text goes lexicographically, a prefix first. 2^64 and 2^70 both become 0 when cut to 64
  // bits, so they stay distinct only with unbounded comparison. 0x7f before 0x80 needs unsigned
  // bytes: as a signed byte, 0x80 is -128 and would come first.
  expectAscending<S::Lit>({
      S::CharL{U'Z'}, S::CharL{U'a'}, S::StringL{U""}, S::StringL{U"ab"}, S::StringL{U"abc"}, S::StringL{U"b"},
      S::IntegerL{-1}, S::IntegerL{Integer::pow(2, 64)}, S::IntegerL{Integer::pow(2, 70)},
      S::RationalL{Rational(-1, 2)}, S::RationalL{Rational(1, 3)}, S::RationalL{Rational(1, 2)},
      S::IntPrimL{1}, S::WordPrimL{0}, S::FloatPrimL{0}, S::DoublePrimL{0},
      S::StringPrimL{{}}, S::StringPrimL{{0x7f}}, S::StringPrimL{{0x80}},
      S::BytesPrimL{S::Bytes::copy({})}, S::BytesPrimL{S::Bytes::copy({'a', 'b'})},
      S::CharPrimL{U'a'},
  });
  // Rationals are normalised when built, so equality and ordering agree.
  EXPECT_EQ(S::Lit(S::RationalL{Rational(2, 4)}), S::Lit(S::RationalL{Rational(1, 2)}));
}

TEST(Bytes, CompareByCoveredBytes) {
  auto abc = S::Bytes::copy({'a', 'b', 'c'});
  auto abd = S::Bytes::copy({'a', 'b', 'd'});
  auto ab = S::Bytes::copy({'a', 'b'});
  EXPECT_EQ(S::compareBytes(abd, abc), platform::Ordering::GT);
  // A slice that is a prefix of another orders before it, so length matters only once the shared
  // bytes are equal.
  EXPECT_EQ(S::compareBytes(ab, abc), platform::Ordering::LT);
  EXPECT_FALSE(S::eqBytes(ab, abc));
  EXPECT_EQ(S::compareBytes(S::Bytes::copy({0x80}), S::Bytes::copy({0x7f})), platform::Ordering::GT);
  EXPECT_TRUE(S::eqBytes(abc, S::Bytes::copy({'a', 'b', 'c'})));  // different blocks, same contents
  EXPECT_EQ(abc, S::Bytes::copy({'a', 'b', 'c'}));
  EXPECT_LT(ab, abc);

  // Slices of one block: offsets move the window.
  auto block = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{'x', 'a', 'b', 'c'});
  // The fields are the start address, an owner that shares the vector with this test, and the
  // block size of 4, against which each slice is checked.
  S::ForeignPtr p{block->data(), block, block->size()};
  EXPECT_EQ(S::Bytes(p, 1, 3), abc);
  EXPECT_EQ(S::Bytes(p, 1, 2), ab);
  // Offset 4 is one past the last byte. That is a valid position for a slice of size 0, which then
  // equals the empty slice at the start.
  EXPECT_EQ(S::Bytes(p, 4, 0), S::Bytes(p, 0, 0));
  EXPECT_EQ(platform::show(S::Bytes(p, 1, 2)), "ab");
  // Bytes print as bare text with no constructor name, so precedence 11 adds no parentheses here,
  // unlike for a literal.
  EXPECT_EQ(showAt(11, S::Bytes(p, 1, 2)), "ab");

  // Empty slices are equal whatever their pointers, without reading memory;
  // same address and offset are equal without reading (the owners differ).
  S::ForeignPtr unreadable{nullptr, nullptr, 0};
  EXPECT_EQ(S::compareBytes(S::Bytes(unreadable, 0, 0), S::Bytes(p, 2, 0)), platform::Ordering::EQ);
  S::ForeignPtr alias{block->data(), std::make_shared<int>(0), block->size()};
  EXPECT_TRUE(S::eqBytes(S::Bytes(p, 1, 3), S::Bytes(alias, 1, 3)));
  // Just the sign of the result is relied on: 'd' is greater than 'c' at the third byte. The size
  // of the difference is not part of the contract.
  EXPECT_EQ(S::memcmp("abd", "abc", 3) > 0, true);
  EXPECT_EQ(S::memcmp(nullptr, nullptr, 0), 0);
}

TEST(Bytes, SliceOutsideItsBlockIsRejected) {
  auto block = std::make_shared<std::vector<std::uint8_t>>(4, 0);
  S::ForeignPtr p{block->data(), block, block->size()};
  struct Case {
    std::uint64_t offset, size;
  };
  // The block has 4 bytes. {0, 5} and {3, 2} both end at 5, and {5, 0} starts past the end
  // although it is empty. In the last two rows offset plus size wraps around 64 bits, 1 +
  // UINT64_MAX to 0 and UINT64_MAX + 2 to 1, so a bounds check that simply compares the sum with 4
  // would accept them.
  for (Case c : {Case{0, 5}, Case{5, 0}, Case{3, 2}, Case{1, UINT64_MAX}, Case{UINT64_MAX, 2}}) {
    EXPECT_THROW(S::Bytes(p, c.offset, c.size), platform::Error) << c.offset << " " << c.size;
  }
  // A null address is refused for a non-empty slice even though the stated block size of 8 would
  // cover it.
  EXPECT_THROW(S::Bytes(S::ForeignPtr{nullptr, nullptr, 8}, 0, 1), platform::Error);
  EXPECT_NO_THROW(S::Bytes(p, 4, 0));
  // Without a known block size only the empty slice at the start is allowed.
  S::ForeignPtr unsized{block->data(), block};
  EXPECT_THROW(S::Bytes(unsized, 0, 1), platform::Error);
  EXPECT_NO_THROW(S::Bytes(unsized, 0, 0));
}

TEST(Types, PrintingAsData) {
  const S::Name a = nm(U"a"), r = nm(U"r"), F = nm(U"F"), Maybe = nm(U"Maybe");
  S::Type va = S::VarT{a};
  // The rows hold text that is already printed, not values, because the printed things have
  // different static types: types, binders, family heads, literals and role lists.
  struct Case {
    std::string text;
    const char* expected;
  };
  // Binder flags print as an ordinary field, () for the unit flag and SpecifiedSpec for a
  // specificity. An optional field prints as Just or Nothing, with parentheses around Just when it
  // is an argument. At precedence 11, ListT stays bare because it has no fields, while VarT a is
  // wrapped. An empty name prints as nothing, which leaves "VarT " with its trailing space.
  const std::vector<Case> cases = {
      {platform::show(S::Type(S::AppT{S::ConT{Maybe}, va})), "AppT (ConT Maybe) (VarT a)"},
      {platform::show(S::Type(S::ForallT{{S::PlainTV{a, S::Specificity::SpecifiedSpec}},
                                         {},
                                         S::AppT{S::AppT{S::ArrowT{}, va}, va}})),
       "ForallT [PlainTV a SpecifiedSpec] [] (AppT (AppT ArrowT (VarT a)) (VarT a))"},
      {platform::show(S::TyVarBndrUnit(S::KindedTV{a, platform::unit, S::Type(S::StarT{})})), "KindedTV a () StarT"},
      {platform::show(S::Type(S::LitT{S::NumTyLit{3}})), "LitT (NumTyLit 3)"},
      {platform::show(S::TypeFamilyHead{F,
                                        {S::PlainTV{a, platform::unit}},
                                        S::TyVarSig{S::PlainTV{r, platform::unit}},
                                        S::InjectivityAnn{r, {a}}}),
       "TypeFamilyHead F [PlainTV a ()] (TyVarSig (PlainTV r ())) (Just (InjectivityAnn r [a]))"},
      {platform::show(S::TypeFamilyHead{F, {}, S::NoSig{}, std::nullopt}), "TypeFamilyHead F [] NoSig Nothing"},
      {showAt(11, S::Type(S::ListT{})), "ListT"},
      {showAt(11, S::Type(S::VarT{a})), "(VarT a)"},
      {platform::show(S::Type(S::TupleT{-1})), "TupleT (-1)"},
      {platform::show(S::Type(S::LitT{S::NumTyLit{-3}})), "LitT (NumTyLit (-3))"},
      {platform::show(S::Type(S::ImplicitParamT{U"x", S::ConT{nm(U"Int")}})), "ImplicitParamT \"x\" (ConT Int)"},
      {platform::show(S::TyLit(S::StrTyLit{U"a\"b"})), "StrTyLit \"a\\\"b\""},
      {platform::show(S::TyLit(S::CharTyLit{U'\''})), "CharTyLit '\\''"},
      {platform::show(S::Type(S::VarT{S::mkNameS(U"")})), "VarT "},
      {platform::show(std::vector<S::Role>{S::Role::NominalR, S::Role::InferR}), "[NominalR,InferR]"},
      {platform::show(S::FamilyResultSig(S::KindSig{S::StarT{}})), "KindSig StarT"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(Types, OrderingAndEquality) {
  const S::Name a = nm(U"a"), b = nm(U"b");
  S::Type ta = S::VarT{a}, tb = S::VarT{b};
  // Fields compare from left to right: the first ForallT has no binders and so precedes the
  // second, although its context holds three types and the other's none. TupleT compares numbers,
  // not digits, so 2 comes before 10. Inside LitT the literal's own constructor decides first,
  // putting numbers before strings and strings before characters.
  expectAscending<S::Type>({
      S::ForallT{{}, {ta, ta, ta}, ta},
      S::ForallT{{S::PlainTV{a, S::Specificity::SpecifiedSpec}}, {}, ta},
      S::AppT{ta, ta},
      S::AppT{ta, tb},
      S::SigT{ta, ta},
      S::VarT{S::mkNameS(U"z")},
      S::VarT{nm(U"A.a")},  // plain before qualified, whatever the texts
      S::VarT{S::mkNameU(U"a", 1)},
      S::ConT{a},
      S::TupleT{-1},
      S::TupleT{0},
      S::TupleT{2},
      S::TupleT{10},
      S::ArrowT{},
      S::ListT{},
      S::LitT{S::NumTyLit{Integer::pow(2, 64)}},
      S::LitT{S::NumTyLit{Integer::pow(2, 70)}},
      S::LitT{S::StrTyLit{U"ab"}},
      S::LitT{S::StrTyLit{U"abc"}},
      S::LitT{S::StrTyLit{U"b"}},
      S::LitT{S::CharTyLit{U'Z'}},
      S::LitT{S::CharTyLit{U'a'}},
      S::ImplicitParamT{U"x", ta},
  });
  // The constructor outranks the name, so PlainTV b still precedes KindedTV a. With name and flag
  // equal, the kind decides.
  expectAscending<S::TyVarBndrUnit>({
      S::PlainTV{a, platform::unit},
      S::PlainTV{b, platform::unit},
      S::KindedTV{a, platform::unit, S::Type(S::StarT{})},
      S::KindedTV{a, platform::unit, S::Type(S::ConstraintT{})},
  });
  expectAscending<S::TyVarBndrSpec>({
      S::PlainTV{a, S::Specificity::SpecifiedSpec},
      S::PlainTV{a, S::Specificity::InferredSpec},
      S::KindedTV{a, S::Specificity::SpecifiedSpec, S::Type(S::StarT{})},
  });
  // Both values hold the same two fields, so the constructor alone has to make them unequal.
  EXPECT_NE(S::Type(S::AppT{ta, tb}), S::Type(S::SigT{ta, tb}));
}

TEST(Types, NullaryConstructorsAreShared) {
  S::Type x = S::StarT{}, y = S::StarT{};
  EXPECT_EQ(x.node(), y.node());
  // Both temporaries live until the end of the full expression, so equal nodes cannot come from
  // one value reusing the other's memory.
  EXPECT_EQ(S::Pat(S::WildP{}).node(), S::Pat(S::WildP{}).node());
  EXPECT_NE(S::Type(S::ListT{}).node(), x.node());
  // The number itself is pinned, so renumbering the constructors fails here even if their relative
  // order is kept.
  EXPECT_EQ(x.ctor(), 24u);
  EXPECT_TRUE(x.is<S::StarT>());
  // Asking for the wrong constructor yields null instead of throwing, so a caller has to test the
  // result of as() unless the constructor is already known.
  EXPECT_EQ(x.as<S::ListT>(), nullptr);
}

TEST(Types, BinderFlagsMap) {
  const S::Name a = nm(U"a");
  S::TyVarBndrSpec k = S::KindedTV{a, S::Specificity::InferredSpec, S::Type(S::StarT{})};
  // Mapping the flag can change its type and with it the binder's type, here from a specificity to
  // unit. Constructor, name and kind carry over.
  S::TyVarBndrUnit u = S::fmap([](S::Specificity) { return platform::unit; }, k);
  EXPECT_EQ(u, S::TyVarBndrUnit(S::KindedTV{a, platform::unit, S::Type(S::StarT{})}));
  EXPECT_EQ(S::replaceFlag(platform::unit, k), u);
  // The results of as() are dereferenced unchecked, which relies on k being built as KindedTV and
  // on the mapping keeping that constructor.
  EXPECT_EQ(u.as<S::KindedTV<platform::Unit>>()->kind.node(), k.as<S::KindedTV<S::Specificity>>()->kind.node());
  S::TyVarBndrSpec p = S::fmap([](S::Specificity) { return S::Specificity::SpecifiedSpec; },
                               S::TyVarBndrSpec(S::PlainTV{a, S::Specificity::InferredSpec}));
  EXPECT_EQ(platform::show(p), "PlainTV a SpecifiedSpec");
}

TEST(Enumerations, OrderByConstructorNumberAndPrintTheirNames) {
  using FD = S::FixityDirection;
  EXPECT_EQ(platform::compare(FD::InfixL, FD::InfixN), platform::Ordering::LT);
  EXPECT_LT(S::Role::NominalR, S::Role::InferR);
  EXPECT_EQ(platform::maxOf(S::Callconv::CCall, S::Callconv::JavaScript), S::Callconv::JavaScript);
  EXPECT_EQ(platform::minOf(S::Specificity::SpecifiedSpec, S::Specificity::InferredSpec), S::Specificity::SpecifiedSpec);
  EXPECT_EQ(platform::show(S::Inline::Inline), "Inline");
  EXPECT_EQ(platform::show(S::Overlap::Incoherent), "Incoherent");
  // The argument serves to pick the enumeration by its type; the result 5 matches the five values
  // looped over below.
  EXPECT_EQ(S::ctorCount(S::Callconv{}), 5u);
  for (auto c : {S::Callconv::CCall, S::Callconv::StdCall, S::Callconv::CApi, S::Callconv::Prim,
                 S::Callconv::JavaScript}) {
    std::string lower(S::ctorName(c));
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF, which a signed char can hold.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(S::lowerName(c), lower);
  }
  EXPECT_EQ(S::lowerName(S::Safety::Unsafe), "unsafe");
  EXPECT_EQ(S::lowerName(S::Safety::Safe), "safe");
  EXPECT_EQ(S::lowerName(S::Safety::Interruptible), "interruptible");
  EXPECT_EQ(S::lowerName(S::Callconv::CApi), "capi");
}

TEST(DeclarationParts, PrintingAndOrdering) {
  const S::Name C = nm(U"C"), x = nm(U"x"), T = nm(U"T"), Eq = nm(U"Eq");
  S::Type Int = S::ConT{nm(U"Int")};
  S::Bang plain{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
  S::Bang unpacked{S::SourceUnpackedness::SourceUnpack, S::SourceStrictness::SourceStrict};
  struct Case {
    std::string text;
    const char* expected;
  };
  // Pairs and triples print their parts at the lowest precedence and without spaces after the
  // commas, so a Bang inside one has no parentheses, whereas the same Bang at precedence 11 does.
  // In the TySynEqn row a present but empty binder list prints as Just [], distinct from the
  // Nothing of an absent value.
  const std::vector<Case> cases = {
      {platform::show(S::Con(S::NormalC{C, {{plain, Int}}})),
       "NormalC C [(Bang NoSourceUnpackedness NoSourceStrictness,ConT Int)]"},
      {platform::show(S::Con(S::RecC{C, {{x, unpacked, Int}}})), "RecC C [(x,Bang SourceUnpack SourceStrict,ConT Int)]"},
      {platform::show(S::DerivClause{S::DerivStrategy(S::StockStrategy{}), {S::ConT{Eq}}}),
       "DerivClause (Just StockStrategy) [ConT Eq]"},
      {platform::show(S::DerivClause{std::nullopt, {}}), "DerivClause Nothing []"},
      {platform::show(S::DerivClause{S::DerivStrategy(S::ViaStrategy{S::ConT{T}}), {S::ConT{Eq}}}),
       "DerivClause (Just (ViaStrategy (ConT T))) [ConT Eq]"},
      {platform::show(S::defaultFixity), "Fixity 9 InfixL"},
      {platform::show(S::Fixity{-1, S::FixityDirection::InfixN}), "Fixity (-1) InfixN"},
      {platform::show(S::Con(S::ForallC{{}, {}, S::NormalC{C, {}}})), "ForallC [] [] (NormalC C [])"},
      {platform::show(S::Con(S::InfixC{{plain, Int}, C, {unpacked, Int}})),
       "InfixC (Bang NoSourceUnpackedness NoSourceStrictness,ConT Int) C (Bang SourceUnpack SourceStrict,ConT Int)"},
      {showAt(11, plain), "(Bang NoSourceUnpackedness NoSourceStrictness)"},
      {platform::show(S::FunDep{{x}, {}}), "FunDep [x] []"},
      {platform::show(S::TySynEqn{std::vector<S::TyVarBndrUnit>{}, Int, Int}), "TySynEqn (Just []) (ConT Int) (ConT Int)"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);

  // Together with the printed "Fixity 9 InfixL" above, this ties maxPrecedence to 9.
  EXPECT_EQ(S::defaultFixity, (S::Fixity{S::maxPrecedence, S::FixityDirection::InfixL}));
  // The precedence number decides first, so 0 InfixR precedes 8 InfixN; direction matters only
  // between the two entries at 9.
  expectAscending<S::Fixity>({{0, S::FixityDirection::InfixR},
                              {8, S::FixityDirection::InfixN},
                              {9, S::FixityDirection::InfixL},
                              {9, S::FixityDirection::InfixR}});
  // A missing strategy orders before any present one, even though its clause lists two types and
  // the others none.
  expectAscending<S::DerivClause>({{std::nullopt, {S::ConT{Eq}, S::ConT{Eq}}},
                                   {S::DerivStrategy(S::StockStrategy{}), {}},
                                   {S::DerivStrategy(S::ViaStrategy{Int}), {}}});
  // Field bangs decide before the field types.
  expectAscending<S::Con>({S::NormalC{C, {{plain, S::Type(S::VarT{x})}}}, S::NormalC{C, {{unpacked, S::Type(S::ArrowT{})}}}});
}

}  // namespace

}  // namespace literals_types_test
