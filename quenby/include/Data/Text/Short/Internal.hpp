// Data/Text/Short/Internal.hpp — short texts: Unicode text held as UTF-8 in
// one compact array, for small strings kept in large numbers (map keys,
// identifiers, labels). This module holds the representation and every
// operation; <Data/Text/Short.hpp> and <Data/Text/Short/Partial.hpp> are the
// public faces.
//
// A `ShortText` is one platform short byte string and nothing else: no
// offset, no cached character count, no terminator. Its bytes are always
// well-formed UTF-8 unless the text was made by a constructor whose name
// says `Unsafe` (or by `fromLitMUtf8Addr` from a malformed literal);
// `isValidUtf8` tells. Equality, ordering, hashing and concatenation are
// those of the bytes, which for UTF-8 is the order of the code points.
// Counts and indexes that cross the interface are in code points
// (characters); offsets and lengths inside the array (`slice`) are in bytes.
// A result equal to the whole input shares the input's array; the empty text
// is the one shared empty array.
//
// Conversions from characters never fail: a surrogate (U+D800 to U+DFFF) or
// a value above U+10FFFF is written as U+FFFD. Conversions from bytes either
// check and answer with an optional value or carry `Unsafe` in their name.
//
//   using namespace Data::Text::Short::Internal;
//   ShortText t = fromString(U"naïve café");
//   length(t);                                 // 10 characters
//   toShortByteString(t).length();             // 12 bytes
//   auto [a, b] = splitAt(5, t);               // "naïve", " café"
//   split([](char32_t c) { return c == U' '; }, t);     // {"naïve", "café"}
//   foldl_([](std::int64_t n, char32_t c) { return n + (c > 0x7F); }, std::int64_t{0}, t);  // 2
//   platform::show(t);                         // "\"na\\239ve caf\\233\""
//
// Everything is strict: the parts of a split, the pieces of `split` and the
// list of `toString` are built when the call returns, and the folds apply
// their function as they walk. Predicates and fold functions are called in
// text order (from the back for `spanEnd`, `foldr` and `foldr1`), once per
// character examined; their exceptions propagate.
//
// Instances: `platform::Show` (a string literal), `platform::Read` (a string
// literal or a list of characters), `platform::Hashable` and
// `platform::Binary` (those of the short byte string; reading fails with
// "Binary.get(ShortText): Invalid UTF-8 stream" on malformed bytes), the
// semigroup and monoid of concatenation, `platform::PrintfArg` (as the
// string of its characters), and the reflective view `platform::data::DataOf`
// (one constructor "fromString" over the character string). Lifting into
// syntax is in <Data/Text/Short/Lift.hpp>.
//
// Thread-safety: texts are immutable and may be shared between threads;
// every function is pure.
#pragma once

#include <Data/Text/Short/PrimOps.hpp>
#include <Data/Text/Short/detail/Utf8.hpp>
#include <quenby/export.hpp>

