/*
 * Writes characters, strings and texts as UTF-8 or as one byte per character. Single characters go
 * to platform primitives and strings to walk::chars, while texts pass through textBuilder or
 * lazyTextBuilder, which wrap a run type in walk::bytesStep. That step hands the run the free
 * range and gets back the next input index and output position, so a full buffer resumes at the
 * first character not yet written.
 */
#include <Parvish/ByteString/Builder/Char/Utf8.hpp>
#include <Parvish/ByteString/Builder/Char8.hpp>

#include "Walk.hpp"

#include <cstring>

namespace Parvish::ByteString::Builder {

namespace {

// A text's storage walked character by character. UTF-8: 4 bytes of room
// before each character, whose bytes are copied as they stand (a text holds
// well-formed UTF-8 without surrogates, so this equals re-encoding it).
// 8-bit: 1 byte of room, the character's low 8 bits.
struct Utf8TextRun {
  std::pair<std::int64_t, std::uint8_t*> operator()(const std::uint8_t* d, std::int64_t i, std::int64_t n,
                                                    platform::BufferRange r) const {
    std::uint8_t* p = r.cur;
    // The test asks for 4 bytes even before a one-byte character, so the copy needs no check of
    // its own. It must not exceed the need given to textBuilder, or a new buffer could again be
    // too small for any progress.
    while (i < n && r.end - p >= 4) {
      const int len = walk::utf8Length(d[i]);
      std::memcpy(p, d + i, static_cast<std::size_t>(len));
      p += len;
      i += len;
    }
    return {i, p};
  }
};
struct Low8TextRun {
  std::pair<std::int64_t, std::uint8_t*> operator()(const std::uint8_t* d, std::int64_t i, std::int64_t n,
                                                    platform::BufferRange r) const {
    std::uint8_t* p = r.cur;
    while (i < n && r.end - p >= 1) {
      const std::uint8_t lead = d[i];
      const int len = walk::utf8Length(lead);
      // The low 8 bits of the code point: only the last two bytes matter.
      std::uint8_t low = lead;
      // Each masked byte gives 6 bits, and the cast drops what lies above the low 8. U+20AC is E2
      // 82 AC: 0x02 shifted by 6 is 0x80, and with 0x2C that makes 0xAC.
      if (len >= 2) low = static_cast<std::uint8_t>(((d[i + len - 2] & 0x3F) << 6) | (d[i + len - 1] & 0x3F));
      *p++ = low;
      i += len;
    }
    return {i, p};
  }
};

template <class Run>
platform::BuildStep textStep(const platform::Text& t, std::int64_t need, platform::BuildStep k) {
  if (t.null()) return k;
  // The step keeps only a raw pointer into the text, so a copy of t travels with it as owner; this
  // relies on copies of a text sharing their storage.
  return walk::bytesStep(std::shared_ptr<const void>(std::make_shared<platform::Text>(t)), t.data(), 0,
                         t.codeUnits(), need, Run{}, std::move(k));
}
template <class Run>
platform::Builder textBuilder(const platform::Text& t, std::int64_t need) {
  if (t.null()) return platform::Builder();
  return platform::Builder::fromTransformer([t, need](platform::BuildStep k) { return textStep<Run>(t, need, std::move(k)); });
}
template <class Run>
platform::Builder lazyTextBuilder(const platform::LazyText& t, std::int64_t need) {
  return walk::chunks(t, [need](const platform::Text& c, platform::BuildStep k) { return textStep<Run>(c, need, std::move(k)); });
}

}  // namespace

namespace Char::Utf8 {
platform::Builder fromChar(char32_t c) { return platform::runBoundedPrim(platform::prim::utf8Char, c); }
platform::Builder fromString(std::u32string_view s) { return walk::chars(4, platform::prim::Utf8CharStore{}, s); }
platform::Builder fromText(const platform::Text& t) { return textBuilder<Utf8TextRun>(t, 4); }
platform::Builder fromLazyText(const platform::LazyText& t) { return lazyTextBuilder<Utf8TextRun>(t, 4); }
}  // namespace Char::Utf8

namespace Char8 {
namespace {
struct LowStore {
  std::uint8_t* operator()(char32_t c, std::uint8_t* p) const noexcept {
    *p = static_cast<std::uint8_t>(c & 0xFF);
    return p + 1;
  }
};
}  // namespace
platform::Builder fromChar(char32_t c) { return platform::runFixedPrim(platform::prim::lowByteChar, c); }
platform::Builder fromString(std::u32string_view s) { return walk::chars(1, LowStore{}, s); }
platform::Builder fromText(const platform::Text& t) { return textBuilder<Low8TextRun>(t, 1); }
platform::Builder fromLazyText(const platform::LazyText& t) { return lazyTextBuilder<Low8TextRun>(t, 1); }
}  // namespace Char8

}  // namespace Parvish::ByteString::Builder
