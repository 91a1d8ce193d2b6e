// Documented declarations, the stable builders, quasi-quoters over files and
// typed-code binding, against the stand-in host.
#include <Language/Haskell/Quillet/CodeDo.hpp>
#include <Language/Haskell/Quillet/Lib.hpp>
#include <Language/Haskell/Quillet/Quote.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/File.hpp>
#include <platform/Handle.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lib_docs_quote_test {

namespace I = Language::Haskell::Quillet::Lib::Internal;
namespace L = Language::Haskell::Quillet::Lib;
namespace Qt = Language::Haskell::Quillet::Quote;
namespace CD = Language::Haskell::Quillet::CodeDo;
namespace S = Language::Haskell::Quillet::Syntax;
using Ops = std::vector<std::string>;
using Labels = std::vector<std::u32string>;

namespace {

S::Name n(const char32_t* s) { return S::mkName(s); }
S::Type vt(const char32_t* s) { return S::VarT{n(s)}; }
S::Exp ve(const char32_t* s) { return S::VarE{n(s)}; }
// The warning is reported when the result is run, not when it is built, so the host's reports show
// the running order of argument computations.
template <class T>
S::Q<T> lab(std::u32string label, T v) {
  return S::then(S::reportWarning(std::move(label)), S::pure(std::move(v)));
}
// The isError flag is dropped, so an error report would appear in the list beside the warnings.
Labels labels(const S::StandInHost& h) {
  Labels out;
  for (const auto& [isError, text] : h.reports()) out.push_back(text);
  return out;
}

// The documentation a host received, in order, as (place, text).
using Docs = std::vector<std::pair<S::DocLoc, std::u32string>>;
// A host that records the places given to qPutDoc (the stand-in host keeps texts).
struct DocHost : S::StandInHost {
  // Pairs are kept in call order, and the tests compare the whole list, so a reordered or repeated
  // call fails them.
  std::vector<std::pair<S::DocLoc, std::u32string>> put;
  void qPutDoc(const S::DocLoc& place, const std::u32string& doc) override {
    put.emplace_back(place, doc);
    S::StandInHost::qPutDoc(place, doc);
  }
};
S::DocLoc decl(const char32_t* s) { return S::DeclDoc{n(s)}; }
// Positions count from zero: in the tests below, a doc list of {absent, "u"} puts "u" at position
// 1.
S::DocLoc arg(const char32_t* s, std::int64_t i) { return S::ArgDoc{n(s), i}; }

const S::Bang lazy{S::SourceUnpackedness::NoSourceUnpackedness, S::SourceStrictness::NoSourceStrictness};
const S::Type ta = vt(U"a");

}  // namespace

// Runs docCons directly on the host, without a finalizer in between, so what lands in `put` is
// exactly its own sequence of calls.
TEST(DocumentedDeclarations, DocConsAttachesInOrder) {
  using D = std::optional<std::u32string>;
  // Two names and two fields make the nesting visible: the text "t" goes to A and then B, and only
  // then does "u" go to position 1 of A and position 1 of B.
  S::Con gadt = S::GadtC{{n(U"A"), n(U"B")}, {{lazy, ta}, {lazy, ta}}, vt(U"r")};
  // With texts {"a", absent, "c"}, f1 gets "a", f2 is skipped, and "c" has no third field to go
  // to, so it is dropped.
  S::Con rec = S::RecC{n(U"R"), {{n(U"f1"), lazy, ta}, {n(U"f2"), lazy, ta}}};
  // The same record under an empty forall is documented by position on R instead of by field name,
  // and there the third text is kept: "a" goes to position 0 and "c" to position 2.
  S::Con forallRec = S::ForallC{{}, {}, rec};
  const struct {
    const char* name;
    // Holds the constructor computation, its own optional text, and the optional texts of its
    // arguments, in that order.
    I::DocCon con;
    Docs want;
  } cases[] = {
      {"GADT names in order, then arguments per name",
       {S::pure(gadt), U"t", {D(), U"u"}},
       {{decl(U"A"), U"t"}, {decl(U"B"), U"t"}, {arg(U"A", 1), U"u"}, {arg(U"B", 1), U"u"}}},
      {"record fields by name; surplus ignored",
       {S::pure(rec), D(), {U"a", D(), U"c"}},
       {{decl(U"f1"), U"a"}}},
      {"record under forall: by position",
       {S::pure(forallRec), D(), {U"a", D(), U"c"}},
       {{arg(U"R", 0), U"a"}, {arg(U"R", 2), U"c"}}},
      {"every present position, whatever the arity",
       {S::pure(S::Con(S::NormalC{n(U"K"), {}})), U"k", {D(), D(), U"z"}},
       {{decl(U"K"), U"k"}, {arg(U"K", 2), U"z"}}},
  };
  // A fresh host for each row keeps the recorded places of one case out of the next.
  for (const auto& k : cases) {
    DocHost h;
    S::runQ(h, I::docCons(k.con));
    EXPECT_EQ(h.put, k.want) << k.name;
    // docCons stores its texts at once. Deferring them until the declaration exists is left to the
    // builders that call it.
    EXPECT_TRUE(h.modFinalizers().empty()) << k.name;
  }
}

