// The environment comonad transformer: its functions, instances and
// reflective record.
#include <Control/Comonad/Trans/Env.hpp>
#include <Control/Comonad/Trans/Env/Data.hpp>
#include <Control/Comonad.hpp>
#include <Control/Comonad/Package.hpp>

#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace EnvTest {

using namespace Control::Comonad::Trans::Env;
namespace C = Control::Comonad;
using platform::Identity;
using platform::ListF;
using platform::NonEmpty;
using L = std::vector<int>;
using I64 = std::int64_t;

/// The text and call site of the platform::Error that run raises.
template <class Fn>
platform::Error raised(Fn&& run) {
  // If run raises nothing, the error returned at the end carries a text that no caller expects, so
  // the caller's comparison fails instead of passing unnoticed. Exceptions of other types are not
  // caught here.
  try {
    run();
  } catch (const platform::Error& e) {
    return e;
  }
  return platform::Error("nothing raised");
}

TEST(EnvT, BuildRunAndAsk) {
  auto x = env(1, 3);
  EXPECT_EQ(ask(x), 1);
  EXPECT_EQ(C::extract(x), 3);
  EXPECT_EQ(runEnv(x), std::pair(1, 3));
  // local rewrites the environment alone; the check on underlying makes sure the value was left as
  // it was.
  auto moved = local([](int e) { return e + 1; }, x);
  EXPECT_EQ(ask(moved), 2);
  EXPECT_EQ(moved.underlying, x.underlying);
  EXPECT_EQ(asks([](int e) { return e * 10; }, x), 10);
  EnvT<char, ListF, int> y{'e', {7, 8}};
  EXPECT_EQ(runEnvT(y), std::pair('e', L{7, 8}));
  EXPECT_EQ(lowerEnvT(y), (L{7, 8}));
  EXPECT_EQ(Control::Comonad::Trans::Class::lower<EnvTT<char>>(y), (L{7, 8}));
  // cohoist swaps the functor underneath and leaves the environment. The function takes the list's
  // first element, 7, or 0 for an empty list.
  auto h = Control::Comonad::Hoist::Class::cohoist<EnvTT<char>>(
      [](const auto& v) { return std::optional<int>(v.empty() ? 0 : v.front()); }, y);
  static_assert(std::is_same_v<decltype(h), EnvT<char, platform::MaybeF, int>>);
  EXPECT_EQ(h.environment, 'e');
  EXPECT_EQ(h.underlying, std::optional<int>(7));
}

TEST(EnvT, ComonadRefocusesUnderTheSameEnvironment) {
  auto x = env(std::string("e"), 5);
  auto d = C::duplicate(x);
  // Both layers carry the environment, so the inner value can still answer ask after refocusing.
  EXPECT_EQ(d, env(std::string("e"), env(std::string("e"), 5)));
  // The function's result replaces the int, so the value type changes to string while the
  // environment stays.
  EXPECT_EQ(C::extend([](const Env<std::string, int>& v) { return ask(v); }, x), env(std::string("e"), std::string("e")));
  // over NonEmpty every suffix is refocused with the environment
  EnvT<int, platform::NonEmptyF, int> n{9, NonEmpty<int>{1, {2, 3}}};
  // The environment 9 is added to the sum of each suffix: 9 + 6, 9 + 5 and 9 + 3 give 15, 14 and
  // 12.
  auto sums = C::extend(
      [](const EnvT<int, platform::NonEmptyF, int>& v) {
        int t = v.environment;
        for (int a : v.underlying.toVector()) t += a;
        return t;
      },
      n);
  EXPECT_EQ(sums.environment, 9);
  EXPECT_EQ(sums.underlying, (NonEmpty<int>{15, {14, 12}}));
  EXPECT_EQ(platform::fmap([](int a) { return a * 2; }, n).underlying, (NonEmpty<int>{2, {4, 6}}));
  EXPECT_EQ(platform::replace('c', n).underlying, (NonEmpty<char>{'c', {'c', 'c'}}));
}

