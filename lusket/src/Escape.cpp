// Percent escaping as UTF-8 bytes, and unescaping with the treatment of
// malformed sequences that the header states.
#include <Network/URI.hpp>

#include <cstdint>

namespace Network::URI {

namespace {

// Writes characters as percent escapes of their UTF-8 bytes and reads such escapes back. When
// escaping, characters accepted by the caller's predicate are copied and the others are split into
// bytes, each written as "%" and two upper-case digits. Unescaping takes one escape at a time and
// gathers the continuation bytes its lead byte calls for. Malformed input raises no error: it
// comes out unchanged or as U+FFFD.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kHexDigits[] = U"0123456789ABCDEF";

void appendByte(std::u32string& out, std::uint32_t b) {
  out += U'%';
  out += kHexDigits[(b >> 4) & 0xF];
  out += kHexDigits[b & 0xF];
}

/// The escapes of the UTF-8 bytes of v (surrogates as three bytes; values
/// beyond U+10FFFF as U+FFFD).
void appendEscaped(std::u32string& out, char32_t ch) {
  std::uint32_t v = ch;
  if (v > 0x10FFFF) v = kReplacement;
  if (v < 0x80) {
    appendByte(out, v);
  } else if (v < 0x800) {
    appendByte(out, 0xC0 + (v >> 6));
    appendByte(out, 0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    // U+20AC, for example, splits into 2, 0x02 and 0x2C, giving the bytes E2 82 AC and the text
    // "%E2%82%AC".
    appendByte(out, 0xE0 + (v >> 12));
    appendByte(out, 0x80 | ((v >> 6) & 0x3F));
    appendByte(out, 0x80 | (v & 0x3F));
  } else {
    appendByte(out, 0xF0 + (v >> 18));
    appendByte(out, 0x80 | ((v >> 12) & 0x3F));
    appendByte(out, 0x80 | ((v >> 6) & 0x3F));
    appendByte(out, 0x80 | (v & 0x3F));
  }
}

/// The byte of the escape at `at`, when "%", hex, hex stand there.
bool readEscape(std::u32string_view s, std::size_t at, std::uint32_t& byte) {
  // The length is tested first so that the subscripts stay in range. `at` must not exceed
  // s.size(), or the unsigned subtraction wraps. On failure `byte` is left untouched.
  if (s.size() - at < 3 || s[at] != U'%' || !detail::isHexDigit(s[at + 1]) || !detail::isHexDigit(s[at + 2]))
    return false;
  byte = (std::uint32_t{detail::hexValue(s[at + 1])} << 4) | detail::hexValue(s[at + 2]);
  return true;
}

}  // namespace

std::u32string escapeURIChar(CharPredicate keep, char32_t ch) {
  std::u32string out;
  if (keep(ch))
    out += ch;
  else
    appendEscaped(out, ch);
  return out;
}

std::u32string escapeURIString(CharPredicate keep, std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    // A "%" is treated like any other character: if keep rejects it, "%41" becomes "%2541".
    if (keep(c))
      out += c;
    else
      appendEscaped(out, c);
  }
  return out;
}

std::u32string escapeString(std::u32string_view s, CharPredicate keep) { return escapeURIString(keep, s); }

std::u32string unEscapeString(std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    std::uint32_t b;
    if (!readEscape(s, i, b)) {
      out += s[i++];
      continue;
    }
    i += 3;
    int continuations;
    // `least` is the smallest value that needs this many bytes, which exposes overlong forms:
    // "%C0%80" decodes to 0, below 0x80, and gives one U+FFFD.
    std::uint32_t value, least;
    if (b < 0x80) {
      out += static_cast<char32_t>(b);
      continue;
    } else if (b < 0xC0) {
      out += kReplacement;  // a stray continuation byte
      continue;
    } else if (b < 0xE0) {
      continuations = 1, value = b & 0x1F, least = 0x80;
    } else if (b < 0xF0) {
      continuations = 2, value = b & 0x0F, least = 0x800;
    } else if (b < 0xF8) {
      continuations = 3, value = b & 0x07, least = 0x10000;
    } else if (b < 0xFC) {
      // Sequences of five and six bytes can't pass the range check below, but reading them whole
      // yields one U+FFFD instead of one per byte.
      continuations = 4, value = b & 0x03, least = 0x200000;
    } else if (b < 0xFE) {
      continuations = 5, value = b & 0x01, least = 0x4000000;
    } else {
      out += kReplacement;  // 0xFE, 0xFF
      continue;
    }
    bool complete = true;
    for (int k = 0; k < continuations; ++k) {
      std::uint32_t x;
      // i has moved only past accepted bytes, so "%E2%82x" gives one U+FFFD and then "x".
      if (!readEscape(s, i, x) || (x & 0xC0) != 0x80) {
        complete = false;  // the failing text is read afresh
        break;
      }
      value = (value << 6) | (x & 0x3F);
      i += 3;
    }
    if (!complete) {
      out += kReplacement;
      continue;
    }
    const bool ok = value >= least && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF) &&
                    value != 0xFFFE && value != 0xFFFF;
    out += ok ? static_cast<char32_t>(value) : kReplacement;
  }
  return out;
}

}  // namespace Network::URI
