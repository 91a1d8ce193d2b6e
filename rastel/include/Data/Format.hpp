// Data/Format.hpp — two-way text formats described once.
//
// A `Format<T>` holds both directions of a textual form of T: a printer
// (`formatShowM`: a value to its text, or nothing when the value has no text
// in this form) and an all-results reader (`formatReadP`). Small formats
// combine into larger ones: sequencing (`andBoth`, `andRight`, `andLeft`),
// alternatives (`orEither`), mapping through inverse functions (`isoMap`) or
// partial ones (`mapMFormat`), filters, ranges, literal texts, tables, special
// cases, signs and decimal numbers.
//
//   using namespace Data::Format;
//   using platform::Integer;
//   auto twoDigits = integerFormat<Integer>(SignOption::NoSign, 2);
//   auto hm = andBoth(andLeft(twoDigits, literalFormat(U":")), twoDigits);   // "HH:MM"
//   formatShow(hm, std::pair<Integer, Integer>(7, 5));                       // U"07:05"
//   formatParseM<platform::MaybeF>(hm, U"07:05");                            // (7, 5)
//   formatParseM<platform::MaybeF>(hm, U"7:05");                             // nothing
//
// Runners. `formatShow` prints or throws `platform::Error` with "formatShow:
// bad value". `formatParseM<M>` reads the whole input and succeeds in the
// caller's failure-capable computation type M (any `MonadFail` tag) only
// when exactly one reading uses it all; otherwise it fails with "no parse of "
// or "multiple parses of " followed by the input as a string literal.
//
// Values are read on demand. A number's digits are turned into the target
// type by its standard reader only when the value is used, so a reading
// whose digits the type cannot take (a fraction read into an integer type)
// still counts as a reading; `formatParseM` uses the one value it returns,
// so it throws the reader's `platform::Error` ("Prelude.read: no parse")
// for such an input. Runs of digits (without a digit count, and after a
// decimal separator) hold at least one digit.
//
// Work bounds. Readers give every reading, and unbounded digit runs in
// sequence have many (two runs over n digits read in about n²/2 ways); a
// filter, range or partial map over an unbounded run computes the value of
// each of its readings (a run of n digits: about n²/2 digits read).
// Inside `formatParseM` and `parseReader` the work of this module's readers,
// the values they compute included, is bounded by a budget proportional to
// the input length; past it the runner fails in M with "parse work limit
// exceeded for " and the quoted input.
//
// Thread-safety: formats are immutable and freely shared; printing and
// reading are safe from any number of threads when the functions given to
// the combinators are.
#pragma once

#include <Data/Format/Classes.hpp>
#include <platform/Classes.hpp>
#include <platform/Error.hpp>
#include <platform/Lazy.hpp>
#include <platform/Read.hpp>
#include <platform/ReadP.hpp>
#include <platform/detail/CountedFn.hpp>
#include <platform/Show.hpp>
#include <platform/Values.hpp>
#include <rastel/export.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Format {

using String = std::u32string;
using platform::Either;
using platform::Lazy;
using platform::ReadP;
using platform::ReadPResults;
using platform::Unit;

// ---- the work budget and other out-of-line pieces ---------------------------------

namespace detail {

/// Thrown by `spend` when the running parse has used up its budget; caught
/// by the runners.
class RASTEL_API WorkLimit : public std::exception {
 public:
  ~WorkLimit() override;
  const char* what() const noexcept override;
};

/// The budget of the parse running on this thread, for its lifetime:
/// proportional to the input length. Budgets nest.
class RASTEL_API ParseBudget {
 public:
  explicit ParseBudget(std::size_t inputLength);
  ~ParseBudget();
  ParseBudget(const ParseBudget&) = delete;
  ParseBudget& operator=(const ParseBudget&) = delete;

