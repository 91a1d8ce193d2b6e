// The out-of-line pieces of the format descriptors: the parse work budget,
// the number reader and printer, literals and the runners' texts.
#include <Data/Format.hpp>
#include <platform/Utf8.hpp>

#include <algorithm>

namespace Data::Format {

namespace detail {

namespace {
/// Work units a parse may spend for each character of its input, and once.
constexpr std::size_t kWorkPerChar = 32;
// With the per-character share, an input of 10 characters gets 4096 + 32 × 11 = 4448 units.
constexpr std::size_t kWorkBase = 4096;

// The innermost live budget of this thread; while it is null, spend charges nothing.
constinit thread_local ParseBudget* current = nullptr;

/// c, then s (built without the copy-into-self forms that trip a false warning).
String prefixed(char32_t c, std::size_t n, const String& s) {
  String r(n, c);
  r.append(s);
  return r;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
std::size_t digitRun(std::u32string_view t, std::size_t at) {
  std::size_t end = at;
  while (end < t.size() && isDigit(t[end])) ++end;
  return end - at;
}
}  // namespace

WorkLimit::~WorkLimit() = default;
const char* WorkLimit::what() const noexcept { return "parse work limit exceeded"; }

// Budgets nest: the previous one is remembered and gets none of the charges until this one ends.
// Capping the length at `most` keeps the multiplication and the sum from overflowing for huge
// inputs.
ParseBudget::ParseBudget(std::size_t inputLength) : left_(kWorkBase), outer_(current) {
  const std::size_t most = (SIZE_MAX - kWorkBase) / kWorkPerChar - 1;
  left_ += kWorkPerChar * (std::min(inputLength, most) + 1);
  current = this;
}
// Restoring the outer budget is right only if budgets end in reverse order of construction, on the
// thread that made them.
ParseBudget::~ParseBudget() { current = outer_; }

void spend(std::size_t units) {
  ParseBudget* b = current;
  if (!b) return;
  // Compared before subtracting, because the unsigned remainder would wrap. Setting it to zero
  // makes later non-zero charges to this budget throw too, even if the first WorkLimit was caught.
  if (units > b->left_) {
    b->left_ = 0;
    throw WorkLimit();
  }
  b->left_ -= units;
}

String NumberText::text() const {
  String s = digits->substr(0, digitCount);
  if (fraction) {
    s += U'.';
    s.append(*fraction, 0, fractionCount);
  }
  return s;
}

// Offers every reading as a separate result, so that a following parser can pick the one that
// fits. With no digit count and decimals allowed, "12.34" gives 1, 12, 12.3 and 12.34. The results
// share one digit string and differ in their counts, which avoids a copy per prefix.
ReadP<NumberText> numberReader(int sign, std::optional<std::int64_t> digitCount, bool decimals) {
  return ReadP<NumberText>([sign, digitCount, decimals](std::u32string_view t, std::size_t pos) {
    ReadPResults<NumberText> out;
    auto body = [&](std::size_t at, bool negative) {
      std::shared_ptr<const String> run;
      std::size_t fewest = 1, most = 0;
      if (digitCount) {
        // A count of zero or less means no digits: the loop below then runs once, with an empty
        // digit text.
        const std::size_t n = *digitCount > 0 ? static_cast<std::size_t>(*digitCount) : 0;
        if (t.size() - at < n || digitRun(t, at) < n) return;
        spend(1 + n);
        run = std::make_shared<const String>(t.substr(at, n));
        fewest = most = n;
      } else {
        // Without a digit here `most` is 0, below `fewest`, so the loop yields nothing.
        most = digitRun(t, at);
        spend(1 + most);
        run = std::make_shared<const String>(t.substr(at, most));
      }
      for (std::size_t k = fewest; k <= most; ++k) {
        const std::size_t end = at + k;
        spend(1);
        out.emplace_back(NumberText{negative, run, k, nullptr, 0}, end);
        // A comma is accepted as well as a point, though NumberText::text writes a point. A
        // separator with no digit after it adds no further result.
        if (!decimals || end >= t.size() || (t[end] != U'.' && t[end] != U',')) continue;
        const std::size_t f = digitRun(t, end + 1);
        spend(1 + 2 * f);
        auto frac = std::make_shared<const String>(t.substr(end + 1, f));
        for (std::size_t j = 1; j <= f; ++j) out.emplace_back(NumberText{negative, run, k, frac, j}, end + 1 + j);
      }
    };
    const bool minus = pos < t.size() && t[pos] == U'-';
    const bool plus = pos < t.size() && t[pos] == U'+';
    switch (static_cast<SignOption>(sign)) {
      case SignOption::NoSign:
        body(pos, false);
        break;
      case SignOption::NegSign:
        if (minus) body(pos + 1, true);
        // Also tried after a minus, where it finds no digit and adds nothing unless the digit
        // count is zero or less.
        body(pos, false);
        break;
      case SignOption::PosNegSign:
        // The sign is mandatory in this mode; unsigned input gives no result.
        if (minus || plus) body(pos + 1, minus);
        break;
    }
    byPosition(out);
    return out;
  });
}

// Splits off the sign, pads the whole part and trims the fraction. With NegSign and a count of 4,
// "-7.50" becomes "-0007.5". A negative number under NoSign has no text, hence nullopt.
std::optional<String> showNumberText(int sign, std::optional<std::int64_t> digitCount, std::string_view standard) {
  const String s = platform::fromUtf8(standard);
  auto body = [digitCount](std::u32string_view x) {
    // Without a point, find returns npos and the minimum is the full length, leaving an empty
    // fraction.
    const std::size_t point = std::min(x.find(U'.'), x.size());
    String whole(x.substr(0, point));
    if (digitCount && *digitCount > 0 && whole.size() < static_cast<std::size_t>(*digitCount))
      whole = prefixed(U'0', static_cast<std::size_t>(*digitCount) - whole.size(), whole);
    whole.append(trimTrailing(String(x.substr(point))));
    return whole;
  };
  const auto option = static_cast<SignOption>(sign);
  if (!s.empty() && s[0] == U'-') {
    if (option == SignOption::NoSign) return std::nullopt;
    return prefixed(U'-', 1, body(std::u32string_view(s).substr(1)));
  }
  if (option == SignOption::PosNegSign) return prefixed(U'+', 1, body(s));
  return body(s);
}

void badValue() {
  platform::raise("formatShow: bad value", {"error", "rastel", "Data.Format", "src/Data/Format", 89, 16, 89, 21});
}

std::string quoted(const char* prefix, std::u32string_view input) {
  std::string s = prefix;
  platform::showStringLiteral(s, input);
  return s;
}

ReadP<Lazy<Unit>> literalReader(String s) {
  return ReadP<Lazy<Unit>>([s = std::move(s)](std::u32string_view t, std::size_t pos) {
    spend(1 + s.size());
    ReadPResults<Lazy<Unit>> out;
    // An empty literal matches at any position up to the end and consumes nothing.
    if (t.substr(pos).substr(0, s.size()) == s) out.emplace_back(Lazy<Unit>(platform::unit), pos + s.size());
    return out;
  });
}

template RASTEL_API Format<std::int64_t> numberFormat<std::int64_t>(SignOption, std::optional<std::int64_t>, bool);
template RASTEL_API Format<platform::Integer> numberFormat<platform::Integer>(SignOption, std::optional<std::int64_t>,
                                                                             bool);

}  // namespace detail

Format<Unit> literalFormat(String s) {
  return Format<Unit>([s](const Unit&) { return std::optional<String>(s); }, detail::literalReader(s), onUse);
}

// Expects the fraction with its leading point: ".50" gives ".5" and ".00" gives an empty text. A
// bare whole number such as "100" would lose its zeros.
String trimTrailing(String s) {
  while (!s.empty() && s != U"." && s.back() == U'0') s.pop_back();
  if (s == U".") s.clear();
  return s;
}

}  // namespace Data::Format
