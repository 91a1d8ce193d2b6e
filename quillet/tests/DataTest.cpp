// Reflective descriptors of every syntax type and the instance records of
// the non-recursive ones.
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Data.hpp>

#include <platform/DataMonad.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace data_test {

namespace S = Language::Haskell::Quillet::Syntax;
using namespace platform::data;

namespace {

// z(C) for the constructor function, k(T,inner) for each step, with the bare
// type-constructor name of the field's record.
std::string bare(const Data& d) { return std::string(d.typeRep(d).tyCon()->name); }
// Each step carries its result as a std::string inside std::any. The fold and unfold steps cast
// the accumulator back to std::string, so a start value of another type, a char pointer for
// instance, would throw std::bad_any_cast.
FoldZ recordZ = [](const Partial& p) { return std::any("z(" + platform::toUtf8(p.constr().name()) + ")"); };
// The accumulator is wrapped inside the new step, so the last field ends up outermost: Fixity,
// with an Int and then a direction, gives k(FixityDirection,k(Int,z(Fixity))). The field's value
// is ignored, which lets a fold print the same text as an unfold of the same constructor.
FoldK recordK = [](const Data& f, const std::any& acc, const std::any&) {
  return std::any("k(" + bare(f) + "," + std::any_cast<std::string>(acc) + ")");
};
// An unfold has no existing value to hand over, so the step sees only the field's record and the
// accumulator.
UnfoldK recordUnK = [](const Data& f, const std::any& acc) {
  return std::any("k(" + bare(f) + "," + std::any_cast<std::string>(acc) + ")");
};

// T alone selects the record whose gunfold runs, while c is passed through unchecked. That lets
// the cases pair a type with a constructor of a different type or with an index out of range.
template <class T>
std::string unfold(const Constr& c) {
  const Data& d = dataOf<T>();
  return std::any_cast<std::string>(d.gunfold(d, recordUnK, recordZ, c));
}
// The value travels as std::any, so it must hold exactly T for the record of T to unpack it.
template <class T>
std::string fold(const T& x) {
  const Data& d = dataOf<T>();
  return std::any_cast<std::string>(d.gfoldl(d, recordK, recordZ, std::any(x)));
}
// Makes a constructor that has T's descriptor but an arbitrary index, so a test can ask for 0, -1
// or one past the end. The null pointer is never read; its type only selects the dataTypeOf
// overload.
template <class T>
Constr tag(std::int64_t i) {
  return mkConstrTag(S::dataTypeOf(static_cast<const T*>(nullptr)), U"?", i, {}, Fixity::Prefix);
}

// The three strings and two positions all differ, so a map that touches the wrong field or swaps
// two of them shows up in a comparison.
const S::Loc loc{U"f.hs", U"pkg", U"M", {1, 2}, {3, 4}};

}  // namespace

