// platform/RegexOptions.hpp — the options interface of compiled regular
// expressions: every regex library gives one instance for its triple of
// (compiled expression, compile options, execution options).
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
//
// The free functions below call the instance. Thread-safety: the interface
// holds no state; instances give constants and pure functions. The other
// classes of the interface (compilation, matching, extraction of matched
// text) are in platform/RegexLike.hpp.
#pragma once

#include <platform_regex/export.hpp>

#include <concepts>

namespace platform {

template <class Regex, class CompOpt, class ExecOpt>
struct RegexOptions;  // specialise for each regex library

template <class Regex, class CompOpt, class ExecOpt>
concept HasRegexOptions = requires(const Regex& r, const ExecOpt& e) {
  { RegexOptions<Regex, CompOpt, ExecOpt>::blankCompOpt() } -> std::convertible_to<CompOpt>;
  { RegexOptions<Regex, CompOpt, ExecOpt>::blankExecOpt() } -> std::convertible_to<ExecOpt>;
  { RegexOptions<Regex, CompOpt, ExecOpt>::defaultCompOpt() } -> std::convertible_to<CompOpt>;
  { RegexOptions<Regex, CompOpt, ExecOpt>::defaultExecOpt() } -> std::convertible_to<ExecOpt>;
  { RegexOptions<Regex, CompOpt, ExecOpt>::setExecOpts(e, r) } -> std::convertible_to<Regex>;
  { RegexOptions<Regex, CompOpt, ExecOpt>::getExecOpts(r) } -> std::convertible_to<ExecOpt>;
};

/// The compiled expression `r` with execution options `e`; `r` is unchanged.
template <class CompOpt, class Regex, class ExecOpt>
  requires HasRegexOptions<Regex, CompOpt, ExecOpt>
Regex setExecOpts(const ExecOpt& e, const Regex& r) {
  return RegexOptions<Regex, CompOpt, ExecOpt>::setExecOpts(e, r);
}

/// Version of the interface, for consumers that check what they link.
PLATFORM_REGEX_API int regexOptionsInterfaceVersion() noexcept;

}  // namespace platform
