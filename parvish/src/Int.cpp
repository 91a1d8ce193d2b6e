// The 66 integer members, expanded from the one family table.
#include <Parvish/ByteString/Builder/Int.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>

namespace Parvish::ByteString::Builder::detail {
namespace {
template <class T, ByteOrder O>
platform::Builder fromOne(T v) {
  return platform::runFixedPrim(intPrim<T, O>, v);
}
template <class T, ByteOrder O>
platform::Builder fromList(std::vector<T> vs) {
  return platform::runFixedPrimList(intPrim<T, O>, std::move(vs));
}
}  // namespace
}  // namespace Parvish::ByteString::Builder::detail

#define PARVISH_INT_DEFINE(Name, T, sfx, Order)                                                  \
  platform::Builder from##Name##sfx(T v) {                                                       \
    return ::Parvish::ByteString::Builder::detail::fromOne<T, detail::ByteOrder::Order>(v);      \
  }                                                                                              \
  platform::Builder from##Name##s##sfx(std::vector<T> vs) {                                      \
    return ::Parvish::ByteString::Builder::detail::fromList<T, detail::ByteOrder::Order>(std::move(vs)); \
  }

namespace Parvish::ByteString::Builder::Int {
PARVISH_INT_FAMILY(PARVISH_INT_DEFINE)
}
namespace Parvish::ByteString::Builder::Word {
PARVISH_WORD_FAMILY(PARVISH_INT_DEFINE)
}
