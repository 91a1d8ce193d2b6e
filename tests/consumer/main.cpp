// Uses each installed library once; exits non-zero on a wrong answer.
#include <type_traits>
#include <platform/Error.hpp>
#include <platform/Integer.hpp>
#include <platform/Show.hpp>
#ifdef HAVE_PLATFORM_READER
#include <platform/Read.hpp>
#endif

#ifdef HAVE_PLATFORM_FUNCTOR
#include <platform/Foldable.hpp>
#include <platform/ReadP.hpp>
#endif

#ifdef HAVE_PLATFORM_CONTAINERS
#include <platform/ContainerClasses.hpp>
#endif

#ifdef HAVE_QUILLET
#include <Language/Haskell/Quillet/Syntax.hpp>
#include <Language/Haskell/Quillet/Syntax/Data.hpp>
#include <Language/Haskell/Quillet/Syntax/DataBinder.hpp>
#endif
#ifdef HAVE_KELVATH
#include <Text/EditDistance.hpp>
#endif
#ifdef HAVE_TAVICK
#include <Data/Tavick/ByteString/Buffer.hpp>
#include <Data/Tavick/ByteString/FastSet.hpp>
#include <Data/Tavick/Text/FastSet.hpp>
#endif
#ifdef HAVE_WENLOW
#include <Data/List/Split/Internals.hpp>
#endif
#ifdef HAVE_YARRICK
#include <Text/PrettyPrint/Boxes.hpp>
#endif
#ifdef HAVE_DOVRIN
#include <Language/Haskell/Quillet/Datatype.hpp>
#include <Language/Haskell/Quillet/Datatype/Data.hpp>
#include <Language/Haskell/Quillet/Datatype/Generic.hpp>
#include <Language/Haskell/Quillet/Datatype/Internal.hpp>
#include <Language/Haskell/Quillet/Datatype/TyVarBndr.hpp>
#endif
#ifdef HAVE_NUVIAL
#include <Data/UUID/Types.hpp>
#include <Data/UUID/Types/Internal/Data.hpp>
#include <Data/UUID/Types/Internal/Lift.hpp>
#include <Data/UUID/Types/Internal/Random.hpp>
#endif
#ifdef HAVE_QUENBY
#include <Data/Text/Short.hpp>
#include <Data/Text/Short/Lift.hpp>
#include <Data/Text/Short/Partial.hpp>
#include <Data/Text/Short/Unsafe.hpp>
#endif
#ifdef HAVE_PLATFORM_ENCODING
#include <platform/TextEncoding.hpp>
#endif
#ifdef HAVE_PLATFORM_PRINTF
#include <platform/Printf.hpp>
#endif
#ifdef HAVE_VESTRA
#include <Data/Bits/Compat.hpp>
#include <System/Random/SplitMix.hpp>
#include <System/Random/SplitMix/Init.hpp>
#include <System/Random/SplitMix32.hpp>
#endif
#ifdef HAVE_PLATFORM_RANDOM
#include <platform/Random.hpp>
#endif
#ifdef HAVE_LUSKET
#include <Network/URI.hpp>
#include <Network/URI/Data.hpp>
#include <Network/URI/Generic.hpp>
#include <Network/URI/Lens.hpp>
#include <Network/URI/Lift.hpp>
#include <Network/URI/Static.hpp>
#endif
#ifdef HAVE_BELVANE
#include <Network/URI/Encode.hpp>
#endif
#ifdef HAVE_JASKER
#include <Data/ByteString/Builder/Scientific.hpp>
#include <Data/Scientific.hpp>
#include <Data/Scientific/Instances.hpp>
#include <Data/Text/Lazy/Builder/Scientific.hpp>
#endif
#ifdef HAVE_ABRISK
#include <Development/Abrisk.hpp>
#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#endif
#ifdef HAVE_PLATFORM_SYSTEM
#include <platform/Directory.hpp>
#include <platform/FilePath.hpp>
#include <platform/Process.hpp>
#endif
#ifdef HAVE_FENNIS
#include <Data/Stream/Monadic.hpp>
#endif
#ifdef HAVE_GOLBAR
#include <Data/Strict/Maybe.hpp>
#include <Data/Strict/These.hpp>
#include <System/IO/Strict.hpp>
#endif
#ifdef HAVE_PARVISH
#include <Parvish/ByteString/Builder.hpp>
#include <Parvish/ByteString/Builder/HTTP.hpp>
#include <Parvish/ByteString/Builder/Html/Utf8.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef HAVE_PLATFORM_BYTES
#include <platform/Builder.hpp>
#endif
#ifdef HAVE_PLATFORM_TEXT
#include <platform/TextBuilder.hpp>
#endif

