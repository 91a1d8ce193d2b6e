// Names: splitting, rendering, built-in names, ordering and printing.
#include <Language/Haskell/Quillet/Syntax.hpp>

#include <platform/Error.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace names_test {

namespace S = Language::Haskell::Quillet::Syntax;
using platform::fromUtf8;
using platform::toUtf8;

namespace {

// Converts the rendered name to UTF-8 so that the tables can hold plain narrow literals.
std::string render(S::NameIs is, const S::Name& n) { return toUtf8(S::showName_(is, n)); }
// Keeps "no module" apart from an empty module name: nullopt passes through and is never turned
// into an empty string.
std::optional<std::string> moduleOf(const S::Name& n) {
  auto m = S::nameModule(n);
  return m ? std::optional<std::string>(toUtf8(*m)) : std::nullopt;
}

TEST(Names, MkNameSplitsAtTheRightmostValidQualifier) {
  struct Case {
    const char* input;
    const char* occ;
    std::optional<std::string> module;  // nullopt: a plain name
  };
  // A cut needs a non-empty right part and a left part whose components each start with an
  // upper-case letter. "Data.Map.+." cannot be cut at its last dot, which leaves nothing on the
  // right, so the dot before it gives "Data.Map" and "+.". "M.x.y" fails at its last dot because x
  // is lower case, and is cut after M. "a.b.c" has no valid left part at all and stays whole, and
  // "_M.x" does too because an underscore is not upper case.
  const std::vector<Case> cases = {
      {"", "", std::nullopt},
      {"x", "x", std::nullopt},
      {"Data.Map.insert", "insert", "Data.Map"},
      {"Foo.Bar", "Bar", "Foo"},
      {"Prelude..", ".", "Prelude"},
      {"Data.Map.+.", "+.", "Data.Map"},
      {"a.b.c", "a.b.c", std::nullopt},
      {".+.", ".+.", std::nullopt},
      {".foo", ".foo", std::nullopt},
      {"A.", "A.", std::nullopt},
      {"_M.x", "_M.x", std::nullopt},
      {"A..b", ".b", "A"},
      {"M.x.y", "x.y", "M"},
      {"M_1'.x", "x", "M_1'"},
      {"\xC3\x89t\xC3\xA9.x", "x", "\xC3\x89t\xC3\xA9"},  // a non-ASCII upper-case start
  };
  for (const auto& c : cases) {
    S::Name n = S::mkName(fromUtf8(c.input));
    EXPECT_EQ(toUtf8(S::nameBase(n)), c.occ) << c.input;
    EXPECT_EQ(moduleOf(n), c.module) << c.input;
    // Constructor 2 is the qualified flavour and 1 the plain one. This catches a name whose text
    // is right but whose flavour is not.
    EXPECT_EQ(n.flavour.ctor(), c.module ? 2u : 1u) << c.input;
  }
  // A qualifier with an empty component is never valid: "M..N.x" is cut at
  // the dot after "M", whose left part is the first valid candidate from the right.
  S::Name n = S::mkName(U"M..N.x");
  EXPECT_EQ(toUtf8(S::nameBase(n)), ".N.x");
  EXPECT_EQ(moduleOf(n), "M");
}

TEST(Names, AccessorsByFlavour) {
  S::Name q = S::mkName(U"M.x");
  EXPECT_EQ(moduleOf(q), "M");
  // A qualified name knows its module but neither a package nor a namespace; those come only with
  // the global flavour built below.
  EXPECT_EQ(S::namePackage(q), std::nullopt);
  EXPECT_EQ(S::nameSpace(q), std::nullopt);
  // The arguments run package, module, then the name's own text. All three are strings, so a
  // swapped pair would still compile.
  S::Name g = S::mkNameG_tc(U"base", U"Data.Maybe", U"Maybe");
  EXPECT_EQ(moduleOf(g), "Data.Maybe");
  EXPECT_EQ(S::namePackage(g), std::optional<std::u32string>(U"base"));
  EXPECT_EQ(S::nameSpace(g), S::NameSpace::TcClsName);
  EXPECT_EQ(S::nameSpace(S::mkNameG_v(U"p", U"M", U"f")), S::NameSpace::VarName);
  EXPECT_EQ(S::nameSpace(S::mkNameG_d(U"p", U"M", U"C")), S::NameSpace::DataName);
  // Plain, unique and local names carry no origin, so each accessor answers nullopt for them
  // instead of failing.
  for (const S::Name& n : {S::mkNameS(U"x"), S::mkNameU(U"x", 1), S::mkNameL(U"x", 1)}) {
    EXPECT_EQ(S::nameModule(n), std::nullopt);
    EXPECT_EQ(S::namePackage(n), std::nullopt);
    EXPECT_EQ(S::nameSpace(n), std::nullopt);
  }
}

TEST(Names, Rendering) {
  using S::NameIs;
  struct Case {
    S::Name name;
    const char* alone;
    const char* applied;
    const char* infix;
  };
  // Alone gives the bare text, Applied wraps operators in parentheses, and Infix puts backticks
  // around non-operators. A qualified or numbered operator is wrapped as a whole, as in
  // (Data.Map.!) and (+_3). The bracketed names [], (,) and () count as non-operators: bare when
  // applied, in backticks when infix. "1x" is treated as an operator since it starts with a digit.
  // The empty name is the odd one, giving "()" when applied but nothing in the other two forms.
  const std::vector<Case> cases = {
      {S::mkName(U""), "", "()", ""},
      {S::mkNameU(U"x", 5), "x_5", "x_5", "`x_5`"},
      {S::mkNameL(U"x", 5), "x_5", "x_5", "`x_5`"},
      {S::mkNameU(U"x", -5), "x_-5", "x_-5", "`x_-5`"},
      {S::mkNameL(U"x", -5), "x_-5", "x_-5", "`x_-5`"},
      {S::mkNameU(U"+", 3), "+_3", "(+_3)", "+_3"},
      {S::mkName(U"Data.Map.!"), "Data.Map.!", "(Data.Map.!)", "Data.Map.!"},
      {S::mkName(U":|"), ":|", "(:|)", ":|"},
      {S::mkName(U"[]"), "[]", "[]", "`[]`"},
      {S::mkName(U"(,)"), "(,)", "(,)", "`(,)`"},
      {S::mkName(U"()"), "()", "()", "`()`"},
      {S::mkName(U"Data.Map.insert"), "Data.Map.insert", "Data.Map.insert", "`Data.Map.insert`"},
      {S::mkNameG_v(U"base", U"Data.Foldable", U"elem"), "Data.Foldable.elem", "Data.Foldable.elem",
       "`Data.Foldable.elem`"},
      {S::mkName(U"+"), "+", "(+)", "+"},
      {S::mkName(U"1x"), "1x", "(1x)", "1x"},
      {S::nonemptyName(), "Tolvane.Base.:|", "(Tolvane.Base.:|)", "Tolvane.Base.:|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf8(S::showName(c.name)), c.alone);
    EXPECT_EQ(render(NameIs::Alone, c.name), c.alone);
    EXPECT_EQ(render(NameIs::Applied, c.name), c.applied) << c.alone;
    EXPECT_EQ(render(NameIs::Infix, c.name), c.infix) << c.alone;
  }
}

TEST(Names, EqualityComparesTextAndFlavour) {
  EXPECT_NE(S::mkNameU(U"x", 5), S::mkNameL(U"x", 5));
  // A unique number of 0 is still a number and does not collapse into the plain flavour.
  EXPECT_NE(S::mkNameS(U"x"), S::mkNameU(U"x", 0));
  EXPECT_EQ(S::mkName(U"M.x"), (S::Name{S::OccName{U"x"}, S::NameQ{S::ModName{U"M"}}}));
  EXPECT_NE(S::mkName(U"M.x"), S::mkName(U"N.x"));
  EXPECT_NE(S::mkNameG_v(U"p", U"M", U"x"), S::mkNameG_d(U"p", U"M", U"x"));
  // The two numbers are built separately and exceed 64 bits, so they have to be equal by value at
  // full width.
  EXPECT_EQ(S::mkNameU(U"x", platform::Integer::pow(2, 80)), S::mkNameU(U"x", platform::Integer::pow(2, 80)));
}

TEST(Names, OrderingIsFlavourFirst) {
  // Each name orders strictly before the next one.
  const std::vector<S::Name> ascending = {
      S::mkNameS(U"a"),
      S::mkNameS(U"z"),
      S::mkName(U"A.a"),  // every plain name before every qualified one
      S::mkName(U"B.a"),
      S::mkNameU(U"z", 1),  // unique names: number before text
      S::mkNameU(U"a", 2),
      S::mkNameU(U"b", 2),
      S::mkNameL(U"a", -7),
      S::mkNameG(S::NameSpace::VarName, U"q", U"A", U"a"),
      S::mkNameG(S::NameSpace::DataName, U"a", U"A", U"a"),  // namespace before package
      S::mkNameG(S::NameSpace::DataName, U"a", U"B", U"a"),
  };
  // All 121 pairs of the 11 names are checked, not just neighbours, so the order must be
  // transitive and agree with equality. For example, z with number 1 must come before a with
  // number 2, and the local name numbered -7 after both, since its flavour ranks later.
  for (std::size_t i = 0; i < ascending.size(); ++i)
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " " << j;
      EXPECT_EQ(ascending[i] == ascending[j], i == j) << i << " " << j;
      EXPECT_EQ(ascending[i] >= ascending[j], i >= j) << i << " " << j;
    }
  // max gives the second of two equal names, min the first.
  S::Name a = S::mkNameS(U"x"), b = S::mkNameS(U"x");
  // The addresses are compared because the values are equal and could not show which one was
  // returned. std::max returns the first of two equal values, so it is no drop-in replacement for
  // maxOf.
  EXPECT_EQ(&platform::maxOf(a, b), &b);
  EXPECT_EQ(&platform::minOf(a, b), &a);
}

TEST(Names, PrintingAsData) {
  EXPECT_EQ(platform::show(S::mkName(U"Data.Map.insert")), "Data.Map.insert");
  std::string s;
  // A name prints as its bare text even at precedence 11, and the negative number in it brings no
  // parentheses. A NameU flavour printed by itself below does wrap its -3.
  platform::showsPrec(s, 11, S::mkNameU(U"x", -5));
  EXPECT_EQ(s, "x_-5");
  EXPECT_EQ(platform::show(std::vector<S::Name>{S::mkName(U"a"), S::mkName(U"M.b")}), "[a,M.b]");
  // Unlike a full name, the wrapper types print their constructor and a quoted string.
  EXPECT_EQ(platform::show(S::OccName{U"x"}), "OccName \"x\"");
  EXPECT_EQ(platform::show(S::mkModName(U"Data.Map")), "ModName \"Data.Map\"");
  EXPECT_EQ(platform::show(S::Module{S::PkgName{U"base"}, S::ModName{U"M"}}),
            "Module (PkgName \"base\") (ModName \"M\")");
  EXPECT_EQ(platform::show(S::NameFlavour(S::NameS{})), "NameS");
  EXPECT_EQ(platform::show(S::NameFlavour(S::NameQ{S::ModName{U"M"}})), "NameQ (ModName \"M\")");
  EXPECT_EQ(platform::show(S::NameFlavour(S::NameU{-3})), "NameU (-3)");
  EXPECT_EQ(platform::show(S::NameFlavour(S::NameL{3})), "NameL 3");
  EXPECT_EQ(platform::show(S::trueName().flavour),
            "NameG DataName (PkgName \"Tolvane-prim\") (ModName \"Tolvane.Types\")");
  EXPECT_EQ(platform::show(S::NameSpace::TcClsName), "TcClsName");
  EXPECT_EQ(platform::show(std::vector<S::ModName>{{U"A"}}), "[ModName \"A\"]");
}

TEST(Names, PlainFlavourIsShared) {
  // mkName finds no qualifier in "b", so it ends with the same plain flavour node that mkNameS
  // uses.
  EXPECT_EQ(S::mkNameS(U"a").flavour.node(), S::mkName(U"b").flavour.node());
}

TEST(Names, CmpHelpers) {
  using platform::Ordering;
  EXPECT_TRUE(S::cmpEq(Ordering::EQ));
  EXPECT_FALSE(S::cmpEq(Ordering::LT));
  // The second result counts only when the first is EQ; otherwise the first stands, which is how
  // field-by-field comparisons are chained.
  EXPECT_EQ(S::thenCmp(Ordering::EQ, Ordering::GT), Ordering::GT);
  EXPECT_EQ(S::thenCmp(Ordering::LT, Ordering::GT), Ordering::LT);
}

TEST(BuiltinNames, FixedNames) {
  struct Case {
    // The row keeps a reference, not a copy, so the built-in name functions have to return objects
    // that outlive the table.
    const S::Name& name;
    const char* occ;
    const char* pkg;
    const char* mod;
  };
  const std::vector<Case> cases = {
      {S::trueName(), "True", "Tolvane-prim", "Tolvane.Types"},
      {S::falseName(), "False", "Tolvane-prim", "Tolvane.Types"},
      {S::oneName(), "One", "Tolvane-prim", "Tolvane.Types"},
      {S::manyName(), "Many", "Tolvane-prim", "Tolvane.Types"},
      {S::nothingName(), "Nothing", "base", "Tolvane.Maybe"},
      {S::justName(), "Just", "base", "Tolvane.Maybe"},
      {S::leftName(), "Left", "base", "Data.Either"},
      {S::rightName(), "Right", "base", "Data.Either"},
      {S::nonemptyName(), ":|", "base", "Tolvane.Base"},
  };
  for (const auto& c : cases) {
    // Comparing with mkNameG_d checks the namespace too: each of these must be a data constructor,
    // not merely have the right text.
    EXPECT_EQ(c.name, S::mkNameG_d(fromUtf8(c.pkg), fromUtf8(c.mod), fromUtf8(c.occ))) << c.occ;
  }
  // Repeated calls must return the very same object, not an equal copy.
  EXPECT_EQ(&S::trueName(), &S::trueName());
}

TEST(BuiltinNames, Tuples) {
  struct Case {
    std::int64_t n;
    const char* boxed;
    const char* unboxed;
  };
  // From 2 upwards a tuple of n parts has n - 1 commas, so 3 gives "(,,)". One part has no comma
  // form and is called Solo. Zero and negative counts both give the unit name and raise no error.
  const std::vector<Case> cases = {
      {1, "Solo", "Solo#"}, {2, "(,)", "(#,#)"}, {3, "(,,)", "(#,,#)"}, {0, "()", "(##)"}, {-4, "()", "(##)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toUtf8(S::nameBase(S::tupleDataName(c.n))), c.boxed);
    EXPECT_EQ(toUtf8(S::nameBase(S::tupleTypeName(c.n))), c.boxed);
    EXPECT_EQ(toUtf8(S::nameBase(S::unboxedTupleDataName(c.n))), c.unboxed);
    EXPECT_EQ(toUtf8(S::nameBase(S::unboxedTupleTypeName(c.n))), c.unboxed);
    EXPECT_EQ(S::nameSpace(S::tupleDataName(c.n)), S::NameSpace::DataName);
    EXPECT_EQ(S::nameSpace(S::unboxedTupleTypeName(c.n)), S::NameSpace::TcClsName);
  }
  // The one-part data and type names share their text and differ in flavour, as the next check
  // shows, so comparing the text alone cannot tell them apart.
  EXPECT_NE(S::tupleDataName(1), S::tupleTypeName(1));
  EXPECT_EQ(S::tupleDataName(1).occ, S::tupleTypeName(1).occ);
  EXPECT_EQ(toUtf8(S::showName(S::tupleDataName(2))), "Tolvane.Tuple.(,)");
  EXPECT_EQ(S::namePackage(S::tupleDataName(2)), std::optional<std::u32string>(U"Tolvane-prim"));
  // The last argument selects the boxed form; false gives the "#" brackets. The namespace is
  // passed through as given, even VarName.
  EXPECT_EQ(S::mk_tup_name(2, S::NameSpace::VarName, false), S::mkNameG_v(U"Tolvane-prim", U"Tolvane.Tuple", U"(#,#)"));
}

TEST(BuiltinNames, UnboxedSums) {
  struct Good {
    std::int64_t alt, arity;
    const char* occ;
  };
  // The text has alt - 1 bars, an underscore, then arity - alt bars. Alternative 2 of 3 is one
  // bar, the underscore and one bar: "(#|_|#)".
  for (const Good& g : std::vector<Good>{{1, 2, "(#_|#)"}, {2, 2, "(#|_#)"}, {2, 3, "(#|_|#)"}, {3, 3, "(#||_#)"}}) {
    S::Name n = S::unboxedSumDataName(g.alt, g.arity);
    EXPECT_EQ(n, S::mkNameG_d(U"Tolvane-prim", U"Tolvane.Prim", fromUtf8(g.occ)));
  }
  // The type name has no underscore, just arity - 1 bars.
  EXPECT_EQ(S::unboxedSumTypeName(2), S::mkNameG_tc(U"Tolvane-prim", U"Tolvane.Prim", U"(#|#)"));
  EXPECT_EQ(toUtf8(S::nameBase(S::unboxedSumTypeName(3))), "(#||#)");

  struct Bad {
    std::int64_t alt, arity;
    const char* text;
  };
  // The rows fix the order of the checks, since several of them break more than one rule. First
  // comes alt against arity: -1 is greater than -5, so that row reports the index although alt is
  // also negative. Next comes the sign of alt, which 0 of 0 fails before its arity is looked at.
  // The arity minimum is last, reached by 1 of 1.
  const std::vector<Bad> bad = {
      {3, 2, "unboxedSumDataName: Index out of bounds. (alt: 3, arity: 2)"},
      {1, 1, "unboxedSumDataName: Arity must be >= 2. (alt: 1, arity: 1)"},
      {0, 0, "unboxedSumDataName: Alt must be > 0. (alt: 0, arity: 0)"},
      {-1, -5, "unboxedSumDataName: Index out of bounds. (alt: -1, arity: -5)"},
      {-2, 3, "unboxedSumDataName: Alt must be > 0. (alt: -2, arity: 3)"},
  };
  for (const Bad& b : bad) {
    // A plain try block is used because the exact message is compared; the failure after the call
    // catches the case where nothing is thrown.
    try {
      S::unboxedSumDataName(b.alt, b.arity);
      ADD_FAILURE() << b.text;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), b.text);
    }
  }
  for (std::int64_t arity : {1, 0, -3}) {
    try {
      S::unboxedSumTypeName(arity);
      ADD_FAILURE() << arity;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), "unboxedSumTypeName: Arity must be >= 2. (arity: " + std::to_string(arity) + ")");
    }
  }
}

