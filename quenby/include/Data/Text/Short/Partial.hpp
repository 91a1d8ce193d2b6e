// Data/Text/Short/Partial.hpp — the short-text accessors that fail on an
// empty text or a position out of range.
//
// Each failure throws `platform::Error` with its fixed message and one
// call-site record of this module ("head: empty ShortText",
// "index: not within ShortText", ...); nothing of the caller's stack is
// added.
//
//   namespace P = Data::Text::Short::Partial;
//   auto t = Data::Text::Short::pack(U"éa");
//   P::head(t);       // U'é'
//   P::index(t, 1);   // U'a'
//   P::index(t, 2);   // throws "index: not within ShortText"
//
// Thread-safety: pure functions.
#pragma once

#include <Data/Text/Short.hpp>

namespace Data::Text::Short::Partial {

QUENBY_API char32_t head(const ShortText& t);
QUENBY_API ShortText tail(const ShortText& t);
QUENBY_API ShortText init(const ShortText& t);
QUENBY_API char32_t last(const ShortText& t);
/// The character at position i (from 0).
QUENBY_API char32_t index(const ShortText& t, std::int64_t i);

}  // namespace Data::Text::Short::Partial
