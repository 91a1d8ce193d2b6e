/*
 * Turns code points into bytes and back, choosing the way by the encoding's kind. UTF-8 and
 * Latin-1 are checked and converted directly, while the UTF-16 and UTF-32 kinds pass through
 * UTF-16 units and an ICU converter opened for the one call. Input is checked before or during
 * conversion, and failures go to raise with the encoding's name in front. The named encodings are
 * shared constants in one table, and lookup by name compares a normalized spelling.
 */
#include <platform/TextEncoding.hpp>

#include <platform/Error.hpp>
#include <platform/Text.hpp>
#include <platform/Utf8.hpp>

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace platform {

namespace {

// At least four hex digits: 0x100 gives U+0100, 0x1F600 gives U+1F600. The largest 32-bit value
// needs 11 bytes with its terminator, so 16 are enough.
std::string hex(char32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(c));
  return b;
}

[[noreturn]] void cannotEncode(const TextEncoding& e, char32_t c) {
  raise(std::string(e.name()) + ": cannot encode character " + hex(c));
}
[[noreturn]] void invalidBytes(const TextEncoding& e, const std::string& where) {
  raise(std::string(e.name()) + ": invalid byte sequence" + where);
}

// The mask clears the low 11 bits, so D800 to DFFF all become D800 and one comparison covers the
// surrogates; E000 stays E000.
bool encodable(char32_t c) noexcept { return c <= 0x10FFFF && (c & 0xFFFFF800u) != 0xD800u; }

// Owning the converter through unique_ptr closes it on every way out, including when raise leaves
// the function.
struct CloseConverter {
  void operator()(UConverter* c) const noexcept { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

Converter open(const TextEncoding& e) {
  UErrorCode err = U_ZERO_ERROR;
  // The encoding's own name doubles as the ICU converter name, so changing a string in name() also
  // changes what is opened here.
  Converter c(ucnv_open(std::string(e.name()).c_str(), &err));
  if (U_FAILURE(err) || !c) raise(std::string(e.name()) + ": no converter (" + u_errorName(err) + ")");
  // Stop at the first character or byte sequence the converter cannot
  // handle, instead of substituting.
  ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  // ICU calls do nothing once err holds a failure, so the one check below covers both callback
  // calls.
  ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  if (U_FAILURE(err)) raise(std::string(e.name()) + ": no converter (" + u_errorName(err) + ")");
  return c;
}

std::string encodeIcu(const TextEncoding& e, std::u32string_view s) {
  std::vector<UChar> units;
  units.reserve(s.size());
  for (char32_t c : s) {
    // Checked before the split into units, so the message can name the code point.
    if (!encodable(c)) cannotEncode(e, c);
    if (c < 0x10000) {
      units.push_back(static_cast<UChar>(c));
    } else {
      // Above U+FFFF a code point becomes two units: U+1F600 gives D83D and DE00.
      units.push_back(static_cast<UChar>(U16_LEAD(c)));
      units.push_back(static_cast<UChar>(U16_TRAIL(c)));
    }
  }
  Converter conv = open(e);
  // A unit yields at most 4 bytes, reached by UTF-32. The extra 4 leave room for the terminator
  // ICU writes; the resize below cuts off what is unused.
  std::string out(units.size() * 4 + 4, '\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(conv.get(), out.data(), static_cast<int32_t>(out.size()), units.data(),
                                    static_cast<int32_t>(units.size()), &err);
  if (U_FAILURE(err)) raise(std::string(e.name()) + ": cannot encode (" + u_errorName(err) + ")");
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::u32string decodeIcu(const TextEncoding& e, const std::uint8_t* p, std::int64_t n) {
  // Keeps n + 1 within the int32_t sizes that ICU takes.
  if (n > INT32_MAX / 2) raise(std::string(e.name()) + ": input too long");
  Converter conv = open(e);
  // UTF-16 gives one unit for 2 bytes and UTF-32 at most two for 4, so n units are enough, with
  // one more for the terminator.
  std::vector<UChar> units(static_cast<std::size_t>(n) + 1);
  UErrorCode err = U_ZERO_ERROR;
  const int32_t m = ucnv_toUChars(conv.get(), units.data(), static_cast<int32_t>(units.size()),
                                  reinterpret_cast<const char*>(p), static_cast<int32_t>(n), &err);
  if (U_FAILURE(err)) invalidBytes(e, std::string(" (") + u_errorName(err) + ")");
  std::u32string out;
  out.reserve(static_cast<std::size_t>(m));
  for (int32_t i = 0; i < m;) {
    UChar32 c;
    // Moves i on by one unit, or by two for a surrogate pair, which is why the loop header has no
    // increment.
    U16_NEXT(units.data(), i, m, c);
    out += static_cast<char32_t>(c);
  }
  return out;
}

}  // namespace

std::string_view TextEncoding::name() const noexcept {
  switch (kind_) {
    case Kind::Utf8: return "UTF-8";
    case Kind::Latin1: return "ISO-8859-1";
    case Kind::Utf16LE: return "UTF-16LE";
    case Kind::Utf16BE: return "UTF-16BE";
    case Kind::Utf32LE: return "UTF-32LE";
    case Kind::Utf32BE: return "UTF-32BE";
  }
  return "";
}

std::string TextEncoding::encode(std::u32string_view s) const {
  switch (kind_) {
    case Kind::Utf8:
      // The whole string is checked first, so toUtf8 receives only code points that can be
      // encoded.
      for (char32_t c : s)
        if (!encodable(c)) cannotEncode(*this, c);
      return toUtf8(s);
    case Kind::Latin1: {
      std::string out;
      out.reserve(s.size());
      for (char32_t c : s) {
        // This one bound also refuses surrogates and values above U+10FFFF.
        if (c > 0xFF) cannotEncode(*this, c);
        out += static_cast<char>(c);
      }
      return out;
    }
    default:
      return encodeIcu(*this, s);
  }
}

std::u32string TextEncoding::decode(const std::uint8_t* p, std::int64_t n) const {
  // Must come first: the branches below convert n to an unsigned size or add it to p.
  if (n < 0) raise(std::string(name()) + ": negative byte count " + std::to_string(n));
  switch (kind_) {
    case Kind::Utf8: {
      // A result of 0 or more is the offset of the first bad byte; a negative one means the input
      // is well formed.
      const std::int64_t bad = firstInvalidUtf8(p, n);
      if (bad >= 0) invalidBytes(*this, " at offset " + std::to_string(bad));
      return fromUtf8(std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)));
    }
    case Kind::Latin1:
      // Bytes are unsigned here, so E9 becomes U+00E9 without sign extension.
      return std::u32string(p, p + n);
    default:
      return decodeIcu(*this, p, n);
  }
}

namespace {
const TextEncoding& of(TextEncoding::Kind k) {
  // Indexed by the enum value, so the order must match Kind. Being static, the entries outlive the
  // references handed out.
  static const TextEncoding all[] = {
      TextEncoding(TextEncoding::Kind::Utf8),    TextEncoding(TextEncoding::Kind::Latin1),
      TextEncoding(TextEncoding::Kind::Utf16LE), TextEncoding(TextEncoding::Kind::Utf16BE),
      TextEncoding(TextEncoding::Kind::Utf32LE), TextEncoding(TextEncoding::Kind::Utf32BE)};
  return all[static_cast<int>(k)];
}
}  // namespace

const TextEncoding& utf8() { return of(TextEncoding::Kind::Utf8); }
const TextEncoding& latin1() { return of(TextEncoding::Kind::Latin1); }
const TextEncoding& utf16le() { return of(TextEncoding::Kind::Utf16LE); }
const TextEncoding& utf16be() { return of(TextEncoding::Kind::Utf16BE); }
const TextEncoding& utf32le() { return of(TextEncoding::Kind::Utf32LE); }
const TextEncoding& utf32be() { return of(TextEncoding::Kind::Utf32BE); }

TextEncoding mkTextEncoding(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != '-' && c != '_') key += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  struct Entry {
    const char* key;
    TextEncoding::Kind kind;
  };
  static const Entry table[] = {{"UTF8", TextEncoding::Kind::Utf8},       {"ISO88591", TextEncoding::Kind::Latin1},
                                {"LATIN1", TextEncoding::Kind::Latin1},   {"UTF16LE", TextEncoding::Kind::Utf16LE},
                                {"UTF16BE", TextEncoding::Kind::Utf16BE}, {"UTF32LE", TextEncoding::Kind::Utf32LE},
                                {"UTF32BE", TextEncoding::Kind::Utf32BE}};
  for (const Entry& e : table)
    if (key == e.key) return TextEncoding(e.kind);
  // The message quotes the name as given, not the normalized key. "UTF-16" without a byte order
  // ends here too.
  raise("mkTextEncoding: unknown encoding: " + std::string(name));
}

}  // namespace platform