// Every combining operation: the left operand's environment first, and the
// underlying values combined as W's <*> / <@> of the mapped left operand.
TEST(EnvT, ApplicationCombinesEnvironmentsLeftFirst) {
  using NE = EnvT<L, platform::NonEmptyF, int>;
  using LE = EnvT<L, ListF, int>;
  // Tens on the left and units on the right make each result show which pair of elements produced
  // it.
  LE lf{{1}, {10, 20}}, la{{2}, {3, 4}};
  NE nf{{1}, NonEmpty<int>{10, {20}}}, na{{2}, NonEmpty<int>{3, {4}}};
  // The expected environment is not part of a case, because it is the same {1, 2} for the whole
  // table.
  struct Case {
    const char* name;
    std::function<std::pair<L, L>()> run;  // (environment, elements)
    L elements;
  };
  // Turns the underlying value into a plain list, so results over ListF and over NonEmpty fit one
  // table.
  auto plain = [](const auto& r) { return std::pair(r.environment, L(platform::toList(r.underlying))); };
  auto add = [](int a, int b) { return a + b; };
  // The entries capture the operands by reference, so the table must not outlive them. The <*>
  // case adds, 10 + 3 to 20 + 4, while <@> subtracts, 10 - 3 to 20 - 4, which also fixes the order
  // of operands.
  const std::vector<Case> cases = {
      {"<*>", [&] { return plain(platform::apply(platform::fmap([](int a) { return [a](int b) { return a + b; }; }, lf), la)); },
       {13, 14, 23, 24}},
      {"liftA2", [&] { return plain(platform::liftA2(add, lf, la)); }, {13, 14, 23, 24}},
      {"*>", [&] { return plain(platform::then(lf, la)); }, {3, 4, 3, 4}},
      {"<*", [&] { return plain(platform::keepLeft(lf, la)); }, {10, 10, 20, 20}},
      {"<@>", [&] { return plain(C::zipApply(platform::fmap([](int a) { return [a](int b) { return a - b; }; }, nf), na)); },
       {7, 6, 17, 16}},
      {"@>", [&] { return plain(C::zipRight(nf, na)); }, {3, 4, 3, 4}},
      {"<@", [&] { return plain(C::zipLeft(nf, na)); }, {10, 10, 20, 20}},
  };
  for (const Case& c : cases) {
    auto [e, xs] = c.run();
    // Holds even for the operations that discard one side's elements: both environments are still
    // joined, left one first.
    EXPECT_EQ(e, (L{1, 2})) << c.name;
    EXPECT_EQ(xs, c.elements) << c.name;
  }
  auto p = platform::pure<EnvTF<L, ListF>>(4);
  // With no environment given, pure takes the monoid's empty value.
  EXPECT_EQ(p.environment, L{});
  EXPECT_EQ(p.underlying, L{4});
}

// Every fold reaches the underlying list through its foldMap only.
TEST(EnvT, FoldsAreTheDefaultsThroughFoldMap) {
  EnvT<char, ListF, int> x{'e', {7, 8, 9}}, none{'e', {}};
  EXPECT_EQ(platform::length(x), 3);
  EXPECT_EQ(platform::toList(x), (L{7, 8, 9}));
  EXPECT_FALSE(platform::null(x));
  EXPECT_TRUE(platform::null(none));
  EXPECT_TRUE(platform::elem(8, x));
  EXPECT_FALSE(platform::elem(1, x));
  EXPECT_EQ(platform::sum(x), 24);
  EXPECT_EQ(platform::product(x), 504);
  // Starts at the right end, so 9 is appended first and the text reads backwards; foldl below
  // gives the forward order.
  EXPECT_EQ(platform::foldr([](int a, std::string acc) { return acc + std::to_string(a); }, std::string(), x), "987");
  EXPECT_EQ(platform::foldl([](std::string acc, int a) { return acc + std::to_string(a); }, std::string(), x), "789");
  // Groups from the right: 7 - (8 - 9) is 8. The next line groups from the left: (7 - 8) - 9 is
  // -10.
  EXPECT_EQ(platform::foldr1([](int a, int b) { return a - b; }, x), 8);
  EXPECT_EQ(platform::foldl1([](int a, int b) { return a - b; }, x), -10);
  EXPECT_EQ(platform::foldMap([](int a) { return std::to_string(a); }, x), "789");
  // ties: the earlier of equal elements is kept
  using P = platform::Arg<int, char>;
  // Arg compares by key alone, so the payload letters reveal which of two equal keys was kept.
  EnvT<char, ListF, P> ties{'e', {P{1, 'a'}, P{3, 'b'}, P{3, 'c'}, P{1, 'd'}}};
  EXPECT_EQ(platform::maximum(ties).payload, 'b');
  EXPECT_EQ(platform::minimum(ties).payload, 'a');
  // These four folds have no starting value to return for an empty list, so they raise an error,
  // and the text names the operation.
  const std::vector<std::pair<std::string, std::function<void()>>> empty = {
      {"foldr1: empty structure", [&] { platform::foldr1(std::plus<>{}, none); }},
      {"foldl1: empty structure", [&] { platform::foldl1(std::plus<>{}, none); }},
      {"maximum: empty structure", [&] { platform::maximum(none); }},
      {"minimum: empty structure", [&] { platform::minimum(none); }},
  };
  for (const auto& [text, run] : empty) {
    platform::Error e = raised(run);
    EXPECT_EQ(e.text(), text);
    // The error carries its text only, with no call site attached.
    EXPECT_FALSE(e.callSite().has_value()) << text;
  }
}

