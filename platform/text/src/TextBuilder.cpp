/*
 * Text is built as chained steps that write UTF-8 into a byte range and hand the advanced range to
 * the next step. A step that runs out of room returns a buffer-full signal holding the step to
 * resume. The runner turns the bytes written to a buffer into a lazy chunk and defers the
 * remainder until it is demanded.
 */
#include <platform/TextBuilder.hpp>

#include "Scalar.hpp"

#include <algorithm>
#include <memory>

namespace platform {

namespace {
using detail::scalar;

// Copies whole characters of `t` (from byte `from`) into the buffers.
BuildStep textCopyStep(Text t, std::int64_t from, BuildStep k) {
  return makeStep([t = std::move(t), from, k = std::move(k)](BufferRange r, const detail::StepNode*) {
    const std::int64_t n = t.codeUnits() - from;
    const std::uint8_t* src = t.data() + from;
    if (n <= r.end - r.cur) {
      if (n > 0) std::memcpy(r.cur, src, static_cast<std::size_t>(n));
      return k({r.cur + n, r.end});
    }
    // Cut at the last character boundary that fits: at most 3 bytes back
    // (so bytes that are not UTF-8 still make progress in a fresh buffer).
    const std::int64_t room = r.end - r.cur;
    // Backs off while the first byte left out is a continuation byte: with room 9 in a run of
    // two-byte characters, 8 bytes are copied. Since n exceeds room here, src[part] is in bounds.
    std::int64_t part = room;
    while (part > 0 && room - part < 3 && (src[part] & 0xC0) == 0x80) --part;
    if (part > 0) std::memcpy(r.cur, src, static_cast<std::size_t>(part));
    return BuildSignal::bufferFull(4, r.cur + part, textCopyStep(t, from + part, k));
  });
}
}  // namespace

TextBuilder TextBuilder::character(char32_t c) { return TextBuilder(utf8Char(scalar(c))); }

TextBuilder TextBuilder::string(std::u32string_view s) {
  std::vector<char32_t> cs;
  cs.reserve(s.size());
  for (char32_t c : s) cs.push_back(scalar(c));
  return TextBuilder(runBoundedPrimList(prim::utf8Char, std::move(cs)));
}

TextBuilder TextBuilder::text(const Text& t) {
  if (t.null()) return {};
  return TextBuilder(Builder::fromTransformer([t](BuildStep k) { return textCopyStep(t, 0, std::move(k)); }));
}

TextBuilder TextBuilder::lazyText(const LazyText& t) {
  struct Walk {
    static BuildStep step(LazyText t, BuildStep k) {
      return makeStep([t = std::move(t), k = std::move(k)](BufferRange r, const detail::StepNode*) {
        // The chunk is forced when this step runs, not when the builder is made, so the source
        // stays lazy.
        auto u = t.unconsChunk();
        if (!u) return k(r);
        return textCopyStep(u->first, 0, step(u->second, k))(r);
      });
    }
  };
  return TextBuilder(Builder::fromTransformer([t](BuildStep k) { return Walk::step(t, std::move(k)); }));
}

TextBuilder TextBuilder::decimal(std::int64_t v) { return TextBuilder(decimalInt(v)); }

TextBuilder TextBuilder::concat(const std::vector<TextBuilder>& xs) {
  TextBuilder r;
  for (const auto& x : xs) r = append(r, x);
  return r;
}

namespace {
Text trimmedText(const ShortByteString& buf, std::int64_t used) {
  // A buffer under half full is copied so that a small chunk does not keep a large array: 7 bytes
  // of 16 are copied, 8 of 16 share it.
  if (2 * used < buf.length()) return Text::fromArray(ShortByteString::pack(buf.view().substr(0, used)), 0, used);
  return Text::fromArray(buf, 0, used);
}

LazyText fillText(std::int64_t size, BuildStep step) {
  return LazyText::defer([size, step = std::move(step)]() {
    ShortByteString buf = ShortByteString::create(size, [](std::uint8_t*) {});
    std::uint8_t* start = buf.unsafeMutableData();
    const BuildSignal sig = runBuildStep(step, {start, start + size});
    const std::int64_t used = sig.pos() - start;
    LazyText rest;
    switch (sig.kind()) {
      case BuildSignal::Kind::Done:
        break;
      case BuildSignal::Kind::BufferFull:
        // A step may ask for more than the current size; later buffers then keep the larger size.
        rest = fillText(std::max(sig.minSize(), size), sig.next());
        break;
      default:
        raise("runLazyText: a text builder inserted a byte chunk");
    }
    return used > 0 ? LazyText::chunk(trimmedText(buf, used), std::move(rest)) : rest;
  });
}
}  // namespace

LazyText runLazyTextWith(std::int64_t chunkSize, const TextBuilder& b) {
  // With at least 8 bytes, a fresh buffer cut back by 3 still takes 5, so copying a text advances.
  return fillText(std::max<std::int64_t>(8, chunkSize), b.utf8Builder().run(finalBuildStep()));
}

LazyText runLazyText(const TextBuilder& b) { return runLazyTextWith(defaultTextChunkSize, b); }

}  // namespace platform
