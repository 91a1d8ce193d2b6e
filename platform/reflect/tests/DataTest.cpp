// The reflective class: descriptors, representations, the engine over the
// platform's own records.
#include <platform/DataMonad.hpp>
#include <platform/Utf8.hpp>

#include <gtest/gtest.h>

#include <thread>

namespace data_test {

using namespace platform::data;
using IntPair = std::pair<std::int64_t, std::int64_t>;

namespace {
// The descriptor is asked for with an empty std::any in place of a value, so this works only for
// records whose dataTypeOf doesn't read its second argument.
std::string nameOf(const Data& d) { return platform::toUtf8(d.dataTypeOf(d, {}).name()); }

// A context that records the calls as text: z(C) and k(T,inner).
std::string recordFold(const Data& d, const std::any& x) {
  // The field's own value is ignored: the text shows just which record was handed over for each
  // field. Earlier text nests inside later text, so the last field ends up outermost.
  FoldK k = [](const Data& f, const std::any& acc, const std::any&) {
    return std::any("k(" + nameOf(f) + "," + std::any_cast<std::string>(acc) + ")");
  };
  FoldZ z = [](const Partial& p) { return std::any("z(" + platform::toUtf8(p.constr().name()) + ")"); };
  return std::any_cast<std::string>(d.gfoldl(d, k, z, x));
}
}  // namespace

// constrs() is an ordinary zero-based vector, while constrIndex and indexConstr count from one,
// hence the i + 1 throughout the loop.
TEST(Data, AlgebraicDescriptorsPointBackAndCountFromOne) {
  DataType dt = mkDataType("M.T", {{"A"}, {"B", {"x", "y"}}, {":+", {}, Fixity::Infix}});
  ASSERT_EQ(dt.constrs().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Constr& c = dt.constrs()[i];
    EXPECT_EQ(constrIndex(c), std::int64_t(i + 1));
    EXPECT_EQ(c.dataType().node(), dt.node());  // the very descriptor
    EXPECT_EQ(indexConstr(dt, std::int64_t(i + 1)).node(), c.node());
  }
  EXPECT_EQ(dt.constrs()[1].fields(), (std::vector<std::u32string>{U"x", U"y"}));
  EXPECT_EQ(dt.constrs()[2].fixity(), Fixity::Infix);
  // With three constructors the accepted indexes are 1 to 3, so 4 and 0 are the nearest values
  // outside on either side.
  EXPECT_THROW(indexConstr(dt, 4), platform::Error);
  EXPECT_THROW(indexConstr(dt, 0), platform::Error);
}

TEST(Data, NonAlgebraicConstructorsFailClearly) {
  // A machine integer acts as its own constructor, named by its decimal text, so it has no
  // position in a list of constructors and constrIndex must throw.
  Constr n = toConstr(std::int64_t(7));
  EXPECT_EQ(n.rep().kind, ConstrRepKind::IntConstr);
  EXPECT_EQ(n.name(), U"7");
  try {
    constrIndex(n);
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "Data.Data.constrIndex is not supported for Prelude.Int, as it is not an algebraic data type.");
  }
  // per-value constructors of a type without representation, with a fixity
  // that fails when examined
  DataType u = mkNoRepType("Data.U.U");
  // The error is stored with the constructor and raised by fixity() alone; building c and reading
  // its name or data type still succeed.
  Constr c = mkConstrFailingFixity(u, U"abc", {}, platform::Error("fixity"));
  EXPECT_EQ(c.name(), U"abc");
  EXPECT_EQ(c.dataType().rep(), DataRep::NoRep);
  EXPECT_THROW(c.fixity(), platform::Error);
  EXPECT_THROW(constrIndex(mkCharConstr(dataTypeOf(U'a'), U'a')), platform::Error);
}

