// Conversions into and out of short texts, and the class instances.
#include <Data/Text/Short/Internal.hpp>
#include <Data/Text/Short/Lift.hpp>
#include <Data/Text/Short/Package.hpp>

#include <Language/Haskell/Quillet/Syntax/Interpreter.hpp>
#include <platform/Semigroup.hpp>

#include <suite_test/ErrorText.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conversion_test {

namespace {

namespace Q = Data::Text::Short::Internal;
namespace S = Language::Haskell::Quillet::Syntax;
using platform::ShortByteString;
using Q::ShortText;

// Checks that short texts keep the right UTF-8 bytes through conversions and through the
// platform's class instances. Expectations are mostly stated on bytes: raw builds input, malformed
// input included, and bytesOf reads a text back. sameArray separates a result that shares storage
// from one that is merely equal. Failing calls run inside suite_test::errorText, and the text it
// returns is compared with the expected message. Each test builds its own values, so the tests do
// not depend on their order.
std::vector<int> bytesOf(const ShortText& t) {
  std::vector<int> v;
  for (std::uint8_t b : Q::toShortByteString(t).unpack()) v.push_back(b);
  return v;
}
// The cast keeps the low eight bits and nothing checks for UTF-8, so malformed sequences can be
// written as plain numbers.
ShortByteString raw(std::initializer_list<int> bs) {
  std::vector<std::uint8_t> v;
  for (int b : bs) v.push_back(static_cast<std::uint8_t>(b));
  return ShortByteString::pack(v);
}
TEST(Conversion, FromBytesChecksAndShares) {
  EXPECT_TRUE(Q::null(*Q::fromShortByteString(ShortByteString())));
  EXPECT_FALSE(Q::fromShortByteString(raw({0xC0, 0x80})));
  // C0 80 is an overlong form of U+0000, which strict UTF-8 forbids. The unchecked constructor
  // keeps it, so validity has to be asked for separately.
  const ShortText bad = Q::fromShortByteStringUnsafe(raw({0xC0, 0x80}));
  EXPECT_FALSE(Q::isValidUtf8(bad));
  const ShortByteString ok = raw({0x61, 0xC3, 0xA9});
  // Checking must not cost a copy: the accepted text holds the array of ok itself, and converting
  // back hands out that same array.
  EXPECT_TRUE(sameArray(Q::fromShortByteString(ok)->bytes(), ok));
  EXPECT_TRUE(sameArray(Q::toShortByteString(*Q::fromShortByteString(ok)), ok));

  const platform::ByteString strict = platform::ByteString::pack("a\xC3\xA9");
  EXPECT_EQ(bytesOf(*Q::fromByteString(strict)), (std::vector<int>{0x61, 0xC3, 0xA9}));
  EXPECT_FALSE(Q::fromByteString(platform::ByteString::pack("\xFF")));
  EXPECT_EQ(Q::toByteString(*Q::fromByteString(strict)), strict);
  // ED A0 80 is the three-byte pattern of the surrogate U+D800, so it is malformed although lead
  // and continuation bytes look regular.
  EXPECT_FALSE(Q::isValidUtf8(Q::fromByteStringUnsafe(platform::ByteString::pack("\xED\xA0\x80"))));
}

TEST(Conversion, FromCharactersNeverFails) {
  struct Case {
    std::u32string chars;
    std::vector<int> bytes;
  };
  // Surrogates and values above U+10FFFF have no UTF-8 form and become U+FFFD, bytes EF BF BD, in
  // their own place; the neighbouring characters stay. The valid rows cover encodings of one to
  // four bytes.
  const Case cases[] = {
      {U"", {}},
      {std::u32string(1, char32_t(0xD800)), {0xEF, 0xBF, 0xBD}},
      {std::u32string{U'a', char32_t(0xDFFF)}, {0x61, 0xEF, 0xBF, 0xBD}},
      {std::u32string{char32_t(0x110000), U'b'}, {0xEF, 0xBF, 0xBD, 0x62}},
      {U"\u00E9", {0xC3, 0xA9}},
      {U"\U0010FFFF", {0xF4, 0x8F, 0xBF, 0xBF}},
      {U"a\u00E9\U0001F600", {0x61, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytesOf(Q::fromString(c.chars)), c.bytes);
    EXPECT_TRUE(Q::isValidUtf8(Q::fromString(c.chars)));
  }
  EXPECT_EQ(bytesOf(Q::singleton(U'\u00E9')), (std::vector<int>{0xC3, 0xA9}));
  EXPECT_EQ(bytesOf(Q::singleton(char32_t(0xD800))), (std::vector<int>{0xEF, 0xBF, 0xBD}));
  // The bits of D800 are spread over three bytes as they are: 1101 gives ED, 100000 gives A0 and
  // 000000 gives 80. singleton above replaces the same value.
  EXPECT_EQ(bytesOf(Q::singleton_(0xD800)), (std::vector<int>{0xED, 0xA0, 0x80}));  // no check
  EXPECT_EQ(Q::cons(U'x', ShortText()), Q::singleton(U'x'));
  // An appended character goes through the same replacement as in fromString, so snoc cannot make
  // a well-formed text malformed.
  EXPECT_EQ(bytesOf(Q::snoc(Q::fromString(U"a"), char32_t(0xD800))), (std::vector<int>{0x61, 0xEF, 0xBF, 0xBD}));
  EXPECT_EQ(Q::cons(U'\u00E9', Q::fromString(U"ab")), Q::fromString(U"\u00E9ab"));
  EXPECT_EQ(Q::snoc(Q::fromString(U"ab"), U'\U0001F600'), Q::fromString(U"ab\U0001F600"));
  EXPECT_EQ(Q::toString(Q::fromShortByteStringUnsafe(raw({0x61, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}))),
            U"a\u00E9\U0001F600");
}

TEST(Conversion, TextsShareOrCopy) {
  const ShortText t = Q::fromString(U"na\u00EFve");
  const platform::Text x = Q::toText(t);
  // The text is a view of the whole array, and because it covers all of it, fromText can take the
  // array back without copying.
  EXPECT_TRUE(sameArray(x.array(), t.bytes()));
  EXPECT_EQ(x.unpack(), U"na\u00EFve");
  EXPECT_TRUE(sameArray(Q::fromText(x).bytes(), t.bytes()));
  // Neither part spans the six bytes of the array, so fromText has to copy the part into an array
  // of its own. The characters must still agree.
  for (const platform::Text& part : {x.drop(1), x.take(3)}) {
    const ShortText s = Q::fromText(part);
    EXPECT_FALSE(sameArray(s.bytes(), t.bytes()));
    EXPECT_EQ(Q::toString(s), part.unpack());
  }
}

// Unchecked bytes reach the text as they are, and are read inside it.
TEST(Conversion, UncheckedBytesToText) {
  struct Case { std::initializer_list<int> bytes; std::u32string chars; };
  // Each row ends in a lead byte whose continuation bytes are absent: F0 announces three more, E2
  // two and C3 one. Decoding must stop at the end of the array and give one U+FFFD for the cut
  // sequence.
  for (const Case& c : {Case{{0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0xF0}, U"abcdefg\uFFFD"},
                        Case{{0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0xE2}, U"abcdef\uFFFD"},
                        Case{{0xC3}, U"\uFFFD"}}) {
    const ShortText t = Q::fromShortByteStringUnsafe(raw(c.bytes));
    const platform::Text x = Q::toText(t);
    // toText neither copies nor repairs; the replacement character appears when the text is
    // unpacked or shown.
    EXPECT_TRUE(sameArray(x.array(), t.bytes()));
    EXPECT_EQ(x.unpack(), c.chars);
    EXPECT_EQ(platform::show(x), platform::show(c.chars));
  }
}

TEST(Conversion, Literals) {
  // A zero byte ends the literal, so modified UTF-8 writes U+0000 as C0 80. The translation turns
  // that pair into a single 00, and four bytes become three.
  const std::uint8_t mutf8[] = {0x61, 0xC0, 0x80, 0x62, 0x00};
  EXPECT_EQ(bytesOf(Q::fromLitMUtf8Addr(mutf8)), (std::vector<int>{0x61, 0x00, 0x62}));
  const std::uint8_t empty[] = {0};
  EXPECT_TRUE(Q::null(Q::fromLitMUtf8Addr(empty)));
  const std::uint8_t plain[] = {0x61, 0xC3, 0xA9, 0};
  EXPECT_EQ(Q::fromLitMUtf8Addr(plain), Q::fromString(U"a\u00E9"));
  EXPECT_EQ(Q::fromLitAsciiAddr("key"), Q::fromString(U"key"));
  EXPECT_TRUE(Q::null(Q::fromLitAsciiAddr("")));
  // The offset counts from zero: a stands at 0, so the first byte above 7F is at 1.
  EXPECT_EQ(suite_test::errorText([] { Q::fromLitAsciiAddr("a\xC3\xA9"); }), "fromLitAsciiAddr#: non-ASCII byte 0xC3 at offset 1");
}

TEST(Conversion, EncodingsPassTheirErrorsOn) {
  // Little endian puts the low byte first, so U+00E9 becomes E9 00.
  const ShortByteString b = Q::encodeStringShort(platform::utf16le(), U"a\u00E9");
  EXPECT_EQ(b, raw({0x61, 0x00, 0xE9, 0x00}));
  EXPECT_EQ(Q::decodeStringShort_(platform::utf16le(), b), U"a\u00E9");
  // The big-endian bytes 00 01 F6 00 are the number 1F600, the code point itself.
  EXPECT_EQ(Q::decodeStringShort_(platform::utf32be(), raw({0, 1, 0xF6, 0})), U"\U0001F600");
  // Unlike fromString, the encoder reports a lone surrogate as an error instead of replacing it.
  EXPECT_EQ(suite_test::errorText([] { Q::encodeStringShort(platform::utf8(), std::u32string(1, char32_t(0xDC00))); }),
            "UTF-8: cannot encode character U+DC00");
  EXPECT_EQ(suite_test::errorText([] { Q::decodeStringShort_(platform::utf8(), raw({0x61, 0xFF})); }),
            "UTF-8: invalid byte sequence at offset 1");
}

TEST(Conversion, BuilderSplitsAcrossBuffers) {
  const ShortText t = Q::fromString(U"0123456789");
  // Ten bytes do not fit into three, so the first step must stop early and leave seven for the
  // second buffer.
  std::uint8_t first[3], second[16];
  platform::BuildSignal s =
      platform::runBuildStep(Q::toBuilder(t).run(platform::finalBuildStep()), {first, first + 3});
  // A full buffer is a normal signal: pos marks the end of what was written, and next resumes
  // after it. A minimum size of 1 means the copy can go on in a buffer with as little as one free
  // byte.
  ASSERT_EQ(s.kind(), platform::BuildSignal::Kind::BufferFull);
  EXPECT_EQ(s.minSize(), 1);
  EXPECT_EQ(s.pos(), first + 3);
  // The continuation carries the position in the source, so it writes 3456789 and ends at second +
  // 7.
  platform::BuildSignal d = platform::runBuildStep(s.next(), {second, second + 16});
  ASSERT_EQ(d.kind(), platform::BuildSignal::Kind::Done);
  EXPECT_EQ(d.pos(), second + 7);
  EXPECT_EQ(std::string(first, first + 3) + std::string(second, second + 7), "0123456789");
  EXPECT_EQ(platform::runStrict(append(Q::toBuilder(t), Q::toBuilder(Q::fromString(U"\u00E9")))).view(),
            "0123456789\xC3\xA9");
}

TEST(Instances, OrderIsThatOfTheCodePoints) {
  const ShortText a = Q::fromString(U"a"), aa = Q::fromString(U"aa"), b = Q::fromString(U"b");
  // Bytes are compared before lengths: aa is longer than b but sorts first, while a proper prefix
  // sorts before the longer text.
  EXPECT_LT(a, aa);
  EXPECT_LT(aa, b);
  EXPECT_GT(Q::fromString(U"\u00E9"), Q::fromString(U"z"));
  // Byte order gives EF BF BD before F0 90 80 80. Comparing UTF-16 units would reverse this pair,
  // since U+10000 starts there with D800, which is below FFFD.
  EXPECT_LT(Q::fromString(U"\uFFFD"), Q::fromString(U"\U00010000"));
  EXPECT_EQ(Q::fromString(U"abc"), Q::fromLitAsciiAddr("abc"));
  EXPECT_LT(ShortText(), a);
  // The served tie rule: max gives the second, min the first.
  const ShortText a2 = Q::fromString(U"a");
  // a and a2 are equal, so only the array shows which argument came back.
  EXPECT_TRUE(sameArray(platform::maxOf(a, a2).bytes(), a2.bytes()));
  EXPECT_TRUE(sameArray(platform::minOf(a, a2).bytes(), a.bytes()));
}

TEST(Instances, ShowAndRead) {
  const std::u32string chars = U"a\"\n\u00E9";
  EXPECT_EQ(platform::show(Q::fromString(chars)), platform::show(chars));
  EXPECT_EQ(platform::show(std::vector<ShortText>{Q::fromString(U"a"), ShortText()}), "[\"a\",\"\"]");
  // Blanks around the literal are skipped, and \233 is a decimal escape, equal to E9.
  EXPECT_EQ(platform::read<ShortText>(U" \"a\\233\\n\" "), Q::fromString(U"a\u00E9\n"));
  // The list form of a string is accepted too, also inside parentheses.
  EXPECT_EQ(platform::read<ShortText>(U"(['x','y'])"), Q::fromString(U"xy"));
  // A surrogate escape reads as U+FFFD: the text stays well-formed.
  const ShortText s = platform::read<ShortText>(U"\"\\55296x\"");
  // 55296 is D800 in decimal; its three replacement bytes are followed by 78 for x.
  EXPECT_EQ(bytesOf(s), (std::vector<int>{0xEF, 0xBF, 0xBD, 0x78}));
  EXPECT_EQ(suite_test::errorText([] { platform::read<ShortText>(U"abc"); }), "Prelude.read: no parse");
}

TEST(Instances, BinaryHashAndMonoid) {
  const ShortText a = Q::fromString(U"ab"), e = Q::fromString(U"\u00E9");
  // Stored exactly as the short byte string: an 8-byte count, then the bytes.
  EXPECT_EQ(platform::encode(a), platform::encode(a.bytes()));
  const std::string list(platform::encode(std::vector<ShortText>{a, e}).toStrict().view());
  // The list starts with its own count of 2, then each element has a count of 2 and its bytes. The
  // pieces are separate literals because a hex escape takes in every hex digit after it: \x02ab
  // would be one escape.
  const char want[] = "\0\0\0\0\0\0\0\x02"
                      "\0\0\0\0\0\0\0\x02" "ab"
                      "\0\0\0\0\0\0\0\x02" "\xC3\xA9";
  // The length is given explicitly because the data starts with zeros; the minus one drops the
  // literal's terminator, leaving 28 bytes.
  EXPECT_EQ(list, std::string(want, sizeof want - 1));
  EXPECT_EQ(platform::decode<ShortText>(platform::encode(e)), e);
  // The byte string layout is correct here, so the failure comes from the UTF-8 check made while
  // decoding.
  auto bad = platform::decodeOrFail<ShortText>(platform::encode(raw({0xFF})));
  ASSERT_TRUE(bad.isLeft());
  EXPECT_EQ(bad.left().message, "Binary.get(ShortText): Invalid UTF-8 stream");

  EXPECT_EQ(platform::hash(a), platform::hash(a.bytes()));
  EXPECT_EQ(platform::hashWithSalt(7, e), platform::hashWithSalt(7, e.bytes()));

  EXPECT_EQ(platform::Semigroup<ShortText>::combine(a, e), Q::fromString(U"ab\u00E9"));
  EXPECT_EQ(platform::Monoid<ShortText>::mconcat({a, ShortText(), e, a}), Q::fromString(U"ab\u00E9ab"));
  EXPECT_TRUE(Q::null(platform::Monoid<ShortText>::mempty()));
  EXPECT_EQ(platform::Semigroup<ShortText>::stimes(3, e), Q::fromString(U"\u00E9\u00E9\u00E9"));
  // Repetition sizes its result first, as replicate does.
  for (std::int64_t n : {std::int64_t{1} << 62, INT64_MAX, INT64_MAX / 2 + 1})
    EXPECT_EQ(suite_test::errorText([&] { platform::stimes(n, Q::fromString(U"ab\u00E9")); }), "replicate: size overflow") << n;
  // A count of zero is refused even though an empty text exists.
  EXPECT_EQ(suite_test::errorText([&] { platform::stimes(0, a); }), platform::kStimesPositive);
  // Nothing repeated has size zero at every count, so this does not overflow. The four bytes of
  // the text above, taken 2^62 times, would need 2^64.
  EXPECT_TRUE(Q::null(platform::stimes(INT64_MAX, ShortText())));
  // One repetition returns the argument's own array.
  EXPECT_TRUE(sameArray(platform::stimes(1, a).bytes(), a.bytes()));
}

TEST(Instances, FormattedPrinting) {
  const ShortText t = Q::fromString(U"\u00E9t\u00E9");
  // Width and precision count characters, not bytes. The text has three characters in five bytes,
  // so %-5s adds two blanks; %4.2s cuts to two characters and pads on the left to four.
  EXPECT_EQ(platform::printfString(U"[%-5s|%4.2s|%s]", t, t, ShortText()), U"[\u00E9t\u00E9  |  \u00E9t|]");
  EXPECT_EQ(suite_test::errorText([&] { platform::printfString(U"%d", t); }), "printf: bad formatting char 'd'");
  EXPECT_EQ(suite_test::errorText([&] { platform::PrintfArg<ShortText>::parseFormat(t, U""); }),
            "printf: formatting string ended prematurely");
  // A width with no conversion letter after it ends the format too early.
  EXPECT_EQ(suite_test::errorText([&] { platform::printfString(U"%5", t); }), "printf: formatting string ended prematurely");
}

// Splices the lifted form back: `fromString` of the quenby package applied
// to a string literal.
ShortText splice(const S::Exp& e) {
  const auto* app = e.as<S::AppE>();
  if (!app) throw std::runtime_error("not an application");
  const auto* var = app->fun.as<S::VarE>();
  const auto* lit = app->arg.as<S::LitE>();
  // The function must be the full global name, which LiftSplicesBackEqual ties to package, module
  // and identifier.
  if (!var || !lit || !(var->name == Q::fromStringName())) throw std::runtime_error("not fromString");
  return Q::fromString(lit->lit.as<S::StringL>()->s);
}

TEST(Instances, LiftSplicesBackEqual) {
  for (const std::u32string& s : {std::u32string(U"\u00E9"), std::u32string(), std::u32string(U"a\U0001F600\"")}) {
    const ShortText t = Q::fromString(s);
    const S::Exp e = S::runQIO(S::lift(t));
    EXPECT_EQ(splice(e), t);
    // The typed form must hold the same expression once its type is removed.
    EXPECT_EQ(S::runQIO(S::unTypeCode(S::liftTyped(t))), e);
  }
  EXPECT_EQ(platform::show(S::runQIO(S::lift(Q::fromString(U"\u00E9")))),
            "AppE (VarE Data.Text.Short.Internal.fromString) (LitE (StringL \"\\233\"))");
  const std::string& id = Q::packageId();
  // rfind with start position 0 can match only at the front, so this is a prefix test; 16 more
  // characters must follow.
  EXPECT_EQ(id.rfind("quenby-0.1.0.0-", 0), 0u);
  EXPECT_EQ(id.size(), std::string("quenby-0.1.0.0-").size() + 16);
  // Each char of the id is widened to one char32_t, which is right as long as the id is ASCII.
  EXPECT_EQ(Q::fromStringName(), S::mkNameG_v(std::u32string(id.begin(), id.end()), U"Data.Text.Short.Internal",
                                              U"fromString"));
}

TEST(Instances, ReflectiveView) {
  namespace D = platform::data;
  const D::Data& d = D::dataOf<ShortText>();
  const ShortText t = Q::fromString(U"h\u00E9");
  // Generic code sees a single constructor named fromString with one child, the whole character
  // string, rather than the stored bytes.
  EXPECT_EQ(D::constrName(D::toConstr(t)), U"fromString");
  EXPECT_EQ(D::toConstr(t), Q::packConstr());
  EXPECT_TRUE(D::constrFields(Q::packConstr()).empty());
  EXPECT_EQ(D::constrFixity(Q::packConstr()), D::Fixity::Prefix);
  EXPECT_EQ(D::dataTypeName(D::dataTypeOf(t)), U"Data.Text.Short");
  EXPECT_EQ(D::dataTypeConstrs(Q::shortTextDataType()).size(), 1u);
  EXPECT_EQ(D::typeRepOf<ShortText>().tyCon()->name, "ShortText");
  EXPECT_EQ(D::typeRepOf<ShortText>().tyCon()->module, "Data.Text.Short.Internal");

  const std::vector<std::any> q = D::gmapQ(d, [](const D::Data&, const std::any& x) { return x; }, std::any(t));
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(std::any_cast<std::u32string>(q[0]), U"h\u00E9");
  EXPECT_EQ(D::gmapT([](const D::Data&, const std::any& x) { return x; }, t), t);
  // Rebuilding after the map goes through the replacing conversion, so a surrogate put in by the
  // callback comes out as U+FFFD.
  EXPECT_EQ(D::gmapT([](const D::Data&, const std::any&) { return std::any(std::u32string(1, char32_t(0xD800))); }, t),
            Q::fromString(U"\uFFFD"));
  // The one child has index 0, so index 1 is out of range.
  EXPECT_THROW(d.gmapQi(d, 1, [](const D::Data&, const std::any& x) { return x; }, std::any(t)), platform::Error);
  EXPECT_FALSE(d.dataCast1(d, D::typeRepOf<ShortText>(), [](const D::Data&) { return std::any(); }));

  auto z = [](const D::Partial& p) { return std::any(p); };
  auto k = [](const D::Data&, const std::any& p) {
    return std::any(std::any_cast<const D::Partial&>(p).apply(std::any(std::u32string(U"xy"))));
  };
  // gunfold passes the unapplied constructor to z, then k applies it to its one argument, xy;
  // value then gives the finished text.
  const std::any built = d.gunfold(d, k, z, Q::packConstr());
  EXPECT_EQ(std::any_cast<ShortText>(std::any_cast<const D::Partial&>(built).value()), Q::fromString(U"xy"));
  try {
    // A constructor with tag 2 has no counterpart in this one-constructor type and must be
    // refused.
    d.gunfold(d, k, z, D::mkConstrTag(Q::shortTextDataType(), U"other", 2, {}, D::Fixity::Prefix));
    ADD_FAILURE();
  } catch (const platform::Error& e) {
    EXPECT_EQ(e.text(), "gunfold");
    ASSERT_TRUE(e.callSite());
    EXPECT_EQ(e.callSite()->line, 189);
    EXPECT_EQ(e.callSite()->column, 10);
  }
  // A constructor of a primitive integer type is refused as well.
  EXPECT_THROW(d.gunfold(d, k, z, D::mkIntegralConstr(D::mkPrimType("Prelude.Int", D::DataRep::IntRep), 1)),
               platform::Error);
}

}  // namespace

}  // namespace conversion_test
