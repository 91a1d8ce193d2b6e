// The storage behind a large `Integer`, views of any `Integer` as GMP
// operands, and a scoped GMP integer for the library's own exact arithmetic.
// Private to the library.
#pragma once

#include <platform/Integer.hpp>

#include <gmp.h>

#include <atomic>
#include <cstdint>

namespace platform::detail {

static_assert(GMP_NUMB_BITS == 64 && sizeof(mp_limb_t) == 8, "64-bit limbs expected");

// One heap block: the count of the `Integer` values that share it, the
// signed limb count (GMP's convention: the sign of the value, never zero
// here), the capacity, then the limbs of the magnitude, least significant
// first. The value never fits in an int64: the inline form is canonical.
struct BigInt {
  mutable std::atomic<std::uint32_t> count;
  std::int32_t size;
  std::int32_t alloc;
  std::int32_t reserved_ = 0;

  mp_limb_t* limbs() noexcept { return reinterpret_cast<mp_limb_t*>(this + 1); }
  const mp_limb_t* limbs() const noexcept { return reinterpret_cast<const mp_limb_t*>(this + 1); }
  mp_size_t length() const noexcept { return size < 0 ? -size : size; }

  /// A block for `alloc` limbs with a count of one and a size of zero.
  static BigInt* allocate(mp_size_t alloc);
  static void deallocate(const BigInt* b) noexcept;
};
static_assert(sizeof(BigInt) % sizeof(mp_limb_t) == 0);

// What the library needs of an `Integer` beyond its public face.
struct IntegerAccess {
  /// Takes over the block (its count already includes the new value).
  static Integer adopt(BigInt* b) noexcept {
    Integer i;
    i.big_ = b;
    return i;
  }
  static BigInt* mutableBig(Integer& i) noexcept { return const_cast<BigInt*>(i.big_); }
  static void setSmall(Integer& i, std::int64_t v) noexcept {
    if (i.big_) release(i.big_);
    i.big_ = nullptr;
    i.small_ = v;
  }
};

// A read-only GMP view of an `Integer`, borrowing its limbs in place (a
// small value lends a limb kept in the view itself).
class Mpz {
 public:
  explicit Mpz(const Integer& i) noexcept {
    if (const BigInt* b = i.big()) {
      mpz_roinit_n(z_, b->limbs(), b->size);
    } else {
      const std::int64_t v = i.small();
      limb_ = v < 0 ? 0 - static_cast<mp_limb_t>(v) : static_cast<mp_limb_t>(v);
      mpz_roinit_n(z_, &limb_, v < 0 ? -1 : v > 0 ? 1 : 0);
    }
  }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_srcptr get() const noexcept { return z_; }

 private:
  mp_limb_t limb_ = 0;
  mpz_t z_;
};

// A GMP integer owned for the length of a scope.
struct TempMpz {
  mpz_t z;
  TempMpz() { mpz_init(z); }
  ~TempMpz() { mpz_clear(z); }
  TempMpz(const TempMpz&) = delete;
  TempMpz& operator=(const TempMpz&) = delete;
  operator mpz_ptr() { return z; }
  operator mpz_srcptr() const { return z; }
};

/// The `Integer` of a GMP value: inline when it fits, else copied into one block.
Integer fromMpz(mpz_srcptr z);

}  // namespace platform::detail
