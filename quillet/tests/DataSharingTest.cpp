// Reflective records of the recursive syntax types: first use from several
// threads, the shared compound records, monadic maps over syntax fields and
// the binder records at every flag.
#include "DataRecords.hpp"

#include <Language/Haskell/Quillet/Syntax/DataBinder.hpp>

#include <platform/DataMonad.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// The tests live in the helpers' namespace: batched with other test
// sources, a using-directive would carry the helpers' names into them.
namespace quillet_data_test {

namespace {

// Each of eight threads asks for records and walks fields, half of them in
// the opposite order, all at once; every ask must give every thread the
// same records.
bool sameRecordsFromEightThreads() {
  // The sample values are made before a thread starts and are afterwards read by all of them
  // without being changed.
  const S::Exp inner = S::InfixE{std::nullopt, e, S::Exp(S::LetE{{dec}, e})};
  const S::Dec data = S::DataD{{t}, n, {plain}, std::nullopt, {con}, {deriv}};
  const S::Con forall = S::ForallC{{kindedSpec}, {t}, con};
  const S::Type forallT = S::ForallT{{kindedSpec}, {t}, t};
  // The closures refer to the locals above, which is sound because the threads are joined before
  // this function returns. An ask that finds an unexpected field count answers with an empty list,
  // and the final check counts that as a failure.
  const std::vector<std::function<std::vector<const Data*>()>> asks = {
      [] { return std::vector<const Data*>{&dataOf<S::Exp>(), &dataOf<S::Dec>()}; },
      [&] { return dataOf<S::Exp>().gmapQ(dataOf<S::Exp>(), recordOf, inner).size() == 3
                       ? std::vector<const Data*>{fieldRecord(inner, 0), fieldRecord(inner, 2)}
                       : std::vector<const Data*>{}; },
      [&] { return std::vector<const Data*>{fieldRecord(data, 2), fieldRecord(data, 4), fieldRecord(data, 5)}; },
      [&] { return std::vector<const Data*>{fieldRecord(forall, 0), fieldRecord(forall, 2)}; },
      [&] { return std::vector<const Data*>{fieldRecord(forallT, 0), fieldRecord(kindedSpec, 2)}; },
      [] { return std::vector<const Data*>{&dataOf<S::TyVarBndrSpec>(), &dataOf<S::TyVarBndrUnit>(),
                                           &dataOf<std::optional<S::DerivStrategy>>()}; },
      [&] { return std::vector<const Data*>{fieldRecord(deriv, 0), &dataOf<S::Con>(), &dataOf<S::Type>()}; },
      [] { return std::vector<const Data*>{&dataOf<std::vector<std::vector<S::Stmt>>>(), &dataOf<S::Info>()}; },
  };
  constexpr int threads = 8;
  // seen[thread][ask]: what each ask gave each thread
  std::vector<std::vector<std::vector<const Data*>>> seen(threads,
                                                          std::vector<std::vector<const Data*>>(asks.size()));
  // A start gate: it holds the number of threads that have not yet arrived.
  std::atomic<int> waiting{threads};
  std::vector<std::thread> pool;
  for (int i = 0; i < threads; ++i)
    pool.emplace_back([&, i] {
      // Each thread signs in and then spins until the count reaches zero. Without this the first
      // thread could finish its asks before the last one is created, and the first uses would not
      // overlap.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      for (std::size_t j = 0; j < asks.size(); ++j) {
        // Odd threads go through the asks backwards. With eight asks, thread 0 begins at 0 and
        // thread 1 at 7, so mutually dependent records are requested from different ends.
        const std::size_t at = i % 2 ? asks.size() - 1 - j : j;
        // Stored under the ask's own number, not under the turn it was taken, so that rows of
        // forward and backward threads line up. Each thread writes to its own row, which was sized
        // beforehand, so no lock is needed.
        seen[i][at] = asks[at]();
      }
    });
  // Joining comes before reading: it makes the writes of the threads visible here.
  for (auto& th : pool) th.join();
  bool ok = true;
  // Thread 0 is the yardstick for the others. Empty answers are ruled out as well, since empty
  // lists would otherwise count as equal.
  for (int i = 0; i < threads; ++i)
    for (std::size_t j = 0; j < asks.size(); ++j) ok = ok && !seen[i][j].empty() && seen[i][j] == seen[0][j];
  // Agreement between threads would not reveal that all got the same wrong record, so a few fields
  // are also compared with the record of their static type.
  ok = ok && fieldRecord(forall, 2) == &dataOf<S::Con>() && fieldRecord(inner, 1) == &dataOf<S::Exp>() &&
       fieldRecord(data, 5) == &dataOf<std::vector<S::DerivClause>>();
  return ok;
}

}  // namespace