TEST(EnvT, TraverseKeepsTheEnvironment) {
  EnvT<char, ListF, int> x{'e', {1, 2}};
  auto r = platform::traverse([](int a) { return std::optional<int>(a); }, x);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(*r, x);
  // One absent result, at element 2, makes the whole traversal absent rather than shortening the
  // list.
  EXPECT_FALSE(platform::traverse([](int a) { return a == 2 ? std::optional<int>() : std::optional<int>(a); }, x));
  EnvT<char, ListF, std::optional<int>> opts{'e', {1, 2}};
  // The optional moves from the elements to the outside, and the environment ends up within it.
  EXPECT_EQ(platform::sequenceA(opts), std::optional(x));
}

// ---- the reflective record ---------------------------------------------------------------------

using X = EnvT<I64, ListF, I64>;
using platform::data::Data;
using platform::data::dataOf;

TEST(EnvTData, DescriptorsAndRepresentations) {
  // The calls below hand the descriptor back to itself as first argument, so an entry can work
  // from the descriptor it is given.
  const Data& d = dataOf<X>();
  EXPECT_EQ(platform::data::showTypeRep(d.typeRep(d)), "EnvT Int List Int");
  EXPECT_EQ(d.typeRep(d).tyCon()->module, "Control.Comonad.Trans.Env");
  EXPECT_EQ(d.typeRep(d).tyCon()->package, Control::Comonad::packageId());
  // The promoted constructor's name differs from the plain one by a leading quote mark.
  EXPECT_EQ(envTPromotedTyCon().name, "'EnvT");
  platform::data::Constr c = d.toConstr(d, std::any());  // the value is not looked at
  EXPECT_EQ(c.name(), U"EnvT");
  // Constructor indexes start at 1, unlike the field indexes used by gmapQi, which start at 0.
  EXPECT_EQ(platform::data::constrIndex(c), 1);
  EXPECT_TRUE(c.fields().empty());
  EXPECT_EQ(c.fixity(), platform::data::Fixity::Prefix);
  EXPECT_EQ(c.dataType().name(), U"Control.Comonad.Trans.Env.EnvT");
  EXPECT_TRUE(c == envTConstr());
  EXPECT_TRUE(d.dataTypeOf(d, std::any()) == envTDataType());
}

TEST(EnvTData, QueriesAndMapsSeeTheTwoFields) {
  const Data& d = dataOf<X>();
  X x{1, {2, 3}};
  auto zero = [](const Data&, const std::any&) { return std::any(0); };
  // The query's answers are ignored; their number shows that the environment and the underlying
  // list count as the two fields.
  EXPECT_EQ(d.gmapQ(d, zero, std::any(x)).size(), 2u);
  // Uses the field's descriptor and not its value, so an empty any is enough. The names are UTF-32
  // and are converted for comparison.
  auto name = [](const Data& f, const std::any&) {
    return std::any(platform::toUtf8(f.dataTypeOf(f, std::any()).name()));
  };
  EXPECT_EQ(std::any_cast<std::string>(d.gmapQi(d, 0, name, std::any(x))), "Prelude.Int");
  EXPECT_EQ(std::any_cast<std::string>(d.gmapQi(d, 1, name, std::any(x))), "Tolvane.Types.List");
  // Valid field indexes are 0 and 1, so 2 is the first one out of range.
  platform::Error e = raised([&] { d.gmapQi(d, 2, name, std::any(x)); });
  EXPECT_EQ(e.text(), platform::data::gmapQiIndexError().text());
  EXPECT_EQ(e.callSite()->function, "fromJust");
  // gmapT rebuilds from the mapped fields, environment first
  auto bump = [](const Data& f, const std::any& v) {
    // Raises only a field that is itself an I64. The list field has another type and is returned
    // unchanged.
    if (v.type() == typeid(I64)) return std::any(std::any_cast<I64>(v) + 10);
    (void)f;
    return v;
  };
  // The map reaches the direct fields and not the list's elements: 1 becomes 11 while 2 and 3
  // stay.
  EXPECT_EQ(std::any_cast<X>(d.gmapT(d, bump, std::any(x))), (X{11, {2, 3}}));
}

