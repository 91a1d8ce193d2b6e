// Network/URI/detail/Grammar.hpp — the URI grammar as a hand-written
// recogniser over a string view of UTF-8 bytes (char, char8_t) or code
// points (char32_t), usable in constant evaluation.
//
// Every rule reads from a position and ends in one of four outcomes: success
// or failure, each after consuming input or without consuming any. A success
// is its new position (consumed exactly when it moved); a failure records
// whether it consumed. Ordered choices go on to their next alternative only
// after a failure without consumption; the backtracking wrapper (turning any
// failure into one without consumption) stands only around the scheme in
// `uri` and in the relative-reference scheme exclusion, around the "//"
// attempt, the user-information attempt, the IPv4 host, `h16Colon`, the
// first form of `ls32`, each IPv6 form and the zone identifier. Error values
// are not kept: nothing outside the parser could see them.
//
// Repetitions are loops over a class table; nothing recurses and nothing is
// allocated: a recognised text gives the offsets of its fields (`Spans`),
// from which the caller builds the record. Every class is ASCII-only, so a
// byte of 0x80 or above (a malformed UTF-8 sequence included) or a code
// point above U+007F ends whatever component meets it. Each rule reads each
// character a bounded number of times, so a text is accepted or rejected in
// time linear in its length, with constant stack.
//
// The public entry points are in <Network/URI.hpp>; this header is for code
// that needs the recogniser itself at compile time.
//
// Thread-safety: pure constexpr functions.
#pragma once

#include <Network/URI/detail/Classes.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Network::URI::detail::grammar {

// ---- character classes of the grammar ------------------------------------------------

enum GrammarBit : std::uint16_t {
  gUnreserved = 1u << 0,  // letters, digits, "-_.~"
  gSubDelim = 1u << 1,    // "!$&'()*+,;="
  gColon = 1u << 2,
  gAt = 1u << 3,
  gSlash = 1u << 4,
  gQuestion = 1u << 5,
  gDigit = 1u << 6,
  gHex = 1u << 7,
  gLetter = 1u << 8,
  gScheme = 1u << 9,  // letters, digits, "+-."
};

inline constexpr std::array<std::uint16_t, 128> grammarTable = [] {
  std::array<std::uint16_t, 128> t{};
  for (char32_t c = 0; c < 128; ++c) {
    std::uint16_t b = 0;
    if (inClass(c, kUnreserved)) b |= gUnreserved;
    if (inClass(c, kSubDelim)) b |= gSubDelim;
    if (c == U':') b |= gColon;
    if (c == U'@') b |= gAt;
    if (c == U'/') b |= gSlash;
    if (c == U'?') b |= gQuestion;
    if (isAsciiDigit(c)) b |= gDigit;
    if (isHexDigit(c)) b |= gHex;
    if (isAsciiLetter(c)) b |= gLetter;
    if (isSchemeCharacter(c)) b |= gScheme;
    t[c] = b;
  }
  return t;
}();

/// The unit sets of the components (one character of the set, or "%XX").
inline constexpr std::uint16_t kNameUnit = gUnreserved | gSubDelim;
inline constexpr std::uint16_t kUserUnit = kNameUnit | gColon;
inline constexpr std::uint16_t kPathUnit = kNameUnit | gColon | gAt;
inline constexpr std::uint16_t kNoColonUnit = kNameUnit | gAt;
inline constexpr std::uint16_t kQueryUnit = kPathUnit | gSlash | gQuestion;

/// Which rule an entry point applies to the whole text.
enum class Rule : std::uint8_t { Uri, UriReference, RelativeRef, AbsoluteUri, IPv4, IPv6 };

/// The fields of a recognised reference as offsets: the scheme is [0,
/// schemeEnd); with an authority, "//" stands at schemeEnd and the user
/// information is [schemeEnd + 2, hostBegin), the host [hostBegin, portBegin)
/// and the port [portBegin, pathBegin); without one, all four offsets equal
/// pathBegin. Then the path [pathBegin, queryBegin), the query [queryBegin,
/// fragmentBegin) and the fragment [fragmentBegin, end of text).
struct Spans {
  bool ok = false;
  bool authority = false;
  std::size_t schemeEnd = 0, hostBegin = 0, portBegin = 0, pathBegin = 0, queryBegin = 0, fragmentBegin = 0;
};

template <class CharT>
class Recogniser {
 public:
  constexpr explicit Recogniser(std::basic_string_view<CharT> s) noexcept : s_(s.data()), n_(s.size()) {}

