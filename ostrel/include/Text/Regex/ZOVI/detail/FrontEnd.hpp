// Text/Regex/ZOVI/detail/FrontEnd.hpp — what the six front ends share: the
// result types, the operations of one front end (declared here, compiled
// once per input kind in the library) and the class-interface instances
// that forward to them. Include a front end's own header instead
// (Text/Regex/ZOVI/String.hpp, ...).
//
// Ownership: a result's texts share the input's storage (buffers, text
// arrays, chunks and sequence nodes are reference counted); those of a
// character view point into characters the caller owns and keeps alive.
// Thread-safety: every operation is pure; a Regex and every result may be
// shared between threads.
#pragma once

#include <Text/Regex/ZOVI/Common.hpp>
#include <Text/Regex/ZOVI/RirIZO/MatchList.hpp>
#include <ostrel/export.hpp>
#include <platform/Error.hpp>
#include <platform/RegexLike.hpp>
#include <platform/Values.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Text::Regex::ZOVI {

using Common::CompOption;
using Common::ExecOption;
using Common::Regex;
using RirIZO::MatchArray;

/// What `makeRegex` and `makeRegexOpts` of every front end raise for a
/// pattern they cannot compile: one that does not parse, or one past one of
/// the compiler's size limits. `reason()` is the text `makeRegexM` hands to
/// `fail` for the same pattern (the parser's positioned message, or the
/// compiler's refusal). `text()` is the front end's fixed text: "makeRegexOpts
/// failed" for the byte, text and sequence front ends, with `what()` giving
/// "makeRegexOpts failed: " and the reason; for character strings "Explict
/// error in module Text.Regex.ZOVI.String : Text.Regex.ZOVI.String died: "
/// and the reason, which `what()` gives too. Catch it as a platform::Error or
/// as itself.
class OSTREL_API MakeRegexError : public platform::Error {
 public:
  /// "makeRegexOpts failed", keeping `reason`.
  explicit MakeRegexError(std::string reason);
  /// The error of text `text` (which holds the reason already), keeping `reason`.
  MakeRegexError(std::string text, std::string reason);
  ~MakeRegexError() override;  // key function, in the library
  const std::string& reason() const noexcept { return reason_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::string reason_;
  std::string what_;
};

/// Element i: (text of group i, (offset, length)); the bounds of its match array.
template <class S>
using MatchTextArray = Data::Array::Base::Array<std::int64_t, std::pair<S, std::pair<std::int64_t, std::int64_t>>>;
/// matchOnceText: (text before, the match's texts, text after).
template <class S>
using MatchOnceText = std::tuple<S, MatchTextArray<S>, S>;
/// regexec: (text before, whole match, text after, texts of groups 1..n).
template <class S>
using Regexec = std::tuple<S, S, S, std::vector<S>>;

namespace detail {

/// How an input kind is passed: character views by value, the rest by reference.
template <class S>
using Arg = std::conditional_t<std::is_same_v<S, std::u32string_view>, S, const S&>;

/// The operations of the front end for input kind S. Every member is
/// compiled in the library, once per input kind.
template <class S>
struct OSTREL_API FrontEnd {
  static platform::Either<std::string, Regex> compile(const CompOption& c, const ExecOption& e, Arg<S> pattern);
  /// What makeRegexOptsM compiles by (the texts of its failures differ from
  /// compile's for the byte and text kinds).
  static platform::Either<std::string, Regex> compileForMaker(const CompOption& c, const ExecOption& e,
                                                              Arg<S> pattern);
  static Regex makeRegexOpts(const CompOption& c, const ExecOption& e, Arg<S> pattern);
  static std::optional<MatchArray> matchOnce(const Regex& r, Arg<S> s);
  static std::vector<MatchArray> matchAll(const Regex& r, Arg<S> s);
  static std::int64_t matchCount(const Regex& r, Arg<S> s);
  static bool matchTest(const Regex& r, Arg<S> s);
  static std::vector<MatchTextArray<S>> matchAllText(const Regex& r, Arg<S> s);
  static std::optional<MatchOnceText<S>> matchOnceText(const Regex& r, Arg<S> s);
  static std::optional<Regexec<S>> regexec(const Regex& r, Arg<S> s);
  /// The text of the first whole match, nothing without a match.
  static std::optional<S> firstMatch(const Regex& r, Arg<S> s);
};

extern template struct OSTREL_API FrontEnd<std::u32string_view>;
extern template struct OSTREL_API FrontEnd<platform::Seq<char32_t>>;
extern template struct OSTREL_API FrontEnd<platform::ByteString>;
extern template struct OSTREL_API FrontEnd<platform::LazyByteString>;
extern template struct OSTREL_API FrontEnd<platform::Text>;
extern template struct OSTREL_API FrontEnd<platform::LazyText>;

template <class S>
concept FrontEndInput = std::is_same_v<S, std::u32string_view> || std::is_same_v<S, platform::Seq<char32_t>> ||
                        std::is_same_v<S, platform::ByteString> || std::is_same_v<S, platform::LazyByteString> ||
                        std::is_same_v<S, platform::Text> || std::is_same_v<S, platform::LazyText>;

template <class M, class S>
platform::Ap<M, Regex> makeRegexOptsM(const CompOption& c, const ExecOption& e, Arg<S> pattern) {
  auto r = FrontEnd<S>::compileForMaker(c, e, pattern);
  if (r.isLeft()) return platform::MonadFail<M>::template fail<Regex>(r.left());
  return platform::Applicative<M>::pure(std::move(r.right()));
}
template <class M, class S>
platform::Ap<M, S> matchM(const Regex& r, Arg<S> s) {
  std::optional<S> t = FrontEnd<S>::firstMatch(r, s);
  if (!t) return platform::MonadFail<M>::template fail<S>(std::string(platform::regexFailedText));
  return platform::Applicative<M>::pure(std::move(*t));
}

}  // namespace detail
}  // namespace Text::Regex::ZOVI