#ifdef HAVE_CRANDEL
#include <Data/Array/Base.hpp>
#endif
#ifdef HAVE_HOLLIN
#include <Data/HashMap/Internal.hpp>
#include <Data/HashMap/Internal/Data.hpp>
#include <Data/HashMap/Internal/Lift.hpp>
#include <Data/HashMap/Internal/List.hpp>
#include <Data/HashMap/Strict.hpp>
#include <Data/HashSet.hpp>
#include <Data/HashSet/Internal/Data.hpp>
#include <Data/HashSet/Internal/Lift.hpp>
#endif
#ifdef HAVE_OSTREL
#include <Text/Regex/ZOVI.hpp>
#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/CorePattern.hpp>
#include <Text/Regex/ZOVI/ReadRegex.hpp>
#include <Text/Regex/ZOVI/RirIZO/Engine.hpp>
#include <Text/Regex/ZOVI/RirIZO/Tester.hpp>
#include <Text/Regex/ZOVI/TNFA.hpp>
#include <Text/Regex/ZOVI/ZOVI.hpp>
#endif
#ifdef HAVE_PLATFORM_HASH
#include <platform/Hashable.hpp>
#endif
#ifdef HAVE_PLATFORM_BINARY
#include <platform/Binary.hpp>
#endif

#ifdef HAVE_PLATFORM_PARSE
#include <platform/Parse.hpp>
#endif
// Every installed header is included in one unit, so a name of the support layer
// (platform::Text, platform::Data) cannot capture a library's own namespace.
#ifdef HAVE_PLATFORM_REFLECT
#include <platform/Data.hpp>
#include <platform/GenericRep.hpp>
#include <platform/Reflect.hpp>
#endif

#ifdef HAVE_RASTEL
#include <Data/Format.hpp>
#include <Data/Time/Calendar/Private.hpp>
#include <Data/Time/Compat.hpp>
#include <Data/Time/Orphans.hpp>
#endif

#ifdef HAVE_VARNIS
#include <Data/Functor/Bind.hpp>
#include <Data/Functor/Extend.hpp>
#include <Data/Functor/Plus.hpp>
#endif

#if defined(HAVE_NUVIAL) && defined(HAVE_PLATFORM_RANDOM)
// A stateful generator whose every draw is 0.
struct ZeroGen {};
template <>
struct platform::random::StatefulGen<ZeroGen, platform::IdentityF>
    : platform::random::StatefulGenDefaults<ZeroGen, platform::IdentityF> {
  static platform::Identity<std::uint64_t> uniformWord64(const ZeroGen&) { return {0}; }
};
#endif

int main() {
  int failures = 0;
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "consumer: %s failed\n", what);
      ++failures;
    }
  };
  check(platform::show(platform::Integer::pow(2, 64)) == "18446744073709551616", "platform_core");
  check(platform::show(std::vector<double>{1e23, -0.1}) == "[1.0e23,-0.1]",
        "platform_core doubles");
#ifdef HAVE_TAVICK
  {
    namespace BB = Data::Tavick::ByteString::Buffer;
    const BB::Buffer b1 = BB::pappend(BB::buffer(platform::ByteString::pack("ab")), platform::ByteString::pack("cd"));
    const BB::Buffer b2 = BB::pappend(b1, platform::ByteString::pack("ef"));
    const BB::Buffer b3 = BB::pappend(b1, platform::ByteString::pack("XY"));
    namespace BF = Data::Tavick::ByteString::FastSet;
    namespace TF = Data::Tavick::Text::FastSet;
    check(BB::unbuffer(b2).view() == "abcdef" && BB::unbuffer(b3).view() == "abcdXY" && b2._gen() == 2 &&
              platform::show(BF::set(platform::ByteString::pack("cab"))) == "FastSet Sorted \"abc\"" &&
              TF::member(U'i', TF::fromList(U"aib")) && !TF::member(U'e', TF::fromList(U"aib")),
          "tavick");
  }