  /// The rule over the whole text, followed by the end of input.
  constexpr Spans run(Rule rule) const noexcept {
    Spans sp;
    Out r{};
    switch (rule) {
      case Rule::Uri: r = uri(sp, true); break;
      case Rule::AbsoluteUri: r = uri(sp, false); break;
      case Rule::RelativeRef: r = relativeRef(sp); break;
      case Rule::UriReference:
        r = uri(sp, true);
        if (r.fail && !r.consumed) r = relativeRef(sp);
        break;
      case Rule::IPv4: r = dottedIPv4(0); break;
      case Rule::IPv6: r = ipv6address(0); break;
    }
    sp.ok = !r.fail && r.pos == n_;
    return sp;
  }

 private:
  /// An outcome: on success the new position (consumed when it moved from
  /// the start); on failure whether input was consumed.
  struct Out {
    std::size_t pos;
    bool fail;
    bool consumed;
  };
  static constexpr Out ok(std::size_t p) noexcept { return {p, false, false}; }
  static constexpr Out emptyFail(std::size_t p) noexcept { return {p, true, false}; }
  static constexpr Out consumedFail(std::size_t p) noexcept { return {p, true, true}; }
  /// Sequencing: a failure after an earlier step consumed counts as consumed.
  static constexpr Out after(Out r, std::size_t start) noexcept {
    if (r.fail && r.pos != start) r.consumed = true;
    return r;
  }

  constexpr std::uint32_t at(std::size_t p) const noexcept {
    if constexpr (sizeof(CharT) == 1)
      return static_cast<unsigned char>(s_[p]);
    else
      return static_cast<std::uint32_t>(s_[p]);
  }
  constexpr bool is(std::size_t p, std::uint16_t mask) const noexcept {
    if (p >= n_) return false;
    const std::uint32_t c = at(p);
    return c < 128 && (grammarTable[c] & mask) != 0;
  }
  constexpr bool isChar(std::size_t p, char c) const noexcept {
    return p < n_ && at(p) == static_cast<unsigned char>(c);
  }
  /// "%" and two hexadecimal digits at p.
  constexpr bool escapeAt(std::size_t p) const noexcept { return is(p + 1, gHex) && is(p + 2, gHex); }

  /// Zero or more units of `mask`: stops at the first character that starts
  /// no unit; a "%" without two hexadecimal digits is a consumed failure
  /// (reported at its position, which may be the start).
  constexpr Out units(std::size_t p, std::uint16_t mask) const noexcept {
    for (;;) {
      if (is(p, mask)) {
        ++p;
      } else if (isChar(p, '%')) {
        if (!escapeAt(p)) return consumedFail(p);
        p += 3;
      } else {
        return ok(p);
      }
    }
  }

  // ---- scheme ----------------------------------------------------------------------------

  /// Letter, scheme characters, ":": empty failure without a letter,
  /// consumed failure without the ":".
  constexpr Out uscheme(std::size_t p) const noexcept {
    if (!is(p, gLetter)) return emptyFail(p);
    ++p;
    while (is(p, gScheme)) ++p;
    if (!isChar(p, ':')) return consumedFail(p);
    return ok(p + 1);
  }

  // ---- query and fragment ---------------------------------------------------------------

  /// Optional "?query" then, when `fragment`, optional "#fragment".
  constexpr Out queryAndFragment(Spans& sp, std::size_t p, bool fragment) const noexcept {
    sp.queryBegin = p;
    if (isChar(p, '?')) {
      Out r = units(p + 1, kQueryUnit);
      if (r.fail) return consumedFail(r.pos);
      p = r.pos;
    }
    sp.fragmentBegin = p;
    if (fragment && isChar(p, '#')) {
      Out r = units(p + 1, kQueryUnit);
      if (r.fail) return consumedFail(r.pos);
      p = r.pos;
    }
    return ok(p);
  }

  // ---- paths -------------------------------------------------------------------------------

  /// Slash segments, zero or more.
  constexpr Out pathAbEmpty(std::size_t p) const noexcept {
    if (!isChar(p, '/')) return ok(p);
    return units(p, kPathUnit | gSlash);
  }
  /// A first segment of `first` units (one or more), then slash segments:
  /// `pathRootless` with path units, `pathNoScheme` without ":".
  constexpr Out pathFirstSegment(std::size_t p, std::uint16_t first) const noexcept {
    const std::size_t start = p;
    if (!is(p, first) && !isChar(p, '%')) return emptyFail(p);
    Out r = units(p, first);
    if (r.fail) return consumedFail(r.pos);
    return after(pathAbEmpty(r.pos), start);
  }
  /// "/" then an optional rootless path.
  constexpr Out pathAbsolute(std::size_t p) const noexcept {
    if (!isChar(p, '/')) return emptyFail(p);
    Out r = pathFirstSegment(p + 1, kPathUnit);
    if (!r.fail) return r;
    if (r.consumed) return consumedFail(r.pos);
    return ok(p + 1);
  }

