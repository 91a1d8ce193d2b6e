// Walks over many items inside one build step, shared by the character and
// HTML writers.
#pragma once

#include <platform/Builder.hpp>
#include <platform/LazyByteString.hpp>
#include <platform/LazyText.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Parvish::ByteString::Builder::walk {

/// Item by item over a character list: `room` free bytes tested before each,
/// `store(c, p)` returns the end; a buffer-full signal resumes at the item
/// that did not fit.
template <class Store>
platform::Builder chars(std::int64_t room, Store store, std::u32string_view s) {
  if (s.empty()) return platform::Builder();
  auto shared = std::make_shared<const std::u32string>(s);
  return platform::Builder::fromTransformer([room, store, shared](platform::BuildStep k) {
    struct Loop {
      std::int64_t room;
      Store store;
      std::shared_ptr<const std::u32string> s;
      std::size_t i;
      platform::BuildStep k;
      platform::BuildSignal operator()(platform::BufferRange r, const platform::detail::StepNode*) const {
        std::uint8_t* p = r.cur;
        const std::u32string& str = *s;
        for (std::size_t j = i; j < str.size(); ++j) {
          if (r.end - p < room) return platform::BuildSignal::bufferFull(room, p, platform::makeStep(Loop{room, store, s, j, k}));
          p = store(str[j], p);
        }
        return k({p, r.end});
      }
    };
    return platform::makeStep(Loop{room, store, shared, 0, std::move(k)});
  });
}

/// A step walking bytes [i, n) of `data` (kept alive by `owner`): `run(data,
/// i, n, range)` writes what fits and returns the next input index and the
/// position reached; `need` is the room asked for when nothing fits.
template <class Run>
platform::BuildStep bytesStep(std::shared_ptr<const void> owner, const std::uint8_t* data, std::int64_t i,
                              std::int64_t n, std::int64_t need, Run run, platform::BuildStep k) {
  return platform::makeStep([=](platform::BufferRange r, const platform::detail::StepNode*) {
    auto [j, p] = run(data, i, n, r);
    if (j >= n) return k({p, r.end});
    return platform::BuildSignal::bufferFull(need, p, bytesStep(owner, data, j, n, need, run, k));
  });
}

/// The strict step maker `one(chunk, k)` applied to each chunk in turn, each
/// chunk taken when the walk reaches it.
template <class Chunks, class One>
platform::BuildStep chunksStep(Chunks cs, One one, platform::BuildStep k) {
  return platform::makeStep([cs = std::move(cs), one, k = std::move(k)](platform::BufferRange r,
                                                                          const platform::detail::StepNode*) {
    auto u = cs.unconsChunk();
    if (!u) return k(r);
    return one(u->first, chunksStep(u->second, one, k))(r);
  });
}
template <class Chunks, class One>
platform::Builder chunks(Chunks cs, One one) {
  return platform::Builder::fromTransformer(
      [cs = std::move(cs), one](platform::BuildStep k) { return chunksStep(cs, one, std::move(k)); });
}

/// The length of the UTF-8 sequence that starts with `lead` (well-formed input).
inline int utf8Length(std::uint8_t lead) noexcept {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace Parvish::ByteString::Builder::walk