// The class-interface instances of Regex for the six input kinds.
template <class S>
  requires ::Text::Regex::ZOVI::detail::FrontEndInput<S>
struct platform::RegexMaker<::Text::Regex::ZOVI::Common::Regex, ::Text::Regex::ZOVI::Common::CompOption,
                            ::Text::Regex::ZOVI::Common::ExecOption, S> {
  using Regex = ::Text::Regex::ZOVI::Common::Regex;
  using CompOption = ::Text::Regex::ZOVI::Common::CompOption;
  using ExecOption = ::Text::Regex::ZOVI::Common::ExecOption;
  using FE = ::Text::Regex::ZOVI::detail::FrontEnd<S>;
  static Regex makeRegex(const S& p) {
    return FE::makeRegexOpts(::Text::Regex::ZOVI::Common::defaultCompOpt, ::Text::Regex::ZOVI::Common::defaultExecOpt, p);
  }
  static Regex makeRegexOpts(const CompOption& c, const ExecOption& e, const S& p) { return FE::makeRegexOpts(c, e, p); }
  template <class M>
    requires platform::IsMonadFail<M>
  static platform::Ap<M, Regex> makeRegexM(const S& p) {
    return ::Text::Regex::ZOVI::detail::makeRegexOptsM<M, S>(::Text::Regex::ZOVI::Common::defaultCompOpt,
                                                            ::Text::Regex::ZOVI::Common::defaultExecOpt, p);
  }
  template <class M>
    requires platform::IsMonadFail<M>
  static platform::Ap<M, Regex> makeRegexOptsM(const CompOption& c, const ExecOption& e, const S& p) {
    return ::Text::Regex::ZOVI::detail::makeRegexOptsM<M, S>(c, e, p);
  }
};

template <class S>
  requires ::Text::Regex::ZOVI::detail::FrontEndInput<S>
struct platform::RegexLike<::Text::Regex::ZOVI::Common::Regex, S> {
  using Regex = ::Text::Regex::ZOVI::Common::Regex;
  using MatchArray = ::Text::Regex::ZOVI::MatchArray;
  using MatchTextArray = ::Text::Regex::ZOVI::MatchTextArray<S>;
  using FE = ::Text::Regex::ZOVI::detail::FrontEnd<S>;
  static std::optional<MatchArray> matchOnce(const Regex& r, const S& s) { return FE::matchOnce(r, s); }
  static std::vector<MatchArray> matchAll(const Regex& r, const S& s) { return FE::matchAll(r, s); }
  static std::int64_t matchCount(const Regex& r, const S& s) { return FE::matchCount(r, s); }
  static bool matchTest(const Regex& r, const S& s) { return FE::matchTest(r, s); }
  static std::vector<MatchTextArray> matchAllText(const Regex& r, const S& s) { return FE::matchAllText(r, s); }
  static std::optional<::Text::Regex::ZOVI::MatchOnceText<S>> matchOnceText(const Regex& r, const S& s) {
    return FE::matchOnceText(r, s);
  }
};

template <class S>
  requires ::Text::Regex::ZOVI::detail::FrontEndInput<S>
