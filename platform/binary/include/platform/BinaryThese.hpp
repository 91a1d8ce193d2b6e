// platform/BinaryThese.hpp — the binary form of the lazy these-value
// (<platform/These.hpp>): a tag byte, 0 for `This`, 1 for `That`, 2 for
// `These`, then the payloads, the first-type payload first. A tag out of
// range fails naming the type: "get(These): tag out of range: 3".
//
//   platform::encode(platform::These<std::uint8_t, std::uint8_t>(platform::TheseBoth(1, 2)));  // 02 01 02
//
// golbar's strict these-value writes and reads through this one form.
// Thread-safety: pure functions.
#pragma once

#include <platform/Binary.hpp>
#include <platform/These.hpp>

namespace platform {

template <class A, class B>
  requires IsBinary<A> && IsBinary<B>
struct Binary<These<A, B>> : BinaryDefaults<These<A, B>> {
  using T = These<A, B>;
  static Builder put(const T& x) {
    if (x.isThis()) return append(putWord8(0), Binary<A>::put(*x.here()));
    if (x.isThat()) return append(putWord8(1), Binary<B>::put(*x.there()));
    return append(putWord8(2), append(Binary<A>::put(*x.here()), Binary<B>::put(*x.there())));
  }
  static Get<T> get() {
    return platform::bind(getWord8(), [](std::uint8_t tag) {
      if (tag == 0) return fmap([](const A& a) { return T(This(a)); }, Binary<A>::get());
      if (tag == 1) return fmap([](const B& b) { return T(That(b)); }, Binary<B>::get());
      if (tag == 2)
        return liftA2([](const A& a, const B& b) { return T(TheseBoth(a, b)); }, Binary<A>::get(), Binary<B>::get());
      return fail<GetF, T>(tagOutOfRange("These", tag));
    });
  }
};

}  // namespace platform
