// Printing as data: numbers and text literals in the served language's forms.
#include <platform/Show.hpp>
#include <platform/Unicode.hpp>
#include <platform/Utf8.hpp>

#include <charconv>

namespace platform {

// Parentheses come only for a negative value at p above 6: -5 gives -5 at p = 6 and (-5) at p = 7.
// The longest 64-bit value takes 20 characters, so 24 bytes suffice and the error code of to_chars
// goes unread.
void showSigned(std::string& out, int p, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  const bool paren = v < 0 && p > 6;
  if (paren) out += '(';
  out.append(buf, r.ptr);
  if (paren) out += ')';
}

void showUnsigned(std::string& out, std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void showInteger(std::string& out, int p, const Integer& v) {
  if (v.isSmall()) return showSigned(out, p, v.small());
  const bool paren = v.signum() < 0 && p > 6;
  if (paren) out += '(';
  out += v.toString();
  if (paren) out += ')';
}

// The operands are shown at 8, above the limit of 6 in showInteger, so a negative numerator keeps
// its own parentheses: -1/2 gives (-1) % 2 at p = 7 and ((-1) % 2) at p = 8.
void showRational(std::string& out, int p, const Rational& v) {
  const bool paren = p > 7;
  if (paren) out += '(';
  showInteger(out, 8, v.numerator());
  out += " % ";
  showInteger(out, 8, v.denominator());
  if (paren) out += ')';
}

namespace {

constexpr const char* kAsciiNames[32] = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "a",   "b",  "t",  "n",
    "v",   "f",   "r",   "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

}  // namespace

// Only the quote passed in is escaped, so a double quote stays bare in a character literal and a
// single one in a string.
void showLiteralChars(std::string& out, std::u32string_view s, char32_t quote) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    const bool hasNext = i + 1 < s.size();
    const char32_t next = hasNext ? s[i + 1] : 0;
    if (c > 127) {
      out += '\\';
      showUnsigned(out, c);
      // The escape is a decimal number of open length; \& ends it. U+00E9 before '1' gives
      // \233\&1, where \2331 would read as one code.
      if (hasNext && isDigit(next)) out += "\\&";
    } else if (c == 127) {
      out += "\\DEL";
    } else if (c == U'\\') {
      out += "\\\\";
    } else if (c == quote) {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 32) {
      out += static_cast<char>(c);
    } else {
      out += '\\';
      out += kAsciiNames[c];
      // Without the \& the text \SO followed by H would read back as \SOH, which is code 1.
      if (c == 14 && hasNext && next == U'H') out += "\\&";
    }
  }
}

void showCharLiteral(std::string& out, char32_t c) {
  out += '\'';
  showLiteralChars(out, std::u32string_view(&c, 1), U'\'');
  out += '\'';
}

void showStringLiteral(std::string& out, std::u32string_view s) {
  out += '"';
  showLiteralChars(out, s, U'"');
  out += '"';
}

}  // namespace platform
