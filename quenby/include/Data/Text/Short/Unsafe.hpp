// Data/Text/Short/Unsafe.hpp — the short-text constructors that trust their
// caller: the bytes are taken as they are, without the UTF-8 check.
//
//   namespace U = Data::Text::Short::Unsafe;
//   auto t = U::fromShortByteStringUnsafe(platform::ShortByteString::pack("\xC0\x80"));
//   Data::Text::Short::isValidUtf8(t);   // false: such a text is the caller's to vouch for
//
// Operations on a text that is not well-formed UTF-8 give unspecified
// characters but never read or write outside its array.
// Thread-safety: pure functions.
#pragma once

#include <Data/Text/Short.hpp>

namespace Data::Text::Short::Unsafe {

using Internal::fromByteStringUnsafe;
using Internal::fromShortByteStringUnsafe;

}  // namespace Data::Text::Short::Unsafe
