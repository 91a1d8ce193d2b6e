// The one out-of-line piece of the consumer classes: what a consumer of no
// values would do if it were ever run.
#include <Data/Functor/Contravariant/Divise.hpp>

#include <platform/Error.hpp>

#include <string>

namespace Data::Functor::Contravariant::Divise::detail {

void noValue(const char* operation) {
  throw platform::Error(std::string("Data.Functor.Contravariant: ") + operation + " of V1 reached without a value");
}

}  // namespace Data::Functor::Contravariant::Divise::detail