#include <platform/Binary.hpp>
#include <platform/Builder.hpp>
#include <platform/ByteString.hpp>
#include <platform/Data.hpp>
#include <platform/Error.hpp>
#include <platform/Hashable.hpp>
#include <platform/Printf.hpp>
#include <platform/Read.hpp>
#include <platform/ShortByteString.hpp>
#include <platform/Show.hpp>
#include <platform/Text.hpp>
#include <platform/TextEncoding.hpp>
#include <platform/Values.hpp>

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Data::Text::Short::Internal {

// ---- the representation --------------------------------------------------------------

class ShortText;
ShortText fromShortByteStringUnsafe(platform::ShortByteString b) noexcept;

class ShortText {
 public:
  /// The empty text (the shared empty array).
  ShortText() noexcept = default;

  /// The array: the text's UTF-8 bytes, its length the byte size.
  const platform::ShortByteString& bytes() const noexcept { return b_; }

  /// One concatenation of all the texts.
  QUENBY_API static ShortText concat(const std::vector<ShortText>& xs);

  friend bool operator==(const ShortText& a, const ShortText& b) noexcept { return a.b_ == b.b_; }
  friend std::strong_ordering operator<=>(const ShortText& a, const ShortText& b) noexcept { return a.b_ <=> b.b_; }

 private:
  explicit ShortText(platform::ShortByteString b) noexcept : b_(std::move(b)) {}
  friend ShortText fromShortByteStringUnsafe(platform::ShortByteString b) noexcept;
  platform::ShortByteString b_;
};

/// A byte count or byte offset.
struct B {
  std::int64_t unB = 0;
  friend constexpr auto operator<=>(B, B) noexcept = default;
  friend constexpr B operator+(B a, B b) noexcept { return B{a.unB + b.unB}; }
  friend constexpr B operator-(B a, B b) noexcept { return B{a.unB - b.unB}; }
  friend constexpr B operator*(B a, B b) noexcept { return B{a.unB * b.unB}; }
};
constexpr std::int64_t unB(B b) noexcept { return b.unB; }

/// One code point as the decoding routines give it.
struct CP {
  std::uint32_t value = 0;
  friend constexpr auto operator<=>(CP, CP) noexcept = default;
};
/// The character of a code point, unchanged (no range check).
constexpr char32_t cp2ch(CP c) noexcept { return static_cast<char32_t>(c.value); }

/// The writable storage of a text being filled, before anyone sees it.
struct MBA {
  std::uint8_t* unMBA = nullptr;
};

/// A text over `b`'s array, unchecked: the caller vouches for UTF-8.
inline ShortText fromShortByteStringUnsafe(platform::ShortByteString b) noexcept { return ShortText(std::move(b)); }

/// A non-owning reference to a predicate on characters, for the length of
/// one call.
class CharPred {
 public:
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, CharPred> && std::is_invocable_r_v<bool, F&, char32_t>)
  CharPred(F&& f) noexcept {  // NOLINT: converts from any predicate
    using D = std::remove_reference_t<F>;
    if constexpr (std::is_function_v<D>) {
      fn_ = reinterpret_cast<void (*)()>(&f);
      call_ = [](const CharPred& self, char32_t c) -> bool { return reinterpret_cast<D*>(self.fn_)(c); };
    } else {
      obj_ = const_cast<void*>(static_cast<const void*>(std::addressof(f)));
      call_ = [](const CharPred& self, char32_t c) -> bool { return (*static_cast<D*>(self.obj_))(c); };
    }
  }
  bool operator()(char32_t c) const { return call_(*this, c); }

 private:
  union {
    void* obj_;
    void (*fn_)();
  };
  bool (*call_)(const CharPred&, char32_t);
};

// ---- predicates and measures -----------------------------------------------------------

/// True when the bytes are well-formed UTF-8 (false only for texts of the
/// unchecked constructors).
QUENBY_API bool isValidUtf8(const ShortText& t) noexcept;
/// True when every byte is below 0x80.
QUENBY_API bool isAscii(const ShortText& t) noexcept;
inline bool null(const ShortText& t) noexcept { return t.bytes().null(); }
/// The number of characters (walks the bytes).
QUENBY_API std::int64_t length(const ShortText& t) noexcept;

// ---- conversions out ---------------------------------------------------------------------

/// The same array.
inline const platform::ShortByteString& toShortByteString(const ShortText& t) noexcept { return t.bytes(); }
/// A copy into a fresh pinned byte string.
QUENBY_API platform::ByteString toByteString(const ShortText& t);
/// A text over the same array, offset 0, full length.
QUENBY_API platform::Text toText(const ShortText& t);
/// The characters, decoded.
QUENBY_API std::u32string toString(const ShortText& t);
/// A builder that copies the bytes into its buffers, splitting them across
/// buffers when one has less room (asking for at least 1 byte more).
QUENBY_API platform::Builder toBuilder(const ShortText& t);

// ---- conversions in -------------------------------------------------------------------------

