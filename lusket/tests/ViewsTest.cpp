// The derived views: generic representation, deep evaluation, the
// reflective view and lifting into syntax (spliced back through the
// stand-in host).
#include "Splice.hpp"
#include "Uri.hpp"

#include <Network/URI/Data.hpp>
#include <Network/URI/Generic.hpp>
#include <Network/URI/Lift.hpp>
#include <Network/URI/Package.hpp>

#include <Language/Haskell/Quillet/Syntax/StandInHost.hpp>

#include <platform/DataMonad.hpp>

#include <gtest/gtest.h>

namespace views_test {

namespace {

using namespace lusket_test;
namespace S = Language::Haskell::Quillet::Syntax;
namespace G = Network::URI::Generic;
namespace PD = platform::data;

// Each field is non-empty and differs from the others, and the delimiters stay inside the fields
// (":" in the scheme and port, "@" in the user information), so a view that drops or swaps a field
// cannot compare equal.
const N::URI sample{U"foo:", N::URIAuth{U"u:p@", U"h", U":1"}, U"/a", U"?q", U"#f"};

// The representation halves the field list at each level. Five fields split two and three:
// (scheme, authority) on the left, (path, (query, fragment)) on the right. The three of the
// authority split one and two, which puts the port at right.right.
TEST(Generic, NestedPairsAndBack) {
  const G::Rep<N::URI> r = G::from(sample);
  EXPECT_EQ(r.left.left, U"foo:");
  EXPECT_EQ(r.left.right, sample.uriAuthority);
  EXPECT_EQ(r.right.left, U"/a");
  EXPECT_EQ(r.right.right.left, U"?q");
  EXPECT_EQ(r.right.right.right, U"#f");
  EXPECT_EQ(G::to<N::URI>(r), sample);
  const G::Rep<N::URIAuth> a = G::from(*sample.uriAuthority);
  EXPECT_EQ(a.left, U"u:p@");
  EXPECT_EQ(a.right.right, U":1");
  EXPECT_EQ(G::to<N::URIAuth>(a), *sample.uriAuthority);
  EXPECT_EQ(G::datatype<N::URI>().module, "Network.URI");
  EXPECT_EQ(G::datatype<N::URIAuth>().package, N::packageId());
  EXPECT_EQ(G::constructor<N::URI>().fieldCount, 5u);
  // Selector positions count from 1, so 2 is the authority; gmapQi in the reflective tests counts
  // from 0.
  EXPECT_EQ(G::selector<N::URI>(2).name, "uriAuthority");
  EXPECT_EQ(G::selector<N::URIAuth>(3).name, "uriPort");
  EXPECT_EQ(platform::show(N::rnf(sample)), "()");
}

TEST(Package, IdentifierFollowsTheRule) {
  const std::string& id = N::packageId();
  // The prefix is 15 characters long, so the whole identifier has 31. The assertion stops the test
  // here because the checks below rely on the tail starting at offset 15.
  ASSERT_EQ(id.size(), std::string("lusket-0.1.0.0-").size() + 16);
  EXPECT_EQ(id.rfind("lusket-0.1.0.0-", 0), 0u);
  // The search starts behind the prefix; an upper-case hex digit in the tail would fail as well.
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 15), std::string::npos);
}

// The text of every field's type name, as a query.
std::any typeName(const PD::Data& d, const std::any&) { return std::any(PD::dataTypeName(d.dataTypeOf(d, {}))); }