// withDecDoc must return the declaration unchanged and put the text off to a module finalizer. The
// table fixes which name or instance head the text is attached to.
TEST(DocumentedDeclarations, WithDecDocPlaces) {
  S::Type lhs = S::AppT{S::ConT{n(U"F")}, ta};
  const struct {
    const char* name;
    S::Dec dec;
    std::optional<S::DocLoc> place;
  } cases[] = {
      {"variable binding", S::ValD{S::VarP{n(U"v")}, S::NormalB{ve(U"x")}, {}}, decl(U"v")},
      {"tuple binding", S::ValD{S::TupP{{S::VarP{n(U"a")}}}, S::NormalB{ve(U"x")}, {}}, std::nullopt},
      {"type-synonym instance", S::TySynInstD{S::TySynEqn{std::nullopt, lhs, ta}}, S::DocLoc(S::InstDoc{lhs})},
      {"closed family", S::ClosedTypeFamilyD{S::TypeFamilyHead{n(U"F"), {}, S::NoSig{}, std::nullopt}, {}},
       decl(U"F")},
      {"export", S::ForeignD{S::ExportF{S::Callconv::CCall, U"e", n(U"g"), ta}}, decl(U"g")},
      {"instance", S::InstanceD{std::nullopt, {}, ta, {}}, S::DocLoc(S::InstDoc{ta})},
      {"pragma", S::PragmaD{S::OpaqueP{n(U"f")}}, std::nullopt},
  };
  for (const auto& k : cases) {
    DocHost h;
    EXPECT_EQ(S::runQ(h, I::withDecDoc(U"doc", S::pure(k.dec))), k.dec) << k.name;
    // The count is checked before the finalizers run, because a declaration without a place must
    // not register even an idle one. The assertion ends the test at the first wrong count.
    ASSERT_EQ(h.modFinalizers().size(), k.place ? 1u : 0u) << k.name;
    // Nothing reaches `put` until this call; withDecDoc itself has only registered the work.
    h.runModFinalizers();
    EXPECT_EQ(h.put, (k.place ? Docs{{*k.place, U"doc"}} : Docs{})) << k.name;
  }
  DocHost h;
  // An empty list is valid input and registers nothing.
  EXPECT_TRUE(S::runQ(h, I::withDecsDoc(U"d", S::pure(std::vector<S::Dec>{}))).empty());
  EXPECT_TRUE(h.modFinalizers().empty());
  std::vector<S::Dec> two = {S::SigD{n(U"a"), ta}, S::PragmaD{S::OpaqueP{n(U"f")}}, S::SigD{n(U"b"), ta}};
  EXPECT_EQ(S::runQ(h, I::withDecsDoc(U"d", S::pure(two))), two);
  h.runModFinalizers();
  EXPECT_EQ(h.put, (Docs{{decl(U"a"), U"d"}, {decl(U"b"), U"d"}}));
}

