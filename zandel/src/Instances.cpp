// The failure of the hash-map traversal's array builder.
#include <Data/Functor/WithIndex/Instances.hpp>

#include <string>

namespace Data::Functor::WithIndex::Instances::detail {

void unfilledSlots(std::size_t filled, std::size_t n) {
  throw platform::Error("Data.Functor.WithIndex.Instances: internal error: an array of " + std::to_string(n) +
                        " slots was given " + std::to_string(filled) + " elements");
}

}  // namespace Data::Functor::WithIndex::Instances::detail
