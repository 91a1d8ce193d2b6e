// Reading times from text: the format as a parser and the value builders.
#include <platform/Error.hpp>
#include <platform/Node.hpp>
#include <platform/ReadP.hpp>
#include <platform/Show.hpp>
#include <platform/TimeFormat.hpp>
#include <platform/Unicode.hpp>

namespace platform::time {

using platform::ReadP;
using platform::ReadPResults;

const TimeLocale& defaultTimeLocale() {
  // The order of these lists matters: a name is kept as its index, so weekdays must start at
  // Sunday and months at January for the Day builder to read them correctly. In the pairs, the
  // full name comes first and the short one second.
  static const TimeLocale locale{
      {{U"Sunday", U"Sun"},
       {U"Monday", U"Mon"},
       {U"Tuesday", U"Tue"},
       {U"Wednesday", U"Wed"},
       {U"Thursday", U"Thu"},
       {U"Friday", U"Fri"},
       {U"Saturday", U"Sat"}},
      {{U"January", U"Jan"},
       {U"February", U"Feb"},
       {U"March", U"Mar"},
       {U"April", U"Apr"},
       {U"May", U"May"},
       {U"June", U"Jun"},
       {U"July", U"Jul"},
       {U"August", U"Aug"},
       {U"September", U"Sep"},
       {U"October", U"Oct"},
       {U"November", U"Nov"},
       {U"December", U"Dec"}},
      {U"AM", U"PM"},
      U"%a %b %e %H:%M:%S %Z %Y",
      U"%m/%d/%y",
      U"%H:%M:%S",
      U"%I:%M:%S %p",
      {TimeZone{0, false, U"UT"}, TimeZone{0, false, U"GMT"}, TimeZone{-5 * 60, false, U"EST"},
       TimeZone{-4 * 60, true, U"EDT"}, TimeZone{-6 * 60, false, U"CST"}, TimeZone{-5 * 60, true, U"CDT"},
       TimeZone{-7 * 60, false, U"MST"}, TimeZone{-6 * 60, true, U"MDT"}, TimeZone{-8 * 60, false, U"PST"},
       TimeZone{-7 * 60, true, U"PDT"}}};
  return locale;
}

namespace {

// Accepts ASCII digits alone, so that number() can subtract U'0' from each character.
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

/// One reading in progress: the input, the position and the fields so far.
struct Reader {
  // The view covers the whole input and pos is an absolute index into it, at most in.size(); the
  // subtractions in.size() - pos depend on that.
  const TimeLocale& locale;
  std::u32string_view in;
  std::size_t pos = 0;
  TimeFields fields;