  /// `hierPart` (`rootless` = path units) or `relativePart` (first segment
  /// without ":"). The authority, when "//" is there, goes into `sp`. An
  /// empty failure is the empty path.
  constexpr Out pathPart(Spans& sp, std::size_t p, std::uint16_t first) const noexcept {
    sp.hostBegin = sp.portBegin = sp.pathBegin = p;
    if (isChar(p, '/') && isChar(p + 1, '/')) {
      sp.authority = true;
      Out r = authority(sp, p + 2);
      if (r.fail) return consumedFail(r.pos);
      sp.pathBegin = r.pos;
      return after(pathAbEmpty(r.pos), p);
    }
    if (isChar(p, '/')) return pathAbsolute(p);
    return pathFirstSegment(p, first);
  }

  // ---- authority ----------------------------------------------------------------------------

  constexpr Out authority(Spans& sp, std::size_t p) const noexcept {
    // the user-information attempt, undone unless "@" ends it
    const Out u = units(p, kUserUnit);
    if (!u.fail && isChar(u.pos, '@')) p = u.pos + 1;
    sp.hostBegin = p;
    Out h = host(p);
    if (h.fail) return consumedFail(h.pos);
    p = h.pos;
    sp.portBegin = p;
    if (isChar(p, ':')) {
      ++p;
      while (is(p, gDigit)) ++p;
    }
    return ok(p);
  }

  constexpr Out host(std::size_t p) const noexcept {
    if (isChar(p, '[')) return ipLiteral(p);
    if (Out r = dottedIPv4(p); !r.fail) return r;
    return registeredName(p);
  }

  /// At most 255 name units, greedily.
  constexpr Out registeredName(std::size_t p) const noexcept {
    for (int count = 0; count < 255; ++count) {
      if (is(p, kNameUnit)) {
        ++p;
      } else if (isChar(p, '%')) {
        if (!escapeAt(p)) return consumedFail(p);
        p += 3;
      } else {
        break;
      }
    }
    return ok(p);
  }

  // ---- IPv4 ---------------------------------------------------------------------------------

  /// One to three digits of value at most 255.
  constexpr Out decimalOctet(std::size_t p) const noexcept {
    if (!is(p, gDigit)) return emptyFail(p);
    unsigned value = 0;
    const std::size_t start = p;
    while (p - start < 3 && is(p, gDigit)) value = value * 10 + (at(p++) - '0');
    if (value > 255) return consumedFail(p);
    return ok(p);
  }

  /// A name unit at p (a bad escape counts as none).
  constexpr bool nameUnitAt(std::size_t p) const noexcept {
    return is(p, kNameUnit) || (isChar(p, '%') && escapeAt(p));
  }

  constexpr Out dottedIPv4(std::size_t p) const noexcept {
    const std::size_t start = p;
    for (int i = 0; i < 4; ++i) {
      if (i > 0) {
        if (!isChar(p, '.')) return consumedFail(p);
        ++p;
      }
      Out r = decimalOctet(p);
      if (r.fail) return after(r, start);
      p = r.pos;
    }
    if (nameUnitAt(p)) return consumedFail(p);
    return ok(p);
  }

  // ---- IPv6 and IP literals -------------------------------------------------------------------

  /// One to four hexadecimal digits; none is an empty failure.
  constexpr Out h16(std::size_t p) const noexcept {
    const std::size_t start = p;
    while (p - start < 4 && is(p, gHex)) ++p;
    return p == start ? emptyFail(start) : ok(p);
  }
  /// h16 ":" not followed by ":"; atomic.
  constexpr Out h16Colon(std::size_t p) const noexcept {
    Out r = h16(p);
    if (r.fail || !isChar(r.pos, ':') || isChar(r.pos + 1, ':')) return emptyFail(p);
    return ok(r.pos + 1);
  }
  /// Exactly n times h16Colon.
  constexpr Out h16Colons(std::size_t p, int n) const noexcept {
    const std::size_t start = p;
    for (int i = 0; i < n; ++i) {
      Out r = h16Colon(p);
      if (r.fail) return after(emptyFail(p), start);
      p = r.pos;
    }
    return ok(p);
  }
  /// Up to k h16Colon, then h16; absent when neither is there.
  constexpr Out h16Prefix(std::size_t p, int k) const noexcept {
    const std::size_t start = p;
    for (int i = 0; i < k; ++i) {
      Out r = h16Colon(p);
      if (r.fail) break;
      p = r.pos;
    }
    Out r = h16(p);
    if (r.fail) return p == start ? ok(start) : consumedFail(p);
    return r;
  }
  constexpr Out ls32(std::size_t p) const noexcept {
    if (Out a = h16Colon(p); !a.fail)
      if (Out b = h16(a.pos); !b.fail) return b;
    return dottedIPv4(p);
  }
  constexpr Out doubleColon(std::size_t p) const noexcept {
    if (isChar(p, ':') && isChar(p + 1, ':')) return ok(p + 2);
    return emptyFail(p);
  }