TEST(Reflect, DescriptorsAndQueries) {
  // The view d describes the type and holds no record, which is why each call on it below passes
  // the view itself and then the value wrapped in std::any.
  const PD::Data& d = PD::dataOf<N::URI>();
  const PD::Constr c = PD::toConstr(sample);
  EXPECT_EQ(PD::constrName(c), U"URI");
  EXPECT_EQ(PD::constrIndex(c), 1);
  EXPECT_EQ(PD::constrFixity(c), PD::Fixity::Prefix);
  EXPECT_EQ(PD::constrFields(c),
            (std::vector<std::u32string>{U"uriScheme", U"uriAuthority", U"uriPath", U"uriQuery", U"uriFragment"}));
  EXPECT_EQ(PD::dataTypeName(PD::dataTypeOf(sample)), U"Network.URI.URI");
  EXPECT_EQ(PD::dataTypeConstrs(PD::dataTypeOf(sample)).size(), 1u);
  const PD::Constr ac = PD::toConstr(*sample.uriAuthority);
  EXPECT_EQ(PD::dataTypeName(PD::constrType(ac)), U"Network.URI.URIAuth");
  EXPECT_EQ(PD::constrFields(ac), (std::vector<std::u32string>{U"uriUserInfo", U"uriRegName", U"uriPort"}));

  const PD::TypeRep rep = PD::typeRepOf<N::URI>();
  ASSERT_TRUE(rep.tyCon());
  EXPECT_EQ(rep.tyCon()->name, "URI");
  EXPECT_EQ(rep.tyCon()->module, "Network.URI");
  EXPECT_EQ(rep.tyCon()->package, N::packageId());
  EXPECT_FALSE(PD::sameTypeRep(rep, PD::typeRepOf<N::URIAuth>()));

  // five results, the authority's through the optional view over URIAuth
  const std::vector<std::any> names = d.gmapQ(d, typeName, std::any(sample));
  // This has to be an assertion, since names[0] and names[1] are read below.
  ASSERT_EQ(names.size(), 5u);
  const PD::Data& optAuth = PD::dataOf<std::optional<N::URIAuth>>();
  // The empty std::any in the value's place is enough, because the type's name is wanted and not
  // anything held in a value.
  EXPECT_EQ(std::any_cast<std::u32string>(names[1]), PD::dataTypeName(optAuth.dataTypeOf(optAuth, {})));
  EXPECT_EQ(std::any_cast<std::u32string>(names[0]),
            PD::dataTypeName(PD::dataOf<std::u32string>().dataTypeOf(PD::dataOf<std::u32string>(), {})));
  // the optional view reaches the URIAuth record inside
  const std::vector<std::any> inner =
      optAuth.gmapQ(optAuth, typeName, std::any(sample.uriAuthority));
  // The sample's authority is present, so the optional has one child to visit.
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(std::any_cast<std::u32string>(inner[0]), U"Network.URI.URIAuth");

  // Index 1 is the second field, so the single query must agree with names[1] from the full one.
  EXPECT_EQ(std::any_cast<std::u32string>(d.gmapQi(d, 1, typeName, std::any(sample))),
            std::any_cast<std::u32string>(names[1]));
  // The valid indices are 0 to 4; -1 and 5 are the nearest values outside on either side.
  for (std::int64_t bad : {-1, 5}) {
    try {
      d.gmapQi(d, bad, typeName, std::any(sample));
      // Reached only if the call above returned instead of throwing.
      ADD_FAILURE() << "gmapQi " << bad;
    } catch (const platform::Error& e) {
      EXPECT_STREQ(e.what(), PD::gmapQiIndexError().what());
    }
  }
  const PD::Data& da = PD::dataOf<N::URIAuth>();
  // Three fields give indices 0 to 2, so 3 is the first one past the end.
  EXPECT_THROW(da.gmapQi(da, 3, typeName, std::any(*sample.uriAuthority)), platform::Error);
  // A record type without type parameters is no application of a one- or two-argument constructor,
  // so both casts come back empty.
  EXPECT_FALSE(d.dataCast1(d, rep, [](const PD::Data&) { return std::any(); }));
  EXPECT_FALSE(d.dataCast2(d, rep, [](const PD::Data&) { return std::any(); }));
}

