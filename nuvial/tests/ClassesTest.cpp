// The class instances of identifiers: lifting, reflection, random draws.
#include <Data/UUID/Types.hpp>
#include <Data/UUID/Types/Internal/Data.hpp>
#include <Data/UUID/Types/Internal/Lift.hpp>
#include <Data/UUID/Types/Internal/Random.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <System/Random/SplitMix.hpp>
#include <platform/DataMonad.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Data::UUID::Types::Internal::UUID;
namespace I = Data::UUID::Types::Internal;
namespace S = Language::Haskell::Quillet::Syntax;
namespace PD = platform::data;
namespace R = platform::random;

// A stateful generator in the identity monad handing out given words in
// order and logging each draw.
struct Scripted {
  // Both members are shared pointers, so copies of the generator use the same words and the same
  // position. That is how the caller can read the number of draws after the generator has been
  // passed on.
  std::shared_ptr<std::vector<std::uint64_t>> words;
  std::shared_ptr<std::size_t> next;
};

}  // namespace

// Supplies the 64-bit draw alone and takes the rest from the defaults, so the words handed out
// here are the ones an identifier is made from.
template <>
struct platform::random::StatefulGen<Scripted, platform::IdentityF>
    : platform::random::StatefulGenDefaults<Scripted, platform::IdentityF> {
  static platform::Identity<std::uint64_t> uniformWord64(const Scripted& s) {
    // The position moves on with each draw and doubles as the draw count. The list must hold a
    // word for every draw made.
    return {(*s.words)[(*s.next)++]};
  }
};

namespace {

std::string text(const UUID& u) { return platform::show(u); }

// Draws one identifier from exactly two scripted words and, if asked, reports how many were
// consumed.
UUID drawn(std::uint64_t w1, std::uint64_t w2, std::size_t* draws = nullptr) {
  Scripted s{std::make_shared<std::vector<std::uint64_t>>(std::vector<std::uint64_t>{w1, w2}),
             std::make_shared<std::size_t>(0)};
  UUID u = R::uniformM<UUID, platform::IdentityF>(s).runIdentity;
  if (draws) *draws = *s.next;
  return u;
}

TEST(UUIDRandom, TwoDrawsInOrderWithVersionAndVariant) {
  std::size_t draws = 0;
  // With zero words, the digits that are not zero are those set by the builder: the 4 of the
  // version and the 8 of the variant.
  EXPECT_EQ(text(drawn(0, 0, &draws)), "00000000-0000-4000-8000-000000000000");
  EXPECT_EQ(draws, 2u);
  const UUID ones = drawn(~0ULL, ~0ULL);
  EXPECT_EQ(text(ones), "ffffffff-ffff-4fff-bfff-ffffffffffff");
  // The version nibble occupies bits 12 to 15 of the high word. Version 4 is binary 0100, so bit
  // 14 stays set and the other three are cleared.
  EXPECT_EQ(ones.high, ~0ULL & ~((1ULL << 15) | (1ULL << 13) | (1ULL << 12)));
  // The variant occupies bits 63 and 62 of the low word as binary 10, so of these two just bit 62
  // is cleared.
  EXPECT_EQ(ones.low, ~0ULL & ~(1ULL << 62));
  // the first draw is the high word, the second the low one
  EXPECT_EQ(drawn(0x0123456789abcdefULL, 0x0fedcba987654321ULL),
            I::fromWords64(0x0123456789ab4defULL, 0x8fedcba987654321ULL));
}

TEST(UUIDRandom, PureGeneratorsThroughTheStateAdapter) {
  // the suite's own SplitMix generator, as it is
  const System::Random::SplitMix::SMGen g = System::Random::SplitMix::mkSMGen(0);
  const auto [u, next] = R::random<UUID>(g);
  EXPECT_EQ(text(u), "9474f0eb-06d7-4fd8-b89e-0ce996962508");
  // The state moves by gamma once per 64-bit draw, so an advance of two gammas proves that one
  // identifier costs two draws.
  EXPECT_EQ(next, (System::Random::SplitMix::SMGen{g.seed + 2 * g.gamma, g.gamma}));
  // the range is never examined, reversed or not
  EXPECT_EQ(R::randomR(std::pair<UUID, UUID>{I::fromWords64(9, 9), I::nil}, g), R::random<UUID>(g));
  const std::vector<UUID> us = R::randoms<UUID>(g).take(200);
  EXPECT_EQ(us[0], u);
  // The second element must come from the state left by the first, which ties the list to repeated
  // single draws.
  EXPECT_EQ(us[1], R::random<UUID>(next).first);
  EXPECT_EQ(R::randomRs(std::pair<UUID, UUID>{I::nil, I::nil}, g).take(200), us);
  for (const UUID& v : us) {
    const std::string t = text(v);
    // Index 14 is the version digit. Index 19 is the first digit of byte 8, whose top bits 10
    // allow just 8, 9, a and b.
    ASSERT_EQ(t[14], '4') << t;
    ASSERT_NE(std::string("89ab").find(t[19]), std::string::npos) << t;
  }
}

TEST(UUIDLift, ConstructorAppliedToTwoWordLiterals) {
  const S::Name& con = I::uuidConName();
  EXPECT_EQ(con.occ, S::OccName{U"UUID"});
  const S::NameG* g = con.flavour.as<S::NameG>();
  // The name must carry the global flavour, with package and module, so that it resolves without
  // an import where the splice lands.
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->space, S::NameSpace::DataName);
  const std::string& id = I::packageId();
  EXPECT_EQ(id.rfind("nuvial-0.1.0.0-", 0), 0u);
  // The package identifier is name, version and a 16-character suffix. The suffix itself is not
  // compared, just its length.
  EXPECT_EQ(id.size(), std::string("nuvial-0.1.0.0-").size() + 16);
  EXPECT_EQ(g->package, S::PkgName{std::u32string(id.begin(), id.end())});
  EXPECT_EQ(g->module, S::ModName{U"Data.UUID.Types.Internal"});

