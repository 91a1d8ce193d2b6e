// The lexer of derived text: lexemes, literal escapes, the reading state.
#include "LexCache.hpp"

#include <platform/Read.hpp>
#include <platform/Unicode.hpp>
#include <platform/Utf8.hpp>

#include <algorithm>
#include <charconv>
#include <limits>

namespace platform {

namespace detail {

namespace {

// Work allowed per character of text before reading gives up. Reading a
// printed value asks for each lexeme a few times (once per alternative
// tried at its position); only heavy backtracking comes near this.
constexpr std::size_t kWorkPerChar = 256;
// The budget is this base plus 256 per character, so a text of 100 characters may cost 65536 +
// 25600 = 91136 units. The base leaves very short texts room to backtrack.
constexpr std::size_t kWorkBase = 1 << 16;

}  // namespace

// The budget and the number of cache slots are both fixed here from the length of the text. The
// state keeps only a view, so the characters must outlive it.
ReadState::ReadState(std::u32string_view text)
    : text_(text), cache_(std::make_unique<LexCache>(text.size())), budget_(kWorkBase + kWorkPerChar * text.size()) {}

// Defined in this file because destroying the unique_ptr needs the complete LexCache. Its memo
// frees any parses still kept.
ReadState::~ReadState() = default;

void ReadState::checkBounds() const {
  if (tooDeep_) raise(kReadTooDeep);
  if (exhausted_) raise(kReadTooMuchWork);
}

// The first request for a key only marks it: null comes back with keep false. A second request
// finds the mark without parses and sets keep, telling the caller to store its result through
// remember. Later requests get the stored pointer with keep false. The memo still owns that
// pointer, so the caller must not free it.
const void* ReadState::recall(const void* reader, int prec, std::size_t pos, bool& keep) {
  auto [it, first] = cache_->memo.try_emplace({reader, prec, pos});
  keep = !first && !it->second.parses;
  return it->second.parses;
}

// Kept's move assignment swaps, so parses already held under this key pass to the temporary and
// are dropped as the statement ends. The drop function must not be null when parses is set.
void ReadState::remember(const void* reader, int prec, std::size_t pos, void* parses, void (*drop)(void*) noexcept) {
  cache_->memo[{reader, prec, pos}] = LexCache::Kept(parses, drop);
}

void requireOne(const ReadState& st, std::size_t complete) {
  // Limits come first: a reading cut short by depth or work may also show zero complete parses,
  // and would otherwise be reported as a plain parse failure.
  st.checkBounds();
  if (complete == 0) raise(kReadNoParse);
  if (complete > 1) raise(kReadAmbiguous);
}

std::u32string fromUtf8Text(std::string_view utf8) { return fromUtf8(utf8); }

std::optional<ReadCursor> closeParen(ReadCursor at) { return expectPunc(at, ")"); }
std::optional<ReadCursor> closeBrace(ReadCursor at) { return expectPunc(at, "}"); }

}  // namespace detail

namespace {

constexpr std::u32string_view kPuncChars = U",;()[]{}`";

// Each of these characters is a lexeme by itself, so "((" gives two lexemes while "++" gives one.
bool isPuncChar(char32_t c) { return kPuncChars.find(c) != std::u32string_view::npos; }

bool isSymbolChar(char32_t c) {
  // Needed before the category test, since some of these, such as the comma and the backquote,
  // belong to categories accepted below.
  if (isPuncChar(c)) return false;
  switch (generalCategory(c)) {
    case GeneralCategory::MathSymbol:
    case GeneralCategory::CurrencySymbol:
    case GeneralCategory::ModifierSymbol:
    case GeneralCategory::OtherSymbol:
    case GeneralCategory::DashPunctuation:
      return true;
    case GeneralCategory::OtherPunctuation:
      // Quotes open literals, so they must not be swallowed by an operator; the underscore is kept
      // out below because it starts identifiers.
      return c != U'\'' && c != U'"';
    case GeneralCategory::ConnectorPunctuation:
      return c != U'_';
    default:
      return false;
  }
}

bool isIdStart(char32_t c) { return isAlpha(c) || c == U'_'; }
bool isIdChar(char32_t c) { return isAlphaNum(c) || c == U'_' || c == U'\''; }

// These are compared with a whole run of symbol characters, not a prefix: "=" becomes Punc while
// "==" stays a Symbol.
constexpr std::u32string_view kReservedOps[] = {U"..", U"::", U"=", U"\\", U"|",
                                                U"<-", U"->", U"@", U"~", U"=>"};

struct AsciiName {
  std::u32string_view name;
  char32_t code;
};
constexpr AsciiName kAsciiNames[] = {
    {U"NUL", 0},  {U"SOH", 1},  {U"STX", 2},  {U"ETX", 3},  {U"EOT", 4},  {U"ENQ", 5},
    {U"ACK", 6},  {U"BEL", 7},  {U"BS", 8},   {U"HT", 9},   {U"LF", 10},  {U"VT", 11},
    {U"FF", 12},  {U"CR", 13},  {U"SO", 14},  {U"SI", 15},  {U"DLE", 16}, {U"DC1", 17},
    {U"DC2", 18}, {U"DC3", 19}, {U"DC4", 20}, {U"NAK", 21}, {U"SYN", 22}, {U"ETB", 23},
    {U"CAN", 24}, {U"EM", 25},  {U"SUB", 26}, {U"ESC", 27}, {U"FS", 28},  {U"GS", 29},
    {U"RS", 30},  {U"US", 31},  {U"SP", 32},  {U"DEL", 127},
};

int digitValue(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
  // Larger than every base in use (8, 10, 16), so the single test digitValue(c) < base also
  // rejects characters that are not digits.
  return 99;
}

/// Reads the digits of `base` from t[i] on into a code point; nullopt when
/// there is none or the value passes the largest code point.
std::optional<char32_t> scanCode(std::u32string_view t, std::size_t& i, int base) {
  const std::size_t start = i;
  std::uint32_t v = 0;
  bool over = false;
  // Digits are still consumed after the value has overflowed, so i ends behind the whole run in
  // either case.
  while (i < t.size() && digitValue(t[i]) < base) {
    v = v * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digitValue(t[i]));
    if (v > 0x10FFFF) {
      over = true;
      v = 0x110000;  // keeps the arithmetic small; the escape is invalid anyway
    }
    ++i;
  }
  if (i == start || over) return std::nullopt;
  return static_cast<char32_t>(v);
}

/// One escape; t[i] is the character after the backslash. Advances i.
std::optional<char32_t> scanEscape(std::u32string_view t, std::size_t& i) {
  if (i >= t.size()) return std::nullopt;
  const char32_t c = t[i];
  switch (c) {
    case U'a': ++i; return U'\a';
    case U'b': ++i; return U'\b';
    case U'f': ++i; return U'\f';
    case U'n': ++i; return U'\n';
    case U'r': ++i; return U'\r';
    case U't': ++i; return U'\t';
    case U'v': ++i; return U'\v';
    case U'\\': ++i; return U'\\';
    case U'"': ++i; return U'"';
    case U'\'': ++i; return U'\'';
    case U'^':
      // The characters '@' to '_' map to codes 0 to 31 by subtracting '@', so "\^A" is 1.
      if (i + 1 < t.size() && t[i + 1] >= U'@' && t[i + 1] <= U'_') {
        i += 2;
        return t[i - 1] - U'@';
      }
      return std::nullopt;
    case U'o': {
      // Works on a copy of the position, so i stays at the letter when no valid octal code
      // follows.
      std::size_t j = i + 1;
      auto v = scanCode(t, j, 8);
      if (v) i = j;
      return v;
    }
    case U'x': {
      std::size_t j = i + 1;
      auto v = scanCode(t, j, 16);
      if (v) i = j;
      return v;
    }
    default:
      break;
  }
  // Takes as many digits as there are: "\123" is the one character 123. The longer names below are
  // matched only when no digit or single-letter escape applies.
  if (isDigit(c)) return scanCode(t, i, 10);
  // The longest matching control name: "\SOH" is SOH, not SO then 'H'.
  const AsciiName* best = nullptr;
  // substr shortens at the end of the text, so a name longer than what remains simply fails to
  // match.
  for (const AsciiName& a : kAsciiNames)
    if (t.substr(i, a.name.size()) == a.name && (!best || a.name.size() > best->name.size())) best = &a;
  if (!best) return std::nullopt;
  i += best->name.size();
  return best->code;
}

/// The body of a string literal from t[i] (after the opening quote) up to and
/// including the closing quote; appends the characters to `out` when given.
bool scanStringBody(std::u32string_view t, std::size_t& i, std::u32string* out) {
  while (i < t.size()) {
    const char32_t c = t[i];
    if (c == U'"') {
      ++i;
      return true;
    }
    if (c != U'\\') {
      if (out) out->push_back(c);
      ++i;
      continue;
    }
    ++i;
    // It adds no character but ends the escape before it: "\SO\&H" is SO followed by 'H', and
    // "\1\&2" is code 1 followed by the digit '2'.
    if (i < t.size() && t[i] == U'&') {  // the empty escape
      ++i;
      continue;
    }
    if (i < t.size() && isSpace(t[i])) {  // a gap: white space between backslashes
      while (i < t.size() && isSpace(t[i])) ++i;
      if (i >= t.size() || t[i] != U'\\') return false;
      ++i;
      continue;
    }
    std::optional<char32_t> e = scanEscape(t, i);
    if (!e) return false;
    if (out) out->push_back(*e);
  }
  // The text ended before a closing quote. Characters appended to out so far stay there.
  return false;
}

/// The body of a character literal from t[i] (after the opening quote).
std::optional<char32_t> scanCharBody(std::u32string_view t, std::size_t& i) {
  if (i >= t.size()) return std::nullopt;
  std::optional<char32_t> c;
  if (t[i] == U'\\') {
    ++i;
    // Goes straight to scanEscape, so the empty escape and gaps, which scanStringBody handles
    // itself, are not accepted in a character literal.
    c = scanEscape(t, i);
  } else if (t[i] != U'\'') {
    c = t[i++];
  }
  // An empty literal '' leaves c unset and fails here, as does one holding more than a single
  // character.
  if (!c || i >= t.size() || t[i] != U'\'') return std::nullopt;
  ++i;
  return c;
}

/// The parts of a number lexeme.
struct NumberParts {
  int base = 10;
  std::u32string_view digits;    // integer digits (after 0x / 0o)
  std::u32string_view fraction;  // digits after the point, or empty
  std::u32string_view exponent;  // digits of the exponent, or empty
  bool hasFraction = false;
  bool hasExponent = false;
  bool negativeExponent = false;
};

// Returns the index of the first character that is not a digit of the base, which is i itself when
// there is none.
std::size_t scanDigits(std::u32string_view t, std::size_t i, int base) {
  while (i < t.size() && digitValue(t[i]) < base) ++i;
  return i;
}

/// Scans a number starting at t[i] (a digit); returns its end.
std::size_t scanNumber(std::u32string_view t, std::size_t i, NumberParts* parts) {
  NumberParts p;
  if (t[i] == U'0' && i + 2 < t.size()) {
    const char32_t x = t[i + 1];
    const int base = (x == U'x' || x == U'X') ? 16 : (x == U'o' || x == U'O') ? 8 : 0;
    // The prefix counts only if a digit of its base follows. "0x1F" is one number with digits
    // "1F", but "0xg" gives the number "0" and leaves "xg" for the next lexeme.
    if (base && digitValue(t[i + 2]) < base) {
      const std::size_t end = scanDigits(t, i + 2, base);
      if (parts) {
        p.base = base;
        p.digits = t.substr(i + 2, end - (i + 2));
        *parts = p;
      }
      return end;
    }
  }
  std::size_t j = scanDigits(t, i, 10);
  p.digits = t.substr(i, j - i);
  // A point belongs to the number only with a digit behind it, so "1..5" yields "1" and then the
  // operator "..".
  if (j + 1 < t.size() && t[j] == U'.' && isDigit(t[j + 1])) {
    const std::size_t end = scanDigits(t, j + 1, 10);
    p.hasFraction = true;
    p.fraction = t.substr(j + 1, end - (j + 1));
    j = end;
  }
  if (j < t.size() && (t[j] == U'e' || t[j] == U'E')) {
    std::size_t k = j + 1;
    bool neg = false;
    if (k < t.size() && (t[k] == U'+' || t[k] == U'-')) {
      neg = t[k] == U'-';
      ++k;
    }
    // Until a digit is seen, j stays before the 'e', so "2e+" ends as the number "2" and the rest
    // is lexed separately.
    if (k < t.size() && isDigit(t[k])) {
      const std::size_t end = scanDigits(t, k, 10);
      p.hasExponent = true;
      p.negativeExponent = neg;
      p.exponent = t.substr(k, end - k);
      j = end;
    }
  }
  if (parts) *parts = p;
  return j;
}

/// Scans the lexeme at t[i] (no white space there); returns its kind and end.
std::optional<std::pair<LexKind, std::size_t>> scanLexeme(std::u32string_view t, std::size_t i) {
  // The end of the text is a successful lexeme of zero length, distinct from nullopt, which means
  // that no lexeme can be read here.
  if (i >= t.size()) return std::pair{LexKind::End, i};
  const char32_t c = t[i];
  if (c == U'\'') {
    std::size_t j = i + 1;
    if (!scanCharBody(t, j)) return std::nullopt;
    return std::pair{LexKind::Char, j};
  }
  if (c == U'"') {
    std::size_t j = i + 1;
    if (!scanStringBody(t, j, nullptr)) return std::nullopt;
    return std::pair{LexKind::String, j};
  }
  if (isPuncChar(c)) return std::pair{LexKind::Punc, i + 1};
  // Signs are symbol characters, so "-5" is the Symbol "-" followed by the Number "5"; number
  // lexemes never carry a sign of their own.
  if (isSymbolChar(c)) {
    std::size_t j = i + 1;
    while (j < t.size() && isSymbolChar(t[j])) ++j;
    const std::u32string_view s = t.substr(i, j - i);
    const bool reserved = std::find(std::begin(kReservedOps), std::end(kReservedOps), s) != std::end(kReservedOps);
    return std::pair{reserved ? LexKind::Punc : LexKind::Symbol, j};
  }
  // An apostrophe continues an identifier but cannot start one: x' is a single identifier, while
  // 'x' was already taken as a character literal above.
  if (isIdStart(c)) {
    std::size_t j = i + 1;
    while (j < t.size() && isIdChar(t[j])) ++j;
    return std::pair{LexKind::Ident, j};
  }
  if (isDigit(c)) return std::pair{LexKind::Number, scanNumber(t, i, nullptr)};
  return std::nullopt;
}

// Scans the lexeme's text again, because the cache keeps only its kind and bounds. The text must
// be that of a Number, as scanNumber reads its first character unchecked.
NumberParts numberParts(const Lexeme& l) {
  NumberParts p;
  scanNumber(l.text, 0, &p);
  return p;
}

std::string ascii(std::u32string_view digits) {
  std::string s;
  s.reserve(digits.size());
  for (char32_t c : digits) s += static_cast<char>(c);
  return s;
}

// Compares code points with bytes directly while b is ASCII, and decodes b only once a byte of
// 0x80 or more turns up. Differing sizes alone prove nothing then, as one code point may take
// several bytes.
bool equalsAscii(std::u32string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    // Names may be UTF-8; compare decoded.
    if (std::any_of(b.begin(), b.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
      return a == fromUtf8(b);
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto ch = static_cast<unsigned char>(b[i]);
    if (ch >= 0x80) return a == fromUtf8(b);
    if (a[i] != ch) return false;
  }
  return true;
}

std::optional<ReadCursor> expectKind(ReadCursor at, LexKind kind, std::string_view text) {
  std::optional<Lexeme> l = lexToken(at);
  // The kind must match as well as the text: "=" is lexed as Punc, so asking for it as a Symbol
  // fails.
  if (!l || l->kind != kind || !equalsAscii(l->text, text)) return std::nullopt;
  return l->next;
}

}  // namespace

std::optional<Lexeme> lexToken(ReadCursor at) {
  detail::ReadState& st = at.state();
  // Every request costs one unit, even when the cache answers it, so endless backtracking over
  // cached lexemes also runs out of budget.
  if (!st.spend(1)) return std::nullopt;
  const std::u32string_view t = st.text();
  detail::LexCache::Slot& slot = st.cache().slot(at.position());
  // Positions that differ by a multiple of the slot count share a slot, such as 5 and 1029 with
  // 1024 slots, so the stored position must be checked. A new scan overwrites the older entry.
  if (slot.pos != at.position()) {
    std::size_t i = at.position();
    while (i < t.size() && isSpace(t[i])) ++i;
    std::optional<std::pair<LexKind, std::size_t>> got = scanLexeme(t, i);
    const std::size_t end = got ? got->second : i;
    // A fresh scan also pays for the white space and characters it covered. The slot is filled
    // only afterwards, so running out here leaves the old entry whole.
    if (!st.spend(end - at.position())) return std::nullopt;
    slot.pos = at.position();
    // Failures are cached too, so an unreadable position is not scanned again while its entry
    // lasts.
    slot.ok = got.has_value();
    slot.kind = got ? got->first : LexKind::End;
    slot.begin = i;
    slot.end = end;
  }
  if (!slot.ok) return std::nullopt;
  return Lexeme{slot.kind, t.substr(slot.begin, slot.end - slot.begin), ReadCursor(st, slot.end)};
}

char32_t charValue(const Lexeme& l) {
  // Starts behind the opening quote. The lexeme keeps its source spelling, and escapes are decoded
  // only when the value is asked for.
  std::size_t i = 1;
  std::optional<char32_t> c = scanCharBody(l.text, i);
  return c.value_or(U'\0');
}

std::u32string stringValue(const Lexeme& l) {
  std::u32string out;
  std::size_t i = 1;
  // The result is not checked: for a String lexeme from lexToken the same scan has already
  // succeeded.
  scanStringBody(l.text, i, &out);
  return out;
}

std::optional<Integer> integerValue(const Lexeme& l) {
  if (l.kind != LexKind::Number) return std::nullopt;
  const NumberParts p = numberParts(l);
  // Decided by spelling, not value: "1e3" and "2.0" are refused although they are whole numbers.
  if (p.hasFraction || p.hasExponent) return std::nullopt;
  return Integer::parse(ascii(p.digits), p.base);
}

namespace {

// Decimal exponents beyond these decide the result without conversion: every
// finite float and double lies within 10^-330 .. 10^310.
constexpr std::int64_t kHugeExponent = 400;

// Normalizes the digits to 0.d1d2... times a power of ten, so extreme sizes are settled by the
// exponent alone and from_chars handles the rest. For "12.50e-3", sig is "125", pointAt is 2 and
// e10 is -1, giving "0.125e-1", which is 0.0125.
template <class F>
std::optional<F> realValue(const Lexeme& l) {
  if (l.kind == LexKind::Ident) {
    if (l.text == U"NaN") return std::numeric_limits<F>::quiet_NaN();
    if (l.text == U"Infinity") return std::numeric_limits<F>::infinity();
    return std::nullopt;
  }
  if (l.kind != LexKind::Number) return std::nullopt;
  NumberParts p = numberParts(l);
  std::string decimal;
  std::u32string_view intDigits = p.digits, fracDigits = p.fraction;
  std::string converted;
  // Hexadecimal and octal digits go through Integer to decimal, so the steps below deal with one
  // base only.
  if (p.base != 10) {
    std::optional<Integer> v = Integer::parse(ascii(p.digits), p.base);
    if (!v) return std::nullopt;
    converted = v->toString();
  }
  // All significant digits d1 d2 ... with the value 0.d1d2... * 10^E.
  std::string sig;
  std::int64_t pointAt = 0;  // digits before the point
  auto addDigits = [&](auto digits, bool beforePoint) {
    for (auto ch : digits) {
      if (sig.empty() && ch == '0') {
        // A zero between the point and the first significant digit lowers the exponent: "0.005"
        // gives sig "5" and pointAt -2, that is 0.5 * 10^-2.
        if (!beforePoint) --pointAt;
        continue;
      }
      sig += static_cast<char>(ch);
      if (beforePoint) ++pointAt;
    }
  };
  if (p.base != 10)
    addDigits(std::string_view(converted), true);
  else {
    addDigits(intDigits, true);
    addDigits(fracDigits, false);
  }
  while (!sig.empty() && sig.back() == '0') sig.pop_back();
  // Zero must leave before the exponent is looked at, or "0e999" would come out as infinity.
  if (sig.empty()) return F(0);
  std::int64_t exponent = 0;
  bool huge = false;
  if (p.hasExponent) {
    std::u32string_view e = p.exponent;
    while (e.size() > 1 && e.front() == U'0') e.remove_prefix(1);
    // Up to 15 digits fit easily in 64 bits. Leading zeros are stripped first, so a long spelling
    // of a small exponent is not taken for a huge one.
    if (e.size() > 15) {
      huge = true;
    } else {
      for (char32_t ch : e) exponent = exponent * 10 + (ch - U'0');
    }
    if (p.negativeExponent) exponent = -exponent;
  }
  const std::int64_t e10 = pointAt + exponent;
  if (huge) return p.negativeExponent ? F(0) : std::numeric_limits<F>::infinity();
  if (e10 > kHugeExponent) return std::numeric_limits<F>::infinity();
  if (e10 < -kHugeExponent) return F(0);
  decimal = "0." + sig + "e" + std::to_string(e10);
  F v{};
  auto r = std::from_chars(decimal.data(), decimal.data() + decimal.size(), v);
  // from_chars reports overflow and underflow with the same code and leaves v unchanged, so the
  // sign of e10 tells which it was.
  if (r.ec == std::errc::result_out_of_range) return e10 > 0 ? std::numeric_limits<F>::infinity() : F(0);
  if (r.ec != std::errc()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<double> doubleValue(const Lexeme& l) { return realValue<double>(l); }
std::optional<float> floatValue(const Lexeme& l) { return realValue<float>(l); }

std::optional<ReadCursor> expectIdent(ReadCursor at, std::string_view name) {
  return expectKind(at, LexKind::Ident, name);
}
std::optional<ReadCursor> expectPunc(ReadCursor at, std::string_view punc) {
  return expectKind(at, LexKind::Punc, punc);
}
std::optional<ReadCursor> expectSymbol(ReadCursor at, std::string_view sym) {
  return expectKind(at, LexKind::Symbol, sym);
}

// Trailing white space is skipped, so it still counts as the end. False also covers an unreadable
// lexeme and a spent budget.
bool atEnd(ReadCursor at) {
  std::optional<Lexeme> l = lexToken(at);
  return l && l->kind == LexKind::End;
}

// Gives at most one pair: the first lexeme as spelled, and the text behind it with its white space
// intact, so " ab c" gives "ab" and " c". Blank text gives an empty lexeme, and unreadable text an
// empty vector. The lexeme is a copy, but the rest is a view into the caller's text.
std::vector<std::pair<std::u32string, std::u32string_view>> lex(std::u32string_view text) {
  detail::ReadState st(text);
  std::optional<Lexeme> l = lexToken(ReadCursor(st, 0));
  if (!l) return {};
  return {{std::u32string(l->text), text.substr(l->next.position())}};
}

}  // namespace platform
