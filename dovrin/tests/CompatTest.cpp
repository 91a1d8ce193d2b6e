// The compatibility builders, the fixity lookup, the constraint and kind
// helpers, type-application spines and bang conversion.
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Datatype/Internal.hpp>
#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace compat_test {

namespace D = Language::Haskell::Quillet::Datatype;
namespace S = Language::Haskell::Quillet::Syntax;

S::Name nm(const char32_t* s) { return S::mkName(s); }
S::Type var(const char32_t* s) { return S::VarT{nm(s)}; }
S::Type con(const char32_t* s) { return S::ConT{nm(s)}; }

/// A computation that reports `tag` as a warning, then gives `v`.
template <class A>
S::Q<A> noted(std::u32string tag, A v) {
  // The warning comes before the value, so the host's report list records the order in which a
  // builder ran the computations it was given.
  return S::then(S::reportWarning(std::move(tag)), S::pure(std::move(v)));
}
std::vector<std::u32string> reportTexts(const S::StandInHost& h) {
  std::vector<std::u32string> out;
  // The error flag is dropped, so warnings from `noted` and messages from failures appear in one
  // list in the order they were reported.
  for (const auto& [err, text] : h.reports()) out.push_back(text);
  return out;
}

const S::Con conA = S::NormalC{nm(U"A"), {}};
const S::Con conB = S::NormalC{nm(U"B"), {}};

TEST(Compat, DataAndNewtypeBuildersRunTheirPartsInOrder) {
  S::StandInHost host;
  const std::vector<S::TyVarBndrUnit> bs{S::PlainTV<platform::Unit>{nm(U"a"), platform::unit}};
  S::Dec d = S::runQ(host, D::dataDCompat(noted(U"ctx", std::vector<S::Type>{var(U"c")}), nm(U"T"), bs,
                                          {noted(U"A", conA), noted(U"B", conB)}, {nm(U"Eq"), nm(U"Show")}));
  // The context runs first, then the constructors from left to right.
  EXPECT_EQ(reportTexts(host), (std::vector<std::u32string>{U"ctx", U"A", U"B"}));
  // The derived names end up together in one clause without a strategy, each turned into a `ConT`.
  // With no names, as in the next check, there is no clause at all rather than an empty one.
  EXPECT_EQ(d, S::Dec(S::DataD{{var(U"c")}, nm(U"T"), bs, std::nullopt, {conA, conB},
                               {S::DerivClause{std::nullopt, {con(U"Eq"), con(U"Show")}}}}));
  EXPECT_EQ(S::runQ(host, D::dataDCompat(S::pure(std::vector<S::Type>{}), nm(U"T"), {}, {}, {})),
            S::Dec(S::DataD{{}, nm(U"T"), {}, std::nullopt, {}, {}}));

  // A fresh host, because reports accumulate and the first host already holds those of the data
  // declaration.
  S::StandInHost nt;
  EXPECT_EQ(S::runQ(nt, D::newtypeDCompat(noted(U"ctx", std::vector<S::Type>{}), nm(U"N"), bs, noted(U"A", conA),
                                          {nm(U"Eq")})),
            S::Dec(S::NewtypeD{{}, nm(U"N"), bs, std::nullopt, conA, {S::DerivClause{std::nullopt, {con(U"Eq")}}}}));
  EXPECT_EQ(reportTexts(nt), (std::vector<std::u32string>{U"ctx", U"A"}));

  S::StandInHost failing;
  // The first constructor fails, so the second must not run: the report list below holds the
  // failure's own message but no `B`.
  EXPECT_THROW(S::runQ(failing, D::dataDCompat(S::pure(std::vector<S::Type>{}), nm(U"T"), {},
                                               {S::fail<S::Con>(U"no constructor"), noted(U"B", conB)}, {})),
               S::UserError);
  EXPECT_EQ(reportTexts(failing), (std::vector<std::u32string>{U"no constructor"}));
}