// Runs in a fresh process, so that the records are first used there.
TEST(SyntaxDataRecursiveDeathTest, FirstUseFromEightThreadsBuildsEachRecordOnce) {
  // The threadsafe style starts the test program anew for the child. A plain fork would inherit
  // records that earlier tests in this process had already used.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report back through its exit status: 0 when the records agreed, 1 when they did
  // not.
  EXPECT_EXIT(std::exit(sameRecordsFromEightThreads() ? 0 : 1), testing::ExitedWithCode(0), "");
}

// Takes the address for a static type once and expects it from fields of unrelated constructors.
// Comparing addresses is what proves sharing, as two separate records could print alike.
TEST(SyntaxDataRecursive, FieldRecordsAreTheSharedRecordsOfTheirStaticTypes) {
  // one object per compound type, whichever instance hands it over
  const S::Dec standalone = S::StandaloneDerivD{S::DerivStrategy(S::NewtypeStrategy{}), {t}, t};
  // Reached from a deriving clause and from a standalone declaration.
  const Data* optStrategy = &dataOf<std::optional<S::DerivStrategy>>();
  EXPECT_EQ(fieldRecord(deriv, 0), optStrategy);
  EXPECT_EQ(fieldRecord(standalone, 0), optStrategy);
  // Reached from four different types: DerivClause, Dec, Type and Pat. The last two samples hold
  // empty lists, which makes no difference to the record.
  const Data* types = &dataOf<std::vector<S::Type>>();
  EXPECT_EQ(fieldRecord(deriv, 1), types);
  EXPECT_EQ(fieldRecord(standalone, 1), types);
  EXPECT_EQ(fieldRecord(S::Type(S::ForallT{{}, {}, t}), 1), types);
  EXPECT_EQ(fieldRecord(S::Pat(S::ConP{n, {}, {}}), 1), types);
  const Data* names = &dataOf<std::vector<S::Name>>();
  EXPECT_EQ(fieldRecord(S::FunDep{{n}, {}}, 1), names);
  EXPECT_EQ(fieldRecord(S::Pragma(S::CompleteP{{n}, std::nullopt}), 0), names);
  EXPECT_EQ(fieldRecord(S::Con(S::GadtC{{n}, {}, t}), 0), names);
  // The samples hold std::nullopt, so the record must come from the field's declared type.
  const Data* plainBinders = &dataOf<std::optional<std::vector<S::TyVarBndrUnit>>>();
  EXPECT_EQ(fieldRecord(S::TySynEqn{std::nullopt, t, t}, 0), plainBinders);
  EXPECT_EQ(fieldRecord(S::Pragma(S::RuleP{U"r", std::nullopt, {}, e, e, S::AllPhases{}}), 1), plainBinders);
  // A list of lists has a record of its own, distinct in type from the list of statements inside
  // it.
  const Data* stmtLists = &dataOf<std::vector<std::vector<S::Stmt>>>();
  EXPECT_EQ(fieldRecord(S::Stmt(S::ParS{{}}), 0), stmtLists);
  EXPECT_EQ(fieldRecord(S::Exp(S::ProjectionE{{U"a", {}}}), 0), (&dataOf<platform::NonEmpty<std::u32string>>()));
  EXPECT_EQ(fieldRecord(S::Exp(S::DoE{std::nullopt, {}}), 0), &dataOf<std::optional<S::ModName>>());
  EXPECT_EQ(fieldRecord(dec, 0), &dataOf<S::Name>());
  EXPECT_EQ(fieldRecord(S::Info(S::VarI{n, t, std::nullopt}), 2), &dataOf<std::optional<S::Dec>>());

  // the elements of a compound record are the syntax types' own records
  const Data* bangType = fieldRecord(S::Con(S::InfixC{{bang, t}, n, {bang, t}}), 0);
  EXPECT_EQ(bangType, (&dataOf<std::pair<S::Bang, S::Type>>()));
  // The list type is reached through a field of con, but con's own list is empty, so the next line
  // supplies a list with one element to descend into.
  const Data& bangTypes = *fieldRecord(con, 1);
  const std::vector<std::pair<S::Bang, S::Type>> one{{bang, t}};
  // Index 0 of a non-empty list is its first element. The path runs from list to pair to Type, and
  // at each step the record is the one reached directly.
  EXPECT_EQ(std::any_cast<const Data*>(bangTypes.gmapQi(bangTypes, 0, recordOf, one)), bangType);
  EXPECT_EQ(std::any_cast<const Data*>(bangType->gmapQi(*bangType, 1, recordOf, one[0])), &dataOf<S::Type>());
  // records that refer to themselves: `Con` through `ForallC`, `Exp` and
  // `Dec` through each other, `Type` through its binders
  EXPECT_EQ(fieldRecord(S::Con(S::ForallC{{}, {}, con}), 2), &dataOf<S::Con>());
  // Goes from Exp to a list of Dec to Dec, and two lines on from Dec back to Exp, which closes the
  // circle.
  const Data& decs = *fieldRecord(S::Exp(S::LetE{{dec}, e}), 0);
  EXPECT_EQ(std::any_cast<const Data*>(decs.gmapQi(decs, 0, recordOf, std::vector<S::Dec>{dec})), &dataOf<S::Dec>());
  EXPECT_EQ(fieldRecord(S::Dec(S::ImplicitParamBindD{U"x", e}), 1), &dataOf<S::Exp>());
  // The same for types: ForallT leads to a list of binders, that to the binder record, and the
  // binder's third field leads back to Type.
  const Data& specs = *fieldRecord(S::Type(S::ForallT{{kindedSpec}, {}, t}), 0);
  const Data* spec = std::any_cast<const Data*>(specs.gmapQi(specs, 0, recordOf, std::vector<S::TyVarBndrSpec>{kindedSpec}));
  EXPECT_EQ(spec, &dataOf<S::TyVarBndrSpec>());
  EXPECT_EQ(fieldRecord(kindedSpec, 2), &dataOf<S::Type>());
}