TEST(BuiltinNames, HugeAritiesAreRefused) {
  // The first value lies just past the limit and tests the boundary. The second is 2^40: a name
  // that long would take 4 TiB at four bytes per character, so the refusal has to come before the
  // text is built.
  const std::int64_t over = S::kMaxNameArity + 1, huge = std::int64_t{1} << 40;
  for (std::int64_t n : {over, huge}) {
    const std::string a = std::to_string(n), most = std::to_string(S::kMaxNameArity);
    // The closures capture n by reference, so they must run within this loop iteration, as they do
    // below. The sum row uses alt 1, which passes the other checks and lets the arity limit
    // decide.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { S::tupleDataName(n); }, "mk_tup_name: arity too large (arity: " + a + ", at most " + most + ")"},
        {[&] { S::unboxedTupleTypeName(n); }, "mk_tup_name: arity too large (arity: " + a + ", at most " + most + ")"},
        {[&] { S::unboxedSumDataName(1, n); }, "unboxedSumDataName: Arity too large. (alt: 1, arity: " + a + ")"},
        {[&] { S::unboxedSumTypeName(n); },
         "unboxedSumTypeName: Arity too large. (arity: " + a + ", at most " + most + ")"},
    };
    for (const auto& [run, text] : cases) {
      try {
        run();
        ADD_FAILURE() << text;
      } catch (const platform::Error& e) {
        EXPECT_EQ(e.text(), text);
      }
    }
  }
  // The largest arity still builds its name.
  EXPECT_EQ(S::nameBase(S::tupleTypeName(S::kMaxNameArity)).size(), static_cast<std::size_t>(S::kMaxNameArity + 1));
  // The bars number arity - 1 and the two brackets add 4 characters, giving arity + 3. The tuple
  // above has arity - 1 commas and 2 parentheses, giving arity + 1.
  EXPECT_EQ(S::nameBase(S::unboxedSumTypeName(S::kMaxNameArity)).size(),
            static_cast<std::size_t>(S::kMaxNameArity + 3));
}

