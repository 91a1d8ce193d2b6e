#include <Parvish/ByteString/Builder/Html/Utf8.hpp>
#include <Parvish/ByteString/Builder/Html/Word.hpp>

#include "Walk.hpp"

#include <algorithm>

#include <emmintrin.h>

namespace Parvish::ByteString::Builder::Html {

namespace {

// The batch walk: room tested once for ⌊free/6⌋ input bytes, which are then
// escaped without further tests (no byte yields more than 6). Bytes of 0x80
// and up are copied: for text these are the bytes of multi-byte UTF-8
// sequences, so the walk never decodes characters.
struct BatchRun {
  std::pair<std::int64_t, std::uint8_t*> operator()(const std::uint8_t* d, std::int64_t i, std::int64_t n,
                                                    platform::BufferRange r) const {
    std::uint8_t* p = r.cur;
    while (i < n) {
      const std::int64_t batch = std::min((r.end - p) / 6, n - i);
      if (batch == 0) break;
      const std::uint8_t* s = d + i;
      const std::uint8_t* const stop = s + batch;
      // Sixteen bytes at a time while none of them needs a second look (a
      // markup character, a control byte or DEL): the batch leaves room for
      // 6 output bytes per input byte, so a 16-byte store always fits.
      while (stop - s >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        __m128i special = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);  // v <= 0x1F
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('<')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('>')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('&')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('"')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8('\'')));
        special = _mm_or_si128(special, _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        if (mask == 0) {
          s += 16;
          p += 16;
          continue;
        }
        const int plain = __builtin_ctz(mask);
        s += plain;
        p += plain;
        p = detail::ByteEscapeStore{}(*s++, p);
      }
      for (; s != stop; ++s) p = detail::ByteEscapeStore{}(*s, p);
      i += batch;
    }
    return {i, p};
  }
};

platform::BuildStep batchStep(std::shared_ptr<const void> owner, const std::uint8_t* data, std::int64_t n,
                              platform::BuildStep k) {
  if (n == 0) return k;
  return walk::bytesStep(std::move(owner), data, 0, n, 6, BatchRun{}, std::move(k));
}
platform::BuildStep textBatch(const platform::Text& t, platform::BuildStep k) {
  return batchStep(std::make_shared<platform::Text>(t), t.data(), t.codeUnits(), std::move(k));
}
platform::BuildStep bytesBatch(const platform::ByteString& s, platform::BuildStep k) {
  return batchStep(s.owner(), s.data(), s.length(), std::move(k));
}

}  // namespace

namespace Utf8 {
platform::Builder fromHtmlEscapedChar(char32_t c) { return platform::runBoundedPrim(detail::charHtmlEscaped, c); }
platform::Builder fromHtmlEscapedString(std::u32string_view s) {
  return walk::chars(6, detail::CharEscapeStore{}, s);
}
platform::Builder fromHtmlEscapedText(const platform::Text& t) {
  if (t.null()) return platform::Builder();
  return platform::Builder::fromTransformer([t](platform::BuildStep k) { return textBatch(t, std::move(k)); });
}
platform::Builder fromHtmlEscapedLazyText(const platform::LazyText& t) {
  return walk::chunks(t, [](const platform::Text& c, platform::BuildStep k) { return textBatch(c, std::move(k)); });
}
}  // namespace Utf8

namespace Word {
platform::Builder fromHtmlEscapedWord(std::uint8_t w) { return platform::runBoundedPrim(wordHtmlEscaped, w); }
platform::Builder fromHtmlEscapedWordList(std::vector<std::uint8_t> ws) {
  return platform::runBoundedPrimList(wordHtmlEscaped, std::move(ws));
}
platform::Builder fromHtmlEscapedByteString(const platform::ByteString& s) {
  if (s.null()) return platform::Builder();
  return platform::Builder::fromTransformer([s](platform::BuildStep k) { return bytesBatch(s, std::move(k)); });
}
platform::Builder fromHtmlEscapedLazyByteString(const platform::LazyByteString& s) {
  return walk::chunks(s, [](const platform::ByteString& c, platform::BuildStep k) { return bytesBatch(c, std::move(k)); });
}
}  // namespace Word

}  // namespace Parvish::ByteString::Builder::Html