  void skipSpaces() {
    while (pos < in.size() && isSpace(in[pos])) ++pos;
  }
  // Reads exactly n digits and leaves further ones alone: two digits of "123" leave "3". Nothing
  // changes on failure, so a caller may try again with another n.
  bool digits(char32_t spec, std::size_t n) {
    if (in.size() - pos < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (!isDigit(in[pos + i])) return false;
    fields.emplace_back(spec, std::u32string(in.substr(pos, n)));
    pos += n;
    return true;
  }
  // Takes an optional minus and as many digits as follow. "%Y%m" therefore cannot read "202403":
  // the year takes six digits and the month finds none.
  bool year() {
    std::size_t end = pos;
    if (end < in.size() && in[end] == U'-') ++end;
    const std::size_t first = end;
    while (end < in.size() && isDigit(in[end])) ++end;
    if (end == first) return false;
    fields.emplace_back(U'Y', std::u32string(in.substr(pos, end - pos)));
    pos = end;
    return true;
  }
  // Succeeds without a point too, recording an empty fraction. Digits past Pico::digits stay
  // unread, which also bounds the number built from them later.
  bool fraction() {
    std::u32string f;
    if (pos < in.size() && in[pos] == U'.') {
      ++pos;
      while (pos < in.size() && isDigit(in[pos]) && f.size() < static_cast<std::size_t>(Pico::digits))
        f += in[pos++];
    }
    fields.emplace_back(U'Q', f);
    return true;
  }
  /// Whether `name` is at the position, regardless of case.
  bool at(std::u32string_view name) const {
    // An empty name would match everywhere without consuming input, so it counts as absent.
    if (name.empty() || in.size() - pos < name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
      if (toLower(in[pos + i]) != toLower(name[i])) return false;
    return true;
  }
  /// The longest of the names at the position; its index as the field.
  bool name(char32_t spec, const std::vector<std::u32string_view>& names) {
    // The list size stands for "nothing found". Since a match must be strictly longer to replace
    // the current one, the first of two equal names wins.
    std::size_t best = names.size(), len = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (at(names[i]) && names[i].size() > len) best = i, len = names[i].size();
    if (best == names.size()) return false;
    // The field holds the index itself as one character, not the text that was read; the builders
    // take it back with [0].
    fields.emplace_back(spec, std::u32string(1, static_cast<char32_t>(best)));
    pos += len;
    return true;
  }
  // Reads a sign, two hour digits, an optional colon and two minute digits. The work is done on p,
  // and pos moves only once everything has matched.
  bool offset() {
    if (pos >= in.size() || (in[pos] != U'+' && in[pos] != U'-')) return false;
    const bool negative = in[pos] == U'-';
    std::size_t p = pos + 1;
    auto two = [&](std::size_t at) -> std::optional<std::int64_t> {
      if (in.size() < at + 2 || !isDigit(in[at]) || !isDigit(in[at + 1])) return std::nullopt;
      return (in[at] - U'0') * 10 + (in[at + 1] - U'0');
    };
    std::optional<std::int64_t> h = two(p);
    if (!h) return false;
    p += 2;
    if (p < in.size() && in[p] == U':') ++p;
    std::optional<std::int64_t> m = two(p);
    if (!m || *m > 59) return false;
    const std::int64_t minutes = (*h * 60 + *m) * (negative ? -1 : 1);
    // A char32_t cannot hold a negative number, so the offset is stored with 100000 added:
    // "-05:30" is -330 and is kept as 99670. The TimeZone builder subtracts the same constant.
    fields.emplace_back(U'z', std::u32string(1, static_cast<char32_t>(minutes + 100000)));
    pos = p + 2;
    return true;
  }
  bool zone() {
    // The names are listed in the order of knownTimeZones, since the recorded index is used to
    // look the zone up there again. A text that matches none of them may still be a numeric
    // offset.
    std::vector<std::u32string_view> names;
    for (const TimeZone& z : locale.knownTimeZones) names.push_back(z.timeZoneName);
    if (name(U'Z', names)) return true;
    return offset();
  }
  bool spec(char32_t c) {
    auto firsts = [](const auto& pairs, bool full) {
      std::vector<std::u32string_view> v;
      for (const auto& p : pairs) v.push_back(full ? std::u32string_view(p.first) : std::u32string_view(p.second));
      return v;
    };
    // A specifier must be known both here and in the letter list of compile: a letter missing
    // there rejects the whole format, and one missing here fails on every input.
    switch (c) {
      case U'Y': return year();
      case U'm': case U'd': case U'H': case U'I': case U'M': case U'S': return digits(c, 2);
      case U'j': return digits(c, 3);
      case U'y': return digits(c, 2);
      case U'e':
        // The day may be padded with one space. Two digits are tried before one, so "12" is not
        // cut to "1", and the result is recorded as an ordinary d field.
        if (pos < in.size() && in[pos] == U' ') ++pos;
        return digits(U'd', 2) || digits(U'd', 1);
      case U'Q': return fraction();
      case U'p': return name(U'p', {locale.amPm.first, locale.amPm.second});
      case U'B': return name(U'B', firsts(locale.months, true));
      // Full and short month names are both recorded under B, because they share the same index;
      // weekdays do likewise under A.
      case U'b': case U'h': return name(U'B', firsts(locale.months, false));
      case U'A': return name(U'A', firsts(locale.wDays, true));
      case U'a': return name(U'A', firsts(locale.wDays, false));
      case U'z': return offset();
      case U'Z': return zone();
      default: return false;
    }
  }
};

/// The last field of one of the letters, if any.
const std::u32string* last(const TimeFields& f, std::u32string_view letters) {
  // Searches from the end, so a later field overrides an earlier one. The pointer leads into f,
  // and the builders compare such pointers to learn which of several letters came last.
  for (std::size_t i = f.size(); i-- > 0;)
    if (letters.find(f[i].first) != std::u32string_view::npos) return &f[i].second;
  return nullptr;
}
// Expects digits alone and does not check for overflow. Callers pass at most three digits, or a
// fraction of Pico::digits digits; a full year goes through Integer::parse instead.
std::int64_t number(const std::u32string& s) {
  std::int64_t v = 0;
  for (char32_t c : s) v = v * 10 + (c - U'0');
  return v;
}

}  // namespace

namespace {

/// One piece of a format: a character read as itself, a run of white
/// space, or a conversion specifier.
struct Item {
  enum Kind { Literal, Space, Spec } kind;
  char32_t c;
};

/// The pieces of a format, the combined specifiers spelled out; nothing
/// for an unknown specifier or a lone "%" at the end.
std::optional<std::vector<Item>> compile(std::u32string_view f, bool acceptWS) {
  std::vector<Item> items;
  if (acceptWS) items.push_back({Item::Space, 0});
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char32_t c = f[i];
    if (c != U'%') {
      // White space in the format stands for any run of it, including none, so "%d %m" also reads
      // "0103".
      items.push_back({isSpace(c) ? Item::Space : Item::Literal, c});
      continue;
    }
    // Steps onto the letter after the percent sign; the loop's own increment then moves past it.
    if (++i == f.size()) return std::nullopt;
    const std::u32string_view combined = f[i] == U'F'   ? U"Y-m-d"
                                         : f[i] == U'T' ? U"H:M:S"
                                         : f[i] == U'R' ? U"H:M"
                                                        : U"";
    if (!combined.empty()) {
      // The separators become literals and the letters specifiers, so %F is read exactly like
      // %Y-%m-%d.
      for (char32_t k : combined) items.push_back({k == U'-' || k == U':' ? Item::Literal : Item::Spec, k});
    } else if (f[i] == U'%') {
      items.push_back({Item::Literal, U'%'});
    } else if (std::u32string_view(U"YmdjyeHIMSQpBbhAazZ").find(f[i]) != std::u32string_view::npos) {
      items.push_back({Item::Spec, f[i]});
    } else {
      return std::nullopt;
    }
  }
  if (acceptWS) items.push_back({Item::Space, 0});
  return items;
}

/// The parser of one piece: its fields and the position after it.
ReadP<TimeFields> piece(const TimeLocale* l, Item it) {
  return ReadP<TimeFields>([l, it](std::u32string_view t, std::size_t pos) {
    // Each piece starts with an empty field list and hands on just what it read itself. The locale
    // is held by pointer, so it must outlive the parser.
    Reader r{*l, t, pos, {}};
    bool ok = true;
    switch (it.kind) {
      case Item::Literal:
        ok = pos < t.size() && t[pos] == it.c;
        // May point past the end of the input when the literal is missing, but the position is
        // then dropped along with the reader.
        r.pos = pos + 1;
        break;
      case Item::Space:
        r.skipSpaces();
        break;
      case Item::Spec:
        ok = r.spec(it.c);
        break;
    }
    // An empty list means failure. A piece gives at most one reading, so a sequence of pieces does
    // not go back to try a shorter match.
    ReadPResults<TimeFields> out;
    if (ok) out.emplace_back(std::move(r.fields), r.pos);
    return out;
  });
}

/// The fields read so far, newest first, shared between readings. A chain
/// is as long as the format (a hundred thousand items and more): as a node,
/// its last owner frees it through the node work list, not one destructor
/// inside the other.
struct Read : platform::Node {
  Read(TimeFields f, platform::Ref<const Read> b) : fields(std::move(f)), before(std::move(b)) {}
  TimeFields fields;
  platform::Ref<const Read> before;
};
// The state of the loop in readFields: the index of the next piece and the fields read before it,
// null at the start.
struct Progress {
  std::size_t next;
  platform::Ref<const Read> read;
};

TimeFields collect(const platform::Ref<const Read>& last) {
  // The chain runs from newest to oldest, so the parts are gathered first and joined backwards.
  // This restores reading order, which last() needs to let later fields win.
  std::vector<const TimeFields*> parts;
  for (const Read* r = last.get(); r; r = r->before.get()) parts.push_back(&r->fields);
  TimeFields all;
  for (std::size_t i = parts.size(); i-- > 0;) all.insert(all.end(), parts[i]->begin(), parts[i]->end());
  return all;
}

}  // namespace

namespace detail {

// Gives the fields with the position after them, and nothing for a bad format or input that does
// not match. Input left over is not an error here; the position lets the caller decide.
std::vector<std::pair<TimeFields, std::size_t>> readFields(bool acceptWS, const TimeLocale& l,
                                                           std::u32string_view format, std::u32string_view input) {
  std::optional<std::vector<Item>> items = compile(format, acceptWS);
  if (!items) return {};
  // Shared, so that copies of the loop's function refer to one list of pieces instead of copying
  // it.
  auto pieces = std::make_shared<std::vector<ReadP<TimeFields>>>();
  for (const Item& it : *items) pieces->push_back(piece(&l, it));
  // The pieces in sequence, one step of the parser's loop each (constant stack).
  using StepR = platform::Step<Progress, TimeFields>;
  ReadP<TimeFields> whole = platform::Monad<platform::ReadPF>::loop(
      [pieces](const Progress& p) -> ReadP<StepR> {
        // Right ends the loop with the joined fields; Left, below, carries on with the next piece.
        if (p.next == pieces->size()) return platform::pure<platform::ReadPF>(StepR(platform::Right(collect(p.read))));
        return platform::Functor<platform::ReadPF>::fmap(
            [p](const TimeFields& got) {
              return StepR(platform::Left(Progress{p.next + 1, platform::makeRef<const Read>(got, p.read)}));
            },
            (*pieces)[p.next]);
      },
      Progress{0, nullptr});
  std::vector<std::pair<TimeFields, std::size_t>> out;
  for (auto& [fields, at] : whole.parse(input, 0)) out.emplace_back(std::move(fields), at);
  return out;
}

void noParse(std::u32string_view input) {
  std::string text = "parseTimeOrError: no parse of ";
  showStringLiteral(text, input);
  raise(std::move(text));
}

}  // namespace detail

std::optional<Day> ParseTime<Day>::buildTime(const TimeLocale&, const TimeFields& f) {
  Year y(1970);
  // Equal pointers mean the full year was read after any two-digit one. Its text can include a
  // minus sign and any number of digits, so it is parsed as an Integer.
  if (const std::u32string* s = last(f, U"Yy"); s && last(f, U"Y") == s) {
    y = *Integer::parse(std::string(s->begin(), s->end()));
  } else if (s) {
    const std::int64_t yy = number(*s);
    // Two-digit years cover 1969 to 2068: 68 is 2068 and 69 is 1969.
    y = Integer(yy < 69 ? 2000 + yy : 1900 + yy);
  }
  const std::u32string* m = last(f, U"mB");
  const std::u32string* d = last(f, U"d");
  const std::u32string* j = last(f, U"j");
  std::optional<Day> day;
  // The day of the year counts only when neither a month nor a day of the month was read.
  if (j && !m && !d) {
    day = fromOrdinalDateValid(y, number(*j));
  } else {
    std::int64_t month = 1;
    // A numeric month is already 1-based, while a month name is an index from 0. Parts that were
    // not read default to 1, and the year to 1970.
    if (m) month = last(f, U"m") == m ? number(*m) : static_cast<std::int64_t>((*m)[0]) + 1;
    day = fromGregorianValid(y, month, d ? number(*d) : 1);
  }
  if (const std::u32string* w = last(f, U"A"); day && w) {
    const std::int64_t sundayFirst = static_cast<std::int64_t>((*w)[0]);
    // The weekday does not choose a date, it must agree with the one built. The remainder turns
    // Sunday from 7 into 0 to match the locale's order.
    if (static_cast<std::int64_t>(dayOfWeek(*day)) % 7 != sundayFirst) return std::nullopt;
  }
  return day;
}

std::optional<TimeOfDay> ParseTime<TimeOfDay>::buildTime(const TimeLocale&, const TimeFields& f) {
  std::int64_t hour = 0;
  const std::u32string* h = last(f, U"HI");
  // When both hour forms were read, the later one decides whether the value is on the 24-hour or
  // the 12-hour clock.
  if (h && last(f, U"H") == h) {
    hour = number(*h);
    if (hour > 23) return std::nullopt;
  } else if (h) {
    hour = number(*h);
    if (hour < 1 || hour > 12) return std::nullopt;
    const std::u32string* p = last(f, U"p");
    // Hour 12 counts as 0 before the half day is added: 12 AM is 0 and 12 PM is 12. Without a %p
    // field the hour is taken as AM.
    hour = hour % 12 + (p && (*p)[0] == 1 ? 12 : 0);
  }
  const std::u32string* mi = last(f, U"M");
  const std::int64_t minute = mi ? number(*mi) : 0;
  const std::u32string* s = last(f, U"S");
  const std::int64_t second = s ? number(*s) : 0;
  // Second 60 is let through for leap seconds, at any hour and minute, since the zone is not
  // considered here.
  if (minute > 59 || second > 60) return std::nullopt;
  std::u32string frac = last(f, U"Q") ? *last(f, U"Q") : U"";
  // Zeros on the right give the digits their place value: "25" must mean 25 hundredths, not 25 of
  // the smallest unit.
  frac.resize(Pico::digits, U'0');
  return TimeOfDay{hour, minute, Pico(second) + Pico::fromCount(number(frac))};
}

std::optional<TimeZone> ParseTime<TimeZone>::buildTime(const TimeLocale& l, const TimeFields& f) {
  const std::u32string* z = last(f, U"zZ");
  if (!z) return utc();
  if (last(f, U"z") == z) return minutesToTimeZone(static_cast<std::int64_t>((*z)[0]) - 100000);
  // The index fits only the locale the text was read with, so the same one must be passed here.
  return l.knownTimeZones[(*z)[0]];
}

std::optional<LocalTime> ParseTime<LocalTime>::buildTime(const TimeLocale& l, const TimeFields& f) {
  std::optional<Day> d = ParseTime<Day>::buildTime(l, f);
  std::optional<TimeOfDay> t = ParseTime<TimeOfDay>::buildTime(l, f);
  if (!d || !t) return std::nullopt;
  return LocalTime{*d, *t};
}

std::optional<UTCTime> ParseTime<UTCTime>::buildTime(const TimeLocale& l, const TimeFields& f) {
  std::optional<LocalTime> t = ParseTime<LocalTime>::buildTime(l, f);
  std::optional<TimeZone> z = ParseTime<TimeZone>::buildTime(l, f);
  if (!t || !z) return std::nullopt;
  // The fields describe local time, so the offset is taken off: 01:00 on 1 January at +0200 is
  // 23:00 on 31 December. Without a zone field the time is taken as UTC.
  return localTimeToUTC(*z, *t);
}

}  // namespace platform::time
