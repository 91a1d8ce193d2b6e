// The error of a pattern the compiler refuses by one of its documented
// limits (group resets, tagged-NFA size, DFA state size, the width of one
// attempt).
//
// It is a platform::Error: whoever calls the compiler's stages directly
// (patternToQ, patternToNFA, patternToRegex) sees it raised. The compiling
// functions of the front ends catch it: `compile` gives its text in the
// Left, `makeRegexM` and `makeRegexOptsM` hand the text to `fail`, and
// `makeRegex` and `makeRegexOpts` raise the front end's MakeRegexError with
// the text as its reason, as they do for a pattern that does not parse.
#pragma once

#include <platform/Error.hpp>

#include <string>

namespace Text::Regex::ZOVI::detail {

class Refusal : public platform::Error {
 public:
  using platform::Error::Error;
  ~Refusal() override;  // key function, in TNFA.cpp
};

/// Throws Refusal(text).
[[noreturn]] void refuse(std::string text);

}  // namespace Text::Regex::ZOVI::detail