TEST(Data, TypeRepresentations) {
  // a and a2 are separate objects with equal text, so the checks below pass only if records are
  // compared by content and not by address. b differs from them in the last string alone.
  static constexpr TyConRecord a{"p", "M", "A"}, b{"p", "M", "B"}, a2{"p", "M", "A"};
  EXPECT_TRUE(sameTypeRep(mkTrCon(a), mkTrCon(a2)));
  EXPECT_FALSE(sameTypeRep(mkTrCon(a), mkTrCon(b)));
  EXPECT_EQ(tyConFingerprint(a), tyConFingerprint(a2));
  EXPECT_NE(tyConFingerprint(a), tyConFingerprint(b));
  // The list constructor is borrowed from the representation of another list type and applied to
  // Int by hand. The result must equal the ready-made one, so equality looks at structure and not
  // at how a representation was obtained.
  EXPECT_TRUE(typeRepOf<std::vector<std::int64_t>>() == mkTrApp(mkTrCon(*typeRepOf<std::vector<bool>>().tyCon()),
                                                                typeRepOf<std::int64_t>()));
  EXPECT_FALSE(typeRepOf<std::vector<std::int64_t>>() == typeRepOf<std::vector<bool>>());
  // An argument that is itself an application gets parentheses; the plain argument Int does not.
  EXPECT_EQ(showTypeRep(typeRepOf<std::optional<std::vector<std::int64_t>>>()), "Maybe (List Int)");
}

TEST(Data, FoldAndUnfoldWithARecordingContext) {
  const Data& p = dataOf<std::pair<std::int64_t, bool>>();
  // z runs first and yields z((,)), the Int field wraps that, and the Bool field wraps the result.
  EXPECT_EQ(recordFold(p, std::pair<std::int64_t, bool>{1, true}), "k(Tolvane.Types.Bool,k(Prelude.Int,z((,))))");
  // a list cell: head with the element record, tail with the list record itself
  const Data& l = dataOf<std::vector<std::int64_t>>();
  // Two elements still make one cell with two fields, 1 and the rest {2}. The fold doesn't descend
  // into the rest, so k runs twice and not once per element.
  EXPECT_EQ(recordFold(l, std::vector<std::int64_t>{1, 2}), "k(Tolvane.Types.List,k(Prelude.Int,z((:))))");
  EXPECT_EQ(recordFold(l, std::vector<std::int64_t>{}), "z([])");

  // gunfold builds through the constructor functions
  UnfoldK k = [](const Data& f, const std::any& acc) {
    // The field to supply is recognised by the address of its record, which relies on dataOf
    // returning the same object on each call. The head gets 5 and the tail an empty vector, both
    // already of the type the constructor function expects.
    Partial p = std::any_cast<Partial>(acc);
    return std::any(p.apply(&f == &dataOf<std::int64_t>() ? std::any(std::int64_t(5)) : std::any(std::vector<std::int64_t>{})));
  };
  // The Partial is passed on unchanged inside std::any, so that k can cast it back and apply the
  // next field to it.
  FoldZ z = [](const Partial& p) { return std::any(p); };
  for (std::int64_t i : {2, 0, 3, -1}) {  // every index but 1 gives the last constructor
    // The made-up name x matches neither list constructor, so the choice can rest only on the
    // index. Each round conses 5 onto the empty tail and gives {5}.
    Constr c = mkConstrTag(dataTypeOf(std::vector<std::int64_t>{}), U"x", i, {}, Fixity::Prefix);
    Partial r = std::any_cast<Partial>(l.gunfold(l, k, z, c));
    EXPECT_EQ(std::any_cast<std::vector<std::int64_t>>(r.value()), (std::vector<std::int64_t>{5}));
  }
  // The first constructor, index 1, has no fields: k is not called and the Partial from z already
  // holds the finished empty list.
  Partial nil = std::any_cast<Partial>(l.gunfold(l, k, z, dataTypeOf(std::vector<std::int64_t>{}).constrs()[0]));
  EXPECT_TRUE(std::any_cast<std::vector<std::int64_t>>(nil.value()).empty());
  // An integer constructor carries no index to choose by, so unfolding a list from it is an error.
  EXPECT_THROW(l.gunfold(l, k, z, toConstr(std::int64_t(1))), platform::Error);
}

