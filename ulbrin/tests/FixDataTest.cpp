/*
 * Checks the run-time descriptions of Fix, taken at MaybeF: its constructor and type records, the
 * queries and maps over its one field, and its generic view. Values cross the Data interface
 * inside std::any, so a callback must cast to the exact type held: the field arrives as
 * std::optional<Nat>, while a whole value is a Nat. One test runs in a process of its own, since a
 * first use of the records happens only once per process.
 */
#include <Data/Fix/Data.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <any>
#include <string>

namespace fix_data_test {

using platform::MaybeF;
using Nat = Data::Fix::Fix<MaybeF>;
namespace D = platform::data;

// A full layer around an empty one. The field has to hold a value here, or the presence query and
// the emptying map below would have nothing to tell apart.
Nat one() { return Nat(std::optional<Nat>(Nat(std::optional<Nat>()))); }

TEST(FixData, DescriptorsAndTypeRepresentations) {
  const D::Data& d = D::dataOf<Nat>();
  D::Constr c = D::toConstr(one());
  EXPECT_EQ(c.name(), U"Fix");
  EXPECT_EQ(c.rep().index, 1);
  EXPECT_EQ(c.rep().kind, D::ConstrRepKind::AlgConstr);
  EXPECT_EQ(c.fields(), (std::vector<std::u32string>{U"unFix"}));
  EXPECT_EQ(c.fixity(), D::Fixity::Prefix);
  EXPECT_EQ(c.dataType().name(), U"Data.Fix.Fix");
  EXPECT_EQ(D::dataTypeOf(one()).name(), U"Data.Fix.Fix");
  EXPECT_EQ(D::showTypeRep(d.typeRep(d)), "Fix Maybe");

  using Data::Fix::TypeCon;
  struct Row {
    TypeCon c;
    const char* name;
    const char* kind;
    // Distinct type variables in the kind text: "f (Fix f) -> Fix f" has only f, so 1; "(a -> f a)
    // -> a -> Nu f" has a and f, so 2.
    int vars;
  };
  for (const Row& r : {Row{TypeCon::Fix, "Fix", "(Type -> Type) -> Type", 0},
                       Row{TypeCon::PromotedFix, "'Fix", "f (Fix f) -> Fix f", 1},
                       Row{TypeCon::Mu, "Mu", "(Type -> Type) -> Type", 0},
                       Row{TypeCon::Nu, "Nu", "(Type -> Type) -> Type", 0},
                       Row{TypeCon::PromotedNu, "'Nu", "(a -> f a) -> a -> Nu f", 2}}) {
    const auto& info = Data::Fix::typeCon(r.c);
    EXPECT_EQ(info.record->name, r.name);
    EXPECT_EQ(info.record->module, "Data.Fix");
    EXPECT_EQ(info.kind, r.kind);
    EXPECT_EQ(info.kindVariables, r.vars);
  }
}

TEST(FixData, FieldQueriesAndIndexError) {
  const D::Data& d = D::dataOf<Nat>();
  D::GenericQ isPresent = [](const D::Data&, const std::any& v) {
    return std::any(std::any_cast<const std::optional<Nat>&>(v).has_value());
  };
  EXPECT_TRUE(std::any_cast<bool>(d.gmapQi(d, 0, isPresent, std::any(one()))));
  // With one field, index 0 is the only valid one; 1 is just past the end and -1 below the start,
  // and both must raise the same error.
  for (std::int64_t i : {std::int64_t(1), std::int64_t(-1)}) {
    try {
      d.gmapQi(d, i, isPresent, std::any(one()));
      ADD_FAILURE() << "no error for index " << i;
    } catch (const platform::Error& e) {
      EXPECT_EQ(std::string(e.what()), std::string(D::gmapQiIndexError().what()));
    }
  }
  auto qs = D::gmapQ(d, isPresent, std::any(one()));
  ASSERT_EQ(qs.size(), 1u);
  // gmapT rebuilds through the field.
  D::GenericT drop = [](const D::Data&, const std::any&) { return std::any(std::optional<Nat>()); };
  // The replacement is again a std::optional<Nat>, the field's own type; emptying the field turns
  // one() into the bare empty layer.
  std::any t = d.gmapT(d, drop, std::any(one()));
  EXPECT_TRUE(std::any_cast<const Nat&>(t) == Nat(std::optional<Nat>()));
}

// The first queries of a fresh process: the layer's record is built there,
// and it asks for Fix's own representation while it is being built.
TEST(FixDataFirstUseDeathTest, FieldQueriesAsTheProcessFirstUseOfTheRecords) {
  // This style runs the test binary anew for the child, so records built by earlier tests in the
  // parent are not inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto firstQueries = [] {
    alarm(20);  // a hang fails the test instead of stopping the run
    const D::Data& d = D::dataOf<Nat>();
    D::GenericQ name = [](const D::Data& f, const std::any&) { return std::any(D::showTypeRep(f.typeRep(f))); };
    const Nat x = one();
    const bool ok = std::any_cast<std::string>(d.gmapQi(d, 0, name, std::any(x))) == "Maybe (Fix Maybe)" &&
                    D::gmapQ(d, name, std::any(x)).size() == 1;
    return ok;
  };
  // Exit code 0 needs both answers right; a child ended by the alarm dies from a signal, which
  // ExitedWithCode(0) does not accept.
  EXPECT_EXIT(std::exit(firstQueries() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(FixData, MonadicMapsSucceedOnlyThroughTheField) {
  using Opt = std::optional<std::any>;
  // The optional monad with its types erased: each std::any must hold an Opt, even the empty
  // result, or the next cast throws. The choice at the end prefers its left argument when that one
  // succeeded.
  D::MonadPlusDict mp{
      D::MonadDict{[](const std::any& m, const D::MonadDict::Continuation& k) -> std::any {
                     const Opt& o = std::any_cast<const Opt&>(m);
                     return o ? k(*o) : std::any(Opt());
                   },
                   [](const std::any& a) { return std::any(Opt(a)); }},
      [] { return std::any(Opt()); },
      [](const std::any& a, const std::any& b) { return std::any_cast<const Opt&>(a) ? a : b; }};
  const D::Data& d = D::dataOf<Nat>();
  D::GenericM fail = [](const D::Data&, const std::any&) { return std::any(Opt()); };
  D::GenericM keep = [](const D::Data&, const std::any& v) { return std::any(Opt(v)); };
  EXPECT_FALSE(std::any_cast<const Opt&>(d.gmapMp(d, mp, fail, std::any(one()))).has_value());
  EXPECT_FALSE(std::any_cast<const Opt&>(d.gmapMo(d, mp, fail, std::any(one()))).has_value());
  Opt kept = std::any_cast<const Opt&>(d.gmapMp(d, mp, keep, std::any(one())));
  ASSERT_TRUE(kept.has_value());
  // Two casts undo two wrappings: the outer any holds an Opt, whose content is an any holding the
  // rebuilt Nat.
  EXPECT_TRUE(std::any_cast<const Nat&>(*kept) == one());
}

TEST(FixData, GenericViewIsTheLayer) {
  using G = platform::generic::Generic<Nat>;
  // With its metadata stripped, the shape is the plain representation, so from() yields the
  // std::optional<Nat> layer directly.
  static_assert(std::is_same_v<platform::generic::Strip<G::Shape>, G::Rep>);
  std::optional<Nat> rep = G::from(one());
  ASSERT_TRUE(rep.has_value());
  EXPECT_TRUE(G::to(rep) == one());
  auto info = Data::Fix::generic::DatatypeMeta::info();
  EXPECT_EQ(info.name, "Fix");
  EXPECT_EQ(info.module, "Data.Fix");
  EXPECT_TRUE(info.isNewtype);
  EXPECT_EQ(Data::Fix::generic::SelectorMeta::info.name, std::optional<std::string_view>("unFix"));
}

}  // namespace fix_data_test