// Builds one row per syntax type, then checks every row with the same loop. A new type needs a ROW
// entry and a new total; a new constructor needs its row's count raised, and shifts the index of
// those declared after it.
TEST(SyntaxData, EveryDescriptorNameIndexLabelAndFixity) {
  struct Row {
    std::string name;
    DataType dt;
    std::size_t count;
  };
  std::vector<Row> rows;
// #T turns the argument into the row's expected bare name, so the spelling in the table is itself
// part of the check. The typed null pointer picks the overload without needing a value.
#define ROW(T, n) rows.push_back({#T, S::dataTypeOf(static_cast<const S::T*>(nullptr)), n});
  ROW(ModName, 1) ROW(PkgName, 1) ROW(OccName, 1) ROW(Module, 1) ROW(ModuleInfo, 1) ROW(NameSpace, 3) ROW(Loc, 1)
  ROW(Bytes, 1) ROW(Lit, 11) ROW(TyLit, 3) ROW(Fixity, 1) ROW(FixityDirection, 3) ROW(Bang, 1)
  ROW(SourceStrictness, 3) ROW(SourceUnpackedness, 3) ROW(DecidedStrictness, 3) ROW(Phases, 3) ROW(RuleMatch, 2)
  ROW(Inline, 3) ROW(Safety, 3) ROW(Callconv, 5) ROW(Overlap, 4) ROW(Role, 4) ROW(Specificity, 2) ROW(Name, 1)
  ROW(NameFlavour, 5) ROW(AnnLookup, 2) ROW(Type, 28) ROW(TyVarBndrUnit, 2) ROW(FamilyResultSig, 3) ROW(TySynEqn, 1)
  ROW(DocLoc, 4) ROW(Clause, 1) ROW(Match, 1) ROW(Body, 2) ROW(Guard, 2) ROW(Stmt, 5) ROW(Range, 4) ROW(Exp, 32)
  ROW(Pat, 17) ROW(Dec, 25) ROW(Con, 6) ROW(Foreign, 2) ROW(RuleBndr, 2) ROW(DerivClause, 1) ROW(DerivStrategy, 4)
  ROW(TypeFamilyHead, 1) ROW(InjectivityAnn, 1) ROW(PatSynDir, 3) ROW(PatSynArgs, 3) ROW(Pragma, 8)
  ROW(AnnTarget, 3) ROW(FunDep, 1) ROW(Info, 9)
#undef ROW
  ASSERT_EQ(rows.size(), 54u);
  for (const Row& r : rows) {
    // TyVarBndrUnit is the binder type at one particular flag, and its descriptor carries the name
    // without the flag, so this row alone expects a different name.
    std::string expect = "Language.Haskell.Quillet.Syntax." + (r.name == "TyVarBndrUnit" ? std::string("TyVarBndr") : r.name);
    EXPECT_EQ(platform::toUtf8(r.dt.name()), expect);
    EXPECT_EQ(r.dt.rep(), DataRep::AlgRep);
    // A fatal check, because the loop below indexes constrs() up to r.count and would read past
    // the end of a shorter list.
    ASSERT_EQ(r.dt.constrs().size(), r.count) << r.name;
    for (std::size_t i = 0; i < r.count; ++i) {
      const Constr& c = r.dt.constrs()[i];
      // Constructor indexes count from 1 while the vector counts from 0, so the element at
      // position 0 must report 1.
      EXPECT_EQ(constrIndex(c), std::int64_t(i + 1));
      EXPECT_EQ(c.fixity(), Fixity::Prefix) << platform::toUtf8(c.name());
      // Comparing nodes tests identity: each constructor leads back to the very descriptor that
      // lists it, not to an equal copy.
      EXPECT_EQ(c.dataType().node(), r.dt.node());
      EXPECT_NE(c.name().front(), U'\'');
      // Bytes and Loc are the two types in the table whose constructors carry field labels; their
      // labels are compared in full further down.
      if (r.name != "Bytes" && r.name != "Loc") {
        EXPECT_TRUE(c.fields().empty()) << platform::toUtf8(c.name());
      }
    }
  }
  // Takes a position counted from 0, so the last of Dec's 25 constructors is at 24 and the last of
  // Exp's 32 is at 31.
  auto names = [](const DataType& dt, std::size_t i) { return platform::toUtf8(dt.constrs()[i].name()); };
  const DataType dec = S::dataTypeOf(static_cast<const S::Dec*>(nullptr));
  EXPECT_EQ(names(dec, 0), "FunD");
  EXPECT_EQ(names(dec, 24), "ImplicitParamBindD");
  EXPECT_EQ(names(S::dataTypeOf(static_cast<const S::Exp*>(nullptr)), 31), "ProjectionE");
  EXPECT_EQ(S::dataTypeOf(loc).constrs()[0].fields(),
            (std::vector<std::u32string>{U"loc_filename", U"loc_package", U"loc_module", U"loc_start", U"loc_end"}));
  EXPECT_EQ(S::dataTypeOf(static_cast<const S::Bytes*>(nullptr)).constrs()[0].fields(),
            (std::vector<std::u32string>{U"bytesPtr", U"bytesOffset", U"bytesSize"}));
  // the binders of both flags share one descriptor
  EXPECT_EQ(S::dataTypeOf(static_cast<const S::TyVarBndrSpec*>(nullptr)).node(),
            S::dataTypeOf(static_cast<const S::TyVarBndrUnit*>(nullptr)).node());
}