#endif
#ifdef HAVE_WENLOW
  {
    using namespace Data::List::Split::Internals;
    const auto pieces = splitOn(std::vector<char>{','}, std::vector<char>{'a', ',', 'b', ',', ','});
    auto stream = splitStream(keepDelimsR(oneOf(std::vector<char>{'.'})), fromList(std::vector<char>{'a', '.', 'b'}));
    check(pieces == std::vector<std::vector<char>>{{'a'}, {'b'}, {}, {}} &&
              stream.take(5) == std::vector<std::vector<char>>{{'a', '.'}, {'b'}},
          "wenlow");
  }
#endif
#ifdef HAVE_YARRICK
  {
    namespace B = Text::PrettyPrint::Boxes;
    const B::Box b = B::hcat(B::bottom, std::vector<B::Box>{B::above(B::char_(U'a'), B::char_(U'b')), B::char_(U'c')});
    check(B::render(b) == U"a \nbc\n" && B::renderBox(B::para(B::right, 10, U"aaaa bbbbb ccc"))[1] == U"       ccc",
          "yarrick");
  }
#endif
#ifdef HAVE_KELVATH
  {
    using namespace Text::EditDistance;
    EditCosts::EditCosts costs = EditCosts::defaultEditCosts();
    check(levenshteinDistance(costs, U"saturday", U"sunday") == 3, "kelvath (unit costs)");
    costs.transpositionCosts = EditCosts::ConstantCost{5};
    check(restrictedDamerauLevenshteinDistance(costs, U"ab", U"ba") == 2, "kelvath (custom costs)");
  }
#endif
#ifdef HAVE_HOLLIN
  {
    namespace H = Data::HashMap::Internal;
    auto m = H::fromList<std::int64_t, std::int64_t>({{1, 10}, {32, 320}});
    m = H::delete_(std::int64_t(1), H::insert(std::int64_t(2), std::int64_t(20), m));
    check(H::size(m) == 2 && H::lookup(std::int64_t(2), m) == std::optional<std::int64_t>(20), "hollin");
    auto n = H::fromList<std::int64_t, std::int64_t>({{2, 7}, {5, 50}});
    check(H::size(H::union_(m, n)) == 3 && H::size(H::intersection(m, n)) == 1 &&
              H::foldl_([](std::int64_t a, std::int64_t v) { return a + v; }, std::int64_t(0), m) == 340,
          "hollin (whole-map operations)");
    check(platform::read<decltype(m)>(platform::show(m)) == m && platform::hash(decltype(m)()) == platform::defaultSalt &&
              platform::data::constrName(platform::data::toConstr(m)) == U"fromList",
          "hollin (instances)");
    namespace M = Data::HashMap::Strict;
    namespace HS = Data::HashSet;
    auto sm = M::insertWith([](std::int64_t a, std::int64_t b) { return a + b; }, std::int64_t(2), std::int64_t(1), m);
    check(M::lookup(std::int64_t(2), sm) == std::optional<std::int64_t>(21), "hollin (value-strict map)");
    auto s = HS::fromList<std::int64_t>({3, 1, 3});
    check(HS::size(s) == 2 && HS::member(std::int64_t(1), s) && platform::show(s) == "fromList [1,3]" &&
              platform::data::constrName(platform::data::toConstr(s)) == U"fromList",
          "hollin (set)");
  }
#endif
#ifdef HAVE_NUVIAL
  {
    using namespace Data::UUID::Types;
    const auto u = fromString(U"00112233-4455-6677-8899-AABBCCDDEEFF");
    check(u && platform::show(*u) == "00112233-4455-6677-8899-aabbccddeeff" && unpack(*u).time_mid == 0x4455 &&
              platform::hash(*u) == platform::hashWithSalt(0, *u) && platform::decode<UUID>(platform::encode(*u)) == *u &&
              !fromString(U"{00112233-4455-6677-8899-aabbccddeeff}"),
          "nuvial");
  }
