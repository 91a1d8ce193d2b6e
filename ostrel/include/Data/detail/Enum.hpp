// Data/detail/Enum.hpp — the enumeration conversions that EnumMap and EnumSet
// key by: specialise `Data::Enum<E>` with
//   static std::int64_t fromEnum(const E&);
//   static E toEnum(std::int64_t);      // may throw for an integer out of range
// `EnumKey<E>` is a key handed out by those containers: it holds the stored
// integer and calls `toEnum` only when the key is examined (converted to E).
#pragma once

#include <cstdint>

namespace Data {

template <class E>
struct Enum;

template <class E>
class EnumKey {
 public:
  constexpr explicit EnumKey(std::int64_t i) noexcept : i_(i) {}
  /// The stored integer, unconverted.
  constexpr std::int64_t raw() const noexcept { return i_; }
  /// The key itself: `toEnum` of the stored integer.
  E get() const { return Enum<E>::toEnum(i_); }
  operator E() const { return get(); }
  friend bool operator==(const EnumKey& a, const EnumKey& b) noexcept { return a.i_ == b.i_; }
  friend bool operator==(const EnumKey& a, const E& b) { return a.i_ == Enum<E>::fromEnum(b); }

 private:
  std::int64_t i_;
};

}  // namespace Data
