// rastel: two-way text formats and calendar arithmetic.
#include "tour.hpp"

// guide: begin
#include <Data/Format.hpp>
#include <Data/Time/Compat.hpp>
#include <Data/Time/Orphans.hpp>
#include <platform/Utf8.hpp>

#include <cstdio>

// Parses dates with a format string, then builds one two-way format for a pair of numbers and uses
// it to print and to parse. Failure in either parser is an empty result, not an exception; the
// tour function adds two padded number printers.
int rastelProgram() {
  // Parsing a time from text under the compatibility names: nothing on a mismatch.
  namespace C = Data::Time::Compat;
  // The spaces around the date are part of the example; 2024 is a leap year, so the day exists.
  const auto day = C::parseTime<C::Day>(platform::time::defaultTimeLocale(), U"%d %b %Y", U" 29 Feb 2024 ");
  std::printf("parsed %s, a day of week %lld; its hash %lld\n", C::showGregorian(*day).c_str(),
              static_cast<long long>(C::dayOfWeek(*day)), static_cast<long long>(platform::hash(*day)));
  std::printf("29 Feb 2023 parses? %s\n",
              C::parseTime<C::Day>(platform::time::defaultTimeLocale(), U"%d %b %Y", U"29 Feb 2023") ? "yes" : "no");
  // One description of "HH:MM", used both ways.
  using namespace Data::Format;
  using platform::Integer;
  // Two digits without a sign, clipped to 0 through 59.
  const auto two = clipFormat<Integer>({0, 59}, integerFormat<Integer>(SignOption::NoSign, 2));
  // andLeft keeps the number and drops the colon's value, so the format's value is a plain pair.
  const auto hm = andBoth(andLeft(two, literalFormat(U":")), two);
  const std::string shown = platform::toUtf8(formatShow(hm, std::pair<Integer, Integer>(9, 5)));
  const auto back = formatParseM<platform::MaybeF>(hm, U"23:59");
  // 60 lies just past the upper bound of the clip.
  const auto bad = formatParseM<platform::MaybeF>(hm, U"23:60");
  std::printf("(9,5) prints as %s; \"23:59\" reads as (%s,%s); \"23:60\" reads: %s\n", shown.c_str(),
              back->first.toString().c_str(), back->second.toString().c_str(), bad ? "yes" : "no");
  return 0;
}
// guide: end

#include <Data/Time/Calendar/Private.hpp>

void tourRastel() {
  tourHeading("rastel", "two-way text formats and calendar arithmetic", "rastel.cpp");
  rastelProgram();
  namespace P = Data::Time::Calendar::Private;
  // Pico counts units of 10^-12, so 5'500'000'000'000 is 5.5 seconds.
  std::printf("show4 -7: %s, seconds 5.5: %s\n", platform::toUtf8(P::show4(std::int64_t{-7})).c_str(),
              platform::toUtf8(P::show2Fixed(platform::Pico::fromCount(5'500'000'000'000))).c_str());
}