// Tells three maps apart: gmapM changes all fields, gmapMp at least one, and gmapMo exactly one.
TEST(SyntaxDataRecursive, MonadicMapsOverSyntaxFields) {
  // In the list monad with two answers per field, on a two-field value.
  const S::Exp x1 = S::VarE{S::mkName(U"x1")}, x2 = S::VarE{S::mkName(U"x2")};
  // Replacements that differ from both original operands, so each result shows which fields were
  // changed.
  const S::Exp pe = S::VarE{S::mkName(U"p")}, qe = S::VarE{S::mkName(U"q")};
  // Ignores what it is given and answers with two expressions. That suits AppE, whose fields are
  // both expressions, as an answer must have the type of the field it replaces.
  auto twoEach = [&](const Data&, const std::any&) { return std::vector<std::any>{pe, qe}; };
  const S::Exp app = S::AppE{x1, x2};
  auto appE = [](const S::Exp& a, const S::Exp& b) { return S::Exp(S::AppE{a, b}); };
  // One field changes at a time: two fields with two answers each make 4 results, those for the
  // first field coming first.
  EXPECT_EQ(gmapMo<platform::ListF>(twoEach, app),
            (std::vector<S::Exp>{appE(pe, x2), appE(qe, x2), appE(x1, pe), appE(x1, qe)}));
  // A field takes p, q or keeps its value, which gives 3 x 3 = 9 combinations. The one with both
  // kept is left out, so 8 remain.
  EXPECT_EQ(gmapMp<platform::ListF>(twoEach, app),
            (std::vector<S::Exp>{appE(pe, pe), appE(pe, qe), appE(pe, x2), appE(qe, pe), appE(qe, qe),
                                 appE(qe, x2), appE(x1, pe), appE(x1, qe)}));
  // Both fields must change: 2 x 2 = 4 results, with the second field varying fastest.
  EXPECT_EQ(gmapM<platform::ListF>(twoEach, app),
            (std::vector<S::Exp>{appE(pe, pe), appE(pe, qe), appE(qe, pe), appE(qe, qe)}));

  // In the optional monad: f takes names and types, refuses the rest.
  int calls = 0;
  // Counts its calls, so the tests can see how far a map went as well as what it returned.
  auto namesAndTypes = [&](const Data& f, const std::any&) -> std::optional<std::any> {
    ++calls;
    if (&f == &dataOf<S::Name>()) return std::any(m);
    if (&f == &dataOf<S::Type>()) return std::any(S::Type(S::ListT{}));
    return std::nullopt;
  };
  // Five fields in the order calling convention, safety, string, name, type. The first three are
  // refused by the function above.
  const S::Foreign imp = S::ImportF{S::Callconv::CCall, S::Safety::Safe, U"sin", n, t};
  // The name is the first field accepted. The map stops changing there, so the type keeps its old
  // value t.
  EXPECT_EQ(gmapMo<platform::MaybeF>(namesAndTypes, imp),
            S::Foreign(S::ImportF{S::Callconv::CCall, S::Safety::Safe, U"sin", m, t}));
  EXPECT_EQ(calls, 4);  // never offered the type after the name
  // Goes on past the first success: name and type are both replaced, while the three refused
  // fields stay as they were.
  EXPECT_EQ(gmapMp<platform::MaybeF>(namesAndTypes, imp),
            S::Foreign(S::ImportF{S::Callconv::CCall, S::Safety::Safe, U"sin", m, S::Type(S::ListT{})}));
  EXPECT_EQ(gmapMp<platform::MaybeF>(namesAndTypes, S::RuleBndr(S::TypedRuleVar{n, t})),
            S::RuleBndr(S::TypedRuleVar{m, S::Type(S::ListT{})}));
  // constructors without fields give mzero and never call f
  calls = 0;
  // With no field to change, "at least one" and "exactly one" cannot be met, so the result is
  // absent or, in the list monad, empty.
  EXPECT_EQ(gmapMp<platform::MaybeF>(namesAndTypes, S::Type(S::ListT{})), std::nullopt);
  EXPECT_EQ(gmapMo<platform::MaybeF>(namesAndTypes, S::NameFlavour(S::NameS{})), std::nullopt);
  EXPECT_EQ(gmapMo<platform::ListF>(twoEach, S::PatSynDir(S::Unidir{})), std::vector<S::PatSynDir>{});
  // Covers the two maps that use namesAndTypes; twoEach does not count its calls.
  EXPECT_EQ(calls, 0);
  // gmapM demands no change, so a value without fields succeeds and comes back as it is.
  EXPECT_EQ(gmapM<platform::MaybeF>(namesAndTypes, S::Pat(S::WildP{})), S::Pat(S::WildP{}));
  // a field-less value maps to the very same shared value
  const S::Type star = S::StarT{};
  // The function throws, so a single call would fail the test. Equal nodes show that no new value
  // was made.
  EXPECT_EQ(gmapT([](const Data&, const std::any&) -> std::any { throw std::logic_error("called"); }, star).node(),
            star.node());
  const Data& dt = dataOf<S::Type>();
  // Both slots accept the same arguments, so filling them with one function would compile. This
  // checks that they hold different ones.
  EXPECT_NE(dt.gmapMp, dt.gmapMo);
}


