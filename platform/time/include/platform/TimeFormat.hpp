// platform/TimeFormat.hpp — time locales and parsing times from text
// (namespace platform::time).
//
// A format text becomes an all-results parser (platform/ReadP.hpp) run over
// the input from left to right, one piece after the other in constant
// stack; every piece reads in at most one way. A conversion specifier reads
// one field, a white-space character reads any run of white space (possibly
// none), and every other character reads itself. With `acceptWS` set, white space before and after the input is
// allowed as well. The specifiers:
//
//   %Y  year: an optional "-" and one or more digits   %m  month, 2 digits
//   %d  day of month, 2 digits                          %j  day of year, 3 digits
//   %e  day of month: an optional space, 1 or 2 digits   %y  year 1969..2068, 2 digits
//   %H  hour 00..23, 2 digits                           %I  hour 01..12, 2 digits
//   %M  minute, 2 digits                                %S  whole seconds, 2 digits
//   %Q  a "." and up to 12 fraction digits, or nothing  %p  AM or PM symbol of the locale
//   %B  full month name, %b (or %h) its abbreviation    %A, %a  week-day name, checked
//   %z  zone offset: "+" or "-", HH, then MM or ":MM"   %Z  a known zone's name, or as %z
//   %F  = %Y-%m-%d     %T  = %H:%M:%S     %R  = %H:%M     %%  a "%"
//
// Names and AM/PM symbols match without regard to case. A field may be
// given more than once; the last one counts. Values are built by the
// `ParseTime<T>` instances of `Day`, `TimeOfDay`, `LocalTime`, `UTCTime` and
// `TimeZone`: missing parts default to 1970-01-01, 00:00:00 and UTC; a
// date, clock time or offset out of range, or a week day that is not the
// date's, gives no value.
//
//   using namespace platform::time;
//   auto d = parseTimeM<MaybeF, Day>(true, defaultTimeLocale(), U"%F", U" 2024-02-29 ");
//   LocalTime t = parseTimeOrError<LocalTime>(false, defaultTimeLocale(), U"%F %T", U"2024-02-29 12:30:00");
//
// Thread-safety: pure functions; locales are immutable values.
#pragma once

#include <platform/Classes.hpp>
#include <platform/Time.hpp>
#include <platform_time/export.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::time {

struct TimeLocale {
  std::vector<std::pair<std::u32string, std::u32string>> wDays;   // full name, abbreviation; Sunday first
  std::vector<std::pair<std::u32string, std::u32string>> months;  // full name, abbreviation; January first
  std::pair<std::u32string, std::u32string> amPm;
  std::u32string dateTimeFmt;
  std::u32string dateFmt;
  std::u32string timeFmt;
  std::u32string time12Fmt;
  std::vector<TimeZone> knownTimeZones;
  friend bool operator==(const TimeLocale&, const TimeLocale&) = default;
};
/// The English locale with the zones UT, GMT, EST, EDT, CST, CDT, MST, MDT, PST and PDT.
PLATFORM_TIME_API const TimeLocale& defaultTimeLocale();

/// The fields a format read: each specifier letter with its text, in order.
using TimeFields = std::vector<std::pair<char32_t, std::u32string>>;

/// Builds a value from the fields of one reading; specialised for each
/// parseable type with `static std::optional<T> buildTime(const TimeLocale&, const TimeFields&)`.
template <class T>
struct ParseTime;

template <class T>
concept IsParseTime = requires(const TimeLocale& l, const TimeFields& f) {
  { ParseTime<T>::buildTime(l, f) } -> std::same_as<std::optional<T>>;
};

#define PLATFORM_TIME_PARSE_INSTANCE(T)                                                       \
  template <>                                                                                 \
  struct PLATFORM_TIME_API ParseTime<T> {                                                     \
    static std::optional<T> buildTime(const TimeLocale& l, const TimeFields& f);              \
  };
PLATFORM_TIME_PARSE_INSTANCE(Day)
PLATFORM_TIME_PARSE_INSTANCE(TimeOfDay)
PLATFORM_TIME_PARSE_INSTANCE(LocalTime)
PLATFORM_TIME_PARSE_INSTANCE(UTCTime)
PLATFORM_TIME_PARSE_INSTANCE(TimeZone)
#undef PLATFORM_TIME_PARSE_INSTANCE