TEST(EnvTData, GunfoldBuildsIndexOneAndRefusesOthers) {
  const Data& d = dataOf<X>();
  // Supplies one constructor argument per call. applied() says how many are already in place: at 0
  // the environment 5 is added, otherwise the list {6}. The types must match the fields exactly,
  // hence I64{5} rather than a plain int.
  platform::data::UnfoldK k = [](const Data&, const std::any& acc) {
    const auto& p = std::any_cast<const platform::data::Partial&>(acc);
    return std::any(p.applied() == 0 ? p.apply(std::any(I64{5})) : p.apply(std::any(std::vector<I64>{6})));
  };
  // Starts the build by wrapping the still unapplied constructor in an any, the form in which k
  // receives it.
  platform::data::FoldZ z = [](const platform::data::Partial& p) { return std::any(p); };
  std::any built = d.gunfold(d, k, z, envTConstr());
  // The result is still a Partial; value() gives the finished EnvT once both arguments are in.
  EXPECT_EQ(std::any_cast<X>(std::any_cast<const platform::data::Partial&>(built).value()), (X{5, {6}}));
  // the second constructor of another type
  platform::data::Constr just = platform::data::indexConstr(platform::data::dataTypeOf(std::optional<I64>()), 2);
  platform::Error e = raised([&] { d.gunfold(d, k, z, just); });
  EXPECT_EQ(e.text(), "gunfold");
  ASSERT_TRUE(e.callSite().has_value());
  EXPECT_EQ(*e.callSite(), platform::CallSite("error", Control::Comonad::packageId(), "Control.Comonad.Trans.Env",
                                              "src/Control/Comonad/Trans/Env", 124, 14, 124, 19));
  // a descriptor that is not algebraic fails in the platform's index look-up
  platform::Error n = raised([&] { d.gunfold(d, k, z, platform::data::toConstr(I64{7})); });
  // Here the failure comes from asking for the index of an Int constructor, before any comparison
  // with EnvT's own index, so the text differs from the one above.
  EXPECT_EQ(n.text(), "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
}

TEST(EnvTData, DataCast1AnswersForEnvTOverTheSameTypes) {
  const Data& d = dataOf<X>();
  // Returns the name of the parameter type it is handed, which shows which type argument dataCast1
  // passed on.
  platform::data::Cast1 f = [](const Data& param) { return std::any(platform::data::showTypeRep(param.typeRep(param))); };
  // Builds EnvT applied to Int and List but not to its last argument, the shape that dataCast1 is
  // asked to match.
  auto unapplied = platform::data::mkTrApp(
      platform::data::mkTrApp(platform::data::mkTrCon(envTTyCon()), platform::data::typeRepOf<I64>()),
      platform::data::mkTrCon(*platform::data::typeRepOf<std::vector<I64>>().tyCon()));
  auto hit = d.dataCast1(d, unapplied, f);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(std::any_cast<std::string>(*hit), "Int");
  // A list type has a different head from EnvT, so the cast declines with an empty optional and
  // does not raise.
  EXPECT_FALSE(d.dataCast1(d, platform::data::typeRepOf<std::vector<I64>>(), f).has_value());
  // The same representation gets no answer from the two-parameter cast.
  EXPECT_FALSE(d.dataCast2(d, unapplied, f).has_value());
}

}  // namespace EnvTest
