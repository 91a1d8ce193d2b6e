// Data/Time/Format/Compat.hpp — time locales and parsing, with the three
// parsers of the older argument shape (locale, format text, input text).
//
//   using namespace Data::Time::Format::Compat;
//   std::optional<Day> d = parseTime<Day>(defaultTimeLocale(), U"%F", U" 2024-02-29 ");
//   Day e = readTime<Day>(defaultTimeLocale(), U"%F", U"2024-02-29");   // throws on bad input
//   readsTime<Day>(defaultTimeLocale(), U"%F")(U"2024-02-29 rest");     // {(day, U"rest")}
//
// All three accept white space around the input (the calendar library's
// flag for it is always set). `T` is any type the library's `ParseTime`
// builds: Day, TimeOfDay, LocalTime, UTCTime, TimeZone.
// Thread-safety: pure functions.
#pragma once

#include <platform/TimeFormat.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Data::Time::Format::Compat {

using platform::time::defaultTimeLocale;
using platform::time::IsParseTime;
using platform::time::ParseTime;
using platform::time::parseTimeM;
using platform::time::parseTimeMultipleM;
using platform::time::parseTimeOrError;
using platform::time::readSTime;
using platform::time::TimeLocale;

/// The value, or nothing when the input does not parse.
template <class T>
  requires IsParseTime<T>
std::optional<T> parseTime(const TimeLocale& l, std::u32string_view format, std::u32string_view input) {
  return parseTimeMultipleM<platform::MaybeF, T>(true, l, {{std::u32string(format), std::u32string(input)}});
}

/// The value; throws the library's `platform::Error` when the input does not parse.
template <class T>
  requires IsParseTime<T>
T readTime(const TimeLocale& l, std::u32string_view format, std::u32string_view input) {
  return parseTimeOrError<T>(true, l, format, input);
}

/// A reads-style parser: the values read from the front of an input, each
/// with the rest of the input.
template <class T>
  requires IsParseTime<T>
std::function<std::vector<std::pair<T, std::u32string>>(std::u32string_view)> readsTime(const TimeLocale& l,
                                                                                           std::u32string_view format) {
  return [l, f = std::u32string(format)](std::u32string_view input) { return readSTime<T>(true, l, f, input); };
}

}  // namespace Data::Time::Format::Compat
