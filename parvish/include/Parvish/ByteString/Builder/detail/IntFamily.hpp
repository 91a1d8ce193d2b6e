// Parvish/ByteString/Builder/detail/IntFamily.hpp — the one template behind
// every fixed-width integer write: a width (the value type), a byte order and
// a signedness give the store function, its fixed primitive and its write.
// The table `PARVISH_INT_FAMILY(X)` lists the members once; Int.hpp,
// Word.hpp and the library source expand it.
#pragma once

#include <Parvish/ByteString/Builder/Compat/Write.hpp>

#include <cstdint>
#include <cstring>
#include <vector>

namespace Parvish::ByteString::Builder::detail {

enum class ByteOrder { Big, Little, Host };

template <class T, ByteOrder O>
struct IntStore {
  void operator()(T v, std::uint8_t* p) const noexcept {
    if constexpr (O == ByteOrder::Big && sizeof(T) > 1) {
      // Most significant byte first.
      using U = std::make_unsigned_t<T>;
      U u = static_cast<U>(v);
      if constexpr (sizeof(T) == 2) u = __builtin_bswap16(u);
      if constexpr (sizeof(T) == 4) u = __builtin_bswap32(u);
      if constexpr (sizeof(T) == 8) u = __builtin_bswap64(u);
      std::memcpy(p, &u, sizeof(T));
    } else if constexpr (O == ByteOrder::Little && sizeof(T) > 1 && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) {
      for (std::size_t k = 0; k < sizeof(T); ++k) p[k] = static_cast<std::uint8_t>(static_cast<std::make_unsigned_t<T>>(v) >> (8 * k));
    } else {
      // Host order (and little-endian on a little-endian machine): one native store.
      std::memcpy(p, &v, sizeof(T));
    }
  }
};

template <class T, ByteOrder O>
inline constexpr platform::FixedPrim<T, IntStore<T, O>> intPrim{sizeof(T), {}};

/// The write function of one member: a value (or a `platform::Lazy` of one)
/// to a write of exactly sizeof(T) bytes.
template <class T, ByteOrder O>
using IntWriteFn = Compat::Write::PrimWriteFn<T, intPrim<T, O>, true>;

}  // namespace Parvish::ByteString::Builder::detail

// X(name of the value type, C++ type, order suffix, order): one row per width
// and order; each row gives writeN, fromN and fromNs<suffix>.
#define PARVISH_INT_FAMILY(X)                                                                                    \
  X(Int8, std::int8_t, , Host)                                                                                   \
  X(Int16, std::int16_t, be, Big)                                                                                \
  X(Int32, std::int32_t, be, Big)                                                                                \
  X(Int64, std::int64_t, be, Big)                                                                                \
  X(Int16, std::int16_t, le, Little)                                                                             \
  X(Int32, std::int32_t, le, Little)                                                                             \
  X(Int64, std::int64_t, le, Little)                                                                             \
  X(Int, std::int64_t, host, Host)                                                                               \
  X(Int16, std::int16_t, host, Host)                                                                             \
  X(Int32, std::int32_t, host, Host)                                                                             \
  X(Int64, std::int64_t, host, Host)
#define PARVISH_WORD_FAMILY(X)                                                                                   \
  X(Word8, std::uint8_t, , Host)                                                                                 \
  X(Word16, std::uint16_t, be, Big)                                                                              \
  X(Word32, std::uint32_t, be, Big)                                                                              \
  X(Word64, std::uint64_t, be, Big)                                                                              \
  X(Word16, std::uint16_t, le, Little)                                                                           \
  X(Word32, std::uint32_t, le, Little)                                                                           \
  X(Word64, std::uint64_t, le, Little)                                                                           \
  X(Word, std::uint64_t, host, Host)                                                                             \
  X(Word16, std::uint16_t, host, Host)                                                                           \
  X(Word32, std::uint32_t, host, Host)                                                                           \
  X(Word64, std::uint64_t, host, Host)

// Declarations of one row.
#define PARVISH_INT_DECLARE(Name, T, sfx, Order)                                                                 \
  inline constexpr ::Parvish::ByteString::Builder::detail::IntWriteFn<T,                                         \
      ::Parvish::ByteString::Builder::detail::ByteOrder::Order> write##Name##sfx{};                               \
  PARVISH_API ::platform::Builder from##Name##sfx(T v);                                                          \
  PARVISH_API ::platform::Builder from##Name##s##sfx(std::vector<T> vs);
