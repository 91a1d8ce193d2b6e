// The 66 integer members, expanded from the one family table.
#include <Parvish/ByteString/Builder/Int.hpp>
#include <Parvish/ByteString/Builder/Word.hpp>

#include <algorithm>
#include <memory>

namespace Parvish::ByteString::Builder::detail {
namespace {
template <class T, ByteOrder O>
platform::Builder fromOne(T v) {
  return platform::runFixedPrim(intPrim<T, O>, v);
}
// Stores `count` values from `src` at `out`; the two never overlap (the
// values live in the builder's own list), which lets the loop vectorise.
template <class T, ByteOrder O>
void storeAll(const T* __restrict src, std::uint8_t* __restrict out, std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) IntStore<T, O>{}(src[j], out + j * sizeof(T));
}

// The list walk: every element has the same size N, so testing the room
// before each element stops at the same element as testing it once for all
// the whole elements that fit; the stores in between run without tests.
template <class T, ByteOrder O>
struct ListLoop {
  std::shared_ptr<const std::vector<T>> xs;
  std::size_t i;
  platform::BuildStep k;
  platform::BuildSignal operator()(platform::BufferRange r, const platform::detail::StepNode*) const {
    constexpr std::int64_t n = sizeof(T);
    const std::vector<T>& v = *xs;
    std::uint8_t* cur = r.cur;
    std::size_t j = i;
    while (j < v.size()) {
      const std::size_t fit = static_cast<std::size_t>((r.end - cur) / n);
      if (fit == 0) return platform::BuildSignal::bufferFull(n, cur, platform::makeStep(ListLoop{xs, j, k}));
      const std::size_t m = std::min(fit, v.size() - j);
      storeAll<T, O>(v.data() + j, cur, m);
      j += m;
      cur += static_cast<std::int64_t>(m) * n;
    }
    return k({cur, r.end});
  }
};
template <class T, ByteOrder O>
platform::Builder fromList(std::vector<T> vs) {
  if (vs.empty()) return platform::Builder();
  auto shared = std::make_shared<const std::vector<T>>(std::move(vs));
  return platform::Builder::fromTransformer(
      [shared](platform::BuildStep k) { return platform::makeStep(ListLoop<T, O>{shared, 0, std::move(k)}); });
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
