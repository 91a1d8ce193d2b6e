// Data/Text/Short/PrimOps.hpp — the twelve byte-level UTF-8 routines under
// every short-text operation, exported with C linkage under fixed symbol
// names.
//
// Each routine works on plain memory: `buf` points at the first byte of a
// text's array, sizes and offsets are unsigned machine words. None of them
// allocates, blocks, calls back or keeps the pointer.
//
//   const std::uint8_t t[] = {0x61, 0xC3, 0xA9};            // "aé"
//   hs_quenby_length(t, 3);                                 // 2
//   hs_quenby_index_ofs(t, 3, 1);                           // 1
//   hs_quenby_ofs_cp(t, 1);                                 // 0xE9
//   hs_quenby_is_valid_utf8(t, 2);                          // -1: cut short
//
// Sequence lengths are read from the lead byte alone (below 0x80: 1; high
// nibble 0xE: 3; 0xF: 4; any other byte at or above 0x80: 2), which is exact
// on well-formed UTF-8. On other bytes (texts made by the unchecked
// constructors) the results are unspecified but the routines stay in bounds:
// the stepping routines never go below offset 0 nor past `n` (an offset past
// the end reads as `n`), `hs_quenby_ofs_cp_rev` never reads below `buf`, and
// the literal routines stop at the terminating zero even inside a sequence.
// `hs_quenby_ofs_cp` has no size argument: it reads the bytes its lead byte
// announces, up to 3 past `ofs`. On a short byte string's storage that stays
// inside the block for any `ofs` below the length (the storage holds 3 zero
// bytes of padding after the last byte); for other memory its caller passes
// the start of a sequence that lies inside it (short-text operations use a
// bounded decoder instead).
//
// `hs_quenby_is_ascii` and `hs_quenby_ascii_length` read whole 8-byte words:
// `hs_quenby_is_ascii` reads the word that holds the last byte, which is
// inside the storage of a short byte string (rounded up to whole words); do
// not hand it other memory of 2 to 7 bytes, or a size that is not a multiple
// of 8, unless the word-rounded storage is readable.
//
// Thread-safety: pure functions of the bytes they are given.
#pragma once

#include <quenby/export.hpp>

#include <cstddef>
#include <cstdint>

extern "C" {

/// The number of code points: the bytes that are not continuation bytes.
QUENBY_API std::size_t hs_quenby_length(const std::uint8_t* buf, std::size_t n);
/// The byte offset where code point `i` begins; `n` when there are at most `i`.
QUENBY_API std::size_t hs_quenby_index_ofs(const std::uint8_t* buf, std::size_t n, std::size_t i);
/// The byte offset where code point `i` from the end (0: the last) begins;
/// `n` when there are at most `i`.
QUENBY_API std::size_t hs_quenby_index_ofs_rev(const std::uint8_t* buf, std::size_t n, std::size_t i);
/// The code point that begins at `ofs`.
QUENBY_API std::uint32_t hs_quenby_ofs_cp(const std::uint8_t* buf, std::size_t ofs);
/// The code point that ends just before `ofs`.
QUENBY_API std::uint32_t hs_quenby_ofs_cp_rev(const std::uint8_t* buf, std::size_t ofs);
/// Code point `i` from the front, or -1.
QUENBY_API std::int64_t hs_quenby_index_cp(const std::uint8_t* buf, std::size_t n, std::size_t i);
/// Code point `i` from the back, or -1.
QUENBY_API std::int64_t hs_quenby_index_cp_rev(const std::uint8_t* buf, std::size_t n, std::size_t i);
/// 0 well-formed; 1 an invalid byte; -1, -2 or -3 the last sequence lacks
/// that many bytes.
QUENBY_API std::int32_t hs_quenby_is_valid_utf8(const std::uint8_t* buf, std::size_t n);
/// The number of leading bytes below 0x80.
QUENBY_API std::size_t hs_quenby_ascii_length(const std::uint8_t* buf, std::size_t n);
/// 1 when no byte is at or above 0x80, else 0 (1 for n <= 1 without reading).
QUENBY_API std::int32_t hs_quenby_is_ascii(const std::uint8_t* buf, std::size_t n);
/// For a NUL-terminated modified UTF-8 literal (U+0000 as 0xC0 0x80): its
/// byte length when it needs no translation, else minus the length of its
/// translation.
QUENBY_API std::int64_t hs_quenby_mutf8_strlen(const std::uint8_t* s);
/// Writes the translation of `src` to `dst` (room: what strlen reported):
/// 0xC0 0x80 becomes 0x00, a surrogate's three bytes become U+FFFD.
QUENBY_API void hs_quenby_mutf8_trans(const std::uint8_t* src, std::uint8_t* dst);

}  // extern "C"