// NonEmpty's tail is described as the list it is: the same type, and cells
// of its own elements where it shares a longer array.
TEST(Data, SharedTailsAsLists) {
  using SV = platform::SharedVector<std::int64_t>;
  const Data& l = dataOf<SV>();
  EXPECT_TRUE(typeRepOf<SV>() == typeRepOf<std::vector<std::int64_t>>());
  const SV whole{1, 2, 3};
  // slice(1) of {1, 2, 3} is {2, 3}, a non-empty cell, while slice(3) begins at the end and is
  // therefore the empty list.
  EXPECT_EQ(recordFold(l, whole.slice(1)), "k(Tolvane.Types.List,k(Prelude.Int,z((:))))");
  EXPECT_EQ(recordFold(l, whole.slice(3)), "z([])");
  GenericQ value = [](const Data&, const std::any& x) { return x; };
  auto cell = l.gmapQ(l, value, whole.slice(1));
  ASSERT_EQ(cell.size(), 2u);
  EXPECT_EQ(std::any_cast<std::int64_t>(cell[0]), 2);
  // The tail comes back as a SharedVector, not a std::vector; any_cast throws unless the held type
  // matches exactly.
  EXPECT_EQ(std::any_cast<SV>(cell[1]), (SV{3}));
  // built back through the constructor function
  UnfoldK k = [](const Data& f, const std::any& acc) {
    Partial p = std::any_cast<Partial>(acc);
    return std::any(p.apply(&f == &dataOf<std::int64_t>() ? std::any(std::int64_t(5)) : std::any(SV{6})));
  };
  FoldZ z = [](const Partial& p) { return std::any(p); };
  // The constructor is taken from the std::vector descriptor yet drives the SharedVector record,
  // which works because both describe one list type. Putting 5 before the supplied tail {6} gives
  // {5, 6}.
  Partial r = std::any_cast<Partial>(l.gunfold(l, k, z, dataTypeOf(std::vector<std::int64_t>{}).constrs()[1]));
  EXPECT_EQ(std::any_cast<SV>(r.value()), (SV{5, 6}));
  // a non-empty list that shares a longer array gives its own tail
  using N = platform::NonEmpty<std::int64_t>;
  const Data& n = dataOf<N>();
  const N ne{0, {1, 2}};
  // suffix(1) of 0 followed by {1, 2} is 1 followed by {2}. Unlike the slice above, the tail field
  // is delivered as a std::vector.
  auto fields = n.gmapQ(n, value, ne.suffix(1));
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(std::any_cast<std::int64_t>(fields[0]), 1);
  EXPECT_EQ(std::any_cast<std::vector<std::int64_t>>(fields[1]), (std::vector<std::int64_t>{2}));
}