#endif
#ifdef HAVE_QUENBY
  {
    namespace T = Data::Text::Short;
    const T::ShortText t = T::pack(U"caf\u00E9 cr\u00E8me");
    bool raised = false;
    try {
      Data::Text::Short::Partial::head(T::ShortText());
    } catch (const platform::Error& e) {
      raised = e.text() == "head: empty ShortText";
    }
    check(T::length(t) == 10 && T::toShortByteString(t).length() == 12 && T::isValidUtf8(t) && !T::isAscii(t) &&
              T::unpack(T::takeEnd(5, t)) == U"cr\u00E8me" && platform::decode<T::ShortText>(platform::encode(t)) == t &&
              hs_quenby_length(T::toShortByteString(t).data(), 12) == 10 && raised,
          "quenby");
  }
#endif
#ifdef HAVE_PLATFORM_ENCODING
  check(platform::utf16be().encode(U"\U0001F600") == std::string("\xD8\x3D\xDE\x00", 4), "platform_encoding");
#endif
#ifdef HAVE_PLATFORM_PRINTF
  check(platform::printfString(U"[%-4s]", std::u32string(U"ab")) == U"[ab  ]", "platform_printf");
#endif
#ifdef HAVE_DOVRIN
  {
    namespace D = Language::Haskell::Quillet::Datatype;
    namespace S = Language::Haskell::Quillet::Syntax;
    const S::Name a = S::mkName(U"a"), b = S::mkName(U"b");
    const S::Type t = S::ForallT{{D::TyVarBndr::plainTVSpecified(a)}, {}, S::AppT{S::VarT{a}, S::VarT{b}}};
    const S::Type r = D::applySubstitution(platform::ordmap::singleton(b, S::Type(S::VarT{a})), t);
    const D::DatatypeInfo info{{}, S::mkName(U"T"), {}, {S::SigT{S::VarT{a}, S::StarT{}}}, D::DatatypeVariant::Newtype, {}};
    check(D::freeVariables(r) == std::vector<S::Name>{a} && D::datatypeType(info) == S::Type(S::AppT{S::ConT{info.datatypeName}, S::VarT{a}}) &&
              platform::show(D::Lazy) == "Lazy" && platform::read<D::DatatypeVariant>(U"(TypeData)") == D::DatatypeVariant::TypeData &&
              D::Generic::to<D::FieldStrictness>(D::Generic::from(D::unpackedAnnot)) == D::unpackedAnnot &&
              platform::data::constrIndex(D::toConstr(D::Lazy)) == 2 && D::TyVarBndr::tvName(D::TyVarBndr::plainTVInferred(a)) == a,
          "dovrin");
  }
#endif
#ifdef HAVE_LUSKET
  {
    namespace N = Network::URI;
    namespace S = Language::Haskell::Quillet::Syntax;
    const N::URI base{U"foo:", N::URIAuth{U"u:pw@", U"h", U""}, U"/b/c/d;p", U"?q", U""};
    const N::URI r = N::relativeTo(N::URI{U"", std::nullopt, U"../g", U"", U"#s"}, base);
    const std::u32string e = N::escapeURIString(N::isUnreserved, U"\u00e9 /");
    check(platform::show(r) == "foo://u:...@h/b/g#s" && e == U"%C3%A9%20%2F" && N::unEscapeString(e) == U"\u00e9 /" &&
              platform::data::dataTypeName(platform::data::dataTypeOf(r)) == U"Network.URI.URI" &&
              N::Generic::to<N::URI>(N::Generic::from(r)) == r &&
              platform::show(S::runQIO(S::lift(N::nullURIAuth()))).find("URIAuth") != std::string::npos,
          "lusket");
    const auto parsed = N::parseURIReference("foo://u:pw@[::1]:80/a/../b?q#f");
    check(parsed && parsed->uriAuthority->uriRegName == U"[::1]" && !N::isURI(U"foo:%zz") &&
              N::normalizePathSegments(U"foo:a/../b") == U"foo:b",
          "lusket parser");
    using namespace N::Literals;
    const N::URI& lit = "foo://h:80/p"_uri;
    check(lit == *N::parseURI("foo://h:80/p") && N::view(N::uriPortLens, *lit.uriAuthority) == U":80" &&
              N::set(N::uriPathLens, U"/q", lit).uriPath == U"/q" &&
              S::runQIO(N::staticURI_(U"foo://h:80/p")) == S::runQIO(S::lift(lit)),
          "lusket literals");
  }