TEST(SyntaxData, ToConstrPicksTheValuesConstructor) {
  const S::Name n = S::mkName(U"f");
  struct Case {
    Constr c;
    std::int64_t index;
    const char* name;
  };
  // Indexes here count from 1 and follow declaration order, so several cases name the last
  // constructor of their type: ProjectionE is 32 of 32 and CharPrimL 11 of 11.
  const Case cases[] = {
      {S::toConstr(S::Pat(S::WildP{})), 13, "WildP"},
      {S::toConstr(S::Type(S::ArrowT{})), 17, "ArrowT"},
      {S::toConstr(S::Exp(S::ProjectionE{{U"a", {}}})), 32, "ProjectionE"},
      {S::toConstr(S::Dec(S::ImplicitParamBindD{U"x", S::Exp(S::VarE{n})})), 25, "ImplicitParamBindD"},
      {S::toConstr(S::Dec(S::FunD{n, {}})), 1, "FunD"},
      {S::toConstr(S::Overlap::Overlaps), 3, "Overlaps"},
      {S::toConstr(S::Callconv::JavaScript), 5, "JavaScript"},
      {toConstr(S::Lit(S::CharPrimL{U'c'})), 11, "CharPrimL"},
      {toConstr(S::ModName{U"M"}), 1, "ModName"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(constrIndex(c.c), c.index) << c.name;
    EXPECT_EQ(platform::toUtf8(c.c.name()), c.name);
  }
  // the record's descriptors are the very ones the functions give
  const Data& d = dataOf<S::Lit>();
  // The two literals are separate objects, so equal nodes mean the constructor descriptor belongs
  // to the type and is not made anew for each value.
  EXPECT_EQ(d.toConstr(d, S::Lit(S::StringL{U"s"})).node(), S::toConstr(S::Lit(S::StringL{U"s"})).node());
  // The empty argument holds no Lit, so the record has to answer from the type alone.
  EXPECT_EQ(d.dataTypeOf(d, {}).node(), S::toConstr(S::Lit(S::StringL{U"s"})).dataType().node());
}

TEST(SyntaxData, FoldAndUnfoldCases) {
  // A constructor of Lit, deliberately foreign to the single-constructor types it is used with
  // below.
  const Constr lit = toConstr(S::Lit(S::CharL{U'x'}));
  struct Case {
    std::string got, want;
  };
  // Each case compares text, which shows both the constructor chosen and the order of its fields.
  // Callconv has five constructors: 4 selects Prim, while 0, 6 and -1 match none of the earlier
  // ones and fall to the fifth, JavaScript.
  const Case cases[] = {
      // one constructor: the descriptor is not looked at
      {unfold<S::Fixity>(lit), "k(FixityDirection,k(Int,z(Fixity)))"},
      {unfold<S::Fixity>(toConstr(std::int64_t(1))), "k(FixityDirection,k(Int,z(Fixity)))"},
      {unfold<S::Bytes>(lit), "k(Word,k(Word,k(ForeignPtr,z(Bytes))))"},
      {unfold<S::Loc>(lit), "k(Tuple2,k(Tuple2,k(List,k(List,k(List,z(Loc))))))"},
      {unfold<S::ModName>(lit), "k(List,z(ModName))"},
      // several: indexes that name no other constructor give the last one
      {unfold<S::Callconv>(tag<S::Callconv>(0)), "z(JavaScript)"},
      {unfold<S::Callconv>(tag<S::Callconv>(4)), "z(Prim)"},
      {unfold<S::Callconv>(tag<S::Callconv>(6)), "z(JavaScript)"},
      {unfold<S::Callconv>(tag<S::Callconv>(-1)), "z(JavaScript)"},
      {unfold<S::NameSpace>(tag<S::NameSpace>(2)), "z(DataName)"},
      {unfold<S::NameSpace>(tag<S::NameSpace>(7)), "z(TcClsName)"},
      {unfold<S::FixityDirection>(tag<S::FixityDirection>(2)), "z(InfixR)"},
      {unfold<S::Role>(tag<S::Role>(5)), "z(InferR)"},
      {unfold<S::Specificity>(tag<S::Specificity>(0)), "z(InferredSpec)"},
      {unfold<S::Phases>(tag<S::Phases>(1)), "z(AllPhases)"},
      {unfold<S::Phases>(tag<S::Phases>(2)), "k(Int,z(FromPhase))"},
      {unfold<S::Phases>(tag<S::Phases>(0)), "k(Int,z(BeforePhase))"},
      {unfold<S::Lit>(tag<S::Lit>(12)), "k(Char,z(CharPrimL))"},
      {unfold<S::Lit>(tag<S::Lit>(4)), "k(Ratio,z(RationalL))"},
      {unfold<S::Lit>(tag<S::Lit>(9)), "k(List,z(StringPrimL))"},
      {unfold<S::TyLit>(tag<S::TyLit>(9)), "k(Char,z(CharTyLit))"},
      // gfoldl: fields in order, innermost first
      {fold(loc), "k(Tuple2,k(Tuple2,k(List,k(List,k(List,z(Loc))))))"},
      {fold(S::Module{{U"p"}, {U"M"}}), "k(ModName,k(PkgName,z(Module)))"},
      {fold(S::NameSpace::DataName), "z(DataName)"},
      {fold(S::Lit(S::BytesPrimL{S::Bytes::copy({1, 2})})), "k(Bytes,z(BytesPrimL))"},
      {fold(S::Phases(S::AllPhases{})), "z(AllPhases)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  // a non-algebraic descriptor cannot choose a constructor
  EXPECT_THROW(unfold<S::Callconv>(toConstr(std::int64_t(1))), platform::Error);
  // Lit has several constructors, so the descriptor's index is needed and a character's descriptor
  // has none to give. Fixity accepted an integer's descriptor above because a single constructor
  // leaves nothing to choose.
  EXPECT_THROW(unfold<S::Lit>(toConstr(U'a')), platform::Error);

  // unfolding with a building context gives the shared value itself
  const Data& d = dataOf<S::Inline>();
  // Inline's constructors have no fields, so the start value is already the finished result and
  // recordUnK is never applied. Had it run, its cast to std::string would have thrown.
  FoldZ z = [](const Partial& p) { return p.value(); };
  EXPECT_EQ(std::any_cast<S::Inline>(d.gunfold(d, recordUnK, z, tag<S::Inline>(2))), S::Inline::Inline);
}

TEST(SyntaxData, QueriesMapsAndTheIndexError) {
  const Data& d = dataOf<S::Loc>();
  // Returns the address of the field's record and ignores the value, so the checks below can tell
  // by pointer which record a field was given.
  GenericQ rec = [](const Data& f, const std::any&) { return std::any(&f); };
  auto qs = d.gmapQ(d, rec, loc);
  // Fatal, since the next checks index up to qs[4].
  ASSERT_EQ(qs.size(), 5u);
  EXPECT_EQ(std::any_cast<const Data*>(qs[0]), &dataOf<std::u32string>());
  EXPECT_EQ(std::any_cast<const Data*>(qs[3]), std::any_cast<const Data*>(qs[4]));  // one shared pair record
  // The extra parentheses keep the comma between the pair's type arguments from splitting the
  // macro's arguments.
  EXPECT_EQ(std::any_cast<const Data*>(qs[3]), (&dataOf<std::pair<std::int64_t, std::int64_t>>()));
  // the compound field records are the shared ones
  const Data& lit = dataOf<S::Lit>();
  // Asks for field 0, the only field of the literals passed in, and gives back the record chosen
  // for whichever constructor l holds.
  auto litRec = [&](S::Lit l) { return std::any_cast<const Data*>(lit.gmapQi(lit, 0, rec, l)); };
  EXPECT_EQ(litRec(S::RationalL{1}), litRec(S::DoublePrimL{2}));
  EXPECT_EQ(litRec(S::StringPrimL{{1}}), &dataOf<std::vector<std::uint8_t>>());
  EXPECT_EQ(litRec(S::BytesPrimL{S::Bytes::copy({})}), &dataOf<S::Bytes>());
  EXPECT_EQ(litRec(S::IntPrimL{1}), &dataOf<platform::Integer>());

  // True only when the call throws platform::Error with the expected call site. A call that
  // returns normally gives false, and an exception of another type escapes and fails the test.
  auto indexError = [](auto&& call) {
    try {
      call();
    } catch (const platform::Error& e) {
      return e.callSite() && e.callSite()->function == "fromJust" && e.callSite()->line == 370;
    }
    return false;
  };
  // Loc's five fields have indexes 0 to 4, so 5 is the first one past the end.
  EXPECT_TRUE(indexError([&] { d.gmapQi(d, 5, rec, loc); }));
  EXPECT_TRUE(indexError([&] { d.gmapQi(d, -1, rec, loc); }));
  const Data& ns = dataOf<S::NameSpace>();
  // An enumeration value has no fields, so even index 0 is out of range.
  EXPECT_TRUE(indexError([&] { ns.gmapQi(ns, 0, rec, S::NameSpace::VarName); }));
  const Data& fx = dataOf<S::Fixity>();
  EXPECT_TRUE(indexError([&] { fx.gmapQi(fx, 2, rec, S::Fixity{1, S::FixityDirection::InfixL}); }));
  EXPECT_EQ(std::any_cast<const Data*>(fx.gmapQi(fx, 1, rec, S::Fixity{1, S::FixityDirection::InfixL})),
            &dataOf<S::FixityDirection>());
  EXPECT_TRUE(ns.gmapQ(ns, rec, S::NameSpace::TcClsName).empty());

  // gmapT on a newtype gives the function's result on the wrapped string
  GenericT rev = [](const Data&, const std::any& v) {
    std::u32string s = std::any_cast<std::u32string>(v);
    return std::any(std::u32string(s.rbegin(), s.rend()));
  };
  // The wrapped string is the only field, so rev's cast to std::u32string holds. Role has no
  // fields, so in the next check rev is not called and the value comes back unchanged.
  EXPECT_EQ(gmapT(rev, S::ModName{U"Data.Map"}), S::ModName{U"paM.ataD"});
  EXPECT_EQ(gmapT(rev, S::Role::PhantomR), S::Role::PhantomR);
}

TEST(SyntaxData, MonadicMaps) {
  // succeeds on every field: strings get a mark, positions move a line
  auto everywhere = [](const Data& f, const std::any& v) -> std::optional<std::any> {
    // Records are shared per type, so comparing addresses is enough to recognise a string field.
    // Whatever else arrives must be a position, or the cast below throws.
    if (&f == &dataOf<std::u32string>()) return std::any(std::any_cast<std::u32string>(v) + U"!");
    auto p = std::any_cast<std::pair<std::int64_t, std::int64_t>>(v);
    return std::any(std::pair<std::int64_t, std::int64_t>{p.first + 10, p.second});
  };
  // gmapMo stops changing fields after the first success, so only the file name gets its mark.
  const S::Loc once{U"f.hs!", U"pkg", U"M", {1, 2}, {3, 4}};
  // Every field changed: each string gains a mark and each line moves by 10, so {1, 2} becomes
  // {11, 2}.
  const S::Loc all{U"f.hs!", U"pkg!", U"M!", {11, 2}, {13, 4}};
  EXPECT_EQ(platform::data::gmapMo<platform::MaybeF>(everywhere, loc), once);
  EXPECT_EQ(platform::data::gmapMp<platform::MaybeF>(everywhere, loc), all);
  EXPECT_EQ(platform::data::gmapM<platform::MaybeF>(everywhere, loc), all);

  auto pkgOnly = [](const Data& f, const std::any& v) -> std::vector<std::any> {
    // An empty list is failure in the list monad, so every field but the package name fails.
    if (&f != &dataOf<S::PkgName>()) return {};
    return {std::any(S::PkgName{std::any_cast<S::PkgName>(v).text + U"2"})};
  };
  const S::Module m{{U"p"}, {U"M"}};
  // One success is enough for gmapMp: the module name fails and keeps its old value, and the
  // single success gives a single result.
  EXPECT_EQ(platform::data::gmapMp<platform::ListF>(pkgOnly, m), (std::vector<S::Module>{{{U"p2"}, {U"M"}}}));
  // enumerations never change: mzero in every monad
  auto any_ = [](const Data&, const std::any& v) { return std::optional<std::any>(v); };
  EXPECT_EQ(platform::data::gmapMp<platform::MaybeF>(any_, S::DecidedStrictness::DecidedUnpack), std::nullopt);
  EXPECT_EQ(platform::data::gmapMo<platform::MaybeF>(any_, S::NameSpace::VarName), std::nullopt);
  // gmapM needs no success, so with no fields to visit it returns the value itself where the two
  // maps above give nothing.
  EXPECT_EQ(platform::data::gmapM<platform::MaybeF>(any_, S::Safety::Safe), S::Safety::Safe);
  const Data& e = dataOf<S::Callconv>();
  // With no fields the two maps cannot differ, and the enumeration's record holds the same
  // function for both. Bang has fields, so its record needs two distinct ones.
  EXPECT_EQ(e.gmapMp, e.gmapMo);
  const Data& b = dataOf<S::Bang>();
  EXPECT_NE(b.gmapMp, b.gmapMo);
}

TEST(SyntaxData, SharedConstantsAreBuiltOnceAcrossThreads) {
  // Each thread writes only its own slot, so the arrays need no lock.
  const Data* seen[8] = {};
  const void* types[8] = {};
  std::vector<std::thread> ts;
  // The index is captured by value because the loop goes on changing i while the threads run.
  for (int i = 0; i < 8; ++i)
    ts.emplace_back([&, i] {
      seen[i] = &dataOf<std::vector<S::Role>>();
      types[i] = S::dataTypeOf(static_cast<const S::Guard*>(nullptr)).node();
    });
  // Joining first makes the threads' writes visible here and ends all use of the captured arrays.
  for (auto& t : ts) t.join();
  for (int i = 1; i < 8; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(types[i], types[0]);
  }
  // type representations name the library, the module and the bare name
  const TyConRecord& dec = S::tyConRecord(static_cast<const S::Dec*>(nullptr));
  EXPECT_EQ(dec.package, "quillet");
  EXPECT_EQ(dec.module, "Language.Haskell.Quillet.Syntax");
  EXPECT_EQ(dec.name, "Dec");
  EXPECT_EQ(typeRepOf<S::Lit>().tyCon()->name, "Lit");
  // The representation built here from the type's constructor record must count as the same type
  // as the one typeRepOf returns.
  EXPECT_TRUE(sameTypeRep(typeRepOf<S::Lit>(), mkTrCon(S::tyConRecord(static_cast<const S::Lit*>(nullptr)))));
  EXPECT_FALSE(sameTypeRep(typeRepOf<S::Lit>(), typeRepOf<S::TyLit>()));
  // The binder type takes its flag as a parameter, hence an arity of 1.
  EXPECT_EQ(S::tyVarBndrTypeRep().tyCon()->arity, 1u);
}

// Every constructor has a type-level record named with an apostrophe, in
// constructor order; the descriptors keep the bare names.
TEST(DataDescriptors, TypeLevelConstructorRecords) {
  const auto& decs = S::promotedTyConRecords(static_cast<const S::Dec*>(nullptr));
  // Matching sizes let a position in one list stand for the same constructor in the other; being
  // fatal, the check also protects the indexing below.
  ASSERT_EQ(decs.size(), S::dataTypeOf(static_cast<const S::Dec*>(nullptr)).constrs().size());
  EXPECT_EQ(decs[0].name, "'FunD");
  EXPECT_EQ(decs[0].package, "quillet");
  EXPECT_EQ(decs[0].module, "Language.Haskell.Quillet.Syntax");
  EXPECT_EQ(decs[0].arity, 0u);
  EXPECT_EQ(S::dataTypeOf(static_cast<const S::Dec*>(nullptr)).constrs()[0].name(), U"FunD");
  EXPECT_EQ(S::promotedTyConRecords(static_cast<const S::Role*>(nullptr))[0].name, "'NominalR");
  EXPECT_EQ(S::promotedTyConRecords(static_cast<const S::Loc*>(nullptr))[0].name, "'Loc");
  EXPECT_EQ(S::promotedTyConRecords(static_cast<const S::TyVarBndrSpec*>(nullptr))[1].name, "'KindedTV");
  // Compares addresses: repeated calls must return the same list, so references to it can be kept.
  EXPECT_EQ(&S::promotedTyConRecords(static_cast<const S::Exp*>(nullptr)),
            &S::promotedTyConRecords(static_cast<const S::Exp*>(nullptr)));
}

}  // namespace data_test