namespace {

// The ready-made record and one built from the same flag record agree on
// every slot.
// `values` are binders of the flag whose record is `flag`; `same` compares two.
void expectBinderRecordsAgree(const Data& ready, const Data& built, const Data& flag, const std::vector<std::any>& values,
                              bool (*same)(const std::any&, const std::any&)) {
  // The type must match in both records and also be TyVarBndr applied to the type of the flag,
  // which rules out two records that are wrong in the same way.
  EXPECT_EQ(ready.typeRep(ready), built.typeRep(built));
  EXPECT_EQ(ready.typeRep(ready), mkTrApp(S::tyVarBndrTypeRep(), flag.typeRep(flag)));
  EXPECT_EQ(ready.dataTypeOf(ready, {}).node(), built.dataTypeOf(built, {}).node());
  // 1 and 2 are the two constructors; 0 and 5 lie outside and must fall back alike in both
  // records.
  for (std::int64_t i : {1, 2, 0, 5}) {
    const Constr c = mkConstrTag(built.dataTypeOf(built, {}), U"?", i, {}, Fixity::Prefix);
    EXPECT_EQ(unfoldWith(ready, c), unfoldWith(built, c));
  }
  auto records = [](const Data& d, const std::any& x) {
    std::vector<const Data*> out;
    for (const std::any& r : d.gmapQ(d, recordOf, x)) out.push_back(std::any_cast<const Data*>(r));
    return out;
  };
  // Replaces the name and passes other fields through. The sample binders are named n, so mapping
  // this always changes them.
  const GenericT rename = [](const Data& f, const std::any& v) {
    return &f == &dataOf<S::Name>() ? std::any(m) : v;
  };
  // Accepts the name and refuses the flag and the kind. The inner optional is the monadic answer,
  // and the outer std::any is the form in which the record's slots exchange it.
  const GenericM someName = [](const Data& f, const std::any&) {
    return std::any(&f == &dataOf<S::Name>() ? std::optional<std::any>(std::any(m)) : std::optional<std::any>());
  };
  // The dictionary handed to the erased slots. gmapM needs its monad part alone, the other two
  // maps take it whole.
  const MonadPlusDict maybe = monadPlusDict<platform::MaybeF>();
  // two results in the optional monad: both absent, or both present and the same
  auto agree = [same](const std::any& r1, const std::any& r2) {
    const auto& a = std::any_cast<const std::optional<std::any>&>(r1);
    const auto& b = std::any_cast<const std::optional<std::any>&>(r2);
    // The values are compared after both are known to be present, so an absent result is never
    // dereferenced.
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
  };
  for (const std::any& x : values) {
    EXPECT_EQ(ready.toConstr(ready, x).node(), built.toConstr(built, x).node());
    EXPECT_EQ(std::any_cast<std::string>(ready.gfoldl(ready, recordK, recordZ, x)),
              std::any_cast<std::string>(built.gfoldl(built, recordK, recordZ, x)));
    EXPECT_EQ(records(ready, x), records(built, x));
    // The flag is the second field in both constructors: name, flag for PlainTV and name, flag,
    // kind for KindedTV.
    EXPECT_EQ(records(ready, x)[1], &flag);
    for (std::int64_t i = 0; i < std::int64_t(records(ready, x).size()); ++i)
      EXPECT_EQ(std::any_cast<const Data*>(ready.gmapQi(ready, i, recordOf, x)),
                std::any_cast<const Data*>(built.gmapQi(built, i, recordOf, x)));
    // Index 3 is past the end for both constructors, which have two and three fields.
    EXPECT_TRUE(isIndexError([&] { built.gmapQi(built, 3, recordOf, x); }));
    EXPECT_TRUE(same(ready.gmapT(ready, rename, x), built.gmapT(built, rename, x)));
    // Guards the line above: two records that both ignored the function would agree with each
    // other too.
    EXPECT_FALSE(same(built.gmapT(built, rename, x), x));
    // For a PlainTV with a Specificity flag the left fold gives "r,Name,Specificity", the seed
    // standing first.
    Combine count = [](const std::any& a, const std::any& b) {
      return std::any(std::any_cast<std::string>(a) + "," + rep(*std::any_cast<const Data*>(b)));
    };
    // The right fold passes the answer first and the accumulator second, so the same binder gives
    // "Name,Specificity,r". Swapping the two combiners would make the casts throw.
    Combine countR = [](const std::any& b, const std::any& a) {
      return std::any(rep(*std::any_cast<const Data*>(b)) + "," + std::any_cast<std::string>(a));
    };
    EXPECT_EQ(std::any_cast<std::string>(ready.gmapQl(ready, count, std::string("r"), recordOf, x)),
              std::any_cast<std::string>(built.gmapQl(built, count, std::string("r"), recordOf, x)));
    EXPECT_EQ(std::any_cast<std::string>(ready.gmapQr(ready, countR, std::string("r"), recordOf, x)),
              std::any_cast<std::string>(built.gmapQr(built, countR, std::string("r"), recordOf, x)));
    // The flag is refused, so changing all fields fails and both results are absent. The two maps
    // below succeed through the name.
    EXPECT_TRUE(agree(ready.gmapM(ready, maybe.monad, someName, x), built.gmapM(built, maybe.monad, someName, x)));
    EXPECT_TRUE(agree(ready.gmapMp(ready, maybe, someName, x), built.gmapMp(built, maybe, someName, x)));
    EXPECT_TRUE(agree(ready.gmapMo(ready, maybe, someName, x), built.gmapMo(built, maybe, someName, x)));
    // Makes sure the agreement on gmapMo is between two present results and not two absent ones.
    EXPECT_TRUE(std::any_cast<const std::optional<std::any>&>(built.gmapMo(built, maybe, someName, x)));
  }
  // the cast: at `TyVarBndr` the flag's record, at any other constructor none
  const Cast1 param = [](const Data& d) { return std::any(&d); };
  for (const Data* d : {&ready, &built}) {
    auto cast = d->dataCast1(*d, S::tyVarBndrTypeRep(), param);
    // Stops here if the cast found nothing, because the next line dereferences the result.
    ASSERT_TRUE(cast);
    EXPECT_EQ(std::any_cast<const Data*>(*cast), &flag);
    // Takes the bare type constructor out of a list type, without its element type, which is the
    // form the cast compares with.
    const TypeRep list = mkTrCon(*typeRepOf<std::vector<std::int64_t>>().tyCon());
    EXPECT_FALSE(d->dataCast1(*d, list, param));
    EXPECT_FALSE(d->dataCast1(*d, mkTrCon(*typeRepOf<std::optional<std::int64_t>>().tyCon()), param));
    // Even the right constructor is refused when asked for with two parameters.
    EXPECT_FALSE(d->dataCast2(*d, S::tyVarBndrTypeRep(), param));
  }
}

}  // namespace