TEST(Compat, TypeSynonymInstanceAndLinePragma) {
  S::StandInHost host;
  // The arguments run from left to right and the right-hand side last, which the tags `a1`, `a2`
  // and `rhs` record.
  S::Dec d = S::runQ(host, D::tySynInstDCompat(nm(U"F"), std::nullopt, {noted(U"a1", var(U"a")), noted(U"a2", var(U"b"))},
                                               noted(U"rhs", con(U"Int"))));
  // The left side is the family name applied to the arguments in order, so `F` with `a` and `b`
  // becomes `(F a) b`. Without arguments, as below, it is the bare `F`.
  EXPECT_EQ(d, S::Dec(S::TySynInstD{S::TySynEqn{std::nullopt, S::AppT{S::AppT{con(U"F"), var(U"a")}, var(U"b")}, con(U"Int")}}));
  EXPECT_EQ(reportTexts(host), (std::vector<std::u32string>{U"a1", U"a2", U"rhs"}));
  const S::TyVarBndrUnit b = S::PlainTV<platform::Unit>{nm(U"a"), platform::unit};
  // An empty binder list is not the same as none: it is kept as a present but empty list, where
  // the equation above has `nullopt`.
  EXPECT_EQ(S::runQ(host, D::tySynInstDCompat(nm(U"F"), std::vector<S::Q<S::TyVarBndrUnit>>{}, {}, S::pure(con(U"Int")))),
            S::Dec(S::TySynInstD{S::TySynEqn{std::vector<S::TyVarBndrUnit>{}, con(U"F"), con(U"Int")}}));
  EXPECT_EQ(S::runQ(host, D::tySynInstDCompat(nm(U"F"), std::vector<S::Q<S::TyVarBndrUnit>>{S::pure(b)}, {}, S::pure(con(U"Int")))),
            S::Dec(S::TySynInstD{S::TySynEqn{std::vector<S::TyVarBndrUnit>{b}, con(U"F"), con(U"Int")}}));

  std::optional<S::Q<S::Dec>> line = D::pragLineDCompat(12, U"F.hs");
  // Must stop the test on failure, as `line` is dereferenced below.
  ASSERT_TRUE(line);
  host.clearRequests();
  EXPECT_EQ(S::runQ(host, *line), S::Dec(S::PragmaD{S::LineP{12, U"F.hs"}}));
  EXPECT_TRUE(host.requests().empty());
}

/// A host that cannot resolve any name's fixity.
class UnresolvingHost : public S::StandInHost {
 public:
  // Stands in for a lookup that fails outright, as opposed to a name that simply has no fixity
  // declared.
  std::optional<S::Fixity> qReifyFixity(const S::Name& n) override {
    fail(U"cannot find " + S::showName(n));
    return std::nullopt;  // not reached: fail throws
  }
};

TEST(Compat, FixityLookupNeverFails) {
  S::StandInHost host;
  const S::Fixity infixr5{5, S::FixityDirection::InfixR};
  host.setFixity(nm(U"+++"), infixr5);
  EXPECT_EQ(S::runQ(host, D::reifyFixityCompat(nm(U"+++"))), std::optional<S::Fixity>(infixr5));
  // No fixity was set for this operator, yet the answer is the default fixity, not an empty
  // optional. Empty is kept for a lookup that fails, as with the next host, whose error does not
  // escape `runQ`.
  EXPECT_EQ(S::runQ(host, D::reifyFixityCompat(nm(U"<+>"))), std::optional<S::Fixity>(S::defaultFixity));
  UnresolvingHost unresolving;
  EXPECT_EQ(S::runQ(unresolving, D::reifyFixityCompat(nm(U"<+>"))), std::nullopt);
}