// A long module-like prefix followed by many dots took time quadratic in
// the length; the split itself is unchanged.
TEST(Names, MkNameOfALongDottedTextIsLinear) {
  const std::size_t n = 200000;
  // Every dot after the first leaves an empty component on its left, so all of them must be
  // rejected before the cut at the first one. Rescanning the prefix for each of the 200,000 dots
  // would cost at least 4 * 10^10 steps.
  const std::u32string text = std::u32string(n, U'A') + std::u32string(n, U'.');
  const S::Name name = S::mkName(text);
  EXPECT_EQ(S::nameModule(name), std::optional<std::u32string>(std::u32string(n, U'A')));
  EXPECT_EQ(name.occ.text, std::u32string(n - 1, U'.'));
  std::u32string chain;
  // This is the opposite shape: 50,000 valid components, where the very last dot is already the
  // right cut. The module is the whole text less the final ".x", hence size() - 2.
  for (std::size_t i = 0; i < n / 4; ++i) chain += U"Ab.";
  chain += U"x";
  const S::Name q = S::mkName(chain);
  EXPECT_EQ(q.occ.text, U"x");
  EXPECT_EQ(S::nameModule(q)->size(), chain.size() - 2);
  // A long lower-case prefix is no valid qualifier, so the name stays plain even though B starts
  // with an upper-case letter.
  EXPECT_FALSE(S::nameModule(S::mkName(std::u32string(n, U'a') + U".B")).has_value());
}