/// The same array if it holds well-formed UTF-8, else nothing.
QUENBY_API std::optional<ShortText> fromShortByteString(const platform::ShortByteString& b);
/// A copy of the bytes if they are well-formed UTF-8, else nothing.
QUENBY_API std::optional<ShortText> fromByteString(const platform::ByteString& b);
/// A copy of the bytes, unchecked.
QUENBY_API ShortText fromByteStringUnsafe(const platform::ByteString& b);
/// The same array when the text spans all of it from offset 0, else a copy
/// of the text's bytes.
QUENBY_API ShortText fromText(const platform::Text& t);
/// The characters as UTF-8 (surrogates and values above U+10FFFF as U+FFFD).
QUENBY_API ShortText fromString(std::u32string_view s);
inline ShortText fromStringLit(std::u32string_view s) { return fromString(s); }
/// `fromString`; the count is ignored.
inline ShortText fromListN(std::int64_t, std::u32string_view s) { return fromString(s); }
inline ShortText fromList(std::u32string_view s) { return fromString(s); }
inline std::u32string toList(const ShortText& t) { return toString(t); }
/// One character (a surrogate as U+FFFD).
QUENBY_API ShortText singleton(char32_t c);
/// The UTF-8 form of the code value `w` (1 to 4 bytes), without the
/// surrogate check; a value above 0x10FFFF is written as U+FFFD.
QUENBY_API ShortText singleton_(std::uint32_t w);
/// The character in front of / after the text.
QUENBY_API ShortText cons(char32_t c, const ShortText& t);
QUENBY_API ShortText snoc(const ShortText& t, char32_t c);
/// A NUL-terminated ASCII literal, copied. A byte at or above 0x80 throws
/// platform::Error "fromLitAsciiAddr#: non-ASCII byte 0xC3 at offset 1".
QUENBY_API ShortText fromLitAsciiAddr(const char* literal);
/// A NUL-terminated modified UTF-8 literal (U+0000 as 0xC0 0x80), copied
/// and translated (a surrogate's bytes become U+FFFD).
QUENBY_API ShortText fromLitMUtf8Addr(const std::uint8_t* literal);

/// The characters encoded by `enc`, exactly as given; the encoding's
/// errors propagate.
QUENBY_API platform::ShortByteString encodeStringShort(const platform::TextEncoding& enc, std::u32string_view s);
/// The bytes decoded by `enc`; the encoding's errors propagate.
QUENBY_API std::u32string decodeStringShort_(const platform::TextEncoding& enc, const platform::ShortByteString& b);

// ---- slicing, searching, splitting ------------------------------------------------------------

/// A fresh copy of `l` bytes from byte `o`, clipped at the end; the empty
/// text for l = 0 or o at or past the end. A negative offset throws
/// "invalid offset", a negative length "invalid length" (with their
/// call-site records). The caller cuts at character boundaries.
QUENBY_API ShortText slice(const ShortText& t, std::int64_t o, std::int64_t l);

/// (the first n characters, the rest); n <= 0 gives (empty, t).
QUENBY_API std::pair<ShortText, ShortText> splitAt(std::int64_t n, const ShortText& t);
/// (all but the last n characters, the last n); n <= 0 gives (t, empty).
QUENBY_API std::pair<ShortText, ShortText> splitAtEnd(std::int64_t n, const ShortText& t);
QUENBY_API bool isPrefixOf(const ShortText& p, const ShortText& t) noexcept;
QUENBY_API bool isSuffixOf(const ShortText& s, const ShortText& t) noexcept;
QUENBY_API std::optional<ShortText> stripPrefix(const ShortText& p, const ShortText& t);
QUENBY_API std::optional<ShortText> stripSuffix(const ShortText& s, const ShortText& t);
/// (the longest prefix whose characters satisfy p, the rest).
QUENBY_API std::pair<ShortText, ShortText> span(CharPred p, const ShortText& t);
/// (the rest, the longest suffix whose characters satisfy p); p is applied
/// from the last character backwards.
QUENBY_API std::pair<ShortText, ShortText> spanEnd(CharPred p, const ShortText& t);
/// The pieces between the characters that satisfy p (one more piece than
/// there are such characters).
QUENBY_API std::vector<ShortText> split(CharPred p, const ShortText& t);
QUENBY_API std::optional<char32_t> find(CharPred p, const ShortText& t);
/// The character index (not the byte offset) of the first match.
QUENBY_API std::optional<std::int64_t> findIndex(CharPred p, const ShortText& t);
QUENBY_API bool all(CharPred p, const ShortText& t);
/// Without its longest prefix and longest suffix of satisfying characters.
QUENBY_API ShortText dropAround(CharPred p, const ShortText& t);
QUENBY_API std::optional<std::pair<char32_t, ShortText>> uncons(const ShortText& t);
QUENBY_API std::optional<std::pair<ShortText, char32_t>> unsnoc(const ShortText& t);
/// Character i from the front (from 0), or nothing.
QUENBY_API std::optional<char32_t> indexMaybe(const ShortText& t, std::int64_t i);
/// Character i from the back (0 the last), or nothing.
QUENBY_API std::optional<char32_t> indexEndMaybe(const ShortText& t, std::int64_t i);
/// The text repeated n times (empty for n <= 0); a result of more than
/// 2^63 - 1 bytes throws platform::Error "replicate: size overflow".
QUENBY_API ShortText replicate(std::int64_t n, const ShortText& t);
/// The texts with the separator between neighbours.
QUENBY_API ShortText intercalate(const ShortText& sep, const std::vector<ShortText>& ts);
QUENBY_API ShortText append(const ShortText& a, const ShortText& b);