TEST(SyntaxDataRecursive, ReadyMadeBinderRecordsAgreeWithBuiltOnes) {
  const auto spec = S::tyVarBndrData<S::Specificity>(dataOf<S::Specificity>());
  // Both must be different objects, or the comparison that follows would hold a record against
  // itself.
  EXPECT_NE(spec.get(), &dataOf<S::TyVarBndrSpec>());
  // One sample per constructor, with different flags. The built record is owned by the local
  // variable, which outlives the call.
  expectBinderRecordsAgree(dataOf<S::TyVarBndrSpec>(), *spec, dataOf<S::Specificity>(),
                           {S::TyVarBndrSpec(S::PlainTV{n, S::Specificity::SpecifiedSpec}), kindedSpec},
                           &sameValue<S::TyVarBndrSpec>);
  const auto unit = S::tyVarBndrData<platform::Unit>(dataOf<platform::Unit>());
  expectBinderRecordsAgree(dataOf<S::TyVarBndrUnit>(), *unit, dataOf<platform::Unit>(),
                           {plain, S::TyVarBndrUnit(S::KindedTV{n, platform::Unit{}, t})}, &sameValue<S::TyVarBndrUnit>);

  // the binder record at another flag type, and the one descriptor of all
  const Data& flagged = dataOf<S::TyVarBndr<bool>>();
  // Asking twice must give the same object for a flag type outside the two ready-made ones, too.
  EXPECT_EQ(&flagged, &dataOf<S::TyVarBndr<bool>>());
  EXPECT_EQ(showTypeRep(flagged.typeRep(flagged)), "TyVarBndr Bool");
  // The descriptor lists the constructors and does not depend on the flag type, so binders over
  // bool and over Unit share one node.
  EXPECT_EQ(flagged.dataTypeOf(flagged, {}).node(), S::dataTypeOf(plain).node());
  // The flag's type shows up in the middle step, where the other binder records have Specificity
  // or Unit.
  EXPECT_EQ(fold(S::TyVarBndr<bool>(S::KindedTV{n, true, t})), "k(Type,k(Bool,k(Name,z(KindedTV))))");
  EXPECT_EQ(std::any_cast<const Data*>(*flagged.dataCast1(flagged, S::tyVarBndrTypeRep(),
                                                         [](const Data& d) { return std::any(&d); })),
            &dataOf<bool>());
  // types without a parameter never cast
  const Data& ty = dataOf<S::Type>();
  EXPECT_FALSE(ty.dataCast1(ty, S::tyVarBndrTypeRep(), [](const Data& d) { return std::any(&d); }));
  // Although the descriptor is shared, the types themselves stay distinct because the flag is part
  // of them.
  EXPECT_NE(typeRepOf<S::TyVarBndrUnit>(), typeRepOf<S::TyVarBndrSpec>());
}

}  // namespace quillet_data_test