TEST(Locations, LocPrintsInRecordNotationAndOrdersByFields) {
  S::Loc loc{U"A", U"p", U"M", {1, 1}, {2, 5}};
  const char* text =
      "Loc {loc_filename = \"A\", loc_package = \"p\", loc_module = \"M\", loc_start = (1,1), loc_end = (2,5)}";
  EXPECT_EQ(platform::show(loc), text);
  std::string s;
  platform::showsPrec(s, 11, loc);
  // Record notation still gets parentheses as an argument, although its fields already sit in
  // braces.
  EXPECT_EQ(s, std::string("(") + text + ")");
  // Negative numbers inside a pair print bare, since the parts of a pair are not constructor
  // arguments.
  EXPECT_EQ(platform::show(S::Loc{U"", U"", U"", {-1, 0}, {0, -2}}),
            "Loc {loc_filename = \"\", loc_package = \"\", loc_module = \"\", loc_start = (-1,0), loc_end = (0,-2)}");

  S::Loc later = loc;
  // Only the last number of the last field changes, from 5 to 6, so the comparison has to run
  // through all the fields to see it.
  later.loc_end.second = 6;
  EXPECT_LT(loc, later);
  EXPECT_NE(loc, later);
  // The file name decides at once: "A" precedes "B" although each later field on the left is the
  // greater one.
  EXPECT_LT((S::Loc{U"A", U"z", U"Z", {9, 9}, {9, 9}}), (S::Loc{U"B", U"a", U"A", {0, 0}, {0, 0}}));
  EXPECT_EQ(loc, (S::Loc{U"A", U"p", U"M", {1, 1}, {2, 5}}));
}

