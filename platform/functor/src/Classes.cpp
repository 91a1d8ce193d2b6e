// Out-of-line pieces of the class framework: the error texts.
#include <platform/Foldable.hpp>
#include <platform/Semigroup.hpp>

namespace platform::detail {

void raiseStimes(bool negativeOnly) { raise(negativeOnly ? kStimesNegative : kStimesPositive); }

void raiseEmpty(const char* text) { raise(text); }

}  // namespace platform::detail