// Every text field with its last character dropped (the authority's too,
// through the optional view), other fields as they are.
std::any chop(const PD::Data& d, const std::any& v) {
  // Views are told apart by address, which relies on dataOf returning the same object for a type
  // at each call. Text is caught here so that it is edited whole and not passed on to gmapT.
  if (&d == &PD::dataOf<std::u32string>()) {
    std::u32string s = std::any_cast<const std::u32string&>(v);
    // pop_back on an empty string is undefined, so empty text stays empty.
    if (!s.empty()) s.pop_back();
    return s;
  }
  // gmapT visits immediate children only; passing chop itself carries the change down, from the
  // URI through the optional to the authority's texts.
  return d.gmapT(d, chop, v);
}

TEST(Reflect, MapsAndFolds) {
  EXPECT_EQ(PD::gmapT([](const PD::Data&, const std::any& v) { return v; }, sample), sample);
  // The one-character host "h" becomes empty and the port ":1" becomes ":", while the authority
  // itself stays present.
  EXPECT_EQ(PD::gmapT(chop, sample),
            (N::URI{U"foo", N::URIAuth{U"u:p", U"", U":"}, U"/", U"?", U"#"}));

  // folds from the left and from the right, in field order
  const PD::Data& d = PD::dataOf<N::URIAuth>();
  // The same function serves both folds: the running result arrives as a from gmapQl and as b from
  // gmapQr.
  const PD::Combine cat = [](const std::any& a, const std::any& b) {
    return std::any(std::any_cast<std::u32string>(a) + U"|" + std::any_cast<std::u32string>(b));
  };
  const PD::GenericQ same = [](const PD::Data&, const std::any& v) { return v; };
  // Grouped as ((r|u:p@)|h)|:1, the start value ends up in front.
  EXPECT_EQ(std::any_cast<std::u32string>(d.gmapQl(d, cat, std::any(std::u32string(U"r")), same,
                                                   std::any(*sample.uriAuthority))),
            U"r|u:p@|h|:1");
  // Grouped as u:p@|(h|(:1|r)), the start value ends up last.
  EXPECT_EQ(std::any_cast<std::u32string>(d.gmapQr(d, cat, std::any(std::u32string(U"r")), same,
                                                   std::any(*sample.uriAuthority))),
            U"u:p@|h|:1|r");

  // gunfold applies k once per field to z of the constructor
  int steps = 0;
  // The partial value is the constructor with the fields supplied so far. Each call supplies one
  // more "x" and wraps the result as a Partial again, the type the next call casts to.
  const PD::UnfoldK k = [&steps](const PD::Data&, const std::any& partial) {
    ++steps;
    return std::any(std::any_cast<const PD::Partial&>(partial).apply(std::any(std::u32string(U"x"))));
  };
  const PD::FoldZ z = [](const PD::Partial& p) { return std::any(p); };
  const std::any built = d.gunfold(d, k, z, PD::toConstr(*sample.uriAuthority));
  EXPECT_EQ(steps, 3);
  // value() is read after the third apply, when the constructor has all its fields.
  EXPECT_EQ(std::any_cast<N::URIAuth>(std::any_cast<const PD::Partial&>(built).value()),
            (N::URIAuth{U"x", U"x", U"x"}));

  // monadic maps: one success is enough for gmapMp; gmapMo stops at the first
  auto onlyPath = [](const PD::Data& fd, const std::any& v) -> std::optional<std::any> {
    // The view is compared first, so the cast is not reached for the optional authority, where it
    // would throw std::bad_any_cast.
    if (&fd != &PD::dataOf<std::u32string>() || std::any_cast<const std::u32string&>(v) != U"/a")
      return std::nullopt;
    return std::any(std::u32string(U"/b"));
  };
  // The function fails on four of the five fields; those keep their old values and only the path
  // changes.
  const auto mp = PD::gmapMp<platform::MaybeF>(onlyPath, sample);
  ASSERT_TRUE(mp);
  EXPECT_EQ(mp->uriPath, U"/b");
  EXPECT_EQ(mp->uriScheme, U"foo:");
  auto nothing = [](const PD::Data&, const std::any&) -> std::optional<std::any> { return std::nullopt; };
  // With no field accepted, the whole map fails instead of returning the record unchanged.
  EXPECT_FALSE(PD::gmapMo<platform::MaybeF>(nothing, sample));
  auto all = [](const PD::Data&, const std::any& v) -> std::optional<std::any> { return v; };
  // gmapM needs success at each field, which this function gives by returning its input.
  EXPECT_EQ(PD::gmapM<platform::MaybeF>(all, sample), sample);
}

