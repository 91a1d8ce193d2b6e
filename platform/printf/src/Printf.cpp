/*
 * Expands a format into a string by scanning it once from left to right. For each directive
 * `vprintfString` reads flags, width and precision, lets the next argument's `parse` read the
 * conversion and say where the text goes on, then calls its `format` to append the field. The
 * string and character formatters check the conversion first and share `adjust` for padding.
 * Errors are raised at once, so a partial result is not returned.
 */
#include <platform/Printf.hpp>

#include <platform/Error.hpp>
#include <platform/Show.hpp>
#include <platform/Utf8.hpp>

namespace platform {

void errorShortFormat() { raise("printf: formatting string ended prematurely"); }
void errorMissingArgument() { raise("printf: argument list ended prematurely"); }
void errorBadFormat(char32_t c) {
  std::string text = "printf: bad formatting char ";
  showCharLiteral(text, c);
  raise(text);
}

namespace {
// The field of `body` padded to the directive's width.
void adjust(const FieldFormat& f, std::u32string_view body, std::u32string& out) {
  const auto natural = static_cast<std::int64_t>(body.size());
  // The fill is 0 when the width is missing or already reached, so the casts below see no negative
  // number. Width 5 with a body of 2 gives 3.
  const std::int64_t fill = f.fmtWidth && *f.fmtWidth > natural ? *f.fmtWidth - natural : 0;
  const bool left = f.fmtAdjust == FormatAdjustment::LeftAdjust;
  const char32_t pad = f.fmtAdjust == FormatAdjustment::ZeroPad ? U'0' : U' ';
  if (!left) out.append(static_cast<std::size_t>(fill), pad);
  out.append(body);
  if (left) out.append(static_cast<std::size_t>(fill), U' ');
}
}  // namespace

FieldFormatter formatString(std::u32string s) {
  // The formatter owns its string, so it does not depend on the argument's lifetime.
  return [s = std::move(s)](const FieldFormat& f, std::u32string& out) {
    if (f.fmtChar != U's' && f.fmtChar != U'v') errorBadFormat(f.fmtChar);
    std::u32string_view body = s;
    // The sign is tested before the cast, which would turn a negative precision into a huge size;
    // a negative one empties the body instead.
    if (f.fmtPrecision && *f.fmtPrecision >= 0 && static_cast<std::size_t>(*f.fmtPrecision) < body.size())
      body = body.substr(0, static_cast<std::size_t>(*f.fmtPrecision));
    else if (f.fmtPrecision && *f.fmtPrecision < 0)
      body = {};
    adjust(f, body, out);
  };
}

FieldFormatter formatChar(char32_t c) {
  return [c](const FieldFormat& f, std::u32string& out) {
    if (f.fmtChar != U'c' && f.fmtChar != U'v') errorBadFormat(f.fmtChar);
    adjust(f, std::u32string_view(&c, 1), out);
  };
}

FormatParse defaultParseFormat(std::u32string_view format) {
  if (format.empty()) errorShortFormat();
  return FormatParse{{}, format.front(), format.substr(1)};
}

namespace {
// A decimal number at the front of `s`, saturating instead of overflowing.
std::optional<std::int64_t> number(std::u32string_view& s) {
  if (s.empty() || s.front() < U'0' || s.front() > U'9') return std::nullopt;
  std::int64_t v = 0;
  while (!s.empty() && s.front() >= U'0' && s.front() <= U'9') {
    // Near the limit further digits are still read but no longer added, so `v * 10 + 9` cannot
    // overflow.
    if (v < (INT64_MAX - 9) / 10) v = v * 10 + (s.front() - U'0');
    s.remove_prefix(1);
  }
  return v;
}
}  // namespace

std::u32string vprintfString(std::u32string_view format, const std::vector<PrintfValue>& args) {
  std::u32string out;
  std::size_t next = 0;
  std::u32string_view s = format;
  while (!s.empty()) {
    const char32_t c = s.front();
    s.remove_prefix(1);
    if (c != U'%') {
      out += c;
      continue;
    }
    // Tested before the argument check, so "%%" uses up no argument.
    if (!s.empty() && s.front() == U'%') {
      out += U'%';
      s.remove_prefix(1);
      continue;
    }
    if (next >= args.size()) errorMissingArgument();
    FieldFormat f;
    for (bool more = true; more && !s.empty();) {
      switch (s.front()) {
        case U'-': f.fmtAdjust = FormatAdjustment::LeftAdjust; break;
        case U'0':
          // "-" wins over "0" in either order, just as "+" wins over a space below.
          if (f.fmtAdjust != FormatAdjustment::LeftAdjust) f.fmtAdjust = FormatAdjustment::ZeroPad;
          break;
        case U'+': f.fmtSign = FormatSign::SignPlus; break;
        case U' ':
          if (f.fmtSign != FormatSign::SignPlus) f.fmtSign = FormatSign::SignSpace;
          break;
        case U'#': f.fmtAlternate = true; break;
        // `continue` skips the removal below, leaving the first character that is no flag for the
        // width.
        default: more = false; continue;
      }
      s.remove_prefix(1);
    }
    f.fmtWidth = number(s);
    if (!s.empty() && s.front() == U'.') {
      s.remove_prefix(1);
      // A point without digits means precision 0, so "%.s" prints an empty body.
      f.fmtPrecision = number(s).value_or(0);
    }
    const PrintfValue& arg = args[next++];
    FormatParse p = arg.parse(s);
    f.fmtModifiers = std::move(p.fpModifiers);
    f.fmtChar = p.fpChar;
    s = p.fpRest;
    arg.format(f, out);
  }
  if (next < args.size()) errorShortFormat();
  return out;
}

}  // namespace platform