struct platform::RegexContext<::Text::Regex::ZOVI::Common::Regex, S, S> {
  using Regex = ::Text::Regex::ZOVI::Common::Regex;
  /// The text of the first whole match; the empty value without a match.
  static S match(const Regex& r, const S& s) {
    std::optional<S> t = ::Text::Regex::ZOVI::detail::FrontEnd<S>::firstMatch(r, s);
    return t ? std::move(*t) : platform::Extract<S>::empty();
  }
  template <class M>
    requires platform::IsMonadFail<M>
  static platform::Ap<M, S> matchM(const Regex& r, const S& s) {
    return ::Text::Regex::ZOVI::detail::matchM<M, S>(r, s);
  }
};

/// Declares, in a front end's namespace, its names and functions for input kind S.
#define OSTREL_FRONT_END_FUNCTIONS(S)                                                                          \
  using ::Text::Regex::ZOVI::Common::CompOption;                                                               \
  using ::Text::Regex::ZOVI::Common::defaultCompOpt;                                                           \
  using ::Text::Regex::ZOVI::Common::defaultExecOpt;                                                           \
  using ::Text::Regex::ZOVI::Common::ExecOption;                                                               \
  using ::Text::Regex::ZOVI::Common::Regex;                                                                    \
  using ::Text::Regex::ZOVI::MatchArray;                                                                       \
  using ::Text::Regex::ZOVI::MatchOnceText;                                                                    \
  using ::Text::Regex::ZOVI::MatchTextArray;                                                                   \
  using ::Text::Regex::ZOVI::Regexec;                                                                          \
  using ::Text::Regex::ZOVI::MakeRegexError;                                                                   \
  using Input = S;                                                                                             \
  using FE_ = ::Text::Regex::ZOVI::detail::FrontEnd<S>;                                                        \
  using In_ = ::Text::Regex::ZOVI::detail::Arg<S>;                                                             \
  inline platform::Either<std::string, Regex> compile(const CompOption& c, const ExecOption& e, In_ pattern) { \
    return FE_::compile(c, e, pattern);                                                                        \
  }                                                                                                            \
  inline platform::Either<std::string, std::optional<MatchArray>> execute(const Regex& r, In_ s) {             \
    return platform::Right(FE_::matchOnce(r, s));                                                              \
  }                                                                                                            \
  inline platform::Either<std::string, std::optional<Regexec<S>>> regexec(const Regex& r, In_ s) {             \
    return platform::Right(FE_::regexec(r, s));                                                                \
  }                                                                                                            \
  inline Regex makeRegexOpts(const CompOption& c, const ExecOption& e, In_ pattern) {                          \
    return FE_::makeRegexOpts(c, e, pattern);                                                                  \
  }                                                                                                            \
  inline Regex makeRegex(In_ pattern) {                                                                        \
    return FE_::makeRegexOpts(defaultCompOpt, defaultExecOpt, pattern);                                        \
  }                                                                                                            \
  template <class M>                                                                                           \
    requires platform::IsMonadFail<M>                                                                          \
  platform::Ap<M, Regex> makeRegexOptsM(const CompOption& c, const ExecOption& e, In_ pattern) {               \
    return ::Text::Regex::ZOVI::detail::makeRegexOptsM<M, S>(c, e, pattern);                                   \
  }                                                                                                            \
  template <class M>                                                                                           \
    requires platform::IsMonadFail<M>                                                                          \
  platform::Ap<M, Regex> makeRegexM(In_ pattern) {                                                             \
    return ::Text::Regex::ZOVI::detail::makeRegexOptsM<M, S>(Common::defaultCompOpt, Common::defaultExecOpt,   \
                                                            pattern);                                          \
  }                                                                                                            \
  inline std::optional<MatchArray> matchOnce(const Regex& r, In_ s) { return FE_::matchOnce(r, s); }           \
  inline std::vector<MatchArray> matchAll(const Regex& r, In_ s) { return FE_::matchAll(r, s); }               \
  inline std::int64_t matchCount(const Regex& r, In_ s) { return FE_::matchCount(r, s); }                      \
  inline bool matchTest(const Regex& r, In_ s) { return FE_::matchTest(r, s); }                                \
  inline std::vector<MatchTextArray<S>> matchAllText(const Regex& r, In_ s) { return FE_::matchAllText(r, s); } \
  inline std::optional<MatchOnceText<S>> matchOnceText(const Regex& r, In_ s) {                                \
    return FE_::matchOnceText(r, s);                                                                           \
  }                                                                                                            \
  inline S match(const Regex& r, In_ s) {                                                                      \
    return platform::RegexContext<Regex, S, S>::match(r, s);                                                   \
  }                                                                                                            \
  template <class M>                                                                                           \
    requires platform::IsMonadFail<M>                                                                          \
  platform::Ap<M, S> matchM(const Regex& r, In_ s) {                                                           \
    return ::Text::Regex::ZOVI::detail::matchM<M, S>(r, s);                                                    \
  }