 private:
  std::size_t left_;
  ParseBudget* outer_;
  friend RASTEL_API void spend(std::size_t units);
};
/// Charges the running parse `units` of work (nothing outside a runner).
RASTEL_API void spend(std::size_t units);

/// The digits of one number reading: the sign, the integer digits and the
/// fraction digits (with a recorded point) as slices of shared runs.
struct NumberText {
  bool negative = false;
  std::shared_ptr<const String> digits;
  std::size_t digitCount = 0;
  std::shared_ptr<const String> fraction;  // null: no fraction
  std::size_t fractionCount = 0;
  /// The text handed to the target type's reader: digits, then "." and the fraction.
  RASTEL_API String text() const;
};
RASTEL_API ReadP<NumberText> numberReader(int sign, std::optional<std::int64_t> digitCount, bool decimals);
RASTEL_API std::optional<String> showNumberText(int sign, std::optional<std::int64_t> digitCount,
                                                std::string_view standardText);
[[noreturn]] RASTEL_API void badValue();
RASTEL_API std::string quoted(const char* prefix, std::u32string_view input);
RASTEL_API ReadP<Lazy<Unit>> literalReader(String s);

/// Orders results by position, keeping ties in order.
template <class A>
void byPosition(ReadPResults<A>& rs) {
  platform::detail::byPosition(rs);
}

}  // namespace detail

// ---- the descriptor --------------------------------------------------------------

/// Marks a reader whose readings' values are computed when used.
struct OnUse {};
inline constexpr OnUse onUse{};

template <class T>
class Format {
 public:
  using Printer = std::function<std::optional<String>(const T&)>;
  /// The reader behind `formatReadP`: each reading's value is computed when used.
  using LazyReader = ReadP<Lazy<T>>;

  /// `MkFormat`: a printer and a reader.
  Format(Printer show, ReadP<T> read)
      : show_(shared(std::move(show))),
        read_(platform::Functor<platform::ReadPF>::fmap([](const T& v) { return Lazy<T>(v); }, read)) {}
  /// A printer and a reader whose values are computed when used.
  Format(Printer show, LazyReader read, OnUse) : show_(shared(std::move(show))), read_(std::move(read)) {}

  const Printer& formatShowM() const noexcept { return show_; }
  /// The readings with their values computed: a reading whose value cannot
  /// be made (digits the type's reader rejects) throws when the reader runs.
  ReadP<T> formatReadP() const {
    return platform::Functor<platform::ReadPF>::fmap([](const Lazy<T>& v) { return v.force(); }, read_);
  }
  const LazyReader& lazyReader() const noexcept { return read_; }

 private:
  /// The printer held so that copies share one callable: a combinator keeps
  /// a copy of each part's printer, and a copy must not clone the whole
  /// chain of printers below it.
  using SharedPrinter = platform::detail::CountedFn<std::optional<String>(const T&)>;
  static Printer shared(Printer show) {
    if (!show || show.template target<SharedPrinter>()) return show;
    return Printer(SharedPrinter(std::move(show)));
  }

  Printer show_;
  LazyReader read_;
};

template <class T>
Format<T> MkFormat(typename Format<T>::Printer show, ReadP<T> read) {
  return Format<T>(std::move(show), std::move(read));
}
/// The printer of a descriptor.
template <class T>
const typename Format<T>::Printer& formatShowM(const Format<T>& f) {
  return f.formatShowM();
}
/// The reader of a descriptor.
template <class T>
ReadP<T> formatReadP(const Format<T>& f) {
  return f.formatReadP();
}

struct FormatF {
  template <class A>
  using ap = Format<A>;
};

enum class SignOption { NoSign, NegSign, PosNegSign };

// ---- runners -------------------------------------------------------------------

/// The text of a value; throws `platform::Error` "formatShow: bad value" when it has none.
template <class T>
String formatShow(const Format<T>& f, const T& value) {
  std::optional<String> s = f.formatShowM()(value);
  if (!s) detail::badValue();
  return std::move(*s);
}

namespace detail {
template <class M, class T>
platform::Ap<M, T> parseLazy(const ReadP<Lazy<T>>& reader, std::u32string_view input) {
  ReadPResults<Lazy<T>> results;
  {
    ParseBudget budget(input.size());
    try {
      results = reader.parse(input, 0);
    } catch (const WorkLimit&) {
      return platform::fail<M, T>(quoted("parse work limit exceeded for ", input));
    }
  }
  const Lazy<T>* found = nullptr;
  std::size_t complete = 0;
  for (const auto& [v, at] : results)
    if (at == input.size() && complete++ == 0) found = &v;
  if (complete == 0) return platform::fail<M, T>(quoted("no parse of ", input));
  if (complete > 1) return platform::fail<M, T>(quoted("multiple parses of ", input));
  return platform::pure<M>(found->force());
}
}  // namespace detail