  /// One of the nine forms; the first that succeeds is final. Every
  /// failure is without consumption.
  constexpr Out ipv6address(std::size_t p) const noexcept {
    for (int form = 1; form <= 9; ++form) {
      Out r = ipv6form(p, form);
      if (!r.fail) return r;
    }
    return emptyFail(p);
  }
  constexpr Out ipv6form(std::size_t p, int form) const noexcept {
    Out r{};
    if (form == 1) {
      r = h16Colons(p, 6);
      return r.fail ? r : ls32(r.pos);
    }
    if (form == 2) {
      r = doubleColon(p);
      if (r.fail) return r;
      r = h16Colons(r.pos, 5);
      return r.fail ? r : ls32(r.pos);
    }
    // forms 3 to 9: a prefix of up to form - 3 groups, "::", then the rest
    r = h16Prefix(p, form - 3);
    if (r.fail) return r;
    r = doubleColon(r.pos);
    if (r.fail) return r;
    if (form <= 7) {
      r = h16Colons(r.pos, 7 - form);
      return r.fail ? r : ls32(r.pos);
    }
    if (form == 8) return h16(r.pos);
    return r;
  }

  /// Optional "%25" and one or more zone characters; undone on any failure.
  constexpr std::size_t ipv6ZoneId(std::size_t p) const noexcept {
    if (!isChar(p, '%') || !isChar(p + 1, '2') || !isChar(p + 2, '5')) return p;
    const Out zone = units(p + 3, gUnreserved);
    return zone.fail || zone.pos == p + 3 ? p : zone.pos;
  }

  /// "v", one hexadecimal digit, ".", one or more unreserved or
  /// sub-delimiter characters.
  constexpr Out ipvFuture(std::size_t p) const noexcept {
    if (!isChar(p, 'v')) return emptyFail(p);
    if (!is(p + 1, gHex)) return consumedFail(p + 1);
    if (!isChar(p + 2, '.')) return consumedFail(p + 2);
    std::size_t q = p + 3;
    while (is(q, gUnreserved | gSubDelim)) ++q;
    if (q == p + 3) return consumedFail(q);
    return ok(q);
  }

  /// "[" (IPv6 address and zone, or future literal) "]"; after "[" every
  /// failure is consumed.
  constexpr Out ipLiteral(std::size_t p) const noexcept {
    if (!isChar(p, '[')) return emptyFail(p);
    std::size_t q = p + 1;
    if (Out a = ipv6address(q); !a.fail) {
      q = ipv6ZoneId(a.pos);
    } else {
      Out f = ipvFuture(q);
      if (f.fail) return consumedFail(f.pos);
      q = f.pos;
    }
    if (!isChar(q, ']')) return consumedFail(q);
    return ok(q + 1);
  }

  // ---- top level --------------------------------------------------------------------------------

  /// `uri` (with the fragment) or `absoluteURI` (without). Without a scheme
  /// this is an empty failure.
  constexpr Out uri(Spans& sp, bool fragment) const noexcept {
    Out s = uscheme(0);
    if (s.fail) return emptyFail(0);
    sp.schemeEnd = s.pos;
    Out r = pathPart(sp, s.pos, kPathUnit);
    std::size_t p = s.pos;
    if (!r.fail) {
      p = r.pos;
    } else if (r.consumed) {
      return consumedFail(r.pos);
    }
    return after(queryAndFragment(sp, p, fragment), 0);
  }

  constexpr Out relativeRef(Spans& sp) const noexcept {
    sp = Spans{};
    if (!uscheme(0).fail) return consumedFail(0);
    Out r = pathPart(sp, 0, kNoColonUnit);
    std::size_t p = 0;
    if (!r.fail) {
      p = r.pos;
    } else if (r.consumed) {
      return consumedFail(r.pos);
    }
    return after(queryAndFragment(sp, p, true), 0);
  }

  const CharT* s_;
  std::size_t n_;
};

/// The rule over the whole text: its field offsets, `ok` when it matched.
template <class CharT>
constexpr Spans recognise(Rule rule, std::basic_string_view<CharT> text) noexcept {
  return Recogniser<CharT>(text).run(rule);
}

}  // namespace Network::URI::detail::grammar
