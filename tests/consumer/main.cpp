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
#endif
#ifdef HAVE_KELVATH
#include <Text/EditDistance.hpp>
#endif

#include <cstdio>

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
#endif
#if defined(HAVE_OSTREL) && defined(SUITE_CONSUMER_OSTREL)
#include <Text/Regex/ZOVI/Common.hpp>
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

int main() {
  int failures = 0;
  auto check = [&](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "consumer: %s failed\n", what);
      ++failures;
    }
  };
  check(platform::show(platform::Integer::pow(2, 64)) == "18446744073709551616", "platform_core");
  check(platform::show(std::vector<double>{1e23, -0.1}) == "[9.999999999999999e22,-0.1]",
        "platform_core doubles");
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
  }
#endif
#ifdef HAVE_CRANDEL
  {
    using namespace Data::Array::Base;
    auto a = listArray<UArray<int, std::int32_t>>({1, 3}, {7, 8, 9});
    check(platform::show(replace(a, {{2, 0}})) == "array (1,3) [(1,7),(2,0),(3,9)]", "crandel");
  }
#endif
#if defined(HAVE_OSTREL) && defined(SUITE_CONSUMER_OSTREL)
  {
    using namespace Text::Regex::ZOVI::Common;
    const std::string text = platform::show(defaultCompOpt);
    const auto back = platform::readsPrec<CompOption>(0, std::u32string(text.begin(), text.end()));
    check(back.size() == 1 && back[0].first == defaultCompOpt &&
              platform::show(Data::IntMap::CharMap2::fromList<int>({{U'a', 1}})) ==
                  "CharMap {unCharMap = fromList [(97,1)]}",
          "ostrel");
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
  if (failures == 0) std::puts("consumer: installed libraries work");
  return failures == 0 ? 0 : 1;
}