/// The one reading of the whole input by `reader`, in M.
template <class M, class T>
  requires platform::IsMonadFail<M>
platform::Ap<M, T> parseReader(const ReadP<T>& reader, std::u32string_view input) {
  return detail::parseLazy<M, T>(
      platform::Functor<platform::ReadPF>::fmap([](const T& v) { return Lazy<T>(v); }, reader), input);
}

/// The one reading of the whole input by the descriptor, in M.
template <class M, class T>
  requires platform::IsMonadFail<M>
platform::Ap<M, T> formatParseM(const Format<T>& f, std::u32string_view input) {
  return detail::parseLazy<M, T>(f.lazyReader(), input);
}

// ---- the class instances ----------------------------------------------------------

namespace detail {
template <class B, class A, class Fn>
ReadP<Lazy<B>> mapReadings(const ReadP<Lazy<A>>& r, Fn f) {
  return ReadP<Lazy<B>>([r, f = std::move(f)](std::u32string_view t, std::size_t pos) {
    ReadPResults<Lazy<B>> out;
    for (auto& [a, at] : r.parse(t, pos)) {
      spend(1);
      out.emplace_back(Lazy<B>::defer([f, a] { return f(a.force()); }), at);
    }
    return out;
  });
}
/// A then B on the rest; `join` makes the value of each pair of readings.
template <class C, class A, class B, class Join>
ReadP<Lazy<C>> sequence(const ReadP<Lazy<A>>& ra, const ReadP<Lazy<B>>& rb, Join join) {
  return ReadP<Lazy<C>>([ra, rb, join](std::u32string_view t, std::size_t pos) {
    ReadPResults<Lazy<C>> out;
    for (auto& [a, at] : ra.parse(t, pos)) {
      spend(1);
      for (auto& [b, end] : rb.parse(t, at)) {
        spend(1);
        out.emplace_back(join(a, b), end);
      }
    }
    byPosition(out);
    return out;
  });
}
}  // namespace detail

}  // namespace Data::Format

namespace platform {
template <class A>
struct TyConOf<Data::Format::Format<A>> {
  using type = Data::Format::FormatF;
  using arg = A;
};
}  // namespace platform