namespace detail {
/// The byte offsets at which `splitAt`, `splitAtEnd`, `span` and `spanEnd`
/// cut: the operations give (before(t, o), from(t, o)).
QUENBY_API std::int64_t splitAtOffset(std::int64_t n, const ShortText& t) noexcept;
QUENBY_API std::int64_t splitAtEndOffset(std::int64_t n, const ShortText& t) noexcept;
QUENBY_API std::int64_t spanOffset(CharPred p, const ShortText& t);
QUENBY_API std::int64_t spanEndOffset(CharPred p, const ShortText& t);
/// Bytes [0, o) and [o, size): a copy, or the text itself or the empty text
/// when the cut is at an end.
QUENBY_API ShortText before(const ShortText& t, std::int64_t o);
QUENBY_API ShortText from(const ShortText& t, std::int64_t o);
}  // namespace detail

// ---- folds and transformations -------------------------------------------------------------------

namespace detail {
[[noreturn]] QUENBY_API void raiseFoldl1Empty();
[[noreturn]] QUENBY_API void raiseFoldl1_Empty();
[[noreturn]] QUENBY_API void raiseFoldr1Empty();
}  // namespace detail

/// f(...f(f(z, c0), c1)..., cn), strictly from the first character.
template <class F, class A>
A foldl_(F f, A z, const ShortText& t) {
  const std::uint8_t* p = t.bytes().data();
  const std::int64_t n = t.bytes().length();
  for (std::int64_t i = 0; i < n;) {
    const std::uint32_t c = detail::decodeAt(p, n, i);
    z = f(std::move(z), static_cast<char32_t>(c));
    i += detail::cpWidth(c);
  }
  return z;
}
/// The same as `foldl_` (the walk is strict).
template <class F, class A>
A foldl(F f, A z, const ShortText& t) {
  return foldl_(std::move(f), std::move(z), t);
}
/// The first character folded with the rest; the empty text throws
/// "foldl1: empty ShortText".
template <class F>
char32_t foldl1_(F f, const ShortText& t) {
  if (null(t)) detail::raiseFoldl1_Empty();
  const std::uint8_t* p = t.bytes().data();
  const std::int64_t n = t.bytes().length();
  std::uint32_t c = detail::decodeAt(p, n, 0);
  char32_t acc = static_cast<char32_t>(c);
  for (std::int64_t i = detail::cpWidth(c); i < n;) {
    c = detail::decodeAt(p, n, i);
    acc = f(acc, static_cast<char32_t>(c));
    i += detail::cpWidth(c);
  }
  return acc;
}
template <class F>
char32_t foldl1(F f, const ShortText& t) {
  if (null(t)) detail::raiseFoldl1Empty();
  return foldl1_(std::move(f), t);
}
/// f(c0, f(c1, ... f(cn, z))): applied from the last character backwards.
template <class F, class A>
A foldr(F f, A z, const ShortText& t) {
  const std::uint8_t* p = t.bytes().data();
  for (std::int64_t j = t.bytes().length(); j > 0;) {
    const std::uint32_t c = detail::decodeBefore(p, j);
    z = f(static_cast<char32_t>(c), std::move(z));
    j = j > detail::cpWidth(c) ? j - detail::cpWidth(c) : 0;
  }
  return z;
}
/// The last character is the seed; the empty text throws
/// "foldr1: empty ShortText".
template <class F>
char32_t foldr1(F f, const ShortText& t) {
  if (null(t)) detail::raiseFoldr1Empty();
  const std::uint8_t* p = t.bytes().data();
  std::int64_t j = t.bytes().length();
  std::uint32_t c = detail::decodeBefore(p, j);
  char32_t acc = static_cast<char32_t>(c);
  j = j > detail::cpWidth(c) ? j - detail::cpWidth(c) : 0;
  while (j > 0) {
    c = detail::decodeBefore(p, j);
    acc = f(static_cast<char32_t>(c), acc);
    j = j > detail::cpWidth(c) ? j - detail::cpWidth(c) : 0;
  }
  return acc;
}

