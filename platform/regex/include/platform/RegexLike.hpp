// platform/RegexLike.hpp — the class interface of compiled regular
// expressions beyond their options (platform/RegexOptions.hpp):
// compilation, matching and the extraction of matched text, with the
// generic results a one-step match can give.
//
// A regex library gives, for its compiled type R with options C and E:
//   RegexOptions<R, C, E>        blank and default options, get/set the
//                                execution options of a compiled value;
//   RegexMaker<R, C, E, Source>  a compiled value from a pattern of type
//                                Source: makeRegex, makeRegexOpts (raise on a
//                                bad pattern), makeRegexM<M>, makeRegexOptsM<M>
//                                (hand the failure text to M's `fail`; M is
//                                any MonadFail tag of platform/Classes.hpp);
//   RegexLike<R, Source>         matchOnce, matchAll, matchCount, matchTest,
//                                matchAllText, matchOnceText, and the member
//                                types MatchArray and MatchTextArray;
//   RegexContext<R, Source, T>   match (a result of type T) and matchM<M>.
// Extract<Source> cuts text out of an input: before(n, s), after(n, s),
// empty(), extract((offset, length), s); counts are in the input's own
// elements and clamp as for lists. This header gives it for the six input
// kinds of the suite (character views, character sequences, strict and lazy
// bytes, strict and lazy text).
//
// Match arrays. A RegexLike instance's MatchArray runs over 0..n, element 0
// the whole match and element i group i as (offset, length), (-1, 0) for a
// group that took no part; its MatchTextArray has the same bounds, element i
// (text of element i, (offset, length)). Both offer `unsafeAt(k)`, the
// element k places after the lower bound 0, on which the generic results
// below rest.
//
// Generic results: besides a library's own RegexContext<R, S, S> (the text
// of the first whole match), every RegexLike pair gets
//   RegexContext<R, S, bool>            whether the pattern matches (matchTest);
//   RegexContext<R, S, std::int64_t>    the number of matches (matchCount);
//   RegexContext<R, S, std::vector<S>>  the texts of all whole matches, in order.
// Their matchM fails with "regex failed to match" when there is no match and
// gives the value of `match` otherwise.
//
//   template <>
//   struct platform::RegexOptions<MyRegex, MyComp, MyExec> {
//     static MyComp blankCompOpt();
//     static MyExec blankExecOpt();
//     static MyComp defaultCompOpt();
//     static MyExec defaultExecOpt();
//     static MyRegex setExecOpts(const MyExec&, const MyRegex&);  // a new value; the argument stays
//     static MyExec getExecOpts(const MyRegex&);
//   };
//   bool yes = platform::RegexContext<MyRegex, Text, bool>::match(r, text);
//
// Thread-safety: the interface holds no state; instances give constants and
// pure functions, callable from any thread.
#pragma once

#include <platform/ByteString.hpp>
#include <platform/Classes.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>
#include <platform/RegexOptions.hpp>
#include <platform/Seq.hpp>
#include <platform/Text.hpp>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// ---- extraction of matched text ------------------------------------------------------

/// (offset, length) of a match or group, in the input's own elements.
using MatchSpan = std::pair<std::int64_t, std::int64_t>;

template <class Source>
struct Extract;  // before, after, empty; extract from ExtractDefaults

/// `extract` from the instance's own before and after: the first `length`
/// elements after the first `offset` (empty when length <= 0).
template <class Source>
struct ExtractDefaults {
  static Source extract(const MatchSpan& m, const Source& s) {
    if (m.second <= 0) return Extract<Source>::empty();
    return Extract<Source>::before(m.second, Extract<Source>::after(m.first, s));
  }
};

template <>
struct Extract<std::u32string_view> : ExtractDefaults<std::u32string_view> {
  static std::u32string_view before(std::int64_t n, std::u32string_view s) noexcept {
    return s.substr(0, n <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), s.size()));
  }
  static std::u32string_view after(std::int64_t n, std::u32string_view s) noexcept {
    return s.substr(n <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(n), s.size()));
  }
  static std::u32string_view empty() noexcept { return {}; }
};
template <>
struct Extract<Seq<char32_t>> : ExtractDefaults<Seq<char32_t>> {
  static Seq<char32_t> before(std::int64_t n, const Seq<char32_t>& s) { return seq::take(n, s); }
  static Seq<char32_t> after(std::int64_t n, const Seq<char32_t>& s) { return seq::drop(n, s); }
  static Seq<char32_t> empty() { return {}; }
};
template <>
struct Extract<ByteString> : ExtractDefaults<ByteString> {
  static ByteString before(std::int64_t n, const ByteString& s) { return s.take(n); }
  static ByteString after(std::int64_t n, const ByteString& s) { return s.drop(n); }
  static ByteString empty() { return {}; }
};
template <>
struct Extract<LazyByteString> : ExtractDefaults<LazyByteString> {
  static LazyByteString before(std::int64_t n, const LazyByteString& s) { return s.take(n); }
  static LazyByteString after(std::int64_t n, const LazyByteString& s) { return s.drop(n); }
  static LazyByteString empty() { return {}; }
};
template <>
struct Extract<Text> : ExtractDefaults<Text> {
  static Text before(std::int64_t n, const Text& s) { return s.take(n); }
  static Text after(std::int64_t n, const Text& s) { return s.drop(n); }
  static Text empty() { return {}; }
};
template <>
struct Extract<LazyText> : ExtractDefaults<LazyText> {
  static LazyText before(std::int64_t n, const LazyText& s) { return s.take(n); }
  static LazyText after(std::int64_t n, const LazyText& s) { return s.drop(n); }
  static LazyText empty() { return {}; }
};