TEST(Data, QueriesAndTheSharedIndexError) {
  const Data& t = dataOf<std::tuple<std::int64_t, std::u32string, char32_t>>();
  std::tuple<std::int64_t, std::u32string, char32_t> x{4, U"ab", U'c'};
  GenericQ name = [](const Data& f, const std::any&) { return std::any(nameOf(f)); };
  auto qs = t.gmapQ(t, name, x);
  ASSERT_EQ(qs.size(), 3u);
  // The string counts as one field of list type; the query sees it whole and not character by
  // character.
  EXPECT_EQ(std::any_cast<std::string>(qs[1]), "Tolvane.Types.List");
  Combine cat = [](const std::any& a, const std::any& b) {
    return std::any(std::any_cast<std::string>(a) + "|" + std::any_cast<std::string>(b));
  };
  // The left fold starts from r and appends each answer, so r comes first. The right fold below
  // keeps the fields in the same order but leaves r at the end.
  EXPECT_EQ(std::any_cast<std::string>(t.gmapQl(t, cat, std::string("r"), name, x)),
            "r|Prelude.Int|Tolvane.Types.List|Prelude.Char");
  EXPECT_EQ(std::any_cast<std::string>(t.gmapQr(t, cat, std::string("r"), name, x)),
            "Prelude.Int|Tolvane.Types.List|Prelude.Char|r");
  EXPECT_EQ(std::any_cast<std::string>(t.gmapQi(t, 2, name, x)), "Prelude.Char");
  // Field positions count from zero, so 2 is the last one here. -1 and 3 lie just outside, and 100
  // shows that distance makes no difference to the error.
  for (std::int64_t i : {-1, 3, 100}) {
    try {
      t.gmapQi(t, i, name, x);
      FAIL() << i;
    } catch (const platform::Error& e) {
      EXPECT_EQ(e.text(), "Maybe.fromJust: Nothing");
      ASSERT_TRUE(e.callSite());
      // The call site is compared in full, so a change to its names or to one of its positions
      // fails the test as surely as a change to the message.
      EXPECT_EQ(*e.callSite(),
                platform::CallSite("fromJust", "base", "Data.Data", "libraries/base/Data/Data", 370, 51, 370, 59));
    }
  }
  // An Int has no fields, so even position 0 is out of range.
  EXPECT_THROW(dataOf<std::int64_t>().gmapQi(dataOf<std::int64_t>(), 0, name, std::int64_t(1)), platform::Error);
  // gmapT rebuilds with every field replaced
  GenericT bump = [](const Data& f, const std::any& v) {
    // Fields other than Int are returned as they came, since the rebuilt tuple needs a value of
    // the right type in each place. Only 4 changes, to 40.
    return &f == &dataOf<std::int64_t>() ? std::any(std::any_cast<std::int64_t>(v) * 10) : v;
  };
  EXPECT_EQ(gmapT(bump, x), (std::tuple<std::int64_t, std::u32string, char32_t>{40, U"ab", U'c'}));
}

TEST(Data, MonadicMapsOverTheClassFramework) {
  auto inc = [](const Data& d, const std::any& v) -> std::optional<std::any> {
    // Failure for every record but Int lets the maps below show what they do when a field can't be
    // changed.
    if (&d != &dataOf<std::int64_t>()) return std::nullopt;
    return std::any(std::any_cast<std::int64_t>(v) + 1);
  };
  // gmapMo stops at the first field that succeeds, so the second 1 stays; gmapMp goes on and
  // changes both.
  EXPECT_EQ(platform::data::gmapMo<platform::MaybeF>(inc, IntPair{1, 1}), IntPair(2, 1));
  EXPECT_EQ(platform::data::gmapMp<platform::MaybeF>(inc, IntPair{1, 1}), IntPair(2, 2));
  EXPECT_EQ(platform::data::gmapMp<platform::MaybeF>(inc, true), std::nullopt);  // no field: mzero
  // inc would accept the integer itself, but the map applies it only to immediate fields, and an
  // Int has none.
  EXPECT_EQ(platform::data::gmapMo<platform::MaybeF>(inc, std::int64_t(3)), std::nullopt);
  auto refuse = [](const Data&, const std::any&) -> std::optional<std::any> { return std::nullopt; };
  // When no field accepts the change the whole map fails; it doesn't hand back the unchanged pair.
  EXPECT_EQ(platform::data::gmapMp<platform::MaybeF>(refuse, IntPair{1, 1}), std::nullopt);
  EXPECT_EQ(platform::data::gmapM<platform::MaybeF>(inc, IntPair{1, 1}), IntPair(2, 2));

  // in the list monad each field is offered with the new value first, and
  // the combinations without any change are dropped
  auto both = [](const Data&, const std::any& v) {
    return std::vector<std::any>{std::any(std::any_cast<std::int64_t>(v) + 10)};
  };
  // Each field has a new and an old choice, which makes four pairs from (1, 2). The untouched (1,
  // 2) is dropped, and new before old fixes the order of the other three.
  EXPECT_EQ(platform::data::gmapMp<platform::ListF>(both, IntPair{1, 2}),
            (std::vector<IntPair>{{11, 12}, {11, 2}, {1, 12}}));
  // With exactly one change allowed, (11, 12) disappears as well.
  EXPECT_EQ(platform::data::gmapMo<platform::ListF>(both, IntPair{1, 2}), (std::vector<IntPair>{{11, 2}, {1, 12}}));
  EXPECT_TRUE(platform::data::gmapMp<platform::ListF>(both, platform::Unit{}).empty());
}

