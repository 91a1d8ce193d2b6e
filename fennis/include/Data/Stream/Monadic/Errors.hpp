// Data/Stream/Monadic/Errors.hpp — the two errors streams raise, with their
// call-stack records: "empty stream" and "negative index (n)".
//
// The operations that take the caller's stack raise with it, one entry
// "error" at the operation's own site on top (a frozen stack is passed on
// unchanged); the one-element folds that take no stack raise with a fixed
// stack of two entries, built once.
// Thread-safety: the shared texts and stacks are built once, on first use.
#pragma once

#include <fennis/export.hpp>
#include <platform/Error.hpp>

#include <cstdint>
#include <string>

namespace Data::Stream::Monadic {

/// The text "empty stream", one shared constant.
FENNIS_API const std::string& emptyStream();

namespace detail {
/// The operations whose empty-stream error carries the caller's stack.
enum class Site : std::uint8_t { head, last, indexPastEnd, init, tail, foldl1M, foldl1M_, foldr1M };
/// The operations whose empty-stream error carries a fixed stack.
enum class Fixed : std::uint8_t { foldl1, fold1M, foldl1_, fold1M_, foldr1 };

[[noreturn]] FENNIS_API void raiseEmpty(Site site, const platform::CallStack& caller);
[[noreturn]] FENNIS_API void raiseEmptyFixed(Fixed which);
[[noreturn]] FENNIS_API void raiseNegativeIndex(std::int64_t index, const platform::CallStack& caller);
}  // namespace detail

}  // namespace Data::Stream::Monadic
