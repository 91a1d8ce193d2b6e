// Padded number printing.
#include <Data/Time/Calendar/Private.hpp>
#include <platform/Utf8.hpp>

namespace Data::Time::Calendar::Private {

namespace {
String standard(const auto& x) { return platform::fromUtf8(platform::show(x)); }
/// n copies of c, then s.
String prefixed(char32_t c, std::size_t n, const String& s) {
  String r(n, c);
  r.append(s);
  return r;
}
}  // namespace

// Padding only lengthens: text that already fills the width comes back whole.
String showPadded(const PadOption& pad, String s) {
  if (const Pad* p = std::get_if<Pad>(&pad)) {
    // The width is tested for being positive before the cast, because a negative one would turn
    // into a huge unsigned number.
    if (p->width > 0 && s.size() < static_cast<std::uint64_t>(p->width))
      return prefixed(p->fill, static_cast<std::size_t>(p->width) - s.size(), s);
  }
  return s;
}

String ShowPadded<platform::Integer>::showPaddedNum(const PadOption& pad, const platform::Integer& x) {
  if (std::holds_alternative<NoPad>(pad)) return standard(x);
  // The sign goes on after padding, so the width counts digits only: -5 at width 3 gives -005.
  if (x.signum() < 0) return prefixed(U'-', 1, showPaddedNum(pad, -x));
  return showPadded(pad, standard(x));
}

String ShowPadded<std::int64_t>::showPaddedNum(const PadOption& pad, std::int64_t x) {
  // INT64_MIN has no positive counterpart in 64 bits, so it must not reach the negation below.
  if (std::holds_alternative<NoPad>(pad) || x == INT64_MIN) return standard(x);
  if (x < 0) return prefixed(U'-', 1, showPaddedNum(pad, -x));
  return showPadded(pad, standard(x));
}

String show2Fixed(const platform::Pico& x) {
  // Ten seconds as a raw count, the unit compared below: 9.999999999999 gets a zero, 10 does not.
  static const platform::Integer ten(10 * platform::Pico::resolution);
  String text = platform::fromUtf8(platform::showFixed(true, x));
  return x.count() < ten ? prefixed(U'0', 1, text) : text;
}

}  // namespace Data::Time::Calendar::Private
