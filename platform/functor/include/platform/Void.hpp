// platform/Void.hpp — the type without values, and `absurd`.
//
//   platform::Predicate<platform::Void> p = platform::lose<platform::PredicateF>(
//       [](const platform::Void& v) { return v; });            // the consumer of nothing
//   template <class T> T fromNothing(const platform::Void& v) { return platform::absurd<T>(v); }
//
// No `Void` can be built, so a function taking one can never be called:
// `absurd` is such a function, for every result type; `vacuous` maps a
// structure of `Void`s (necessarily empty of elements) to any element type.
// Thread-safety: nothing to share.
#pragma once

#include <exception>

namespace platform {

struct Void {
  Void() = delete;
  friend bool operator==(const Void&, const Void&) { return true; }
  friend auto operator<=>(const Void&, const Void&) = default;
};

/// Any result from the value that does not exist.
template <class T>
[[noreturn]] T absurd(const Void&) {
  std::terminate();  // unreachable: no Void is ever built
}

}  // namespace platform