TEST(Compat, ConstraintsAndKinds) {
  const S::Type x = var(U"x"), y = var(U"y"), k = var(U"k");
  const S::Name c = nm(U"C");
  using P = std::optional<std::pair<S::Name, std::vector<S::Type>>>;
  EXPECT_EQ(D::classPred(c, {x, y}), S::Type(S::AppT{S::AppT{con(U"C"), x}, y}));
  // Taking apart undoes building: the spine `(C x) y` gives back the name and the arguments in
  // written order.
  EXPECT_EQ(D::asClassPred(D::classPred(c, {x, y})), (P{{c, {x, y}}}));
  EXPECT_EQ(D::asClassPred(S::ParensT{S::AppT{con(U"C"), x}}), (P{{c, {x}}}));
  // The kind argument `k` is dropped, and only the ordinary argument `x` is returned.
  EXPECT_EQ(D::asClassPred(S::AppT{S::AppKindT{con(U"C"), k}, x}), (P{{c, {x}}}));
  EXPECT_EQ(D::asClassPred(con(U"C")), (P{{c, {}}}));
  // An equality written with the known type name is refused here although its head is a `ConT`;
  // `asEqualPred` accepts the same type below, so the two do not both claim it.
  EXPECT_EQ(D::asClassPred(S::AppT{S::AppT{S::ConT{D::Internal::eqTypeName()}, x}, y}), std::nullopt);
  EXPECT_EQ(D::asClassPred(S::AppT{x, y}), std::nullopt);
  // Parentheses are looked through, but a kind signature is not.
  EXPECT_EQ(D::asClassPred(S::SigT{con(U"C"), k}), std::nullopt);

  using E = std::optional<std::pair<S::Type, S::Type>>;
  EXPECT_EQ(D::equalPred(x, y), S::Type(S::AppT{S::AppT{S::EqualityT{}, x}, y}));
  EXPECT_EQ(D::asEqualPred(D::equalPred(x, y)), (E{{x, y}}));
  EXPECT_EQ(D::asEqualPred(S::AppT{S::AppT{S::ConT{D::Internal::eqTypeName()}, x}, y}), (E{{x, y}}));
  // Spelled the same but not the known global name, so it does not count as equality.
  EXPECT_EQ(D::asEqualPred(S::AppT{S::AppT{S::ConT{S::mkNameS(U"~")}, x}, y}), std::nullopt);
  // Unlike `asClassPred`, this one does not look through outer parentheses.
  EXPECT_EQ(D::asEqualPred(S::ParensT{D::equalPred(x, y)}), std::nullopt);
  EXPECT_EQ(D::asEqualPred(S::AppT{S::EqualityT{}, x}), std::nullopt);
  EXPECT_EQ(D::arrowKCompat(x, y), S::Type(S::AppT{S::AppT{S::ArrowT{}, x}, y}));
}

TEST(Compat, TypeApplicationSpines) {
  const S::Type t = con(U"T"), k = var(U"k"), x = var(U"x");
  // Stands for `((T) @k) x` with parentheses at three levels: around the head, around the kind
  // application and around the whole.
  const S::Type ty = S::ParensT{S::AppT{S::ParensT{S::AppKindT{S::ParensT{t}, k}}, x}};
  auto [head, args] = D::splitTypeApp(ty);
  EXPECT_EQ(head, t);
  ASSERT_EQ(args.size(), 2u);
  ASSERT_TRUE(args[0].as<D::TyArg>());
  EXPECT_EQ(args[0].as<D::TyArg>()->kind, k);
  ASSERT_TRUE(args[1].as<D::TANormal>());
  EXPECT_EQ(args[1].as<D::TANormal>()->type, x);
  S::Type rebuilt = head;
  for (const D::TypeArg& a : args) rebuilt = D::applyTypeArg(rebuilt, a);
  // Reapplying the arguments gives the same spine without its parentheses, so the result equals `T
  // @k x` and not `ty` itself.
  EXPECT_EQ(rebuilt, S::Type(S::AppT{S::AppKindT{t, k}, x}));
  EXPECT_EQ(D::normalTypeArg(args[0]), std::nullopt);
  EXPECT_EQ(D::normalTypeArg(args[1]), std::optional<S::Type>(x));
  auto [sigHead, none] = D::splitTypeApp(S::SigT{t, k});
  // A signature ends the spine: it is returned whole as the head, with no arguments.
  EXPECT_EQ(sigHead, S::Type(S::SigT{t, k}));
  EXPECT_TRUE(none.empty());

  // a long spine splits without deep recursion
  S::Type spine = t;
  // Each step puts the previous spine on the left, so the head `T` ends up beneath 100000
  // applications; the count below shows that no argument is lost on the way down.
  for (int i = 0; i < 100000; ++i) spine = S::AppT{spine, x};
  EXPECT_EQ(D::splitTypeApp(spine).second.size(), 100000u);
}

TEST(Compat, BangFieldStrictness) {
  using SU = S::SourceUnpackedness;
  using SS = S::SourceStrictness;
  // The rows pair a written bang with its two-part result. Where nothing is written, both parts
  // come out as the "no annotation" values of `notStrictAnnot`, not as lazy, which the second row
  // covers.
  struct Case {
    S::Bang bang;
    D::FieldStrictness expected;
  } cases[] = {
      {{SU::NoSourceUnpackedness, SS::NoSourceStrictness}, D::notStrictAnnot},
      {{SU::SourceNoUnpack, SS::SourceLazy}, {D::NoUnpack, D::Lazy}},
      {{SU::SourceUnpack, SS::SourceStrict}, D::unpackedAnnot},
      {{SU::NoSourceUnpackedness, SS::SourceStrict}, D::isStrictAnnot},
  };
  for (const Case& c : cases) EXPECT_EQ(D::bangFieldStrictness(c.bang), c.expected);
}

}  // namespace compat_test