// Checks when the documented builders register their finalizers relative to running their
// arguments, and what those finalizers store once run.
TEST(DocumentedDeclarations, FinalizersAroundTheDeclaration) {
  using D = std::optional<std::u32string>;
  {
    DocHost h;
    // The third argument is the function's own text, absent here, and the fourth lists the
    // argument texts. With {absent, "t"} the single entry stored is position 1 of f.
    S::Dec f = S::runQ(h, I::funD_doc(n(U"f"), {lab(U"c", S::Clause{{}, S::NormalB{ve(U"x")}, {}})}, D(),
                                        {D(), U"t"}));
    EXPECT_EQ(f, S::Dec(S::FunD{n(U"f"), {S::Clause{{}, S::NormalB{ve(U"x")}, {}}}}));
    EXPECT_EQ(h.operations(), (Ops{"qAddModFinalizer", "qReport"}));  // registered before the clause ran
    ASSERT_EQ(h.modFinalizers().size(), 1u);
    h.runModFinalizers();
    EXPECT_EQ(h.put, (Docs{{arg(U"f", 1), U"t"}}));
  }
  {
    DocHost h;  // own text: a second finalizer after the clauses ran
    // The argument texts are empty, yet the first finalizer is still registered. It stores
    // nothing, and the second one stores "own".
    S::runQ(h, I::funD_doc(n(U"f"), {lab(U"c", S::Clause{{}, S::NormalB{ve(U"x")}, {}})}, U"own", {}));
    EXPECT_EQ(h.operations(), (Ops{"qAddModFinalizer", "qReport", "qAddModFinalizer"}));
    h.runModFinalizers();
    EXPECT_EQ(h.put, (Docs{{decl(U"f"), U"own"}}));
  }
  {
    DocHost h;  // constructors run twice: building, then in the finalizer
    // The constructor carries a label so that its runs can be counted: one report when the
    // declaration is built and another when its documentation is worked out.
    S::Q<S::Con> k = lab(U"K", S::Con(S::NormalC{n(U"K"), {{lazy, ta}}}));
    S::Dec d = S::runQ(h, I::dataD_doc(S::pure(I::Cxt{}), n(U"T"), {}, std::nullopt, {{k, U"kdoc", {U"a0"}}}, {},
                                        U"tdoc"));
    EXPECT_EQ(d, S::Dec(S::DataD{{}, n(U"T"), {}, std::nullopt, {S::NormalC{n(U"K"), {{lazy, ta}}}}, {}}));
    // Taken before the finalizers run, so the single qReport is the building run. The constructor
    // finalizer is registered before it and the one for the type's own text after it.
    EXPECT_EQ(h.operations(), (Ops{"qAddModFinalizer", "qReport", "qAddModFinalizer"}));
    h.runModFinalizers();
    EXPECT_EQ(labels(h), (Labels{U"K", U"K"}));
    // The constructor's text and its argument's text come before the type's own, matching the
    // order in which the two finalizers were registered.
    EXPECT_EQ(h.put, (Docs{{decl(U"K"), U"kdoc"}, {arg(U"K", 0), U"a0"}, {decl(U"T"), U"tdoc"}}));
  }
  {
    DocHost h;
    // With no constructors and no text of its own, the declaration still registers one finalizer,
    // which then stores nothing.
    S::runQ(h, I::dataD_doc(S::pure(I::Cxt{}), n(U"T"), {}, std::nullopt, {}, {}, D()));
    ASSERT_EQ(h.modFinalizers().size(), 1u);
    h.runModFinalizers();
    EXPECT_TRUE(h.put.empty());
  }
  {
    S::StandInHost h;
    // thisModule takes the package and module from the host's location. The file name and the two
    // positions play no part in the result.
    h.setLocation(S::Loc{U"A.hs", U"pkg-1.0", U"Data.A", {1, 1}, {1, 2}});
    EXPECT_EQ(S::runQ(h, I::thisModule()), (S::Module{S::PkgName{U"pkg-1.0"}, S::ModName{U"Data.A"}}));
  }
}