TEST(Data, CompoundRecordsAreBuiltOnceAndShared) {
  // Each thread writes only its own slot and all are joined before the slots are read, so no lock
  // is needed. The eight threads may race to build the record, and all must still end up with one
  // address.
  const Data* seen[8] = {};
  std::vector<std::thread> ts;
  for (int i = 0; i < 8; ++i)
    ts.emplace_back([&seen, i] { seen[i] = &dataOf<std::vector<std::optional<IntPair>>>(); });
  for (auto& t : ts) t.join();
  for (const Data* d : seen) EXPECT_EQ(d, seen[0]);
  // Callbacks in these tests tell fields apart by record address, so a second copy of a record
  // would silently break them.
  EXPECT_EQ(&dataOf<platform::NonEmpty<std::int64_t>>(), &dataOf<platform::NonEmpty<std::int64_t>>());
  EXPECT_NE(&dataOf<std::vector<std::int64_t>>(), &dataOf<std::vector<bool>>());
  // a string is the list of characters
  EXPECT_EQ(toConstr(std::u32string(U"a")).name(), U"(:)");
  // The descriptor belongs to the list type whatever its elements are, so it is shared here,
  // although the records of two different list types are distinct.
  EXPECT_EQ(dataTypeOf(std::u32string()).node(), dataTypeOf(std::vector<bool>{}).node());
  EXPECT_EQ(toConstr(platform::Rational(3, 4)).name(), U":%");
  // Nothing is constructor 1 and Just is 2.
  EXPECT_EQ(constrIndex(toConstr(std::optional<std::int64_t>(1))), 2);
}

namespace {
// A one-parameter box over machine integers, to show the guarded cast.
constexpr TyConRecord boxTc{"p", "M", "Box", 1};
TypeRep boxRep() { return mkTrCon(boxTc); }
DataType boxType() {
  static const DataType dt = mkDataType("M.Box", {{"Box"}});
  return dt;
}
TypeRep boxIntRep() { return mkTrApp(boxRep(), typeRepOf<std::int64_t>()); }
std::size_t boxCtor(const std::any&) { return 0; }
// A box is represented by its content alone, so the value is its own single field and boxBuild
// merely hands that field back. The two must stay inverse to each other.
std::vector<std::any> boxFields(const std::any& x) { return {x}; }
std::any boxBuild(std::size_t, std::vector<std::any>&& f) { return f[0]; }
}  // namespace

TEST(Data, CastsAreGuardedByTheTypeConstructor) {
  // The outer list has an entry per constructor and the inner one an entry per field, so the 0
  // from boxCtor selects the single Int field. The last two entries give the parameter's record
  // and the unapplied constructor that a cast is checked against.
  static const AlgShape shape{&boxType, &boxIntRep, {{AlgShape::DataRef{&dataOf<std::int64_t>(), nullptr}}},
                              &boxCtor,  &boxFields, &boxBuild, &dataOf<std::int64_t>(), &boxRep};
  static const Data box = algebraicData(shape);
  // Returning the address of the record it is given lets the test see which parameter the cast
  // supplied.
  Cast1 f = [](const Data& param) { return std::any(&param); };
  auto hit = box.dataCast1(box, boxRep(), f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(std::any_cast<const Data*>(*hit), &dataOf<std::int64_t>());
  // Maybe is not Box, so the guard gives an empty result. The two-parameter cast below is empty
  // too, even for boxRep, because a box has one parameter.
  EXPECT_FALSE(box.dataCast1(box, typeRepOf<std::optional<bool>>(), f));
  EXPECT_FALSE(box.dataCast2(box, boxRep(), f));
  // types without a parameter never cast
  const Data& p = dataOf<IntPair>();
  EXPECT_FALSE(p.dataCast1(p, boxRep(), f));
}

}  // namespace data_test
