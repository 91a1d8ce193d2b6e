// The error texts and call-stack records of the stream operations.
#include <Data/Stream/Monadic/Errors.hpp>

#include <string>

namespace Data::Stream::Monadic {

namespace {
constexpr const char* kFile = "src/Data/Stream/Monadic.hs";

// Builds a record for a span on one source line, so `line` is passed as both start and end.
// `endColumn` is exclusive: "error" at 27 to 32 covers five characters.
platform::CallSite site(const char* function, int line, int column, int endColumn) {
  return platform::CallSite(function, "fennis", "Data.Stream.Monadic", kFile, line, column, line, endColumn);
}

platform::CallSite errorSite(detail::Site s) {
  switch (s) {
    case detail::Site::head: return site("error", 274, 27, 32);
    case detail::Site::last: return site("error", 289, 27, 32);
    case detail::Site::indexPastEnd: return site("error", 314, 39, 44);
    case detail::Site::init: return site("error", 353, 44, 49);
    case detail::Site::tail: return site("error", 373, 41, 46);
    case detail::Site::foldl1M: return site("error", 947, 27, 32);
    case detail::Site::foldl1M_: return site("error", 995, 27, 32);
    // Leaves the switch for the return below it, which also gives the function a result on every
    // path.
    case detail::Site::foldr1M: break;
  }
  return site("error", 1036, 27, 32);
}

platform::CallStack fixedStack(detail::Fixed f) {
  using detail::Site;
  switch (f) {
    case detail::Fixed::foldl1:
      return platform::CallStack::fromCallSiteList({errorSite(Site::foldl1M), site("foldl1M", 934, 12, 19)});
    case detail::Fixed::fold1M:
      return platform::CallStack::fromCallSiteList({errorSite(Site::foldl1M), site("foldl1M", 952, 10, 17)});
    case detail::Fixed::foldl1_:
      return platform::CallStack::fromCallSiteList({errorSite(Site::foldl1M_), site("foldl1M'", 981, 13, 21)});
    case detail::Fixed::fold1M_:
      return platform::CallStack::fromCallSiteList({errorSite(Site::foldl1M_), site("foldl1M'", 1000, 11, 19)});
    case detail::Fixed::foldr1: break;
  }
  return platform::CallStack::fromCallSiteList({errorSite(Site::foldr1M), site("foldr1M", 1023, 12, 19)});
}
}  // namespace

const std::string& emptyStream() {
  static const std::string text = "empty stream";
  return text;
}

namespace detail {

void raiseEmpty(Site s, const platform::CallStack& caller) { platform::raise(emptyStream(), errorSite(s), caller); }

void raiseEmptyFixed(Fixed which) {
  // Built on the first call and kept. The entries must stay in the declaration order of `Fixed`,
  // because the enumerator's value is the index: `foldl1_` is 2 and picks the third.
  static const platform::Error errors[] = {
      platform::Error(emptyStream(), fixedStack(Fixed::foldl1)),
      platform::Error(emptyStream(), fixedStack(Fixed::fold1M)),
      platform::Error(emptyStream(), fixedStack(Fixed::foldl1_)),
      platform::Error(emptyStream(), fixedStack(Fixed::fold1M_)),
      platform::Error(emptyStream(), fixedStack(Fixed::foldr1)),
  };
  // Throws a copy, so the shared array stays unchanged for later calls.
  throw errors[static_cast<int>(which)];
}

// Does not test the sign itself; the caller decides that the index is bad. An index of -3 gives
// "negative index (-3)".
void raiseNegativeIndex(std::int64_t index, const platform::CallStack& caller) {
  platform::raise("negative index (" + std::to_string(index) + ")", site("error", 303, 34, 39), caller);
}

}  // namespace detail
}  // namespace Data::Stream::Monadic