template <class Source>
concept HasExtract = requires(const Source& s, const MatchSpan& m) {
  { Extract<Source>::before(std::int64_t{0}, s) } -> std::convertible_to<Source>;
  { Extract<Source>::after(std::int64_t{0}, s) } -> std::convertible_to<Source>;
  { Extract<Source>::empty() } -> std::convertible_to<Source>;
  { Extract<Source>::extract(m, s) } -> std::convertible_to<Source>;
};

// ---- compilation, matching, results ----------------------------------------------------

/// The text that matchM hands to `fail` when nothing matches.
inline constexpr std::string_view regexFailedText = "regex failed to match";

template <class Regex, class CompOpt, class ExecOpt, class Source>
struct RegexMaker;  // makeRegex, makeRegexOpts, makeRegexM<M>, makeRegexOptsM<M>

template <class Regex, class Source>
struct RegexLike;  // MatchArray, MatchTextArray; the six match methods

template <class Regex, class Source, class Target>
struct RegexContext;  // match, matchM<M>

template <class Regex, class CompOpt, class ExecOpt, class Source>
concept IsRegexMaker =
    HasRegexOptions<Regex, CompOpt, ExecOpt> && requires(const Source& p, const CompOpt& c, const ExecOpt& e) {
      { RegexMaker<Regex, CompOpt, ExecOpt, Source>::makeRegex(p) } -> std::same_as<Regex>;
      { RegexMaker<Regex, CompOpt, ExecOpt, Source>::makeRegexOpts(c, e, p) } -> std::same_as<Regex>;
      { RegexMaker<Regex, CompOpt, ExecOpt, Source>::template makeRegexM<MaybeF>(p) } -> std::same_as<std::optional<Regex>>;
    };

template <class Regex, class Source>
concept IsRegexLike = HasExtract<Source> && requires(const Regex& r, const Source& s) {
  typename RegexLike<Regex, Source>::MatchArray;
  typename RegexLike<Regex, Source>::MatchTextArray;
  { RegexLike<Regex, Source>::matchOnce(r, s) } -> std::same_as<std::optional<typename RegexLike<Regex, Source>::MatchArray>>;
  { RegexLike<Regex, Source>::matchAll(r, s) } -> std::same_as<std::vector<typename RegexLike<Regex, Source>::MatchArray>>;
  { RegexLike<Regex, Source>::matchCount(r, s) } -> std::same_as<std::int64_t>;
  { RegexLike<Regex, Source>::matchTest(r, s) } -> std::same_as<bool>;
  { RegexLike<Regex, Source>::matchAllText(r, s) } -> std::same_as<std::vector<typename RegexLike<Regex, Source>::MatchTextArray>>;
  RegexLike<Regex, Source>::matchOnceText(r, s);
};

template <class Regex, class Source, class Target>
concept IsRegexContext = requires(const Regex& r, const Source& s) {
  { RegexContext<Regex, Source, Target>::match(r, s) } -> std::same_as<Target>;
  { RegexContext<Regex, Source, Target>::template matchM<MaybeF>(r, s) } -> std::same_as<std::optional<Target>>;
};

namespace detail {
/// matchM of a generic result: `value` when `found`, else M's failure.
template <class M, class T>
Ap<M, T> regexResult(bool found, T value) {
  if (!found) return MonadFail<M>::template fail<T>(std::string(regexFailedText));
  return Applicative<M>::pure(std::move(value));
}
}  // namespace detail

/// Whether the pattern matches.
template <class Regex, class Source>
  requires IsRegexLike<Regex, Source>
struct RegexContext<Regex, Source, bool> {
  static bool match(const Regex& r, const Source& s) { return RegexLike<Regex, Source>::matchTest(r, s); }
  template <class M>
    requires IsMonadFail<M>
  static Ap<M, bool> matchM(const Regex& r, const Source& s) {
    const bool found = match(r, s);
    return detail::regexResult<M>(found, found);
  }
};

/// The number of non-overlapping matches.
template <class Regex, class Source>
  requires IsRegexLike<Regex, Source>
struct RegexContext<Regex, Source, std::int64_t> {
  static std::int64_t match(const Regex& r, const Source& s) { return RegexLike<Regex, Source>::matchCount(r, s); }
  template <class M>
    requires IsMonadFail<M>
  static Ap<M, std::int64_t> matchM(const Regex& r, const Source& s) {
    const std::int64_t n = match(r, s);
    return detail::regexResult<M>(n > 0, n);
  }
};

/// The texts of every whole match, in order.
template <class Regex, class Source>
  requires IsRegexLike<Regex, Source>
struct RegexContext<Regex, Source, std::vector<Source>> {
  static std::vector<Source> match(const Regex& r, const Source& s) {
    std::vector<Source> out;
    for (const auto& m : RegexLike<Regex, Source>::matchAllText(r, s)) out.push_back(m.unsafeAt(0).first);
    return out;
  }
  template <class M>
    requires IsMonadFail<M>
  static Ap<M, std::vector<Source>> matchM(const Regex& r, const Source& s) {
    std::vector<Source> texts = match(r, s);
    const bool found = !texts.empty();
    return detail::regexResult<M>(found, std::move(texts));
  }
};

}  // namespace platform