namespace detail {
/// Every reading of `format` from the start of `input`: the fields and the
/// number of characters read. A format with an unknown specifier reads nothing.
PLATFORM_TIME_API std::vector<std::pair<TimeFields, std::size_t>> readFields(bool acceptWS, const TimeLocale& l,
                                                                             std::u32string_view format,
                                                                             std::u32string_view input);
/// "parseTimeOrError: no parse of " and the input as a string literal.
[[noreturn]] PLATFORM_TIME_API void noParse(std::u32string_view input);
}  // namespace detail

/// Reads the input of each (format, input) pair in turn and builds one value
/// from all their fields; fails in M with "parseTimeM: no parse of " and the
/// inputs unless exactly one reading builds a value.
template <class M, class T>
  requires IsMonadFail<M> && IsParseTime<T>
Ap<M, T> parseTimeMultipleM(bool acceptWS, const TimeLocale& l,
                            const std::vector<std::pair<std::u32string, std::u32string>>& pairs) {
  std::vector<TimeFields> partial{TimeFields{}};
  for (const auto& [format, input] : pairs) {
    std::vector<const TimeFields*> whole;  // the readings of all the input
    auto readings = detail::readFields(acceptWS, l, format, input);
    for (const auto& [fields, used] : readings)
      if (used == input.size()) whole.push_back(&fields);
    std::vector<TimeFields> next;
    for (std::size_t i = 0; i < whole.size(); ++i) {
      for (TimeFields& before : partial) {
        // The last reading takes the fields so far over, so that one reading
        // a pair costs only its own fields.
        TimeFields all = i + 1 == whole.size() ? std::move(before) : before;
        all.insert(all.end(), whole[i]->begin(), whole[i]->end());
        next.push_back(std::move(all));
      }
    }
    partial = std::move(next);
  }
  std::vector<T> values;
  for (const TimeFields& f : partial)
    if (std::optional<T> v = ParseTime<T>::buildTime(l, f)) values.push_back(std::move(*v));
  if (values.size() == 1) return pure<M>(std::move(values.front()));
  std::string inputs;
  for (const auto& p : pairs) showStringLiteral(inputs += inputs.empty() ? "" : " ", p.second);
  return fail<M, T>((values.empty() ? "parseTimeM: no parse of " : "parseTimeM: multiple parses of ") + inputs);
}

/// `parseTimeMultipleM` of the one pair (format, input).
template <class M, class T>
  requires IsMonadFail<M> && IsParseTime<T>
Ap<M, T> parseTimeM(bool acceptWS, const TimeLocale& l, std::u32string_view format, std::u32string_view input) {
  return parseTimeMultipleM<M, T>(acceptWS, l, {{std::u32string(format), std::u32string(input)}});
}

/// The one value the input reads as; throws `platform::Error` with
/// "parseTimeOrError: no parse of " and the quoted input otherwise.
template <class T>
  requires IsParseTime<T>
T parseTimeOrError(bool acceptWS, const TimeLocale& l, std::u32string_view format, std::u32string_view input) {
  std::optional<T> v = parseTimeM<MaybeF, T>(acceptWS, l, format, input);
  if (!v) detail::noParse(input);
  return std::move(*v);
}

/// Every value read from the front of the input, with the rest of the input
/// (white space before the value allowed when `acceptWS` is set).
template <class T>
  requires IsParseTime<T>
std::vector<std::pair<T, std::u32string>> readSTime(bool acceptWS, const TimeLocale& l, std::u32string_view format,
                                                    std::u32string_view input) {
  std::vector<std::pair<T, std::u32string>> out;
  for (auto& [fields, used] : detail::readFields(acceptWS, l, format, input))
    if (std::optional<T> v = ParseTime<T>::buildTime(l, fields))
      out.emplace_back(std::move(*v), std::u32string(input.substr(used)));
  return out;
}

}  // namespace platform::time