TEST(Locations, ModuleInfoAndAnnLookup) {
  EXPECT_EQ(platform::show(S::ModuleInfo{}), "ModuleInfo []");
  S::Module m{S::PkgName{U"base"}, S::ModName{U"M"}};
  S::Module n{S::PkgName{U"base"}, S::ModName{U"N"}};
  EXPECT_EQ(platform::show(S::ModuleInfo{{m, n}}),
            "ModuleInfo [Module (PkgName \"base\") (ModName \"M\"),Module (PkgName \"base\") (ModName \"N\")]");
  // The shorter list is a prefix of the longer one and orders first.
  EXPECT_LT(S::ModuleInfo{{m}}, (S::ModuleInfo{{m, n}}));
  // The package outranks the module name, so Z in package a precedes A in package b.
  EXPECT_LT((S::Module{S::PkgName{U"a"}, S::ModName{U"Z"}}), (S::Module{S::PkgName{U"b"}, S::ModName{U"A"}}));

  S::AnnLookup byName = S::AnnLookupName{S::trueName()};
  EXPECT_EQ(platform::show(byName), "AnnLookupName Tolvane.Types.True");
  std::string s;
  platform::showsPrec(s, 11, byName);
  EXPECT_EQ(s, "(AnnLookupName Tolvane.Types.True)");
  S::AnnLookup byModule = S::AnnLookupModule{m};
  EXPECT_EQ(platform::show(byModule), "AnnLookupModule (Module (PkgName \"base\") (ModName \"M\"))");
  EXPECT_LT(byModule, byName);
  // The constructor decides before the contents: a module lookup precedes a name lookup even when
  // that name is empty and plain, the lowest kind there is.
  EXPECT_LT((S::AnnLookup(S::AnnLookupModule{n})), (S::AnnLookup(S::AnnLookupName{S::mkNameS(U"")})));
  EXPECT_LT((S::AnnLookup(S::AnnLookupName{S::mkNameS(U"z")})), byName);  // plain before global
}

}  // namespace

}  // namespace names_test
