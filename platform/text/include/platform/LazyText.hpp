// platform/LazyText.hpp — lazy texts: non-empty strict text chunks produced
// on demand, chunk boundaries kept. Counts are in characters.
//
//   auto l = platform::LazyText::fromChunks({Text::pack(U"a"), Text::pack(U"bc")});
//   l.uncons()->first;     // U'a'
//   l.drop(2).unpack();    // U"c"
//
// Thread-safety: values are immutable; forcing is thread-safe.
#pragma once

#include <platform/detail/AppendMonoid.hpp>
#include <platform/Text.hpp>
#include <platform/detail/Chunks.hpp>
#include <platform_text/export.hpp>

namespace platform {

class LazyText : public detail::Chunks<Text, LazyText> {
 public:
  using Chunks::Chunks;
  static LazyText fromStrict(const Text& t) { return chunk(t, LazyText()); }
  /// The characters in one chunk (none for an empty string).
  static LazyText pack(std::u32string_view s) { return fromStrict(Text::pack(s)); }
  PLATFORM_TEXT_API Text toStrict() const;
  PLATFORM_TEXT_API std::u32string unpack() const;
  /// The number of characters (runs the whole sequence).
  PLATFORM_TEXT_API std::int64_t length() const;
  PLATFORM_TEXT_API std::optional<std::pair<char32_t, LazyText>> uncons() const;
  PLATFORM_TEXT_API LazyText take(std::int64_t k) const;
  PLATFORM_TEXT_API LazyText drop(std::int64_t k) const;
  std::pair<LazyText, LazyText> splitAt(std::int64_t k) const { return {take(k), drop(k)}; }

  PLATFORM_TEXT_API friend LazyText append(const LazyText& a, const LazyText& b);
  PLATFORM_TEXT_API static LazyText concat(const std::vector<LazyText>& xs);
  PLATFORM_TEXT_API friend bool operator==(const LazyText& a, const LazyText& b);
  PLATFORM_TEXT_API friend std::strong_ordering operator<=>(const LazyText& a, const LazyText& b);
};

template <>
struct Show<LazyText> {
  static void showsPrec(std::string& o, int p, const LazyText& t) { Show<Text>::showsPrec(o, p, t.toStrict()); }
};

}  // namespace platform

PLATFORM_APPEND_MONOID(platform::LazyText);