#endif
#ifdef HAVE_BELVANE
  {
    namespace E = Network::URI::Encode;
    check(E::encodeText(platform::Text::pack(U"a \u00e9")).unpack() == U"a%20%C3%A9" &&
              E::decodeByteString(platform::ByteString::pack("%C3%A9")).view() == "\xC3\xA9",
          "belvane");
  }
#endif
#ifdef HAVE_VESTRA
  {
    namespace SM = System::Random::SplitMix;
    namespace SM32 = System::Random::SplitMix32;
    const SM::SMGen a = SM::newSMGen(), b = SM::newSMGen();
    check(platform::show(SM::mkSMGen(0)) == "SMGen 0 16294208416658607535" &&
              SM::nextWord64(SM::mkSMGen(0)).first == 0x9474f0eb06d79fd8ULL &&
              SM32::nextWord32(SM32::mkSMGen(0)).first == 0xa937c296u && !(a == b) &&
              !platform::readMaybe<SM::SMGen>("SMGen 1 2"),
          "vestra");
  }
#endif
#if defined(HAVE_NUVIAL) && defined(HAVE_PLATFORM_RANDOM)
  {
    const auto u = platform::random::uniformM<Data::UUID::Types::UUID, platform::IdentityF>(ZeroGen{});
    check(platform::show(u.runIdentity) == "00000000-0000-4000-8000-000000000000", "nuvial random");
  }
#endif
#ifdef HAVE_JASKER
  {
    using namespace Data::Scientific;
    const Scientific x = platform::read<Scientific>(std::string_view("-1.50e3"));
    check(x.coefficient == platform::Integer(-150) && x.base10Exponent == 1 && platform::show(x) == "-1500.0" &&
              formatScientific(platform::FloatNotation::Fixed, 1, scientific(25, -2)) == "0.2" &&
              toRealFloat<double>(scientific(1, -1)) == 0.1 && platform::hash(scientific(1, 2)) == 590682968308805176 &&
              platform::decode<Scientific>(platform::encode(x)) == x &&
              platform::runStrict(Data::ByteString::Builder::Scientific::scientificBuilder(x)).length() == 7,
          "jasker");
  }
#endif
#ifdef HAVE_FENNIS
  {
    namespace M = Data::Stream::Monadic;
    auto evens = M::filter([](std::int64_t x) { return x % 2 == 0; }, M::enumFromTo_int<M::BoxF>(1, 10));
    bool raised = false;
    try {
      M::head(M::empty<M::BoxF, int>());
    } catch (const platform::Error& e) {
      raised = e.text() == "empty stream" && e.callStack().entries().at(0).line == 274;
    }
    check(M::unBox(M::foldl_([](std::int64_t a, std::int64_t x) { return a + x; }, std::int64_t{0}, evens)) == 30 &&
              raised,
          "fennis");
  }
#endif
#ifdef HAVE_GOLBAR
  {
    namespace SM = Data::Strict::Maybe;
    namespace ST = Data::Strict::These;
    const SM::Maybe<std::int64_t> j = SM::Just(std::int64_t{1});
    const auto part = ST::partitionEithersNE(platform::NonEmpty<platform::Either<int, int>>{
        platform::Left(1), {platform::Right(2), platform::Left(3)}});
    check(platform::show(SM::Just(j)) == "Just (Just 1)" &&
              platform::read<SM::Maybe<std::int64_t>>("(Just 1)") == j &&
              static_cast<std::uint64_t>(platform::hash(SM::Maybe<std::int64_t>())) == 0xaf63bd4c8601b7dfULL &&
              part.isThese() && part.here()->tail.size() == 1,
          "golbar");
  }
#endif
#ifdef HAVE_PARVISH
  {
    using namespace Parvish::ByteString::Builder;
    const platform::Builder inner = append(Word::fromWord16be(0x4142), Html::Utf8::fromHtmlEscapedString(U"<&>"));
    const platform::ByteString body = toByteString(append(HTTP::chunkedTransferEncoding(inner), HTTP::chunkedTransferTerminator()));
    check(body.view() == "00F\r\nAB&lt;&amp;&gt;\r\n0\r\n\r\n" &&
              Internal::Write::getBound(Internal::Write::append(Word::writeWord32le(1), Word::writeWord8(2))) == 5,
          "parvish");
  }