namespace Data::Format {

template <>
struct IsoVariant<FormatF> {
  template <class AB, class BA, class A, class B = std::decay_t<std::invoke_result_t<AB&, const A&>>>
  static Format<B> isoMap(AB ab, BA ba, const Format<A>& fa) {
    auto show = fa.formatShowM();
    return Format<B>([show, ba](const B& b) { return show(ba(b)); },
                     detail::mapReadings<B>(fa.lazyReader(), std::move(ab)), onUse);
  }
};

template <>
struct Productish<FormatF> {
  static Format<Unit> pUnit() {
    return Format<Unit>([](const Unit&) { return std::optional<String>(String()); },
                        platform::pure<platform::ReadPF>(Lazy<Unit>(platform::unit)), onUse);
  }
  template <class A, class B>
  static Format<std::pair<A, B>> andBoth(const Format<A>& fa, const Format<B>& fb) {
    auto sa = fa.formatShowM();
    auto sb = fb.formatShowM();
    return Format<std::pair<A, B>>(
        [sa, sb](const std::pair<A, B>& p) -> std::optional<String> {
          std::optional<String> a = sa(p.first);
          if (!a) return std::nullopt;
          std::optional<String> b = sb(p.second);
          if (!b) return std::nullopt;
          return *a + *b;
        },
        detail::sequence<std::pair<A, B>>(fa.lazyReader(), fb.lazyReader(),
                                          [](const Lazy<A>& a, const Lazy<B>& b) {
                                            return Lazy<std::pair<A, B>>::defer(
                                                [a, b] { return std::pair<A, B>(a.force(), b.force()); });
                                          }),
        onUse);
  }
  template <class B>
  static Format<B> andRight(const Format<Unit>& fu, const Format<B>& fb) {
    auto unitText = Lazy<std::optional<String>>::defer([su = fu.formatShowM()] { return su(platform::unit); });
    auto sb = fb.formatShowM();
    return Format<B>(
        [unitText, sb](const B& b) -> std::optional<String> {
          const std::optional<String>& u = unitText.force();
          if (!u) return std::nullopt;
          std::optional<String> t = sb(b);
          if (!t) return std::nullopt;
          return *u + *t;
        },
        detail::sequence<B>(fu.lazyReader(), fb.lazyReader(), [](const Lazy<Unit>&, const Lazy<B>& b) { return b; }),
        onUse);
  }
  template <class A>
  static Format<A> andLeft(const Format<A>& fa, const Format<Unit>& fu) {
    auto unitText = Lazy<std::optional<String>>::defer([su = fu.formatShowM()] { return su(platform::unit); });
    auto sa = fa.formatShowM();
    return Format<A>(
        [unitText, sa](const A& a) -> std::optional<String> {
          std::optional<String> t = sa(a);
          if (!t) return std::nullopt;
          const std::optional<String>& u = unitText.force();
          if (!u) return std::nullopt;
          return *t + *u;
        },
        detail::sequence<A>(fa.lazyReader(), fu.lazyReader(), [](const Lazy<A>& a, const Lazy<Unit>&) { return a; }),
        onUse);
  }
};

template <>
struct Summish<FormatF> {
  static Format<Void> pVoid() {
    return Format<Void>([](const Void&) { return std::optional<String>(); },
                        platform::readp::pfail<Lazy<Void>>(), onUse);
  }
  template <class A, class B>
  static Format<Either<A, B>> orEither(const Format<A>& fa, const Format<B>& fb) {
    auto sa = fa.formatShowM();
    auto sb = fb.formatShowM();
    auto left = detail::mapReadings<Either<A, B>>(fa.lazyReader(),
                                                  [](const A& a) { return Either<A, B>(platform::Left(a)); });
    auto right = detail::mapReadings<Either<A, B>>(fb.lazyReader(),
                                                   [](const B& b) { return Either<A, B>(platform::Right(b)); });
    return Format<Either<A, B>>(
        [sa, sb](const Either<A, B>& e) { return e.isLeft() ? sa(e.left()) : sb(e.right()); },
        platform::alt(left, right), onUse);
  }
};

// ---- descriptor builders -----------------------------------------------------------

/// The text s for the unit value; reads exactly s.
RASTEL_API Format<Unit> literalFormat(String s);

/// Prints s for v (and D's text otherwise); reads as D does.
template <class A>
Format<A> specialCaseShowFormat(std::pair<A, String> vs, const Format<A>& d) {
  auto show = d.formatShowM();
  return Format<A>([vs, show](const A& x) { return vs.first == x ? std::optional<String>(vs.second) : show(x); },
                   d.lazyReader(), onUse);
}

/// Prints s for v; reads s as v, and whatever D reads.
template <class A>
Format<A> specialCaseFormat(std::pair<A, String> vs, const Format<A>& d) {
  Format<A> shown = specialCaseShowFormat(vs, d);
  auto special = detail::mapReadings<A>(detail::literalReader(vs.second), [v = vs.first](const Unit&) { return v; });
  return Format<A>(shown.formatShowM(), platform::alt(special, d.lazyReader()), onUse);
}

/// v prints as the empty text, and the empty text reads as v.
template <class A>
Format<A> optionalFormat(A v, const Format<A>& d) {
  return specialCaseFormat(std::pair<A, String>(std::move(v), String()), d);
}

/// A table: prints the text of the first pair holding the value; reads the
/// first pair (in table order) whose text starts the input, and no other.
template <class A>
Format<A> casesFormat(std::vector<std::pair<A, String>> table) {
  auto shared = std::make_shared<const std::vector<std::pair<A, String>>>(std::move(table));
  return Format<A>(
      [shared](const A& x) -> std::optional<String> {
        for (const auto& [v, s] : *shared)
          if (v == x) return s;
        return std::nullopt;
      },
      ReadP<Lazy<A>>([shared](std::u32string_view t, std::size_t pos) {
        ReadPResults<Lazy<A>> out;
        for (const auto& [v, s] : *shared) {
          detail::spend(1 + s.size());
          if (t.substr(pos).substr(0, s.size()) == s) {
            out.emplace_back(Lazy<A>(v), pos + s.size());
            break;
          }
        }
        return out;
      }),
      onUse);
}

/// Number types of the sign and number descriptors: built from a machine
/// integer (`fromInteger`), negated, compared.
template <class A>
concept FormatNum = requires(const A& x) {
  A(std::int64_t{1});
  { -x } -> std::convertible_to<A>;
  { x == x } -> std::convertible_to<bool>;
};

/// "+" for 1 and 0, "-" for -1; reads "+" as 1 and "-" as -1.
template <class A>
  requires FormatNum<A>
Format<A> mandatorySignFormat() {
  const A one(std::int64_t{1});
  return casesFormat<A>({{one, U"+"}, {A(std::int64_t{0}), U"+"}, {A(-one), U"-"}});
}

/// The empty text for 1 and 0, "-" for -1; reads "+" as 1, "-" as -1 and
/// nothing as 1.
template <class A>
  requires FormatNum<A>
Format<A> optionalSignFormat() {
  const A one(std::int64_t{1});
  const A minus(-one);
  Format<A> printer = casesFormat<A>({{one, U""}, {one, U"+"}, {A(std::int64_t{0}), U""}, {minus, U"-"}});
  Format<A> reader = casesFormat<A>({{one, U"+"}, {minus, U"-"}, {one, U""}});
  return Format<A>(printer.formatShowM(), reader.lazyReader(), onUse);
}

/// Trailing "0" characters removed, then a lone "."; "" and "." give "".
RASTEL_API String trimTrailing(String s);

/// The text of a number under a sign option and an optional digit count:
/// nothing for a negative number under `NoSign`.
template <class A>
  requires platform::Showable<A>
std::optional<String> showNumber(SignOption sign, std::optional<std::int64_t> digits, const A& x) {
  return detail::showNumberText(static_cast<int>(sign), digits, platform::show(x));
}

namespace detail {
/// The negation of a reading: a machine integer wraps (the negation of the
/// smallest one is itself), as the target type's own arithmetic does.
template <class A>
A negated(const A& v) {
  if constexpr (std::is_integral_v<A> && std::is_signed_v<A>)
    return static_cast<A>(std::make_unsigned_t<A>{0} - static_cast<std::make_unsigned_t<A>>(v));
  else
    return A(-v);
}

template <class A>
Format<A> numberFormat(SignOption sign, std::optional<std::int64_t> digits, bool decimals) {
  auto texts = numberReader(static_cast<int>(sign), digits, decimals);
  return Format<A>([sign, digits](const A& x) { return showNumber(sign, digits, x); },
                   ReadP<Lazy<A>>([texts](std::u32string_view t, std::size_t pos) {
                     ReadPResults<Lazy<A>> out;
                     for (auto& [n, at] : texts.parse(t, pos))
                       out.emplace_back(Lazy<A>::defer([n = std::move(n)] {
                                          // Reading the digits costs their count: a filter that
                                          // looks at each of the n readings of a run of n digits
                                          // inside a runner spends about n^2/2 and meets the budget.
                                          spend(1 + n.digitCount + n.fractionCount);
                                          A v = platform::read<A>(std::u32string_view(n.text()));
                                          return n.negative ? negated(v) : v;
                                        }),
                                        at);
                     return out;
                   }),
                   onUse);
}
}  // namespace detail

namespace detail {
// Compiled once, in the library.
extern template RASTEL_API Format<std::int64_t> numberFormat<std::int64_t>(SignOption, std::optional<std::int64_t>,
                                                                          bool);
extern template RASTEL_API Format<platform::Integer> numberFormat<platform::Integer>(SignOption,
                                                                                    std::optional<std::int64_t>, bool);
}  // namespace detail

/// Integers: the sign as the option says, then exactly `digits` digits, or
/// a run of digits when no count is given. Prints with `showNumber`.
template <class A>
  requires FormatNum<A> && platform::Showable<A> && platform::Readable<A>
Format<A> integerFormat(SignOption sign, std::optional<std::int64_t> digits) {
  return detail::numberFormat<A>(sign, digits, false);
}

/// As `integerFormat`, then optionally a "." or "," and a run of digits
/// (read as a decimal point).
template <class A>
  requires FormatNum<A> && platform::Showable<A> && platform::Readable<A>
Format<A> decimalFormat(SignOption sign, std::optional<std::int64_t> digits) {
  return detail::numberFormat<A>(sign, digits, true);
}

/// Through partial functions: printing needs `bma`, each reading passes `amb`.
template <class AMB, class BMA, class A,
          class B = typename std::decay_t<std::invoke_result_t<AMB&, const A&>>::value_type>
Format<B> mapMFormat(AMB amb, BMA bma, const Format<A>& d) {
  auto show = d.formatShowM();
  auto r = d.lazyReader();
  return Format<B>(
      [show, bma](const B& b) -> std::optional<String> {
        std::optional<A> a = bma(b);
        if (!a) return std::nullopt;
        return show(*a);
      },
      ReadP<Lazy<B>>([r, amb](std::u32string_view t, std::size_t pos) {
        ReadPResults<Lazy<B>> out;
        for (auto& [a, at] : r.parse(t, pos)) {
          detail::spend(1);
          if (std::optional<B> b = amb(a.force())) out.emplace_back(Lazy<B>(std::move(*b)), at);
        }
        return out;
      }),
      onUse);
}

/// Only the values that pass the test print and read.
template <class P, class A>
Format<A> filterFormat(P test, const Format<A>& d) {
  auto show = d.formatShowM();
  auto r = d.lazyReader();
  return Format<A>([show, test](const A& x) { return test(x) ? show(x) : std::nullopt; },
                   ReadP<Lazy<A>>([r, test](std::u32string_view t, std::size_t pos) {
                     ReadPResults<Lazy<A>> out;
                     for (auto& [a, at] : r.parse(t, pos)) {
                       detail::spend(1);
                       if (test(a.force())) out.emplace_back(a, at);
                     }
                     return out;
                   }),
                   onUse);
}

/// Only the values from low to high (both included) print and read.
template <class A>
Format<A> clipFormat(std::pair<A, A> range, const Format<A>& d) {
  return filterFormat([range](const A& x) { return !(x < range.first) && !(range.second < x); }, d);
}

// ---- the class methods as free functions -------------------------------------------

template <class AB, class BA, class FA>
  requires IsIsoVariant<platform::TyCon<FA>>
auto isoMap(AB ab, BA ba, const FA& fa) {
  return IsoVariant<platform::TyCon<FA>>::isoMap(std::move(ab), std::move(ba), fa);
}
template <class F>
  requires IsProductish<F>
auto pUnit() {
  return Productish<F>::pUnit();
}
/// `<**>`.
template <class FA, class FB>
  requires IsProductish<platform::TyCon<FA>>
auto andBoth(const FA& fa, const FB& fb) {
  return Productish<platform::TyCon<FA>>::andBoth(fa, fb);
}
/// `**>`.
template <class FU, class FB>
  requires IsProductish<platform::TyCon<FU>>
auto andRight(const FU& fu, const FB& fb) {
  return Productish<platform::TyCon<FU>>::andRight(fu, fb);
}
/// `<**`.
template <class FA, class FU>
  requires IsProductish<platform::TyCon<FA>>
auto andLeft(const FA& fa, const FU& fu) {
  return Productish<platform::TyCon<FA>>::andLeft(fa, fu);
}
template <class F>
  requires IsSummish<F>
auto pVoid() {
  return Summish<F>::pVoid();
}
/// `<++>`.
template <class FA, class FB>
  requires IsSummish<platform::TyCon<FA>>
auto orEither(const FA& fa, const FB& fb) {
  return Summish<platform::TyCon<FA>>::orEither(fa, fb);
}
/// An enumeration's form from a machine integer's: `toEnum` forward, `fromEnum` back.
template <class E, class FI>
  requires std::is_enum_v<E> && IsIsoVariant<platform::TyCon<FI>>
auto enumMap(const FI& fi) {
  return isoMap([](const std::int64_t& i) { return static_cast<E>(i); },
                [](const E& e) { return static_cast<std::int64_t>(e); }, fi);
}

}  // namespace Data::Format
