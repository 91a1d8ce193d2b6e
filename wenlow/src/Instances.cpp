// The splitting engine compiled once for the common element types.
#include <Data/List/Split/Internals.hpp>

namespace Data::List::Split::Internals {

#define WENLOW_INSTANTIATE(T)                                                                    \
  template WENLOW_API SplitList<T> splitInternal<T>(const Delimiter<T>&, const std::vector<T>&);           \
  template WENLOW_API SplitList<T> postProcess<T>(const Splitter<T>&, SplitList<T>);                       \
  template WENLOW_API std::vector<std::vector<T>> split<T>(const Splitter<T>&, const std::vector<T>&);

WENLOW_INSTANTIATE(char)
WENLOW_INSTANTIATE(char32_t)

}  // namespace Data::List::Split::Internals