/// The characters that satisfy p, in order (the input itself when all do).
QUENBY_API ShortText filter(CharPred p, const ShortText& t);
/// The separator between every two neighbouring characters (a surrogate
/// separator as U+FFFD); a text of at most one character is returned as is.
QUENBY_API ShortText intersperse(char32_t c, const ShortText& t);
/// The characters in reverse order, each keeping its bytes.
QUENBY_API ShortText reverse(const ShortText& t);

/// Deep evaluation: a text is always fully built.
constexpr platform::Unit rnf(const ShortText&) noexcept { return platform::Unit{}; }

/// The constructor description of the reflective view ("fromString") and
/// its data-type description ("Data.Text.Short").
QUENBY_API const platform::data::Constr& packConstr();
QUENBY_API const platform::data::DataType& shortTextDataType();

}  // namespace Data::Text::Short::Internal

// ---- instances of the platform classes ------------------------------------------------------

namespace platform {

template <>
struct QUENBY_API Show<::Data::Text::Short::Internal::ShortText> {
  /// The string literal of the characters; the precedence is ignored.
  static void showsPrec(std::string& out, int p, const ::Data::Text::Short::Internal::ShortText& t);
};

template <>
struct QUENBY_API Read<::Data::Text::Short::Internal::ShortText> {
  /// A string literal (or a list of character literals), as for strings.
  static Parses<::Data::Text::Short::Internal::ShortText> readsPrec(int p, ReadCursor at);
};

template <>
struct Hashable<::Data::Text::Short::Internal::ShortText> : HashableDefaults<::Data::Text::Short::Internal::ShortText> {
  static std::int64_t hashWithSalt(std::int64_t s, const ::Data::Text::Short::Internal::ShortText& t) {
    return Hashable<ShortByteString>::hashWithSalt(s, t.bytes());
  }
};

/// The form of the short byte string (an 8-byte big-endian count, the
/// bytes); reading checks the bytes.
template <>
struct QUENBY_API Binary<::Data::Text::Short::Internal::ShortText>
    : BinaryDefaults<::Data::Text::Short::Internal::ShortText> {
  static Builder put(const ::Data::Text::Short::Internal::ShortText& t);
  static Get<::Data::Text::Short::Internal::ShortText> get();
};

template <>
struct QUENBY_API PrintfArg<::Data::Text::Short::Internal::ShortText>
    : PrintfArgDefaults<::Data::Text::Short::Internal::ShortText> {
  /// The string formatter over the characters.
  static FieldFormatter formatArg(const ::Data::Text::Short::Internal::ShortText& t);
};

namespace data {
template <>
struct DataOf<::Data::Text::Short::Internal::ShortText> {
  QUENBY_API static const Data& get();
};
}  // namespace data

}  // namespace platform

/// `stimes` sizes its result first: a total past 2^63 - 1 bytes fails as
/// `replicate` fails.
template <>
struct platform::Semigroup<::Data::Text::Short::Internal::ShortText>
    : platform::detail::AppendSemigroup<::Data::Text::Short::Internal::ShortText> {
  using ShortText = ::Data::Text::Short::Internal::ShortText;
  static ShortText stimes(std::int64_t n, const ShortText& t) {
    return platform::detail::stimesByReplicate(
        n, t, [](std::int64_t k, const ShortText& u) { return ::Data::Text::Short::Internal::replicate(k, u); });
  }
};
template <>
struct platform::Monoid<::Data::Text::Short::Internal::ShortText>
    : platform::detail::AppendMonoid<::Data::Text::Short::Internal::ShortText> {};