// Under runQIO there is no module to attach finalizers to, so a builder that asks for one ends in
// a UserError and the message goes to standard error.
TEST(DocumentedDeclarations, TheDirectInterpreterRefusesThem) {
  using D = std::optional<std::u32string>;
  // The capture must start before the first throwing call, since the messages checked at the end
  // are written while those calls run.
  testing::internal::CaptureStderr();
  EXPECT_THROW(S::runQIO(I::funD_doc(n(U"f"), {}, D(), {})), S::UserError);
  EXPECT_THROW(S::runQIO(I::newtypeD_doc(S::pure(I::Cxt{}), n(U"T"), {}, std::nullopt,
                                         {S::pure(S::Con(S::NormalC{n(U"K"), {}})), D(), {}}, {}, D())),
               S::UserError);
  // thisModule fails on a different request: it needs the current location, not a finalizer, hence
  // the second message looked for below.
  EXPECT_THROW(S::runQIO(I::thisModule()), S::UserError);
  EXPECT_THROW(S::runQIO(I::withDecDoc(U"d", S::pure(S::Dec(S::SigD{n(U"a"), ta})))), S::UserError);
  S::Dec prag = S::PragmaD{S::OpaqueP{n(U"f")}};
  EXPECT_EQ(S::runQIO(I::withDecDoc(U"d", S::pure(prag))), prag);  // no place: nothing asked
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Can't do `addModFinalizer'"), std::string::npos) << err;
  EXPECT_NE(err.find("Can't do `currentLocation'"), std::string::npos) << err;
}

// The builders in L take plain values in places where the internal ones take computations or extra
// arguments. The test fixes both the nodes they fill in and their running order.
TEST(StableBuilders, OrdersAndNodes) {
  const S::TyVarBndrUnit a = L::plainTV(n(U"a"));
  const S::Q<L::Cxt> c = lab(U"c", L::Cxt{vt(U"c")});
  const S::Q<S::Dec> m = lab(U"m", S::Dec(S::SigD{n(U"m"), ta}));
  const S::Q<S::Con> k = lab(U"K", S::Con(S::NormalC{n(U"K"), {}}));
  {
    S::StandInHost h;
    // The class context runs after the methods, although it comes first in the argument list and
    // in the node.
    EXPECT_EQ(S::runQ(h, L::classD(c, n(U"C"), {a}, {}, {m})),
              S::Dec(S::ClassD{{vt(U"c")}, n(U"C"), {a}, {}, {S::SigD{n(U"m"), ta}}}));
    EXPECT_EQ(labels(h), (Labels{U"m", U"c"}));
  }
  {
    S::StandInHost h;
    // The binder and the kind are plain values here, so only the context and the constructor leave
    // labels, context first.
    S::Dec d = S::runQ(h, L::dataD(c, n(U"T"), {a}, S::Type(S::StarT{}), {k}, {}));
    EXPECT_EQ(d, S::Dec(S::DataD{{vt(U"c")}, n(U"T"), {a}, S::Type(S::StarT{}), {S::NormalC{n(U"K"), {}}}, {}}));
    EXPECT_EQ(labels(h), (Labels{U"c", U"K"}));
  }
  {
    S::StandInHost h;
    // The family name and its argument list are folded into one left-nested head: F with a and b
    // becomes (F a) b. The missing binder list is filled in as absent.
    S::Dec d = S::runQ(h, L::dataInstD(c, n(U"F"), {lab(U"a", ta), lab(U"b", vt(U"b"))}, std::nullopt, {k}, {}));
    EXPECT_EQ(d, S::Dec(S::DataInstD{{vt(U"c")}, std::nullopt, S::AppT{S::AppT{S::ConT{n(U"F")}, ta}, vt(U"b")},
                                     std::nullopt, {S::NormalC{n(U"K"), {}}}, {}}));
    EXPECT_EQ(labels(h), (Labels{U"c", U"a", U"b", U"K"}));
    // With no arguments the fold leaves the bare constructor F as the head.
    EXPECT_EQ(S::runQ(h, L::newtypeInstD(S::pure(L::Cxt{}), n(U"F"), {}, std::nullopt, k, {})),
              S::Dec(S::NewtypeInstD{{}, std::nullopt, S::ConT{n(U"F")}, std::nullopt, S::NormalC{n(U"K"), {}}, {}}));
  }
  S::StandInHost h;
  // This form takes no type binders, so the rule is built with them absent, which is a different
  // node from one with an empty binder list.
  EXPECT_EQ(S::runQ(h, L::pragRuleD(U"r", {}, S::pure(ve(U"l")), S::pure(ve(U"r")), S::AllPhases{})),
            S::Dec(S::PragmaD{S::RuleP{U"r", std::nullopt, {}, ve(U"l"), ve(U"r"), S::AllPhases{}}}));
  // The elements are plain computations and cannot express a hole; each one becomes a present
  // entry of the tuple.
  EXPECT_EQ(S::runQ(h, L::tupE({S::pure(ve(U"a")), S::pure(ve(U"b"))})), S::Exp(S::TupE{{ve(U"a"), ve(U"b")}}));
  EXPECT_EQ(S::runQ(h, L::tupE({})), S::Exp(S::TupE{{}}));
  // The list of type arguments is not a parameter here and is left empty in the node.
  EXPECT_EQ(S::runQ(h, L::conP(n(U"K"), {S::pure(S::Pat(S::WildP{}))})),
            S::Pat(S::ConP{n(U"K"), {}, {S::WildP{}}}));
  // No module qualifier can be passed, so it is absent in the node, and an empty statement list is
  // accepted.
  EXPECT_EQ(S::runQ(h, L::doE({})), S::Exp(S::DoE{std::nullopt, {}}));
  EXPECT_EQ(S::runQ(h, L::mdoE({})), S::Exp(S::MDoE{std::nullopt, {}}));
  EXPECT_EQ(L::kindedTV(n(U"a"), S::StarT{}), S::TyVarBndrUnit(S::KindedTV<platform::Unit>{n(U"a"), {}, S::StarT{}}));
  EXPECT_EQ(S::runQ(h, L::derivClause(S::DerivStrategy(S::StockStrategy{}), {S::pure(ta)})),
            (S::DerivClause{S::DerivStrategy(S::StockStrategy{}), {ta}}));
  EXPECT_EQ(S::runQ(h, L::openTypeFamilyD(n(U"F"), {a}, L::kindSig(S::StarT{}), std::nullopt)),
            S::Dec(S::OpenTypeFamilyD{S::TypeFamilyHead{n(U"F"), {a}, S::KindSig{S::StarT{}}, std::nullopt}}));
  EXPECT_TRUE(h.requests().empty());  // only pure computations so far
  // a builder whose shape is kept is the internal one
  EXPECT_EQ(S::runQ(h, L::varE(n(U"x"))), ve(U"x"));
  const std::uint8_t raw[] = {1, 2, 3, 4};
  // The arguments after the pointer are offset and length: from {1, 2, 3, 4}, offset 1 and length
  // 2 select {2, 3}, so the first byte is 2.
  S::Bytes b = L::mkBytes(S::ForeignPtr(raw, nullptr, sizeof raw), 1, 2);
  EXPECT_EQ(b.bytesSize(), 2u);
  EXPECT_EQ(b.data()[0], 2);
}