#endif
#ifdef HAVE_PLATFORM_SYSTEM
  {
    const platform::ProcessResult r = platform::readProcessWithExitCode(U"/bin/sh", {U"-c", U"echo \"$0\"", U"a b"}, U"");
    check(r.exitCode.success() && r.out == U"a b\n" && platform::filepath::combine(U"/src", U".git") == U"/src/.git" &&
              platform::doesDirectoryExist(U"/") && !platform::doesFileExist(U"/"),
          "platform_system");
  }
#endif
#ifdef HAVE_ABRISK
  {
    // No git on an empty search path: the default, asking the host nothing
    // beyond the lookup, so the direct interpreter can run it.
    namespace S = Language::Haskell::Quillet::Syntax;
    const char* saved = std::getenv("PATH");
    const std::string path = saved ? saved : "";
    ::setenv("PATH", "", 1);
    const S::Exp hash = S::runQIO(Development::Abrisk::gitHash());
    const S::Exp dirty = S::runQIO(Development::Abrisk::gitDirty());
    ::setenv("PATH", path.c_str(), 1);
    check(platform::show(hash) == "LitE (StringL \"UNKNOWN\")" &&
              platform::show(dirty) == platform::show(S::Exp(S::ConE{S::falseName()})) &&
              Development::Abrisk::IndexUsed::IdxUsed != Development::Abrisk::IndexUsed::IdxNotUsed,
          "abrisk");
  }
#endif
#ifdef HAVE_CRANDEL
  {
    using namespace Data::Array::Base;
    auto a = listArray<UArray<int, std::int32_t>>({1, 3}, {7, 8, 9});
    check(platform::show(replace(a, {{2, 0}})) == "array (1,3) [(1,7),(2,0),(3,9)]", "crandel");
  }
#endif
#ifdef HAVE_OSTREL
  {
    using namespace Text::Regex::ZOVI::Common;
    const std::string text = platform::show(defaultCompOpt);
    const auto back = platform::readsPrec<CompOption>(0, std::u32string(text.begin(), text.end()));
    check(back.size() == 1 && back[0].first == defaultCompOpt &&
              platform::show(Data::IntMap::CharMap2::fromList<int>({{U'a', 1}})) ==
                  "CharMap {unCharMap = fromList [(97,1)]}",
          "ostrel");
    const auto core = Text::Regex::ZOVI::CorePattern::patternToQ(
        defaultCompOpt, Text::Regex::ZOVI::ReadRegex::parseRegex(U"(a)").right());
    check(std::get<1>(core).count() == 3 && Text::Regex::ZOVI::TNFA::isEmptyQT(Text::Regex::ZOVI::TNFA::emptyQT()),
          "ostrel core pattern");
    const auto nfa = Text::Regex::ZOVI::TNFA::patternToNFAUnpacked(
        defaultCompOpt, Text::Regex::ZOVI::ReadRegex::parseRegex(U"ab").right());
    check(std::get<0>(nfa) == 2 && std::get<1>(nfa).count() == 3, "ostrel tagged NFA");
    const Regex r = Text::Regex::ZOVI::ZOVI::patternToRegex(Text::Regex::ZOVI::ReadRegex::parseRegex(U"a").right(),
                                                             blankCompOpt, defaultExecOpt);
    check(Text::Regex::ZOVI::ZOVI::examineDFA(r).rfind("Number of reachable DFA states: 2\n", 0) == 0 &&
              Text::Regex::ZOVI::IntArrTrieSet::lookupAsc(regex_trie(r), {regex_init(r)}) == regex_dfa(r),
          "ostrel DFA");
    const Regex g = Text::Regex::ZOVI::ZOVI::patternToRegex(Text::Regex::ZOVI::ReadRegex::parseRegex(U"(a)|b").right(),
                                                             blankCompOpt, defaultExecOpt);
    const auto ms = Text::Regex::ZOVI::RirIZO::Engine::execMatch(g, 0, U'\n', std::u32string_view(U"b")).toVector();
    check(ms.size() == 1 && ms[0].unsafeAt(0) == std::pair<std::int64_t, std::int64_t>(0, 1) &&
              ms[0].unsafeAt(1) == std::pair<std::int64_t, std::int64_t>(-1, 0) &&
              Text::Regex::ZOVI::RirIZO::Tester::matchTest(g, std::u32string_view(U"xb")),
          "ostrel engines");
    namespace zt = Text::Regex::ZOVI::Text;
    const auto once = zt::matchOnceText(zt::makeRegex(platform::Text::pack(U"(a)|b")), platform::Text::pack(U"\u00f1b"));
    check(once && std::get<0>(*once) == platform::Text::pack(U"\u00f1") && std::get<1>(*once).unsafeAt(1).first.null() &&
              Text::Regex::ZOVI::matchRegex<std::int64_t>(U"abab", U"ab") == 2 &&
              Text::Regex::ZOVI::String::compile(defaultCompOpt, defaultExecOpt, U"(").isLeft(),
          "ostrel front ends");
  }
