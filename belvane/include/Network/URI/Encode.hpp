// Network/URI/Encode.hpp — percent-encoding of character strings, texts and
// byte strings for use in URIs, over the escaping of <Network/URI.hpp>.
//
// Every character outside the kept set becomes "%" and two upper-case
// hexadecimal digits per UTF-8 byte; decoding reads such escapes back as
// UTF-8, with U+FFFD for malformed sequences. The default kept set is
// `isAllowed` (ASCII letters, digits and "-_.~").
//
//   namespace E = Network::URI::Encode;
//   E::encode(U"a b/é");                                       // U"a%20b%2F%C3%A9"
//   E::decode(U"%C3%A9");                                      // U"é"
//   E::encodeText(platform::Text::pack(U"é"));                 // "%C3%A9"
//   E::decodeByteString(platform::ByteString::pack("%C3%A9")); // the bytes C3 A9
//   E::encodeByteStringWith(E::isAllowed, platform::ByteString::pack("\xC3\xA9"));
//                                           // "%C3%83%C2%A9": one character per byte
//
// The forms differ in how they read their input: `encodeByteString` decodes
// UTF-8 first (malformed bytes decode leniently, each malformed sequence as
// one U+FFFD, which is then escaped), while `encodeByteStringWith`,
// `decodeBSToText` and `decodeByteString` read one character per byte. Text
// results write a surrogate that a predicate let through as U+FFFD. Byte
// string results hold one byte per output character; where a predicate of
// `encodeTextToBSWith` keeps a character above U+00FF, that character is
// percent-encoded rather than cut to its low byte.
//
// Thread-safety: pure functions over immutable values.
#pragma once

#include <Network/URI.hpp>

#include <belvane/export.hpp>

#include <platform/ByteString.hpp>
#include <platform/Text.hpp>

#include <string>
#include <string_view>

namespace Network::URI::Encode {

using Network::URI::CharPredicate;

/// The default kept set: `isUnreserved`.
constexpr bool isAllowed(char32_t c) noexcept { return Network::URI::isUnreserved(c); }

/// `escapeURIString` with p.
BELVANE_API std::u32string encodeWith(CharPredicate p, std::u32string_view s);
/// `escapeURIString` with `isAllowed`.
BELVANE_API std::u32string encode(std::u32string_view s);
/// `unEscapeString`.
BELVANE_API std::u32string decode(std::u32string_view s);

BELVANE_API platform::Text encodeTextWith(CharPredicate p, const platform::Text& t);
BELVANE_API platform::Text encodeText(const platform::Text& t);
BELVANE_API platform::ByteString encodeTextToBSWith(CharPredicate p, const platform::Text& t);
BELVANE_API platform::ByteString encodeTextToBS(const platform::Text& t);
/// Each byte read as the character of its code, then escaped with p.
BELVANE_API platform::ByteString encodeByteStringWith(CharPredicate p, const platform::ByteString& s);
/// The bytes decoded as UTF-8, then escaped with `isAllowed`.
BELVANE_API platform::ByteString encodeByteString(const platform::ByteString& s);
BELVANE_API platform::Text decodeText(const platform::Text& t);
/// Each byte read as the character of its code, then unescaped.
BELVANE_API platform::Text decodeBSToText(const platform::ByteString& s);
/// Each byte read as the character of its code, unescaped, then written as UTF-8.
BELVANE_API platform::ByteString decodeByteString(const platform::ByteString& s);

}  // namespace Network::URI::Encode