  // Builds the expected tree by hand: (UUID hi) lo, with the application nested to the left as in
  // curried constructor calls.
  auto expected = [&](platform::Integer hi, platform::Integer lo) {
    return S::Exp(S::AppE{S::AppE{S::ConE{con}, S::LitE{S::IntegerL{hi}}}, S::LitE{S::IntegerL{lo}}});
  };
  EXPECT_EQ(S::runQIO(S::lift(I::nil)), expected(0, 0));
  const UUID top = I::fromWords64(0x8000000000000000ULL, ~0ULL);
  // Both words have their top bit set, so a literal passed through a signed 64-bit type would come
  // out negative and fail here.
  EXPECT_EQ(S::runQIO(S::lift(top)), expected(platform::Integer(0x8000000000000000ULL), platform::Integer(~0ULL)));
  // The typed form must run to the same expression as the untyped one.
  EXPECT_EQ(S::runQIO(S::unTypeCode(S::liftTyped(top))), S::runQIO(S::lift(top)));
}

TEST(UUIDData, AnAtomNamedByItsText) {
  const UUID u = *I::fromString(U"00112233-4455-6677-8899-aabbccddeeff");
  const PD::Data& d = PD::dataOf<UUID>();
  const PD::Constr c = PD::toConstr(u);
  EXPECT_EQ(PD::constrName(c), U"00112233-4455-6677-8899-aabbccddeeff");
  // The constructor has no field names: the two words inside are not exposed to generic code.
  EXPECT_TRUE(PD::constrFields(c).empty());
  EXPECT_EQ(PD::constrType(c), I::uuidType());
  try {
    (void)PD::constrFixity(c);
    // Reached when no exception was thrown, so a silent return counts as a failure.
    ADD_FAILURE() << "fixity";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "fixity");
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->module, "Data.UUID.Types.Internal");
    EXPECT_EQ(e.callSite()->package, I::packageId());
  }
  const PD::DataType dt = PD::dataTypeOf(I::nil);
  EXPECT_EQ(dt, PD::dataTypeOf(u));
  // The data type's name differs from the module name that the call site and the lifted
  // constructor carry.
  EXPECT_EQ(PD::dataTypeName(dt), U"Data.UUID.Types.UUID");
  EXPECT_EQ(PD::dataTypeRep(dt), PD::DataRep::NoRep);
  EXPECT_TRUE(PD::dataTypeConstrs(dt).empty());
  EXPECT_EQ(PD::showTypeRep(PD::typeRepOf<UUID>()), "UUID");

  // An atom has no children, so the function must not be called. It throws an int, which would
  // escape and fail the test if it were.
  EXPECT_EQ(PD::gmapT([](const PD::Data&, const std::any&) -> std::any { throw 1; }, u), u);
  EXPECT_TRUE(PD::gmapQ(d, [](const PD::Data&, const std::any&) -> std::any { throw 1; }, std::any(u)).empty());
  const std::any r = d.gmapQl(d, {}, std::any(7), {}, std::any(u));
  // With no children to fold over, the start value comes back unchanged, from the left and from
  // the right.
  EXPECT_EQ(std::any_cast<int>(r), 7);
  EXPECT_EQ(std::any_cast<int>(d.gmapQr(d, {}, std::any(8), {}, std::any(u))), 8);
  // gfoldl applies only z, to the value itself
  int ks = 0;
  const std::any folded = d.gfoldl(
      d, [&ks](const PD::Data&, const std::any& p, const std::any&) { ++ks; return p; },
      [](const PD::Partial& p) { return p.value(); }, std::any(u));
  EXPECT_EQ(std::any_cast<UUID>(folded), u);
  // ks counts the calls of the child step, which an atom must not trigger.
  EXPECT_EQ(ks, 0);
  // Even index 0 is out of range for a value without children.
  EXPECT_THROW(d.gmapQi(d, 0, {}, std::any(u)), platform::Error);
  try {
    d.gunfold(d, {}, {}, c);
    ADD_FAILURE() << "gunfold";
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "gunfold");
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->file, "src/Data/UUID/Types/Internal");
  }
  // The identifier type takes no type parameter, so a cast at a unary type constructor finds
  // nothing.
  EXPECT_FALSE(d.dataCast1(d, PD::typeRepOf<UUID>(), {}));
  auto keep = [](const PD::Data&, const std::any& v) -> std::optional<std::any> { return v; };
  EXPECT_EQ(PD::gmapM<platform::MaybeF>(keep, u), std::optional<UUID>(u));
  // gmapM succeeds by rebuilding the value, but gmapMp and gmapMo need at least one child to be
  // transformed, so here they fail although keep itself succeeds.
  EXPECT_EQ(PD::gmapMp<platform::MaybeF>(keep, u), std::nullopt);
  EXPECT_EQ(PD::gmapMo<platform::MaybeF>(keep, u), std::nullopt);
}

}  // namespace