namespace {
// A temporary file removed at the end of the test.
struct TempFile {
  std::filesystem::path path;
  explicit TempFile(const std::string& contents) {
    // The object's address makes the name unique among the files alive at the same time in this
    // process, as when a test holds two of them.
    path = std::filesystem::temp_directory_path() /
           ("quillet-quote-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".txt");
    // Binary mode keeps the bytes as given, with no newline translation. The unnamed stream is
    // destroyed at the end of the statement, which flushes and closes the file before a test reads
    // it.
    std::ofstream(path, std::ios::binary) << contents;
  }
  ~TempFile() { std::filesystem::remove(path); }
  std::u32string name() const { return platform::fromUtf8(path.string()); }
};
// The expression quoter reports before it yields, so a test can see whether it ran. The type
// quoter is left null to show how a missing one passes through quoteFile.
Qt::QuasiQuoter echo() {
  return Qt::QuasiQuoter{
      [](std::u32string s) { return S::then(S::reportWarning(U"quoter"), S::pure(S::Exp(S::LitE{S::StringL{s}}))); },
      [](std::u32string) { return S::pure(S::Pat(S::WildP{})); }, nullptr,
      [](std::u32string s) { return S::pure(std::vector<S::Dec>{S::SigD{n(U"x"), S::LitT{S::StrTyLit{s}}}}); }};
}
}  // namespace

TEST(QuoteFile, ReadsRegistersThenQuotes) {
  // The bytes c3 a9 are the UTF-8 form of U+00E9, so the five characters expected below come from
  // six bytes: decoding is part of reading.
  TempFile f("caf\xc3\xa9\n");
  Qt::QuasiQuoter q = Qt::quoteFile(echo());
  S::StandInHost h;
  S::Q<S::Exp> once = Qt::quoteExp(q)(f.name());
  // Applying the quoter to a file name only builds a computation; the file is untouched until it
  // is run.
  EXPECT_TRUE(h.requests().empty());
  EXPECT_EQ(S::runQ(h, once), S::Exp(S::LitE{S::StringL{U"caf\u00e9\n"}}));
  EXPECT_EQ(S::runQ(h, once), S::Exp(S::LitE{S::StringL{U"caf\u00e9\n"}}));  // read again, nothing cached
  // Each run reads, registers the dependency and then quotes. The file is registered a second time
  // too, since no run remembers an earlier one.
  EXPECT_EQ(h.operations(), (Ops{"qRunIO", "qAddDependentFile", "qReport", "qRunIO", "qAddDependentFile", "qReport"}));
  EXPECT_EQ(h.dependentFiles(), (std::vector<std::u32string>{f.name(), f.name()}));
  EXPECT_EQ(S::runQ(h, Qt::quotePat(q)(f.name())), S::Pat(S::WildP{}));  // still reads and registers
  EXPECT_EQ(h.dependentFiles().size(), 3u);
  // A quoter that was null stays null, so callers can still test for a kind of quote that is not
  // supported.
  EXPECT_FALSE(Qt::quoteType(q));

  TempFile empty("");
  EXPECT_EQ(S::runQ(h, Qt::quoteDec(q)(empty.name())),
            (std::vector<S::Dec>{S::SigD{n(U"x"), S::LitT{S::StrTyLit{U""}}}}));
}

// A failed read must surface as an IOError carrying the file name, and must leave neither a
// dependency nor a quoter run behind.
TEST(QuoteFile, UnreadableFilesRegisterNothing) {
  // The byte ff cannot occur in UTF-8, so this file opens normally and fails in decoding.
  TempFile bad("ok\xff");
  const std::u32string missing = U"/nonexistent-quillet-dir/none.txt";
  // The NUL is built by count because a literal would end at it. The part before it names an
  // existing file, so a name cut short at the NUL would fail differently from what the error name
  // check expects.
  const std::u32string withNul = bad.name() + std::u32string(1, U'\0') + U"tail";
  const struct {
    std::u32string name;
    platform::IOErrorType kind;
  } cases[] = {
      {missing, platform::IOErrorType::NoSuchThing},
      {bad.name(), platform::IOErrorType::InvalidArgument},
      {withNul, platform::IOErrorType::InvalidArgument},
      {platform::fromUtf8(std::filesystem::temp_directory_path().string()), platform::IOErrorType::OtherError},
  };
  // The last row names a directory, which exists but cannot be read as a file, and is expected as
  // OtherError.
  for (const auto& k : cases) {
    S::StandInHost h;
    try {
      S::runQ(h, Qt::quoteExp(Qt::quoteFile(echo()))(k.name));
      ADD_FAILURE() << "read " << platform::toUtf8(k.name);
    } catch (const platform::IOError& e) {
      EXPECT_EQ(e.kind(), k.kind) << e.what();
      ASSERT_TRUE(e.filename().has_value());
      // The whole name is compared, so for the NUL row the tail after the NUL must be present as
      // well.
      EXPECT_EQ(*e.filename(), platform::toUtf8(k.name));
    }
    // Registration follows a successful read, so a failure at either opening or decoding leaves
    // the list empty.
    EXPECT_TRUE(h.dependentFiles().empty());
    EXPECT_TRUE(h.reports().empty());  // the quoter did not run
  }
}

TEST(CodeDo, BindAndThenRunActionsInOrder) {
  // Declared but not defined: it serves purely as the type tag of the typed code, and no object of
  // it is made.
  struct IntT;
  S::StandInHost h;
  // do { x <- newName "x"; reportWarning "mid"; code using x }
  S::Code<IntT> c = CD::bind(S::newName(U"x"), [](S::Name x) {
    return CD::then(S::reportWarning(U"mid"), S::unsafeCodeCoerce<IntT>(S::pure(S::Exp(S::VarE{x}))));
  });
  EXPECT_TRUE(h.requests().empty());
  // The host's first fresh name carries the unique 0, so the expected variable can be written out
  // in full.
  EXPECT_EQ(S::runQ(h, S::unTypeCode(c)), S::Exp(S::VarE{S::mkNameU(U"x", 0)}));
  EXPECT_EQ(h.operations(), (Ops{"qNewName", "qReport"}));
}

}  // namespace lib_docs_quote_test