#endif
#ifdef HAVE_PLATFORM_READER
  check(platform::read<std::vector<platform::Integer>>("[1,(-2)]") ==
            std::vector<platform::Integer>{1, -2},
        "platform_reader");
#endif
#ifdef HAVE_PLATFORM_FUNCTOR
  {
    auto half = [](int x) { return x % 2 ? std::optional<int>() : std::optional<int>(x / 2); };
    check(platform::traverse(half, std::vector<int>{2, 4}) == std::optional<std::vector<int>>({1, 2}) &&
              platform::readp::run(platform::readp::many(platform::readp::char_(U'a')), U"aa").size() == 3,
          "platform_functor");
  }
#endif
#ifdef HAVE_PLATFORM_CONTAINERS
  {
    using namespace platform;
    auto m = intmap::insert(-4, U'z', intmap::fromList<char32_t>({{3, U'b'}, {1, U'a'}}));
    auto s = ordset::fromList<IntSet>({intset::fromList({2}), intset::fromList({1, 9})});
    check(show(m) == "fromList [(-4,'z'),(1,'a'),(3,'b')]" && read<IntMap<char32_t>>(show(m)) == m &&
              show(s) == "fromList [fromList [1,9],fromList [2]]" &&
              show(seq::drop(1, seq::snoc(seq::fromList({1, 2}), 3))) == "fromList [2,3]" &&
              sum(fmap([](char32_t c) { return int(c); }, m)) == 'z' + 'a' + 'b',
          "platform_containers");
  }
#endif
#ifdef HAVE_QUILLET
  {
    namespace S = Language::Haskell::Quillet::Syntax;
    S::Name n = S::mkName(U"Data.Map.insert");
    check(platform::show(n) == "Data.Map.insert" && S::nameBase(n) == U"insert" &&
              S::mkNameS(U"z") < S::mkName(U"A.a"),
          "quillet");
    check(platform::data::constrIndex(S::toConstr(S::Pat(S::WildP{}))) == 13 &&
              platform::data::dataOf<S::Loc>().gmapQ(platform::data::dataOf<S::Loc>(),
                                                     [](const auto&, const auto& v) { return v; },
                                                     S::Loc{U"f", U"p", U"M", {1, 1}, {1, 2}}).size() == 5,
          "quillet reflection");
    const platform::data::Data& e = platform::data::dataOf<S::Exp>();
    const platform::data::Data& b = platform::data::dataOf<S::TyVarBndr<bool>>();
    check(e.gmapQ(e, [](const auto& d, const auto&) { return std::any(&d); }, S::Exp(S::AppE{S::VarE{n}, S::VarE{n}}))
                  .size() == 2 &&
              platform::data::showTypeRep(b.typeRep(b)) == "TyVarBndr Bool",
          "quillet recursive reflection");
  }
#endif
#ifdef HAVE_PLATFORM_BYTES
  {
    using namespace platform;
    ByteString s = ByteString::pack("hello");
    Builder b = append(utf8Char(U'\u00E9'), append(decimalInt(-42), bytesCopy(s.drop(1).take(3))));
    check(runStrict(b).view() == "\xC3\xA9-42ell" && s.drop(1).data() == s.data() + 1, "platform_bytes");
  }
#endif
#ifdef HAVE_PLATFORM_TEXT
  {
    using namespace platform;
    platform::Text t = decodeUtf8(ByteString::pack("na\xC3\xAFve"));
    check(t.length() == 5 && show(t.drop(2)) == "\"\\239ve\"" &&
              runLazyText(append(TextBuilder::text(t), TextBuilder::decimal(7))).unpack() == U"na\u00EFve7",
          "platform_text");
  }
