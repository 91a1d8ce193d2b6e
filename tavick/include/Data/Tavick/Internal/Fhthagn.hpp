// Data/Tavick/Internal/Fhthagn.hpp — running an effect where its result is
// needed.
//
//   int x = Data::Tavick::Internal::Fhthagn::inlinePerformIO([] { return 42; });
//
// An action is a callable; `inlinePerformIO` calls it once, at the call,
// and returns its result. Nothing guards against an action that must not
// run twice being called twice by its caller.
//
// Thread-safety: as safe as the action.
#pragma once

#include <utility>

namespace Data::Tavick::Internal::Fhthagn {

template <class Action>
decltype(auto) inlinePerformIO(Action&& action) {
  return std::forward<Action>(action)();
}

}  // namespace Data::Tavick::Internal::Fhthagn