// ---- lifting -----------------------------------------------------------------------

TEST(Lift, NamesAreGlobalDataConstructors) {
  // The global flavour carries package, module and namespace along with the name, so the reference
  // does not depend on what is in scope at the splice.
  const S::Name& n = N::uriName();
  EXPECT_EQ(n.occ.text, U"URI");
  const auto* g = n.flavour.as<S::NameG>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->space, S::NameSpace::DataName);
  EXPECT_EQ(g->module.text, U"Network.URI");
  EXPECT_EQ(platform::toUtf8(g->package.text), N::packageId());
  EXPECT_EQ(N::uriAuthName().occ.text, U"URIAuth");
}

TEST(Lift, ConstructorTrees) {
  S::StandInHost host;
  const S::Exp nullTree = S::runQ(host, S::lift(N::nullURI()));
  // Application nests to the left, one app per field, with the constructor innermost. The missing
  // authority still takes its place as Nothing.
  EXPECT_EQ(nullTree, app(app(app(app(app(con(N::uriName()), str(U"")), con(S::nothingName())), str(U"")), str(U"")),
                          str(U"")));

  const N::URIAuth a{U"a@", U"h", U""};
  // The typed lift spells a record's own texts as character lists; the untyped one below uses
  // string literals for the same record.
  EXPECT_EQ(S::runQ(host, S::unTypeCode(S::liftTyped(a))),
            app(app(app(con(N::uriAuthName()), chars(U"a@")), chars(U"h")), chars(U"")));
  EXPECT_EQ(S::runQ(host, S::lift(a)), app(app(app(con(N::uriAuthName()), str(U"a@")), str(U"h")), str(U"")));

  // typed: the URI's own texts as character lists, the authority's as literals
  const N::URI u{U"s:", a, U"/p", U"", U"#f"};
  const S::Exp authTree = app(con(S::justName()), app(app(app(con(N::uriAuthName()), str(U"a@")), str(U"h")), str(U"")));
  EXPECT_EQ(S::runQ(host, S::unTypeCode(S::liftTyped(u))),
            app(app(app(app(app(con(N::uriName()), chars(U"s:")), authTree), chars(U"/p")), chars(U"")), chars(U"#f")));
  // lifting asks the host for nothing
  EXPECT_TRUE(host.requests().empty());
}

TEST(Lift, SplicesBackToEqualRecords) {
  S::StandInHost host;
  // The cases cover an absent authority, a full record, a host without a scheme, and a present
  // authority made from nullURIAuth, which must not come back as an absent one. The last path also
  // holds a non-ASCII letter and a quote.
  const N::URI cases[] = {N::nullURI(), sample, uri("//h"), N::URI{U"x:", N::nullURIAuth(), U"\u00e9\"", U"?", U"#"}};
  for (const N::URI& u : cases) {
    EXPECT_EQ(spliceURI(S::runQ(host, S::lift(u))), u) << text(u);
    EXPECT_EQ(spliceURI(S::runQ(host, S::unTypeCode(S::liftTyped(u)))), u) << text(u);
    // The authority is also lifted by itself, which is possible only when there is one.
    if (u.uriAuthority) {
      EXPECT_EQ(spliceAuth(S::runQ(host, S::lift(*u.uriAuthority))), *u.uriAuthority);
      EXPECT_EQ(spliceAuth(S::runQ(host, S::unTypeCode(S::liftTyped(*u.uriAuthority)))), *u.uriAuthority);
    }
  }
}

}  // namespace

}  // namespace views_test