#endif
#ifdef HAVE_PLATFORM_HASH
  check(platform::hash(std::vector<int>{}) == static_cast<std::int64_t>(0xaf63bd4c8601b7dfULL) &&
            platform::hash(platform::Integer::pow(2, 64)) == static_cast<std::int64_t>(0x2eff85f6c7084d7cULL),
        "platform_hash");
#endif
#ifdef HAVE_PLATFORM_BINARY
  {
    using namespace platform;
    const auto x = std::pair<Integer, std::optional<std::int16_t>>(Integer::pow(2, 40), 3);
    const LazyByteString b = encode(x);
    auto cut = decodeOrFail<std::remove_cvref_t<decltype(x)>>(b.take(b.length() - 1));
    check(decode<std::remove_cvref_t<decltype(x)>>(b) == x && b.length() > 3 && cut.isLeft() &&
              cut.left().message == "not enough bytes",
          "platform_binary");
  }
#endif
  {
    const platform::CallStack frozen = platform::CallStack().push({"f", "main", "Main", "Main", 1, 1, 1, 2}).freeze();
    try {
      platform::raise("boom", {"error", "main", "Main", "Main", 3, 5, 3, 10}, frozen);
    } catch (const platform::Error& e) {
      check(e.callStack() == frozen, "platform_core call stacks");
    }
  }
#ifdef HAVE_PLATFORM_PARSE
  {
    using namespace platform::parse;
    auto list = between(char_(U'['), char_(U']'), sepBy(many1(digit()), char_(U',')));
    auto ok = parse(list, U"in", U"[1,22]");
    auto bad = parse(platform::keepLeft(list, eof()), U"in", U"[1,]");
    check(ok.isRight() && ok.right().size() == 2 && bad.isLeft() &&
              platform::show(bad.left()) == "\"in\" (line 1, column 4):\nunexpected \"]\"\nexpecting digit",
          "platform_parse");
  }
#endif
#ifdef HAVE_RASTEL
  {
    using namespace Data::Format;
    auto two = integerFormat<platform::Integer>(SignOption::NoSign, 2);
    auto hm = andBoth(andLeft(two, literalFormat(U":")), two);
    auto day = Data::Time::Compat::parseTime<platform::time::Day>(platform::time::defaultTimeLocale(), U"%F",
                                                                  U" 2024-02-29 ");
    check(formatShow(hm, std::pair<platform::Integer, platform::Integer>(7, 5)) == U"07:05" &&
              formatParseM<platform::MaybeF>(hm, U"7:05") == std::nullopt &&
              Data::Time::Calendar::Private::show4(std::int64_t{-7}) == U"-0007" && day &&
              platform::hash(platform::time::DayOfWeek::Monday) == static_cast<std::int64_t>(0xaf63bd4c8601b7deULL),
          "rastel");
  }
#endif
#ifdef HAVE_VARNIS
  {
    namespace C = Data::Functor::Bind::Class;
    namespace H = Data::HashMap::Internal;
    auto a = H::fromList<std::int64_t, std::int64_t>({{1, 10}, {2, 20}});
    auto b = H::fromList<std::int64_t, std::int64_t>({{2, 3}, {3, 4}});
    auto sum = C::liftF2([](std::int64_t x, std::int64_t y) { return x + y; }, a, b);
    auto dup = Data::Functor::Extend::duplicated(std::vector<int>{1, 2});
    check(H::size(sum) == 1 && H::lookup(std::int64_t(2), sum) == std::optional<std::int64_t>(23) && dup.size() == 2 &&
              Data::Functor::Bind::kleisliThen([](int x) { return std::optional<int>(x + 1); },
                                               [](int y) { return std::optional<int>(y * 2); })(3) == std::optional<int>(8),
          "varnis");
    check(Data::Functor::Plus::psum(std::vector<std::optional<int>>{std::nullopt, 1, 2}) == std::optional<int>(1),
          "varnis (choice)");
  }
#endif
  if (failures == 0) std::puts("consumer: installed libraries work");
  return failures == 0 ? 0 : 1;
}
